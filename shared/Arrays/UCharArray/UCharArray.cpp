/*
 * Binds the generic array algorithms to unsigned char. The extraction functions build their result
 * in a new mutable array and hand it back as a read-only handle; an index out of bounds is
 * reported and gives an empty array.
 */
#include "shared/Arrays/UCharArray/UCharArray.h"

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

MutableUCharArray UCharArray::Copy() const { return CopyOf<MutableUCharArray>(*this); }

// On an empty array this answers false and leaves min and max as they were.
bool UCharArray::calculateMinMax(unsigned char& min, unsigned char& max) const { return AllMinMax(Pointer(), Length(), min, max); }

bool operator==(const UCharArray& a, const UCharArray& b) { return VQArraysEqual<unsigned char>(a, b); }

// Indices count from 0 and may repeat or come in any order: rows {2, 0} of a 3 by 2 array take
// flat elements 2, 0, 5, 3.
UCharArray ExtractRows(const UCharArray& A, const IntArray& rows) { return ExtractRowsTemplate<MutableUCharArray>(A, rows); }
UCharArray ExtractColumns(const UCharArray& A, const IntArray& columns) { return ExtractColumnsTemplate<MutableUCharArray>(A, columns); }
UCharArray ExtractRowsAndColumns(const UCharArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableUCharArray>(A, rows, columns);
}
// Here an empty list selects its whole dimension, whereas in the functions above it selects
// nothing. This one also accepts o > 1.
UCharArray ExtractRowsColumnsSlices(const UCharArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableUCharArray>(A, rows, columns, slices);
}
