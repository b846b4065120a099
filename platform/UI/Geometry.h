#pragma once
// Rectangle arithmetic of the view models, over the points and rectangles of
// the graphics layer. A rectangle whose width or height is not above 0 is
// empty; the arithmetic does not care which way the y axis points.
#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform {

struct GraphicsSize {
    double width = 0, height = 0;
    bool operator==(const GraphicsSize&) const = default;
};

inline double maxX(const GraphicsRect& r) { return r.x + r.width; }
inline double maxY(const GraphicsRect& r) { return r.y + r.height; }
inline bool isEmptyRect(const GraphicsRect& r) { return !(r.width > 0) || !(r.height > 0); }

// Half-open on the far edges, as the toolkit's mouse tests are.
inline bool rectContainsPoint(const GraphicsRect& r, GraphicsPoint p) {
    return p.x >= r.x && p.x < maxX(r) && p.y >= r.y && p.y < maxY(r);
}

inline bool rectContainsRect(const GraphicsRect& outer, const GraphicsRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && maxX(inner) <= maxX(outer) && maxY(inner) <= maxY(outer);
}
inline bool rectsIntersect(const GraphicsRect& a, const GraphicsRect& b) {
    return !isEmptyRect(a) && !isEmptyRect(b) && a.x < maxX(b) && b.x < maxX(a) && a.y < maxY(b) && b.y < maxY(a);
}

// The empty rectangle at the origin when they do not meet.
inline GraphicsRect intersectionRect(const GraphicsRect& a, const GraphicsRect& b) {
    if (!rectsIntersect(a, b)) return {};
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(maxX(a), maxX(b)) - x, std::min(maxY(a), maxY(b)) - y};
}

// An empty rectangle adds nothing.
inline GraphicsRect unionRect(const GraphicsRect& a, const GraphicsRect& b) {
    if (isEmptyRect(a)) return b;
    if (isEmptyRect(b)) return a;
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(maxX(a), maxX(b)) - x, std::max(maxY(a), maxY(b)) - y};
}

// The rectangle between two corners.
inline GraphicsRect rectBetween(GraphicsPoint a, GraphicsPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

}  // namespace platform
