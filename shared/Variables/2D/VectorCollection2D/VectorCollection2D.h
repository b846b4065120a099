#pragma once
// A set of arrows: base points (a point collection, so each arrow may carry
// the number of its data row) and one direction per base point. A value:
// copies share storage; the largest direction length is computed once.
#include <atomic>

#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

class VectorCollection2D {
public:
    VectorCollection2D() = default;
    // Column i: base x, base y, direction x, direction y; another positive
    // row count is reported and gives an empty collection.
    explicit VectorCollection2D(const DoubleArray& array);
    // Base points and directions as 2 x N arrays (x in row 0, y in row 1);
    // two empty arrays give the empty collection, other shapes are reported.
    VectorCollection2D(const DoubleArray& points, const DoubleArray& directions);
    // Lists of different lengths are reported and give an empty collection.
    VectorCollection2D(const ArrayOf<_Point2D>& points, const ArrayOf<_Vector2D>& directions);
    VectorCollection2D(const ArrayOf<_Point2D>& points, const ArrayOf<_Vector2D>& directions, const IntArray& numbers);
    VectorCollection2D(const PointCollection2D& points, const ArrayOf<_Vector2D>& directions);
    VectorCollection2D(const VectorCollection2D& other);
    VectorCollection2D& operator=(const VectorCollection2D& other);

    const PointCollection2D& PointCollection() const { return points_; }
    const ArrayOf<_Vector2D>& Directions() const { return directions_; }
    long Length() const { return points_.Length(); }
    // The stored point numbers, or 0 … N−1.
    IntArray PointNumbers() const { return points_.PointNumbers(); }
    // The largest direction length (0 for none), cached in the collection.
    double MaximumLength() const;

private:
    PointCollection2D points_;
    ArrayOf<_Vector2D> directions_;
    mutable std::atomic<double> maximumLength_{-1.0};
};

// The arrows whose base point lies in the box (edges included, the bounds
// taken in single precision), with their numbers; the collection itself when
// its bounding box, or every base point, lies in the box.
VectorCollection2D Region(const VectorCollection2D& c, const Box2D& box);
VectorCollection2D Sparsify(const VectorCollection2D& c, int start, int stride);
// a's arrows then b's, without point numbers; the other one when one has none.
VectorCollection2D Combine(const VectorCollection2D& a, const VectorCollection2D& b);
// Base points mapped (the shift taken in single precision), directions
// multiplied by the scales; the collection itself for no change, an empty one
// for a zero scale.
VectorCollection2D ScaleAndShift(const VectorCollection2D& c, _Point2D shift, double scaleX, double scaleY);
// Base points through the affine part, directions through the linear part,
// its six entries taken in single precision; the perspective entries are not used.
VectorCollection2D Transform(const VectorCollection2D& c, const _Transform2D& t);
