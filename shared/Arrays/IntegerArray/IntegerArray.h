#pragma once
// The array of signed 64-bit integers. Shares storage like every array handle;
// MutableIntegerArray writes in place, seen by every sharer.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class MutableIntegerArray;

class IntegerArray : public VQArrayHandle<int64_t> {
public:
    using VQArrayHandle<int64_t>::VQArrayHandle;

    MutableIntegerArray Copy() const;
    // All elements; false (min, max unchanged) for the empty array.
    bool calculateMinMax(int64_t& min, int64_t& max) const;
    void pall() const;
};

class MutableIntegerArray : public VQMutableArrayHandle<int64_t, IntegerArray> {
public:
    using VQMutableArrayHandle<int64_t, IntegerArray>::VQMutableArrayHandle;

    MutableIntegerArray& operator=(int64_t v) {
        Fill(v);
        return *this;
    }
    // Grows the array behind this handle (only) by len zero elements.
    void IncreaseSizeBy(long len);
};

bool operator==(const IntegerArray& a, const IntegerArray& b);

IntegerArray ExtractRows(const IntegerArray& A, const IntArray& rows);
IntegerArray ExtractColumns(const IntegerArray& A, const IntArray& columns);
IntegerArray ExtractRowsAndColumns(const IntegerArray& A, const IntArray& rows, const IntArray& columns);
IntegerArray ExtractRowsColumnsSlices(const IntegerArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices);
