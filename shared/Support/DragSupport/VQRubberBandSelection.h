#pragma once
// The rubber band: a press on the background of a view and a drag show a
// translucent rectangle that selects every subview it touches; subviews leave
// the selection again when the rectangle shrinks away from them, and the view
// scrolls when the mouse nears or passes the edge of the visible area. One
// band lives for one press; its delegate (the list controller) hears of each
// subview that joins or leaves. Subviews that were selected when the band
// started are never touched.
//
// The band is shown in a window of its own that floats just above the
// view's window, clipped to the visible part of the view. Scrolling speeds
// up with the time since the last step, read from the band's clock (the real
// clock unless given). Main thread only; one band at a time.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/UI/Geometry.h"

namespace platform {
class ClipView;
class View;
struct Event;
}  // namespace platform
class VQViewListRubberbandWindow;

// Told of the subviews the band selects and deselects; a delegate that does
// not answer both is told nothing.
class VQRubberBandDelegate {
public:
    virtual ~VQRubberBandDelegate() = default;
    virtual bool answersRubberBandNotices() const { return false; }
    virtual void selectedWithRubberband(platform::View& subview) {}
    virtual void deselectedWithRubberband(platform::View& subview) {}
};

class VQRubberBandSelection : public VQRubberBandDelegate {
public:
    using Clock = std::chrono::steady_clock;
    using ClockFunction = std::function<Clock::time_point()>;

    // The mouse must move more than this far from the press to show the band.
    static constexpr double kThreshold = 10;
    // How near the visible edge the band starts to scroll.
    static constexpr double kScrollMargin = 20;

    explicit VQRubberBandSelection(ClockFunction clock = {});
    ~VQRubberBandSelection() override;
    VQRubberBandSelection(const VQRubberBandSelection&) = delete;
    VQRubberBandSelection& operator=(const VQRubberBandSelection&) = delete;

    // Runs a band for the press; answers whether it was shown (no: a plain click).
    static bool rubberBandForViewEventDelegate(platform::View& view, const platform::Event& event,
                                               VQRubberBandDelegate* delegate, ClockFunction clock = {});

    void setView(platform::View* view);
    void setDelegate(VQRubberBandDelegate* delegate) { delegate_ = delegate; }
    // The tracking loop; answers whether the band was shown.
    bool handleClick(const platform::Event& event);

    // ---- the steps of the loop ----
    // The band window's frame on the screen.
    platform::GraphicsRect rubberBandSize() const;
    void createRubberBandWindow();
    void setBorder();
    void adjustRubberBandSize();
    // Scrolls the view when the mouse is near or past the visible edge;
    // answers whether it scrolled.
    bool moveViewIfNecessary();
    void updateSelection();

    // ---- what it shows ----
    // The band in the view's coordinates.
    platform::GraphicsRect bandRectInView() const;
    const VQViewListRubberbandWindow* rubberBandWindow() const { return rubberBandWindow_.get(); }
    // How often the band window was shown and closed during the band.
    int windowShownCount() const { return windowsShown_; }
    platform::GraphicsPoint startingLocationInViewList() const { return startInView_; }
    platform::GraphicsPoint cursorLocationInView() const { return cursorInView_; }
    // Tests: places the cursor (view coordinates) as a drag to it would.
    void setCursorLocationInView(platform::GraphicsPoint point);
    // Whether each subview is included now (one band at a time: process-wide).
    static const std::vector<int>& included();

    // Standing in for a row.
    bool pointInActiveRegion(platform::GraphicsPoint) const { return true; }
    bool shouldBeSelectedByRegion(const platform::GraphicsRect&) const { return true; }
    bool entryIsSelected() const { return false; }

private:
    Clock::time_point now() const { return clock_ ? clock_() : Clock::now(); }
    platform::ClipView* clipView() const;
    platform::GraphicsRect visibleRectOnScreen() const;
    platform::GraphicsPoint viewToScreen(platform::GraphicsPoint point) const;
    platform::GraphicsPoint screenToView(platform::GraphicsPoint point) const;
    void takeCursor(const platform::Event& event);
    bool farFromStart() const;
    void closeRubberBandWindow();
    double speedSince(const std::optional<Clock::time_point>& last) const;

    platform::View* view_ = nullptr;
    std::vector<std::shared_ptr<platform::View>> subViews_;
    VQRubberBandDelegate* delegate_ = nullptr;
    platform::GraphicsPoint startInView_;
    platform::GraphicsPoint cursorInView_;
    platform::GraphicsPoint startOnScreen_;
    platform::GraphicsPoint cursorOnScreen_;
    std::shared_ptr<VQViewListRubberbandWindow> rubberBandWindow_;
    platform::GraphicsRect currentFrameRect_;
    std::optional<Clock::time_point> lastScrollX_, lastScrollY_;
    int windowsShown_ = 0;
    ClockFunction clock_;
};
