/*
 * Builds arrow collections from arrays or lists and derives new ones by selecting, joining or
 * mapping arrows. The constructors check shapes before they store anything, so rejected input
 * leaves an empty collection and the two lists stay equal in length; the functions below rely on
 * this when they use one index for both. Where nothing would change, a function returns its
 * argument, and the copy takes the cached longest length along. Otherwise the result goes through
 * a constructor and starts with no cached length.
 */
#include "shared/Variables/2D/VectorCollection2D/VectorCollection2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Classes/VQSinglePrecision.h"
#include "shared/Support/Errors/VQErrorEntry.h"

VectorCollection2D::VectorCollection2D(const DoubleArray& array) {
    // No rows counts as empty input, not as an error, so nothing is reported.
    if (array.m() == 0) return;
    if (array.m() != 4) {
        VQPutErrorMessage("VectorCollection2D::VectorCollection2D: Array needs to have 4 rows..");
        return;
    }
    const long n = array.n();
    ArrayOf<_Point2D> points(n);
    ArrayOf<_Vector2D> directions(n);
    const double* v = array.Pointer();
    for (long i = 0; i < n; ++i) {
        // Columns lie one after another in memory, four values each: arrow 1 takes its base from
        // v[4] and v[5] and its direction from v[6] and v[7].
        points.Pointer()[i] = _Point2D{v[4 * i], v[4 * i + 1]};
        directions.Pointer()[i] = _Vector2D{v[4 * i + 2], v[4 * i + 3]};
    }
    points_ = PointCollection2D(points);
    directions_ = directions;
}

VectorCollection2D::VectorCollection2D(const DoubleArray& points, const DoubleArray& directions) {
    // Only two empty arrays pass silently; one empty and one filled array fail the shape test
    // below and are reported.
    if (points.Length() == 0 && directions.Length() == 0) return;
    if (points.m() != 2 || directions.m() != 2 || points.n() != directions.n() || points.o() != 1 ||
        directions.o() != 1) {
        VQPutErrorMessage("VectorCollection2D::VectorCollection2D: Point or Direction array are incorrect.");
        return;
    }
    const long n = points.n();
    ArrayOf<_Point2D> p(n);
    ArrayOf<_Vector2D> d(n);
    for (long i = 0; i < n; ++i) {
        p.Pointer()[i] = _Point2D{points.Pointer()[2 * i], points.Pointer()[2 * i + 1]};
        d.Pointer()[i] = _Vector2D{directions.Pointer()[2 * i], directions.Pointer()[2 * i + 1]};
    }
    points_ = PointCollection2D(p);
    directions_ = d;
}

VectorCollection2D::VectorCollection2D(const ArrayOf<_Point2D>& points, const ArrayOf<_Vector2D>& directions,
                                       const IntArray& numbers) {
    if (points.Length() != directions.Length()) {
        VQPutErrorMessage("Internal error - VectorCollection(P,V) : size mismatch.");
        return;
    }
    points_ = PointCollection2D(points, numbers);
    directions_ = directions;
}

VectorCollection2D::VectorCollection2D(const ArrayOf<_Point2D>& points, const ArrayOf<_Vector2D>& directions) {
    if (points.Length() != directions.Length()) {
        VQPutErrorMessage("Internal error - VectorCollection(P,V) : size mismatch.");
        return;
    }
    points_ = PointCollection2D(points);
    directions_ = directions;
}

VectorCollection2D::VectorCollection2D(const PointCollection2D& points, const ArrayOf<_Vector2D>& directions) {
    if (points.Length() != directions.Length()) {
        VQPutErrorMessage("VectorCollection2D::VectorCollection2D: Incompatible length for vector list.");
        return;
    }
    points_ = points;
    directions_ = directions;
}

// Written out because std::atomic can't be copied. The cached length may come along, as it belongs
// to the same directions.
VectorCollection2D::VectorCollection2D(const VectorCollection2D& other)
    : points_(other.points_),
      directions_(other.directions_),
      maximumLength_(other.maximumLength_.load(std::memory_order_relaxed)) {}

VectorCollection2D& VectorCollection2D::operator=(const VectorCollection2D& other) {
    points_ = other.points_;
    directions_ = other.directions_;
    maximumLength_.store(other.maximumLength_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
}

// A negative cache means not yet computed, which no real length can be. Two threads may both do
// the work, but they store the same number and nothing else depends on it, so relaxed order is
// enough. Directions (3,4) and (0,2) give 5; fmax passes over a NaN length.
double VectorCollection2D::MaximumLength() const {
    double cached = maximumLength_.load(std::memory_order_relaxed);
    if (cached >= 0) return cached;
    double longest = 0;
    const _Vector2D* d = directions_.Pointer();
    for (long i = 0; i < directions_.Length(); ++i) longest = std::fmax(longest, std::sqrt(d[i].x * d[i].x + d[i].y * d[i].y));
    maximumLength_.store(longest, std::memory_order_relaxed);
    return longest;
}

namespace {

// The arrows at the given indices, with their numbers (stored, else the indices).
VectorCollection2D picked(const VectorCollection2D& c, const std::vector<long>& indices) {
    const long count = static_cast<long>(indices.size());
    const PointCollection2D& pc = c.PointCollection();
    ArrayOf<_Point2D> points(count);
    ArrayOf<_Vector2D> directions(count);
    // With nothing picked, all three dimensions are 0.
    MutableIntArray numbers(count, count > 0 ? 1 : 0, count > 0 ? 1 : 0);
    for (long k = 0; k < count; ++k) {
        long i = indices[static_cast<size_t>(k)];
        points.Pointer()[k] = pc.Points().Pointer()[i];
        directions.Pointer()[k] = c.Directions().Pointer()[i];
        // Falling back to the index keeps the link to the source: picking arrows 2 and 5 gives the
        // numbers 2 and 5, not 0 and 1.
        numbers.Pointer()[k] = pc.HasPointNumbers() ? pc.StoredPointNumbers().Pointer()[i] : static_cast<int32_t>(i);
    }
    return VectorCollection2D(PointCollection2D(points, numbers), directions);
}

}  // namespace

VectorCollection2D Region(const VectorCollection2D& c, const Box2D& box) {
    const PointCollection2D& pc = c.PointCollection();
    const Box2D& b = pc.BoundingBox();
    // This shortcut compares with the unrounded bounds and looks at no single point.
    if (b.xmin >= box.xmin && b.xmax <= box.xmax && b.ymin >= box.ymin && b.ymax <= box.ymax) return c;
    // Each point against the bounds rounded to single precision, as the arrows are drawn.
    const double xmin = VQSinglePrecision(box.xmin), xmax = VQSinglePrecision(box.xmax);
    // Rounding can move an edge slightly outwards or inwards: an upper bound of 0.1 becomes about
    // 0.1000000015, so a point at 0.100000001 is kept.
    const double ymin = VQSinglePrecision(box.ymin), ymax = VQSinglePrecision(box.ymax);
    // A point with a NaN coordinate fails the comparisons and is dropped.
    std::vector<long> kept;
    const _Point2D* p = pc.Points().Pointer();
    for (long i = 0; i < pc.Length(); ++i)
        if (xmin <= p[i].x && p[i].x <= xmax && ymin <= p[i].y && p[i].y <= ymax) kept.push_back(i);
    // Returning c, instead of picking every arrow, avoids storing point numbers that it may not
    // have had.
    if (static_cast<long>(kept.size()) == pc.Length()) return c;
    return picked(c, kept);
}

VectorCollection2D Combine(const VectorCollection2D& a, const VectorCollection2D& b) {
    if (a.Length() == 0) return b;
    if (b.Length() == 0) return a;
    const long na = a.Length(), nb = b.Length();
    ArrayOf<_Point2D> points(na + nb);
    ArrayOf<_Vector2D> directions(na + nb);
    // Arrow j of b lands at na + j, in both lists; points and directions must use the same offset
    // to stay paired.
    std::copy(a.PointCollection().Points().Pointer(), a.PointCollection().Points().Pointer() + na, points.Pointer());
    std::copy(b.PointCollection().Points().Pointer(), b.PointCollection().Points().Pointer() + nb, points.Pointer() + na);
    std::copy(a.Directions().Pointer(), a.Directions().Pointer() + na, directions.Pointer());
    std::copy(b.Directions().Pointer(), b.Directions().Pointer() + nb, directions.Pointer() + na);
    return VectorCollection2D(points, directions);
}

// Takes start, start + stride and so on, with a negative start read as 0: 10 arrows with start 1
// and stride 4 give arrows 1, 5 and 9, and these keep their numbers.
VectorCollection2D Sparsify(const VectorCollection2D& c, int start, int stride) {
    const long s = start > 0 ? start : 0, n = c.Length();
    // A stride of 0 or less would keep the loop below from reaching n, so it gives an empty
    // collection.
    if (stride <= 0 || s >= n) return VectorCollection2D();
    std::vector<long> taken;
    for (long i = s; i < n; i += stride) taken.push_back(i);
    return picked(c, taken);
}

VectorCollection2D ScaleAndShift(const VectorCollection2D& c, _Point2D shift, double scaleX, double scaleY) {
    if (shift.x == 0 && shift.y == 0 && scaleX == 1 && scaleY == 1) return c;
    if (scaleX == 0 || scaleY == 0) return VectorCollection2D();
    const long n = c.Length();
    ArrayOf<_Vector2D> directions(n);
    for (long i = 0; i < n; ++i) {
        const _Vector2D& d = c.Directions().Pointer()[i];
        // Directions are scaled but not shifted, and their length may change: (1,2) under scales 3
        // and -1 becomes (3,-2).
        directions.Pointer()[i] = _Vector2D{d.x * scaleX, d.y * scaleY};
    }
    // Only the shift is rounded; the scales stay in double precision for points and directions
    // alike.
    const _Point2D single{VQSinglePrecision(shift.x), VQSinglePrecision(shift.y)};
    return VectorCollection2D(ScaleAndShift(c.PointCollection(), single, scaleX, scaleY), directions);
}

VectorCollection2D Transform(const VectorCollection2D& c, const _Transform2D& t) {
    // The identity test sees the entries before rounding.
    if (Transform2DIsIdentity(t)) return c;
    _Transform2D affine = t;
    for (double* entry : {&affine.T11, &affine.T12, &affine.S1, &affine.T21, &affine.T22, &affine.S2})
        *entry = VQSinglePrecision(*entry);
    // Cleared before the copy is used, so points and directions go through the same rounded matrix
    // without perspective.
    affine.Px = affine.Py = 0;
    const long n = c.Length();
    ArrayOf<_Vector2D> directions(n);
    for (long i = 0; i < n; ++i) directions.Pointer()[i] = affine * c.Directions().Pointer()[i];
    return VectorCollection2D(Transform(c.PointCollection(), affine), directions);
}
