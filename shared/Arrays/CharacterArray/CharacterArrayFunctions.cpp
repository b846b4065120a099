/*
 * Binds the shared array templates to signed bytes. Each function forwards its arguments to a
 * single template, naming CharacterArray first and MutableCharacterArray second, and adds this
 * type's error texts where the template takes them. No element is touched and no argument is
 * checked at this level, so a change in how bounds or steps are treated belongs in the templates,
 * where it also reaches the other array types that use them.
 */
#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

CharacterArray Region(const CharacterArray& A, long i0, long i1, long j0, long j1) {
    // The closing true is passed here and in the six-index RegionOfIndices. The double-array
    // versions leave it out and get the template's default, so the two element types need not
    // behave alike.
    return RegionTemplate<CharacterArray, MutableCharacterArray>(A, i0, i1, j0, j1, "Region of char array, incorrect offsets.", true);
}

CharacterArray Region(const CharacterArray& A, long i0, long i1, long j0, long j1, long k0, long k1) {
    return Region3DTemplate<CharacterArray, MutableCharacterArray>(A, i0, i1, j0, j1, k0, k1, "Region of character array, incorrect offsets.");
}

CharacterArray RegionOfIndices(const CharacterArray& A, long first, long step, long last) {
    return RegionOfIndicesFlatTemplate<CharacterArray, MutableCharacterArray>(A, first, step, last, "Region of char array, incorrect offsets.");
}

CharacterArray RegionOfIndices(const CharacterArray& A, long i0, long si, long i1, long j0, long sj, long j1) {
    // The template takes two texts and gets the same one for both, so the message does not tell
    // which of the two was reported.
    return RegionOfIndices2DTemplate<CharacterArray, MutableCharacterArray>(A, i0, si, i1, j0, sj, j1, "Region of char array, incorrect offsets.", "Region of char array, incorrect offsets.", true);
}

CharacterArray RegionOfIndices(const CharacterArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1) {
    return RegionOfIndices3DTemplate<CharacterArray, MutableCharacterArray>(A, i0, si, i1, j0, sj, j1, k0, sk, k1, "Region of character array, incorrect offsets.", "Region of character array, incorrect offsets.");
}

// Unlike the region functions, neither Sparsify hands over an error text.
CharacterArray Sparsify(const CharacterArray& A, long i0, long si, long j0, long sj) {
    return Sparsify2DTemplate<CharacterArray, MutableCharacterArray>(A, i0, si, j0, sj);
}

CharacterArray Sparsify(const CharacterArray& A, long i0, long si, long j0, long sj, long k0, long sk) {
    return Sparsify3DTemplate<CharacterArray, MutableCharacterArray>(A, i0, si, j0, sj, k0, sk);
}

CharacterArray Transpose(const CharacterArray& A) {
    return TransposeTemplate<CharacterArray, MutableCharacterArray>(A);
}

CharacterArray ExtractColumns(const CharacterArray& A, long count) {
    return ExtractColumnsCountTemplate<CharacterArray, MutableCharacterArray>(
        A, count, "ExtractColumns: Can only extract columns from a 2D array. (Char)",
        "ExtractColumns: Asking for too many columns.  Returning empty. (Char)");
}

CharacterArray IncreaseSize(const CharacterArray& A, long length) {
    return IncreaseSizeTemplate<CharacterArray, MutableCharacterArray>(A, length);
}

CharacterArray TruncateSize(const CharacterArray& A, long length) {
    // Runs the same template as CropLength, so the two differ only in their messages. The
    // double-array TruncateSize uses TruncateSizeTemplate instead.
    return CropLengthTemplate<CharacterArray, MutableCharacterArray>(A, length, "TruncateSize(CharacterArray,len): len>length of array.",
                                          "TruncateSize(CharacterArray,len): len<0.");
}

CharacterArray CropLength(const CharacterArray& A, long length) {
    return CropLengthTemplate<CharacterArray, MutableCharacterArray>(A, length, "CropLength(CharacterArray,len): len>length of array.",
                                          "CropLength(CharacterArray,len): len<0.");
}
