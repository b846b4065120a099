#pragma once
// A column of a file group's number variable: entries typed "Number", or
// untyped, with their masks, read at the group's time or from its stacked
// copy. Only its settings are saved; the content is read from the file again.
#include <memory>
#include <string>
#include <vector>

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnFromFile.h"
#include "app/DataTable/Columns/KRDataColumnBinary.h"

class KRDataColumnFromFileNumber : public KRDataColumnBinary, public KRDataColumnFromFile {
public:
    using KRDataColumnBinary::KRDataColumnBinary;
    std::string className() const override { return "KRDataColumnFromFileNumber"; }
    std::string type() const override { return "QXBin File Number"; }
    std::string myType() const override { return "Number"; }
    static std::shared_ptr<KRDataColumnFromFileNumber> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;
    bool canBeModified() override { return false; }
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override {
        return variableNames();
    }
    std::optional<std::string> whatIsTheError() override { return selectionError(); }
    // The values of entry X when typed as this column reads them; none otherwise.
    std::optional<KRImportedCells> readInContent(VQDataStorage& file, const std::string& entry) const;
};
