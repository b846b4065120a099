#pragma once
// A variable that stands for a set of texts: masks and masked columns keep
// the rows whose text is in it, and a click in a graph whose click action
// names it toggles the clicked row's text.
//
// KRTextSetFromColumn ("Text Set from Column") offers the unique texts of one
// text column, sorted for the user, and keeps the ones the user checked.
// Checked texts survive changes of the column: a text that leaves the column
// stays checked and counts again when it comes back, but only texts the
// column has belong to the included set. The entries follow the column at
// the next use after its change number moved on.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRSelectionFollower.h"
#include "app/Model/Variables/KRVariable.h"

class KRColumnSelectorController;

class KRTextSet : public KRVariable {
public:
    std::string className() const override { return "KRTextSet"; }
    std::string returnType() const override { return "Text Set"; }
    std::string imageName() const override { return "Text Set"; }
    // The base has no texts: both are bare reports.
    virtual std::set<std::string> includedSet();
    std::optional<std::set<std::string>> includedTextSet() override { return includedSet(); }
    virtual void toggleCheck(const std::optional<std::string>& text);
};

class KRTextSetFromColumn : public KRTextSet {
public:
    static std::shared_ptr<KRTextSetFromColumn> createTextSetFromColumnFor(KRDocumentLink* document);
    static std::shared_ptr<KRTextSetFromColumn> createFor(KRDocumentLink* document, const platform::PropertyList& list);

    std::string className() const override { return "KRTextSetFromColumn"; }
    std::string type() const override { return "Text Set from Column"; }
    bool localValidity() const override;
    KRColumnSelectorController& column() const { return *column_; }

    std::set<std::string> includedSet() override;
    // Renewed whenever the entries are read again, and on every change.
    int64_t currentVersionNumber();
    const std::vector<std::string>& entries();
    const std::set<std::string>& checked() const { return checked_; }
    void toggleCheck(const std::optional<std::string>& text) override;
    // The undo and redo operations.
    void selectEntry(const std::string& text);
    void deselectEntry(const std::string& text);
    void addChecksTo(const std::vector<std::string>& texts);
    void removeChecksFrom(const std::vector<std::string>& texts);
    // The buttons: the entries of the selected rows (all rows without a selection).
    void addChecks(const std::vector<int64_t>& selectedRows);
    void removeChecks(const std::vector<int64_t>& selectedRows);
    // The buttons acting on the table's own selection.
    void addChecks() { addChecks(std::vector<int64_t>(selectedRows_)); }
    void removeChecks() { removeChecks(std::vector<int64_t>(selectedRows_)); }
    // The column becomes the set's, and all its texts are checked.
    void overwriteContentFromColumn(KRColumnLink* column);

    // ---- the table (headless) ----
    int64_t numberOfRowsInTableView();
    // The entry's text, or for the "Include" column whether it is checked.
    std::optional<platform::PropertyList> objectValueForRow(const std::string& tableColumn, int64_t row);
    void setCheckedForRow(bool checked, int64_t row);
    bool tableNeedsReload() const { return reloadTable_; }
    // The table's row selection, in the order selected. Selecting rows is a
    // selection of the set: every other list of the document lets its
    // selection go, and another list's selection clears these rows (so does
    // reading the entries anew). Rows outside the entries are passed over.
    const std::vector<int64_t>& selectedRows() const { return selectedRows_; }
    void selectRowsInTable(const std::vector<int64_t>& rows);
    // Follows the document's selection while it has one.
    void setDocument(KRDocumentLink* document) override;

    // Text columns only ("Has to be a text column").
    int32_t columnSelectorAllowColumnReason(KRColumnSelectorController& selector, KRColumnLink& column,
                                            std::string& reason) override;
    bool columnSelectorAllowVariableReason(KRColumnSelectorController& selector, KRColumnLink& column,
                                           std::string& reason) override;
    bool answers(KROwnerQuestion question) const override;
    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void forceViewReset() override;
    // The column, the two buttons, then a check box for each entry.
    std::vector<RowLine> rowLines() override;
    // The row's buttons and boxes: "checkAll:", "uncheckAll:", "checkEntry:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void makeSureContentIsUpToDate();
    // Records the opposite step, applies the change, announces it.
    void changeChecks(const std::vector<std::string>& texts, bool check, bool openStream);
    bool userMayEdit();
    // The entries of the rows (all rows for none) that are checked, or not.
    std::vector<std::string> gatherRows(const std::vector<int64_t>& selectedRows, bool checked);

    std::shared_ptr<KRColumnSelectorController> column_;
    std::set<std::string> checked_;
    std::vector<std::string> entries_;
    std::set<std::string> entrySet_;
    int64_t entriesSerial_ = 0;
    std::optional<std::set<std::string>> included_;
    bool reloadTable_ = false;
    std::vector<int64_t> selectedRows_;
    // The row's check boxes, one an entry; laid out again when the entries change.
    std::vector<std::weak_ptr<platform::Button>> checkBoxes_;
    std::vector<std::string> entriesInRow_;
    void showChecksInRow();
    KRSelectionFollower selection_{this, [this] { selectedRows_.clear(); }};
};
