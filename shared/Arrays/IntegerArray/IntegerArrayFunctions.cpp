/*
 * Binds the generic resizing templates to 64-bit integer arrays, with messages naming the type.
 * None of the templates used here hands back its argument, so a request for the full length still
 * fills a new array.
 */
#include "shared/Arrays/IntegerArray/IntegerArrayFunctions.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

IntegerArray ExtractColumns(const IntegerArray& A, long count) {
    return ExtractColumnsCountTemplate<IntegerArray, MutableIntegerArray>(
        A, count, "ExtractColumns: Can only extract columns from a 2D array. (integer)",
        "ExtractColumns: Asking for too many columns.  Returning empty. (integer)");
}

IntegerArray IncreaseSize(const IntegerArray& A, long length) {
    return IncreaseSizeTemplate<IntegerArray, MutableIntegerArray>(A, length);
}

// Keeps the column or slice shape, so the length must end on a whole column or slice.
IntegerArray TruncateSize(const IntegerArray& A, long length) {
    return TruncateSizeTemplate<IntegerArray, MutableIntegerArray>(A, length, TruncateTexts::Integer);
}

IntegerArray CropLength(const IntegerArray& A, long length) {
    return CropLengthTemplate<IntegerArray, MutableIntegerArray>(A, length, "CropLength(IntegerArray,len): len>length of array.",
                                          "CropLength(IntegerArray,len): len<0.");
}
