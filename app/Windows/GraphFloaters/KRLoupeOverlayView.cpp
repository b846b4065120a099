/*
 * Draws the shown document's loupe by handing the context to the loupe itself, inside a saved
 * graphics state; without a loupe it draws nothing.
 */
#include "app/Windows/GraphFloaters/KRLoupeOverlayView.h"

#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"

void KRLoupeOverlayView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    VQMagnificationWindow* glass = shown_.loupe();
    if (!glass) return;
    context.saveGState();
    glass->drawIntoContentWindow(context);
    context.restoreGState();
}
