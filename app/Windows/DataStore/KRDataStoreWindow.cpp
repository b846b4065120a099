/*
 * Shows the data objects of the store on disk, saves the front table's selected columns there and
 * adds a stored object to that table. objects_ is the shared state: reload() refills it from
 * DSServer, both lists read their rows from it, and a selected row is an index into it. The
 * buttons arrive in performAction(), and their outcome is told through say() or a fresh reload().
 * The front table is asked for anew at each action, so the window holds no table pointer.
 */
#include "app/Windows/DataStore/KRDataStoreWindow.h"

#include <algorithm>
#include <filesystem>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/DataSource/DSStructure.h"
#include "app/Windows/Panels/KRPanelContent.h"

namespace {

using platform::GraphicsRect;

constexpr double kWidth = 640, kHeight = 420;
constexpr double kListWidth = 330;
constexpr double kBottomRoom = 48;  // the buttons along the bottom, and the window's menu bar

// Turns a distance from the top into the view's upward y: 36 from the top with height 20 gives 420
// - 36 - 20 = 364.
GraphicsRect down(double x, double fromTop, double width, double height) {
    return {x, kHeight - fromTop - height, width, height};
}

std::string columnCount(const DSObject& object) {
    const auto& structure = object.structure();
    // An object without a structure counts as "0 columns".
    const int64_t n = structure ? structure->numberOfColumns() : 0;
    return std::to_string(n) + (n == 1 ? " column" : " columns");
}

}  // namespace

// Both folders must be there. The error_code overloads turn a missing or unreadable folder into
// false instead of an exception.
bool KRDataStoreWindow::storeExists() {
    std::error_code error;
    return std::filesystem::is_directory(DSServer::objectsFolder(), error) &&
           std::filesystem::is_directory(DSServer::elementsFolder(), error);
}

void KRDataStoreWindow::show(FrontTable frontTable) {
    frontTable_ = std::move(frontTable);
    // A closed window is built anew, while one still open is reused with its contents reloaded.
    if (!window_ || window_->isClosed()) build();
    // Cleared before reload(), which copies this text into the message label.
    messageText_.clear();
    reload();
    window_->orderFront();
    window_->makeFirstResponder(content_.get());
}

void KRDataStoreWindow::build() {
    makeWindow("Data Store", kWidth, kHeight);

    note_ = KRPanelContent::label("", down(12, 10, kWidth - 24, 20));
    content_->addSubview(note_);
    content_->addSubview(KRPanelContent::label("Data objects", down(12, 36, kListWidth, 20)));
    content_->addSubview(KRPanelContent::label("Columns of the selected object", down(kListWidth + 24, 36, 260, 20)));
    // 420 - 58 - 48 - 60 = 254: the lists end 312 from the top, and the 60 below them hold the
    // message (320 to 340) and the row of buttons (342 to 370), clear of the bottom 48 where Close
    // sits.
    const double listHeight = kHeight - 58 - kBottomRoom - 60;
    list_ = std::make_shared<KRTextRowsView>();
    list_->setFrame(down(12, 58, kListWidth, listHeight));
    list_->setDetailColumn(kListWidth - 90);
    // The rows are made from objects_ when the list asks, so there is no second copy to keep in
    // step.
    list_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (const auto& object : objects_)
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, object->descriptionName(), columnCount(*object)});
        return rows;
    });
    // Only a redraw is asked for: the structure list's row function looks up the selected object
    // itself.
    list_->setSelectionChanged([this](std::optional<int64_t>) { content_->setNeedsDisplay(); });
    structure_ = std::make_shared<KRTextRowsView>();
    structure_->setFrame(down(kListWidth + 24, 58, kWidth - kListWidth - 36, listHeight));
    structure_->setDetailColumn(170);
    structure_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        const std::optional<int64_t> row = list_->selectedRow();
        // objects_ may have shrunk since the row was selected, so the index is checked before use.
        // With no valid row the structure list is empty.
        if (!row || *row >= static_cast<int64_t>(objects_.size())) return rows;
        const auto& structure = objects_[size_t(*row)]->structure();
        // The null check sits in the loop condition, so an object without a structure yields no
        // rows. Every type other than "String" is shown as Numbers.
        for (int64_t i = 0; structure && i < structure->numberOfColumns(); ++i)
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, structure->nameOfColumnNumber(i),
                            structure->typeOfColumnNumber(i) == "String" ? "Text" : "Numbers"});
        return rows;
    });
    content_->addSubview(list_);
    content_->addSubview(structure_);
    message_ = KRPanelContent::label("", down(12, 58 + listHeight + 8, kWidth - 24, 20));
    message_->setTextColor(platform::TextColor::systemRed());
    content_->addSubview(message_);
    save_ = KRPanelContent::button("Save Selected Columns", down(12, 58 + listHeight + 30, 180, 28), this,
                                   "createDataObjectInStore:");
    add_ = KRPanelContent::button("Add to Table", down(200, 58 + listHeight + 30, 120, 28), this, "addDataObject:");
    auto reload = KRPanelContent::button("Reload", down(328, 58 + listHeight + 30, 90, 28), this, "reloadStore:");
    auto closeButton = KRPanelContent::button("Close", down(kWidth - 92, kHeight - 40, 80, 28), this, "closeWindow:");
    for (const auto& button : {save_, add_, reload, closeButton}) {
        controls_.push_back(button);
        content_->addSubview(button);
    }
    content_->keepToTopAbove(kBottomRoom);
}

// Also usable before the window is built: the objects and the note text are worked out first, and
// the controls are touched only if there is a window.
void KRDataStoreWindow::reload() {
    objects_.clear();
    const bool there = storeExists();
    if (there) {
        DSServer& server = DSServer::sharedServer();
        server.readInStorageContent();
        // The server may also know objects that are not kept in the store; those are left out, as
        // are null entries.
        for (const auto& object : server.allDataObjects())
            if (object && object->savedInsideDataStore()) objects_.push_back(object);
        // Stable, so objects of the same name keep the server's order from one reload to the next.
        std::stable_sort(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) {
            return a->descriptionName() < b->descriptionName();
        });
    }
    noteText_ = !there ? "There is no data store: " + DSServer::storeFolder() + " (with Objects and Elements) is missing."
                : objects_.empty() ? "The data store " + DSServer::storeFolder() + " holds no data objects yet."
                                   : "The data store " + DSServer::storeFolder() + " holds " +
                                         std::to_string(objects_.size()) + " data object" +
                                         (objects_.size() == 1 ? "." : "s.");
    if (!window_) return;
    note_->setStringValue(noteText_);
    // Without a store folder, saving and adding are both off; Reload stays on, so a store that
    // turns up later can be found.
    save_->setEnabled(there);
    add_->setEnabled(there);
    // Rows may have moved, so the old selection is not kept: the first object is selected, or none
    // in an empty list.
    list_->selectRow(objects_.empty() ? std::nullopt : std::optional<int64_t>(0));
    message_->setStringValue(messageText_);
    content_->setNeedsDisplay();
}

// The text is kept as well as shown, because reload() writes messageText_ to the label again.
void KRDataStoreWindow::say(const std::string& message) {
    messageText_ = message;
    if (message_) message_->setStringValue(message);
    if (content_) content_->setNeedsDisplay();
}

void KRDataStoreWindow::saveSelection() {
    DataDocumentTable* table = frontTable_ ? frontTable_() : nullptr;
    if (!table) return say("There is no document whose columns could be saved.");
    std::vector<AmbrelColumn*> selected = table->selectedColumns();
    // The row-number column can be part of the selection but is not data to save; with only that
    // column selected, the list becomes empty and the save is refused. The cast gives the pointer
    // the list's element type for the comparison.
    std::erase(selected, static_cast<AmbrelColumn*>(&table->rowNumberColumn()));
    if (selected.empty() || !table->canSaveSelectionInDataObject())
        return say("Select the table columns to save first, each name only once.");
    const std::optional<std::string> place = table->createDataObjectInStore();
    if (!place) return say("The columns could not be saved in the data store.");
    messageText_.clear();
    // The new object enters objects_ only through this reload, so the search by uuid has to follow
    // it. It also replaces the first-row selection reload() has just made.
    reload();
    // The last part of the returned path is compared with the objects' uuids: a path ending in
    // "Objects/A1" looks for "A1". If none matches, the first row stays selected.
    const std::string uuid = std::filesystem::path(*place).filename().string();
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->uuid() == uuid) list_->selectRow(static_cast<int64_t>(i));
}

void KRDataStoreWindow::addToTable() {
    DataDocumentTable* table = frontTable_ ? frontTable_() : nullptr;
    if (!table) return say("There is no document to add the data object to.");
    const std::optional<int64_t> row = list_->selectedRow();
    if (!row || *row >= static_cast<int64_t>(objects_.size())) return say("Select the data object to add first.");
    // The table gets a plain pointer; objects_ keeps its hold on the object during the call.
    if (!table->addDataObject(objects_[size_t(*row)].get()))
        return say("Only data objects of tables can be added to a table.");
    // Success clears a refusal left from an earlier try.
    say("");
}

void KRDataStoreWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "createDataObjectInStore:") {
        saveSelection();
    } else if (action == "addDataObject:") {
        addToTable();
    } else if (action == "reloadStore:") {
        messageText_.clear();
        reload();
    } else if (action == "closeWindow:") {
        close();
        // Returns at once, since the window just closed should not be given the focus below.
        return;
    }
    // After the other actions the focus goes back from the button to the content view.
    if (window_) window_->makeFirstResponder(content_.get());
}
