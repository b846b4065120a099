#pragma once
// Element-wise arithmetic on the base library's arrays, over the flat block.
// Operators between two arrays need equal dimensions; a mismatch is reported
// and answered with the empty array (or no change for the in-place forms).
#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Arrays/QXIntArray.h"
#include "core/Arrays/QXUShortIntArray.h"

// Doubles: new arrays.
QXMutableDoubleArray operator+(const QXDoubleArray& A, const QXDoubleArray& B);
QXMutableDoubleArray operator-(const QXDoubleArray& A, const QXDoubleArray& B);
QXMutableDoubleArray operator*(const QXDoubleArray& A, const QXDoubleArray& B);
QXMutableDoubleArray operator/(const QXDoubleArray& A, const QXDoubleArray& B);
QXMutableDoubleArray operator+(const QXDoubleArray& A, double v);
QXMutableDoubleArray operator+(double v, const QXDoubleArray& A);
QXMutableDoubleArray operator-(const QXDoubleArray& A, double v);
QXMutableDoubleArray operator-(double v, const QXDoubleArray& A);
QXMutableDoubleArray operator*(const QXDoubleArray& A, double v);
QXMutableDoubleArray operator*(double v, const QXDoubleArray& A);
// Multiplies by the reciprocal of v, computed once.
QXMutableDoubleArray operator/(const QXDoubleArray& A, double v);
QXMutableDoubleArray operator/(double v, const QXDoubleArray& A);
// Flips the sign bit of every value (0 gives -0).
QXMutableDoubleArray operator-(const QXDoubleArray& A);

// Doubles: in place, seen by every handle on the storage.
QXMutableDoubleArray& operator+=(QXMutableDoubleArray& A, double v);
QXMutableDoubleArray& operator-=(QXMutableDoubleArray& A, double v);
QXMutableDoubleArray& operator*=(QXMutableDoubleArray& A, double v);
QXMutableDoubleArray& operator/=(QXMutableDoubleArray& A, double v);
QXMutableDoubleArray& operator+=(QXMutableDoubleArray& A, const QXDoubleArray& B);
QXMutableDoubleArray& operator-=(QXMutableDoubleArray& A, const QXDoubleArray& B);
QXMutableDoubleArray& operator*=(QXMutableDoubleArray& A, const QXDoubleArray& B);
QXMutableDoubleArray& operator/=(QXMutableDoubleArray& A, const QXDoubleArray& B);

// y(i) = x(i)*a + y(i); only the lengths need to agree.
void Daxpy(QXMutableDoubleArray& y, double a, const QXDoubleArray& x);

// Floats: in place, single precision.
QXMutableFloatArray& operator+=(QXMutableFloatArray& A, float v);
QXMutableFloatArray& operator-=(QXMutableFloatArray& A, float v);
QXMutableFloatArray& operator*=(QXMutableFloatArray& A, float v);
QXMutableFloatArray& operator/=(QXMutableFloatArray& A, float v);
QXMutableFloatArray& operator+=(QXMutableFloatArray& A, const QXFloatArray& B);
QXMutableFloatArray& operator-=(QXMutableFloatArray& A, const QXFloatArray& B);
QXMutableFloatArray& operator*=(QXMutableFloatArray& A, const QXFloatArray& B);
QXMutableFloatArray& operator/=(QXMutableFloatArray& A, const QXFloatArray& B);

// 32-bit integers: in place, wrapping around.
QXMutableIntArray& operator+=(QXMutableIntArray& A, int32_t v);
QXMutableIntArray& operator-=(QXMutableIntArray& A, int32_t v);

// Unsigned 16-bit: sums modulo 65,536.
QXMutableUShortIntArray operator+(const QXUShortIntArray& A, const QXUShortIntArray& B);
