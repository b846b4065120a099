/*
 * Converts row sets and text lists to and from property lists. Row sets come back sorted and
 * without duplicates; texts are archived as one binary array and can be read back from such data
 * or from a plain array.
 */
#include "app/DataTable/Columns/KRColumnTypes.h"

#include <algorithm>

#include "platform/PropertyList/PropertyListCodec.h"

KRIndexSet KRIndexSetFromPropertyList(const PropertyList& list) {
    KRIndexSet rows;
    for (const auto& p : list.asArray())
        if (p.isNumber()) rows.push_back(p.asInteger());
    // unique drops equal neighbours only, so the sort must come first: 5, 2, 5 becomes 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

PropertyList KRIndexSetToPropertyList(const KRIndexSet& rows) {
    PropertyList::Array a;
    a.reserve(rows.size());
    for (int64_t r : rows) a.push_back(PropertyList::integer(r));
    return PropertyList::array(std::move(a));
}

std::vector<uint8_t> KRArchiveStrings(const std::vector<std::string>& texts) {
    PropertyList::Array a;
    a.reserve(texts.size());
    for (const auto& t : texts) a.push_back(PropertyList::string(t));
    return PropertyListCodec::toBinary(PropertyList::array(std::move(a)));
}

std::optional<std::vector<std::string>> KRStringsFromCopyValue(const PropertyList& value) {
    std::optional<PropertyList> list;
    if (value.isData())
        list = PropertyListCodec::fromData(value.asData());
    else
        list = value;
    // Nullopt marks a value that is no array, while an empty array gives an empty vector.
    if (!list || !list->isArray()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(list->size());
    for (const auto& p : list->asArray()) out.push_back(p.asString());
    return out;
}
