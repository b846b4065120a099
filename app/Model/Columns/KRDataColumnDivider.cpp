#include "app/Model/Columns/KRDataColumnDivider.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"

std::shared_ptr<platform::BitmapImage> KRDataColumnDivider::imageForColumn() {
    // Made once for the life of the program: a grey line across the row,
    // 8 points high, at twice the resolution.
    static const std::shared_ptr<platform::BitmapImage> line = [] {
        const int width = static_cast<int>(kLineLength), height = 8;
        auto context = platform::GraphicsContext::createBitmap(2 * width, 2 * height, width, height);
        if (!context) return std::shared_ptr<platform::BitmapImage>();
        context->setStrokeColor({0.6, 0.6, 0.6, 1});
        context->setLineWidth(1);
        const platform::GraphicsPoint across[] = {{2, height / 2.0}, {width - 2.0, height / 2.0}};
        context->beginPath();
        context->addLines(across, 2);
        context->strokePath();
        return context->bitmapImage();
    }();
    return line;
}
