#pragma once
// Copies of an array into another element type, with the same dimensions.
// Floating values become integers by truncation toward zero; narrow integer
// targets keep the low bits (values wrap, no clamping); widening is exact.
// NaN becomes 0 and values beyond the 32-bit range are held at its ends
// before the low bits are taken, so no conversion ever traps.
#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/ShortArray/VQShortArray.h"
#include "shared/Arrays/UCharArray/UCharArray.h"
#include "shared/Arrays/UShortArray/VQUShortArray.h"

MutableFloatArray ConvertToFloatArray(const DoubleArray& A);
MutableFloatArray ConvertToFloatArray(const IntArray& A);
MutableFloatArray ConvertToFloatArray(const VQShortArray& A);
MutableFloatArray ConvertToFloatArray(const VQUShortArray& A);
MutableFloatArray ConvertToFloatArray(const CharacterArray& A);
MutableFloatArray ConvertToFloatArray(const UCharArray& A);

DoubleArray ConvertToDoubleArray(const FloatArray& A);
DoubleArray ConvertToDoubleArray(const IntArray& A);
DoubleArray ConvertToDoubleArray(const VQShortArray& A);
DoubleArray ConvertToDoubleArray(const VQUShortArray& A);
DoubleArray ConvertToDoubleArray(const CharacterArray& A);
DoubleArray ConvertToDoubleArray(const UCharArray& A);

MutableIntArray ConvertToIntArray(const DoubleArray& A);
MutableIntArray ConvertToIntArray(const FloatArray& A);
MutableIntArray ConvertToIntArray(const VQShortArray& A);
MutableIntArray ConvertToIntArray(const VQUShortArray& A);
MutableIntArray ConvertToIntArray(const CharacterArray& A);
MutableIntArray ConvertToIntArray(const UCharArray& A);

VQUShortArray ConvertToUShortArray(const DoubleArray& A);
VQUShortArray ConvertToUShortArray(const FloatArray& A);

UCharArray ConvertToUCharArray(const FloatArray& A);

CharacterArray ConvertToCharacterArray(const DoubleArray& A);
CharacterArray ConvertToCharacterArray(const FloatArray& A);
CharacterArray ConvertToCharacterArray(const IntArray& A);
CharacterArray ConvertToCharacterArray(const VQShortArray& A);
CharacterArray ConvertToCharacterArray(const VQUShortArray& A);
