#pragma once
// The converter lists: a document's own list and trash (one set per table),
// and the global list and trash shared by every document, read once from
// the preferences ("Converter List", "Converter List (Trash)").
#include <memory>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SingleConverter.h"

class DataDocumentTable_Converters {
public:
    using List = std::vector<std::shared_ptr<DataDocumentTable_SingleConverter>>;
    static constexpr const char* kGlobalListKey = "Converter List";
    static constexpr const char* kGlobalTrashKey = "Converter List (Trash)";

    DataDocumentTable_Converters();  // one new, empty local converter

    List& localConverters() { return localConverters_; }
    const List& localConverters() const { return localConverters_; }
    List& localTrashConverters() { return localTrashConverters_; }
    // Replaces the local list, one converter per element; anything that is
    // not an array changes nothing.
    void setFromPropertyArray(const platform::PropertyList& value);
    // The local list in its saved form.
    platform::PropertyList propertyArray() const;

    static List& globalConverters();
    static List& globalTrashConverters();
    // Writes "Converter List" (the trash is never written).
    static void saveGlobalConverters();
    // Forgets the global lists, so the next use reads the preferences again.
    static void resetGlobalForTesting();

    static List listFromPropertyArray(const platform::PropertyList& value);
    static platform::PropertyList propertyArrayOf(const List& list);

private:
    List localConverters_;
    List localTrashConverters_;
};
