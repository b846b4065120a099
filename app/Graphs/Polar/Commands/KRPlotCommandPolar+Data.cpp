// The data cache of the polar plot: the theta and r columns turned into
// loops (straight segments or steps, with the gap rules), the marker points,
// and the r range with the fill and error contributions. Rebuilt whole when
// a change serial differs, never patched.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Graphs/Commands/Shared/KRPlotLineBuilder.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// The numbers and include flags of a column for n rows, read in place.
struct Column {
    KRColumnNumbers values;
    KRColumnFlags included;
    Column(const KRColumnLink& c, int64_t n) : values(c.numbersView(n)), included(c.includedView(n)) {}
    int64_t size() const { return values.size(); }
    bool includes(int64_t i) const {
        // Without flags a row counts as soon as it has a value. With flags that end early, the
        // rows past their end are left out: 5 values and 3 flags leave rows 3 and 4 out. A
        // negative i is not caught here.
        return i < values.size() && (included.size() <= i ? !included : included[i] != 0);
    }
    // No range check, so ask includes(i) first; the callers here do.
    double at(int64_t i) const { return values[i]; }
};

}  // namespace

// The rows of the cache: the theta and r columns, the mask and the r flag.
struct KRPlotCommandPolar::Rows {
    Column theta, r;
    const char* mask = nullptr;
    int64_t maskLength = 0;
    bool linear = true;

    // No mask hides nothing, but a mask shorter than the data hides every row past its end.
    bool masked(int64_t i) const { return mask && (i >= maskLength || mask[i] == 0); }
    // Both included and finite, kept by the mask, r positive on a logarithmic r.
    bool valid(int64_t i) const {
        // This test must stay ahead of the reads below, because at() does not check the index.
        if (!theta.includes(i) || !r.includes(i) || masked(i)) return false;
        const double t = theta.at(i), v = r.at(i);
        return std::isfinite(t) && std::isfinite(v) && (linear || v > 0);
    }
    // An invalid row that ends a loop even with bridged gaps: a value that is
    // included but not finite, a row the mask keeps, or a non-positive
    // logarithmic r.
    bool breaks(int64_t i) const {
        // Asked only for rows that valid() refused. A blank cell without a mask passes all four
        // tests and stays a gap that may be bridged; the same blank cell in a row the mask keeps
        // is a break.
        if (theta.includes(i) && !std::isfinite(theta.at(i))) return true;
        if (r.includes(i) && !std::isfinite(r.at(i))) return true;
        if (mask && !masked(i)) return true;
        return theta.includes(i) && r.includes(i) && !linear && !(r.at(i) > 0);
    }
};

// No value means a column is missing, 0 means there is nothing to count. A row number column sets
// no limit, so the other column decides; two of them give 0. Columns of 12 and 8 entries give 8.
std::optional<int64_t> KRPlotCommandPolar::rowCount(const KRColumnLink* theta, const KRColumnLink* r) const {
    if (!theta || !r) return std::nullopt;
    if (theta->isRowNumberColumn() && r->isRowNumberColumn()) return 0;
    if (theta->isRowNumberColumn()) return r->howManyEntries();
    if (r->isRowNumberColumn()) return theta->howManyEntries();
    return std::min(theta->howManyEntries(), r->howManyEntries());
}

void KRPlotCommandPolar::updateCacheLinear(bool linear) {
    const int64_t st = KRSelectedColumnSerial(*thetaColumn_), sr = KRSelectedColumnSerial(*rColumn_);
    const int64_t sl = KRSelectedColumnSerial(*labels_);
    const int64_t sm = mask_->serialNumber();
    // A non-null cachedPlot_ means a rebuild was tried, even one that ended empty, so columns
    // without usable rows are not read again until a serial or the axis kind changes.
    if (cachedPlot_ && st == serialTheta_ && sr == serialR_ && sm == serialM_ && linear == rIsLinear_) {
        // Labels are not part of the cached loops, so a new label column costs only the finished
        // drawing.
        if (sl != serialLabel_) {
            clearCachedDrawing();
            serialLabel_ = sl;
        }
        return;
    }
    // The error and fill ranges also depend on theta, r and the axis kind, which their own keys do
    // not cover. Dropping the keys here makes both be computed again.
    barMinR_ = barMaxR_ = -1;
    serialFillTo_ = -1;
    fillBetweenRange_ = VQBoundingRangeCreateInvalid();
    serialTheta_ = st, serialR_ = sr, serialLabel_ = sl, serialM_ = sm;
    rIsLinear_ = linear;
    cachedPlot_.reset();
    cachedPoints_.reset();
    // The thinned plot is derived from cachedPlot_; left in place, computePathForScale could go on
    // drawing the old data.
    sparsifiedCachedPlot_.reset();
    // rebuildCache can return before it sets a mask, or run without one, and an old mask would
    // then still filter the labels and the error range.
    cachedMask_.reset();
    clearCachedDrawing();
    rebuildCache(linear);
}

void KRPlotCommandPolar::rebuildCache(bool linear) {
    // An explanation left by earlier data must not outlive it.
    setErrorExplanation(std::nullopt);
    // Empty containers go in first, so that each early return below leaves a valid, empty cache.
    cachedPlot_ = VQContainerPlot1D::createEmpty();
    cachedPoints_ = VQContainerPointCollection2D::createEmpty();
    const KRColumnLink* theta = thetaColumn_->selectedColumn();
    const KRColumnLink* r = rColumn_->selectedColumn();
    std::optional<int64_t> count = rowCount(theta, r);
    if (!count || *count <= 0) return;
    // The mask has a say in the row count, so the result is tested for zero again and then checked
    // against what the columns really hold.
    const int64_t n = mask_->modifyNumberOfRows(*count);
    if (n <= 0) return;
    Rows rows{Column(*theta, n), Column(*r, n)};
    rows.linear = linear;
    if (rows.theta.size() < n || rows.r.size() < n) {
        VQMessageCenter::seriousErrorMessage("Would have lead to a crash, since howMany is larger than the data");
        return;
    }
    if (usesMask()) {
        cachedMask_ = mask_->computeMaskWithLength(n);
        // When no mask comes back, cachedMask_ stays null and the plot goes on with all rows.
        if (!cachedMask_) VQMessageCenter::addMessage("Mask could not be computed.");
    }
    if (cachedMask_) {
        // A borrowed pointer: cachedMask_ owns the bytes and must not be replaced while rows is in
        // use.
        rows.mask = cachedMask_->constCharPointer();
        rows.maskLength = static_cast<int64_t>(cachedMask_->length());
    }

    // The line builder reads a row as valid, skipped (a gap it may bridge)
    // or broken (a gap it never bridges); the rows are handed to it in that form.
    std::vector<double> t(static_cast<size_t>(n)), v(static_cast<size_t>(n));
    // One flag per row stands for both columns. For r = 1, 2, blank, infinite, 3 without a mask,
    // the flags are 1, 1, 0, 1, 1 and drawn ends at 3.
    std::vector<char> kept(static_cast<size_t>(n));
    int64_t drawn = 0;
    for (int64_t i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (rows.valid(i)) {
            t[k] = rows.theta.at(i), v[k] = rows.r.at(i), kept[k] = 1;
            ++drawn;
        } else if (rows.breaks(i)) {
            // A break is passed on as an included row whose angle is NaN; with the flag at 0 the
            // builder would take it for a gap that it may bridge.
            t[k] = NAN, v[k] = 0, kept[k] = 1;
        } else {
            t[k] = v[k] = 0, kept[k] = 0;
        }
    }
    // Rows, but not one with a finite angle and radius: an empty polar frame.
    if (drawn == 0) {
        // The two reasons are joined by a space, so a masked plot on a logarithmic axis gives
        // "inside its mask with r above 0 on a logarithmic axis".
        std::string leftOutBy = cachedMask_ ? "inside its mask" : "";
        if (!linear) leftOutBy += std::string(leftOutBy.empty() ? "" : " ") + "with r above 0 on a logarithmic axis";
        setErrorExplanation(KRNoNumbersExplanation(n, {theta, r}, leftOutBy));
    }
    KRPlotRows plotRows;
    plotRows.count = static_cast<long>(n);
    // The builder gets pointers into t, v and kept, so these vectors must stay unchanged until
    // build() has returned.
    plotRows.x = t.data();
    plotRows.y = v.data();
    plotRows.xIncluded = kept.data();
    KRPlotLineOptions options;
    options.connections = lineType_->whichTagSelected() == 3 ? 3 : 1;  // "Smooth" draws straight segments
    options.bridgeGaps = bridgeGaps_->selected();
    options.stepType = stepType_->whichTagSelected();
    options.fillMethod = fillMethod_->whichTagSelected();
    KRPlotLine line = KRPlotLineBuilder::build(plotRows, options);
    cachedPlot_ = VQContainerPlot1D::createFromObject(line.plot);
    // Markers of steps: every valid row; of lines they come from the loops on first use.
    if (line.hasStepPoints)
        cachedPoints_ = VQContainerPointCollection2D::createWithObject(PointCollection2D(line.stepPoints));
    else
        cachedPoints_.reset();
}

// ---- ranges ----

void KRPlotCommandPolar::updateFillBetweenRColumnsLinear(bool linear) {
    const KRColumnLink* between = betweenR_->selectedColumn();
    if (!between) {
        // The range 0 to 0 stands for no fill column; valueRangeLinear ignores it because its
        // maximum is not above 0.
        fillBetweenRange_ = VQBoundingRangeCreate(0, 0);
        serialFillTo_ = -1;
        return;
    }
    const int64_t serial = KRSelectedColumnSerial(*betweenR_);
    // The key covers the fill column alone. updateCacheLinear resets it when theta, r or the axis
    // kind changes and also sets the rIsLinear_ read below, so it has to run first.
    if (serial == serialFillTo_) return;
    serialFillTo_ = serial;
    clearCachedDrawing();
    // If no row qualifies, the range stays invalid and adds nothing to the value range.
    fillBetweenRange_ = VQBoundingRangeCreateInvalid();
    const KRColumnLink* theta = thetaColumn_->selectedColumn();
    const KRColumnLink* r = rColumn_->selectedColumn();
    if (!theta || !r) return;
    int64_t n;
    // Two row number columns would give a count of 0, so here the length of the fill column
    // counts.
    if (theta->isRowNumberColumn() && r->isRowNumberColumn())
        n = between->isRowNumberColumn() ? 0 : between->howManyEntries();
    else
        n = *rowCount(theta, r);
    // The shortest column ends the walk: 10 rows of theta and r with 6 fill entries give 6. A row
    // number column as fill leaves n alone.
    if (!between->isRowNumberColumn() && between->howManyEntries() <= n) n = between->howManyEntries();
    if (n <= 0) {
        fillBetweenRange_ = VQBoundingRangeCreate(0, 0);
        serialFillTo_ = -1;
        return;
    }
    // Steps and the one-sided fill methods give no fill range.
    if (lineType_->whichTagSelected() == 3 || fillMethod_->whichTagSelected() != 1) return;
    const Column ct(*theta, n), cr(*r, n), cb(*between, n);
    std::optional<double> lo, hi;
    for (int64_t i = 0; i < n; ++i) {
        if (!ct.includes(i) || !cr.includes(i) || !cb.includes(i)) continue;
        const double a = ct.at(i), b = cr.at(i), c = cb.at(i);
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) continue;
        // On a logarithmic r both ends of the fill, the curve and the fill value, must be
        // positive.
        if (!rIsLinear_ && !(b > 0 && c > 0)) continue;
        lo = lo ? std::min(*lo, c) : c;
        hi = hi ? std::max(*hi, c) : c;
    }
    // lo and hi are set in the same pass, so testing one is enough. Fill values 3, 7 and 5 give
    // the range 3 to 7.
    if (lo) fillBetweenRange_ = VQBoundingRangeCreate(*lo, *hi);
}

// The negative columns count only with type tag 2; a column left selected under another type does
// not switch the errors on.
bool KRPlotCommandPolar::errorsInUse() const {
    if (errorStyle_->whichTagSelected() == 1) return false;
    return errorPosR_->somethingSelected() || errorPosTheta_->somethingSelected() ||
           (errorThetaType_->whichTagSelected() == 2 && errorNegTheta_->somethingSelected()) ||
           (errorRType_->whichTagSelected() == 2 && errorNegR_->somethingSelected());
}

void KRPlotCommandPolar::updateErrorBars() {
    // With type tag 1 the errors are symmetric, and the positive column serves for both ends.
    KRColumnSelectorController& lower = errorRType_->whichTagSelected() == 1 ? *errorPosR_ : *errorNegR_;
    KRColumnSelectorController& upper = *errorPosR_;
    const int64_t keyLow = KRSelectedColumnSerial(lower), keyHigh = KRSelectedColumnSerial(upper);
    if (keyLow == barMinR_ && keyHigh == barMaxR_) return;
    clearCachedDrawing();
    rBarRange_ = VQBoundingRangeCreateInvalid();
    const KRColumnLink* theta = thetaColumn_->selectedColumn();
    const KRColumnLink* r = rColumn_->selectedColumn();
    const bool anyError = errorPosR_->somethingSelected() || errorNegR_->somethingSelected() ||
                          errorPosTheta_->somethingSelected() || errorNegTheta_->somethingSelected();
    // This return comes before the keys are stored, so the next call looks again.
    if (!anyError || !theta || !r) return;
    const int64_t n = *rowCount(theta, r);
    barMinR_ = keyLow, barMaxR_ = keyHigh;
    if (n <= 0) return;
    const Column ct(*theta, n), cr(*r, n);
    // Either column may be absent, and Column has no empty state, hence the optionals.
    std::optional<Column> lowColumn, highColumn;
    if (const KRColumnLink* c = lower.selectedColumn()) lowColumn.emplace(*c, n);
    if (const KRColumnLink* c = upper.selectedColumn()) highColumn.emplace(*c, n);
    // The longer error column sets the limit: with n = 10 and columns of 8 and 5 rows, 8 rows are
    // examined, and includes() drops the shorter one from row 5 on.
    int64_t rowsExamined = std::min<int64_t>(n, std::max(lowColumn ? lowColumn->size() : 0, highColumn ? highColumn->size() : 0));
    // This cap keeps m[i] inside the mask, and rows past its end are left out just as masked()
    // does it.
    if (cachedMask_) rowsExamined = std::min<int64_t>(rowsExamined, static_cast<int64_t>(cachedMask_->length()));
    const char* m = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;
    std::optional<double> lo, hi;
    for (int64_t i = 0; i < rowsExamined; ++i) {
        if (!ct.includes(i) || !cr.includes(i)) continue;
        const double t = ct.at(i), v = cr.at(i);
        if (!std::isfinite(t) || !std::isfinite(v) || !(rIsLinear_ || v > 0) || (m && m[i] == 0)) continue;
        // An end at or below 0 has no place on a logarithmic axis. With r = 2 and an error of 3,
        // the lower end -1 is dropped there while the upper end 5 still counts.
        auto counts = [&](double end) { return std::isfinite(end) && (rIsLinear_ || end > 0); };
        // The sign of an error is ignored: r = 5 with -2 gives a lower end of 3, and the same
        // value as upper error gives 7.
        if (lowColumn && lowColumn->includes(i))
            if (const double end = v - std::fabs(lowColumn->at(i)); counts(end)) lo = lo ? std::min(*lo, end) : end;
        if (highColumn && highColumn->includes(i))
            if (const double end = v + std::fabs(highColumn->at(i)); counts(end)) hi = hi ? std::max(*hi, end) : end;
    }
    // With only one side found, that end serves as both limits, and the maximum never falls below
    // the minimum. The union in valueRangeLinear then widens the range by that single value.
    if (lo)
        rBarRange_ = VQBoundingRangeCreate(*lo, std::max(*lo, hi.value_or(*lo)));
    else if (hi)
        rBarRange_ = VQBoundingRangeCreate(*hi, *hi);
}

VQBoundingRange KRPlotCommandPolar::valueRangeLinear(bool linear) {
    // Comes first because the error and fill ranges read the mask and rIsLinear_ that it sets, and
    // because it drops their old keys.
    updateCacheLinear(linear);
    VQBoundingRange errors = VQBoundingRangeCreateInvalid();
    if (errorsInUse()) {
        updateErrorBars();
        errors = rBarRange_;
    }
    VQBoundingRange result = cachedPlot_ ? cachedPlot_->valueRange() : VQBoundingRangeCreateInvalid();
    if (fillType_->fillSpecified() && fillMethod_->whichTagSelected() <= 9) {
        updateFillBetweenRColumnsLinear(linear);
        // The test for a positive maximum rejects the 0 to 0 marker for no fill column, and with
        // it fill ranges that lie wholly at or below 0.
        if (fillBetweenRange_.couldBeFound && fillBetweenRange_.maxR > 0)
            result = VQBoundingRangeUnion(result, fillBetweenRange_);
    }
    if (errors.couldBeFound) result = VQBoundingRangeUnion(result, errors);
    return result;
}
