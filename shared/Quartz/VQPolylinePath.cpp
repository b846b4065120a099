/*
 * Moves to the first point, draws a line to each later one and wraps the result as a drawing path.
 */
#include "shared/Quartz/VQPolylinePath.h"

VQDrawingPathBezier::Ptr VQPolylinePath(const std::vector<_Point2D>& points, bool close) {
    VQBezierPath b;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) b.path.moveTo(points[i].x, points[i].y);
        else b.path.lineTo(points[i].x, points[i].y);
    }
    if (close) b.path.closeSubpath();
    return VQDrawingPathBezier::withPath(b);
}
