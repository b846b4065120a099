#include "app/Model/DataTable/TableViews/KRDataTableView.h"

#include "platform/UI/Geometry.h"

void KRDataTableView::awakeFromNib() {
    editCol_ = -1;
    editRow_ = -1;
    stopReading();
}

void KRDataTableView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect area = platform::intersectionRect(dirty, bounds());
    context.saveGState();
    drawColumnBackgrounds(context, area, false);
    drawGroupSeparators(context, area, true);
    drawRowSeparator(context, area);
    drawTextsOnTop(context, area);
    drawReadAlongHighlight(context);
    context.restoreGState();
}
