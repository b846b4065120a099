/*
 * Gives unsigned char arrays their cutting, thinning and resizing functions by forwarding to the
 * shared templates of vqarray. Each function is a single call that names the read-only handle,
 * which is also its return type, then the mutable partner, and passes the arguments on unchecked
 * and in order. Only the types and the error texts are decided here; the functions share no state
 * and do not call one another.
 */
#include "shared/Arrays/UCharArray/UCharArrayFunctions.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

UCharArray Region(const UCharArray& A, long i0, long i1, long j0, long j1) {
    return RegionTemplate<UCharArray, MutableUCharArray>(A, i0, i1, j0, j1, "Region of char array, incorrect offsets.");
}

UCharArray Region(const UCharArray& A, long i0, long i1, long j0, long j1, long k0, long k1) {
    return Region3DTemplate<UCharArray, MutableUCharArray>(A, i0, i1, j0, j1, k0, k1, "Region of character array, incorrect offsets.");
}

UCharArray RegionOfIndices(const UCharArray& A, long first, long step, long last) {
    return RegionOfIndicesFlatTemplate<UCharArray, MutableUCharArray>(A, first, step, last, "Region of unsigned char array, incorrect offsets.");
}

// Two texts are passed, and they differ ("char array" first, "unsigned char array" second), so
// swapping them still compiles but changes what is reported.
UCharArray RegionOfIndices(const UCharArray& A, long i0, long si, long i1, long j0, long sj, long j1) {
    return RegionOfIndices2DTemplate<UCharArray, MutableUCharArray>(A, i0, si, i1, j0, sj, j1, "Region of char array, incorrect offsets.", "Region of unsigned char array, incorrect offsets.");
}

UCharArray RegionOfIndices(const UCharArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1) {
    return RegionOfIndices3DTemplate<UCharArray, MutableUCharArray>(A, i0, si, i1, j0, sj, j1, k0, sk, k1, "Region of character array, incorrect offsets.", "Region of unsigned char array, incorrect offsets.");
}

UCharArray Sparsify(const UCharArray& A, long i0, long si, long j0, long sj) {
    return Sparsify2DTemplate<UCharArray, MutableUCharArray>(A, i0, si, j0, sj);
}

// A plain number picks this overload; an IntArray picks the one declared in UCharArray.h.
UCharArray ExtractColumns(const UCharArray& A, long count) {
    return ExtractColumnsCountTemplate<UCharArray, MutableUCharArray>(
        A, count, "ExtractColumns: Can only extract columns from a 2D array. (uchar)",
        "ExtractColumns: Asking for too many columns.  Returning empty. (uchar)");
}

UCharArray IncreaseSize(const UCharArray& A, long length) {
    return IncreaseSizeTemplate<UCharArray, MutableUCharArray>(A, length);
}

UCharArray TruncateSize(const UCharArray& A, long length) {
    // The texts are chosen by a selector that the uint64_t and 16-bit versions also pass, not by
    // literals naming this type.
    return TruncateSizeTemplate<UCharArray, MutableUCharArray>(A, length, TruncateTexts::Integer);
}

UCharArray CropLength(const UCharArray& A, long length) {
    return CropLengthTemplate<UCharArray, MutableUCharArray>(A, length, "CropLength(UCharArray,len): len>length of array.",
                                          "CropLength(UCharArray,len): len<0.");
}
