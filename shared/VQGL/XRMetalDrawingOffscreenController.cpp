/*
 * Renders a scene without a view and returns it as a bitmap. Each render checks the frame size,
 * gets a render target of that size, draws with a clear colour and a camera, reads the pixels back
 * and converts them. The target, the clear colour and the output buffer are members shared by
 * these steps, so prepareForWidth has to succeed before readBack, and readBack before the
 * conversion. A translucent background takes two such passes, from which the alpha of each pixel
 * is worked out.
 */
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"

#include <cmath>
#include <cstring>

#include "platform/Gpu/GpuRenderPass.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

using platform::BitmapImage;

namespace {
// The background over white, as the opaque renders show it.
XRMetalDrawingOffscreenController::RGBA opaqueClearColor(const VQGLGraphic& graphic) {
    // A scene without a background counts as opaque white.
    const VQGLRGBA c = graphic.backgroundColor() ? XRConvertToRGB(graphic.backgroundColor()) : VQGLRGBA{1, 1, 1, 1};
    const float a = c[3];
    // A component of 0.2 with alpha 0.5 becomes 0.1 + 0.5 = 0.6.
    return {c[0] * a + 1 - a, c[1] * a + 1 - a, c[2] * a + 1 - a, 1};
}

// Takes the frame as given, fraction included, while the target has the truncated size.
VQGLDrawingInformation sceneCamera(VQGLGraphic& graphic, _Point2D frame) {
    return VQGLDrawingInformation::cameraAt(graphic.cameraPosition(), graphic.drawingCenter(), graphic.fieldOfView(),
                                            &graphic, frame);
}
}  // namespace

XRMetalDrawingOffscreenController::XRMetalDrawingOffscreenController() : device_(VQGLDefaultDevice()) {}
XRMetalDrawingOffscreenController::~XRMetalDrawingOffscreenController() = default;

// Returns whole pixels, or nothing after reporting why. NaN and infinity are refused first, since
// converting them to int would be undefined.
std::optional<std::array<int, 2>> XRMetalDrawingOffscreenController::pixelSize(_Point2D frame) {
    if (!std::isfinite(frame.x) || !std::isfinite(frame.y) || frame.x < 0 || frame.y < 0) {
        VQMessageCenter::seriousErrorMessage("An off-screen frame needs a positive size");
        return std::nullopt;
    }
    const double w = std::trunc(frame.x), h = std::trunc(frame.y);
    // A frame such as 0.5 x 100 passes the sign test but truncates to no pixels, so the test for 0
    // comes after truncation.
    if (w == 0 || h == 0) {
        VQMessageCenter::seriousErrorMessage("Should not be empty");
        return std::nullopt;
    }
    // Multiplied as doubles, where a huge frame can't overflow as it could in int, and checked
    // before the conversion below.
    if (w * h > double(BitmapImage::kMaxPixels)) {
        VQMessageCenter::seriousErrorMessage("An off-screen frame of " + std::to_string(int64_t(w)) + " x " +
                                             std::to_string(int64_t(h)) + " pixels is too large");
        return std::nullopt;
    }
    return std::array<int, 2>{static_cast<int>(w), static_cast<int>(h)};
}

bool XRMetalDrawingOffscreenController::prepareForWidth(int width, int height) {
    // The constructor stores whatever device it was given, so a null one shows up here as a failed
    // render.
    if (!device_) return false;
    // Renders of the same size reuse the target. Nothing of the earlier image has to be removed
    // here, because the clear colour is handed to each pass.
    if (target_ && width == cachedWidth_ && height == cachedHeight_) return true;
    // The old target is let go before the new one is requested, so this object doesn't hold both
    // at once. The zeroed size keeps the cache from describing a target that could not be made.
    target_.reset();
    cachedWidth_ = cachedHeight_ = 0;
    std::string error;
    target_ = device_->newRenderTarget(width, height, &error);
    if (!target_) {
        VQMessageCenter::seriousErrorMessage(error);
        return false;
    }
    cachedWidth_ = width, cachedHeight_ = height;
    // Counts targets actually made; reuse and failure leave it unchanged.
    ++targetsMade_;
    return true;
}

bool XRMetalDrawingOffscreenController::prepareForWidth(int width, int height, const RGBA& clearColor) {
    // Only stored here and used by the next readBack, so a new colour alone doesn't need a new
    // target.
    clearColor_ = clearColor;
    return prepareForWidth(width, height);
}

// Needs the target from a successful prepareForWidth. Each call replaces outputBuffer_, and a
// result that isn't exactly four bytes per pixel counts as failure.
bool XRMetalDrawingOffscreenController::readBack(VQGLGraphic& graphic, const VQGLDrawingInformation& information) {
    platform::GpuRenderPassDescriptor pass;
    pass.target = target_.get();
    pass.clearColor = clearColor_;
    graphic.renderForDevice(*device_, {platform::GpuCompare::Less, true}, pass, information);
    outputBuffer_ = target_->readBGRA();
    // Widened before multiplying, so the byte count isn't computed in int.
    return outputBuffer_.size() == size_t(cachedWidth_) * size_t(cachedHeight_) * 4;
}

std::shared_ptr<BitmapImage> XRMetalDrawingOffscreenController::convertOutputBufferToImageRep() const {
    auto image = BitmapImage::create(cachedWidth_, cachedHeight_, 8, 3, false, BitmapImage::ColorSpace::CalibratedRGB);
    // The loop below reads four bytes for each pixel without further checks, so a short buffer has
    // to stop here.
    if (!image || outputBuffer_.size() < size_t(cachedWidth_) * size_t(cachedHeight_) * 4) return nullptr;
    const uint8_t* in = outputBuffer_.data();
    for (int y = 0; y < cachedHeight_; ++y) {
        uint8_t* out = image->mutableRow(y);
        // The buffer holds blue, green, red, alpha and the bitmap red, green, blue: the bytes 10,
        // 20, 30, 255 become 30, 20, 10. The input runs on without gaps, while each output row is
        // fetched by its number.
        for (int x = 0; x < cachedWidth_; ++x, in += 4, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
    return image;
}

std::shared_ptr<BitmapImage> XRMetalDrawingOffscreenController::renderGraphic(VQGLGraphic& graphic, _Point2D frame) {
    const auto size = pixelSize(frame);
    // The size is tested before it is dereferenced, and the target is ready before anything is
    // drawn.
    if (!size || !prepareForWidth((*size)[0], (*size)[1], opaqueClearColor(graphic))) return nullptr;
    if (!readBack(graphic, sceneCamera(graphic, frame))) return nullptr;
    return convertOutputBufferToImageRep();
}

std::shared_ptr<BitmapImage> XRMetalDrawingOffscreenController::renderAlong(Axis axis, VQGLGraphic& graphic,
                                                                            const VQBoundingBox3D& box,
                                                                            _Point2D frame) {
    const auto size = pixelSize(frame);
    if (!size || !prepareForWidth((*size)[0], (*size)[1], opaqueClearColor(graphic))) return nullptr;
    // The camera comes from the given box and the axis, so the scene's own camera position and
    // field of view are not passed on.
    const VQGLDrawingInformation information =
        axis == Axis::Z   ? VQGLDrawingInformation::orthographicPositiveZ(box, frame.x, frame.y)
        : axis == Axis::Y ? VQGLDrawingInformation::orthographicPositiveY(box, frame.x, frame.y)
                          : VQGLDrawingInformation::orthographicPositiveX(box, frame.x, frame.y);
    if (!readBack(graphic, information)) return nullptr;
    return convertOutputBufferToImageRep();
}

std::shared_ptr<BitmapImage> XRMetalDrawingOffscreenController::renderGraphicZWithBox(VQGLGraphic& graphic,
                                                                                      const VQBoundingBox3D& box,
                                                                                      _Point2D frame) {
    return renderAlong(Axis::Z, graphic, box, frame);
}
std::shared_ptr<BitmapImage> XRMetalDrawingOffscreenController::renderGraphicYWithBox(VQGLGraphic& graphic,
                                                                                      const VQBoundingBox3D& box,
                                                                                      _Point2D frame) {
    return renderAlong(Axis::Y, graphic, box, frame);
}
std::shared_ptr<BitmapImage> XRMetalDrawingOffscreenController::renderGraphicXWithBox(VQGLGraphic& graphic,
                                                                                      const VQBoundingBox3D& box,
                                                                                      _Point2D frame) {
    return renderAlong(Axis::X, graphic, box, frame);
}

std::shared_ptr<BitmapImage> XRMetalDrawingOffscreenController::renderGraphicWithAlpha(VQGLGraphic& graphic,
                                                                                       _Point2D frame) {
    // The overlay objects go into a local list that is dropped, so the image is made from the
    // scene returned without them. The recursion relies on that scene reporting no overlay.
    if (graphic.hasOverlay()) {
        VQGLGraphic::ObjectList overlays;
        return renderGraphicWithAlpha(*graphic.stripOverlayAndPutInto(overlays), frame);
    }
    // A scene without a background is drawn on white, as its opaque render
    // and its views show it.
    const auto& background = graphic.backgroundColor();
    // An opaque background needs no alpha, so the result is then the three-channel image of
    // renderGraphic. Callers must be ready for either layout.
    if (!background || XRConvertToRGB(background)[3] == 1) return renderGraphic(graphic, frame);
    const auto size = pixelSize(frame);
    // Prepared without a colour, because each of the two passes below sets its own.
    if (!size || !prepareForWidth((*size)[0], (*size)[1])) return nullptr;
    const VQGLRGBA c = XRConvertToRGB(background);
    const float a = c[3];
    // Both passes use this one camera, since the images are compared pixel by pixel.
    const VQGLDrawingInformation information = sceneCamera(graphic, frame);
    // The background over black, which is its colour times its alpha.
    clearColor_ = {c[0] * a, c[1] * a, c[2] * a, 1};
    if (!readBack(graphic, information)) return nullptr;
    // A copy is needed because the second readBack overwrites outputBuffer_.
    const std::vector<uint8_t> overBlack = outputBuffer_;
    // The same background over white.
    clearColor_ = {c[0] * a + 1 - a, c[1] * a + 1 - a, c[2] * a + 1 - a, 1};
    if (!readBack(graphic, information)) return nullptr;
    auto image = BitmapImage::createRGBA(cachedWidth_, cachedHeight_);
    if (!image) return nullptr;
    // Over black a pixel is its colour times its alpha; over white that plus
    // 1 - alpha. The bitmap holds colours not multiplied by alpha.
    const uint8_t* b = overBlack.data();
    const uint8_t* w = outputBuffer_.data();
    for (int y = 0; y < cachedHeight_; ++y) {
        uint8_t* out = image->mutableRow(y);
        for (int x = 0; x < cachedWidth_; ++x, b += 4, w += 4, out += 4) {
            // White and black differ by 255 - alpha in every channel, so blue alone is enough.
            // Half-transparent red reads blue 127 over white and 0 over black, giving 255 - 127 +
            // 0 = 128. The clamp catches rounding differences between the passes.
            const int alpha = std::clamp(255 - int(w[0]) + int(b[0]), 0, 255);
            auto unmultiplied = [alpha](uint8_t v) {
                // Adding alpha / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
                // 128. A value slightly above alpha would exceed 255 and is capped, and alpha 0 is
                // handled apart to avoid dividing by it.
                return static_cast<uint8_t>(alpha == 0 ? 0 : std::min(255, (v * 255 + alpha / 2) / alpha));
            };
            // Colours come from the pass over black, where the background adds no white, and
            // change from blue-first to red-first order.
            out[0] = unmultiplied(b[2]), out[1] = unmultiplied(b[1]), out[2] = unmultiplied(b[0]);
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return image;
}
