// Gradient strips on the display: drawn on the canvas, no widget. The
// gradient fills the strip above the markers' band in a one-point frame;
// each stop's marker is a small triangle under its place, filled with the
// stop's colour, the selected one framed in the selection's colour. A press
// is the model's own: its tracking loop moves a movable stop.
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/GradientStops.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace gradient_binding {

void drawMarker(GraphicsContext& context, GraphicsPoint tip, const GradientStops::Stop& stop, bool selected) {
    const double half = GradientStops::kMarkerHeight - 1, height = GradientStops::kMarkerHeight;
    auto path = [&] {
        context.beginPath();
        context.moveTo(tip.x, tip.y);
        context.lineTo(tip.x - half, tip.y - height);
        context.lineTo(tip.x + half, tip.y - height);
        context.closePath();
    };
    path();
    context.setFillColor({stop.color.red, stop.color.green, stop.color.blue, 1});
    context.fillPath();
    path();
    context.setStrokeColor(faceColor(selected ? InterfaceColor::Selection : InterfaceColor::Text));
    context.setLineWidth(selected ? 2 : 1);
    context.strokePath();
}

class ScreenGradientStopsBinding final : public ScreenControlBindingOf<GradientStops> {
protected:
    void face(GraphicsContext& context, GradientStops& strip, const GraphicsRect& box) const override {
        const double markers = GradientStops::kMarkerHeight;
        const GraphicsRect band{box.x, box.y + markers, box.width, box.height - markers};
        drawFramedBox(context, band);
        std::vector<GraphicsGradientStop> stops;
        for (const GradientStops::Stop& stop : strip.stops()) stops.push_back({stop.offset, stop.color});
        if (!stops.empty()) {
            context.saveGState();
            context.beginPath();
            context.addRect({band.x + 1, band.y + 1, band.width - 2, band.height - 2});
            context.clip();
            context.drawLinearGradient({band.x, band.y}, {band.x + band.width, band.y}, stops);
            context.restoreGState();
        }
        for (size_t i = 0; i < strip.stops().size(); ++i) {
            const GradientStops::Stop& stop = strip.stops()[i];
            drawMarker(context, {box.x + stop.offset * box.width, box.y + markers}, stop,
                       static_cast<int>(i) == strip.selectedStop());
        }
    }
};

}  // namespace gradient_binding

const ScreenControlBinding& screenGradientStopsBinding() {
    static const gradient_binding::ScreenGradientStopsBinding binding;
    return binding;
}

}  // namespace platform
