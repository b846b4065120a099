/*
 * Draws the horizontal grid lines of a magnified graph at ticks recomputed for the visible stretch
 * of the y axis. It follows the same path as the x grid, from the view through axis values to new
 * ticks and clipped lines, but takes the tick spacing from the font size. When there is nothing to
 * draw it returns an empty group, not null. A successful result carries a new grid object for the
 * next magnification.
 */
#include "app/Graphs/HighQuality/KRHighQualityYGrid.h"

#include <cmath>

#include "app/Graphs/HighQuality/KRHighQualityTicks.h"
#include "app/Graphs/HighQuality/KRSegmentList.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRHighQualityYGrid::KRHighQualityYGrid(VQAxis::Ptr axis, InfoPtr drawInfo, double fontSize,
                                       VQDrawingStyleCurve::Ptr gridStyle)
    : axis_(std::move(axis)), drawInfo_(std::move(drawInfo)), gridStyle_(std::move(gridStyle)), fontSize_(fontSize) {
    // An empty axis may lack information without a report. The grids that scaleBy makes do not
    // trigger this either, because recompute attaches the information to its ticks.
    if (axis_ && !axis_->isEmpty() && !axis_->information()) VQMessageCenter::addMessage(std::nullopt);
}

KRHighQualityYGrid::Ptr KRHighQualityYGrid::createWithAxis(VQAxis::Ptr axis, InfoPtr drawInfo, double fontSize,
                                                           VQDrawingStyleCurve::Ptr gridStyle) {
    return std::make_shared<KRHighQualityYGrid>(std::move(axis), std::move(drawInfo), fontSize, std::move(gridStyle));
}

VQAxis::Ptr KRHighQualityYGrid::scaledAxis(const VQAxis& axis, const VQDrawHighQuality2D& controller,
                                           const VQ1DAdezDrawingInfo& drawInfo, double f, double s, _Point2D a,
                                           _Point2D c, const VQRect& K) {
    auto region = controller.spaceCroppingFor(K, s, a, c);
    if (!region) return nullptr;
    const Box2D view = region->box();
    const VQRect g = drawInfo.graphRegion();
    if (g.y > view.ymax || view.ymin > g.y + g.height) return nullptr;
    const double lo = std::max(g.y, view.ymin), hi = std::min(g.y + g.height, view.ymax);
    // visibleValues would also give none here, but silently; this test exists to report the case.
    // It comes after the overlap test, so an axis out of view is not reported.
    if (!axis.information()) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    auto values =
        KRHighQualityTicks::visibleValues(axis, lo, hi, [&](double d) { return drawInfo.inverseTransformY(d); });
    if (!values) return nullptr;
    // The spacing grows with the font, so that labels at these ticks have room: at f = 12 given
    // major locations get 15 and automatic ticks 18. Because automaticMajor is set, the "Gap"
    // entry is not used for y axes.
    const KRHighQualityTicks::Spacing spacing{15 * f / 12, 4, 18 * f / 12};
    return KRHighQualityTicks::recompute(axis, values->first, values->second, (hi - lo) * s, spacing);
}

VQDrawingBasic::Ptr KRHighQualityYGrid::scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const {
    auto ticks = axis_ && drawInfo_ ? scaledAxis(*axis_, *this, *drawInfo_, fontSize_, s, a, c, K) : nullptr;
    if (!ticks) return VQDrawingGroup::createWithCapacity(0);
    const double sx = scaleX() * s, ox = (shiftX() - a.x) * s + c.x;
    // With scale 1, shift 0, s = 3, a.y = 50 and c.y = 200, oy is 50 and Y = 60 lands at 230.
    const double sy = scaleY() * s, oy = (shiftY() - a.y) * s + c.y;
    const VQRect g = drawInfo_->graphRegion();
    // The lines run across the graph region but are cut at the sides of K.
    const double x0 = std::max(K.x, g.x * sx + ox), x1 = std::min(K.x + K.width, (g.x + g.width) * sx + ox);
    if (x0 > K.x + K.width || K.x > x1) return VQDrawingGroup::createWithCapacity(0);
    KRSegmentList segments;
    if (ticks->majorTickMarks())
        for (double v : *ticks->majorTickMarks()) {
            const double Y = drawInfo_->transformY(v);
            // Ticks on the graph's edges are drawn as well; there is no edge test as in the x
            // grid.
            if (std::isfinite(Y)) segments.add(x0, Y * sy + oy, x1, Y * sy + oy);
        }
    auto group = VQDrawingGroup::createWithCapacity(1);
    if (!segments.empty())
        if (auto node = segments.pathNode(gridStyle_)) group->addObject(node);
    // drawInfo_ is passed on unchanged, so the new grid needs this step's mapping from mapScaleBy
    // to line up with the lines drawn here.
    auto next = createWithAxis(ticks, drawInfo_, fontSize_, gridStyle_);
    mapScaleBy(*next, s, a, c);
    group->setHigherQualityCallback(next);
    return group;
}
