/*
 * Builds triangle surfaces: spheres from a unit frame, and new surfaces by joining, selecting,
 * cleaning, flipping, mapping or cropping existing ones. A surface here is a point list, triangles
 * that hold three point indices each, and optionally one normal per point, so operations that drop
 * points must renumber the triangles and thin out the normals in step. They do this by marking the
 * points in use, numbering them with `renumber` and copying with `keep`. The order of a triangle's
 * corners carries its orientation, which is why flipping and mirroring swap two corners.
 */
#include "shared/Variables/3D/Surface3D/Surface3DConstruction.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/3D/Surface3D/Surface3DCrop.h"

namespace {

// The unit sphere shared by both CreateSphere versions. The directions serve twice, as offsets
// from the centre and as the normals.
struct SphereFrame {
    int D;
    ArrayOf<_Vector3D> directions;
    MutableIntArray triangles;
};

// Point 0 is the south pole and point N-1 the north pole; between them lie D-1 rings of D points,
// ring l starting at 1 + (l-1)·D. The two polar fans have D triangles each and the D-2 bands
// between rings 2D each, together 2D(D-1). With D = 3 that is 8 points and 12 triangles. The
// triangle array is sized for exactly this count, so a change to the loops below must change it
// too.
SphereFrame sphereFrame(int divisions) {
    int D = divisions < 3 ? 3 : (divisions > 500 ? 500 : divisions);
    const long N = static_cast<long>(D) * (D - 1) + 2;
    SphereFrame f{D, ArrayOf<_Vector3D>(N), MutableIntArray(3, 2L * D * (D - 1), 1)};
    _Vector3D* d = f.directions.Pointer();
    const double dphi = 2 * std::numbers::pi / D, dtheta = std::numbers::pi / D;
    d[0] = _Vector3D{0, 0, -1};
    for (int l = 1; l < D; ++l) {
        // Latitude, from just above -pi/2 to just below pi/2. The poles themselves are set
        // separately, so each is a single point rather than a ring of coinciding ones.
        const double theta = l * dtheta - std::numbers::pi / 2;
        for (int i = 0; i < D; ++i) {
            const double phi = i * dphi;
            d[1 + (l - 1) * D + i] = _Vector3D{static_cast<float>(std::cos(phi) * std::cos(theta)),
                                               static_cast<float>(std::sin(phi) * std::cos(theta)),
                                               static_cast<float>(std::sin(theta))};
        }
    }
    d[N - 1] = _Vector3D{0, 0, 1};
    int* t = f.triangles.Pointer();
    auto add = [&t](int a, int b, int c) { t[0] = a, t[1] = b, t[2] = c, t += 3; };
    for (int i = 0; i < D; ++i) add(1 + i, 0, i + 1 < D ? 2 + i : 1);
    for (int b = 0; b <= D - 3; ++b)
        for (int j = 0; j < D; ++j) {
            // Each cell between two rings is split along the diagonal from a to nextUp. At the
            // last j the neighbours wrap to the start of their rings, which closes the sphere
            // without a doubled seam. For D = 3, b = 0, j = 2: a is 3, next is 1 and nextUp is 4.
            const int a = 1 + b * D + j;
            const int next = j + 1 < D ? a + 1 : 1 + b * D;
            const int nextUp = j + 1 < D ? a + D + 1 : 1 + (b + 1) * D;
            add(a + D, a, nextUp);
            add(next, nextUp, a);
        }
    // `ring` is the first point of the topmost ring: 4 for D = 3, where the north pole is 7. The
    // corner order in this fan continues the outward orientation of the bands.
    const int n = static_cast<int>(N - 1), ring = (D - 2) * D + 1;
    for (int k = 0; k < D; ++k) add(n, ring + k, k + 1 < D ? ring + k + 1 : ring);
    return f;
}

// The marked points renumbered in increasing order; -1 for the others.
std::vector<int> renumber(const std::vector<char>& marked, long& count) {
    // Marks 1, 0, 1 give the numbers 0, -1, 1 and a count of 2.
    std::vector<int> number(marked.size(), -1);
    count = 0;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i]) number[i] = static_cast<int>(count++);
    return number;
}

// Copies the elements that have a number to their new places. `from` must hold at least as many
// elements as `number`, since it is read at the same index; callers check this for normals before
// calling.
template <class P>
ArrayOf<P> keep(const ArrayOf<P>& from, const std::vector<int>& number, long count) {
    ArrayOf<P> out(count);
    for (size_t i = 0; i < number.size(); ++i)
        if (number[i] >= 0) out.Pointer()[number[i]] = from.Pointer()[i];
    return out;
}

bool finite(const _Point3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

VQSurface3D CreateSphere(_Point3D centre, float radius, int divisions) {
    // Zero and negative counts give an empty surface, while 1 and 2 still give a sphere, raised to
    // 3 divisions in sphereFrame.
    if (divisions <= 0) return VQSurface3D();
    SphereFrame f = sphereFrame(divisions);
    ArrayOf<_Point3D> points(f.directions.Length());
    for (long i = 0; i < points.Length(); ++i) {
        const _Vector3D& d = f.directions.Pointer()[i];
        points.Pointer()[i] = _Point3D{centre.x + radius * d.x, centre.y + radius * d.y, centre.z + radius * d.z};
    }
    return VQSurface3D(f.triangles, points, f.directions);
}

VQSurface3D CreateSphere(_DoublePoint3D centre, double radius, int divisions) {
    if (divisions <= 0) return VQSurface3D();
    SphereFrame f = sphereFrame(divisions);
    // The points stay in double, so a small sphere far from the origin keeps its shape; only the
    // directions are floats.
    ArrayOf<_DoublePoint3D> points(f.directions.Length());
    for (long i = 0; i < points.Length(); ++i) {
        const _Vector3D& d = f.directions.Pointer()[i];
        points.Pointer()[i] = _DoublePoint3D{centre.x + radius * d.x, centre.y + radius * d.y, centre.z + radius * d.z};
    }
    return VQSurface3D(f.triangles, PointCollection3D(points), f.directions);
}

VQSurface3D Combine(const VQSurface3D& a, const VQSurface3D& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    // Both point lists are taken as floats, so the joined surface has float points even when an
    // input stored doubles. Coinciding points of the two surfaces are not merged.
    const ArrayOf<_Point3D> pa = a.PointsDontComplain(), pb = b.PointsDontComplain();
    const long na = pa.Length();
    ArrayOf<_Point3D> points(na + pb.Length());
    std::copy_n(pa.Pointer(), na, points.Pointer());
    std::copy_n(pb.Pointer(), pb.Length(), points.Pointer() + na);
    ArrayOf<_Vector3D> normals;
    // Normals survive only when both surfaces have them, because a partial list would no longer
    // match the points one to one.
    if (a.Normals().Length() > 0 && b.Normals().Length() > 0) {
        normals = ArrayOf<_Vector3D>(a.Normals().Length() + b.Normals().Length());
        std::copy_n(a.Normals().Pointer(), a.Normals().Length(), normals.Pointer());
        std::copy_n(b.Normals().Pointer(), b.Normals().Length(), normals.Pointer() + a.Normals().Length());
    }
    const long ta = a.Triangles().Length(), tb = b.Triangles().Length();
    MutableIntArray triangles(3, (ta + tb) / 3, 1);
    std::copy_n(a.Triangles().Pointer(), ta, triangles.Pointer());
    // Points of b now follow those of a, so its indices move up by na: with 8 points in a, index 2
    // becomes 10.
    for (long i = 0; i < tb; ++i) triangles.Pointer()[ta + i] = b.Triangles().Pointer()[i] + static_cast<int>(na);
    return VQSurface3D(triangles, points, normals);
}

VQSurface3D PortionOfTriangles(const VQSurface3D& s, const IntArray& indices) {
    const long T = s.NumberOfTriangles(), N = s.NumberOfPoints();
    // All indices are checked before anything is built, so one bad index yields an empty surface
    // and not a partial one. A repeated index is allowed and repeats its triangle on the same
    // points.
    for (long i = 0; i < indices.Length(); ++i)
        if (indices.Pointer()[i] < 0 || indices.Pointer()[i] >= T) {
            VQPutErrorMessage("PortionOfTriangles: Illegal index.");
            return VQSurface3D();
        }
    if (indices.Length() == 0) return VQSurface3D();
    const int* t = s.Triangles().Pointer();
    std::vector<char> marked(static_cast<size_t>(N), 0);
    for (long i = 0; i < indices.Length(); ++i)
        for (int c = 0; c < 3; ++c) marked[static_cast<size_t>(t[3 * indices.Pointer()[i] + c])] = 1;
    long count;
    const std::vector<int> number = renumber(marked, count);
    MutableIntArray triangles(3, indices.Length(), 1);
    for (long i = 0; i < indices.Length(); ++i)
        for (int c = 0; c < 3; ++c)
            triangles.Pointer()[3 * i + c] = number[static_cast<size_t>(t[3 * indices.Pointer()[i] + c])];
    const PointCollection3D& pc = s.PointCollection();
    // Selecting keeps the stored precision, double or float, instead of going through the float
    // points.
    const PointCollection3D points = pc.HasDoublePoints() ? PointCollection3D(keep(pc.StoredDoublePoints(), number, count))
                                                          : PointCollection3D(keep(pc.StoredFloatPoints(), number, count));
    const ArrayOf<_Vector3D> normals =
        s.Normals().Length() == N ? keep(s.Normals(), number, count) : ArrayOf<_Vector3D>();
    return VQSurface3D(triangles, points, normals);
}

// A triangle is dropped when one of its corners is not finite, which can open a hole. The points
// are then reduced to those the remaining triangles use, so a finite point that belonged only to
// dropped triangles, or to none, goes as well. A surface without non-finite points is returned as
// it is, unused points included.
VQSurface3D RemoveNonFinitePoints(const VQSurface3D& s) {
    if (!s.HasNonFinitePoints()) return s;
    const ArrayOf<_Point3D> points = s.Points();
    const int* t = s.Triangles().Pointer();
    std::vector<char> marked(static_cast<size_t>(points.Length()), 0);
    std::vector<long> keptTriangles;
    for (long k = 0; k < s.NumberOfTriangles(); ++k) {
        const int* c = t + 3 * k;
        if (!finite(points.Pointer()[c[0]]) || !finite(points.Pointer()[c[1]]) || !finite(points.Pointer()[c[2]]))
            continue;
        keptTriangles.push_back(k);
        for (int i = 0; i < 3; ++i) marked[static_cast<size_t>(c[i])] = 1;
    }
    long count;
    const std::vector<int> number = renumber(marked, count);
    MutableIntArray triangles(3, static_cast<long>(keptTriangles.size()), 1);
    for (size_t k = 0; k < keptTriangles.size(); ++k)
        for (int c = 0; c < 3; ++c)
            triangles.Pointer()[3 * k + c] = number[static_cast<size_t>(t[3 * keptTriangles[k] + c])];
    const ArrayOf<_Vector3D> normals =
        s.Normals().Length() == points.Length() ? keep(s.Normals(), number, count) : ArrayOf<_Vector3D>();
    VQSurface3D result(triangles, keep(points, number, count), normals);
    if (result.HasNonFinitePoints())
        VQPutErrorMessage("VQSurface::RemoveNonFinitePoints() - Did not remove the non-finite points");
    return result;
}

VQSurface3D RecomputeNonFiniteNormals(const VQSurface3D& s) {
    const ArrayOf<_Point3D> points = s.Points();
    const long N = points.Length();
    // Without one normal per point every normal is missing and is computed.
    if (s.Normals().Length() != N) return VQSurface3D(s.Triangles(), points, ArrayOf<_Vector3D>(), true);
    ArrayOf<_Vector3D> normals(N);
    std::vector<char> wanted(static_cast<size_t>(N), 0);
    for (long i = 0; i < N; ++i) {
        const _Vector3D& n = s.Normals().Pointer()[i];
        const bool bad = !std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z);
        wanted[static_cast<size_t>(i)] = bad;
        // Normals to be recomputed start at zero, since anything added to a NaN stays NaN;
        // `wanted` tells AccumulateNormals which ones they are.
        normals.Pointer()[i] = bad ? _Vector3D{0, 0, 0} : n;
    }
    AccumulateNormals(s, points, normals, &wanted);
    return VQSurface3D(s.Triangles(), points, normals, true);
}

namespace {
// Turns (a, b, c) into (b, a, c), which reverses the orientation of each triangle while its points
// stay the same.
MutableIntArray swappedFirstTwo(const IntArray& t) {
    MutableIntArray out(3, t.Length() / 3, 1);
    for (long k = 0; k < t.Length() / 3; ++k) {
        out.Pointer()[3 * k] = t.Pointer()[3 * k + 1];
        out.Pointer()[3 * k + 1] = t.Pointer()[3 * k];
        out.Pointer()[3 * k + 2] = t.Pointer()[3 * k + 2];
    }
    return out;
}
}  // namespace

VQSurface3D FlipTriangles(const VQSurface3D& s) {
    if (s.IsEmpty()) return s;
    ArrayOf<_Vector3D> normals(s.Normals().Length());
    for (long i = 0; i < normals.Length(); ++i) {
        const _Vector3D& n = s.Normals().Pointer()[i];
        normals.Pointer()[i] = _Vector3D{-n.x, -n.y, -n.z};
    }
    VQSurface3D result(swappedFirstTwo(s.Triangles()), s.Points(), normals, true);
    // The result is built from plain points, so the point numbers have to be carried over
    // explicitly.
    if (s.HasPointNumbers()) result.SetPointNumbers(s.PointCollection().StoredPointNumbers());
    return result;
}

VQSurface3D Transform(const VQSurface3D& s, const Transform3D& transform) {
    if (s.IsEmpty()) return VQSurface3D();
    const PointCollection3D points = Transform(s.PointCollection(), transform);
    ArrayOf<_Vector3D> normals;
    if (s.Normals().Length() == s.NumberOfPoints()) {
        normals = ArrayOf<_Vector3D>(s.Normals().Length());
        const bool orthogonal = Transform3DIsOrthagonal(transform);
        // A normal has to stay perpendicular to the mapped surface, which takes the inverse
        // transpose; for an orthogonal matrix that is the matrix itself. Stretching x by 2 turns
        // the plane x + y = 1 into x/2 + y = 1, so the normal along (1, 1) must become (0.5, 1),
        // not (2, 1).
        const Transform3D M = orthogonal ? transform : InverseTransform3D(Transpose(transform));
        for (long i = 0; i < normals.Length(); ++i) {
            const _Vector3D& n = s.Normals().Pointer()[i];
            const double* a = M.a;
            double v[3];
            // The fourth entry of each row is skipped: a normal is a direction and must not take
            // the shift.
            for (int r = 0; r < 3; ++r) v[r] = a[4 * r] * n.x + a[4 * r + 1] * n.y + a[4 * r + 2] * n.z;
            if (!orthogonal) {
                const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                // A zero length leaves the vector as it is instead of dividing by zero.
                if (length > 0)
                    for (double& c : v) c /= length;
            }
            normals.Pointer()[i] = _Vector3D{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        }
    }
    // A negative determinant means the map mirrors space and so reverses the apparent corner
    // order. Swapping two corners restores the agreement between triangles and normals.
    const IntArray triangles = Determinant(transform) < 0 ? IntArray(swappedFirstTwo(s.Triangles())) : s.Triangles();
    return VQSurface3D(triangles, points, normals, true);
}

VQSurface3D ScaleAndShift(const VQSurface3D& s, _Point3D shift, double sx, double sy, double sz) {
    if (s.IsEmpty()) return VQSurface3D();
    return VQSurface3D(s.Triangles(), ScaleAndShift(s.PointCollection(), shift, sx, sy, sz), s.Normals(), true);
}

VQSurface3D Crop(const VQSurface3D& s, const Box3D& box) {
    const Box3D& b = s.BoundingBox();
    // Touching bounds count as held. A NaN bound makes a comparison false, so such a surface goes
    // on to the cut below.
    if (box.xmin <= b.xmin && b.xmax <= box.xmax && box.ymin <= b.ymin && b.ymax <= box.ymax && box.zmin <= b.zmin &&
        b.zmax <= box.zmax)
        return s;
    // CropSurfaceStructure refuses a surface with non-finite points and returns an empty result,
    // so they must be removed first.
    return CropSurfaceStructure(RemoveNonFinitePoints(s), box).surface;
}
