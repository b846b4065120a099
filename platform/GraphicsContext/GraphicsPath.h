#pragma once
// An immutable-in-use list of path elements (move, line, quadratic and
// cubic curve, close), built once and then shared: what the graphics
// context fills, strokes and clips, and what drawing nodes keep for shapes
// that are easiest to build element by element.
#include <cstddef>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform {

class GraphicsPath {
public:
    enum class ElementType { MoveTo = 0, LineTo = 1, QuadCurveTo = 2, CurveTo = 3, Close = 4 };
    struct Element {
        ElementType type = ElementType::MoveTo;
        GraphicsPoint points[3];
    };
    // Points an element of the type carries: 1, 1, 2, 3, 0.
    static int pointCount(ElementType type);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void quadCurveTo(double cx, double cy, double x, double y);
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void closeSubpath();
    void addRect(const GraphicsRect& r);
    // An arc about (cx, cy) from angle start to angle end (radians,
    // counter-clockwise unless clockwise is set), as cubic curves; a line
    // from the current point to the arc's start when a subpath is open.
    void addArc(double cx, double cy, double radius, double start, double end, bool clockwise);
    void addEllipseInRect(const GraphicsRect& r);
    // Corner radii rx, ry (each at most half the side).
    void addRoundedRect(const GraphicsRect& r, double rx, double ry);
    void append(const GraphicsPath& other);

    const std::vector<Element>& elements() const { return elements_; }
    size_t elementCount() const { return elements_.size(); }
    bool isEmpty() const { return elements_.empty(); }
    bool hasCurrentPoint() const { return hasCurrent_; }
    GraphicsPoint currentPoint() const { return current_; }

    // The box of every point, control points included; the zero rectangle
    // for a path without points.
    GraphicsRect controlPointBounds() const;
    // The box of the drawn outline (curves by their extremes).
    GraphicsRect bounds() const;
    GraphicsPath transformed(const GraphicsAffine& t) const;
    // Inside test with the non-zero or even-odd rule; curves are flattened
    // finely enough for a drawing unit.
    bool containsPoint(GraphicsPoint p, bool evenOdd = false) const;

private:
    std::vector<Element> elements_;
    GraphicsPoint current_, subpathStart_;
    bool hasCurrent_ = false;
};

}  // namespace platform
