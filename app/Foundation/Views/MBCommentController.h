#pragma once
// The note window: a transient popover next to a note button that shows the
// free-text note of its delegate (a drawing command, a column, a variable)
// in a text view of several lines for editing. What the user typed goes to the delegate
// when an edit ends; closing the window (the button again, or the user on
// the screen: a press elsewhere, Escape) tells the delegate once. The
// popover cannot be torn off. Main thread only.
#include <memory>
#include <string>

#include "platform/UI/Geometry.h"

namespace platform {
class Popover;
class TextView;
class View;
class VisualEffectView;
}  // namespace platform

class MBCommentControllerDelegate {
public:
    virtual ~MBCommentControllerDelegate() = default;
    // The note the window shows when it opens (empty when there is none).
    virtual std::string commentForPopupWindow() const { return {}; }
    // The popover went away.
    virtual void commentWindowClosed() {}
    // The text at the end of an edit.
    virtual void setNewCommentString(const std::string& text) {}
};

class MBCommentController {
public:
    // Which side of the button the popover opens on.
    enum class Edge { MaxX, MinX };
    // The "Popup Comment Window": the popover's size (room for a few lines
    // of the note's text view inside a margin), and the text's font at the
    // system font size.
    static constexpr double kPopoverWidth = 320, kPopoverHeight = 120, kMargin = 10;
    static constexpr double kSystemFontSize = 13;

    // initWithDelegate: (not owned; the delegate outlives the window it
    // opened). None answers every question neutrally.
    explicit MBCommentController(MBCommentControllerDelegate* delegate);
    ~MBCommentController();
    MBCommentController(const MBCommentController&) = delete;
    MBCommentController& operator=(const MBCommentController&) = delete;

    // What an owner's note button does with the owner's one window: a shown
    // window is taken out of the slot, then closed (the owner is told); else
    // a new one opens for the owner next to the button. True when it opened.
    static bool toggleForOwner(std::unique_ptr<MBCommentController>& slot, MBCommentControllerDelegate* owner,
                               const platform::View* button);

    // Shows the popover next to the view, filled with the delegate's note,
    // on the right, or on the left while Control is held; closes it instead
    // when it is shown.
    void displaySideView(const platform::View* view);
    // Closes and forgets the popover, then tells the delegate (an edit still
    // running ends first); the delegate may let the controller go while it
    // is told, so nothing of it is used afterwards.
    void closeWindow();
    // The system closed the popover (a click elsewhere): the content goes,
    // then the delegate is told.
    void popoverDidClose();
    static bool popoverShouldDetach() { return false; }
    void popoverDidDetach() { detached_ = true; }

    // Replaces the text shown (none becomes empty) and checks it again.
    void setContentString(const char* text) { setContentString(std::string(text ? text : "")); }
    void setContentString(std::string text);

    // ---- the text view's delegate ----
    void textDidBeginEditing();
    // The text view's text became the text.
    void textDidChange(const std::string& text);
    void textDidEndEditing();

    // ---- what is shown ----
    bool isShown() const { return popover_ != nullptr; }
    bool isVisible() const { return isVisible_; }
    bool detached() const { return detached_; }
    const std::string& contentString() const { return content_; }
    // The view it is shown next to (identity only), the rectangle it is
    // shown relative to (the view's bounds) and the side.
    const platform::View* anchor() const;
    platform::GraphicsRect positioningRect() const;
    Edge preferredEdge() const { return popover_ ? edge_ : Edge::MaxX; }
    // The popover shown (none while closed), its content view, with the
    // material of the appearance, and the note's text view in it.
    const platform::Popover* popover() const { return popover_.get(); }
    const std::shared_ptr<platform::VisualEffectView>& contentView() const { return contentView_; }
    const std::shared_ptr<platform::TextView>& commentView() const { return commentView_; }
    // The text view's set-up: links and data are detected, and how often the
    // text was checked for them.
    bool detectsLinksAndData() const { return isShown(); }
    int textChecks() const { return textChecks_; }
    bool textChanged() const { return textChanged_; }
    bool textIsBeingEdited() const { return textIsBeingEdited_; }

private:
    void closePopoverAndTell();
    void makeContent();
    // The text view's delegate: it tells of the user's typing.
    struct TextListener;

    MBCommentControllerDelegate* delegate_;
    std::unique_ptr<platform::Popover> popover_;
    Edge edge_ = Edge::MaxX;
    std::shared_ptr<platform::VisualEffectView> contentView_;
    std::shared_ptr<platform::TextView> commentView_;
    std::unique_ptr<TextListener> listener_;
    std::string content_;
    std::string textBeforeEdit_;
    bool isVisible_ = false, detached_ = false;
    bool textChanged_ = false, textChangedDuringEdit_ = false, textIsBeingEdited_ = false;
    int textChecks_ = 0;
};
