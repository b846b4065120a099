#pragma once
// Plain point and vector records, laid out exactly like one column of a
// 2 x N or 3 x N numeric array so that lists of them convert by block copies.

struct _Point2D {
    double x, y;
};

struct _Vector2D {
    double x, y;
};

struct _Point3D {
    float x, y, z;
};

struct _Vector3D {
    float x, y, z;
};

struct _DoublePoint3D {
    double x, y, z;
};

static_assert(sizeof(_Point2D) == 2 * sizeof(double));
static_assert(sizeof(_Point3D) == 3 * sizeof(float));
static_assert(sizeof(_DoublePoint3D) == 3 * sizeof(double));
