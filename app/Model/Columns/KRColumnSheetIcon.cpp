// Kinds differ by the band's colour, so a drag shows what it carries.
#include "app/Model/Columns/KRColumnSheetIcon.h"

#include "platform/ImageIO/BitmapImage.h"

namespace {
// In points; at scale 2 the bitmap is 32 by 32 pixels.
constexpr double kIconSize = 16;
constexpr int kIconScale = 2;
}  // namespace

std::shared_ptr<platform::BitmapImage> KRColumnSheetIcon(const platform::GraphicsColor& band) {
    auto context = platform::GraphicsContext::createBitmap(int(kIconSize) * kIconScale, int(kIconSize) * kIconScale,
                                                           kIconSize, kIconSize);
    if (!context) return nullptr;
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({2, 1, 12, 14});
    context->setFillColor(band);
    // The sheet spans 1 to 15 vertically, so a band of height 4 from 11 ends flush with its edge.
    context->fillRect({2, 11, 12, 4});
    context->setStrokeColor({0.35, 0.35, 0.35, 1});
    context->setLineWidth(1);
    // Each pair of points is one line; the two lines split the area below the band into three
    // rows.
    const platform::GraphicsPoint rows[] = {{3, 4.5}, {13, 4.5}, {3, 7.5}, {13, 7.5}};
    context->strokeLineSegments(rows, 4);
    context->beginPath();
    // The half-point inset keeps the 1-point stroke inside the sheet: at x 2.5 it covers 2 to 3.
    context->addRect({2.5, 1.5, 11, 13});
    context->strokePath();
    return context->bitmapImage();
}

