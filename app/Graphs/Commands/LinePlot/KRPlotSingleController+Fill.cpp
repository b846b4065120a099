// The fill of a smooth row: the area between the row's spline and its
// baseline (the row's own offset), the parts above or below it, or both in
// two colours. The outlines follow the spline exactly and come from the
// line plot's spline fills; the parts above and below are kept until the
// row's cache is dropped.
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"

#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

std::optional<KRPlotSingleController::FillShape> KRPlotSingleController::fillShape(int type, bool xLinear,
                                                                                   bool yLinear) const {
    const KRColumnLink* locations = parent_ ? parent_->domainColumn().selectedColumn() : nullptr;
    const KRColumnLink* values = column_->selectedColumn();
    if (!locations || !values) return std::nullopt;
    // The shared spline fills add their shifts; a row shifted by a factor on
    // a logarithmic axis has no such form, so it gets no fill.
    if ((!xLinear && xOffset_ != 0) || (!yLinear && yOffset_ != 0)) return std::nullopt;
    const double sx = xLinear ? xOffset_ : 0, sy = yLinear ? yOffset_ : 0;
    const int spline = parent_->splineTypeTag();
    // Rows drawn along x are computed with the axes exchanged, then exchanged back.
    const bool exchanged = !yFunctionOfX_;
    const bool tLinear = exchanged ? yLinear : xLinear, vLinear = exchanged ? xLinear : yLinear;
    const double shiftT = exchanged ? sy : sx, shiftV = exchanged ? sx : sy;
    const MaskPtr& mask = parent_->cachedMask();
    std::optional<KRPlotCommand::SplineFill> made =
        type == 1 ? KRPlotCommand::splineFillBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
                        false, locations, values, nullptr, mask, tLinear, vLinear, shiftT, shiftV, shiftV, spline)
                  : KRPlotCommand::splitForSplineFillTypeBridgeGapsXColYColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
                        type, false, locations, values, mask, tLinear, vLinear, shiftT, shiftV,
                        // compared where the spline is made: the logarithm of 1 on a logarithmic axis
                        vLinear ? shiftV : 0, spline);
    if (!made || !made->path || !made->derivatives) return std::nullopt;
    if (exchanged) made = KRPlotCommand::swapXYInResult(made);
    if (!made || !made->path || !made->derivatives) return std::nullopt;
    return FillShape{made->path, made->derivatives};
}

std::shared_ptr<VQDrawingCubicBezier> KRPlotSingleController::fillNode(const PlotPtr& path, const PlotPtr& derivatives,
                                                                       const std::optional<VQColor>& color,
                                                                       const VQ1DAdezDrawingInfo& info) const {
    auto node = splinePathDrawingObjectForScale(info, derivatives, path);
    if (!node || node->isEmpty()) return nullptr;
    node->shouldFillCurve();
    node->setCurveStyle(VQDrawingStyleCurve::color(color, true));
    return node;
}

void KRPlotSingleController::keepFillShape(PlotPtr& path, PlotPtr& derivatives, int type, bool xLinear,
                                           bool yLinear) const {
    if (path && derivatives) return;
    const std::optional<FillShape> made = fillShape(type, xLinear, yLinear);
    path = made ? made->path : nullptr;
    derivatives = made ? made->derivatives : nullptr;
}

std::shared_ptr<VQDrawingBasic> KRPlotSingleController::fillDrawingObjectForScale(
    const VQ1DAdezDrawingInfo& info, const std::optional<VQColor>& first, const std::optional<VQColor>& second) {
    if (!parent_ || !cachedPlot_ || !cachedSecondDerivatives_) return nullptr;
    const int32_t tag = parent_->fillStyle();
    const bool xLinear = info.xLinear(), yLinear = info.yLinear();
    if (tag == 2) {
        // Made again on every call: only the parts above and below are kept.
        cachedFilledPath_.reset(), cachedFilledSecondDerivative_.reset();
        keepFillShape(cachedFilledPath_, cachedFilledSecondDerivative_, 1, xLinear, yLinear);
        return fillNode(cachedFilledPath_, cachedFilledSecondDerivative_, first, info);
    }
    const bool above = tag == 3 || tag == 5, below = tag == 4 || tag == 5;
    if (above) keepFillShape(cachedFilledPathAbove_, cachedFilledSecondDerivativeAbove_, 2, xLinear, yLinear);
    if (below) keepFillShape(cachedFilledPathBelow_, cachedFilledSecondDerivativeBelow_, 3, xLinear, yLinear);
    if (tag == 3) return fillNode(cachedFilledPathAbove_, cachedFilledSecondDerivativeAbove_, first, info);
    if (tag == 4) return fillNode(cachedFilledPathBelow_, cachedFilledSecondDerivativeBelow_, first, info);
    if (tag != 5) return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (auto node = fillNode(cachedFilledPathAbove_, cachedFilledSecondDerivativeAbove_, first, info))
        group->addObject(node);
    if (auto node = fillNode(cachedFilledPathBelow_, cachedFilledSecondDerivativeBelow_, second, info))
        group->addObject(node);
    return group->isEmpty() ? nullptr : group;
}
