// Tick marks of an x or a y axis: one path of segments at the major,
// very-major and minor ticks, on the side the placement and the labels ask
// for; mirrored copies on the top or right edge always point into the graph.
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Graphs/HighQuality/KRSegmentList.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"

namespace {
// Both offsets are signed and measured from the axis line at p, across its direction. Below or
// left of the line is negative. For a positive length a is less than b, so b - a can serve as the
// thickness of the click region.
struct Extent {
    double a, b;  // the tick runs from p + a to p + b
};

// The extent of a tick of length len for a placement. `flag` is the side
// of the labels (labels member) or of the mirrored ticks (mirror member).
Extent tickExtent(int32_t placement, bool mirrored, bool flag, double len) {
    // A centred tick ignores mirrored and flag. A length of 6 gives -3 to 3, so the total length
    // stays 6 rather than 6 on each side.
    if (placement == KRStyleSettingsGraph::kTicksAcross) return {-len / 2, len / 2};
    const bool inside = placement == KRStyleSettingsGraph::kTicksInside;
    // With flag set (top or right edge) both placements give -len to 0, which is toward the graph.
    // With flag clear, outside still gives -len to 0 and only inside gives 0 to len.
    if (mirrored) return flag || !inside ? Extent{-len, 0} : Extent{0, len};
    // Outside ticks point toward the labels, inside ticks away from them.
    const bool up = flag != inside;
    // With labels below (flag false) and length 6, outside gives false != false, so the tick runs
    // from -6 to 0 on the label side; inside gives true and runs from 0 to 6.
    return up ? Extent{0, len} : Extent{-len, 0};
}
}  // namespace

// Shared body of the four public tick methods. p is the y of an x axis line or the x of a y axis
// line, and flag is read by tickExtent according to mirrored. A null result means there is nothing
// to draw with; a missing axis still gives a group, only without ticks.
VQDrawingGroup::Ptr KRStyleSettingsGraph::tickMarks(bool xAxisLine, bool mirrored, const VQAxis::Ptr& axis,
                                                    const KRAxisInfoPtr& info,
                                                    const VQDrawingStyleCurve::Ptr& lineStyle, bool flag, double p,
                                                    const KRHitRectSink& hitRects) {
    if (!info) return nullptr;
    const double L = majorTickLength();
    const double m = minorTickLength();
    VQDrawingStyleCurve::Ptr style = lineStyle ? lineStyle : lineStyleForBox();
    if (!style) return nullptr;
    const int32_t placement = tickPlacementSelector()->whichTagSelected();
    // Leaving here, before the hit rectangle, means that hidden ticks record no click region
    // either.
    if (placement == kTicksNone) return nullptr;
    const Extent major = tickExtent(placement, mirrored, flag, L);
    const VQRect g = info->graphRegion();
    if (hitRects) {
        // The region spans the whole graph side but is only as thick as a major tick. With p = 100
        // and outside ticks of 6 toward labels below, it starts at 94 and is 6 high. The longer
        // very-major ticks stick out of it.
        const VQRect region = xAxisLine ? VQRect{g.x, p + major.a, g.width, major.b - major.a}
                                        : VQRect{p + major.a, g.y, major.b - major.a, g.height};
        hitRects(region, "Change Ticks", this);
    }
    // A minor length of 0 would only add segments without extent, so it counts as switched off.
    const bool minorOn = drawMinorTickMarks() && m != 0;
    // This is an upper count of the segments, since add leaves out ticks that have no finite
    // position. The minor ticks count only when they will be drawn.
    size_t room = 0;
    if (axis) {
        room += axis->majorTickMarks() ? axis->majorTickMarks()->size() : 0;
        room += axis->veryMajorTickMarks() ? axis->veryMajorTickMarks()->size() : 0;
        room += minorOn && axis->minorTickMarks() ? axis->minorTickMarks()->size() : 0;
    }
    KRSegmentList segments(room);
    auto add = [&](const std::optional<VQAxis::List>& ticks, Extent e) {
        if (!ticks) return;
        for (double v : *ticks) {
            // Only the coordinate along the axis depends on the tick value; the other one comes
            // from p and the extent. A value without a finite position is skipped, because all
            // ticks share one path and a NaN or infinite point would end up in it.
            const double q = xAxisLine ? info->transformX(v) : info->transformY(v);
            if (!std::isfinite(q)) continue;
            if (xAxisLine)
                segments.add(q, p + e.a, q, p + e.b);
            else
                segments.add(p + e.a, q, p + e.b, q);
        }
    };
    if (axis) {
        add(axis->majorTickMarks(), major);
        // Very-major ticks reach half as far again from the axis line.
        add(axis->veryMajorTickMarks(), Extent{1.5 * major.a, 1.5 * major.b});
        // The extent is worked out again with the minor length, so minor ticks point to the same
        // side as the major ones for each placement.
        if (minorOn) add(axis->minorTickMarks(), tickExtent(placement, mirrored, flag, m));
    }
    auto group = VQDrawingGroup::createWithCapacity(1);
    // Without a path node the group stays empty but is still returned, so callers can tell it from
    // the null of the early exits.
    if (auto node = segments.pathNode(style)) group->addObject(node);
    group->setHigherQualityCallback(VQDrawHighQuality2D::createEmpty());
    return group;
}

// The data range is not used: the tick values come from axis and their positions from info.
VQDrawingGroup::Ptr KRStyleSettingsGraph::calculateXTickMarksLabelsAbove(const VQAxis::Ptr& axis,
                                                                         const KRAxisInfoPtr& info,
                                                                         const VQDrawingStyleCurve::Ptr& lineStyle,
                                                                         bool labelsAbove, const VQBoundingRange&,
                                                                         double yValue, const KRHitRectSink& hitRects) {
    return tickMarks(true, false, axis, info, lineStyle, labelsAbove, yValue, hitRects);
}

VQDrawingGroup::Ptr KRStyleSettingsGraph::calculateYTickMarksLabelsOnRight(
    const VQAxis::Ptr& axis, const KRAxisInfoPtr& info, const VQDrawingStyleCurve::Ptr& lineStyle, bool labelsOnRight,
    const VQBoundingRange&, double xValue, const KRHitRectSink& hitRects) {
    return tickMarks(false, false, axis, info, lineStyle, labelsOnRight, xValue, hitRects);
}

// Passing mirrored as true makes the flag name the edge the ticks stand on instead of the side of
// the labels.
VQDrawingGroup::Ptr KRStyleSettingsGraph::calculateXTickMarksTicksAbove(const VQAxis::Ptr& axis,
                                                                        const KRAxisInfoPtr& info,
                                                                        const VQDrawingStyleCurve::Ptr& lineStyle,
                                                                        bool ticksAbove, const VQBoundingRange&,
                                                                        double yValue, const KRHitRectSink& hitRects) {
    return tickMarks(true, true, axis, info, lineStyle, ticksAbove, yValue, hitRects);
}

VQDrawingGroup::Ptr KRStyleSettingsGraph::calculateYTickMarksTicksRight(const VQAxis::Ptr& axis,
                                                                        const KRAxisInfoPtr& info,
                                                                        const VQDrawingStyleCurve::Ptr& lineStyle,
                                                                        bool ticksRight, const VQBoundingRange&,
                                                                        double xValue, const KRHitRectSink& hitRects) {
    return tickMarks(false, true, axis, info, lineStyle, ticksRight, xValue, hitRects);
}
