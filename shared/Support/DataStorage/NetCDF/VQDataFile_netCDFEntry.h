#pragma once
// One variable of a netCDF file as the reader catalogues it: its names,
// stored type (1 byte, 2 char, 3 short, 4 int, 5 float, 6 double), whether
// it runs along the file's time axis, its other dimensions folded into the
// sizes m, n, o, p (fastest-varying first), its attributes, two display
// texts, and a cache of value ranges, one per time value, kept once somebody
// asked for a range.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQValue.h"

class VQContainerRange;

class VQDataFile_netCDFEntry {
public:
    using Ptr = std::shared_ptr<VQDataFile_netCDFEntry>;

    static Ptr createWithShortName(const std::string& name) { return std::make_shared<VQDataFile_netCDFEntry>(name); }
    explicit VQDataFile_netCDFEntry(std::string name) : shortName_(std::move(name)) {}

    const std::string& shortName() const { return shortName_; }
    int32_t number() const { return number_; }
    void setNumber(int32_t n) { number_ = n; }
    bool dependsOnTime() const { return dependsOnTime_; }
    void setDependsOnTime(bool flag) { dependsOnTime_ = flag; }
    int32_t numberOfTimeValues() const { return numberOfTimeValues_; }
    void setNumberOfTimeValues(int32_t n) { numberOfTimeValues_ = n; }
    // The "long_name" attribute, else the short name.
    std::string longVariableName() const { return longVariableName_.value_or(shortName_); }
    const std::optional<std::string>& storedLongName() const { return longVariableName_; }
    void setLongVariableName(std::optional<std::string> name) { longVariableName_ = std::move(name); }
    const std::string& variableDescription() const { return variableDescription_; }
    void setVariableDescription(std::string text) { variableDescription_ = std::move(text); }
    const std::string& sizeDescription() const { return sizeDescription_; }
    void setSizeDescription(std::string text) { sizeDescription_ = std::move(text); }
    int32_t type() const { return type_; }
    void setType(int32_t t) { type_ = t; }

    // Sizes of the dimensions other than time, fastest-varying first; m…p and
    // length follow from the first four.
    const std::vector<int64_t>& dimensions() const { return dimensions_; }
    void setDimensions(std::vector<int64_t> sizes);
    const std::vector<int32_t>& dimensionNumbers() const { return dimensionNumbers_; }
    void setDimensionNumbers(std::vector<int32_t> numbers) { dimensionNumbers_ = std::move(numbers); }
    uint64_t m() const { return m_; }
    uint64_t n() const { return n_; }
    uint64_t o() const { return o_; }
    uint64_t p() const { return p_; }
    uint64_t length() const { return length_; }
    int numberOfDimensions() const { return int(dimensions_.size()); }

    const std::vector<std::shared_ptr<VQDictionary>>& attributes() const { return attributes_; }
    void setAttributesByName(std::vector<std::shared_ptr<VQDictionary>> list,
                             std::map<std::string, std::shared_ptr<VQDictionary>> byName) {
        attributes_ = std::move(list);
        attributesByName_ = std::move(byName);
    }
    std::shared_ptr<VQDictionary> attributeForName(const std::string& name) const;

    bool isString() const { return type_ == 2 && m_ == length_; }
    bool isDoublePrecision() const { return type_ == 6; }
    bool isByte() const { return type_ == 1; }
    bool sameType(const VQDataFile_netCDFEntry* other) const {
        return other && other->dependsOnTime_ == dependsOnTime_ && other->number_ == number_;
    }
    // Case-insensitive order of the short names.
    int compareNames(const VQDataFile_netCDFEntry& other) const;
    std::string description() const;

    // ---- the value-range cache (any thread) ----
    // The range kept for a time value (slot 0 when the variable does not
    // depend on time); asking makes the cache.
    std::shared_ptr<VQContainerRange> valueRangeFor(int32_t timeNumber);
    // Whether a read should compute the range: the cache exists and the slot is empty.
    bool computeValueRangeFor(int32_t timeNumber);
    void setValueRangeForEntry(std::shared_ptr<VQContainerRange> range, int32_t timeNumber);

private:
    // The slot of a time number, or -1 when it lies outside the cache.
    int64_t slotFor(int32_t timeNumber) const;

    std::string shortName_;
    int32_t number_ = 0;
    bool dependsOnTime_ = false;
    int32_t numberOfTimeValues_ = 0;
    std::optional<std::string> longVariableName_;
    std::string variableDescription_;
    std::string sizeDescription_;
    std::vector<int64_t> dimensions_;
    std::vector<int32_t> dimensionNumbers_;
    uint64_t m_ = 1, n_ = 1, o_ = 1, p_ = 1, length_ = 1;
    int32_t type_ = 0;
    std::vector<std::shared_ptr<VQDictionary>> attributes_;
    std::map<std::string, std::shared_ptr<VQDictionary>> attributesByName_;
    mutable std::mutex cacheAccess_;
    std::optional<std::vector<std::shared_ptr<VQContainerRange>>> valueRanges_;
};
