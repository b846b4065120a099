// The user's side of a column setting: the full menu of the table's
// columns built when the pop-up is pressed, group submenus filled when they
// open, the collapsed pop-up, the choice with its alerts, the context
// submenu, the tool tip, the owner's views that follow the chosen column's
// kind, the hover arrow, and drags and drops of columns.
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Foundation/Utilities/Dependency/KRTrackedObject.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/TabView.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using platform::Menu;
using platform::MenuItem;

// Marks the items that choose a column or nothing. performAction reacts to this action alone, and
// group items carry an empty action so that they choose nothing.
constexpr const char* kChoose = "columnSelected:";
constexpr const char* kWrongPopUp = "setPopUpMenu: needs to have the type KRColumnSelectorMenu";
constexpr const char* kCircularTip = "Can not be selected because it would cause a circular reference.";
constexpr const char* kRowNumberAlert =
    "This column is the row number, and is not allowed as a selection here.\n"
    "This column is different from other columns in that it does not have a length.";
constexpr const char* kTextColumnAlert =
    "This column is a text column.  You can't use a text column here, so convert the column to a number/date or "
    "use a different column.";
// The application's reverse-domain type of a dragged column, followed by the document's serial number.
constexpr const char* kColumnDocType = "org.ambrel.column.doc-";

platform::StyledTitle red(const std::string& text) { return {text, 11, 1, 0, 0, 1}; }

bool isSeparatorAt(Menu& menu, int position) {
    std::shared_ptr<MenuItem> item = menu.itemAtIndex(position);
    return item && item->isSeparator();
}

// Reuses a separator already standing at the position, so refilling the same menu does not pile up
// lines. Either way the position ends just after it.
void separatorAt(Menu& menu, int& position) {
    if (!isSeparatorAt(menu, position)) menu.insertItemAtIndex(MenuItem::separatorItem(), position);
    ++position;
}

std::string groupTitle(KRColumnLink& group) { return group.name().empty() ? "Group of columns" : group.name(); }

// Entries of the column list that are no columns: a separator line, shown
// as a separator, and a block of text, left out.
bool entryIsA(KRColumnLink& entry, const char* className) {
    // The test goes by class name, so an entry that is not a dependency node matches neither kind
    // and is listed like a column.
    auto* node = dynamic_cast<KRDependencyBase*>(&entry);
    return node && node->className() == className;
}
bool isDivider(KRColumnLink& entry) { return entryIsA(entry, "KRDataColumnDivider"); }
bool isTextBlock(KRColumnLink& entry) { return entryIsA(entry, "KRDataColumnTextBlock"); }
}  // namespace

// ---- attaching the pop-up ----

// The pop-up keeps only its first item, the none entry (its title is the
// layout's), followed by a separator.
void KRColumnSelectorController::keepOnlyTheNoneEntry(Menu& menu) {
    while (menu.numberOfItems() > 1) menu.removeItemAtIndex(1);
    // An empty menu first gets a blank entry, because the lines below need an item at index 0.
    if (menu.numberOfItems() == 0) menu.addItem(MenuItem::create(""));
    std::shared_ptr<MenuItem> none = menu.itemAtIndex(0);
    none->setTarget(this);
    none->setAction(kChoose);
    none->setEnabled(true);
    none->setTag(static_cast<int>(kNothing));
    menu.addItem(MenuItem::separatorItem());
}

void KRColumnSelectorController::attachPopUp(const std::shared_ptr<platform::PopUpButton>& popUp) {
    popUpMenu_ = popUp;
    popUp->setTarget(this);
    popUp->setAction(kChoose);
    // Items are enabled and greyed by hand in updateItemBasedOnColumn; automatic enabling would
    // override that.
    popUp->setAutoenablesItems(false);
    // Long column names keep both ends in sight.
    popUp->setTitleTruncation(platform::PopUpButton::TitleTruncation::Middle);
    // The drag types contain the document's serial number, so there is nothing useful to register
    // without a document.
    if (KRDependencyBase::document()) popUp->registerForDraggedTypes(dragTypes());
}

// Attaches a pop-up and resets the choice to nothing, whereas connectPopUpMenu keeps the choice
// and has the menu updated to show it. Null disconnects the whole user interface.
void KRColumnSelectorController::setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    if (!popUp) {
        disconnectUI();
        return;
    }
    if (!std::dynamic_pointer_cast<KRColumnSelectorMenu>(popUp)) {
        VQMessageCenter::addMessage(kWrongPopUp);
        return;
    }
    attachPopUp(popUp);
    Menu& menu = *popUp->menu();
    keepOnlyTheNoneEntry(menu);
    whichColumnSelected_ = kNothing;
    popUp->selectItemAtIndex(0);
    // Stands at index 2, after the none entry and the separator. updateMenuContent turns that slot
    // into the held column's item once there is one.
    menu.addItem(MenuItem::create("Empty"));
}

void KRColumnSelectorController::connectPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp) {
    // A null pop-up fails this cast as well, so it is reported and the current connection stays.
    if (!std::dynamic_pointer_cast<KRColumnSelectorMenu>(popUp)) {
        VQMessageCenter::addMessage(kWrongPopUp);
        return;
    }
    // Tool tips are set up only for a pop-up not yet connected; connecting the same one again
    // keeps its existing tip area and tag.
    if (popUp != popUpMenu_) {
        if (popUpMenu_) popUpMenu_->removeToolTip(toolTipTag_);
        popUp->removeAllToolTips();
        toolTipTag_ = popUp->addToolTipRect(popUp->bounds(), this);
    }
    attachPopUp(popUp);
    Menu& menu = *popUp->menu();
    keepOnlyTheNoneEntry(menu);
    updateMenu();
}

void KRColumnSelectorController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRColumnSelectorController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    firstView_ = std::move(from->firstView_);
    otherThanFirstView_ = std::move(from->otherThanFirstView_);
    firstOrOtherViews_ = std::move(from->firstOrOtherViews_);
    // Goes through the setter because typeToViewIndex_ has to be rebuilt for the tabs this
    // controller now holds.
    if (from->typeSpecificViews_) setTypeSpecificViews(std::move(from->typeSpecificViews_));
    if (popUpMenu_) {
        popUpMenu_->removeAllToolTips();
        // The target is cleared only while it is still this controller, so a pop-up already taken
        // over by another one keeps its new target.
        if (popUpMenu_->target() == this) popUpMenu_->setTarget(nullptr);
    }
    std::shared_ptr<platform::PopUpButton> popUp = std::move(from->popUpMenu_);
    from->popUpMenu_.reset();
    popUpMenu_.reset();
    if (popUp) {
        popUp->removeAllToolTips();
        if (!from->storedToolTip_.empty()) storedToolTip_ = from->storedToolTip_;
        toolTipTag_ = popUp->addToolTipRect(popUp->bounds(), this);
        // Each item has its own target besides the pop-up's. Without this step a choice in the
        // moved menu would still reach the old controller.
        for (const std::shared_ptr<MenuItem>& item : popUp->menu()->items())
            if (item->target() == from) item->setTarget(this);
        attachPopUp(popUp);
    }
    // Set before updateMenuContent, which brings the owner's views in line only when this flag is
    // up.
    viewsNeedToBeUpdated_ = true;
    updateMenuContent();
}

void KRColumnSelectorController::disconnectUI() {
    stopHover();
    if (popUpMenu_) {
        popUpMenu_->menu()->removeAllItems();
        if (popUpMenu_->target() == this) popUpMenu_->setTarget(nullptr);
        popUpMenu_->removeAllToolTips();
    }
    popUpMenu_.reset();
    firstView_.reset();
    otherThanFirstView_.reset();
    firstOrOtherViews_.reset();
    typeSpecificViews_.reset();
    typeToViewIndex_.clear();
}

// ---- the full menu ----

std::shared_ptr<MenuItem> KRColumnSelectorController::itemAt(Menu& menu, int position) {
    // Gives the item to fill at a position, inserting a fresh one where the menu ends or has a
    // separator. An existing item comes back with its old title, tag, submenu and picture, so
    // callers must overwrite whatever they rely on.
    std::shared_ptr<MenuItem> item = menu.itemAtIndex(position);
    if (item && !item->isSeparator()) return item;
    item = MenuItem::create("");
    menu.insertItemAtIndex(item, position);
    return item;
}

// Finds the index just after the entry closing the group, counting nested groups. With groups
// opened at 3 and 5 and closed at 7 and 8, the depth runs 1, 1, 2, 2, 1, 0 and the answer for 3 is
// 9. A group that is not closed reaches to the end of the table.
int64_t KRColumnSelectorController::pastGroupEnd(int64_t opener) {
    KRDataTableLink* t = table();
    const int64_t n = t ? t->numberOfColumns() : 0;
    int depth = 0;
    for (int64_t i = opener; i < n; ++i) {
        KRColumnLink* e = entryAt(i);
        const int kind = e ? e->collapserType() : 0;
        if (kind == 1) ++depth;
        if (kind == 2 && --depth == 0) return i + 1;
    }
    return n;
}

// True only for a selection strictly after the opener, at whatever depth inside the group.
bool KRColumnSelectorController::groupHoldsSelection(int64_t opener) {
    return whichColumnSelected_ > opener && whichColumnSelected_ < pastGroupEnd(opener);
}

void KRColumnSelectorController::styleGroupItem(MenuItem& item, const std::string& title, int64_t opener) {
    item.setTitle(title);
    item.setAttributedTitle(std::nullopt);
    item.setToolTip("");
    item.setEnabled(true);
    item.setTarget(this);
    item.setAction("");
    item.setTag(static_cast<int>(opener));
    item.setImageName("");
    // The submenu is titled with the opener's index, which is how menuNeedsUpdate later knows
    // which group to fill. A submenu already titled so is kept; otherwise a new, empty one is
    // attached with this controller as delegate.
    const std::string submenuTitle = std::to_string(opener);
    if (!item.submenu() || item.submenu()->title() != submenuTitle) {
        auto submenu = std::make_shared<Menu>(submenuTitle);
        submenu->setAutoenablesItems(false);
        submenu->setDelegate(this);
        item.setSubmenu(submenu);
    }
}

// Greys an item and gives the reason in its tool tip when the column is not allowed or would make
// a circular reference; otherwise it restores a plain, enabled item. The caller passes one visited
// set for the supplier searches of a whole rebuild.
void KRColumnSelectorController::updateItemBasedOnColumn(MenuItem& item, KRColumnLink& column, KRVisitedSet& known) {
    std::string reason;
    if (!allowColumnReason(column, &reason)) {
        if (!item.attributedTitle()) {
            item.setAttributedTitle(red(item.title()));
            item.setToolTip(reason);
        } else if (reason != item.toolTip()) {
            item.setToolTip(reason);
        }
        // Greyed: the pop-up offers what can serve, the reason in the tool tip.
        item.setEnabled(false);
        return;
    }
    auto* node = dynamic_cast<KRDependencyBase*>(&column);
    // Choosing a column that already depends on this controller would close a loop, and so would
    // choosing the controller's own node. Entries that are not dependency nodes skip the test.
    if (node && (node == this || node->doesObjectExistAsSupplierKnownResponsesFrom(this, known))) {
        item.setAttributedTitle(red(column.displayNameForToken() + " (Circular)"));
        item.setToolTip(kCircularTip);
        item.setEnabled(false);
        return;
    }
    // Items are reused between rebuilds, so the red title and the tip of an earlier refusal have
    // to be cleared.
    item.setAttributedTitle(std::nullopt);
    item.setEnabled(true);
    item.setToolTip("");
}

// Writes the entries from start up to but not including end into the menu, overwriting items from
// position on, and leaves position after the last one written. Returns the menu position of the
// held column, or -1 when it is not among the items written, as when it lies inside a folded
// group.
int KRColumnSelectorController::addToMenu(Menu& menu, int& position, int64_t start, int64_t end, KRVisitedSet& known) {
    const int first = position;
    int found = -1;
    for (int64_t i = start; i < end;) {
        KRColumnLink* e = entryAt(i);
        // Group ends and text blocks take no place in the menu.
        if (!e || e->collapserType() == 2 || isTextBlock(*e)) {
            ++i;
            continue;
        }
        if (e->collapserType() == 1) {
            styleGroupItem(*itemAt(menu, position++), groupTitle(*e), i);
            // Jumps over the group's contents; they are put into its submenu when that opens. This
            // is why the loop has no increment of its own.
            i = pastGroupEnd(i);
            continue;
        }
        if (isDivider(*e)) {
            // A line is drawn only after an item of this stretch and not after another line, so
            // dividers at the start or in a row leave no stray separators.
            if (position > first && !isSeparatorAt(menu, position - 1)) separatorAt(menu, position);
            ++i;
            continue;
        }
        std::shared_ptr<MenuItem> item = itemAt(menu, position);
        // The reused item may have stood for a group before, and would still open its submenu.
        item->setSubmenu(nullptr);
        item->setTitle(e->displayNameForToken());
        item->setTarget(this);
        item->setAction(kChoose);
        // The tag is the column's index in the table; columnSelected reads the choice back from
        // it.
        item->setTag(static_cast<int>(i));
        item->setImageName("");
        updateItemBasedOnColumn(*item, *e, known);
        if (i == whichColumnSelected_) found = position;
        ++position;
        ++i;
    }
    // Drops a line left at the end of the stretch. The check against first keeps a separator the
    // caller placed before it.
    if (position > first && isSeparatorAt(menu, position - 1)) menu.removeItemAtIndex(--position);
    return found;
}

// Rebuilds the menu in three stretches: entries before b, the spread group from b to a, and
// entries from a on. With ten entries, a group from 3 to 8 and column 6 held, b is 3 and a is 9.
// Without a surrounding group both stay at n and the first stretch covers everything. Returns the
// held column's menu position or -1.
int KRColumnSelectorController::updateMenuReturnSelection(Menu& menu) {
    if (menu.numberOfItems() == 0) menu.addItem(MenuItem::createWithAction("", this, kChoose, int(kNothing)));
    // Index 0 is the none entry and stays as it is; the separator takes index 1, so columns begin
    // at 2.
    int position = 1;
    separatorAt(menu, position);
    KRDataTableLink* t = table();
    const int64_t n = t ? t->numberOfColumns() : 0;
    // The outermost group around the held column is spread out.
    int64_t b = n, a = n;
    if (whichColumnSelected_ >= 0 && whichColumnSelected_ < n) {
        int depth = 0;
        int64_t outer = -1;
        for (int64_t i = 0; i < whichColumnSelected_; ++i) {
            KRColumnLink* e = entryAt(i);
            const int kind = e ? e->collapserType() : 0;
            // Only a group opened at depth 0 is noted as outer. If the depth is still above 0 on
            // reaching the held column, the last one noted surrounds it.
            if (kind == 1 && depth++ == 0) outer = i;
            if (kind == 2 && depth > 0) --depth;
        }
        if (depth > 0 && outer >= 0) {
            b = outer;
            a = pastGroupEnd(outer);
        }
    }
    KRVisitedSet known;
    int found = addToMenu(menu, position, 0, b, known);
    if (b < n) {
        found = -1;
        // Position 2 means that nothing was written before the group, and the separator at index 1
        // already sets it off.
        if (position > 2) separatorAt(menu, position);
        // A spread group appears as a greyed heading. styleGroupItem gives it a submenu and
        // enables it, so both are undone right after.
        auto header = [&](KRColumnLink& group, int depth) {
            std::shared_ptr<MenuItem> item = itemAt(menu, position++);
            styleGroupItem(*item, group.displayNameForToken(), -1);
            item->setSubmenu(nullptr);
            item->setEnabled(false);
            item->setImageName(imageForIndent(depth));
        };
        header(*entryAt(b), 0);
        int depth = 1;
        // For a closed group a - 1 is its closing entry, which needs no item.
        for (int64_t i = b + 1; i < a - 1;) {
            KRColumnLink* e = entryAt(i);
            if (!e || isTextBlock(*e)) {
                ++i;
            } else if (e->collapserType() == 1 && groupHoldsSelection(i)) {
                // Groups on the way to the held column are spread too, one step further in; the
                // others stay folded behind a submenu and are jumped over.
                header(*e, depth++);
                ++i;
            } else if (e->collapserType() == 1) {
                std::shared_ptr<MenuItem> item = itemAt(menu, position++);
                styleGroupItem(*item, e->displayNameForToken(), i);
                item->setImageName(imageForIndent(depth));
                i = pastGroupEnd(i);
            } else if (e->collapserType() == 2) {
                // Only the ends of spread nested groups arrive here, since folded ones are skipped
                // whole. The floor of 1 keeps entries indented under the outer heading.
                if (depth > 1) --depth;
                ++i;
            } else if (isDivider(*e)) {
                if (!isSeparatorAt(menu, position - 1)) separatorAt(menu, position);
                ++i;
            } else {
                // addToMenu advances a copy, because the old position is still needed to set the
                // picture and to report the held column.
                int at = position;
                int64_t from = i;
                // One column: the stretch of one entry, then its indentation.
                addToMenu(menu, at, from, from + 1, known);
                if (at > position) menu.itemAtIndex(position)->setImageName(imageForIndent(depth));
                if (i == whichColumnSelected_) found = position;
                position = at;
                ++i;
            }
        }
        if (a < n) {
            // Steps back onto a divider that ended the group, so that separatorAt reuses it
            // instead of adding a second line.
            if (isSeparatorAt(menu, position - 1)) --position;
            separatorAt(menu, position);
        }
        int after = addToMenu(menu, position, a, n, known);
        if (found < 0) found = after;
    }
    while (menu.numberOfItems() > position) menu.removeItemAtIndex(position);
    // With an empty table only the none entry and its separator are left, and the separator goes
    // as well. Index 0 is spared.
    while (menu.numberOfItems() > 1 && isSeparatorAt(menu, menu.numberOfItems() - 1))
        menu.removeItemAtIndex(menu.numberOfItems() - 1);
    return found;
}

// A null pop-up ends the hover, takes the arrow away and refreshes the collapsed pop-up. Otherwise
// the full menu is rebuilt and the held column selected, or the none entry if it was not found.
void KRColumnSelectorController::updatePopUpMenu(platform::PopUpButton* popUp) {
    if (!popUp) {
        stopHover();
        KRFloatingArrow::removeArrow();
        updateMenuContent();
        return;
    }
    popUp->menu()->setDelegate(this);
    const int found = updateMenuReturnSelection(*popUp->menu());
    if (found < 0)
        popUp->selectItemAtIndex(0);
    else if (found < popUp->numberOfItems())
        popUp->selectItemAtIndex(found);
}

void KRColumnSelectorController::menuNeedsUpdate(Menu& menu) {
    // The pop-up opens (the screen opens its menu): the table's columns as
    // they are now, whatever was added, renamed or removed since it was made.
    if (popUpMenu_ && &menu == popUpMenu_->menu().get()) return updatePopUpMenu(popUpMenu_.get());
    if (contextMenu_ && &menu == contextMenu_.get()) {
        // The context menu starts from scratch. Its first two items must be in place before the
        // call below, which leaves index 0 alone and reuses the separator at 1.
        menu.removeAllItems();
        menu.addItem(MenuItem::createWithAction("Nothing", this, kChoose, int(kNothing)));
        menu.addItem(MenuItem::separatorItem());
        const int found = updateMenuReturnSelection(menu);
        // The tick is set by hand on each item; -1 becomes 0, which ticks "Nothing".
        for (int k = 0; k < menu.numberOfItems(); ++k) menu.itemAtIndex(k)->setState(k == std::max(found, 0) ? 1 : 0);
        return;
    }
    int64_t opener = -1;
    try {
        // What remains are group submenus, titled with their opener's index. A title that is no
        // number throws, and that menu is left untouched.
        opener = std::stoll(menu.title());
    } catch (const std::exception&) {
        return;
    }
    KRColumnLink* group = entryAt(opener);
    // The columns may have changed since the title was given, so the index must still point to a
    // group's opener.
    if (!group || group->collapserType() != 1) return;
    int position = 0;
    KRVisitedSet known;
    // Leaves out the opener and the closing entry: a group from 3 to 8 lists 4 to 7. Nested groups
    // get submenus of their own, filled in the same way.
    addToMenu(menu, position, opener + 1, pastGroupEnd(opener) - 1, known);
    while (menu.numberOfItems() > position) menu.removeItemAtIndex(position);
}

std::shared_ptr<Menu> KRColumnSelectorController::addToContextMenu(Menu& menu, const std::string& title) {
    auto item = MenuItem::create(title);
    // Kept in a member so that menuNeedsUpdate can recognise it and fill it when it opens; until
    // then it is empty.
    contextMenu_ = std::make_shared<Menu>("Context Menu");
    contextMenu_->setAutoenablesItems(false);
    contextMenu_->setDelegate(this);
    item->setSubmenu(contextMenu_);
    menu.addItem(item);
    return contextMenu_;
}

// ---- the collapsed pop-up ----

void KRColumnSelectorController::updateMenuContent() {
    menuNeedsToBeUpdated_ = false;
    ++menuRebuilds_;
    // Comes before the checks for an owner and a pop-up, so the dependent views are brought up to
    // date even where no pop-up is attached.
    if (viewsNeedToBeUpdated_) updateViewsNow();
    if (!usedInside() || !popUpMenu_) return;
    platform::PopUpButton& popUp = *popUpMenu_;
    Menu& menu = *popUp.menu();
    if (whichColumnSelected_ < 0) {
        popUp.selectItemAtIndex(0);
        return;
    }
    int shown = popUp.indexOfSelectedItem();
    // No usable item is selected, or only the none entry. The held column then gets index 2,
    // behind the none entry and the separator. Otherwise the selected item is rewritten in place,
    // without building the full menu.
    if (shown <= 0 || shown >= menu.numberOfItems()) {
        if (menu.numberOfItems() == 0) menu.addItem(MenuItem::createWithAction("", this, kChoose, int(kNothing)));
        int position = 1;
        separatorAt(menu, position);
        itemAt(menu, 2);
        shown = 2;
        popUp.selectItemAtIndex(shown);
    }
    std::shared_ptr<MenuItem> item = menu.itemAtIndex(shown);
    KRDataTableLink* t = table();
    // The held index can lie beyond the table's columns; the item then shows a single space as its
    // title.
    KRColumnLink* entry = t && whichColumnSelected_ < t->numberOfColumns() ? entryAt(whichColumnSelected_) : nullptr;
    const std::string title = entry ? entry->displayNameForToken() : " ";
    if (item->title() != title) {
        item->setTitle(title);
        item->setAttributedTitle(std::nullopt);
    }
    item->setSubmenu(nullptr);
    item->setTarget(this);
    item->setAction(kChoose);
    item->setTag(static_cast<int>(whichColumnSelected_));
    // A grouped column gets the picture for one level, however deep it lies, since the collapsed
    // pop-up shows no surrounding headings.
    item->setImageName(groupPathOf(whichColumnSelected_).empty() ? "" : imageForIndent(1));
    if (entry) {
        KRVisitedSet known;
        updateItemBasedOnColumn(*item, *entry, known);
    }
}

// ---- the choice ----

void KRColumnSelectorController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == kChoose) columnSelected(sender);
}

// Carries out a choice from a menu item, or from the pop-up, whose selected item is then taken.
// Calls that change nothing return before the undo stream opens, so they leave no undo step.
void KRColumnSelectorController::columnSelected(platform::ActionSender& sender) {
    auto* item = dynamic_cast<MenuItem*>(&sender);
    // Holds a reference to the pop-up's selected item while the raw pointer below is in use.
    std::shared_ptr<MenuItem> chosen;
    if (!item && popUpMenu_ && &sender == static_cast<platform::ActionSender*>(popUpMenu_.get())) {
        chosen = popUpMenu_->selectedItem();
        item = chosen.get();
    }
    if (!item) return;
    KRDocumentLink* doc = KRDependencyBase::document();
    if (!doc || doc->isReadOnly()) {
        // The pop-up may already show the refused item; the update makes it show the held column
        // again.
        updateMenuContent();
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", popUpMenu_.get(), 70);
        updateMenuContent();
        return;
    }
    const int64_t tag = item->tag() < 0 ? kNothing : item->tag();
    if (tag == whichColumnSelected_) return;
    // An edit in progress elsewhere ends; the pop-up the change came from keeps the keys.
    if (std::shared_ptr<platform::Window> w = window(); w && w->firstResponder() != popUpMenu_.get())
        w->makeFirstResponder(nullptr);
    doc->startingAnUndoStream();
    // Has to come before the assignment below, as undo needs the index held until now.
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(whichColumnSelected_));
    whichColumnSelected_ = tag;
    // The old column is let go before the new index is turned into a column, so the two links do
    // not overlap.
    disconnectHeldColumn();
    setSelectedColumnFromWhichColumn();
    updateMenuContent();
    showAlertsAfterChoice();
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UserSelectedANewColumn)) o->userSelectedANewColumn(*this);
    thisControllerChanged();
    if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Column Change");
    doc->endingAnUndoStream();
}

void KRColumnSelectorController::showAlertsAfterChoice() {
    // The alerts only inform: the choice is already stored and stays. Index 0 is the row number. A
    // text column is recognised by selectedColumn() giving nothing although an index is held.
    if (!allowRowNumberColumn_ && whichColumnSelected_ == 0)
        KRFloatingAlert::createAlertWithStringForView(kRowNumberAlert, popUpMenu_.get());
    else if (!allowStrings_ && whichColumnSelected_ >= 0 && !selectedColumn())
        KRFloatingAlert::createAlertWithStringForView(kTextColumnAlert, popUpMenu_.get());
}

// ---- the tool tip ----

std::string KRColumnSelectorController::viewStringForToolTip(platform::View&, int, platform::GraphicsPoint, int) {
    return toolTipText();
}

// Lists the groups around the held column and then its name, each line four spaces further in than
// the last: groups A and B around column c give A, B after four spaces and c after eight. The
// stored tip goes first when there is one, and stands alone when no column is held.
std::string KRColumnSelectorController::toolTipText() {
    KRColumnLink* column = heldColumn();
    if (!column) return storedToolTip_;
    std::string path, indent;
    for (const std::string& group : groupPathOf(positionOf(column))) {
        path += indent + (group.empty() ? "(Untitled Group)" : group) + "\n";
        indent += "    ";
    }
    path += indent + column->name();
    return storedToolTip_.empty() ? path : storedToolTip_ + "\n" + path;
}

// ---- the owner's views ----

void KRColumnSelectorController::setTypeSpecificViews(std::shared_ptr<platform::TabView> view) {
    typeSpecificViews_ = std::move(view);
    typeToViewIndex_.clear();
    if (!typeSpecificViews_) return;
    // Runs from general to specific, because a later row overwrites the keys set by an earlier
    // one. With tabs Rest at 0, Number at 1 and Date at 2, the key Date is set to 0, then 1, then
    // 2. Without a Date tab it would stay with Number.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> served{
        {"Rest", {"Nothing", "Number", "Date", "StringOnly", "StringAndNumber"}},
        {"None", {"Nothing"}},
        {"Variable", {"Variable"}},
        {"Number", {"Number", "Date", "StringAndNumber"}},
        {"Date", {"Date"}},
        {"String", {"StringOnly", "StringAndNumber"}},
        {"StringOnly", {"StringOnly"}},
        {"StringAndNumber", {"StringAndNumber"}},
    };
    for (const auto& [identifier, keys] : served)
        for (int k = 0; k < typeSpecificViews_->numberOfTabs(); ++k)
            if (typeSpecificViews_->tabAtIndex(k).identifier == identifier)
                for (const std::string& key : keys) typeToViewIndex_[key] = k;
}

// The order of the tests decides: variable and date columns are named before the number test can
// claim them, and a column that is both text and number is caught before either single test.
std::string KRColumnSelectorController::typeKeyOfHeldColumn() const {
    const KRColumnLink* c = selectedColumn_;
    if (!c) return "Nothing";
    if (c->isVariableColumn()) return "Variable";
    if (c->isDateColumn()) return "Date";
    if (c->isStringColumn() && c->isNumberColumn()) return "StringAndNumber";
    if (c->isNumberColumn()) return "Number";
    if (c->isStringColumn()) return "StringOnly";
    return "";
}

void KRColumnSelectorController::updateViewsNow() {
    viewsNeedToBeUpdated_ = false;
    const bool nothing = whichColumnSelected_ < 0;
    // Hidden being equal to nothing is exactly the wrong state for this view, so setHidden is
    // called only when something changes. The other view uses the opposite test.
    if (firstView_ && firstView_->isHidden() == nothing) firstView_->setHidden(!nothing);
    if (otherThanFirstView_ && otherThanFirstView_->isHidden() != nothing) otherThanFirstView_->setHidden(nothing);
    if (firstOrOtherViews_) {
        const std::string wanted = nothing ? "First" : "Other";
        for (int k = 0; k < firstOrOtherViews_->numberOfTabs(); ++k)
            if (firstOrOtherViews_->tabAtIndex(k).identifier == wanted && firstOrOtherViews_->indexOfSelectedTab() != k)
                firstOrOtherViews_->selectTabAtIndex(k);
    }
    if (typeSpecificViews_) {
        auto it = typeToViewIndex_.find(typeKeyOfHeldColumn());
        if (it == typeToViewIndex_.end())
            VQMessageCenter::seriousErrorMessage("Type not found");
        else if (typeSpecificViews_->indexOfSelectedTab() != it->second)
            typeSpecificViews_->selectTabAtIndex(it->second);
    }
}

// ---- drags and drops ----

std::vector<std::string> KRColumnSelectorController::dragTypes() {
    KRDocumentLink* doc = KRDependencyBase::document();
    const int64_t serial = doc ? doc->documentSerialNumber() : 0;
    // Both types end in the document's serial number, so they match only drags from the same
    // document. dragColumnOutOf offers the last one, so the order matters.
    return {"KRColumn-" + std::to_string(serial), documentColumnType(serial)};
}

std::string KRColumnSelectorController::documentColumnType(int64_t documentSerial) {
    return kColumnDocType + std::to_string(documentSerial);
}

void KRColumnSelectorController::dragColumnOutOf(KRColumnSelectorMenu& popUp, const platform::Event& press) {
    KRColumnLink* column = selectedColumn();
    if (!column) {
        platform::Application::beep();
        return;
    }
    // Destinations take the column from the drag source, not from the pasteboard.
    std::shared_ptr<platform::Pasteboard> pasteboard = platform::Pasteboard::dragPasteboard();
    const std::string type = dragTypes().back();
    pasteboard->declareTypes({type});
    pasteboard->setStringForType("Problem", type);
    auto* entry = dynamic_cast<VQDraggableEntry*>(column);
    std::shared_ptr<platform::BitmapImage> image = entry ? entry->entryImage() : nullptr;
    const platform::GraphicsPoint at = popUp.convertPointFromView(press.locationInWindow, nullptr);
    // The picture is centred on the pointer: one of 40 by 20 pressed at (100, 50) starts at (80,
    // 40). Without a picture the size is 0 and the drag starts at the pointer itself.
    const double w = image ? image->pointWidth() : 0, h = image ? image->pointHeight() : 0;
    popUp.dragImage(image, {at.x - w / 2, at.y - h / 2}, pasteboard, &popUp);
    pasteboard->clearContents();
}

// Refuses a column that has no position in this setting's table, and one that is or depends on
// this controller, which would make a circular reference.
bool KRColumnSelectorController::acceptsDroppedColumn(KRColumnLink* column) {
    if (!column || positionOf(column) < 0) return false;
    auto* node = dynamic_cast<KRDependencyBase*>(column);
    KRVisitedSet known;
    return !node || (node != this && !node->doesObjectExistAsSupplierKnownResponsesFrom(this, known));
}

bool KRColumnSelectorController::dropColumn(KRColumnLink* column) {
    KRDocumentLink* doc = KRDependencyBase::document();
    if (!doc || doc->isReadOnly() || !acceptsDroppedColumn(column)) return false;
    // Dropping the column already held counts as accepted but adds no undo step.
    if (column == heldColumn()) return true;
    doc->startingAnUndoStream();
    setSelectedColumn(column);
    if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Change Column");
    doc->endingAnUndoStream();
    updateMenuContent();
    return true;
}

// ---- the hover arrow ----

void KRColumnSelectorController::menuWillHighlightItem(Menu&, MenuItem* item) { hover_.highlight(item); }

// Points the floating arrow at the row of the highlighted entry in the column list, or removes it
// when there is no row to show. Greyed group headings have neither a submenu nor the choosing
// action, so they end with no arrow.
void KRColumnSelectorController::displayArrow(MenuItem* item) {
    KRDataTableLink* t = table();
    const int64_t n = t ? t->numberOfColumns() : 0;
    KRColumnLink* entry = nullptr;
    if (item && item->submenu() && item->tag() > 0 && item->tag() < n) {
        KRColumnLink* e = entryAt(item->tag());
        if (e && e->collapserType() == 1) entry = e;
    } else if (item && item->action() == kChoose && item->tag() >= 0 && t) {
        entry = t->columnNumber(item->tag());
    }
    // Gives the entry only if it currently has a row view.
    auto withView = [](KRColumnLink* c) -> KRTrackedObject* {
        auto* tracked = dynamic_cast<KRTrackedObject*>(c);
        return tracked && tracked->trackedRowView() ? tracked : nullptr;
    };
    // Inside a column's own settings the column list is not scrolled: the
    // arrow shows only for a row already in sight.
    const bool ownerIsColumn = dynamic_cast<KRColumnLink*>(usedInside()) != nullptr;
    KRTrackedObject* shown = entry ? withView(entry) : nullptr;
    if (shown && ownerIsColumn && !shown->trackedRowInVisiblePart()) shown = nullptr;
    // A column without a row of its own is shown by the nearest surrounding group that has one.
    if (!shown && entry && !withView(entry) && !ownerIsColumn)
        for (KRColumnLink* g = entry->parentGroupColumn(); g && !shown; g = g->parentGroupColumn()) shown = withView(g);
    // A row outside any window: the document does not show its column list.
    platform::View* row = shown ? shown->trackedRowView() : nullptr;
    if (!row || !row->window()) {
        KRFloatingArrow::removeArrow();
        return;
    }
    // Scrolling comes first, so that the arrow is placed where the row ends up.
    if (!ownerIsColumn) row->scrollRectToVisible(row->bounds());
    KRFloatingArrow::createArrowForView(shown->trackedPointView());
}
