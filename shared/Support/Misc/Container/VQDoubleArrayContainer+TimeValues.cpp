// Time-value lists: a double array container of ascending times. Two times
// closer than a tolerance relative to their sum count as the same time step.
#include <cmath>
#include <limits>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using Ptr = VQDoubleArrayContainer::Ptr;

namespace {

// Indexes here are int32_t, so a longer list is handled as if it ended after the largest int32_t
// count.
int32_t count32(int64_t length) {
    return length > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(length);
}

// The index of the time step that applies at x, or -1; `nilText` is the
// report for a container without an array.
int32_t closestBelow(const VQDoubleArrayContainer& list, double x, bool nanGivesNone, const char* nilText) {
    if (!list.hasArray()) {
        VQMessageCenter::addMessage(nilText);
        return -1;
    }
    int32_t n = count32(list.length());
    const double* a = list.constDoublePointer();
    if (n == 0 || (nanGivesNone && std::isnan(x))) return -1;
    // Before the first time there is normally no step, but an x just under it within the tolerance
    // still counts as step 0.
    if (a[0] > x) return VQDoubleArrayContainer::timeValuesAreConsideredTheSame(a[0], x) ? 0 : -1;
    if (x >= a[n - 1]) return n - 1;
    // Here a[0] <= x < a[n - 1] for ordinary numbers, so lo + 1 is a valid index. With times 0, 1,
    // 2, x = 1.5 gives index 1, while x = 1.99999999 gives index 2, because it counts as the same
    // time as 2.
    auto lo = static_cast<int32_t>(vqarray::BisectBelow<double>(a, n, x));
    if (lo < n - 1 && !(a[lo] <= x && a[lo + 1] > x))
        VQMessageCenter::addMessage("DoubleArrayContainer-findClosestValueBelow: Error.");
    if (a[lo + 1] == x || VQDoubleArrayContainer::timeValuesAreConsideredTheSame(a[lo + 1], x)) return lo + 1;
    return lo;
}

// Whether every time of the shorter list `inner` is one of the times of `outer`.
bool isContainedIn(const double* inner, int32_t nInner, const double* outer, int32_t nOuter) {
    int32_t i = 0;
    for (int32_t k = 0; k < nOuter && i < nInner; ++k) {
        double x = outer[k];
        if (VQDoubleArrayContainer::timeValuesAreConsideredTheSame(x, inner[i]))
            ++i;
        else if (inner[i] < x)
            break;
    }
    return i == nInner;
}

}  // namespace

// The allowed gap is a ten-millionth of the sum: around 5 it is about 1e-6, so 5 and 5.0000005 are
// the same but 5 and 5.00001 are not. Next to 0 the gap all but vanishes, so 0 and 1e-9 stay
// different. The a == b test also covers equal negative times, whose sum would make the tolerance
// negative.
bool VQDoubleArrayContainer::timeValuesAreConsideredTheSame(double a, double b) {
    return a == b || (a + b) * 1e-7 >= std::fabs(a - b);
}

// All callers share this one container and combineTimeArrayAndTimeArray recognises it by pointer,
// so treat its value as read only.
Ptr VQDoubleArrayContainer::onlyTheZeroTime() {
    static const Ptr zero = [] {
        auto c = createArrayOfLength(1);
        c->setValueAtIndex(0.0, 0);
        return c;
    }();
    return zero;
}

int32_t VQDoubleArrayContainer::findIndexOfClosestValueBelow(double x) const {
    return closestBelow(*this, x, true, "DoubleArray - findIndexOfClosestValueBelow, the array is nil.");
}

// A result of -1.0 means that no step applies, which is unambiguous only for lists without
// negative times.
double VQDoubleArrayContainer::findClosestValueBelow(double x) const {
    int32_t i = closestBelow(*this, x, false, "DoubleArray - findClosestValueBelow, the array is nil.");
    return i < 0 ? -1.0 : constDoublePointer()[i];
}

// Merges two ascending lists into one ascending list without repeated times. When one argument
// already covers the other, that argument itself is returned and not a copy, so the result may
// share its values with the caller's list.
Ptr VQDoubleArrayContainer::combineTimeArrayAndTimeArray(const Ptr& A, const Ptr& B) {
    if (!A || !B) return nullptr;
    Ptr zero = onlyTheZeroTime();
    if (A == zero) return B;
    if (B == zero) return A;
    int32_t nA = count32(A->length()), nB = count32(B->length());
    if (nA == 0) return B;
    if (nB == 0) return A;
    const double* a = A->constDoublePointer();
    const double* b = B->constDoublePointer();
    if (nB < nA && isContainedIn(b, nB, a, nA)) return A;
    if (nA < nB && isContainedIn(a, nA, b, nB)) return B;
    if (nA == nB) {
        if (a == b) return A;
        bool allSame = true;
        for (int32_t k = 0; k < nA && allSame; ++k) allSame = timeValuesAreConsideredTheSame(a[k], b[k]);
        if (allSame) return B;
    }

    // The sum of both lengths is enough, because each put uses up at least one entry of a or b.
    // Merging 0, 1, 2 with 0, 1.5, 2 reserves 6 places, fills 0, 1, 1.5, 2 and is cropped to 4 at
    // the end.
    auto C = createArrayOfLength(static_cast<uint64_t>(nA) + static_cast<uint64_t>(nB));
    if (!C || C->length() == 0) return nullptr;
    double* c = C->mutableDoublePointer();
    int64_t capacity = C->length(), k = 0;
    int32_t ia = 0, ib = 0;
    bool outside = false;
    auto put = [&](double v) {
        if (k < capacity)
            c[k++] = v;
        else
            outside = true;
    };
    if (a[0] == 0.0 || b[0] == 0.0) {
        put(0.0);
        if (a[0] == 0.0) ia = 1;
        if (b[0] == 0.0) ib = 1;
    }
    while (ia < nA && ib < nB) {
        double x = a[ia], y = b[ib];
        // When two times agree within the tolerance, A's value is kept and both lists advance, so
        // the step appears once.
        if (timeValuesAreConsideredTheSame(x, y)) {
            put(x);
            ++ia;
            ++ib;
        } else if (y > x) {
            put(x);
            ++ia;
        } else {
            put(y);
            ++ib;
        }
    }
    while (ia < nA) put(a[ia++]);
    while (ib < nB) put(b[ib++]);
    if (outside) VQMessageCenter::addMessage("Serious internal error.  Accessed outside array bounds - will crash soon.");
    return C->cropLengthTo(static_cast<uint64_t>(k));
}
