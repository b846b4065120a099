/*
 * Supplies the fixed message texts and dictionary-form rules that the shared container templates
 * read for unsigned byte arrays.
 */
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"

const VQSimpleContainerTexts VQUCharArrayContainer::kTexts{
    "VQUCharArrayContainer",
    nullptr,
    "MutableUCharArray: Can't return a mutable array.",
    "Internal error, asking a const (uchar) object for a mutable array.",
    nullptr,
    nullptr,
    "Const Character array with dimensions ",
    "Character array with dimensions ",
    "nil Character array",
    "UChar"};

// With all three flags off, n and o are not held back when they are 1, and no byte order is
// recorded.
const VQRawFormatRules VQUCharArrayContainer::kRules{"UCharacter", false, false, false,
                                                     "Failed at converting an array (sizes did not match).",
                                                     "When converting a character array to a dictionary, data==nil."};
