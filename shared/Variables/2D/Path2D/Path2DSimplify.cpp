/*
 * Makes new paths with fewer or more points: it splits loops at NaN and infinite points, thins
 * what lies outside a box, drops points within a tolerance of a straight run, and divides long
 * segments. Input loops are walked count by count and changed paths get fresh lists. The two
 * thinning classes write straight into a Path2DListWriter sized by the input's table, so a loop
 * must not give more points or entries than it had; to drop a loop they set the writer's counters
 * back. SimplifyOutside removes non-finite points before it thins.
 */
#include "shared/Variables/2D/Path2D/Path2DSimplify.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Path2D/Path2DLists.h"

namespace {

bool finite(const _Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool samePoint(const _Point2D& a, const _Point2D& b) { return a.x == b.x && a.y == b.y; }

ArrayOf<_Point2D> toArray(const std::vector<_Point2D>& v) {
    ArrayOf<_Point2D> a(static_cast<long>(v.size()));
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

ArrayOf<int> toArray(const std::vector<int>& v) {
    ArrayOf<int> a(static_cast<long>(v.size()));
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

// The regions around a box in which SimplifyOutside skips points.
enum class Outer { Inside, LowerLeft, UpperLeft, LowerRight, UpperRight, Left, Right, Top, Bottom };

struct BoxSides {
    double xmin, xmax, ymin, ymax;

    Outer regionOf(const _Point2D& p) const {
        const bool left = p.x < xmin, right = p.x > xmax, below = p.y < ymin, above = p.y > ymax;
        // Strict comparisons put a point on an edge inside. With a box of 0 to 10, (-1, 12) is
        // UpperLeft, (-1, 5) is Left and (10, 10) is Inside.
        if (left) return below ? Outer::LowerLeft : above ? Outer::UpperLeft : Outer::Left;
        if (right) return below ? Outer::LowerRight : above ? Outer::UpperRight : Outer::Right;
        if (below) return Outer::Bottom;
        if (above) return Outer::Top;
        return Outer::Inside;  // also for a NaN coordinate, which no comparison places outside
    }

    // Whether q has moved out of region r towards the box.
    bool leftTowardsBox(Outer r, const _Point2D& q) const {
        // A corner region is left towards the box only when both coordinates have come back: going
        // from LowerLeft to Left does not count, as x is still beyond the side.
        switch (r) {
            case Outer::LowerLeft: return q.x >= xmin && q.y >= ymin;
            case Outer::UpperLeft: return q.x >= xmin && q.y <= ymax;
            case Outer::LowerRight: return q.x <= xmax && q.y >= ymin;
            case Outer::UpperRight: return q.x <= xmax && q.y <= ymax;
            case Outer::Left: return q.x >= xmin;
            case Outer::Right: return q.x <= xmax;
            case Outer::Top: return q.y <= ymax;
            case Outer::Bottom: return q.y >= ymin;
            default: return false;
        }
    }

    // Whether both points lie beyond one common side.
    bool beyondOneSide(const _Point2D& a, const _Point2D& b) const {
        return (a.x < xmin && b.x < xmin) || (a.x > xmax && b.x > xmax) || (a.y < ymin && b.y < ymin) ||
               (a.y > ymax && b.y > ymax);
    }
};

// Writes SimplifyOutside's loops straight into the lists of the result, as
// reading them back in loop form would store them: a loop whose first and
// last points are equal keeps its closing point once.
class OutsideThinner {
public:
    OutsideThinner(const Box2D& box, bool allowRemoval, bool snapToCrop, Path2DListWriter& out)
        : box_{box.xmin, box.xmax, box.ymin, box.ymax}, allowRemoval_(allowRemoval), snap_(snapToCrop), out_(out) {}

    // A run of points in one outer region is reduced to its first, and to its last as well when
    // the path then turns towards the box, so that the segment coming in keeps its slope. With a
    // box of 0 to 10, (-5, 1), (-5, 2), (-5, 3), (5, 3) becomes (-5, 1), (-5, 3), (5, 3).
    void Loop(const _Point2D* p, const int* entries, long count) {
        start_ = out_.np;
        long i = 0;
        while (i < count - 1) {
            const _Point2D& P = p[entries[i]];
            Outer region = box_.regionOf(P);
            Push(P);
            ++i;
            if (region == Outer::Inside) continue;
            long j = i;
            while (j < count - 1 && box_.regionOf(p[entries[j]]) == region) ++j;
            const _Point2D& Q = p[entries[j]];
            if (j > i && box_.leftTowardsBox(region, Q)) Push(p[entries[j - 1]]);
            Push(Q);
            i = j + 1;
        }
        const _Point2D& last = p[entries[count - 1]];
        if (Size() == 0 || !samePoint(Back(), last)) Push(last);
        MoveClosingPointOntoFrame(last);
        if (Size() >= 2 && samePoint(At(Size() - 1), At(Size() - 2))) --out_.np;
        bool keep = allowRemoval_ ? !WhollyBeyondOneSide() : ReduceLoopsBeyondOneSide();
        // Setting np back is enough to remove the loop: the table has not been touched for it yet.
        if (!keep || Size() < 2) {
            out_.np = start_;
            return;
        }
        const long n = Size();
        // Four points of which the last equals the first leave three points and the table 4, s, s
        // + 1, s + 2, s, with s the loop's first index.
        const bool closed = samePoint(At(0), Back());
        out_.t[out_.nt++] = static_cast<int>(n);
        for (long k = 0; k < (closed ? n - 1 : n); ++k) out_.t[out_.nt++] = static_cast<int>(start_ + k);
        if (closed) {
            out_.t[out_.nt++] = static_cast<int>(start_);
            --out_.np;
        }
    }

private:
    void Push(const _Point2D& q) { out_.p[out_.np++] = q; }
    long Size() const { return out_.np - start_; }
    _Point2D& At(long k) const { return out_.p[start_ + k]; }
    _Point2D& Back() const { return out_.p[out_.np - 1]; }

    // A closed loop that comes back from beyond a side moves its closing
    // point onto the frame just outside the box, so the thinned outline
    // does not cut through the visible part.
    void MoveClosingPointOntoFrame(const _Point2D& last) {
        const long n = Size();
        if (n < 2 || !samePoint(At(0), Back())) return;
        // Both segments at the closing point must lie beyond a side of the box; moving it could
        // otherwise change a segment that reaches the box.
        if (!box_.beyondOneSide(last, At(1)) || !box_.beyondOneSide(last, At(n - 2))) return;
        const double w = box_.xmax - box_.xmin, h = box_.ymax - box_.ymin;
        // The loop's two copies of the point move alike, which keeps it closed. For a box from 0
        // to 100 in x, 250 goes to 104.
        for (_Point2D* q : {&At(0), &Back()}) {
            if (q->x > box_.xmax) q->x = box_.xmax + 0.04 * w;
            if (q->y > box_.ymax) q->y = box_.ymax + 0.04 * h;
            if (q->x < box_.xmin) q->x = box_.xmin - 0.04 * w;
            if (q->y < box_.ymin) q->y = box_.ymin - 0.04 * h;
        }
    }

    template <class Test>
    bool all(Test test) const {
        return std::all_of(out_.p + start_, out_.p + out_.np, test);
    }

    // One side must hold for the whole loop: a loop that goes round a corner, partly above and
    // partly to the right, stays.
    bool WhollyBeyondOneSide() const {
        return all([&](const _Point2D& q) { return q.y > box_.ymax; }) ||
               all([&](const _Point2D& q) { return q.y < box_.ymin; }) ||
               all([&](const _Point2D& q) { return q.x > box_.xmax; }) ||
               all([&](const _Point2D& q) { return q.x < box_.xmin; });
    }

    // Loops of three or more points wholly beyond a side become two points;
    // false when such a loop collapses to one point and goes.
    bool ReduceLoopsBeyondOneSide() {
        struct Side {
            bool horizontal;
            double edge;
            bool above;
        };
        const Side sides[] = {{true, box_.ymax, true}, {true, box_.ymin, false}, {false, box_.xmax, true},
                              {false, box_.xmin, false}};
        for (const Side& s : sides) {
            if (Size() < 3) break;
            auto beyond = [&](const _Point2D& q) {
                double v = s.horizontal ? q.y : q.x;
                return s.above ? v > s.edge : v < s.edge;
            };
            if (!all(beyond)) continue;
            _Point2D first = At(0), last = Back();
            if (snap_) {
                (s.horizontal ? first.y : first.x) = s.edge;
                (s.horizontal ? last.y : last.x) = s.edge;
            }
            out_.np = start_;
            Push(first);
            Push(last);
            // First and last agree in a closed loop, so it goes; an open one can collapse too when
            // snapping removes the only difference. With ymax = 10 and snapping, (2, 15) to (8,
            // 12) stays as (2, 10) to (8, 10).
            if (samePoint(first, last)) return false;
        }
        return true;
    }

    BoxSides box_;
    bool allowRemoval_, snap_;
    Path2DListWriter& out_;
    long start_ = 0;
};

// The loop simplification of SimplifyPathAllowingMovement, for one loop.
// Distances are compared squared.
class MovementSimplifier {
public:
    // An error of 0 or less gives 0, while a NaN stays NaN and so fails every comparison with it.
    MovementSimplifier(double error, double sx, double sy, bool scaled, Path2DListWriter& out)
        : err2_(error > 0 ? error * error : error <= 0 ? 0 : error), sx_(sx), sy_(sy), scaled_(scaled), out_(out) {}

    // From the kept point a, the first point at least the tolerance away sets a direction, and
    // points are skipped while they go further along it and stay near its line. The first that
    // fails makes the point before it the new a. With error 0.5, (0, 0), (1, 0), (2, 0.1), (3, 0),
    // (3, 4) becomes (0, 0), (3, 0), (3, 4).
    void Loop(const _Point2D* p, const int* e, long n) {
        const long header = out_.nt++, firstPoint = out_.np;
        _Point2D a = p[e[0]];
        long k = FirstFar(p, e, a, 1, n);
        if (k >= n - 1) {
            if (!KeepShortLoop(p, e, n, a)) {
                out_.nt = header;
                out_.np = firstPoint;
                return;
            }
        } else {
            out_.Add(a);
            _Vector2D d = Difference(p[e[k]], a);
            double D = d.x * d.x + d.y * d.y;
            double A = 1;
            for (long m = k + 1; m <= n - 1; ++m) {
                _Vector2D v = Difference(p[e[m]], a);
                double t = (v.x * d.x + v.y * d.y) / D;
                // t must exceed the furthest one so far, so a path that turns back keeps its
                // turning point. With zero tolerance D can be 0; t is then NaN, the test fails and
                // the point before is kept.
                if (t > A) {
                    double ex = v.x - t * d.x, ey = v.y - t * d.y;
                    if (ex * ex + ey * ey < err2_) {
                        A = t;
                        continue;
                    }
                }
                a = p[e[m - 1]];
                out_.Add(a);
                long found = FirstFar(p, e, a, m, n);
                d = Difference(p[e[found]], a);
                D = d.x * d.x + d.y * d.y;
                if (found < n - 1) A = 1;
                m = found;
            }
            // The last point is written whatever its distance, so a closed loop stays closed.
            out_.Add(p[e[n - 1]]);
        }
        out_.t[header] = static_cast<int>(out_.nt - header - 1);
    }

private:
    _Vector2D Difference(const _Point2D& q, const _Point2D& a) const {
        // Scaling affects the measuring alone; the points written are the path's own.
        return scaled_ ? _Vector2D{(q.x - a.x) * sx_, (q.y - a.y) * sy_} : _Vector2D{q.x - a.x, q.y - a.y};
    }
    double Distance2(const _Point2D& q, const _Point2D& a) const {
        _Vector2D d = Difference(q, a);
        return d.x * d.x + d.y * d.y;
    }
    // The first of e[from .. n-1] at least the tolerance away from a; n - 1 when none before it is.
    long FirstFar(const _Point2D* p, const int* e, const _Point2D& a, long from, long n) const {
        for (long i = from; i < n - 1; ++i)
            if (Distance2(p[e[i]], a) >= err2_) return i;
        return n - 1;
    }
    // A loop that stays within the tolerance of its first point before its last.
    bool KeepShortLoop(const _Point2D* p, const int* e, long n, const _Point2D& a) {
        // Here the two forms part. With scales, the loop survives as its two ends if these are far
        // enough apart, so with a tolerance above 0 a small closed loop goes. Without scales it
        // becomes the line from its first point to the farthest one, and goes when all its points
        // coincide.
        if (scaled_) {
            if (!(Distance2(p[e[n - 1]], a) >= err2_)) return false;
            out_.Add(a);
            out_.Add(p[e[n - 1]]);
            return true;
        }
        long farthest = 1;
        double best = Distance2(p[e[1]], a);
        for (long i = 2; i < n; ++i) {
            double d = Distance2(p[e[i]], a);
            if (d > best) {
                best = d;
                farthest = i;
            }
        }
        if (!(best > 0)) return false;
        out_.Add(a);
        out_.Add(p[e[farthest]]);
        return true;
    }

    double err2_, sx_, sy_;
    bool scaled_;
    Path2DListWriter& out_;
};

Path2D simplifyMovement(const Path2D& path, double error, double sx, double sy, bool scaled) {
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    const long len = path.ConnectionsLength();
    Path2DListWriter out(len, len);
    MovementSimplifier simplifier(error, sx, sy, scaled, out);
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1)
        if (c[h] >= 2 && h + c[h] < len) simplifier.Loop(p, c + h + 1, c[h]);
    Path2D result = out.Finish(1);
    // The points left are a subset of the path's, so a cropping box that held the path holds them
    // too.
    if (path.HasCroppingBox()) result.SetCroppingBox(path.GetCroppingBox());
    return result;
}

}  // namespace

Path2D RemoveNaNAndInfPoints(const Path2D& path) {
    if (!path.HasNonFinite()) return path;
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    const long len = path.ConnectionsLength();
    // First pass: the size of the runs of two or more finite points.
    long points = 0, entries = 0;
    // The same walk runs twice, first to count and then to fill, so the sizes agree with what is
    // written.
    auto eachRun = [&](auto&& run) {
        for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
            long end = std::min<long>(h + c[h], len - 1);
            long start = h + 1;
            // One step past the end closes the last run; i <= end is tested first, so nothing is
            // read there. A single finite point between two others that are not is dropped: of
            // good, good, bad, good, bad, good, good, two runs of two remain, 4 points and 6
            // entries.
            for (long i = h + 1; i <= end + 1; ++i) {
                if (i <= end && finite(p[c[i]])) continue;
                if (i - start >= 2) run(start, i);
                start = i + 1;
            }
        }
    };
    eachRun([&](long from, long to) {
        points += to - from;
        entries += to - from + 1;
    });
    ArrayOf<_Point2D> newPoints(points);
    ArrayOf<int> table(entries);
    _Point2D* q = newPoints.Pointer();
    int* t = table.Pointer();
    long np = 0, nt = 0;
    eachRun([&](long from, long to) {
        t[nt++] = static_cast<int>(to - from);
        for (long i = from; i < to; ++i) {
            q[np] = p[c[i]];
            t[nt++] = static_cast<int>(np++);
        }
    });
    return Path2D(newPoints, table, 1);
}

Path2D SimplifyOutside(Path2D path, const Box2D& box, bool allowRemoval, bool snapToCrop) {
    if (path.HasNonFinite()) path = RemoveNaNAndInfPoints(path);
    if (Box2DContains(box, path.BoundingBox())) return path;
    const long len = path.ConnectionsLength();
    if (len == 0) return Path2D();
    Path2DListWriter out(len, len);
    OutsideThinner thinner(box, allowRemoval, snapToCrop, out);
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1)
        if (c[h] >= 2 && h + c[h] < len) thinner.Loop(p, c + h + 1, c[h]);
    return out.Finish(0);
}

Path2D SimplifyOutside(const Path2D& path, const Box2D& box) { return SimplifyOutside(path, box, true, false); }

Path2D SimplifyOutside(const Path2D& path, const Box2D& box, bool allowRemoval) {
    return SimplifyOutside(path, box, allowRemoval, false);
}

Path2D SimplifyPathAllowingMovement(const Path2D& path, double error) {
    return simplifyMovement(path, error, 1, 1, false);
}

// Scales of 1 do not make this the same as the form without scales: loops smaller than the error
// are treated differently.
Path2D SimplifyPathAllowingMovement(const Path2D& path, double error, double xScale, double yScale) {
    return simplifyMovement(path, error, xScale, yScale, true);
}

Path2D WithMaximumLength(const Path2D& path, double maxLength) {
    if (maxLength <= 0) return Path2D();
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    const long len = path.ConnectionsLength();
    auto refused = [&]() {
        VQPutErrorMessage("Refining a path, the new length will be > 50000");
        return path;
    };
    // Counted before anything is built, and in double so that a huge quotient cannot overflow. A
    // refusal returns the path unchanged after the message; the limit inside the loop ends the
    // count early.
    double count = 0;
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        for (long i = h + 1; i < h + c[h] && i + 1 < len; ++i) {
            double L = std::hypot(p[c[i + 1]].x - p[c[i]].x, p[c[i + 1]].y - p[c[i]].y);
            if (L / maxLength > 500000) return refused();
            // The points written for this segment, its start included: for L = 2.5 and maxLength 1
            // that is 2 + 1 = 3. The loop's last point is added below.
            count += L > maxLength ? std::floor(L / maxLength) + 1 : 1;
        }
        count += 1;
        if (count > 100000) return refused();
    }
    if (count > 50000) return refused();

    std::vector<_Point2D> out;
    std::vector<int> table;
    out.reserve(static_cast<size_t>(count));
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        if (c[h] < 2 || h + c[h] >= len) continue;
        size_t header = table.size();
        table.push_back(0);
        auto add = [&](const _Point2D& q) {
            table.push_back(static_cast<int>(out.size()));
            out.push_back(q);
        };
        for (long i = h + 1; i < h + c[h]; ++i) {
            const _Point2D a = p[c[i]], b = p[c[i + 1]];
            add(a);
            double L = std::hypot(b.x - a.x, b.y - a.y);
            if (!(L > maxLength)) continue;
            // r points make r + 1 equal pieces, each shorter than maxLength: with a maximum of 1,
            // 2.5 gives three pieces of 0.83 and 3 gives four of 0.75. A segment of exactly
            // maxLength stays whole.
            long r = static_cast<long>(std::floor(L / maxLength));
            for (long j = 1; j <= r; ++j) {
                double f = static_cast<double>(j) / static_cast<double>(r + 1);
                add(_Point2D{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
            }
        }
        add(p[c[h + c[h]]]);
        table[header] = static_cast<int>(table.size() - header - 1);
    }
    Path2D result(toArray(out), toArray(table), 1);
    if (path.HasCroppingBox()) result.SetCroppingBox(path.GetCroppingBox());
    return result;
}
