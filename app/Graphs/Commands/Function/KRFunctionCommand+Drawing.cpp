// Drawing the function command: the curve (or, when the graph shows only
// part of the interval, a 5000-sample curve of the visible window, kept with
// its window) and the fill region, cut to the "Crop Y" band and the graph
// region, the line drawn over the fill, with the magnifier's redraw object
// attached. The fill region is also the path that crops other commands.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Shared/KRFunctionCommand_HighQuality.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

// Moves each side outwards by the given amount and keeps the centre: {10, 10, 20, 20} grown by 5
// is {5, 5, 30, 30}.
VQRect grown(const VQRect& r, double by) { return VQRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The overlap of two rectangles (of no size when they do not meet).
VQRect intersection(const VQRect& a, const VQRect& b) {
    // For {0, 0, 10, 10} and {20, 0, 5, 10}, x0 is 20 and x1 is 10; the difference of -10 is
    // raised to 0, so the result has no width rather than a negative one.
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return VQRect{x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

}  // namespace

// The curve and fill region the drawing is made from.
struct KRFunctionCommand::Chosen {
    PlotPtr curve;
    PlotPtr fill;
};

// Picks the full curve when the graph shows the whole interval, and a curve of the visible part
// otherwise. With an interval of 0 to 10, a graph from -1 to 12 uses values_, while one from 2 to
// 5 gets a curve sampled from 2 to 5. None means that there is nothing to see.
std::optional<KRFunctionCommand::Chosen> KRFunctionCommand::chooseCurves(const VQ1DAdezDrawingInfo& info) {
    const Box2D& b = info.boundingBox();
    // An axis may run backwards, with xmax below xmin, so its ends are put in order first.
    const double bx0 = std::min(b.xmin, b.xmax), bx1 = std::max(b.xmin, b.xmax);
    const double c0 = cachedRange_.minR, c1 = cachedRange_.maxR;
    // An interval that merely touches the edge of the graph counts as outside.
    if (c0 >= bx1 || bx0 >= c1) return std::nullopt;
    const bool fill = valuesForFill_ && fill_->fillSpecified();
    // An interval with an infinite end reaches past any finite graph, so it goes on to the window
    // below.
    if (!(c1 > bx1 || bx0 > c0)) return Chosen{values_, fill ? valuesForFill_ : nullptr};

    // The window of the interval that the graph shows; its curve is kept with it.
    const double w0 = std::max(bx0, c0), w1 = std::min(bx1, c1);
    // Written as a negation so that a NaN bound stops here as well as an empty window.
    if (!(w0 < w1)) return std::nullopt;
    // Redrawing with an unchanged window reuses the curve; the bounds are compared exactly, so any
    // pan or zoom that moves them samples again. The fill below is made when none is kept, so an
    // old fill has to go together with the window it was made for.
    if (!functionSubSampled_ || minDomain_ != w0 || maxDomain_ != w1) {
        dropWindow();
        minDomain_ = w0;
        maxDomain_ = w1;
        functionSubSampled_ = showable(KRFunctionSampling::computeFunction(cachedFunction_, w0, w1, kWindowSamples, info.xLinear()),
                                       info.xLinear(), info.yLinear());
    }
    Chosen chosen{functionSubSampled_, nullptr};
    if (fill) {
        // Made on demand from the kept curve, so switching the fill on later does not sample the
        // function again.
        if (!cachedFillSubSampled_ && functionSubSampled_)
            cachedFillSubSampled_ =
                KRFunctionSampling::connectWithFunction(functionSubSampled_, fillFromFunction_->expression(), &fillFunctionRange_);
        chosen.fill = cachedFillSubSampled_;
    }
    return chosen;
}

std::shared_ptr<VQDrawingGroup> KRFunctionCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                               KRDrawingScratch&) {
    if (!info) return nullptr;
    // Has to run before the tests below, since values_ and the cached range and function are what
    // they and chooseCurves read.
    updateCache();
    if (info->isEmpty() || !values_) return nullptr;
    const std::optional<Chosen> chosen = chooseCurves(*info);
    if (!chosen || !chosen->curve) return nullptr;
    return assemble(*info, *chosen);
}

// Builds the group from the chosen curves: first the rectangles that limit line and fill, then the
// fill, then the line, and last the settings for the magnifier. It returns null when the "Crop Y"
// band misses the graph.
std::shared_ptr<VQDrawingGroup> KRFunctionCommand::assemble(const VQ1DAdezDrawingInfo& info, const Chosen& chosen) {
    const VQRect g = info.graphRegion();
    std::shared_ptr<VQContainerPath2D> line = chosen.curve->pathVersion(info);
    std::shared_ptr<VQContainerPath2D> area = chosen.fill ? chosen.fill->pathVersion(info) : nullptr;
    // The line is limited to its own bounds plus 5 units, cut to the graph region, while the fill
    // may use the whole region.
    VQRect R = intersection(line ? grown(line->boundingRectangle(), 5) : VQRect{-5, -5, 10, 10}, g);
    VQRect F = g;

    const VQBoundingRange crop = cropY_->range();
    // A NaN at either end, an empty or reversed range, or a range open on both sides means no
    // band. One finite end is enough for a band.
    if (!std::isnan(crop.minR) && crop.maxR > crop.minR && (std::isfinite(crop.minR) || std::isfinite(crop.maxR))) {
        const double a = info.transformY(crop.minR), b = info.transformY(crop.maxR);
        // The ends are ordered after the transform, as the larger y value may lie at the smaller
        // drawing coordinate.
        const double lo = std::min(a, b), hi = std::max(a, b);
        double start = g.y, end = g.y + g.height;
        // An end that is infinite or beyond the graph leaves that side at the graph's edge. With a
        // graph from 0 to 100 and ends at 30 and 140, start becomes 30, end stays 100 and the band
        // is 70 high.
        if (std::isfinite(lo) && lo > start) start = lo;
        if (std::isfinite(hi) && hi < end) end = hi;
        if (end - start <= 0) return nullptr;
        const VQRect band{g.x, start, g.width, end - start};
        R = intersection(R, band);
        F = intersection(g, band);
    }
    if (line) line = line->cropWith2D(VQContainerRegion2D::createWithRect(R));
    if (area) area = area->simplifyOutside(VQContainerRegion2D::createWithRect(F));

    auto group = VQDrawingGroup::createWithCapacity(2);
    VQDrawingGroup::Ptr fillGraphic;
    if (area && !area->isEmpty()) {
        auto outline = mappedPathNode(area, info);
        outline->shouldFillCurve();
        auto filled = VQDrawingGroup::create();
        // A solid fill colours the area's path itself. Any other fill supplies a graphic for the
        // whole graph rectangle, which is then clipped to the path.
        if (fill_->solidColor()) {
            outline->setCurveStyle(VQDrawingStyleCurve::color(fill_->fillColor().color(), true));
            filled->addObject(outline);
        } else if (auto graphic = fill_->graphicForRectangle(g, grown(area->boundingRectangle(), 1), true, false,
                                                             info.destinationIsResolutionIndependent())) {
            // The graphic goes into two groups because the holder is cropped to this outline,
            // while the magnifier needs it uncropped to clip it to an outline of its own.
            fillGraphic = VQDrawingGroup::createWithDrawingObject(graphic);
            auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
            holder->setCrop(outline);
            filled->addObject(holder);
        }
        // This clip gives the fill its exact edge at the band; the path was merely simplified
        // outside F.
        filled->setCrop(VQDrawingPathRectangle::createWithRect(F));
        group->addObject(filled);
    }
    VQDrawingStyleCurve::Ptr lineStyle = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
    if (lineStyle) lineStyle = lineStyle->changeLineJoin(2);
    if (lineStyle && line && !line->isEmpty()) {
        auto node = mappedPathNode(line, info);
        node->setCurveStyle(lineStyle);
        group->addObject(VQDrawingGroup::createWithDrawingObject(node));
    }

    // The redraw object receives the formula, the interval and the styles rather than the sampled
    // points, so it can compute the curve afresh at its own scale. The crop ends are passed as
    // they are, even when they are NaN or infinite.
    KRFunctionCommand_HighQuality::Settings redraw;
    redraw.function = cachedFunction_;
    redraw.range = cachedRange_;
    redraw.ymin = crop.minR;
    redraw.ymax = crop.maxR;
    redraw.lineStyle = lineStyle;
    if (fill_->solidColor()) redraw.fillStyle = VQDrawingStyleCurve::color(fill_->fillColor().color(), true);
    // The lower function is handed over under the same condition that chooses a fill, so without
    // one the redraw has no lower function.
    if (valuesForFill_ && fill_->fillSpecified()) redraw.lFunction = fillFromFunction_->expression();
    redraw.graphicForFill = fillGraphic;
    // The info belongs to the caller and is passed by reference, while the callback lives on with
    // the group, so it gets its own copy.
    redraw.info = std::static_pointer_cast<const VQ1DAdezDrawingInfo>(info.copy());
    group->setHigherQualityCallback(KRFunctionCommand_HighQuality::create(std::move(redraw)));
    group->setGroupFrame(g);
    return group;
}

// Uses the curve of the whole interval, not the visible window, and does not depend on whether a
// fill is shown. Without a region it returns an empty path; null is the answer to a missing info.
std::shared_ptr<VQDrawingPath> KRFunctionCommand::computeCroppingPathForScale(const InfoPtr& info) {
    if (!info) return nullptr;
    const PlotPtr region = KRFunctionSampling::connectWithFunction(values_, fillFromFunction_->expression(), nullptr);
    std::shared_ptr<VQContainerPath2D> path = region ? region->pathVersion(*info) : nullptr;
    if (path) {
        // The permitted error is 0.1 drawing units, divided by the resolution scale for resolution
        // independent output: a scale of 4 gives 0.025.
        const bool independent = info->destinationIsResolutionIndependent();
        path = path->simplifyAllowingError(independent ? 0.1 / info->resolutionScale() : 0.1);
    }
    if (!path) path = VQContainerPath2D::createEmpty();
    auto node = mappedPathNode(path, *info);
    if (node) node->shouldFillCurve();
    return node;
}
