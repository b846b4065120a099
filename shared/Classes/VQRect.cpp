/*
 * Combines and compares rectangles whose width or height may be negative. The two-rectangle
 * functions settle empty operands first, then work on copies from standardized(), so that x, y is
 * the lower corner in every comparison. VQRectIntersection leaves the empty and disjoint cases to
 * VQRectIntersects.
 */
#include "shared/Classes/VQRect.h"

#include <algorithm>

namespace {

// The same rectangle with a non-negative width and height.
VQRect standardized(const VQRect& r) {
    VQRect s = r;
    // The origin moves to the other edge: x 10 with width -4 becomes x 6 with width 4.
    if (s.width < 0) {
        s.x += s.width;
        s.width = -s.width;
    }
    if (s.height < 0) {
        s.y += s.height;
        s.height = -s.height;
    }
    return s;
}

}  // namespace

bool VQRectIsEmpty(const VQRect& r) { return r.width == 0 || r.height == 0; }

VQRect VQRectUnion(const VQRect& a, const VQRect& b) {
    const bool aEmpty = VQRectIsEmpty(a), bEmpty = VQRectIsEmpty(b);
    if (aEmpty && bEmpty) return VQRect{};
    // A single non-empty operand comes back as given, a negative size included.
    if (aEmpty) return b;
    if (bEmpty) return a;
    VQRect p = standardized(a), q = standardized(b);
    double x0 = std::min(p.x, q.x), y0 = std::min(p.y, q.y);
    double x1 = std::max(p.x + p.width, q.x + q.width), y1 = std::max(p.y + p.height, q.y + q.height);
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

bool VQRectIntersects(const VQRect& a, const VQRect& b) {
    if (VQRectIsEmpty(a) || VQRectIsEmpty(b)) return false;
    VQRect p = standardized(a), q = standardized(b);
    // Strict comparisons: rectangles that share only an edge do not intersect.
    return p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height;
}

VQRect VQRectIntersection(const VQRect& a, const VQRect& b) {
    if (!VQRectIntersects(a, b)) return VQRect{};
    VQRect p = standardized(a), q = standardized(b);
    double x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
    double x1 = std::min(p.x + p.width, q.x + q.width), y1 = std::min(p.y + p.height, q.y + q.height);
    // Both sizes are positive here, because VQRectIntersects has found a real overlap.
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

bool VQRectContainsRect(const VQRect& outer, const VQRect& inner) {
    if (VQRectIsEmpty(inner) || VQRectIsEmpty(outer)) return false;
    VQRect p = standardized(outer), q = standardized(inner);
    // Edges may coincide, so a non-empty rectangle contains itself.
    return p.x <= q.x && p.y <= q.y && q.x + q.width <= p.x + p.width && q.y + q.height <= p.y + p.height;
}
