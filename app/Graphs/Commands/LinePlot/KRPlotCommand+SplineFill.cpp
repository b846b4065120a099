// The fills of a smooth line: its outline follows the spline, against the
// "Between" column or the level 0 (vertical fill methods), or against
// "Between X" or x = 0 (horizontal ones, computed with the axes exchanged
// and exchanged back). The outline and its second derivatives are kept
// until the plot or the other column changes; the drawing turns them into
// exact Bézier paths.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSplineOutline.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

// Answering true also records the new serial, marks the cache as current and drops the cached
// drawing, so the caller has to rebuild the fill right away. Missing second derivatives count as
// out of date even when the serial is unchanged.
bool KRPlotCommand::splineFillOutOfDate(KRColumnSelectorController& between) {
    const int64_t serial = KRSelectedColumnSerial(between);
    if (fillCacheCurrent_ && serial == serialFillTo_ && cachedFilledSecondDerivative_) return false;
    serialFillTo_ = serial;
    fillCacheCurrent_ = true;
    clearCachedDrawing();
    return true;
}

void KRPlotCommand::updateBezierFillBetweenYColumnsXLinearYLinear(bool xLinear, bool yLinear) {
    if (!splineFillOutOfDate(*betweenY_)) return;
    const KRColumnLink* between = betweenY_->selectedColumn();

    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    const int method = fillMethod_->whichTagSelected();
    const _Point2D d = offsetValue();
    const bool bridge = bridgeGaps_->selected();
    const int spline = splineType_->whichTagSelected();
    std::optional<SplineFill> result;
    // Method 1 takes the whole area without cutting at crossings, and it handles a missing
    // "Between" column itself. The other methods need separate functions for a second curve and
    // for the level 0.
    if (method == 1)
        result = splineFillBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
            bridge, x, y, between, cachedMask_, xLinear, yLinear, d.x, d.y, 0, spline);
    else if (between)
        result = splitForSplineFillTypeBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYSplineType(
            method, bridge, x, y, between, cachedMask_, xLinear, yLinear, d.x, d.y, spline);
    else
        result = splitForSplineFillTypeBridgeGapsXColYColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
            method, bridge, x, y, cachedMask_, xLinear, yLinear, d.x, d.y, 0, spline);

    cachedFilledPath_ = result ? result->path : nullptr;
    cachedFilledSecondDerivative_ = result ? result->derivatives : nullptr;
    // Method 1 can deliver second derivatives without a path, when the split into components gives
    // nothing. The derivatives alone would make the cache look complete, so the stored serial is
    // reset to stop it from matching the selected column.
    if (method == 1 && !cachedFilledPath_) serialFillTo_ = -1;
    // Only a second column extends the fill's range; against the level the range stays at 0 to 0.
    fillBetweenRange_ = between ? valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(
                                      cachedFilledPath_, cachedFilledSecondDerivative_, xLinear, yLinear)
                                : VQBoundingRangeCreate(0, 0);
}

void KRPlotCommand::updateBezierFillBetweenXColumnsXLinearYLinear(bool xLinear, bool yLinear) {
    if (!splineFillOutOfDate(*betweenX_)) return;
    const KRColumnLink* between = betweenX_->selectedColumn();

    const KRColumnLink* x = xColumn_->selectedColumn();
    const KRColumnLink* y = yColumn_->selectedColumn();
    // The columns are read exchanged, with y as the independent one. Method 11 builds its outline
    // from these rows, while the other methods only use them to stop early when there is nothing
    // to fill.
    const KRFillRows rows = KRReadFillRows(y, x, between, cachedMask_.get());
    if (rows.count == 0) {
        clearFillBetween();
        return;
    }
    const int method = fillMethod_->whichTagSelected();
    const _Point2D d = offsetValue();
    const bool bridge = bridgeGaps_->selected();
    const int spline = splineType_->whichTagSelected();
    std::optional<SplineFill> result;
    // The whole-area fill needs no swap afterwards: the rows go in with y first, and the exchange
    // option writes each point back as x, y. For the same reason the shifts and linear flags are
    // crossed in the options, but passed in their normal order to the derivative step, which works
    // along y.
    if (method == 11) {
        KRSplineOutlineOptions o;
        o.shiftT = d.y, o.shiftV = d.x;
        o.tLinear = yLinear, o.vLinear = xLinear;
        o.bridgeGaps = bridge;
        o.exchange = true;
        o.alwaysConnect = true;
        result = KRSplineOutlineWithDerivatives(KRSplineOutlineOfStretches(rows, o), xLinear, yLinear, true, spline);
    } else {
        // The fill computed with the axes exchanged: y independent, x the values.
        std::optional<SplineFill> exchanged =
            between ? splitForSplineFillTypeBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYSplineType(
                          method - 10, bridge, y, x, between, cachedMask_, yLinear, xLinear, d.y, d.x, spline)
                    : splitForSplineFillTypeBridgeGapsXColYColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
                          method - 10, bridge, y, x, cachedMask_, yLinear, xLinear, d.y, d.x, 0, spline);
        // Both parts are checked first because swapXYInResult() reports a message when one is
        // missing; a fill without regions is then simply left empty.
        if (exchanged && exchanged->path && exchanged->derivatives) result = swapXYInResult(exchanged);
    }
    cachedFilledPath_ = result ? result->path : nullptr;
    cachedFilledSecondDerivative_ = result ? result->derivatives : nullptr;
    // The other column holds x values here, so its fill extends the x range, not the y range.
    fillBetweenRange_ = between ? domainRangeForSplineValuesAlongYSecondDerivativeXLinearYLinear(
                                      cachedFilledPath_, cachedFilledSecondDerivative_, xLinear, yLinear)
                                : VQBoundingRangeCreate(0, 0);
}
