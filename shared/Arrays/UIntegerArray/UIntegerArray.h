#pragma once
// The array of unsigned 64-bit integers. Shares storage like every array handle;
// MutableUIntegerArray writes in place, seen by every sharer.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class MutableUIntegerArray;

class UIntegerArray : public VQArrayHandle<uint64_t> {
public:
    using VQArrayHandle<uint64_t>::VQArrayHandle;

    MutableUIntegerArray Copy() const;
    // All elements; false (min, max unchanged) for the empty array.
    bool calculateMinMax(uint64_t& min, uint64_t& max) const;
};

class MutableUIntegerArray : public VQMutableArrayHandle<uint64_t, UIntegerArray> {
public:
    using VQMutableArrayHandle<uint64_t, UIntegerArray>::VQMutableArrayHandle;

    MutableUIntegerArray& operator=(uint64_t v) {
        Fill(v);
        return *this;
    }
    // Grows the array behind this handle (only) by len zero elements.
    void IncreaseSizeBy(long len);
};

bool operator==(const UIntegerArray& a, const UIntegerArray& b);

UIntegerArray ExtractRows(const UIntegerArray& A, const IntArray& rows);
UIntegerArray ExtractColumns(const UIntegerArray& A, const IntArray& columns);
UIntegerArray ExtractRowsAndColumns(const UIntegerArray& A, const IntArray& rows, const IntArray& columns);
UIntegerArray ExtractRowsColumnsSlices(const UIntegerArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices);
