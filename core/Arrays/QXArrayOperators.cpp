/*
 * Applies arithmetic to whole arrays by running one operation over the flat element block. The
 * public operators supply a lambda and, where two arrays are involved, a label for the error
 * message; four templates hold the loops. combine and map allocate a result and leave their inputs
 * alone, while update and updateWith write through the target's storage and return the target so
 * calls can be chained. Sizes are checked before anything is written, so a mismatch leaves the
 * target as it was.
 */
#include "core/Arrays/QXArrayOperators.h"

#include <bit>
#include <cstdint>

#include "core/Support/QXError.h"

namespace {

// Compares each dimension, not the length: a 2x3 and a 3x2 array both hold 6 elements but are
// refused, because equal flat indices would name different cells.
template <class T>
bool sameSize(const QXArray<T>& A, const QXArray<T>& B) {
    return A.m() == B.m() && A.n() == B.n() && A.o() == B.o();
}

// A new array of A's dimensions, element i = op(A(i), B(i)).
template <class T, class Op>
QXMutableArray<T> combine(const QXArray<T>& A, const QXArray<T>& B, const char* label, Op op) {
    if (!sameSize(A, B)) {
        QXErrorMessage(label, "Incompatible sizes.");
        return QXMutableArray<T>();
    }
    QXMutableArray<T> R(A.m(), A.n(), A.o());
    // The loop bound comes from R, not A. If R could not be allocated its length is 0 and nothing
    // is written.
    const int64_t len = R.Length();
    const T* a = A.Data();
    const T* b = B.Data();
    T* r = R.MutableData();
    for (int64_t i = 0; i < len; ++i) r[i] = op(a[i], b[i]);
    return R;
}

// One-operand counterpart of combine. There is no size to check, so it needs no label.
template <class T, class Op>
QXMutableArray<T> map(const QXArray<T>& A, Op op) {
    QXMutableArray<T> R(A.m(), A.n(), A.o());
    const int64_t len = R.Length();
    const T* a = A.Data();
    T* r = R.MutableData();
    for (int64_t i = 0; i < len; ++i) r[i] = op(a[i]);
    return R;
}

// Overwrites the elements through MutableData(), so the change reaches the other handles on the
// same storage.
template <class T, class Op>
QXMutableArray<T>& update(QXMutableArray<T>& A, Op op) {
    const int64_t len = A.Length();
    T* a = A.MutableData();
    for (int64_t i = 0; i < len; ++i) a[i] = op(a[i]);
    return A;
}

// B may share A's storage: both operands of index i are read before index i is written and no
// other index is touched. A += A therefore doubles each value.
template <class T, class Op>
QXMutableArray<T>& updateWith(QXMutableArray<T>& A, const QXArray<T>& B, const char* label, Op op) {
    if (!sameSize(A, B)) {
        QXErrorMessage(label, "Incompatible sizes.");
        return A;
    }
    const int64_t len = A.Length();
    T* a = A.MutableData();
    const T* b = B.Data();
    for (int64_t i = 0; i < len; ++i) a[i] = op(a[i], b[i]);
    return A;
}

}  // namespace

QXMutableDoubleArray operator+(const QXDoubleArray& A, const QXDoubleArray& B) {
    return combine(A, B, "DoubleArray+DoubleArray", [](double a, double b) { return a + b; });
}
QXMutableDoubleArray operator-(const QXDoubleArray& A, const QXDoubleArray& B) {
    return combine(A, B, "DoubleArray-DoubleArray", [](double a, double b) { return a - b; });
}
QXMutableDoubleArray operator*(const QXDoubleArray& A, const QXDoubleArray& B) {
    return combine(A, B, "DoubleArray*DoubleArray", [](double a, double b) { return a * b; });
}
QXMutableDoubleArray operator/(const QXDoubleArray& A, const QXDoubleArray& B) {
    return combine(A, B, "DoubleArray/DoubleArray", [](double a, double b) { return a / b; });
}
QXMutableDoubleArray operator+(const QXDoubleArray& A, double v) {
    return map(A, [v](double a) { return a + v; });
}
QXMutableDoubleArray operator+(double v, const QXDoubleArray& A) {
    return A + v;
}
// In IEEE arithmetic a - v equals a + (-v), so the addition loop can be reused.
QXMutableDoubleArray operator-(const QXDoubleArray& A, double v) {
    return A + (-v);
}
QXMutableDoubleArray operator-(double v, const QXDoubleArray& A) {
    return map(A, [v](double a) { return v - a; });
}
QXMutableDoubleArray operator*(const QXDoubleArray& A, double v) {
    return map(A, [v](double a) { return a * v; });
}
QXMutableDoubleArray operator*(double v, const QXDoubleArray& A) {
    return A * v;
}
// The result can differ from a true division in the last bit: 49 * (1.0 / 49) gives
// 0.9999999999999999, not 1. A very small v is a further case: for 1e-310 the reciprocal overflows
// to infinity. operator/= divides each element instead, so the two forms are not interchangeable
// where exact results matter.
QXMutableDoubleArray operator/(const QXDoubleArray& A, double v) {
    const double reciprocal = 1.0 / v;
    return map(A, [reciprocal](double a) { return a * reciprocal; });
}
QXMutableDoubleArray operator/(double v, const QXDoubleArray& A) {
    return map(A, [v](double a) { return v / a; });
}
// Works on the bit pattern because 0 - a would turn 0 into +0. The XOR changes bit 63 alone, so
// infinities and NaN get the opposite sign too.
QXMutableDoubleArray operator-(const QXDoubleArray& A) {
    return map(A, [](double a) { return std::bit_cast<double>(std::bit_cast<uint64_t>(a) ^ (uint64_t(1) << 63)); });
}

// In the scalar forms v arrives by value, so a number taken from A itself stays fixed while the
// loop overwrites A.
QXMutableDoubleArray& operator+=(QXMutableDoubleArray& A, double v) {
    return update(A, [v](double a) { return a + v; });
}
QXMutableDoubleArray& operator-=(QXMutableDoubleArray& A, double v) {
    return update(A, [v](double a) { return a - v; });
}
QXMutableDoubleArray& operator*=(QXMutableDoubleArray& A, double v) {
    return update(A, [v](double a) { return a * v; });
}
// Divides element by element, without the reciprocal that operator/ uses.
QXMutableDoubleArray& operator/=(QXMutableDoubleArray& A, double v) {
    return update(A, [v](double a) { return a / v; });
}
QXMutableDoubleArray& operator+=(QXMutableDoubleArray& A, const QXDoubleArray& B) {
    return updateWith(A, B, "A+=B", [](double a, double b) { return b + a; });
}
QXMutableDoubleArray& operator-=(QXMutableDoubleArray& A, const QXDoubleArray& B) {
    return updateWith(A, B, "A-=B", [](double a, double b) { return a - b; });
}
QXMutableDoubleArray& operator*=(QXMutableDoubleArray& A, const QXDoubleArray& B) {
    return updateWith(A, B, "A*=B", [](double a, double b) { return b * a; });
}
QXMutableDoubleArray& operator/=(QXMutableDoubleArray& A, const QXDoubleArray& B) {
    return updateWith(A, B, "A/=B", [](double a, double b) { return a / b; });
}

// Elements are paired by flat index, so a 2x3 y accepts a 6x1 x. With a = 2, x(i) = 3 and y(i) =
// 10 the new y(i) is 16. x may share y's storage, since each index is read before it is written.
void Daxpy(QXMutableDoubleArray& y, double a, const QXDoubleArray& x) {
    if (y.Length() != x.Length()) {
        QXErrorMessage("Daxpy(y,a,x)", "y.Length()!=x.Length()");
        return;
    }
    const int64_t len = y.Length();
    double* yv = y.MutableData();
    const double* xv = x.Data();
    for (int64_t i = 0; i < len; ++i) {
        const double product = xv[i] * a;  // ISO mode: the product is rounded, never fused
        yv[i] = product + yv[i];
    }
}

// v is a float, so small steps can vanish: 16777216 + 1 rounds back to 16777216.
QXMutableFloatArray& operator+=(QXMutableFloatArray& A, float v) {
    return update(A, [v](float a) { return a + v; });
}
QXMutableFloatArray& operator-=(QXMutableFloatArray& A, float v) {
    return update(A, [v](float a) { return a - v; });
}
QXMutableFloatArray& operator*=(QXMutableFloatArray& A, float v) {
    return update(A, [v](float a) { return a * v; });
}
QXMutableFloatArray& operator/=(QXMutableFloatArray& A, float v) {
    return update(A, [v](float a) { return a / v; });
}
QXMutableFloatArray& operator+=(QXMutableFloatArray& A, const QXFloatArray& B) {
    return updateWith(A, B, "A+=B", [](float a, float b) { return b + a; });
}
QXMutableFloatArray& operator-=(QXMutableFloatArray& A, const QXFloatArray& B) {
    return updateWith(A, B, "A-=B", [](float a, float b) { return a - b; });
}
QXMutableFloatArray& operator*=(QXMutableFloatArray& A, const QXFloatArray& B) {
    return updateWith(A, B, "A*=B", [](float a, float b) { return b * a; });
}
QXMutableFloatArray& operator/=(QXMutableFloatArray& A, const QXFloatArray& B) {
    return updateWith(A, B, "A/=B", [](float a, float b) { return a / b; });
}

// Adds as uint32_t because signed overflow is undefined behaviour. 2147483647 + 1 becomes
// 2147483648 unsigned, which converts back to -2147483648.
QXMutableIntArray& operator+=(QXMutableIntArray& A, int32_t v) {
    return update(A, [v](int32_t a) { return int32_t(uint32_t(a) + uint32_t(v)); });
}
QXMutableIntArray& operator-=(QXMutableIntArray& A, int32_t v) {
    return update(A, [v](int32_t a) { return int32_t(uint32_t(a) - uint32_t(v)); });
}

// Both operands are promoted to int, where the largest sum, 131070, fits; the cast then drops the
// high bits. 65535 + 2 = 65537 becomes 1.
QXMutableUShortIntArray operator+(const QXUShortIntArray& A, const QXUShortIntArray& B) {
    return combine(A, B, "UShortIntArray+UShortIntArray",
                   [](uint16_t a, uint16_t b) { return uint16_t(a + b); });
}
