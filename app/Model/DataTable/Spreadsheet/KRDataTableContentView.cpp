// The cell view's geometry and painting.
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"

#include <algorithm>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRCellAlignment.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTablePainting.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using platform::GraphicsRect;

using platform::Appearance;
using platform::InterfaceColor;
using spreadsheet_paint::strokeLine;
// The frame of the cells a drag would drop onto.
const platform::GraphicsColor kBlue{0, 0, 1, 1};

// Works out where rows, columns and cells lie and paints the grid. drawRect hands the parts to be
// redrawn to drawRectWithParts, which finds the visible columns once and paints in layers from the
// row stripes up to the cursor and the drop frame. Rows lie at their index times the row height,
// while column edges come from the controller unscaled and are multiplied by the font scale. The
// painting reads the editing, reading and dragging members that the event code sets. Without a
// controller the geometry is empty and drawRectWithParts paints nothing.
GraphicsRect inset(const GraphicsRect& r, double d) { return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d}; }

// The corners are added in order from the top left, each arc beginning on the side where the one
// before it ended, so the straight sides come from joining them. Closing the path draws the left
// side.
void strokeRoundedRect(platform::GraphicsContext& context, const GraphicsRect& r, double radius) {
    const double pi = 3.14159265358979323846;
    context.beginPath();
    context.addArc(r.x + radius, r.y + radius, radius, pi, 1.5 * pi, false);
    context.addArc(maxX(r) - radius, r.y + radius, radius, 1.5 * pi, 2 * pi, false);
    context.addArc(maxX(r) - radius, maxY(r) - radius, radius, 0, 0.5 * pi, false);
    context.addArc(r.x + radius, maxY(r) - radius, radius, 0.5 * pi, pi, false);
    context.closePath();
    context.strokePath();
}
}  // namespace

KRDataTableContentView::~KRDataTableContentView() { disconnect(); }

KRColumnLink* KRDataTableContentView::columnOfDrag() const { return controller_ ? controller_->columnOfDragSelection() : nullptr; }

// Cuts the view loose from its controller. controller_ is cleared first, so that nothing set off
// by removing the editor can reach it. An open edit is dropped and its text is not stored. It may
// be called more than once, and the destructor calls it again.
void KRDataTableContentView::disconnect() {
    controller_ = nullptr;
    if (!editingField_) return;
    editingField_->setTarget(nullptr);
    editingField_->setDelegate(nullptr);
    removeEditor();
}

// ---- geometry ---------------------------------------------------------------------------

GraphicsRect KRDataTableContentView::rectForRow(int64_t row) const {
    if (!controller_) return {};
    const double h = controller_->rowHeight();
    return {0, double(row) * h, width(), h};
}

GraphicsRect KRDataTableContentView::rectOfColumn(int64_t column) const {
    if (!controller_) {
        VQMessageCenter::seriousErrorMessage("rectOfColumn: Called with nil controller");
        return {};
    }
    return controller_->columnRect(column, 0, height());
}

// The column gives x and width, the row gives y and height. The row is not checked against the
// table, so callers that must stay within it check for themselves.
GraphicsRect KRDataTableContentView::frameOfCellAtColumnRow(int64_t column, int64_t row) const {
    if (!controller_) {
        VQMessageCenter::seriousErrorMessage("frameOfCellAtColumn:row: Called with nil controller");
        return {};
    }
    const double h = controller_->rowHeight();
    return controller_->columnRect(column, double(row) * h, h);
}

// Finds the columns between two x positions: first is included, end is not, and more tells that
// further columns follow end. With left edges at 0, 80, 160 and 240, scale 1, first at 1 and maxX
// 170, column 2 starts at 160 and belongs, column 3 starts at 240 and stops the search, so end is
// 3 and more is true.
KRDataTableContentView::ColumnSpan KRDataTableContentView::visibleColumnRange(double minX, double maxX) const {
    const int64_t n = controller_ ? controller_->numberOfColumns() : 0;
    ColumnSpan span;
    // With no columns the span stays as it was constructed and the controller is not searched.
    if (n == 0) return span;
    span.first = n < 2 ? 0 : controller_->columnByBisection(minX);
    // The first visible column is also the last one, so there is nothing to search and more is
    // left alone.
    if (span.first + 1 >= n) {
        span.end = span.first + 1;
        return span;
    }
    const double s = controller_->fontScale();
    span.end = n;
    for (int64_t e = span.first + 1; e < n; ++e)
        if (controller_->left(e) * s >= maxX) {
            span.end = e;
            span.more = true;
            break;
        }
    return span;
}

// ---- painting -----------------------------------------------------------------------------

void KRDataTableContentView::drawRect(platform::GraphicsContext& context, const GraphicsRect& dirty) {
    // Drawn within a hierarchy, the stripes go into each rectangle being redrawn.
    const std::vector<GraphicsRect>& parts = getRectsBeingDrawn();
    // With no list of parts, as when drawing outside a hierarchy, the dirty rectangle is the
    // single part.
    drawRectWithParts(context, dirty, parts.empty() ? std::vector<GraphicsRect>{dirty} : parts);
}

void KRDataTableContentView::drawRectWithParts(platform::GraphicsContext& context, const GraphicsRect& dirty,
                                               const std::vector<GraphicsRect>& parts) {
    if (!controller_ || !controller_->hasBeenSetUp()) return;
    // Limited to the view itself, so the layers below need no check of their own against painting
    // outside it.
    const GraphicsRect clip = platform::intersectionRect(dirty, bounds());
    if (platform::isEmptyRect(clip)) return;
    const ColumnSpan span = visibleColumnRange(clip.x, maxX(clip));
    // Each layer sets its own colours and line widths; the saved state keeps them from reaching
    // the caller. The early returns come before this line, so saving and restoring stay paired.
    context.saveGState();
    // The order of the calls is the order of the layers. Stripes and bands must come before the
    // selection, or they would hide it, and the text comes after all fills. The cursor comes after
    // the text so that its frame stays visible.
    spreadsheet_paint::paintRowStripes(context, parts.empty() ? std::vector<GraphicsRect>{clip} : parts,
                                       controller_->rowHeight());
    drawBands(context, clip);
    drawSelection(context, clip, span);
    drawGroupLines(context, clip, span);
    drawInsertionLines(context, clip);
    drawReadFrame(context, clip);
    drawTextContent(context, clip, std::nullopt);
    drawCursor(context, clip);
    if (draggingOntoFrame_ && currentDraggingRect_.width != 0) {
        context.setStrokeColor(Appearance::legible(kBlue));
        context.setLineWidth(3);
        context.beginPath();
        // The stroke is 3 wide and this path lies 1 point inside, which keeps it within the strips
        // that refreshDragRectangle redraws.
        context.addRect(inset(currentDraggingRect_, 1));
        context.strokePath();
    }
    context.restoreGState();
}

void KRDataTableContentView::drawBands(platform::GraphicsContext& context, const GraphicsRect& clip) const {
    for (const KRBackgroundRecord& record : controller_->backgroundInfo()) {
        // A record without a colour, or with a fully transparent one, would change nothing and is
        // passed over.
        if (!record.color || record.color->alpha == 0) continue;
        context.setFillColor(*record.color);
        for (int64_t c : record.indices) {
            const GraphicsRect r = rectOfColumn(c);
            if (platform::rectsIntersect(r, clip)) context.fillRect(r);
        }
    }
}

void KRDataTableContentView::drawSelection(platform::GraphicsContext& context, const GraphicsRect& clip,
                                           const ColumnSpan& span) const {
    const auto& columns = controller_->selectedColumns();
    const auto& rows = controller_->selectedRows();
    if (columns.empty() && rows.empty()) return;
    controller_->setHighlightColorInContext(context);
    // The set is sorted, so the walk starts at the first visible column and stops at the end of
    // the span, however many columns are selected.
    for (auto it = columns.lower_bound(span.first); it != columns.end() && *it < span.end; ++it) {
        GraphicsRect r = rectOfColumn(*it);
        // Leaves a point free at the right, so that neighbouring selected columns stay apart. The
        // rows below do the same at their lower edge.
        r.width -= 1;
        r = platform::intersectionRect(r, clip);
        if (r.height != 0) context.fillRect(r);
    }
    const double h = controller_->rowHeight();
    // The first and last row the clip touches, both included: with rows of 20 and a clip from 45
    // to 90 these are rows 2 and 4.
    const auto r0 = int32_t(std::floor(clip.y / h)), r1 = int32_t(std::floor(maxY(clip) / h));
    for (auto it = rows.lower_bound(r0); it != rows.end() && *it <= r1; ++it) {
        GraphicsRect r = rectForRow(*it);
        r.height -= 1;
        r = platform::intersectionRect(r, clip);
        if (r.height != 0) context.fillRect(r);
    }
}

void KRDataTableContentView::drawGroupLines(platform::GraphicsContext& context, const GraphicsRect& clip,
                                            const ColumnSpan& span) const {
    const auto& lines = controller_->drawLinesAfter();
    if (!lines || lines->empty()) return;
    const double s = controller_->fontScale();
    const int64_t n = controller_->numberOfColumns();
    context.setStrokeColor(Appearance::color(InterfaceColor::CellText));
    // The line thins with a small scale but does not grow with a large one: 1.5 at scale 0.5, and
    // 3 at scale 2.
    context.setLineWidth(s < 1 ? 3 * s : 3);
    auto line = [&](double x) {
        // The line is up to 3 wide and centred half a point left of x, so it covers x - 2 to x +
        // 1. A line just outside the clip can still reach into it, hence the margin of 2.
        if (x >= clip.x - 2 && x <= maxX(clip) + 2) strokeLine(context, x - 0.5, clip.y, x - 0.5, maxY(clip));
    };
    // An index stands for the line at that column's left edge. The first column past the span is
    // included when there is one, because its line reaches back into the visible part.
    const int64_t stop = span.end + (span.more ? 1 : 0);
    // Index 0 has no column before it, so the walk starts at 1 at the earliest.
    for (auto it = lines->lower_bound(std::max<int64_t>(1, span.first)); it != lines->end() && *it < stop; ++it)
        if (*it < n) line(controller_->left(*it) * s);
    // Index n stands for the line after the last column. There is no column n to take a left edge
    // from, so the last column's right edge is used.
    if (stop >= n && n > 0 && lines->count(n)) line(controller_->right(n - 1) * s);
}

void KRDataTableContentView::drawInsertionLines(platform::GraphicsContext& context, const GraphicsRect& clip) const {
    const double y = controller_->rowLine();
    // A negative position means that no insertion line is wanted; 0 is a real place, above the
    // first row. The column line below follows the same rule.
    if (y >= 0 && y >= clip.y && y <= maxY(clip)) {
        controller_->setDraggingLineInContext(context);
        context.setLineWidth(2);
        strokeLine(context, clip.x, y, maxX(clip), y);
    }
    const double x = controller_->columnLine();
    if (x >= 0 && x >= clip.x && x <= maxX(clip)) {
        controller_->setDraggingLineInContext(context);
        context.setLineWidth(3);
        strokeLine(context, x, 0, x, height());
    }
}

void KRDataTableContentView::drawReadFrame(platform::GraphicsContext& context, const GraphicsRect& clip) {
    if (readRow_ == kNotFound && readColumn_ == kNotFound) return;
    // A negative inset enlarges the cell by 3 points on each side, so the frame stands clear of
    // the text.
    const GraphicsRect f = inset(frameOfCellAtColumnRow(readColumn_, readRow_), -3);
    if (!(f.x < maxX(clip) && maxX(f) > clip.x && f.y < maxY(clip) && maxY(f) > clip.y)) return;
    context.setStrokeColor(Appearance::color(InterfaceColor::ErrorText));
    context.setLineWidth(3);
    strokeRoundedRect(context, f, 4);
}

// Draws the cells' text that falls in rect. rows limits it to certain display rows, and nullopt
// means no such limit. Visible columns are walked left to right, each from its first visible row
// down.
void KRDataTableContentView::drawTextContent(platform::GraphicsContext& context, const GraphicsRect& rect,
                                             const std::optional<std::set<int64_t>>& rows) {
    if (!controller_) {
        VQMessageCenter::seriousErrorMessage("drawTextContent:rows: Called with nil controller");
        return;
    }
    const double h = controller_->rowHeight(), s = controller_->fontScale(), base = controller_->baseLine();
    const int64_t r0 = std::max<int64_t>(0, int32_t(std::floor(rect.y / h)));
    // One past the last row touched, so the loop below can stop before it.
    int64_t limit = int64_t(int32_t(std::floor((rect.y + rect.height) / h))) + 1;
    const std::optional<std::vector<int64_t>> map = controller_->rowMap();
    // With a row map the display has only as many rows as the map has entries. Without this limit
    // the lookup below would read past its end.
    if (map && int64_t(map->size()) < limit) limit = int64_t(map->size());
    const KRCellTextAttributes plain = controller_->fontAttribute(), red = controller_->fontAttributeRed();
    const KRCellTextAttributes bold = controller_->fontAttributeBold(), redBold = controller_->fontAttributeRedBold();
    const int64_t n = controller_->numberOfColumns();
    // Gathered by font and colour, each set drawn as one run.
    spreadsheet_paint::TextRuns runs;
    for (int64_t c = visibleColumnRange(rect.x, maxX(rect)).first; c < n; ++c) {
        const double left = controller_->left(c) * s, right = controller_->right(c) * s;
        // Columns run from left to right, so once one starts beyond the rectangle the later ones
        // do too.
        if (left > maxX(rect)) break;
        if (right < rect.x) continue;
        AmbrelColumn* column = controller_->underlyingColumnFor(c);
        if (!column) continue;
        const bool modifiable = column->canBeModified();
        auto* aligned = dynamic_cast<KRCellAlignment*>(column);
        for (int64_t r = r0; r < limit; ++r) {
            // The editor lies over this cell, and the stored text would show around it.
            if (r == editingRow_ && c == editingColumn_) continue;
            if (rows && !rows->count(r)) continue;
            // The map turns the display row into the data row. The column is asked by data row,
            // while the position on screen comes from r.
            const int64_t dataRow = map ? (*map)[size_t(r)] : r;
            const std::optional<std::string> text = column->stringVersionForRow(dataRow);
            if (!text || text->empty()) continue;
            const bool isRed = column->redColorForRowIndex(dataRow);
            // Colour and weight are chosen apart: red depends on the cell, bold marks a column
            // that cannot be typed in.
            const KRCellTextAttributes& a = modifiable ? (isRed ? red : plain) : (isRed ? redBold : bold);
            // A column with its own alignment rules may also name a font for the cell. It is
            // offered the plain font, and when it gives none the font of the chosen style is used.
            platform::GraphicsFont::Ptr font = aligned ? aligned->cellFont(dataRow, plain.font) : nullptr;
            if (!font) font = a.font;
            if (!font) continue;
            // A text wider than its column is cut to it, its end marked:
            // it never runs over the next column's cells.
            const std::string shown = spreadsheet_paint::fittedText(*text, *font, right - left - 6);
            double x = left + 3;
            if (aligned && aligned->cellAlignsRight(dataRow))
                x = std::max(x, right - 3 - spreadsheet_paint::textWidth(shown, *font));
            // The baseline is measured up from the row's lower edge: with rows of 20 and a base of
            // 5, row 2 has its text at y 55.
            runs.add(font, a.color, shown, {x, double(r + 1) * h - base});
        }
    }
    // Nothing has been drawn up to here; the loops only collected the runs.
    runs.draw(context);
}
