/*
 * Builds and combines ranges on a line, keeping "empty" and "not found" apart.
 * VQBoundingRangeCreate sorts the ends and turns NaN away, and padding goes through it. A
 * not-found operand makes an intersection not found, while a union passes over it.
 */
#include "shared/Classes/VQBoundingRange.h"

#include <cmath>

#include "core/Support/QXError.h"
#include "shared/Support/Errors/VQMessageCenter.h"

VQBoundingRange VQBoundingRangeCreate(double a, double b) {
    // Tested first because a <= b is false with a NaN, which would otherwise yield a swapped range
    // marked as found.
    if (std::isnan(a) || std::isnan(b)) {
        VQMessageCenter::seriousErrorMessage("Not allowing VQBoundingRange to contain NaN - [" + QXFloat2StringShort(a) +
                                             "," + QXFloat2StringShort(b) + "]");
        return VQBoundingRangeCreateInvalid();
    }
    return a <= b ? VQBoundingRange{a, b, false, true} : VQBoundingRange{b, a, false, true};
}

VQBoundingRange VQBoundingRangeCreateEmpty() { return VQBoundingRange{0, 0, true, true}; }

VQBoundingRange VQBoundingRangeCreateInvalid() { return VQBoundingRange{0, 0, true, false}; }

VQBoundingRange VQBoundingRangePad(const VQBoundingRange& range, double pad) {
    // Without this return the zero ends would be widened and come back marked as found.
    if (!range.couldBeFound) return range;
    double p = pad < 0 ? 0 : pad;
    return VQBoundingRangeCreate(range.minR - p, range.maxR + p);
}

VQBoundingRange VQBoundingRangeIntersection(const VQBoundingRange& A, const VQBoundingRange& B) {
    if (!A.couldBeFound || !B.couldBeFound) return VQBoundingRangeCreateInvalid();
    double lower = B.minR < A.minR ? A.minR : B.minR;
    double upper = A.maxR < B.maxR ? A.maxR : B.maxR;
    // Strict, so ranges that only touch still meet: [0, 2] and [2, 5] give [2, 2], while [0, 1]
    // and [2, 3] give the empty range.
    if (lower > upper) return VQBoundingRangeCreateEmpty();
    return VQBoundingRange{lower, upper, false, true};
}

VQBoundingRange VQBoundingRangeUnion(const VQBoundingRange& A, const VQBoundingRange& B) {
    if (!A.couldBeFound) return B;
    if (!B.couldBeFound) return A;
    // An empty range has ends 0, which must not be merged in: with [3, 5] it would give [0, 5].
    if (A.isEmpty) return B;
    if (B.isEmpty) return A;
    double lower = A.minR < B.minR ? A.minR : B.minR;
    double upper = B.maxR < A.maxR ? A.maxR : B.maxR;
    return VQBoundingRange{lower, upper, false, true};
}

bool VQBoundingRangeEqual(const VQBoundingRange& A, const VQBoundingRange& B) {
    if (!A.couldBeFound && !B.couldBeFound) return true;
    if (A.isEmpty && B.isEmpty) return true;
    return A.minR == B.minR && A.maxR == B.maxR;
}
