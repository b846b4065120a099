#include "app/Model/DataTable/TableViews/KRDataTableView.h"

#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Geometry.h"

KRDataTableView::Scrolled KRDataTableView::makeScrolled(std::vector<std::string> columnIdentifiers) {
    Scrolled made{std::make_shared<KRDataTableView>(std::move(columnIdentifiers)),
                  std::make_shared<KRScrollForTableView>()};
    made.table->awakeFromNib();
    made.scroll->setDocumentView(made.table);
    return made;
}

void KRDataTableView::awakeFromNib() {
    editCol_ = -1;
    editRow_ = -1;
    stopReading();
}

void KRDataTableView::drawCells(platform::GraphicsContext& context, const platform::GraphicsRect& area) {
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect(area);
    const platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kCellFontSize);
    if (!font) return;
    const auto [first, count] = rowsInRect(area);
    for (int64_t row = first; row < first + count; ++row) {
        if (selectedRowIndexes().count(row)) {
            context.setFillColor(Appearance::color(InterfaceColor::CellSelection));
            context.fillRect(platform::intersectionRect(rectOfRow(row), area));
        }
        for (int column = 0; column < numberOfColumns(); ++column) {
            const platform::GraphicsRect cell = frameOfCellAtColumnRow(column, row);
            if (!platform::rectsIntersect(cell, area)) continue;
            const platform::TableCell shown = preparedCell(column, row);
            context.showTextInBox(shown.text, *font, cell,
                                  shown.textColorWasSet ? shown.textColor : Appearance::color(InterfaceColor::CellText),
                                  4, true);
        }
    }
}

void KRDataTableView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect area = platform::intersectionRect(dirty, bounds());
    context.saveGState();
    drawCells(context, area);
    drawColumnBackgrounds(context, area, false);
    drawGroupSeparators(context, area, true);
    drawRowSeparator(context, area);
    drawTextsOnTop(context, area);
    drawReadAlongHighlight(context);
    context.restoreGState();
}
