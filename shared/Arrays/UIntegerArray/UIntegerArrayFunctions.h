#pragma once
// Free functions on UIntegerArray: the rules of the double-array functions, with
// this type's texts. Failures are reported and give the empty array.
#include "shared/Arrays/UIntegerArray/UIntegerArray.h"

UIntegerArray ExtractColumns(const UIntegerArray& A, long count);
UIntegerArray IncreaseSize(const UIntegerArray& A, long length);
UIntegerArray TruncateSize(const UIntegerArray& A, long length);
UIntegerArray CropLength(const UIntegerArray& A, long length);
