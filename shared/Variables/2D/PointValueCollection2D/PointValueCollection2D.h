#pragma once
// A set of plane points, each carrying one double value. The points are a
// point collection (so each keeps its point number through crops and
// thinning) and the values a list in step with them. A value type: copies
// share the arrays, which are never written after the collection is built;
// operations return new collections and never change their input.
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

class PointValueCollection2D {
public:
    PointValueCollection2D();
    // Column i: x, y and value of point i. Another positive row count is
    // reported and gives the empty collection.
    explicit PointValueCollection2D(const DoubleArray& array);
    // The values must be one column of one value per point (reported otherwise:
    // the empty collection).
    PointValueCollection2D(const PointCollection2D& points, const DoubleArray& values);

    PointCollection2D PointCollection() const { return points_; }
    const PointCollection2D& Points() const { return points_; }
    const DoubleArray& Values() const { return values_; }
    long Length() const { return points_.Length(); }
    // Of the finite values; invalid when there is none.
    const VQBoundingRange& ValueRange() const { return range_; }
    void computeValueRange();

private:
    PointCollection2D points_;
    DoubleArray values_;
    VQBoundingRange range_;
};

// The points inside the box (edges included) with their values and numbers;
// the collection itself when its bounding box or every point lies inside.
PointValueCollection2D Crop(const PointValueCollection2D& c, const Box2D& box);
// Every stride-th point from start (at least 0); empty for stride < 1 or start >= N.
PointValueCollection2D Sparsify(const PointValueCollection2D& c, int start, int stride);
// a's points and values then b's, without point numbers; the other one when one has no points.
PointValueCollection2D Combine(const PointValueCollection2D& a, const PointValueCollection2D& b);
PointValueCollection2D ScaleAndShift(const PointValueCollection2D& c, _Point2D shift, double scaleX, double scaleY);
PointValueCollection2D Transform(const PointValueCollection2D& c, const _Transform2D& t);
PointValueCollection2D RemovePointNumbers(const PointValueCollection2D& c);
