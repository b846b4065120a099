#pragma once
// A linked column holding a 2D mesh (uniform, triangular or structured) of
// its group's data file at the group's current time: not a column of
// cells, but a variable that graph commands take from the table. Each
// step's mesh is read once and kept until the file changes.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Foundation/Utilities/Dependency/KRVariableColumn.h"

class VQContainer;
class VQDataStorage;

class KRDataColumnQXBinMesh2D : public AmbrelColumn, public KRVariableColumn {
public:
    using AmbrelColumn::AmbrelColumn;
    std::string className() const override { return "KRDataColumnQXBinMesh2D"; }
    std::string type() const override { return "QXBin Mesh 2D"; }
    static std::shared_ptr<KRDataColumnQXBinMesh2D> createEmptyFor(KRDocumentLink* document);

    const std::string& variableName() const { return variableName_; }
    void setColumnNamePartOfCreation(const std::string& name) { variableName_ = name; }

    bool isVariableColumn() const override { return true; }
    bool isNumberColumn() const override { return false; }
    bool isStringColumn() const override { return false; }
    bool shouldShow() override { return false; }
    std::string variableType() const override { return "Mesh"; }
    // "Mesh" gives the mesh shown now (none before one was read); any other
    // type is a fault of the asker.
    std::shared_ptr<VQContainer> variableWithType(const std::string& type) const override;

    // The mesh of the variable's entry at the group's current time, read by
    // the kind the file gives the variable; true when it changed.
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
    // The mesh of a kind under an entry; a kind that is no mesh is reported.
    static std::shared_ptr<VQContainer> readMesh(VQDataStorage& file, const std::string& kind, const std::string& entry);

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    std::string variableName_;
    std::optional<std::string> currentEntry_;
    std::shared_ptr<VQContainer> mesh_;
    std::map<std::string, std::shared_ptr<VQContainer>> cache_;
    int64_t generation_ = -1;
};
