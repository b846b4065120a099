/*
 * Converts row sets and lists of texts to and from the property lists used in undo records and
 * copies. Reading is lenient about the source and strict about the result: a row set comes out
 * sorted and distinct whatever the order of the list, and texts are accepted as an array or as
 * either archived form.
 */
#include "app/Model/Columns/KRColumnTypes.h"

#include <algorithm>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"

KRIndexSet KRIndexSetFromPropertyList(const platform::PropertyList& list) {
    KRIndexSet rows;
    for (const auto& p : list.asArray())
        if (p.isNumber()) rows.push_back(p.asInteger());
    // Callers use binary searches, forward-only cursors and back() as the largest row, all of
    // which need this order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

platform::PropertyList KRIndexSetToPropertyList(const KRIndexSet& rows) {
    platform::PropertyList::Array a;
    a.reserve(rows.size());
    for (int64_t r : rows) a.push_back(platform::PropertyList::integer(r));
    return platform::PropertyList::array(std::move(a));
}

std::vector<uint8_t> KRArchiveStrings(const std::vector<std::string>& texts) {
    platform::PropertyList::Array a;
    a.reserve(texts.size());
    for (const auto& t : texts) a.push_back(platform::PropertyList::string(t));
    return platform::PropertyListCodec::toBinary(platform::PropertyList::array(std::move(a)));
}

std::optional<std::vector<std::string>> KRStringsFromCopyValue(const platform::PropertyList& value) {
    std::optional<platform::PropertyList> list;
    if (value.isData()) {
        // Copies of the mapping tables carry their texts in the sequential
        // archive of the original copies, the table's own in a property list.
        list = platform::PropertyListCodec::fromData(value.asData());
        if (!list || !list->isArray()) list = platform::SequentialArchive::decode(value.asData());
    } else {
        list = value;
    }
    // No value means the texts could not be read; an empty array is readable and gives an empty
    // list.
    if (!list || !list->isArray()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(list->size());
    for (const auto& p : list->asArray()) out.push_back(p.asString());
    return out;
}
