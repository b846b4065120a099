/*
 * Keeps a chosen name and checks it against a list that the owner supplies on request. Opening the
 * pop-up reaches updatePopUpMenu(), which rebuilds the items and stores the list; a choice comes
 * back through performAction() to selectedEntry(), which uses the item's tag as an index into that
 * stored list. Changes by the user or by undo record the former name, recheck validity and tell
 * the clients, while setSelectedEntry() just leaves a recheck for
 * updateContentThatNeedsComputation(). The pop-up is held weakly, so code that touches its item
 * first tests that it still exists.
 */
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"

#include <algorithm>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The pop-up can outlive this input, which holds it weakly, so its target must not be left
// pointing here.
KRDynamicMenuInputController::~KRDynamicMenuInputController() {
    disconnectUI();
}

platform::StyledTitle KRDynamicMenuInputController::redTitle(const std::string& text) {
    return platform::StyledTitle{text, 11, 1, 0, 0, 1};
}

std::optional<std::vector<std::string>> KRDynamicMenuInputController::ownerNames() {
    KRInputOwner* owner = ownerAnswering(KROwnerQuestion::NamesForDynamicMenu);
    return owner ? owner->namesForDynamicMenu(*this) : std::nullopt;
}

// No list at all counts as not listed, so an owner that does not answer makes a chosen name
// invalid.
bool KRDynamicMenuInputController::isListed(const std::optional<std::vector<std::string>>& names) const {
    return names && std::find(names->begin(), names->end(), whichEntrySelected_) != names->end();
}

std::shared_ptr<platform::MenuItem> KRDynamicMenuInputController::selectedItem() const {
    auto popUp = popUpMenu_.lock();
    return popUp ? popUp->selectedItem() : nullptr;
}

// ---- Value and validity -------------------------------------------------------------

void KRDynamicMenuInputController::setSelectedEntry(const std::string& name) {
    if (!whichEntrySelected_.empty() && whichEntrySelected_ == name) return;
    whichEntrySelected_ = name;
    recheckValidity_ = true;
}

// Tells no client, and lasts until the next check against the owner's list, which overwrites the
// flag.
void KRDynamicMenuInputController::setIsValid(bool valid) {
    if (valid == isValid_) return;
    isValid_ = valid;
    if (auto item = selectedItem()) item->setAttributedTitle(valid ? std::nullopt : std::optional(redTitle(item->title())));
}

void KRDynamicMenuInputController::checkSelectionDontSendChanges() {
    // An empty choice leaves isValid_ as it was; isValid() is false for it in any case.
    if (whichEntrySelected_.empty()) return;
    isValid_ = isListed(ownerNames());
    updateSelectedMenuEntry();
}

void KRDynamicMenuInputController::checkSelection() {
    if (whichEntrySelected_.empty()) return;
    // Kept so that only a change is broadcast: a listed name that disappears turns red and is
    // reported once, and a second check against the same list reports nothing.
    const bool was = isValid_;
    isValid_ = isListed(ownerNames());
    if (auto item = selectedItem()) {
        if (!isValid_ && !item->attributedTitle())
            item->setAttributedTitle(redTitle(item->title()));
        else if (isValid_)
            item->setAttributedTitle(std::nullopt);
    }
    if (was != isValid_ && hasClients()) thisControllerChanged();
}

void KRDynamicMenuInputController::updateContentThatNeedsComputation() {
    if (!recheckValidity_) return;
    // Cleared before the owner is asked, so a recheck requested while the names are being computed
    // stays pending for the next run.
    recheckValidity_ = false;
    if (whichEntrySelected_.empty()) return;
    const bool present = isListed(ownerNames());
    auto item = selectedItem();
    isValid_ = present;
    if (!item) return;
    if (item->title() != whichEntrySelected_) item->setTitle(whichEntrySelected_);
    if (present)
        item->setAttributedTitle(std::nullopt);
    else if (!item->attributedTitle())
        item->setAttributedTitle(redTitle(whichEntrySelected_));
}

void KRDynamicMenuInputController::updateSelectedMenuEntry() {
    auto item = selectedItem();
    if (!item) return;
    const std::string& name = whichEntrySelected_;
    if (item->title() != name) {
        item->setTitle(name);
        // A styled title carries its own text, so a new name needs a new one even when the item
        // was already red.
        item->setAttributedTitle(isValid_ ? std::nullopt : std::optional(redTitle(name)));
    } else if (!isValid_ && !item->attributedTitle()) {
        item->setAttributedTitle(redTitle(name));
    } else if (isValid_) {
        item->setAttributedTitle(std::nullopt);
    }
}

// ---- The menu -------------------------------------------------------------------------

void KRDynamicMenuInputController::updatePopUpMenu(platform::PopUpButton& popUp) {
    KRInputOwner* owner = ownerAnswering(KROwnerQuestion::NamesForDynamicMenu);
    // Without an answering owner the old items stay; an owner that answers with no list gets a
    // menu holding the chosen name alone, in red.
    if (!owner) return;
    const std::optional<std::vector<std::string>> names = owner->namesForDynamicMenu(*this);
    const std::vector<std::string> list = names.value_or(std::vector<std::string>{});
    const std::string& chosen = whichEntrySelected_;
    std::optional<size_t> listedAt;
    if (names && !chosen.empty())
        if (auto it = std::find(list.begin(), list.end(), chosen); it != list.end()) listedAt = size_t(it - list.begin());
    // Item tags are indexes into this copy, so it keeps the empty names that become separators and
    // the names left out for space.
    entriesInMenu_ = list;

    // New items go in ahead of the old ones, and the old ones are removed last, so the menu is
    // never empty and the selection moves to a new item first. For a chosen x and the names a,
    // empty, b: red x at 0, a separator at 1, a at 2 with tag 0, a separator at 3, b at 4 with tag
    // 2; pos ends at 5 and whatever follows is old.
    platform::Menu& menu = *popUp.menu();
    int pos = 0;
    if (!listedAt) {
        auto red = platform::MenuItem::create(chosen);
        red->setAttributedTitle(redTitle(chosen));
        menu.insertItemAtIndex(red, 0);
        pos = 1;
        if (!list.empty()) menu.insertItemAtIndex(platform::MenuItem::separatorItem(), pos++);
    }
    if (list.size() > static_cast<size_t>(kMaxPosition))
        VQMessageCenter::addMessage("Too many menu entries - " + std::to_string(list.size()));
    int select = -1;
    for (size_t j = 0; j < list.size(); ++j) {
        const std::string& name = list[j];
        if (name.empty()) {
            menu.insertItemAtIndex(platform::MenuItem::separatorItem(), pos++);
            continue;
        }
        const bool isChosen = listedAt && name == chosen;
        // The chosen name is put in whatever its position. With 350 non-empty names and the chosen
        // one at index 340, names 0 to 300 take positions 0 to 300, the next 39 are skipped, and
        // the chosen one gets position 301 with tag 340.
        if (!isChosen && pos > kMaxPosition) continue;
        auto item = platform::MenuItem::create(name, static_cast<int>(j));
        item->setAction("selectedEntry:");
        item->setKeyEquivalent("");
        // Choosing the chosen name again sends nothing.
        if (!listedAt || j != *listedAt) item->setTarget(this);
        if (isChosen) select = pos;
        menu.insertItemAtIndex(item, pos++);
    }
    popUp.selectItemAtIndex(select >= 0 ? select : 0);
    // What is left below are the items of the previous build.
    while (menu.numberOfItems() > pos) menu.removeItemAtIndex(pos);
}

void KRDynamicMenuInputController::selectedEntry(platform::ActionSender& sender) {
    auto popUp = popUpMenu_.lock();
    if (documentIsReadOnly()) {
        // The pop-up may already show the refused choice, so the kept name is written back onto
        // its selected item.
        updateSelectedMenuEntry();
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", popUp.get(), 70);
        updateSelectedMenuEntry();
        return;
    }
    // The pop-up sends for its selected item; the red item of a name no
    // longer listed stands for no entry and changes nothing.
    int tag = sender.tag();
    if (auto* button = dynamic_cast<platform::PopUpButton*>(&sender)) {
        auto item = button->selectedItem();
        if (!item || item->action().empty()) {
            updateSelectedMenuEntry();
            return;
        }
        tag = item->tag();
    }
    if (tag < 0 || static_cast<size_t>(tag) >= entriesInMenu_.size()) return;
    const std::string name = entriesInMenu_[static_cast<size_t>(tag)];
    if (!whichEntrySelected_.empty() && whichEntrySelected_ == name) return;
    if (popUp)
        if (auto w = popUp->window()) w->makeFirstResponder(nullptr);
    startingAnUndoStream();
    // Recorded before the assignment, because the former name is the argument that undo passes
    // back.
    recordUndoWithMethodArgument("setWhichEntryIsSelectedForUndo:", platform::PropertyList::string(whichEntrySelected_));
    whichEntrySelected_ = name;
    checkSelectionDontSendChanges();
    thisControllerChanged();
    endingAnUndoStream();
}

void KRDynamicMenuInputController::setWhichEntryIsSelectedForUndo(const std::string& name) {
    // Records the name being replaced, so an undo leaves a redo step and the reverse.
    recordUndoWithMethodArgument("setWhichEntryIsSelectedForUndo:", platform::PropertyList::string(whichEntrySelected_));
    whichEntrySelected_ = name;
    checkSelectionDontSendChanges();
    // Needed for an undo to the empty name, for which checkSelectionDontSendChanges() returns
    // before touching the item.
    updateSelectedMenuEntry();
    thisControllerChanged();
}

// ---- Controls -----------------------------------------------------------------------------

void KRDynamicMenuInputController::setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    auto dynamic = std::dynamic_pointer_cast<KRDynamicMenu>(popUp);
    if (!dynamic) return;
    popUpMenu_ = dynamic;
    dynamic->setTarget(this);
    dynamic->setAutoenablesItems(false);
    dynamic->setAction("selectedEntry:");
    while (dynamic->numberOfItems() > 1) dynamic->menu()->removeItemAtIndex(1);
    // A pop-up always shows an item: the one left (made when it had none),
    // titled with the chosen name.
    if (dynamic->numberOfItems() == 0) dynamic->menu()->addItem(platform::MenuItem::create(whichEntrySelected_));
    if (dynamic->indexOfSelectedItem() < 0) dynamic->selectItemAtIndex(0);
    updateSelectedMenuEntry();
}

void KRDynamicMenuInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDynamicMenuInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    std::shared_ptr<KRDynamicMenu> popUp = from->popUpMenu_.lock();
    from->popUpMenu_.reset();
    popUpMenu_ = popUp;
    if (!popUp) return;
    popUp->setTarget(this);
    updateSelectedMenuEntry();
}

void KRDynamicMenuInputController::disconnectUI() {
    // A pop-up that has since been given another target keeps it.
    if (auto popUp = popUpMenu_.lock(); popUp && popUp->target() == this) popUp->setTarget(nullptr);
    popUpMenu_.reset();
}

std::shared_ptr<platform::Window> KRDynamicMenuInputController::window() const {
    auto popUp = popUpMenu_.lock();
    return popUp ? popUp->window() : nullptr;
}

void KRDynamicMenuInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "selectedEntry:") {
        selectedEntry(sender);
    } else if (action == "updatePopUpMenu:") {
        if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&sender)) updatePopUpMenu(*popUp);
    }
}

// ---- Saved form, document and undo ------------------------------------------------------------

platform::PropertyList KRDynamicMenuInputController::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::string(whichEntrySelected_);
}

void KRDynamicMenuInputController::setFromPropertyList(const platform::PropertyList& value) {
    // Validity is not judged here; establishDependencyConnections() asks for the recheck.
    if (value.isString()) whichEntrySelected_ = value.asString();
}

void KRDynamicMenuInputController::setDocument(KRDocumentLink* document) {
    // Both records must already match, since the notices and the base class each keep a document
    // of their own.
    if (document == documentNotices_.document() && document == KRDependencyBase::document()) return;
    documentNotices_.follow(document);
    KRInputController::setDocument(document);
}

bool KRDynamicMenuInputController::answersOperation(const std::string& operation) const {
    return operation == "setWhichEntryIsSelectedForUndo:" || KRInputController::answersOperation(operation);
}

bool KRDynamicMenuInputController::performOperation(const std::string& operation,
                                                    const platform::PropertyList& argument) {
    if (operation == "setWhichEntryIsSelectedForUndo:") {
        // An argument that is no text is dropped, yet the operation counts as handled.
        if (argument.isString()) setWhichEntryIsSelectedForUndo(argument.asString());
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}
