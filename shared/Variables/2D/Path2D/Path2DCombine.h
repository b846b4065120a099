#pragma once
// Mapping, reversing, joining and separating paths, and the geometric
// questions of hit testing and snapping. Results are new paths; a result
// that keeps a list shares the input's list itself.
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/Transform2D/Transform2D.h"

// (x·sx + shift.x, y·sy + shift.y); the empty path when a scale is 0.
Path2D ScaleAndShift(const Path2D& path, _Point2D shift, double sx, double sy);
Path2D Transform(const Path2D& path, const _Transform2D& t);
// x and y swapped, in the points and in the cropping box.
Path2D Transpose(const Path2D& path);
// Every loop's points in reverse order.
Path2D Flip(const Path2D& path);
Path2D Combine(const Path2D& a, const Path2D& b);
Path2D CombinePaths(const ArrayOf<Path2D>& paths);
void SplitIntoOpenAndClosed(const Path2D& path, Path2D& open, Path2D& closed);
// Loop k (from 0) as a path of its own; the empty path when there is none.
Path2D ExtractSingleLoop(const Path2D& path, int k);

// Even-odd rule with a ray from the point towards +x: 1 inside, 0 outside.
int PointLiesInsidePath(const Path2D& path, const _Point2D& p);
// Whether some point or segment of the path comes nearer than d (the
// segment's line, for segments that overlap the square of half-width d).
bool PointLiesCloserThan(const Path2D& path, const _Point2D& p, double d);
// The arc length of the path's point closest to p (of a vertex with
// snapToPoint); -1 for a path without points.
double ClosestOffset(const Path2D& path, _Point2D p, int snapToPoint);
Path2D ComputeTangentsAndNormals(const Path2D& path);
// A closed ellipse of n points (3 to 100,000) from the starting angle.
Path2D CreatePath2DEllipse(double rx, double ry, double cx, double cy, int n, double start);
