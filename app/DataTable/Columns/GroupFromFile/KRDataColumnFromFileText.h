#pragma once
// A column of a file group's text variable: entries typed "Indexed" (unique
// texts and an index per row) or "UTF8" (packed texts), read at the group's
// time or from its stacked copy.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnFromFile.h"
#include "app/DataTable/Columns/KRDataColumnString.h"

class KRDataColumnFromFileText : public KRDataColumnString, public KRDataColumnFromFile {
public:
    using KRDataColumnString::KRDataColumnString;
    std::string className() const override { return "KRDataColumnFromFileText"; }
    std::string type() const override { return "QXBin File Text"; }
    std::string myType() const override { return "Text"; }
    static std::shared_ptr<KRDataColumnFromFileText> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;
    bool canBeModified() override { return false; }
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override {
        return variableNames();
    }
    std::optional<std::string> whatIsTheError() override { return selectionError(); }
    static std::optional<KRImportedCells> readInContent(VQDataStorage& file, const std::string& entry);
};
