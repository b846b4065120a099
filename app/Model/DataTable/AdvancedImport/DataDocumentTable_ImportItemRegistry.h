#pragma once
// Makes the item of a converter's entry list that a dictionary's "Type"
// names. A type the registry does not know (or an element that is no
// dictionary) becomes a placeholder that writes its property list back
// unchanged, so a converter from a newer program loses nothing here.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"

class DataDocumentTable_ImportItemRegistry {
public:
    using Factory = std::function<std::shared_ptr<DataDocumentTable_ImportItem>()>;
    using Items = std::vector<std::shared_ptr<DataDocumentTable_ImportItem>>;

    static DataDocumentTable_ImportItemRegistry& shared();
    void registerType(const std::string& type, Factory factory);
    bool knowsType(const std::string& type) const { return factories_.count(type) != 0; }

    // A new item read from the dictionary; value entries start closed.
    std::shared_ptr<DataDocumentTable_ImportItem> controllerFromPropertyList(const platform::PropertyList& value) const;
    Items itemsFromEntries(const platform::PropertyList& entries) const;
    static platform::PropertyList entriesFromItems(const Items& items);

private:
    DataDocumentTable_ImportItemRegistry();
    std::map<std::string, Factory> factories_;
};
