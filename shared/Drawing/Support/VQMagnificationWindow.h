#pragma once
// The loupe: a magnifying glass that follows the pointer over a view. A
// small focus circle around the pointer and, offset from it, a large circle
// showing the part of the view under the focus circle enlarged (the view
// redraws it at full quality), joined to it by a translucent grey bridge.
// The panel covers the screen, is borderless and transparent, floats above
// normal windows and ignores the mouse. One loupe is open at a time.
//
// The magnified circle turns around the focus point, at most 3 radians a
// second, so that it stays on the screen. Main thread only; rotation steps
// run from a 0.02 s one-shot timer on the main run loop, one pending at most.
#include <functional>
#include <memory>
#include <optional>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQMagnifiedView.h"

class VQMagnificationWindow : public platform::Window {
public:
    // Posted before a loupe opens while another is open, and by a loupe that
    // goes while another is open: the views close theirs.
    static constexpr const char* kCloseLoupeNotification = "NWL_CloseLoupe";
    static constexpr const char* kToggledHoverNotification = "KRToggledHover";
    static constexpr int kWindowLevel = 101;

    // A loupe over the view, or none when the view is on no screen.
    static std::shared_ptr<VQMagnificationWindow> createWindowFor(const std::shared_ptr<VQMagnifiedView>& view);
    // The loupe open now, or none.
    static VQMagnificationWindow* openLoupe();
    // Called on a left or right press before the panel handles it (the
    // application removes its floating alert).
    static void setMouseDownHook(std::function<void()> hook);

    VQMagnificationWindow();
    ~VQMagnificationWindow() override;

    void mouseMoved(const platform::Event& event);
    // Both radii, limited to 7..100 and 100..600; the gap between the two
    // circles is kept when the large one changes.
    void setSmallRadiusLargeRadius(double small, double large);
    void scaleSmallRadius(double factor);
    void scaleLargeRadius(double factor);
    void scrollWheel(const platform::Event& event);
    void magnificationRadiusChanged();
    double magnificationSmallRadius() const { return focusRadius_; }
    double magnificationLargeRadius() const { return magnificationRadius_; }
    void redrawContent();
    void forceRedraw();
    void sendEvent(const platform::Event& event) override;
    void disconnect();

    // The glass, the bridge and the magnified part, drawn by the content view.
    void drawIntoContentWindow(platform::GraphicsContext& context);
    // The angle the magnified circle should have, with the focus point in
    // screen coordinates and the screen's visible frame.
    double angleIWant(platform::GraphicsPoint focusOnScreen, const platform::GraphicsRect& visible) const;
    // One step of the turn towards the wanted angle.
    void updateRotation();

    // State, for whoever draws or tests the loupe.
    const std::shared_ptr<VQMagnifiedView>& forView() const { return forView_; }
    platform::GraphicsPoint focusPoint() const { return focusPoint_; }
    platform::GraphicsPoint centerOfMagnification() const { return center_; }
    double distanceToCenter() const { return distance_; }
    double preferredAngle() const { return preferredAngle_; }
    double currentAngle() const { return currentAngle_; }
    bool rotationPending() const { return repeatTimer_ != 0; }
    bool isVisible() const { return visible_; }
    bool ignoresMouseEvents() const { return ignoresMouse_; }
    bool isOpaque() const { return opaque_; }
    int level() const { return level_; }

private:
    void prepareFor(const std::shared_ptr<VQMagnifiedView>& view);
    void observe();
    void placeCenter();
    platform::GraphicsRect circlesArea() const;
    void markForRedraw(const platform::GraphicsRect& area);
    void scheduleRotation();
    void drawMagnifiedPortion(platform::GraphicsContext& context);

    std::shared_ptr<VQMagnifiedView> forView_;
    platform::GraphicsPoint focusPoint_, center_;
    double focusRadius_ = 20, magnificationRadius_ = 180, distance_ = 0;
    double preferredAngle_ = 0, currentAngle_ = 0;
    std::optional<platform::RunLoop::Clock::time_point> lastDate_;
    platform::RunLoop::Token repeatTimer_ = 0;
    platform::GraphicsRect screenFrame_, visibleFrame_;
    bool visible_ = false, ignoresMouse_ = false, opaque_ = true;
    int level_ = 0;
};
