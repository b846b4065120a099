#pragma once
// A plane path: loops (open or closed polylines) over one shared point list.
//
// The loop table is a flat list of ints: for each loop a count c followed by
// c indices into the point list. A loop is closed when its first and last
// entries name points with exactly equal coordinates. Copies share both lists
// (reference-counted); no operation writes into a list once a path holds it,
// so a path is a value. Messages go to the message centre as serious ones.
//
// Two array layouts carry paths between expressions, files and commands:
// the loop form, 2 x N with a header column (0, count) before each loop's
// point columns, and the segment form, 4 x N with one column
// (x1, y1, x2, y2) per directed segment.
#include <atomic>

#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"

class Path2D {
public:
    Path2D();
    // Loop form (2 rows) or segment form (4 rows); any other array gives the
    // empty path (a message for a row count other than 0).
    explicit Path2D(const DoubleArray& array);
    // Takes both lists; with check nonzero only when ValidFormat accepts them.
    Path2D(const ArrayOf<_Point2D>& points, const ArrayOf<int>& connections, int check);
    Path2D(const Path2D& other);
    Path2D& operator=(const Path2D& other);
    ~Path2D() = default;

    // 1 when the loop table fits the point list, else 0 after a message.
    static int ValidFormat(const ArrayOf<_Point2D>& points, const ArrayOf<int>& connections);
    void InitializeFromMatlabForm(const DoubleArray& array);
    void InitializeFromSegmentForm(const DoubleArray& array);
    // Box of the points whose two coordinates are finite; sets HasNonFinite.
    void computeBoundingBox();

    const ArrayOf<_Point2D>& Points() const { return points_; }
    const ArrayOf<int>& Connections() const { return connections_; }
    long NumberOfPoints() const { return points_.Length(); }
    long ConnectionsLength() const { return connections_.Length(); }
    bool IsEmpty() const { return points_.Length() == 0; }
    const Box2D& BoundingBox() const { return boundingBox_; }
    bool HasNonFinite() const { return hasNonFinite_; }

    // The cropping box: the box the path has been cut to, which contains
    // every point and on whose edges the cut loops end.
    bool HasCroppingBox() const { return hasCroppingBox_ != 0; }
    // The stored box; a message when none is recorded.
    Box2D GetCroppingBox() const;
    // Records the box; refused (with a message) when it does not contain the path.
    void SetCroppingBox(Box2D box);
    // Cuts the path in place to the box.
    void Crop(Box2D box);

    Path2D Standardize() const;
    DoubleArray Segments() const;

    double Length() const;
    long NumberOfLoops() const;
    int IsClosed() const;
    int OnlyEndsAtBoundaries() const;
    _Point2D PointAtLength(double s, int snap) const;
    void PointAndNormal(double s, _Point2D& point, _Vector2D& normal) const;
    _Point2D ClosestPoint(_Point2D p, int vertexOnly) const;
    double Area() const;

private:
    // Replaces both lists and recomputes the box (the length becomes unknown).
    void TakeLists(const ArrayOf<_Point2D>& points, const ArrayOf<int>& connections);
    void MakeEmpty();
    // Brings s into [0, length]; false when it is not finite.
    static bool WrapLength(double& s, double length);
    // The segment of the walk that holds arc length s: its ends and the
    // parameter along it; false when no segment does.
    bool FindSegmentAt(double s, _Point2D& start, _Point2D& end, double& t) const;

    ArrayOf<_Point2D> points_;
    ArrayOf<int> connections_;
    int hasCroppingBox_ = 0;
    // Written once by the first Length() of any thread; racing threads store the same value.
    mutable std::atomic<double> cachedLength_{-1.0};
    Box2D croppingBox_;
    Box2D boundingBox_;
    bool hasNonFinite_ = false;
};

// The loop form of the path.
DoubleArray MatlabFormat(const Path2D& path);
// Path2D(array) for a 2-row array with data, else the empty path.
Path2D CreatePath2DFromLoopArray(DoubleArray& array);
