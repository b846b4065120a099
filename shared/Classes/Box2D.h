#pragma once
// Plain axis-aligned boxes with an empty mark: the extents of paths, point
// collections and grids. No checks or ordering on creation.
#include <cstdint>

struct Box2D {
    double xmin, xmax;
    double ymin, ymax;
    int32_t isEmpty;  // 1: holds nothing (bounds 0)
};

struct Box3D {
    double xmin, xmax;
    double ymin, ymax;
    double zmin, zmax;
    int32_t isEmpty;
};

Box2D CreateBox2D(double xmin, double xmax, double ymin, double ymax);
Box2D CreateEmptyBox2D();
Box3D CreateBox3D(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
Box3D CreateEmptyBox3D();

// An empty operand gives the other one unchanged; disjoint boxes give the empty box.
Box2D CreateBox2DIntersection(const Box2D& A, const Box2D& B);
Box3D CreateBox3DIntersection(const Box3D& A, const Box3D& B);
Box3D CreateBox3DUnion(const Box3D& A, const Box3D& B);

bool Box2DAreEqual(const Box2D& A, const Box2D& B);
bool Box3DAreEqual(const Box3D& A, const Box3D& B);
// Whether A contains B (inclusive; the empty marks are not consulted).
bool Box2DContains(const Box2D& A, const Box2D& B);
bool Box3DContains(const Box3D& A, const Box3D& B);
