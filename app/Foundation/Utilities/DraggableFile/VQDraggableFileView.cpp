/*
 * Fits an image into the view once, draws the result centred and starts a file drag with it on a
 * mouse press. setImage stores both the bitmap and its fitted size, which imageRect and mouseDown
 * rely on for placement.
 */
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Event.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace {

// A file URL of an absolute path, with every byte outside the unreserved
// set and "/" percent-encoded.
std::string fileURL(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // The unsigned type keeps bytes above 127 valid for isalnum and for the table index. A space,
    // 0x20, gives 0x20 >> 4 = 2 and 0x20 & 15 = 0, hence "%20".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

}  // namespace

void VQDraggableFileView::setImage(const std::shared_ptr<platform::BitmapImage>& image) {
    // The old image is dropped first, so an unusable new one leaves the view blank instead of
    // showing the previous file.
    imageToDraw_ = nullptr;
    imageWidth_ = imageHeight_ = 0;
    if (!image || image->pixelsWide() <= 0 || image->pixelsHigh() <= 0 || !(width() > 0) || !(height() > 0)) return;
    const double iw = image->pixelsWide(), ih = image->pixelsHigh();
    // The smaller ratio makes both sides fit: 512 by 256 in an 80 by 80 view gives min(0.15625,
    // 0.3125), so 80 by 40.
    const double scale = std::min(width() / iw, height() / ih);
    imageWidth_ = iw * scale;
    imageHeight_ = ih * scale;
    // A very flat image could round to no pixels: 1000 by 2 in 80 points is 0.16 high, which
    // becomes 1 pixel here.
    const int pw = std::max(1, static_cast<int>(std::lround(imageWidth_)));
    const int ph = std::max(1, static_cast<int>(std::lround(imageHeight_)));
    auto context = platform::GraphicsContext::createBitmap(pw, ph, pw, ph);
    if (!context || !context->isValid()) return;
    context->setInterpolationQuality(3);  // high
    context->drawImage(*image, {0, 0, static_cast<double>(pw), static_cast<double>(ph)});
    imageToDraw_ = context->bitmapImage();
}

platform::GraphicsRect VQDraggableFileView::imageRect() const {
    // An 80 by 40 image in an 80 by 80 view gets its origin at (0, 20).
    return {std::round((width() - imageWidth_) / 2), std::round((height() - imageHeight_) / 2), imageWidth_,
            imageHeight_};
}

void VQDraggableFileView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (imageToDraw_) context.drawImage(*imageToDraw_, imageRect());
}

void VQDraggableFileView::mouseDown(const platform::Event& event) {
    if (!file_ || file_->fileName().empty()) return;
    auto board = platform::Pasteboard::dragPasteboard();
    board->declareTypes({kFileNamesType, kURLType});
    board->setPropertyListForType(platform::PropertyList::array({platform::PropertyList::string(file_->fileName())}),
                                  kFileNamesType);
    board->setStringForType(fileURL(file_->fileName()), kURLType);
    const platform::GraphicsPoint p = convertPointFromView(event.locationInWindow, nullptr);
    // Subtracting half the fitted size puts the middle of the image under the pointer, wherever on
    // the icon the press fell.
    const platform::GraphicsPoint at{p.x - imageWidth_ / 2, p.y - imageHeight_ / 2};
    dragImage(imageToDraw_, at, board, this);
    // Withdraws the offered types once dragImage has returned.
    board->declareTypes({});
}
