#pragma once
// A column of a file group's number variable: entries typed "Number", or
// untyped, with their masks, read at the group's time or from its stacked
// copy. Only its settings are saved; the content is read from the file again.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileKind.h"
#include "app/Model/Columns/KRDataColumnBinary.h"

class KRDataColumnFromFileNumber : public KRDataColumnFromFileKind<KRDataColumnBinary> {
public:
    using KRDataColumnFromFileKind<KRDataColumnBinary>::KRDataColumnFromFileKind;
    std::string className() const override { return "KRDataColumnFromFileNumber"; }
    std::string type() const override { return "QXBin File Number"; }
    std::string myType() const override { return "Number"; }
    static std::shared_ptr<KRDataColumnFromFileNumber> createEmptyFor(KRDocumentLink* document);
    // The values of entry X when typed as this column reads them; none otherwise.
    std::optional<KRImportedCells> readInContent(VQDataStorage& file, const std::string& entry) const;

protected:
    std::optional<KRImportedCells> readEntry(VQDataStorage& file, const std::string& entry) const override {
        return readInContent(file, entry);
    }
    KRImportedCells noContent() const override;
};
