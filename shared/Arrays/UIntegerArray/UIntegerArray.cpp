#include "shared/Arrays/UIntegerArray/UIntegerArray.h"

#include "shared/Arrays/VQArrayTemplates.h"

using namespace vqarray;

thread_local uint64_t UIntegerArray::outOfRange = 0;
template <>
uint64_t& VQArraySpareElement<uint64_t>() {
    return UIntegerArray::outOfRange;
}

MutableUIntegerArray UIntegerArray::Copy() const { return CopyOf<MutableUIntegerArray>(*this); }

bool UIntegerArray::calculateMinMax(uint64_t& min, uint64_t& max) const { return AllMinMax(Pointer(), Length(), min, max); }

void MutableUIntegerArray::IncreaseSizeBy(long len) { IncreaseSizeByTemplate(*this, len); }

bool operator==(const UIntegerArray& a, const UIntegerArray& b) { return VQArraysEqual<uint64_t>(a, b); }

UIntegerArray ExtractRows(const UIntegerArray& A, const IntArray& rows) { return ExtractRowsTemplate<MutableUIntegerArray>(A, rows); }
UIntegerArray ExtractColumns(const UIntegerArray& A, const IntArray& columns) { return ExtractColumnsTemplate<MutableUIntegerArray>(A, columns); }
UIntegerArray ExtractRowsAndColumns(const UIntegerArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableUIntegerArray>(A, rows, columns);
}
UIntegerArray ExtractRowsColumnsSlices(const UIntegerArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableUIntegerArray>(A, rows, columns, slices);
}
