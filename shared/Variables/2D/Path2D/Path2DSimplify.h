#pragma once
// Making paths smaller without changing what is seen, and the opposite:
// dropping non-finite points, thinning the parts outside a box, dropping
// points whose omission moves the path by less than a tolerance, and
// splitting long segments. Every function returns a new path.
#include "shared/Variables/2D/Path2D/Path2D.h"

// The path without its points that have a NaN or infinite coordinate: each
// loop is cut there into runs of finite points; runs of one point are dropped.
Path2D RemoveNaNAndInfPoints(const Path2D& path);

// Thins the parts of the path outside the box: runs of points in one outer
// region (a corner or a band beside an edge) keep only what a segment
// crossing the box needs. allowRemoval drops loops wholly beyond one side;
// without it such loops become two points, put onto the box's edge with
// snapToCrop.
Path2D SimplifyOutside(Path2D path, const Box2D& box, bool allowRemoval, bool snapToCrop);
Path2D SimplifyOutside(const Path2D& path, const Box2D& box);
Path2D SimplifyOutside(const Path2D& path, const Box2D& box, bool allowRemoval);

// Drops points while the path moves by less than the tolerance. The
// four-argument form multiplies x differences by xScale and y differences by
// yScale before measuring, and drops a loop that stays within the tolerance
// of its first point (the other keeps it as two points).
Path2D SimplifyPathAllowingMovement(const Path2D& path, double error);
Path2D SimplifyPathAllowingMovement(const Path2D& path, double error, double xScale, double yScale);

// Splits every segment longer than the maximum into equal parts shorter than
// it. The empty path for a maximum of 0 or less; the path unchanged (after a
// message) when the result would pass 50,000 points.
Path2D WithMaximumLength(const Path2D& path, double maxLength);
