#include "app/Foundation/Views/MBCommentController.h"

#include "platform/UI/EventQueue.h"
#include "platform/UI/View.h"
#include "platform/UI/VisualEffectView.h"
#include "shared/Support/Misc/VQWindowAdditions.h"

MBCommentController::MBCommentController(MBCommentControllerDelegate* delegate) : delegate_(delegate) {}

// A popover still open goes with the controller, without telling the
// delegate, which is the one letting the controller go.
MBCommentController::~MBCommentController() = default;

const std::shared_ptr<platform::VisualEffectView>& MBCommentController::contentView() const {
    static const std::shared_ptr<platform::VisualEffectView> none;
    return popover_ ? popover_->content : none;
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
    auto popover = std::make_unique<Popover>();
    popover->anchor = view;
    popover->relativeTo = view ? view->bounds() : platform::GraphicsRect{};
    popover->edge = platform::EventQueue::currentModifiers().control ? Edge::MinX : Edge::MaxX;
    popover->content = std::make_shared<platform::VisualEffectView>();
    popover->content->setFrameSize(kPopoverWidth, kPopoverHeight);
    popover_ = std::move(popover);
    setContentString(std::move(text));
    VQWindowAdditions::setVisualEffectForPopup(*popover_->content);
}

void MBCommentController::closeWindow() { closePopoverAndTell(); }

void MBCommentController::popoverDidClose() { closePopoverAndTell(); }

void MBCommentController::closePopoverAndTell() {
    // An edit still running ends first, so what was typed reaches the delegate.
    if (popover_) textDidEndEditing();
    popover_.reset();
    // Told last: the delegate may let the controller go meanwhile.
    if (MBCommentControllerDelegate* told = delegate_) told->commentWindowClosed();
}

void MBCommentController::setContentString(std::string text) {
    content_ = std::move(text);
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
    // text view keeps no undo steps, only the delegate records the change.
    if (!textIsBeingEdited_ && !textChangedDuringEdit_) return;
    textIsBeingEdited_ = false;
    textChangedDuringEdit_ = false;
    if (delegate_) delegate_->setNewCommentString(content_);
}
