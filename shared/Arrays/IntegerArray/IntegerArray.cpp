#include "shared/Arrays/IntegerArray/IntegerArray.h"

#include "shared/Arrays/VQArrayTemplates.h"

using namespace vqarray;

thread_local int64_t IntegerArray::outOfRange = 0;
template <>
int64_t& VQArraySpareElement<int64_t>() {
    return IntegerArray::outOfRange;
}

MutableIntegerArray IntegerArray::Copy() const { return CopyOf<MutableIntegerArray>(*this); }

bool IntegerArray::calculateMinMax(int64_t& min, int64_t& max) const { return AllMinMax(Pointer(), Length(), min, max); }

void MutableIntegerArray::IncreaseSizeBy(long len) { IncreaseSizeByTemplate(*this, len); }

bool operator==(const IntegerArray& a, const IntegerArray& b) { return VQArraysEqual<int64_t>(a, b); }

IntegerArray ExtractRows(const IntegerArray& A, const IntArray& rows) { return ExtractRowsTemplate<MutableIntegerArray>(A, rows); }
IntegerArray ExtractColumns(const IntegerArray& A, const IntArray& columns) { return ExtractColumnsTemplate<MutableIntegerArray>(A, columns); }
IntegerArray ExtractRowsAndColumns(const IntegerArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableIntegerArray>(A, rows, columns);
}
IntegerArray ExtractRowsColumnsSlices(const IntegerArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableIntegerArray>(A, rows, columns, slices);
}
