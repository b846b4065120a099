#pragma once
// A 2D box that also says whether it could be found: valid, empty or not
// found, as VQBoundingRange. Creation reports NaN, infinities and reversed
// bounds to the message centre and answers a defined box.
#include "shared/Classes/VQBoundingRange.h"

struct VQBoundingBox2D {
    double xmin, xmax;
    double ymin, ymax;
    bool isEmpty;
    bool couldBeFound;
};

VQBoundingBox2D VQBoundingBox2DCreate(double xmin, double xmax, double ymin, double ymax);
VQBoundingBox2D VQBoundingBox2DCreateAllowInf(double xmin, double xmax, double ymin, double ymax);
VQBoundingBox2D VQBoundingBox2DCreateFromPoint(double x, double y);
VQBoundingBox2D VQBoundingBox2DCreateEmpty();
VQBoundingBox2D VQBoundingBox2DCreateInvalid();
// x from the arguments, y unbounded; no checks.
VQBoundingBox2D VQBoundingBox2D_X(double xmin, double xmax);
// y from the arguments, x unbounded.
VQBoundingBox2D VQBoundingBox2D_Y(double ymin, double ymax);

// No NaN bound and lower ≤ upper on both axes (flags not consulted).
bool VQBoundingBox2DCheckValidity(const VQBoundingBox2D& box);
VQBoundingBox2D VQBoundingBox2DIntersection(const VQBoundingBox2D& A, const VQBoundingBox2D& B);
// Whether the open interiors overlap (boxes that only touch do not).
bool VQBoundingBox2DNonZeroIntersection(const VQBoundingBox2D& A, const VQBoundingBox2D& B);
// Infinite bounds give way to the other box's bound.
VQBoundingBox2D VQBoundingBox2DUnion(const VQBoundingBox2D& A, const VQBoundingBox2D& B);
// The extent of all sums of a point of A and a point of B.
VQBoundingBox2D VQBoundingBox2DAddBoxes(const VQBoundingBox2D& A, const VQBoundingBox2D& B);
bool VQBoundingBox2DEqual(const VQBoundingBox2D& A, const VQBoundingBox2D& B);
bool VQBoundingBox2DContainsPoint(const VQBoundingBox2D& box, double x, double y);
// Each axis widened by 1e−5 of its width on both sides.
VQBoundingBox2D VQBoundingBox2DSlightlyBigger(const VQBoundingBox2D& box);
