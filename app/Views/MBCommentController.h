#pragma once
// The note window: a popover next to a note button that shows the note of
// its delegate (a column, a variable) for editing. What the user types goes
// to the delegate; closing the window tells the delegate first. Headless, it
// keeps what it shows and where. Main thread only.
#include <string>

namespace platform {
class View;
}

class MBCommentControllerDelegate {
public:
    virtual ~MBCommentControllerDelegate() = default;
    // The note the window shows when it opens.
    virtual std::string commentForPopupWindow() = 0;
    virtual void commentWindowClosed() = 0;
    // The user changed the text in the window.
    virtual void setNewCommentString(const std::string& text) {}
};

class MBCommentController {
public:
    // initWithDelegate: (not owned; the delegate outlives the window it opened).
    explicit MBCommentController(MBCommentControllerDelegate* delegate) : delegate_(delegate) {}
    MBCommentController(const MBCommentController&) = delete;
    MBCommentController& operator=(const MBCommentController&) = delete;

    // Shows the popover next to the view, filled with the delegate's note.
    void displaySideView(const platform::View* view);
    // Tells the delegate, then closes; the delegate may let the window go
    // while it is told, so nothing of the window is used afterwards.
    void closeWindow();
    // Replaces the text shown.
    void setContentString(std::string text) { content_ = std::move(text); }
    // The user's editing: the text shown, and the delegate told.
    void userEditedText(const std::string& text);

    bool isShown() const { return shown_; }
    const std::string& contentString() const { return content_; }
    // The view it is shown next to (identity only).
    const platform::View* anchor() const { return anchor_; }

private:
    MBCommentControllerDelegate* delegate_;
    std::string content_;
    const platform::View* anchor_ = nullptr;
    bool shown_ = false;
};
