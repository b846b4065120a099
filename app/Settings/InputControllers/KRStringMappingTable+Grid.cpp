// The mapping table on screen, as a model: the table view whose data source
// and delegate this input is, its selection, the double click that opens a
// cell for editing, the red marking of texts that give no number where one
// is expected, and the menu actions.
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/View.h"

#include <set>
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const platform::GraphicsColor kRed{1, 0, 0, 1};
}  // namespace

// Only stores the two; the data source, target and double action are connected in moveUIFrom.
void KRStringMappingTable::setTableView(std::shared_ptr<platform::View> container,
                                        std::shared_ptr<platform::TableView> table) {
    tableView_ = std::move(container);
    table_ = std::move(table);
}

void KRStringMappingTable::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRStringMappingTable*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("(none)")));
        return;
    }
    if (from != this) {
        missingValue_->moveUIFrom(from->missingValue_.get());
        if (from->table_) {
            if (table_) disconnectUI();
            tableView_ = std::move(from->tableView_);
            table_ = std::move(from->table_);
        }
    }
    // Also reached when the other object is this one, which connects a table that setTableView has
    // just stored. For a table taken over, it replaces the previous owner as data source and
    // target.
    if (table_) {
        table_->setDataSource(this);
        table_->setTarget(this);
        table_->setDoubleAction("doubleClickedOnTable:");
    }
    reload();
}

void KRStringMappingTable::disconnectUI() {
    missingValue_->disconnectUI();
    if (table_) {
        // Cleared only where they still point here, so a table that has since been given to
        // another owner keeps its connections.
        if (table_->dataSource() == this) table_->setDataSource(nullptr);
        if (table_->target() == this) table_->setTarget(nullptr);
    }
    table_.reset();
    tableView_.reset();
}

void KRStringMappingTable::reload() {
    // Counted even when there is no table to reload.
    ++reloads_;
    if (table_) table_->reloadData();
}

void KRStringMappingTable::tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell,
                                                    const std::string& column, int64_t row) {
    // The colour is set in both cases, so a cell that was shown red does not stay red once its
    // text is a number.
    cell.setTextColor(cellIsRed(column, row) ? kRed : modifyCell().textColor);
}

void KRStringMappingTable::tableViewSelectionDidChange(platform::TableView& table) {
    // Copy, cut, paste and delete work on what the table shows selected.
    if (!table.selectedColumnIdentifiers().empty())
        selectColumns(table.selectedColumnIdentifiers());
    else
        selectRows(table.selectedRowIndexes());
}

void KRStringMappingTable::doubleClickedOnTable() {
    if (!table_) return;
    const int column = table_->clickedColumn();
    // A negative column or row means that no cell was clicked.
    const int64_t row = table_->clickedRow();
    // The extra row too: that is where new rows are typed in.
    if (column < 0 || row < 0 || row >= numberOfRowsInTableView()) return;
    table_->editColumnRow(column, row, true);
}

// Gives at most one problem for each row, and the order of the tests decides which. Of two rows
// with the key "a", the first is used and the second is reported as a repeat.
std::vector<std::string> KRStringMappingTable::rowProblems() const {
    std::vector<std::string> problems;
    std::set<std::string> keys;
    for (size_t i = 0; i < tableContent_.size(); ++i) {
        const platform::PropertyList& r = tableContent_[i];
        const platform::PropertyList* key = r.get(kKey);
        const bool hasKey = key && key->isString() && !key->asString().empty();
        const bool hasValue = r.get(kValue) != nullptr;
        const std::string row = "Row " + std::to_string(i + 1) + ": ";
        // A row with neither key nor value is passed over silently, but it still counts: the
        // numbers in the texts are positions in the table, starting at 1.
        if (!hasKey && !hasValue) continue;
        // A key enters the set before it is tested for being a number, so a repeat of a red key is
        // reported as a repeat. The last branch reads the value's text without a check and relies
        // on cellIsRed holding only for a value that is present and a string.
        if (!hasKey) problems.push_back(row + "no key, not used");
        else if (!keys.insert(key->asString()).second)
            problems.push_back(row + "key \"" + key->asString() + "\" again, not used");
        else if (cellIsRed(kKey, int64_t(i)))
            problems.push_back(row + "key \"" + key->asString() + "\" is no number");
        else if (cellIsRed(kValue, int64_t(i)))
            problems.push_back(row + "value \"" + r.get(kValue)->asString() + "\" is no number");
    }
    return problems;
}

// "delete:" ends here without effect and is not passed to the base class; the selection is deleted
// through "deleteTableSelection:". Other names without a branch, "paste:" among them, go on to
// KRInputController.
void KRStringMappingTable::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "doubleClickedOnTable:") doubleClickedOnTable();
    else if (action == "copy:" || action == "copyFromTable:") copyFromTable();
    else if (action == "cut:" || action == "cutFromTable:") cutFromTable();
    else if (action == "pasteFromTable:") pasteFromTable();
    else if (action == "deleteTableSelection:") deleteTableSelection();
    else if (action != "delete:") KRInputController::performAction(action, sender);
}
