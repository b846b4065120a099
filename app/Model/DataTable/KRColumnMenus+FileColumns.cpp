// The gear menu of the read-only columns inside a file group: nothing to
// convert or sort, only the map shortcuts, for numbers the mapping
// shortcuts, and the common entries.
#include "app/Model/DataTable/KRColumnMenus.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/UI/Menu.h"

using platform::Menu;
using platform::MenuItem;

std::shared_ptr<Menu> KRColumnMenus::fileColumnGearMenuFor(bool fromGearButton) {
    auto menu = std::make_shared<Menu>();
    addMapColumnShortcuts(*menu);
    if (column_.className() == "KRDataColumnFromFileNumber" && !column_.name().value_or(std::string()).empty()) {
        menu->addItem(MenuItem::separatorItem());
        addMappingShortcuts(*menu);
    }
    addMenuForClientsFromGearButton(*menu, fromGearButton);
    return menu;
}
