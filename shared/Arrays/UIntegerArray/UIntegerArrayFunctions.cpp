/*
 * Forwards column extraction by count and the length changes of uint64_t arrays to the shared
 * templates, adding only the two handle types and the error texts. The arguments go through
 * unchecked, so the limits are enforced in the templates.
 */
#include "shared/Arrays/UIntegerArray/UIntegerArrayFunctions.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

UIntegerArray ExtractColumns(const UIntegerArray& A, long count) {
    return ExtractColumnsCountTemplate<UIntegerArray, MutableUIntegerArray>(
        A, count, "ExtractColumns: Can only extract columns from a 2D array. (uint)",
        "ExtractColumns: Asking for too many columns.  Returning empty. (uint)");
}

UIntegerArray IncreaseSize(const UIntegerArray& A, long length) {
    return IncreaseSizeTemplate<UIntegerArray, MutableUIntegerArray>(A, length);
}

UIntegerArray TruncateSize(const UIntegerArray& A, long length) {
    return TruncateSizeTemplate<UIntegerArray, MutableUIntegerArray>(A, length, TruncateTexts::Integer);
}

// The text for a length beyond the array comes first, the one for a negative length second.
UIntegerArray CropLength(const UIntegerArray& A, long length) {
    return CropLengthTemplate<UIntegerArray, MutableUIntegerArray>(A, length, "CropLength(UIntegerArray,len): len>length of array.",
                                          "CropLength(UIntegerArray,len): len<0.");
}
