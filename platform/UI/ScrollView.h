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
    // Moves the bounds origin (document coordinates), kept inside the
    // document; a move asks for the clip view to be drawn again.
    void scrollToPoint(GraphicsPoint point);
    // Scrolls as little as needed to show the rectangle (bounds
    // coordinates), drawn again; answers whether it scrolled.
    bool scrollRectInBoundsToVisible(const GraphicsRect& rect);
    // Where a scroll to the origin ends up: by default kept inside the
    // document; a clip view that answers its current origin refuses to scroll.
    virtual GraphicsPoint constrainBoundsOrigin(GraphicsPoint proposed) const { return constrained(proposed); }

protected:
    GraphicsPoint constrained(GraphicsPoint point) const;

private:
    // Drawn again after a scroll, with the scrollers that show where it is.
    void showScrolled();
};

class Scroller;

class ScrollView : public View {
public:
    // How the scroll bars are shown.
    enum class ScrollerStyle { Legacy, Overlay };

    // With its own clip view, or a standard one.
    explicit ScrollView(std::shared_ptr<ClipView> clip = nullptr);
    const std::shared_ptr<ClipView>& contentView() const { return clip_; }
    View* documentView() const { return clip_->documentView(); }
    // The document view, placed at the clip view's origin.
    void setDocumentView(const std::shared_ptr<View>& view);
    // The scroll view takes the size, and the clip view fills it less the
    // scrollers' room (tile).
    void setContentSize(double width, double height);
    // The scrollers along the bottom edge and the right edge; a scroller
    // not wanted is hidden. Classic scrollers take their thickness from the
    // clip view, overlay ones lie over its edge.
    void setHasHorizontalScroller(bool flag);
    void setHasVerticalScroller(bool flag);
    bool hasHorizontalScroller() const;
    bool hasVerticalScroller() const;
    Scroller* horizontalScroller() const { return horizontal_.get(); }
    Scroller* verticalScroller() const { return vertical_.get(); }
    // The room a shown scroller takes from the clip view: none for overlay scrollers.
    double scrollerRoom() const;
    // Lays the clip view and the scrollers out in the scroll view's bounds.
    void tile();
    // A scroll-wheel event: the document moves by the deltas (up for a
    // positive y in a flipped document, as the toolkit has it); with Shift
    // an up-and-down wheel moves it sideways.
    virtual void scrollByWheel(const Event& event);
    // Whether the wheel event would move the document: a scroll view at its
    // end in the event's direction (or with a document that fits) leaves the
    // wheel to the views around it.
    bool canScrollByWheel(const Event& event) const;
    ScrollerStyle scrollerStyle() const { return scrollerStyle_; }
    virtual void setScrollerStyle(ScrollerStyle style) { scrollerStyle_ = style; }

private:
    // Where the wheel event takes the clip view's origin (before it is kept inside the document).
    GraphicsPoint wheelTarget(const Event& event) const;

    std::shared_ptr<Scroller> scrollerFor(bool horizontal);

    std::shared_ptr<ClipView> clip_;
    std::shared_ptr<Scroller> horizontal_, vertical_;
    ScrollerStyle scrollerStyle_ = ScrollerStyle::Overlay;
};

}  // namespace platform
