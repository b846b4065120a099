// The fill of the line plot: the outline between the plot and a second
// column when the fill caches hold one, else the drawn line cut at the
// level of 0 (in y for vertical fills, in x for horizontal ones) and closed
// along it; painted in the fill's colour or its pattern, gradient or noise.
// The same outline crops commands that are cropped with this plot.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>

#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

std::shared_ptr<VQDrawingPathFromObj> fillNode(const std::shared_ptr<VQContainerPath2D>& path,
                                               const VQ1DAdezDrawingInfo& info) {
    auto node = KRDrawingCommand::mappedPathNode(path, info);
    if (node) node->shouldFillCurve();
    return node;
}

VQRect grown(const VQRect& r, double by) { return VQRectMake(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

}  // namespace

// The drawing coordinate of the axis value 0, kept inside the graph region.
double KRPlotCommand::fillLevel(const VQ1DAdezDrawingInfo& info) const {
    const VQRect& g = info.graphRegion();
    if (fillMethod_->whichTagSelected() < 10) {
        const double level = info.yLinear() ? info.transformY(0) : g.y;
        return std::isfinite(level) && level >= g.y ? level : g.y;
    }
    const double level = info.xLinear() ? info.transformX(0) : g.x;
    return std::isfinite(level) && level >= g.x ? level : g.x;
}

KRPlotCommand::PathPtr KRPlotCommand::fillShape(const PathPtr& screenPath, const VQ1DAdezDrawingInfo& info) const {
    const int32_t method = fillMethod_->whichTagSelected();
    const double level = fillLevel(info);
    if (!screenPath) return nullptr;
    return method < 10 ? screenPath->separateAndCloseX(level, method) : screenPath->separateAndCloseY(level, method);
}

namespace {

// The allowed error of a mapped fill outline: a tenth of a drawing unit, of a device unit for export.
double allowedError(const VQ1DAdezDrawingInfo& info) {
    if (info.destinationIsResolutionIndependent() && info.resolutionScale() > 0) return 0.1 / info.resolutionScale();
    return 0.1;
}

}  // namespace

// The outline of the fill between columns mapped to the drawing, kept near the rectangle.
KRPlotCommand::PathPtr KRPlotCommand::filledPathForScale(const VQ1DAdezDrawingInfo& info, const VQRect& near) const {
    if (!cachedFilledPath_) return nullptr;
    PathPtr path;
    if (inDrawingPass_ && passFill_.info == &info && passFill_.source == cachedFilledPath_.get()) {
        path = passFill_.mapped;
    } else {
        path = cachedFilledPath_->pathVersion(info);
        if (inDrawingPass_) passFill_ = {&info, cachedFilledPath_.get(), path};
    }
    if (!path || path->isEmpty()) return nullptr;
    path = path->simplifyOutside(VQContainerRegion2D::createWithRect(near));
    if (!path || path->isEmpty()) return nullptr;
    path = path->simplifyAllowingError(allowedError(info));
    return path && !path->isEmpty() ? path : nullptr;
}

void KRPlotCommand::addFill(VQDrawingGroup& content, const PathPtr& screenPath, const VQ1DAdezDrawingInfo& info) {
    const bool screen = !info.destinationIsResolutionIndependent();
    std::vector<PathPtr> pieces;
    if (cachedFilledPath_) {
        if (PathPtr outline = filledPathForScale(info, lastCropWith_)) pieces.push_back(outline);
    } else {
        PathPtr shape = fillShape(screenPath, info);
        if (!shape || shape->isEmpty()) return;
        pieces.push_back(shape);
        if (!screenPath->closed() && shape->numberOfLoops() > 1) pieces = shape->separateLoops();
    }

    for (const PathPtr& piece : pieces) {
        auto node = fillNode(piece, info);
        if (!node) continue;
        if (fillType_->solidColor()) {
            node->setCurveStyle(VQDrawingStyleCurve::color(fillType_->fillColor().color(), true));
            content.addObject(node);
        } else {
            auto holder = fillGraphicInside(node, info);
            if (!holder) continue;
            content.addObject(holder);
        }
        if (screen) lastFillPath_ = node;
    }
}

// The fill input's graphic for the graph region, valid inside the outline, cropped by it.
KRPlotCommand::GroupPtr KRPlotCommand::fillGraphicInside(const std::shared_ptr<VQDrawingPath>& outline,
                                                         const VQ1DAdezDrawingInfo& info) {
    const VQRect valid = grown(outline->boundingRectangle(), 1);
    auto graphic = fillType_->graphicForRectangle(info.graphRegion(), valid, fillMethod_->whichTagSelected() < 10, false,
                                                  info.destinationIsResolutionIndependent());
    if (!graphic) return nullptr;
    auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
    holder->setCrop(outline);
    return holder;
}

std::shared_ptr<VQDrawingPath> KRPlotCommand::computeCroppingPathForScale(const InfoPtr& info) {
    return info ? computeCroppingPathForScale(*info) : nullptr;
}

std::shared_ptr<VQDrawingPath> KRPlotCommand::computeCroppingPathForScale(const VQ1DAdezDrawingInfo& info) {
    updateCacheXLinearYLinear(info.xLinear(), info.yLinear());
    updateFillBetweenXLinearYLinear(info.xLinear(), info.yLinear());
    if (cachedSecondDerivatives_) return splineFillPath(info);
    if (cachedFilledPath_) {
        PathPtr outline = filledPathForScale(info, info.graphRegion());
        return outline ? fillNode(outline, info) : nullptr;
    }
    PathPtr path = computePathForScale(info);
    if (!path) return nullptr;
    PathPtr shape = fillShape(path, info);
    if (!shape) return nullptr;
    shape = shape->simplifyOutside(VQContainerRegion2D::createWithRect(info.graphRegion()));
    if (!shape) return nullptr;
    return fillNode(shape, info);
}
