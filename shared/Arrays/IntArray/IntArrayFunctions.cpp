/*
 * Binds the generic array templates to 32-bit integer arrays and supplies the message each one
 * reports for bad arguments. MutableIntArray is both the result type and the type being built, so
 * a request that covers the whole array gives a deep copy instead of a second handle on A's
 * storage. Callers can therefore write into a result without changing A. The int offsets widen to
 * long on the way into the templates, where the flat positions are computed.
 */
#include "shared/Arrays/IntArray/IntArrayFunctions.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

MutableIntArray Region(const IntArray& A, int i0, int i1, int j0, int j1) {
    return RegionTemplate<MutableIntArray, MutableIntArray>(A, i0, i1, j0, j1, "Region of int array, incorrect offsets.");
}

MutableIntArray Region(const IntArray& A, int i0, int i1, int j0, int j1, int k0, int k1) {
    return Region3DTemplate<MutableIntArray, MutableIntArray>(A, i0, i1, j0, j1, k0, k1, "Region of Int array, incorrect offsets.");
}

MutableIntArray RegionOfIndices(const IntArray& A, long first, long step, long last) {
    return RegionOfIndicesFlatTemplate<MutableIntArray, MutableIntArray>(A, first, step, last, "Region of int array, incorrect offsets.");
}

MutableIntArray RegionOfIndices(const IntArray& A, int i0, int si, int i1, int j0, int sj, int j1) {
    return RegionOfIndices2DTemplate<MutableIntArray, MutableIntArray>(A, i0, si, i1, j0, sj, j1, "Region of int array, incorrect offsets.", "Region of int array, incorrect offsets.");
}

// With all three steps equal to 1 the work goes to the 3D Region template and the first text is
// the one reported; other steps report the second.
MutableIntArray RegionOfIndices(const IntArray& A, int i0, int si, int i1, int j0, int sj, int j1, int k0, int sk, int k1) {
    return RegionOfIndices3DTemplate<MutableIntArray, MutableIntArray>(A, i0, si, i1, j0, sj, j1, k0, sk, k1, "Region of Int array, incorrect offsets.", "Region of int array, incorrect offsets.");
}

MutableIntArray Sparsify(const IntArray& A, int i0, int si, int j0, int sj) {
    return Sparsify2DTemplate<MutableIntArray, MutableIntArray>(A, i0, si, j0, sj);
}

MutableIntArray Sparsify(const IntArray& A, int i0, int si, int j0, int sj, int k0, int sk) {
    return Sparsify3DTemplate<MutableIntArray, MutableIntArray>(A, i0, si, j0, sj, k0, sk);
}

MutableIntArray Transpose(const IntArray& A) {
    return TransposeTemplate<MutableIntArray, MutableIntArray>(A);
}

MutableIntArray Reshape(const IntArray& A, long m, long n, long o) {
    return ReshapeTemplate<MutableIntArray, MutableIntArray>(A, m, n, o, "Reshape(IntArray) : Invalid size");
}

MutableIntArray ExtractColumns(const IntArray& A, long count) {
    return ExtractColumnsCountTemplate<MutableIntArray, MutableIntArray>(
        A, count, "ExtractColumns: Can only extract columns from a 2D array. (int)",
        "ExtractColumns: Asking for too many columns.  Returning empty. (int)");
}

// Passing A's own length always satisfies the multiple-of-column or multiple-of-slice rule, so the
// last dimension in use doubles: 2 x 3 becomes 2 x 6.
MutableIntArray DoubleSize(const IntArray& A) {
    return IncreaseSizeTemplate<MutableIntArray, MutableIntArray>(A, A.Length());
}

MutableIntArray IncreaseSize(const IntArray& A, long length) {
    return IncreaseSizeTemplate<MutableIntArray, MutableIntArray>(A, length);
}

MutableIntArray TruncateSize(const IntArray& A, long length) {
    return TruncateSizeTemplate<MutableIntArray, MutableIntArray>(A, length, TruncateTexts::Integer);
}

// Drops the shape, unlike TruncateSize: a 2 x 3 array cropped to 4 gives a 4 x 1 column.
MutableIntArray CropLength(const IntArray& A, long length) {
    return CropLengthTemplate<MutableIntArray, MutableIntArray>(A, length, "CropLength(IntArray,len): len>length of array.",
                                          "CropLength(IntArray,len): len<0.");
}
