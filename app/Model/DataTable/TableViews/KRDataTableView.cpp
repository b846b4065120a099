/*
 * Paints the cell-based table in layers and passes on its double clicks. drawRect runs the passes
 * from back to front inside one saved graphics state; the last pass repaints the first column and
 * the titles over whatever has scrolled under them. The framed cell is a column and row pair that
 * setFramedCell writes and drawFramedCell checks against the table's current size before using it.
 * A double click is offered to the delegate first and reaches userDoubleClicks only when the
 * delegate declines it.
 */
#include "app/Model/DataTable/TableViews/KRDataTableView.h"

#include <algorithm>

#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"
#include "platform/UI/Geometry.h"

namespace {
// The frame of the cell the keys are at: the spreadsheet's cursor blue.
const platform::GraphicsColor kFrameColour{0.21, 0.52, 0.89, 1};
}  // namespace

KRDataTableView::Scrolled KRDataTableView::makeScrolled(std::vector<std::string> columnIdentifiers) {
    Scrolled made{std::make_shared<KRDataTableView>(std::move(columnIdentifiers)),
                  std::make_shared<KRScrollForTableView>()};
    made.table->awakeFromNib();
    made.scroll->setDocumentView(made.table);
    return made;
}

// -1 stands for no cell, since 0 is a valid column and a valid row.
void KRDataTableView::awakeFromNib() {
    editCol_ = -1;
    editRow_ = -1;
    stopReading();
}

// The background is filled before the font is looked up, so without a font the area is still
// cleared, but neither selection bands nor texts appear.
void KRDataTableView::drawCells(platform::GraphicsContext& context, const platform::GraphicsRect& area) {
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect(area);
    const platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kCellFontSize);
    if (!font) return;
    const auto [first, count] = rowsInRect(area);
    // The range is a first row and a count, not a last row: first 3 with count 4 draws rows 3 to
    // 6.
    for (int64_t row = first; row < first + count; ++row) {
        if (selectedRowIndexes().count(row)) {
            context.setFillColor(Appearance::color(InterfaceColor::CellSelection));
            context.fillRect(platform::intersectionRect(rectOfRow(row), area));
        }
        for (int column = 0; column < numberOfColumns(); ++column) {
            const platform::GraphicsRect cell = frameOfCellAtColumnRow(column, row);
            // Tested before preparedCell, so columns outside the area to be redrawn are never
            // prepared.
            if (!platform::rectsIntersect(cell, area)) continue;
            const platform::TableCell shown = preparedCell(column, row);
            context.showTextInBox(shown.text, *font, cell,
                                  shown.textColorWasSet ? shown.textColor : Appearance::color(InterfaceColor::CellText),
                                  4, true);
        }
    }
}

// The order is the stacking order. The framed cell comes before the kept edges, so a frame that
// has scrolled under the first column or the titles is covered by them instead of showing on top.
void KRDataTableView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect area = platform::intersectionRect(dirty, bounds());
    context.saveGState();
    drawCells(context, area);
    drawColumnBackgrounds(context, area, false);
    drawGroupSeparators(context, area, true);
    drawRowSeparator(context, area);
    drawTextsOnTop(context, area);
    drawReadAlongHighlight(context);
    drawFramedCell(context, area);
    drawKeptEdges(context);
    context.restoreGState();
}

// Takes no dirty area: it works from the part in sight and repaints the edges in full on each
// draw.
void KRDataTableView::drawKeptEdges(platform::GraphicsContext& context) {
    using platform::Appearance, platform::InterfaceColor;
    const platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kCellFontSize);
    if (!font || numberOfColumns() == 0) return;
    const platform::GraphicsRect shown = shownRect();
    const platform::GraphicsColor band = Appearance::color(InterfaceColor::HeaderBackground);
    const platform::GraphicsColor ink = Appearance::color(InterfaceColor::CellText);
    const platform::GraphicsColor grid = Appearance::color(InterfaceColor::GridLine);
    // The first column's cells at the left edge of the part in sight, over whatever scrolled under them.
    const platform::GraphicsRect kept = keptColumnRect();
    if (!platform::isEmptyRect(kept)) {
        context.setFillColor(band);
        context.fillRect(kept);
        const auto [first, count] = rowsInRect(kept);
        for (int64_t row = first; row < first + count; ++row) {
            platform::GraphicsRect cell = frameOfCellAtColumnRow(0, row);
            // Only x moves to the visible edge; y stays as laid out, so the kept cell remains
            // level with the rest of its row.
            cell.x = kept.x;
            if (selectedRowIndexes().count(row)) {
                context.setFillColor(Appearance::color(InterfaceColor::CellSelection));
                context.fillRect(platform::intersectionRect(cell, kept));
            }
            context.showTextInBox(preparedCell(0, row).text, *font, cell, ink, 4, true);
        }
        context.setFillColor(grid);
        context.fillRect({platform::maxX(kept) - 1, kept.y, 1, kept.height});
    }
    // Without titles the work ends here; the kept column has already been drawn by then.
    if (titleHeight() <= 0) return;
    // The titles at the top of the part in sight, each over its column.
    const double top = keepsEdgesInSight() ? shown.y : 0;
    context.setFillColor(band);
    context.fillRect({shown.x, top, shown.width, titleHeight()});
    const bool keptColumn = !platform::isEmptyRect(kept);
    // Where the scrolling titles may begin. With the part in sight starting at 200 and a kept
    // column 80 wide, this is 280, so a title spanning 250 to 350 shows only from 280 on.
    const double scrolledFrom = keptColumn ? platform::maxX(kept) : shown.x;
    for (int column = 0; column < numberOfColumns(); ++column) {
        platform::GraphicsRect title = rectOfColumn(column);
        title.y = top;
        title.height = titleHeight();
        // Saved for each column because the clip set below would otherwise stay in force and also
        // cut the line under the titles at the kept column's edge.
        context.saveGState();
        if (column == 0 && keptColumn) {
            title.x = kept.x;
        } else {
            // The titles that scrolled under the kept column's are cut at its edge.
            context.beginPath();
            // The maximum with 0 keeps the width from going negative when the kept column is wider
            // than the part in sight.
            context.addRect({scrolledFrom, top, std::max(0.0, platform::maxX(shown) - scrolledFrom), titleHeight()});
            context.clip();
        }
        context.showTextInBox(columnTitle(column), *font, title, ink, 4, true);
        context.setFillColor(grid);
        context.fillRect({platform::maxX(title) - 1, top, 1, titleHeight()});
        context.restoreGState();
    }
    context.setFillColor(grid);
    context.fillRect({shown.x, top + titleHeight() - 1, shown.width, 1});
}

// setFramedCell checks no upper limits, and the table may shrink after it was called, so a frame
// beyond the present columns or rows is skipped here.
void KRDataTableView::drawFramedCell(platform::GraphicsContext& context, const platform::GraphicsRect& area) const {
    if (framedColumn_ < 0 || framedColumn_ >= numberOfColumns() || framedRow_ < 0 || framedRow_ >= numberOfRows())
        return;
    const platform::GraphicsRect cell = frameOfCellAtColumnRow(framedColumn_, framedRow_);
    if (!platform::rectsIntersect({cell.x - 2, cell.y - 2, cell.width + 4, cell.height + 4}, area)) return;
    context.setStrokeColor(platform::Appearance::legible(kFrameColour));
    context.setLineWidth(2);
    context.beginPath();
    // The line is 2 wide and centred on its path, so insetting the path by 1 keeps it inside the
    // cell: for a cell from 100 to 180 the path runs from 101 to 179 and the line covers 100 to
    // 102 and 178 to 180.
    context.addRect({cell.x + 1, cell.y + 1, cell.width - 2, cell.height - 2});
    context.strokePath();
}

// A negative column or row clears both, so a half-set pair is never stored: (3, -1) becomes (-1,
// -1). The whole view is redrawn, which covers the old frame as well as the new one.
void KRDataTableView::setFramedCell(int column, int64_t row) {
    if (column == framedColumn_ && row == framedRow_) return;
    framedColumn_ = column < 0 || row < 0 ? -1 : column;
    framedRow_ = column < 0 || row < 0 ? -1 : row;
    setNeedsDisplay();
}

void KRDataTableView::mouseDown(const platform::Event& event) {
    KRTableViewBase::mouseDown(event);
    // Counts above 2 pass too, so a third quick click is handled like a double click.
    if (event.clickCount < 2) return;
    const platform::GraphicsPoint p = locationOf(event);
    const int column = columnAtPoint(p);
    const int64_t row = rowAtPoint(p);
    if (column < 0 || row < 0) return;
    // The delegate takes the row first, while userDoubleClicks below takes the column first.
    if (delegate() && delegate()->doubleClickInTableForRowColumn(*this, row, column)) return;
    userDoubleClicks(column, row);
}
