#pragma once
// The array of signed 32-bit integers, also the index type of the whole array
// family (row, column and slice lists; flat positions). Shares storage like
// every array handle; MutableIntArray writes in place.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class MutableIntArray;

class IntArray : public VQArrayHandle<int32_t> {
public:
    using VQArrayHandle<int32_t>::VQArrayHandle;

    IntArray(const IntArray&) = default;
    IntArray& operator=(const IntArray&) = default;
    // Virtual, so that a mutable handle may be deleted through this type.
    virtual ~IntArray() = default;

    MutableIntArray Copy() const;

    // All elements; false (min, max unchanged) for the empty array.
    bool calculateMinMax(int& min, int& max) const;
    int Minimum() const;  // 0 for the empty array
    int Maximum() const;
    void Range(int& min, int& max) const;  // both 0 for the empty array
    bool Contains(int v) const;
    long Count(int v) const;
    int Sum() const;  // wraps around in 32 bits

    // Reads for debuggers: a bad index prints "Out of bounds" instead of reporting.
    int e(int i) const;
    int e(int i, int j) const;
    int e(int i, int j, int k) const;

    void pall() const;
    void pinfo() const;
    void pi(int i) const;
    void pj(int j) const;
    void prange(int first, int last) const;
    void pcrange(int first, int last) const;
    void psigns() const;
};

class MutableIntArray : public VQMutableArrayHandle<int32_t, IntArray> {
public:
    using VQMutableArrayHandle<int32_t, IntArray>::VQMutableArrayHandle;

    MutableIntArray& operator=(int v) {
        Fill(v);
        return *this;
    }
    // Grows the array behind this handle (only) by len zero elements.
    void IncreaseSizeBy(long len);
};

bool operator==(const IntArray& a, const IntArray& b);

IntArray ExtractRows(const IntArray& A, const IntArray& rows);
IntArray ExtractColumns(const IntArray& A, const IntArray& columns);
IntArray ExtractRowsAndColumns(const IntArray& A, const IntArray& rows, const IntArray& columns);
IntArray ExtractRowsColumnsSlices(const IntArray& A, const IntArray& rows, const IntArray& columns,
                                  const IntArray& slices);

// In place, wrapping around in 32 bits; every sharer sees the change.
void operator+=(MutableIntArray& A, int v);
void operator-=(MutableIntArray& A, int v);
