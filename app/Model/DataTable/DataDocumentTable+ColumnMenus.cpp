// The menu a column's gear button shows in the column list, built by the
// column's kind when the button is pressed. The linked groups (files,
// databases, JSON tables) and the columns of a JSON table build theirs in
// their own panels.
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRColumnMenus.h"

std::shared_ptr<platform::Menu> DataDocumentTable::gearMenuForColumn(AmbrelColumn& column) {
    if (indexOfColumn(&column) == kNotFound) return nullptr;
    if (column.collapserType() == 1) {
        auto* group = dynamic_cast<KRDataColumnCollapserOpen*>(&column);
        if (!group || column.className() != "KRDataColumnCollapserOpen") return nullptr;
        auto menus = std::make_shared<KRColumnGroupMenus>(*this, *group);
        columnGearTarget_ = menus;
        return menus->gearMenuFor();
    }
    if (column.collapserType() != 0 || column.type().rfind("JSON ", 0) == 0) return nullptr;
    auto menus = std::make_shared<KRColumnMenus>(*this, column);
    columnGearTarget_ = menus;
    // The row numbers are not converted or sorted: they have the common entries alone.
    if (&column == entryAt(0)) {
        auto menu = std::make_shared<platform::Menu>();
        menus->addMenuForClientsFromGearButton(*menu, true);
        return menu;
    }
    return menus->gearMenuFor(true);
}
