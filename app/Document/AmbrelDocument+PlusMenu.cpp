// The table's plus and gear menus.
#include <string_view>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "platform/UI/Menu.h"

namespace {
// The gear menu's place of the selected column's sorting items.
constexpr const char* kSortingPlace = "Select a column to sort table";
}  // namespace

// Built on the first call and shared by later ones, so the returned reference stays valid for the
// rest of the run. The order of the entries is the order in the menu, and a pair of empty strings
// marks the place where plusMenu puts a separator. The third text of an entry becomes its tool
// tip.
const std::vector<AmbrelDocument::TableMenuEntry>& AmbrelDocument::plusMenuEntries() {
    static const std::vector<TableMenuEntry> entries{
        {"Add Number Column", "addNumberColumn:",
         "Add a standard column.  Specify numbers and simple expressions in each row."},
        {"Add Text Column", "addStringColumn:", "Add a text column.  Useful for labels."},
        {"Add Expression Column...", "addExpressionColumn:",
         "Add an expression column.  One expression for all rows.  Expression can refer to other numerical "
         "columns and numerical values defined in the script."},
        {"Add Date Column...", "addDateColumn:",
         "Add a date column.  Uses a format description to recognize calendar days like 4/1/07."},
        {"Add String Expression Column...", "addExpressionStringColumn:",
         "Add a string expression.  Can be used to concatenate strings from other columns/variables.  Same rule "
         "used for each row."},
        {"Add Binary Column", "addBinaryColumn:",
         "Binary column is like a numerical column, but the values are stored as numbers rather than "
         "expressions (like the number column)."},
        {"Add Map Text Column...", "addMapTextColumn:",
         "Add a mapping column.  Looks each row of another column up in a table of keys and values, in intervals "
         "of numbers, or in a key column and a value column."},
        {"Add Category Interpolation Column...", "addCategoryInterpolationColumn:",
         "Add a column of positions for the categories of a text column.  Rows of one category spread over its "
         "band, for graphs that place categories along an axis."},
        {"Add Plot Action Column...", "addPlotActionColumn:",
         "Add a column of the values of a fit or function command at the rows of another column."},
        {"", ""},
        {"Add Column Group", "addDataColumnCollapser:",
         "Group the selected columns, or add an empty group at the end of the table."},
        {"Add Divider", "addDivider:", "Add a line that separates the columns in the column list."},
        {"", ""},
        {"Link to Data File...", "addDataColumnQXBinFile:",
         "Add a group linked to a binary data file or table file.  Its columns read the file's variables and "
         "follow the file while another program writes it."},
        {"Link to Table File...", "addDataColumnConnectToQXTable:",
         "Add a group linked to a table file, read as it is and followed while it changes."},
        {"Link to JSON File...", "addDataColumnConnectToJSON:",
         "Add a group linked to a JSON file.  Pick the values its columns hold in the file's tree."},
        {"Link to JSON Folder...", "addDataColumnConnectToJSONFolder:",
         "Add a group linked to a folder or archive of JSON files, one time step per file."},
    };
    return entries;
}

// Has the same form as the plus menu's list, but gives no tool tips. The entry titled with
// kSortingPlace has a title and an empty action, and gearMenu finds it by that empty action alone.
// Another titled entry without an action would be replaced by sorting items too.
const std::vector<AmbrelDocument::TableMenuEntry>& AmbrelDocument::gearMenuEntries() {
    static const std::vector<TableMenuEntry> entries{
        {"Import File...", "importFile:"},
        {"Import File Portion...", "importFilePortion:"},
        {"Import Excel File Portion...", "importExcelSheet:"},
        {"Import Special...", "importSpecial:"},
        {"", ""},
        {"Change to Number Column", "changeToNumberColumn:"},
        {"Change to Binary Column", "changeToBinaryColumn:"},
        {"Change to Date Column", "changeToDateColumn:"},
        {"Change to Text Column", "changeToStringColumn:"},
        {"", ""},
        {"Hide Selected Columns", "hideSelectedColumns:"},
        {"Show Selected Columns", "showSelectedColumns:"},
        {"", ""},
        {"Change empty rows to 0", "changeEmptyTo0:"},
        {"Change empty rows to NaN", "changeEmptyToNaN:"},
        {"", ""},
        {kSortingPlace, ""},
        {"Reverse Row Order", "reverseRowOrder:"},
        {"", ""},
        {"First row from titles", "copyTitlesToFirstRow:"},
        {"Titles from first row", "moveFirstRowToTitles:"},
        {"Use row for titles", "useRowForTitles:"},
        {"Combine columns", "combineSelectedColumns:"},
    };
    return entries;
}

// Makes a new menu on each call from the fixed entries alone. It reads neither the table nor its
// selection, so a menu made earlier does not go stale.
std::shared_ptr<platform::Menu> AmbrelDocument::plusMenu() {
    auto menu = std::make_shared<platform::Menu>("");
    for (const TableMenuEntry& e : plusMenuEntries()) {
        // Separators are handled first, so that an empty entry does not become an item with a
        // blank title and no action.
        if (e.isSeparator()) {
            menu->addItem(platform::MenuItem::separatorItem());
            continue;
        }
        auto item = platform::MenuItem::create(e.title);
        item->setAction(e.action);
        item->setToolTip(e.toolTip);
        menu->addItem(item);
    }
    return menu;
}

// The sorting items and the enabled state of one item are settled while the menu is built. A menu
// kept from before a change of selection or rows would show the earlier state, so it has to be
// made again.
std::shared_ptr<platform::Menu> AmbrelDocument::gearMenu() {
    auto menu = std::make_shared<platform::Menu>("");
    // The selected indexes are used as positions in the column list read next, where position 0 is
    // the row-number column.
    const auto selected = table_->selectedColumnIndexes();
    const auto columns = table_->allColumns();
    for (const TableMenuEntry& e : gearMenuEntries()) {
        if (e.isSeparator()) {
            menu->addItem(platform::MenuItem::separatorItem());
            continue;
        }
        // The one selected column sorts the table, unless it is the row-number column.
        if (!*e.action && selected.size() == 1 && selected.front() > 0 && selected.front() < int64_t(columns.size())) {
            // With four columns and only column 2 selected, the test above holds (2 > 0 and 2 < 4)
            // and columns[2] supplies the items. With nothing, column 0 or several columns
            // selected, the entry falls through and appears as its own title, a hint without an
            // action. The helper is held in a member so that it outlives this call; the next menu
            // built for a single column replaces it.
            gearColumnMenus_ = std::make_unique<KRColumnMenus>(*table_, *columns[size_t(selected.front())]);
            gearColumnMenus_->addSortingShortcuts(*menu);
            continue;
        }
        auto item = platform::MenuItem::create(e.title);
        item->setAction(e.action);
        // The string_view makes this a comparison of the characters; comparing the bare pointers
        // would compare addresses. Without a displayed row there is none to take titles from, so
        // the item is disabled.
        if (std::string_view(e.action) == "useRowForTitles:") item->setEnabled(table_->maximumRowNumberDisplayed() > 0);
        menu->addItem(item);
    }
    return menu;
}
