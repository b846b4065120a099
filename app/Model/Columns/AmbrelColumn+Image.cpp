// A column's icon and where its row is on screen: the picture a dragged
// column shows, and what the menus that point at a column in the column
// list (the hover arrow of column settings, the dependency menus) look at.
#include <map>
#include <memory>
#include <string>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnSheetIcon.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/DragSupport/VQDragView.h"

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
    if (!icon) icon = KRColumnSheetIcon(band);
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
