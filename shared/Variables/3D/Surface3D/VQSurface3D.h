#pragma once
// A triangulated surface: a point collection, a 3 x T array of corner
// indices (one column per triangle; the corner order gives the
// orientation, the face normal being (P1 − P0) × (P2 − P0)) and one unit
// normal per point for shading. A value: copies share every array and the
// serial number; every operation that changes geometry builds a new surface.
#include <cstdint>
#include <vector>

#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Variables/3D/PointCollection3D/PointCollection3D.h"

class VQSurface3D {
public:
    VQSurface3D();
    // Validating: triangle shape, every corner index in [0, N), normal count.
    VQSurface3D(const IntArray& triangles, const ArrayOf<_Point3D>& points, const ArrayOf<_Vector3D>& normals);
    // Unchecked forms (normal count only) for callers that vouch for their
    // indices; the flag only selects the form.
    VQSurface3D(const IntArray& triangles, const ArrayOf<_Point3D>& points, const ArrayOf<_Vector3D>& normals, bool);
    VQSurface3D(const IntArray& triangles, const PointCollection3D& points, const ArrayOf<_Vector3D>& normals, bool);
    // Unchecked like the forms above, keeping the collection's precision,
    // numbers and serial number.
    VQSurface3D(const IntArray& triangles, const PointCollection3D& points, const ArrayOf<_Vector3D>& normals);
    // A 9 x T corner array (x1 y1 z1 x2 y2 z2 x3 y3 z3 per column); equal
    // corners become one point; non-finite columns are dropped.
    VQSurface3D(const FloatArray& cornerArray, int computeNormals);

    int64_t SerialNumber() const { return serialNumber_; }
    ArrayOf<_Point3D> Points() const { return points_.Points(); }
    ArrayOf<_Point3D> PointsDontComplain() const { return points_.PointsDontComplain(); }
    IntArray PointNumbers() const { return points_.PointNumbers(); }
    bool HasPointNumbers() const { return points_.HasPointNumbers(); }
    const PointCollection3D& PointCollection() const { return points_; }
    long NumberOfPoints() const { return points_.NumberOfPoints(); }
    long NumberOfTriangles() const { return triangles_.Length() / 3; }
    bool IsEmpty() const { return !points_.HasPointStorage(); }
    const IntArray& Triangles() const { return triangles_; }
    const ArrayOf<_Vector3D>& Normals() const { return normals_; }
    bool HasNonFinitePoints() const { return hasNonFinitePoints_; }
    const Box3D& BoundingBox() const { return boundingBox_; }
    int64_t MemoryUsed() const;

    void CalculateBoundingBox();
    void RecomputeNormals();
    VQSurface3D SurfaceWithNormals() const;
    void SetNormals(const ArrayOf<_Vector3D>& normals);
    void SetPointNumbers(const IntArray& numbers);

private:
    void Take(const IntArray& triangles, const PointCollection3D& points, const ArrayOf<_Vector3D>& normals);
    bool Validate(const IntArray& triangles, long pointCount, const ArrayOf<_Vector3D>& normals) const;

    int64_t serialNumber_;
    PointCollection3D points_;
    ArrayOf<_Vector3D> normals_;
    IntArray triangles_;
    bool hasNonFinitePoints_ = false;
    Box3D boundingBox_;
};

VQSurface3D Invert(const VQSurface3D& s);
bool operator==(const VQSurface3D& a, const VQSurface3D& b);
// Not the negation of ==: point numbers, precision and normals play no part.
bool operator!=(const VQSurface3D& a, const VQSurface3D& b);
bool SameSurface(const VQSurface3D& a, const VQSurface3D& b);
// The 3 x T triangles whose three corners lie in [0, pointCount); every other
// triangle is dropped and counted in one message naming `where`. For corner
// indices read from files, texts and archives, before an unchecked form sees them.
IntArray ValidTrianglesOnly(const IntArray& triangles, long pointCount, const char* where);
// The face normals (P1 − P0) × (P2 − P0) summed, as unit vectors, into the
// corners for which `wanted` is true (all when null), then normalised.
void AccumulateNormals(const VQSurface3D& s, const ArrayOf<_Point3D>& points, ArrayOf<_Vector3D>& normals,
                       const std::vector<char>* wanted);
