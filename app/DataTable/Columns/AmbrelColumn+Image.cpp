// A column's icon and where its row is on screen: the picture a dragged
// column shows, and what the menus that point at a column in the column
// list (the hover arrow of column settings, the dependency menus) look at.
#include <map>
#include <memory>
#include <string>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace {

constexpr double kIconSize = 16;
constexpr int kIconScale = 2;

// A small table sheet: a frame, a header band in the kind's colour and
// three rows. Kinds differ by colour so a drag shows what it carries.
std::shared_ptr<platform::BitmapImage> drawIcon(const platform::GraphicsColor& band) {
    auto context = platform::GraphicsContext::createBitmap(int(kIconSize) * kIconScale, int(kIconSize) * kIconScale,
                                                           kIconSize, kIconSize);
    if (!context) return nullptr;
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({2, 1, 12, 14});
    context->setFillColor(band);
    context->fillRect({2, 11, 12, 4});
    context->setStrokeColor({0.35, 0.35, 0.35, 1});
    context->setLineWidth(1);
    const platform::GraphicsPoint rows[] = {{3, 4.5}, {13, 4.5}, {3, 7.5}, {13, 7.5}};
    context->strokeLineSegments(rows, 4);
    context->beginPath();
    context->addRect({2.5, 1.5, 11, 13});
    context->strokePath();
    return context->bitmapImage();
}

}  // namespace

std::shared_ptr<platform::BitmapImage> AmbrelColumn::imageForColumn() {
    if (imageView_ && imageView_->image()) return imageView_->image();
    std::string kind = "Number";
    platform::GraphicsColor band{0.25, 0.45, 0.85, 1};
    if (collapserType() != 0) {
        kind = "Collapser";
        band = {0.55, 0.55, 0.55, 1};
    } else if (isRowNumberColumn()) {
        kind = "RowNumber";
        band = {0.75, 0.75, 0.75, 1};
    } else if (isDateColumn()) {
        kind = "Date";
        band = {0.9, 0.55, 0.15, 1};
    } else if (isStringColumn()) {
        kind = "String";
        band = {0.25, 0.65, 0.3, 1};
    }
    // Made once per kind and shared for the life of the program.
    static std::map<std::string, std::shared_ptr<platform::BitmapImage>> icons;
    std::shared_ptr<platform::BitmapImage>& icon = icons[kind];
    if (!icon) icon = drawIcon(band);
    return icon;
}

platform::View* AmbrelColumn::trackedRowView() { return panel_.get(); }

platform::View* AmbrelColumn::trackedPointView() { return imageView_.get(); }

bool AmbrelColumn::trackedRowInVisiblePart() {
    if (!panel_) return false;
    platform::View* rows = panel_->superview();
    platform::View* clip = rows ? rows->superview() : nullptr;
    if (!clip) return false;
    const platform::GraphicsRect seen = clip->bounds();
    const platform::GraphicsPoint origin{panel_->frame().x, panel_->frame().y};
    return origin.x >= seen.x && origin.x <= seen.x + seen.width && origin.y >= seen.y &&
           origin.y <= seen.y + seen.height;
}
