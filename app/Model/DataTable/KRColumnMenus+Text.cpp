// The menus of a text column: its gear and context menu, the sorts by last
// word, in natural order and by mapped value, and the copy of its unique texts.
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::Menu;
using platform::MenuItem;
using IndexSet = DataDocumentTable::IndexSet;

// Builds the menu of a text column and runs what is chosen from it, from sorting to copying its
// unique texts. A sort item's action string carries both the kind of sort and its scope:
// textSortEntry puts the string together and sortText takes it apart again, so the spelling on
// both sides has to agree. The tag adds the group level for sorts inside a group, or the source
// row when selected rows are set to one text. performTextAction receives string and tag and passes
// them on.
constexpr int kMapValueType = 10;

}  // namespace

// ---- the menu --------------------------------------------------------------------------------

std::shared_ptr<Menu> KRColumnMenus::textGearMenuFor(bool fromGearButton) {
    auto* text = dynamic_cast<KRDataColumnString*>(&column_);
    auto menu = std::make_shared<Menu>();
    menu->addItem(item("Convert to Number column", "convertToNumberColumn:", true));
    menu->addItem(item("Convert to Date column", "convertToDateColumn:", true));
    // The mapping items depend on the value type. Sorting and numbering the entries also need a
    // mapping with content, while the check that all entries are mapped is offered for an empty
    // one too.
    if (text && text->valueType() == kMapValueType) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(item("Make sure all entries are mapped", "enforceAllEntriesMapped:", true));
        if (!text->tableContent().empty()) {
            menu->addItem(item("Sort entries by value", "sortByValue:", true));
            menu->addItem(item("Sort entries alphabetically", "sortAlphabetically:", true));
            menu->addItem(item("Set Value to 1,2,3,....", "setValuesTo123:", true));
        }
    }
    if (text && text->valueType() == kMapValueType && !text->tableContent().empty()) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(item("Copy Mapping", "copyMapping:", true));
    }
    menu->addItem(MenuItem::separatorItem());
    addTextSortingShortcuts(*menu);
    // The mapping shortcuts need a column with a name that also counts as a number column.
    if (!column_.name().value_or(std::string()).empty() && column_.isNumberColumn()) {
        menu->addItem(MenuItem::separatorItem());
        addMappingShortcuts(*menu);
    }
    if (column_.howManyEntries() > 0) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(item("Copy unique entries", "copyUniqueStrings:", true));
    }
    menu->addItem(MenuItem::separatorItem());
    // Adds nothing when the document is read-only or the column cannot be changed.
    for (auto& extra : additionalMenuEntriesForContextMenuAllColumn()) menu->addItem(extra);
    if (!fromGearButton) {
        const std::vector<int64_t> rows = table_.selectedRows();
        // Shown disabled when no row is selected, while the next item is left out unless at least
        // two are.
        menu->addItem(item("Empty selected rows", "setSelectedRowsToNothing:", !rows.empty()));
        if (rows.size() > 1)
            menu->addItem(item("Set selected rows to \"" + column_.stringVersionForRow(rows[0]).value_or("") + "\"",
                               "setSelectedRowsToSpecificIndex:", true, int(rows[0])));
    }
    addMapColumnShortcuts(*menu);
    addMenuForClientsFromGearButton(*menu, fromGearButton);
    return menu;
}

// When there are no groups and no hidden columns, the last-word and mapped-value sorts need no
// choice of scope and become single items for all rows. Otherwise each opens a submenu of scopes.
void KRColumnMenus::addTextSortingShortcuts(Menu& menu) {
    addSortingShortcuts(menu);
    const bool plain = !table_.containsGroup() && table_.allColumnsVisible();
    if (plain) menu.addItem(item("Sort by last word", "sortNamesAllRows:", true));
    else menu.addItem(textSortEntry("Sort by last word", "Names", false));
    // Keeps its submenu in either case, because it alone can sort this column without the others.
    menu.addItem(textSortEntry("Natural Sort", "Natural", true));
    if (!column_.isNumberColumn()) return;
    if (plain) {
        menu.addItem(item("Sort by Mapped Value (Increasing)", "sortValueAllRows:", true));
        menu.addItem(item("Sort by Mapped Value (Decreasing)", "sortValueDecreasingAllRows:", true));
        return;
    }
    menu.addItem(textSortEntry("Sort by Mapped Value (Increasing)", "Value", false));
    menu.addItem(textSortEntry("Sort by Mapped Value (Decreasing)", "ValueDecreasing", false));
}

// Joins the kind and a scope ending into the action: "Natural" gives "sortNaturalThisOnlyRows:",
// "sortNaturalDisplayedRows:", "sortNaturalInsideGroup:" and "sortNaturalAllRows:". A new kind
// must also be recognised in sortText and performTextAction.
std::shared_ptr<MenuItem> KRColumnMenus::textSortEntry(const std::string& title, const std::string& kind,
                                                       bool withThisColumnOnly) {
    auto entry = MenuItem::create(title);
    auto sub = std::make_shared<Menu>();
    const std::string sort = "sort" + kind;
    if (withThisColumnOnly)
        sub->addItem(item("Sort this column only", sort + "ThisOnlyRows:", column_.canBeModified() && !column_.isLocked()));
    sub->addItem(item("Sort displayed columns", sort + "DisplayedRows:", column_.isDisplayedInTable()));
    addGroupItems(*sub, sort + "InsideGroup:");
    sub->addItem(item("Sort all columns in table", sort + "AllRows:", true));
    entry->setSubmenu(sub);
    return entry;
}

void KRColumnMenus::addGroupItems(Menu& menu, const std::string& action) {
    std::vector<AmbrelColumn*> groups = table_.allParentsFor(&column_);
    // Without a parent group one disabled item takes the place of the list.
    if (groups.empty()) {
        menu.addItem(item("Sort all columns in the same group", action, false));
        return;
    }
    menu.addItem(MenuItem::separatorItem());
    int level = 0;
    // Runs from the last parent to the first and stores the level in the tag, which sortText hands
    // to sortPositions.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it, ++level) {
        const std::string name = (*it)->name().value_or(std::string());
        std::string title = "Sort all columns in the group \"" + name + "\"";
        // A group without a name is described by its distance: level 0 is "the same group", level
        // 1 reads "2 levels up".
        if (name.empty())
            title = level == 0 ? "Sort all columns in the same group"
                               : "Sort all columns parent group " + std::to_string(level + 1) + " levels up";
        menu.addItem(item(title, action, true, level));
    }
}

// ---- the actions -----------------------------------------------------------------------------

bool KRColumnMenus::sortText(const std::string& action, int tag) {
    KRDocumentLink* document = table_.document();
    if (document && document->isReadOnly()) return false;
    // The ending of the action selects the scope, and whatever matches none of the three endings
    // is a group sort. "sortNamesInsideGroup:" with tag 1 therefore sorts in the group at level 1.
    const SortScope scope = action.find("ThisOnlyRows:") != std::string::npos    ? SortScope::ThisOnly
                            : action.find("DisplayedRows:") != std::string::npos ? SortScope::Displayed
                            : action.find("AllRows:") != std::string::npos       ? SortScope::All
                                                                                 : SortScope::Group;
    std::optional<IndexSet> found = sortPositions(scope, tag);
    // Leaves before the edit is ended and the undo stream opened, so a failed lookup changes
    // nothing.
    if (!found) return false;
    const IndexSet& positions = *found;
    table_.endEditing();
    if (document) document->startingAnUndoStream();
    // The start of the action selects the sort. Last word and natural order always increase; the
    // remaining case sorts by value and increases unless the action starts with
    // "sortValueDecreasing". So "sortValueDecreasingAllRows:" sorts all columns downwards.
    if (action.rfind("sortNames", 0) == 0)
        table_.sortColumnsUsingLastWordOfColumnIncreasing(positions, &column_, true);
    else if (action.rfind("sortNatural", 0) == 0)
        table_.sortNaturalColumnsUsingColumnIncreasing(positions, &column_, true);
    else
        table_.sortColumnsUsingColumnAsStringsIncreasing(positions, &column_, false,
                                                         action.rfind("sortValueDecreasing", 0) != 0);
    if (document) document->endingAnUndoStream();
    return true;
}

// Gives all selected rows the same text; an empty text clears them. A read-only document ends it
// silently, a locked column with an alert.
void KRColumnMenus::setSelectedTexts(const std::string& text, const std::string& actionName) {
    auto* column = dynamic_cast<KRDataColumnString*>(&column_);
    KRDocumentLink* document = table_.document();
    if (!column || (document && document->isReadOnly())) return;
    if (column_.isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    if (document) document->startingAnUndoStream();
    column->setSelectedIndicesToString(text);
    table_.setActionName(actionName);
    if (document) document->endingAnUndoStream();
}

// Puts the unique texts on the pasteboard in two forms: as plain lines and as a column description
// with name, type and strings. An empty result beeps and leaves the pasteboard untouched.
void KRColumnMenus::copyUniqueStrings() {
    const AmbrelColumn::Strings unique = column_.uniqueStringValues();
    if (unique.empty()) {
        platform::Application::beep();
        return;
    }
    std::string joined;
    platform::PropertyList strings = platform::PropertyList::array();
    for (const auto& u : unique) {
        // The line break goes in front of each later text, so "a" and "b" give two lines with no
        // break at the end.
        joined += (joined.empty() ? "" : "\n") + u;
        strings.push(platform::PropertyList::string(u));
    }
    platform::PropertyList properties = platform::PropertyList::dictionary(
        {{"Name", platform::PropertyList::string(column_.name().value_or(std::string()))},
         {"Type", platform::PropertyList::string("String")}});
    // The column form is a list, here holding a single column.
    platform::PropertyList copies = platform::PropertyList::array(
        {platform::PropertyList::dictionary({{"Properties", properties}, {"Strings", strings}})});
    auto board = platform::Pasteboard::generalPasteboard();
    // Both types are declared in one call before either content is set.
    board->declareTypes({platform::Pasteboard::kStringType, DataDocumentTable::kColumnDataType});
    board->setStringForType(joined, platform::Pasteboard::kStringType);
    board->setPropertyListForType(copies, DataDocumentTable::kColumnDataType);
}

bool KRColumnMenus::performTextAction(const std::string& action, platform::ActionSender& sender) {
    auto* text = dynamic_cast<KRDataColumnString*>(&column_);
    if (!text) return false;
    // These prefixes catch the row sorts only. "sortByValue:" and "sortAlphabetically:" start
    // differently and reach the chain below, where they reorder the mapping entries. The sort's
    // own result is dropped, so a refused sort still counts as handled.
    if (action.rfind("sortNames", 0) == 0 || action.rfind("sortNatural", 0) == 0 ||
        action.rfind("sortValue", 0) == 0)
        return sortText(action, sender.tag()), true;
    if (action == "setSelectedRowsToNothing:") {
        setSelectedTexts("", "Set rows to empty");
    } else if (action == "setSelectedRowsToSpecificIndex:") {
        // Without a selection the action ends here, before an undo stream is opened.
        if (table_.selectedRows().empty()) return true;
        // The text comes from the row in the tag and is copied before the selected rows, which may
        // include that row, are overwritten.
        const std::string value = column_.stringVersionForRow(sender.tag()).value_or(std::string());
        setSelectedTexts(value, "Set rows to " + value);
    } else if (action == "copyUniqueStrings:") {
        copyUniqueStrings();
    } else if (action == "convertToNumberColumn:") {
        table_.changeColumnsToNumberColumn({table_.indexOfColumn(&column_)});
    } else if (action == "enforceAllEntriesMapped:") {
        text->enforceAllEntriesMapped();
    } else if (action == "sortByValue:") {
        text->sortByValue();
    } else if (action == "sortAlphabetically:") {
        text->sortAlphabetically();
    } else if (action == "setValuesTo123:") {
        text->setValuesTo123();
    } else if (action == "copyMapping:") {
        text->copyMapping();
    } else {
        // Actions run elsewhere end here too, such as "fillWithNonEmptyRows:", which this menu
        // offers but performRowAction carries out.
        return false;
    }
    return true;
}
