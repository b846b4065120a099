#pragma once
// The array of unsigned 16-bit integers (images). Shares storage like every array handle;
// VQMutableUShortArray writes in place, seen by every sharer.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class VQMutableUShortArray;

class VQUShortArray : public VQArrayHandle<unsigned short> {
public:
    using VQArrayHandle<unsigned short>::VQArrayHandle;
    // Adopts a buffer made with new unsigned short[]: the storage frees it.
    VQUShortArray(unsigned short* buffer, long m, long n, long o) : VQArrayHandle<unsigned short>(buffer, m, n, o, VQAdoptBuffer{}) {}

    VQMutableUShortArray Copy() const;
    // All elements; false (min, max unchanged) for the empty array.
    bool calculateMinMax(unsigned short& min, unsigned short& max) const;
};

class VQMutableUShortArray : public VQMutableArrayHandle<unsigned short, VQUShortArray> {
public:
    using VQMutableArrayHandle<unsigned short, VQUShortArray>::VQMutableArrayHandle;
    VQMutableUShortArray(unsigned short* buffer, long m, long n, long o) : VQMutableArrayHandle(buffer, m, n, o, VQAdoptBuffer{}) {}

    VQMutableUShortArray& operator=(unsigned short v) {
        Fill(v);
        return *this;
    }
};

bool operator==(const VQUShortArray& a, const VQUShortArray& b);

VQUShortArray ExtractRows(const VQUShortArray& A, const IntArray& rows);
VQUShortArray ExtractColumns(const VQUShortArray& A, const IntArray& columns);
VQUShortArray ExtractRowsAndColumns(const VQUShortArray& A, const IntArray& rows, const IntArray& columns);
VQUShortArray ExtractRowsColumnsSlices(const VQUShortArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices);

// (A(i) - B(i)) modulo 65536.
VQUShortArray operator-(const VQUShortArray& a, const VQUShortArray& b);
