#pragma once
// Free functions on UCharArray: the rules of the double-array functions, with
// this type's texts. Failures are reported and give the empty array.
#include "shared/Arrays/UCharArray/UCharArray.h"

UCharArray Region(const UCharArray& A, long i0, long i1, long j0, long j1);
UCharArray Region(const UCharArray& A, long i0, long i1, long j0, long j1, long k0, long k1);
UCharArray RegionOfIndices(const UCharArray& A, long first, long step, long last);
UCharArray RegionOfIndices(const UCharArray& A, long i0, long si, long i1, long j0, long sj, long j1);
UCharArray RegionOfIndices(const UCharArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1);
UCharArray Sparsify(const UCharArray& A, long i0, long si, long j0, long sj);
UCharArray ExtractColumns(const UCharArray& A, long count);
UCharArray IncreaseSize(const UCharArray& A, long length);
UCharArray TruncateSize(const UCharArray& A, long length);
UCharArray CropLength(const UCharArray& A, long length);
