#pragma once
// The menus of one column of a table as data: the sorting submenus, the
// derived-column shortcuts ("Expression shortcuts", "Map"), the common tail
// of every gear and context menu (suppliers, clients, lock, note or hide,
// help) and the number column's gear and context menu. Each item that can
// act targets this object, which performs the action on the column and
// the table; an item that cannot act has no target and is disabled.
//
// Menus are built anew each time; the object must outlive the menus it
// built. Main thread only.
#include <memory>
#include <string>

#include "platform/UI/Menu.h"

class AmbrelColumn;
class DataDocumentTable;

class KRColumnMenus : public platform::ControlTarget {
public:
    KRColumnMenus(DataDocumentTable& table, AmbrelColumn& column);

    // "Sort (Increasing)" and "Sort (Decreasing)" with their submenus.
    void addSortingShortcuts(platform::Menu& menu);
    // "Expression shortcuts" and "Number from column", for number columns only.
    void addMappingShortcuts(platform::Menu& menu);
    // "Map" with the columns this one can be mapped to, when there are any.
    void addMapColumnShortcuts(platform::Menu& menu);
    // Suppliers, clients, lock, note (gear button) or hide (context menu), help.
    void addMenuForClientsFromGearButton(platform::Menu& menu, bool fromGearButton);
    // A number column's menu: for the gear button, or (false) the context menu,
    // which adds the items on the table's selected rows.
    std::shared_ptr<platform::Menu> gearMenuFor(bool fromGearButton);

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    std::shared_ptr<platform::MenuItem> item(const std::string& title, const std::string& action, bool enabled,
                                             int tag = 0);
    void addSortingSubmenu(platform::Menu& menu, bool increasing);
    void addSelectedRowItems(platform::Menu& menu);
    bool sortRows(const std::string& action, int tag);
    void setSelectedRows(const std::string& action, int tag);
    void setConvertUnits(bool on);

    DataDocumentTable& table_;
    AmbrelColumn& column_;
};
