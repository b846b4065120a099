/*
 * Builds the menus of one table column and carries out the actions those menus send back. A
 * builder makes an item with an action name plus a small payload, either a tag or a represented
 * object, and performAction later matches the name, unpacks the payload and calls the method that
 * changes the column or the table. The two halves share nothing but these names and payload types,
 * so both must change together. State is read from the table and column each time, both when a
 * menu is built and when an action arrives. Most edits follow one order: check for refusal, end
 * any cell editing where needed, open an undo stream, change the table, close the stream.
 */
#include "app/Model/DataTable/KRColumnMenus.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "platform/Text/AsciiCase.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Foundation/Utilities/Dependency/KRColumnShortcutsLink.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyTracker.h"
#include "platform/UI/Application.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::Menu;
using platform::MenuItem;
using IndexSet = DataDocumentTable::IndexSet;

// One expression shortcut. The same table fills the menu in addMappingShortcuts and is searched by
// action name in performAction, so a new entry is shown and dispatched without further code here.
// The action names must stay distinct, because the search stops at the first match.
struct Shortcut {
    const char* title;
    const char* action;
    KRExpressionShortcut kind;
};
constexpr Shortcut kShortcuts[] = {
    {"Scale", "createExpressionColumnScale:", KRExpressionShortcut::Scale},
    {"Scale to [0,1]", "createExpressionColumnUnitNormalize:", KRExpressionShortcut::UnitNormalize},
    {"Accumulative sum", "createExpressionColumnAccumulate:", KRExpressionShortcut::Accumulate},
    {"Average of 10 last rows", "createExpressionColumnRowAverage:", KRExpressionShortcut::RowAverage},
    {"Compute Logarithm", "createExpressionColumnLog:", KRExpressionShortcut::Log},
    {"Change between rows", "createExpressionColumnDelta:", KRExpressionShortcut::Delta},
    {"Change from start", "createExpressionColumnChangeFromStart:", KRExpressionShortcut::ChangeFromStart},
    {"Normalize", "createExpressionColumnNormalize:", KRExpressionShortcut::Normalize},
    {"Sort", "createExpressionColumnSort:", KRExpressionShortcut::Sort},
    {"Add noise", "createExpressionColumnAddNoise:", KRExpressionShortcut::AddNoise},
};

// The statistic codes of "Number from column", in menu order (8 after a separator).
struct Statistic {
    const char* title;
    // Travels as the item's represented object to createValueFromColumn, which looks up the name
    // prefix under the same number. A code missing from that map still works but gives a parameter
    // without a prefix.
    int code;
};
constexpr Statistic kStatistics[] = {{"Sum", 1},  {"Maximum", 2}, {"Minimum", 3},           {"Range", 4},
                                     {"Mean", 5}, {"Median", 6},  {"Length", 7},            {"\xCF\x83", 9},
                                     {"s", 10},   {"Standard Error of the Mean", 11}};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Used for titles only. "%g" keeps six significant digits and drops trailing zeros, so 2.0 reads
// "2" and 1234567 reads "1.23457e+06"; the rows themselves are not filled from this text.
std::string shortNumber(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

KRColumnMenus::KRColumnMenus(DataDocumentTable& table, AmbrelColumn& column) : table_(table), column_(column) {}

// Common maker for items that carry an action or are shown disabled. Headings and placeholders
// pass an empty action with enabled false. The target is a plain pointer to this object, which the
// menu does not keep alive.
std::shared_ptr<MenuItem> KRColumnMenus::item(const std::string& title, const std::string& action, bool enabled,
                                              int tag) {
    // A disabled item has no target, so nothing can send its action.
    auto i = MenuItem::createWithAction(title, enabled ? this : nullptr, action, tag);
    i->setEnabled(enabled);
    return i;
}

// ---- sorting ---------------------------------------------------------------------------------

void KRColumnMenus::addSortingShortcuts(Menu& menu) {
    for (bool increasing : {true, false}) {
        auto entry = MenuItem::create(increasing ? "Sort (Increasing)" : "Sort (Decreasing)");
        entry->setSubmenu(std::make_shared<Menu>());
        addSortingSubmenu(*entry->submenu(), increasing);
        menu.addItem(entry);
    }
}

void KRColumnMenus::addSortingSubmenu(Menu& sub, bool increasing) {
    // Completes the action names, giving "sortThisOnlyRows:" or "sortThisOnlyRowsDecreasing:". For
    // the group action substr(4) cuts off "Rows" and leaves ":" or "Decreasing:". sortRows reads
    // scope and direction back from these spellings, so they must agree with its tests.
    const std::string tail = increasing ? "Rows:" : "RowsDecreasing:";
    sub.addItem(item("Sort this column only", "sortThisOnly" + tail, column_.canBeModified() && !column_.isLocked()));
    sub.addItem(item("Sort displayed columns", "sortDisplayed" + tail, column_.isDisplayedInTable()));
    // The enclosing groups, nearest first.
    std::vector<AmbrelColumn*> groups = table_.allParentsFor(&column_);
    if (groups.empty()) {
        sub.addItem(item("Sort all columns in the same group", "sortInsideGroup" + tail.substr(4), false));
    } else {
        sub.addItem(MenuItem::separatorItem());
        int level = 0;
        // The list runs from the outermost group to the nearest, hence the reverse walk. The level
        // goes into the tag: with three groups, level 0 is groups[2] and level 2 is groups[0].
        // sortPositions undoes this with the same arithmetic.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it, ++level) {
            const std::string name = (*it)->name().value_or(std::string());
            std::string title = "Sort all columns in the group " + quoted(name);
            // An unnamed group is described by its distance instead. Level 0 is "the same group",
            // and level 1 reads "2 levels up" because the title counts from one while the tag
            // counts from zero.
            if (name.empty())
                title = level == 0 ? "Sort all columns in the same group"
                                   : "Sort all columns parent group " + std::to_string(level + 1) + " levels up";
            sub.addItem(item(title, increasing ? "sortInsideGroup:" : "sortInsideGroupDecreasing:", true, level));
        }
    }
    sub.addItem(item("Sort all columns", "sortAll" + tail, true));
}

// Turns a scope into column positions. The tag matters for the Group scope alone, which is also
// the one case that can yield no value; an empty list is a different result and does not stop
// sortRows.
std::optional<std::vector<int64_t>> KRColumnMenus::sortPositions(SortScope scope, int tag) {
    IndexSet positions;
    switch (scope) {
        case SortScope::ThisOnly: return IndexSet{table_.indexOfColumn(&column_)};
        case SortScope::Displayed: return table_.displayedColumnIndexes();
        case SortScope::All:
            // Counting starts at 1, so the column at position 0 never takes part in a sort of all
            // columns.
            for (int64_t p = 1; p < table_.numberOfColumns(); ++p) positions.push_back(p);
            return positions;
        case SortScope::Group: break;
    }
    std::vector<AmbrelColumn*> groups = table_.allParentsFor(&column_);
    // The groups are fetched again at click time, so a tag from a menu built before the groups
    // changed may no longer fit. The range check keeps the index below from leaving the vector.
    if (tag < 0 || tag >= int(groups.size())) {
        VQMessageCenter::addMessage("Did not find parent group");
        return std::nullopt;
    }
    return table_.columnsInsideCollapser(groups[groups.size() - 1 - size_t(tag)]);
}

bool KRColumnMenus::sortRows(const std::string& action, int tag) {
    // Direction is carried by the name alone: a name without "Decreasing" counts as an increasing
    // sort.
    const bool increasing = action.find("Decreasing") == std::string::npos;
    KRDocumentLink* document = table_.document();
    const bool inGroup = action.rfind("sortInsideGroup", 0) == 0;
    // The increasing sorts of this column, the shown and all columns leave
    // a read-only document alone; none of them moves a locked column.
    if (!inGroup && ((increasing && document && document->isReadOnly()) || column_.isLocked())) return false;
    // Prefix tests, since the rest of the name holds the direction. Whatever matches none of the
    // first three is taken as a group sort, which then depends on a valid tag.
    const SortScope scope = action.rfind("sortThisOnly", 0) == 0    ? SortScope::ThisOnly
                            : action.rfind("sortDisplayed", 0) == 0 ? SortScope::Displayed
                            : action.rfind("sortAll", 0) == 0       ? SortScope::All
                                                                    : SortScope::Group;
    // Resolved before editing ends and before the undo stream opens, so a missing group returns
    // with neither touched and no stream left open.
    std::optional<IndexSet> positions = sortPositions(scope, tag);
    if (!positions) return false;
    table_.endEditing();
    if (document) document->startingAnUndoStream();
    // The positions say which columns move, while this column supplies the order, so it need not
    // be the only one rearranged.
    table_.sortColumnsUsingColumnAsStringsIncreasing(*positions, &column_, column_.isStringColumn(), increasing);
    if (document) document->endingAnUndoStream();
    return true;
}

// ---- derived columns -------------------------------------------------------------------------

void KRColumnMenus::addMappingShortcuts(Menu& menu) {
    if (!column_.isNumberColumn()) return;
    auto shortcuts = MenuItem::create("Expression shortcuts");
    shortcuts->setSubmenu(std::make_shared<Menu>());
    for (const Shortcut& s : kShortcuts) shortcuts->submenu()->addItem(item(s.title, s.action, true));
    menu.addItem(shortcuts);
    // The parameter is made by the document's variable list, when the document offers it.
    const bool parameters = table_.document() && table_.document()->columnShortcuts();
    auto numbers = MenuItem::create("Number from column");
    numbers->setSubmenu(std::make_shared<Menu>());
    for (const Statistic& s : kStatistics) {
        auto i = item(s.title, "createValueFromColumn:", parameters);
        // Stored as an int, and performAction asks for exactly an int. Another integer type here
        // would make that cast yield null and the click would do nothing.
        i->setRepresentedObject(s.code);
        numbers->submenu()->addItem(i);
    }
    numbers->submenu()->addItem(MenuItem::separatorItem());
    auto row = item("Specific row value", "createValueFromColumn:", parameters);
    row->setRepresentedObject(8);
    numbers->submenu()->addItem(row);
    menu.addItem(numbers);
}

void KRColumnMenus::addMapColumnShortcuts(Menu& menu) {
    auto sub = std::make_shared<Menu>("Columns");
    // Keeps the enabled state that item() set, so the group path headings stay disabled and the
    // targets stay enabled.
    sub->setAutoenablesItems(false);
    for (const KRMapColumnTargets& key : table_.mapColumnTargets(&column_)) {
        if (key.targets.empty()) continue;
        // Added only once something precedes it, so the submenu does not open with a separator.
        // Keys without targets are skipped earlier and leave neither heading nor separator.
        if (sub->numberOfItems() > 0) sub->addItem(MenuItem::separatorItem());
        if (!key.groupPath.empty()) {
            std::string path;
            // Joins the group names with slashes, so "A" and "B" give the heading "A/B".
            for (const auto& g : key.groupPath) path += (path.empty() ? "" : "/") + g;
            sub->addItem(item(path, "", false));
        }
        for (AmbrelColumn* target : key.targets) {
            auto i = item(target->name().value_or(std::string()), "addMapWithColumn:", true);
            // Holds the key column and the target column as raw pointers, in that order.
            // performAction casts to this exact pair type and passes both on to addMapWithColumn,
            // so the menu must not outlive these columns.
            i->setRepresentedObject(std::pair<AmbrelColumn*, AmbrelColumn*>(key.key, target));
            sub->addItem(i);
        }
    }
    // The submenu is filled first and attached last, so a column with nothing to map to gets no
    // empty "Map" entry.
    if (sub->numberOfItems() == 0) return;
    auto map = MenuItem::create("Map");
    map->setSubmenu(sub);
    menu.addItem(map);
}

bool KRColumnMenus::createValueFromColumn(int code) {
    KRDocumentLink* document = table_.document();
    KRColumnShortcutsLink* shortcuts = document ? document->columnShortcuts() : nullptr;
    // A shortcuts link can only come from a document, so past this line the document is known to
    // be non-null and is used without further tests.
    if (!shortcuts) return false;
    if (document->isReadOnly()) {
        platform::Application::beep();
        return false;
    }
    static const std::map<int, std::string> kPrefixes = {{1, "sum "},    {2, "max "},   {3, "min "}, {4, "range "},
                                                         {5, "mean "},   {6, "median "}, {7, "length "},
                                                         {8, "row "},    {9, "\xCF\x83 "}, {10, "s "}, {11, "sem "}};
    std::string base = column_.name().value_or(std::string());
    if (base.empty()) base = "untitled";
    const auto prefix = kPrefixes.find(code);
    document->startingAnUndoStream();
    // For code 1 and a column named "x" the name is "sum x"; an unnamed column gives "sum
    // untitled". The result is kept in a variable so that the undo stream is closed whether or not
    // a parameter was made.
    const bool made =
        shortcuts->createNumberFromColumnParameter((prefix == kPrefixes.end() ? "" : prefix->second) + base, column_, code);
    document->endingAnUndoStream();
    return made;
}

bool KRColumnMenus::setCategory(bool set, bool xAxis, int axisNumber) {
    KRDocumentLink* document = table_.document();
    KRColumnShortcutsLink* shortcuts = document ? document->columnShortcuts() : nullptr;
    if (!shortcuts || document->isReadOnly()) return false;
    const auto axis = xAxis ? KRColumnShortcutsLink::Axis::X : KRColumnShortcutsLink::Axis::Y;
    document->startingAnUndoStream();
    // The column matters only when setting; going back to automatic needs just the axis and its
    // number. Either way the stream opened above is closed before the result is returned.
    const bool done = set ? shortcuts->selectCategoryColumnForAxis(axis, axisNumber, column_)
                          : shortcuts->selectAutomaticAxis(axis, axisNumber);
    document->endingAnUndoStream();
    return done;
}

// ---- the common tail -------------------------------------------------------------------------

void KRColumnMenus::addMenuForClientsFromGearButton(Menu& menu, bool fromGearButton) {
    // Looks at the menu anew on each call, so it also sees items added further down. The count is
    // tested first because back() on an empty list is undefined.
    auto endsWithSeparator = [&] { return menu.numberOfItems() > 0 && menu.items().back()->isSeparator(); };
    if (menu.numberOfItems() > 0 && !endsWithSeparator()) menu.addItem(MenuItem::separatorItem());
    // The trackers give the items their submenus, filled when they open.
    const uint64_t type =
        fromGearButton ? KRDependencyTracker::kColumnGearButton : KRDependencyTracker::kColumnElsewhere;
    // The column hands out its tracker by reference to a general type, and the pointer form of the
    // cast gives null when the tracker is of another kind. That case is treated like having no
    // suppliers, and the entry is left out.
    auto* suppliers = dynamic_cast<KRDependencyTrackerSuppliers*>(&column_.supplierTracker());
    if (suppliers && !suppliers->computeAllSuppliers().empty()) {
        auto entry = MenuItem::create("Suppliers");
        suppliers->connectToMenuItemTrackerType(*entry, type);
        menu.addItem(entry);
    }
    auto* clients = dynamic_cast<KRDependencyTrackerClients*>(&column_.clientTracker());
    if (clients && !clients->computeAllClients().empty()) {
        auto entry = MenuItem::create("Clients");
        clients->connectToMenuItemTrackerType(*entry, type);
        menu.addItem(entry);
    } else {
        // Unlike suppliers, missing clients are stated by a disabled item, so there is always a
        // line about clients.
        menu.addItem(item("No Clients", "", false));
    }
    if (!endsWithSeparator()) menu.addItem(MenuItem::separatorItem());
    menu.addItem(column_.isLocked() ? item("Unlock Column", "unlockColumn:", true)
                                    : item("Lock Column", "lockColumn:", true));
    if (!fromGearButton) menu.addItem(item("Hide Column", "hideColumn:", true));
    else if (column_.offersNewNote()) menu.addItem(item("Add Note", "addNote:", true));
    menu.addItem(item("Help", "showHelp:", true));
}

// ---- the number column's menu ----------------------------------------------------------------

namespace {
// One flag for the whole process, shared by all instances, and false until the application sets
// it. Being atomic, it can be set and read without a data race.
std::atomic<bool> preRelease{false};
}  // namespace

void KRColumnMenus::setPreReleaseBuild(bool flag) { preRelease = flag; }
bool KRColumnMenus::preReleaseBuild() { return preRelease; }

// Chooses by class name. The first four tests need the exact name, while the file test accepts any
// name beginning with "KRDataColumnFromFile". Every other kind, binary columns included, gets the
// number menu, so a new column class lands there unless a test is added.
std::shared_ptr<Menu> KRColumnMenus::gearMenuFor(bool fromGearButton) {
    if (column_.className() == "KRDataColumnString") return textGearMenuFor(fromGearButton);
    if (column_.className() == "KRDataColumnDate") return dateGearMenuFor(fromGearButton);
    if (column_.className() == "KRDataColumnDataObjectString") return dataObjectTextGearMenuFor(fromGearButton);
    if (column_.className() == "KRDataColumnDataObjectBinary") return dataObjectNumberGearMenuFor(fromGearButton);
    if (column_.className().rfind("KRDataColumnFromFile", 0) == 0) return fileColumnGearMenuFor(fromGearButton);
    return numberGearMenuFor(fromGearButton);
}

std::shared_ptr<Menu> KRColumnMenus::numberGearMenuFor(bool fromGearButton) {
    auto menu = std::make_shared<Menu>();
    const bool binary = dynamic_cast<KRDataColumnBinary*>(&column_) != nullptr;
    // A binary column converts back to a number column, and masks out its NaN values.
    if (binary) menu->addItem(item("Convert to Number column", "convertToNumberColumn:", true));
    menu->addItem(item("Convert to Text column", "convertToStringColumn:", true));
    menu->addItem(item("Convert to Date column", "convertToDateColumn:", true));
    if (binary) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(item("Remove NaN's (mask out)", "maskNaNs:", true));
    } else {
        menu->addItem(item("Convert to Binary column", "convertToBinaryColumn:", true));
    }
    if (auto* number = dynamic_cast<KRDataColumnSpecified*>(&column_);
        preReleaseBuild() && number && number->useUnitConversion()) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(number->useUnitConversion()->selected() ? item("Do not convert units", "turnUnitsOff:", true)
                                                              : item("Convert units", "turnUnitsOn:", true));
    }
    menu->addItem(MenuItem::separatorItem());
    addSortingShortcuts(*menu);
    menu->addItem(MenuItem::separatorItem());
    for (auto& extra : additionalMenuEntriesForContextMenuAllColumn()) menu->addItem(extra);
    // Selected-row items belong to the context menu alone. With a gear button the selection is not
    // consulted here.
    if (!fromGearButton) addSelectedRowItems(*menu);
    addMapColumnShortcuts(*menu);
    // A column without a name gets neither the expression shortcuts nor "Number from column".
    if (!column_.name().value_or(std::string()).empty()) {
        menu->addItem(MenuItem::separatorItem());
        addMappingShortcuts(*menu);
    }
    addMenuForClientsFromGearButton(*menu, fromGearButton);
    return menu;
}

// The items on the table's selected rows, for the context menu.
void KRColumnMenus::addSelectedRowItems(Menu& menu) {
    const std::vector<int64_t> rows = table_.selectedRows();
    const bool any = !rows.empty();
    menu.addItem(item("Set selected rows to 0", "setSelectedRowsTo0:", any));
    menu.addItem(item("Set selected rows to 1", "setSelectedRowsTo1:", any));
    // A binary column holds values, not texts: it is set to a number only.
    const bool texts = dynamic_cast<KRDataColumnBinary*>(&column_) == nullptr;
    if (texts) menu.addItem(item("Empty selected rows", "setSelectedRowsToNothing:", any));
    if (texts && rows.size() > 1) {
        const std::string first = column_.stringVersionForRow(rows[0]).value_or(std::string());
        // The title shows the text as it is now, but the tag carries the row number.
        // setSelectedRows reads that row again on the click, so a cell changed in between supplies
        // its new text.
        menu.addItem(item("Set selected rows to " + quoted(first), "setSelectedRowsToSpecificIndex:", true,
                          int(rows[0])));
    }
    if (texts && rows.size() > 2) {
        // The first two selected rows define start and step, and a cell without a value counts as
        // 0. With 2 and 5 the title reads "2,5,8,...", the third number being 2 + 2 * (5 - 2).
        // Equal values give no step, so the item is left out.
        const double a = column_.valueAtRow(rows[0]).value_or(0), b = column_.valueAtRow(rows[1]).value_or(0);
        if (a != b)
            menu.addItem(item("Set selected rows to " + shortNumber(a) + "," + shortNumber(b) + "," +
                                  shortNumber(a + 2 * (b - a)) + ",...",
                              "setSelectedRowsToStride:", true));
    }
    menu.addItem(MenuItem::separatorItem());
    menu.addItem(item("Select invalid rows", "selectInvalidRows:", true));
}

void KRColumnMenus::setSelectedRows(const std::string& action, int tag) {
    // Binary columns are dealt with first and always return here. They answer to the 0 and 1
    // actions and ignore the text and stride ones, matching what addSelectedRowItems offers them.
    if (auto* binary = dynamic_cast<KRDataColumnBinary*>(&column_)) {
        if (action == "setSelectedRowsTo0:" || action == "setSelectedRowsTo1:")
            setSelectedBinaryRows(*binary, action == "setSelectedRowsTo1:" ? 1 : 0);
        return;
    }
    auto* number = dynamic_cast<KRDataColumnSpecified*>(&column_);
    if (!number) return;
    if (action == "setSelectedRowsTo0:") number->setSelectedRowsToText("0", "Set rows to 0");
    else if (action == "setSelectedRowsTo1:") number->setSelectedRowsToText("1", "Set rows to 1");
    else if (action == "setSelectedRowsToNothing:") number->setSelectedRowsToText("", "Set rows to empty");
    else if (action == "setSelectedRowsToStride:") number->setSelectedRowsToStride();
    else if (action == "setSelectedRowsToSpecificIndex:" && !table_.selectedRows().empty()) {
        const std::string text = column_.stringVersionForRow(tag).value_or(std::string());
        number->setSelectedRowsToText(text, "Set rows to " + text);
    }
}

// The table's selected rows of a binary column set to one value: one undo step.
void KRColumnMenus::setSelectedBinaryRows(KRDataColumnBinary& column, double value) {
    std::vector<int64_t> rows = table_.selectedRows();
    // Tested before the lock, so an empty selection passes silently and does not raise the
    // "Locked" alert.
    if (rows.empty()) return;
    if (column.isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    // std::unique removes only neighbouring duplicates, so sorting must come first. Rows {5, 2, 5}
    // become {2, 5}, and each row is passed on once, in ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    KRDocumentLink* document = table_.document();
    if (document) document->startingAnUndoStream();
    column.setDoubleValueAtIndexSetRecordUndo(value, rows, true);
    table_.setActionName(value == 1 ? "Set rows to 1" : "Set rows to 0");
    if (document) document->endingAnUndoStream();
}

void KRColumnMenus::setConvertUnits(bool on) {
    auto* number = dynamic_cast<KRDataColumnSpecified*>(&column_);
    // Covers both a column of another class and one without a unit conversion, so the dereference
    // below is reached only with both present.
    if (!number || !number->useUnitConversion()) return;
    if (column_.isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    KRDocumentLink* document = table_.document();
    if (document) document->startingAnUndoStream();
    number->useUnitConversion()->setSelectionRecordUndo(on, true);
    if (document) document->endingAnUndoStream();
}

// ---- the settings view's buttons -------------------------------------------------------------

std::shared_ptr<AmbrelColumn> KRColumnMenus::addColumnAfterThisOne(int tag) {
    KRDocumentLink* document = table_.document();
    std::shared_ptr<AmbrelColumn> made;
    switch (tag) {
        case 1: made = KRDataColumnSpecified::createEmptyFor(document); break;
        case 2: made = KRDataColumnString::createEmptyFor(document); break;
        case 3: made = KRDataColumnDate::createEmptyFor(document); break;
        case 4: made = KRDataColumnBinary::createEmptyFor(document); break;
        case 5: made = KRDataColumnExpression::createEmptyFor(document); break;
        case 6: made = KRDataColumnStringExpression::createEmptyFor(document); break;
        case 7: made = KRDataColumnTextBlock::createEmptyFor(document); break;
        case 8: made = KRDataColumnDivider::createEmptyFor(document); break;
        // An unknown tag returns before editing is ended or an undo stream opened, so it leaves
        // the table untouched. The same holds when a factory yields no column.
        default: return nullptr;
    }
    if (!made) return nullptr;
    int64_t position = table_.indexOfColumn(&column_) + 1;
    // After a closed group's end; inside an open one, as its first member.
    if (column_.collapserType() == 1 && !column_.collapserOpen())
        if (AmbrelColumn* end = table_.endOfGroup(&column_)) position = table_.indexOfColumn(end) + 1;
    table_.endEditing();
    if (document) document->startingAnUndoStream();
    table_.addDataColumnAtLocation(made, position);
    table_.setActionName(tag == 5 ? "Add Expression Column" : "Add Column");
    if (document) document->endingAnUndoStream();
    return made;
}

void KRColumnMenus::addGroupAfterThisOne() {
    KRDocumentLink* document = table_.document();
    const int64_t start = table_.indexOfColumn(&column_);
    // Refuses a column that is not in the table and the one at position 0, so a group can never
    // open in front of position 0.
    if (start == DataDocumentTable::kNotFound || start < 1) return;
    int64_t end = start + 1;
    if (column_.collapserType() == 1)
        if (AmbrelColumn* close = table_.endOfGroup(&column_)) end = table_.indexOfColumn(close) + 1;
    table_.endEditing();
    if (document) document->startingAnUndoStream();
    // The closing marker goes in first because inserting the opening one shifts everything after
    // it. For a single column at 4, the closer is put at 5 and then the opener at 4, leaving
    // opener 4, column 5, closer 6. In the other order, end would be one too small.
    table_.insertColumnAt(KRDataColumnCollapserClose::createEmptyFor(document), end, true);
    table_.insertColumnAt(KRDataColumnCollapserOpen::createEmptyFor(document), start, true);
    // Called once both markers are in place, so the sync does not see a half-made group.
    table_.syncDataTable();
    table_.setActionName("Add Column Group");
    if (document) document->endingAnUndoStream();
}

void KRColumnMenus::selectThisColumnInTable() {
    const int64_t position = table_.indexOfColumn(&column_);
    if (position != DataDocumentTable::kNotFound) table_.selectColumnIndexesByExtendingSelection({position}, false);
}

// ---- actions ---------------------------------------------------------------------------------

void KRColumnMenus::performAction(const std::string& action, platform::ActionSender& sender) {
    // What the tag means depends on the action: levels up for a group sort, a row for setting
    // selected rows to a given text, an axis number for the categories, a column kind for adding a
    // column.
    const int tag = sender.tag();
    // Each handler returns true when it has taken the action, and the first to do so ends the
    // dispatch. They must run before the broad "sort" and "setSelectedRows" prefix tests below,
    // which would otherwise swallow the more specific actions sharing those prefixes.
    if (performDataObjectAction(action, sender) || performTextAction(action, sender) ||
        performDateAction(action, sender) ||
        performRowAction(action, sender))
        return;
    if (action.rfind("sort", 0) == 0) {
        sortRows(action, tag);
        return;
    }
    for (const Shortcut& s : kShortcuts)
        if (action == s.action) {
            table_.createExpressionShortcut(&column_, s.kind);
            return;
        }
    if (action.rfind("setSelectedRows", 0) == 0) return setSelectedRows(action, tag);
    if (action == "createValueFromColumn:") {
        auto* menuItem = dynamic_cast<MenuItem*>(&sender);
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so a
        // sender that is not a menu item, or carries no int, is ignored.
        const int* code = menuItem ? std::any_cast<int>(&menuItem->representedObject()) : nullptr;
        if (code) createValueFromColumn(*code);
        return;
    }
    for (const char* category : {"setXCategory:", "setYCategory:", "removeXCategory:", "removeYCategory:"})
        if (action == category) {
            // The name itself holds both choices: a leading 's' means set rather than remove, and
            // an 'X' selects the x axis. "removeYCategory:" therefore gives false and false.
            setCategory(action[0] == 's', action.find('X') != std::string::npos, tag);
            return;
        }
    // The table's conversion calls take a set of positions, so this column is passed as a set of
    // one.
    const IndexSet here{table_.indexOfColumn(&column_)};
    if (action == "addMapWithColumn:") {
        auto* item = dynamic_cast<MenuItem*>(&sender);
        const auto* pair = item ? std::any_cast<std::pair<AmbrelColumn*, AmbrelColumn*>>(&item->representedObject())
                                : nullptr;
        if (pair) table_.addMapWithColumn(&column_, pair->first, pair->second);
    } else if (action == "lockColumn:") {
        column_.lockColumn();
    } else if (action == "unlockColumn:") {
        column_.unlockColumn();
    } else if (action == "hideColumn:") {
        column_.hideColumn();
    } else if (action == "addNote:") {
        column_.addNote();
    } else if (action == "showHelp:") {
        column_.showHelp();
    } else if (action == "turnUnitsOn:" || action == "turnUnitsOff:") {
        setConvertUnits(action == "turnUnitsOn:");
    } else if (action == "convertToStringColumn:") {
        table_.changeColumnsToStringColumn(here);
    } else if (action == "convertToDateColumn:") {
        table_.changeColumnsToDateColumn(here);
    } else if (action == "convertToBinaryColumn:") {
        table_.changeColumnsToBinaryColumn(here);
    } else if (action == "convertToNumberColumn:") {
        table_.changeColumnsToNumberColumn(here);
    } else if (action == "maskNaNs:") {
        if (auto* binary = dynamic_cast<KRDataColumnBinary*>(&column_); binary && !documentIsReadOnly()) {
            if (binary->isLocked()) KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
            else binary->maskNaNs();
        }
    } else if (action == "addColumnAfterThisOne:") {
        addColumnAfterThisOne(tag);
    } else if (action == "addGroupAfterThisOne:") {
        addGroupAfterThisOne();
    } else if (action == "selectThisColumnInTable:") {
        selectThisColumnInTable();
    }
}
