#include "app/Document/AmbrelDocument.h"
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
         "Add a date column.  Uses a format description to recognize calender days like 4/1/07."},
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
