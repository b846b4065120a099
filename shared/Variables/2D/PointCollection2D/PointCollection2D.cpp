/*
 * Keeps plane points either as stored pairs or as two borrowed coordinate arrays, and derives new
 * collections from them. Each constructor that receives points measures them at once, so the box,
 * the non-finite flag and the x order are ready before any query. A non-null inX_ selects the
 * borrowed form throughout, and pairs for it are joined on first demand. Crop, Sparsify and
 * ExtractEntries differ only in which indices they choose; picked then copies points and numbers
 * together.
 */
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Classes/VQPairExtent.h"
#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"

namespace {

// One column of n rows; with n = 0 all dimensions are 0, so the collection built from it reports
// no numbers.
MutableIntArray numberColumn(long n) { return MutableIntArray(n, n > 0 ? 1 : 0, n > 0 ? 1 : 0); }

// The kept points with their numbers (the stored ones, else their indices).
template <class Keep>
PointCollection2D picked(const PointCollection2D& c, long count, Keep indexOf) {
    // indexOf must return valid indices, as nothing is checked here. Keeping indices 0 and 2 of
    // points numbered 10, 20, 30 gives numbers 10 and 30; without stored numbers it gives 0 and 2.
    // Repeated picking therefore still leads back to the first source.
    ArrayOf<_Point2D> points(count);
    MutableIntArray numbers = numberColumn(count);
    const bool stored = c.HasPointNumbers();
    const int32_t* from = stored ? c.StoredPointNumbers().Pointer() : nullptr;
    const _Point2D* p = c.Points().Pointer();
    for (long k = 0; k < count; ++k) {
        long i = indexOf(k);
        points.Pointer()[k] = p[i];
        numbers.Pointer()[k] = stored ? from[i] : static_cast<int32_t>(i);
    }
    return PointCollection2D(points, numbers);
}

}  // namespace

// Held through a shared_ptr because a once_flag cannot be copied and because copies of the
// collection must share one joined array. The owners are never read; they only keep the borrowed
// arrays alive.
struct PointCollection2D::InPlace {
    std::shared_ptr<const void> xOwner, yOwner;
    std::once_flag joining;
    ArrayOf<_Point2D> joined;
};

// The other constructors delegate here, so each newly built collection takes its own serial
// number, while the implicit copy carries the old one over.
PointCollection2D::PointCollection2D()
    : serial_(VariableCachingSerialNumber()), box_(CreateEmptyBox2D()) {}

PointCollection2D::PointCollection2D(const DoubleArray& array) : PointCollection2D() {
    if (array.m() == 0) return;
    if (array.m() != 2) {
        VQPutErrorMessage("PointCollection2D::PointCollection2D: Array needs to have 2 rows..");
        return;
    }
    const long n = array.n();
    ArrayOf<_Point2D> points(n);
    // The raw copy works because the two rows of one column lie next to each other, exactly as x
    // and y do in a _Point2D.
    if (n > 0) std::memcpy(static_cast<void*>(points.Pointer()), array.Pointer(), sizeof(_Point2D) * n);
    points_ = points;
    ComputeBoundingBox();
}

PointCollection2D::PointCollection2D(const ArrayOf<_Point2D>& points) : PointCollection2D() {
    points_ = points;
    // Without storage the empty box and the default flags stay in force.
    if (HasPointStorage()) ComputeBoundingBox();
}

PointCollection2D::PointCollection2D(const ArrayOf<_Point2D>& points, const IntArray& numbers)
    : PointCollection2D(points) {
    if (numbers.Length() != numbers.m() || numbers.Length() != points.Length())
        VQPutErrorMessage("PointCollection2D::PointCollection2D: Invalid point number list.");
    numbers_ = numbers;
}

PointCollection2D::PointCollection2D(const double* x, const double* y, long n, std::shared_ptr<const void> xOwner,
                                     std::shared_ptr<const void> yOwner)
    : PointCollection2D() {
    // Leaving inX_ null here keeps the collection in its pair form with no points, and inPlace_ is
    // set only together with inX_.
    if (n <= 0 || !x || !y) return;
    inX_ = x;
    inY_ = y;
    inLength_ = n;
    inPlace_ = std::make_shared<InPlace>();
    inPlace_->xOwner = std::move(xOwner);
    inPlace_->yOwner = std::move(yOwner);
    ComputeBoundingBox();
}

// Call only when inX_ is set, since inPlace_ is null otherwise. Threads asking at the same time
// wait for the one that joins, then all get the same array.
const ArrayOf<_Point2D>& PointCollection2D::joinedPoints() const {
    InPlace& p = *inPlace_;
    std::call_once(p.joining, [&p, x = inX_, y = inY_, n = inLength_] {
        ArrayOf<_Point2D> joined(n);
        _Point2D* to = joined.Pointer();
        QXRunChunks(n, QXChunkCountFor(n, 1 << 18), [&](int64_t begin, int64_t end, int) {
            // Each pair depends on its own index alone, so chunks can run in any order without
            // locking.
            for (int64_t i = begin; i < end; ++i) to[i] = {x[i], y[i]};
        });
        p.joined = joined;
    });
    return p.joined;
}

// Must run after the points or the borrowed arrays are set, as it reads whichever form is in use.
// The assertion guards the cast below, which walks the pairs as plain doubles.
void PointCollection2D::ComputeBoundingBox() {
    static_assert(sizeof(_Point2D) == 2 * sizeof(double), "points are stored as (x, y) pairs");
    const VQPairExtent e =
        inX_ ? VQExtentOfColumns(inX_, inY_, 0, inLength_)
             : VQExtentOfPairs(reinterpret_cast<const double*>(points_.Pointer()), 0, points_.Length());
    nonFinite_ = e.nonFinite;
    xInOrder_ = e.xInOrder;
    box_ = CreateBox2D(e.xmin, e.xmax, e.ymin, e.ymax);
}

IntArray PointCollection2D::PointNumbers() const {
    if (HasPointNumbers()) return numbers_;
    const long n = Length();
    if (n == 0) return IntArray();
    MutableIntArray numbers = numberColumn(n);
    for (long i = 0; i < n; ++i) numbers.Pointer()[i] = static_cast<int32_t>(i);
    return numbers;
}

bool operator==(const PointCollection2D& a, const PointCollection2D& b) {
    // Equal serial numbers settle the matter without touching the points.
    if (a.SerialNumber() == b.SerialNumber()) return true;
    if (a.Length() != b.Length() || a.HasPointNumbers() != b.HasPointNumbers()) return false;
    // A byte comparison makes NaNs of the same bits equal but 0.0 and -0.0 different. The length
    // test keeps null pointers away from memcmp.
    if (a.Length() > 0 &&
        std::memcmp(a.Points().Pointer(), b.Points().Pointer(), sizeof(_Point2D) * static_cast<size_t>(a.Length())) != 0)
        return false;
    if (!a.HasPointNumbers()) return true;
    return a.PointNumbers() == b.PointNumbers();
}

PointCollection2D Crop(const PointCollection2D& c, const Box2D& box) {
    const Box2D& b = c.BoundingBox();
    if (box.xmin <= b.xmin && b.xmax <= box.xmax && box.ymin <= b.ymin && b.ymax <= box.ymax) return c;
    const _Point2D* p = c.Points().Pointer();
    const long n = c.Length();
    auto inside = [&](const _Point2D& q) {
        return box.xmin <= q.x && q.x <= box.xmax && box.ymin <= q.y && q.y <= box.ymax;
    };
    std::vector<long> kept;
    kept.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        if (inside(p[i])) kept.push_back(i);
    // Returning c itself keeps its serial number, so caches stay valid; a real crop gets a new
    // one.
    if (static_cast<long>(kept.size()) == n) return c;
    return picked(c, static_cast<long>(kept.size()), [&](long k) { return kept[static_cast<size_t>(k)]; });
}

PointCollection2D Sparsify(const PointCollection2D& c, int start, int stride) {
    const long s = start > 0 ? start : 0, n = c.Length();
    // s >= n also covers an empty collection and keeps n - 1 - s from going negative in the count.
    if (stride <= 0 || s >= n) return PointCollection2D();
    // With 10 points, start 2 and stride 3 this is 7 / 3 + 1 = 3, for indices 2, 5 and 8.
    const long count = (n - 1 - s) / stride + 1;
    return picked(c, count, [&](long j) { return s + j * stride; });
}

// When one side has no storage the other comes back whole, with its numbers and serial number.
PointCollection2D Combine(const PointCollection2D& a, const PointCollection2D& b) {
    if (!a.HasPointStorage()) return b;
    if (!b.HasPointStorage()) return a;
    ArrayOf<_Point2D> points(a.Length() + b.Length());
    std::memcpy(static_cast<void*>(points.Pointer()), a.Points().Pointer(), sizeof(_Point2D) * a.Length());
    std::memcpy(static_cast<void*>(points.Pointer() + a.Length()), b.Points().Pointer(), sizeof(_Point2D) * b.Length());
    return PointCollection2D(points);
}

PointCollection2D RemovePointNumbers(const PointCollection2D& c) {
    if (!c.HasPointNumbers()) return c;
    return PointCollection2D(c.Points());
}

PointCollection2D ScaleAndShift(const PointCollection2D& c, _Point2D shift, double scaleX, double scaleY) {
    ArrayOf<_Point2D> points = ShiftScaleArray(c.Points(), shift, scaleX, scaleY);
    // Order and count are unchanged, so the numbers still fit. The choice is needed because an
    // empty number list would fail the length check in the two-argument constructor.
    return c.HasPointNumbers() ? PointCollection2D(points, c.StoredPointNumbers()) : PointCollection2D(points);
}

PointCollection2D Transform(const PointCollection2D& c, const _Transform2D& t) {
    ArrayOf<_Point2D> points = TransformArray(c.Points(), t);
    return c.HasPointNumbers() ? PointCollection2D(points, c.StoredPointNumbers()) : PointCollection2D(points);
}

PointCollection2D ExtractEntries(const PointCollection2D& c, const IntArray& indices) {
    const long K = indices.Length(), n = c.Length();
    const int32_t* index = indices.Pointer();
    // All indices are checked before any point is copied, so one bad index voids the whole result.
    // Order and repeats are kept: 2, 2, 0 gives point 2 twice, then point 0.
    for (long k = 0; k < K; ++k)
        if (index[k] < 0 || index[k] >= n) {
            VQPutErrorMessage("ExtractEntries(PointCollection2D,IntArray) : Index out of bounds");
            return PointCollection2D();
        }
    return picked(c, K, [&](long k) { return static_cast<long>(index[k]); });
}
