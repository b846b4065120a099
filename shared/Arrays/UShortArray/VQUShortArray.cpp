/*
 * Supplies copying, comparing, min/max and index-list extraction for 16-bit arrays by
 * instantiating the shared templates with the mutable handle type. IntArray.h is needed here
 * because the class header only forward-declares IntArray.
 */
#include "shared/Arrays/UShortArray/VQUShortArray.h"

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

VQMutableUShortArray VQUShortArray::Copy() const { return CopyOf<VQMutableUShortArray>(*this); }

// Hands over just pointer and length, so the array's shape has no influence on the result.
bool VQUShortArray::calculateMinMax(unsigned short& min, unsigned short& max) const { return AllMinMax(Pointer(), Length(), min, max); }

bool operator==(const VQUShortArray& a, const VQUShortArray& b) { return VQArraysEqual<unsigned short>(a, b); }

VQUShortArray ExtractRows(const VQUShortArray& A, const IntArray& rows) { return ExtractRowsTemplate<VQMutableUShortArray>(A, rows); }
VQUShortArray ExtractColumns(const VQUShortArray& A, const IntArray& columns) { return ExtractColumnsTemplate<VQMutableUShortArray>(A, columns); }
VQUShortArray ExtractRowsAndColumns(const VQUShortArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<VQMutableUShortArray>(A, rows, columns);
}
VQUShortArray ExtractRowsColumnsSlices(const VQUShortArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<VQMutableUShortArray>(A, rows, columns, slices);
}
