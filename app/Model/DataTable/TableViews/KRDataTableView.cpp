#include "app/Model/DataTable/TableViews/KRDataTableView.h"

#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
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
