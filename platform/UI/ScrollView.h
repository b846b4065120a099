#pragma once
// A scroll view and the clip view inside it: the clip view shows a part of
// its document view (its one subview) and moves its bounds origin to
// scroll. It is flipped when its document view is.
#include <memory>

#include "platform/UI/View.h"

namespace platform {

class ClipView : public View {
public:
    // It tells of its size changes, which the document view follows.
    ClipView() { setPostsFrameChangedNotifications(true); }
    View* documentView() const { return subviews().empty() ? nullptr : subviews().front().get(); }
    bool isFlipped() const override { return documentView() && documentView()->isFlipped(); }
    // Moves the bounds origin (document coordinates), kept inside the document.
    void scrollToPoint(GraphicsPoint point);
    // Scrolls as little as needed to show the rectangle (bounds
    // coordinates); answers whether it scrolled.
    bool scrollRectInBoundsToVisible(const GraphicsRect& rect);

private:
    GraphicsPoint constrained(GraphicsPoint point) const;
};

class ScrollView : public View {
public:
    ScrollView();
    const std::shared_ptr<ClipView>& contentView() const { return clip_; }
    View* documentView() const { return clip_->documentView(); }
    // The document view, placed at the clip view's origin.
    void setDocumentView(const std::shared_ptr<View>& view);
    // The clip view fills the scroll view.
    void setContentSize(double width, double height);

private:
    std::shared_ptr<ClipView> clip_;
};

}  // namespace platform
