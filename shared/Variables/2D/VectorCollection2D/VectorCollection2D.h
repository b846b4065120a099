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
    // Lists of different lengths are reported and give an empty collection.
    VectorCollection2D(const ArrayOf<_Point2D>& points, const ArrayOf<_Vector2D>& directions);
    VectorCollection2D(const PointCollection2D& points, const ArrayOf<_Vector2D>& directions);
    VectorCollection2D(const VectorCollection2D& other);
    VectorCollection2D& operator=(const VectorCollection2D& other);

    const PointCollection2D& PointCollection() const { return points_; }
    const ArrayOf<_Vector2D>& Directions() const { return directions_; }
    long Length() const { return points_.Length(); }
    // The largest direction length (0 for none), cached in the collection.
    double MaximumLength() const;

private:
    PointCollection2D points_;
    ArrayOf<_Vector2D> directions_;
    mutable std::atomic<double> maximumLength_{-1.0};
};

// The arrows whose base point lies in the box (edges included), with their
// numbers; the collection itself when all of them do.
VectorCollection2D Region(const VectorCollection2D& c, const Box2D& box);
VectorCollection2D Sparsify(const VectorCollection2D& c, int start, int stride);
// Base points mapped, directions multiplied by the scales; the collection
// itself for no change, an empty one for a zero scale.
VectorCollection2D ScaleAndShift(const VectorCollection2D& c, _Point2D shift, double scaleX, double scaleY);
// Base points through the affine part, directions through the linear part.
VectorCollection2D Transform(const VectorCollection2D& c, const _Transform2D& t);
