/*
 * Draws up to four separate edge lines, each switched by its own flag, and asks for a redraw only
 * when a flag really changes.
 */
#include "shared/Support/DragSupport/VQRubberBandContentView.h"

#include "platform/GraphicsContext/GraphicsContext.h"

void VQRubberBandContentView::set(bool& field, bool flag) {
    if (field == flag) return;
    field = flag;
    setNeedsDisplay();
}

void VQRubberBandContentView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    const double w = width(), h = height();
    context.saveGState();
    context.setStrokeColor({2 / 3.0, 2 / 3.0, 2 / 3.0, 1});  // light grey
    context.setLineWidth(1);
    auto line = [&context](double x0, double y0, double x1, double y1) {
        context.beginPath();
        context.moveTo(x0, y0);
        context.lineTo(x1, y1);
        context.strokePath();
    };
    // A line one point wide is centred on its path, so at 0.5 it covers 0 to 1; at 0 half of it
    // would fall outside the bounds.
    if (drawXmin_) line(0.5, 0.5, 0.5, h - 0.5);
    if (drawXmax_) line(w - 0.5, 0.5, w - 0.5, h - 0.5);
    if (drawYmin_) line(0.5, 0.5, w - 0.5, 0.5);
    if (drawYmax_) line(0.5, h - 0.5, w - 0.5, h - 0.5);
    context.restoreGState();
}
