// The plot cache: the two columns turned into segments in data coordinates
// (steps with their corners, a smooth line split into monotone pieces with
// its second derivatives), the marker positions and the ranges the axes ask
// for. Rebuilt whole when a change stamp differs, never patched.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRPlotLineBuilder.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/Shared/KRPlotLinePoints.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// The numbers and validity of a column, read in place; a text column stands
// at its row numbers, and the row-number column is asked for n rows.
struct ColumnData {
    KRColumnNumbers values;
    KRColumnFlags included;
};

ColumnData readColumn(const KRColumnLink* column, const KRColumnLink* rowNumbers, int64_t n) {
    // Without a table there are no row numbers to stand in, and the text column is then read as it
    // is.
    if (!column->isNumberColumn() && column->isStringColumn() && rowNumbers) column = rowNumbers;
    return ColumnData{column->numbersView(n), column->includedView(n)};
}

VQBoundingRange merge(const VQBoundingRange& a, const VQBoundingRange& b) { return VQBoundingRangeUnion(a, b); }

}  // namespace

// A plot that sits in no Cartesian graph, or in one without a main axis command, counts as linear
// on both axes.
bool KRPlotCommand::axisIsLinear(bool xAxis) const {
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    KRAxisSettings* axis = graph ? graph->mainAxisCommand() : nullptr;
    if (!axis) return true;
    return xAxis ? !axis->xLogarithmic() : !axis->yLogarithmic();
}

void KRPlotCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

// Compares the stamps of the columns, the mask and the axis scales with those of the last build.
// The scales belong to the key because both the segments and the second derivatives depend on
// them.
void KRPlotCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    const int64_t sx = KRSelectedColumnSerial(*xColumn_), sy = KRSelectedColumnSerial(*yColumn_);
    const int64_t sl = KRSelectedColumnSerial(*labels_);
    const int64_t sm = maskSerialNumber();
    if (sx == serialX_ && sy == serialY_ && xLinear == xIsLinear_ && yLinear == yIsLinear_ && sm == serialM_) {
        // The label column has no part in the segments, so a change there drops the cached drawing
        // and keeps the plot, its points and its derivatives.
        if (sl != serialLabel_) {
            clearCachedDrawing();
            serialLabel_ = sl;
        }
        return;
    }
    barMinX_ = barMinY_ = barMaxX_ = barMaxY_ = -1;
    errorBars_.reset();
    barTypes_.reset();
    // Fill and error bars are derived from the old rows, so they go with the plot. They are made
    // again in a later step, after the cache, by updateDataXLinearYLinear().
    serialFillTo_ = -1;
    fillCacheCurrent_ = false;
    cachedFilledPath_.reset();
    fillBetweenRange_ = VQBoundingRangeCreateInvalid();
    // The stamps are stored before the build, which has several early returns: a plot that came
    // out empty is then not built again on each call, but when one of the stamps differs.
    serialX_ = sx, serialY_ = sy, serialLabel_ = sl, serialM_ = sm;
    xIsLinear_ = xLinear, yIsLinear_ = yLinear;
    cachedPlot_.reset();
    cachedSecondDerivatives_.reset();
    cachedFilledSecondDerivative_.reset();
    sparsifiedCachedPlot_.reset();
    cachedPoints_.reset();
    cachedPointsWithStride_.reset();
    cachedMask_.reset();
    derivedData_.clear();
    cachedSplineRange_ = VQBoundingRangeCreateInvalid();
    cachedSplineRangeValid_ = false;
    clearCachedDrawing();
    rebuildCache(xLinear, yLinear);
}

// The offset is taken whole or not at all: if one coordinate is not finite, as in (5, NaN), the
// other is dropped too and the plot is not shifted.
_Point2D KRPlotCommand::offsetValue() const {
    auto p = offset_->point();
    if (!p || p->isEmpty()) return {0, 0};
    const _Point2D v = p->point2d();
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {0, 0};
    return v;
}

// Goes from the settings to the rows, then to the line and last to the spline, which needs the
// finished line. Expects updateCacheXLinearYLinear() to have reset the old cache, since the mask,
// for one, is tested below without being cleared here.
void KRPlotCommand::rebuildCache(bool xLinear, bool yLinear) {
    // An offset that cannot be read shifts nothing, a crop range that cannot be read crops nothing:
    // the plot is drawn all the same, and says so.
    const bool labelled = labels_->selectedColumn() || legendPosition_->whichTagSelected() > 1;
    const bool marked = pointStyle_->whichTagSelected() != 1;
    const bool bars = errorStyle_->whichTagSelected() != 1 && errorBarsSelected();
    // A setting is handed over only while it has an effect: the stride, for example, needs both
    // visible markers and option 2. A setting that is not in use goes in as a null pointer.
    setErrorExplanation(KRSettingProblem({{offset_.get(), "offset"},
                                          {crop_.get(), "crop range"},
                                          {labelled ? labelsOffset_.get() : nullptr, "offset of the labels"},
                                          {marked ? pointSize_.get() : nullptr, "point size"},
                                          {marked && sparsifyPointOption_->whichTagSelected() == 2 ? sparsifyPointStride_.get()
                                                                                                  : nullptr,
                                           "stride of the points"},
                                          {bars ? errorBarSize_.get() : nullptr, "size of the error bars"}}));
    // Both start as empty containers, so that the early returns below leave an empty plot and an
    // empty point list, not null pointers.
    cachedPlot_ = VQContainerPlot1D::createEmpty();
    cachedPoints_ = VQContainerPointCollection2D::createEmpty();
    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    // A row-number column takes its length from its partner, so two of them together give no
    // number of rows to draw.
    if (!x || !y || (x->isRowNumberColumn() && y->isRowNumberColumn())) return;
    int64_t n;
    if (x->isRowNumberColumn()) {
        n = y->howManyEntries();
    } else if (y->isRowNumberColumn()) {
        n = x->howManyEntries();
    } else {
        // Two data columns are paired row by row, and the surplus of the longer one is ignored: 10
        // and 7 entries give 7 rows.
        n = std::min(x->howManyEntries(), y->howManyEntries());
    }
    if (n <= 0) {
        // A column of rows beside one of none (a blank column of the data
        // file) draws nothing either: said with the rows of the longer one.
        const int64_t rows = std::max(x->isRowNumberColumn() ? 0 : x->howManyEntries(),
                                      y->isRowNumberColumn() ? 0 : y->howManyEntries());
        // A problem with a setting that was already reported above is kept. An empty column beside
        // the row numbers gives 0 rows here and so no explanation.
        if (rows > 0 && !hasErrorExplanation()) setErrorExplanation(KRNoNumbersExplanation(rows, {x, y}, ""));
        return;
    }

    KRDataTableLink* table = document() ? document()->table() : nullptr;
    const KRColumnLink* rowNumbers = table ? table->columnNumber(0) : nullptr;
    const ColumnData xd = readColumn(x, rowNumbers, n), yd = readColumn(y, rowNumbers, n);
    // The builder works on bare pointers and the count n, so a view shorter than n would be read
    // past its end. The plot stays empty instead.
    if (xd.values.size() < n || yd.values.size() < n) {
        VQMessageCenter::seriousErrorMessage("Would have lead to a crash, since howMany is larger than the data");
        return;
    }

    // These rows own nothing: they point into xd, yd and cachedMask_, which must all stay alive
    // and unchanged until the builder has returned.
    KRPlotRows rows;
    rows.count = n;
    rows.x = xd.values.data();
    rows.y = yd.values.data();
    // Flags that do not cover all n rows are replaced by a null pointer, so the builder never
    // receives an array shorter than its row count.
    rows.xIncluded = xd.included.size() >= n ? xd.included.data() : nullptr;
    rows.yIncluded = yd.included.size() >= n ? yd.included.data() : nullptr;
    // A mask that cannot be computed does not stop the plot: a message is added and the rows go to
    // the builder without a mask.
    if (usesMask()) {
        cachedMask_ = computeMaskWithLength(n);
        if (!cachedMask_) VQMessageCenter::addMessage("Mask could not be computed.");
    }
    if (cachedMask_) {
        rows.mask = cachedMask_->constCharPointer();
        rows.maskLength = static_cast<long>(cachedMask_->length());
    }
    const _Point2D d = offsetValue();
    rows.dx = d.x, rows.dy = d.y;
    rows.xLinear = xLinear, rows.yLinear = yLinear;

    KRPlotLineOptions options;
    options.connections = lineType_->whichTagSelected();
    options.connectionType = connectionType_->whichTagSelected();
    options.bridgeGaps = bridgeGaps_->selected();
    options.stepType = stepType_->whichTagSelected();
    options.fillMethod = fillMethod_->whichTagSelected();
    KRPlotLine line = KRPlotLineBuilder::build(rows, options);
    cachedPlot_ = VQContainerPlot1D::createFromObject(line.plot);
    if (line.hasStepPoints) {
        cachedPoints_ = VQContainerPointCollection2D::createWithObject(PointCollection2D(line.stepPoints));
    } else {
        // Null means "not made yet" to currentPoints(), which then derives the markers from the
        // plot on first use. The empty container from above would be taken for a finished list,
        // and no marker would appear.
        cachedPoints_.reset();
    }
    if (options.connections == 2) makeSpline(xLinear, yLinear);
    // Rows, but not one point with finite numbers to draw.
    if (cachedPlot_ && !cachedPlot_->valueRange().couldBeFound) {
        std::string leftOutBy = cachedMask_ ? "inside its mask" : "";
        // The two reasons are joined by a space, so with a mask and a logarithmic axis the text
        // becomes "inside its mask above 0 on a logarithmic axis".
        if (!xLinear || !yLinear) leftOutBy += std::string(leftOutBy.empty() ? "" : " ") + "above 0 on a logarithmic axis";
        setErrorExplanation(KRNoNumbersExplanation(n, {x, y}, leftOutBy));
    }
}

// Cuts the plot into pieces that run in one direction, because a cubic spline needs its
// independent variable to increase from point to point. The cut plot replaces cachedPlot_, and the
// ranges, the markers and the hit test then work on the same pieces.
void KRPlotCommand::makeSpline(bool xLinear, bool yLinear) {
    if (!cachedPlot_ || cachedPlot_->isEmpty()) return;
    // From fill method 10 on the curve is treated as x(y), so y takes the part of the independent
    // variable.
    const bool alongY = fillMethod_->whichTagSelected() >= 10;
    if (alongY)
        cachedPlot_ = splitPlotIntoIncreasingValueComponents(cachedPlot_);
    else if (!cachedPlot_->strictlyIncreasingPoints())
        cachedPlot_ = splitPlotIntoIncreasingComponents(cachedPlot_);
    if (!cachedPlot_) return;
    // The derivatives are taken from the plot after the cut, not before: the hit test reads point
    // and derivative with the same index and requires equal lengths.
    cachedSecondDerivatives_ =
        secondDerivativesFor(cachedPlot_, xLinear, yLinear, alongY, splineType_->whichTagSelected() == 1);
}

// On a logarithmic axis the derivatives are those of the logarithms, so that the curve is smooth
// as it appears on the axis and not in the raw values. The points in the given plot stay in data
// coordinates. A null plot, given or returned by the logarithm step, yields null.
KRPlotCommand::PlotPtr KRPlotCommand::secondDerivativesFor(const PlotPtr& plot, bool xLinear, bool yLinear,
                                                           bool alongY, bool natural) {
    PlotPtr base = plot;
    if (!base) return nullptr;
    if (!xLinear && !yLinear)
        base = base->logOfXandY();
    else if (!xLinear)
        base = base->logOfX();
    else if (!yLinear)
        base = base->logOfY();
    if (!base) return nullptr;
    if (alongY)
        return natural ? base->secondDerivativesNormalSplineYDirection()
                       : base->secondDerivativesApproximateEndSlopeYDirection();
    return natural ? base->secondDerivativesNormalSplineXDirection()
                   : base->secondDerivativesApproximateEndSlopeXDirection();
}

// ---- ranges ----

void KRPlotCommand::updateDataXLinearYLinear(bool xLinear, bool yLinear) {
    // The order matters: the spline range, the fill and the error bars all build on the plot, so
    // the cache must be current before them.
    updateCacheXLinearYLinear(xLinear, yLinear);
    updateSplineRange();
    if (fillType_->fillSpecified()) updateFillBetweenXLinearYLinear(xLinear, yLinear);
    if (errorStyle_->whichTagSelected() != 1 && errorBarsSelected()) updateErrorBars();
}

// Reads what updateDataXLinearYLinear() has left and computes no cache itself, so that step has to
// run first. The two flags are ignored, as the axis scales already went into the cache.
VQBoundingRange KRPlotCommand::valueRangeXLinearYLinear(bool, bool) const {
    const bool bars = errorStyle_->whichTagSelected() != 1 && errorBarsSelected();
    VQBoundingRange result = VQBoundingRangeCreateInvalid();
    if (cachedPlot_) {
        // A smooth line's range between its points is found in the data step.
        if (!cachedSecondDerivatives_ || fillMethod_->whichTagSelected() > 9 || !cachedSplineRangeValid_)
            result = cachedPlot_->valueRange();
        else
            result = cachedSplineRange_;
    }
    // The range of the fill widens the y range for fill methods up to 9; for those from 11 on it
    // widens the x range in domainRangeXLinearYLinear().
    if (fillType_->fillSpecified() && fillMethod_->whichTagSelected() <= 9 && fillBetweenRange_.couldBeFound &&
        fillBetweenRange_.maxR > 0)
        result = merge(result, fillBetweenRange_);
    if (bars && yBarRange_.couldBeFound) result = merge(result, yBarRange_);
    return result;
}

VQBoundingRange KRPlotCommand::domainRangeXLinearYLinear(bool, bool) const {
    const bool bars = errorStyle_->whichTagSelected() != 1 && errorBarsSelected();
    VQBoundingRange result = VQBoundingRangeCreateInvalid();
    if (cachedPlot_) {
        // The spline range replaces the range of the points on the x axis from fill method 11 on,
        // where the curve runs along y and can bulge sideways between its points.
        if (!cachedSecondDerivatives_ || fillMethod_->whichTagSelected() < 11 || !cachedSplineRangeValid_)
            result = cachedPlot_->boundingRange();
        else
            result = cachedSplineRange_;
    }
    if (fillType_->fillSpecified() && fillMethod_->whichTagSelected() > 10 && fillBetweenRange_.couldBeFound &&
        fillBetweenRange_.maxR > 0)
        result = merge(result, fillBetweenRange_);
    if (bars && xBarRange_.couldBeFound) result = merge(result, xBarRange_);
    return result;
}

// ---- marker positions ----

KRPlotCommand::PointsPtr KRPlotCommand::currentPoints() {
    // Uses the cache as it stands, without comparing stamps. The full list is made once and kept
    // until the next rebuild drops it.
    if (!cachedPoints_) cachedPoints_ = KRPlotLinePoints(cachedPlot_);
    if (sparsifyPointOption_->whichTagSelected() == 1) return cachedPoints_;
    const std::optional<double> stride = sparsifyPointStride_->number();
    // The stride is cut to a whole number first: 1.9 becomes 1 and shows every marker, 3.7 becomes
    // 3. A missing or non-finite stride also gives the full list.
    if (!stride || !std::isfinite(*stride) || std::trunc(*stride) <= 1 || !cachedPoints_) return cachedPoints_;
    // The limit comes before the conversion, since a double beyond the range of int (2147483647 at
    // the top) has no defined result when cast.
    const int s = static_cast<int>(std::min(std::trunc(*stride), 2.0e9));
    // The thinned list is good for one stride, so the stride it was made with is kept beside it.
    // New data needs no test here, because the rebuild resets the list.
    if (!cachedPointsWithStride_ || strideForStridePoints_ != s) {
        cachedPointsWithStride_ = cachedPoints_->sparsifyStartStride(0, s);
        strideForStridePoints_ = s;
    }
    return cachedPointsWithStride_;
}

KRPlotCommand::PointsPtr KRPlotCommand::pointList() {
    // Brings the cache up to date first, which is the difference from calling currentPoints()
    // directly.
    updateCache();
    return currentPoints();
}

