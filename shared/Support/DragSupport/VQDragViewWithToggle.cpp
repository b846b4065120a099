/*
 * Switches a row between two remembered heights and puts the settings view in or takes it out to
 * match. Each switch updates the state before telling the owner, so the owner can read isOpen() in
 * its callback. Whenever the height changes, the frame is set first and heightChanged then informs
 * the list and the delegate.
 */
#include "shared/Support/DragSupport/VQDragViewWithToggle.h"

#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/ViewList/VQViewList.h"

VQDragViewWithToggle::VQDragViewWithToggle() : disclosureTriangle_(std::make_shared<platform::Button>()) {
    disclosureTriangle_->setState(platform::Button::kOn);
    disclosureTriangle_->setTarget(this);
    disclosureTriangle_->setAction("toggleDisclosure:");
}

VQDragViewWithToggle::~VQDragViewWithToggle() {
    // The button is shared and may outlive the row, so its plain pointer back is cleared, unless
    // another target has taken over.
    if (disclosureTriangle_->target() == this) disclosureTriangle_->setTarget(nullptr);
}

void VQDragViewWithToggle::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "toggleDisclosure:") toggleDisclosure();
}

void VQDragViewWithToggle::heightChanged() {
    tellSizeChanged();
    setNeedsDisplay();
}

void VQDragViewWithToggle::scrollIntoSight() {
    // Two points of margin on the left, top and bottom.
    scrollRectToVisible({-2, -2, width() + 2, height() + 4});
}

void VQDragViewWithToggle::open() {
    if (toggleOpen_) return;
    const platform::GraphicsRect box = rectForBox();
    const bool resized = box.height != heightWhenOpen_;
    if (resized) setRectFrameSize({box.width, heightWhenOpen_});
    // Added after the row has grown, and removed in close() before it shrinks, so neither resize
    // happens with the settings view inside.
    if (viewToToggle_) addSubview(viewToToggle_);
    toggleOpen_ = true;
    if (!resized) {
        didOpen();
        return;
    }
    heightChanged();
    didOpen();
    scrollIntoSight();
}

void VQDragViewWithToggle::close() {
    if (!toggleOpen_) return;
    if (viewToToggle_) viewToToggle_->removeFromSuperview();
    const platform::GraphicsRect box = rectForBox();
    // Taken from the box, so growth while open is kept: a row opened at 100 and enlarged by 20
    // reopens at 120.
    heightWhenOpen_ = box.height;
    toggleOpen_ = false;
    if (heightWhenOpen_ != heightWhenClosed_) {
        setRectFrameSize({box.width, heightWhenClosed_});
        heightChanged();
    }
    didClose();
}

void VQDragViewWithToggle::setOpen(bool open) {
    if (open == toggleOpen_) return;
    open ? this->open() : close();
    disclosureTriangle_->setState(open ? platform::Button::kOn : platform::Button::kOff);
}

// Leaves the triangle's state alone; code that needs both in step calls setOpen.
void VQDragViewWithToggle::toggleDisclosure() { toggleOpen_ ? close() : open(); }

void VQDragViewWithToggle::tellOwnerToggled() {
    if (auto* owner = belongsToController();
        owner && owner->answersDragViewOwnerOperation(VQDragViewOwnerOperation::ToggledDragView))
        owner->toggledDragView(*this);
}

void VQDragViewWithToggle::didOpen() { tellOwnerToggled(); }

void VQDragViewWithToggle::didClose() { tellOwnerToggled(); }

void VQDragViewWithToggle::setViewToToggle(const std::shared_ptr<platform::View>& view) {
    // Reads the whole row's height, not the settings view's. The view is only stored, and open()
    // returns at once on a new row, so the caller places it.
    heightWhenOpen_ = height();
    viewToToggle_ = view;
}

void VQDragViewWithToggle::setInlinedView(const std::shared_ptr<platform::View>& view) {
    inlinedView_ = view;
    heightWhenClosed_ = view ? view->height() : 0;
}

void VQDragViewWithToggle::changeToggleViewSizeBy(double amount) {
    if (amount == 0) return;
    if (viewToToggle_) viewToToggle_->setFrameSize(viewToToggle_->width(), viewToToggle_->height() + amount);
    heightWhenOpen_ += amount;
    // A closed row only remembers the new height; the next open() applies it.
    if (!toggleOpen_) return;
    setRectFrameSize({rectForBox().width, heightWhenOpen_});
    heightChanged();
}

void VQDragViewWithToggle::changeInlinedViewSizeBy(double amount) {
    heightWhenOpen_ += amount;
    // The inlined view shows in both states, so both heights move, whichever is in use now.
    heightWhenClosed_ += amount;
    if (auto inlined = inlinedView_.lock()) {
        // Its top edge stays where it is.
        const platform::GraphicsRect f = inlined->frame();
        inlined->setFrame({f.x, f.y - amount, f.width, f.height + amount});
    }
    setRectFrameSize({rectForBox().width, toggleOpen_ ? heightWhenOpen_ : heightWhenClosed_});
    heightChanged();
}

void VQDragViewWithToggle::setEmptySpaceOnRight(double space) {
    // The base method also returns on an equal value, but without this test the list would still
    // be told of a change.
    if (space == emptySpaceOnRight()) return;
    VQDragView::setEmptySpaceOnRight(space);
    if (viewToToggle_ && viewToToggle_->superview())
        if (auto* list = dynamic_cast<VQViewList*>(superview())) list->frameChanged(*this);
}
