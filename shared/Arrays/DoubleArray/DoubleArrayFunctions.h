#pragma once
// Free functions on double arrays: rectangular blocks, strided samples, runs
// of finite values, scale and shift, leading columns, gathering, resizing,
// transposing and sorting. None changes its argument except Sort; failures
// are reported and give the empty array. Where a request covers the whole
// array, the result may be the argument itself (sharing its storage).
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/IntArray/IntArray.h"

// Block (i1-i0+1) x (j1-j0+1) of the first slice; bounds inclusive.
DoubleArray Region(const DoubleArray& A, long i0, long i1, long j0, long j1);
DoubleArray Region(const DoubleArray& A, long i0, long i1, long j0, long j1, long k0, long k1);
// Flat entries first, first+step, ... up to last.
DoubleArray RegionOfIndices(const DoubleArray& A, long first, long step, long last);
DoubleArray RegionOfIndices(const DoubleArray& A, long i0, long si, long i1, long j0, long sj, long j1);
DoubleArray RegionOfIndices(const DoubleArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0,
                            long sk, long k1);
// Every si-th row from i0 and every sj-th column from j0 of the first slice.
DoubleArray Sparsify(const DoubleArray& A, long i0, long si, long j0, long sj);

// 2 x K: first and last flat index of each maximal run of finite values.
IntArray NonNanAndInf(const DoubleArray& A);
// Column of the flat indices of NaN and infinite values (empty when none).
IntArray NaNAndInfNumbers(const DoubleArray& A);

DoubleArray ScaleAndShift(const DoubleArray& A, double scale, double shift);
DoubleArray ExtractColumns(const DoubleArray& A, long count);
// Column of the entries at the given flat indices.
DoubleArray ExtractEntries(const DoubleArray& A, const IntArray& indices);
DoubleArray CropLength(const DoubleArray& A, long length);
DoubleArray Transpose(const DoubleArray& A);
DoubleArray ReshapeAsVector(const DoubleArray& A);
// A copy grown by length entries, which are left uninitialised.
DoubleArray IncreaseSize(const DoubleArray& A, long length);
DoubleArray TruncateSize(const DoubleArray& A, long length);

// Sorts the values ascending in place (stable; NaNs last) and writes each
// value's former flat position into positions.
void Sort(const MutableDoubleArray& values, const MutableIntArray& positions);
// The permutation that sorts A ascending (stable; NaNs last).
MutableIntArray SortedOrder(const DoubleArray& A);
// SortedOrder written back to front: largest first, NaNs first of all.
MutableIntArray ReverseSortedOrder(const DoubleArray& A);
