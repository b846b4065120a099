// The preview panel's drawing view: the template's picture drawn as the
// program draws any drawing group, so that it is scaled and smoothed as a
// graph's bitmap is.
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/MenuPreview.h"
#include "shared/Quartz/VQDrawingBitmap.h"

namespace {
constexpr int kHighInterpolation = 3;
}

std::shared_ptr<const platform::BitmapImage> MBScriptTemplateController::drawPreview(
    const std::vector<uint8_t>& picture) {
    VQDrawingBitmap::Ptr bitmap = VQDrawingBitmap::createFromData(picture);
    if (!bitmap) return nullptr;
    bitmap->setInterpolation(kHighInterpolation);
    const platform::GraphicsSize size = platform::MenuPreview::kSize;
    MBGraphicView view(size.width, size.height);
    view.setGraphic(VQDrawingGroup::createWithDrawingObject(bitmap));
    auto context = platform::GraphicsContext::createBitmap(int(size.width), int(size.height), size.width, size.height);
    if (!context) return nullptr;
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({0, 0, size.width, size.height});
    view.drawRect(*context, VQRect{0, 0, size.width, size.height});
    return context->bitmapImage();
}
