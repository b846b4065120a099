// Rotation dials on the display: drawn on the canvas, no widget. The face
// is a round dial with a hand at the angle and a dot at its centre; while
// the dial is held its face is the selection's colour, with a tick at each
// snapped angle of the range while the drag snaps. A press is the model's
// own: its tracking loop turns the dial through the display's events.
//
// The large dial floating around a held one (RotationDialPopUp.h) is drawn
// in its own clear window: the band over the range in black at 70 %, the
// track's outline in white, the white ticks unless Option is held and the
// white knob at the angle.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/Application.h"
#include "platform/UI/RotationDial.h"
#include "platform/UI/RotationDialPopUp.h"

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

// The outline's pieces as one path, in the box of the view (its origin the view's).
void addOutline(GraphicsContext& context, const std::vector<RotationDialPopUp::Arc>& arcs, GraphicsPoint origin,
                bool fullCircle) {
    constexpr double kRadians = std::numbers::pi / 180;
    context.beginPath();
    for (const RotationDialPopUp::Arc& arc : arcs) {
        const double x = origin.x + arc.centre.x, y = origin.y + arc.centre.y;
        // A full circle's two circles are loops of their own; a band's pieces join into one.
        if (fullCircle) {
            const double a = arc.start * kRadians;
            context.moveTo(x + arc.radius * std::cos(a), y + arc.radius * std::sin(a));
        }
        context.addArc(x, y, arc.radius, arc.start * kRadians, arc.end * kRadians, arc.clockwise);
        if (fullCircle) context.closePath();
    }
    if (!fullCircle) context.closePath();
}

class ScreenRotationDialPopUpBinding final : public ScreenControlBindingOf<RotationDialPopUp> {
protected:
    void face(GraphicsContext& context, RotationDialPopUp& dial, const GraphicsRect& box) const override {
        using P = RotationDialPopUp;
        const GraphicsPoint origin{box.x, box.y};
        const bool full = P::isFullCircle(dial.minAngle(), dial.maxAngle());
        const GraphicsColor white{1, 1, 1, 1};
        addOutline(context, P::bandOutline(dial.minAngle(), dial.maxAngle(), P::kBandOuter, P::kBandInner), origin,
                   full);
        context.setFillColor({0, 0, 0, 0.7});
        context.fillPath(true);
        addOutline(context, P::bandOutline(dial.minAngle(), dial.maxAngle(), P::kTrackOuter, P::kTrackInner), origin,
                   full);
        context.setStrokeColor(white);
        context.setLineWidth(2);
        context.strokePath();
        auto shifted = [&](GraphicsPoint p) { return GraphicsPoint{origin.x + p.x, origin.y + p.y}; };
        for (double a : dial.tickAngles())
            strokeLine(context, shifted(dial.along(P::kTickInner, a)), shifted(dial.along(P::kTickOuter, a)), white, 1);
        if (!std::isfinite(dial.angle())) return;
        const GraphicsPoint knob = shifted(dial.knobCentre());
        context.beginPath();
        context.addArc(knob.x, knob.y, P::kKnobRadius, 0, 2 * std::numbers::pi, false);
        context.setFillColor(white);
        context.fillPath();
    }
};

}  // namespace rotation_binding

const ScreenControlBinding& screenRotationDialBinding() {
    static const rotation_binding::ScreenRotationDialBinding binding;
    return binding;
}

const ScreenControlBinding& screenRotationDialPopUpBinding() {
    static const rotation_binding::ScreenRotationDialPopUpBinding binding;
    return binding;
}

}  // namespace platform
