#pragma once
// The column definitions of a JSON file group: a list of path entries, made
// from values chosen in the parsed JSON, saved as an array of the entries'
// saved forms. It names the entries that are imported (a name, not used by
// an earlier entry), runs the preview, and prepares a conversion: the table
// definition and a save operation over copies of the imported entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"

class KRConvertPlistConvertAndSaveTable;
class VQDataStorage;

class KRDataColumnGroup_ParsePropertyList : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRDataColumnGroup_ParsePropertyList>;
    static constexpr int64_t kPreviewCap = 2000000001;
    static Ptr initCommandLine();
    std::string className() const override { return "KRDataColumnGroup_ParsePropertyList"; }

    const std::vector<KRDataColumnGroupFromJSON_Entry::Ptr>& entries() const { return entries_; }
    // A new entry for the value at `path` in the parsed JSON, typed by guess.
    KRDataColumnGroupFromJSON_Entry::Ptr addEntryForPath(const platform::PropertyList& path);
    void removeEntryAt(size_t index);
    // The JSON the preview reads; text that is not JSON shows nothing.
    void setJSONString(const std::optional<std::string>& text);
    const std::optional<platform::PropertyList>& jsonObject() const { return json_; }
    // Runs every entry over the JSON; their previews hold the texts.
    int64_t updatePreview();
    // Sets every entry's name error from the names before it.
    void updateNameValidity();

    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> parserEntries() const;
    bool writeTableDefinitionToFileWithName(VQDataStorage& file, const std::string& variable) const;
    std::unique_ptr<KRConvertPlistConvertAndSaveTable> createParserForImport() const;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;

private:
    KRDataColumnGroup_ParsePropertyList() = default;
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> entries_;
    std::optional<platform::PropertyList> json_;
};
