#pragma once
// An unordered set of space points held in single or in double precision
// (one of the two), optionally with a point number per point that tells
// which point of a larger set it came from, and the box of its finite
// points. A value: copies share the arrays; every operation that changes
// points returns a new collection. The serial number identifies the
// content for caches and equality (fresh at every construction, kept by copies).
#include <cstdint>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"

struct Transform3D;

class PointCollection3D {
public:
    PointCollection3D();
    // 3 x N arrays, one column per point; another positive row count is reported.
    explicit PointCollection3D(const FloatArray& array);
    explicit PointCollection3D(const DoubleArray& array);
    explicit PointCollection3D(const ArrayOf<_Point3D>& points);
    explicit PointCollection3D(const ArrayOf<_DoublePoint3D>& points);
    // Takes the box as given, without computing or checking it.
    PointCollection3D(const ArrayOf<_Point3D>& points, const Box3D& box);
    // The numbers must hold one entry per point (else reported, and empty).
    PointCollection3D(const ArrayOf<_Point3D>& points, const IntArray& numbers);
    PointCollection3D(const ArrayOf<_DoublePoint3D>& points, const IntArray& numbers);

    int64_t SerialNumber() const { return serialNumber_; }
    long NumberOfPoints() const;
    bool HasFloatPoints() const { return floatPoints_.Length() > 0; }
    bool HasDoublePoints() const { return doublePoints_.Length() > 0; }
    bool HasPointStorage() const { return floatPoints_.Pointer() != nullptr || doublePoints_.Pointer() != nullptr; }
    bool HasPointNumbers() const { return pointNumbers_.Length() > 0; }
    const Box3D& GetBoundingBox() const { return boundingBox_; }
    const ArrayOf<_Point3D>& StoredFloatPoints() const { return floatPoints_; }
    const ArrayOf<_DoublePoint3D>& StoredDoublePoints() const { return doublePoints_; }
    const IntArray& StoredPointNumbers() const { return pointNumbers_; }

    // Single precision; a double collection is converted (and the conversion reported).
    ArrayOf<_Point3D> Points() const;
    ArrayOf<_Point3D> PointsDontComplain() const;
    // Double precision; a float collection is converted (and the conversion reported).
    ArrayOf<_DoublePoint3D> DoublePoints() const;
    // The stored numbers, or 0 … N−1.
    IntArray PointNumbers() const;
    void computeBoundingBox();
    bool SamePointsAs(const PointCollection3D& other) const;
    // In place: keeps the points in the box, numbering them by their former numbers.
    void Crop(const Box3D& box);

private:
    int64_t serialNumber_;
    ArrayOf<_Point3D> floatPoints_;
    ArrayOf<_DoublePoint3D> doublePoints_;
    IntArray pointNumbers_;
    Box3D boundingBox_;
};

bool operator==(const PointCollection3D& a, const PointCollection3D& b);
PointCollection3D Crop(const PointCollection3D& c, const Box3D& box);
PointCollection3D AddPointNumbers(const PointCollection3D& c, const IntArray& numbers);
PointCollection3D RemovePointNumbers(const PointCollection3D& c);
PointCollection3D Sparsify(const PointCollection3D& c, int start, int stride);
PointCollection3D Combine(const PointCollection3D& a, const PointCollection3D& b);
// p·s + shift per coordinate, computed in double precision (a zero scale
// collapses the axis onto the shift); the list itself for the identity.
ArrayOf<_Point3D> ScaleAndShiftPoints(const ArrayOf<_Point3D>& points, _Point3D shift, double sx, double sy, double sz);
ArrayOf<_DoublePoint3D> ScaleAndShiftPoints(const ArrayOf<_DoublePoint3D>& points, _Point3D shift, double sx,
                                            double sy, double sz);
PointCollection3D ScaleAndShift(const PointCollection3D& c, _Point3D shift, double sx, double sy, double sz);
PointCollection3D Transform(const PointCollection3D& c, const Transform3D& transform);
PointCollection3D ExtractEntries(const PointCollection3D& c, const IntArray& indices);
