// The sheet drawn as the workbook styles it: fills first, so that no fill
// covers a neighbour's border or a text running over from the left; then
// borders and texts; the selection last, over the cells.
#include <algorithm>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSFormat.h"
#include "app/Foundation/XLS/KRXLSheetView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Geometry.h"
#include "shared/Quartz/VQColorAdditions.h"

namespace {

const platform::GraphicsColor kWhite{1, 1, 1, 1};
const platform::GraphicsColor kGray{0.5, 0.5, 0.5, 1};
const platform::GraphicsColor kSelection{0, 0, 1, 0.5};

}  // namespace

void KRXLSheetView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirtyRect) {
    const platform::GraphicsRect dirty = platform::intersectionRect(dirtyRect, bounds());
    if (platform::isEmptyRect(dirty)) return;
    context.setFillColor(kWhite);
    context.fillRect(dirty);
    if (!sheet_ || rows_.empty() || columns_.empty()) return;

    // Only the rows that meet the rectangle: from the first that ends at
    // or below its top to the last that starts above its bottom.
    const double maxY = std::min(platform::maxY(dirty), rows_.back().end);
    // The spans are in order, so both ends are found by halving.
    const auto first = std::partition_point(rows_.begin(), rows_.end(), [&](const Span& s) { return s.end < dirty.y; });
    const auto end = std::partition_point(first, rows_.end(), [&](const Span& s) { return s.start <= maxY; });
    const size_t firstRow = size_t(first - rows_.begin()), endRow = size_t(end - rows_.begin());

    context.saveGState();
    context.setLineWidth(1);
    context.setStrokeColor(kGray);
    drawCells(context, dirty, firstRow, endRow, false);
    drawCells(context, dirty, firstRow, endRow, true);
    context.restoreGState();

    if (!selectionActive_) return;
    const auto lastRow = size_t(std::clamp(maxRegionRow_, minRegionRow_, int(rows_.size()) - 1));
    const auto lastColumn = size_t(std::clamp(maxRegionCol_, minRegionCol_, int(columns_.size()) - 1));
    if (size_t(minRegionRow_) > lastRow || size_t(minRegionCol_) > lastColumn) return;
    const double x0 = columns_[size_t(minRegionCol_)].start, y0 = rows_[size_t(minRegionRow_)].start;
    const platform::GraphicsRect selection{x0, y0, columns_[lastColumn].end - x0, rows_[lastRow].end - y0};
    const platform::GraphicsRect shown = platform::intersectionRect(selection, dirty);
    if (platform::isEmptyRect(shown)) return;
    context.setFillColor(kSelection);
    context.fillRect(shown);
}

void KRXLSheetView::drawCells(platform::GraphicsContext& context, const platform::GraphicsRect& dirty,
                              size_t firstRow, size_t endRow, bool borderAndText) {
    for (size_t r = firstRow; r < endRow; ++r) {
        for (size_t c = 0; c < columns_.size(); ++c) {
            const platform::GraphicsRect cell{columns_[c].start, rows_[r].start, columns_[c].size, rows_[r].size};
            const KRXLSFormat* format = sheet_->formatForRowColumn(int(r), int(c));
            if (!borderAndText) {
                if (format) format->fillBackground(context, cell);
                continue;
            }
            if (format) format->drawBorder(context, cell);
            const std::string text = textOfCell(format, int(r), int(c));
            if (!text.empty()) drawText(context, dirty, format, cell, text);
        }
    }
}

std::string KRXLSheetView::textOfCell(const KRXLSFormat* format, int row, int column) const {
    using Kind = KRXLSSheet::CellKind;
    const Kind kind = sheet_->cellTypeAtRowColumn(row, column);
    if (kind == Kind::Text) return sheet_->stringForRowColumn(row, column).value_or("");
    if (kind != Kind::Number && kind != Kind::Date) return {};
    const std::optional<double> value = sheet_->numberForRowColumn(row, column);
    if (!value || !format) return sheet_->stringForRowColumn(row, column).value_or("");
    return kind == Kind::Date ? format->formatDate(*value) : format->formatDoubleNumber(*value);
}

// Placed by the cell's alignment; not clipped to the cell, so a long text
// runs over its neighbours.
void KRXLSheetView::drawText(platform::GraphicsContext& context, const platform::GraphicsRect& dirty,
                             const KRXLSFormat* format, const platform::GraphicsRect& cell, const std::string& text) {
    const KRXLSFont* font = format ? format->font() : nullptr;
    const KRXLSTextAttributes& a = font ? font->fontAttribute() : KRXLSFont::defaultAttribute();
    const platform::GraphicsFont& f = *a.font;
    const double width = platform::GraphicsContext::measureText(text, f).width;
    const double ascent = f.ascender(), height = f.ascender() - f.descender();

    const int h = format ? format->alignH() : 0, v = format ? format->alignV() : 2;
    double x = cell.x + (cell.width - width) / 2;
    if (h == 0 || h == 1 || h == 5) x = cell.x + 2;
    else if (h == 3) x = cell.x + cell.width - width - 2;
    double y = cell.y + (cell.height - height) / 2;
    if (v == 0) y = cell.y;
    else if (v == 2) y = cell.y + cell.height - height;

    const double maxX = std::min(platform::maxX(dirty), columns_.back().end);
    if (!(x < maxX && x + width > dirty.x)) return;
    context.saveGState();
    context.setFillColor(VQColorGraphics(a.color.value_or(VQColor::rgb(0, 0, 0))));
    // Upright in this flipped view: the text is drawn in a space whose y grows upwards.
    const double baseline = y + ascent;
    context.translateCTM(x, baseline);
    context.scaleCTM(1, -1);
    context.showText(text, f, {0, 0});
    const double thickness = std::max(1.0, f.underlineThickness());
    if (a.underline) context.fillRect({0, -thickness * 2, width, thickness});
    if (a.strikethrough) context.fillRect({0, f.xHeight() / 2 - thickness / 2, width, thickness});
    context.restoreGState();
}
