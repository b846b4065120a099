#pragma once
// The columns of a file group's variables: numbers (entries typed "Number",
// or untyped), dates (typed "Date" only) and texts (typed "Indexed" or
// "UTF8"), read at the group's time or from its stacked copy. Only their
// settings are saved; the content is read from the file again.
#include <memory>
#include <string>
#include <vector>

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnFromFile.h"
#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/DataTable/Columns/KRDataColumnString.h"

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

class KRDataColumnFromFileDate : public KRDataColumnFromFileNumber {
public:
    using KRDataColumnFromFileNumber::KRDataColumnFromFileNumber;
    std::string className() const override { return "KRDataColumnFromFileDate"; }
    std::string type() const override { return "QXBin File Date"; }
    std::string myType() const override { return "Date"; }
    static std::shared_ptr<KRDataColumnFromFileDate> createEmptyFor(KRDocumentLink* document);
    void finishConnections() override;
};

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
