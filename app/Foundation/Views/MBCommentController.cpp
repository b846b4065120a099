#include "app/Foundation/Views/MBCommentController.h"

#include "platform/UI/Appearance.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Popover.h"
#include "platform/UI/TextView.h"
#include "platform/UI/View.h"
#include "platform/UI/VisualEffectView.h"
#include "shared/Support/Misc/VQWindowAdditions.h"

struct MBCommentController::TextListener : platform::TextViewDelegate {
    explicit TextListener(MBCommentController& owner) : controller(owner) {}
    void textDidBeginEditing(platform::TextView&) override { controller.textDidBeginEditing(); }
    void textDidChange(platform::TextView& view) override { controller.textDidChange(view.string()); }
    void textDidEndEditing(platform::TextView&) override { controller.textDidEndEditing(); }
    MBCommentController& controller;
};

MBCommentController::MBCommentController(MBCommentControllerDelegate* delegate)
    : delegate_(delegate), listener_(std::make_unique<TextListener>(*this)) {}

// A popover still open goes with the controller (off the screen), without
// telling the delegate, which is the one letting the controller go.
MBCommentController::~MBCommentController() {
    if (commentView_) commentView_->setDelegate(nullptr);
}

const platform::View* MBCommentController::anchor() const { return popover_ ? popover_->positioningView() : nullptr; }

platform::GraphicsRect MBCommentController::positioningRect() const {
    return popover_ ? popover_->positioningRect() : platform::GraphicsRect{};
}

bool MBCommentController::toggleForOwner(std::unique_ptr<MBCommentController>& slot,
                                         MBCommentControllerDelegate* owner, const platform::View* button) {
    if (slot) {
        std::unique_ptr<MBCommentController> window = std::move(slot);
        window->closeWindow();
        return false;
    }
    slot = std::make_unique<MBCommentController>(owner);
    slot->displaySideView(button);
    return true;
}

void MBCommentController::displaySideView(const platform::View* view) {
    if (popover_) {
        closeWindow();
        return;
    }
    std::string text = delegate_ ? delegate_->commentForPopupWindow() : std::string();
    isVisible_ = true;
    edge_ = platform::EventQueue::currentModifiers().control ? Edge::MinX : Edge::MaxX;
    makeContent();
    setContentString(std::move(text));
    VQWindowAdditions::setVisualEffectForPopup(*contentView_);
    popover_ = std::make_unique<platform::Popover>();
    popover_->setContentView(contentView_);
    popover_->setBehavior(platform::Popover::Behavior::Transient);
    popover_->setAnimates(true);
    // Closed on the screen: the controller closes as the system closes it.
    popover_->setDidClose([this](platform::Popover&) { popoverDidClose(); });
    popover_->showRelativeToRect(view ? view->bounds() : platform::GraphicsRect{}, view,
                                 edge_ == Edge::MinX ? platform::Popover::Edge::MinX : platform::Popover::Edge::MaxX);
}

void MBCommentController::makeContent() {
    contentView_ = std::make_shared<platform::VisualEffectView>();
    contentView_->setFrameSize(kPopoverWidth, kPopoverHeight);
    commentView_ = std::make_shared<platform::TextView>();
    commentView_->setFrame({kMargin, kMargin, kPopoverWidth - 2 * kMargin, kPopoverHeight - 2 * kMargin});
    commentView_->setFont(platform::Appearance::interfaceFont(kSystemFontSize));
    commentView_->setDelegate(listener_.get());
    contentView_->addSubview(commentView_);
}

void MBCommentController::closeWindow() { closePopoverAndTell(); }

void MBCommentController::popoverDidClose() { closePopoverAndTell(); }

void MBCommentController::closePopoverAndTell() {
    // An edit still running ends first, so what was typed reaches the delegate.
    if (popover_) textDidEndEditing();
    // Off the screen first, its close not heard again; it goes afterwards
    // (its close may be what is telling the controller now).
    std::unique_ptr<platform::Popover> closing = std::move(popover_);
    if (closing) {
        closing->setDidClose(nullptr);
        closing->close();
    }
    if (commentView_) commentView_->setDelegate(nullptr);
    commentView_.reset();
    contentView_.reset();
    // Told last: the delegate may let the controller go meanwhile.
    if (MBCommentControllerDelegate* told = delegate_) told->commentWindowClosed();
}

void MBCommentController::setContentString(std::string text) {
    content_ = std::move(text);
    if (commentView_) commentView_->setString(content_);
    ++textChecks_;  // links and data are marked again
}

void MBCommentController::textDidBeginEditing() {
    textBeforeEdit_ = content_;
    textChangedDuringEdit_ = false;
    textIsBeingEdited_ = true;
}

void MBCommentController::textDidChange(const std::string& text) {
    content_ = text;
    textChanged_ = true;
    textChangedDuringEdit_ = true;
}

void MBCommentController::textDidEndEditing() {
    // Typing in the note leaves nothing in the document's undo history: the
    // text view's own steps go, only the delegate records the change.
    if (commentView_) commentView_->removeAllUndoActions();
    if (!textIsBeingEdited_ && !textChangedDuringEdit_) return;
    textIsBeingEdited_ = false;
    textChangedDuringEdit_ = false;
    if (delegate_) delegate_->setNewCommentString(content_);
}
