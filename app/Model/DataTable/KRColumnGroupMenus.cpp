/*
 * Builds the menus of a column group and carries out what they choose: pasting and appending
 * columns, linking the group to a data object, and exporting it as one. Menu items are made with
 * an action string and this object as target; choosing one comes back through performAction, which
 * picks the method to run. Edits go through the table or the group, some of them bracketed as an
 * undo stream. File panels finish later, so their callbacks look the group up again before
 * touching it. The data store flag and the package opener are shared by the menus of all groups.
 */
#include "app/Model/DataTable/KRColumnGroupMenus.h"

#include <cmath>
#include <set>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "app/Model/DataTable/KRGroupDataLink.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/DataTable/KRPastedColumns.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/SavePanel.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::Menu;
using platform::MenuItem;

// One flag for the whole program, read whenever a gear menu is built, so a change shows in the
// next menu and not in one already built.
bool includeDataStore = true;
// The opener stays empty until setDataObjectOpener installs one, so callers test it before they
// call it. Calling an empty std::function would throw.
KRColumnGroupMenus::PackageOpener& dataObjectOpener() {
    static KRColumnGroupMenus::PackageOpener opener;
    return opener;
}

// The group's menus again when a panel ends, while the group is still in
// a document's table; none once it went.
std::function<std::unique_ptr<KRColumnGroupMenus>()> laterMenus(KRDataColumnCollapserOpen& group) {
    // A weak pointer lets the pending panel callback wait without keeping the group alive. The
    // static cast below holds because the pointer was taken from a group of exactly that type.
    std::weak_ptr<KRDependencyBase> weak = group.weak_from_this();
    return [weak]() -> std::unique_ptr<KRColumnGroupMenus> {
        auto alive = std::static_pointer_cast<KRDataColumnCollapserOpen>(weak.lock());
        KRDocumentLink* document = alive ? alive->document() : nullptr;
        auto* table = document ? dynamic_cast<DataDocumentTable*>(document->table()) : nullptr;
        // Being alive is not enough: something else may still hold a group that has left the
        // table. The index lookup catches that case, and the caller gets null and does nothing.
        if (!table || table->indexOfColumn(alive.get()) == DataDocumentTable::kNotFound) return nullptr;
        return std::make_unique<KRColumnGroupMenus>(*table, *alive);
    };
}

bool endsWithSeparator(const Menu& menu) {
    return menu.numberOfItems() > 0 && menu.items().back()->isSeparator();
}

// A column of the payload's parallel form: a binary number column (NaN
// rows excluded) or a text column, titled when the payload names it.
DataDocumentTable::ColumnPtr pastedColumn(const KRColumnDescriptionList& list, size_t i, KRDocumentLink* document) {
    const KRColumnDescription d = list.parallelColumn(i);
    DataDocumentTable::ColumnPtr column;
    if (d.binary) {
        const int64_t rows = d.binary->length();
        // The mask has one entry per row and starts at 1 throughout. The loop sets 0 where the
        // value is NaN, so the values 2, NaN, 5 give the mask 1, 0, 1 while the numbers themselves
        // stay as they were.
        auto mask = krcol::makeMask(rows, 1);
        const double* values = krcol::doubles(d.binary);
        for (int64_t r = 0; r < rows; ++r)
            if (std::isnan(values[r])) mask->setValueAtIndex(0, uint64_t(r));
        column = KRDataColumnBinary::createWithNumbersMaskLength(d.binary, mask, rows, document);
    } else {
        // A payload column with neither binary numbers nor strings becomes a text column made from
        // an empty list.
        column = KRDataColumnString::createFromListForDocument(d.strings.value_or(KRColumnDescription::Strings{}),
                                                               document);
    }
    if (column && d.name) column->setName(*d.name);
    return column;
}

}  // namespace

// Both references are kept, not copied, so this object must not outlive the table or the group.
// Code that runs later goes through laterMenus instead of holding on to this object.
KRColumnGroupMenus::KRColumnGroupMenus(DataDocumentTable& table, KRDataColumnCollapserOpen& group)
    : table_(table), group_(group) {}

void KRColumnGroupMenus::setIncludeDataStoreSupport(bool include) { includeDataStore = include; }
bool KRColumnGroupMenus::includeDataStoreSupport() { return includeDataStore; }

// The action string must match a branch of performAction exactly, trailing colon included. A
// string without a branch is ignored silently when the item is chosen.
std::shared_ptr<MenuItem> KRColumnGroupMenus::item(const std::string& title, const std::string& action,
                                                   bool enabled) {
    // A disabled item has no target, so nothing can send its action.
    auto i = MenuItem::createWithAction(title, enabled ? this : nullptr, action);
    i->setEnabled(enabled);
    return i;
}

// A table without a document counts as writable.
bool KRColumnGroupMenus::readOnly() const {
    KRDocumentLink* document = table_.document();
    return document && document->isReadOnly();
}

// ---- menus -----------------------------------------------------------------------------------

std::shared_ptr<Menu> KRColumnGroupMenus::gearMenuFor() {
    auto menu = std::make_shared<Menu>();
    // With automatic enabling off, the enabled state that item() sets is the one that stands.
    menu->setAutoenablesItems(false);
    if (includeDataStore) {
        addDataStoreEntries(*menu);
        menu->addItem(MenuItem::separatorItem());
    }
    addCommonDataGroupEntries(*menu);
    // The common entries end with a separator unless a background or border entry followed it, so
    // this check avoids two separators in a row here.
    if (!endsWithSeparator(*menu)) menu->addItem(MenuItem::separatorItem());
    if (group_.offersNewNote()) menu->addItem(item("Add Note", "addNote:", true));
    menu->addItem(item("Help", "showHelp:", true));
    return menu;
}

void KRColumnGroupMenus::addCommonDataGroupEntries(Menu& menu) {
    auto board = platform::Pasteboard::generalPasteboard();
    // Paste accepts either pasteboard type, but appending rows works only from the table's own
    // column data, which is why the two are tested apart.
    const bool columnData = board->hasPayloadForType(DataDocumentTable::kColumnDataType);
    const bool otherColumns = board->hasPayloadForType(KRPastedColumns::kPasteboardType);
    menu.addItem(MenuItem::separatorItem());
    menu.addItem(item("Paste columns", "pasteDataIntoColumns:", !readOnly() && (columnData || otherColumns)));
    menu.addItem(item("Append rows", "appendDataFromClipboard:", !readOnly() && columnData));
    menu.addItem(item("Copy all columns in group", "copyColumnsInGroupToClipboard:", true));
    auto append = item("Append subgroups", "appendSubgroups:", !readOnly() && contentIsGroupsWithSameStructure());
    if (!append->isEnabled()) append->setToolTip(kAppendSubgroupsToolTip);
    menu.addItem(append);
    const std::vector<AmbrelColumn*> scalable = scalableColumns();
    if (!scalable.empty()) {
        menu.addItem(MenuItem::separatorItem());
        menu.addItem(item("Normalize", "normalizeColumns:", !readOnly()));
    }
    // Scaling needs a second column to scale with, so one scalable column offers only Normalize
    // and two or more also get this submenu.
    if (scalable.size() >= 2) {
        auto scale = MenuItem::create("Scale with column");
        auto sub = std::make_shared<Menu>("Scale with column");
        for (AmbrelColumn* c : scalable) {
            auto entry = item(c->name().value_or(std::string()), "scaleWithColumn:", !readOnly());
            // The item carries the column pointer as an AmbrelColumn*. performAction asks for
            // exactly that type, so storing another pointer type here would make the choice do
            // nothing.
            entry->setRepresentedObject(c);
            sub->addItem(entry);
        }
        scale->setSubmenu(sub);
        menu.addItem(scale);
    }
    menu.addItem(MenuItem::separatorItem());
    // The background entry is offered only for a group that is not itself inside another group,
    // and only when it has a color tile.
    if (!table_.columnInsideAGroup(&group_) && group_.colorTile())
        group_.colorTile()->addToContextMenuWithTitle(menu, "Background");
    if (KRButtonInputController* border = group_.drawBorderButton()) border->addToSubmenu(menu, "Draw Border");
}

// Takes only columns directly in the group, not those of its subgroups. Dates are left out
// although they may count as number columns, and unnamed columns are left out too, since the name
// serves as the title in the scale submenu.
std::vector<AmbrelColumn*> KRColumnGroupMenus::scalableColumns() {
    std::vector<AmbrelColumn*> out;
    for (AmbrelColumn* c : group_.columnsDirectlyInsideThisGroup())
        if (c->collapserType() == 0 && c->isNumberColumn() && !c->isDateColumn() &&
            !c->name().value_or(std::string()).empty())
            out.push_back(c);
    return out;
}

// ---- the pasteboard --------------------------------------------------------------------------

bool KRColumnGroupMenus::pasteDataIntoColumns() {
    // The check is repeated here because the method can be called without going through the menu's
    // disabled item.
    if (readOnly()) return false;
    auto board = platform::Pasteboard::generalPasteboard();
    const int64_t position = group_.endOfGroupContent();
    // The table's own format wins when both are present. Its result is returned as it is, so a
    // failed insertion does not fall back to the other format.
    if (auto payload = board->dataForType(DataDocumentTable::kColumnDataType))
        return table_.insertColumnsFromColumnDataAt(*payload, position);
    auto payload = board->dataForType(KRPastedColumns::kPasteboardType);
    if (!payload) return false;
    std::optional<KRColumnDescriptionList> list = KRPastedColumns::read(*payload);
    if (!list) {
        VQMessageCenter::addMessage("The pasted columns could not be read");
        return false;
    }
    std::vector<DataDocumentTable::ColumnPtr> columns;
    // Columns that could not be made are skipped and the rest are still pasted. The paste fails
    // only when none is left.
    for (size_t i = 0; i < list->columns.size(); ++i)
        if (auto c = pastedColumn(*list, i, table_.document())) columns.push_back(c);
    if (columns.empty()) return false;
    // Editing is ended before the columns are inserted. The insertion and its action name then lie
    // between the start and end of the undo stream, so any return added after the start must still
    // reach the end.
    table_.endEditing();
    group_.startingAnUndoStream();
    table_.insertColumObjectsAtIndex(columns, position);
    table_.setActionName("Paste columns");
    group_.endingAnUndoStream();
    return true;
}

bool KRColumnGroupMenus::appendDataFromClipboard() {
    if (readOnly()) return false;
    auto payload = platform::Pasteboard::generalPasteboard()->dataForType(DataDocumentTable::kColumnDataType);
    if (!payload) return false;
    auto pasted = table_.columnsFromColumnData(*payload);
    if (!pasted || pasted->empty()) return false;
    const std::vector<AmbrelColumn*> targets = group_.columnsInsideThisGroup();
    // The new rows start after the longest modifiable number or text column: lengths 3, 5 and 4
    // give 5, which is the zero-based row just past the last entry. With no such column the start
    // is 0.
    int64_t firstRow = 0;
    for (AmbrelColumn* c : targets)
        if (c->collapserType() == 0 && c->canBeModified() && (c->isNumberColumn() || c->isStringColumn()))
            firstRow = std::max(firstRow, c->howManyEntries());
    // The merge sheet pairs the pasted columns with the group's: at once when
    // they match by position and name, else through the user's connections.
    return table_.askColumnMerge(*pasted, {firstRow}, targets);
}

void KRColumnGroupMenus::copyColumnsInGroupToClipboard() {
    DataDocumentTable::copyColumnsToClipboardWhichRows(group_.columnsInsideThisGroup(), std::nullopt);
}

// ---- actions ---------------------------------------------------------------------------------

void KRColumnGroupMenus::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "pasteDataIntoColumns:") pasteDataIntoColumns();
    else if (action == "appendDataFromClipboard:") appendDataFromClipboard();
    else if (action == "copyColumnsInGroupToClipboard:") copyColumnsInGroupToClipboard();
    else if (action == "appendSubgroups:") appendSubgroups();
    else if (action == "normalizeColumns:") normalizeColumns();
    else if (action == "addNote:") group_.addNote();
    else if (action == "showHelp:") group_.showHelp();
    else if (action == "connectDataObject:") connectDataObject();
    else if (action == "disconnectDataObject:") disconnectDataObject();
    else if (action == "createConnectedColumns:") {
        auto* menuItem = dynamic_cast<MenuItem*>(&sender);
        // The pointer form of any_cast gives null instead of throwing when the item carries
        // something else. An absent list becomes an empty one, which is also what the link panel
        // stores for "Create All Columns".
        const auto* rows = menuItem ? std::any_cast<std::vector<int64_t>>(&menuItem->representedObject()) : nullptr;
        if (auto* link = dynamic_cast<KRGroupDataLink*>(group_.dataLink()))
            link->createConnectedColumns(rows ? *rows : std::vector<int64_t>{});
    } else if (action == "openDataObject:") {
        auto* link = dynamic_cast<KRGroupDataLink*>(group_.dataLink());
        // The link is not null where it is used, because linkedObjectIsOnDisk returns true only
        // when the same cast succeeds.
        if (linkedObjectIsOnDisk() && dataObjectOpener()) dataObjectOpener()(link->connectedToURL());
    } else if (action == "selectDataObject:") selectDataObjectFromPanel();
    else if (action == "showDataObject:") showDataObject();
    else if (action == "saveDataObject:") saveDataObject();
    else if (action == "scaleWithColumn:") {
        auto* menuItem = dynamic_cast<MenuItem*>(&sender);
        // The result points at the pointer stored in the item, hence the extra level of
        // indirection. It is null when the sender is no menu item or carries another type.
        auto* const* divisor = menuItem ? std::any_cast<AmbrelColumn*>(&menuItem->representedObject()) : nullptr;
        if (divisor) scaleWithColumn(*divisor);
    }
}

// ---- data objects ----------------------------------------------------------------------------

void KRColumnGroupMenus::setDataObjectOpener(PackageOpener opener) { dataObjectOpener() = std::move(opener); }

KRDataObjectDocument* KRColumnGroupMenus::openSavedDataObject(const std::string& path) {
    return dataObjectOpener() ? dataObjectOpener()(path) : nullptr;
}

bool KRColumnGroupMenus::openDataObjectAndEditColumnRow(const std::string& column, int64_t row) {
    auto* link = dynamic_cast<KRGroupDataLink*>(group_.dataLink());
    if (!linkedObjectIsOnDisk() || !dataObjectOpener()) return false;
    KRDataObjectDocument* document = dataObjectOpener()(link->connectedToURL());
    // A negative element number is raised to 0, so -1 shows element 0 while 3 stays 3.
    return document && document->displayElementNumberEditColumnRow(std::max<int64_t>(link->elementNumber(), 0),
                                                                  column, row);
}

void KRColumnGroupMenus::addDataStoreEntries(Menu& menu) {
    menu.addItem(item("Export as Data Object", "saveDataObject:", canExportAsDataObject()));
    auto* link = dynamic_cast<KRGroupDataLink*>(group_.dataLink());
    // Connecting is offered at 0 and disconnecting at 1, so at most one of the two is enabled, and
    // any other value disables both. A group without a link also reads as 0, which is why each
    // condition tests the link as well.
    const int64_t made = link ? link->connectionMade() : 0;
    menu.addItem(item("Connect to Data Object", "connectDataObject:", link && made == 0));
    menu.addItem(item("Disconnect", "disconnectDataObject:", link && made == 1));
}

std::shared_ptr<Menu> KRColumnGroupMenus::linkPanelMenu(const std::vector<int64_t>& selectedStructureRows) {
    auto menu = std::make_shared<Menu>();
    menu->setAutoenablesItems(false);
    auto* link = dynamic_cast<KRGroupDataLink*>(group_.dataLink());
    const bool linked = link && link->isLinked();
    const bool onDisk = linkedObjectIsOnDisk();
    menu->addItem(item("Select from disk...", "selectDataObject:", link != nullptr));
    menu->addItem(item("Show Data Object", "showDataObject:", onDisk));
    menu->addItem(item("Open Data Object", "openDataObject:", onDisk && dataObjectOpener() != nullptr));
    // Creating columns needs only a link, while showing and opening also need the object to be on
    // disk. The rows are stored as a vector of int64_t, the type performAction asks for, and an
    // empty selection stands for all columns.
    auto create = item(selectedStructureRows.empty() ? "Create All Columns" : "Create Selected Columns",
                       "createConnectedColumns:", linked);
    create->setRepresentedObject(selectedStructureRows);
    menu->addItem(create);
    menu->addItem(MenuItem::separatorItem());
    if (group_.offersNewNote()) menu->addItem(item("Add Note", "addNote:", true));
    menu->addItem(item("Help", "showHelp:", true));
    return menu;
}

void KRColumnGroupMenus::connectDataObject() { linkTo(1, "Connect to Data Object"); }

void KRColumnGroupMenus::disconnectDataObject() { linkTo(0, "Disconnect"); }

// Kind 1 connects and 0 disconnects. The link is changed before the data sources are updated, so
// that the update works from the new state. Connecting also opens a closed group; disconnecting
// leaves it open or closed as it was.
void KRColumnGroupMenus::linkTo(int64_t kind, const std::string& actionName) {
    auto* link = dynamic_cast<KRGroupDataLink*>(group_.dataLink());
    if (!link) return;
    group_.startingAnUndoStream();
    link->connectToDataType(kind);
    table_.updateDataSources();
    if (kind == 1 && !group_.collapserOpen()) group_.setOpenCollapser(true);
    table_.setActionName(actionName);
    group_.endingAnUndoStream();
}

void KRColumnGroupMenus::selectDataObject(const std::string& path) {
    KRTextInputController* field = group_.urlNameField();
    if (!field || path.empty()) return;
    group_.startingAnUndoStream();
    // The path is entered through the group's own field with undo recording, not set on the link
    // directly.
    field->setStringValueRecordUndo(path, true);
    group_.endingAnUndoStream();
}

void KRColumnGroupMenus::selectDataObjectFromPanel() {
    if (!group_.urlNameField()) return;
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowedFileTypes({"dobject", "dsrealtime"});
    // Packages are folders here.
    panel->setCanChooseDirectories(true);
    KRDocumentLink* document = table_.document();
    // The sheet may end after this object is gone, so the callback captures the lookup from
    // laterMenus and not this. Only the first chosen file is used.
    panel->beginSheetForWindow(document ? document->window() : nullptr,
                               [group = laterMenus(group_)](platform::OpenPanel& chosen, int code) {
                                   if (code != platform::OpenPanel::kOK || chosen.filenames().empty()) return;
                                   if (auto menus = group()) menus->selectDataObject(chosen.filenames().front());
                               });
}

bool KRColumnGroupMenus::linkedObjectIsOnDisk() {
    auto* link = dynamic_cast<KRGroupDataLink*>(group_.dataLink());
    return link && link->isLinked() && link->connectedToURL().rfind("http://", 0) != 0;
}

bool KRColumnGroupMenus::showDataObject() {
    if (!linkedObjectIsOnDisk()) return false;
    return platform::Workspace::revealFile(dynamic_cast<KRGroupDataLink*>(group_.dataLink())->connectedToURL());
}

void KRColumnGroupMenus::saveDataObject() {
    if (!canExportAsDataObject()) return;
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes({"dobject"});
    // A group without a name proposes Data.dobject.
    panel->setNameFieldStringValue(group_.name().value_or("Data") + ".dobject");
    KRDocumentLink* document = table_.document();
    panel->beginSheetForWindow(document ? document->window() : nullptr,
                               [group = laterMenus(group_)](platform::SavePanel& chosen, int code) {
                                   // The panel's code is passed on unchecked, since
                                   // writeDataObjectPanelDidEnd rejects a cancelled panel and an
                                   // empty path itself.
                                   if (auto menus = group()) menus->writeDataObjectPanelDidEnd(code, chosen.filename());
                               });
}

bool KRColumnGroupMenus::writeDataObjectPanelDidEnd(int returnCode, const std::string& path) {
    if (returnCode != platform::SavePanel::kOK || path.empty()) return false;
    std::vector<AmbrelColumn*> inside = group_.columnsInsideThisGroup();
    // The package is opened only after the save has succeeded. Without an opener the save still
    // counts as a success.
    if (!dataStoreSaveColumns(inside, path, false)) return false;
    if (dataObjectOpener()) dataObjectOpener()(path);
    return true;
}

// Asks quietly whether the names would do, for enabling the menu item. Entries with a nonzero
// collapser type are skipped, and names are compared over the whole list: A, B, A fails at the
// third. A group with no columns passes.
bool KRColumnGroupMenus::canExportAsDataObject() {
    std::set<std::string> seen;
    for (AmbrelColumn* c : group_.columnsInsideThisGroup()) {
        if (c->collapserType() != 0) continue;
        const std::string name = c->name().value_or(std::string());
        if (name.empty() || !seen.insert(name).second) return false;
    }
    return true;
}

// Applies the same name rules as canExportAsDataObject but reports what is wrong. A bad name stops
// the export with nullopt, while a column of a kind that cannot be written is reported and left
// out. The result can therefore be an empty list, which is not the same as nullopt.
std::optional<std::vector<AmbrelColumn*>> KRColumnGroupMenus::exportableColumns() {
    std::set<std::string> seen;
    std::vector<AmbrelColumn*> columns;
    for (AmbrelColumn* c : group_.columnsInsideThisGroup()) {
        if (c->collapserType() != 0) continue;
        const std::string name = c->name().value_or(std::string());
        if (name.empty()) {
            VQMessageCenter::addMessage("Column names need to be non-empty.");
            return std::nullopt;
        }
        if (!seen.insert(name).second) {
            VQMessageCenter::addMessage("Column names are repeated.");
            return std::nullopt;
        }
        // This comes after the name checks, so a column that is left out still takes up its name,
        // and a later column with the same name counts as repeated.
        if (KRDataObjectPackage::fileKindFor(*c) == KRDataObjectPackage::FileKind::None) {
            VQMessageCenter::addMessage("Can't export " + c->type());
            continue;
        }
        columns.push_back(c);
    }
    return columns;
}

bool KRColumnGroupMenus::exportAsDataObject(const std::string& path) {
    const std::optional<std::vector<AmbrelColumn*>> columns = exportableColumns();
    // The short circuit matters: nothing is written when the names were rejected, and the opener
    // below runs only on a package that was written.
    if (!columns || !KRDataObjectPackage::write(*columns, path)) return false;
    if (dataObjectOpener()) dataObjectOpener()(path);
    return true;
}
