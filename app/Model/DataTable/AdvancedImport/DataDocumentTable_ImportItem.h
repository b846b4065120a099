#pragma once
// One item of a converter's entry list (a section block, a header entry, a
// field, search or skip entry, or a mask entry): its settings are the
// dictionary of its property list, keyed by the names the converter stores.
// The accessors read a setting of the wrong kind, a missing one or an
// unusable number as the setting's default, so a damaged converter still
// runs. Keys the item does not know are kept and written back.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/PropertyList/PropertyList.h"

class DataDocumentTable_ImportItem {
public:
    virtual ~DataDocumentTable_ImportItem() = default;

    virtual std::string type() const = 0;
    // The settings and "Type".
    virtual platform::PropertyList propertyList() const;
    // Replaces the settings ("Type" is the item's own); anything but a
    // dictionary changes nothing.
    virtual void setFromPropertyList(const platform::PropertyList& value);

    // A menu's tag: an integer (or a whole real); else the default.
    int tag(std::string_view key, int fallback) const;
    bool flag(std::string_view key, bool fallback) const;
    std::string text(std::string_view key) const;
    // A number input's value: its expression text evaluated (a stored
    // number is taken as it is); NaN when missing or not a number.
    double number(std::string_view key) const;

    // The slider range of a number input, lowest first; none for inputs
    // without a slider.
    using SliderRange = std::pair<double, double>;
    virtual std::optional<SliderRange> rangeOfSliderFor(std::string_view key) const;
    // The value a slider position gives (rounded as the input wants it).
    virtual double valueForSliderForRangeProposedValue(std::string_view key, SliderRange range, double proposed) const;

    void setTag(std::string key, int value);
    void setFlag(std::string key, bool value);
    void setText(std::string key, std::string value);
    const platform::PropertyList& settings() const { return settings_; }

private:
    platform::PropertyList settings_ = platform::PropertyList::dictionary();
};

// An item of a kind this program does not know: kept as it was read, so a
// converter written back loses nothing.
class DataDocumentTable_ImportPlaceholder final : public DataDocumentTable_ImportItem {
public:
    explicit DataDocumentTable_ImportPlaceholder(platform::PropertyList original) : original_(std::move(original)) {}
    std::string type() const override;
    platform::PropertyList propertyList() const override { return original_; }
    void setFromPropertyList(const platform::PropertyList& value) override { original_ = value; }

private:
    platform::PropertyList original_;
};
