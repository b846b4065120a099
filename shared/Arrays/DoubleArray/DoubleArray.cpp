/*
 * Implements the members of the double array handles, mostly by passing the raw pointer and length
 * to shared kernels. The in-place methods are const because they change the shared record and not
 * the handle; RemoveIdenticalEntriesFromSortedList is the exception, since it points the handle at
 * a new record. Updates from a second array first compare lengths, then look for shared storage,
 * and only then run the two-array kernel.
 */
#include "shared/Arrays/DoubleArray/DoubleArray.h"

#include <cmath>
#include <cstdio>

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

bool DoubleArray::calculateMinMax(double& min, double& max) const {
    return FiniteMinMax(Pointer(), Length(), min, max, nullptr);
}

bool DoubleArray::calculateMinMax(double& min, double& max, bool& nonFinite) const {
    return FiniteMinMax(Pointer(), Length(), min, max, &nonFinite);
}

double DoubleArray::Minimum() const {
    // Left unset on purpose of the kernel's rule: min and max are written even when no finite
    // element exists, and are then 0. The dropped return value is the only way to tell that 0 from
    // a real minimum of 0.
    double min, max;
    FiniteMinMax(Pointer(), Length(), min, max, nullptr);
    return min;
}

double DoubleArray::Maximum() const {
    // Both extremes are found in the same scan, so a caller that needs both saves a pass with
    // calculateMinMax.
    double min, max;
    FiniteMinMax(Pointer(), Length(), min, max, nullptr);
    return max;
}

bool DoubleArray::ContainsNonFiniteNumbers() const { return ContainsNonFinite(Pointer(), Length()); }
long DoubleArray::IndexOfMaximumValue() const { return IndexOfExtreme(Pointer(), Length(), true); }
long DoubleArray::IndexOfMinimumValue() const { return IndexOfExtreme(Pointer(), Length(), false); }

// The last argument is the index held fixed: 0 for the first, 1 for the second, 2 for the third.
MutableDoubleArray DoubleArray::SliceFixX(double x) const { return SliceFix<MutableDoubleArray>(*this, x, 0); }
MutableDoubleArray DoubleArray::SliceFixY(double y) const { return SliceFix<MutableDoubleArray>(*this, y, 1); }
MutableDoubleArray DoubleArray::SliceFixZ(double z) const { return SliceFix<MutableDoubleArray>(*this, z, 2); }

MutableDoubleArray DoubleArray::Copy() const { return CopyOf<MutableDoubleArray>(*this); }

void DoubleArray::pall() const { PrintAll(*this); }

void DoubleArray::pinfo() const {
    // The tests run from the third dimension down, so the later branches can take o as 1. A 1 x 5
    // array prints its shape, a column of 12 prints only its count, and a column of 3 prints its
    // values.
    if (o() == 0) {
        std::fputs("Empty\n", stderr);
    } else if (o() > 1) {
        std::fprintf(stderr, "%ld x %ld x %ld double array\n", m(), n(), o());
    } else if (n() != 1) {
        std::fprintf(stderr, "%ld x %ld double array\n", m(), n());
    } else if (m() > 9) {
        std::fprintf(stderr, "double vector with %ld entries\n", m());
    } else {
        std::fputc('(', stderr);
        for (long i = 0; i < m(); ++i) {
            if (i) std::fputc(',', stderr);
            printNumber(Pointer()[i]);
        }
        std::fputs(")\n", stderr);
    }
    std::fflush(stderr);
}

// ---- MutableDoubleArray ------------------------------------------------------

void MutableDoubleArray::operator*=(double v) const {
    Map(Pointer(), Pointer(), Length(), [v](double x) { return x * v; });
}

void MutableDoubleArray::operator/=(double v) const {
    // Divides each element instead of multiplying by 1/v, which could round differently.
    Map(Pointer(), Pointer(), Length(), [v](double x) { return x / v; });
}

void MutableDoubleArray::operator+=(double v) const {
    Map(Pointer(), Pointer(), Length(), [v](double x) { return x + v; });
}

void MutableDoubleArray::operator+=(const DoubleArray& B) const {
    // Elements pair up by flat index, so a 2 x 6 array can be added to a 3 x 4 one. On a mismatch
    // nothing is written.
    if (B.Length() != Length()) {
        VQPutErrorMessage("MutableDoubleArray::operator+=: Array has incorrect size.");
        return;
    }
    // With both handles on one record, a(i) and B(i) are the same element, and the sum becomes x +
    // x: 3 turns into 6. Taking this case out first means the two-array kernel gets two separate
    // blocks.
    if (SharesStorageWith(B)) {
        Map(Pointer(), Pointer(), Length(), [](double x) { return x + x; });
        return;
    }
    InPlaceLeft(Pointer(), B.Pointer(), Length(), [](double a, double b) { return b + a; });
}

void MutableDoubleArray::AddArrayTimesNumber(const DoubleArray& B, double s) const {
    if (B.Length() != Length()) {
        VQErrorMessage("MutableDoubleArray::AddArrayTimesNumber", "Array has incorrect size.");
        return;
    }
    if (SharesStorageWith(B)) {
        // The same formula as below with b equal to a: x = 2 and s = 3 give 8.
        Map(Pointer(), Pointer(), Length(), [s](double x) { return x * s + x; });
        return;
    }
    InPlaceLeft(Pointer(), B.Pointer(), Length(), [s](double a, double b) { return b * s + a; });
}

void MutableDoubleArray::ReshapeAsVector() const {
    // An empty array keeps its shape. Otherwise only the shape changes and no element moves: 2 x 3
    // becomes 6 x 1 x 1.
    if (IsEmpty()) return;
    SetShape(Length(), 1, 1);
}

void MutableDoubleArray::Reshape(long newM, long newN, long newO) const {
    ReshapeInPlace(*this, newM, newN, newO, "Internal error: DoubleArray::Reshape: Invalid new size.");
}

void MutableDoubleArray::SortEntries() const { SortValues(Pointer(), Length()); }

void MutableDoubleArray::SortEntriesUpTo(long k) const {
    if (k < 0) return;
    // Sorts the first k entries among themselves and does not pick the k smallest of the array: in
    // 5, 4, 1 with k = 2 the 1 stays last. A k beyond the end means the whole array.
    SortValues(Pointer(), std::min(k, Length()));
}

// Works on runs of equal neighbours, so the list has to be sorted first: 1, 1, 2 becomes 1, 2, but
// 1, 2, 1 would keep both ones.
void MutableDoubleArray::RemoveIdenticalEntriesFromSortedList() {
    if (IsEmpty()) return;
    *this = UniqueRuns<MutableDoubleArray>(Pointer(), Length());
}

// ---- Free functions ----------------------------------------------------------

bool operator==(const DoubleArray& a, const DoubleArray& b) { return VQArraysEqual<double>(a, b); }

// Index lists are passed on as they are; any handling of their range belongs to the templates.
DoubleArray ExtractRows(const DoubleArray& A, const IntArray& rows) {
    return ExtractRowsTemplate<MutableDoubleArray>(A, rows);
}
DoubleArray ExtractColumns(const DoubleArray& A, const IntArray& columns) {
    return ExtractColumnsTemplate<MutableDoubleArray>(A, columns);
}
DoubleArray ExtractRowsAndColumns(const DoubleArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableDoubleArray>(A, rows, columns);
}
DoubleArray ExtractRowsColumnsSlices(const DoubleArray& A, const IntArray& rows, const IntArray& columns,
                                     const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableDoubleArray>(A, rows, columns, slices);
}
