// The border of a command row: an L-shaped outline around the row band and
// the narrower settings view, or a plain frame; thicker and blue while the
// row is selected or a drop hovers over it; in the focus ring's blue while
// one of its controls has the keys.
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/CommandView/KRCommandViewCommand.h"
#include "platform/UI/Application.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/TextField.h"

namespace {
constexpr platform::GraphicsColor kWhite{1, 1, 1, 1};

// Whether d lies wholly inside the rectangle (x0, y0)-(x1, y1).
bool strictlyInside(const platform::GraphicsRect& d, double x0, double y0, double x1, double y1) {
    return d.x > x0 && d.y > y0 && d.x + d.width < x1 && d.y + d.height < y1;
}

bool containsRect(const platform::GraphicsRect& outer, const platform::GraphicsRect& r) {
    return r.x >= outer.x && r.y >= outer.y && platform::maxX(r) <= platform::maxX(outer) &&
           platform::maxY(r) <= platform::maxY(outer);
}

void fillClipped(platform::GraphicsContext& c, const platform::GraphicsRect& area, const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect part = platform::intersectionRect(area, dirty);
    if (!platform::isEmptyRect(part)) c.fillRect(part);
}
}  // namespace

void KRCommandView::redrawBorder() {
    const double w = rectForBox().width, h = height(), hc = heightWhenClosed_, bw = baseWidth_;
    if (w > bw && h > hc) {
        setNeedsDisplayInRect({bw - 2, 0, 2, h - hc + 2});
        setNeedsDisplayInRect({bw - 2, h - hc, w - bw + 2, 2});
    }
    VQDragView::redrawBorder();
}

bool KRCommandView::hasKeysInside() const {
    const std::shared_ptr<platform::Window> shown = window();
    const platform::View* keys = shown ? shown->firstResponder() : nullptr;
    // A field being typed in shows that itself; the row itself with the keys is shown by its selection.
    if (keys == this || dynamic_cast<const platform::TextField*>(keys)) return false;
    for (const platform::View* v = keys; v; v = v->superview())
        if (v == this) return true;
    return false;
}

platform::GraphicsColor KRCommandView::outlineColor() const {
    if (displayDragHighlight()) return kDragHighlightColor;
    if (entryIsSelected()) return kSelectionColor;
    return hasKeysInside() ? kFocusColor : kBorderColor;
}

void KRCommandView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    context.saveGState();
    if (lShapeApplies())
        drawLShape(context, dirty, highlighted() || hasKeysInside() ? 2 : 1);
    else
        drawPlainRectangle(context, dirty);
    context.restoreGState();
}

void KRCommandView::drawIconBackdrop(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    if (!command_ || !command_->drawBackgroundForIcon() || !platform::Application::usingDarkMode()) return;
    const double h = height(), hc = heightWhenClosed_;
    context.setFillColor(kWhite);
    fillClipped(context, {21, h - hc + 2, 36, hc - 4}, dirty);
}

void KRCommandView::drawLShape(platform::GraphicsContext& context, const platform::GraphicsRect& dirty, double t) {
    const double w = rectForBox().width, h = height(), hc = heightWhenClosed_, bw = baseWidth_;
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::WindowBackground));
    // Inside the lower part, away from every edge: background only.
    if (strictlyInside(dirty, 2, 2, bw - 2, h - 2)) {
        fillClipped(context, rectForBox(), dirty);
        return;
    }
    const double i = t / 2;
    const platform::GraphicsPoint corners[] = {{i, i},           {i, h - i},          {w - i, h - i},
                                               {w - i, h - hc + i}, {bw - i, h - hc + i}, {bw - i, i}};
    context.beginPath();
    context.addLines(corners, 6);
    context.closePath();
    context.fillPath();
    drawIconBackdrop(context, dirty);
    context.beginPath();
    context.addLines(corners, 6);
    context.closePath();
    context.setStrokeColor(outlineColor());
    context.setLineWidth(t);
    context.strokePath();
}

void KRCommandView::drawPlainRectangle(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect box = rectForBox();
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::WindowBackground));
    fillClipped(context, box, dirty);
    if (strictlyInside(dirty, 2, 2, box.width - 2, box.height - 2)) return;
    drawIconBackdrop(context, dirty);
    const platform::GraphicsRect inset{2, 2, box.width - 4, box.height - 4};
    if (containsRect(inset, dirty)) return;
    const double t = highlighted() || hasKeysInside() ? 2 : 1;
    context.setFillColor(outlineColor());
    context.fillRect({0, 0, box.width, t});
    context.fillRect({0, box.height - t, box.width, t});
    context.fillRect({0, 0, t, box.height});
    context.fillRect({box.width - t, 0, t, box.height});
}
