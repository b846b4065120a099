/*
 * Paints the category rows straight from the gallery controller and turns a press into a choice of
 * row. Nothing about the rows is stored here: drawing and pressing both ask the controller anew.
 * Both also count rows of kRowHeight down from the top edge, so the two calculations must change
 * together or a press lands on another row than the one drawn there.
 */
#include "app/Windows/TemplateGallery/KRTemplateCategoryList.h"

#include <cmath>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

int KRTemplateCategoryList::rowAtY(double y) const {
    if (y < 0 || y >= height()) return -1;
    // y grows upward while rows count downward: at height 100, y = 90 gives floor(10 / 24) = row 0
    // and y = 70 gives floor(30 / 24) = row 1.
    const int row = static_cast<int>(std::floor((height() - y) / kRowHeight));
    return row < gallery_.numberOfCategoryRows() ? row : -1;
}

void KRTemplateCategoryList::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect({0, 0, width(), height()});
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(12);
    if (!font) return;
    const std::optional<int64_t> chosen = gallery_.selectedCategoryRow();
    for (int64_t row = 0; row < gallery_.numberOfCategoryRows(); ++row) {
        const double top = height() - double(row) * kRowHeight;
        // A row that would cross the lower edge is not drawn: at height 100 the fifth row's top is
        // 4, so painting stops after four.
        if (top - kRowHeight < 0) break;
        // With no row chosen, row 0 is highlighted.
        const bool selected = chosen.value_or(0) == row;
        if (selected) {
            context.setFillColor(Appearance::color(InterfaceColor::Selection));
            context.fillRect({0, top - kRowHeight, width(), kRowHeight});
        }
        const std::unique_ptr<KRTemplateCategoryView> cell = gallery_.viewForCategoryRow(row);
        if (!cell) continue;
        const double baseline = top - kRowHeight + 8;
        context.setFillColor(Appearance::color(selected ? InterfaceColor::SelectedText : InterfaceColor::Text));
        context.showText(cell->categoryName().stringValue(), *font, {8, baseline});
        const std::string& count = cell->countField().stringValue();
        const double advance = platform::GraphicsContext::measureText(count, *font).width;
        context.showText(count, *font, {width() - 8 - advance, baseline});
    }
}

void KRTemplateCategoryList::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const int row = rowAtY(at.y);
    if (row < 0) return;
    gallery_.selectCategoryRow(row);
    setNeedsDisplay();
}
