#pragma once
// The object form of a CharacterArray (signed bytes), mutable or const for
// its whole life, sharing the array's storage.
#include <vector>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Support/Misc/Container/VQSimpleArrayContainer.h"

class VQCharacterArrayContainer
    : public VQSimpleArrayContainer<VQCharacterArrayContainer, char, CharacterArray, MutableCharacterArray> {
public:
    static const VQSimpleContainerTexts kTexts;
    static const VQRawFormatRules kRules;
    static constexpr bool kEmptyIsConst = false;
    static constexpr bool kNoneForNonDictionary = false;

    VQArrayElementType elementType() const override { return VQArrayElementType::Character; }

    CharacterArray characterArray() const { return arrayHandle(); }
    MutableCharacterArray mutableCharacterArray() const { return mutableArrayHandle(); }
    const CharacterArray* characterArrayPointer() const { return heldArray(); }
    const MutableCharacterArray* mutableCharacterArrayPointer() const { return heldMutableArray(); }
    const char* constCharPointer() const { return constPointer(); }
    char* mutableCharPointer() const { return mutablePointer(); }
    bool isEqualToCharacterArray(const VQCharacterArrayContainer* other) const;

    // Reports writes outside the array and writes to a const container.
    void setValueAtIndex(char value, uint64_t index);

    // None for a longer length; itself for the same length. A const
    // container is cropped from its const array.
    Ptr cropLengthTo(int64_t length);
    Ptr increaseLengthBy(int64_t count);
    Ptr valuesAtIndexes(const std::vector<uint64_t>& indexes) const;  // const
    Ptr valuesAtIndexesUntil(const std::vector<uint64_t>& indexes, uint64_t limit) const;  // mutable
};
