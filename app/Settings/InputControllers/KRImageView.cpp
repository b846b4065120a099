/*
 * Draws picture wells and turns the user's input into calls on the well's target. Pasteboard data
 * and dropped files both become a KRShownImage with its size in points, which pictureRect then
 * places for drawing. A drop is the one user action here that changes the well's picture directly;
 * the action sent afterwards lets the target pick it up. Paste, copy and Delete leave the picture
 * to the target and do nothing when that is not a KRImageViewTarget.
 */
#include "app/Settings/InputControllers/KRImageView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"

void KRImageView::paste() {
    if (KRImageViewTarget* t = imageTarget()) t->setGraphicFromClipboardRecordUndo(true);
}

void KRImageView::copy() {
    if (KRImageViewTarget* t = imageTarget()) t->copyFigure();
}

void KRImageView::keyDown(const platform::Event& event) {
    if (event.keyCode != kDeleteKey && event.keyCode != kForwardDeleteKey) return;
    if (KRImageViewTarget* t = imageTarget()) t->deleteImage(*this);
}

void KRImageView::mouseDown(const platform::Event& event) {
    if (!image_) return;
    KRImageViewTarget* t = imageTarget();
    if (!t) return;
    // Third and later clicks of a series match neither branch and are dropped.
    if (event.clickCount == 1) t->mouseDownInImageView(*this, event);
    else if (event.clickCount == 2) t->doubleClickInImageView(*this);
}

std::string KRImageView::toolTip() {
    KRImageViewTarget* t = imageTarget();
    std::optional<std::string> answer = t ? t->toolTipForView(*this) : std::nullopt;
    // An empty text from the target still counts as an answer and replaces the well's own tooltip.
    return answer ? *answer : toolTip_;
}

// The scale is the smallest of 1, the width ratio and the height ratio. A 106 x 106 well has 100 x
// 100 inside its frame, so a 200 x 100 picture is scaled by 0.5 to 100 x 50 and placed at (3, 28).
// A well under 6 points wide or high gives a negative size, which drawRect skips.
platform::GraphicsRect KRImageView::pictureRect() const {
    constexpr double kFrame = 3;
    if (!image_ || image_->size.x <= 0 || image_->size.y <= 0) return {0, 0, 0, 0};
    const double w = width() - 2 * kFrame, h = height() - 2 * kFrame;
    const double s = std::min({1.0, w / image_->size.x, h / image_->size.y});
    const double pw = image_->size.x * s, ph = image_->size.y * s;
    return {kFrame + (w - pw) / 2, kFrame + (h - ph) / 2, pw, ph};
}

void KRImageView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    context.saveGState();
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(bounds());
    context.beginPath();
    // The half-point inset keeps the 1-point stroke, which is centred on its path, wholly inside
    // the bounds.
    context.addRect({0.5, 0.5, width() - 1, height() - 1});
    context.setStrokeColor({0.6, 0.6, 0.6, 1});
    context.setLineWidth(1);
    context.strokePath();
    const platform::GraphicsRect at = pictureRect();
    if (image_ && at.width > 0 && at.height > 0) {
        context.setInterpolationQuality(3);
        if (image_->bitmap) {
            // The mirror maps the rectangle onto itself, because pictureRect centres it
            // vertically; only the direction of the bitmap's rows changes.
            if (isFlipped()) {
                context.translateCTM(0, height());
                context.scaleCTM(1, -1);
            }
            context.drawImage(*image_->bitmap, at);
        } else if (image_->pdf) {
            context.drawPDFPage(*image_->pdf, 0, at);
        }
    }
    context.restoreGState();
}

// The first type that has data decides the result. If PDF data is present but cannot be read, the
// answer is none, even when a TIFF lies beside it.
std::shared_ptr<const KRShownImage> KRImageView::imageFromPasteboard(const platform::Pasteboard& pasteboard) {
    for (const char* type : {kPDFType, kTIFFType, kPNGType}) {
        std::optional<std::vector<uint8_t>> data = pasteboard.dataForType(type);
        if (!data) continue;
        auto image = std::make_shared<KRShownImage>();
        // This compares addresses, not text, which works because type was copied from the same
        // constant.
        if (type == kPDFType) {
            image->pdf = platform::GraphicsPDFDocument::fromData(*data);
            if (!image->pdf) return nullptr;
            const platform::GraphicsRect page = image->pdf->pageBounds(0);
            image->size = _Point2D{page.width, page.height};
        } else {
            image->bitmap = platform::ImageIO::decode(*data);
            if (!image->bitmap) return nullptr;
            image->size = _Point2D{image->bitmap->pointWidth(), image->bitmap->pointHeight()};
        }
        return image;
    }
    return nullptr;
}

std::shared_ptr<const KRShownImage> KRImageView::imageFromDroppedFile(const platform::Pasteboard& pasteboard) {
    std::optional<std::vector<std::string>> names = pasteboard.stringArrayForType(kFileNamesType);
    if (!names || names->empty()) return nullptr;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(names->front(), error);
    // The error is tested along with the size, and the limit is applied before the buffer below is
    // allocated. An empty file is refused here too.
    if (error || size == 0 || size > kLargestDroppedFile) return nullptr;
    std::ifstream in(names->front(), std::ios::binary);
    std::vector<uint8_t> bytes(size);
    // A file that has become shorter since its size was taken fails this read and gives no
    // picture.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return nullptr;
    auto image = std::make_shared<KRShownImage>();
    // The content decides, not the file's extension; the length test keeps the comparison inside
    // the buffer.
    if (bytes.size() >= 5 && std::equal(bytes.begin(), bytes.begin() + 5, "%PDF-")) {
        image->pdf = platform::GraphicsPDFDocument::fromData(bytes);
        if (!image->pdf) return nullptr;
        const platform::GraphicsRect page = image->pdf->pageBounds(0);
        image->size = _Point2D{page.width, page.height};
        return image;
    }
    image->bitmap = platform::ImageIO::decode(bytes);
    if (!image->bitmap) return nullptr;
    image->size = _Point2D{image->bitmap->pointWidth(), image->bitmap->pointHeight()};
    return image;
}

// Only the offered types are looked at here. Content that turns out to be unreadable is refused
// later, in performDragOperation.
unsigned KRImageView::draggingEntered(platform::DraggingInfo& info) {
    if (!editable_ || !info.pasteboard) return platform::DragOperation::kNone;
    return info.pasteboard->availableTypeFromArray({kPDFType, kTIFFType, kPNGType, kFileNamesType})
               ? platform::DragOperation::kCopy
               : platform::DragOperation::kNone;
}

bool KRImageView::performDragOperation(platform::DraggingInfo& info) {
    if (!editable_ || !info.pasteboard) return false;
    // File names go before picture data, and a file that cannot be read does not fall back to the
    // data beside it.
    std::shared_ptr<const KRShownImage> dropped = info.pasteboard->hasPayloadForType(kFileNamesType)
                                                      ? imageFromDroppedFile(*info.pasteboard)
                                                      : imageFromPasteboard(*info.pasteboard);
    if (!dropped) return false;
    // The picture is replaced only after a successful read, and before the action, so that the
    // target finds the new one in image().
    image_ = std::move(dropped);
    sendAction();
    return true;
}

void KRImageViewBasic::setImage(std::shared_ptr<const platform::BitmapImage> image) {
    // Compares pointers, so an equal bitmap in another object still causes a redraw.
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void KRImageViewBasic::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (!image_) return;
    const double w = image_->pointWidth(), h = image_->pointHeight();
    context.saveGState();
    context.setInterpolationQuality(1);
    if (isFlipped()) {
        // The bitmap stays upright in a flipped view.
        context.translateCTM(0, h);
        context.scaleCTM(1, -1);
    }
    context.drawImage(*image_, {0, 0, w, h});
    context.restoreGState();
}
