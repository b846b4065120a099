#pragma once
// The array of unsigned bytes (images, masks). Shares storage like every array handle;
// MutableUCharArray writes in place, seen by every sharer.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class MutableUCharArray;

class UCharArray : public VQArrayHandle<unsigned char> {
public:
    using VQArrayHandle<unsigned char>::VQArrayHandle;
    // Adopts a buffer made with new unsigned char[]: the storage frees it.
    UCharArray(unsigned char* buffer, long m, long n, long o) : VQArrayHandle<unsigned char>(buffer, m, n, o, VQAdoptBuffer{}) {}

    MutableUCharArray Copy() const;
    // All elements; false (min, max unchanged) for the empty array.
    bool calculateMinMax(unsigned char& min, unsigned char& max) const;
};

class MutableUCharArray : public VQMutableArrayHandle<unsigned char, UCharArray> {
public:
    using VQMutableArrayHandle<unsigned char, UCharArray>::VQMutableArrayHandle;
    MutableUCharArray(unsigned char* buffer, long m, long n, long o) : VQMutableArrayHandle(buffer, m, n, o, VQAdoptBuffer{}) {}

    MutableUCharArray& operator=(unsigned char v) {
        Fill(v);
        return *this;
    }
};

bool operator==(const UCharArray& a, const UCharArray& b);

UCharArray ExtractRows(const UCharArray& A, const IntArray& rows);
UCharArray ExtractColumns(const UCharArray& A, const IntArray& columns);
UCharArray ExtractRowsAndColumns(const UCharArray& A, const IntArray& rows, const IntArray& columns);
UCharArray ExtractRowsColumnsSlices(const UCharArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices);

// (A(i) - B(i)) modulo 256.
UCharArray operator-(const UCharArray& a, const UCharArray& b);
