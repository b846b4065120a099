#pragma once
// A column of a file group's mesh variable: the family's settings, but no
// content of its own. The group lists no mesh members and no one makes the
// column from the group; it comes back from saved documents, holds no rows,
// is not shown in the grid, and answers "Mesh" with no mesh.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFile.h"
#include "app/Foundation/Utilities/Dependency/KRVariableColumn.h"

class VQContainer;

class KRDataColumnFromFileMesh2D : public AmbrelColumn, public KRDataColumnFromFile, public KRVariableColumn {
public:
    using AmbrelColumn::AmbrelColumn;
    std::string className() const override { return "KRDataColumnFromFileMesh2D"; }
    std::string type() const override { return "QXBin File Mesh 2D"; }
    std::string myType() const override { return "Mesh"; }
    static std::shared_ptr<KRDataColumnFromFileMesh2D> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;

    bool isVariableColumn() const override { return true; }
    bool isNumberColumn() const override { return false; }
    bool isStringColumn() const override { return false; }
    bool shouldShow() override { return false; }
    bool canBeModified() override { return false; }
    std::string variableType() const override { return "Mesh"; }
    // "Mesh" gives the mesh (always none: nothing reads one); any other
    // type is a fault of the asker, reported.
    std::shared_ptr<VQContainer> variableWithType(const std::string& type) const override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController&) override {
        return variableNames();
    }
    std::optional<std::string> whatIsTheError() override { return selectionError(); }
    // Remembers the group for the menu; there is nothing to read.
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
};
