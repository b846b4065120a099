#pragma once
// The one floating arrow: a green arrow that bounces down onto a view or a
// screen point, to show where something new appeared. It is a child window
// of the window it points into; a new arrow reuses the shown one's window,
// which keeps bouncing where it was in its flight.
//
// Headless, the window keeps its frame, parent and animation state; time is
// the main run loop's, and render() draws the current frame. Main thread only.
#include <memory>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Geometry.h"

namespace platform {
class BitmapImage;
class View;
class Window;
}  // namespace platform

class KRFloatingArrowWindow {
public:
    static constexpr double kArrowWidth = 9;  // half width of the shaft
    static constexpr double kArrowScale = 2.2;
    static constexpr double kArrowHeight = 60;
    static constexpr double kArrowAmplitude = 80;
    static constexpr double kArrowGravity = 900;
    static constexpr double kArrowReduction = 0.7;

    platform::GraphicsRect frame() const { return frame_; }
    std::shared_ptr<platform::Window> parentWindow() const { return parent_.lock(); }
    // A one-shot timer that closes the window after the seconds.
    void closeAfter(double seconds);
    bool hasAClosingTimer() const { return closingTimer_ != 0; }
    // Stops the animation and the closing timer.
    void invalidateTimer();
    // Every 1/30 s the arrow is drawn again until it comes to rest.
    void startAnimationTimer();
    // The closing timer's call; without one it reports a serious message.
    void closeThisWindow();
    // A click on the arrow closes it.
    void mouseDown();

    // How high above its resting place the arrow is now (0 at rest);
    // advances the bounce to the run loop's time, as a redraw does.
    double currentHeight();
    bool animationHasStopped() const { return stopped_; }
    double takeOffSpeed() const { return v0_; }
    int redisplayCount() const { return redisplays_; }
    // The window's picture at `scale` pixels per point, transparent around the arrow.
    std::shared_ptr<platform::BitmapImage> render(double scale);

private:
    friend class KRFloatingArrow;
    void close();

    platform::GraphicsRect frame_;
    std::weak_ptr<platform::Window> parent_;
    const platform::View* pointsAt_ = nullptr;
    platform::RunLoop::Token timer_ = 0, closingTimer_ = 0;
    // The bounce: start of the current flight (seconds of the run loop's
    // clock) and its take-off speed; none before the first frame.
    bool started_ = false, stopped_ = false;
    double t0_ = 0, v0_ = 0;
    int redisplays_ = 0;
};

class KRFloatingArrow {
public:
    // The arrow with its tip at the screen point, in the window (none: no
    // arrow); the shown arrow's window is reused.
    static KRFloatingArrowWindow* createArrowAt(platform::GraphicsPoint point,
                                                const std::shared_ptr<platform::Window>& window);
    // Just above the middle of the view; a view in no window gets no arrow
    // (and a shown one is removed).
    static KRFloatingArrowWindow* createArrowForView(const platform::View* view);
    static void removeArrow();
    // Leaves an arrow that is timed to close.
    static void removePermanentArrow();
    static bool arrowDisplayed();
    static bool isShown() { return arrowDisplayed(); }
    static KRFloatingArrowWindow* arrowWindow();
    // The view pointed at (identity only); none at a point or without an arrow.
    static const platform::View* pointsAt();
    static int shownCount();
    static void resetForTesting();
};
