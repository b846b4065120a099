#pragma once
// The object form of a VQShortArray (signed 16-bit integers), mutable or
// const for its whole life, sharing the array's storage. It has no
// dictionary form and no copies.
#include "shared/Arrays/ShortArray/VQShortArray.h"
#include "shared/Support/Misc/Container/VQSimpleArrayContainer.h"

class VQShortArrayContainer
    : public VQSimpleArrayContainer<VQShortArrayContainer, short, VQShortArray, VQMutableShortArray> {
public:
    static const VQSimpleContainerTexts kTexts;
    static const VQRawFormatRules kRules;
    static constexpr bool kEmptyIsConst = true;
    static constexpr bool kNoneForNonDictionary = false;

    VQArrayElementType elementType() const override { return VQArrayElementType::Short; }
    platform::PropertyList convertToRawFormat() const override { return platform::PropertyList(); }

    VQShortArray shortArray() const { return arrayHandle(); }
    VQMutableShortArray mutableShortArray() const { return mutableArrayHandle(); }
    const short* constShortPointer() const { return constPointer(); }
    short* mutableShortPointer() const { return mutablePointer(); }
};
