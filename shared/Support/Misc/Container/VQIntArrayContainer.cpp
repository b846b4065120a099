/*
 * Supplies the texts and dictionary rules that the shared container template looks up for 32-bit
 * integers, and adds comparison and changes of length. Cropping needs a mutable container, whereas
 * growing and truncating also accept a const one and answer a new mutable container.
 */
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

// Matched to the fields of VQSimpleContainerTexts by position, so the order must follow that
// struct.
const VQSimpleContainerTexts VQIntArrayContainer::kTexts{
    "VQIntArrayContainer",
    "int",
    "mutableIntArray: Can't return a constant array.",
    "Asking for a mutable pointer from an array that only contains a const array.",
    "VQIntarrayContainer: Creating an array with a NULL pointer.",
    "VQIntArrayContainer: Creating an array with a NULL pointer.",
    "Const integer array with dimensions ",
    "Integer array with dimensions ",
    "nil integer array",
    "Int"};

const VQRawFormatRules VQIntArrayContainer::kRules{"Integer", false, false, false,
                                                   "Failed at converting an array (sizes didn't match).",
                                                   "When converting a integer array to a dictionary, data==nil."};

bool VQIntArrayContainer::isEqualToIntArray(const VQIntArrayContainer* other) const {
    if (!other) return false;
    return intArray() == other->intArray();
}

// A shorter length gives a new one-dimensional container: a 2 by 3 array cropped to 4 becomes 4 by
// 1 by 1 with the first four stored values.
VQIntArrayContainer::Ptr VQIntArrayContainer::cropLengthTo(int64_t len) {
    if (!isMutable()) {
        VQMessageCenter::addMessage("The int array being cropped can not be changed (const).");
        return nullptr;
    }
    if (len > length() || len < 0) {
        VQMessageCenter::seriousErrorMessage("Illegal new length for array.");
        return nullptr;
    }
    if (len == length()) return shared_from_this();
    return firstValues(len);
}

// Without an array this container itself comes back. A count of 0 has no shortcut and still makes
// a new container.
VQIntArrayContainer::Ptr VQIntArrayContainer::increaseSize(int64_t count) {
    if (!heldArray()) return shared_from_this();
    return createArrayWithMutableObject(
        vqarray::IncreaseSizeTemplate<MutableIntArray, MutableIntArray, IntArray>(*heldArray(), count));
}

VQIntArrayContainer::Ptr VQIntArrayContainer::truncateSize(int64_t count) {
    if (!heldArray()) return shared_from_this();
    return createArrayWithMutableObject(vqarray::TruncateSizeTemplate<MutableIntArray, MutableIntArray, IntArray>(
        *heldArray(), count, vqarray::TruncateTexts::Integer));
}
