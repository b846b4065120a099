/*
 * Keeps the note text, the anchor and the shown flag, and passes edits and closing on to the
 * delegate.
 */
#include "app/Views/MBCommentController.h"

void MBCommentController::displaySideView(const platform::View* view) {
    anchor_ = view;
    content_ = delegate_ ? delegate_->commentForPopupWindow() : std::string();
    shown_ = true;
}

void MBCommentController::closeWindow() {
    shown_ = false;
    anchor_ = nullptr;
    // Cleared before the call, so closing again tells nobody twice.
    MBCommentControllerDelegate* told = delegate_;
    delegate_ = nullptr;
    if (told) told->commentWindowClosed();
}

void MBCommentController::userEditedText(const std::string& text) {
    content_ = text;
    if (delegate_) delegate_->setNewCommentString(text);
}
