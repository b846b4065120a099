/*
 * Supplies the texts and rules by which the shared container template handles 16-bit integers.
 */
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"

// The two nullptr entries silence the report when a container is created from a null handle; the
// destructor still reports the absent array under the class name.
const VQSimpleContainerTexts VQShortArrayContainer::kTexts{
    "VQShortArrayContainer",
    "short int",
    "VQMutableShortArray: Can't return a mutable array.",
    "Asking for a mutable pointer from an array that only contains a const array.",
    nullptr,
    nullptr,
    "Const short integer array with dimensions ",
    "Short integer array with dimensions ",
    "nil short integer array",
    "Short"};

// Not used for writing: short arrays have no dictionary form.
const VQRawFormatRules VQShortArrayContainer::kRules{"Short", false, false, false,
                                                     "Failed at converting an array (sizes did not match).",
                                                     "When converting a short integer array to a dictionary, data==nil."};
