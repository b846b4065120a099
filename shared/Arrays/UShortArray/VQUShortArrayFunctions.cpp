/*
 * Forwards region cutting, thinning, column extraction by count and length changes of 16-bit
 * arrays to the shared templates. The read-only handle is named first and the mutable one second
 * in each call, and the results come back as read-only handles. A change of rule belongs in the
 * template, where it reaches the other element types too; a change of wording belongs here, except
 * for TruncateSize.
 */
#include "shared/Arrays/UShortArray/VQUShortArrayFunctions.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

VQUShortArray Region(const VQUShortArray& A, long i0, long i1, long j0, long j1) {
    return RegionTemplate<VQUShortArray, VQMutableUShortArray>(A, i0, i1, j0, j1, "Region of unsigned short array, incorrect offsets.");
}

VQUShortArray Region(const VQUShortArray& A, long i0, long i1, long j0, long j1, long k0, long k1) {
    return Region3DTemplate<VQUShortArray, VQMutableUShortArray>(A, i0, i1, j0, j1, k0, k1, "Region of unsigned short array, incorrect offsets.");
}

// The overloads are told apart by argument count alone: three numbers for the flat form, six for
// two dimensions, nine for three. The numbers are all long, so a swapped pair compiles silently.
VQUShortArray RegionOfIndices(const VQUShortArray& A, long first, long step, long last) {
    return RegionOfIndicesFlatTemplate<VQUShortArray, VQMutableUShortArray>(A, first, step, last, "Region of unsigned short array, incorrect offsets.");
}

VQUShortArray RegionOfIndices(const VQUShortArray& A, long i0, long si, long i1, long j0, long sj, long j1) {
    // The template wants two texts; this type uses the same one for both.
    return RegionOfIndices2DTemplate<VQUShortArray, VQMutableUShortArray>(A, i0, si, i1, j0, sj, j1, "Region of unsigned short array, incorrect offsets.", "Region of unsigned short array, incorrect offsets.");
}

VQUShortArray RegionOfIndices(const VQUShortArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1) {
    return RegionOfIndices3DTemplate<VQUShortArray, VQMutableUShortArray>(A, i0, si, i1, j0, sj, j1, k0, sk, k1, "Region of unsigned short array, incorrect offsets.", "Region of unsigned short array, incorrect offsets.");
}

// Has no last index for either dimension and passes no error text, unlike RegionOfIndices.
VQUShortArray Sparsify(const VQUShortArray& A, long i0, long si, long j0, long sj) {
    return Sparsify2DTemplate<VQUShortArray, VQMutableUShortArray>(A, i0, si, j0, sj);
}

VQUShortArray ExtractColumns(const VQUShortArray& A, long count) {
    return ExtractColumnsCountTemplate<VQUShortArray, VQMutableUShortArray>(
        A, count, "ExtractColumns: Can only extract columns from a 2D array. (UShort)",
        "ExtractColumns: Asking for too many columns.  Returning empty. (UShort)");
}

VQUShortArray IncreaseSize(const VQUShortArray& A, long length) {
    return IncreaseSizeTemplate<VQUShortArray, VQMutableUShortArray>(A, length);
}

VQUShortArray TruncateSize(const VQUShortArray& A, long length) {
    // Selects a shared set of texts, so the wording is not set here.
    return TruncateSizeTemplate<VQUShortArray, VQMutableUShortArray>(A, length, TruncateTexts::Integer);
}

VQUShortArray CropLength(const VQUShortArray& A, long length) {
    return CropLengthTemplate<VQUShortArray, VQMutableUShortArray>(A, length, "CropLength(VQUShortArray,len): len>length of array.",
                                          "CropLength(VQUShortArray,len): len<0.");
}
