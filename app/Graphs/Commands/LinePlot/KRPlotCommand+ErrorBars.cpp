// Error bars of the line plot: the bar ends built from up to four error
// columns (x and y, below and above the point), the ranges the bars reach,
// and their drawing by the shared error-bar builder.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

// One error column on its way into the bars. pick() sets only the column and its serial, so
// updateErrorBars() can compare serials before load() fetches a single value. Without a selected
// column the serial stays -1 and at() gives nothing for every row.
struct ErrorColumn {
    const KRColumnLink* column = nullptr;
    int64_t serial = -1;
    int64_t count = 0;
    KRColumnNumbers values;
    KRColumnFlags included;

    // The absolute error of a row, when the column has one.
    std::optional<double> at(int64_t i) const {
        // Both limits are needed: count is the column's own length, while the view was requested
        // for the plot's length, and either may be the shorter.
        if (!column || i >= count || i >= values.size()) return std::nullopt;
        // Rows past the end of the flags count as included, the same rule flagSet() applies to x
        // and y.
        if (included.size() > i && included[i] == 0) return std::nullopt;
        // A negative entry works as its magnitude, so -0.3 and 0.3 give the same bar. NaN passes
        // through here and is dropped by the finiteness test in updateErrorBars().
        return std::fabs(values[i]);
    }
};

ErrorColumn pick(KRColumnSelectorController& selector) {
    ErrorColumn e;
    e.column = selector.selectedColumn();
    if (e.column) e.serial = selector.serialNumberForSelectedColumn();
    return e;
}

// The row-number column is asked for `length` rows and counts that many.
void load(ErrorColumn& e, int64_t length) {
    if (!e.column) return;
    e.count = e.column->isRowNumberColumn() ? length : e.column->howManyEntries();
    e.values = e.column->numbersView(length);
    e.included = e.column->includedView(length);
}

// The running low and high ends along one axis, counted where the axis can show them.
struct Extent {
    std::optional<double> low, high;
    void lower(double e, bool linear) {
        // On a log axis an end at or below zero leaves the range alone, yet the bar keeps it: x =
        // 2 with error 3 stores the low end -1 but does not lower the range to it.
        if (e > 0 || linear) low = low ? std::min(*low, e) : e;
    }
    void raise(double e, bool linear) {
        if (e > 0 || linear) high = high ? std::max(*high, e) : e;
    }
    // With ends on one side only, the range shrinks to that single value; with none it is invalid.
    VQBoundingRange range() const {
        if (low && high) return VQBoundingRangeCreate(*low, *high);
        if (low) return VQBoundingRangeCreate(*low, *low);
        if (high) return VQBoundingRangeCreate(*high, *high);
        return VQBoundingRangeCreateInvalid();
    }
};

}  // namespace

// The negative selectors count only under type 2. Under type 1 updateErrorBars() takes the low end
// from the positive selector, so a column left in the negative one does not matter.
bool KRPlotCommand::errorBarsSelected() const {
    return errorPosX_->somethingSelected() || errorPosY_->somethingSelected() ||
           (errorXType_->whichTagSelected() == 2 && errorNegX_->somethingSelected()) ||
           (errorYType_->whichTagSelected() == 2 && errorNegY_->somethingSelected());
}

namespace {

// The rows of the plot's x and y columns that bars are built for.
struct PlotRows {
    int64_t length = 0;
    KRColumnNumbers x, y;
    KRColumnFlags xIncluded, yIncluded;
};

// The plot's length L (the row-number column asked for that many rows), and
// its x and y values with text columns standing at their row numbers.
PlotRows plotRows(const KRColumnLink* x, const KRColumnLink* y, const KRColumnLink* rowNumbers) {
    PlotRows rows;
    // Two row-number columns have no length of their own to offer, so the rows stay empty and no
    // bar is built.
    if (x->isRowNumberColumn() && y->isRowNumberColumn()) return rows;
    if (x->isRowNumberColumn()) {
        rows.length = y->howManyEntries();
    } else if (y->isRowNumberColumn()) {
        rows.length = x->howManyEntries();
    } else {
        rows.length = std::min(x->howManyEntries(), y->howManyEntries());
    }
    auto read = [&](const KRColumnLink* c, KRColumnNumbers& values, KRColumnFlags& included) {
        // The length was settled beforehand from the text column itself; the replacement supplies
        // both the values and the inclusion flags.
        if (!c->isNumberColumn() && c->isStringColumn() && rowNumbers) c = rowNumbers;
        values = c->numbersView(rows.length);
        included = c->includedView(rows.length);
    };
    read(x, rows.x, rows.xIncluded);
    read(y, rows.y, rows.yIncluded);
    return rows;
}

bool flagSet(const KRColumnFlags& flags, int64_t i) { return flags.size() <= i || flags[i] != 0; }

}  // namespace

void KRPlotCommand::updateErrorBars() {
    ErrorColumn lowX = pick(errorXType_->whichTagSelected() == 1 ? *errorPosX_ : *errorNegX_);
    ErrorColumn highX = pick(*errorPosX_);
    ErrorColumn lowY = pick(errorYType_->whichTagSelected() == 1 ? *errorPosY_ : *errorNegY_);
    ErrorColumn highY = pick(*errorPosY_);
    // Only the four error serials are compared. The x and y columns, the mask and the axis types
    // play no part in this test.
    if (lowX.serial == barMinX_ && highX.serial == barMaxX_ && lowY.serial == barMinY_ && highY.serial == barMaxY_)
        return;
    clearCachedDrawing();
    xBarRange_ = yBarRange_ = VQBoundingRangeCreateInvalid();
    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    if ((!lowX.column && !highX.column && !lowY.column && !highY.column) || !x || !y) return;

    KRDataTableLink* table = document() ? document()->table() : nullptr;
    const PlotRows rows = plotRows(x, y, table ? table->columnNumber(0) : nullptr);
    errorBars_.reset();
    barTypes_.reset();
    // Stored only after the early returns above, so a call that stopped there is not remembered as
    // done.
    barMinX_ = lowX.serial, barMaxX_ = highX.serial, barMinY_ = lowY.serial, barMaxY_ = highY.serial;
    int64_t longest = 0;
    for (ErrorColumn* e : {&lowX, &highX, &lowY, &highY}) {
        load(*e, rows.length);
        longest = std::max(longest, e->count);
    }
    // The longest error column sets the limit, not the shortest: with 10 rows and error columns of
    // 4 and 7 entries, R is 7 and rows 4 to 6 get only the ends of the longer one. The view sizes
    // and the mask length keep the indexing in the loop within bounds.
    int64_t R = std::min({rows.length, longest, rows.x.size(), rows.y.size()});
    if (cachedMask_) R = std::min(R, static_cast<int64_t>(cachedMask_->length()));
    const CharacterArray mask = cachedMask_ ? cachedMask_->characterArray() : CharacterArray();

    std::vector<double> bars;
    std::vector<char> types;
    Extent ex, ey;
    for (int64_t i = 0; i < R; ++i) {
        const double xx = rows.x[i], yy = rows.y[i];
        if (!flagSet(rows.xIncluded, i) || !flagSet(rows.yIncluded, i) || (cachedMask_ && mask(i) == 0)) continue;
        if (!std::isfinite(xx) || !std::isfinite(yy)) continue;
        // A point that a log axis cannot place gets no bar at all, whatever its ends are.
        if ((!xIsLinear_ && !(xx > 0)) || (!yIsLinear_ && !(yy > 0))) continue;
        // Order: x, y, low x, high x, low y, high y. Missing ends keep the point's own coordinate,
        // and the bits 1, 2, 4 and 8 tell which ends are real. For the point (2, 5) with x errors
        // of 0.5 on both sides and only a high y error of 1, the bar is {2, 5, 1.5, 2.5, 5, 6}
        // with bits 1 + 2 + 8 = 11.
        double bar[6] = {xx, yy, xx, xx, yy, yy};
        int bits = 0;
        auto end = [&](const ErrorColumn& c, double base, double sign, int row, int bit, Extent& extent, bool linear) {
            const std::optional<double> v = c.at(i);
            const double e = v ? base + sign * *v : NAN;
            if (!std::isfinite(e)) return;
            bar[row] = e;
            bits |= bit;
            sign < 0 ? extent.lower(e, linear) : extent.raise(e, linear);
        };
        end(lowX, xx, -1, 2, 1, ex, xIsLinear_);
        end(highX, xx, +1, 3, 2, ex, xIsLinear_);
        end(lowY, yy, -1, 4, 4, ey, yIsLinear_);
        end(highY, yy, +1, 5, 8, ey, yIsLinear_);
        // Rows without any end are left out, so an index into the kept bars is not a row number of
        // the table.
        if (bits == 0) continue;
        bars.insert(bars.end(), bar, bar + 6);
        types.push_back(static_cast<char>(bits));
    }
    xBarRange_ = ex.range();
    yBarRange_ = ey.range();
    const long k = static_cast<long>(types.size());
    // Each bar was appended as six consecutive values, so the flat copy fills one column per bar,
    // and keptTypes holds the bits for the same index.
    MutableDoubleArray keptBars(6, k, 1);
    MutableCharacterArray keptTypes(k, 1, 1);
    std::copy(bars.begin(), bars.end(), keptBars.Pointer());
    std::copy(types.begin(), types.end(), keptTypes.Pointer());
    errorBars_ = VQDoubleArrayContainer::createArrayWithConstObject(keptBars);
    barTypes_ = VQCharacterArrayContainer::createArrayWithConstObject(keptTypes);
}

KRPlotCommand::GroupPtr KRPlotCommand::computeErrorBarsCropWith(const VQ1DAdezDrawingInfo& info,
                                                               const VQBoundingRange& cropWith) {
    // Runs ahead of the style test below, so the bars and their ranges are brought up to date even
    // when style 10 draws nothing.
    updateErrorBars();
    double shiftX = 0, shiftY = 0;
    if (auto p = offset_->point(); p && !p->isEmpty()) {
        const _Point2D v = p->point2d();
        // The offset applies as a pair: if either coordinate is not finite, both shifts stay 0.
        if (std::isfinite(v.x) && std::isfinite(v.y)) shiftX = v.x, shiftY = v.y;
    }
    const double width = errorBarSize_->number().value_or(0.5);
    const int32_t style = errorStyle_->whichTagSelected();
    if (style == 10 || !errorBars_ || !barTypes_) return nullptr;
    return KRPointsMarkers::computeErrorBars(errorBars_, barTypes_, shiftX, shiftY, cropWith, &info, style,
                                            errorColor_->color(), errorFillColor_->color(), width);
}
