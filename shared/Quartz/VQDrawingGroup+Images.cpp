// A group rendered outside any view: bitmap leaves, images at single and
// double resolution, one-page PDF, and the pasteboard payloads of a copy.
// Everything works on the group's frame, the rectangle that encloses the figure.
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The names under which the payloads are handed out. copyOntoClipboard uses the first alone,
// copyFigureAndBitmapOntoClipboard all three. A receiver looks for the exact string, so a changed
// name breaks the exchange.
constexpr const char* kGraphicType = "QXGraphicPboardType";
constexpr const char* kTIFFType = "NSTIFFPboardType";
constexpr const char* kPDFType = "NSPDFPboardType";

// Pixels of a drawing size: the fraction dropped.
int pixels(double size) { return size >= 1 ? static_cast<int>(std::min(size, 1e9)) : 0; }

// Renders the node into a new bitmap of the pixel size showing (w, h) points.
std::shared_ptr<platform::BitmapImage> render(const VQDrawingBasic& node, int pw, int ph, double w, double h,
                                    double minimumLineWidth, bool smooth, std::optional<VQColor> background) {
    // The two sizes together set the resolution: 200 pixels showing 100 points draw everything at
    // double scale, without a change to the node.
    auto context = platform::GraphicsContext::createBitmap(pw, ph, w, h);
    if (!context) return nullptr;
    // Stays in force until the function returns, because the node draws into whichever context is
    // current.
    platform::GraphicsContextScope current(context.get());
    auto drawing = VQDrawingContext::createWithContext(context.get());
    drawing->setMinimumLineWidth(minimumLineWidth);
    if (!smooth) drawing->setSmoothing(false);
    drawing->setFontSettings();
    // The background goes in before the node, which would otherwise be painted over. Its rectangle
    // is in points, like the drawing, and not in pixels.
    if (background) {
        context->setFillColor(VQColorGraphics(*background));
        context->fillRect({0, 0, w, h});
    }
    node.drawToCurrentContext(*drawing);
    return context->bitmapImage();
}

// Moves a node by wrapping it, so the node itself stays untouched. The wrapper gets no frame here;
// a caller that needs one sets it on a further group.
VQDrawingGroup::Ptr shiftedWrapper(const VQDrawingBasic::Ptr& node, double dx, double dy) {
    auto wrapper = VQDrawingGroup::createWithDrawingObject(node);
    wrapper->setShiftBy({dx, dy});
    return wrapper;
}

} // namespace

// p is the size of a pixel in points: a frame 100 wide gives 200 pixels at p = 0.5. It also serves
// as the minimum line width, so that no line gets thinner than one pixel. The bitmap leaf takes
// the original frame and so lies where the group was.
std::shared_ptr<VQDrawingBitmap> VQDrawingGroup::bitmapVersionPixelSize(double p) const {
    const VQRect f = frame_;
    if (f.width <= 0 || f.height <= 0 || !(p > 0)) return nullptr;
    if (!hasIdentityTransform()) {
        VQMessageCenter::seriousErrorMessage("Can not cache a bitmap version for a shifted group.");
        return nullptr;
    }
    VQDrawingBasic::Ptr content = self();
    // render shows the area from the origin to (w, h), so a frame that starts elsewhere is moved
    // there first. The shift sits in the inner wrapper, which leaves the outer group with an
    // identity transform and a frame at the origin.
    if (f.x != 0 || f.y != 0) {
        auto outer = createWithDrawingObject(shiftedWrapper(self(), -f.x, -f.y));
        outer->setGroupFrame({0, 0, f.width, f.height});
        content = outer;
    }
    // pixels drops the fraction: a frame 100.7 wide at p = 1 gives 100 pixels that still show all
    // 100.7 points.
    auto image = render(*content, pixels(f.width / p), pixels(f.height / p), f.width, f.height, p, true, std::nullopt);
    if (!image) return nullptr;
    return VQDrawingBitmap::createBitmap(image, f);
}

// Renders a magnified tree and then declares the original size: a frame of 50 by 30 gives an image
// of 100 by 60 pixels that measures 50 by 30.
std::shared_ptr<platform::BitmapImage> VQDrawingGroup::bitmapImageVersion() const {
    const VQRect f = frame_;
    if (f.width == 0 || f.height == 0) return nullptr;
    // A group with its own transform is put into a plain one with the same frame. The wrapper's
    // transform is the identity, so this recursion goes one level deep.
    if (!hasIdentityTransform()) {
        auto wrapper = createWithDrawingObject(self());
        wrapper->setGroupFrame(f);
        return wrapper->bitmapImageVersion();
    }
    auto magnified = magnifyBy(2);
    VQDrawingBasic::Ptr content = magnified;
    // The magnified group's frame is already doubled, so the shift has to come from it: a frame at
    // x = 5 needs -10 here, not -5.
    const VQRect mf = magnified->groupFrame();
    if (mf.x != 0 || mf.y != 0) content = shiftedWrapper(magnified, -mf.x, -mf.y);
    auto image = render(*content, pixels(2 * f.width), pixels(2 * f.height), 2 * f.width, 2 * f.height, 0.5, true,
                        std::nullopt);
    if (image) image->setSize(f.width, f.height);
    return image;
}

std::shared_ptr<platform::BitmapImage> VQDrawingGroup::bitmapImageVersionForRect(const VQRect& R, bool smooth) const {
    auto content = shiftedWrapper(self(), -R.x, -R.y);
    // One pixel per point with the size rounded, so a width of 10.6 gives 11 pixels. A rectangle
    // that rounds to nothing gives no image.
    const long w = std::lround(R.width), h = std::lround(R.height);
    if (w * h == 0 || w < 0 || h < 0) return nullptr;
    auto image = render(*content, static_cast<int>(w), static_cast<int>(h), static_cast<double>(w),
                        static_cast<double>(h), 1, smooth, std::nullopt);
    if (image && frame_.width > 0 && frame_.height > 0) image->setSize(frame_.width, frame_.height);
    return image;
}

// Both bitmaps show the same w by h points, the second with twice the pixels each way, and the
// minimum line width is one pixel in either. A bitmap that could not be made is left out, so the
// first entry is the single-resolution one only if both are there. Drawing starts at the origin;
// imageVersionWithBackground moves the frame there beforehand.
std::vector<std::shared_ptr<platform::BitmapImage>> VQDrawingGroup::uiImageForSize(double w, double h,
                                                                         std::optional<VQColor> background) const {
    std::vector<std::shared_ptr<platform::BitmapImage>> images;
    auto single = render(*this, pixels(w), pixels(h), w, h, 1, true, background);
    auto twice = render(*this, pixels(2 * w), pixels(2 * h), w, h, 0.5, true, background);
    if (single) images.push_back(single);
    if (twice) images.push_back(twice);
    return images;
}

// Reduces the group to the simple case in up to two steps, wrapping first a transform and then an
// offset frame, and calls itself on the wrapper each time until uiImageForSize can draw it.
std::vector<std::shared_ptr<platform::BitmapImage>> VQDrawingGroup::imageVersionWithBackground(
    std::optional<VQColor> background) const {
    const VQRect f = frame_;
    if (f.width == 0 || f.height == 0) return {};
    if (!hasIdentityTransform()) {
        auto wrapper = createWithDrawingObject(self());
        wrapper->setGroupFrame(f);
        return wrapper->imageVersionWithBackground(background);
    }
    if (f.x != 0 || f.y != 0) {
        auto outer = createWithDrawingObject(shiftedWrapper(self(), -f.x, -f.y));
        outer->setGroupFrame({0, 0, f.width, f.height});
        return outer->imageVersionWithBackground(background);
    }
    return uiImageForSize(f.width, f.height, background);
}

void VQDrawingGroup::drawIntoGraphicsContext(platform::GraphicsContext& context, double minimumLineWidth, bool smooth) const {
    platform::GraphicsContextScope current(&context);
    auto drawing = VQDrawingContext::createWithContext(&context);
    drawing->setMinimumLineWidth(minimumLineWidth);
    if (!smooth) drawing->setSmoothing(false);
    drawing->setFontSettings();
    drawThisObject(*drawing);
}

std::optional<std::vector<uint8_t>> VQDrawingGroup::pdfData() const {
    const VQRect f = frame_;
    if (f.width <= 0 || f.height <= 0) return std::nullopt;
    auto context = platform::GraphicsContext::createPDF(f.width, f.height);
    if (!context) return std::nullopt;
    drawIntoGraphicsContext(*context, 1, true);
    // The document is closed only after all drawing is done, and an empty result counts as
    // failure.
    auto bytes = context->finishDocument();
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// The group is stored inside a wrapper under the key "Graphic", which createFromPasteboardData
// looks up. The two must change together.
std::vector<std::pair<std::string, std::vector<uint8_t>>> VQDrawingGroup::copyOntoClipboard() const {
    auto wrapper = createWithDrawingObject(self());
    auto description = wrapper->qxgDescription();
    if (!description) return {};
    platform::PropertyList payload = platform::PropertyList::dictionary({{"Graphic", std::move(*description)}});
    auto archived = platform::SequentialArchive::encode(payload);
    if (archived.empty()) return {};
    return {{kGraphicType, std::move(archived)}};
}

// Answers either nothing or three items. A TIFF or PDF that could not be made keeps its place with
// empty bytes, so a receiver has to check the length.
std::vector<std::pair<std::string, std::vector<uint8_t>>> VQDrawingGroup::copyFigureAndBitmapOntoClipboard() const {
    auto items = copyOntoClipboard();
    if (items.empty()) return items;
    std::vector<uint8_t> tiff, pdf;
    if (auto image = bitmapImageVersion())
        if (auto bytes = platform::ImageIO::encodeTIFF(*image, platform::ImageIO::TIFFCompression::LZW)) tiff = std::move(*bytes);
    if (auto bytes = pdfData()) pdf = std::move(*bytes);
    items.emplace_back(kTIFFType, std::move(tiff));
    items.emplace_back(kPDFType, std::move(pdf));
    return items;
}

// The size is written only when the payload holds a "Size" string, and is otherwise left as the
// caller set it. copyOntoClipboard stores none, so the caller should give it a starting value.
VQDrawingGroup::Ptr VQDrawingGroup::createFromPasteboardData(const std::vector<uint8_t>& bytes,
                                                             std::optional<_Point2D>* size) {
    auto payload = platform::SequentialArchive::decode(bytes);
    if (!payload || !payload->isDictionary()) return nullptr;
    const platform::PropertyList* graphic = payload->get("Graphic");
    if (!graphic) return nullptr;
    auto group = createFromQXG(*graphic);
    if (group && size)
        if (const platform::PropertyList* s = payload->get("Size"); s && s->isString()) *size = VQDrawingPointFromText(s->asString());
    return group;
}
