#pragma once
// A plain list of numbers as a data container: one array container of one of
// the seven element types (a column, or empty), answered in any of them by
// conversion. Stored in a data storage as one typed array under its name;
// read back as doubles.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerArray;
class VQDoubleArrayContainer;
class VQFloatArrayContainer;
class VQIntArrayContainer;
class VQShortArrayContainer;
class VQUShortArrayContainer;
class VQCharacterArrayContainer;
class VQUCharArrayContainer;

class VQContainerNumberList : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerNumberList>;

    // Keeps the array container as it is; none becomes an empty double list.
    static Ptr initWithNumberList(std::shared_ptr<VQArrayContainer> numbers);
    static Ptr createWithNumber(double value);
    // None for none. An empty container or a column is wrapped unchanged; a
    // double array of another shape becomes a column of all its values in
    // storage order; any other array of another shape gives none.
    static Ptr createWithArray(std::shared_ptr<VQArrayContainer> numbers);
    static Ptr createEmpty();
    // "%d numbers" for a stored entry, or "Empty".
    static std::string descriptionFor(const std::string& name, VQDataStorage& storage);
    // The reader the data storages use for the type name "NumberList".
    static std::shared_ptr<VQContainer> readNumberList(VQDataStorage& storage, const std::string& name);
    static void registerReader();

    explicit VQContainerNumberList(std::shared_ptr<VQArrayContainer> numbers) : numbers_(std::move(numbers)) {}
    std::string className() const override { return "VQContainerNumberList"; }

    void setSavingType(int) {}
    int savingType() const { return 0; }
    VQValue returnParameter(const std::optional<std::string>& name) const override;

    bool isDouble() const { return is(VQArrayElementType::Double); }
    bool isFloat() const { return is(VQArrayElementType::Float); }
    bool isInt() const { return is(VQArrayElementType::Int); }
    bool isShort() const { return is(VQArrayElementType::Short); }
    bool isUShort() const { return is(VQArrayElementType::UShort); }
    bool isCharacter() const { return is(VQArrayElementType::Character); }
    bool isUCharacter() const { return is(VQArrayElementType::UChar); }

    int64_t memoryUsed() const override { return numbers_ ? numbers_->memoryUsed() : 0; }
    std::string description() const;
    // The value as a number of the stored type; none when nothing is stored.
    VQValue numberAtIndex(int32_t index) const;
    std::shared_ptr<VQContainerArray> asArray() const;
    std::shared_ptr<VQArrayContainer> numbersArray() const override { return numbers_; }

    // The list in another element type: the stored container when it has
    // that type, else a new converted one (the integer types: a message and
    // an empty container).
    std::shared_ptr<VQDoubleArrayContainer> numbers() const { return doubleNumbers(); }
    std::shared_ptr<VQDoubleArrayContainer> doubleNumbers() const;
    std::shared_ptr<VQFloatArrayContainer> floatNumbers() const;
    std::shared_ptr<VQIntArrayContainer> intNumbers() const;
    std::shared_ptr<VQShortArrayContainer> shortNumbers() const;
    std::shared_ptr<VQUShortArrayContainer> unsignedShortNumbers() const;
    std::shared_ptr<VQCharacterArrayContainer> characterNumbers() const;
    std::shared_ptr<VQUCharArrayContainer> unsignedCharArrayContainer() const;

    int64_t length() const { return numbers_ ? numbers_->length() : 0; }
    bool isEmpty() const override { return length() == 0; }
    bool isEqualTo(const VQContainer& other) const override;
    // Of a list stored as doubles only; none otherwise or when empty.
    std::optional<double> minimumValue() const;
    std::optional<double> maximumValue() const;
    VQBoundingRange valueRange() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    // The count, then one value a line; a list of another type writes its values as doubles.
    bool appendAsText(FILE* stream) const;
    // The values alone, one a line; false when the file cannot be written.
    bool saveAsAsciiFile(const std::string& path) const;

private:
    bool is(VQArrayElementType type) const { return numbers_ && numbers_->elementType() == type; }

    std::shared_ptr<VQArrayContainer> numbers_;
};
