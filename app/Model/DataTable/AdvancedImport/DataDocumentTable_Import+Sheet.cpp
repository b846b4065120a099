// The Import Special sheet's own controls: the file pop-up, the two gear
// menus, the overwrite boxes, adding files through an open panel, Cancel
// and Help. The actions of menu items come back through performAction.
#include <algorithm>
#include <filesystem>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetOutputTable.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetTextView.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQHelpSite.h"

namespace {

// The action string is what performAction later compares, so a new item needs a branch there or in
// controlAction to have an effect.
std::shared_ptr<platform::MenuItem> itemFor(const std::string& title, platform::ControlTarget* target,
                                            const std::string& action) {
    auto item = platform::MenuItem::createWithAction(title, target, action);
    item->setKeyEquivalent("");
    return item;
}

// One shower serves all controllers. As a static inside a function it is made at the first call,
// so setSheetShower works even during the start-up of other static objects.
DataDocumentTable_Import::SheetShower& sheetShower() {
    static DataDocumentTable_Import::SheetShower shower;
    return shower;
}

}  // namespace

void DataDocumentTable_Import::setSheetShower(SheetShower shower) { sheetShower() = std::move(shower); }

void DataDocumentTable_Import::tellSheetShower(bool shown) {
    // Without a shower set, opening and closing the sheet is simply not reported. The controller
    // is passed along because the shower is shared.
    if (sheetShower()) sheetShower()(*this, shown);
}

// A closed window is not shown again: a new one takes over its frame and its content view, so the
// views and what they display carry on. The returned reference is to sheet_ itself and follows a
// later replacement.
const std::shared_ptr<KRDocumentTableSheetWindow>& DataDocumentTable_Import::sheetWindowForShowing() {
    loadSheetViews();
    if (sheet_->isClosed()) {
        auto again = std::make_shared<KRDocumentTableSheetWindow>(*this);
        again->setFrame(sheet_->frame());
        // Held here by a shared pointer so that the content survives being taken out of the old
        // window; it is detached there before the new window receives it.
        std::shared_ptr<platform::View> content = sheet_->contentView();
        sheet_->setContentView(nullptr);
        again->setContentView(content);
        sheet_ = again;
    }
    return sheet_;
}

void DataDocumentTable_Import::showRefusal(const std::string& message) {
    controls_.messageField->setStringValue(message);
    controls_.messageField->setNeedsDisplay();
}

void DataDocumentTable_Import::loadSheetViews() {
    // The window doubles as the mark that the views exist, so a second call changes nothing. Until
    // then overlayView_ and columnOutput_ can be null, and the methods that update them test for
    // that.
    if (sheet_) return;
    // The "Import Special Sheet" layout: the window, the text view over the
    // file's first lines, the preview table and the converter table.
    sheet_ = std::make_shared<KRDocumentTableSheetWindow>(*this);
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, 900, 640});
    sheet_->setFrame({0, 0, 900, 640});
    sheet_->setContentView(content);
    overlayView_ = std::make_shared<KRDocumentTableSheetTextView>();
    overlayView_->setFrame({280, 380, 600, 240});
    columnOutput_ = std::make_shared<KRDocumentTableSheetOutputTable>(*this);
    columnOutput_->setFrame({280, 60, 600, 300});
    columnOutput_->setDoubleAction("doubleClickedOnOutputTable:");
    converterList_ = std::make_shared<KRDocumentTableSheetConvertersTable>(*this);
    converterList_->setFrame({20, 60, 240, 560});
    content->addSubview(overlayView_);
    content->addSubview(columnOutput_);
    content->addSubview(converterList_);
    // The entry list on the right: one draggable row per entry of the converter.
    sheet_->setFrame({0, 0, 1440, 900});
    content->setFrame({0, 0, 1440, 900});
    auto scroll = std::make_shared<platform::ScrollView>();
    scroll->setFrame({900, 20, 520, 860});
    scroll->setContentSize(520, 860);
    content->addSubview(scroll);
    entryViewList_ = std::make_shared<VQViewList>();
    entryViewList_->setSpaceBetweenViews(2);
    scroll->setDocumentView(entryViewList_);
    // The list is connected to its view before the rows are handed over, and the reset comes last,
    // when there are rows to lay out.
    entryList_->connectViewList(entryViewList_);
    showEntriesInList();
    entryList_->forceViewReset();
}

void DataDocumentTable_Import::showPreviewInViews() {
    // The preview can be computed before the sheet's views are loaded, so the text view and the
    // table are each tested.
    if (overlayView_) {
        overlayView_->setText(preview_.totalText, preview_.whereALineStarts);
        overlayView_->setNeedsDisplay();
    }
    if (!columnOutput_) return;
    std::vector<std::string> identifiers{"#"};
    for (size_t b = 0; b < tableColumnEntry_.size(); ++b) identifiers.push_back(std::to_string(b));
    columnOutput_->setColumnIdentifiers(std::move(identifiers));
    columnOutput_->noteNumberOfRowsChanged();
    columnOutput_->reloadData();
    columnOutput_->setNeedsDisplay();
}

std::shared_ptr<platform::Menu> DataDocumentTable_Import::contextMenuForRow(int64_t row, int64_t) {
    // The old menu may still be held elsewhere; with their targets cleared its items can no longer
    // call this controller with an outdated row.
    if (contextMenu_)
        for (const auto& item : contextMenu_->items()) item->setTarget(nullptr);
    contextMenu_ = std::make_shared<platform::Menu>();
    contextMenu_->addItem(itemFor("Use row for titles", this, "useRowForTitles:"));
    // The tag carries the row to performAction, which reads it back for useRowForTitles.
    contextMenu_->itemAtIndex(0)->setTag(int(row));
    return contextMenu_;
}

void DataDocumentTable_Import::clickedOnRow(int64_t row, int64_t column) {
    const auto range = clickedOnRowColumn(row, column);
    // A click that leads to no range leaves the present outline alone.
    if (range && overlayView_) overlayView_->outlineCharacters(range->first, range->second);
}

bool DataDocumentTable_Import::doubleClickedOnOutputTable(int64_t column) {
    // Column 0 is the record number and has no name to edit; column 1 is the entry at 0.
    if (column < 1 || column - 1 >= int64_t(tableColumnEntry_.size())) return false;
    // focusTypingField takes no argument, so the field to focus has to be stored first.
    typingField_ = TypingField{tableColumnEntry_[size_t(column - 1)], "Name"};
    focusTypingField();
    return true;
}

// Brings the file items in line without rebuilding the menu, so the separator and the fixed items
// behind it stay. The tag of a file item is its index in allFiles_, which selectFile and the
// selection at the end rely on.
void DataDocumentTable_Import::updateFilePopUp() {
    platform::Menu& menu = *listOfFilesForImport_->menu();
    // The limit is applied in 64 bits, before the cast to int.
    const int shown = int(std::min<int64_t>(int64_t(allFiles_.size()), kMaxFilesInPopUp));
    int i = 0;
    for (; i < shown; ++i) {
        // Items before the separator are the files'; the fixed items follow it.
        auto item = menu.itemAtIndex(i);
        // Going from three files to five, index 3 meets the separator; a new item is inserted
        // there and pushes the separator to 4, where the fifth file's item goes in next. A menu
        // that ends early is filled up the same way.
        if (!item || item->isSeparator()) {
            auto fresh = itemFor("", this, "selectFile:");
            fresh->setTag(i);
            menu.insertItemAtIndex(fresh, i);
            item = fresh;
        }
        const std::string title = trimFileName(std::filesystem::path(allFiles_[size_t(i)]).filename().string());
        if (item->title() != title) item->setTitle(title);
    }
    // Removes file items left over from a longer list. The index stays put because each removal
    // moves the next item into its place; the separator or the end of the menu stops the loop.
    while (auto item = menu.itemAtIndex(i)) {
        if (item->isSeparator()) break;
        item->setTarget(nullptr);
        menu.removeItemAtIndex(i);
    }
    listOfFilesForImport_->selectItemWithTag(int(currentFile_));
}

void DataDocumentTable_Import::selectFile(const platform::MenuItem& item) {
    // A tag outside the list, such as that of an item from before files were removed, is ignored.
    if (item.tag() >= 0 && item.tag() < int64_t(allFiles_.size())) selectFileNumber(item.tag());
}

std::shared_ptr<platform::Menu> DataDocumentTable_Import::gearMenuFor(GearButton button) {
    auto menu = std::make_shared<platform::Menu>();
    switch (button) {
        case GearButton::Converter: {
            menu->addItem(itemFor("Add new entry", this, "addNewConverter:"));
            auto duplicate = itemFor("Duplicate entry", this, "duplicateEntry:");
            const auto& inTrash = currentConverterIsGlobal_ ? DataDocumentTable_Converters::globalTrashConverters()
                                                            : documentConverter_.localTrashConverters();
            // A converter in the trash list cannot be duplicated; the item stays visible but
            // disabled. Which trash list is searched depends on whether the current converter is
            // global.
            if (std::find(inTrash.begin(), inTrash.end(), currentConverter_) != inTrash.end())
                duplicate->setEnabled(false);
            menu->addItem(duplicate);
            if (!currentConverterIsGlobal_) menu->addItem(itemFor("Copy into global list", this, "copyToGlobal:"));
            break;
        }
        case GearButton::Files:
            menu->addItem(itemFor("Add File(s)", this, "addFiles:"));
            // Removal is offered from two files on, so this menu cannot empty the list.
            if (allFiles_.size() >= 2) menu->addItem(itemFor("Remove this File", this, "removeCurrentFile:"));
            break;
        case GearButton::Other: VQMessageCenter::addMessage(""); break;
    }
    return menu;
}

void DataDocumentTable_Import::rememberOverwriteBoxes() {
    shouldOverwriteNames_ = overwriteNamesBox_;
    shouldOverwriteTypes_ = overwriteTypesBox_;
}

void DataDocumentTable_Import::addFilesFromPanel() {
    // Ending the sheet stores the entry list in the current converter.
    sheetEnded();
    KRDocumentLink* document = table_.document();
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowsMultipleSelection(true);
    // A table without a document gives the panel no window to attach to. The callback holds the
    // controller as a plain pointer, so the controller has to live until the panel is finished.
    panel->beginSheetForWindow(document ? document->window() : nullptr,
                               [this](platform::OpenPanel& chosen, int code) {
                                   addFilesToImportSpecialPanelDidEnd(code, chosen.filenames());
                               });
}

void DataDocumentTable_Import::addFilesToImportSpecialPanelDidEnd(int returnCode,
                                                                  const std::vector<std::string>& chosen) {
    // The files are added before the sheet returns, so the pop-up is rebuilt with them. Leaving
    // the panel without a choice adds nothing but still brings the sheet back.
    if (returnCode == platform::OpenPanel::kOK) addFiles(chosen);
    beginSheetAgain();
}

void DataDocumentTable_Import::beginSheetAgain() {
    // The current file and its preview stay.
    updateFilePopUp();
    // Set before the shower is told, so that it finds the controller already in the open state.
    sheetOpen_ = true;
    tellSheetShower(true);
}

void DataDocumentTable_Import::hitCancel() {
    // The boxes are read first, before the sheet is ended and cleaned up, so their state is
    // remembered even on Cancel.
    rememberOverwriteBoxes();
    sheetEnded();
    cleanUp();
}

std::string DataDocumentTable_Import::helpAddress() {
    // An address in the settings takes precedence; if none is set, the built-in help page is used.
    std::string address = platform::Settings::string(kHelpAddressSetting);
    return address.empty() ? VQHelpSite::knowledgeBaseAddress("import-special") : address;
}

bool DataDocumentTable_Import::hitHelp() {
    // The result tells whether the address could be opened; on failure the message names it, so
    // the user can still go there by hand.
    if (platform::Workspace::openURL(helpAddress())) return true;
    VQMessageCenter::addMessage("Could not open " + helpAddress());
    return false;
}

void DataDocumentTable_Import::performAction(const std::string& action, platform::ActionSender& sender) {
    // controlAction gets the first chance, and an action it handles goes no further. A string that
    // matches no branch below is ignored.
    if (controlAction(action, sender)) return;
    if (action == "selectFile:") {
        // The file number is in the item's tag, so a sender that is not a menu item does nothing.
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) selectFile(*item);
    } else if (action == "addFiles:") addFilesFromPanel();
    else if (action == "removeCurrentFile:") removeCurrentFile();
    else if (action == "addNewConverter:") addNewConverter();
    else if (action == "duplicateEntry:") duplicateEntry();
    else if (action == "copyToGlobal:") copyToGlobal();
    else if (action == "makeGlobal:") makeGlobal();
    else if (action == "deleteConverter:" || action == "deleteTableSelection:") deleteConverter();
    else if (action == "deleteConverterOld:") deleteConverterOld();
    else if (action == "hitCancel:") hitCancel();
    else if (action == "hitHelp:") hitHelp();
    else if (action == "useRowForTitles:") {
        // The tag is the row that contextMenuForRow stored; useRowForTitles checks it again, since
        // the preview may have become shorter while the menu was open.
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) useRowForTitles(item->tag());
    }
}
