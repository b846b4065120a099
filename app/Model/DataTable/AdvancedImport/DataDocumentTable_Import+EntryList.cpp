// The Import Special sheet's entry list as a draggable list of rows: the
// controller is the list's owner. The entries stay the controller's (the
// preview and the import read them); the rows follow them at the end of
// every undo stream, and what the list changes itself (a drag of rows, a
// removal with the delete key, the undo of either) comes back into them.
#include <algorithm>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryRow.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using ListRow = DataDocumentTable_ImportEntryRow;

// The pointer is borrowed from the row, so it is good only while the row keeps its item. A null
// entry, or one that is not a row of this kind, gives null; a later dynamic_cast of that null
// gives null again, so callers need no test of their own.
const DataDocumentTable_ImportItem* itemOfRow(const VQEntryPtr& entry) {
    const auto* row = dynamic_cast<const ListRow*>(entry.get());
    return row ? row->item().get() : nullptr;
}

// A null item counts as no section block, since each cast of a null pointer fails.
bool isSectionBlock(const DataDocumentTable_ImportItem* item) {
    return dynamic_cast<const DataDocumentTable_Header_UIBlock*>(item) ||
           dynamic_cast<const DataDocumentTable_Terminate_UIBlock*>(item) ||
           dynamic_cast<const DataDocumentTable_SubHeader_UIBlock*>(item) ||
           dynamic_cast<const DataDocumentTable_Record_UIBlock*>(item) ||
           dynamic_cast<const DataDocumentTable_Mask_UIBlock*>(item);
}

}  // namespace

VQDraggableViewsController& DataDocumentTable_Import::entryList() { return *entryList_; }

// Rows are matched by the identity of their item, not by name or position, so the answer stays
// right after a drag. Null means that no row shows the item, and a caller has to test for it.
std::shared_ptr<DataDocumentTable_ImportEntryRow> DataDocumentTable_Import::rowFor(const DataDocumentTable_ImportItem* item) {
    for (const auto& row : rows_)
        if (row->item().get() == item) return row;
    return nullptr;
}

// The sign is tested before the cast to size_t: with three rows, 0 to 2 give a row, while -1 and 3
// give null.
std::shared_ptr<DataDocumentTable_ImportEntryRow> DataDocumentTable_Import::rowAtPosition(int64_t position) {
    return position >= 0 && position < int64_t(rows_.size()) ? rows_[size_t(position)] : nullptr;
}

// The way from the entries to the list; takeEntriesFromList is the opposite way. Afterwards rows_
// has one row per entry in the order of entries_, so a position means the same in both.
void DataDocumentTable_Import::showEntriesInList() {
    std::vector<std::shared_ptr<ListRow>> rows;
    rows.reserve(entries_.size());
    for (const auto& item : entries_) {
        // A row that already shows the entry is used again and keeps its state. With entries A, B,
        // C and rows for A, C and D, only B gets a new row, and D's row drops out of rows_.
        auto kept = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row->item() == item; });
        rows.push_back(kept != rows_.end() ? *kept : std::make_shared<ListRow>(*this, item));
    }
    rows_ = std::move(rows);
    entryList_->showEntriesKeptByOwner(std::vector<VQEntryPtr>(rows_.begin(), rows_.end()));
    // After an undo, a drop or a change of the value entries the masks list.
    for (const auto& row : rows_) row->showSettings();
    // Rows may have come, gone or changed places, so the tab order has to be chained anew.
    recalculateEntryKeyLoop();
}

// Collects the text fields of the rows from top to bottom and links them into a ring, so it has to
// run again after each change of rows_.
void DataDocumentTable_Import::recalculateEntryKeyLoop() {
    std::vector<std::shared_ptr<platform::TextField>> fields;
    for (const auto& row : rows_)
        for (auto& field : row->keyLoopFields()) fields.push_back(std::move(field));
    // Three fields are linked 0 to 1, 1 to 2 and 2 back to 0; a single field is linked to itself.
    // Without fields the body does not run, so the remainder is not taken by zero.
    for (size_t k = 0; k < fields.size(); ++k) fields[k]->setNextKeyView(fields[(k + 1) % fields.size()]);
    if (sheet_) sheet_->recalculateKeyViewLoop();
}

void DataDocumentTable_Import::takeEntriesFromList() {
    // A mask stores its column as an index into this list, so the old list has to be read before
    // entries_ is replaced; later the index could not be traced back to its entry.
    const auto columnsBefore = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
    DataDocumentTable_ImportSections::Items items;
    std::vector<std::shared_ptr<ListRow>> rows;
    // Item and row are appended together, so entries_ and rows_ keep matching positions. A list
    // entry of another type is left out of both.
    for (const auto& entry : entryList_->controllers())
        if (auto row = std::dynamic_pointer_cast<ListRow>(entry)) {
            items.push_back(row->item());
            rows.push_back(std::move(row));
        }
    entries_ = std::move(items);
    rows_ = std::move(rows);
    // The masks' choice follows its entry; a choice whose entry went is cleared.
    const auto columnsAfter = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
    for (const auto& item : entries_) {
        auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(item.get());
        // An item that is no mask gets -1, so the range test below skips it together with the
        // masks that have no valid choice.
        const int k = mask ? mask->whichColumnNumberSelected() : -1;
        if (k < 0 || size_t(k) >= columnsBefore.size()) continue;
        // With columns A, B, C a mask on C holds 2; once C is dragged to the front the search
        // gives 0 and the mask is set to 0. If C was removed, j equals the size of the new list
        // and the mask gets kNoColumn.
        const auto j = std::find(columnsAfter.begin(), columnsAfter.end(), columnsBefore[size_t(k)]) - columnsAfter.begin();
        const int chosen = size_t(j) < columnsAfter.size() ? int(j) : DataDocumentTable_ImportMask::kNoColumn;
        if (chosen != k) mask->setSelectedColumn(chosen);
    }
}

// Runs what undoForDragControllerActionArgument put into the undo record. If the list reports that
// the action failed, a message is added, and the rows are still brought in line with entries_.
void DataDocumentTable_Import::performActionOnCommandList(const std::string& action, const VQListUndoArgument& argument) {
    if (!entryList().performListAction(action, argument)) VQMessageCenter::addMessage("");
    // The masks' column menus show where their columns went.
    showEntriesInList();
}

// ---- the list's questions ----------------------------------------------------------------------------

bool DataDocumentTable_Import::answersListOperation(VQListDelegateOperation operation) const {
    using Op = VQListDelegateOperation;
    // A delegate method added to this class needs its operation listed here too, because whatever
    // is not named answers false.
    switch (operation) {
        case Op::EntriesWereAddedCreated:
        case Op::ReplacedEntry:
        case Op::EntriesWereRemoved:
        case Op::EntriesMoved:
        case Op::ControllerRemoveController:
        case Op::CanRemove:
        case Op::UndoForDragController:
        case Op::UndoManager:
        case Op::UserActionStarted:
        case Op::UserActionEnded:
        case Op::CanSelectEntry:
        case Op::DragTypes:
        case Op::RestrictDragRangeControllers: return true;
        default: return false;
    }
}

VQEntryPtr DataDocumentTable_Import::controllerForPropertyList(VQDraggableViewsController&,
                                                               const VQEntryDescription& description) {
    // The entry is rebuilt from its property list; if the registry has none to give, there is no
    // row either. The new row is not put into rows_ here: takeEntriesFromList picks it up when the
    // list reports the addition.
    auto item = DataDocumentTable_ImportItemRegistry::shared().controllerFromPropertyList(description.plist);
    if (!item) return nullptr;
    auto row = std::make_shared<ListRow>(*this, std::move(item));
    return row;
}

void DataDocumentTable_Import::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    // The row goes with its view; its entry is kept by the list's undo record as a property list.
    if (entry) entry->clearView();
}

std::optional<std::vector<std::string>> DataDocumentTable_Import::dragTypesForControllers(
    VQDraggableViewsController&, const std::vector<VQEntryPtr>& entries) {
    // The drag type is decided by positions in entries_, so the dragged rows are translated first.
    // One row whose entry is not found there rules out the whole drag.
    std::vector<int64_t> positions;
    for (const auto& entry : entries) {
        const auto* item = itemOfRow(entry);
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == item; });
        if (it == entries_.end()) return std::nullopt;
        positions.push_back(int64_t(it - entries_.begin()));
    }
    const auto type = dragTypeFor(positions);
    if (!type) return std::nullopt;
    return std::vector<std::string>{*type};
}

VQIndexRange DataDocumentTable_Import::restrictDragRangeControllers(VQDraggableViewsController&,
                                                                    const std::vector<VQEntryPtr>& entries) {
    if (entries.empty()) return {0, 0};
    // The last of the dragged entries alone decides the range. {0, 0} comes back when nothing is
    // dragged, when that entry is not in entries_, or when restrictDragRange gives no range.
    const auto* last = itemOfRow(entries.back());
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == last; });
    if (it == entries_.end()) return {0, 0};
    const auto range = restrictDragRange({int64_t(it - entries_.begin())});
    return range ? VQIndexRange{range->first, range->second} : VQIndexRange{0, 0};
}

bool DataDocumentTable_Import::controllerCanSelectEntry(VQDraggableViewsController&, const VQEntryPtr& entry) {
    return !isSectionBlock(itemOfRow(entry));
}

bool DataDocumentTable_Import::canRemoveFromController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    const auto* item = itemOfRow(entry);
    // Narrower than isSectionBlock: terminate and mask blocks cannot be selected but may be
    // removed, while header, sub-header and record blocks do neither.
    return !(dynamic_cast<const DataDocumentTable_Header_UIBlock*>(item) ||
             dynamic_cast<const DataDocumentTable_SubHeader_UIBlock*>(item) ||
             dynamic_cast<const DataDocumentTable_Record_UIBlock*>(item));
}

bool DataDocumentTable_Import::controllerRemoveController(VQDraggableViewsController&, const VQEntryPtr& entry) {
    // The delete key takes the way of the controller's own removal, so that
    // the masks that read a removed column come back with it on undo.
    const auto* item = itemOfRow(entry);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == item; });
    if (it != entries_.end()) removeEntryAt(int64_t(it - entries_.begin()));
    // True is returned even if the entry was not found and nothing was removed.
    return true;
}

void DataDocumentTable_Import::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    // The handlers for removed, added, replaced and moved entries share this order: entries_ is
    // brought up to date first, so that listChanged and needParsing run on the new entries.
    takeEntriesFromList();
    listChanged();
    needParsing();
}

void DataDocumentTable_Import::entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                                 VQDraggableViewsController&, bool) {
    if (entries.empty()) return;
    takeEntriesFromList();
    listChanged();
    needParsing();
}

void DataDocumentTable_Import::replacedEntryWithEntryInsideController(const VQEntryPtr&, const VQEntryPtr&,
                                                                      VQDraggableViewsController&) {
    takeEntriesFromList();
    listChanged();
    needParsing();
}

void DataDocumentTable_Import::entriesMoved(VQDraggableViewsController&) {
    takeEntriesFromList();
    listChanged();
    needParsing();
}

void DataDocumentTable_Import::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                                   const VQListUndoArgument& argument) {
    // Action and argument are copied into the record, because it runs after this call has
    // returned. The controller is held as a plain pointer, so the record must not outlive it.
    undoManager_.registerUndo([this, action, argument]() { performActionOnCommandList(action, argument); });
}

// Start and end have to come in pairs around a user action; the undo records made in between
// belong to that one stream.
void DataDocumentTable_Import::userActionStartedForDragController(VQDraggableViewsController&) { startingAnUndoStream(); }

void DataDocumentTable_Import::userActionEndedForDragController(VQDraggableViewsController&) { endingAnUndoStream(); }
