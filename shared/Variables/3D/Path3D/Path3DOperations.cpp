/*
 * Derives new paths from existing ones and leaves the sources unchanged. Operations that only move
 * points keep their number and order, so they hand on the connection array as it is; Flip does the
 * reverse and rewrites only the connections. Simplifying, removing non-finite points and refining
 * go through PathBuilder, which gives each output entry a point of its own and so numbers the
 * points anew. Their callers write the loop headers themselves, either with a known count or as a
 * 0 that is filled in at the end of the loop. Where a cropping box is carried over, it is set
 * last, on the finished path.
 */
#include "shared/Variables/3D/Path3D/Path3DOperations.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/3D/PointCollection3D/PointCollection3D.h"

namespace {

template <class T>
ArrayOf<T> toArray(const std::vector<T>& v) {
    ArrayOf<T> a(static_cast<long>(v.size()));
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

// The differences are taken in float and squared in double, so large distances do not overflow in
// the squares.
double squaredDistance(const _Point3D& a, const _Point3D& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz;
}

bool same(const _Point3D& a, const _Point3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool finite(const _Point3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Output of the operations that copy chosen entries into new points.
struct PathBuilder {
    // Held by reference, so the source must outlive the builder.
    const Path3D& source;
    std::vector<_Point3D> points;
    std::vector<_Vector3D> tangents, normals;
    std::vector<int> connections;

    explicit PathBuilder(const Path3D& s) : source(s) {}
    // Appends the point and an entry naming it. Points are not shared between entries, so a loop
    // closed by index comes out closed by equal coordinates.
    void add(int from) {
        points.push_back(source.Points().Pointer()[from]);
        if (source.HasTangentsAndNormals()) {
            tangents.push_back(source.Tangents().Pointer()[from]);
            normals.push_back(source.Normals().Pointer()[from]);
        }
        connections.push_back(static_cast<int>(points.size() - 1));
    }
    // For points that do not exist in the source. No vectors are added, so a builder filled this
    // way must be built without them.
    void addPoint(const _Point3D& p) {
        points.push_back(p);
        connections.push_back(static_cast<int>(points.size() - 1));
    }
    Path3D build(bool withVectors) const {
        if (withVectors && source.HasTangentsAndNormals())
            return Path3D(toArray(points), toArray(tangents), toArray(normals), toArray(connections));
        return Path3D(toArray(points), toArray(connections));
    }
};

// The first entry from `from` on at least the tolerance away from A, or the loop's last entry.
int scanBeyond(const int* e, int from, int last, const _Point3D* p, const _Point3D& A, double tol2) {
    int k = from;
    while (k < last && squaredDistance(p[e[k]], A) < tol2) ++k;
    return k;
}

// Keeps a subset of the loop's entries, first and last included. From the last kept entry a, a
// direction D leads to f, the first entry at least the tolerance away; later entries are skipped
// while they advance along D and stay within the tolerance of that line. With tolerance 0.1,
// (0,0,0), (1,0,0), (2,0.05,0), (3,1,0) keeps entries 0, 2 and 3.
void simplifyLoop(PathBuilder& out, const int* e, int m, double tol2) {
    const _Point3D* p = out.source.Points().Pointer();
    const size_t header = out.connections.size();
    out.connections.push_back(0);
    const size_t before = out.points.size();
    if (m == 1) {
        out.add(e[0]);
    } else {
        int a = 0;
        int f = scanBeyond(e, 1, m - 1, p, p[e[a]], tol2);
        // No entry between the ends is beyond the tolerance, so the ends alone would do. If they
        // coincide, the loop would shrink to a point, so the farthest entry between them is kept
        // too, provided it differs from the start.
        if (f == m - 1) {
            out.add(e[0]);
            if (m >= 3 && same(p[e[m - 1]], p[e[0]])) {
                int farthest = -1;
                double best = 0;
                for (int k = 1; k < m - 1; ++k) {
                    const double d = squaredDistance(p[e[k]], p[e[0]]);
                    if (d > best) best = d, farthest = k;
                }
                if (farthest >= 0) out.add(e[farthest]);
            }
        } else {
            out.add(e[a]);
            double D[3], last = 1;
            auto setCorridor = [&]() {
                const _Point3D &A = p[e[a]], &F = p[e[f]];
                D[0] = static_cast<double>(F.x) - A.x, D[1] = static_cast<double>(F.y) - A.y,
                D[2] = static_cast<double>(F.z) - A.z;
                last = 1;
            };
            setCorridor();
            for (int k = f + 1; k < m; ++k) {
                const _Point3D &A = p[e[a]], &X = p[e[k]];
                const double v[3] = {static_cast<double>(X.x) - A.x, static_cast<double>(X.y) - A.y,
                                     static_cast<double>(X.z) - A.z};
                const double dd = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
                // Position along D, 0 at A and 1 at F; r is what remains across D. Requiring J to
                // exceed the last accepted value makes a path that turns back start a new
                // direction.
                const double J = (v[0] * D[0] + v[1] * D[1] + v[2] * D[2]) / dd;
                const double r[3] = {v[0] - J * D[0], v[1] - J * D[1], v[2] - J * D[2]};
                if (J > last && r[0] * r[0] + r[1] * r[1] + r[2] * r[2] < tol2) {
                    last = J;
                    continue;
                }
                // Entry k broke the corridor, so the one before it is kept and becomes the new
                // start. The scan begins at k again, and setCorridor must run after both a and f
                // have changed.
                a = k - 1;
                out.add(e[a]);
                f = scanBeyond(e, k, m - 1, p, p[e[a]], tol2);
                setCorridor();
                k = f;
            }
        }
        out.add(e[m - 1]);
    }
    out.connections[header] = static_cast<int>(out.points.size() - before);
}

Path3D withCroppingBoxOf(Path3D result, const Path3D& source) {
    if (source.HasCroppingBox()) result.SetCroppingBox(source.GetCroppingBox());
    return result;
}

// The value v fills z for layout 0, y for layout 1 and x otherwise. Points keep their order, so
// the connections of the plane path fit the result.
ArrayOf<_Point3D> mapPlanePoints(const Path2D& path, int layout, double v) {
    const long n = path.NumberOfPoints();
    ArrayOf<_Point3D> points(n);
    const _Point2D* p = path.Points().Pointer();
    const float w = static_cast<float>(v);
    for (long i = 0; i < n; ++i) {
        const float x = static_cast<float>(p[i].x), y = static_cast<float>(p[i].y);
        points.Pointer()[i] = layout == 0 ? _Point3D{x, y, w} : (layout == 1 ? _Point3D{x, w, y} : _Point3D{w, x, y});
    }
    return points;
}

}  // namespace

Path3D SimplifyPathAllowingMovement(const Path3D& path, double tolerance) {
    PathBuilder out(path);
    const double tol2 = tolerance * tolerance;
    const long length = path.ConnectionsLength();
    const int* c = path.Connections().Pointer();
    for (long at = 0; at < length; at += c[at] + 1) simplifyLoop(out, c + at + 1, c[at], tol2);
    return withCroppingBoxOf(out.build(true), path);
}

// Reverses the entries within each loop and leaves the headers and the order of the loops alone:
// 3, 0, 1, 2 becomes 3, 2, 1, 0.
Path3D Flip(const Path3D& path) {
    const long length = path.ConnectionsLength();
    if (length == 0) return path;
    ArrayOf<int> flipped(length);
    const int* c = path.Connections().Pointer();
    int* f = flipped.Pointer();
    for (long at = 0; at < length; at += c[at] + 1) {
        f[at] = c[at];
        std::reverse_copy(c + at + 1, c + at + 1 + c[at], f + at + 1);
    }
    if (path.HasTangentsAndNormals()) return Path3D(path.Points(), path.Tangents(), path.Normals(), flipped);
    return Path3D(path.Points(), flipped);
}

Path3D PathInXYPlane(const Path2D& path, double v) { return Path3D(mapPlanePoints(path, 0, v), path.Connections()); }
Path3D PathInXZPlane(const Path2D& path, double v) { return Path3D(mapPlanePoints(path, 1, v), path.Connections()); }
Path3D PathInYZPlane(const Path2D& path, double v) { return Path3D(mapPlanePoints(path, 2, v), path.Connections()); }

Path3D Combine(const Path3D& A, const Path3D& B) {
    // The path that has points is returned whole, with its vectors and cropping box, whereas
    // CombinePaths passes on only points and connections when it merges.
    if (A.NumberOfPoints() == 0) return B;
    if (B.NumberOfPoints() == 0) return A;
    ArrayOf<Path3D> both(2);
    both.Pointer()[0] = A;
    both.Pointer()[1] = B;
    return CombinePaths(both);
}

Path3D CombinePaths(const ArrayOf<Path3D>& paths) {
    if (paths.Length() == 0) return Path3D();
    if (paths.Length() == 1) return paths.Pointer()[0];
    long pointCount = 0, entryCount = 0;
    for (long i = 0; i < paths.Length(); ++i) {
        pointCount += paths.Pointer()[i].NumberOfPoints();
        entryCount += paths.Pointer()[i].ConnectionsLength();
    }
    ArrayOf<_Point3D> points(pointCount);
    ArrayOf<int> connections(entryCount);
    long pointAt = 0, entryAt = 0;
    for (long i = 0; i < paths.Length(); ++i) {
        const Path3D& p = paths.Pointer()[i];
        std::copy_n(p.Points().Pointer(), p.NumberOfPoints(), points.Pointer() + pointAt);
        const int* c = p.Connections().Pointer();
        int* out = connections.Pointer() + entryAt;
        for (long at = 0; at < p.ConnectionsLength(); at += c[at] + 1) {
            // The header is a count and is copied unchanged; only the indices move by the points
            // already written. After a path of 3 points, 2, 0, 1 becomes 2, 3, 4.
            out[at] = c[at];
            for (long k = at + 1; k <= at + c[at]; ++k) out[k] = c[k] + static_cast<int>(pointAt);
        }
        pointAt += p.NumberOfPoints();
        entryAt += p.ConnectionsLength();
    }
    return Path3D(points, connections);
}

Path3D Transform(const Path3D& path, const Transform3D& transform) {
    return Path3D(TransformArray(path.Points(), transform), path.Connections());
}

Path3D ScaleAndShift(const Path3D& path, _Point3D shift, double sx, double sy, double sz) {
    if (sx == 1 && sy == 1 && sz == 1 && shift.x == 0 && shift.y == 0 && shift.z == 0) return path;
    if (sx == 0 && sy == 0 && sz == 0) return Path3D();
    Path3D result(ScaleAndShiftPoints(path.Points(), shift, sx, sy, sz), path.Connections());
    if (path.HasCroppingBox()) {
        const Box3D b = path.GetCroppingBox();
        // A negative scale swaps the ends, hence min and max: 1 to 3 with scale -2 and shift 1
        // gives -5 to -1.
        auto map = [](double lo, double hi, double s, double t, double& a, double& z) {
            a = std::min(lo * s + t, hi * s + t);
            z = std::max(lo * s + t, hi * s + t);
        };
        Box3D mapped = b;
        map(b.xmin, b.xmax, sx, shift.x, mapped.xmin, mapped.xmax);
        map(b.ymin, b.ymax, sy, shift.y, mapped.ymin, mapped.ymax);
        map(b.zmin, b.zmax, sz, shift.z, mapped.zmin, mapped.zmax);
        result.SetCroppingBox(mapped);
    }
    return result;
}

Path2D ProjectPath(const Path3D& path, int type) {
    const long n = path.NumberOfPoints();
    ArrayOf<_Point2D> points(n);
    const _Point3D* p = path.Points().Pointer();
    // Type 1 drops x, type 2 drops y, and any other value drops z.
    for (long i = 0; i < n; ++i)
        points.Pointer()[i] = type == 1 ? _Point2D{p[i].y, p[i].z} : (type == 2 ? _Point2D{p[i].x, p[i].z} : _Point2D{p[i].x, p[i].y});
    return Path2D(points, path.Connections(), 1);
}

Path3D RemoveNaNAndInfPoints(const Path3D& path) {
    if (!path.HasNonFinitePoints()) return path;
    PathBuilder out(path);
    const _Point3D* p = path.Points().Pointer();
    const long length = path.ConnectionsLength();
    const int* c = path.Connections().Pointer();
    for (long at = 0; at < length; at += c[at] + 1) {
        const int* e = c + at + 1;
        // Splits the loop at its non-finite points. Runs of a single point are dropped, as a loop
        // needs two entries: with N for a bad point, a b N c N d e f gives loops of 2 and 3
        // entries.
        for (int k = 0; k < c[at];) {
            if (!finite(p[e[k]])) {
                ++k;
                continue;
            }
            int runEnd = k;
            while (runEnd < c[at] && finite(p[e[runEnd]])) ++runEnd;
            if (runEnd - k >= 2) {
                out.connections.push_back(runEnd - k);
                for (int r = k; r < runEnd; ++r) out.add(e[r]);
            }
            k = runEnd;
        }
    }
    return out.build(false);
}

Path3D WithMaximumLength(const Path3D& path, double maxLength) {
    // Negated so that NaN is turned away along with zero and negative lengths.
    if (!(maxLength > 0)) return Path3D();
    const _Point3D* p = path.Points().Pointer();
    const long length = path.ConnectionsLength();
    const int* c = path.Connections().Pointer();
    auto distance = [&](int a, int b) {
        const float dx = p[b].x - p[a].x, dy = p[b].y - p[a].y, dz = p[b].z - p[a].z;
        return static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
    };
    double total = 0;
    for (long at = 0; at < length; at += c[at] + 1) {
        total += c[at];
        for (long k = at + 1; k < at + c[at]; ++k) {
            const double d = distance(c[k], c[k + 1]);
            if (d > maxLength) total += std::floor(d / maxLength);
        }
    }
    // Counts the output before building it, with the same distance and floor as below. An infinite
    // distance makes the total infinite and is stopped here, before the conversion to long; the
    // path is then returned unchanged.
    if (!(total <= 500000)) {
        VQPutErrorMessage("Refining a path, the new length will be > 500000");
        return path;
    }
    PathBuilder out(path);
    for (long at = 0; at < length; at += c[at] + 1) {
        const size_t header = out.connections.size();
        out.connections.push_back(0);
        const size_t before = out.points.size();
        for (long k = at + 1; k < at + c[at]; ++k) {
            const int a = c[k], b = c[k + 1];
            out.addPoint(p[a]);
            const double d = distance(a, b);
            if (!(d > maxLength)) continue;
            // R points make R + 1 equal parts, each shorter than the maximum: length 10 with
            // maximum 3 gives R = 3 and parts of 2.5, and length 6 gives R = 2 and parts of 2.
            const long R = static_cast<long>(std::floor(d / maxLength));
            for (long r = 1; r <= R; ++r) {
                const double f = static_cast<double>(r) / static_cast<double>(R + 1);
                out.addPoint(_Point3D{static_cast<float>(p[a].x + f * (static_cast<double>(p[b].x) - p[a].x)),
                                      static_cast<float>(p[a].y + f * (static_cast<double>(p[b].y) - p[a].y)),
                                      static_cast<float>(p[a].z + f * (static_cast<double>(p[b].z) - p[a].z))});
            }
        }
        // Each segment wrote only its start and the points in between, so the loop's last point is
        // still due.
        out.addPoint(p[c[at + c[at]]]);
        out.connections[header] = static_cast<int>(out.points.size() - before);
    }
    return withCroppingBoxOf(out.build(false), path);
}
