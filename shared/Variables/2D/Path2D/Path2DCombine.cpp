/*
 * Derives new paths from existing ones by mapping their points, reversing, joining or splitting
 * their loops, and answers point queries against a path. Source paths are never written to: each
 * result gets fresh lists, or shares a list that did not change. Splitting, extraction and the
 * queries all visit the table through eachLoop, so they agree on which loops count. A cropping box
 * survives only where an input is returned whole or where it is mapped explicitly, as in
 * ScaleAndShift and Transpose; after the other operations the caller has to set it again.
 */
#include "shared/Variables/2D/Path2D/Path2DCombine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

bool samePoint(const _Point2D& a, const _Point2D& b) { return a.x == b.x && a.y == b.y; }

// Calls f(h, count) for every loop at table position h.
template <class F>
void eachLoop(const Path2D& path, F f) {
    const int* c = path.Connections().Pointer();
    const long len = path.ConnectionsLength();
    // A negative count is treated as 0, so h moves on by at least one entry and the walk ends.
    // Loops with no points, or whose count runs past the table, are not handed to f.
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1)
        if (c[h] >= 1 && h + c[h] < len) f(h, static_cast<long>(c[h]));
}

// Closedness depends on coordinates, not indices: two different entries at exactly equal positions
// close a loop, while a NaN coordinate in either end leaves it open.
bool loopIsClosed(const Path2D& path, long h, long count) {
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    return samePoint(p[c[h + 1]], p[c[h + count]]);
}

// Joins the lists of several paths: each table's indices move up by the points before it.
Path2D joined(const Path2D* const* paths, long count) {
    long points = 0, entries = 0;
    for (long k = 0; k < count; ++k) {
        points += paths[k]->NumberOfPoints();
        entries += paths[k]->ConnectionsLength();
    }
    ArrayOf<_Point2D> newPoints(points);
    ArrayOf<int> table(entries);
    _Point2D* q = newPoints.Pointer();
    int* t = table.Pointer();
    long offset = 0, at = 0;
    for (long k = 0; k < count; ++k) {
        const Path2D& path = *paths[k];
        std::copy(path.Points().Pointer(), path.Points().Pointer() + path.NumberOfPoints(), q + offset);
        const int* c = path.Connections().Pointer();
        const long len = path.ConnectionsLength();
        for (long h = 0; h < len;) {
            long n = c[h];
            // The count is copied as it is; only indices are shifted. With 4 points before it, a
            // table 2 0 1 becomes 2 4 5.
            t[at++] = c[h];
            for (long i = h + 1; i <= h + n && i < len; ++i) t[at++] = static_cast<int>(c[i] + offset);
            h += std::max(n, 0L) + 1;
        }
        offset += path.NumberOfPoints();
    }
    return Path2D(newPoints, table, 1);
}

}  // namespace

Path2D ScaleAndShift(const Path2D& path, _Point2D shift, double sx, double sy) {
    if (sx == 1 && sy == 1 && shift.x == 0 && shift.y == 0) return path;
    // A zero factor would flatten the path onto a line or a point, so the result is the empty
    // path.
    if (sx == 0 || sy == 0) return Path2D();
    // Only coordinates change, so the table is shared and needs no second check.
    Path2D result(ShiftScaleArray(path.Points(), shift, sx, sy), path.Connections(), 0);
    if (path.HasCroppingBox()) {
        Box2D b = path.GetCroppingBox();
        double x0 = b.xmin * sx + shift.x, x1 = b.xmax * sx + shift.x;
        double y0 = b.ymin * sy + shift.y, y1 = b.ymax * sy + shift.y;
        // A negative factor swaps the edges: xmin 1 and xmax 3 with sx -2 and no shift give -2 and
        // -6, which min and max put back in order.
        result.SetCroppingBox(CreateBox2D(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)));
    }
    return result;
}

Path2D Transform(const Path2D& path, const _Transform2D& t) {
    if (Transform2DIsIdentity(t)) return path;
    // The cropping box is not handed on here, since a general transform need not keep its edges
    // parallel to the axes.
    return Path2D(TransformArray(path.Points(), t), path.Connections(), 1);
}

Path2D Transpose(const Path2D& path) {
    const long n = path.NumberOfPoints();
    ArrayOf<_Point2D> swapped(n);
    const _Point2D* p = path.Points().Pointer();
    _Point2D* q = swapped.Pointer();
    for (long i = 0; i < n; ++i) q[i] = _Point2D{p[i].y, p[i].x};
    Path2D result(swapped, path.Connections(), 0);
    if (path.HasCroppingBox()) {
        Box2D b = path.GetCroppingBox();
        result.SetCroppingBox(Box2D{b.ymin, b.ymax, b.xmin, b.xmax, b.isEmpty});
    }
    return result;
}

Path2D Flip(const Path2D& path) {
    const long len = path.ConnectionsLength();
    if (len == 0) {
        Path2D copy(path);
        return copy;
    }
    const int* c = path.Connections().Pointer();
    ArrayOf<int> table(len);
    int* t = table.Pointer();
    for (long h = 0; h < len;) {
        long n = std::max(c[h], 0);
        t[h] = c[h];
        long end = std::min(h + n, len - 1);
        // Reads the loop's entries from the back while writing from the front: 3 5 6 7 becomes 3 7
        // 6 5. Points stay where they are, and a closed loop stays closed because its equal ends
        // merely trade places.
        for (long i = h + 1; i <= end; ++i) t[i] = c[end - (i - h - 1)];
        h += n + 1;
    }
    return Path2D(path.Points(), table, 1);
}

Path2D Combine(const Path2D& a, const Path2D& b) {
    if (a.NumberOfPoints() == 0) return b;
    if (b.NumberOfPoints() == 0) return a;
    const Path2D* both[] = {&a, &b};
    return joined(both, 2);
}

Path2D CombinePaths(const ArrayOf<Path2D>& paths) {
    const long n = paths.Length();
    if (n == 0) return Path2D();
    if (n == 1) return paths(0);
    std::vector<const Path2D*> list(static_cast<size_t>(n));
    // Holds pointers into the storage of paths rather than copies, so they are valid only while
    // that array lives, which covers the call below.
    for (long k = 0; k < n; ++k) list[static_cast<size_t>(k)] = paths.Pointer() + k;
    return joined(list.data(), n);
}

// Works in two passes: the first sizes the lists, the second fills them with copied points, so a
// point used by several loops is repeated. When all loops are of one kind, path is handed over
// whole. The argument open must not be path itself, because it is emptied before path is copied to
// closed.
void SplitIntoOpenAndClosed(const Path2D& path, Path2D& open, Path2D& closed) {
    long openPoints = 0, openEntries = 0, closedPoints = 0, closedEntries = 0;
    eachLoop(path, [&](long h, long count) {
        if (loopIsClosed(path, h, count)) {
            closedPoints += count - 1;
            closedEntries += count + 1;
        } else {
            openPoints += count;
            openEntries += count + 1;
        }
    });
    if (openEntries == 0) {
        open = Path2D();
        closed = path;
        return;
    }
    if (closedEntries == 0) {
        open = path;
        closed = Path2D();
        return;
    }
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    ArrayOf<_Point2D> op(openPoints), cp(closedPoints);
    ArrayOf<int> ot(openEntries), ct(closedEntries);
    long nop = 0, not_ = 0, ncp = 0, nct = 0;
    eachLoop(path, [&](long h, long count) {
        if (loopIsClosed(path, h, count)) {
            ct.Pointer()[nct++] = static_cast<int>(count);
            long first = ncp;
            for (long i = h + 1; i < h + count; ++i) {
                cp.Pointer()[ncp] = p[c[i]];
                ct.Pointer()[nct++] = static_cast<int>(ncp++);
            }
            // The closing point is not stored again; the table returns to the loop's first index.
            // A square with 5 entries gives 4 points and, as the first loop, 5 0 1 2 3 0.
            ct.Pointer()[nct++] = static_cast<int>(first);
        } else {
            ot.Pointer()[not_++] = static_cast<int>(count);
            for (long i = h + 1; i <= h + count; ++i) {
                op.Pointer()[nop] = p[c[i]];
                ot.Pointer()[not_++] = static_cast<int>(nop++);
            }
        }
    });
    open = Path2D(op, ot, 1);
    closed = Path2D(cp, ct, 1);
}

// Counts loops from 0 in the order eachLoop visits them; a k outside that range gives the empty
// path. The points are copied, so the new table simply runs from 0 to count - 1.
Path2D ExtractSingleLoop(const Path2D& path, int k) {
    if (path.NumberOfPoints() == 0) return Path2D();
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    int loop = 0;
    Path2D result;
    eachLoop(path, [&](long h, long count) {
        if (loop++ != k) return;
        ArrayOf<_Point2D> points(count);
        ArrayOf<int> table(count + 1);
        table.Pointer()[0] = static_cast<int>(count);
        for (long i = 0; i < count; ++i) {
            points.Pointer()[i] = p[c[h + 1 + i]];
            table.Pointer()[i + 1] = static_cast<int>(i);
        }
        result = Path2D(points, table, 1);
    });
    return result;
}

// Counts how often a ray from q towards larger x meets the path; an odd number means inside. For a
// square from 0 to 2 and q at (1, 1), only the edge at x = 2 counts, giving 1. Crossings add up
// over all loops, so a loop nested in another acts as a hole. Open loops are not closed for the
// test.
int PointLiesInsidePath(const Path2D& path, const _Point2D& q) {
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    long crossings = 0;
    eachLoop(path, [&](long h, long count) {
        for (long i = h + 1; i < h + count; ++i) {
            const _Point2D& a = p[c[i]];
            const _Point2D& b = p[c[i + 1]];
            // Skips segments lying wholly above or below q; the negated form also skips those with
            // a NaN y.
            if (!((b.y - q.y) * (a.y - q.y) <= 0)) continue;
            if (a.y != q.y && b.y != q.y) {
                if (q.x < a.x + (b.x - a.x) * (q.y - a.y) / (b.y - a.y)) ++crossings;
            } else {
                if (a.y == q.y && q.x < a.x) ++crossings;
                if (b.y == q.y && q.x < b.x) ++crossings;
            }
        }
    });
    return static_cast<int>(crossings % 2);
}

bool PointLiesCloserThan(const Path2D& path, const _Point2D& q, double d) {
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    const double x0 = q.x - d, x1 = q.x + d, y0 = q.y - d, y1 = q.y + d;
    auto inSquare = [&](const _Point2D& a) { return x0 < a.x && a.x < x1 && y0 < a.y && a.y < y1; };
    bool near = false;
    eachLoop(path, [&](long h, long count) {
        if (near) return;
        for (long i = h + 1; i <= h + count && !near; ++i) {
            const _Point2D& a = p[c[i]];
            if (inSquare(a)) {
                near = true;
                break;
            }
            if (i == h + count) break;
            const _Point2D& b = p[c[i + 1]];
            if (std::max(a.x, b.x) <= x0 || std::min(a.x, b.x) >= x1 || std::max(a.y, b.y) <= y0 ||
                std::min(a.y, b.y) >= y1)
                continue;
            // The length cannot be 0 for finite points: if both ends coincide, that point already
            // failed inSquare, and the test above then rejected the segment.
            double length = std::hypot(a.x - b.x, a.y - b.y);
            double distance = std::fabs((q.y - a.y) * (a.x - b.x) + (b.y - a.y) * (q.x - a.x)) / length;
            if (distance < d) near = true;
        }
    });
    return near;
}

// Returns the arc length, measured from the start of the first loop, at which the path comes
// closest to q, or -1 for an empty path. Comparisons use squared distances and are strict, so the
// earliest of equally near places wins. For a segment from (0, 0) to (10, 0) and q at (3, 4), t is
// 0.3 and the result 3; with snapToPoint it is 0, the nearer vertex.
double ClosestOffset(const Path2D& path, _Point2D q, int snapToPoint) {
    const _Point2D* p = path.Points().Pointer();
    if (path.NumberOfPoints() == 0) return -1;
    const int* c = path.Connections().Pointer();
    auto squared = [&](const _Point2D& a) { return (a.x - q.x) * (a.x - q.x) + (a.y - q.y) * (a.y - q.y); };
    double best = squared(path.ConnectionsLength() > 1 ? p[c[1]] : p[0]);
    double offset = 0, L = 0;
    eachLoop(path, [&](long h, long count) {
        for (long i = h + 1; i < h + count; ++i) {
            const _Point2D& a = p[c[i]];
            const _Point2D& b = p[c[i + 1]];
            double da = squared(a);
            if (da < best) {
                best = da;
                offset = L;
            }
            double dx = b.x - a.x, dy = b.y - a.y;
            double dd = dx * dx + dy * dy;
            double length = std::sqrt(dd);
            if (!snapToPoint && dd > 0) {
                double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / dd;
                if (t > 0 && t < 1) {
                    double ds = squared(_Point2D{a.x + t * dx, a.y + t * dy});
                    if (ds < best) {
                        best = ds;
                        offset = L + t * length;
                    }
                }
            }
            // L runs on from loop to loop, and the gap between two loops adds nothing to it.
            L += length;
        }
        // The loop above tests just the start of each segment, so the last point needs its own
        // test.
        double dl = squared(p[c[h + count]]);
        if (dl < best) {
            best = dl;
            offset = L;
        }
    });
    return offset;
}

Path2D ComputeTangentsAndNormals(const Path2D& path) { return path; }

Path2D CreatePath2DEllipse(double rx, double ry, double cx, double cy, int n, double start) {
    n = std::clamp(n, 3, 100000);
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Loop form, column by column: a header (0, n + 1), n points and the closing point. For n = 4
    // that is 6 columns with a count of 5.
    MutableDoubleArray loop(2, n + 2, 1);
    double* v = loop.Pointer();
    v[0] = 0;
    v[1] = n + 1;
    for (int i = 0; i < n; ++i) {
        double theta = start + i * 2 * std::numbers::pi / n;
        v[2 * (i + 1)] = cx + rx * std::cos(theta);
        v[2 * (i + 1) + 1] = cy + ry * std::sin(theta);
    }
    // Copies the first point instead of computing it again at a full turn, where rounding could
    // differ and leave the loop open under the exact comparison.
    v[2 * (n + 1)] = v[2];
    v[2 * (n + 1) + 1] = v[3];
    return Path2D(loop);
}
