/*
 * Declares the copying operations on 32-bit integer arrays: cutting out blocks, sampling with
 * steps, reshaping and resizing. The source is taken by const reference and the result is a
 * separate mutable array. Upper offsets are inclusive.
 */
#pragma once
// Free functions on IntArray: the rules of the double-array functions, with
// this type's texts. Failures are reported and give the empty array.
#include "shared/Arrays/IntArray/IntArray.h"

MutableIntArray Region(const IntArray& A, int i0, int i1, int j0, int j1);
MutableIntArray Region(const IntArray& A, int i0, int i1, int j0, int j1, int k0, int k1);
MutableIntArray RegionOfIndices(const IntArray& A, long first, long step, long last);
MutableIntArray RegionOfIndices(const IntArray& A, int i0, int si, int i1, int j0, int sj, int j1);
MutableIntArray RegionOfIndices(const IntArray& A, int i0, int si, int i1, int j0, int sj, int j1, int k0, int sk, int k1);
MutableIntArray Sparsify(const IntArray& A, int i0, int si, int j0, int sj);
MutableIntArray Sparsify(const IntArray& A, int i0, int si, int j0, int sj, int k0, int sk);
MutableIntArray Transpose(const IntArray& A);
MutableIntArray Reshape(const IntArray& A, long m, long n, long o);
MutableIntArray ExtractColumns(const IntArray& A, long count);
MutableIntArray DoubleSize(const IntArray& A);
// The added entries are uninitialised, so write them before reading;
// MutableIntArray::IncreaseSizeBy instead grows its own handle with zeros.
MutableIntArray IncreaseSize(const IntArray& A, long length);
MutableIntArray TruncateSize(const IntArray& A, long length);
MutableIntArray CropLength(const IntArray& A, long length);
