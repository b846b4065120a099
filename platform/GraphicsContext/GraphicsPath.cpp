/*
 * Builds a path as a list of elements and answers geometric questions about it. The shape helpers
 * go through moveTo, lineTo and curveTo, which append elements and keep the current point in step
 * with them. A drawing call without a current point first makes one, so a list that is not empty
 * begins with a MoveTo, and the queries rely on that. The bounds solve for the extremes of curves,
 * while the inside test cuts curves into straight edges; both turn quadratic curves into cubic
 * ones first.
 */
#include "platform/GraphicsContext/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Starts inside out, so the first point sets the sides without a special case. A NaN coordinate
// loses its comparisons and leaves the sides as they were.
struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    void add(GraphicsPoint p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    GraphicsRect rect() const {
        // Still inside out means that no point was added. A single point passes and gives a box of
        // zero width and height.
        if (!(x0 <= x1)) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

GraphicsPoint cubicAt(GraphicsPoint p0, GraphicsPoint p1, GraphicsPoint p2, GraphicsPoint p3, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Parameters in (0, 1) where one coordinate of a cubic has an extreme.
void cubicExtremes(double p0, double p1, double p2, double p3, std::vector<double>& ts) {
    // The derivative divided by 3 is a*t*t + b*t + c. Coordinates 0, 10, 10, 0 give a = 0, b =
    // -20, c = 10, and the linear case below yields t = 0.5.
    double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    // Dividing by a vanishing a would blow up, so the equation is solved as a linear one; with b
    // vanishing too the slope is constant and there is no turning point.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) ts.push_back(-c / b);
        return;
    }
    double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    double s = std::sqrt(disc);
    // The roots may lie outside (0, 1); bounds() drops those. A double root is added twice, which
    // does no harm to a box.
    ts.push_back((-b + s) / (2 * a));
    ts.push_back((-b - s) / (2 * a));
}

// Calls f(p, q) for every straight piece of the path, curves flattened, each
// subpath closed.
template <class F>
void forEachEdge(const std::vector<GraphicsPath::Element>& elements, F f) {
    GraphicsPoint cur{}, start{};
    bool open = false;
    for (const auto& e : elements) {
        switch (e.type) {
        case GraphicsPath::ElementType::MoveTo:
            // A new subpath leaves the one before it unclosed in the list, so its closing edge is
            // supplied here; with a gap in the outline, crossings would be miscounted.
            if (open) f(cur, start);
            cur = start = e.points[0];
            open = true;
            break;
        case GraphicsPath::ElementType::LineTo:
            f(cur, e.points[0]);
            cur = e.points[0];
            open = true;
            break;
        case GraphicsPath::ElementType::QuadCurveTo:
        case GraphicsPath::ElementType::CurveTo: {
            GraphicsPoint c1, c2, end;
            if (e.type == GraphicsPath::ElementType::QuadCurveTo) {
                // The same curve as a cubic: each control point lies two thirds of the way from
                // its end to the quadratic's control point. From 0 with control 3, c1 is 2.
                c1 = {cur.x + 2.0 / 3 * (e.points[0].x - cur.x), cur.y + 2.0 / 3 * (e.points[0].y - cur.y)};
                end = e.points[1];
                c2 = {end.x + 2.0 / 3 * (e.points[0].x - end.x), end.y + 2.0 / 3 * (e.points[0].y - end.y)};
            } else {
                c1 = e.points[0];
                c2 = e.points[1];
                end = e.points[2];
            }
            const int steps = 32;
            // Samples are computed from the curve's start, so cur must not move inside the loop;
            // prev follows instead. At i = 32, t is exactly 1 and the last edge meets the end
            // without a gap.
            GraphicsPoint prev = cur;
            for (int i = 1; i <= steps; ++i) {
                GraphicsPoint q = cubicAt(cur, c1, c2, end, static_cast<double>(i) / steps);
                f(prev, q);
                prev = q;
            }
            cur = end;
            open = true;
            break;
        }
        case GraphicsPath::ElementType::Close:
            if (open) f(cur, start);
            // Mirrors closeSubpath(): a LineTo right after a Close starts from the subpath's start
            // and opens an outline there.
            cur = start;
            open = false;
            break;
        }
    }
    if (open) f(cur, start);
}

} // namespace

int GraphicsPath::pointCount(ElementType type) {
    switch (type) {
    case ElementType::MoveTo:
    case ElementType::LineTo: return 1;
    case ElementType::QuadCurveTo: return 2;
    case ElementType::CurveTo: return 3;
    case ElementType::Close: return 0;
    }
    return 0;
}

void GraphicsPath::moveTo(double x, double y) {
    elements_.push_back({ElementType::MoveTo, {{x, y}}});
    current_ = subpathStart_ = {x, y};
    hasCurrent_ = true;
}

void GraphicsPath::lineTo(double x, double y) {
    // The first point only sets the start: one MoveTo is added, and no line.
    if (!hasCurrent_) return moveTo(x, y);
    elements_.push_back({ElementType::LineTo, {{x, y}}});
    current_ = {x, y};
}

void GraphicsPath::quadCurveTo(double cx, double cy, double x, double y) {
    // Without a current point the curve starts at its own first control point, so two elements are
    // added.
    if (!hasCurrent_) moveTo(cx, cy);
    elements_.push_back({ElementType::QuadCurveTo, {{cx, cy}, {x, y}}});
    current_ = {x, y};
}

void GraphicsPath::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (!hasCurrent_) moveTo(c1x, c1y);
    elements_.push_back({ElementType::CurveTo, {{c1x, c1y}, {c2x, c2y}, {x, y}}});
    current_ = {x, y};
}

void GraphicsPath::closeSubpath() {
    if (!hasCurrent_) return;
    elements_.push_back({ElementType::Close, {}});
    // hasCurrent_ stays true, so drawing may go on from the subpath's start without another
    // moveTo.
    current_ = subpathStart_;
}

void GraphicsPath::addRect(const GraphicsRect& r) {
    // With positive sizes the corners run the same way round as addEllipseInRect() and
    // addRoundedRect(), so nested shapes add up under the non-zero rule and leave a hole under
    // even-odd.
    moveTo(r.x, r.y);
    lineTo(r.x + r.width, r.y);
    lineTo(r.x + r.width, r.y + r.height);
    lineTo(r.x, r.y + r.height);
    closeSubpath();
}

void GraphicsPath::addArc(double cx, double cy, double radius, double start, double end, bool clockwise) {
    double sweep = end - start;
    // Only a sweep against the asked direction is turned round. From 0 to pi/2 clockwise becomes
    // pi/2 - 2pi = -3pi/2, the long way; a sweep already in that direction is kept, even beyond a
    // full turn.
    if (clockwise) {
        if (sweep > 0) sweep = std::fmod(sweep, 2 * kPi) - 2 * kPi;
    } else if (sweep < 0) {
        sweep = std::fmod(sweep, 2 * kPi) + 2 * kPi;
    }
    GraphicsPoint p0{cx + radius * std::cos(start), cy + radius * std::sin(start)};
    if (hasCurrent_)
        lineTo(p0.x, p0.y);
    else
        moveTo(p0.x, p0.y);
    // One cubic for each quarter turn begun, at least one. The small subtraction keeps rounding
    // from adding a piece: a sweep a hair over pi stays at 2.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    double step = sweep / pieces;
    // Length of the control arms as a part of the radius, about 0.5523 for a quarter turn. It
    // takes the sign of step, which points the arms the right way for clockwise arcs.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = start;
    for (int i = 0; i < pieces; ++i) {
        double b = a + step;
        double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        curveTo(cx + radius * (ca - k * sa), cy + radius * (sa + k * ca), cx + radius * (cb + k * sb),
                cy + radius * (sb - k * cb), cx + radius * cb, cy + radius * sb);
        a = b;
    }
}

void GraphicsPath::addEllipseInRect(const GraphicsRect& r) {
    // The value addArc() works out for a quarter turn, 4/3 * tan(pi/8).
    const double k = 0.5522847498307936;
    double cx = r.x + r.width / 2, cy = r.y + r.height / 2, rx = r.width / 2, ry = r.height / 2;
    moveTo(cx + rx, cy);
    curveTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    curveTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    curveTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    curveTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    closeSubpath();
}

void GraphicsPath::addRoundedRect(const GraphicsRect& r, double rx, double ry) {
    // The absolute value keeps the upper limit from going below zero, which std::clamp does not
    // allow. In a 100 by 20 rectangle, radii of 15 become 15 and 10.
    rx = std::clamp(rx, 0.0, std::fabs(r.width) / 2);
    ry = std::clamp(ry, 0.0, std::fabs(r.height) / 2);
    if (rx == 0 || ry == 0) return addRect(r);
    const double k = 0.5522847498307936;
    double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    moveTo(x0 + rx, y0);
    lineTo(x1 - rx, y0);
    curveTo(x1 - rx + k * rx, y0, x1, y0 + ry - k * ry, x1, y0 + ry);
    lineTo(x1, y1 - ry);
    curveTo(x1, y1 - ry + k * ry, x1 - rx + k * rx, y1, x1 - rx, y1);
    lineTo(x0 + rx, y1);
    curveTo(x0 + rx - k * rx, y1, x0, y1 - ry + k * ry, x0, y1 - ry);
    lineTo(x0, y0 + ry);
    curveTo(x0, y0 + ry - k * ry, x0 + rx - k * rx, y0, x0 + rx, y0);
    closeSubpath();
}

void GraphicsPath::append(const GraphicsPath& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    // Without a current point the other path is empty, and this path's own must stay.
    if (other.hasCurrent_) {
        hasCurrent_ = true;
        current_ = other.current_;
        subpathStart_ = other.subpathStart_;
    }
}

GraphicsRect GraphicsPath::controlPointBounds() const {
    Box box;
    for (const auto& e : elements_)
        for (int i = 0; i < pointCount(e.type); ++i) box.add(e.points[i]);
    return box.rect();
}

GraphicsRect GraphicsPath::bounds() const {
    Box box;
    GraphicsPoint cur{};
    for (const auto& e : elements_) {
        switch (e.type) {
        case ElementType::MoveTo:
        case ElementType::LineTo:
            box.add(e.points[0]);
            cur = e.points[0];
            break;
        case ElementType::QuadCurveTo:
        case ElementType::CurveTo: {
            GraphicsPoint c1, c2, end;
            if (e.type == ElementType::QuadCurveTo) {
                end = e.points[1];
                c1 = {cur.x + 2.0 / 3 * (e.points[0].x - cur.x), cur.y + 2.0 / 3 * (e.points[0].y - cur.y)};
                c2 = {end.x + 2.0 / 3 * (e.points[0].x - end.x), end.y + 2.0 / 3 * (e.points[0].y - end.y)};
            } else {
                c1 = e.points[0];
                c2 = e.points[1];
                end = e.points[2];
            }
            box.add(cur);
            box.add(end);
            std::vector<double> ts;
            cubicExtremes(cur.x, c1.x, c2.x, end.x, ts);
            // Both coordinates share one list: whole points of the curve are added, so a root of
            // either can only widen the box to where the curve really goes.
            cubicExtremes(cur.y, c1.y, c2.y, end.y, ts);
            for (double t : ts)
                if (t > 0 && t < 1) box.add(cubicAt(cur, c1, c2, end, t));
            cur = end;
            break;
        }
        case ElementType::Close: break;
        }
    }
    return box.rect();
}

GraphicsPath GraphicsPath::transformed(const GraphicsAffine& t) const {
    GraphicsPath out;
    out.elements_.reserve(elements_.size());
    for (auto e : elements_) {
        // An affine map of the control points maps the whole curve, so no flattening is needed.
        for (int i = 0; i < pointCount(e.type); ++i) e.points[i] = t.apply(e.points[i]);
        out.elements_.push_back(e);
    }
    out.hasCurrent_ = hasCurrent_;
    out.current_ = t.apply(current_);
    out.subpathStart_ = t.apply(subpathStart_);
    return out;
}

bool GraphicsPath::containsPoint(GraphicsPoint p, bool evenOdd) const {
    int winding = 0, crossings = 0;
    forEachEdge(elements_, [&](GraphicsPoint a, GraphicsPoint b) {
        // Counts an end level with p as below it, so a corner shared by two edges is not counted
        // twice where the outline passes through. Level edges are skipped too, which keeps the
        // division below from being by zero.
        if ((a.y <= p.y) == (b.y <= p.y)) return;
        double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        // Only crossings to the right of p count. For the square from 0 to 10 and p = (5, 5), the
        // edge at x = 10 counts and the one at x = 0 does not: winding 1, inside.
        if (x > p.x) {
            ++crossings;
            winding += b.y > a.y ? 1 : -1;
        }
    });
    return evenOdd ? (crossings % 2) != 0 : winding != 0;
}

}  // namespace platform
