#pragma once
// The object form of a UCharArray (unsigned bytes), mutable or const for its
// whole life, sharing the array's storage.
#include "shared/Arrays/UCharArray/UCharArray.h"
#include "shared/Support/Misc/Container/VQSimpleArrayContainer.h"

class VQUCharArrayContainer
    : public VQSimpleArrayContainer<VQUCharArrayContainer, unsigned char, UCharArray, MutableUCharArray> {
public:
    static const VQSimpleContainerTexts kTexts;
    static const VQRawFormatRules kRules;
    static constexpr bool kEmptyIsConst = false;
    static constexpr bool kNoneForNonDictionary = false;

    VQArrayElementType elementType() const override { return VQArrayElementType::UChar; }

    UCharArray uCharArray() const { return arrayHandle(); }
    MutableUCharArray mutableUCharArray() const { return mutableArrayHandle(); }
    const unsigned char* constUCharPointer() const { return constPointer(); }
    unsigned char* mutableUCharPointer() const { return mutablePointer(); }
};
