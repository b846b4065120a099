#pragma once
// Free functions on float arrays: blocks, strided samples, runs of finite
// values, resizing, value range, weighted sums, differences, and the plain
// text form of 2D and 3D arrays. Failures are reported and give the empty
// array. The strided forms may answer the argument itself for the whole array.
#include <cstdio>

#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"

MutableFloatArray Region(const FloatArray& A, long i0, long i1, long j0, long j1);
MutableFloatArray Region(const FloatArray& A, long i0, long i1, long j0, long j1, long k0, long k1);
FloatArray RegionOfIndices(const FloatArray& A, long first, long step, long last);
FloatArray RegionOfIndices(const FloatArray& A, long i0, long si, long i1, long j0, long sj, long j1);
FloatArray RegionOfIndices(const FloatArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk,
                           long k1);
FloatArray Sparsify(const FloatArray& A, long first, long step);
FloatArray Sparsify(const FloatArray& A, long i0, long si, long j0, long sj);
FloatArray Sparsify(const FloatArray& A, long i0, long si, long j0, long sj, long k0, long sk);

IntArray NonNanAndInf(const FloatArray& A);
IntArray NaNAndInfNumbers(const FloatArray& A);
MutableFloatArray ScaleAndShift(const FloatArray& A, float scale, float shift);
MutableFloatArray ExtractColumns(const FloatArray& A, long count);
MutableFloatArray CropLength(const FloatArray& A, long length);
MutableFloatArray Transpose(const FloatArray& A);
MutableFloatArray Reshape(const FloatArray& A, long m, long n, long o);
MutableFloatArray IncreaseSize(const FloatArray& A, long length);
MutableFloatArray TruncateSize(const FloatArray& A, long length);

// Range of the finite values (NaN skipped, infinities only flagged); min is
// +infinity and max -infinity when there is none.
void ComputeValueRange(const FloatArray& A, float& min, float& max, bool& infiniteSeen);
// A*a + B*b (+ C*c + D*d), computed in double and stored as float.
MutableFloatArray CombineTwoArrays(const FloatArray& A, double a, const FloatArray& B, double b);
MutableFloatArray CombineFourArrays(const FloatArray& A, double a, const FloatArray& B, double b, const FloatArray& C,
                                    double c, const FloatArray& D, double d);

MutableFloatArray operator-(const FloatArray& A, float s);
MutableFloatArray operator-(float s, const FloatArray& A);
MutableFloatArray operator-(const FloatArray& A, const FloatArray& B);

// Plain text: a header line "m n" (or "m n o"), then one value per line in
// flat order with nine significant digits. Independent of the locale.
void Print2DArrayIntoFile(const FloatArray& A, FILE* file);
void Print3DArrayIntoFile(const FloatArray& A, FILE* file);
bool Read2DArrayFromFile(FILE* file, MutableFloatArray& out);
bool Read3DArrayFromFile(FILE* file, MutableFloatArray& out);
