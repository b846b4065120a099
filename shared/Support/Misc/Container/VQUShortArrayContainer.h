#pragma once
// The object form of a VQUShortArray (unsigned 16-bit integers), mutable or
// const for its whole life, sharing the array's storage.
#include "shared/Arrays/UShortArray/VQUShortArray.h"
#include "shared/Support/Misc/Container/VQSimpleArrayContainer.h"

class VQUShortArrayContainer
    : public VQSimpleArrayContainer<VQUShortArrayContainer, unsigned short, VQUShortArray, VQMutableUShortArray> {
public:
    static const VQSimpleContainerTexts kTexts;
    static const VQRawFormatRules kRules;
    static constexpr bool kEmptyIsConst = true;  // a zero dimension reads back as a const empty container
    static constexpr bool kNoneForNonDictionary = false;

    VQArrayElementType elementType() const override { return VQArrayElementType::UShort; }

    VQUShortArray UShortArray() const { return arrayHandle(); }
    VQMutableUShortArray mutableUShortArray() const { return mutableArrayHandle(); }
    const unsigned short* constUShortPointer() const { return constPointer(); }
    unsigned short* mutableUShortPointer() const { return mutablePointer(); }
};
