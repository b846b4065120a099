// The pop-up slider as the user meets it in a window: its icon drawn in the
// row, and a press on it that opens the floating slider with its knob
// under the pointer, in a window of its own; the pointer's height then moves
// the knob until the button is let go, and the window goes.
#include <algorithm>
#include <chrono>

#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Event.h"

namespace {

// The pop-up slider's shapes (y up), in the view's coordinates.
void addRoundedRect(platform::GraphicsContext& context, const KRSliderShape& shape) {
    constexpr double kQuarter = 1.57079632679489661923;
    const double r = std::min({shape.radius, shape.width / 2, shape.height / 2});
    const double x0 = shape.x, y0 = shape.y, x1 = shape.x + shape.width, y1 = shape.y + shape.height;
    context.moveTo(x0 + r, y0);
    context.addArc(x1 - r, y0 + r, r, -kQuarter, 0, false);
    context.addArc(x1 - r, y1 - r, r, 0, kQuarter, false);
    context.addArc(x0 + r, y1 - r, r, kQuarter, 2 * kQuarter, false);
    context.addArc(x0 + r, y0 + r, r, 2 * kQuarter, 3 * kQuarter, false);
    context.closePath();
}

void drawShapes(platform::GraphicsContext& context, const std::vector<KRSliderShape>& shapes) {
    for (const KRSliderShape& shape : shapes) {
        const platform::GraphicsColor ink{shape.color.red, shape.color.green, shape.color.blue, shape.color.alpha};
        context.setFillColor(ink);
        context.setStrokeColor(ink);
        context.setLineWidth(shape.lineWidth);
        context.beginPath();
        if (shape.kind == KRSliderShape::Kind::Circle) {
            context.addEllipseInRect({shape.x - shape.radius, shape.y - shape.radius, 2 * shape.radius,
                                      2 * shape.radius});
            context.fillPath();
            continue;
        }
        if (shape.kind == KRSliderShape::Kind::RoundedRectangle) addRoundedRect(context, shape);
        else {
            context.moveTo(shape.x, shape.y);
            context.lineTo(shape.x + shape.width, shape.y + shape.height);
        }
        if (shape.filled) context.fillPath();
        else context.strokePath();
    }
}

// The floating slider's face: the picture the pop-up keeps while the press lasts.
class SliderFace : public platform::View {
public:
    explicit SliderFace(const KRSliderPopUp& slider) : slider_(slider) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        if (const auto& shown = slider_.sliderWindow()) drawShapes(context, shown->picture);
    }

private:
    const KRSliderPopUp& slider_;
};

}  // namespace

void KRSliderPopUp::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    drawShapes(context, iconShapes());
}

void KRSliderPopUp::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = onScreen(event.locationInWindow);
    if (!mouseDown(at.x, at.y)) return;
    std::shared_ptr<platform::Window> shown = showSlider();
    for (;;) {
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) break;
        if (next->type != platform::EventType::LeftMouseDragged || !sliderWindow()) continue;
        mouseDraggedTo(onScreen(next->locationInWindow).y - sliderWindow()->y);
        if (shown && shown->contentView()) shown->contentView()->setNeedsDisplay();
    }
    mouseUp();
    if (shown) shown->close();
}

platform::GraphicsPoint KRSliderPopUp::onScreen(platform::GraphicsPoint inWindow) const {
    const std::shared_ptr<platform::Window> own = window();
    return own ? own->convertPointToScreen(inWindow) : inWindow;
}

std::shared_ptr<platform::Window> KRSliderPopUp::showSlider() const {
    const auto& place = sliderWindow();
    if (!place) return nullptr;
    auto shown = std::make_shared<platform::Window>();
    shown->setFloatingPanel(place->floating);
    shown->setShowsMenuBar(false);
    shown->setFrame({place->x, place->y, place->width, place->height});
    auto face = std::make_shared<SliderFace>(*this);
    face->setFrame({0, 0, place->width, place->height});
    shown->setContentView(face);
    shown->orderFront();
    return shown;
}
