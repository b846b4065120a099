/*
 * Paints the window white, then draws the graph shifted past the button's strip. The graph is laid
 * out again only when it has no graphic, its area changed size or its count of redraw requests
 * moved on; other repaints reuse the graphic.
 */
#include "app/Services/ColumnPreview/KRDataColumnPreviewContent.h"

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Classes/VQRect.h"

KRDataColumnPreviewContent::KRDataColumnPreviewContent(KRDrawingView& drawing,
                                                       std::shared_ptr<platform::Button> openButton,
                                                       std::function<void(const platform::Event&)> keys)
    : drawing_(drawing), keys_(std::move(keys)) {
    addSubview(openButton);
}

void KRDataColumnPreviewContent::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    context.saveGState();
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(bounds());
    context.restoreGState();
    // The graph's area is the window above the button's strip.
    const double graphHeight = std::max(1.0, height() - kButtonRoom);
    if (drawing_.frameSize().width != width() || drawing_.frameSize().height != graphHeight) {
        drawing_.setFrameSize({width(), graphHeight});
        // Makes the test below see a change, so the graph is laid out for the new size.
        drawnRequests_ = -1;
    }
    if (KRDrawingViewDelegate* graph = drawing_.drawingDelegate();
        graph && (!drawing_.graphic() || drawing_.redrawRequests() != drawnRequests_)) {
        graph->createGraphic(drawing_.drawingSize(), 1.0, true, nullptr, nullptr, nullptr);
        // Read after the layout, so requests raised while it runs do not cause another at the next
        // repaint.
        drawnRequests_ = drawing_.redrawRequests();
    }
    if (!drawing_.graphic()) return;
    context.saveGState();
    context.translateCTM(0, kButtonRoom);
    // The dirty rectangle moves opposite to the context: y 44 in the window is y 0 here.
    drawing_.drawRect(context, VQRect{dirty.x, dirty.y - kButtonRoom, dirty.width, dirty.height});
    context.restoreGState();
}
