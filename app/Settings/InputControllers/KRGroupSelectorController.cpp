/*
 * Keeps a position in the column list and a pointer to the group found there in step, and mirrors
 * both in a pop-up. A change of choice writes the position, asks for a menu refresh, lets the old
 * group go with dropGroup and looks up the new one with takeGroupFromPosition. While a document is
 * being read the lookup is put off until establishDependencyConnections. Menu work is deferred as
 * well: updateMenu queues the controller with the document once, and updateMenuContent later
 * touches up the closed pop-up, while the full list is built when the pop-up is pressed.
 */
#include "app/Settings/InputControllers/KRGroupSelectorController.h"

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Foundation/SerialRemap/KRDocumentSaveScope.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The key is the same string the undo steps are recorded with, so the two must be renamed
// together. An argument that is not a number leaves the setting as it is.
const KROperationTable<KRGroupSelectorController>& groupOperations() {
    static const KROperationTable<KRGroupSelectorController> table{
        {"setSelection:",
         [](KRGroupSelectorController& self, const platform::PropertyList& a) {
             if (a.isNumber()) self.setSelection(a.asInteger());
         }},
    };
    return table;
}

}  // namespace

// The controller is found through the target, so after disconnectUI has cleared it a press builds
// nothing.
void KRGroupSelectorMenu::press() {
    if (auto* selector = dynamic_cast<KRGroupSelectorController*>(target())) selector->updatePopUpMenu();
}

KRGroupSelectorController::~KRGroupSelectorController() { listenTo(nullptr); }

void KRGroupSelectorController::listenTo(KRDocumentLink* document) {
    KRDocumentLink* old = notices_.document();
    if (old == document) return;
    // A rebuild still pending is handed back to the document being left.
    if (old && menuNeedsToBeUpdated_) old->columnMenuGone(this);
    // A flag left set would make updateMenu return early under the next document, and no refresh
    // would be queued there.
    if (old) menuNeedsToBeUpdated_ = false;
    notices_.follow(document);
}

void KRGroupSelectorController::setDocument(KRDocumentLink* document) {
    listenTo(document);
    // The group pointer goes but the position stays, so establishDependencyConnections can look
    // the group up again.
    if (!document) selectedGroup_ = nullptr;
    KRInputController::setDocument(document);
}

KRDataTableLink* KRGroupSelectorController::table() {
    KRDocumentLink* doc = document();
    return doc ? doc->table() : nullptr;
}

std::optional<int64_t> KRGroupSelectorController::positionOf(KRColumnLink* column) {
    KRDataTableLink* t = table();
    if (!t || !column) return std::nullopt;
    // The table's own lookup is tried first; the scan over all entries covers those for which it
    // gives no position.
    if (auto p = t->locationOfColumn(column)) return p;
    for (int64_t i = 0, n = t->numberOfColumns(); i < n; ++i)
        if (t->entryAtPosition(i) == column) return i;
    return std::nullopt;
}

void KRGroupSelectorController::dropGroup() {
    auto* node = dynamic_cast<KRDependencyBase*>(selectedGroup_);
    // Cleared before the disconnect, so whatever that call reaches already sees no held group.
    selectedGroup_ = nullptr;
    if (node) disconnectAsSupplier(node);
}

// Callers run dropGroup first. With a position outside the table, or an entry whose collapser type
// is not 1, this returns without touching selectedGroup_, and an earlier group would stay held.
void KRGroupSelectorController::takeGroupFromPosition() {
    KRDataTableLink* t = table();
    if (!t || whichColumnSelected_ < 0 || whichColumnSelected_ >= t->numberOfColumns()) return;
    KRColumnLink* entry = t->entryAtPosition(whichColumnSelected_);
    if (!entry || entry->collapserType() != 1) return;
    selectedGroup_ = entry;
    if (auto* node = dynamic_cast<KRDependencyBase*>(entry)) connectAsSupplier(node);
}

void KRGroupSelectorController::removeSupplier(KRDependencyBase* node) {
    // The supplier is already being removed, so the pointer is just cleared; going through
    // dropGroup would ask for a second disconnect.
    if (node && node == dynamic_cast<KRDependencyBase*>(selectedGroup_)) selectedGroup_ = nullptr;
    KRInputController::removeSupplier(node);
}

void KRGroupSelectorController::setSelectedGroup(KRColumnLink* group) {
    const std::optional<int64_t> at = positionOf(group);
    // positionOf gives nothing for a null group, so the dereference is reached with a real one.
    if (!at || group->collapserType() != 1) return;
    whichColumnSelected_ = *at;
    dropGroup();
    takeGroupFromPosition();
}

void KRGroupSelectorController::setSelection(int64_t position) {
    storedProblem_.reset();
    storedPositionPending_ = false;
    // Recorded before the position is overwritten, because the undo step has to carry the old
    // value.
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(whichColumnSelected_));
    whichColumnSelected_ = static_cast<int32_t>(position);
    updateMenu();
    dropGroup();
    takeGroupFromPosition();
    thisControllerChanged();
}

void KRGroupSelectorController::groupSelected(int64_t tag) {
    KRDocumentLink* doc = document();
    // Choosing the present item again stops here, so it leaves no undo step and no broadcast,
    // unlike setSelection.
    if (!doc || doc->isReadOnly() || tag == whichColumnSelected_) return;
    // The stream stays open until the last line, so the undo step and anything recorded during the
    // broadcast fall inside it. An early return added in between would leave it open.
    doc->startingAnUndoStream();
    storedProblem_.reset();
    storedPositionPending_ = false;
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(whichColumnSelected_));
    whichColumnSelected_ = tag;
    updateMenu();
    dropGroup();
    takeGroupFromPosition();
    thisControllerChanged();
    if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Group Change");
    doc->endingAnUndoStream();
}

platform::PropertyList KRGroupSelectorController::propertyList(const platform::PropertyList& context) {
    // A document being written keeps the position alone, as any save context asks.
    if (!context.isNone() || KRDocumentSaveScope::active()) return platform::PropertyList::integer(whichColumnSelected_);
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Number", platform::PropertyList::integer(whichColumnSelected_));
    // The name is extra information: setFromPropertyList reads "Number" alone. A held group
    // "Costs" at position 4 gives Number 4 and Name "Costs"; without a held group, or with an
    // empty name, the number stands by itself.
    if (selectedGroup_ && !selectedGroup_->name().empty())
        list.set("Name", platform::PropertyList::string(selectedGroup_->name()));
    return list;
}

void KRGroupSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    storedProblem_.reset();
    storedPositionPending_ = false;
    const platform::PropertyList* number = value.isDictionary() ? value.get("Number") : &value;
    const std::optional<int64_t> n = number ? KRStoredWholeNumber(*number) : std::nullopt;
    // Zero and above pass, and so does exactly -2, the stored form of nothing. For example 5 and
    // -2 are accepted, while -1, or a dictionary without "Number", goes to the problem branch.
    const bool position = n && (*n >= 0 || *n == kNothing);
    if (!position) {
        // No group is held, and that is said: never a group the value happens to come near.
        storedProblem_ = KRUnreadableReference(value, "group");
        whichColumnSelected_ = kNothing;
        updateMenu();
        dropGroup();
        return;
    }
    whichColumnSelected_ = number->asInteger();
    // A value of -2 names no group, so there is nothing to check later and no problem to report.
    storedPositionPending_ = whichColumnSelected_ >= 0;
    updateMenu();
    dropGroup();
    KRDocumentLink* doc = document();
    // The table may still be incomplete during reading; establishDependencyConnections takes the
    // group afterwards.
    if (doc && doc->beingRead()) return;
    takeGroupFromPosition();
}

void KRGroupSelectorController::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    dropGroup();
    takeGroupFromPosition();
    if (!storedPositionPending_) return;
    // The check is made once per stored value, so a later connection pass that finds no group does
    // not report the old setting again.
    storedPositionPending_ = false;
    if (!selectedGroup_)
        storedProblem_ = "names entry " + std::to_string(whichColumnSelected_) +
                         " of the table, which is not the start of a group";
}

void KRGroupSelectorController::columnsWereReordered() {
    if (whichColumnSelected_ < 0 || !selectedGroup_) return;
    // The held group decides and the position follows it: if the group at 3 now stands at 5, 3
    // becomes 5. The choice itself is unchanged, so there is no undo step and no broadcast.
    const std::optional<int64_t> at = positionOf(selectedGroup_);
    if (!at) {
        VQMessageCenter::seriousErrorMessage("Error in updating group menu (not found).");
        return;
    }
    if (*at == whichColumnSelected_) return;
    whichColumnSelected_ = *at;
    updateMenu();
}

void KRGroupSelectorController::columnsWillBeRemoved(const std::set<int64_t>& positions) {
    if (whichColumnSelected_ < 0) return;
    updateMenu();
    // Only the removal of the group's own start entry ends the choice. With 5 held and {2}
    // removed, the position stays 5 here.
    if (!positions.contains(whichColumnSelected_)) return;
    // Saved first, since the undo step below must bring back the position from before it was
    // cleared.
    const int64_t old = whichColumnSelected_;
    whichColumnSelected_ = kNothing;
    dropGroup();
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(old));
    thisControllerChanged();
}

void KRGroupSelectorController::updateAllColumnMenus() { updateMenu(); }

// ---- the pop-up ----

int KRGroupSelectorController::depthOf(int64_t position) {
    KRDataTableLink* t = table();
    int depth = 0;
    // Counts the groups still open just before the position: type 1 opens one, type 2 closes one,
    // and a stray closer cannot take the depth below zero. For entries of types 1, 0, 1 the depth
    // of position 2 is 1.
    for (int64_t i = 0; t && i < position; ++i) {
        KRColumnLink* entry = t->entryAtPosition(i);
        const int kind = entry ? entry->collapserType() : 0;
        if (kind == 1) ++depth;
        if (kind == 2 && depth > 0) --depth;
    }
    return depth;
}

int KRGroupSelectorController::updateMenuReturnSelection(platform::Menu& menu) {
    while (menu.numberOfItems() > 1) menu.removeItemAtIndex(1);
    KRDataTableLink* t = table();
    int selected = 0, depth = 0;
    for (int64_t i = 0, n = t ? t->numberOfColumns() : 0; i < n; ++i) {
        KRColumnLink* entry = t->entryAtPosition(i);
        const int kind = entry ? entry->collapserType() : 0;
        if (kind == 2 && depth > 0) --depth;
        if (kind != 1) continue;
        // The separator is added with the first group, so a table without groups leaves item 0
        // alone. The first group therefore lands at index 2.
        if (menu.numberOfItems() == 1) menu.addItem(platform::MenuItem::separatorItem());
        auto item = platform::MenuItem::createWithAction(entry->displayNameForToken(), this, "groupSelected:", static_cast<int>(i));
        item->setImageName(KRColumnSelectorController::imageForIndent(depth));
        menu.addItem(item);
        if (entry == selectedGroup_) selected = menu.numberOfItems() - 1;
        // Raised after the item is made, so a group is indented by the groups around it and not by
        // itself, matching depthOf.
        ++depth;
    }
    return selected;
}

void KRGroupSelectorController::updatePopUpMenu() {
    if (!popUpMenu_ || !usedInside()) return;
    const int selected = updateMenuReturnSelection(*popUpMenu_->menu());
    if (selected != popUpMenu_->indexOfSelectedItem() && selected < popUpMenu_->numberOfItems())
        popUpMenu_->selectItemAtIndex(selected);
}

void KRGroupSelectorController::updateMenu() {
    KRDocumentLink* doc = document();
    // The flag merges requests: after the first one, further calls return here until
    // updateMenuContent clears it.
    if (!doc || menuNeedsToBeUpdated_) return;
    menuNeedsToBeUpdated_ = true;
    doc->needToUpdateColumnMenu(this);
}

void KRGroupSelectorController::forceMenuUpdate() {
    if (menuNeedsToBeUpdated_) updateMenuContent();
}

void KRGroupSelectorController::updateMenuContent() {
    // Cleared even when there is no pop-up to refresh, otherwise later requests would be
    // swallowed.
    menuNeedsToBeUpdated_ = false;
    if (!popUpMenu_ || !usedInside()) return;
    platform::PopUpButton& popUp = *popUpMenu_;
    if (whichColumnSelected_ < 0) {
        popUp.selectItemAtIndex(0);
        return;
    }
    platform::Menu& menu = *popUp.menu();
    // A closed pop-up needs just one item for the chosen group. If none or item 0 is selected, a
    // separator and a blank item are added as needed, and index 2 is selected to receive the title
    // and icon below.
    if (popUp.indexOfSelectedItem() <= 0) {
        if (menu.numberOfItems() == 1) menu.addItem(platform::MenuItem::separatorItem());
        if (menu.numberOfItems() == 2) menu.addItem(platform::MenuItem::create(""));
        popUp.selectItemAtIndex(2);
    }
    if (popUp.indexOfSelectedItem() < 0) popUp.selectItemAtIndex(2);
    std::shared_ptr<platform::MenuItem> item = popUp.selectedItem();
    if (!item) return;
    KRDataTableLink* t = table();
    KRColumnLink* entry =
        t && whichColumnSelected_ < t->numberOfColumns() ? t->entryAtPosition(whichColumnSelected_) : nullptr;
    const std::string title = entry ? entry->displayNameForToken() : " ";
    if (item->title() != title) {
        item->setTitle(title);
        item->setAttributedTitle(std::nullopt);
    }
    item->setImageName(selectedGroup_ ? KRColumnSelectorController::imageForIndent(depthOf(whichColumnSelected_)) : "");
}

void KRGroupSelectorController::setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    auto menu = std::dynamic_pointer_cast<KRGroupSelectorMenu>(popUp);
    if (!menu) {
        VQMessageCenter::addMessage("setPopUpMenu: needs to have the type KRGroupSelectorMenu");
        return;
    }
    popUpMenu_ = menu;
    menu->setTarget(this);
    menu->setAutoenablesItems(false);
    menu->setAction("groupSelected:");
    if (menu->numberOfItems() == 0) menu->addItemWithTitle("");
    std::shared_ptr<platform::MenuItem> none = menu->itemAtIndex(0);
    none->setTarget(this);
    none->setAction("groupSelected:");
    none->setEnabled(true);
    // Item 0 carries -2 as its tag, so choosing it passes kNothing to groupSelected like any other
    // position.
    none->setTag(static_cast<int>(kNothing));
    menu->menu()->addItem(platform::MenuItem::separatorItem());
    whichColumnSelected_ = kNothing;
    menu->selectItemAtIndex(0);
}

void KRGroupSelectorController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRGroupSelectorController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    popUpMenu_ = std::move(from->popUpMenu_);
    from->popUpMenu_.reset();
    if (!popUpMenu_) return;
    // Both targets must move along, or presses and choices would still reach the controller the
    // pop-up came from.
    popUpMenu_->setTarget(this);
    if (auto none = popUpMenu_->itemAtIndex(0)) none->setTarget(this);
    updateMenu();
}

void KRGroupSelectorController::disconnectUI() {
    // Others may share the pop-up, so it must not keep pointing at this controller.
    if (popUpMenu_) popUpMenu_->setTarget(nullptr);
    popUpMenu_.reset();
}

void KRGroupSelectorController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "groupSelected:") return;
    // The pop-up itself sends for the item the user chose.
    auto* popUp = dynamic_cast<platform::PopUpButton*>(&sender);
    groupSelected(popUp ? popUp->selectedTag() : sender.tag());
}

bool KRGroupSelectorController::answersOperation(const std::string& operation) const {
    return groupOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRGroupSelectorController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The own table is tried first; the base class sees just the operations it did not perform.
    return groupOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
