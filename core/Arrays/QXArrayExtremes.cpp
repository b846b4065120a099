// Extremes, norms, means and searches. NaN values are skipped by the extremes.
#include <cmath>
#include <limits>

#include "core/Arrays/QXArrayFunctions.h"

namespace {

// Gives the answers for an array without entries. For floating types these are the infinities, so
// a caller that folds several results together has an empty one replaced by any finite value.
template <class T>
struct EmptyExtremes {
    static T min() {
        if constexpr (std::is_floating_point_v<T>) return std::numeric_limits<T>::infinity();
        if constexpr (std::is_same_v<T, int32_t>) return INT32_MAX;
        if constexpr (QXIsOneOf<T, int16_t, uint16_t>) return T(32767);
        if constexpr (std::is_same_v<T, unsigned char>) return T(255);
    }
    static T max() {
        if constexpr (std::is_floating_point_v<T>) return -std::numeric_limits<T>::infinity();
        if constexpr (std::is_same_v<T, int32_t>) return INT32_MIN;
        return T(0);
    }
};

// Every comparison with NaN is false, so the value of B is taken whenever either operand is NaN:
// (NaN, 1) gives 1, but (1, NaN) gives NaN. Swapping the arguments can therefore change the
// result.
template <QXElementDF T>
QXMutableArray<T> elementwise(const QXArray<T>& A, const QXArray<T>& B, const char* label, bool minimum) {
    if (A.m() != B.m() || A.n() != B.n() || A.o() != B.o()) {
        QXErrorMessage(label, "Need to have the same size");
        return QXMutableArray<T>();
    }
    QXMutableArray<T> R(A.m(), A.n(), A.o());
    const T* a = A.Data();
    const T* b = B.Data();
    T* r = R.MutableData();
    // Bounded by the length of the result, not of A, so nothing is written past what R really
    // holds.
    for (int64_t i = 0; i < R.Length(); ++i) r[i] = minimum ? (a[i] < b[i] ? a[i] : b[i]) : (a[i] > b[i] ? a[i] : b[i]);
    return R;
}

// The smallest (minimum) or largest value. Floating values start from the
// infinity on the other side, so NaN, which never compares, is skipped.
template <class T>
T extremeOf(const QXArray<T>& A, bool minimum) {
    const int64_t len = A.Length();
    if (len == 0) return minimum ? EmptyExtremes<T>::min() : EmptyExtremes<T>::max();
    const T* a = A.Data();
    // Integer types can start from the first entry and skip it in the loop. Floating types start
    // over at index 0 from an infinity, since a NaN in a[0] would otherwise stay: {NaN, 2, 1}
    // gives 1 as minimum. An array of nothing but NaN gives the same infinity as an empty one.
    T result = a[0];
    int64_t i = 1;
    if constexpr (std::is_floating_point_v<T>) {
        result = minimum ? std::numeric_limits<T>::infinity() : -std::numeric_limits<T>::infinity();
        i = 0;
    }
    for (; i < len; ++i)
        if (minimum ? a[i] < result : a[i] > result) result = a[i];
    return result;
}

}  // namespace

template <QXElementDF T>
QXMutableArray<T> Minimum(const QXArray<T>& A, const QXArray<T>& B) {
    return elementwise(A, B, std::is_same_v<T, double> ? "Minimum(QXDoubleArray,QXDoubleArray)"
                                                       : "Minimum(QXFloatArray,QXFloatArray)",
                       true);
}

template <QXElementDF T>
QXMutableArray<T> Maximum(const QXArray<T>& A, const QXArray<T>& B) {
    return elementwise(A, B, std::is_same_v<T, double> ? "Maximum(QXDoubleArray,QXDoubleArray)"
                                                       : "Maximum(QXFloatArray,QXFloatArray)",
                       false);
}

// Caps the values from above: {1, 5, 9} with v = 5 becomes {1, 5, 5}. A NaN in A fails the
// comparison and is replaced by v.
QXMutableDoubleArray Minimum(const QXDoubleArray& A, double v) {
    QXMutableDoubleArray R(A.m(), A.n(), A.o());
    for (int64_t i = 0; i < R.Length(); ++i) R.MutableData()[i] = A.Data()[i] < v ? A.Data()[i] : v;
    return R;
}

// Raises the values to at least v: {1, 5, 9} with v = 5 becomes {5, 5, 9}. A NaN in A is replaced
// by v here too.
QXMutableDoubleArray Maximum(const QXDoubleArray& A, double v) {
    QXMutableDoubleArray R(A.m(), A.n(), A.o());
    for (int64_t i = 0; i < R.Length(); ++i) R.MutableData()[i] = A.Data()[i] > v ? A.Data()[i] : v;
    return R;
}

template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, uint16_t, unsigned char>
T Minimum(const QXArray<T>& A) {
    return extremeOf(A, true);
}

template <class T>
    requires QXIsOneOf<T, double, float, int32_t, int16_t, uint16_t, unsigned char>
T Maximum(const QXArray<T>& A) {
    return extremeOf(A, false);
}

// The strict comparison keeps the first of several equal minima. The index stays -1 if no entry is
// below infinity, as in an empty array or one with just NaN, so callers have to test it before
// use.
double Minimum(const QXDoubleArray& A, int64_t& index) {
    double result = std::numeric_limits<double>::infinity();
    index = -1;
    for (int64_t i = 0; i < A.Length(); ++i)
        if (A.Data()[i] < result) result = A.Data()[i], index = i;
    return result;
}

// Returns the first position of the largest value, or -1 if no entry exceeds minus infinity.
int64_t FindIndexOfMaximum(const QXDoubleArray& A) {
    double largest = -std::numeric_limits<double>::infinity();
    int64_t index = -1;
    for (int64_t i = 0; i < A.Length(); ++i)
        if (A.Data()[i] > largest) largest = A.Data()[i], index = i;
    return index;
}

double InfinityNorm(const QXDoubleArray& A) {
    double largest = 0;
    for (int64_t i = 0; i < A.Length(); ++i) {
        const double v = std::fabs(A.Data()[i]);
        // A NaN never passes this test and is ignored; an empty array gives 0.
        if (v > largest) largest = v;
    }
    return largest;
}

// Stops at the first NaN or infinity; an empty array gives false.
bool ContainsNonFinite(const QXDoubleArray& A) {
    for (int64_t i = 0; i < A.Length(); ++i)
        if (!std::isfinite(A.Data()[i])) return true;
    return false;
}

template <QXElementDF T>
T Mean(const QXArray<T>& A) {
    // The sum is kept in the element type, so a float array is summed in float precision. NaN is
    // not skipped here: one NaN makes the mean NaN.
    T sum = 0;
    for (int64_t i = 0; i < A.Length(); ++i) sum += A.Data()[i];
    return sum / T(A.Length());  // 0/0 gives NaN for the empty array
}

// Works on unsorted data and returns the first match, or -1.
int64_t FindEntry(const QXIntArray& A, int32_t value) {
    for (int64_t i = 0; i < A.Length(); ++i)
        if (A.Data()[i] == value) return i;
    return -1;
}

// Needs ascending order, because both the early range test and the halving rely on it. With
// duplicates the last one is found: for 3 in {1, 3, 3, 5}, mid = 2 moves lo to 2, then mid = 3
// moves hi to 3, and 2 is returned.
int64_t FindEntryInSorted(const QXIntArray& A, int32_t value) {
    const int64_t len = A.Length();
    if (len == 0) return -1;
    const int32_t* a = A.Data();
    if (value < a[0] || value > a[len - 1]) return -1;
    int64_t lo = 0, hi = len;
    // Throughout the loop a[lo] <= value holds, and a[hi] > value unless hi is still len. The
    // range test above makes this true for lo = 0 at the start.
    while (hi - lo > 1) {
        const int64_t mid = (hi + lo) / 2;
        if (value >= a[mid])
            lo = mid;
        else
            hi = mid;
    }
    return a[lo] == value ? lo : -1;
}

int32_t Range(const QXIntArray& A, int32_t& min, int32_t& max) {
    min = INT32_MAX;
    max = INT32_MIN;
    for (int64_t i = 0; i < A.Length(); ++i) {
        const int32_t v = A.Data()[i];
        // Two separate tests, because the first entry has to set both: for {5}, an else would
        // leave max at INT32_MIN. An empty array leaves min at INT32_MAX and max at INT32_MIN, so
        // min > max signals that there were no entries.
        if (v < min) min = v;
        if (v > max) max = v;
    }
    return max;
}

// Instantiates the single-array forms for each type their constraints admit; the two-array forms
// and the mean follow for double and float.
#define QX_EXTREMES(T)                                \
    template T Minimum<T>(const QXArray<T>&);         \
    template T Maximum<T>(const QXArray<T>&);
QX_EXTREMES(double)
QX_EXTREMES(float)
QX_EXTREMES(int32_t)
QX_EXTREMES(int16_t)
QX_EXTREMES(uint16_t)
QX_EXTREMES(unsigned char)
#define QX_DF(T)                                                                  \
    template QXMutableArray<T> Minimum<T>(const QXArray<T>&, const QXArray<T>&); \
    template QXMutableArray<T> Maximum<T>(const QXArray<T>&, const QXArray<T>&); \
    template T Mean<T>(const QXArray<T>&);
QX_DF(double)
QX_DF(float)
