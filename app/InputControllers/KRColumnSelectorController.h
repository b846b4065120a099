#pragma once
// The setting that points at one column of the document's table: the x and
// y columns of a plot, the column of a mask line, the column a variable
// reads. It holds a position in the table's column list and the column
// found there, and keeps the two in step while columns move, disappear,
// are replaced or change kind. The chosen column is the setting's supplier,
// so a change of the column's data reaches the owner; a column that depends
// on the setting itself is never chosen.
//
// A saved document stores the bare position. A copy (the pasteboard, undo
// snapshots, duplicates) stores a reference that survives pasting into
// another table: {"Number": position, "Serial": the column's identity,
// "Group Hierarchy": the names of its enclosing groups, outermost first,
// "Column Name"}, resolved once when the document links its objects.
//
// The position -2 means "nothing".
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/InputControllers/KRInputController.h"
#include "platform/UI/PopUpButton.h"

class KRColumnLink;

class KRColumnSelectorController : public KRInputController, public KRTrackedSelector {
public:
    using Ptr = std::shared_ptr<KRColumnSelectorController>;
    static constexpr int64_t kNothing = -2;

    // Position -2, dates allowed, everything else off.
    KRColumnSelectorController() = default;
    ~KRColumnSelectorController() override;
    std::string className() const override { return "KRColumnSelectorController"; }

    // ---- The filter (configuration: no undo, no broadcast) ----
    void shouldAllowStringColumns();
    void setAllowStrings(bool flag);
    void shouldAllowVariableColumns();
    void shouldAllowRowNumberColumn();
    void dontAllowDateColumns();
    void setAllowDates(bool flag);
    void dontAllowNumberColumns();
    bool allowStrings() const { return allowStrings_; }
    bool allowDates() const { return allowDates_; }
    bool allowVariable() const { return allowVariable_; }
    bool allowRowNumberColumn() const { return allowRowNumberColumn_; }
    bool allowNumerical() const { return !banNumerical_; }
    // The filter; a refusal may give a reason.
    bool allowColumnReason(KRColumnLink& column, std::string* reason);

    // ---- Queries ----
    // The column at the position when it passes the filter; none otherwise.
    KRColumnLink* selectedColumn();
    // The dependency menus list the chosen column in place of the setting.
    KRDependencyBase* trackedSelection() override { return dynamic_cast<KRDependencyBase*>(selectedColumn()); }
    bool somethingSelected() { return selectedColumn() != nullptr; }
    bool nothingSelected() const { return whichColumnSelected_ < 0; }
    int64_t locationOfSelectedColumn();
    // The change number of the selected column; 0 without one.
    int64_t serialNumberForSelectedColumn();
    // The position; -2 when the held column fails the setting's own flags.
    int64_t whichColumnSelected();
    int64_t storedIndex() const { return whichColumnSelected_; }
    // The column held as supplier (whether or not it passes the filter).
    KRColumnLink* heldColumn() const { return selectedColumn_; }
    KRCommandLink* usedInsideCommand() override;
    std::string description() const;

    // ---- Setting the selection ----
    void setStartingSelection(int64_t index);
    void setSelectedColumnWithoutUndo(KRColumnLink* column);
    // The undo and redo step.
    void setSelection(const platform::PropertyList& number) { setSelectionRecordUndo(number.asInteger(kNothing), true); }
    void setSelectionRecordUndo(int64_t index, bool recordUndo);
    void setSelectedColumn(KRColumnLink* column);
    // Re-points the setting to a same-named column of a dropped set (keys:
    // names, preceded by enclosing group names each followed by a line break).
    void changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) override;

    // ---- Saving and linking ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    bool hasBeenEstablished() const { return hasBeenEstablished_; }
    void addRobustReferenceToDictionary(KRColumnLink* column, platform::PropertyList& dictionary);
    KRColumnLink* resolveFromRobustReference(const platform::PropertyList& reference);
    void setDocument(KRDocumentLink* document) override;
    void setUsedInside(KRDependencyBase* owner) override;
    void addSupplier(KRDependencyBase* node) override;
    void removeSupplier(KRDependencyBase* node) override;

    // ---- Notices of the document, the table and the owner ----
    void columnsWereReordered() override;
    void columnsWillBeRemoved(const std::set<int64_t>& positions) override;
    void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) override;
    void columnChangedToString(int64_t position) override;
    void columnTypeMightHaveChanged(int64_t position) override;
    void forceColumnSelectorUpdate() override;
    void updateAllColumnMenus() override { updateMenu(); }

    // ---- Pop-up rebuilds ----
    // Marks a rebuild as pending and asks the document to run it on the
    // next turn of the run loop (only with a document and a pop-up).
    void updateMenu();
    void forceMenuUpdate();
    void updateValidityOfSelection();
    // The document runs a pending rebuild.
    void updateMenuContent() override;
    bool menuNeedsToBeUpdated() const { return menuNeedsToBeUpdated_; }
    int menuRebuilds() const { return menuRebuilds_; }
    void setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp) { popUpMenu_ = popUp; }
    const std::shared_ptr<platform::PopUpButton>& popUpMenu() const { return popUpMenu_; }
    bool hasConnectedUI() const override { return popUpMenu_ != nullptr; }

    // Neutral answers, so that a selector can own an input that asks them.
    bool answers(KROwnerQuestion question) const override;

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The name of the indentation mark that reference menus show before an
    // entry enclosed by `depth` groups; empty at the top level.
    static std::string imageForIndent(int depth) { return depth > 0 ? "Indent " + std::to_string(depth) : std::string(); }

private:
    KRDataTableLink* table();
    KRColumnLink* entryAt(int64_t position);
    int64_t positionOf(KRColumnLink* column);

    void setSelectedColumnFromWhichColumn();
    void disconnectHeldColumn();
    void holdColumn(KRColumnLink* column);
    void updateViews() { viewsNeedToBeUpdated_ = false; }
    std::vector<std::string> groupPathOf(int64_t position);
    KRColumnLink* resolveByGroupPath(const std::vector<std::string>& path, const std::string& name);

    std::shared_ptr<platform::PopUpButton> popUpMenu_;
    bool allowStrings_ = false;
    bool allowDates_ = true;
    bool allowVariable_ = false;
    bool banNumerical_ = false;
    bool allowRowNumberColumn_ = false;
    bool menuNeedsToBeUpdated_ = false;
    bool viewsNeedToBeUpdated_ = false;
    bool selectedColumnIsAllowedUpToDate_ = false;
    bool selectedColumnIsAllowedCached_ = false;
    int64_t whichColumnSelected_ = kNothing;
    KRColumnLink* selectedColumn_ = nullptr;
    KRDependencyBase* selectedNode_ = nullptr;
    std::optional<platform::PropertyList> requestedInfo_;
    std::optional<int64_t> requestedSerialNumber_;
    bool hasBeenEstablished_ = false;
    KRDocumentLink* listeningTo_ = nullptr;
    int menuRebuilds_ = 0;
};
