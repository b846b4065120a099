#pragma once
// An ordered set of plane points that may carry, for each point, the number
// it had in the data it came from, so a point that survives cropping or
// thinning can be traced back to its row. A value: copies share the point
// and number storage; every operation returns a new value. The serial
// number identifies the content for caches (copies keep it).
//
// The points may also be read where their x and y lie, two arrays of
// doubles (a table's columns), with nothing copied: XInPlace and YInPlace
// give them, and the (x, y) pairs are made once, the first time Points()
// is asked for (copies share them).
#include <cstdint>
#include <memory>

#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Variables/2D/Transform2D/Transform2D.h"

class PointCollection2D {
public:
    PointCollection2D();
    // Point i = (A(0, i), A(1, i)); an array of another positive row count is
    // reported and gives an empty collection.
    explicit PointCollection2D(const DoubleArray& array);
    explicit PointCollection2D(const ArrayOf<_Point2D>& points);
    // The numbers must be one column of one int per point (reported otherwise, kept as given).
    PointCollection2D(const ArrayOf<_Point2D>& points, const IntArray& numbers);
    // Point i = (x[i], y[i]) for i < n, read in place; the owners keep the
    // arrays alive as long as the collection or a copy lives. The extent is
    // the arrays' when it is made: values changed in place later (a column
    // edited) call for a new collection.
    PointCollection2D(const double* x, const double* y, long n, std::shared_ptr<const void> xOwner,
                      std::shared_ptr<const void> yOwner);

    int64_t SerialNumber() const { return serial_; }
    // The points as (x, y) pairs (made now for points read in place).
    const ArrayOf<_Point2D>& Points() const { return inX_ ? joinedPoints() : points_; }
    // The arrays of points read in place; none otherwise.
    const double* XInPlace() const { return inX_; }
    const double* YInPlace() const { return inY_; }
    // f(pointAt), pointAt(i) the point i where the collection keeps it: its
    // pairs, or the arrays read in place, for which no pairs are made. The
    // storage is chosen once, so a loop over pointAt tests nothing per point.
    template <class F>
    decltype(auto) WithPointReader(F&& f) const {
        if (inX_) {
            const double *x = inX_, *y = inY_;
            return f([x, y](int64_t i) { return _Point2D{x[i], y[i]}; });
        }
        const _Point2D* pairs = points_.Pointer();
        return f([pairs](int64_t i) { return pairs[i]; });
    }
    // The storage of the x values (the first array read in place, or the pairs).
    const void* XStorage() const { return inX_ ? static_cast<const void*>(inX_) : points_.Pointer(); }
    long Length() const { return inX_ ? inLength_ : points_.Length(); }
    bool HasPointStorage() const { return inX_ || points_.Pointer() != nullptr; }
    bool HasPointNumbers() const { return numbers_.Length() > 0; }
    const IntArray& StoredPointNumbers() const { return numbers_; }
    // The stored numbers, or 0 … N−1.
    IntArray PointNumbers() const;
    // The box of the finite points (+inf, −inf, +inf, −inf when none is finite).
    const Box2D& BoundingBox() const { return box_; }
    bool HasNonFinite() const { return nonFinite_; }
    // x never goes down from a point to the next and no x is NaN (found with the box).
    bool XInOrder() const { return xInOrder_; }

private:
    void ComputeBoundingBox();
    const ArrayOf<_Point2D>& joinedPoints() const;

    // The owners of arrays read in place, and their points joined once.
    struct InPlace;
    int64_t serial_;
    ArrayOf<_Point2D> points_;
    const double* inX_ = nullptr;
    const double* inY_ = nullptr;
    long inLength_ = 0;
    std::shared_ptr<InPlace> inPlace_;
    IntArray numbers_;
    Box2D box_;
    bool nonFinite_ = false;
    bool xInOrder_ = true;
};

// Same serial number, or the same points byte for byte and the same numbers.
bool operator==(const PointCollection2D& a, const PointCollection2D& b);
// The points in the box (edges included), with their numbers; the
// collection itself when all of them are.
PointCollection2D Crop(const PointCollection2D& c, const Box2D& box);
// Every stride-th point from start (at least 0), with their numbers; empty
// for stride <= 0 or start >= N.
PointCollection2D Sparsify(const PointCollection2D& c, int start, int stride);
// a's points then b's, without numbers; the other one when one has no points.
PointCollection2D Combine(const PointCollection2D& a, const PointCollection2D& b);
PointCollection2D RemovePointNumbers(const PointCollection2D& c);
PointCollection2D ScaleAndShift(const PointCollection2D& c, _Point2D shift, double scaleX, double scaleY);
PointCollection2D Transform(const PointCollection2D& c, const _Transform2D& t);
// The points at the indices, with their numbers; empty (after a message) for a bad index.
PointCollection2D ExtractEntries(const PointCollection2D& c, const IntArray& indices);
