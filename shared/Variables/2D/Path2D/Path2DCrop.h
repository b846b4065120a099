#pragma once
// Cutting a path to a box (closed: a point on an edge is inside). The pieces
// of a cut path end exactly on the box's edges, which closing them along the
// box relies on.
#include "shared/Variables/2D/Path2D/Path2D.h"

// The first point where the segment p -> q meets an edge of the box: the
// coordinate on the crossed edge is exactly the box's value and the other
// one never leaves the box. (+inf, +inf) for a non-finite end; p (after a
// message) when no edge is crossed. The second form also gives the
// parameter t along the segment (+inf and 2 in those cases).
_Point2D SegmentBoxIntersection(const _Point2D& p, const _Point2D& q, const Box2D& box);
_Point2D SegmentBoxIntersection(const _Point2D& p, const _Point2D& q, const Box2D& box, double& t);

// What a segment is to a box: 1 both ends inside, 2 nothing to keep,
// 3 leaving (p inside), 4 entering (q inside), 5 crossing. The checking
// form treats non-finite ends as outside and counts a crossing only through
// the inside of an edge; the other form is for paths known to be finite.
enum : int { kSegmentInside = 1, kSegmentOutside = 2, kSegmentLeaving = 3, kSegmentEntering = 4, kSegmentCrossing = 5 };
int CalculateTypeOfSegment(const _Point2D& p, const _Point2D& q, double xmin, double xmax, double ymin, double ymax);
int CalculateTypeOfSegmentNoInfCheck(const _Point2D& p, const _Point2D& q, double xmin, double xmax, double ymin,
                                     double ymax);

// 1 when the loop table fits the point list, else 0 after a message.
int ConnectionsAndPointsAreValid(const ArrayOf<int>& connections, const ArrayOf<_Point2D>& points);

// A copy of the path (sharing its lists) cut with Path2D::Crop.
Path2D Crop(const Path2D& path, const Box2D& box);
