/*
 * Supplies the fixed message texts and dictionary-form rules that the shared container templates
 * read for unsigned 16-bit arrays.
 */
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"

const VQSimpleContainerTexts VQUShortArrayContainer::kTexts{
    "VQUShortArrayContainer",
    "unsigned short int",
    "VQMutableUShortArray: Can't return a mutable array.",
    "Asking for a mutable pointer from an array that only contains a const array.",
    nullptr,
    nullptr,
    "Const unsigned short array with dimensions ",
    "Unsigned short with dimensions ",
    "nil unsigned short array",
    "UShort"};

// The endian flag is off although elements are two bytes wide, so the dictionary form names no
// byte order.
const VQRawFormatRules VQUShortArrayContainer::kRules{
    "UShort", false, false, false, "Failed at converting an array (sizes did not match).",
    "When converting an unsigned short (16-bit) array to a dictionary, data==nil."};
