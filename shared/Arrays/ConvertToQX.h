#pragma once
// Moving arrays between the two array families (the numeric base library's
// QX arrays and the shared arrays). Both lay out their elements the same way,
// first index fastest; every conversion copies, so the result never shares the
// source's storage. Also the in-place byte-order reversal of the shared double,
// int and float arrays.
#include "core/Arrays/QXCharArray.h"
#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Arrays/QXIntArray.h"
#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"

QXDoubleArray ConvertToQX(const DoubleArray& A);
DoubleArray ConvertToVQ(const QXDoubleArray& Q);
QXIntArray ConvertToQX(const IntArray& A);
IntArray ConvertToVQ(const QXIntArray& Q);
QXFloatArray ConvertToQX(const FloatArray& A);
FloatArray ConvertToVQ(const QXFloatArray& Q);
QXCharArray ConvertToQX(const CharacterArray& A);
CharacterArray ConvertToVQ(const QXCharArray& Q);

// Every element's bytes reversed in the shared block: all sharers see it.
void SwapEndian(MutableDoubleArray& A);
void SwapEndian(MutableIntArray& A);
void SwapEndian(MutableFloatArray& A);
