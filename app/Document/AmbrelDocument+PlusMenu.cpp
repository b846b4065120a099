// The table's plus and gear menus.
#include "app/Document/AmbrelDocument.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "platform/UI/Menu.h"

std::shared_ptr<platform::Menu> AmbrelDocument::plusMenu() {
    struct Entry {
        const char* title;
        const char* action;
        const char* tip;
    };
    static const Entry kEntries[] = {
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
    };
    auto menu = std::make_shared<platform::Menu>("");
    for (const Entry& e : kEntries) {
        auto item = platform::MenuItem::create(e.title);
        item->setAction(e.action);
        item->setToolTip(e.tip);
        item->setKeyEquivalent("");
        menu->addItem(item);
    }
    return menu;
}

std::shared_ptr<platform::Menu> AmbrelDocument::gearMenu() {
    auto menu = std::make_shared<platform::Menu>("");
    const auto add = [&](const char* title, const char* action) {
        auto item = platform::MenuItem::create(title);
        item->setAction(action);
        menu->addItem(item);
        return item;
    };
    const auto separator = [&] { menu->addItem(platform::MenuItem::separatorItem()); };
    add("Import File...", "importFile:");
    add("Import File Portion...", "importFilePortion:");
    add("Import Excel File Portion...", "importExcelSheet:");
    add("Import Special...", "importSpecial:");
    separator();
    add("Change to Number Column", "changeToNumberColumn:");
    add("Change to Binary Column", "changeToBinaryColumn:");
    add("Change to Date Column", "changeToDateColumn:");
    add("Change to Text Column", "changeToStringColumn:");
    separator();
    add("Hide Selected Columns", "hideSelectedColumns:");
    add("Show Selected Columns", "showSelectedColumns:");
    separator();
    add("Change empty rows to 0", "changeEmptyTo0:");
    add("Change empty rows to NaN", "changeEmptyToNaN:");
    separator();
    // The one selected column sorts the table, unless it is the row-number column.
    const auto selected = table_->selectedColumnIndexes();
    const auto columns = table_->allColumns();
    if (selected.size() == 1 && selected.front() > 0 && selected.front() < int64_t(columns.size())) {
        gearColumnMenus_ = std::make_unique<KRColumnMenus>(*table_, *columns[size_t(selected.front())]);
        gearColumnMenus_->addSortingShortcuts(*menu);
    } else {
        add("Select a column to sort table", "");
    }
    add("Reverse Row Order", "reverseRowOrder:");
    separator();
    add("First row from titles", "copyTitlesToFirstRow:");
    add("Titles from first row", "moveFirstRowToTitles:");
    add("Use row for titles", "useRowForTitles:")->setEnabled(table_->maximumRowNumberDisplayed() > 0);
    add("Combine columns", "combineSelectedColumns:");
    return menu;
}
