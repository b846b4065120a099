/*
 * Binds the float array's methods to the generic kernels and templates of vqarray, choosing the
 * element type, axis or flag they need. Methods of the read-only handle compute values or return
 * other arrays. Those of the mutable handle write into the storage, where other handles on it see
 * the change, except that RemoveIdenticalEntriesFromSortedList moves its handle to a new array.
 * That method needs SortEntries to have run first, because it looks at runs of equal neighbours.
 */
#include "shared/Arrays/FloatArray/FloatArray.h"

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayKernels.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

bool FloatArray::calculateMinMax(float& min, float& max) const {
    return FiniteMinMax(Pointer(), Length(), min, max, nullptr);
}

bool FloatArray::calculateMinMax(float& min, float& max, bool& nonFinite) const {
    return FiniteMinMax(Pointer(), Length(), min, max, &nonFinite);
}

float FloatArray::Minimum() const {
    float min, max;
    FiniteMinMax(Pointer(), Length(), min, max, nullptr);
    return min;
}

float FloatArray::Maximum() const {
    float min, max;
    FiniteMinMax(Pointer(), Length(), min, max, nullptr);
    return max;
}

// Infinities count here, unlike in Maximum. A comparison with NaN is false, so a later NaN is
// passed over while a NaN in front stays: {1, NaN, 3} gives 3, but {NaN, 5} gives NaN. An empty
// array gives 0.
float FloatArray::maxValue() const {
    long len = Length();
    if (len == 0) return 0;
    const float* p = Pointer();
    float max = p[0];
    for (long i = 1; i < len; ++i)
        if (p[i] > max) max = p[i];
    return max;
}

bool FloatArray::ContainsNonFiniteNumbers() const { return ContainsNonFinite(Pointer(), Length()); }
long FloatArray::IndexOfMaximumValue() const { return IndexOfExtreme(Pointer(), Length(), true); }
long FloatArray::IndexOfMinimumValue() const { return IndexOfExtreme(Pointer(), Length(), false); }

// The last argument is the axis held fixed: 0 for x, 1 for y, 2 for z.
MutableFloatArray FloatArray::SliceFixX(float x) const { return SliceFix<MutableFloatArray>(*this, x, 0); }
MutableFloatArray FloatArray::SliceFixY(float y) const { return SliceFix<MutableFloatArray>(*this, y, 1); }
MutableFloatArray FloatArray::SliceFixZ(float z) const { return SliceFix<MutableFloatArray>(*this, z, 2); }

MutableFloatArray FloatArray::Copy() const { return CopyOf<MutableFloatArray>(*this); }
void FloatArray::pall() const { PrintAll(*this); }

// Const concerns the handle and not the numbers, which are scaled in place.
void MutableFloatArray::operator*=(float v) const {
    Map(Pointer(), Pointer(), Length(), [v](float x) { return x * v; });
}

// Keeps the values and their flat order and changes just the shape: 3 x 4 becomes 12 x 1 x 1.
void MutableFloatArray::ReshapeAsVector() const {
    if (IsEmpty()) return;
    SetShape(Length(), 1, 1);
}

void MutableFloatArray::Reshape(long newM, long newN, long newO) const {
    ReshapeInPlace(*this, newM, newN, newO, "Internal error: FloatArray::Reshape: Invalid new size.");
}

void MutableFloatArray::SortEntries() const { SortValues(Pointer(), Length()); }

// Assigns a new array to the handle, so unlike SortEntries it cannot be const. Pointers taken from
// the handle earlier do not refer to the new array.
void MutableFloatArray::RemoveIdenticalEntriesFromSortedList() {
    if (IsEmpty()) return;
    *this = UniqueRuns<MutableFloatArray>(Pointer(), Length());
}

bool operator==(const FloatArray& a, const FloatArray& b) { return VQArraysEqual<float>(a, b); }

FloatArray ExtractRows(const FloatArray& A, const IntArray& rows) {
    return ExtractRowsTemplate<MutableFloatArray>(A, rows);
}
FloatArray ExtractColumns(const FloatArray& A, const IntArray& columns) {
    return ExtractColumnsTemplate<MutableFloatArray>(A, columns);
}
FloatArray ExtractRowsAndColumns(const FloatArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableFloatArray>(A, rows, columns);
}
FloatArray ExtractRowsColumnsSlices(const FloatArray& A, const IntArray& rows, const IntArray& columns,
                                    const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableFloatArray>(A, rows, columns, slices);
}

// The result has its own storage and A's shape, so A is left unchanged, in contrast to operator*=.
MutableFloatArray operator*(const FloatArray& A, float s) {
    MutableFloatArray r(A.m(), A.n(), A.o());
    if (r.NotEmpty()) Map(r.Pointer(), A.Pointer(), A.Length(), [s](float x) { return x * s; });
    return r;
}
