#include <cmath>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"

namespace {
constexpr const char* kTIFFType = "NSTIFFPboardType";
}  // namespace

std::shared_ptr<platform::BitmapImage> VQGLGraphic::renderBitmapSize(_Point2D size, double scale) {
    ObjectList overlays;
    const auto stripped = stripOverlayAndPutInto(overlays);
    if (size.x == 0) {
        VQMessageCenter::seriousErrorMessage("Invalid graphic size (renderAsGraphic)");
        return nullptr;
    }
    XRMetalDrawingOffscreenController controller;
    auto bitmap = controller.renderGraphicWithAlpha(
        *stripped, {static_cast<double>(std::round(size.x * scale)), static_cast<double>(std::round(size.y * scale))});
    if (bitmap && scale != 1) bitmap->setSize(size.x, size.y);
    return bitmap;
}

bool VQGLGraphic::copyToClipboard() {
    const _Point2D size = referenceSize();
    if (size.x == 0) {
        VQMessageCenter::seriousErrorMessage("Invalid graphic size");
        return false;
    }
    const auto bitmap = renderBitmapSize(size, 2);
    if (!bitmap) return false;
    auto tiff = platform::ImageIO::encodeTIFF(*bitmap, platform::ImageIO::TIFFCompression::LZW);
    if (!tiff) {
        VQMessageCenter::seriousErrorMessage("The scene could not be copied as TIFF");
        return false;
    }
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({kTIFFType});
    return pasteboard->setDataForType(std::move(*tiff), kTIFFType);
}
