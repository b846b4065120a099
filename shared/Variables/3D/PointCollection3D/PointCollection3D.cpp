/*
 * Keeps a set of points in float or double storage, with optional point numbers and a bounding
 * box. The constructors start from the default one, which supplies a serial number and an empty
 * box, then fill one storage and, unless a box is handed in, compute it. Cropping and thinning
 * gather the indices to keep and build a new collection from them in the same precision, while
 * Combine of two stored collections and ExtractEntries work in floats. The bounding box lets a
 * crop that removes nothing end early, so it must match the points.
 */
#include "shared/Variables/3D/PointCollection3D/PointCollection3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shared/Classes/ArrayOfConversions.h"
#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"
#include "shared/Variables/3D/Transform3D/Transform3D.h"

namespace {

// Starts from reversed infinite bounds, so the first finite point sets both ends. Without a finite
// point the result is the empty box, not the infinite starting values.
template <class P>
Box3D boxOf(const ArrayOf<P>& points) {
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (long i = 0; i < points.Length(); ++i) {
        const P& p = points.Pointer()[i];
        const double v[3] = {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
        // One bad coordinate drops the whole point: with (1, 2, 3) and (4, NaN, 0) the box is just
        // the first point, and the 4 does not widen x.
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) continue;
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        any = true;
    }
    return any ? CreateBox3D(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]) : CreateEmptyBox3D();
}

// Bounds are inclusive, so a box contains itself.
bool contains(const Box3D& outer, const Box3D& inner) {
    return outer.xmin <= inner.xmin && inner.xmax <= outer.xmax && outer.ymin <= inner.ymin &&
           inner.ymax <= outer.ymax && outer.zmin <= inner.zmin && inner.zmax <= outer.zmax;
}

// Points on a face count as inside. A NaN coordinate fails its comparisons and puts the point
// outside.
template <class P>
bool insideBox(const P& p, const Box3D& b) {
    return b.xmin <= p.x && p.x <= b.xmax && b.ymin <= p.y && p.y <= b.ymax && b.zmin <= p.z && p.z <= b.zmax;
}

// Gives the numbers as a single column, the same shape that PointNumbers makes.
IntArray column(const std::vector<int>& v) {
    MutableIntArray a(static_cast<long>(v.size()), 1, 1);
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

// Copies in the order of the index list, and the same index may come twice. Indices are not
// checked, so callers must pass only those from 0 to length - 1.
template <class P>
ArrayOf<P> pick(const ArrayOf<P>& points, const std::vector<long>& which) {
    ArrayOf<P> out(static_cast<long>(which.size()));
    for (size_t i = 0; i < which.size(); ++i) out.Pointer()[i] = points.Pointer()[which[i]];
    return out;
}

// The chosen points in the collection's precision, carrying their numbers.
PointCollection3D chosen(const PointCollection3D& c, const std::vector<long>& which) {
    // PointNumbers fills in 0, 1, 2 and so on when the collection has none, so the result always
    // has numbers. Picking entries 2 and 5 of an unnumbered collection gives points numbered 2 and
    // 5, which still tell where they came from.
    const IntArray numbers = c.PointNumbers();
    std::vector<int> kept(which.size());
    for (size_t i = 0; i < which.size(); ++i) kept[i] = numbers(which[i]);
    if (c.HasDoublePoints()) return PointCollection3D(pick(c.StoredDoublePoints(), which), column(kept));
    return PointCollection3D(pick(c.StoredFloatPoints(), which), column(kept));
}

}  // namespace

// The other constructors delegate here, so each newly built collection draws its serial number and
// starts with an empty box even if it then stops on an error.
PointCollection3D::PointCollection3D() : serialNumber_(VariableCachingSerialNumber()), boundingBox_(CreateEmptyBox3D()) {}

// Three rows are needed, one for each coordinate. An array without rows is accepted as an empty
// collection; any other count is reported and also leaves the collection empty.
PointCollection3D::PointCollection3D(const FloatArray& array) : PointCollection3D() {
    if (array.m() == 3) {
        floatPoints_ = ConvertToPoint3DArray(array);
    } else if (array.m() > 0) {
        VQPutErrorMessage("PointCollection3D::PointCollection3D: Array needs to have 3 rows..");
        return;
    }
    computeBoundingBox();
}

// Same rules as for floats, but the points go into the double storage and keep their precision.
PointCollection3D::PointCollection3D(const DoubleArray& array) : PointCollection3D() {
    if (array.m() == 3) {
        doublePoints_ = ConvertToPoint3DArray(array);
    } else if (array.m() > 0) {
        VQPutErrorMessage("PointCollection3D::PointCollection3D: Array needs to have 3 rows..");
        return;
    }
    computeBoundingBox();
}

PointCollection3D::PointCollection3D(const ArrayOf<_Point3D>& points) : PointCollection3D() {
    floatPoints_ = points;
    computeBoundingBox();
}

PointCollection3D::PointCollection3D(const ArrayOf<_DoublePoint3D>& points) : PointCollection3D() {
    doublePoints_ = points;
    computeBoundingBox();
}

// The box is taken as given and not checked. It must cover the finite points: Crop trusts it and
// would keep points outside the crop if the box were too small.
PointCollection3D::PointCollection3D(const ArrayOf<_Point3D>& points, const Box3D& box) : PointCollection3D() {
    floatPoints_ = points;
    boundingBox_ = box;
}

PointCollection3D::PointCollection3D(const ArrayOf<_Point3D>& points, const IntArray& numbers) : PointCollection3D() {
    // Checked before anything is stored, so a mismatch leaves an empty collection and never points
    // with the wrong numbers.
    if (numbers.Length() != points.Length()) {
        VQPutErrorMessage("PointCollection3D(Points,Numbers): Points and Numbers don't have the same length.");
        return;
    }
    floatPoints_ = points;
    pointNumbers_ = numbers;
    computeBoundingBox();
}

PointCollection3D::PointCollection3D(const ArrayOf<_DoublePoint3D>& points, const IntArray& numbers)
    : PointCollection3D() {
    // As in the float version, a mismatch is reported and leaves the collection empty.
    if (numbers.Length() != points.Length()) {
        VQPutErrorMessage("PointCollection3D(Points,Numbers): Points and Numbers don't have the same length.");
        return;
    }
    doublePoints_ = points;
    pointNumbers_ = numbers;
    computeBoundingBox();
}

// The float storage decides as soon as it has a buffer; otherwise the double storage gives the
// count.
long PointCollection3D::NumberOfPoints() const {
    return floatPoints_.Pointer() ? floatPoints_.Length() : doublePoints_.Length();
}

// Reports when doubles have to be narrowed, since precision is lost, but delivers the points all
// the same.
ArrayOf<_Point3D> PointCollection3D::Points() const {
    if (floatPoints_.Length() == 0 && doublePoints_.Length() > 0)
        VQErrorMessage("PointCollection3D::Points", "Converting from double to float");
    return PointsDontComplain();
}

// Same result as Points without the report. The converted array is not kept, so each call on a
// double collection converts again.
ArrayOf<_Point3D> PointCollection3D::PointsDontComplain() const {
    if (floatPoints_.Length() == 0 && doublePoints_.Length() > 0) return ConvertFromDoublePoint3DArray(doublePoints_);
    return floatPoints_;
}

// Widening floats is reported too, since the doubles hold no more digits than the floats had. The
// result is not stored.
ArrayOf<_DoublePoint3D> PointCollection3D::DoublePoints() const {
    if (doublePoints_.Length() == 0 && floatPoints_.Length() > 0) {
        VQErrorMessage("PointCollection3D::Points", "Converting from float to double");
        return ConvertToDoublePoint3DArray(floatPoints_);
    }
    return doublePoints_;
}

// Without stored numbers the positions serve, counted from 0: four points give 0, 1, 2, 3. They
// are made for the caller only, so the collection stays unnumbered.
IntArray PointCollection3D::PointNumbers() const {
    if (HasPointNumbers()) return pointNumbers_;
    const long n = NumberOfPoints();
    if (n == 0) return IntArray();
    MutableIntArray a(n, 1, 1);
    for (long i = 0; i < n; ++i) a.Pointer()[i] = static_cast<int>(i);
    return a;
}

// Must run after the points are set, which is why the constructors call it last.
void PointCollection3D::computeBoundingBox() {
    boundingBox_ = HasDoublePoints() ? boxOf(doublePoints_) : boxOf(floatPoints_);
}

// Compares coordinates as floats and ignores point numbers. Doubles on the other side are
// converted by Points, with its report.
bool PointCollection3D::SamePointsAs(const PointCollection3D& other) const {
    const ArrayOf<_Point3D> theirs = other.Points();
    // A shared buffer settles the matter without a loop, even when it holds NaN.
    if (theirs.SharesBufferWith(floatPoints_)) return true;
    if (theirs.Length() != floatPoints_.Length()) return false;
    for (long i = 0; i < theirs.Length(); ++i) {
        const _Point3D &a = theirs.Pointer()[i], &b = floatPoints_.Pointer()[i];
        // Compares by value, so 0 and -0 match while NaN matches nothing, not even another NaN.
        if (!(a.x == b.x && a.y == b.y && a.z == b.z)) return false;
    }
    return true;
}

void PointCollection3D::Crop(const Box3D& box) {
    // When the box covers all the bounds there is nothing to cut, and the scan is skipped.
    if (contains(box, boundingBox_)) return;
    std::vector<long> kept;
    if (HasDoublePoints()) {
        for (long i = 0; i < doublePoints_.Length(); ++i)
            if (insideBox(doublePoints_.Pointer()[i], box)) kept.push_back(i);
    } else {
        // Bounds are rounded as the stored floats were. A coordinate of 0.1 is held as about
        // 0.100000001, which would fall outside an upper bound of 0.1 if that stayed a double.
        const Box3D rounded{static_cast<float>(box.xmin), static_cast<float>(box.xmax), static_cast<float>(box.ymin),
                            static_cast<float>(box.ymax), static_cast<float>(box.zmin), static_cast<float>(box.zmax), 0};
        for (long i = 0; i < floatPoints_.Length(); ++i)
            if (insideBox(floatPoints_.Pointer()[i], rounded)) kept.push_back(i);
    }
    // If no point is dropped the collection is left as it is, serial number included, and gets no
    // generated point numbers.
    if (static_cast<long>(kept.size()) == NumberOfPoints()) return;
    *this = chosen(*this, kept);
}

// Equal serial numbers settle it at once. Otherwise both sides must agree in count, in kind of
// storage and in having numbers before any data is compared.
bool operator==(const PointCollection3D& a, const PointCollection3D& b) {
    if (a.SerialNumber() == b.SerialNumber()) return true;
    if (a.NumberOfPoints() != b.NumberOfPoints() || a.HasPointNumbers() != b.HasPointNumbers() ||
        a.HasDoublePoints() != b.HasDoublePoints() || a.HasFloatPoints() != b.HasFloatPoints())
        return false;
    const long n = a.NumberOfPoints();
    if (a.HasFloatPoints()) {
        // Compares bytes, 12 for each point of three floats. Unlike SamePointsAs, 0 and -0 differ
        // here, while NaNs with the same bits are equal.
        if (std::memcmp(a.StoredFloatPoints().Pointer(), b.StoredFloatPoints().Pointer(), 12 * static_cast<size_t>(n)))
            return false;
    } else if (a.HasDoublePoints()) {
        // The same comparison for three doubles, 24 bytes a point.
        if (std::memcmp(a.StoredDoublePoints().Pointer(), b.StoredDoublePoints().Pointer(),
                        24 * static_cast<size_t>(n)))
            return false;
    }
    // Both sides have numbers or neither has, as tested above, so looking at one is enough.
    return !a.HasPointNumbers() || a.StoredPointNumbers() == b.StoredPointNumbers();
}

// Leaves its argument alone and returns it as it is when nothing is cut. The box is used as given
// for both precisions, without the rounding to float done by the member function.
PointCollection3D Crop(const PointCollection3D& c, const Box3D& box) {
    if (contains(box, c.GetBoundingBox())) return c;
    std::vector<long> kept;
    if (c.HasDoublePoints()) {
        for (long i = 0; i < c.StoredDoublePoints().Length(); ++i)
            if (insideBox(c.StoredDoublePoints().Pointer()[i], box)) kept.push_back(i);
    } else {
        for (long i = 0; i < c.StoredFloatPoints().Length(); ++i)
            if (insideBox(c.StoredFloatPoints().Pointer()[i], box)) kept.push_back(i);
    }
    if (static_cast<long>(kept.size()) == c.NumberOfPoints()) return c;
    return chosen(c, kept);
}

// Any numbers the collection had are replaced. The count must match the points, or the constructor
// reports it and the result is empty.
PointCollection3D AddPointNumbers(const PointCollection3D& c, const IntArray& numbers) {
    if (c.HasDoublePoints()) return PointCollection3D(c.StoredDoublePoints(), numbers);
    return PointCollection3D(c.Points(), numbers);
}

// Rebuilds from the stored points alone, in their own precision, so the box is computed again.
PointCollection3D RemovePointNumbers(const PointCollection3D& c) {
    if (c.HasDoublePoints()) return PointCollection3D(c.StoredDoublePoints());
    return PointCollection3D(c.StoredFloatPoints());
}

// Takes every stride-th point: start 1 and stride 3 on 8 points keep 1, 4 and 7. The result
// carries the numbers of those points, or their old positions if there were none.
PointCollection3D Sparsify(const PointCollection3D& c, int start, int stride) {
    const long N = c.NumberOfPoints();
    if (start < 0) start = 0;
    // A stride of 0 or less would keep the loop below from ending, so it gives an empty
    // collection, as does a start past the last point.
    if (start >= N || stride <= 0) return PointCollection3D();
    std::vector<long> which;
    for (long i = start; i < N; i += stride) which.push_back(i);
    return chosen(c, which);
}

// If one side has no storage the other is returned unchanged, with its precision and numbers.
// Otherwise the result is in floats and has no point numbers.
PointCollection3D Combine(const PointCollection3D& a, const PointCollection3D& b) {
    if (!a.HasPointStorage()) return b;
    if (!b.HasPointStorage()) return a;
    const ArrayOf<_Point3D> pa = a.Points(), pb = b.Points();
    ArrayOf<_Point3D> both(pa.Length() + pb.Length());
    std::copy_n(pa.Pointer(), pa.Length(), both.Pointer());
    // The points of b follow those of a, so entry j of b ends up at the length of a plus j.
    std::copy_n(pb.Pointer(), pb.Length(), both.Pointer() + pa.Length());
    return PointCollection3D(both);
}

namespace {
template <class P>
ArrayOf<P> scaleAndShift(const ArrayOf<P>& points, _Point3D shift, double sx, double sy, double sz) {
    // The identity map returns the input array, with no new array and no arithmetic.
    if (sx == 1 && sy == 1 && sz == 1 && shift.x == 0 && shift.y == 0 && shift.z == 0) return points;
    ArrayOf<P> out(points.Length());
    using R = decltype(P{}.x);
    for (long i = 0; i < points.Length(); ++i) {
        const P& p = points.Pointer()[i];
        // Scales first, then shifts, in double arithmetic: 2 with scale 3 and shift 1 gives 7.
        // Only the result is cast to the type of the points.
        out.Pointer()[i] = P{static_cast<R>(p.x * sx + shift.x), static_cast<R>(p.y * sy + shift.y),
                             static_cast<R>(p.z * sz + shift.z)};
    }
    return out;
}
}  // namespace

// The template is local to this source file; these two overloads offer it to callers for each
// precision.
ArrayOf<_Point3D> ScaleAndShiftPoints(const ArrayOf<_Point3D>& points, _Point3D shift, double sx, double sy, double sz) {
    return scaleAndShift(points, shift, sx, sy, sz);
}

ArrayOf<_DoublePoint3D> ScaleAndShiftPoints(const ArrayOf<_DoublePoint3D>& points, _Point3D shift, double sx,
                                            double sy, double sz) {
    return scaleAndShift(points, shift, sx, sy, sz);
}

PointCollection3D ScaleAndShift(const PointCollection3D& c, _Point3D shift, double sx, double sy, double sz) {
    if (c.HasDoublePoints()) {
        auto points = ScaleAndShiftPoints(c.StoredDoublePoints(), shift, sx, sy, sz);
        // The numbered constructor insists on equal lengths, so it is used only when there are
        // numbers to pass on. Building anew also recomputes the box, which keeps minimum below
        // maximum when a scale is negative.
        return c.HasPointNumbers() ? PointCollection3D(points, c.StoredPointNumbers()) : PointCollection3D(points);
    }
    auto points = ScaleAndShiftPoints(c.StoredFloatPoints(), shift, sx, sy, sz);
    return c.HasPointNumbers() ? PointCollection3D(points, c.StoredPointNumbers()) : PointCollection3D(points);
}

// Transforms the points and lets the constructor compute the box from them, so the bounds fit the
// moved points. Precision and numbers are kept as in ScaleAndShift.
PointCollection3D Transform(const PointCollection3D& c, const Transform3D& transform) {
    if (c.HasDoublePoints()) {
        auto points = TransformArray(c.StoredDoublePoints(), transform);
        return c.HasPointNumbers() ? PointCollection3D(points, c.StoredPointNumbers()) : PointCollection3D(points);
    }
    auto points = TransformArray(c.StoredFloatPoints(), transform);
    return c.HasPointNumbers() ? PointCollection3D(points, c.StoredPointNumbers()) : PointCollection3D(points);
}

// Indices may come in any order and may repeat: from points numbered 10, 11, 12 the indices 2, 0,
// 2 give 12, 10, 12. The result is in floats and always carries numbers, taken from positions if
// the source had none.
PointCollection3D ExtractEntries(const PointCollection3D& c, const IntArray& indices) {
    const ArrayOf<_Point3D> points = c.Points();
    const IntArray numbers = c.PointNumbers();
    const long n = points.Length();
    ArrayOf<_Point3D> out(indices.Length());
    std::vector<int> outNumbers(static_cast<size_t>(indices.Length()));
    for (long i = 0; i < indices.Length(); ++i) {
        const int k = indices.Pointer()[i];
        // Tested before the point is read. One bad index discards the whole selection, so the
        // caller gets either all the entries or an empty collection.
        if (k < 0 || k >= n) {
            VQPutErrorMessage("ExtractEntries(PointCollection3D,IntArray) : Index out of bounds");
            return PointCollection3D();
        }
        out.Pointer()[i] = points.Pointer()[k];
        outNumbers[static_cast<size_t>(i)] = numbers(k);
    }
    return PointCollection3D(out, column(outNumbers));
}
