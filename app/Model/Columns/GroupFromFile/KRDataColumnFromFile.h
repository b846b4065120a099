#pragma once
// What the columns inside a file group share: the settings that pick the
// group's variable ("Column Name") and its time ("Time Option" tag 1: the
// group's; tag 2: "Overwrite time", where "group" names the group's time),
// and the per-entry cache of what was read. The columns find their group as
// the innermost file group among the table's data sources and bring
// themselves up to date when the table updates its data sources.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRLinkedElementCache.h"

class AmbrelColumn;
class KRDataColumnGroupFromFile;
class KRDynamicMenuInputController;
class KRMenuInputController;
class KRNumberInputController;

class KRDataColumnFromFile {
public:
    KRDataColumnFromFile();
    virtual ~KRDataColumnFromFile();
    // "Number", "Text" or "Date": the variables of that type are offered.
    virtual std::string myType() const = 0;

    void createFileColumnInputs();
    void connectFileColumnInputs(AmbrelColumn& owner);
    static KRDataColumnGroupFromFile* groupAmong(const std::vector<AmbrelColumn*>& sources);

    std::string selectedName() const;
    // Selects the variable without undo (a new column from the group's list).
    void setColumnNamePartOfCreation(const std::string& name);
    KRDynamicMenuInputController& columnNameInput() const { return *columnName_; }
    // The group's variables of this column's type, in file order; none
    // before the column has met its group.
    std::optional<std::vector<std::string>> variableNames() const;
    // The group the table's walk assigned this column to (none outside every
    // file group); true when that changed.
    bool belongsToFile(KRDataColumnGroupFromFile* group);
    KRDataColumnGroupFromFile* assignedGroup() const { return assigned_.lock().get(); }
    // "Could not find the selected variable" while the group does not list it.
    std::optional<std::string> selectionError() const;

protected:
    // The cells to show when they changed since the last call; the group
    // is remembered for the variable menu.
    std::optional<KRImportedCells> refreshFileContent(const std::vector<AmbrelColumn*>& sources,
                                                      const KRLinkedElementCache::Reader& read,
                                                      const std::function<KRImportedCells()>& empty);

private:
    std::shared_ptr<KRDynamicMenuInputController> columnName_;
    std::shared_ptr<KRNumberInputController> overwriteTime_;
    std::shared_ptr<KRMenuInputController> timeOption_;
    std::weak_ptr<KRDataColumnGroupFromFile> group_;
    std::weak_ptr<KRDataColumnGroupFromFile> assigned_;
    KRLinkedElementCache cache_;
};
