// Rotation dials on the display: drawn on the canvas, no widget. The face
// is a round dial with a hand at the angle and a dot at its centre; while
// the dial is held its face is the selection's colour, with a tick at each
// snapped angle of the range while the drag snaps. A press is the model's
// own: its tracking loop turns the dial through the display's events.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/Application.h"
#include "platform/UI/RotationDial.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace rotation_binding {

GraphicsPoint along(GraphicsPoint centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

void strokeLine(GraphicsContext& context, GraphicsPoint from, GraphicsPoint to, const GraphicsColor& color,
                double width) {
    context.beginPath();
    context.moveTo(from.x, from.y);
    context.lineTo(to.x, to.y);
    context.setStrokeColor(color);
    context.setLineWidth(width);
    context.strokePath();
}

void drawTicks(GraphicsContext& context, const RotationDial& dial, GraphicsPoint centre, double radius) {
    const GraphicsColor ink = faceColor(InterfaceColor::SelectedText);
    for (double a = -180; a < 180; a += RotationDial::kSnap)
        if (a >= dial.minAngle() && a <= dial.maxAngle())
            strokeLine(context, along(centre, radius - 2, a), along(centre, radius, a), ink, 1);
}

class ScreenRotationDialBinding final : public ScreenControlBindingOf<RotationDial> {
protected:
    void face(GraphicsContext& context, RotationDial& dial, const GraphicsRect& box) const override {
        const GraphicsPoint centre{box.x + box.width / 2, box.y + box.height / 2};
        const double radius = std::max(3.0, std::min(box.width, box.height) / 2 - 1);
        const bool held = dial.isTracking();
        const bool dark = Application::usingDarkMode();
        context.beginPath();
        context.addArc(centre.x, centre.y, radius, 0, 2 * std::numbers::pi, false);
        context.setFillColor(faceColor(held ? InterfaceColor::Selection : InterfaceColor::ControlBackground));
        context.fillPath();
        const GraphicsColor ink = faceColor(held ? InterfaceColor::SelectedText : InterfaceColor::Text);
        context.beginPath();
        context.addArc(centre.x, centre.y, radius, 0, 2 * std::numbers::pi, false);
        context.setStrokeColor(ink);
        context.setLineWidth(dark ? 1 : 1.5);
        context.strokePath();
        if (dial.showsTicks()) drawTicks(context, dial, centre, radius);
        if (std::isfinite(dial.angle())) {
            const GraphicsColor hand = held || dark ? ink : GraphicsColor{0, 0, 1, 1};
            strokeLine(context, centre, along(centre, radius - 1, dial.angle()), hand, 2);
        }
        context.beginPath();
        context.addArc(centre.x, centre.y, 2, 0, 2 * std::numbers::pi, false);
        context.setFillColor(ink);
        context.fillPath();
    }
};

}  // namespace rotation_binding

const ScreenControlBinding& screenRotationDialBinding() {
    static const rotation_binding::ScreenRotationDialBinding binding;
    return binding;
}

}  // namespace platform
