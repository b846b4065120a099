/*
 * Builds two-axis bounding boxes and combines them, carrying along whether each box is usable. Two
 * flags encode three states: valid (not empty, found), empty (empty, found) and not found (empty,
 * not found). The checked creators report bad input and return a not-found box, and the combining
 * functions test couldBeFound before isEmpty because a not-found box has both marks. Combined
 * results are built directly with valid(), without passing the creation checks again.
 */
#include "shared/Classes/VQBoundingBox2D.h"

#include <cmath>
#include <limits>

#include "shared/Classes/VQBoundChecks.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using vqbounds::anyNaN;
using vqbounds::anyNonFinite;
using vqbounds::unionBound;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const char* const kOrder = "Bounding box creation: xmin>xmax or ymin>ymax.";

VQBoundingBox2D valid(double xmin, double xmax, double ymin, double ymax) {
    return VQBoundingBox2D{xmin, xmax, ymin, ymax, false, true};
}

// Not found, with the given bounds kept (after an order error).
VQBoundingBox2D notFoundKeeping(double xmin, double xmax, double ymin, double ymax) {
    return VQBoundingBox2D{xmin, xmax, ymin, ymax, true, false};
}

}  // namespace

VQBoundingBox2D VQBoundingBox2DCreate(double xmin, double xmax, double ymin, double ymax) {
    if (anyNonFinite({xmin, xmax, ymin, ymax})) {
        VQMessageCenter::seriousErrorMessage("Not allowing VQBoundingBox2D to contain NaN or Inf");
        return VQBoundingBox2DCreateInvalid();
    }
    // Equal bounds pass, so a box may have zero width or height. Reversed bounds stay readable in
    // the result, but its flags say not found.
    if (xmin > xmax || ymin > ymax) {
        VQMessageCenter::addMessage(kOrder);
        return notFoundKeeping(xmin, xmax, ymin, ymax);
    }
    return valid(xmin, xmax, ymin, ymax);
}

// Differs from VQBoundingBox2DCreate only in letting infinities through, which half-planes and
// strips need. NaN must be caught first, since the order comparisons below are false for it.
VQBoundingBox2D VQBoundingBox2DCreateAllowInf(double xmin, double xmax, double ymin, double ymax) {
    if (anyNaN({xmin, xmax, ymin, ymax})) {
        VQMessageCenter::seriousErrorMessage("Not allowing VQBoundingBox2D to contain NaN");
        return VQBoundingBox2DCreateInvalid();
    }
    if (xmin > xmax || ymin > ymax) {
        VQMessageCenter::addMessage(kOrder);
        return notFoundKeeping(xmin, xmax, ymin, ymax);
    }
    return valid(xmin, xmax, ymin, ymax);
}

VQBoundingBox2D VQBoundingBox2DCreateFromPoint(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        VQMessageCenter::seriousErrorMessage("Not allowing VQBoundingBox2D to contain NaN or Inf");
        return VQBoundingBox2DCreateInvalid();
    }
    return valid(x, x, y, y);
}

VQBoundingBox2D VQBoundingBox2DCreateEmpty() { return VQBoundingBox2D{0, 0, 0, 0, true, true}; }

VQBoundingBox2D VQBoundingBox2DCreateInvalid() { return VQBoundingBox2D{0, 0, 0, 0, true, false}; }

// The infinite y bounds would be refused by VQBoundingBox2DCreate, so the box is assembled
// directly.
VQBoundingBox2D VQBoundingBox2D_X(double xmin, double xmax) { return valid(xmin, xmax, -kInf, kInf); }

VQBoundingBox2D VQBoundingBox2D_Y(double ymin, double ymax) {
    if (std::isnan(ymin) || std::isnan(ymax)) {
        VQMessageCenter::seriousErrorMessage("Not allowing VQBoundingBox2D to contain a NaN");
        return VQBoundingBox2DCreateInvalid();
    }
    if (ymin > ymax) VQMessageCenter::addMessage("minY>maxY when calling BoundingBox2D_Y");
    return valid(-kInf, kInf, ymin, ymax);
}

bool VQBoundingBox2DCheckValidity(const VQBoundingBox2D& b) {
    return !anyNaN({b.xmin, b.xmax, b.ymin, b.ymax}) && b.xmin <= b.xmax && b.ymin <= b.ymax;
}

VQBoundingBox2D VQBoundingBox2DIntersection(const VQBoundingBox2D& A, const VQBoundingBox2D& B) {
    // A not-found operand outranks an empty one: the result is then not found, even if the other
    // box is empty.
    if (!A.couldBeFound || !B.couldBeFound) return VQBoundingBox2DCreateInvalid();
    if (A.isEmpty || B.isEmpty) return VQBoundingBox2DCreateEmpty();
    // The larger lower bound and the smaller upper bound: [0, 2] and [1, 3] give [1, 2].
    double xmin = B.xmin < A.xmin ? A.xmin : B.xmin, xmax = A.xmax < B.xmax ? A.xmax : B.xmax;
    double ymin = B.ymin < A.ymin ? A.ymin : B.ymin, ymax = A.ymax < B.ymax ? A.ymax : B.ymax;
    // Strict, so boxes that touch give a valid box of zero width: [0, 1] and [1, 2] give [1, 1].
    if (xmin > xmax || ymin > ymax) return VQBoundingBox2DCreateEmpty();
    return valid(xmin, xmax, ymin, ymax);
}

bool VQBoundingBox2DNonZeroIntersection(const VQBoundingBox2D& A, const VQBoundingBox2D& B) {
    if (!A.couldBeFound || !B.couldBeFound || A.isEmpty || B.isEmpty) return false;
    // Touching counts as separate here: for [0, 1] and [1, 2] the test 1 >= 1 holds. A point box
    // strictly inside the other box does count as overlapping.
    return !(B.xmin >= A.xmax || B.ymin >= A.ymax || A.xmin >= B.xmax || A.ymin >= B.ymax);
}

VQBoundingBox2D VQBoundingBox2DUnion(const VQBoundingBox2D& A, const VQBoundingBox2D& B) {
    // Unlike the intersection, a not-found or empty box is simply passed over in favour of the
    // other.
    if (!A.couldBeFound) return B;
    if (!B.couldBeFound) return A;
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    // The strip x in [0, 1] with y unbounded, merged with [2, 3] x [4, 5], gives [0, 3] x [4, 5].
    // A bound stays infinite only if it is infinite in both boxes.
    return valid(unionBound(A.xmin, B.xmin, true), unionBound(A.xmax, B.xmax, false), unionBound(A.ymin, B.ymin, true),
                 unionBound(A.ymax, B.ymax, false));
}

VQBoundingBox2D VQBoundingBox2DAddBoxes(const VQBoundingBox2D& A, const VQBoundingBox2D& B) {
    if (!A.couldBeFound || !B.couldBeFound) return VQBoundingBox2DCreateInvalid();
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    // Bounds add pairwise: [0, 1] and [2, 5] give [2, 6].
    return valid(A.xmin + B.xmin, A.xmax + B.xmax, A.ymin + B.ymin, A.ymax + B.ymax);
}

bool VQBoundingBox2DEqual(const VQBoundingBox2D& A, const VQBoundingBox2D& B) {
    // Bounds kept after an order error do not matter here: two not-found boxes are equal whatever
    // they hold.
    if (!A.couldBeFound && !B.couldBeFound) return true;
    if (A.isEmpty && B.isEmpty) return true;
    return A.xmin == B.xmin && A.xmax == B.xmax && A.ymin == B.ymin && A.ymax == B.ymax;
}

bool VQBoundingBox2DContainsPoint(const VQBoundingBox2D& box, double x, double y) {
    if (!box.couldBeFound || box.isEmpty) return false;
    // Points on the border are inside.
    return box.xmin <= x && x <= box.xmax && box.ymin <= y && y <= box.ymax;
}

VQBoundingBox2D VQBoundingBox2DSlightlyBigger(const VQBoundingBox2D& box) {
    // An axis [0, 10] grows by 0.0001 at each end, while one of zero width stays as it is. If one
    // end is infinite the margin is infinite too, so the other end also becomes unbounded.
    double dx = (box.xmax - box.xmin) * 1e-5, dy = (box.ymax - box.ymin) * 1e-5;
    return VQBoundingBox2DCreateAllowInf(box.xmin - dx, box.xmax + dx, box.ymin - dy, box.ymax + dy);
}
