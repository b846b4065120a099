#pragma once
// The container operations that the integer and byte array containers share,
// each class giving its own texts (Derived::kTexts) and dictionary rules
// (Derived::kRules). Derived must be constructible by make_shared.
#include <cstring>
#include <memory>
#include <vector>

#include "shared/Support/Misc/Container/VQTypedArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

struct VQSimpleContainerTexts {
    const char* className;          // for the destruction report
    const char* allocationType;     // "int", "char", ... (none: no allocation check)
    const char* mutableHandleText;  // report of the mutable handle asked of a const container
    const char* mutablePointerText; // report of the write pointer asked of a const container
    const char* constNullText;      // null handle reports (none: no message)
    const char* mutableNullText;
    const char* constDescription;   // "... with dimensions " (the sizes and "." follow)
    const char* mutableDescription;
    const char* nilDescription;
    const char* coderKey;
};

template <class Derived, class T, class Array, class MutableArray>
class VQSimpleArrayContainer : public VQTypedArrayContainer<T, Array, MutableArray>,
                               public std::enable_shared_from_this<Derived> {
public:
    using Ptr = std::shared_ptr<Derived>;

    ~VQSimpleArrayContainer() override {
        if (!this->hasArray())
            VQMessageCenter::addMessage(std::string("No array stored in ") + Derived::kTexts.className +
                                        ", check if deleted twice.");
    }

    static Ptr createArrayOfSizeMNO(int64_t m, int64_t n, int64_t o) {
        auto c = std::make_shared<Derived>();
        c->makeMutable(m, n, o, Derived::kTexts.allocationType);
        return c;
    }
    static Ptr createArrayOfLength(int64_t length) { return createArrayOfSizeMNO(length, 1, 1); }
    static Ptr createArrayOfSizeMN(int64_t m, int64_t n) { return createArrayOfSizeMNO(m, n, 1); }
    // A const container of a new empty array.
    static Ptr createEmpty() { return createArrayByOvertakingPointer(std::make_unique<Array>(0, 0, 0)); }
    static Ptr createArrayWithConstObject(const Array& a) {
        return createArrayByOvertakingPointer(std::make_unique<Array>(a));
    }
    static Ptr createArrayWithMutableObject(const MutableArray& a) {
        return createArrayByOvertakingMutablePointer(std::make_unique<MutableArray>(a));
    }
    static Ptr createArrayByOvertakingPointer(std::unique_ptr<Array> a) {
        auto c = std::make_shared<Derived>();
        if (a)
            c->overtake(std::move(a));
        else if (Derived::kTexts.constNullText)
            VQMessageCenter::addMessage(Derived::kTexts.constNullText);
        return c;
    }
    static Ptr createArrayByOvertakingMutablePointer(std::unique_ptr<MutableArray> a) {
        auto c = std::make_shared<Derived>();
        if (a)
            c->overtakeMutable(std::move(a));
        else if (Derived::kTexts.mutableNullText)
            VQMessageCenter::addMessage(Derived::kTexts.mutableNullText);
        return c;
    }
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder) {
        auto c = std::make_shared<Derived>();
        c->decodeFromCoder(coder, Derived::kTexts.coderKey);
        return c;
    }
    static Ptr unarchive(const std::vector<uint8_t>& archive) {
        auto coder = platform::KeyedUnarchiver::fromData(archive);
        return coder ? initWithCoder(*coder) : nullptr;
    }
    static bool supportsSecureCoding() { return true; }

    // The dictionary form back: none for a none argument (and, where the
    // class says so, for anything that is not a dictionary); an empty
    // container and a report for a dictionary that cannot be read.
    static Ptr convertFromRawFormat(const platform::PropertyList& dictionary) {
        if (dictionary.isNone()) return nullptr;
        if (Derived::kNoneForNonDictionary && !dictionary.isDictionary()) return nullptr;
        VQRawFormatShape shape = VQReadRawFormatShape(dictionary, Derived::kRules);
        if (!shape.ok) return emptyOfKind();
        int64_t count = VQShapeCount(shape.m, shape.n, shape.o);
        if (count == 0) return emptyOfKind();
        if (!VQRawDataHolds(*shape.data, count, sizeof(T))) {
            VQMessageCenter::addMessage(Derived::kRules.sizeMismatchText);
            return emptyOfKind();
        }
        auto c = createArrayOfSizeMNO(shape.m, shape.n, shape.o);
        if (c->length() != count) return emptyOfKind();
        VQFillFromRawDataExact(c->heldMutableArray()->Pointer(), count, sizeof(T), shape, Derived::kRules);
        return c;
    }

    platform::PropertyList convertToRawFormat() const override {
        return VQMakeRawFormat(Derived::kRules, this->constPointer(), sizeof(T), this->m(), this->n(), this->o());
    }

    std::string description() const override {
        if (!this->hasArray()) return Derived::kTexts.nilDescription;
        return std::string(this->isMutable() ? Derived::kTexts.mutableDescription : Derived::kTexts.constDescription) +
               VQDimensionsText(this->m(), this->n(), this->o()) + ".";
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const {
        VQTypedArrayContainer<T, Array, MutableArray>::encodeWithCoder(coder, Derived::kTexts.coderKey);
    }
    std::vector<uint8_t> archivedData() const {
        platform::KeyedArchiver coder;
        encodeWithCoder(coder);
        return coder.archivedData();
    }

    // The mutable handle; a const container reports and answers a new empty array.
    MutableArray mutableArrayHandle() const {
        if (this->heldMutableArray()) return *this->heldMutableArray();
        VQMessageCenter::addMessage(Derived::kTexts.mutableHandleText);
        return MutableArray(0, 0, 0);
    }
    T* mutablePointer() const {
        if (this->heldMutableArray()) return this->heldMutableArray()->Pointer();
        VQMessageCenter::addMessage(Derived::kTexts.mutablePointerText);
        return nullptr;
    }

    // Writes reach a mutable container only; a const one ignores them silently.
    void setValueAtIndex(T value, uint64_t index) {
        if (const MutableArray* a = this->heldMutableArray()) (*a)(static_cast<long>(index)) = value;
    }
    void setValueAtIJ(T value, long i, long j) {
        if (const MutableArray* a = this->heldMutableArray()) (*a)(i, j) = value;
    }
    void setAllValues(T value) {
        if (const MutableArray* a = this->heldMutableArray()) a->Fill(value);
    }
    bool calculateMinAndMax(T& min, T& max) const {
        return this->heldArray() ? this->heldArray()->calculateMinMax(min, max) : false;
    }

    // A const container answers itself; a mutable one a deep copy.
    Ptr copy() {
        if (!this->isMutable() && this->hasArray()) return this->shared_from_this();
        return mutableCopy();
    }
    Ptr mutableCopy() const {
        if (!this->heldArray()) return createArrayOfLength(0);
        return createArrayWithMutableObject(this->heldArray()->Copy());
    }

protected:
    // A mutable container of the first len values (the values of a const container too).
    Ptr firstValues(int64_t len) const {
        auto c = createArrayOfSizeMNO(len, 1, 1);
        if (c->length() != len) return createArrayOfLength(0);
        if (len > 0) std::memcpy(c->heldMutableArray()->Pointer(), this->constPointer(), static_cast<size_t>(len) * sizeof(T));
        return c;
    }

private:
    static Ptr emptyOfKind() { return Derived::kEmptyIsConst ? createEmpty() : createArrayOfLength(0); }
};
