/*
 * Creates, combines and compares plain boxes passed by value, with no shared state. The
 * intersections and the union test the empty mark before they touch any bound, because an empty
 * box holds zeros that would otherwise count as a point at the origin.
 */
#include "shared/Classes/Box2D.h"

namespace {

// The lower bound of an intersection (the larger lower), the upper (the smaller upper).
double intersectLower(double a, double b) { return a < b ? b : a; }
double intersectUpper(double a, double b) { return a < b ? a : b; }

}  // namespace

Box2D CreateBox2D(double xmin, double xmax, double ymin, double ymax) { return Box2D{xmin, xmax, ymin, ymax, 0}; }

Box2D CreateEmptyBox2D() { return Box2D{0, 0, 0, 0, 1}; }

Box3D CreateBox3D(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
    return Box3D{xmin, xmax, ymin, ymax, zmin, zmax, 0};
}

Box3D CreateEmptyBox3D() { return Box3D{0, 0, 0, 0, 0, 0, 1}; }

Box2D CreateBox2DIntersection(const Box2D& A, const Box2D& B) {
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    // On x, 0..5 with 3..8 gives 3..5, while 0..5 with 7..9 gives 7..5; such a reversed range is
    // how disjoint boxes show up below.
    Box2D r{intersectLower(A.xmin, B.xmin), intersectUpper(A.xmax, B.xmax), intersectLower(A.ymin, B.ymin),
            intersectUpper(A.ymax, B.ymax), 0};
    // The test is strict, so boxes that only touch give a flat box that is not empty: 0..5 and
    // 5..9 give 5..5.
    if (r.xmax < r.xmin || r.ymax < r.ymin) return CreateEmptyBox2D();
    return r;
}

Box3D CreateBox3DIntersection(const Box3D& A, const Box3D& B) {
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    Box3D r{intersectLower(A.xmin, B.xmin), intersectUpper(A.xmax, B.xmax), intersectLower(A.ymin, B.ymin),
            intersectUpper(A.ymax, B.ymax), intersectLower(A.zmin, B.zmin), intersectUpper(A.zmax, B.zmax), 0};
    if (r.xmax < r.xmin || r.ymax < r.ymin || r.zmax < r.zmin) return CreateEmptyBox3D();
    return r;
}

// The result also covers the gap between separate boxes: 0..1 and 4..5 give 0..5.
Box3D CreateBox3DUnion(const Box3D& A, const Box3D& B) {
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    auto lower = [](double a, double b) { return a < b ? a : b; };
    auto upper = [](double a, double b) { return a < b ? b : a; };
    return Box3D{lower(A.xmin, B.xmin), upper(A.xmax, B.xmax), lower(A.ymin, B.ymin),
                 upper(A.ymax, B.ymax), lower(A.zmin, B.zmin), upper(A.zmax, B.zmax), 0};
}

bool Box2DAreEqual(const Box2D& A, const Box2D& B) {
    // Bounds are compared exactly, without a tolerance, and a NaN bound makes a box unequal even
    // to itself.
    return A.isEmpty == B.isEmpty && A.xmin == B.xmin && A.xmax == B.xmax && A.ymin == B.ymin && A.ymax == B.ymax;
}

bool Box3DAreEqual(const Box3D& A, const Box3D& B) {
    return A.isEmpty == B.isEmpty && A.xmin == B.xmin && A.xmax == B.xmax && A.ymin == B.ymin && A.ymax == B.ymax &&
           A.zmin == B.zmin && A.zmax == B.zmax;
}

bool Box2DContains(const Box2D& A, const Box2D& B) {
    return B.xmin >= A.xmin && A.xmax >= B.xmax && B.ymin >= A.ymin && A.ymax >= B.ymax;
}

bool Box3DContains(const Box3D& A, const Box3D& B) {
    return B.xmin >= A.xmin && A.xmax >= B.xmax && B.ymin >= A.ymin && A.ymax >= B.ymax && B.zmin >= A.zmin &&
           A.zmax >= B.zmax;
}
