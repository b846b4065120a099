/*
 * Turns the scene into pictures for use outside the 3D view: a plain bitmap, a 2D group, or
 * clipboard data. Both render methods split the overlays off first and draw the remaining copy
 * offscreen; the group then gets the overlays back as elements of their own. The clipboard copy
 * takes the group route when there are overlays and the bitmap route when there are none.
 */
#include <cmath>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQMetalGraphicOverlay.h"
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"

namespace {
constexpr const char* kTIFFType = "NSTIFFPboardType";
}  // namespace

// The overlays are split off and not used again, so the bitmap shows the scene without them. A
// zero width gives null.
std::shared_ptr<platform::BitmapImage> VQGLGraphic::renderBitmapSize(_Point2D size, double scale) {
    ObjectList overlays;
    const auto stripped = stripOverlayAndPutInto(overlays);
    if (size.x == 0) {
        VQMessageCenter::seriousErrorMessage("Invalid graphic size (renderAsGraphic)");
        return nullptr;
    }
    XRMetalDrawingOffscreenController controller;
    // Pixel counts are rounded to whole numbers: a width of 300.4 at scale 2 becomes 601 pixels.
    // The bitmap is then given the unscaled size back, so a higher scale adds detail and not size.
    auto bitmap = controller.renderGraphicWithAlpha(
        *stripped, {static_cast<double>(std::round(size.x * scale)), static_cast<double>(std::round(size.y * scale))});
    if (bitmap && scale != 1) bitmap->setSize(size.x, size.y);
    return bitmap;
}

std::shared_ptr<VQDrawingGroup> VQGLGraphic::renderAsGraphicWithSize(_Point2D size, double scale) {
    ObjectList overlays;
    const auto stripped = stripOverlayAndPutInto(overlays);
    if (size.x == 0) {
        VQMessageCenter::seriousErrorMessage("Invalid graphic size (renderAsGraphic)");
        // An empty group, not null, so a caller can use the result without a test.
        return VQDrawingGroup::createWithCapacity(0);
    }
    XRMetalDrawingOffscreenController controller;
    auto bitmap = controller.renderGraphicWithAlpha(*stripped, {size.x * scale, size.y * scale});
    if (bitmap && scale != 1) bitmap->setSize(size.x, size.y);
    const VQRect frame{0, 0, size.x, size.y};
    auto group = VQDrawingGroup::createWithCapacity(2);
    // The bitmap goes in ahead of the overlays. If rendering gave none, the group holds just the
    // overlays.
    if (auto element = VQDrawingBitmap::createBitmap(bitmap, frame)) group->addObject(element);
    for (const auto& object : overlays)
        if (const auto* overlay = dynamic_cast<const VQMetalGraphicOverlay*>(object.get()))
            if (auto placed = overlay->positionInFrame(frame)) group->addObject(placed);
    group->setGroupFrame(frame);
    return group;
}

bool VQGLGraphic::copyToClipboard() {
    ObjectList overlays;
    // Called only to learn whether there are overlays; the stripped copy is dropped, and
    // renderBitmapSize makes its own.
    stripOverlayAndPutInto(overlays);
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    if (!overlays.empty()) {
        // The overlays are drawings of their own: the copy is a 2D drawing.
        // Types whose form could not be made (an image of nothing) are left out.
        std::vector<std::string> types;
        auto items = renderAsGraphic()->copyFigureAndBitmapOntoClipboard();
        for (const auto& item : items)
            if (!item.second.empty()) types.push_back(item.first);
        if (types.empty()) return false;
        pasteboard->declareTypes(types);
        // The store call stands before the && so that it runs even after an earlier type failed;
        // one failure still makes the result false.
        bool ok = true;
        for (auto& [type, bytes] : items)
            if (!bytes.empty()) ok = pasteboard->setDataForType(std::move(bytes), type) && ok;
        return ok;
    }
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
    // Declared only once the bytes exist, so the failures above return without having declared
    // anything.
    pasteboard->declareTypes({kTIFFType});
    return pasteboard->setDataForType(std::move(*tiff), kTIFFType);
}
