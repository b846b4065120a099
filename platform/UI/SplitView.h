#pragma once
// A view that shows its subviews (its panes, in order) side by side or one
// above the other, a divider of a given thickness between each two. A press
// on a divider (or within a few points of it) drags it: each step of the
// pointer proposes a position, which the delegate may constrain and which
// the panes' limits then bound, so that a divider dragged past a limit stops
// at it. The split does not share a change of its own size between the
// panes by itself: its owner asks for that (resizeSubviewsWithOldSize), the
// delegate's rule first, then the limits. Headless and on the screen a drag
// takes the same path: the tracking loop of EventTracking. Main thread only.
//
// Positions count along the split from its origin: a divider's position is
// the far edge of the pane before it (a side-by-side split counts x, the
// other y, in the split's own coordinates).
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/UI/View.h"

namespace platform {

class SplitView;

class SplitViewDelegate {
public:
    virtual ~SplitViewDelegate() = default;
    // The position a drag of the divider proposes, as the delegate allows it.
    virtual double constrainSplitPosition(SplitView& split, double proposed, size_t divider) { return proposed; }
    // The panes share the change from oldSize to the split's present size;
    // false leaves it to the split (the last pane takes the change).
    virtual bool resizeSubviewsWithOldSize(SplitView& split, GraphicsSize oldSize) { return false; }
    // The panes were laid out anew: after a divider's step or a change of size.
    virtual void splitViewDidResizeSubviews(SplitView& split) {}
};

class SplitView : public View {
public:
    // A press this many points either side of a divider still takes it.
    static constexpr double kGrip = 3;

    SplitView();

    // Panes left and right of vertical dividers, else one above the other.
    bool isVertical() const { return vertical_; }
    void setVertical(bool flag) { vertical_ = flag; }
    double dividerThickness() const { return thickness_; }
    void setDividerThickness(double points) { thickness_ = points; }
    // Not owned; none: the split's own rules alone.
    SplitViewDelegate* delegate() const { return delegate_; }
    void setDelegate(SplitViewDelegate* delegate) { delegate_ = delegate; }

    // ---- the limits ----
    // The least size of a pane along the split (0 unless set).
    double minimumSize(size_t pane) const;
    void setMinimumSize(size_t pane, double points);
    // The range a divider may take with the panes around it at their least;
    // a split too short for both keeps the pane before it at its least.
    double minimumPosition(size_t divider) const;
    double maximumPosition(size_t divider) const;

    // ---- the dividers ----
    size_t dividerCount() const { return subviews().size() > 1 ? subviews().size() - 1 : 0; }
    double positionOfDivider(size_t divider) const;
    // The divider at the position (bounded by the limits): the pane before
    // it ends there, the one after it starts past the divider; the panes
    // further away keep their places. Answers the position taken.
    double setPosition(double position, size_t divider);
    // Where a drag to `proposed` puts the divider: the delegate's constraint,
    // then the limits.
    double constrainedPosition(double proposed, size_t divider);
    // One step of a drag: the divider goes to the constrained position and
    // the delegate hears that the panes were laid out.
    void dragDivider(size_t divider, double proposed);
    // The divider a press at the point (the split's coordinates) takes.
    std::optional<size_t> dividerAt(GraphicsPoint point) const;
    // How many steps of drags moved a divider.
    int dividerDrags() const { return drags_; }

    // ---- the split's size ----
    // The size the panes were laid out for (their extents and the dividers').
    GraphicsSize laidOutSize() const;
    // The panes follow the split's size when it differs from what they were
    // laid out for: the delegate's rule (else the last pane takes the
    // change), then every pane within its limits.
    void adjustSubviews();
    // Every pane at least its least size where the split has the room,
    // taken from its neighbours; the panes cross the split whole.
    void keepPanesWithinLimits();

    // The split whose divider a press at the point of the window takes:
    // the deepest under the point among the views that hold `hit` (the view
    // the press would go to otherwise), none where no divider is so near.
    static SplitView* dividerUnder(View* hit, GraphicsPoint pointInWindow);

    void mouseDown(const Event& event) override;
    std::optional<Cursor> cursorAtPoint(GraphicsPoint point) const override;
    // A divider's drag leaves the keys where they are.
    bool refusesFirstResponder() const override { return true; }
    void drawRect(GraphicsContext& context, const GraphicsRect& dirty) override;

private:
    double along(const View& pane) const;
    double start(const View& pane) const;
    double length() const { return vertical_ ? width() : height(); }
    void place(View& pane, double from, double extent) const;
    void fillAcross();

    bool vertical_ = false;
    double thickness_ = 1;
    SplitViewDelegate* delegate_ = nullptr;
    std::vector<double> minimums_;
    int drags_ = 0;
};

}  // namespace platform
