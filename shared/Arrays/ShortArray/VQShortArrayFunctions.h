#pragma once
// Free functions on VQShortArray: the rules of the double-array functions, with
// this type's texts. Failures are reported and give the empty array.
#include "shared/Arrays/ShortArray/VQShortArray.h"

VQShortArray Region(const VQShortArray& A, long i0, long i1, long j0, long j1);
VQShortArray RegionOfIndices(const VQShortArray& A, long first, long step, long last);
VQShortArray RegionOfIndices(const VQShortArray& A, long i0, long si, long i1, long j0, long sj, long j1);
VQShortArray RegionOfIndices(const VQShortArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1);
VQShortArray Sparsify(const VQShortArray& A, long i0, long si, long j0, long sj);
VQShortArray ExtractColumns(const VQShortArray& A, long count);
VQShortArray IncreaseSize(const VQShortArray& A, long length);
VQShortArray CropLength(const VQShortArray& A, long length);
