/*
 * Supplies copying, comparing, min/max, growing and index-list extraction for uint64_t arrays by
 * instantiating the shared templates. IntArray.h is included here because the class header only
 * forward-declares IntArray. The extraction templates are given the mutable type, while the
 * functions return the read-only one.
 */
#include "shared/Arrays/UIntegerArray/UIntegerArray.h"

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

MutableUIntegerArray UIntegerArray::Copy() const { return CopyOf<MutableUIntegerArray>(*this); }

bool UIntegerArray::calculateMinMax(uint64_t& min, uint64_t& max) const { return AllMinMax(Pointer(), Length(), min, max); }

// Passes the handle itself, since this handle has to change; the free function IncreaseSize takes
// its array const and returns the result.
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
