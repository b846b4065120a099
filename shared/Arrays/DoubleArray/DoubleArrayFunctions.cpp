/*
 * Connects double arrays to the shared templates through the aliases R and M, and codes by hand
 * what remains: gathering by flat index and the sorts. The sorts share sortedRecords, which pairs
 * each value with its position and orders the pairs. Sort then writes back both halves, while
 * SortedOrder and ReverseSortedOrder keep only the positions and leave the values alone.
 */
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"

#include "shared/Arrays/IntArray/VQNonFiniteIndexTemplates.h"
#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

namespace {
// Passed twice where a template takes two texts, so both cases read the same.
const char* const kOffsets = "Region of double array, incorrect offsets.";
using R = DoubleArray;
using M = MutableDoubleArray;

// A value and its flat position; sorted stably by value, NaNs last.
struct VQSortNumberIndexSupport {
    double value;
    // An int like the entries of the position arrays, so the array's length must stay within what
    // an int can index.
    int position;
};

// The records hold copies of the values, which lets Sort overwrite the array while it reads them
// back.
std::vector<VQSortNumberIndexSupport> sortedRecords(const DoubleArray& A, long length) {
    std::vector<VQSortNumberIndexSupport> records(static_cast<size_t>(length));
    for (long i = 0; i < length; ++i) records[i] = {A(i), static_cast<int>(i)};
    // A plain less-than is no valid sort order once NaNs are present, because a NaN would count as
    // equivalent to every number.
    VQLessNaNLast less;
    // Stability keeps equal values in their former order, which fixes the permutation: 2, 1, 2
    // gives positions 1, 0, 2.
    std::stable_sort(records.begin(), records.end(),
                     [less](const auto& a, const auto& b) { return less(a.value, b.value); });
    return records;
}
}  // namespace

DoubleArray Region(const DoubleArray& A, long i0, long i1, long j0, long j1) {
    return RegionTemplate<R, M>(A, i0, i1, j0, j1, kOffsets);
}
DoubleArray Region(const DoubleArray& A, long i0, long i1, long j0, long j1, long k0, long k1) {
    return Region3DTemplate<R, M>(A, i0, i1, j0, j1, k0, k1, kOffsets);
}
DoubleArray RegionOfIndices(const DoubleArray& A, long first, long step, long last) {
    return RegionOfIndicesFlatTemplate<R, M>(A, first, step, last, kOffsets);
}
DoubleArray RegionOfIndices(const DoubleArray& A, long i0, long si, long i1, long j0, long sj, long j1) {
    return RegionOfIndices2DTemplate<R, M>(A, i0, si, i1, j0, sj, j1, kOffsets, kOffsets);
}
DoubleArray RegionOfIndices(const DoubleArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0,
                            long sk, long k1) {
    return RegionOfIndices3DTemplate<R, M>(A, i0, si, i1, j0, sj, j1, k0, sk, k1, kOffsets, kOffsets);
}
DoubleArray Sparsify(const DoubleArray& A, long i0, long si, long j0, long sj) {
    return Sparsify2DTemplate<R, M>(A, i0, si, j0, sj);
}

IntArray NonNanAndInf(const DoubleArray& A) { return NonNanAndInfTemplate(A); }
IntArray NaNAndInfNumbers(const DoubleArray& A) { return NaNAndInfNumbersTemplate(A); }

DoubleArray ScaleAndShift(const DoubleArray& A, double scale, double shift) {
    return ScaleAndShiftTemplate<R, M>(A, scale, shift);
}

DoubleArray ExtractColumns(const DoubleArray& A, long count) {
    return ExtractColumnsCountTemplate<R, M>(A, count, "ExtractColumns: Can only extract columns from a 2D array.",
                                             "ExtractColumns: Asking for too many columns.  Returning empty. (Double)");
}

DoubleArray ExtractEntries(const DoubleArray& A, const IntArray& indices) {
    // The whole list is tested before anything is read, so one index past the end gives the empty
    // array and not a partial result.
    if (!allBelow(indices, A.Length())) {
        VQPutErrorMessage("ExtractEntries(DoubleArray,IntArray): Index out of range");
        return DoubleArray();
    }
    long N = indices.Length();
    MutableDoubleArray r(N, 1, 1);
    // Indices may repeat and come in any order: from 7, 8, 9 the list 2, 0, 2 gathers 9, 7, 9.
    // Bounding the loop by r's own length means nothing is written if r did not get its storage.
    for (long k = 0; k < r.Length(); ++k) r.Pointer()[k] = A.Pointer()[indices.Pointer()[k]];
    return r;
}

DoubleArray CropLength(const DoubleArray& A, long length) {
    return CropLengthTemplate<R, M>(A, length, "CropLength(DoubleArray,len): len>length of array.",
                                    "CropLength(DoubleArray,len): len<0.");
}

DoubleArray Transpose(const DoubleArray& A) { return TransposeTemplate<R, M>(A); }
DoubleArray ReshapeAsVector(const DoubleArray& A) { return ReshapeAsVectorTemplate<R, M>(A); }
DoubleArray IncreaseSize(const DoubleArray& A, long length) { return IncreaseSizeTemplate<R, M>(A, length); }
DoubleArray TruncateSize(const DoubleArray& A, long length) {
    return TruncateSizeTemplate<R, M>(A, length, TruncateTexts::All);
}

void Sort(const MutableDoubleArray& values, const MutableIntArray& positions) {
    long length = values.Length();
    if (length != positions.Length()) VQErrorMessage("SortDoubleAndInt", "Incompatible sizes.");
    auto records = sortedRecords(values, length);
    // For values 30, 10, 20 this leaves 10, 20, 30 and positions 1, 2, 0. What positions held
    // before is overwritten, not carried along with the values.
    for (long i = 0; i < length; ++i) {
        values(i) = records[i].value;
        positions(i) = records[i].position;
    }
}

MutableIntArray SortedOrder(const DoubleArray& A) {
    long length = A.Length();
    if (length == 0) return MutableIntArray();
    auto records = sortedRecords(A, length);
    MutableIntArray r(length, 1, 1);
    // r(i) tells where the i-th smallest value sits, so reading A through r gives ascending
    // values.
    for (long i = 0; i < r.Length(); ++i) r(i) = records[i].position;
    return r;
}

MutableIntArray ReverseSortedOrder(const DoubleArray& A) {
    long length = A.Length();
    if (length == 0) return MutableIntArray();
    auto records = sortedRecords(A, length);
    MutableIntArray r(length, 1, 1);
    // Filling from the back reverses ties as well: for 5, 5, 1 SortedOrder gives 2, 0, 1 and this
    // gives 1, 0, 2. A stable descending sort would give 0, 1, 2 instead.
    for (long i = 0; i < r.Length(); ++i) r(length - 1 - i) = records[i].position;
    return r;
}
