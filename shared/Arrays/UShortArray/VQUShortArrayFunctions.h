#pragma once
// Free functions on VQUShortArray: the rules of the double-array functions, with
// this type's texts. Failures are reported and give the empty array.
#include "shared/Arrays/UShortArray/VQUShortArray.h"

VQUShortArray Region(const VQUShortArray& A, long i0, long i1, long j0, long j1);
VQUShortArray Region(const VQUShortArray& A, long i0, long i1, long j0, long j1, long k0, long k1);
VQUShortArray RegionOfIndices(const VQUShortArray& A, long first, long step, long last);
VQUShortArray RegionOfIndices(const VQUShortArray& A, long i0, long si, long i1, long j0, long sj, long j1);
VQUShortArray RegionOfIndices(const VQUShortArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1);
VQUShortArray Sparsify(const VQUShortArray& A, long i0, long si, long j0, long sj);
VQUShortArray ExtractColumns(const VQUShortArray& A, long count);
VQUShortArray IncreaseSize(const VQUShortArray& A, long length);
VQUShortArray TruncateSize(const VQUShortArray& A, long length);
VQUShortArray CropLength(const VQUShortArray& A, long length);
