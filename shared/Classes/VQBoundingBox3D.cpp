/*
 * Three-axis counterpart of the two-axis boxes, with the same valid, empty and not-found states.
 * Creation either checks its arguments and reports problems to the message centre, or, for the
 * single-axis forms, fills in bounds directly. Intersection, union and sum look at the flags
 * first, not-found before empty, and only then work on the bounds axis by axis. They build their
 * results with make(), so the creation checks do not run again.
 */
#include "shared/Classes/VQBoundingBox3D.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "shared/Classes/VQBoundChecks.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using vqbounds::anyNaN;
using vqbounds::anyNonFinite;
using vqbounds::unionBound;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const char* const kNonFinite = "Not allowing VQBoundingBox3D to contain NaN or Inf";

// Sets the two flags as opposites, so it can express valid and not found but not empty;
// VQBoundingBox3DCreateEmpty spells that state out.
VQBoundingBox3D make(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax, bool found) {
    return VQBoundingBox3D{xmin, xmax, ymin, ymax, zmin, zmax, !found, found};
}

// The checked two-axis forms: the named axes are (a0, a1) and (b0, b1).
VQBoundingBox3D twoAxes(VQBoundingBox3D box, double a0, double a1, double b0, double b1, const char* orderMessage) {
    // Only the named axes are checked. The third is infinite on purpose and would fail the same
    // test.
    if (anyNonFinite({a0, a1, b0, b1})) {
        VQMessageCenter::seriousErrorMessage(kNonFinite);
        return VQBoundingBox3DCreateInvalid();
    }
    // The box arrives by value, already assembled as valid, so only its flags change. XZ with x in
    // [0, 1] and z from 5 to 2 keeps those numbers, and y unbounded, but is marked not found.
    if (a0 > a1 || b0 > b1) {
        VQMessageCenter::seriousErrorMessage(orderMessage);
        box.isEmpty = true;
        box.couldBeFound = false;
    }
    return box;
}

}  // namespace

VQBoundingBox3D VQBoundingBox3DCreate(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
    if (anyNonFinite({xmin, xmax, ymin, ymax, zmin, zmax})) {
        VQMessageCenter::seriousErrorMessage(kNonFinite);
        return VQBoundingBox3DCreateInvalid();
    }
    // Runs after the finite check, so the comparisons never see NaN. One reversed axis is enough
    // to mark the whole box not found, with all six bounds kept.
    if (xmin > xmax || ymin > ymax || zmin > zmax) {
        VQMessageCenter::seriousErrorMessage("Bounding box creation: xmin>xmax or ymin>ymax or zmin>zmax.");
        return make(xmin, xmax, ymin, ymax, zmin, zmax, false);
    }
    return make(xmin, xmax, ymin, ymax, zmin, zmax, true);
}

VQBoundingBox3D VQBoundingBox3DCreateAllowInf(double xmin, double xmax, double ymin, double ymax, double zmin,
                                              double zmax) {
    // Infinities pass, but NaN has to be stopped before the order test, where its comparisons
    // would be false and let it through. Problems go to addMessage here, not to
    // seriousErrorMessage as in VQBoundingBox3DCreate.
    if (anyNaN({xmin, xmax, ymin, ymax, zmin, zmax})) {
        VQMessageCenter::addMessage("Not allowing VQBoundingBox3D to contain NaN");
        return VQBoundingBox3DCreateInvalid();
    }
    if (xmin > xmax || ymin > ymax || zmin > zmax) {
        VQMessageCenter::addMessage("Bounding box creation: xmin>xmax or ymin>ymax.");
        return make(xmin, xmax, ymin, ymax, zmin, zmax, false);
    }
    return make(xmin, xmax, ymin, ymax, zmin, zmax, true);
}

// Found but empty: unions pass over it, and an intersection with a found box stays empty.
VQBoundingBox3D VQBoundingBox3DCreateEmpty() { return VQBoundingBox3D{0, 0, 0, 0, 0, 0, true, true}; }

// Not found: an intersection or a sum with it is not found either, while a union returns the other
// box.
VQBoundingBox3D VQBoundingBox3DCreateInvalid() { return VQBoundingBox3D{0, 0, 0, 0, 0, 0, true, false}; }

VQBoundingBox3D VQBoundingBox3DFromBox(const Box3D& b) {
    return VQBoundingBox3DCreateAllowInf(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
}

// The single-axis boxes can be merged by union, because infinite bounds give way: x in [0, 1], y
// in [2, 3] and z in [4, 5] combine to the finite box with just those bounds.
VQBoundingBox3D VQBoundingBox3D_X(double xmin, double xmax) { return make(xmin, xmax, -kInf, kInf, -kInf, kInf, true); }
VQBoundingBox3D VQBoundingBox3D_Y(double ymin, double ymax) { return make(-kInf, kInf, ymin, ymax, -kInf, kInf, true); }
VQBoundingBox3D VQBoundingBox3D_Z(double zmin, double zmax) { return make(-kInf, kInf, -kInf, kInf, zmin, zmax, true); }

VQBoundingBox3D VQBoundingBox3D_XY(double xmin, double xmax, double ymin, double ymax) {
    return twoAxes(make(xmin, xmax, ymin, ymax, -kInf, kInf, true), xmin, xmax, ymin, ymax,
                   "Bounding box creation: xmin>xmax or ymin>ymax.");
}

VQBoundingBox3D VQBoundingBox3D_XZ(double xmin, double xmax, double zmin, double zmax) {
    return twoAxes(make(xmin, xmax, -kInf, kInf, zmin, zmax, true), xmin, xmax, zmin, zmax,
                   "Bounding box creation: xmin>xmax or zmin>zax.");
}

VQBoundingBox3D VQBoundingBox3D_YZ(double ymin, double ymax, double zmin, double zmax) {
    return twoAxes(make(-kInf, kInf, ymin, ymax, zmin, zmax, true), ymin, ymax, zmin, zmax,
                   "Bounding box creation: ymin>ymax or zmin>zmax.");
}

bool VQBoundingBox3DCheckValidity(const VQBoundingBox3D& b) {
    // The explicit NaN test names the rule, though a NaN bound would also fail the comparisons
    // after it.
    return !anyNaN({b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax}) && b.xmin <= b.xmax && b.ymin <= b.ymax &&
           b.zmin <= b.zmax;
}

VQBoundingBox3D VQBoundingBox3DIntersection(const VQBoundingBox3D& A, const VQBoundingBox3D& B) {
    if (!A.couldBeFound || !B.couldBeFound) return VQBoundingBox3DCreateInvalid();
    if (A.isEmpty || B.isEmpty) return VQBoundingBox3DCreateEmpty();
    // The lower bound of an overlap is the larger of the two, and its upper bound the smaller.
    auto lower = [](double a, double b) { return b < a ? a : b; };
    auto upper = [](double a, double b) { return a < b ? a : b; };
    VQBoundingBox3D r = make(lower(A.xmin, B.xmin), upper(A.xmax, B.xmax), lower(A.ymin, B.ymin),
                             upper(A.ymax, B.ymax), lower(A.zmin, B.zmin), upper(A.zmax, B.zmax), true);
    // One separated axis makes the whole intersection empty. Equality is allowed, so boxes sharing
    // a face, edge or corner give a valid box without volume.
    if (r.xmin > r.xmax || r.ymin > r.ymax || r.zmin > r.zmax) return VQBoundingBox3DCreateEmpty();
    return r;
}

VQBoundingBox3D VQBoundingBox3DUnion(const VQBoundingBox3D& A, const VQBoundingBox3D& B) {
    // If neither box was found, B is returned and the result is still not found.
    if (!A.couldBeFound) return B;
    if (!B.couldBeFound) return A;
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    // Each bound is chosen on its own, so one result can mix bounds of A and B. It stays infinite
    // only where both boxes are.
    return make(unionBound(A.xmin, B.xmin, true), unionBound(A.xmax, B.xmax, false), unionBound(A.ymin, B.ymin, true),
                unionBound(A.ymax, B.ymax, false), unionBound(A.zmin, B.zmin, true), unionBound(A.zmax, B.zmax, false),
                true);
}

VQBoundingBox3D VQBoundingBox3DAddBoxes(const VQBoundingBox3D& A, const VQBoundingBox3D& B) {
    if (!A.couldBeFound || !B.couldBeFound) return VQBoundingBox3DCreateInvalid();
    // An empty box leaves the other unchanged instead of making the sum empty.
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    return make(A.xmin + B.xmin, A.xmax + B.xmax, A.ymin + B.ymin, A.ymax + B.ymax, A.zmin + B.zmin, A.zmax + B.zmax,
                true);
}

bool VQBoundingBox3DEqual(const VQBoundingBox3D& A, const VQBoundingBox3D& B) {
    if (!A.couldBeFound && !B.couldBeFound) return true;
    // Not-found boxes carry the empty mark too, so an empty box and a not-found one also compare
    // equal here.
    if (A.isEmpty && B.isEmpty) return true;
    return A.xmin == B.xmin && A.xmax == B.xmax && A.ymin == B.ymin && A.ymax == B.ymax && A.zmin == B.zmin &&
           A.zmax == B.zmax;
}

bool VQBoundingBox3DContains(const VQBoundingBox3D& A, const VQBoundingBox3D& B) {
    // A box contains itself, and any NaN bound makes the answer false.
    return B.xmin >= A.xmin && A.xmax >= B.xmax && B.ymin >= A.ymin && A.ymax >= B.ymax && B.zmin >= A.zmin &&
           A.zmax >= B.zmax;
}

VQBoundingBox3D VQBoundingBox3DSlightlyBigger(const VQBoundingBox3D& b) {
    // The margin is relative, so an axis of zero width does not grow. Going through the
    // infinity-tolerant creator lets unbounded axes pass, where the margin itself is infinite.
    double dx = (b.xmax - b.xmin) * 1e-5, dy = (b.ymax - b.ymin) * 1e-5, dz = (b.zmax - b.zmin) * 1e-5;
    return VQBoundingBox3DCreateAllowInf(b.xmin - dx, b.xmax + dx, b.ymin - dy, b.ymax + dy, b.zmin - dz, b.zmax + dz);
}
