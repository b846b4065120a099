// The row of a variable in the document's list, as a headless model: the
// name field, the red dot of an invalid variable, the lock and its icon, the
// comment note with its button and window, the gear menu with the client
// and supplier lists, the editing registration and the ordering by list
// position.
#include <algorithm>
#include <functional>

#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQHelpSite.h"

namespace {
// Reports without a text, for calls that meet a state they do not expect, such as locking a
// variable that is already locked.
void bareReport() { VQMessageCenter::addMessage(std::nullopt); }

// The strip kept free at the right end of the top line while the variable has a note button;
// emptySpaceOnRight_ is set to this or to 0.
constexpr double kNoteSpace = 30;
// The margin below a part is the one that stretches, so the part keeps its distance from the top
// edge when placeRowLines makes the row taller.
constexpr unsigned kTop = platform::AutoresizingMask::kMinYMargin;
constexpr unsigned kTopRight = platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kMinXMargin;
// The parts at the top line's right, from the right edge (less the note's
// space): the gear, the lock, the dot; their widths; the name field's left.
constexpr double kGearWidth = 18, kLockWidth = 14, kDotSide = 7, kGap = 4, kNameAt = 34;
// Where the kind's controls start on their lines, and where a line's
// control that takes the whole line starts (it ends as far from the right).
constexpr double kControlAt = 90, kWideAt = 8;

// The padlock: its shackle closed and dark while locked, open and grey
// while not; a press on it locks or unlocks the variable.
class LockButton : public platform::Button {
public:
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        const bool locked = state() == kOn;
        const platform::GraphicsRect b = bounds();
        // The padlock is 14 high and at most 12 wide, centred in the button. In bounds of 14 by 18
        // that gives w = 12, x = 1 and y = 2, with the body from 2 to 9 and the shackle's top at
        // 14.5.
        const double w = std::min(b.width, 12.0), x = b.x + (b.width - w) / 2, y = b.y + (b.height - 14) / 2;
        const platform::GraphicsColor ink = locked ? platform::GraphicsColor{0.2, 0.2, 0.2, 1}
                                                   : platform::GraphicsColor{0.55, 0.55, 0.55, 1};
        context.setFillColor(ink);
        context.fillRect({x, y, w, 7});
        context.setStrokeColor(ink);
        context.setLineWidth(1.6);
        context.beginPath();
        // The shackle's legs go up from the body; unlocked, the right one stays short.
        const double left = x + 2.5, right = x + w - 2.5, top = y + 12.5;
        context.moveTo(left, y + 7);
        context.lineTo(left, top);
        context.lineTo(right, top);
        // With y = 2 the right leg ends at 9, on the body, when locked, and at 12.5, clear of it,
        // when unlocked.
        context.lineTo(right, locked ? y + 7 : y + 10.5);
        context.strokePath();
    }
};

// The red dot of an invalid variable; a press on it tells why.
class DotView : public platform::View {
public:
    explicit DotView(KRVariable* owner) : owner_(owner) {}
    void setOwner(KRVariable* owner) { owner_ = owner; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        context.setFillColor({0.85, 0.1, 0.1, 1});
        context.beginPath();
        context.addEllipseInRect(bounds());
        context.fillPath();
    }
    void mouseDown(const platform::Event&) override {
        if (owner_) owner_->mouseDownInImageView();
    }

private:
    // Not owned. connectRowParts points it at the variable that holds the row and disconnectUI
    // clears it, since the view can outlast that variable's hold on it.
    KRVariable* owner_;
};

// The row's gear pops up its variable's gear menu; a row let go of its
// variable pops up nothing.
struct GearMenus : KRGearButtonDelegate {
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton&) override {
        return variable ? variable->gearMenuFor() : nullptr;
    }
    // Not owned either; disconnectUI reaches this object through row_->gearMenus to clear the
    // pointer.
    KRVariable* variable = nullptr;
};

}  // namespace

void KRVariable::showLockedAlert(const platform::View* view) {
    KRFloatingAlert::createAlertWithStringForViewWidth("Locked", view, 70);
}

// ---- the row -------------------------------------------------------------------------------

void KRVariable::containingView() {
    // The row is built once. Later calls keep the existing views until disconnectUI or moveUIFrom
    // takes row_ away.
    if (row_) return;
    row_ = std::make_unique<Row>();
    // A row of the list, drawn with its border, that the user drags by its
    // face: the kind's picture and the name field along its top, the dot,
    // lock, gear (and note) at its right.
    auto row = std::make_shared<VQDragView>();
    row->setFrameSize(kRowWidth, kRowHeight);
    row->setBackgroundRole(platform::InterfaceColor::WindowBackground);
    row->setDrawBorder(true);
    auto picture = std::make_shared<VQDragImage>();
    picture->setFrame({14, kRowHeight - 22, 16, 16});
    picture->setAutoresizingMask(kTop);
    picture->setImage(entryImage());
    auto name = std::make_shared<platform::TextField>();
    // The name field takes up a change of the row's width, while the dot, lock and gear keep their
    // distance from the right edge.
    name->setAutoresizingMask(kTop | platform::AutoresizingMask::kWidthSizable);
    auto dot = std::make_shared<DotView>(this);
    dot->setAutoresizingMask(kTopRight);
    auto lock = std::make_shared<LockButton>();
    lock->setBordered(false);
    lock->setAutoresizingMask(kTopRight);
    auto gear = std::make_shared<KRGearButton>();
    gear->setImageName("Gear");
    gear->setBordered(false);
    gear->setAutoresizingMask(kTopRight);
    for (const std::shared_ptr<platform::View>& part :
         {std::static_pointer_cast<platform::View>(picture), std::static_pointer_cast<platform::View>(name),
          std::static_pointer_cast<platform::View>(dot), std::static_pointer_cast<platform::View>(lock),
          std::static_pointer_cast<platform::View>(gear)})
        row->addSubview(part);
    row_->view = row;
    row_->picture = picture;
    row_->dot = dot;
    row_->lock = lock;
    row_->gear = gear;
    setNameFieldControl(name);
    // The parts must be stored in row_ by now, because connectRowParts finds them there.
    connectRowParts();
    row_->disclosureOpen = viewIsOpen_;
    showLockIcon(thisVariableIsLocked_);
    // A group's markers hold nothing to lock and offer no menu.
    if (collapserType() != 0) {
        lock->setHidden(true);
        gear->setHidden(true);
    }
    // A comment that was there before the row gets its button now. If addNote already made one
    // while there was no row, the test avoids a second, and placeTopLine puts the existing button
    // into the row.
    if (commentForComputation_ && !commentForComputation_->empty() && !commentButton_) createNoteButton();
    placeTopLine();
    updateDotView();
}

// Makes this variable the receiver of the row's lock, dot and gear. It serves a new row as well as
// one taken over by moveUIFrom, so each connection replaces the one to the former variable.
void KRVariable::connectRowParts() {
    if (!row_) return;
    if (auto* dot = dynamic_cast<DotView*>(row_->dot.get())) dot->setOwner(this);
    if (row_->lock) {
        row_->lock->setTarget(this);
        row_->lock->setAction("toggleLock:");
    }
    if (row_->gear) {
        auto menus = std::make_shared<GearMenus>();
        menus->variable = this;
        row_->gear->setDelegate(menus);
        row_->gearMenus = menus;
    }
}

// Lays out the top line from right to left. In a row 300 wide without a note, the gear starts at
// 278, the lock at 260 and the dot at 249, which leaves the name field 211. With a note these
// three start 30 further left and the name field shrinks to 181.
void KRVariable::placeTopLine() {
    if (!row_) return;
    platform::View& row = *row_->view;
    // The lower edge of the top line. It is above 0 once placeRowLines has added lines beneath.
    const double top = row.height() - kRowHeight;
    const double right = row.width() - emptySpaceOnRight_ - kGap;
    const double gearAt = right - kGearWidth, lockAt = gearAt - kGap - kLockWidth;
    const double dotAt = lockAt - kGap - kDotSide;
    row_->gear->setFrame({gearAt, top + 5, kGearWidth, 18});
    row_->lock->setFrame({lockAt, top + 5, kLockWidth, 18});
    row_->dot->setFrame({dotAt, top + 10.5, kDotSide, kDotSide});
    if (nameField_) nameField_->setFrame({kNameAt, top + 5, dotAt - kGap - kNameAt, 18});
    if (commentButton_) {
        commentButton_->setFrame({row.width() - kNoteSpace + 3, top + 5, 21, 18});
        // The button may have been made before the row existed, so it is added here when it is not
        // yet a subview; later layouts only move it.
        if (commentButton_->superview() != &row) row.addSubview(commentButton_);
    }
}

std::shared_ptr<platform::View> KRVariable::containingListView() {
    containingView();
    // The kind's lines are built at the first request; the flag keeps later requests from taking
    // them down and building them again.
    if (!row_->linesPlaced) placeRowLines();
    return row_->view;
}

void KRVariable::placeRowLines() {
    if (!row_) return;
    row_->linesPlaced = true;
    // Only views placed by an earlier run are removed, so the method can be repeated while the
    // parts of the top line stay.
    for (const auto& view : row_->lineViews) view->removeFromSuperview();
    row_->lineViews.clear();
    std::vector<RowLine> lines = rowLines();
    // Lines without a control go before the height is worked out, so that they leave no empty band
    // in the row.
    std::erase_if(lines, [](const RowLine& line) { return !line.control; });
    // Below the top line (whose parts keep to the top), a line for each of
    // the kind's controls with its name.
    platform::View& row = *row_->view;
    const double width = row.width();
    // The row is resized before the new lines are added, so autoresizing moves the top line's
    // parts and leaves the lines where they are put.
    row.setFrameSize(width, kRowHeight + kLineHeight * static_cast<double>(lines.size()));
    // Starts at the lower edge of the top line and goes down one line height before each use. With
    // two lines, the first sits at kLineHeight and the second at 0.
    double y = row.height() - kRowHeight;
    for (const RowLine& line : lines) {
        y -= kLineHeight;
        if (line.name.empty()) {
            // In a row 300 wide this control runs from 8 to 292.
            line.control->setFrame({kWideAt, y + 2, width - 2 * kWideAt, 20});
        } else {
            auto label = std::make_shared<platform::TextField>();
            label->setEditable(false);
            label->setStringValue(line.name);
            // The label ends at 86, four points before the control's start at 90; in a row 300
            // wide the control is then 202 wide.
            label->setFrame({20, y + 2, kControlAt - 24, 20});
            line.control->setFrame({kControlAt, y + 2, width - kControlAt - 8, 20});
            row.addSubview(label);
            // Labels are remembered like controls, or the next run would leave the old ones in the
            // row.
            row_->lineViews.push_back(label);
        }
        row.addSubview(line.control);
        row_->lineViews.push_back(line.control);
    }
}

void KRVariable::setRowForTesting(bool withDisclosure) {
    containingView();
    // isOpen and setOpen look at the row's own open state only when this is set.
    row_->hasDisclosure = withDisclosure;
    row_->disclosureOpen = viewIsOpen_;
}

void KRVariable::setNameFieldControl(const std::shared_ptr<platform::TextField>& field) {
    nameField_ = field;
    // moveUIFrom may pass on a null field from a row that had none; the variable then simply holds
    // no field.
    if (!field) return;
    field->setStringValue(nameOfVariable_);
    field->setDelegate(this);
    field->setTarget(this);
    // The field now refers back to this variable as delegate and target, and disconnectUI has to
    // undo both before the variable lets go of it.
    field->setAction("nameChanged:");
}

// Takes over the finished row of another variable, so the same views go on with a new owner. The
// other is left as if it had never had a row.
void KRVariable::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRVariable*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + description());
        return;
    }
    // Without a row in the other there is nothing to take, and this variable keeps the one it may
    // have.
    if (from == this || !from->row_) return;
    row_ = std::move(from->row_);
    std::shared_ptr<platform::TextField> field = std::move(from->nameField_);
    // The other's note button answers to it: it leaves the row.
    if (from->commentButton_) from->commentButton_->removeFromSuperview();
    from->commentButton_.reset();
    from->dotShown_ = from->lockIconShown_ = false;
    // The other has lost its note button, so it must not go on reserving space for one.
    from->emptySpaceOnRight_ = 0;
    setNameFieldControl(field);
    connectRowParts();
    // The row still carries the open state of its former variable.
    if (row_->hasDisclosure) row_->disclosureOpen = viewIsOpen_;
    showLockIcon(thisVariableIsLocked_);
    // The note button is not taken over: a variable with comment text makes its own, which sends
    // its action to it.
    if (commentForComputation_ && !commentForComputation_->empty() && !commentButton_) createNoteButton();
    // Needed even when no button was made. If the former variable had a note and this one has
    // none, the gear, lock and dot still stand 30 points too far left.
    placeTopLine();
    updateDotView();
}

// Cuts each link from the views back to this variable before releasing them, because a view held
// elsewhere could otherwise call a variable that no longer exists.
void KRVariable::disconnectUI() {
    // The open state is saved first, as it is lost with the row; isOpen answers from viewIsOpen_
    // afterwards.
    if (row_ && row_->hasDisclosure) viewIsOpen_ = row_->disclosureOpen;
    if (nameField_) {
        // The comparison leaves a control alone that has meanwhile been given another target or
        // delegate.
        if (nameField_->target() == this) nameField_->setTarget(nullptr);
        if (nameField_->delegate() == this) nameField_->setDelegate(nullptr);
    }
    if (commentButton_ && commentButton_->target() == this) commentButton_->setTarget(nullptr);
    if (row_) {
        if (row_->lock && row_->lock->target() == this) row_->lock->setTarget(nullptr);
        if (auto* dot = dynamic_cast<DotView*>(row_->dot.get())) dot->setOwner(nullptr);
        if (auto* menus = static_cast<GearMenus*>(row_->gearMenus.get())) menus->variable = nullptr;
    }
    row_.reset();
    nameField_.reset();
    commentButton_.reset();
    emptySpaceOnRight_ = 0;
    dotShown_ = lockIconShown_ = false;
}

void KRVariable::clearView() {
    if (row_) disconnectUI();
}

// Without a row the remembered state counts. A row without a disclosure is closed whatever was
// remembered. Otherwise the row's state wins, and a difference from the remembered one is reported
// but not corrected.
bool KRVariable::isOpen() const {
    if (!row_) return viewIsOpen_;
    if (!row_->hasDisclosure) return false;
    if (row_->disclosureOpen != viewIsOpen_) bareReport();
    return row_->disclosureOpen;
}

void KRVariable::setOpen(bool open) {
    // Both copies are set, so that isOpen finds them equal.
    viewIsOpen_ = open;
    if (row_ && row_->hasDisclosure && row_->disclosureOpen != open) row_->disclosureOpen = open;
}

void KRVariable::updateDotView() {
    // Without a row no dot counts as shown, even for an invalid variable; containingView calls
    // this again once the row is built.
    dotShown_ = row_ && !isValid();
    if (row_ && row_->dot) row_->dot->setHidden(!dotShown_);
}

void KRVariable::mouseDownInImageView() {
    // Validity is asked anew at the press, since the dot shows the state of the last
    // updateDotView.
    if (isValid()) return;
    if (std::optional<std::string> reason = whyIsThisInvalid()) {
        KRFloatingAlert::createAlertWithStringForView(*reason, row_ ? row_->view.get() : nullptr);
        return;
    }
    VQMessageCenter::addMessage("Didn't figure out why the variable was invalid (" + description() + ").");
}

// ---- lock ----------------------------------------------------------------------------------

void KRVariable::lockVariable() {
    if (thisVariableIsLocked_) {
        bareReport();
        return;
    }
    thisVariableIsLocked_ = true;
    insideUndoStream([&] {
        // The opposite value is recorded as a constant, so this step does not depend on whether
        // the flag was changed before or after it.
        recordUndoWithSelectorArgument("setLockVariable:", platform::PropertyList::boolean(false));
        setActionName("Lock Variable");
    });
    showLockIcon(true);
}

void KRVariable::unlockVariable() {
    if (!thisVariableIsLocked_) {
        bareReport();
        return;
    }
    insideUndoStream([&] {
        recordUndoWithSelectorArgument("setLockVariable:", platform::PropertyList::boolean(true));
        setActionName("Unlock Variable");
    });
    thisVariableIsLocked_ = false;
    showLockIcon(false);
}

// The form that undo calls. Undoing a lock calls this with false while the flag is still true, so
// true is recorded as the way back before the flag changes. Recording after the assignment would
// store the new value and lose the old one.
void KRVariable::setLockVariable(bool locked) {
    recordUndoWithSelectorArgument("setLockVariable:", platform::PropertyList::boolean(thisVariableIsLocked_));
    thisVariableIsLocked_ = locked;
    showLockIcon(locked);
}

void KRVariable::toggleLock() {
    if (thisVariableIsLocked_)
        unlockVariable();
    else
        lockVariable();
}

void KRVariable::showLockIcon(bool shown) {
    // Stays false while there is no row. containingView and moveUIFrom therefore call this again
    // with the variable's lock state once a row is there.
    lockIconShown_ = shown && row_;
    if (row_ && row_->lock) row_->lock->setState(lockIconShown_ ? platform::Button::kOn : platform::Button::kOff);
}

// ---- comment note ----------------------------------------------------------------------------

void KRVariable::addNote() {
    // The button must exist first: toggleNodePopUp passes it to the comment controller and then
    // changes its picture.
    createNoteButton();
    toggleNodePopUp();
}

void KRVariable::createNoteButton() {
    if (commentButton_) {
        bareReport();
        return;
    }
    // Set before placeTopLine, which reads it to shift the other parts left.
    emptySpaceOnRight_ = kNoteSpace;
    commentButton_ = std::make_shared<platform::Button>();
    commentButton_->setFrameSize(21, 18);
    commentButton_->setTitle("MBCommentOff");
    commentButton_->setImageName("MBCommentOff");
    commentButton_->setBordered(false);
    commentButton_->setAutoresizingMask(kTopRight);
    commentButton_->setTarget(this);
    commentButton_->setAction("toggleNodePopUp:");
    // Without a row this does nothing; the button then waits until containingView lays out the top
    // line.
    placeTopLine();
}

void KRVariable::showNoteOpen(bool open) {
    if (!commentButton_) return;
    commentButton_->setTitle(open ? "MBCommentOn" : "MBCommentOff");
    commentButton_->setImageName(open ? "MBCommentOn" : "MBCommentOff");
}

void KRVariable::toggleNodePopUp() {
    // The result of the toggle chooses the button's picture, so the picture follows the window and
    // not the number of presses.
    showNoteOpen(MBCommentController::toggleForOwner(controllerForComment_, this, commentButton_.get()));
}

void KRVariable::removeNote() {
    commentForComputation_.reset();
    if (commentButton_ && commentButton_->target() == this) commentButton_->setTarget(nullptr);
    if (commentButton_) commentButton_->removeFromSuperview();
    commentButton_.reset();
    // Reset before the layout, so that gear, lock and dot move back to the right edge.
    emptySpaceOnRight_ = 0;
    placeTopLine();
}

void KRVariable::setNewCommentString(const std::string& text) {
    // Unchanged text leaves no undo step behind.
    if (text == commentForPopupWindow()) return;
    insideUndoStream([&] {
        // The old text has to be recorded before the next line overwrites it.
        recordUndoFor(*this, "changeCommentStringWithUndo:", platform::PropertyList::string(commentForPopupWindow()));
        commentForComputation_ = text;
    });
    if (text.empty()) removeNote();
}

void KRVariable::changeCommentStringWithUndo(const std::string& text) {
    // As undo runs this method too, it records the present text first, which makes the step
    // reversible in turn.
    recordUndoFor(*this, "changeCommentStringWithUndo:", platform::PropertyList::string(commentForPopupWindow()));
    commentForComputation_ = text;
    // While the comment window is open the button stays, even for empty text; commentWindowClosed
    // decides about it later.
    if (commentWindowOpen()) return;
    if (text.empty())
        removeNote();
    else if (!commentButton_)
        createNoteButton();
}

void KRVariable::commentWindowClosed() {
    // The window telling may go now: it uses nothing of itself afterwards.
    controllerForComment_.reset();
    // With text the button stays and shows its closed picture. Without text the button goes, so a
    // note added and closed empty leaves nothing in the row.
    if (commentForComputation_ && !commentForComputation_->empty()) {
        showNoteOpen(false);
        return;
    }
    removeNote();
}

// ---- gear menu and ordering ----------------------------------------------------------------

std::shared_ptr<platform::Menu> KRVariable::gearMenuFor() {
    // A new menu is made for each request, so its titles match the lock and the note at that
    // moment.
    auto menu = std::make_shared<platform::Menu>();
    addClientSupplierMenus(*menu);
    return menu;
}

void KRVariable::addClientSupplierMenus(platform::Menu& menu) {
    // The count is tested first because an empty menu has no last item to look at. A menu that
    // already ends in a separator gets no second one.
    if (menu.numberOfItems() == 0 || !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    // "Suppliers" only when the variable reads from something; "Clients" always.
    if (!supplierTracker().computeList().empty()) {
        auto item = platform::MenuItem::create("Suppliers");
        supplierTracker().connectToMenuItemTrackerType(*item, KRDependencyTracker::kVariableList);
        menu.addItem(item);
    }
    auto item = platform::MenuItem::create("Clients");
    clientTracker().connectToMenuItemTrackerType(*item, KRDependencyTracker::kVariableList);
    menu.addItem(item);
    menu.addItem(platform::MenuItem::separatorItem());
    // Title and action are both chosen from the lock state while the menu is built, so they have
    // to be changed together.
    auto lock = platform::MenuItem::create(thisVariableIsLocked_ ? "Unlock Variable" : "Lock Variable");
    lock->setTarget(this);
    lock->setAction(thisVariableIsLocked_ ? "unlockVariable:" : "lockVariable:");
    menu.addItem(lock);
    // A note just opened has a button but no text yet, so both are tested before another is
    // offered.
    if (!(commentForComputation_ && !commentForComputation_->empty()) && !commentButton_) {
        auto note = platform::MenuItem::create("Add Note");
        note->setTarget(this);
        note->setAction("addNote:");
        menu.addItem(note);
    }
    auto help = platform::MenuItem::createWithAction("Help", this, "showHelp:");
    help->setRepresentedObject(helpPage());
    menu.addItem(help);
}

// Builds the page name from the kind in lower case with hyphens for spaces: a type "Text Label"
// would give "variable-text-label".
std::string KRVariable::helpPage() const {
    std::string kind = type();
    for (char& c : kind) c = c == ' ' ? '-' : platform::asciiLower(c);
    return VQHelpSite::knowledgeBaseAddress("variable-" + kind);
}

int64_t KRVariable::trackedOrder() {
    KRDocumentLink* doc = document();
    // The largest value puts a variable without a document, or one not in its list, behind the
    // listed ones in ascending order.
    if (!doc) return INT64_MAX;
    std::vector<KRVariableLink*> list = doc->definedObjects();
    auto at = std::find(list.begin(), list.end(), this);
    return at == list.end() ? INT64_MAX : at - list.begin();
}

bool KRVariable::trackedIsAnimation() {
    KRDocumentLink* doc = document();
    return doc && doc->animationController() == this;
}

// Gives -1 when this variable stands before the other and 1 otherwise, never 0; compared with
// itself it gives 1. If only the other is missing from the list, its position is the end, so this
// one comes first.
int KRVariable::compareLocationInList(const KRVariable* other) {
    KRDocumentLink* doc = document();
    if (!doc) return 1;
    std::vector<KRVariableLink*> list = doc->definedObjects();
    auto mine = std::find(list.begin(), list.end(), this);
    if (mine == list.end()) return 1;
    auto theirs = std::find(list.begin(), list.end(), other);
    return mine < theirs ? -1 : 1;
}

// ---- editing registration ------------------------------------------------------------------

void KRVariable::beginEditingRegistration(bool fromNameField) {
    // A second start before the end is reported and not passed on, so the document gets one end
    // for each start.
    if (haveStartedEditing_) {
        VQMessageCenter::seriousErrorMessage(fromNameField ? "Variable - Why"
                                                           : "Variable - Coming from an unexpected source");
        return;
    }
    if (KRDocumentLink* doc = document()) doc->objectDidBeginEditing(*this);
    haveStartedEditing_ = true;
}

void KRVariable::endEditingRegistration() {
    if (!haveStartedEditing_) return;
    // Cleared before the document is told, so a call back into this method during the notification
    // finds nothing left to end.
    haveStartedEditing_ = false;
    if (KRDocumentLink* doc = document()) doc->objectDidEndEditing(*this);
}

void KRVariable::controlTextDidBeginEditing(platform::TextField& field) {
    beginEditingRegistration(&field == nameField_.get());
}

void KRVariable::controlTextDidChange(platform::TextField& field) {
    // A change can arrive without a begin. The test registers it then, and avoids the error report
    // for each further keystroke.
    if (!haveStartedEditing_) beginEditingRegistration(&field == nameField_.get());
    field.setTextColor(platform::TextColor::controlText());
}

void KRVariable::controlTextDidEndEditing(platform::TextField& field) { endEditingRegistration(); }

bool KRVariable::commitEditing() {
    // The name is taken from the field while the editing is still registered; the registration
    // ends after it.
    if (nameField_) nameChanged(*nameField_);
    endEditingRegistration();
    return true;
}

void KRVariable::discardEditing() { endEditingRegistration(); }

// ---- continuous controls -------------------------------------------------------------------

void KRVariable::scheduleMouseRelease(std::function<void()> released) {
    // Calls made while one is pending are dropped together with their `released`, so a run of
    // changes from a dragged control leads to a single callback.
    if (haveAddedCallback_) return;
    haveAddedCallback_ = true;
    // The run loop may reach the callback after the variable is gone, so it holds a weak reference
    // and locks it for as long as `released` runs.
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    platform::RunLoop::main().performAfterDelay(
        [self, this, released = std::move(released)] {
            auto keep = self.lock();
            if (!keep) return;
            // Cleared before the call, so that `released` can schedule the next one.
            haveAddedCallback_ = false;
            released();
        },
        platform::RunLoop::Clock::duration::zero(), this);
}

void KRVariable::cancelPendingMouseRelease() {
    if (!haveAddedCallback_) return;
    // The pending call is found by the `this` given to performAfterDelay as its last argument; the
    // two must stay the same.
    platform::RunLoop::main().cancelPrevious(this);
    haveAddedCallback_ = false;
}

// A white tag with a dark frame and a blue dot, 16 points at twice the
// resolution, made once.
std::shared_ptr<platform::BitmapImage> KRVariable::entryImage() {
    // The image is shared by all callers. If no context can be made, the null result is kept as
    // well and not tried again.
    static const std::shared_ptr<platform::BitmapImage> icon = [] {
        auto context = platform::GraphicsContext::createBitmap(32, 32, 16, 16);
        if (!context) return std::shared_ptr<platform::BitmapImage>();
        context->setFillColor({1, 1, 1, 1});
        context->fillRect({1, 2, 14, 12});
        context->setStrokeColor({0.35, 0.35, 0.35, 1});
        context->setLineWidth(1);
        context->beginPath();
        context->addRect({1.5, 2.5, 13, 11});
        context->strokePath();
        context->setFillColor({0.25, 0.45, 0.85, 1});
        context->beginPath();
        context->addEllipseInRect({5, 5, 6, 6});
        context->fillPath();
        return context->bitmapImage();
    }();
    return icon;
}
