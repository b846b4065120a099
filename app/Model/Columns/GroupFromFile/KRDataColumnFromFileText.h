#pragma once
// A column of a file group's text variable: entries typed "Indexed" (unique
// texts and an index per row) or "UTF8" (packed texts), read at the group's
// time or from its stacked copy.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileKind.h"
#include "app/Model/Columns/KRDataColumnString.h"

class KRDataColumnFromFileText : public KRDataColumnFromFileKind<KRDataColumnString> {
public:
    using KRDataColumnFromFileKind<KRDataColumnString>::KRDataColumnFromFileKind;
    std::string className() const override { return "KRDataColumnFromFileText"; }
    std::string type() const override { return "QXBin File Text"; }
    std::string myType() const override { return "Text"; }
    static std::shared_ptr<KRDataColumnFromFileText> createEmptyFor(KRDocumentLink* document);
    // The row texts of entry X (an index past the unique texts shows "Out of bounds").
    static std::optional<KRImportedCells> readInContent(VQDataStorage& file, const std::string& entry);

protected:
    std::optional<KRImportedCells> readEntry(VQDataStorage& file, const std::string& entry) const override {
        return readInContent(file, entry);
    }
    KRImportedCells noContent() const override;
};
