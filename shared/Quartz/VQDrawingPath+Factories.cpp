// The path leaves the drawing commands make most: straight lines and rounded rectangles.
#include <algorithm>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

// Coinciding end points give null, so callers must check the result.
VQDrawingPath::Ptr VQDrawingPath::singleLineFrom(_Point2D a, _Point2D b) {
    if (a.x == b.x && a.y == b.y) return nullptr;
    MutableDoubleArray loop(2, 3, 1);
    // Fills the 2 by 3 array in memory order: the pair 0, 2, then both points. A line from (1, 1)
    // to (4, 5) gives 0, 2, 1, 1, 4, 5.
    const double values[6] = {0, 2, a.x, a.y, b.x, b.y};
    std::copy(values, values + 6, loop.Pointer());
    return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(loop)));
}

VQDrawingPath::Ptr VQDrawingPath::roundedRectangle(const VQRect& rect, double radius) {
    if (radius == 0) return VQDrawingPathRectangle::createWithRect(rect);
    // Keeps opposite corners from overlapping: a 10 by 6 rectangle with radius 4 gets radius 3.
    if (rect.width <= 2 * radius || rect.height <= 2 * radius) radius = std::min(rect.width, rect.height) / 2;
    platform::GraphicsPath path;
    path.addRoundedRect({rect.x, rect.y, rect.width, rect.height}, radius, radius);
    return VQDrawingPathFromCGPath::createWithCGPath(path);
}
