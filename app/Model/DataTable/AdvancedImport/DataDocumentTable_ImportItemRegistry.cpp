/*
 * Maps type names to factories and uses them to turn stored property lists into items and back.
 * The constructor fills the map with the built-in types; controllerFromPropertyList picks a
 * factory by the "Type" text, then lets the new item read its own settings. itemsFromEntries and
 * entriesFromItems do this for whole lists, keeping order and count.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"

using platform::PropertyList;

namespace {

// The lambda makes a fresh object on every call, so no two entries share an item.
template <class T>
DataDocumentTable_ImportItemRegistry::Factory make() {
    return [] { return std::make_shared<T>(); };
}

}  // namespace

// Names are matched exactly, case and spaces included, so changing one here turns entries stored
// under it into placeholders.
DataDocumentTable_ImportItemRegistry::DataDocumentTable_ImportItemRegistry() {
    registerType("Number", make<DataDocumentTable_ImportNumber>());
    registerType("Text", make<DataDocumentTable_ImportText>());
    registerType("Date", make<DataDocumentTable_ImportDate>());
    registerType("Search", make<DataDocumentTable_Search>());
    registerType("Skip", make<DataDocumentTable_Skip>());
    registerType("Header Skip", make<DataDocumentTable_Header_SkipLines>());
    registerType("Header Search", make<DataDocumentTable_Header_Search>());
    registerType("Header UI", make<DataDocumentTable_Header_UIBlock>());
    registerType("Terminate UI", make<DataDocumentTable_Terminate_UIBlock>());
    registerType("Sub Header UI", make<DataDocumentTable_SubHeader_UIBlock>());
    registerType("Record UI", make<DataDocumentTable_Record_UIBlock>());
    registerType("Mask UI", make<DataDocumentTable_Mask_UIBlock>());
    registerType("Mask", make<DataDocumentTable_ImportMask>());
}

DataDocumentTable_ImportItemRegistry& DataDocumentTable_ImportItemRegistry::shared() {
    static DataDocumentTable_ImportItemRegistry registry;
    return registry;
}

// A name registered twice keeps the later factory; items already made are not affected.
void DataDocumentTable_ImportItemRegistry::registerType(const std::string& type, Factory factory) {
    factories_[type] = std::move(factory);
}

std::shared_ptr<DataDocumentTable_ImportItem> DataDocumentTable_ImportItemRegistry::controllerFromPropertyList(
    const PropertyList& value) const {
    const PropertyList* type = value.isDictionary() ? value.get("Type") : nullptr;
    // A missing "Type", one that is no string and an unknown name all arrive at end(), so the one
    // test below covers them.
    auto it = type && type->isString() ? factories_.find(type->asString()) : factories_.end();
    if (it == factories_.end()) return std::make_shared<DataDocumentTable_ImportPlaceholder>(value);
    auto item = it->second();
    item->setFromPropertyList(value);
    return item;
}

DataDocumentTable_ImportItemRegistry::Items DataDocumentTable_ImportItemRegistry::itemsFromEntries(
    const PropertyList& entries) const {
    Items items;
    for (const auto& entry : entries.asArray()) items.push_back(controllerFromPropertyList(entry));
    return items;
}

// Each item writes itself through its virtual propertyList, so placeholders need no special case.
// The pointers must not be null.
PropertyList DataDocumentTable_ImportItemRegistry::entriesFromItems(const Items& items) {
    PropertyList::Array entries;
    for (const auto& item : items) entries.push_back(item->propertyList());
    return PropertyList::array(std::move(entries));
}
