/*
 * Keeps one choice in three forms that must agree: the variable held by the base class, its
 * position in index_ and the pop-up's selected item. Setters, undo and the choice of a listed
 * scheme go through applyIndex, which changes all three but neither records undo nor broadcasts;
 * its callers add what they need of both. A position read from a file waits in indexFromFile_
 * until establishDependencyConnections applies it, and stands for the choice until then. When the
 * variables change, updateMenu renews the items and drops a scheme that has left the list.
 */
#include "app/Settings/InputControllers/KRSchemeInputController.h"

#include <algorithm>
#include <map>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Utilities/Dependency/KRTrackedObject.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "platform/UI/View.h"
#include "platform/UI/PopUpButton.h"
#include "platform/Undo/UndoManager.h"

namespace {
constexpr const char* kSetEntryNumber = "setEntryNumber:";
constexpr const char* kMenuEntryChanged = "menuEntryChanged:";

// The map is built at the first call, so a drawer can be installed while other static objects are
// still being initialised, whatever their order.
std::map<std::string, KRSchemeInputController::PreviewDrawer>& previewDrawers() {
    static std::map<std::string, KRSchemeInputController::PreviewDrawer> drawers;
    return drawers;
}

}  // namespace

KRSchemeInputController::KRSchemeInputController(std::string schemeType, std::string newSchemeTitle,
                                                 std::string undoActionName)
    : schemeType_(std::move(schemeType)),
      newSchemeTitle_(std::move(newSchemeTitle)),
      undoActionName_(std::move(undoActionName)),
      variables_(this, {KRDocumentNotice::ParameterVariablesMightHaveChanged}) {
    // The count starts at 1 and goes up with each input made, so two inputs in one run do not
    // share picture names.
    static uint64_t made = 0;
    serial_ = ++made;
    setAcceptableTypes({schemeType_});
}

KRSchemeInputController::~KRSchemeInputController() {
    // The pop-up is shared and may outlive this input, so it must not keep a pointer to it. A
    // target that someone else has set since is left alone.
    if (menu_ && menu_->target() == this) menu_->setTarget(nullptr);
}

std::vector<KRVariableLink*> KRSchemeInputController::schemes() {
    std::vector<KRVariableLink*> list;
    for (KRVariableLink* v : variablesInOrder())
        if (v->returnType() == schemeType_) list.push_back(v);
    return list;
}

// Gives -1 both for no scheme and for one that is no longer in the list; callers that must tell
// these apart check variable() or index_ as well.
int64_t KRSchemeInputController::positionOf(const KRVariableLink* scheme) {
    if (!scheme) return -1;
    auto list = schemes();
    auto it = std::find(list.begin(), list.end(), scheme);
    return it == list.end() ? -1 : int64_t(it - list.begin());
}

// A stored index that is still waiting is returned as read. Otherwise the position is looked up
// afresh, and index_ follows only when the scheme is found: if the scheme at 2 has left the list,
// the result is -1 but index_ stays 2, which updateMenu needs for its undo step.
int32_t KRSchemeInputController::whichSchemeSelected() {
    if (indexFromFile_) return int32_t(*indexFromFile_);
    if (!variable()) return -1;
    const int64_t p = positionOf(variable());
    if (p >= 0) index_ = p;
    return int32_t(p);
}

void KRSchemeInputController::applyIndex(int64_t index) {
    auto list = schemes();
    // With three schemes, 2 chooses the last one and 3 chooses none. This differs from a stored
    // index, which establishDependencyConnections limits to the last scheme before it calls here.
    if (index >= int64_t(list.size())) index = -1;
    // Must be cleared, or whichSchemeSelected would go on answering with the waiting index instead
    // of the new choice.
    indexFromFile_.reset();
    ++previewChangeNumber_;
    if (index >= 0) {
        hold(list[size_t(index)]);
        index_ = index;
    } else {
        hold(nullptr);
        index_ = -1;
    }
    // The items come before the selection, because selectMenuItem counts on item index + 2 being
    // there.
    if (menu_) rebuildMenuItems(list);
    selectMenuItem();
}

void KRSchemeInputController::setEntryNumber(int64_t index) {
    forgetStoredReferenceProblem();
    // The old position has to be read before applyIndex replaces it. Undo comes back through
    // performOperation into this method, which then records the opposite step, and that makes redo
    // work.
    recordUndoWithMethodArgument(kSetEntryNumber, platform::PropertyList::integer(whichSchemeSelected()));
    applyIndex(index);
    thisControllerChanged();
}

void KRSchemeInputController::setScheme(KRVariableLink* scheme) { setEntryNumber(positionOf(scheme)); }

KRColumnLink* KRSchemeInputController::columnThatWillBeUsed() {
    KRInputOwner* owner = ownerAnswering(KROwnerQuestion::ColumnUsedWithScheme);
    return owner ? owner->columnUsedWithScheme(*this) : nullptr;
}

// ---- The pop-up ---------------------------------------------------------------------

void KRSchemeInputController::setMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    if (menu_ && menu_ != popUp && menu_->target() == this) menu_->setTarget(nullptr);
    menu_ = popUp;
    if (!menu_) return;
    // The fixed items: no scheme, a separator and the item that makes a new scheme.
    if (menu_->numberOfItems() < 3) {
        // A pop-up with fewer than three items loses what it had and gets a new menu. One with
        // three or more is taken as it is, and rebuildMenuItems relies on its having the fixed
        // layout.
        menu_->setMenu(std::make_shared<platform::Menu>());
        menu_->addItemWithTitle("None");
        menu_->menu()->addItem(platform::MenuItem::separatorItem());
        menu_->addItemWithTitle(newSchemeTitle_);
    }
    menu_->setTarget(this);
    menu_->setAction(kMenuEntryChanged);
    menu_->setAutoenablesItems(false);
    updateMenu();
    selectMenuItem();
}

void KRSchemeInputController::selectMenuItem() {
    if (!menu_) return;
    // index_ can still hold the old place of a scheme that is gone, so it counts only while a
    // variable is held. Index 0 selects item 2, behind the first item and the separator; no choice
    // selects item 0.
    const int64_t index = variable() ? index_ : -1;
    const int wanted = index >= 0 ? int(index + 2) : 0;
    if (menu_->indexOfSelectedItem() != wanted) menu_->selectItemAtIndex(wanted);
}

// Changes the existing items in place instead of filling a new menu. Needs menu_ to be set and to
// have its three fixed items. The selection is left to selectMenuItem, which callers run
// afterwards.
void KRSchemeInputController::rebuildMenuItems(const std::vector<KRVariableLink*>& list) {
    platform::Menu& m = *menu_->menu();
    // The finished menu has count + 4 items, or 3 without schemes. Going from three schemes to
    // two, the 7 items exceed 6, so the item at 4, the former third scheme, is removed.
    const int count = int(list.size());
    // The scheme items sit between the separator at 1 and the closing
    // separator (when there are schemes) before the last item.
    const bool hadSchemes = m.numberOfItems() > 3;
    // Removing at 2 until three items are left takes out the scheme items and the closing
    // separator, while the new-scheme item moves up to 2.
    if (count == 0) {
        while (m.numberOfItems() > 3) m.removeItemAtIndex(2);
        return;
    }
    // The first scheme needs the closing separator put in ahead of it: the loop below recognises
    // the end of the scheme items by meeting a separator.
    if (!hadSchemes) m.insertItemAtIndex(platform::MenuItem::separatorItem(), 2);
    for (int j = 0; j < count; ++j) {
        const std::string title = list[size_t(j)]->name();
        const int at = j + 2;
        auto item = m.itemAtIndex(at);
        // Reaching the separator means the old scheme items are used up. With one scheme item and
        // two schemes, the second pass finds the separator at 3, inserts the new item there and
        // pushes the separator to 4.
        if (!item || item->isSeparator()) {
            item = platform::MenuItem::create(title);
            m.insertItemAtIndex(item, at);
        } else if (item->title() != title) {
            item->setTitle(title);
        }
        // Beside its name, the scheme as it is when the menu shows.
        for (; picturesMade_ <= j; ++picturesMade_) {
            // The picture's drawing function holds the input weakly, so registering it does not
            // keep the input alive; once the input is gone the function gives no drawing.
            std::weak_ptr<KRDependencyBase> self = weak_from_this();
            // Copied because picturesMade_ moves on. Each position is registered once and
            // picturesMade_ does not go down, so a list that shrinks and grows again uses the same
            // pictures.
            const int64_t index = picturesMade_;
            KRAddLiveMenuPicture(schemePictureName(index), kPictureWidth, kPictureHeight,
                                 [self, index]() -> std::shared_ptr<const VQDrawingGroup> {
                                     auto input = std::dynamic_pointer_cast<KRSchemeInputController>(self.lock());
                                     return input ? input->schemeDrawing(index, {0, 0, kPictureWidth, kPictureHeight})
                                                  : nullptr;
                                 });
        }
        // The picture belongs to the position, not to a particular scheme. After a reordering the
        // name stays right, since schemeDrawing looks up the scheme at that position when it
        // draws.
        item->setImageName(schemePictureName(j));
    }
    // Items of schemes that are gone: everything between the last scheme and the closing separator.
    while (m.numberOfItems() > count + 4) m.removeItemAtIndex(count + 2);
    for (int i = 0; i < m.numberOfItems(); ++i) m.itemAtIndex(i)->setEnabled(true);
}

bool KRSchemeInputController::updateMenu() {
    bool vanished = false;
    // index_ remembers that something was chosen even if the base class no longer holds a
    // variable, so both a removed and a released scheme are noticed. A waiting stored index holds
    // this back, since the choice is not settled yet.
    if (!indexFromFile_ && index_ >= 0 && positionOf(variable()) < 0) {
        // The chosen scheme left the list: none, and undo chooses it again by its old place.
        recordUndoWithMethodArgument(kSetEntryNumber, platform::PropertyList::integer(index_));
        hold(nullptr);
        index_ = -1;
        vanished = true;
        ++previewChangeNumber_;
    }
    // The scheme may only have moved: with another one inserted before it, index_ goes from 1 to 2
    // without an undo step, as the choice itself is the same.
    if (variable()) index_ = positionOf(variable());
    if (menu_) {
        rebuildMenuItems(schemes());
        selectMenuItem();
    }
    // Leaves the broadcast to the caller; parameterVariablesMightHaveChanged sends it only for a
    // scheme that vanished.
    return vanished;
}

void KRSchemeInputController::menuEntryChanged(platform::PopUpButton& popUp) {
    // The pop-up already shows the item the user picked, so refusing the choice means selecting
    // the old item again.
    if (documentIsReadOnly()) {
        selectMenuItem();
        return;
    }
    if (endsEditingOnChoice_) {
        KRDocumentLink* doc = document();
        std::shared_ptr<platform::Window> window = doc ? doc->window() : nullptr;
        if (!window) window = popUp.window();
        if (window) window->makeFirstResponder(nullptr);
    }
    const int k = popUp.indexOfSelectedItem();
    const auto list = schemes();
    // The new-scheme item is last in either layout: at 2 without schemes, at 5 with two of them.
    if (k >= 2 && k == popUp.numberOfItems() - 1) {
        chooseNewScheme();
        return;
    }
    // Taken now because applyIndex overwrites index_, while the undo step is recorded after the
    // change.
    const int64_t before = variable() ? index_ : -1;
    int64_t after = before;
    if (k == 0) {
        after = -1;
    } else if (k >= 2 && k - 2 < int64_t(list.size())) {
        // With two schemes, item 3 gives index 1; item 4, the closing separator, would give 2,
        // fails the test above and keeps the old choice.
        after = k - 2;
    }
    // The new-scheme item (and a separator) leave the choice as it was.
    if (after == before) {
        selectMenuItem();
        return;
    }
    // The change, its undo step and the action name belong between the start and the end of one
    // stream, so every path past this point must reach endingAnUndoStream.
    startingAnUndoStream();
    applyIndex(after);
    thisControllerChanged();
    recordUndoWithMethodArgument(kSetEntryNumber, platform::PropertyList::integer(before));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(undoActionName_);
    endingAnUndoStream();
}

void KRSchemeInputController::chooseNewScheme() {
    KRDocumentLink* doc = document();
    // Saved before the new scheme is made, because updateMenu sets index_ to the new scheme's
    // position.
    const int64_t before = variable() ? index_ : -1;
    // The new scheme appears in the variables panel, where its name is ready for editing.
    if (doc) doc->openParameterDrawer();
    startingAnUndoStream();
    KRVariableLink* made = doc ? doc->addNewSchemeOfTypeToEnd(schemeType_) : nullptr;
    if (made) {
        // Held before updateMenu runs, which then finds its position, adds its item and selects
        // it.
        hold(made);
        updateMenu();
        thisControllerChanged();
        recordUndoWithMethodArgument(kSetEntryNumber, platform::PropertyList::integer(before));
        if (platform::UndoManager* undo = undoManager()) undo->setActionName(undoActionName_);
        if (pointsAtNewScheme_) pointAt(*made);
    } else {
        // No scheme was made, so the pop-up must leave the new-scheme item and show the current
        // choice again.
        selectMenuItem();
    }
    endingAnUndoStream();
}

bool KRSchemeInputController::showChosenScheme() {
    KRVariableLink* scheme = variable();
    if (!scheme) return false;
    // Opened first, since pointAt does nothing for a scheme that has no row view.
    if (KRDocumentLink* doc = document()) doc->openParameterDrawer();
    pointAt(*scheme);
    return true;
}

void KRSchemeInputController::pointAt(KRVariableLink& scheme) {
    auto* tracked = dynamic_cast<KRTrackedObject*>(&scheme);
    platform::View* row = tracked ? tracked->trackedRowView() : nullptr;
    if (!row) return;
    row->scrollRectToVisible(row->bounds());
    if (KRFloatingArrowWindow* arrow = KRFloatingArrow::createArrowForView(tracked->trackedPointView()))
        arrow->closeAfter(kArrowSeconds);
}

// ---- The preview --------------------------------------------------------------------

void KRSchemeInputController::setPreviewDrawer(const std::string& schemeType, PreviewDrawer drawer) {
    previewDrawers()[schemeType] = std::move(drawer);
}

// Returns an empty group rather than null, so callers can draw the result untested; schemeDrawing
// does return null. An installed but empty drawer counts as none, because calling an empty
// std::function throws.
VQDrawingGroup::Ptr KRSchemeInputController::previewDrawing(const VQRect& frame) {
    auto it = previewDrawers().find(schemeType_);
    KRVariableLink* scheme = variable();
    VQDrawingGroup::Ptr drawing = scheme && it != previewDrawers().end() && it->second ? it->second(*scheme, frame)
                                                                                         : nullptr;
    return drawing ? drawing : VQDrawingGroup::create();
}

VQDrawingGroup::Ptr KRSchemeInputController::schemeDrawing(int64_t index, const VQRect& frame) {
    auto it = previewDrawers().find(schemeType_);
    const std::vector<KRVariableLink*> list = schemes();
    // A picture registered for a longer list can still be asked for after schemes were removed, so
    // its index is checked against the present list.
    if (index < 0 || index >= int64_t(list.size()) || it == previewDrawers().end() || !it->second) return nullptr;
    return it->second(*list[size_t(index)], frame);
}

// The input with serial 3 names its first picture "KRSchemePicture-3-0".
std::string KRSchemeInputController::schemePictureName(int64_t index) const {
    return "KRSchemePicture-" + std::to_string(serial_) + "-" + std::to_string(index);
}

void KRSchemeInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Raised before the base class handles the change, so whoever asks during that handling
    // already sees the new number.
    ++previewChangeNumber_;
    KRVariableSelectorController::entryChangedAlreadySentFor(supplier, visited);
}

void KRSchemeInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != kMenuEntryChanged) return;
    if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&sender)) menuEntryChanged(*popUp);
}

void KRSchemeInputController::parameterVariablesMightHaveChanged() {
    if (updateMenu()) thisControllerChanged();
}

void KRSchemeInputController::setDocument(KRDocumentLink* document) {
    variables_.follow(document);
    if (!document) {
        // Leaving the document is no removal of the scheme: nothing to undo later.
        if (menu_ && menu_->target() == this) menu_->setTarget(nullptr);
        // Cleared before the base class leaves the document; otherwise a later updateMenu would
        // take the missing variable for a removed scheme and record an undo step.
        index_ = -1;
    }
    KRVariableSelectorController::setDocument(document);
}

// ---- Stored form --------------------------------------------------------------------

platform::PropertyList KRSchemeInputController::propertyList(const platform::PropertyList&) {
    // An index still waiting is written back as it was read.
    return platform::PropertyList::integer(whichSchemeSelected());
}

void KRSchemeInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isDictionary()) {
        // The form earlier builds wrote.
        indexFromFile_.reset();
        KRVariableSelectorController::setFromPropertyList(value);
        return;
    }
    if (value.isNone()) return;
    const std::optional<int64_t> n = KRStoredWholeNumber(value);
    // -1 is a valid stored value meaning none; anything lower goes to the base class below.
    const bool index = n && *n >= -1;
    if (!index) {
        // Neither an index nor the older form: the variable setting says what it cannot read.
        indexFromFile_.reset();
        KRVariableSelectorController::setFromPropertyList(value);
        return;
    }
    forgetStoredReferenceProblem();
    // Kept as read, even beyond the list. Without a document, or while one is being read, it stays
    // here until establishDependencyConnections is called.
    indexFromFile_ = value.asInteger();
    // Outside a file read every scheme exists already.
    if (KRDocumentLink* doc = document(); doc && !doc->beingRead()) establishDependencyConnections();
}

void KRSchemeInputController::establishDependencyConnections() {
    // The base class goes first, because the branch without a stored index works from the variable
    // it has set up.
    KRVariableSelectorController::establishDependencyConnections();
    if (indexFromFile_) {
        // A stored index beyond the list chooses the last scheme.
        const int64_t count = int64_t(schemes().size());
        // With three schemes a stored 7 becomes 2; with no schemes it becomes -1, none. A stored
        // -1 passes unchanged. Nothing is recorded for undo or broadcast here.
        applyIndex(std::min(*indexFromFile_, count - 1));
    } else {
        index_ = variable() ? positionOf(variable()) : -1;
        if (menu_) rebuildMenuItems(schemes());
        selectMenuItem();
    }
}

bool KRSchemeInputController::answersOperation(const std::string& operation) const {
    return operation == kSetEntryNumber || KRVariableSelectorController::answersOperation(operation);
}

// Undo and redo arrive here by name. The name must match the one given to
// recordUndoWithMethodArgument and accepted by answersOperation.
bool KRSchemeInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation != kSetEntryNumber) return KRVariableSelectorController::performOperation(operation, argument);
    setEntryNumber(argument.asInteger(-1));
    return true;
}
