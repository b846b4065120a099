// The gear menus of the columns bound to a data-store element: their
// conversions into stored columns, the date formats a text column found for
// its texts, and the common mapping and client items.
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"

using platform::Menu;
using platform::MenuItem;

std::shared_ptr<Menu> KRColumnMenus::dataObjectTextGearMenuFor(bool fromGearButton) {
    auto* column = dynamic_cast<KRDataColumnDataObjectString*>(&column_);
    auto menu = std::make_shared<Menu>();
    menu->addItem(item("Convert to Number column", "convertToNumberColumn:", true));
    menu->addItem(item("Convert to Text column", "convertToStringColumn:", true));
    menu->addItem(item("Convert to Date column", "convertToDateColumn:", true));
    menu->addItem(MenuItem::separatorItem());
    const KRDataColumnDataObjectString::FoundFormats found =
        column ? column->searchDateFormats() : KRDataColumnDataObjectString::FoundFormats{true, {}};
    if (found.noEntries) {
        menu->addItem(item("No entries in column", "", false));
        // Returning here also leaves out the mapping shortcuts and the client items.
        return menu;
    }
    if (column->isDateColumn()) {
        if (found.titles.empty()) menu->addItem(item("Nothing works", "", false));
        // Each item carries its index in `found.titles` as its tag, so the third title found has
        // tag 2. performDataObjectAction hands that number back to the column, so the order here
        // must stay the column's own.
        for (size_t i = 0; i < found.titles.size(); ++i)
            menu->addItem(item(found.titles[i], "selectFormatThatWasFound:", true, int(i)));
    }
    if (!column_.name().value_or(std::string()).empty()) {
        menu->addItem(MenuItem::separatorItem());
        addMappingShortcuts(*menu);
    }
    addMenuForClientsFromGearButton(*menu, fromGearButton);
    return menu;
}

std::shared_ptr<Menu> KRColumnMenus::dataObjectNumberGearMenuFor(bool fromGearButton) {
    auto menu = std::make_shared<Menu>();
    menu->addItem(item("Convert to Binary column", "convertToBinaryColumn:", true));
    menu->addItem(MenuItem::separatorItem());
    // A column with no name gets no mapping shortcuts; the separator above stands either way.
    if (!column_.name().value_or(std::string()).empty()) addMappingShortcuts(*menu);
    addMenuForClientsFromGearButton(*menu, fromGearButton);
    return menu;
}

bool KRColumnMenus::performDataObjectAction(const std::string& action, platform::ActionSender& sender) {
    auto* column = dynamic_cast<KRDataColumnDataObjectString*>(&column_);
    // False means the action was not handled here, which includes the "Convert to" actions of both
    // menus.
    if (!column || action != "selectFormatThatWasFound:") return false;
    // In a read-only document the choice changes nothing but still counts as handled.
    if (!documentIsReadOnly()) column->selectFormatThatWasFound(sender.tag());
    return true;
}
