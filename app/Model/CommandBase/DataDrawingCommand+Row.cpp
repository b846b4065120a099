// What a command does for its row in the command list, as a headless model:
// the drag types of the row, the error dot, the gear and context menus every
// command shares, copying and pasting the mask and font settings through the
// general pasteboard, and dropping a group of columns on the command.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/SerialRemap/KRForeignListScope.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Button.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Undo/UndoManager.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQHelpSite.h"

namespace {

void bareReport() { VQMessageCenter::addMessage(std::nullopt); }

constexpr const char* kRedDot = "RedDot";
constexpr const char* kColumnDragExplanation =
    "When you drop a column group onto a command,\nall columns with matching names will be replaced.\nFor example, if "
    "a column with the name \"x\" is selected, and there is an \"x\" column inside the group, that selection is "
    "changed.\nIf a selection does not have a matching name in the group, nothing is done.";

// An empty menu counts as not ending in a separator. The count has to be tested first, since
// back() on an empty list is undefined.
bool endsWithSeparator(const platform::Menu& menu) {
    return menu.numberOfItems() > 0 && menu.items().back()->isSeparator();
}

// A submenu of the offered names: the name as title, its index as tag; an
// empty name gives a separator.
std::shared_ptr<platform::Menu> namesMenu(const std::vector<std::string>& names, platform::ControlTarget* target,
                                          const std::string& action) {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    // The tag is the position in the whole list, separators counted, because the handler looks the
    // name up again by that index. For example {"a", "", "b"} gives items tagged 0 and 2 with a
    // separator between them.
    for (size_t i = 0; i < names.size(); ++i)
        menu->addItem(names[i].empty() ? platform::MenuItem::separatorItem()
                                       : platform::MenuItem::createWithAction(names[i], target, action, static_cast<int>(i)));
    return menu;
}

// Tells only that the type is present, not that its data can be read; pastedSettings() finds that
// out when the user pastes.
bool offers(const char* type) { return platform::Pasteboard::generalPasteboard()->hasPayloadForType(type); }

// A setting's stored form as the pasteboard holds it: a binary property
// list of the self-contained form.
void copyToPasteboard(KRInputController& setting, const char* type) {
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    const platform::PropertyList list = setting.propertyList(options);
    // Both early returns come before declareTypes(), so a setting that yields no list or no bytes
    // leaves the pasteboard as it was.
    if (list.isNone()) return;
    const std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(list);
    if (bytes.empty()) return;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({type});
    pasteboard->setDataForType(bytes, type);
}

}  // namespace

// ---- the row ----

// Building and letting go of the row: DataDrawingCommand+RowView.cpp.

void DataDrawingCommand::setDragAndDrop() {
    // Works out which drags the row accepts and registers them with the row's view. The types are
    // kept in the row as well, so they are there even while it has no view.
    if (!row_) return;
    std::vector<std::string> types = additionalDraggingTypes();
    KRDocumentLink* doc = document();
    // One column selector is enough to accept column groups, hence the break. The type carries the
    // document's serial number, so with serial number 3 the row takes "KRColumnsGroup-3" and not a
    // group from document 4. dragReleased() builds the same string, and the two must stay alike.
    for (const auto& input : allObjects_)
        if (dynamic_cast<KRColumnSelectorController*>(input.get())) {
            types.push_back("KRColumnsGroup-" + std::to_string(doc ? doc->documentSerialNumber() : 0));
            break;
        }
    row_->dragTypes = std::move(types);
    if (row_->view) {
        // An empty list has to unregister, or types registered by an earlier call would stay in
        // force.
        if (row_->dragTypes.empty())
            row_->view->unregisterDraggedTypes();
        else
            row_->view->registerForDraggedTypes(row_->dragTypes);
    }
}

// ---- the error dot ----

void DataDrawingCommand::setErrorExplanation(const std::optional<std::string>& text) {
    if (text == errorExplanation_) return;
    errorExplanation_ = text;
    showExplanationInRow(explanationShown());
}

// Each drawn part has its own slot, so one part can clear its problem without wiping another's.
// The part's number is used directly as the index and must lie within drawnProblems_.
void DataDrawingCommand::setDrawnProblem(DrawnPart part, const std::optional<std::string>& text) {
    std::optional<std::string>& slot = drawnProblems_[static_cast<int>(part)];
    if (text == slot) return;
    slot = text;
    // The joined text is rebuilt from nothing, because the loop appends to what is there. Slots
    // holding "a", nothing and "b" give "a; b"; with all slots empty it stays unset.
    drawnProblem_.reset();
    for (const auto& problem : drawnProblems_)
        if (problem) drawnProblem_ = drawnProblem_ ? *drawnProblem_ + "; " + *problem : *problem;
    showExplanationInRow(explanationShown());
}

// Works like setErrorExplanation(): the text is stored first, then the row is refreshed from
// explanationShown() and not from the argument, since another source may have something to show
// too.
void DataDrawingCommand::setMissingInput(const std::optional<std::string>& text) {
    if (text == missingInput_) return;
    missingInput_ = text;
    showExplanationInRow(explanationShown());
}

// With no text the image and tooltip are emptied, but hasDot and the dot's view are left in place.
// Without a row nothing is done here; the texts themselves are kept in the command.
void DataDrawingCommand::showExplanationInRow(const std::optional<std::string>& text) {
    if (!row_) return;
    row_->dotImage = text ? kRedDot : "";
    row_->dotToolTip = text.value_or("");
    if (text) {
        row_->hasDot = true;
        addDotView();
    }
    showDotImage();
}

void DataDrawingCommand::mouseDownInDot() {
    // The explanation is asked for at the click, so a dot whose text has been cleared opens no
    // alert.
    if (const std::optional<std::string>& shown = explanationShown())
        KRFloatingAlert::createAlertWithStringForView(*shown, nullptr);
}

// ---- menus ----

std::shared_ptr<platform::Menu> DataDrawingCommand::gearMenuFor() {
    // The menu is built afresh on each call, so its titles, name lists and paste entries reflect
    // the command and the pasteboard at that moment.
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    commonEndToContextMenu(*menu);
    return menu;
}

void DataDrawingCommand::commonEndToContextMenu(platform::Menu& menu) {
    if (allowClickAction()) {
        // The title says what choosing the item will do, so it is the opposite of the current
        // state.
        menu.addItem(platform::MenuItem::createWithAction(includeClickAction() ? "Disable click action" : "Enable click action", this,
                          "toggleClickAction:"));
        menu.addItem(platform::MenuItem::separatorItem());
    }
    if (const std::vector<std::string> names = numericalValueNames(); !names.empty()) {
        auto extract = platform::MenuItem::create("Extract as Variable");
        extract->setSubmenu(namesMenu(names, this, "contextMenuExtractVariable:"));
        menu.addItem(extract);
    }
    if (const std::vector<std::string> names = columnNamesExtractedFromCommand(); !names.empty()) {
        auto extract = platform::MenuItem::create("Extract as Column");
        extract->setSubmenu(namesMenu(names, this, "contextMenuExtractColumn:"));
        menu.addItem(extract);
    }
    if (maskController()) {
        menu.addItem(platform::MenuItem::createWithAction("Copy Mask", this, "copyMaskSettings:"));
        auto paste = platform::MenuItem::createWithAction("Paste Mask", this, "pasteMaskSettings:");
        // The paste entry is shown but disabled while the pasteboard lacks the type. Its state is
        // fixed when the menu is built.
        paste->setEnabled(offers(kMaskPasteboardType));
        menu.addItem(paste);
    }
    if (fontController()) {
        menu.addItem(platform::MenuItem::createWithAction("Copy Font", this, "copyFontSettings:"));
        auto paste = platform::MenuItem::createWithAction("Paste Font", this, "pasteFontSettings:");
        paste->setEnabled(offers(kFontPasteboardType));
        menu.addItem(paste);
    }
    addMenuForClients(menu);
    if (!endsWithSeparator(menu)) menu.addItem(platform::MenuItem::separatorItem());
    addCommentToGearMenu(menu);
    auto help = platform::MenuItem::createWithAction("Help", this, "showHelp:");
    help->setRepresentedObject(helpAddress());
    menu.addItem(help);
}

void DataDrawingCommand::addMenuForClients(platform::Menu& menu) {
    // A separator goes in only between entries: not at the top of an empty menu, nor after another
    // separator.
    if (menu.numberOfItems() > 0 && !endsWithSeparator(menu)) menu.addItem(platform::MenuItem::separatorItem());
    // The submenus are filled by the trackers each time they open.
    auto suppliers = platform::MenuItem::create("Suppliers");
    supplierTracker().connectToMenuItemTrackerType(*suppliers, KRDependencyTracker::kCommandList);
    menu.addItem(suppliers);
    // "Suppliers" is added unconditionally, while "Clients" appears only if something depends on
    // this command now.
    if (!trackers_.clients().computeAllClients().empty()) {
        auto clients = platform::MenuItem::create("Clients");
        clientTracker().connectToMenuItemTrackerType(*clients, KRDependencyTracker::kCommandList);
        menu.addItem(clients);
    }
}

void DataDrawingCommand::addCommentToGearMenu(platform::Menu& menu) {
    // No second way to add a note is offered while the comment has text or the row already shows
    // its note button.
    if ((comment_ && !comment_->empty()) || (row_ && row_->noteButton)) return;
    menu.addItem(platform::MenuItem::createWithAction("Add Note", this, "addNote:"));
}

void DataDrawingCommand::addColumnSelectedToContextMenu(platform::Menu& menu) {
    KRDocumentLink* doc = document();
    if (!doc || doc->commandLine()) return;
    KRDataTableLink* table = doc->table();
    std::vector<std::pair<std::string, KRColumnSelectorController*>> shown;
    // Selectors with nothing chosen are left out here, so the separator and the "Select Columns in
    // Table" entry below depend only on settings that have a selection.
    for (const std::string& name : objectNames())  // text order
        if (auto* selector = dynamic_cast<KRColumnSelectorController*>(objectWithName(name)); selector && selector->somethingSelected())
            shown.emplace_back(name, selector);
    if (shown.empty()) return;
    if (menu.numberOfItems() > 0) menu.addItem(platform::MenuItem::separatorItem());
    if (shown.size() > 1) {
        menu.addItem(platform::MenuItem::createWithAction("Select Columns in Table", this, "selectAllColumnsFromContextMenu:"));
        menu.addItem(platform::MenuItem::separatorItem());
    }
    for (const auto& [name, selector] : shown) {
        KRColumnLink* column = selector->selectedColumn();
        if (selector->nothingSelected() || !column) continue;
        // The column's place in the table travels as the item's tag. Without a table, or for a
        // column not in it, the tag is -1, which selectColumnFromContextMenu() ignores; the item
        // then still tells which column is chosen.
        const std::optional<int64_t> at = table ? table->locationOfColumn(column) : std::nullopt;
        menu.addItem(platform::MenuItem::createWithAction(name + " = " + column->displayNameForToken(), this, "selectColumnFromContextMenu:",
                          at ? static_cast<int>(*at) : -1));
    }
}

void DataDrawingCommand::selectColumnFromContextMenu(int64_t location) {
    KRDocumentLink* doc = document();
    if (!doc || doc->commandLine() || location < 0) return;
    if (KRDataTableLink* table = doc->table()) table->selectColumnNumbers({location});
}

void DataDrawingCommand::selectAllColumnsFromContextMenu() {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table) return;
    std::vector<int64_t> positions;
    for (const auto& input : allObjects_)
        if (auto* selector = dynamic_cast<KRColumnSelectorController*>(input.get()))
            if (KRColumnLink* column = selector->selectedColumn())
                if (auto at = table->locationOfColumn(column)) positions.push_back(*at);
    // Several settings may use the same column. unique() drops only neighbouring duplicates, so
    // the sort must come first: {4, 1, 4} becomes {1, 4, 4} and then {1, 4}.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // When no chosen column is found in the table, the table's present selection is left alone.
    if (!positions.empty()) table->selectColumnNumbers(positions);
}

void DataDrawingCommand::addNote() {
    // This call comes first because the lines after it use row_ without a test, so the row must
    // exist by then.
    containingView();
    row_->noteButton = true;
    placeNoteButton();
    // Toggling is skipped when there is already a comment controller, so asking for a note does
    // not act on a window that is already there.
    if (!controllerForComment_) toggleNodePopUp();
}

void DataDrawingCommand::toggleNodePopUp() {
    // The row is a model without views: the window shows without an anchor.
    MBCommentController::toggleForOwner(controllerForComment_, this, row_ ? row_->note.get() : nullptr);
    placeNoteButton();
}

void DataDrawingCommand::commentWindowClosed() {
    // The window telling may go now: it uses nothing of itself afterwards.
    controllerForComment_.reset();
    // The button outlives the window only if the comment has text. A note opened and left empty
    // loses its button, and addCommentToGearMenu() can offer "Add Note" again.
    if (row_) row_->noteButton = comment_ && !comment_->empty();
    placeNoteButton();
}

std::string DataDrawingCommand::helpAddress() const {
    return VQHelpSite::knowledgeBaseAddress("command-" + helpPageName());
}

void DataDrawingCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    // The strings must match, colon included, those given to menu items and buttons where they are
    // built; an unknown action falls through and does nothing. Indexes and table positions arrive
    // as the sender's tag.
    if (action == "toggleClickAction:") {
        toggleClickAction();
    } else if (action == "showClickOptions:") {
        // A sender that is not a view gives null here, and showClickOptions() then opens with an
        // empty rectangle and no anchor.
        showClickOptions(dynamic_cast<platform::View*>(&sender));
    } else if (action == "contextMenuExtractVariable:") {
        contextMenuExtractVariable(sender.tag());
    } else if (action == "contextMenuExtractColumn:") {
        contextMenuExtractColumn(sender.tag());
    } else if (action == "copyMaskSettings:") {
        copyMaskSettings();
    } else if (action == "pasteMaskSettings:") {
        pasteMaskSettings();
    } else if (action == "copyFontSettings:") {
        copyFontSettings();
    } else if (action == "pasteFontSettings:") {
        pasteFontSettings();
    } else if (action == "selectColumnFromContextMenu:") {
        selectColumnFromContextMenu(sender.tag());
    } else if (action == "selectAllColumnsFromContextMenu:") {
        selectAllColumnsFromContextMenu();
    } else if (action == "addNote:") {
        addNote();
    } else if (action == "mouseDownInDot:") {
        mouseDownInDot();
    } else if (action == "toggleNodePopUp:") {
        toggleNodePopUp();
    } else if (action == "togglePanelSection:") {
        // A section's triangle, named as its section.
        if (auto* triangle = dynamic_cast<platform::Button*>(&sender))
            setPanelSectionOpen(triangle->accessibilityLabel(), triangle->state() == platform::Button::kOn);
    } else if (action == "toggleDisclosure:") {
        if (KRCommandView* view = rowView()) toggleDisclosure(*view);
    } else if (action == "showHelp:") {
        // The command's page of the help site, in the default browser.
        const std::string address = helpAddress();
        if (!platform::Workspace::openURL(address)) VQMessageCenter::addMessage("Could not open " + address);
    } else if (action == "gearMenuClosed:") {
        KRFloatingArrow::removePermanentArrow();
    }
}

bool DataDrawingCommand::contextMenuExtractVariable(int64_t index) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return false;
    const std::vector<std::string> names = numericalValueNames();
    // The index dates from when the menu was built, while the names are asked for again now, so it
    // may no longer fit. An empty name stands for a separator and is refused too.
    if (index < 0 || index >= static_cast<int64_t>(names.size()) || names[size_t(index)].empty()) return false;
    // Holds a reference until the method returns, so the command outlives the document calls below
    // even if one of them drops its last other owner.
    auto keep = weak_from_this().lock();
    doc->openParameterDrawer();
    doc->startingAnUndoStream();
    KRVariableLink* made = doc->addNewNumberFromCommandToEnd(*this, names[size_t(index)]);
    // The action is named while the stream is still open, and only if a number was made. The
    // stream is closed on both paths, so every start has its end.
    if (made)
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add Number from Command");
    doc->endingAnUndoStream();
    if (made) pointAtExtracted(dynamic_cast<KRTrackedObject*>(made));
    return made != nullptr;
}

// ---- mask and font through the pasteboard ----

KRMaskInputController* DataDrawingCommand::maskController() const {
    // The setting is found by name and must also have the right type; otherwise the result is
    // null, the menu leaves out both mask entries, and copying and pasting do nothing.
    return dynamic_cast<KRMaskInputController*>(objectWithName("Mask"));
}

KRFontInputController* DataDrawingCommand::fontController() const {
    // The first font setting in the order of allObjects_ is taken, whatever its name. In a command
    // with several, copy and paste reach only that one.
    for (const auto& input : allObjects_)
        if (auto* font = dynamic_cast<KRFontInputController*>(input.get())) return font;
    return nullptr;
}

std::optional<platform::PropertyList> DataDrawingCommand::pastedSettings(const char* type) {
    std::optional<std::vector<uint8_t>> bytes = platform::Pasteboard::generalPasteboard()->dataForType(type);
    // Data missing altogether ends quietly, while data that cannot be decoded, or is not a
    // dictionary, is reported to the user. Either way the caller gets nothing to apply.
    if (!bytes) return std::nullopt;
    std::optional<platform::PropertyList> list = platform::PropertyListCodec::fromData(*bytes);
    if (!list || !list->isDictionary()) {
        VQMessageCenter::addMessage(std::string("The pasteboard holds no ") +
                                    (type == std::string(kMaskPasteboardType) ? "mask" : "font") +
                                    " that can be pasted; nothing was changed.");
        return std::nullopt;
    }
    return list;
}

void DataDrawingCommand::copyMaskSettings() {
    if (KRMaskInputController* mask = maskController()) copyToPasteboard(*mask, kMaskPasteboardType);
}

void DataDrawingCommand::copyFontSettings() {
    if (KRFontInputController* font = fontController()) copyToPasteboard(*font, kFontPasteboardType);
}

bool DataDrawingCommand::pasteSettingsInto(bool hasSetting, const char* type, const char* actionName,
                                           const std::function<void(const platform::PropertyList&)>& apply) {
    KRDocumentLink* doc = document();
    // All checks, and the reading of the pasteboard, come before the undo stream is opened, so a
    // refused paste changes nothing and opens no undo step. A command without a document may still
    // be pasted into; only a read-only document forbids it.
    if (!hasSetting || (doc && doc->isReadOnly())) return false;
    std::optional<platform::PropertyList> list = pastedSettings(type);
    if (!list) return false;
    // Settings another running copy copied name its objects by numbers of that process.
    std::optional<KRForeignListScope> foreign;
    // The scope must be entered before apply() resolves any object. Being a local of the function,
    // it stays in force until the return, after the undo stream has ended.
    if (platform::Pasteboard::generalPasteboard()->writtenByAnotherProcess()) foreign.emplace();
    startingAnUndoStream();
    apply(*list);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(actionName);
    endingAnUndoStream();
    return true;
}

void DataDrawingCommand::pasteMaskSettings() {
    KRMaskInputController* mask = maskController();
    // The pointer may be null when captured, but pasteSettingsInto() returns before calling the
    // lambda if its first argument is false, so it is never used then.
    pasteSettingsInto(mask != nullptr, kMaskPasteboardType, "Paste Mask",
                      [mask](const platform::PropertyList& list) { mask->setPropertyRecordUndo(list); });
}

void DataDrawingCommand::pasteFontSettings() {
    KRFontInputController* font = fontController();
    // The lambda runs, if at all, before pasteSettingsInto() returns, so the captured pointer is
    // not kept beyond this call.
    pasteSettingsInto(font != nullptr, kFontPasteboardType, "Paste Font",
                      [font](const platform::PropertyList& list) { font->setFromPropertyListWithUndo(list); });
}

// ---- drops ----

void DataDrawingCommand::bringUpDragExplanation(const KRRowDrop& drop) {
    // Only the plain column type brings up the explanation. The loop stops at the first match, so
    // a drag listing the type twice still makes one alert.
    for (const std::string& type : drop.types)
        if (type == "KRColumn") {
            KRFloatingAlert::createAlertWithStringForView(kColumnDragExplanation, nullptr);
            return;
        }
}

bool DataDrawingCommand::dragReleased(const KRRowDrop& drop) {
    // The explanation goes first, before any return, so it does not stay on screen whether the
    // drop is taken or refused.
    KRFloatingAlert::removeAlert();
    KRDocumentLink* doc = document();
    // Must be spelled as in setDragAndDrop(). A group from another document carries another
    // number, does not match, and goes to handleCommandDrag() like any other drop.
    const std::string groupType = "KRColumnsGroup-" + std::to_string(doc ? doc->documentSerialNumber() : 0);
    bool columns = false;
    for (const std::string& type : drop.types) columns = columns || type == groupType;
    if (!columns) return handleCommandDrag(drop);
    if (!drop.list || !drop.entry) {
        bareReport();
        return false;
    }
    std::optional<std::vector<VQEntryPtr>> entries = drop.list->entriesThatAreDraggedWith(drop.entry, true);
    // True means that the group was handed on, not that a setting changed: dropListOfCommands()
    // may find no matching name, and the result is the same.
    if (!entries) return false;
    dropListOfCommands(*entries);
    return true;
}

bool DataDrawingCommand::handleCommandDrag(const KRRowDrop&) {
    // Takes no drop: it reports and refuses, and dragReleased() passes the refusal on to its
    // caller.
    bareReport();
    return false;
}

void DataDrawingCommand::dropListOfCommands(const std::vector<std::shared_ptr<VQDraggableEntry>>& entries) {
    // Every column under its name and under its name qualified by the
    // groups around it ("group\nname"), innermost first; the first column
    // of a key wins.
    std::map<std::string, KRColumnLink*> table;
    std::vector<std::string> groups;
    // The entries are read in order as a flat list in which type 1 opens a group, type 2 closes
    // the innermost one and the rest are columns; groups holds the names open at that point.
    // Entries that are not columns are skipped and do not affect the nesting.
    for (const auto& entry : entries) {
        auto* column = dynamic_cast<KRColumnLink*>(entry.get());
        if (!column) continue;
        switch (entry->collapserType()) {
        case 1:
            groups.push_back(column->name());
            break;
        case 2:
            // A closing entry may come without its opening one, when only part of a group is in
            // the list; pop_back() on an empty vector is undefined.
            if (!groups.empty()) groups.pop_back();
            break;
        default: {
            std::string key = column->name();
            table.emplace(key, column);
            // Going from the innermost group outwards, each step puts one more name in front.
            // Column "x" in group "B" inside group "A" is entered as "x", "B\nx" and "A\nB\nx".
            for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
                key = *group + "\n" + key;
                // emplace() leaves an existing key alone. With "x" in both "A" and "B", plain "x"
                // stays with the column from "A", while "B\nx" still reaches the other.
                table.emplace(key, column);
            }
        }
        }
    }
    // A drop without any column ends before the undo stream starts.
    if (table.empty()) return;
    startingAnUndoStream();
    // Each setting is given the whole table and does its own matching, so all replacements from
    // one drop fall within one undo stream.
    for (const auto& input : allObjects_) input->changeColumnIfNameMatches(table);
    endingAnUndoStream();
}
