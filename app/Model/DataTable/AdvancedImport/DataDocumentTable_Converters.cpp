#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Converters.h"

#include <optional>

#include "platform/Settings/Settings.h"

using platform::PropertyList;

namespace {

struct GlobalLists {
    std::optional<DataDocumentTable_Converters::List> list, trash;
};

GlobalLists& globals() {
    static GlobalLists lists;
    return lists;
}

DataDocumentTable_Converters::List& loaded(std::optional<DataDocumentTable_Converters::List>& slot, const char* key) {
    if (!slot) {
        auto stored = platform::Settings::propertyList(key);
        slot = DataDocumentTable_Converters::listFromPropertyArray(stored ? *stored : PropertyList::array());
    }
    return *slot;
}

}  // namespace

DataDocumentTable_Converters::DataDocumentTable_Converters() {
    localConverters_.push_back(std::make_shared<DataDocumentTable_SingleConverter>());
}

DataDocumentTable_Converters::List DataDocumentTable_Converters::listFromPropertyArray(const PropertyList& value) {
    List list;
    for (const auto& element : value.asArray()) {
        // Elements that are no converter (wrong kinds in the preferences) are left out.
        if (!element.isDictionary()) continue;
        auto converter = std::make_shared<DataDocumentTable_SingleConverter>();
        converter->setInformation(element);
        list.push_back(std::move(converter));
    }
    return list;
}

PropertyList DataDocumentTable_Converters::propertyArrayOf(const List& list) {
    PropertyList::Array out;
    for (const auto& converter : list) out.push_back(converter->information());
    return PropertyList::array(std::move(out));
}

void DataDocumentTable_Converters::setFromPropertyArray(const PropertyList& value) {
    if (!value.isArray()) return;
    localConverters_ = listFromPropertyArray(value);
}

PropertyList DataDocumentTable_Converters::propertyArray() const { return propertyArrayOf(localConverters_); }

DataDocumentTable_Converters::List& DataDocumentTable_Converters::globalConverters() {
    return loaded(globals().list, kGlobalListKey);
}

DataDocumentTable_Converters::List& DataDocumentTable_Converters::globalTrashConverters() {
    return loaded(globals().trash, kGlobalTrashKey);
}

void DataDocumentTable_Converters::saveGlobalConverters() {
    platform::Settings::setPropertyList(kGlobalListKey, propertyArrayOf(globalConverters()));
}

void DataDocumentTable_Converters::resetGlobalForTesting() { globals() = GlobalLists(); }
