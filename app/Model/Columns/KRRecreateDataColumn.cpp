/*
 * Carries a column's data in one of several forms and converts between texts and packed UTF-8 on
 * request. Each create method fills just the members of its form and leaves the others empty, and
 * the readers choose by what is present. Conversions are returned without being stored, so each
 * call that needs one does the work again.
 */
#include "app/Model/Columns/KRRecreateDataColumn.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRRecreateDataColumn::Ptr KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
    std::string name, std::string type, platform::PropertyList settings, std::optional<std::vector<std::string>> strings,
    std::shared_ptr<VQDoubleArrayContainer> numbers, Bytes mask, std::optional<int64_t> knownSize) {
    auto s = std::make_shared<KRRecreateDataColumn>();
    s->name_ = std::move(name);
    s->type_ = std::move(type);
    s->settings_ = std::move(settings);
    s->strings_ = std::move(strings);
    s->numbers_ = std::move(numbers);
    s->mask_ = std::move(mask);
    s->knownSize_ = knownSize;
    return s;
}

KRRecreateDataColumn::Ptr KRRecreateDataColumn::createWithNameTypeSettingsStringsIntegers(
    std::string name, std::string type, platform::PropertyList settings, std::vector<std::string> uniqueStrings,
    std::shared_ptr<VQIntArrayContainer> integers) {
    auto s = std::make_shared<KRRecreateDataColumn>();
    s->name_ = std::move(name);
    s->type_ = std::move(type);
    s->settings_ = std::move(settings);
    s->strings_ = std::move(uniqueStrings);
    s->integers_ = std::move(integers);
    return s;
}

KRRecreateDataColumn::Ptr KRRecreateDataColumn::createWithNameTypeSettingsUTFBuffer(std::string name, std::string type,
                                                                                   platform::PropertyList settings, Bytes utf8) {
    auto s = std::make_shared<KRRecreateDataColumn>();
    s->name_ = std::move(name);
    s->type_ = std::move(type);
    s->settings_ = std::move(settings);
    s->utf8_ = std::move(utf8);
    return s;
}

// Copying the object copies the texts but only the pointers to the arrays, so each array is then
// replaced by a copy of its own. A new array member needs a line here, or both snapshots would
// share it.
KRRecreateDataColumn::Ptr KRRecreateDataColumn::disconnectedCopy() const {
    auto s = std::make_shared<KRRecreateDataColumn>(*this);
    s->numbers_ = krcol::mutableCopyOf(numbers_);
    s->mask_ = krcol::mutableCopyOf(mask_);
    s->integers_ = krcol::mutableCopyOf(integers_);
    s->utf8_ = krcol::mutableCopyOf(utf8_);
    return s;
}

// Held texts win over the stream. With integers_ set these are the unique texts, not one per row.
std::vector<std::string> KRRecreateDataColumn::strings() const {
    if (strings_) return *strings_;
    if (utf8_) return AmbrelColumn::computeStringsFromUTF8(utf8_.get());
    VQMessageCenter::seriousErrorMessage("Not available");
    return {};
}

// A held stream is handed out as it is, shared with the caller. Unique texts are expanded through
// their indexes; a snapshot without texts gives the packing of an empty list.
KRRecreateDataColumn::Bytes KRRecreateDataColumn::utf8() const {
    if (utf8_) return utf8_;
    if (integers_ && strings_) return AmbrelColumn::utf8BytesFromStringListIndices(*strings_, integers_.get());
    return AmbrelColumn::utf8BytesFromStringList(strings_.value_or(std::vector<std::string>()));
}

// Each text counts 24 bytes on top of its length, so two texts of 5 bytes add 58.
int64_t KRRecreateDataColumn::estimatedSize() const {
    int64_t size = 8;
    if (strings_)
        for (const auto& s : *strings_) size += int64_t(s.size()) + 24;
    size += 8 * krcol::lengthOf(numbers_) + 4 * krcol::lengthOf(integers_) + krcol::lengthOf(mask_) +
            krcol::lengthOf(utf8_);
    return size;
}
