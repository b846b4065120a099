#pragma once
// The actions of a column group on all its columns, and its gear menu as
// data: pasting columns into the group ("AmbrelData" copies, or the
// "QXDataColumns" form of other programs), appending pasted rows, copying
// the group's columns, combining subgroups of one structure into one group
// with a "Name" column, and normalising or scaling the number columns into
// a new subgroup. Each change is one undo step of the document.
//
// Menus are built anew each time; the object must outlive the menus it
// built. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Menu.h"

class AmbrelColumn;
class DataDocumentTable;
class KRDataColumnCollapserOpen;
class KRDataObjectDocument;

class KRColumnGroupMenus : public platform::ControlTarget {
public:
    static constexpr const char* kAppendSubgroupsToolTip =
        "If you have two or more groups in this group that have the same structure you can use this action to "
        "append them";

    KRColumnGroupMenus(DataDocumentTable& table, KRDataColumnCollapserOpen& group);

    // Whether the menus carry the data-object entries (export, connect).
    static void setIncludeDataStoreSupport(bool include);
    static bool includeDataStoreSupport();

    // The group's gear menu: the data-object entries, the common entries,
    // the note and "Help".
    std::shared_ptr<platform::Menu> gearMenuFor();
    void addCommonDataGroupEntries(platform::Menu& menu);

    // The pasteboard's columns as the group's last members; false (nothing
    // changed) when it holds nothing usable or the document is read-only.
    bool pasteDataIntoColumns();
    // The pasted columns' rows below the longest editable member, through
    // the table's column-merge sheet (merged at once when the columns match
    // the members by position and name, else the sheet is left open).
    bool appendDataFromClipboard();
    void copyColumnsInGroupToClipboard();

    // Whether the group holds two or more subgroups of one structure.
    bool contentIsGroupsWithSameStructure();
    // The subgroups combined into a new group right after this one; false
    // (nothing made) when the structure test fails.
    bool appendSubgroups();
    // The number columns scaled to [0,1] (or divided by `divisor`) as
    // expression columns in a new last subgroup.
    bool normalizeColumns();
    bool scaleWithColumn(AmbrelColumn* divisor);
    // Direct members that are named number columns, not dates.
    std::vector<AmbrelColumn*> scalableColumns();

    // ---- data objects ----
    // Whether every ordinary column strictly inside the group has a name of its own.
    bool canExportAsDataObject();
    // The columns strictly inside the group written as a ".dobject" package
    // at the path; on success the package is handed to the opener. False,
    // with the message that says why, when a name is missing or repeated or
    // the package could not be written (nothing is opened then).
    bool exportAsDataObject(const std::string& path);
    // The same columns as a new object of the local data store, through the
    // store's own classes; its "dstore://" link, or none when a name is
    // missing or repeated or the object could not be saved (reported).
    std::optional<std::string> exportIntoDataStore();
    // The columns (group markers skipped) as a one-element object saved as
    // the folder `path`, inside the store (its UUID the path's last
    // component) or elsewhere (a fresh UUID). Texts for columns that give
    // packed text, numbers cut to the row count for number columns; another
    // kind is reported ("Can't export %@") and left out. False when a name is
    // missing or repeated, no element can be made or saving failed.
    static bool dataStoreSaveColumns(const std::vector<AmbrelColumn*>& columns, const std::string& path,
                                     bool insideDataStore);
    // "Export as Data Object": a save panel for a ".dobject" package as a
    // sheet on the document's window; confirmed, the columns strictly inside
    // the group (nested markers skipped) are saved there through the data
    // store's classes and the package is opened. Nothing without exportable names.
    void saveDataObject();
    // The save panel's end: false when cancelled or nothing was written.
    bool writeDataObjectPanelDidEnd(int returnCode, const std::string& path);
    // Opens a data-object package as a document and shows it; the document,
    // or none (reported) when it could not be opened.
    using PackageOpener = std::function<KRDataObjectDocument*(const std::string& path)>;
    static void setDataObjectOpener(PackageOpener opener);
    // The package opened through that opener; none without one.
    static KRDataObjectDocument* openSavedDataObject(const std::string& path);
    // The linked object opened as a document showing the element the
    // Sequence chooses, editing the cell of the element column `column` at
    // `row`: what a data-object column asks on a double click. False when
    // nothing is linked on disk or the object could not be opened.
    bool openDataObjectAndEditColumnRow(const std::string& column, int64_t row);
    // The menu of the link panel's gear button: choose a package, open it,
    // make its columns (the structure table's selected rows, or all).
    std::shared_ptr<platform::Menu> linkPanelMenu(const std::vector<int64_t>& selectedStructureRows);
    // The group linked (opened when closed) or unlinked, with undo.
    void connectDataObject();
    void disconnectDataObject();
    // The package at the path becomes the URL Name, with undo.
    void selectDataObject(const std::string& path);
    // "Select from disk...": an open panel for one "dobject" or "dsrealtime"
    // package as a sheet on the document's window; the chosen one is selected.
    void selectDataObjectFromPanel();
    // Whether the linked object is a file (not online): what "Show Data
    // Object" and "Open Data Object" need.
    bool linkedObjectIsOnDisk();
    // The linked object's file shown in the file manager; false when there
    // is none on disk or the file manager did not take it.
    bool showDataObject();

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void addDataStoreEntries(platform::Menu& menu);
    // The named columns strictly inside the group that a package can hold;
    // none, with the message, when a name is missing or repeated.
    std::optional<std::vector<AmbrelColumn*>> exportableColumns();
    void linkTo(int64_t kind, const std::string& actionName);
    std::shared_ptr<platform::MenuItem> item(const std::string& title, const std::string& action, bool enabled);
    bool readOnly() const;
    bool insertScaledGroup(const std::string& title, AmbrelColumn* divisor);

    DataDocumentTable& table_;
    KRDataColumnCollapserOpen& group_;
};
