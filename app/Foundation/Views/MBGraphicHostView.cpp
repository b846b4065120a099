/*
 * Draws a shared graphic view at the host's current size. The new size is set before
 * graphicChanged(), since any recomputation happens inside the drawRect() that follows.
 */
#include "app/Foundation/Views/MBGraphicHostView.h"

#include "app/Foundation/Views/MBGraphicView.h"

void MBGraphicHostView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (!graphic_) return;
    const platform::GraphicsRect box = bounds();
    if (graphic_->frameSize().width != box.width || graphic_->frameSize().height != box.height) {
        graphic_->setFrameSize({box.width, box.height});
        graphic_->graphicChanged();
    }
    graphic_->drawRect(context, VQRect{box.x, box.y, box.width, box.height});
}
