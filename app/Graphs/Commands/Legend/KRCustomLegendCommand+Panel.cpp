// The custom legend's settings view "Advanced Legend Command" as a model:
// taken over from a fresh twin on first use, with the add-entry pop-up, the
// entry list's view list, and the variables dropped on it.
#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntrySources.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendEntryView.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
// The add actions of the pop-up's items 2 to 7, in that order.
constexpr const char* kAddActions[] = {"addCommmandEntry:", "addMarkerEntry:",  "addColorEntry:",
                                       "addVariableEntry:", "addPatternEntry:", "addTitleEntry:"};
constexpr int kFirstAddItem = 2;
// The buttons' line: two rows of three, from the titles' column.
constexpr double kButtonWidth = 84, kButtonHeight = 18, kButtonGap = 2, kButtonsAt = 30, kButtonRows = 2;
}  // namespace

const std::vector<KRCustomLegendCommand::AddButton>& KRCustomLegendCommand::addButtons() {
    static const std::vector<AddButton> buttons{
        {"Command", kAddActions[0], "Add an entry that repeats the legend rows of another command of the graph"},
        {"Marker", kAddActions[1], "Add an entry with a marker and its text"},
        {"Color", kAddActions[2], "Add an entry with a colour square and its text"},
        {"Variable", kAddActions[3], "Add an entry with a row for each line of a colour or marker scheme"},
        {"Pattern", kAddActions[4], "Add an entry with a pattern square and its text"},
        {"Title", kAddActions[5], "Add a line of text without a sample"}};
    return buttons;
}

void KRCustomLegendCommand::containingView() {
    if (panelExists()) return;
    // Made for the same graph, whose style its settings read.
    auto twin = DataDrawingCommand::createNewFor<KRCustomLegendCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    twin->panelView_ = std::make_shared<platform::View>();
    twin->addEntryPopUp_ = std::make_shared<platform::PopUpButton>();
    // A title item and a separator head the pop-up; the kinds follow.
    twin->addEntryPopUp_->addItemWithTitle("Add Entry");
    twin->addEntryPopUp_->menu()->addItem(platform::MenuItem::separatorItem());
    for (const char* title : {"Command", "Marker", "Color", "Variable", "Pattern", "Title"})
        twin->addEntryPopUp_->addItemWithTitle(title);
    for (const AddButton& kind : addButtons()) {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(kind.title);
        button->setAction(kind.action);
        button->setToolTip(kind.toolTip);
        button->setAccessibilityLabel(std::string("Add ") + kind.title + " Entry");
        twin->buttons_.push_back(std::move(button));
    }
    twin->viewList_ = std::make_shared<VQViewList>();
    moveUIFrom(twin.get());
}

void KRCustomLegendCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    listHeight_ = 4;
    viewGrowth_ = 0;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    addEntryPopUp_ = std::move(twin->addEntryPopUp_);
    if (addEntryPopUp_)
        for (int i = 0; i < 6; ++i)
            if (auto item = addEntryPopUp_->itemAtIndex(kFirstAddItem + i)) {
                item->setTarget(this);
                item->setAction(kAddActions[i]);
            }
    buttons_ = std::move(twin->buttons_);
    for (const auto& button : buttons_) button->setTarget(this);
    viewList_ = std::move(twin->viewList_);
    if (viewList_) {
        entries_->connectViewList(viewList_);
        entries_->setAcceptableDraggedTypes({KRCustomLegendCommandEntry::dragTypeFor(document())});
        // Without an entry the list keeps a card heading's room, where a card
        // of another legend of the document can be let go.
        viewList_->setMinimumHeight(KRCustomLegendEntryView::kHeadingHeight);
        viewList_->fitFrameAroundList();
    }
    adjustView();
}

void KRCustomLegendCommand::disconnectUI() {
    if (entries_) entries_->disconnectViewList();
    viewList_.reset();
    disconnectPanelSettings();
    for (const auto& button : buttons_)
        if (button->target() == this) button->setTarget(nullptr);
    buttons_.clear();
    if (addEntryPopUp_)
        for (int i = 0; i < addEntryPopUp_->menu()->numberOfItems(); ++i)
            if (auto item = addEntryPopUp_->itemAtIndex(i); item && item->target() == this) item->setTarget(nullptr);
    addEntryPopUp_.reset();
    panelView_.reset();
    // The row of the command list lets go of its controls too.
    DataDrawingCommand::disconnectUI();
}

void KRCustomLegendCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

void KRCustomLegendCommand::adjustView() {
    if (!entries_ || !entries_->viewListDefined()) return;
    entries_->forceViewReset();
    const VQViewList* list = entries_->viewListWithoutUpdate();
    const double height = list ? list->frame().height : 0;
    if (height == listHeight_) return;
    // The Entries page lays its lines out again around the list's new height.
    wholeLineChangedHeight();
    // The settings view grows with the list (changeToggleViewSizeBy).
    viewGrowth_ += height - listHeight_;
    if (panelView_) panelView_->setFrameSize(panelView_->frame().width, panelView_->frame().height + height - listHeight_);
    listHeight_ = height;
}

// ---- dropped variables ----

std::vector<std::string> KRCustomLegendCommand::additionalDraggingTypes() const {
    KRDocumentLink* doc = const_cast<KRCustomLegendCommand*>(this)->document();
    const std::string serial = std::to_string(doc ? doc->documentSerialNumber() : 0);
    return {"Color Scheme - " + serial, "Marker Scheme - " + serial};
}

bool KRCustomLegendCommand::handleCommandDrag(const KRRowDrop& drop) {
    if (!drop.list || !drop.entry || !entries_) return false;
    const std::optional<std::vector<VQEntryPtr>> dragged = drop.list->selectedControllersInIncreasingOrderWith(drop.entry);
    if (!dragged) return false;
    startingAnUndoStream();
    for (const VQEntryPtr& controller : *dragged) {
        auto* variable = dynamic_cast<KRVariableLink*>(controller.get());
        if (!variable) continue;
        auto entry = KRCustomLegendCommandEntry::createNewFor<KRCustomLegendCommandEntryVariable>(this);
        appendEntry(entry);
        entry->variable().setVariableRecordUndo(variable, true);
    }
    endingAnUndoStream();
    adjustView();
    reportChange();
    return true;
}

std::shared_ptr<platform::View> KRCustomLegendCommand::settingsPanel() {
    containingView();
    return panelView();
}

// ---- the entry list in the row's settings area ----

namespace {
// An entry's line names: "<key> 2" for each of its settings, its text
// "Legend" named "Text" (the legend has a title of its own).
std::string entryLineName(const std::string& key, size_t index) {
    return (key == "Legend" ? std::string("Text") : key) + " " + std::to_string(index + 1);
}
// A setting line's control height.
constexpr double kPopUpHeight = 18;
// What the heading of an entry names its kind, by its stored "Type".
std::string kindTitle(const std::string& type) { return type.empty() ? std::string("Entry") : type; }
// A card's room under its lines.
constexpr double kCardBottom = 4;
}  // namespace

std::vector<std::pair<std::string, KRInputController*>> KRCustomLegendCommand::entryLines() const {
    std::vector<std::pair<std::string, KRInputController*>> lines;
    const std::vector<EntryPtr> all = entries();
    for (size_t i = 0; i < all.size(); ++i)
        for (const std::string& key : all[i]->shownSettings())
            if (KRInputController* input = all[i]->objectWithName(key)) lines.emplace_back(entryLineName(key, i), input);
    return lines;
}

KRInputController* KRCustomLegendCommand::entryLineInput(const std::string& name) const {
    for (const auto& [line, input] : entryLines())
        if (line == name) return input;
    return nullptr;
}

std::shared_ptr<platform::View> KRCustomLegendCommand::settingControl(const std::string& name) {
    if (KRInputController* input = entryLineInput(name)) return KRSettingControls::controlFor(input);
    return KRLegendCommand::settingControl(name);
}

VQViewList* KRCustomLegendCommand::preparedEntryList() {
    containingView();
    if (!entries_ || !cards_.fitted(viewList_.get())) return nullptr;
    entries_->forceViewReset();
    return viewList_.get();
}

std::optional<double> KRCustomLegendCommand::wholeLineHeight(const std::string& name) const {
    if (name == kAddButtonsLine) return kButtonRows * (kButtonHeight + kButtonGap) + kButtonGap;
    if (name != kEntryListLine) return KRLegendCommand::wholeLineHeight(name);
    VQViewList* list = const_cast<KRCustomLegendCommand*>(this)->preparedEntryList();
    // Without an entry the list keeps a card heading's room (moveUIFrom).
    return list ? list->height() : 0.0;
}

std::shared_ptr<platform::View> KRCustomLegendCommand::buttonLineControl(const KRPanelEntry& line) {
    if (line.name == kEntryListLine) {
        preparedEntryList();
        if (!viewList_) return nullptr;
        viewList_->setAccessibilityLabel(kEntryListLine);
        listHeight_ = viewList_->height();
        return viewList_;
    }
    if (line.name == kAddButtonsLine) return addButtonsView();
    if (line.name != kAddEntryLine) return KRLegendCommand::buttonLineControl(line);
    // The settings view's pull-down: its title, then the six kinds, each
    // item sending its add action to the command.
    containingView();
    if (!addEntryPopUp_) return KRLegendCommand::buttonLineControl(line);
    addEntryPopUp_->setPullsDown(true);
    addEntryPopUp_->selectItemAtIndex(0);
    addEntryPopUp_->removeFromSuperview();
    // As wide as its longest title needs: the line keeps it to its width.
    addEntryPopUp_->setFrameSize(std::ceil(addEntryPopUp_->widthForTitles()), kPopUpHeight);
    return addEntryPopUp_;
}

std::shared_ptr<platform::View> KRCustomLegendCommand::addButtonsView() {
    containingView();
    if (buttons_.empty()) return nullptr;
    auto view = std::make_shared<platform::View>();
    const double height = *wholeLineHeight(kAddButtonsLine);
    const size_t perRow = (buttons_.size() + kButtonRows - 1) / kButtonRows;
    view->setFrameSize(kButtonsAt + double(perRow) * (kButtonWidth + 4), height);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const double row = double(i / perRow), column = double(i % perRow);
        buttons_[i]->removeFromSuperview();
        buttons_[i]->setFrame({kButtonsAt + column * (kButtonWidth + 4),
                               height - (row + 1) * (kButtonHeight + kButtonGap), kButtonWidth, kButtonHeight});
        // They keep to the line's top when the line is given its width.
        buttons_[i]->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
        view->addSubview(buttons_[i]);
    }
    view->setAccessibilityLabel(kAddButtonsLine);
    return view;
}

void KRCustomLegendCommand::layOutEntryView(KRCustomLegendCommandEntry& entry) {
    auto* card = dynamic_cast<KRCustomLegendEntryView*>(entry.containingView().get());
    if (!card || !entries_) return;
    const int64_t at = entries_->indexOfController(&entry);
    if (at < 0 || at == VQDraggableViewsController::kNotFound) return;
    std::vector<std::string> names;
    for (const std::string& key : entry.shownSettings())
        if (entry.objectWithName(key)) names.push_back(entryLineName(key, size_t(at)));
    cards_.layOutCard(*card, names, viewList_.get(), KRCustomLegendEntryView::kHeadingHeight, kCardBottom);
    const std::string title = "Entry " + std::to_string(at + 1) + ": " + kindTitle(entry.entryType());
    card->setHeading(entry.iconView(), title, entry.minusButton());
    card->setAccessibilityLabel(title);
    card->setLineNames(std::move(names));
}

void KRCustomLegendCommand::refreshEntryViews() {
    if (refreshPending_) return;
    refreshPending_ = true;
    std::weak_ptr<KRDependencyBase> alive = weak_from_this();
    platform::RunLoop::main().perform([this, alive] {
        if (alive.expired()) return;
        refreshPending_ = false;
        if (!entries_ || !viewList_) return;
        // Each card is laid out again for its entry's place and settings now.
        for (const EntryPtr& entry : entries())
            if (entry->viewExists()) layOutEntryView(*entry);
        entries_->resetViews();
        adjustView();
    });
}

std::string KRCustomLegendCommand::settingLineTitle(const std::string& name) const {
    // On its entry's card a setting's line needs no number: "Text",
    // "Point Style"; the heading says the entry's number and kind.
    const std::vector<EntryPtr> all = entries();
    for (size_t i = 0; i < all.size(); ++i)
        for (const std::string& key : all[i]->shownSettings())
            if (name == entryLineName(key, i)) return KRLegendCommand::settingLineTitle(key == "Legend" ? "Text" : key);
    return KRLegendCommand::settingLineTitle(name);
}

void KRCustomLegendCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A change of an entry may show other lines on its card (a marker that takes no fill).
    if (auto* entry = dynamic_cast<KRCustomLegendCommandEntry*>(supplier); entry && entry->viewExists())
        if (auto* card = dynamic_cast<KRCustomLegendEntryView*>(entry->containingView().get())) {
            std::vector<std::string> now;
            const int64_t at = entries_ ? entries_->indexOfController(entry) : -1;
            for (const std::string& key : entry->shownSettings()) now.push_back(entryLineName(key, size_t(at)));
            if (now != card->lineNames()) refreshEntryViews();
        }
    KRLegendCommand::entryChangedAlreadySentFor(supplier, visited);
}
