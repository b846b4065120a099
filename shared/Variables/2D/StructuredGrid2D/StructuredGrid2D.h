#pragma once
// Where the values of a 2D field lie when the points are not on a uniform
// lattice: m x n points (i, j), each with its own x and y (single
// precision), optionally restricted to a domain by a byte mask (1 inside).
// Cell (i, j) is the quadrilateral (i, j), (i+1, j), (i+1, j+1), (i, j+1).
//
// X is stored m x 1 (column form) when x depends on i alone, else m x n; Y
// is 1 x n (row form) when y depends on j alone, else m x n. Every
// construction reduces to these forms, so a rectilinear grid costs m + n
// numbers. The index window records where the grid was cut from: point
// (i, j) is point (iMin + i iStride, jMin + j jStride) of its parent, whose
// rows are offsetStride long.
//
// A value type: copies share the arrays, nothing writes an array after it
// was handed to a grid, and every operation returns a new grid. The serial
// number identifies the content: a fresh one for each grid built from
// coordinates, carried by copies. Refusals are reported through
// VQPutErrorMessage and leave the empty grid.
#include <cstdint>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"

class StructuredGrid2D {
public:
    // No points, window (0, 0, 1, 1), offset stride 0, empty box.
    StructuredGrid2D() = default;
    // A uniform grid: column X = origin.x + i dx, row Y = origin.y + j dy.
    StructuredGrid2D(_Point2D origin, float dx, float dy, long m, long n);
    // The same restricted to a mask of exactly m x n x 1 (else empty, silently).
    StructuredGrid2D(_Point2D origin, float dx, float dy, long m, long n, const CharacterArray& mask);
    StructuredGrid2D(const FloatArray& X, const FloatArray& Y);
    // nonFinite: -1 when not known, else 0 or 1; an empty box is computed.
    StructuredGrid2D(const FloatArray& X, const FloatArray& Y, Box2D box, int nonFinite);
    StructuredGrid2D(const FloatArray& X, const FloatArray& Y, const CharacterArray& mask);
    // A given box is kept and the flag taken as nonFinite != 0 (-1 counts as set).
    StructuredGrid2D(const FloatArray& X, const FloatArray& Y, const CharacterArray& mask, Box2D box, int nonFinite);

    void CreateFrom(const FloatArray& X, const FloatArray& Y, Box2D box, int nonFinite);
    void CreateFrom(const FloatArray& X, const FloatArray& Y, const CharacterArray& mask, Box2D box, int nonFinite);
    // The box of the finite coordinates of the points in use; sets (never
    // clears) the non-finite flag when a coordinate is infinite or NaN.
    void ComputeBoundingBox();

    int64_t serial() const { return serial_; }
    const FloatArray& X() const { return X_; }
    const FloatArray& Y() const { return Y_; }
    const CharacterArray& mask() const { return mask_; }
    int64_t iMin() const { return iMin_; }
    int64_t jMin() const { return jMin_; }
    int64_t iStride() const { return iStride_; }
    int64_t jStride() const { return jStride_; }
    int64_t offsetStride() const { return offsetStride_; }
    const Box2D& bbox() const { return bbox_; }
    bool nonFinite() const { return nonFinite_; }

    long m() const { return X_.m(); }
    long n() const { return Y_.n(); }
    bool IsEmpty() const { return X_.IsEmpty() || Y_.IsEmpty(); }
    bool HasDomain() const { return X_.NotEmpty() && mask_.NotEmpty(); }
    bool XIsColumn() const { return X_.n() == 1; }
    bool YIsRow() const { return Y_.m() == 1; }
    // The coordinates of point (i, j) by the storage forms (bounds checked by the arrays).
    float x(long i, long j) const { return XIsColumn() ? X_(i) : X_(i, j); }
    float y(long i, long j) const { return YIsRow() ? Y_(j) : Y_(i, j); }
    bool InUse(long i, long j) const { return !HasDomain() || mask_(i + j * m()) != 0; }

    // x (y) of every point as m x n: the stored array when it has that shape.
    FloatArray FullXArray() const;
    FloatArray FullYArray() const;
    FloatArray FullXArrayCostIsOK() const { return FullXArray(); }
    FloatArray FullYArrayCostIsOK() const { return FullYArray(); }
    // The constant step of a strictly increasing column X (row Y), else 0.
    float XVectorUniform() const;
    float YVectorUniform() const;
    _Point2D operator()(long i, long j) const { return _Point2D{x(i, j), y(i, j)}; }
    void SetStrides(long iMin, long jMin, long iStride, long jStride, long offsetStride);
    // Mask bytes + 4 per stored coordinate + 72.
    long MemoryUsed() const;
    // The first cell (i, j) that holds p; (-1, -1) when none.
    _Point2D FindIndexOfCell(_Point2D p) const;

private:
    // Shares X and Y (reduced) and sets the offset stride; false after the
    // dimensions message when the sizes do not fit.
    bool TakeCoordinates(const FloatArray& X, const FloatArray& Y, const char* message);
    void MakeEmpty();

    int64_t serial_ = 0;
    FloatArray X_, Y_;
    CharacterArray mask_;
    int64_t iMin_ = 0, jMin_ = 0, iStride_ = 1, jStride_ = 1;
    int64_t offsetStride_ = 0;
    Box2D bbox_ = CreateEmptyBox2D();
    bool nonFinite_ = false;
};

// The coordinates in column (row) form when every row (column) is constant.
FloatArray ShrinkStructured2DXIfPossible(const FloatArray& X);
FloatArray ShrinkStructured2DYIfPossible(const FloatArray& Y);

// Same serial, or the same domain presence, masks and stored coordinates.
bool operator==(const StructuredGrid2D& a, const StructuredGrid2D& b);
inline bool operator!=(const StructuredGrid2D& a, const StructuredGrid2D& b) { return !(a == b); }
