/*
 * Builds collections from raw arrays or from points plus values, and derives new ones by cropping,
 * thinning, joining and mapping. The two constructors that take data start from the empty state
 * and fill it in only once the input passes their checks, then compute the value range. The free
 * functions hand their results to the pairing constructor, so length checks and the range are
 * redone for each newly built collection. Where nothing would change, some of them return the
 * input itself instead.
 */
#include "shared/Variables/2D/PointValueCollection2D/PointValueCollection2D.h"

#include <algorithm>
#include <cmath>

#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// One column of n rows, the shape the pairing constructor demands of its values.
MutableDoubleArray list(long n) { return MutableDoubleArray(n, 1, 1); }

// The points at the indices with their values and numbers (stored, else the indices).
template <class Indices>
PointValueCollection2D picked(const PointValueCollection2D& c, long count, Indices index) {
    const PointCollection2D& pc = c.Points();
    ArrayOf<_Point2D> points(count);
    MutableDoubleArray values = list(count);
    MutableIntArray numbers(count, 1, 1);
    // An unnumbered collection comes out numbered by its old indices: thinning it to points 1 and
    // 3 stores the numbers 1 and 3, so each point can still be traced back.
    const IntArray all = pc.PointNumbers();
    for (long k = 0; k < count; ++k) {
        const long i = index(k);
        points.Pointer()[k] = pc.Points().Pointer()[i];
        values.Pointer()[k] = c.Values().Pointer()[i];
        numbers.Pointer()[k] = all.Pointer()[i];
    }
    return PointValueCollection2D(PointCollection2D(points, numbers), values);
}

}  // namespace

// The other constructors delegate here, so one that rejects its input can stop early and still
// leave a consistent empty collection with an invalid range.
PointValueCollection2D::PointValueCollection2D() : values_(list(0)), range_(VQBoundingRangeCreateInvalid()) {}

PointValueCollection2D::PointValueCollection2D(const DoubleArray& array) : PointValueCollection2D() {
    // Values lie column by column, so 1, 2, 10, 3, 4, 20 in a 3 x 2 array means (1,2) with value
    // 10 and (3,4) with value 20. An array with no rows is accepted silently as empty.
    if (array.m() == 3 && array.o() == 1) {
        const long n = array.n();
        if (n > 0) {
            ArrayOf<_Point2D> points(n);
            MutableDoubleArray values = list(n);
            const double* a = array.Pointer();
            for (long i = 0; i < n; ++i) {
                points.Pointer()[i] = _Point2D{a[3 * i], a[3 * i + 1]};
                values.Pointer()[i] = a[3 * i + 2];
            }
            points_ = PointCollection2D(points);
            values_ = values;
        }
    } else if (array.m() != 0) {
        VQPutErrorMessage("PointValueCollection2D::PointValueCollection2D: Array needs to have 3 rows..");
    }
    computeValueRange();
}

PointValueCollection2D::PointValueCollection2D(const PointCollection2D& points, const DoubleArray& values)
    : PointValueCollection2D() {
    if (points.Length() != values.Length()) {
        VQPutErrorMessage("PointValueCollection2D(Points,Values): Points and Numbers don't have the same length.");
        return;
    }
    // Equal lengths are not enough: a 1 x 5 row has five values for five points but m() is 1, so
    // it is refused here.
    if (values.m() != points.Length()) {
        VQPutErrorMessage("PointValueCollection2D(Points,Values): Value array needs to be a list.");
        return;
    }
    points_ = points;
    values_ = values;
    computeValueRange();
}

// NaN and infinite values are skipped: NaN, 3, -1 and infinity give the range -1 to 3. With no
// finite value lo stays above hi, which selects the invalid range.
void PointValueCollection2D::computeValueRange() {
    double lo = INFINITY, hi = -INFINITY;
    const double* v = values_.Pointer();
    for (long i = 0; i < values_.Length(); ++i)
        if (std::isfinite(v[i])) {
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
        }
    range_ = lo <= hi ? VQBoundingRangeCreate(lo, hi) : VQBoundingRangeCreateInvalid();
}

PointValueCollection2D Crop(const PointValueCollection2D& c, const Box2D& box) {
    const Box2D& b = c.Points().BoundingBox();
    if (b.xmin >= box.xmin && b.xmax <= box.xmax && b.ymin >= box.ymin && b.ymax <= box.ymax) return c;
    const _Point2D* p = c.Points().Points().Pointer();
    auto inside = [&](long i) {
        return box.xmin <= p[i].x && p[i].x <= box.xmax && box.ymin <= p[i].y && p[i].y <= box.ymax;
    };
    long count = 0;
    for (long i = 0; i < c.Length(); ++i) count += inside(i);
    // Returning the input avoids a copy, and also keeps an unnumbered collection unnumbered, which
    // picked would not.
    if (count == c.Length()) return c;
    // Maps output position to input index: if only points 1 and 4 are inside, kept is {1, 4} and
    // position 1 reads point 4.
    std::vector<long> kept;
    kept.reserve(static_cast<size_t>(count));
    for (long i = 0; i < c.Length(); ++i)
        if (inside(i)) kept.push_back(i);
    return picked(c, count, [&](long k) { return kept[static_cast<size_t>(k)]; });
}

PointValueCollection2D Sparsify(const PointValueCollection2D& c, int start, int stride) {
    const long s = start > 0 ? start : 0, n = c.Length();
    if (stride < 1 || s >= n) return PointValueCollection2D();
    // The early return guarantees s <= n - 1, so the division is never negative. For n = 10, s = 1
    // and stride 4 it gives 8 / 4 + 1 = 3 points: 1, 5 and 9.
    const long count = (n - 1 - s) / stride + 1;
    return picked(c, count, [&](long k) { return s + k * stride; });
}

PointValueCollection2D Combine(const PointValueCollection2D& a, const PointValueCollection2D& b) {
    // These shortcuts return the other collection as it is, including any point numbers it has.
    if (a.Length() == 0) return b;
    if (b.Length() == 0) return a;
    const long na = a.Length(), nb = b.Length();
    ArrayOf<_Point2D> points(na + nb);
    MutableDoubleArray values = list(na + nb);
    // Points and values of b both start at offset na, which keeps each value beside its point.
    std::copy(a.Points().Points().Pointer(), a.Points().Points().Pointer() + na, points.Pointer());
    std::copy(b.Points().Points().Pointer(), b.Points().Points().Pointer() + nb, points.Pointer() + na);
    std::copy(a.Values().Pointer(), a.Values().Pointer() + na, values.Pointer());
    std::copy(b.Values().Pointer(), b.Values().Pointer() + nb, values.Pointer() + na);
    return PointValueCollection2D(PointCollection2D(points), values);
}

PointValueCollection2D ScaleAndShift(const PointValueCollection2D& c, _Point2D shift, double scaleX, double scaleY) {
    return PointValueCollection2D(ScaleAndShift(c.Points(), shift, scaleX, scaleY), c.Values());
}

PointValueCollection2D Transform(const PointValueCollection2D& c, const _Transform2D& t) {
    return PointValueCollection2D(Transform(c.Points(), t), c.Values());
}

PointValueCollection2D RemovePointNumbers(const PointValueCollection2D& c) {
    if (!c.Points().HasPointNumbers()) return c;
    return PointValueCollection2D(RemovePointNumbers(c.Points()), c.Values());
}
