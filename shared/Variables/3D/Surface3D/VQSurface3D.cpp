/*
 * Builds triangulated surfaces from index and point arrays or from raw corner columns, and derives
 * the bounding box and vertex normals from them. Constructors start from an empty surface with its
 * own serial number and fill it in, so refused input leaves an empty surface and a message, or an
 * empty one alone for a null array. The box is computed before the normals, because that pass also
 * sets the non-finite flag which the normal summation reads. The remaining functions filter, flip
 * and compare surfaces through the same arrays.
 */
#include "shared/Variables/3D/Surface3D/VQSurface3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"

namespace {

const char* const kOneNormalPerPoint = "Surface(Triangles,Points) - Have to have one normal per point.";

// One corner of the corner-array form, ordered by z, then y, then x.
struct CornerRecord {
    float x, y, z;
    // Slot in the 3 x T index array that this corner fills, 3 * t + c, so the link to its triangle
    // survives the sort.
    long position;
};

// Cross product of the two edges leaving a, not normalised. For (0,0,0), (1,0,0), (0,1,0) the
// edges are (1,0,0) and (0,1,0) and the result is (0,0,1).
template <class P>
_Vector3D faceNormal(const P& a, const P& b, const P& c) {
    // Double points are subtracted and multiplied in double and narrowed at the end. Coordinates
    // 16777216 and 16777217 differ by 1 here, but would collapse to the same float if narrowed
    // first.
    if constexpr (std::is_same_v<P, _DoublePoint3D>) {
        const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        return _Vector3D{static_cast<float>(u[1] * v[2] - u[2] * v[1]), static_cast<float>(u[2] * v[0] - u[0] * v[2]),
                         static_cast<float>(u[0] * v[1] - u[1] * v[0])};
    } else {
        const float u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        return _Vector3D{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    }
}

void normalise(_Vector3D* v, long n) {
    for (long i = 0; i < n; ++i) {
        const float length = std::sqrt(v[i].x * v[i].x + v[i].y * v[i].y + v[i].z * v[i].z);
        // A zero sum, as for a point used by no triangle, stays zero instead of being divided by
        // zero.
        if (length > 0) v[i] = _Vector3D{v[i].x / length, v[i].y / length, v[i].z / length};
    }
}

// Adds each triangle's unit normal to its three corners, so large and small triangles weigh the
// same. The corner indices are used unchecked; they must lie inside p, out and, when given,
// wanted.
template <class P>
void accumulate(const P* p, const int* t, long T, bool nonFinite, _Vector3D* out, const std::vector<char>* wanted) {
    for (long k = 0; k < T; ++k) {
        const int i0 = t[3 * k], i1 = t[3 * k + 1], i2 = t[3 * k + 2];
        _Vector3D c = faceNormal(p[i0], p[i1], p[i2]);
        const float L = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        // With non-finite points present, a face normal that is NaN, infinite or zero is skipped.
        // One NaN added here would spoil the sum of the finite corners that share the triangle.
        if (nonFinite && !(L > 0 && std::isfinite(L))) continue;
        // A degenerate triangle has length 0 and keeps its zero vector, which adds nothing to its
        // corners.
        if (L > 0) c = _Vector3D{c.x / L, c.y / L, c.z / L};
        for (int corner : {i0, i1, i2}) {
            if (wanted && !(*wanted)[static_cast<size_t>(corner)]) continue;
            out[corner].x += c.x, out[corner].y += c.y, out[corner].z += c.z;
        }
    }
}

}  // namespace

VQSurface3D::VQSurface3D() : serialNumber_(VariableCachingSerialNumber()), boundingBox_(CreateEmptyBox3D()) {}

// Reports the first problem found and changes nothing. Zero normals pass, since Take then computes
// them; any other count must match the points.
bool VQSurface3D::Validate(const IntArray& triangles, long pointCount, const ArrayOf<_Vector3D>& normals) const {
    if (triangles.m() != 3 || triangles.o() != 1) {
        VQPutErrorMessage("Surface(Triangles,Points) - Invalid size of triangle array.");
        return false;
    }
    const int* t = triangles.Pointer();
    for (long i = 0; i < triangles.Length(); ++i)
        if (t[i] < 0 || t[i] >= pointCount) {
            VQPutErrorMessage("Surface(Triangles,Points) - Triangle array is invalid (offset out of bounds).");
            return false;
        }
    if (normals.Length() > 0 && normals.Length() != pointCount) {
        VQPutErrorMessage(kOneNormalPerPoint);
        return false;
    }
    return true;
}

// Shared last step of the index-based constructors. It checks the normal count but not the
// indices, and a bad index would make the normal computation read and write out of bounds. An
// early return leaves the members as the default constructor set them.
void VQSurface3D::Take(const IntArray& triangles, const PointCollection3D& points, const ArrayOf<_Vector3D>& normals) {
    if (triangles.Pointer() == nullptr) return;
    if (normals.Length() > 0 && normals.Length() != points.NumberOfPoints()) {
        VQPutErrorMessage(kOneNormalPerPoint);
        return;
    }
    points_ = points;
    triangles_ = triangles;
    normals_ = normals;
    // Must come before RecomputeNormals, which relies on the non-finite flag set here.
    CalculateBoundingBox();
    if (normals.Length() == 0) RecomputeNormals();
}

VQSurface3D::VQSurface3D(const IntArray& triangles, const ArrayOf<_Point3D>& points, const ArrayOf<_Vector3D>& normals)
    : VQSurface3D() {
    if (triangles.Pointer() == nullptr || !Validate(triangles, points.Length(), normals)) return;
    Take(triangles, PointCollection3D(points), normals);
}

VQSurface3D::VQSurface3D(const IntArray& triangles, const ArrayOf<_Point3D>& points, const ArrayOf<_Vector3D>& normals,
                         bool)
    : VQSurface3D() {
    if (triangles.Pointer() != nullptr) Take(triangles, PointCollection3D(points), normals);
}

VQSurface3D::VQSurface3D(const IntArray& triangles, const PointCollection3D& points, const ArrayOf<_Vector3D>& normals,
                         bool)
    : VQSurface3D() {
    Take(triangles, points, normals);
}

VQSurface3D::VQSurface3D(const IntArray& triangles, const PointCollection3D& points, const ArrayOf<_Vector3D>& normals)
    : VQSurface3D() {
    Take(triangles, points, normals);
}

// Merges equal corners by sorting them, so that duplicates become neighbours, and then numbering
// the distinct ones. Two triangles sharing an edge give 6 records but 4 points. The points end up
// in z, y, x order, not in input order.
VQSurface3D::VQSurface3D(const FloatArray& corners, int computeNormals) : VQSurface3D() {
    if (corners.Pointer() == nullptr) return;
    if (corners.m() != 9) {
        VQPutErrorMessage("VQSurface3D(FloatArray) - Need 9 rows.");
        return;
    }
    if (corners.o() != 1) {
        VQPutErrorMessage("VQSurface3D(FloatArray) - Passed in a 3D array.");
        return;
    }
    const float* a = corners.Pointer();
    std::vector<long> columns;
    for (long t = 0; t < corners.n(); ++t) {
        bool finite = true;
        for (int r = 0; r < 9; ++r) finite = finite && std::isfinite(a[9 * t + r]);
        // One NaN or infinite value drops the whole column. This also protects the sort below,
        // whose ordering is not valid with NaN.
        if (finite) columns.push_back(t);
    }
    if (columns.empty()) return;
    std::vector<CornerRecord> records;
    records.reserve(3 * columns.size());
    for (size_t t = 0; t < columns.size(); ++t)
        for (int c = 0; c < 3; ++c) {
            const float* q = a + 9 * columns[t] + 3 * c;
            // t counts the kept columns, so triangle indices stay dense after a drop: if column 0
            // is dropped, column 1 fills slots 0 to 2.
            records.push_back({q[0], q[1], q[2], static_cast<long>(3 * t + c)});
        }
    std::sort(records.begin(), records.end(), [](const CornerRecord& p, const CornerRecord& q) {
        if (p.z != q.z) return p.z < q.z;
        if (p.y != q.y) return p.y < q.y;
        return p.x < q.x;
    });
    MutableIntArray triangles(3, static_cast<long>(columns.size()), 1);
    std::vector<_Point3D> points;
    for (size_t i = 0; i < records.size(); ++i) {
        const CornerRecord& r = records[i];
        // Comparing with the last point is enough because equal corners are adjacent. The
        // comparison is exact, without tolerance, though 0 and -0 count as equal.
        if (points.empty() || !(points.back().x == r.x && points.back().y == r.y && points.back().z == r.z))
            points.push_back(_Point3D{r.x, r.y, r.z});
        triangles.Pointer()[r.position] = static_cast<int>(points.size() - 1);
    }
    ArrayOf<_Point3D> list(static_cast<long>(points.size()));
    std::copy(points.begin(), points.end(), list.Pointer());
    points_ = PointCollection3D(list);
    triangles_ = triangles;
    CalculateBoundingBox();
    // With 0 the normals stay empty; SurfaceWithNormals can supply them later.
    if (computeNormals) RecomputeNormals();
}

// Bytes held by the arrays plus a fixed 118. With 4 float points, 4 normals, 2 triangles and no
// point numbers: 4 * 6 + 12 * 8 + 118 = 238.
int64_t VQSurface3D::MemoryUsed() const {
    const long numbers = points_.StoredPointNumbers().Length();
    return 4 * (numbers + triangles_.Length()) + 24 * points_.StoredDoublePoints().Length() +
           12 * (normals_.Length() + points_.StoredFloatPoints().Length()) + 118;
}

void VQSurface3D::CalculateBoundingBox() {
    hasNonFinitePoints_ = false;
    if (!points_.HasPointStorage()) {
        boundingBox_ = CreateEmptyBox3D();
        return;
    }
    auto walk = [&](const auto& list) {
        double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        bool any = false;
        for (long i = 0; i < list.Length(); ++i) {
            const auto& p = list.Pointer()[i];
            const double v[3] = {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
            // A point with any non-finite coordinate is left out entirely, even its finite
            // coordinates, and raises the flag.
            if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
                hasNonFinitePoints_ = true;
                continue;
            }
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
            any = true;
        }
        // Without a finite point, lo and hi are still infinite and inverted, so the empty box is
        // used.
        boundingBox_ = any ? CreateBox3D(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]) : CreateEmptyBox3D();
    };
    if (points_.HasDoublePoints())
        walk(points_.StoredDoublePoints());
    else
        walk(points_.StoredFloatPoints());
}

// Without `wanted`, the output is cleared first. With it, nothing is cleared: sums are added to
// what the wanted entries already hold, so the caller must zero those, and the other entries keep
// their values.
void AccumulateNormals(const VQSurface3D& s, const ArrayOf<_Point3D>& points, ArrayOf<_Vector3D>& normals,
                       const std::vector<char>* wanted) {
    const long N = normals.Length();
    _Vector3D* out = normals.Pointer();
    if (!wanted)
        for (long i = 0; i < N; ++i) out[i] = _Vector3D{0, 0, 0};
    const PointCollection3D& c = s.PointCollection();
    // Stored double points take precedence over the `points` argument for a full pass. A partial
    // pass uses the points passed in.
    if (c.HasDoublePoints() && !wanted)
        accumulate(c.StoredDoublePoints().Pointer(), s.Triangles().Pointer(), s.NumberOfTriangles(),
                   s.HasNonFinitePoints(), out, wanted);
    else
        accumulate(points.Pointer(), s.Triangles().Pointer(), s.NumberOfTriangles(), s.HasNonFinitePoints(), out,
                   wanted);
    if (!wanted) {
        normalise(out, N);
        return;
    }
    for (long i = 0; i < N; ++i)
        if ((*wanted)[static_cast<size_t>(i)]) normalise(out + i, 1);
}

void VQSurface3D::RecomputeNormals() {
    // Fills a fresh array and then swaps it in, so copies of this surface that share the old
    // normals keep them unchanged.
    ArrayOf<_Vector3D> normals(NumberOfPoints());
    AccumulateNormals(*this, points_.StoredFloatPoints(), normals, nullptr);
    normals_ = normals;
}

// The copy keeps the serial number, so it still compares equal to this surface.
VQSurface3D VQSurface3D::SurfaceWithNormals() const {
    VQSurface3D copy(*this);
    if (copy.normals_.Length() == 0) copy.RecomputeNormals();
    return copy;
}

// Stores the vectors as given, without normalising them; a wrong count leaves the old normals in
// place.
void VQSurface3D::SetNormals(const ArrayOf<_Vector3D>& normals) {
    if (normals.Length() != NumberOfPoints()) {
        VQPutErrorMessage("VQSurface3D::SetNormals - Have to have one normal per point.");
        return;
    }
    normals_ = normals;
}

// A null array removes the numbers. Otherwise it must be N x 1 x 1, and a mismatch leaves the
// collection as it was.
void VQSurface3D::SetPointNumbers(const IntArray& numbers) {
    if (numbers.Pointer() != nullptr) {
        if (numbers.m() != NumberOfPoints() || numbers.n() != 1 || numbers.o() != 1) {
            VQPutErrorMessage("VQSurface3D::SetPointNumbers - Incompatiable length.");
            return;
        }
        points_ = AddPointNumbers(points_, numbers);
    } else {
        points_ = RemovePointNumbers(points_);
    }
}

IntArray ValidTrianglesOnly(const IntArray& triangles, long pointCount, const char* where) {
    const long T = triangles.Length() / 3;
    const int* t = triangles.Pointer();
    std::vector<long> kept;
    for (long k = 0; k < T; ++k) {
        bool valid = true;
        for (int c = 0; c < 3; ++c) valid = valid && t[3 * k + c] >= 0 && t[3 * k + c] < pointCount;
        if (valid) kept.push_back(k);
    }
    // Nothing was dropped, so the input array itself is returned, without a copy or a message.
    if (static_cast<long>(kept.size()) == T) return triangles;
    VQErrorMessage(where, ("Skipped " + std::to_string(T - static_cast<long>(kept.size())) +
                           " triangles whose corners lie outside the point list.")
                              .c_str());
    MutableIntArray out(3, static_cast<long>(kept.size()), 1);
    // Kept triangles stay in order. With 4 points, (0,1,2) and (1,2,4) reduce to (0,1,2), because
    // 4 is out of range.
    for (size_t k = 0; k < kept.size(); ++k) std::copy_n(t + 3 * kept[k], 3, out.Pointer() + 3 * k);
    return out;
}

// Swapping the first two corners, (0,1,2) to (1,0,2), reverses the sign of the face normal, and
// the point normals are negated to match. If s has no normals, the empty array makes the
// constructor compute them from the flipped triangles.
VQSurface3D Invert(const VQSurface3D& s) {
    const IntArray& t = s.Triangles();
    MutableIntArray flipped(3, s.NumberOfTriangles(), 1);
    for (long k = 0; k < s.NumberOfTriangles(); ++k) {
        flipped.Pointer()[3 * k] = t.Pointer()[3 * k + 1];
        flipped.Pointer()[3 * k + 1] = t.Pointer()[3 * k];
        flipped.Pointer()[3 * k + 2] = t.Pointer()[3 * k + 2];
    }
    ArrayOf<_Vector3D> normals(s.Normals().Length());
    for (long i = 0; i < normals.Length(); ++i) {
        const _Vector3D& n = s.Normals().Pointer()[i];
        normals.Pointer()[i] = _Vector3D{-n.x, -n.y, -n.z};
    }
    return VQSurface3D(flipped, s.PointCollection(), normals, true);
}

// Equal serial numbers settle it without reading the arrays. Normals are not compared.
bool operator==(const VQSurface3D& a, const VQSurface3D& b) {
    if (a.SerialNumber() == b.SerialNumber()) return true;
    return a.NumberOfPoints() == b.NumberOfPoints() && a.Triangles() == b.Triangles() &&
           a.PointCollection() == b.PointCollection();
}

namespace {
// Compares bits, not values: identical NaNs match, while 0 and -0 differ. The length test keeps
// memcmp from being called on empty lists.
bool samePointBytes(const ArrayOf<_Point3D>& p, const ArrayOf<_Point3D>& q) {
    if (p.SharesBufferWith(q)) return true;
    if (p.Length() != q.Length()) return false;
    return p.Length() == 0 || std::memcmp(p.Pointer(), q.Pointer(), 12 * static_cast<size_t>(p.Length())) == 0;
}
}  // namespace

bool operator!=(const VQSurface3D& a, const VQSurface3D& b) {
    if (a.SerialNumber() == b.SerialNumber()) return false;
    // Triangles and counts are compared first, so the point lists are fetched only when these
    // agree.
    if (!(a.Triangles() == b.Triangles()) || a.NumberOfPoints() != b.NumberOfPoints()) return true;
    return !samePointBytes(a.Points(), b.Points());
}

// Decides by content alone, without the serial number shortcut.
bool SameSurface(const VQSurface3D& a, const VQSurface3D& b) {
    const ArrayOf<_Point3D> p = a.Points(), q = b.Points();
    return p.Length() == q.Length() && a.Triangles() == b.Triangles() && samePointBytes(p, q);
}
