/*
 * Decodes a pasted property list into parallel columns, all or nothing. read() checks the root,
 * then has each entry of "Columns" turned into texts or a number container by one of two helpers,
 * and an empty answer from either ends the whole read. Only "Titles" is forgiving: a bad list
 * leaves the headers unset and the columns stand.
 */
#include "app/Model/DataTable/KRPastedColumns.h"

#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace KRPastedColumns {
namespace {

using platform::PropertyList;

std::optional<std::vector<std::string>> textsOnly(const PropertyList& list) {
    if (!list.isArray()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (const PropertyList& entry : list.asArray()) {
        // A text the document could not store again is refused with the rest.
        if (!entry.isString() || !platform::PropertyListCodec::isStorableText(entry.asString())) return std::nullopt;
        texts.push_back(entry.asString());
    }
    return texts;
}

// A number array in raw form, one dimension: none for anything else,
// including a dictionary the containers cannot read.
KRColumnDescription::Numbers numbersOnly(const PropertyList& dictionary) {
    const PropertyList* data = dictionary.get("Data");
    const PropertyList* m = dictionary.get("m");
    if (!data || !data->isData() || !m || !m->isInteger()) return nullptr;
    // "n" and "o" may be absent but not above 1, and this is settled before the container is asked
    // to build anything from the dictionary.
    for (const char* key : {"n", "o"})
        if (const PropertyList* d = dictionary.get(key); d && (!d->isInteger() || d->asInteger() > 1)) return nullptr;
    auto numbers = VQDoubleArrayContainer::convertFromRawFormat(dictionary);
    if (!numbers || numbers->n() > 1 || numbers->o() > 1) return nullptr;
    // The container's length has to agree with the stated one: 4 numbers under m = 5 are refused.
    if (numbers->length() != m->asInteger()) return nullptr;
    return numbers;
}

}  // namespace

std::optional<KRColumnDescriptionList> read(const std::vector<uint8_t>& payload) {
    std::optional<PropertyList> root = platform::PropertyListCodec::fromData(payload);
    if (!root || !root->isDictionary()) return std::nullopt;
    const PropertyList* columns = root->get("Columns");
    // An empty "Columns" list passes and gives a result without columns, not none.
    if (!columns || !columns->isArray() || columns->size() > kMaxColumns) return std::nullopt;
    KRColumnDescriptionList list;
    list.form = KRColumnDescriptionList::Form::Parallel;
    int64_t cells = 0;
    for (const PropertyList& entry : columns->asArray()) {
        if (entry.isArray()) {
            std::optional<std::vector<std::string>> texts = textsOnly(entry);
            if (!texts) return std::nullopt;
            cells += int64_t(texts->size());
            list.columns.emplace_back(std::move(*texts));
        } else if (entry.isDictionary()) {
            KRColumnDescription::Numbers numbers = numbersOnly(entry);
            if (!numbers) return std::nullopt;
            cells += numbers->length();
            list.columns.emplace_back(std::move(numbers));
        } else {
            return std::nullopt;
        }
        // Checked after each column, so the running total stops growing as soon as it passes the
        // limit.
        if (cells > kMaxCells) return std::nullopt;
    }
    if (const PropertyList* titles = root->get("Titles"))
        if (std::optional<std::vector<std::string>> headers = textsOnly(*titles)) list.headers = std::move(*headers);
    return list;
}

}  // namespace KRPastedColumns
