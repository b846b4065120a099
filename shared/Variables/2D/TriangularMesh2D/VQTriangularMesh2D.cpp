/*
 * Implements the mesh value type and the functions that derive new meshes or contour lines from
 * it. Geometric changes act on the grid alone and pair it again with the old values, which works
 * because values belong to points by index. Cropping and value removal share one path: a test on
 * the corners marks triangles, KeepTriangles builds the smaller grid, and Keep gathers the values
 * of the surviving points. Contouring treats triangles one at a time and collects at most one
 * segment from each.
 */
#include "shared/Variables/2D/TriangularMesh2D/VQTriangularMesh2D.h"

#include <cmath>
#include <new>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"

// Both early returns leave the grid and the values at their defaults, so a mesh never holds one
// without the other.
VQTriangularMesh2D::VQTriangularMesh2D(const VQTriangularGrid2D& grid, const DoubleArray& values) {
    if (grid.NumberOfTriangles() == 0) return;
    // Compares the total length, not the shape; callers that need a single column check that
    // themselves.
    if (values.Length() != grid.NumberOfPoints()) {
        VQPutErrorMessage("VQTriangularMesh2D : Number of points and values has to agree.");
        return;
    }
    grid_ = grid;
    values_ = values;
}

bool VQTriangularMesh2D::calculateMinMax(double& min, double& max) const {
    // Set before the test, so that Minimum and Maximum, which ignore the returned flag, read 0 for
    // an empty mesh and not an uninitialised number.
    min = max = 0;
    return values_.NotEmpty() && values_.calculateMinMax(min, max);
}

double VQTriangularMesh2D::Minimum() const {
    double lo, hi;
    calculateMinMax(lo, hi);
    return lo;
}

double VQTriangularMesh2D::Maximum() const {
    double lo, hi;
    calculateMinMax(lo, hi);
    return hi;
}

int64_t VQTriangularMesh2D::MemoryUsed() const {
    const int64_t numbers = grid_.HasPointNumbers() ? grid_.NumberOfPoints() : 0;
    // Counts 16 bytes per point, 4 per index and 8 per value. Four points, six connection entries
    // and no point numbers give 64 + 24 + 32 + 104 = 224.
    return 16 * grid_.NumberOfPoints() + 4 * (grid_.connections().Length() + numbers) + 8 * values_.Length() + 104;
}

bool operator==(const VQTriangularMesh2D& a, const VQTriangularMesh2D& b) {
    return a.grid() == b.grid() && a.values() == b.values();
}

VQTriangularMesh2D Transform(const VQTriangularMesh2D& mesh, const _Transform2D& T) {
    // The values are passed on by position, so the grid function has to keep the number and order
    // of the points.
    return VQTriangularMesh2D(Transform(mesh.grid(), T), mesh.values());
}

VQTriangularMesh2D ScaleAndShift(const VQTriangularMesh2D& mesh, _Point2D shift, double scaleX, double scaleY) {
    return VQTriangularMesh2D(ScaleAndShift(mesh.grid(), shift, scaleX, scaleY), mesh.values());
}

VQTriangularMesh2D Transpose(const VQTriangularMesh2D& mesh) {
    return VQTriangularMesh2D(Transpose(mesh.grid()), mesh.values());
}

namespace {

// The mesh on the kept triangles, each kept point with its input value.
VQTriangularMesh2D Keep(const VQTriangularMesh2D& mesh, const std::vector<char>& keep) {
    // Filled by KeepTriangles: entry k is the index in the old grid of the new point k.
    MutableIntArray numbers;
    const VQTriangularGrid2D grid = KeepTriangles(mesh.grid(), keep, numbers);
    // The same serial means the grid came back unchanged. Returning the input here keeps that
    // serial visible to callers, who use it to detect that nothing was removed.
    if (grid.serial() == mesh.grid().serial()) return mesh;
    if (grid.NumberOfTriangles() == 0) return VQTriangularMesh2D();
    MutableDoubleArray values(numbers.Length(), 1, 1);
    const double* from = mesh.values().Pointer();
    // With numbers {0, 2, 3} and old values {5, 6, 7, 8} the new values are {5, 7, 8}.
    for (long k = 0; k < numbers.Length(); ++k) values(k) = from[numbers(k)];
    return VQTriangularMesh2D(grid, values);
}

// Per triangle: how many of its corners pass the test.
template <class Test>
std::vector<char> TrianglesWith(const VQTriangularGrid2D& grid, int atLeast, const Test& test) {
    std::vector<char> keep(static_cast<size_t>(grid.NumberOfTriangles()));
    for (long t = 0; t < grid.NumberOfTriangles(); ++t) {
        int count = 0;
        for (int k = 0; k < 3; ++k) count += test(grid.Corner(t, k)) ? 1 : 0;
        // With two corners passing, a threshold of 3 drops the triangle and a threshold of 1 keeps
        // it; this is the whole difference between Region and CropOutside.
        keep[static_cast<size_t>(t)] = count >= atLeast;
    }
    return keep;
}

// 0: disjoint (empty mesh), 1: the box holds the mesh (a copy), 2: cut.
int QuickTest(const VQTriangularMesh2D& mesh, double xmin, double xmax, double ymin, double ymax) {
    const Box2D& b = mesh.grid().boundingBox();
    // Strict comparisons, so a box that only touches the mesh is not disjoint: a mesh ending at x
    // = 10 and a box starting at 10 go on to the corner test, whose bounds are inclusive.
    if (b.xmin > xmax || b.xmax < xmin || b.ymin > ymax || b.ymax < ymin) return 0;
    if (xmin <= b.xmin && b.xmax <= xmax && ymin <= b.ymin && b.ymax <= ymax) return 1;
    return 2;
}

}  // namespace

VQTriangularMesh2D RemoveValue(const VQTriangularMesh2D& mesh, double value) {
    const double* v = mesh.values().Pointer();
    // The match is exact, without a tolerance. A NaN value equals nothing, so NaN points stay, and
    // asking to remove NaN removes nothing.
    return Keep(mesh, TrianglesWith(mesh.grid(), 3, [&](int p) { return !(v[p] == value); }));
}

VQTriangularMesh2D Region(const VQTriangularMesh2D& mesh, double xmin, double xmax, double ymin, double ymax) {
    if (mesh.IsEmpty()) return mesh;
    const int quick = QuickTest(mesh, xmin, xmax, ymin, ymax);
    // Settles the two simple cases without visiting triangles; returning the mesh itself also
    // preserves its grid serial.
    if (quick != 2) return quick == 1 ? mesh : VQTriangularMesh2D();
    const _Point2D* p = mesh.grid().points().Pointer();
    try {
        return Keep(mesh, TrianglesWith(mesh.grid(), 3, [&](int k) {
                        return xmin <= p[k].x && p[k].x <= xmax && ymin <= p[k].y && p[k].y <= ymax;
                    }));
    } catch (const std::bad_alloc&) {
        return VQTriangularMesh2D();
    }
}

VQTriangularMesh2D CropOutside(const VQTriangularMesh2D& mesh, Box2D box) {
    if (mesh.IsEmpty()) return mesh;
    const int quick = QuickTest(mesh, box.xmin, box.xmax, box.ymin, box.ymax);
    if (quick != 2) return quick == 1 ? mesh : VQTriangularMesh2D();
    const _Point2D* p = mesh.grid().points().Pointer();
    try {
        // Triangles are kept whole, so the result can reach beyond the box. A triangle that covers
        // part of the box without a corner inside it is dropped.
        return Keep(mesh, TrianglesWith(mesh.grid(), 1, [&](int k) {
                        return box.xmin <= p[k].x && p[k].x <= box.xmax && box.ymin <= p[k].y && p[k].y <= box.ymax;
                    }));
    } catch (const std::bad_alloc&) {
        return VQTriangularMesh2D();
    }
}

namespace {

// The mean of the two one-sided interpolations along the side Pi -> Pj.
_Point2D Crossing(_Point2D Pi, double zi, _Point2D Pj, double zj, double level) {
    // Needs zi and zj to differ. For zi = 0, zj = 4 and level 1, a is 0.75 and b is 0.25, both
    // placing the point a quarter of the way from Pi to Pj. Swapping the ends only swaps the two
    // terms, so triangles sharing a side compute the same point and their segments join.
    const double a = (level - zj) / (zi - zj), b = (level - zi) / (zj - zi);
    return {((Pj.x + (Pi.x - Pj.x) * a) + (Pi.x + (Pj.x - Pi.x) * b)) / 2,
            ((Pj.y + (Pi.y - Pj.y) * a) + (Pi.y + (Pj.y - Pi.y) * b)) / 2};
}

struct Segment {
    _Point2D from, to;
};

// The one segment of a triangle, by the first matching case; false for none.
bool TriangleSegment(const _Point2D P[3], const double z[3], double L, Segment& s) {
    const double d0 = z[0] - L, d1 = z[1] - L, d2 = z[2] - L;
    // A product of zero or less means two corners lie on different sides of the level or one lies
    // on it. Written as a negation so that NaN products also end here.
    if (!(d0 * d1 <= 0 || d0 * d2 <= 0 || d1 * d2 <= 0)) return false;
    const bool e0 = z[0] == L, e1 = z[1] == L, e2 = z[2] == L;
    auto X = [&](int i, int j) { return Crossing(P[i], z[i], P[j], z[j], L); };
    auto seg = [&](_Point2D a, _Point2D b, bool forward) {
        s = forward ? Segment{a, b} : Segment{b, a};
        return true;
    };
    if (!e0 && !e1 && !e2) {
        // No corner is on the level, so one stands alone and the line crosses its two sides. For z
        // = 1, 3, 6 and level 4 the differences are -3, -1, 2: corner 2 is alone, and sides 1-2
        // and 0-2 are crossed.
        if (d0 * d1 > 0) return seg(X(1, 2), X(0, 2), z[0] < L);
        if (d1 * d2 > 0) return seg(X(0, 1), X(0, 2), z[1] > L);
        return seg(X(1, 2), X(0, 1), z[0] > L);
    }
    // With one corner on the level, the segment runs from it to the opposite side, provided the
    // other two corners lie on either side of the level. Otherwise the line merely touches the
    // corner and nothing is drawn. The product is tested before Crossing is evaluated.
    if (!e0 && !e1 && e2) return d0 * d1 < 0 && seg(X(0, 1), P[2], z[1] > L);
    // A side lying on the level is drawn only by a triangle whose third corner is higher. Where
    // the neighbour's third corner is lower, the shared side thus appears once.
    if (!e0 && e1 && e2) return z[0] > L && seg(P[2], P[1], true);
    if (!e0 && e1 && !e2) return d0 * d2 < 0 && seg(X(0, 2), P[1], z[0] > L);
    if (e0 && !e1 && e2) return z[1] > L && seg(P[2], P[0], true);
    if (e0 && !e1 && !e2) return d1 * d2 < 0 && seg(X(1, 2), P[0], z[1] > L);
    // A triangle with all three corners on the level ends here with false, so flat areas at the
    // level give no lines.
    return e0 && e1 && z[2] > L && seg(P[0], P[1], true);
}

// One NaN or infinite corner can pass the sign test through the other two; the crossing computed
// from it is then not finite and is discarded here.
bool FiniteSegment(const Segment& s) {
    return std::isfinite(s.from.x) && std::isfinite(s.from.y) && std::isfinite(s.to.x) && std::isfinite(s.to.y);
}

}  // namespace

Path2D Contour(const VQTriangularMesh2D& mesh, double level) {
    const VQTriangularGrid2D& g = mesh.grid();
    const _Point2D* points = g.points().Pointer();
    const double* v = mesh.values().Pointer();
    try {
        std::vector<double> out;
        out.reserve(4 * 100);
        for (long t = 0; t < g.NumberOfTriangles(); ++t) {
            const int a = g.Corner(t, 0), b = g.Corner(t, 1), c = g.Corner(t, 2);
            const _Point2D P[3] = {points[a], points[b], points[c]};
            const double z[3] = {v[a], v[b], v[c]};
            Segment s;
            if (!TriangleSegment(P, z, level, s)) continue;
            // Segments of zero length have no direction and are left out, for example where
            // corners coincide.
            if (!FiniteSegment(s) || (s.from.x == s.to.x && s.from.y == s.to.y)) continue;
            out.insert(out.end(), {s.from.x, s.from.y, s.to.x, s.to.y});
        }
        // Returns a default path before an array with no columns would be built.
        if (out.empty()) return Path2D();
        // One column of four numbers per segment, from x, from y, to x, to y, matching the order
        // in which they were appended, so a flat copy fills it.
        MutableDoubleArray form(4, static_cast<long>(out.size() / 4), 1);
        std::copy(out.begin(), out.end(), form.Pointer());
        return Path2D(form);
    } catch (const std::bad_alloc&) {
        // Running out of memory gives an empty path, which callers cannot tell from a level that
        // crosses nothing.
        return Path2D();
    }
}
