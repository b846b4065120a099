#pragma once
// A snapshot of a column or of some of its rows: name, type string, settings
// and data (texts, unique texts with per-row indexes, a UTF-8 stream, or
// numbers with a mask). Drags, undo of row removals and copies carry it.
// A snapshot owns its arrays: columns hand it copies or streams they no
// longer change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRColumnTypes.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

class KRRecreateDataColumn : public VQListPayload {
public:
    using Ptr = std::shared_ptr<KRRecreateDataColumn>;
    using Bytes = std::shared_ptr<VQCharacterArrayContainer>;

    static Ptr createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        std::string name, std::string type, platform::PropertyList settings, std::optional<std::vector<std::string>> strings,
        std::shared_ptr<VQDoubleArrayContainer> numbers, Bytes mask, std::optional<int64_t> knownSize);
    static Ptr createWithNameTypeSettingsStringsIntegers(std::string name, std::string type, platform::PropertyList settings,
                                                         std::vector<std::string> uniqueStrings,
                                                         std::shared_ptr<VQIntArrayContainer> integers);
    static Ptr createWithNameTypeSettingsUTFBuffer(std::string name, std::string type, platform::PropertyList settings,
                                                   Bytes utf8);
    Ptr disconnectedCopy() const;

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    const platform::PropertyList& settings() const { return settings_; }
    const std::shared_ptr<VQDoubleArrayContainer>& numbers() const { return numbers_; }
    const Bytes& mask() const { return mask_; }
    const std::shared_ptr<VQIntArrayContainer>& integers() const { return integers_; }
    bool hasStrings() const { return strings_.has_value(); }
    bool savedAsUTF8() const { return utf8_ != nullptr; }
    // The texts: per row, or the unique texts when integers() is given;
    // split from the UTF-8 bytes when only those are held ("Not available"
    // and an empty list when neither).
    std::vector<std::string> strings() const;
    // The bytes, built from the texts when not held.
    Bytes utf8() const;
    std::optional<int64_t> knownSize() const { return knownSize_; }
    int64_t howMany() const { return howMany_; }
    void setHowMany(int64_t n) { howMany_ = n; }
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }
    // Estimated bytes held (what spilling to disk would weigh).
    int64_t estimatedSize() const;

private:
    std::string name_;
    std::string type_;
    platform::PropertyList settings_;
    std::optional<std::vector<std::string>> strings_;
    std::shared_ptr<VQDoubleArrayContainer> numbers_;
    Bytes mask_;
    std::shared_ptr<VQIntArrayContainer> integers_;
    Bytes utf8_;
    std::optional<int64_t> knownSize_;
    int64_t howMany_ = 0;
    double width_ = 71;
};
