// The error-bar cache: for every drawn row with at least one bar, the six
// coordinates (x, y, x minus end, x plus end, y minus end, y plus end) and
// which of the four bars exist; and the ranges the bar ends cover.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// One source of error amounts: its values, and how many rows it has.
struct ErrorSource {
    // An absent source keeps length 0 and empty values, and the row loop tests present() before it
    // reads them.
    KRColumnSelectorController* selector = nullptr;
    KRPointsAxisValues values;
    int64_t length = 0;
    bool present() const { return selector && selector->somethingSelected(); }
};

// Handles bars on one side only. The caller starts with low = +∞ and high = −∞, so a lone low of 2
// gives the range 2 to 2 and a lone high of 5 gives 5 to 5. With neither, the range is invalid.
VQBoundingRange rangeOfEnds(double low, double high) {
    if (std::isfinite(low)) high = std::max(low, high);
    if (std::isfinite(high)) low = std::min(low, high);
    return std::isfinite(low) ? VQBoundingRangeCreate(low, high) : VQBoundingRangeCreateInvalid();
}
}  // namespace

void KRPointsCommand::updateErrorBars() {
    // The order minus x, plus x, minus y, plus y is fixed: the loops below derive axis and
    // direction from the index. With error type 1 the positive column serves both sides of its
    // axis.
    KRColumnSelectorController* sources[4] = {
        xErrorType_->whichTagSelected() == 1 ? positiveXError_.get() : negativeXError_.get(), positiveXError_.get(),
        yErrorType_->whichTagSelected() == 1 ? positiveYError_.get() : negativeYError_.get(), positiveYError_.get()};
    int64_t serials[4];
    for (int i = 0; i < 4; ++i) serials[i] = serialOf(*sources[i]);
    // The serials are those of the columns in use, so switching the error type also causes a
    // rebuild when it puts another column in place.
    if (serials[0] == barMinX_ && serials[1] == barMaxX_ && serials[2] == barMinY_ && serials[3] == barMaxY_) return;
    clearCachedDrawing();
    xBarRange_ = yBarRange_ = VQBoundingRangeCreateInvalid();
    errorBarProblem_.reset();
    bool any = false;
    for (auto* s : sources) any = any || s->somethingSelected();
    if (!any) return;

    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    // The number of rows that can have a point. Two columns that count give the shorter one, so
    // 100 and 80 entries give 80; a single one gives its own length. If neither counts there is
    // one row, except that two row-number columns give none.
    int64_t c;
    if (!xc && !yc) c = 1;
    else if (xc && yc && xc->isRowNumberColumn() && yc->isRowNumberColumn()) c = 0;
    else if (!counts(xc) && !counts(yc)) c = 1;
    else if (counts(xc) && !counts(yc)) c = xc->howManyEntries();
    else if (counts(yc) && !counts(xc)) c = yc->howManyEntries();
    else c = std::min(xc->howManyEntries(), yc->howManyEntries());

    const KRPointsAxisValues X = axisValues(*x_, defaultX_.get(), c), Y = axisValues(*y_, defaultY_.get(), c);
    errorBars_.reset();
    barTypes_.reset();
    barMinX_ = serials[0], barMaxX_ = serials[1], barMinY_ = serials[2], barMaxY_ = serials[3];

    ErrorSource src[4];
    int64_t longest = 0;
    for (int i = 0; i < 4; ++i) {
        src[i].selector = sources[i];
        if (!src[i].present()) continue;
        KRColumnLink* col = columnOf(*sources[i]);
        // A row-number column is taken to be as long as the points; other columns bring their own
        // number of entries.
        src[i].length = col && col->isRowNumberColumn() ? c : col ? col->howManyEntries() : 0;
        src[i].values = axisValues(*sources[i], nullptr, c);
        longest = std::max(longest, src[i].length);
    }
    // Rows past the longest source cannot have a bar, and a shorter mask cuts further. With c =
    // 100, sources of 40 and 60 entries and a mask of 50, n goes from 60 to 50.
    int64_t n = std::min(c, longest);
    if (cachedMask_) n = std::min<int64_t>(n, cachedMask_->length());
    const char* maskBytes = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;

    int64_t drawnRows = 0, amounts[4] = {0, 0, 0, 0};
    std::vector<double> ends;
    std::vector<char> types;
    double xLow = kInf, xHigh = -kInf, yLow = kInf, yHigh = -kInf;
    for (int64_t j = 0; j < n; ++j) {
        if (!X.valid(j) || !Y.valid(j)) continue;
        const double x = X.at(j), y = Y.at(j);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // An axis that is not linear has no place for values at or below zero. Rows dropped by
        // this or the neighbouring tests do not enter drawnRows, which the problem message below
        // relies on.
        if ((!xIsLinear_ && x <= 0) || (!yIsLinear_ && y <= 0)) continue;
        if (maskBytes && maskBytes[j] == 0) continue;
        ++drawnRows;
        // All four ends start at the point itself, so a missing bar has length zero in the record
        // and its bit stays clear.
        double e6[6] = {x, y, x, x, y, y};
        char bits = 0;
        for (int i = 0; i < 4; ++i) {
            const ErrorSource& s = src[i];
            if (!s.present() || j >= s.length || !s.values.valid(j)) continue;
            // The sign of an amount does not matter: x = 10 with −3 gives a minus end of 7 and a
            // plus end of 13.
            const double amount = std::fabs(s.values.at(j));
            const double base = i < 2 ? x : y;
            const double e = (i % 2 == 0) ? base - amount : base + amount;
            if (!std::isfinite(e)) continue;
            ++amounts[i];
            e6[2 + i] = e;
            // The bits are 1 for minus x, 2 for plus x, 4 for minus y and 8 for plus y; a point
            // with both x bars only has 3.
            bits = char(bits | (1 << i));
            const bool linear = i < 2 ? xIsLinear_ : yIsLinear_;
            // An end at or below zero on a non-linear axis keeps its bar but is left out of the
            // range. For y = 2 and an amount of 5, the end −3 is stored and yLow does not change.
            if (!(e > 0 || linear)) continue;
            if (i == 0) xLow = std::min(xLow, e);
            if (i == 1) xHigh = std::max(xHigh, e);
            if (i == 2) yLow = std::min(yLow, e);
            if (i == 3) yHigh = std::max(yHigh, e);
        }
        if (bits == 0) continue;
        ends.insert(ends.end(), e6, e6 + 6);
        types.push_back(bits);
    }
    // A column of amounts chosen for points that are drawn, of which not one gives a bar.
    for (int i = 0; i < 4 && drawnRows > 0 && !errorBarProblem_; ++i) {
        KRColumnLink* col = src[i].present() ? columnOf(*sources[i]) : nullptr;
        // A row-number column is not reported. The loop stops at the first column with a problem,
        // so one message is kept even if several columns gave no bar.
        if (col && !col->isRowNumberColumn() && amounts[i] == 0)
            errorBarProblem_ = "None of the " + std::to_string(std::min(drawnRows, src[i].length)) + " rows of \"" +
                               col->name() + "\" drawn as points has a finite number for the error bars, so no "
                                             "error bar is drawn";
    }
    xBarRange_ = rangeOfEnds(xLow, xHigh);
    yBarRange_ = rangeOfEnds(yLow, yHigh);
    const int64_t m = int64_t(types.size());
    // Record k occupies the six numbers from 6·k on and belongs to entry k of barTypes_. Rows
    // without bars are not stored, so k is not a row number.
    errorBars_ = VQDoubleArrayContainer::createArrayOfSizeMNO(6, m, 1);
    std::copy(ends.begin(), ends.end(), errorBars_->mutableDoublePointer());
    barTypes_ = VQCharacterArrayContainer::createArrayOfLength(m);
    std::copy(types.begin(), types.end(), barTypes_->mutableCharPointer());
}

KRPointsCommand::Group KRPointsCommand::computeErrorBarsCropWith(const VQ1DAdezDrawingInfo& info,
                                                                 const VQBoundingRange& crop) {
    // An empty size field counts as 0.5.
    const double width = errorBarSize_->number().value_or(0.5);
    return KRPointsMarkers::computeErrorBars(errorBars_, barTypes_, 0, 0, crop, &info, errorStyle_->whichTagSelected(),
                                             errorColor_->color(), errorFillColor_->color(), width);
}
