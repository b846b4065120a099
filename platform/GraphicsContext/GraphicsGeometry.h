#pragma once
// Points, rectangles and affine transforms of the graphics layer, in a
// coordinate system whose y axis points up.
#include <cmath>

namespace platform {

struct GraphicsPoint {
    double x = 0, y = 0;
    bool operator==(const GraphicsPoint&) const = default;
};

struct GraphicsRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GraphicsRect&) const = default;
};

// (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
struct GraphicsAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static GraphicsAffine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static GraphicsAffine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by the angle in radians.
    static GraphicsAffine rotation(double angle) {
        double c = std::cos(angle), s = std::sin(angle);
        return {c, s, -s, c, 0, 0};
    }
    GraphicsPoint apply(GraphicsPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    GraphicsPoint applyToVector(GraphicsPoint p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // First this, then other.
    GraphicsAffine then(const GraphicsAffine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const GraphicsAffine&) const = default;
};

}  // namespace platform
