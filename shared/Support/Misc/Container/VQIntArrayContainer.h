#pragma once
// The object form of an IntArray (signed 32-bit integers), mutable or const
// for its whole life, sharing the array's storage.
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Support/Misc/Container/VQSimpleArrayContainer.h"

class VQIntArrayContainer : public VQSimpleArrayContainer<VQIntArrayContainer, int32_t, IntArray, MutableIntArray> {
public:
    static const VQSimpleContainerTexts kTexts;
    static const VQRawFormatRules kRules;
    static constexpr bool kEmptyIsConst = false;
    static constexpr bool kNoneForNonDictionary = true;

    VQArrayElementType elementType() const override { return VQArrayElementType::Int; }

    IntArray intArray() const { return arrayHandle(); }
    MutableIntArray mutableIntArray() const { return mutableArrayHandle(); }
    const IntArray* intArrayPointer() const { return heldArray(); }
    const MutableIntArray* mutableIntArrayPointer() const { return heldMutableArray(); }
    const int32_t* constIntPointer() const { return constPointer(); }
    int32_t* mutableIntPointer() const { return mutablePointer(); }
    bool isEqualToIntArray(const VQIntArrayContainer* other) const;

    // None for a const container or a longer length; itself for the same length.
    Ptr cropLengthTo(int64_t length);
    Ptr increaseSize(int64_t count);
    Ptr truncateSize(int64_t count);
};
