// Resizing, transposing, flipping, reshaping and sorting.
#include <algorithm>
#include <cstring>

#include "core/Arrays/QXArrayFunctions.h"
#include "core/Support/QXOrder.h"

namespace {

// Copies the first count elements of the flat block. Element (i,j,k) sits at i + j*m + k*m*n, so a
// front part consists of whole columns or slices when count is a multiple of m or m*n. count must
// not exceed either array's length; the test skips memcpy for empty arrays.
template <class T>
void copyFront(QXMutableArray<T>& R, const QXArray<T>& A, int64_t count) {
    if (count > 0) std::memcpy(R.MutableData(), A.Data(), sizeof(T) * count);
}

}  // namespace

// Shortens the last dimension in use and keeps the others. A 4x3 array cut to length 8 becomes
// 4x2; length 6 is refused because 6 % 4 = 2 would split a column. A 2x3x4 array cut to 12 becomes
// 2x3x2.
template <QXElement T>
QXMutableArray<T> TruncateSize(const QXArray<T>& A, int64_t length) {
    const char* label = "TruncateSize(Array,Length)";
    // Tested before the empty check, so cutting an empty array to 0 reports nothing.
    if (length == 0) return QXMutableArray<T>();
    if (A.IsEmpty()) {
        QXErrorMessage(label, "Array is empty.");
        return QXMutableArray<T>();
    }
    if (length < 0 || length > A.Length()) {
        QXErrorMessage(label, "Invalid new length");
        return QXMutableArray<T>();
    }
    int64_t m = length, n = 1, o = 1;
    if (A.o() >= 2) {
        const int64_t mn = A.m() * A.n();
        if (length % mn != 0) {
            QXErrorMessage(label, "Invalid new dimension");
            return QXMutableArray<T>();
        }
        m = A.m(), n = A.n(), o = length / mn;
    } else if (A.n() >= 2) {
        if (length % A.m() != 0) {
            QXErrorMessage(label, "Invalid new dimension");
            return QXMutableArray<T>();
        }
        m = A.m(), n = length / A.m();
    }
    QXMutableArray<T> R(m, n, o);
    // Counts by R's length, which is 0 if the allocation failed.
    copyFront(R, A, R.Length());
    return R;
}

// extra counts elements, not columns or slices, and again extends the last dimension in use: 4x3
// with extra 8 becomes 4x5. This function fills just the first A.Length() elements; callers must
// set the rest before relying on them.
template <QXElement T>
QXMutableArray<T> IncreaseSize(const QXArray<T>& A, int64_t extra) {
    const char* label = "IncreaseSize(Array,Length)";
    if (extra < 0) {
        QXErrorMessage(label, "Length needs to be >0.");
        return QXMutableArray<T>();
    }
    int64_t m = A.m() + extra, n = 1, o = 1;
    if (A.o() >= 2) {
        const int64_t mn = A.m() * A.n();
        if (extra % mn != 0) {
            QXErrorMessage(label, "Length needs to be a multiple of m*n");
            return QXMutableArray<T>();
        }
        m = A.m(), n = A.n(), o = A.o() + extra / mn;
    } else if (A.n() >= 2) {
        if (extra % A.m() != 0) {
            QXErrorMessage(label, "Length needs to be a multiple of m");
            return QXMutableArray<T>();
        }
        m = A.m(), n = A.n() + extra / A.m();
    }
    QXMutableArray<T> R(m, n, o);
    // R is shorter than A only when it could not be allocated; copying then would write past its
    // block.
    if (R.Length() >= A.Length()) copyFront(R, A, A.Length());
    return R;
}

// Doubles the array. A.Length() is a multiple of both m and m*n, so the divisibility checks pass:
// 4x3 becomes 4x6. An empty array stays empty, so growth by doubling has to start from at least
// one element.
template <QXElementDFI T>
QXMutableArray<T> IncreaseSize(const QXArray<T>& A) {
    return IncreaseSize(A, A.Length());
}

// With several slices the order of all three dimensions is reversed: 2x3x4 becomes 4x3x2. A single
// slice needs its own branch, since the general one would turn m x n x 1 into 1 x n x m instead of
// n x m x 1.
template <QXElement T>
QXMutableArray<T> Transpose(const QXArray<T>& A) {
    const int64_t m = A.m(), n = A.n(), o = A.o();
    if (A.IsEmpty()) return QXMutableArray<T>();
    const T* a = A.Data();
    if (o == 1) {
        QXMutableArray<T> R(n, m, 1);
        if (R.Length() != A.Length()) return R;  // could not allocate (reported)
        T* r = R.MutableData();
        // A single row or column has the same flat order after transposing, so a block copy is
        // enough.
        if (m == 1 || n == 1) {
            copyFront(R, A, A.Length());
        } else {
            for (int64_t j = 0; j < n; ++j)
                for (int64_t i = 0; i < m; ++i) r[j + i * n] = a[i + j * m];
        }
        return R;
    }
    QXMutableArray<T> R(o, n, m);
    if (R.Length() != A.Length()) return R;
    T* r = R.MutableData();
    // Size of one slice of the result. For a 2x3x4 source it is 12, and element (1,0,2) moves from
    // a[13] to r[2 + 0 + 12] = r[14].
    const int64_t rmn = o * n;
    for (int64_t k = 0; k < o; ++k)
        for (int64_t j = 0; j < n; ++j)
            for (int64_t i = 0; i < m; ++i) r[k + j * o + i * rmn] = a[i + j * m + k * m * n];
    return R;
}

// Reverses the column order within each slice, a whole column at a time. A 2x3 block 1 2 3 4 5 6
// becomes 5 6 3 4 1 2.
template <QXElement T>
QXMutableArray<T> FlipJ(const QXArray<T>& A) {
    const int64_t m = A.m(), n = A.n(), o = A.o();
    QXMutableArray<T> R(m, n, o);
    if (R.Length() != A.Length()) return R;
    const T* a = A.Data();
    T* r = R.MutableData();
    for (int64_t k = 0; k < o; ++k)
        for (int64_t j = 0; j < n; ++j)
            std::memcpy(r + j * m + k * m * n, a + (n - 1 - j) * m + k * m * n, sizeof(T) * m);
    return R;
}

// Keeps the flat order and changes only the dimensions, in a fresh copy. Signs are tested before
// the product because -2 * -3 * 1 would match a length of 6. The overflow checks matter too: 2^32
// * 2^32 wraps to 0 in 64 bits and would match an empty array.
template <QXElementDFI T>
QXMutableArray<T> Reshape(const QXArray<T>& A, int64_t m, int64_t n, int64_t o) {
    const std::string label = std::string("Reshape(") + QXArrayTraits<T>::typeName + ",...)";
    const bool negative = m < 0 || n < 0 || o < 0;
    if (negative && !std::is_same_v<T, int32_t>) {
        QXErrorMessage(label, "One of the new dimensions is negative.");
        return QXMutableArray<T>();
    }
    int64_t mn = 0, length = 0;
    // A negative dimension of the integer array can only be a size mismatch.
    if (negative || __builtin_mul_overflow(m, n, &mn) || __builtin_mul_overflow(mn, o, &length) ||
        length != A.Length()) {
        QXErrorMessage(label, "Size before and after need to be the same.");
        return QXMutableArray<T>();
    }
    QXMutableArray<T> R(m, n, o);
    copyFront(R, A, R.Length());
    return R;
}

// Reshape supplies the separate copy that std::sort then reorders, so A keeps its order. The
// comparison must rank NaN, because plain < is not a valid ordering for std::sort when NaN is
// present.
template <QXElementDFI T>
QXMutableArray<T> Sort(const QXArray<T>& A) {
    QXMutableArray<T> R = Reshape(A, A.Length(), 1, 1);
    std::sort(R.MutableData(), R.MutableData() + R.Length(), QXNaNLastLess<T>);
    return R;
}

// Sorts value and index together, then keeps the indices: 3, 1, 2 gives 1, 2, 0. std::sort is not
// stable, so the order among equal values is unspecified.
QXMutableIntArray SortedOrder(const QXDoubleArray& A) {
    const int64_t len = A.Length();
    std::vector<QXArraySortingPair> pairs(static_cast<size_t>(len));
    for (int64_t i = 0; i < len; ++i) pairs[i] = {A.Data()[i], i};
    std::sort(pairs.begin(), pairs.end(), [](const QXArraySortingPair& a, const QXArraySortingPair& b) {
        return QXNaNLastLess(a.value, b.value);
    });
    QXMutableIntArray R(len);
    if (R.Length() != len) return R;
    for (int64_t p = 0; p < len; ++p) R.MutableData()[p] = static_cast<int32_t>(pairs[p].index);
    return R;
}

// The template bodies are visible only in this source file, so each element type must be
// instantiated here or its callers fail to link. A type added to QXElement needs a QX_ALL line;
// one added to QXElementDFI needs QX_DFI as well.
#define QX_ALL(T)                                                                  \
    template QXMutableArray<T> TruncateSize<T>(const QXArray<T>&, int64_t);        \
    template QXMutableArray<T> IncreaseSize<T>(const QXArray<T>&, int64_t);        \
    template QXMutableArray<T> Transpose<T>(const QXArray<T>&);                    \
    template QXMutableArray<T> FlipJ<T>(const QXArray<T>&);
#define QX_DFI(T)                                                                         \
    template QXMutableArray<T> IncreaseSize<T>(const QXArray<T>&);                        \
    template QXMutableArray<T> Reshape<T>(const QXArray<T>&, int64_t, int64_t, int64_t); \
    template QXMutableArray<T> Sort<T>(const QXArray<T>&);
QX_ALL(double)
QX_ALL(float)
QX_ALL(int32_t)
QX_ALL(int16_t)
QX_ALL(uint16_t)
QX_ALL(unsigned char)
QX_ALL(char)
QX_DFI(double)
QX_DFI(float)
QX_DFI(int32_t)
