#pragma once
// Quarter and half turns and mirrors of images (x the first index, to the
// right; y the second, upwards); a 3D array is turned slice by slice.
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/UCharArray/UCharArray.h"
#include "shared/Arrays/UShortArray/VQUShortArray.h"

UCharArray FlipX(const UCharArray& A);
UCharArray FlipY(const UCharArray& A);
UCharArray RotateCW(const UCharArray& A);
UCharArray Rotate(const UCharArray& A);
UCharArray RotateCCW(const UCharArray& A);

VQUShortArray FlipX(const VQUShortArray& A);
VQUShortArray FlipY(const VQUShortArray& A);
VQUShortArray RotateCW(const VQUShortArray& A);
VQUShortArray Rotate(const VQUShortArray& A);
VQUShortArray RotateCCW(const VQUShortArray& A);

FloatArray FlipX(const FloatArray& A);
FloatArray FlipY(const FloatArray& A);
FloatArray RotateCW(const FloatArray& A);
FloatArray Rotate(const FloatArray& A);
FloatArray RotateCCW(const FloatArray& A);

DoubleArray FlipX(const DoubleArray& A);
DoubleArray FlipY(const DoubleArray& A);
DoubleArray RotateCW(const DoubleArray& A);
DoubleArray Rotate(const DoubleArray& A);
DoubleArray RotateCCW(const DoubleArray& A);
