#pragma once
// Free functions on IntegerArray: the rules of the double-array functions, with
// this type's texts. Failures are reported and give the empty array.
#include "shared/Arrays/IntegerArray/IntegerArray.h"

IntegerArray ExtractColumns(const IntegerArray& A, long count);
IntegerArray IncreaseSize(const IntegerArray& A, long length);
IntegerArray TruncateSize(const IntegerArray& A, long length);
IntegerArray CropLength(const IntegerArray& A, long length);
