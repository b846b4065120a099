#pragma once
// The array of signed 16-bit integers. Shares storage like every array handle;
// VQMutableShortArray writes in place, seen by every sharer.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class VQMutableShortArray;

class VQShortArray : public VQArrayHandle<short> {
public:
    using VQArrayHandle<short>::VQArrayHandle;
    // Adopts a buffer made with new short[]: the storage frees it.
    VQShortArray(short* buffer, long m, long n, long o) : VQArrayHandle<short>(buffer, m, n, o, VQAdoptBuffer{}) {}

    VQMutableShortArray Copy() const;
    // All elements; false (min, max unchanged) for the empty array.
    bool calculateMinMax(short& min, short& max) const;
};

class VQMutableShortArray : public VQMutableArrayHandle<short, VQShortArray> {
public:
    using VQMutableArrayHandle<short, VQShortArray>::VQMutableArrayHandle;
    VQMutableShortArray(short* buffer, long m, long n, long o) : VQMutableArrayHandle(buffer, m, n, o, VQAdoptBuffer{}) {}

    VQMutableShortArray& operator=(short v) {
        Fill(v);
        return *this;
    }
};

bool operator==(const VQShortArray& a, const VQShortArray& b);

VQShortArray ExtractRows(const VQShortArray& A, const IntArray& rows);
VQShortArray ExtractColumns(const VQShortArray& A, const IntArray& columns);
VQShortArray ExtractRowsAndColumns(const VQShortArray& A, const IntArray& rows, const IntArray& columns);
VQShortArray ExtractRowsColumnsSlices(const VQShortArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices);
