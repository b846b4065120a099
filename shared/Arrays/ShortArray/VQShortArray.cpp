/*
 * Ties the shared storage templates to 16-bit elements for deep copies, extremes, equality and
 * selection by index lists. Selections are built through the mutable handle type and returned as
 * read-only VQShortArray.
 */
#include "shared/Arrays/ShortArray/VQShortArray.h"

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

VQMutableShortArray VQShortArray::Copy() const { return CopyOf<VQMutableShortArray>(*this); }

// The extremes come back as short, the element type, so no widening is needed to hold them.
bool VQShortArray::calculateMinMax(short& min, short& max) const { return AllMinMax(Pointer(), Length(), min, max); }

bool operator==(const VQShortArray& a, const VQShortArray& b) { return VQArraysEqual<short>(a, b); }

// The positions to pick come from an IntArray, whose full type the include above provides.
VQShortArray ExtractRows(const VQShortArray& A, const IntArray& rows) { return ExtractRowsTemplate<VQMutableShortArray>(A, rows); }
VQShortArray ExtractColumns(const VQShortArray& A, const IntArray& columns) { return ExtractColumnsTemplate<VQMutableShortArray>(A, columns); }
VQShortArray ExtractRowsAndColumns(const VQShortArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<VQMutableShortArray>(A, rows, columns);
}
VQShortArray ExtractRowsColumnsSlices(const VQShortArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<VQMutableShortArray>(A, rows, columns, slices);
}
