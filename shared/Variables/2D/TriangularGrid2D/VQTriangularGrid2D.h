#pragma once
// An unstructured triangulation of the plane: N points and, for each of M
// triangles, the indices of its three corners (a 3 x M array). Side k of
// triangle t joins its corners k and k+1 (mod 3) and has the side index
// 3t + k.
//
// A value type: copies share the arrays and one side record holding what
// costs a pass over all triangles (outline, wire frame, neighbours), so a
// copy never computes them again. The record's lock is held across each
// lazy computation. Operations that change the data return new grids with a
// fresh serial number and a fresh record.
#include <cstdint>
#include <vector>

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Arrays/Storage/VQLock.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQPointer.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/Transform2D/Transform2D.h"

// What the copies of one grid compute once and share; every field is read
// and written with the lock held.
struct VQTriangularGrid2DExtra {
    VQLock lock;
    bool domainPathComputed = false;
    Path2D domainPath;
    Path2D wireFrame;
    IntArray nextTriangles;
};

class VQTriangularGrid2D {
public:
    VQTriangularGrid2D();
    // Refuses (with a message, leaving the empty grid) connections that are
    // not 3 x M or that point outside the point list.
    VQTriangularGrid2D(const ArrayOf<_Point2D>& points, const IntArray& connections);
    // The box and flag as given (a data file holds them).
    VQTriangularGrid2D(const ArrayOf<_Point2D>& points, const IntArray& connections, Box2D box, bool hasNonFinite);

    int64_t serial() const { return serial_; }
    const ArrayOf<_Point2D>& points() const { return points_; }
    const IntArray& connections() const { return connections_; }
    const Box2D& boundingBox() const { return box_; }
    bool hasNonFinite() const { return hasNonFinite_; }
    long NumberOfPoints() const { return points_.Length(); }
    long NumberOfTriangles() const { return connections_.m() == 3 ? connections_.n() : 0; }
    // Corner k (0..2) of triangle t.
    int Corner(long t, int k) const { return connections_.Pointer()[3 * t + k]; }

    void computeBoundingBox();
    // N entries with at most one column; else a message and the old numbers stay.
    void SetPointNumbers(const IntArray& numbers);
    bool HasPointNumbers() const { return pointNumbers_.NotEmpty(); }
    // The explicit numbers, else 0 .. N-1.
    IntArray PointNumbers() const;

    // 3 x M: the side index the same side has in the neighbouring triangle, or -1.
    IntArray NextTriangles() const;
    void SetNextTriangles(const IntArray& next);
    bool NextTrianglesDefined() const;
    // The outline of the covered area: the sides of one triangle only, each
    // against its triangle's corner order, joined into loops.
    Path2D DomainPath() const;
    void ComputeDomainPath() const { (void)DomainPath(); }
    void SetDomainPath(const Path2D& path);
    bool DomainPathDefinied() const;
    Path2D ComputeDomainPathFromGrid() const;
    // Every edge once, as a two-point piece on the grid's point list.
    Path2D WireFrame() const;

    // A triangle that holds p (with a small tolerance), start first; -1 for none.
    int FindTriangleContainingPoint(_Point2D p, int start) const;
    // The same, trying start's neighbours before the full scan.
    int FindTriangleContainingPoint(_Point2D p, int start, const IntArray& next) const;
    bool Contains(long t, _Point2D p) const;

private:
    bool CheckAndTake(const ArrayOf<_Point2D>& points, const IntArray& connections);

    int64_t serial_ = 0;
    IntArray connections_;
    ArrayOf<_Point2D> points_;
    Box2D box_ = CreateEmptyBox2D();
    bool hasNonFinite_ = false;
    IntArray pointNumbers_;
    VQPointer<VQTriangularGrid2DExtra> extra_;
};

// The triangles marked in keep (one entry per triangle), with the points
// they use renumbered in order; numbers gets each kept point's input index.
// The grid itself (numbers untouched) when no point is dropped.
VQTriangularGrid2D KeepTriangles(const VQTriangularGrid2D& grid, const std::vector<char>& keep,
                                 MutableIntArray& numbers);
// The finite points only; numbers gets the kept points' input indices
// (empty when nothing was removed).
VQTriangularGrid2D RemoveNaNAndInfPoints(const VQTriangularGrid2D& grid, MutableIntArray& numbers);
// The triangles whose corners are all wanted (which(k) >= 0), their points
// renumbered in order; the grid itself when every point stays.
VQTriangularGrid2D ExtractOnlySpecificPoints(const VQTriangularGrid2D& grid, const IntArray& which,
                                             MutableIntArray& numbers);
VQTriangularGrid2D Region(const VQTriangularGrid2D& grid, double xmin, double xmax, double ymin, double ymax,
                          MutableIntArray& numbers);
VQTriangularGrid2D Region(const VQTriangularGrid2D& grid, double xmin, double xmax, double ymin, double ymax);
VQTriangularGrid2D Region(const VQTriangularGrid2D& grid, Box2D box, MutableIntArray& numbers);
VQTriangularGrid2D Crop(const VQTriangularGrid2D& grid, Box2D box);
VQTriangularGrid2D Transform(const VQTriangularGrid2D& grid, const _Transform2D& T);
VQTriangularGrid2D ScaleAndShift(const VQTriangularGrid2D& grid, _Point2D shift, double scaleX, double scaleY);
// x and y swapped; point numbers are not carried.
VQTriangularGrid2D Transpose(const VQTriangularGrid2D& grid);
// Same serial, or equal point lists and connections.
bool operator==(const VQTriangularGrid2D& a, const VQTriangularGrid2D& b);
inline bool operator!=(const VQTriangularGrid2D& a, const VQTriangularGrid2D& b) { return !(a == b); }
