#pragma once
// Byte-order reversal in place, for numbers written on a machine of the other
// byte order. The buffer forms do nothing unless the length is a positive
// multiple of the value size.
#include <cstdint>

#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Arrays/QXUCharArray.h"
#include "core/Arrays/QXUShortIntArray.h"

void QXSwap2Bytes(void* bytes, int64_t length);
void QXSwap4Bytes(void* bytes, int64_t length);
void QXSwap8Bytes(void* bytes, int64_t length);
void QXSwap10Bytes(void* bytes, int64_t length);

// Byte arrays: grouped along the first dimension, which must hold whole groups.
void Swap2Bytes(QXMutableUCharArray& A);
void Swap4Bytes(QXMutableUCharArray& A);
void Swap8Bytes(QXMutableUCharArray& A);

void SwapEndian(QXMutableUShortIntArray& A);
void SwapEndian(QXMutableFloatArray& A);
void SwapEndian(QXMutableDoubleArray& A);
