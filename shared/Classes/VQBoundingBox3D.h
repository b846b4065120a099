#pragma once
// A 3D box that also says whether it could be found: valid, empty or not
// found, as VQBoundingRange.
#include "shared/Classes/Box2D.h"
#include "shared/Classes/VQBoundingBox2D.h"

struct VQBoundingBox3D {
    double xmin, xmax;
    double ymin, ymax;
    double zmin, zmax;
    bool isEmpty;
    bool couldBeFound;
};

VQBoundingBox3D VQBoundingBox3DCreate(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
VQBoundingBox3D VQBoundingBox3DCreateAllowInf(double xmin, double xmax, double ymin, double ymax, double zmin,
                                              double zmax);
VQBoundingBox3D VQBoundingBox3DCreateEmpty();
VQBoundingBox3D VQBoundingBox3DCreateInvalid();
// The box's six bounds, infinities allowed; its empty mark is ignored.
VQBoundingBox3D VQBoundingBox3DFromBox(const Box3D& box);
// One axis from the arguments, the other two unbounded; no checks.
VQBoundingBox3D VQBoundingBox3D_X(double xmin, double xmax);
VQBoundingBox3D VQBoundingBox3D_Y(double ymin, double ymax);
VQBoundingBox3D VQBoundingBox3D_Z(double zmin, double zmax);
// Two axes from the arguments (checked), the third unbounded.
VQBoundingBox3D VQBoundingBox3D_XY(double xmin, double xmax, double ymin, double ymax);
VQBoundingBox3D VQBoundingBox3D_XZ(double xmin, double xmax, double zmin, double zmax);
VQBoundingBox3D VQBoundingBox3D_YZ(double ymin, double ymax, double zmin, double zmax);

bool VQBoundingBox3DCheckValidity(const VQBoundingBox3D& box);
VQBoundingBox3D VQBoundingBox3DIntersection(const VQBoundingBox3D& A, const VQBoundingBox3D& B);
VQBoundingBox3D VQBoundingBox3DUnion(const VQBoundingBox3D& A, const VQBoundingBox3D& B);
VQBoundingBox3D VQBoundingBox3DAddBoxes(const VQBoundingBox3D& A, const VQBoundingBox3D& B);
bool VQBoundingBox3DEqual(const VQBoundingBox3D& A, const VQBoundingBox3D& B);
// Whether A contains B (inclusive, flags not consulted).
bool VQBoundingBox3DContains(const VQBoundingBox3D& A, const VQBoundingBox3D& B);
VQBoundingBox3D VQBoundingBox3DSlightlyBigger(const VQBoundingBox3D& box);
