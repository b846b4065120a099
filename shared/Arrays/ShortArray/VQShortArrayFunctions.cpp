/*
 * Binds the generic region, sampling and resizing templates to 16-bit arrays. The result type is
 * the read-only handle, so RegionOfIndices and Sparsify answer a whole-array request with A
 * itself, sharing its storage. A later write through a mutable handle on that storage then shows
 * in the result; use Copy when independence matters.
 */
#include "shared/Arrays/ShortArray/VQShortArrayFunctions.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

// Leaves the template's whole-array flag at false, so even the full range is copied, unlike
// RegionOfIndices.
VQShortArray Region(const VQShortArray& A, long i0, long i1, long j0, long j1) {
    return RegionTemplate<VQShortArray, VQMutableShortArray>(A, i0, i1, j0, j1, "Region of short int array, incorrect offsets.");
}

VQShortArray RegionOfIndices(const VQShortArray& A, long first, long step, long last) {
    return RegionOfIndicesFlatTemplate<VQShortArray, VQMutableShortArray>(A, first, step, last, "Region of short int array, incorrect offsets.");
}

VQShortArray RegionOfIndices(const VQShortArray& A, long i0, long si, long i1, long j0, long sj, long j1) {
    return RegionOfIndices2DTemplate<VQShortArray, VQMutableShortArray>(A, i0, si, i1, j0, sj, j1, "Region of short int array, incorrect offsets.", "Region of short int array, incorrect offsets.");
}

VQShortArray RegionOfIndices(const VQShortArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1) {
    return RegionOfIndices3DTemplate<VQShortArray, VQMutableShortArray>(A, i0, si, i1, j0, sj, j1, k0, sk, k1, "Region of short int array, incorrect offsets.", "Region of short int array, incorrect offsets.");
}

// Bad starts or steps give the empty array without a message, which is why no text is passed.
VQShortArray Sparsify(const VQShortArray& A, long i0, long si, long j0, long sj) {
    return Sparsify2DTemplate<VQShortArray, VQMutableShortArray>(A, i0, si, j0, sj);
}

VQShortArray ExtractColumns(const VQShortArray& A, long count) {
    return ExtractColumnsCountTemplate<VQShortArray, VQMutableShortArray>(
        A, count, "ExtractColumns: Can only extract columns from a 2D array.",
        "ExtractColumns: Asking for too many columns.  Returning empty. (Short)");
}

// The added entries hold no defined value until the caller writes them.
VQShortArray IncreaseSize(const VQShortArray& A, long length) {
    return IncreaseSizeTemplate<VQShortArray, VQMutableShortArray>(A, length);
}

VQShortArray CropLength(const VQShortArray& A, long length) {
    return CropLengthTemplate<VQShortArray, VQMutableShortArray>(A, length, "CropLength(VQShortArray,len): len>length of array.",
                                          "CropLength(VQShortArray,len): len<0.");
}
