/*
 * Adds the filled area and the line of a magnified drawing to a group, and adds nothing when the
 * path is empty or there is nothing to paint it with.
 */
#include "app/Graphs/Commands/Shared/KRHighQualityFill.h"

#include "shared/Quartz/VQDrawingPathFromObj.h"

void KRAddHighQualityFill(VQDrawingGroup& group, const VQContainerPath2D::Ptr& area,
                          const VQDrawingGroup::Ptr& graphic, const VQDrawingStyleCurve::Ptr& style, double s,
                          _Point2D p, _Point2D q, const VQRect& K) {
    if (!area || area->isEmpty() || (!graphic && !style)) return;
    auto outline = VQDrawingPathFromObj::createFromPath(area);
    outline->shouldFillCurve();
    if (graphic) {
        auto holder = VQDrawingGroup::create();
        // Only the graphic is magnified here, since the area arrives already mapped by the caller.
        // If that yields nothing, the holder is still added, but empty.
        if (auto magnified = graphic->scaleBy(s, p, q, K)) holder->addObject(magnified);
        holder->setCrop(outline);
        group.addObject(holder);
    } else {
        outline->setCurveStyle(style);
        group.addObject(outline);
    }
}

void KRAddHighQualityLine(VQDrawingGroup& group, const VQContainerPath2D::Ptr& path,
                          const VQDrawingStyleCurve::Ptr& style) {
    if (!path || path->isEmpty() || !style) return;
    auto node = VQDrawingPathFromObj::createFromPath(path);
    node->setCurveStyle(style);
    group.addObject(node);
}
