// The row actions of a column (insert and delete rows in four scopes, clear
// equal cells, select equal, empty or invalid rows, fill empty rows, copy a
// cell) and the context menu of a click in a row of the grid that offers them.
#include <algorithm>

#include "app/Model/Columns/KRColumnTypes.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/EventQueue.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::Menu;
using platform::MenuItem;
using IndexSet = DataDocumentTable::IndexSet;

// Builds the context menu of a clicked cell and runs the row actions behind it. The clicked grid
// row is first mapped to the underlying row, which the items carry in their tag or represented
// object. performRowAction turns the action string back into a call; for adding and deleting rows
// it looks up the direction and scope, and changeRows then works out the columns and rows. A
// selection in the table takes precedence over the clicked row there, and the menu labels follow
// the same rule.
constexpr int kLevelsPerRow = 500;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "row 4", "rows 4-6" or "2 rows" for the rows an action works on.
std::string rowsLabel(const IndexSet& rows) {
    // Rows count from 0 inside and from 1 in the label, so index 3 reads "row 4".
    if (rows.size() == 1) return "row " + std::to_string(rows[0] + 1);
    bool consecutive = true;
    for (size_t i = 1; i < rows.size(); ++i) consecutive = consecutive && rows[i] == rows[i - 1] + 1;
    // Needs at least one row. The context menu passes the result of targetRows for a row of 0 or
    // more, which is never empty.
    if (consecutive) return "rows " + std::to_string(rows.front() + 1) + "-" + std::to_string(rows.back() + 1);
    return std::to_string(rows.size()) + " rows";
}

// Reads the keys at the moment the action runs, so shift counts when the item is chosen.
bool shiftHeld() { return platform::EventQueue::currentModifiers().shift; }

}  // namespace

// A table without a document counts as editable.
bool KRColumnMenus::documentIsReadOnly() const {
    KRDocumentLink* document = table_.document();
    return document && document->isReadOnly();
}

// The selection wins even when the click lies outside it: with rows 4 and 5 selected, a click in
// row 9 still gives 4 and 5. A negative clicked row adds nothing, so the result can be empty.
IndexSet KRColumnMenus::targetRows(int64_t clickedRow) {
    IndexSet rows = table_.selectedRows();
    if (rows.empty() && clickedRow >= 0) rows.push_back(clickedRow);
    return rows;
}

// No value means that the parent group was not found; an empty set means that no column is left to
// work on. changeRows stops on both.
std::optional<IndexSet> KRColumnMenus::rowActionColumns(RowScope scope, int level) {
    IndexSet positions;
    switch (scope) {
        case RowScope::Column: positions = {table_.indexOfColumn(&column_)}; break;
        case RowScope::Displayed: positions = table_.displayedColumnIndexes(); break;
        case RowScope::All:
            // Starts at 1, so the column at position 0 is not touched by this scope.
            for (int64_t p = 1; p < table_.numberOfColumns(); ++p) positions.push_back(p);
            break;
        case RowScope::ParentGroup: {
            std::vector<AmbrelColumn*> groups = table_.allParentsFor(&column_);
            if (level < 0 || level >= int(groups.size())) {
                VQMessageCenter::addMessage("Did not find parent group");
                return std::nullopt;
            }
            // Levels count from the end of the parent list, as in addRowSubmenu: with three
            // groups, level 0 is index 2 and level 2 is index 0.
            positions = table_.columnsInsideCollapser(groups[groups.size() - 1 - size_t(level)]);
            break;
        }
    }
    // A locked column keeps its rows whichever scope reaches it.
    std::erase_if(positions, [&](int64_t p) {
        // Positions without a column are dropped as well, which also keeps isLocked from being
        // called on null.
        AmbrelColumn* c = table_.columnNumber(p);
        return !c || c->isLocked();
    });
    return positions;
}

// Returns true only when the table was asked to change rows. All checks come before the undo
// stream is opened, so a refused action leaves no empty step.
bool KRColumnMenus::changeRows(bool insert, RowScope scope, int tag) {
    if (documentIsReadOnly()) return false;
    // Only the single-column scope reports the lock. In the wider scopes locked columns are
    // silently left out by rowActionColumns.
    if (scope == RowScope::Column && column_.isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return false;
    }
    // For a parent group the tag holds row and level together: 1502 gives level 1502 % 500 = 2 and
    // row 1502 / 500 = 3. In the other scopes the tag is the row itself.
    const int level = scope == RowScope::ParentGroup ? tag % kLevelsPerRow : 0;
    const int64_t clicked = scope == RowScope::ParentGroup ? tag / kLevelsPerRow : tag;
    std::optional<IndexSet> positions = rowActionColumns(scope, level);
    if (!positions) return false;
    const IndexSet rows = targetRows(clicked);
    if (positions->empty() || rows.empty()) return false;
    table_.endEditing();
    column_.startingAnUndoStream();
    if (insert) table_.addDataRowToColumnsAtRows(*positions, rows);
    else table_.removeRowNumbersFromColumns(rows, *positions);
    column_.endingAnUndoStream();
    return true;
}

// Clears every cell of the column whose text equals that of the given row, not just the one
// clicked.
void KRColumnMenus::removeEntryFromColumn(int64_t row) {
    if (documentIsReadOnly()) return;
    const int64_t position = table_.indexOfColumn(&column_);
    if (position == DataDocumentTable::kNotFound) return;
    table_.endEditing();
    column_.startingAnUndoStream();
    // Taken as a copy before the loop, because the loop empties the clicked cell too and the undo
    // steps need the old text.
    const std::string text = column_.stringVersionForRow(row).value_or(std::string());
    // With matches in rows 2, 5 and 9, only the step for row 2 carries true. Undo runs them as 9,
    // 5, 2, so the reload comes when all three texts are back.
    bool first = true;
    for (int64_t r = 0; r < column_.howManyEntries(); ++r) {
        if (column_.stringVersionForRow(r).value_or(std::string()) != text) continue;
        column_.setStringAtIndex(std::string(), r);
        // Undone last, the first step alone reloads the grid.
        table_.registerUndo([text, position, r, first](DataDocumentTable& t) {
            t.setObjectValueForColumnRowReloadData(platform::PropertyList::string(text), position, r, first);
        });
        first = false;
    }
    // The serial number, the clients and the graphic are brought up to date once, after the last
    // cell has been cleared.
    column_.updateSerialNumber();
    column_.setAppendedSerialToCurrentSerial();
    if (column_.hasClients()) column_.thisControllerChanged();
    if (KRDocumentLink* document = table_.document()) document->updateGraphicWhenPossible();
    table_.redrawDataColumn(&column_);
    table_.setActionName("Remove " + quoted(text));
    column_.endingAnUndoStream();
}

// With onlyWhenFound an empty result leaves the current selection alone; without it the empty set
// is still handed to the table. Holding shift extends the selection.
void KRColumnMenus::selectFoundRows(const IndexSet& rows, bool onlyWhenFound) {
    if (onlyWhenFound && rows.empty()) return;
    table_.selectRowNumbersExtendSelection(rows, shiftHeld());
}

// Compares optional texts, so a row without any text never matches. A clicked row without text
// ends the action before the selection is touched.
void KRColumnMenus::selectRowsThatEqualString(int64_t row) {
    const std::optional<std::string> text = column_.stringVersionForRow(row);
    if (!text) return;
    IndexSet found;
    const int64_t shown = table_.maximumRowNumberDisplayed();
    for (int64_t r = 0; r < shown; ++r)
        if (column_.stringVersionForRow(r) == text) found.push_back(r);
    selectFoundRows(found, false);
}

void KRColumnMenus::selectEmptyRows() {
    IndexSet found;
    const int64_t shown = table_.maximumRowNumberDisplayed();
    // A missing text counts as empty here, unlike in selectRowsThatEqualString.
    for (int64_t r = 0; r < shown; ++r)
        if (column_.stringVersionForRow(r).value_or(std::string()).empty()) found.push_back(r);
    selectFoundRows(found, false);
}

void KRColumnMenus::selectInvalidRows() {
    const AmbrelColumn::Bytes mask = column_.whichAreIncluded();
    IndexSet found;
    // Bounded by the shorter of column and mask: 10 entries with a mask of 8 check rows 0 to 7.
    // Without a mask no row is checked and the selection stays as it is.
    const int64_t rows = mask ? std::min(column_.howManyEntries(), mask->length()) : 0;
    for (int64_t r = 0; r < rows; ++r)
        if (mask->valueAtIndex(uint64_t(r)) == 0) found.push_back(r);
    selectFoundRows(found, true);
}

// Used by the row context menu and by the menu of a text column. The result is empty when the
// column cannot be changed, so callers must cope with no entries.
std::vector<std::shared_ptr<MenuItem>> KRColumnMenus::additionalMenuEntriesForContextMenuAllColumn() {
    if (documentIsReadOnly() || !column_.canBeModified()) return {};
    return {item("Fill empty rows with previous non-empty row", "fillWithNonEmptyRows:", true)};
}

// Walks down the rows carrying the last non-empty text. The texts "", "a", "", "b", "" collect
// rows 0, 2 and 4 with the entries "", "a" and "b"; leading empty rows stay empty, as there is
// nothing above them.
void KRColumnMenus::fillWithNonEmptyRows() {
    if (documentIsReadOnly() || !column_.canBeModified()) VQMessageCenter::seriousErrorMessage("Should not happen");
    IndexSet rows;
    platform::PropertyList texts = platform::PropertyList::array();
    std::string fill;
    const int64_t shown = table_.maximumRowNumberDisplayed();
    for (int64_t r = 0; r < shown; ++r) {
        const std::string text = column_.stringVersionForRow(r).value_or(std::string());
        if (!text.empty()) {
            fill = text;
            continue;
        }
        // Both lists grow together, so entry n of the texts belongs to entry n of the rows.
        rows.push_back(r);
        texts.push(platform::PropertyList::string(fill));
    }
    // Without gaps nothing is replaced and no undo step appears.
    if (rows.empty()) return;
    column_.startingAnUndoStream();
    column_.replaceRowEntries(
        platform::PropertyList::dictionary({{"Indices", KRIndexSetToPropertyList(rows)}, {"Entries", texts}}));
    table_.setActionName("Fill empty rows");
    column_.endingAnUndoStream();
}

void KRColumnMenus::copyThisEntry(const std::string& text) {
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({platform::Pasteboard::kStringType});
    pasteboard->setStringForType(text, platform::Pasteboard::kStringType);
}

// ---- the context menu of a click in a row ----------------------------------------------------

void KRColumnMenus::addRowSubmenu(Menu& menu, bool insert, const std::string& label, int64_t row) {
    // The entry itself has no action and only opens the submenu. It is created disabled and
    // enabled once the submenu is attached.
    auto entry = item((insert ? "Add " : "Delete ") + label, "", false, int(row));
    auto sub = std::make_shared<Menu>(insert ? "Add Row" : "Delete Row");
    const std::vector<AmbrelColumn*> groups = table_.allParentsFor(&column_);
    int level = 0;
    // The level must stay below 500 to fit into the tag next to the row: level 500 on row 3 would
    // give 2000, which reads back as row 4, level 0.
    for (auto it = groups.rbegin(); it != groups.rend() && level < kLevelsPerRow; ++it, ++level)
        sub->addItem(item((insert ? "Only to parent group " : "Only from parent group ") +
                              quoted((*it)->name().value_or(std::string())),
                          insert ? "addRowToParentGroup:" : "removeRowFromParentGroup:", true,
                          int(row * kLevelsPerRow + level)));
    if (sub->numberOfItems() > 0) sub->addItem(MenuItem::separatorItem());
    const std::string name = "(" + column_.name().value_or(std::string()) + ")";
    sub->addItem(item(insert ? "Only to this column " + name : "Only from this column " + name,
                      insert ? "addRowToColumn:" : "removeRowFromColumn:", true, int(row)));
    // Left out when all columns are visible, since the entry for all columns is there anyway.
    if (!table_.allColumnsVisible())
        sub->addItem(item(insert ? "Only to displayed columns" : "Only from displayed columns",
                          insert ? "addRowToDisplayedColumns:" : "removeRowFromDisplayedColumns:", true, int(row)));
    sub->addItem(item(insert ? "Add to all columns" : "Delete from all columns",
                      insert ? "addRowToAllColumns:" : "removeRowFromAllColumns:", true, int(row)));
    entry->setSubmenu(sub);
    entry->setEnabled(true);
    menu.addItem(entry);
}

// Returns null when the grid row maps to no underlying row, or when the column cannot be changed
// and the cell has no text to copy.
std::shared_ptr<Menu> KRColumnMenus::contextMenuForColumnClickInRow(int64_t gridRow) {
    const int64_t row = table_.mapSelectedRowToUnderlyingRow(gridRow);
    if (row == DataDocumentTable::kNotFound || row < 0) return nullptr;
    auto menu = std::make_shared<Menu>();
    const std::string text = column_.stringVersionForRow(row).value_or(std::string());
    if (!text.empty()) {
        auto copy = item("Copy " + quoted(text), "copyThisEntry:", true);
        copy->setRepresentedObject(text);
        menu->addItem(copy);
        auto titles = item("Use row for column titles", "useRowForTitles:", true);
        // Stored as int64_t, the exact type that performRowAction asks for. With another integer
        // type its cast would give null and the action would do nothing.
        titles->setRepresentedObject(row);
        menu->addItem(titles);
    }
    const IndexSet rows = targetRows(row);
    // Columns that cannot be changed still offer the copy and title items.
    if (!column_.canBeModified()) return menu->numberOfItems() > 0 ? menu : nullptr;
    const std::string label = rowsLabel(rows);
    addRowSubmenu(*menu, true, label, row);
    addRowSubmenu(*menu, false, label, row);
    const bool storedKind = dynamic_cast<KRDataColumnSpecified*>(&column_) ||
                            dynamic_cast<KRDataColumnString*>(&column_) || dynamic_cast<KRDataColumnDate*>(&column_);
    if (!storedKind) return menu;
    // The two sections are collected first, so a separator and heading are added only when items
    // follow them.
    std::vector<std::shared_ptr<MenuItem>> columnSection, selectionSection;
    if (!text.empty()) {
        columnSection.push_back(item("Remove " + quoted(text), "removeEntryFromColumn:", true, int(row)));
        columnSection.push_back(
            item("Select all rows that equal " + quoted(text), "selectRowsThatEqualString:", true, int(row)));
    }
    if (table_.maximumRowNumberDisplayed() > 0) columnSection.push_back(item("Select empty rows", "selectEmptyRows:", true));
    // The number and text kinds set the selected rows to one text; dates do not.
    const bool setsRows = !dynamic_cast<KRDataColumnDate*>(&column_);
    // Offered only for several target rows; the tag is the clicked row, whose text the others
    // receive.
    if (rows.size() > 1 && setsRows)
        selectionSection.push_back(item("Set rows to " + quoted(text), "setSelectedRowsToSpecificIndex:", true, int(row)));
    for (auto& extra : additionalMenuEntriesForContextMenuAllColumn()) columnSection.push_back(extra);
    const std::string name = column_.name().value_or(std::string());
    if (!columnSection.empty()) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(item(name.empty() ? "For the target column" : "For the column " + quoted(name), "", false));
        for (auto& i : columnSection) menu->addItem(i);
    }
    if (!selectionSection.empty()) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(
            item(name.empty() ? "Selection for target column" : "Selection for the column " + quoted(name), "", false));
        for (auto& i : selectionSection) menu->addItem(i);
    }
    return menu;
}

// Returns true for a known action string even when the action itself refused or found nothing to
// do, and false for strings it does not know.
bool KRColumnMenus::performRowAction(const std::string& action, platform::ActionSender& sender) {
    struct Scoped {
        const char* action;
        bool insert;
        RowScope scope;
    };
    static constexpr Scoped kScoped[] = {
        {"addRowToColumn:", true, RowScope::Column},
        {"addRowToDisplayedColumns:", true, RowScope::Displayed},
        {"addRowToAllColumns:", true, RowScope::All},
        {"addRowToParentGroup:", true, RowScope::ParentGroup},
        {"removeRowFromColumn:", false, RowScope::Column},
        {"removeRowFromDisplayedColumns:", false, RowScope::Displayed},
        {"removeRowFromAllColumns:", false, RowScope::All},
        {"removeRowFromParentGroup:", false, RowScope::ParentGroup},
    };
    for (const Scoped& s : kScoped)
        if (action == s.action) {
            changeRows(s.insert, s.scope, sender.tag());
            return true;
        }
    // Null when the sender is not a menu item. The two actions that need a represented object then
    // do nothing but still count as handled.
    auto* menuItem = dynamic_cast<MenuItem*>(&sender);
    if (action == "removeEntryFromColumn:") removeEntryFromColumn(sender.tag());
    else if (action == "selectRowsThatEqualString:") selectRowsThatEqualString(sender.tag());
    else if (action == "selectEmptyRows:") selectEmptyRows();
    else if (action == "selectInvalidRows:") selectInvalidRows();
    else if (action == "fillWithNonEmptyRows:") fillWithNonEmptyRows();
    else if (action == "copyThisEntry:") {
        // This pointer form of any_cast gives null for a wrong type instead of throwing.
        const auto* text = menuItem ? std::any_cast<std::string>(&menuItem->representedObject()) : nullptr;
        if (text) copyThisEntry(*text);
    } else if (action == "useRowForTitles:") {
        const auto* row = menuItem ? std::any_cast<int64_t>(&menuItem->representedObject()) : nullptr;
        if (row) table_.useRowForTitles(*row);
    } else {
        return false;
    }
    return true;
}
