#pragma once
// A column kind of the file-group family over a column class (numbers or
// texts): the family's settings made and connected after the base's, the
// variable menu and its error, read-only, and the content brought up to date
// from the group whenever the table updates its data sources.
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFile.h"

class VQDataStorage;

template <class ColumnBase>
class KRDataColumnFromFileKind : public ColumnBase, public KRDataColumnFromFile {
public:
    using ColumnBase::ColumnBase;
    void createForCommandLine() override {
        createFileColumnInputs();
        ColumnBase::createForCommandLine();
    }
    void finishConnections() override {
        ColumnBase::finishConnections();
        connectFileColumnInputs(*this);
    }
    bool canBeModified() override { return false; }
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController&) override {
        return variableNames();
    }
    std::optional<std::string> whatIsTheError() override { return selectionError(); }
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override {
        auto cells = refreshFileContent(
            sources, [this](VQDataStorage& f, const std::string& e) { return readEntry(f, e); },
            [this] { return noContent(); });
        if (!cells) return false;
        this->takeImportedCells(*cells);
        return true;
    }

protected:
    // The content of entry X when typed as this kind reads it; none otherwise.
    virtual std::optional<KRImportedCells> readEntry(VQDataStorage& file, const std::string& entry) const = 0;
    virtual KRImportedCells noContent() const = 0;
};
