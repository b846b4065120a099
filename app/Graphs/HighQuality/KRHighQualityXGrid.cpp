/*
 * Draws the vertical grid lines of a magnified graph at ticks recomputed for the visible stretch
 * of the x axis. scaledAxis turns the visible part of the graph region into axis values and hands
 * them to KRHighQualityTicks; scaleBy places the resulting major ticks in the loupe and clips the
 * lines to it. The returned group carries a new grid object with the new ticks, so magnification
 * can be repeated.
 */
#include "app/Graphs/HighQuality/KRHighQualityXGrid.h"

#include <cmath>

#include "app/Graphs/HighQuality/KRHighQualityTicks.h"
#include "app/Graphs/HighQuality/KRSegmentList.h"

KRHighQualityXGrid::KRHighQualityXGrid(VQAxis::Ptr axis, bool includeLeft, bool includeRight, InfoPtr drawInfo,
                                       VQDrawingStyleCurve::Ptr gridStyle)
    : axis_(std::move(axis)),
      includeLeft_(includeLeft),
      includeRight_(includeRight),
      drawInfo_(std::move(drawInfo)),
      gridStyle_(std::move(gridStyle)) {}

KRHighQualityXGrid::Ptr KRHighQualityXGrid::createWithAxis(VQAxis::Ptr axis, bool includeLeft, bool includeRight,
                                                           InfoPtr drawInfo, VQDrawingStyleCurve::Ptr gridStyle) {
    return std::make_shared<KRHighQualityXGrid>(std::move(axis), includeLeft, includeRight, std::move(drawInfo),
                                                std::move(gridStyle));
}

VQAxis::Ptr KRHighQualityXGrid::scaledAxis(const VQAxis& axis, const VQDrawHighQuality2D& controller,
                                           const VQ1DAdezDrawingInfo& drawInfo, double s, _Point2D a, _Point2D c,
                                           const VQRect& K) {
    auto region = controller.spaceCroppingFor(K, s, a, c);
    if (!region) return nullptr;
    const Box2D view = region->box();
    const VQRect g = drawInfo.graphRegion();
    if (g.x > view.xmax || view.xmin > g.x + g.width) return nullptr;
    // lo and hi are drawing coordinates, the overlap of the graph region and the view;
    // inverseTransformX turns them into axis values.
    const double lo = std::max(g.x, view.xmin), hi = std::min(g.x + g.width, view.xmax);
    auto values =
        KRHighQualityTicks::visibleValues(axis, lo, hi, [&](double d) { return drawInfo.inverseTransformX(d); });
    if (!values) return nullptr;
    // This dereference depends on the check above: visibleValues returns none for an axis without
    // information.
    const auto& information = *axis.information();
    const VQValue* md = information.find("MinDistance");
    const double minDistance = md && VQAsNumber(*md) ? VQAsNumber(*md)->doubleValue() : 0;
    const KRHighQualityTicks::Spacing spacing{minDistance, minDistance / 5, std::nullopt};
    // The length is the magnified one: an overlap from 100 to 150 at s = 4 gives the ticks 200
    // points to spread over.
    return KRHighQualityTicks::recompute(axis, values->first, values->second, (hi - lo) * s, spacing);
}

VQDrawingBasic::Ptr KRHighQualityXGrid::scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const {
    if (!axis_ || !drawInfo_) return nullptr;
    auto ticks = scaledAxis(*axis_, *this, *drawInfo_, s, a, c, K);
    if (!ticks) return nullptr;
    // This folds the object's own scale and shift and the loupe step into one mapping, X * sx +
    // ox. With scale 1, shift 0, s = 4, a.x = 100 and c.x = 300, ox is -100 and X = 110 lands at
    // 340.
    const double sx = scaleX() * s, ox = (shiftX() - a.x) * s + c.x;
    const double sy = scaleY() * s, oy = (shiftY() - a.y) * s + c.y;
    const VQRect g = drawInfo_->graphRegion();
    const double y0 = std::max(K.y, g.y * sy + oy), y1 = std::min(K.y + K.height, (g.y + g.height) * sy + oy);
    if (y0 > K.y + K.height || K.y > y1) return nullptr;
    // The edge tolerance is 0.3 points on the screen.
    const double t = 0.3 / sx;
    KRSegmentList segments;
    if (ticks->majorTickMarks())
        for (double v : *ticks->majorTickMarks()) {
            const double X = drawInfo_->transformX(v);
            if (!std::isfinite(X)) continue;
            if (std::fabs(g.x - X) < t && !includeLeft_) continue;
            if (std::fabs(g.x + g.width - X) < t && !includeRight_) continue;
            segments.add(X * sx + ox, y0, X * sx + ox, y1);
        }
    auto group = VQDrawingGroup::createWithCapacity(1);
    if (auto node = segments.pathNode(gridStyle_)) group->addObject(node);
    // The new grid keeps the same drawInfo_, whose coordinates are not magnified, so mapScaleBy
    // has to give it this step's s, a and c for its lines to match the ones just drawn.
    auto next = createWithAxis(ticks, includeLeft_, includeRight_, drawInfo_, gridStyle_);
    mapScaleBy(*next, s, a, c);
    group->setHigherQualityCallback(next);
    return group;
}
