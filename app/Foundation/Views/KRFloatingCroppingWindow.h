#pragma once
// The small floating window over a cropped axis, as a model: a slider of
// the axis's whole data range with the cropped part filled; dragging the
// part or one of its ends, or scrolling over the slider, sets the crop at
// once, one undo step per gesture. At most one window exists; it closes
// when the pointer leaves it (checked every half second on the main run
// loop, never during a drag), when the graph goes or when its axis does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"

class KRCroppingAxisSource;
class KRDrawingView;
class VQDrawingGroup;
namespace platform {
class GraphicsContext;
class Menu;
}

class KRFloatingCroppingWindow {
public:
    ~KRFloatingCroppingWindow();

    // A window for the tracking record {"Type" (1 x, 2 y), "Number", "Rect"
    // (drawing units, as text), "Align"} over the view, placed on the view's
    // screen; none without a screen or when it would not show on it. An
    // older window closes first.
    static KRFloatingCroppingWindow* createFor(KRCroppingAxisSource& graph, const KRDrawingView& view,
                                               const platform::PropertyList& record);
    static KRFloatingCroppingWindow* current();
    static bool croppingWindowExists() { return current() != nullptr; }

    const VQRect& frame() const { return frame_; }      // screen coordinates
    // The graph whose axis it crops; none once closing.
    const KRCroppingAxisSource* graph() const { return graph_; }
    const VQRect& axisRect() const { return axisRect_; } // inside the window
    bool isXAxis() const { return x_; }
    int64_t axisNumber() const { return axis_; }
    bool flipped() const { return flipped_; }

    // The slider and the filled part, in window coordinates.
    VQRect sliderRect() const;
    VQRect filledRect() const;
    // A fraction u of the slider's length and the value there, for the data
    // range and the axis type (linear, logarithmic, either reversed).
    static double valueAtFraction(double u, double min, double max, bool logarithmic, bool reversed);
    static double fractionOfValue(double v, double min, double max, bool logarithmic, bool reversed);

    // ---- the pointer, in window coordinates ----
    // A press on the slider: the whole part, or an end within 5 points.
    // Answers whether a drag started.
    bool mouseDown(_Point2D p);
    // The pointer travelled dx (dy for a y axis) since the last drag event.
    void mouseDragged(double travel);
    void mouseUp();
    bool mouseIsDown() const { return mouseIsDown_; }
    // A right press, or a left one with Control: the graph's context menu
    // for the place of its view under the pointer.
    std::shared_ptr<platform::Menu> contextMenuAt(_Point2D p);
    // One scroll event: across the axis it pans, along it (the other amount)
    // it widens or narrows the part about its middle. endScrolling ends the
    // gesture (the next scroll opens a new undo step).
    void scrollWheel(double dx, double dy);
    void endScrolling() { firstChange_ = true; }

    // ---- the gestures as the window receives them (+Tracking.cpp) ----
    // A press: a right (or Control) press gives the graph's context menu; a
    // press on the slider takes the following events until the button comes
    // up, each drag moving the part or its end. Released outside the
    // window, it closes (an entering event held back goes back to the queue).
    std::shared_ptr<platform::Menu> mouseDownEvent(const platform::Event& event);
    // A scroll and the scrolls after it are one gesture (one undo step);
    // any other event ends it, and the window closes when the pointer left it.
    void scrollWheelEvent(const platform::Event& event);
    // Where this window's origin lies in the coordinates of the events it is
    // handed: (0, 0) for its own; another point when it is drawn inside
    // another window and takes that window's events.
    void setEventOrigin(_Point2D origin) { eventOrigin_ = origin; }

    // The half-second check: the pointer's screen location.
    void setPointerLocation(_Point2D screenPoint) { pointer_ = screenPoint; }
    void checkMousePosition();
    // The graph's list of axes may have changed: a window of an axis at or
    // past the graph's count of split axes closes.
    void axisCountMightHaveChanged(const KRCroppingAxisSource* graph);
    // The graph goes away (or its document closes, or the loupe is toggled).
    void graphWillClose(const KRCroppingAxisSource* graph);
    void closeFloatingWindow();
    bool isClosing() const { return closing_; }

    // ---- drawing (KRFloatingCroppingWindow+Drawing.cpp), window coordinates ----
    // The dark rounded background, the slider framed with its cropped part
    // filled, the ticks and numbers beside it, and the two buttons.
    void drawIntoContentWindow(platform::GraphicsContext& context);
    // The ticks and numbers in white; made again only when the data range
    // or the axis type changed since the last time. None for an empty range.
    const std::shared_ptr<VQDrawingGroup>& axisGraphic();
    // The graph gave its view a new drawing: the current window redraws.
    static void graphicChanged();
    int redrawRequests() const { return redrawRequests_; }

    // ---- the buttons, in the window's upper left corner ----
    enum class Button { DontCrop, Close };
    VQRect buttonFrame(Button button) const;
    std::optional<Button> buttonAt(_Point2D p) const;
    // "dontCrop:": the axis shows all its data; "closeWindow:": the window
    // closes and the band under it stays quiet until the pointer leaves it.
    void pressButton(Button button);

private:
    KRFloatingCroppingWindow(KRCroppingAxisSource& graph, const platform::PropertyList& record, const VQRect& frame,
                             const VQRect& axisRect);
    enum class Drag { None, Whole, Low, High };
    // Positions along the slider (x, or y for a y axis) of the crop's ends.
    std::optional<std::pair<double, double>> cropPositions() const;
    void applyPositions(double low, double high);
    double along(_Point2D p) const { return x_ ? p.x : p.y; }
    _Point2D at(const platform::Event& event) const;
    bool inWindow(const platform::Event& event) const;

    KRCroppingAxisSource* graph_;
    bool x_;
    int64_t axis_;
    bool flipped_;
    VQRect frame_, axisRect_;
    _Point2D viewOrigin_{0, 0};  // where the graph view's origin lies on the screen
    bool closing_ = false, mouseIsDown_ = false, firstChange_ = true;
    Drag drag_ = Drag::None;
    double start_ = 0, length_ = 0;  // the dragged part, not clamped
    _Point2D pointer_{0, 0};
    _Point2D eventOrigin_{0, 0};
    platform::RunLoop::Token timer_ = 0;
    std::shared_ptr<VQDrawingGroup> axisGraphic_;
    VQBoundingRange rangeForAxis_ = VQBoundingRangeCreateInvalid();
    bool axisLogarithmic_ = false, axisReversed_ = false;
    int redrawRequests_ = 0;
};
