// The bitmap outputs of the exporter: rendering, the grey form and the
// encoders.
#include <cmath>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/SystemLog/PhaseLog.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Pixels of a length at a scale, rounded half away from zero; 0 when not usable.
int pixelsFor(double points, double scale) {
    const double v = std::round(points * scale);
    // The range is tested while the value is still a double, because casting NaN, infinity or a
    // number too large for int is undefined. A length of 0.4 points at scale 1 rounds to 0 and is
    // refused; 0.5 rounds to 1 and passes.
    if (!std::isfinite(v) || v < 1 || v > 1e9) return 0;
    return static_cast<int>(v);
}

// The ITU-R 601 luma of 8-bit straight samples.
uint8_t grey(const uint8_t* rgb) {
    // The weights add up to 1, so white stays 255 and the result fits a byte. Pure red (255, 0, 0)
    // gives 76.245 and is stored as 76. Just three samples are read, so a caller can point at an
    // RGBA pixel.
    return static_cast<uint8_t>(std::lround(0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]));
}

// Expects four 8-bit samples per pixel. Because they are not premultiplied, the grey comes from
// the colour alone and alpha is copied unchanged. Null when the new image cannot be created.
std::shared_ptr<platform::BitmapImage> greyAndAlpha(const platform::BitmapImage& color) {
    auto out = platform::BitmapImage::create(color.pixelsWide(), color.pixelsHigh(), 8, 2, true,
                                   platform::BitmapImage::ColorSpace::CalibratedWhite);
    if (!out) return nullptr;
    for (int y = 0; y < color.pixelsHigh(); ++y) {
        const uint8_t* in = color.row(y);
        uint8_t* px = out->mutableRow(y);
        for (int x = 0; x < color.pixelsWide(); ++x) {
            // Input pixels are four bytes apart, output pixels two: for x = 3 the colour is read
            // from bytes 12 to 14 and alpha from 15, and they land in bytes 6 and 7.
            px[2 * x] = grey(in + 4 * x);
            px[2 * x + 1] = in[4 * x + 3];
        }
    }
    // The size in points is set apart from the pixel count, so it has to be carried over for the
    // grey image to measure the same as the colour one.
    out->setSize(color.pointWidth(), color.pointHeight());
    return out;
}

// The drawing library makes no image wider or higher than this.
constexpr int kMaxImageSide = 32767;

std::string noMemoryForImage(int pw, int ph) {
    return "there is not enough memory for an image of " + std::to_string(pw) + " × " + std::to_string(ph) + " pixels";
}

} // namespace

// Both render() and drawBitmap() depend on this: it makes the context, lays the background, picks
// the drawing and draws it. A null answer leaves its reason in failure_.
std::unique_ptr<platform::GraphicsContext> KRGraphExporter::drawnBitmapContext(double scale, bool alias,
                                                                              bool hideBackground) const {
    // The context is as many units wide and high as it has pixels, so nothing is magnified here.
    // The scale takes effect through the layout, which graphFor("Image", scale) makes for that
    // scale.
    const int pw = pixelsFor(source_.drawingSize.width, scale), ph = pixelsFor(source_.drawingSize.height, scale);
    auto context = pw > 0 && ph > 0 ? platform::GraphicsContext::createBitmap(pw, ph, pw, ph) : nullptr;
    if (!context) {
        VQMessageCenter::seriousErrorMessage("Could not create context");
        // The product is taken in 64 bits, since 50000 × 50000 = 2,500,000,000 would overflow a
        // 32-bit int. The limits are tested before memory is blamed, so an image that breaks one
        // of them is reported with that limit.
        if (pw > 0 && ph > 0 && int64_t(pw) * ph > platform::BitmapImage::kMaxPixels)
            failure_ = "the image would be " + std::to_string(pw) + " × " + std::to_string(ph) +
                       " pixels, more than the " + std::to_string(platform::BitmapImage::kMaxPixels) +
                       " pixels an image may have";
        else if (pw > kMaxImageSide || ph > kMaxImageSide)
            failure_ = "the image would be " + std::to_string(pw) + " × " + std::to_string(ph) +
                       " pixels; an image may be at most " + std::to_string(kMaxImageSide) + " pixels wide and high";
        else if (pw > 0 && ph > 0)
            failure_ = noMemoryForImage(pw, ph);
        else
            failure_ = "the image would have no pixels";
        return nullptr;
    }
    platform::GraphicsContextScope current(context.get());
    // The white has to go down before the drawing, or it would cover it. Its rectangle is in
    // pixels because the context has one unit per pixel.
    if (!hideBackground) {
        context->setFillColor({1, 1, 1, 1});
        context->fillRect({0, 0, static_cast<double>(pw), static_cast<double>(ph)});
    }
    auto drawing = VQDrawingContext::createWithContext(context.get());
    // Despite its name, alias = true leaves smoothing on as the drawing context has it; false
    // switches it off.
    if (!alias) drawing->setSmoothing(false);
    drawing->setFontSettings();
    // A Cartesian graph is laid out again for every bitmap; another drawing
    // at scale 1 is the one on the screen.
    VQDrawingGroup::Ptr graph;
    // A graph that is not Cartesian reuses the screen drawing at scale 1 and is laid out for
    // "Image" at scale 2, say, or when there is no screen drawing.
    if (!isCartesian() && scale == 1 && hasScreenDrawing())
        graph = screenDrawing();
    else
        graph = graphFor("Image", scale);
    // Tested after the drawing was asked for, because laidOut() sets the flag. A null graph
    // without the flag is no failure: the image then shows the background alone.
    if (memoryRanOut_) return nullptr;
    if (graph) graph->drawThisObject(*drawing);
    // Cairo keeps going past a failure (memory it could not get for an image
    // or the glyphs) and draws nothing more: such an image is not the graph.
    if (!context->isValid()) {
        failure_ = "the graph could not be drawn into the image: " + context->statusText();
        return nullptr;
    }
    return context;
}

bool KRGraphExporter::drawBitmap(double scale, bool alias) const {
    return drawnBitmapContext(scale, alias, source_.hideBackground) != nullptr;
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::render(double scale, bool alias, bool hideBackground) const {
    const std::unique_ptr<platform::GraphicsContext> context = drawnBitmapContext(scale, alias, hideBackground);
    if (!context) return nullptr;
    // The same lengths and scale as in drawnBitmapContext() give the same numbers, and both are at
    // least 1 because a context was made.
    const int pw = pixelsFor(source_.drawingSize.width, scale), ph = pixelsFor(source_.drawingSize.height, scale);
    auto image = context->bitmapImage();
    if (!image) {
        failure_ = noMemoryForImage(pw, ph);
        return nullptr;
    }
    // Points equal pixels at this stage: a 100 × 50 drawing at scale 2 measures 200 × 100 points.
    // Callers that want another size set it afterwards.
    image->setSize(pw, ph);
    return image;
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::bitmapOn(double scale, bool alias, bool grayScale,
                                                       bool hideBackground) const {
    auto color = render(scale, alias, hideBackground);
    // A failed rendering leaves here as null too, before the grey conversion dereferences it, and
    // keeps the reason render() stored.
    if (!color || !grayScale) return color;
    return greyAndAlpha(*color);
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::repOn(double scale, bool alias, bool grayScale,
                                                    bool hideBackground) const {
    auto image = bitmapOn(scale, alias, grayScale, hideBackground);
    // The size is derived from the rounded pixels, not from the drawing, so the resolution is
    // exact. A width of 100.3 at scale 2 gives 201 pixels and 100.5 points, which is 144 pixels
    // per inch.
    if (image && scale != 1) image->setSize(image->pixelsWide() / scale, image->pixelsHigh() / scale);
    return image;
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::bitmap(double scale, bool alias, bool grayScale) const {
    return bitmapOn(scale, alias, grayScale, source_.hideBackground);
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::bitmapImageRep(double scale, bool alias, bool grayScale) const {
    return repOn(scale, alias, grayScale, source_.hideBackground);
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::image(double scale, bool alias) const {
    auto image = bitmap(scale, alias, false);
    // Here the drawing's own size is set even at scale 1, so 100.3 points stay 100.3 over 100
    // pixels. repOn() would answer the rounded size instead.
    if (image) image->setSize(source_.drawingSize.width, source_.drawingSize.height);
    return image;
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::bitmapWithAlpha(double scale, bool alpha, bool alias) const {
    // alpha can hide the background but not bring it back: with alpha false, a source that hides
    // it still gets none.
    auto image = bitmapOn(scale, alias, false, alpha || source_.hideBackground);
    if (image && scale != 1) image->setSize(source_.drawingSize.width, source_.drawingSize.height);
    return image;
}

std::shared_ptr<platform::BitmapImage> KRGraphExporter::grayscaleImage(double scale, bool alias) const {
    auto color = image(scale, alias);
    if (!color) return nullptr;
    // Rounded down, unlike pixelsFor(): a width of 100.7 gives a colour image of 101 pixels at
    // scale 1 but a grey one of 100. A side under one point makes no context.
    const double w = std::floor(source_.drawingSize.width), h = std::floor(source_.drawingSize.height);
    auto context = w >= 1 && h >= 1 ? platform::GraphicsContext::createBitmap(static_cast<int>(w), static_cast<int>(h), w, h)
                                    : nullptr;
    if (!context) {
        VQMessageCenter::seriousErrorMessage("Could not create context");
        return nullptr;
    }
    // The result has no alpha sample, so the colour image is flattened on white first. Without it,
    // the grey of a see-through pixel would ignore how transparent it is.
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({0, 0, w, h});
    context->setInterpolationQuality(3);
    context->drawImage(*color, {0, 0, w, h});
    auto opaque = context->bitmapImage();
    if (!opaque) return nullptr;
    auto out = platform::BitmapImage::create(opaque->pixelsWide(), opaque->pixelsHigh(), 8, 1, false,
                                   platform::BitmapImage::ColorSpace::DeviceWhite);
    if (!out) return nullptr;
    // The flattened image is read at four bytes per pixel and written at one; its alpha is
    // skipped.
    for (int y = 0; y < out->pixelsHigh(); ++y)
        for (int x = 0; x < out->pixelsWide(); ++x) out->mutableRow(y)[x] = grey(opaque->row(y) + 4 * x);
    if (scale != 1) out->setSize(source_.drawingSize.width, source_.drawingSize.height);
    return out;
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::jpegData(double quality, double scale, bool alias,
                                                                bool grayScale) const {
    // There is no switch for transparency here, so the source's own background setting decides.
    auto image = bitmapImageRep(scale, alias, grayScale);
    if (!image) return std::nullopt;
    return platform::ImageIO::encodeJPEG(*image, quality, &failure_);
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::jpeg2000Data(double quality, double scale, bool alpha,
                                                                    bool alias, bool grayScale) const {
    // Asked before rendering, so a refusal costs no layout. It is just a gate: the pixels still
    // come from repOn(), which may lay the graph out anew.
    if (!hasScreenDrawing()) return std::nullopt;
    auto image = repOn(scale, alias, grayScale, alpha || source_.hideBackground);
    if (!image) return std::nullopt;
    return platform::ImageIO::encodeJPEG2000(*image, quality);
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::pngData(double scale, bool alias, bool grayScale,
                                                               bool transparent) const {
    auto image = repOn(scale, alias, grayScale, transparent || source_.hideBackground);
    if (!image) return std::nullopt;
    // The two marks enclose the encoding, so its time can be told from that of layout and drawing.
    // Neither is set when no image was made.
    platform::PhaseLog::mark("drawn");
    auto png = platform::ImageIO::encodePNG(*image, &failure_);
    platform::PhaseLog::mark("encoded");
    return png;
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::tiffData(double scale, bool alias, bool grayScale,
                                                                bool transparent, bool lzw) const {
    auto image = repOn(scale, alias, grayScale, transparent || source_.hideBackground);
    if (!image) return std::nullopt;
    return platform::ImageIO::encodeTIFF(*image, lzw ? platform::ImageIO::TIFFCompression::LZW : platform::ImageIO::TIFFCompression::None);
}
