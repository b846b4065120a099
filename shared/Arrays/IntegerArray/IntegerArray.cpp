/*
 * Ties the shared storage templates to 64-bit elements for deep copies, extremes, growth, equality
 * and selection by index lists. The selection templates are given the mutable type to build, and
 * their results leave as read-only IntegerArray handles. The full IntArray type is included here
 * because the class header only declares it.
 */
#include "shared/Arrays/IntegerArray/IntegerArray.h"

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

MutableIntegerArray IntegerArray::Copy() const { return CopyOf<MutableIntegerArray>(*this); }

bool IntegerArray::calculateMinMax(int64_t& min, int64_t& max) const { return AllMinMax(Pointer(), Length(), min, max); }

void MutableIntegerArray::IncreaseSizeBy(long len) { IncreaseSizeByTemplate(*this, len); }

bool operator==(const IntegerArray& a, const IntegerArray& b) { return VQArraysEqual<int64_t>(a, b); }

// The row, column and slice lists hold 32-bit positions even though the elements are 64-bit.
IntegerArray ExtractRows(const IntegerArray& A, const IntArray& rows) { return ExtractRowsTemplate<MutableIntegerArray>(A, rows); }
IntegerArray ExtractColumns(const IntegerArray& A, const IntArray& columns) { return ExtractColumnsTemplate<MutableIntegerArray>(A, columns); }
IntegerArray ExtractRowsAndColumns(const IntegerArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableIntegerArray>(A, rows, columns);
}
IntegerArray ExtractRowsColumnsSlices(const IntegerArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableIntegerArray>(A, rows, columns, slices);
}
