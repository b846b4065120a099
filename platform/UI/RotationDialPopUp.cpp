/*
 * Opens a clear, borderless window centred on a small dial and keeps a copy of that dial's angle,
 * range and tick state for drawing. openAround() builds the window and its view, follow()
 * refreshes the copy, and close() takes both down. The remaining methods turn the copied state
 * into points, angles and arcs around the view's centre.
 */
#include "platform/UI/RotationDialPopUp.h"

#include <cmath>
#include <numbers>

#include "platform/UI/RotationDial.h"

namespace platform {

std::vector<RotationDialPopUp::Arc> RotationDialPopUp::bandOutline(double minAngle, double maxAngle, double outer,
                                                                   double inner) {
    const GraphicsPoint c{kSize / 2, kSize / 2};
    // The inner circle runs the other way so that a nonzero winding fill leaves the hole open.
    if (isFullCircle(minAngle, maxAngle)) return {{c, outer, 0, 360, false}, {c, inner, 360, 0, true}};
    // The round ends' centres lie midway between the two radii.
    const double middle = (outer + inner) / 2, half = (outer - inner) / 2;
    auto at = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return GraphicsPoint{c.x + middle * std::cos(a), c.y + middle * std::sin(a)};
    };
    // Each arc starts where the one before ends. For -90 to 90 with radii 45 and 29, middle is 37
    // and half is 8: the outer arc ends at (50, 95), the cap around (50, 87) goes from there to
    // (50, 79), and the inner arc starts at that point.
    return {{c, outer, minAngle, maxAngle, false},
            {at(maxAngle), half, maxAngle, maxAngle + 180, false},
            {c, inner, maxAngle, minAngle, true},
            {at(minAngle), half, minAngle + 180, minAngle + 360, false}};
}

std::shared_ptr<RotationDialPopUp> RotationDialPopUp::openAround(const RotationDial& dial) {
    const std::shared_ptr<Window> parent = dial.window();
    if (!parent) return nullptr;
    const GraphicsRect box = dial.bounds();
    const GraphicsPoint inWindow = dial.convertPointToView({box.x + box.width / 2, box.y + box.height / 2}, nullptr);
    const GraphicsPoint onScreen = parent->convertPointToScreen(inWindow);

    auto window = std::make_shared<Window>();
    // A dial centred at (400, 300) on the screen gives a frame starting at (350, 250).
    window->setFrame({onScreen.x - kSize / 2, onScreen.y - kSize / 2, kSize, kSize});
    window->setBorderless(true);
    window->setOpaque(false);
    window->setFloatingPanel(true);
    window->setShowsMenuBar(false);
    window->setParentWindow(parent);
    auto content = std::make_shared<View>();
    content->setFrame({0, 0, kSize, kSize});
    window->setContentView(content);
    auto popUp = std::make_shared<RotationDialPopUp>();
    popUp->setFrame({0, 0, kSize, kSize});
    popUp->follow(dial);
    content->addSubview(popUp);
    // From here the view and the window hold each other, so both live on until close() is called.
    popUp->window_ = window;
    window->orderFront();
    return popUp;
}

void RotationDialPopUp::follow(const RotationDial& dial) {
    // The ticks mark the snapped angles as a scale, snapping on or off, unless Option is held.
    const bool ticks = dial.isTracking() && !dial.optionHeld();
    // An unchanged copy asks for no redraw, so the dial may call this freely.
    if (dial.angle() == angle_ && dial.minAngle() == min_ && dial.maxAngle() == max_ && ticks == ticks_) return;
    angle_ = dial.angle();
    min_ = dial.minAngle();
    max_ = dial.maxAngle();
    ticks_ = ticks;
    setNeedsDisplay();
}

void RotationDialPopUp::close() {
    // The window holds this view: letting go of it ends the loop.
    const std::shared_ptr<Window> window = std::move(window_);
    // The local pointer keeps the window alive through its closing; a second call finds none and
    // does nothing.
    if (window) window->close();
}

std::vector<double> RotationDialPopUp::tickAngles() const {
    std::vector<double> angles;
    if (!ticks_) return angles;
    // Stopping short of 180, which points the same way as -180, gives the full circle 24 ticks
    // with no two on one spot.
    for (double a = -180; a < 180; a += RotationDial::kSnap)
        if (a >= min_ && a <= max_) angles.push_back(a);
    return angles;
}

GraphicsPoint RotationDialPopUp::along(double radius, double degrees) const {
    const double a = degrees * std::numbers::pi / 180;
    const GraphicsPoint c = centre();
    return {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
}

GraphicsPoint RotationDialPopUp::knobCentre() const { return along(kKnobPath, angle_); }

}  // namespace platform
