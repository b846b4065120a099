#pragma once
// A set of space polylines: single-precision points grouped into loops by a
// connection array (per loop its entry count n >= 2 followed by n point
// indices), optional per-point tangents and normals, a lazily computed
// length, a bounding box and an optional cropping box.
//
// Two array forms carry paths through data files and raw dictionaries: the
// loop form, 3 x N with a header column (0, 0, n) before each loop's points,
// and the segment form, 6 x N with one directed segment per column, which is
// chained into loops. A value: copies share the arrays, and every operation
// that changes geometry builds new arrays.
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"

class Path3D {
public:
    Path3D();
    explicit Path3D(const DoubleArray& array);
    // 6 rows: segment form; 3 rows: loop form; another row count gives the
    // empty path (with a message when the array holds data).
    explicit Path3D(const FloatArray& array);
    Path3D(const ArrayOf<_Point3D>& points, const ArrayOf<int>& connections);
    Path3D(const ArrayOf<_Point3D>& points, const ArrayOf<_Vector3D>& tangents, const ArrayOf<_Vector3D>& normals,
           const ArrayOf<int>& connections);
    Path3D(const Path3D& other) = default;
    Path3D& operator=(const Path3D& other) = default;
    ~Path3D() = default;

    const ArrayOf<_Point3D>& Points() const { return points_; }
    const ArrayOf<int>& Connections() const { return connections_; }
    const ArrayOf<_Vector3D>& Tangents() const { return tangents_; }
    const ArrayOf<_Vector3D>& Normals() const { return normals_; }
    long NumberOfPoints() const { return points_.Length(); }
    long ConnectionsLength() const { return connections_.Length(); }
    bool IsEmpty() const { return points_.Length() == 0; }
    bool HasTangentsAndNormals() const { return tangents_.Length() > 0; }
    bool HasNonFinitePoints() const { return hasNonFinitePoints_; }
    bool HasCroppingBox() const { return croppingBoxSet_ != 0; }
    const Box3D& BoundingBox() const { return boundingBox_; }

    int NumberOfLoops() const;
    bool IsClosed() const;
    bool OnlyEndsAtBoundaries() const;
    double Length() const;
    // Wraps d into [0, L]. A path of zero (or non-finite) length, or one
    // without loops, answers its first point (the origin without points).
    _Point3D PointAtLength(double d, int snap) const;
    FloatArray GetPointArray() const;
    IntArray GetConnectionsArray() const;
    FloatArray Segments() const;

    // The stored box (a message when none is set).
    Box3D GetCroppingBox() const;
    // Records the box and crops when the path sticks out of it.
    void SetCroppingBox(Box3D box);
    // Cuts the path in place to the closed box.
    void Crop(Box3D box);

    void computeBoundingBox();

private:
    void InitializeFromFloatArray(const FloatArray& array);
    void InitializeFromMatlabForm(const FloatArray& array);
    void InitializeFromSegmentForm(const FloatArray& array);
    bool TakeIfLoopsValid(const ArrayOf<_Point3D>& points, const ArrayOf<int>& connections);
    double SegmentLength(int a, int b) const;

    ArrayOf<_Point3D> points_;
    ArrayOf<int> connections_;
    ArrayOf<_Vector3D> tangents_;
    ArrayOf<_Vector3D> normals_;
    int croppingBoxSet_ = 0;
    mutable double cachedLength_ = -1;
    bool hasNonFinitePoints_ = false;
    Box3D croppingBox_;
    Box3D boundingBox_;

    friend class Path3DCropper;
};

// The loop form: a header column (0, 0, n) before each loop's n points.
DoubleArray MatlabFormat(const Path3D& path);
// Full check of a connection array against a point array, with messages.
bool ConnectionsAndPointsAreValid(const ArrayOf<int>& connections, const ArrayOf<_Point3D>& points);
