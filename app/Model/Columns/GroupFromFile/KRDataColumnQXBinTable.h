#pragma once
// A subgroup for a table inside a linked data file, bound to the table's
// name ("Table name", among the tables its parent offers). It follows the
// time of the group it lies in ("Time Option" 1) or holds a time of its own
// ("Time Option" 2, "Overwrite time"): its columns read the entries of its
// table at that time. It makes columns, nested subgroups and parameters for
// its table's entries, and answers their questions by asking its parent.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRContentsTable.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRNoticeRegistration.h"

namespace platform {
class Menu;
class PopUpButton;
class TextField;
class View;
}  // namespace platform
class KRDynamicMenu;
class KRDataColumnQXBinFile;
class KRDynamicMenuInputController;
class KRMenuInputController;
class KRNumberInputController;
class VQVariableStructure;
namespace KRQXBinChildren {
class Creation;
}

class KRDataColumnQXBinTable : public KRDataColumnCollapserOpen {
public:
    static constexpr int32_t kFollowParentTime = 1;
    static constexpr int32_t kOwnTime = 2;

    using KRDataColumnCollapserOpen::KRDataColumnCollapserOpen;
    std::string className() const override { return "KRDataColumnQXBinTable"; }
    std::string type() const override { return "QXBin Table"; }
    static std::shared_ptr<KRDataColumnQXBinTable> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;

    // The table entry of the parent the subgroup stands for.
    std::string tableName() const;
    const std::string& selectedName() const;
    void setTableNamePartOfCreation(const std::string& name);
    KRNumberInputController& overwriteTime() const { return *overwriteTime_; }
    KRMenuInputController& timeOption() const { return *timeOption_; }
    KRDynamicMenuInputController& tableNameMenu() const { return *tableName_; }

    // The nearest enclosing subgroup or data-file group; none outside one.
    KRDataColumnCollapserOpen* belongTo() const;
    // The data-file group whose file holds the table; none outside one.
    KRDataColumnQXBinFile* fileGroup() const;

    // The structure of the subgroup's table, from the group's file; none
    // when its parent has no such table.
    std::shared_ptr<VQVariableStructure> tableStructure(KRDataColumnQXBinFile& group);
    std::shared_ptr<VQVariableStructure> tableStructure();
    // The entries of the table and their types, in table order.
    std::vector<std::string> entryNames();
    std::vector<std::string> entryTypes();
    // The entry that holds a column of the table now: the parent's entry of
    // the table (at the parent's time, or at the subgroup's own) followed by
    // "_%dV" with the column's position in the table (from 1, as the table
    // description numbers them); none when the table has no such column,
    // the parent names no entry or the time option is neither 1 nor 2.
    std::optional<std::string> nameForElement(const std::string& entry, KRDataColumnQXBinFile& group);
    std::optional<std::string> nameForElement(const std::string& entry);
    // The subgroup's own time: "Overwrite time" with option 2 (not a number
    // or negative reads as 0), else 0.
    double currentTimeValue() const;
    // The time values of the table in the parent's file (those of a table
    // variable of a plain file, or of "Var" in a table file); empty for a
    // subgroup nested in another.
    std::vector<double> timeForVariable();
    // Entries of the kinds in table order: tables, and the single values
    // that become parameters.
    std::vector<std::string> namesOfTables();
    std::vector<std::string> numberVariablesInTable();
    std::vector<std::string> textVariablesInTable();

    // ---- children ----
    // A column for every list entry and an empty subgroup for every table
    // entry, before the subgroup's end, within its group's undo stream.
    void createAllSubEntries();
    // The entries at the positions (in table order): columns, empty
    // subgroups, and parameters for single values, in one undo stream.
    void createEntry(const std::vector<int64_t>& positions);
    // One item per entry, "Create all" for more than one, then the common
    // entries of a group.
    std::shared_ptr<platform::Menu> gearMenuFor();
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The contents table: a row per entry; "Name", "Info" (its type) and
    // "Image" (the name of the type's icon).
    int64_t numberOfRowsInTableView();
    std::optional<std::string> objectValueForTableColumnRow(const std::string& identifier, int64_t row);

    // ---- the settings view (+Panel.cpp) ----
    // The subgroup's part of its settings panel, a model: "Time Option",
    // "Overwrite time", "Table name" and the contents table (its rows read
    // through the subgroup).
    struct SettingsView {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::PopUpButton> timeOption;
        std::shared_ptr<KRDynamicMenu> tableName;
        std::shared_ptr<platform::TextField> overwriteTime;
        std::unique_ptr<KRContentsTable> contents;
    };
    const SettingsView* settingsView() const { return settings_.get(); }
    // Only another subgroup's view can be taken over.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // Reloads the contents table.
    void updateParent();

    // ---- what its inputs ask ----
    bool answers(KROwnerQuestion question) const override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    void establishDependencyConnections() override;
    // The group's file changed: the table name is checked again.
    void qxBinFileChanged();
    // The parent's time changed: while the subgroup follows it, its own
    // subgroups hear of it and its clients (parameters of its single values)
    // are told that it changed.
    void timeSelectionChanged();
    // Moved into another group, the table name is checked again.
    void columnsWereReordered() override;
    void setDocument(KRDocumentLink* document) override;

private:
    void loadSettingsView() override;
    void bindContents();
    void tellMembers();
    // Runs `make` when the subgroup can make children, inside one undo
    // stream of its own unless it is part of the caller's.
    void creating(const std::function<void(KRQXBinChildren::Creation&)>& make, bool ownStream = true);

    std::shared_ptr<KRNumberInputController> overwriteTime_;
    std::shared_ptr<KRMenuInputController> timeOption_;
    std::shared_ptr<KRDynamicMenuInputController> tableName_;
    std::shared_ptr<platform::ControlTarget> commonEntries_;
    bool waitForDependencyConnection_ = false;
    std::unique_ptr<SettingsView> settings_;
    KRNoticeRegistration notices_{*this, {KRDocumentNotice::ColumnsWereReordered}};
};
