// Cutting a spline to a rectangle: a stroked one is split where its
// segments cross the edges, a filled one is clipped as a region, one edge
// at a time, its outline running along the edge where it left.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQSplineArithmetic.h"

namespace {

using P = _Point2D;

// An output array in the control-point layout, written column by column.
struct Output {
    // Each piece is a header column followed by its points. The header holds 0 and the point
    // count, which is known only once the piece ends, so its slot is reserved first.
    std::vector<P> points;
    size_t header = 0;  // the reserved header slot of the current piece

    Output() { points.push_back({0, 0}); }
    // The header slot is not counted, hence the 1 taken off.
    size_t written() const { return points.size() - header - 1; }
    const P& last() const { return points.back(); }
    void put(P p) { points.push_back(p); }
    // Ends the piece with its count and reserves the next header slot.
    void close() {
        // Must run before the next slot is reserved, because written() measures from header to the
        // end of points.
        points[header] = {0, static_cast<double>(written())};
        header = points.size();
        points.push_back({0, 0});
    }
    // Forgets what the current piece wrote (its slot is reused).
    void drop() { points.resize(header + 1); }
    // Call after close() or drop(): the slot still reserved for a next piece is then cut off, and
    // an output without pieces becomes an empty array.
    DoubleArray array() {
        if (written() == 0) points.resize(header);
        if (points.empty()) return DoubleArray();
        MutableDoubleArray a(2, static_cast<long>(points.size()), 1);
        double* v = a.Pointer();
        for (size_t i = 0; i < points.size(); ++i) v[2 * i] = points[i].x, v[2 * i + 1] = points[i].y;
        return a;
    }
    // A cubic with controls at 0.3 and 0.7 of the way; nothing to the point already written.
    void addStraightLineTo(P t) {
        // Taken by value, since put() may reallocate points and leave a reference from last()
        // dangling.
        const P l = last();
        if (l.x == t.x && l.y == t.y) return;
        put({l.x + 0.3 * (t.x - l.x), l.y + 0.3 * (t.y - l.y)});
        put({l.x + 0.7 * (t.x - l.x), l.y + 0.7 * (t.y - l.y)});
        put(t);
    }
};

using Segment = std::array<double, 8>;  // x0, y0, x1, y1, x2, y2, x3, y3

// Picks one axis of a segment, a = 0 for x and 1 for y, as the one-dimensional spline helpers
// expect.
void values(const Segment& s, int a, double out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = s[2 * i + a];
}

// Both axes are cut over the same parameter range t0 to t1, so the result is again one cubic lying
// on the original curve.
Segment portion(const Segment& s, double t0, double t1) {
    Segment r{};
    for (int a = 0; a < 2; ++a) {
        double v[4], q[4];
        values(s, a, v);
        SplinePortion(v, t0, t1, q);
        for (int i = 0; i < 4; ++i) r[2 * i + a] = q[i];
    }
    return r;
}

// k is the column of the start point. Neighbouring segments share an end column, so callers
// advance k by 3 although 4 columns are read.
Segment segmentAt(const double* v, long k) {
    Segment s{};
    for (int i = 0; i < 8; ++i) s[i] = v[2 * k + i];
    return s;
}

// One cutting pass: keeps the parts on the kept side of the edge k = e
// (the side above it when keepAbove, else below).
void cut(const std::vector<Segment>& in, std::vector<Segment>& out, int a, double e, bool keepAbove) {
    out.clear();
    // The comparison is strict, so a point exactly on the edge counts as kept.
    auto far = [&](double x) { return keepAbove ? x < e : x > e; };
    for (const Segment& s : in) {
        double v[4], t[3];
        values(s, a, v);
        // A cubic stays within the hull of its control points, so four kept controls prove that
        // the whole segment is kept without solving for crossings. The all_of test below uses the
        // same argument to discard a segment.
        if (std::none_of(v, v + 4, far)) {
            out.push_back(s);
            continue;
        }
        if (std::all_of(v, v + 4, far)) continue;
        const int n = FindSplineIntersections(v, e, t);
        // A cut end is set to the edge value itself, because the evaluated one may be off by
        // rounding and would then count as beyond the edge. Ends at t = 0 or t = 1 are not cuts
        // and keep their own coordinates.
        auto part = [&](double t0, double t1) {
            Segment r = portion(s, t0, t1);
            if (t0 != 0) r[a] = e;
            if (t1 != 1) r[6 + a] = e;
            out.push_back(r);
        };
        // The curve changes sides at each crossing, so the start side and the number of crossings
        // settle which ranges stay. Starting outside with crossings at 0.2, 0.5 and 0.9, the kept
        // ranges are 0.2 to 0.5 and 0.9 to 1.
        const bool outside = far(v[0]);
        // Control points lie on both sides but the curve does not cross, so all of it is on the
        // side of its start.
        if (n == 0) {
            if (!outside) out.push_back(s);
        } else if (n == 1) {
            outside ? part(t[0], 1) : part(0, t[0]);
        } else if (n == 2) {
            if (outside) {
                part(t[0], t[1]);
            } else {
                part(0, t[0]);
                part(t[1], 1);
            }
        } else if (outside) {
            part(t[0], t[1]);
            part(t[2], 1);
        } else {
            part(0, t[0]);
            part(t[1], t[2]);
        }
    }
}

}  // namespace

// Returns this node itself when nothing needs cutting, a new node when something was cut, and null
// when the cut result is still taller than 10000 units. Callers have to cope with all three.
VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::simplifyOutside(const VQRect& rect) const {
    auto me = std::static_pointer_cast<VQDrawingCubicBezier>(self());
    if (isEmpty()) return me;
    const VQRect bounds = boundingRectangle();
    // A box without width or height does not take this shortcut and goes through the clipping
    // below.
    if (bounds.width > 0 && bounds.height > 0 && VQDrawingRectContainsRect(rect, bounds)) return me;
    Ptr result = fillCurve_ || styleFills() ? clipRegion(rect) : clipStroke(rect);
    if (!result || result.get() == this) return result;
    if (result->boundingRectangle().height > 10000) return nullptr;
    return result;
}

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::clipStroke(const VQRect& r) const {
    const double w = curveStyle() ? curveStyle()->lineWidth() : 0;
    // The limits lie a full line width outside the rectangle. The stroke reaches half its width to
    // either side, so cut ends stay out of view: width 4 on a rectangle from 0 to 100 cuts at -4
    // and 104.
    const double xmin = r.x - w, xmax = r.x + r.width + w, ymin = r.y - w, ymax = r.y + r.height + w;
    const double* v = columns_.Pointer();
    const long n = columns_.n();
    Output out;
    bool open = false, anySegment = false;
    // Ends the run being written, if there is one. Without the open test an empty piece with count
    // 0 would be stored.
    auto closeRun = [&] {
        if (open) out.close();
        open = false;
    };
    std::vector<Segment> a, b;
    for (long h = 0; h < n; h += static_cast<long>(v[2 * h + 1]) + 1) {
        const long c = static_cast<long>(v[2 * h + 1]);
        // A two-point piece is a straight line and is kept or left out whole. It is left out only
        // when both ends are beyond the same side, so a diagonal that merely passes a corner
        // stays.
        if (c == 2) {
            const P p = {v[2 * h + 2], v[2 * h + 3]}, q = {v[2 * h + 4], v[2 * h + 5]};
            if ((p.x < xmin && q.x < xmin) || (p.x > xmax && q.x > xmax) || (p.y < ymin && q.y < ymin) ||
                (p.y > ymax && q.y > ymax))
                continue;
            out.put(p), out.put(q);
            out.close();
            continue;
        }
        for (long k = h + 1; k + 3 <= h + c; k += 3) {
            anySegment = true;
            const Segment s = segmentAt(v, k);
            auto all = [&](int axis, auto test) {
                return test(s[axis]) && test(s[axis + 2]) && test(s[axis + 4]) && test(s[axis + 6]);
            };
            if (all(0, [&](double x) { return x > xmin && x < xmax; }) &&
                all(1, [&](double y) { return y > ymin && y < ymax; })) {
                // The start point is written only for a new run; otherwise it is already there as
                // the end of the previous segment.
                if (!open) out.put({s[0], s[1]});
                out.put({s[2], s[3]}), out.put({s[4], s[5]}), out.put({s[6], s[7]});
                open = true;
                continue;
            }
            if (all(0, [&](double x) { return x < xmin; }) || all(0, [&](double x) { return x > xmax; }) ||
                all(1, [&](double y) { return y < ymin; }) || all(1, [&](double y) { return y > ymax; })) {
                closeRun();
                continue;
            }
            // The two buffers swap roles at each pass, and after four passes the result is back in
            // a. Each pass clears its target, so source and target must differ.
            a.assign(1, s);
            cut(a, b, 0, xmin, true);
            cut(b, a, 0, xmax, false);
            cut(a, b, 1, ymin, true);
            cut(b, a, 1, ymax, false);
            for (const Segment& part : a) {
                // Only a part that starts exactly where the run stopped extends it. A segment that
                // leaves the rectangle and comes back therefore yields two pieces, with no line
                // joining them.
                const bool continues = open && out.last().x == part[0] && out.last().y == part[1];
                if (!continues) {
                    closeRun();
                    out.put({part[0], part[1]});
                }
                out.put({part[2], part[3]}), out.put({part[4], part[5]}), out.put({part[6], part[7]});
                open = true;
            }
        }
        // Runs end with their source piece, so separate pieces are not joined.
        closeRun();
    }
    if (!anySegment) return std::static_pointer_cast<VQDrawingCubicBezier>(self());
    auto node = derived(out.array());
    node->setStyle(curveStyle());
    return node;
}

namespace {

// One region pass over the columns: the parts beyond the edge k = e become
// runs along it. Whether anything changed is reported in changed.
DoubleArray regionPass(const DoubleArray& columns, int a, double e, bool keepAbove, bool& changed) {
    const double* v = columns.Pointer();
    const long n = columns.n();
    auto outside = [&](double x) { return keepAbove ? x < e : x > e; };
    // Moves a point at right angles onto the edge, leaving its other coordinate alone.
    auto project = [&](P p) {
        (a == 0 ? p.x : p.y) = e;
        return p;
    };
    Output out;
    changed = false;
    for (long h = 0; h < n; h += static_cast<long>(v[2 * h + 1]) + 1) {
        const long c = static_cast<long>(v[2 * h + 1]);
        const long lastColumn = h + c;
        P first = {v[2 * h + 2], v[2 * h + 3]};
        // An outline that starts beyond the edge starts at the projection instead, which gives the
        // first run along the edge a point to leave from.
        if (outside(a == 0 ? first.x : first.y)) first = project(first), changed = true;
        out.put(first);
        long k = h + 1;  // start column of the current segment
        while (k + 3 <= lastColumn) {
            double q[4];
            for (int i = 0; i < 4; ++i) q[i] = v[2 * (k + i) + a];
            // All four controls are inside, so the segment is copied. Its start is already in the
            // output, hence only three points are put.
            if (std::none_of(q, q + 4, outside)) {
                for (int i = 1; i < 4; ++i) out.put({v[2 * (k + i)], v[2 * (k + i) + 1]});
                k += 3;
                continue;
            }
            changed = true;
            // The walk: along the edge until the curve is back inside.
            bool walking = true;
            while (walking) {
                if (k + 3 > lastColumn) {
                    // An outline that ends beyond the edge finishes at the projection of its last
                    // point. If it is closed and also began out there, that is the very point it
                    // began with, so it stays closed.
                    out.addStraightLineTo(project({v[2 * lastColumn], v[2 * lastColumn + 1]}));
                    break;
                }
                double X[4], Y[4], t[3];
                for (int i = 0; i < 4; ++i) X[i] = v[2 * (k + i)], Y[i] = v[2 * (k + i) + 1];
                // K holds the coordinate tested against the edge and O the other one. A crossing
                // point takes e itself for the first and evaluates the second.
                const double* K = a == 0 ? X : Y;
                const double* O = a == 0 ? Y : X;
                auto cross = [&](double tt) {
                    const double other = EvaluateSpline(O, tt);
                    return a == 0 ? P{e, other} : P{other, e};
                };
                auto portion = [&](double t0, double t1) {
                    double px[4], py[4];
                    SplinePortion(X, t0, t1, px);
                    SplinePortion(Y, t0, t1, py);
                    // The first point of the portion is left out because the output already stands
                    // there, either from the previous segment or from the straight line just
                    // added.
                    out.put({px[1], py[1]}), out.put({px[2], py[2]}), out.put({px[3], py[3]});
                };
                const P end = project({X[3], Y[3]});
                // Nothing is written for a segment wholly outside; the next straight line spans it
                // along the edge.
                if (std::all_of(K, K + 4, outside)) {
                    k += 3;
                    continue;
                }
                const int m = FindSplineIntersections(K, e, t);
                const bool inside = !outside(K[0]);
                k += 3;
                if (m == 0) {
                    if (inside)
                        for (int i = 1; i < 4; ++i) out.put({X[i], Y[i]});
                    continue;
                }
                walking = false;
                // Curve portions and edge runs alternate in the order of travel. With two
                // crossings the curve is kept up to t[0], the edge is followed to the point at
                // t[1], and the curve is kept from there to its end.
                if (inside) {
                    portion(0, t[0]);
                    if (m == 1) out.addStraightLineTo(end);
                    if (m >= 2) out.addStraightLineTo(cross(t[1]));
                    if (m == 2) portion(t[1], 1);
                    if (m == 3) portion(t[1], t[2]), out.addStraightLineTo(end);
                } else {
                    // The segment starts outside, so the edge is followed to the first crossing
                    // before any of the curve is written. With two crossings it leaves again and
                    // ends at its projected end point.
                    out.addStraightLineTo(cross(t[0]));
                    if (m == 1) portion(t[0], 1);
                    if (m >= 2) portion(t[0], t[1]);
                    if (m == 2) out.addStraightLineTo(end);
                    if (m == 3) out.addStraightLineTo(cross(t[2])), portion(t[2], 1);
                }
            }
        }
        // A closed outline wholly beyond the edge shrinks to its single projected start point and
        // disappears here.
        if (out.written() < 2)
            out.drop();
        else
            out.close();
    }
    return out.array();
}

}  // namespace

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::clipRegion(const VQRect& r) const {
    struct Edge {
        int axis;
        double value;
        bool keepAbove;
    };
    // Each pass works on the result of the one before, so a run laid along the top edge is itself
    // trimmed by the left and right ones. This is how the rectangle's corners enter the outline.
    const Edge edges[4] = {
        {1, r.y + r.height, false}, {1, r.y, true}, {0, r.x + r.width, false}, {0, r.x, true}};
    DoubleArray current = columns_;
    bool anyChange = false;
    for (const Edge& edge : edges) {
        // Once nothing is left the remaining edges are skipped, and the caller gets a node without
        // pieces.
        if (current.IsEmpty()) break;
        bool changed = false;
        DoubleArray next = regionPass(current, edge.axis, edge.value, edge.keepAbove, changed);
        // The copy rebuilt by a pass that changed nothing is dropped, so an outline inside all
        // four edges returns this very node.
        if (changed) current = next, anyChange = true;
    }
    if (!anyChange) return std::static_pointer_cast<VQDrawingCubicBezier>(self());
    auto node = derived(current);
    node->setStyle(curveStyle());
    return node;
}
