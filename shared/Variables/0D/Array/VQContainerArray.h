#pragma once
// A data container that holds one array container of any of the seven
// element types, the form in which a typed array travels where the element
// type does not matter. The array is kept in its own type and converted on
// request (doubleNumbers, floatNumbers, intNumbers); the narrow types are
// handed out only as they are stored. The container never changes its array.
//
// Only a decoded archive of an unknown type name gives a container with no
// array; every operation says what it answers then.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"

class VQDoubleArrayContainer;
class VQFloatArrayContainer;
class VQIntArrayContainer;
class VQShortArrayContainer;
class VQUShortArrayContainer;
class VQCharacterArrayContainer;
class VQUCharArrayContainer;
class VQProgress;

class VQContainerArray : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerArray>;

    // None for none.
    static Ptr createWithArray(std::shared_ptr<VQArrayContainer> array);
    // An empty double array.
    static Ptr createEmpty();

    // A null array is taken as the empty double array (reported as a serious error).
    explicit VQContainerArray(std::shared_ptr<VQArrayContainer> array);
    std::string className() const override { return "VQContainerArray"; }

    // Type tests.
    bool hasArray() const { return array_ != nullptr; }
    bool isDouble() const { return is(VQArrayElementType::Double); }
    bool isFloat() const { return is(VQArrayElementType::Float); }
    bool isInt() const { return is(VQArrayElementType::Int); }
    bool isShort() const { return is(VQArrayElementType::Short); }
    bool isUShort() const { return is(VQArrayElementType::UShort); }
    bool isCharacter() const { return is(VQArrayElementType::Character); }
    bool isUCharacter() const { return is(VQArrayElementType::UChar); }
    int32_t savingType() const { return 0; }

    // The stored array itself; a new empty double array when there is none.
    std::shared_ptr<VQArrayContainer> numbersArray() const override;
    // Converted silently when the type differs.
    std::shared_ptr<VQDoubleArrayContainer> numbers() const { return doubleNumbers(); }
    std::shared_ptr<VQDoubleArrayContainer> doubleNumbers() const;
    std::shared_ptr<VQFloatArrayContainer> floatNumbers() const;
    // Converted with a report when the type differs.
    std::shared_ptr<VQIntArrayContainer> intNumbers() const;
    // No conversion: another stored type is reported and gives an empty array.
    std::shared_ptr<VQShortArrayContainer> shortNumbers() const;
    std::shared_ptr<VQUShortArrayContainer> unsignedShortNumbers() const;
    std::shared_ptr<VQCharacterArrayContainer> characterNumbers() const;
    std::shared_ptr<VQUCharArrayContainer> unsignedCharArrayContainer() const;

    // Element access in the element type: a real number for double and float,
    // an integer for the others. With no array numberAtIndex gives a NaN, the
    // others none.
    VQNumber numberAtIndex(int32_t index) const;
    std::optional<VQNumber> numberAtIJ(uint64_t i, uint64_t j) const;
    std::optional<VQNumber> numberAtIJK(uint64_t i, uint64_t j, uint64_t k) const;

    int64_t m() const { return array_ ? array_->m() : 0; }
    int64_t n() const { return array_ ? array_->n() : 0; }
    int64_t o() const { return array_ ? array_->o() : 0; }
    int64_t length() const { return array_ ? array_->length() : 0; }
    bool isEmpty() const override { return length() == 0; }
    int64_t memoryUsed() const override { return array_ ? array_->memoryUsed() : 0; }
    std::string checksum() const { return array_ ? array_->checksum() : std::string(); }
    std::optional<double> minimumValue() const;
    std::optional<double> maximumValue() const;
    // Computed in the element type; invalid when there is no finite value.
    VQBoundingRange valueRange() const;

    // "Length", "M", "N", "O"; anything else goes to the extra parameters.
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    // Same element type and byte-for-byte the same entries.
    bool isEqualTo(const VQContainer& other) const override;
    // "double - 2 x 1 - 1.5, 2", "u short - 3 x 4", "Empty", ...
    std::string description() const;

    // A deep, writable copy in the same element type.
    Ptr mutableCopy() const;
    // A new array of the same type and size, its entries not set.
    Ptr mutableArrayWithSameSizeAndType() const;

    // Keyed archive: the type name under "Type", the array under that name.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    static bool supportsSecureCoding() { return true; }

    // Data storages: the array in its element type under the name.
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    static Ptr readArray(VQDataStorage& storage, const std::string& name);
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);
    static void registerReader();

    // The text form: "m n o" and one "%.16lg" value per line, all as
    // doubles. With a progress object, more than kTextBlock values go in
    // blocks, with an abort check and a progress report before each.
    static constexpr int64_t kTextBlock = 10000;
    // The most values a text form may announce (500 MB of doubles).
    static constexpr int64_t kTextCap = 62500000;
    bool appendAsText(FILE* stream, const std::shared_ptr<VQProgress>& progress = nullptr) const;
    // Empty after a refused header (reported), none when the values cannot be read.
    static Ptr createFromTextFile(FILE* stream, const std::shared_ptr<VQProgress>& progress = nullptr);
    // A plain table, one line per column j; false for a 3D array or a file that cannot be opened.
    bool saveAsAsciiFile(const std::string& path) const;

private:
    bool is(VQArrayElementType type) const { return array_ && array_->elementType() == type; }
    // An archive's container with no array.
    struct NoArray {};
    explicit VQContainerArray(NoArray) {}

    std::shared_ptr<VQArrayContainer> array_;
};
