/*
 * Supplies the texts and dictionary rules for the shared container template, along with the
 * operations specific to character arrays. setValueAtIndex writes into the held array in place,
 * while cropping, growing and picking answer with a container, which is the receiver itself when
 * the length would not change. Both ways of picking values go through valuesAtIndexesUntil, which
 * relies on distinctIndexesBelow for sorted indexes within bounds.
 */
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

#include <algorithm>
#include <limits>

#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

const VQSimpleContainerTexts VQCharacterArrayContainer::kTexts{
    "VQCharacterArrayContainer",
    "char",
    "mutableCharacterArray: Can't return a mutable array.",
    "Asking for a mutable pointer from an array that only contains a const array.",
    "VQCharacterArrayContainer: Creating an array with a NULL pointer.",
    "VQCharacterArrayContainer: Creating an array with a NULL pointer.",
    "Const character array with dimensions ",
    "Character array with dimensions ",
    "nil character array",
    "Char"};

const VQRawFormatRules VQCharacterArrayContainer::kRules{"Character", false, false, false,
                                                         "Failed at converting an array (sizes did not match).",
                                                         "When converting a character array to a dictionary, data==nil."};

// A container without an array equals nothing, not even itself.
bool VQCharacterArrayContainer::isEqualToCharacterArray(const VQCharacterArrayContainer* other) const {
    if (!other || !heldArray() || !other->heldArray()) return false;
    return *heldArray() == *other->heldArray();
}

void VQCharacterArrayContainer::setValueAtIndex(char value, uint64_t index) {
    const MutableCharacterArray* a = heldMutableArray();
    if (!a) {
        VQMessageCenter::addMessage("CharArray-setValue: Called for a const array.");
        return;
    }
    if (index >= static_cast<uint64_t>(a->Length())) {
        VQMessageCenter::addMessage("CharArray-setValue: Out of bounds.");
        return;
    }
    a->Pointer()[index] = value;
}

VQCharacterArrayContainer::Ptr VQCharacterArrayContainer::cropLengthTo(int64_t len) {
    // With a length of 5, both 6 and -1 give null and a serious error, 5 gives this same object,
    // and 3 goes on to firstValues.
    if (len > length() || len < 0) {
        VQMessageCenter::seriousErrorMessage("Illegal new length for array.");
        return nullptr;
    }
    if (len == length()) return shared_from_this();
    return firstValues(len);
}

VQCharacterArrayContainer::Ptr VQCharacterArrayContainer::increaseLengthBy(int64_t count) {
    // Tested before the array is looked at, so a count of 0 answers this object even when it holds
    // no array.
    if (count == 0) return shared_from_this();
    if (!heldArray()) return createArrayOfLength(0);
    return createArrayWithMutableObject(
        vqarray::IncreaseSizeTemplate<MutableCharacterArray, MutableCharacterArray, CharacterArray>(*heldArray(), count));
}

VQCharacterArrayContainer::Ptr VQCharacterArrayContainer::valuesAtIndexesUntil(const std::vector<uint64_t>& indexes,
                                                                               uint64_t limit) const {
    std::vector<uint64_t> picked = distinctIndexesBelow(indexes, limit);
    MutableCharacterArray out(static_cast<long>(picked.size()), 1, 1);
    // If the new array did not get the wanted length, an empty container is returned, because the
    // loop below would write outside it.
    if (static_cast<size_t>(out.Length()) != picked.size()) return createArrayOfLength(0);
    // Values come out in index order, each once: the indexes 3, 1, 3 on "abcd" give "bd".
    for (size_t k = 0; k < picked.size(); ++k) out(static_cast<long>(k)) = constPointer()[picked[k]];
    return createArrayWithMutableObject(out);
}

VQCharacterArrayContainer::Ptr VQCharacterArrayContainer::valuesAtIndexes(const std::vector<uint64_t>& indexes) const {
    // The largest limit leaves the array's length as the only bound; the mutable result is then
    // wrapped again as a const one.
    auto m = valuesAtIndexesUntil(indexes, std::numeric_limits<uint64_t>::max());
    return createArrayWithConstObject(m->characterArray());
}
