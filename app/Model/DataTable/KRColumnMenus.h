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
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Menu.h"

class AmbrelColumn;
class DataDocumentTable;
class KRDataColumnBinary;

class KRColumnMenus : public platform::ControlTarget {
public:
    KRColumnMenus(DataDocumentTable& table, AmbrelColumn& column);

    // "Sort (Increasing)" and "Sort (Decreasing)" with their submenus.
    void addSortingShortcuts(platform::Menu& menu);
    // "Expression shortcuts" and "Number from column", for number columns only.
    void addMappingShortcuts(platform::Menu& menu);
    // A parameter with the column's statistic of that code ("sum x" for 1,
    // ...), made by the document; a beep in a read-only document.
    bool createValueFromColumn(int code);
    // The current graph's x or y axis of that number labelled by this column
    // (set) or back to automatic ticks; nothing in a read-only document.
    bool setCategory(bool set, bool xAxis, int axisNumber);
    // "Map" with the columns this one can be mapped to, when there are any.
    void addMapColumnShortcuts(platform::Menu& menu);
    // Suppliers, clients, lock, note (gear button) or hide (context menu), help.
    void addMenuForClientsFromGearButton(platform::Menu& menu, bool fromGearButton);
    // The column's menu by its kind (number or text column): for the gear
    // button, or (false) the context menu, which adds the items on the
    // table's selected rows.
    std::shared_ptr<platform::Menu> gearMenuFor(bool fromGearButton);
    // The column's own menu where no gear button is pressed (a click on its title).
    std::shared_ptr<platform::Menu> contextMenuForColumn() { return gearMenuFor(false); }

    // ---- date columns ----
    // "Mapping shortcuts": expression columns of the dates (time zone,
    // differences in hours and days, hour, minute, before noon).
    void addDateShortcuts(platform::Menu& menu);
    // The texts rewritten in the expression language's date form, "Date
    // Type" 7; one undo step. A locked column is refused with "Locked".
    void convertToMBFormatColumn();

    // ---- text columns ----
    // "Sort by last word", "Natural Sort" and, for a column whose texts map
    // to numbers, "Sort by Mapped Value", after the base's sorting items.
    void addTextSortingShortcuts(platform::Menu& menu);
    // The unique texts on the pasteboard, one per line and as a text column.
    void copyUniqueStrings();

    // ---- the settings view's buttons ----
    // A new column of the kind the tag names (1 number, 2 text, 3 date,
    // 4 binary, 5 expression, 6 text expression, 7 text block, 8 divider)
    // right after this column (inside an open group, after a closed one);
    // one undo step. None for another tag.
    std::shared_ptr<AmbrelColumn> addColumnAfterThisOne(int tag);
    // A new group holding this column (or this whole group); one undo step.
    void addGroupAfterThisOne();
    // The grid selects this column alone.
    void selectThisColumnInTable();

    // ---- row actions ----
    // The menu of a click in a grid row: copy the cell, use the row for
    // titles, add or delete rows (this column, shown, all, enclosing groups),
    // and for stored kinds the column and selection sections. None when the
    // grid row maps to no data row, or when it would be empty.
    std::shared_ptr<platform::Menu> contextMenuForColumnClickInRow(int64_t gridRow);
    // "Fill empty rows with previous non-empty row", for a column that can change.
    std::vector<std::shared_ptr<platform::MenuItem>> additionalMenuEntriesForContextMenuAllColumn();
    enum class RowScope { Column, Displayed, All, ParentGroup };
    // One empty row at each target row (the selection, else the clicked row;
    // for a group, tag = row * 500 + levels up), or the target rows deleted,
    // in the scope's columns; locked columns are left alone. One undo step.
    bool changeRows(bool insert, RowScope scope, int tag);
    // Every cell equal to the row's text emptied; one undo step.
    void removeEntryFromColumn(int64_t row);
    void selectRowsThatEqualString(int64_t row);
    void selectEmptyRows();
    // The rows whose mask is 0; the selection stays when there are none.
    void selectInvalidRows();
    // Empty shown rows take the last non-empty text above them; one undo step.
    void fillWithNonEmptyRows();
    static void copyThisEntry(const std::string& text);
    // Pre-release builds offer turning a number column's unit conversion on
    // and off in its gear menu; the application says which build it is.
    static void setPreReleaseBuild(bool preRelease);
    static bool preReleaseBuild();

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    bool documentIsReadOnly() const;
    std::vector<int64_t> targetRows(int64_t clickedRow);
    std::optional<std::vector<int64_t>> rowActionColumns(RowScope scope, int level);
    void selectFoundRows(const std::vector<int64_t>& rows, bool onlyWhenFound);
    void addRowSubmenu(platform::Menu& menu, bool insert, const std::string& label, int64_t row);
    bool performRowAction(const std::string& action, platform::ActionSender& sender);
    std::shared_ptr<platform::Menu> numberGearMenuFor(bool fromGearButton);
    std::shared_ptr<platform::Menu> textGearMenuFor(bool fromGearButton);
    std::shared_ptr<platform::Menu> dateGearMenuFor(bool fromGearButton);
    bool performDateAction(const std::string& action, platform::ActionSender& sender);
    // Data-store columns: conversions, the date formats a text column found, mapping and clients.
    std::shared_ptr<platform::Menu> dataObjectTextGearMenuFor(bool fromGearButton);
    std::shared_ptr<platform::Menu> dataObjectNumberGearMenuFor(bool fromGearButton);
    // A column of a file group: the map shortcuts, for numbers the mapping
    // shortcuts, and the common entries.
    std::shared_ptr<platform::Menu> fileColumnGearMenuFor(bool fromGearButton);
    bool performDataObjectAction(const std::string& action, platform::ActionSender& sender);
    // The group items of a text sort: one per enclosing group (or a disabled one).
    void addGroupItems(platform::Menu& menu, const std::string& action);
    // A submenu of the shown columns, the groups and all columns of one text sort.
    std::shared_ptr<platform::MenuItem> textSortEntry(const std::string& title, const std::string& kind,
                                                      bool withThisColumnOnly);
    bool sortText(const std::string& action, int tag);
    void setSelectedTexts(const std::string& text, const std::string& actionName);
    bool performTextAction(const std::string& action, platform::ActionSender& sender);
    std::shared_ptr<platform::MenuItem> item(const std::string& title, const std::string& action, bool enabled,
                                             int tag = 0);
    void addSortingSubmenu(platform::Menu& menu, bool increasing);
    void addSelectedRowItems(platform::Menu& menu);
    bool sortRows(const std::string& action, int tag);
    // Which columns a sort moves: this column only, the shown columns, all
    // columns, or the group `tag` levels up (none, with a message, when the
    // column has no such group).
    enum class SortScope { ThisOnly, Displayed, All, Group };
    std::optional<std::vector<int64_t>> sortPositions(SortScope scope, int tag);
    void setSelectedRows(const std::string& action, int tag);
    void setSelectedBinaryRows(KRDataColumnBinary& column, double value);
    void setConvertUnits(bool on);

    DataDocumentTable& table_;
    AmbrelColumn& column_;
};
