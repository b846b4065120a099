// A column in the column list: its settings panel (a header row, and under
// it while open the toggle view with the kind's settings), the note button
// with its note window, and the tool tips. Without a panel (a document
// without windows, the command line) each of these changes at most the open
// state and the note.
#include <algorithm>
#include <utility>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Text/AsciiCase.h"
#include "platform/UI/Button.h"
#include "platform/Workspace/Workspace.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQHelpSite.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
// The header's buttons at the right are placed by subtracting from this width: the help button
// starts at 260 - 40 = 220, the gear at 198.
constexpr double kPanelWidth = 260;
constexpr double kHeaderHeight = 24;
// The note button, and the room the panel keeps for it at its right.
constexpr double kNoteButtonWidth = 21, kNoteButtonHeight = 18;
// The note button starts 3 past the box and is 21 wide, so 24 of these 30 are used and 6 stay free
// at its right.
constexpr double kNoteSpace = 30;

// The button comes back without target, action or superview; the caller supplies them. The mask
// holds it at a fixed distance from the right and top edges, so a button meant for the left edge
// needs another mask.
template <class ButtonKind = platform::Button>
std::shared_ptr<ButtonKind> headerButton(double x, const char* imageName) {
    auto b = std::make_shared<ButtonKind>();
    b->setFrame({x, 3, 18, 18});
    b->setImageName(imageName);
    b->setBordered(false);
    b->setAutoresizingMask(platform::AutoresizingMask::kMinXMargin | platform::AutoresizingMask::kMinYMargin);
    return b;
}
}  // namespace

// Stands between the gear button and the column, passing both calls on. It holds the column by
// reference, so it must not be called once the column is gone; disconnectSettingsPanel takes it
// off the button for that reason.
class AmbrelColumn::GearMenus : public KRGearButtonDelegate {
public:
    explicit GearMenus(AmbrelColumn& column) : column_(column) {}
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton&) override { return column_.gearMenuFor(); }
    void gearMenuClosed(KRGearButton&) override { column_.gearMenuClosed(); }

private:
    AmbrelColumn& column_;
};

// ---- the gear button -----------------------------------------------------------------------

std::shared_ptr<platform::Menu> AmbrelColumn::gearMenuFor() {
    // A column that is in no table has no menu to offer, and the button gets null.
    KRDataTableLink* owner = table();
    return owner ? owner->gearMenuForColumn(*this) : nullptr;
}

void AmbrelColumn::gearMenuClosed() { KRFloatingArrow::removePermanentArrow(); }

// Serves a newly built button as well as one taken from another column. In the second case setting
// the delegate matters most: the menu is then asked of this column and no longer of the former
// one. Null just empties the member.
void AmbrelColumn::takeGearButton(std::shared_ptr<KRGearButton> button) {
    gearButton_ = std::move(button);
    if (!gearButton_) return;
    // Made once and kept, so a later button of this column gets the same delegate.
    if (!gearMenus_) gearMenus_ = std::make_shared<GearMenus>(*this);
    gearButton_->setDelegate(gearMenus_);
}

// ---- the panel -----------------------------------------------------------------------------

std::shared_ptr<platform::View> AmbrelColumn::containingListView() { return containingView(); }

// Builds the views at the first request and returns the same panel until it is disconnected or
// moved to another column. templateForSettingsView chooses the way: null means this column builds
// its own views.
std::shared_ptr<platform::View> AmbrelColumn::containingView() {
    if (panel_) return panel_;
    if (std::shared_ptr<AmbrelColumn> model = templateForSettingsView()) {
        // The kind's views are built once on a column of its own, as an
        // interface file would be loaded, and this column takes them over.
        model->loadSettingsView();
        // The move has to come before disconnectUI: it empties the model's panel and view members,
        // so that the model no longer holds the views this column now shows.
        moveUIFrom(model.get());
        model->disconnectUI();
    } else {
        loadSettingsView();
        // Opened before its views were made (a new column opened for editing).
        updateDisclosure();
    }
    return panel_;
}

// makeSettingsPanel comes first because it sets panel_, to which the name field and the box are
// added here.
void AmbrelColumn::loadSettingsView() {
    makeSettingsPanel();
    auto name = std::make_shared<platform::TextField>();
    name->setFrame({34, 3, 112, 18});
    // The name takes what a narrower or wider panel changes; the box keeps its place right of it.
    name->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kMinYMargin);
    panel_->addSubview(name);
    if (nameField_) nameField_->connectField(name);
    auto show = std::make_shared<platform::Button>();
    show->setTitle("Show");
    show->setFrame({150, 3, 20, 18});
    show->setAutoresizingMask(platform::AutoresizingMask::kMinXMargin | platform::AutoresizingMask::kMinYMargin);
    panel_->addSubview(show);
    if (displayBox_) displayBox_->connectButton(show);
}

// Takes the finished views over from another column and points their targets, tool tips and states
// at this one. A source of another type is reported and nothing changes.
void AmbrelColumn::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<AmbrelColumn*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Moving from itself would drop its own panel in the next step and leave nothing to take. A
    // source without a panel leaves this column's present panel in place.
    if (from == this || !from->panel_) return;
    if (panel_) disconnectSettingsPanel();
    // The source's note button is not moved, since its target and tool tip belong to the source's
    // note. It goes while from->panel_ is still set, so that the panel also gives back the room at
    // its right; this column makes its own button at the end.
    from->removeNoteButton();
    from->controllerForComment_.reset();
    if (nameField_ && from->nameField_) nameField_->moveUIFrom(from->nameField_.get());
    if (displayBox_ && from->displayBox_) displayBox_->moveUIFrom(from->displayBox_.get());
    panel_ = std::move(from->panel_);
    toggleView_ = std::move(from->toggleView_);
    dotView_ = std::move(from->dotView_);
    lockView_ = std::move(from->lockView_);
    takeGearButton(std::move(from->gearButton_));
    imageView_ = std::move(from->imageView_);
    if (imageView_) {
        // The tool tip areas still name the source as the one to ask, so they are replaced by one
        // that asks this column.
        imageView_->removeAllToolTips();
        imageView_->addToolTipRect(imageView_->bounds(), this);
    }
    helpButton_ = std::move(from->helpButton_);
    if (helpButton_) {
        helpButton_->setTarget(this);
        // An action the button already has is kept; only one without any gets the standard help.
        if (helpButton_->action().empty()) helpButton_->setAction("showHelp:");
    }
    gotoColumnButton_ = std::move(from->gotoColumnButton_);
    if (gotoColumnButton_) {
        gotoColumnButton_->setTarget(this);
        gotoColumnButton_->setHidden(!isVisible());
    }
    if (lockView_) lockView_->setHidden(!isLocked());
    disclosureButton_ = std::move(from->disclosureButton_);
    if (disclosureButton_) {
        disclosureButton_->setTarget(this);
        disclosureButton_->setAction("toggleDisclosure:");
        // The state goes from the column to the button here. Calling setDisclosureButton instead
        // would go the other way and overwrite this column's open state with the source's.
        disclosureButton_->setState(columnSettingOpen_ ? platform::Button::kOn : platform::Button::kOff);
    }
    // The toggle view arrives shown or hidden as the source had it. If the source was open with a
    // toggle view 100 high and this column is closed, this hides the view and takes 100 off the
    // panel.
    updateDisclosure();
    if (commentForComputation_ && !commentForComputation_->empty() && !commentButton_) createNoteButton();
}

platform::GraphicsColor AmbrelColumn::mainTextColorForTable() { return {0, 0, 0, 1}; }

// Builds the header and an empty, closed toggle view below it, which setViewInsideToggleView can
// fill later. The panel is set first because the disclosure and note steps at the end work through
// panel_.
void AmbrelColumn::makeSettingsPanel() {
    auto panel = std::make_shared<VQDragView>();
    panel->setFrameSize(kPanelWidth, kHeaderHeight);
    setView(panel);
    // The header's parts keep their distance to the top as the panel grows.
    const unsigned top = platform::AutoresizingMask::kMinYMargin;
    imageView_ = std::make_shared<VQDragImage>();
    imageView_->setFrame({4, 4, 16, 16});
    imageView_->setAutoresizingMask(top);
    imageView_->addToolTipRect(imageView_->bounds(), this);
    panel->addSubview(imageView_);
    dotView_ = std::make_shared<platform::View>();
    dotView_->setFrame({22, 8, 8, 8});
    dotView_->setAutoresizingMask(top);
    panel->addSubview(dotView_);
    gotoColumnButton_ = headerButton(kPanelWidth - 84, "GotoColumn");
    takeGearButton(headerButton<KRGearButton>(kPanelWidth - 62, "Gear"));
    helpButton_ = headerButton(kPanelWidth - 40, "Help");
    helpButton_->setTarget(this);
    helpButton_->setAction("showHelp:");
    lockView_ = std::make_shared<platform::View>();
    lockView_->setFrame({kPanelWidth - 106, 4, 16, 16});
    lockView_->setAutoresizingMask(platform::AutoresizingMask::kMinXMargin | top);
    lockView_->setHidden(!isLocked());
    for (const auto& v : {std::static_pointer_cast<platform::View>(gotoColumnButton_),
                          std::static_pointer_cast<platform::View>(gearButton_),
                          std::static_pointer_cast<platform::View>(helpButton_), lockView_})
        panel->addSubview(v);
    toggleView_ = std::make_shared<platform::View>();
    toggleView_->setFrame({0, 0, kPanelWidth, 0});
    toggleView_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    // Hidden is also the record that the panel's height does not contain the toggle view.
    // updateDisclosure relies on the two agreeing when it adds or subtracts the height.
    toggleView_->setHidden(true);
    panel->addSubview(toggleView_);
    auto disclosure = headerButton(4, "Disclosure");
    // The triangle keeps its place at the left as the panel takes the list's width.
    disclosure->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
    // The button must carry the column's state before setDisclosureButton, which reads it back
    // into columnSettingOpen_. Without this line a column opened before it had views would take
    // over the new button's own state.
    disclosure->setState(columnSettingOpen_ ? platform::Button::kOn : platform::Button::kOff);
    panel->addSubview(disclosure);
    setDisclosureButton(disclosure);
    if (commentForComputation_ && !commentForComputation_->empty()) createNoteButton();
}

// A panel with a picture and no header parts. It has no disclosure button, and its toggle view is
// 0 high, so opening it would add nothing to its size.
void AmbrelColumn::loadMarkerView(double height, double pictureWidth) {
    auto panel = std::make_shared<VQDragView>();
    panel->setFrameSize(kPanelWidth, height);
    setView(panel);
    // Its picture, which a drag shows too; it names no column, so no tool tip.
    const double side = std::min(16.0, height - 2);
    imageView_ = std::make_shared<VQDragImage>();
    // A width of zero or less means a square picture.
    imageView_->setFrame({4, (height - side) / 2, pictureWidth > 0 ? pictureWidth : side, side});
    imageView_->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
    imageView_->setImage(imageForColumn());
    panel->addSubview(imageView_);
    // Never opened: an empty settings area keeps the panel's code paths whole.
    toggleView_ = std::make_shared<platform::View>();
    toggleView_->setFrame({0, 0, kPanelWidth, 0});
    toggleView_->setHidden(true);
    panel->addSubview(toggleView_);
}

void AmbrelColumn::setView(const std::shared_ptr<VQDragView>& panel) {
    panel_ = panel;
    if (!panel) return;
    // The list learns of size changes from tellPanelSizeChanged, so the panel posts none itself.
    panel->setPostsFrameChangedNotifications(false);
    panel->setBackgroundRole(platform::InterfaceColor::WindowBackground);
    panel->setDrawBorder(true);
}

void AmbrelColumn::setDisclosureButton(const std::shared_ptr<platform::Button>& button) {
    disclosureButton_ = button;
    if (!button) return;
    button->setTarget(this);
    button->setAction("toggleDisclosure:");
    // The button's state wins over the column's, so a caller who wants to keep the column's state
    // sets it on the button beforehand.
    columnSettingOpen_ = button->state() != platform::Button::kOff;
    updateDisclosure();
}

// Lets go of the views without touching the open state or the note's text, so a panel built later
// opens as this one was and gets its note button again.
void AmbrelColumn::disconnectSettingsPanel() {
    controllerForComment_.reset();
    if (commentButton_) {
        // Others may hold a button longer than this column does, so its tool tip and target are
        // taken off before the pointer is dropped.
        commentButton_->removeToolTip(tooltipForComment_);
        commentButton_->setTarget(nullptr);
        commentButton_.reset();
    }
    // A target is cleared only while it is still this column; a button that has been given another
    // target keeps it.
    if (disclosureButton_ && disclosureButton_->target() == this) disclosureButton_->setTarget(nullptr);
    disclosureButton_.reset();
    if (imageView_) imageView_->removeAllToolTips();
    imageView_.reset();
    toggleView_.reset();
    dotView_.reset();
    lockView_.reset();
    if (helpButton_ && helpButton_->target() == this) helpButton_->setTarget(nullptr);
    if (gotoColumnButton_ && gotoColumnButton_->target() == this) gotoColumnButton_->setTarget(nullptr);
    if (gearButton_) gearButton_->setDelegate({});
    gearButton_.reset();
    helpButton_.reset();
    gotoColumnButton_.reset();
    panel_.reset();
}

void AmbrelColumn::clearView() {
    if (panel_) disconnectUI();
}

std::shared_ptr<platform::TextField> AmbrelColumn::listNameField() {
    return nameField_ ? nameField_->field() : nullptr;
}

void AmbrelColumn::setImage(const std::shared_ptr<platform::BitmapImage>& image) {
    if (imageView_) imageView_->setImage(image);
}

// ---- opening and closing ---------------------------------------------------------------------

void AmbrelColumn::tellPanelSizeChanged() {
    if (!panel_) return;
    // Only a panel lying directly in a VQViewList has someone to tell; in any other place, or in
    // none, this does nothing.
    if (auto* list = dynamic_cast<VQViewList*>(panel_->superview())) list->frameChanged(*panel_);
}

// Works without a panel too: the state is kept, and makeSettingsPanel or moveUIFrom applies it
// once there are views.
void AmbrelColumn::openToggle() {
    if (columnSettingOpen_) return;
    columnSettingOpen_ = true;
    if (disclosureButton_) disclosureButton_->setState(platform::Button::kOn);
    updateDisclosure();
}

void AmbrelColumn::closeToggle() {
    if (!columnSettingOpen_) return;
    columnSettingOpen_ = false;
    if (disclosureButton_) disclosureButton_->setState(platform::Button::kOff);
    updateDisclosure();
}

// Brings the views in line with columnSettingOpen_. A header of 24 with a toggle view of 100
// becomes 124 on opening and 24 again on closing. The height changes only when the hidden flag
// disagrees with the state, so repeated calls do not add it twice.
void AmbrelColumn::updateDisclosure() {
    if (!panel_ || !toggleView_) return;
    const platform::GraphicsRect box = panel_->rectForBox();
    if (columnSettingOpen_ && toggleView_->isHidden()) {
        toggleView_->setHidden(false);
        panel_->setRectFrameSize({box.width, box.height + toggleView_->height()});
    } else if (!columnSettingOpen_ && !toggleView_->isHidden()) {
        toggleView_->setHidden(true);
        panel_->setRectFrameSize({box.width, box.height - toggleView_->height()});
    }
    // The list is told even when neither case applied: setViewInsideToggleView changes the height
    // itself and relies on this call to report it.
    tellPanelSizeChanged();
}

void AmbrelColumn::toggleDisclosure() {
    // The button has changed its own state by the time its action arrives, so the column only
    // reads it. Without a button the column counts as closed.
    columnSettingOpen_ = disclosureButton_ && disclosureButton_->state() != platform::Button::kOff;
    updateDisclosure();
    if (columnSettingOpen_ && toggleView_) {
        const platform::GraphicsRect box = panel_->rectForBox();
        // Scrolled after the resize, so the opened part counts as well. The margin is 2 on each
        // side in height: a box of 124 asks for -2 to 126.
        panel_->scrollRectToVisible({-2, -2, box.width, box.height + 4});
    }
}

void AmbrelColumn::changeToggleViewSizeBy(double delta) {
    // While closed, the panel's height holds nothing of the toggle view, so there is nothing to
    // change.
    if (columnSettingOpen_ && panel_) panel_->changeViewSizeBy(delta);
}

// Replaces whatever the toggle view holds; null leaves it empty, with height 0 and its width
// unchanged.
void AmbrelColumn::setViewInsideToggleView(const std::shared_ptr<platform::View>& view) {
    if (!panel_ || !toggleView_) return;
    const double height = view ? view->height() : 0;
    // Runs over a copy of the list, because removing a view changes the list it is in.
    for (const auto& s : std::vector<std::shared_ptr<platform::View>>(toggleView_->subviews())) s->removeFromSuperview();
    // Must run before the new frame size is set, as toggleView_ still has to report the old
    // height: from 80 to 120 the panel grows by 40. In a closed column the new height is added on
    // the next opening.
    if (columnSettingOpen_) panel_->changeViewSizeBy(height - toggleView_->height());
    toggleView_->setFrameSize(view ? view->width() : toggleView_->width(), height);
    if (view) {
        view->setFrameOrigin({0, 0});
        toggleView_->addSubview(view);
    }
    updateDisclosure();
}

void AmbrelColumn::compressTheView(VQDraggableViewsController&) { closeToggle(); }

// False leaves the column as it is and does not close it. Opening comes first so that the
// scrolling covers the full height.
void AmbrelColumn::setUpForEditing(bool open) {
    if (open) openToggle();
    if (panel_) {
        const platform::GraphicsRect box = panel_->rectForBox();
        panel_->scrollRectToVisible({-2, -2, box.width, box.height + 4});
    }
    if (auto field = listNameField()) field->selectText();
}

std::shared_ptr<platform::View> AmbrelColumn::firstFieldToEdit() { return listNameField(); }

// True only if the field really holds the keys at the end. A missing or hidden field, or one in no
// window, gives false before anything is scrolled.
bool AmbrelColumn::giveKeysToFirstField() {
    std::shared_ptr<platform::View> field = firstFieldToEdit();
    std::shared_ptr<platform::Window> shown = field && !field->isHidden() ? field->window() : nullptr;
    if (!shown) return false;
    // The row in sight first: a field the list has scrolled away takes no keys on the screen.
    if (panel_) {
        const platform::GraphicsRect box = panel_->rectForBox();
        panel_->scrollRectToVisible({-2, -2, box.width, box.height + 4});
    }
    field->scrollRectToVisible(field->bounds());
    shown->makeFirstResponder(field.get());
    // A window can refuse to change its first responder, so the outcome is read back and not
    // assumed.
    return shown->firstResponder() == field.get();
}

// The names must match those given to setAction, colon included; a name not listed here is
// ignored.
void AmbrelColumn::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "toggleDisclosure:") toggleDisclosure();
    if (action == "toggleNodePopUp:") toggleNodePopUp();
    if (action == "showHelp:") showHelp();
}

// Only ASCII letters are lowered and each space becomes one hyphen: "Text Column" gives
// "column-text-column".
std::string AmbrelColumn::helpPageForType(const std::string& type) {
    std::string page = platform::asciiLowercase(type);
    for (char& c : page)
        if (c == ' ') c = '-';
    return "column-" + page;
}

void AmbrelColumn::showHelp() {
    const std::string address = VQHelpSite::knowledgeBaseAddress(helpPageForType(type()));
    if (!platform::Workspace::openURL(address)) VQMessageCenter::addMessage("Could not open " + address);
}

// ---- the note ----------------------------------------------------------------------------------

void AmbrelColumn::createNoteButton() {
    // A second button would leave the first one in the panel with no member pointing to it, so the
    // call is only reported.
    if (commentButton_) {
        emptyReport();
        return;
    }
    // The note itself is kept without a panel; makeSettingsPanel makes the button when there is
    // one.
    if (!panel_) return;
    // Measured before the room at the right is added. For a box of 260 by 24 the button lies at x
    // 263 and y 2, its top 4 below the panel's.
    const platform::GraphicsRect box = panel_->rectForBox();
    panel_->setEmptySpaceOnRight(kNoteSpace);
    tellPanelSizeChanged();
    commentButton_ = std::make_shared<platform::Button>();
    commentButton_->setFrame({box.width + 3, box.height - 22, kNoteButtonWidth, kNoteButtonHeight});
    commentButton_->setAutoresizingMask(platform::AutoresizingMask::kMinXMargin | platform::AutoresizingMask::kMinYMargin);
    commentButton_->setImageName("MBCommentOff");
    commentButton_->setBordered(false);
    commentButton_->setTarget(this);
    commentButton_->setAction("toggleNodePopUp:");
    panel_->addSubview(commentButton_);
    // The number is kept because the tool tip can only be removed with it.
    tooltipForComment_ = commentButton_->addToolTipRect(commentButton_->bounds(), this);
}

void AmbrelColumn::removeNoteButton() {
    if (!commentButton_) return;
    commentButton_->removeToolTip(tooltipForComment_);
    commentButton_->setTarget(nullptr);
    commentButton_->removeFromSuperview();
    commentButton_.reset();
    if (panel_) {
        panel_->setEmptySpaceOnRight(0);
        tellPanelSizeChanged();
    }
}

void AmbrelColumn::addNote() {
    createNoteButton();
    toggleNodePopUp();
}

void AmbrelColumn::toggleNodePopUp() {
    // With neither an open note window nor a panel there is nothing to close and nothing to open
    // one beside.
    if (!controllerForComment_ && !panel_) return;
    const bool opened = MBCommentController::toggleForOwner(controllerForComment_, this, commentButton_.get());
    if (commentButton_) commentButton_->setImageName(opened ? "MBCommentOn" : "MBCommentOff");
}

void AmbrelColumn::commentWindowClosed() {
    // The window telling may go now: it uses nothing of itself afterwards.
    controllerForComment_.reset();
    // The text decides whether the button stays. One made by addNote for a note that was never
    // written disappears with the window.
    if (commentForComputation_ && !commentForComputation_->empty()) {
        if (commentButton_) commentButton_->setImageName("MBCommentOff");
    } else {
        commentForComputation_.reset();
        removeNoteButton();
    }
}

void AmbrelColumn::setNewCommentString(const std::string& text) {
    // Unchanged text leaves no undo entry.
    if (text == commentForPopupWindow()) return;
    // A stream is opened only if none is running, and only one opened here is closed at the end,
    // so inside a larger change the note becomes part of that change's undo.
    const bool opened = document() && !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    // The old text has to be recorded before it is overwritten below.
    recordUndoFor(*this, "changeCommentStringWithUndo:", platform::PropertyList::string(commentForPopupWindow()));
    commentForComputation_ = text;
    if (text.empty()) {
        // An empty note is stored as no value, so there is one form for having no note.
        commentForComputation_.reset();
        removeNoteButton();
    }
    if (opened) endingAnUndoStream();
}

// Called back by the name given to recordUndoFor. It records the present text in its turn, which
// is what makes redo work.
void AmbrelColumn::changeCommentStringWithUndo(const std::string& text) {
    recordUndoFor(*this, "changeCommentStringWithUndo:", platform::PropertyList::string(commentForPopupWindow()));
    commentForComputation_ = text;
    if (text.empty()) commentForComputation_.reset();
    // While the note window is open only its text changes; the button is settled in
    // commentWindowClosed. Otherwise the button is removed or made to suit the text.
    if (controllerForComment_) {
        controllerForComment_->setContentString(text);
    } else if (text.empty()) {
        removeNoteButton();
    } else if (!commentButton_) {
        createNoteButton();
    }
}

// ---- tool tips ----------------------------------------------------------------------------------

std::string AmbrelColumn::viewStringForToolTip(platform::View& view, int, platform::GraphicsPoint, int) {
    if (&view == imageView_.get()) {
        const std::string tip = toolTipForColumn();
        const std::string n = name().value_or(std::string());
        // A column without a name shows the tip alone, with no empty first line.
        return n.empty() ? tip : n + "\n" + tip;
    }
    if (&view == commentButton_.get()) return commentForPopupWindow();
    emptyReport();
    return "Not set";
}
