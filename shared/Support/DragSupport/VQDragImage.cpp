/*
 * Draws the image at its own point size, working out the centred place at each draw.
 */
#include "shared/Support/DragSupport/VQDragImage.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"

void VQDragImage::setImage(const std::shared_ptr<platform::BitmapImage>& image) {
    if (image == theImage_) return;
    theImage_ = image;
    setNeedsDisplay();
}

platform::GraphicsRect VQDragImage::imageRect() const {
    if (!theImage_) return {};
    const double w = theImage_->pointWidth(), h = theImage_->pointHeight();
    // An image larger than the view gets a negative origin and overhangs both sides: width 81 in
    // 50 starts at -16.
    return {std::floor((width() - w) / 2), std::floor((height() - h) / 2), w, h};
}

void VQDragImage::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (theImage_) context.drawImage(*theImage_, imageRect());
}
