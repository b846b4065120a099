/*
 * Paints the visible part of a table from answers asked of the data source at each draw; the view
 * itself keeps just the row and column counts and the cell sizes. shouldReloadData refreshes those
 * counts and sizes the frame. drawRect then finds the visible rectangle through the enclosing clip
 * view, turns it into row and column spans and passes both to the drawing steps. These paint over
 * one another, so their order matters. Titles are placed relative to the visible rectangle, cells
 * relative to the whole table.
 */
#include "app/Foundation/Utilities/DataMatrix/KRDataMatrixView.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/ScrollView.h"

namespace {
constexpr platform::GraphicsColor kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// Each caller saves the graphics state first and restores it afterwards, which is what ends the
// clip.
void clipTo(platform::GraphicsContext& c, const platform::GraphicsRect& r) {
    c.beginPath();
    c.addRect(r);
    c.clip();
}

// Uses the stroke colour and line width the caller set last.
void line(platform::GraphicsContext& c, platform::GraphicsPoint a, platform::GraphicsPoint b) {
    const platform::GraphicsPoint points[] = {a, b};
    c.strokeLineSegments(points, 2);
}

// Text at a baseline point of this flipped view: the text itself is drawn
// upright.
void showText(platform::GraphicsContext& c, const std::string& text, const platform::GraphicsFont& font,
              platform::GraphicsPoint baseline) {
    c.saveGState();
    // The origin moves to the baseline before the flip, so the text is mirrored about its own
    // baseline and not about the view's top edge.
    c.translateCTM(baseline.x, baseline.y);
    c.scaleCTM(1, -1);
    c.showText(text, font, {0, 0});
    c.restoreGState();
}

// The baseline that centres the font's line vertically in the cell.
double centredBaseline(const platform::GraphicsRect& cell, const platform::GraphicsTextExtent& extent) {
    // With a cell at y 30 and 15 high, ascent 10 and descent 3, the baseline is 30 + (15 + 10 - 3)
    // / 2 = 41: the text fills 31 to 44, one point free on either side.
    return cell.y + (cell.height + extent.ascent - extent.descent) / 2;
}

void centreText(platform::GraphicsContext& c, const std::string& text, const platform::GraphicsFont& font,
                const platform::GraphicsRect& cell) {
    const platform::GraphicsTextExtent extent = platform::GraphicsContext::measureText(text, font);
    showText(c, text, font, {cell.x + (cell.width - extent.width) / 2, centredBaseline(cell, extent)});
}
}  // namespace

void KRDataMatrixView::setDataSource(const KRDataMatrixDataSource* source) {
    dataSource_ = source;
    // Clearing the source reads nothing: counts and frame stay as they are until the next
    // shouldReloadData, which then asks the view itself.
    if (source) shouldReloadData();
}

void KRDataMatrixView::shouldReloadData() {
    const int32_t rows = source().howManyRows(*this);
    const int32_t columns = source().howManyColumns(*this);
    if (rows != numberOfRows_ || columns != numberOfColumns_) {
        numberOfRows_ = rows;
        numberOfColumns_ = columns;
        // The extra width and height are the title column and title row. With the default sizes, 4
        // columns and 3 rows give 4 * 80 + 60 = 380 by 3 * 15 + 15 = 60.
        setFrameSize(columns * theWidth_ + firstWidth_, rows * theHeight_ + theHeight_);
    }
    // Needed even with unchanged counts, since titles and entries may differ and are not cached
    // here.
    setNeedsDisplay();
}

platform::GraphicsRect KRDataMatrixView::documentVisibleRect() const {
    for (const platform::View* v = superview(); v; v = v->superview())
        if (const auto* clip = dynamic_cast<const platform::ClipView*>(v))
            return convertRectFromView(clip->bounds(), clip);
    return {};
}

// The title column hides the first firstWidth_ points in sight, so dividing v.x without
// subtracting that width gives the right first column. With v.x = 100 it is column 1 (140 to 220),
// as column 0 ends at 140, under the titles that reach 160. The end may lie one column too far
// right, which the clip cuts off.
KRDataMatrixView::Span KRDataMatrixView::visibleColumns(const platform::GraphicsRect& v) const {
    return {std::max(0, static_cast<int32_t>(std::floor(v.x / theWidth_))),
            std::min(numberOfColumns_, static_cast<int32_t>(std::ceil((v.x + v.width) / theWidth_)))};
}

// Same reasoning as for columns, with the title row's height: at v.y = 40 the first row is 2 (45
// to 60), because row 1 ends at 45 under a title row reaching 55.
KRDataMatrixView::Span KRDataMatrixView::visibleRows(const platform::GraphicsRect& v) const {
    return {std::max(0, static_cast<int32_t>(std::floor(v.y / theHeight_))),
            std::min(numberOfRows_, static_cast<int32_t>(std::ceil((v.y + v.height) / theHeight_)))};
}

void KRDataMatrixView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    // The dirty rectangle goes to the base class alone; the code below repaints everything in
    // sight.
    View::drawRect(context, dirty);
    if (numberOfRows_ <= 0) return;
    const platform::GraphicsRect v = documentVisibleRect();
    if (platform::isEmptyRect(v)) return;
    const Span columns = visibleColumns(v), rows = visibleRows(v);
    context.saveGState();
    clipTo(context, v);
    context.setFillColor(kWhite);
    context.fillRect(v);
    context.setFillColor(kHeaderColor);
    context.fillRect({v.x, v.y, firstWidth_, v.height});
    context.fillRect({v.x + firstWidth_, v.y, v.width, theHeight_});
    drawTitles(context, v, rows, columns);
    drawGrid(context, v, rows, columns);
    drawData(context, v, rows, columns);
    // Comes last because the opaque row fills of drawData would cover these lines.
    drawStrongLines(context, rows, columns);
    context.restoreGState();
}

void KRDataMatrixView::drawTitles(platform::GraphicsContext& context, const platform::GraphicsRect& v, Span rows,
                                  Span columns) const {
    const platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kTextSize);
    if (!font) return;
    // Set before the first save, so the restore between the two passes leaves the text black for
    // the row titles too.
    context.setFillColor(kBlack);
    context.saveGState();
    clipTo(context, {v.x, v.y, v.width, theHeight_});
    for (int32_t c = columns.first; c < columns.last; ++c)
        if (auto title = source().titleForMatrixColumn(*this, c)) {
            // The position in single precision, as the cells are laid out.
            const double x = static_cast<float>(c * theWidth_ + firstWidth_) - 0.5;
            // The y of the visible rectangle keeps the title at the top while x moves with the
            // table; row titles below do the reverse.
            centreText(context, *title, *font, {x, v.y, theWidth_, theHeight_});
        }
    context.restoreGState();
    context.saveGState();
    // Starts below the title row, so the title of a row partly scrolled away cannot run into it.
    clipTo(context, {v.x, v.y + theHeight_, firstWidth_, v.height - theHeight_});
    for (int32_t r = rows.first; r < rows.last; ++r)
        if (auto title = source().titleForMatrixRow(*this, r)) {
            const double y = static_cast<float>(r * theHeight_ + theHeight_) - 0.5;
            centreText(context, *title, *font, {v.x, y, firstWidth_, theHeight_});
        }
    context.restoreGState();
}

void KRDataMatrixView::drawGrid(platform::GraphicsContext& context, const platform::GraphicsRect& v, Span rows,
                                Span columns) const {
    context.setStrokeColor(kGridColor);
    context.setLineWidth(1);
    // Lines stop where the table ends if it is smaller than the visible part: 3 rows end at (3 +
    // 1) * 15 = 60.
    const double bottom = std::min(platform::maxY(v), (numberOfRows_ + 1) * theHeight_);
    // A line of a row or column scrolled under the title row or column
    // would cross the titles that stay in sight there: it is left out.
    for (int32_t c = columns.first; c < columns.last; ++c) {
        const double x = c * theWidth_ + firstWidth_;
        // With v.x = 100 the line of column 1 at 140 is skipped, being left of 160, and that of
        // column 2 at 220 is drawn.
        if (x >= v.x + firstWidth_) line(context, {x, v.y}, {x, bottom});
    }
    const double right = std::min(platform::maxX(v), numberOfColumns_ * theWidth_ + firstWidth_);
    for (int32_t r = rows.first; r < rows.last; ++r) {
        const double y = (r + 1) * theHeight_;
        if (y >= v.y + theHeight_) line(context, {v.x, y}, {right, y});
    }
}

void KRDataMatrixView::drawData(platform::GraphicsContext& context, const platform::GraphicsRect& v, Span rows,
                                Span columns) const {
    context.saveGState();
    clipTo(context, {v.x + firstWidth_, v.y + theHeight_, v.width - firstWidth_, v.height - theHeight_});
    const platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kTextSize);
    for (int32_t r = rows.first; r < rows.last; ++r) {
        const double top = (r + 1) * theHeight_;
        // Row 0 takes the second, darker colour, row 1 the first.
        context.setFillColor(kRowColors[(r + 1) % 2]);
        context.fillRect({v.x + firstWidth_, top, v.width - firstWidth_, theHeight_});
        // Without a font the row backgrounds are still painted and just the entries are left out.
        for (int32_t c = columns.first; c < columns.last && font; ++c) {
            auto entry = source().entryForMatrixRowColumn(*this, r, c);
            if (!entry) continue;
            const platform::GraphicsRect cell{firstWidth_ + c * theWidth_, top, theWidth_, theHeight_};
            const platform::GraphicsTextExtent extent = platform::GraphicsContext::measureText(*entry, *font);
            context.saveGState();
            // An entry wider than its cell is cut at the cell's edge instead of running into the
            // next column.
            clipTo(context, cell);
            context.setFillColor(kBlack);
            showText(context, *entry, *font, {cell.x + 4, centredBaseline(cell, extent)});
            context.restoreGState();
        }
    }
    context.restoreGState();
}

void KRDataMatrixView::drawStrongLines(platform::GraphicsContext& context, Span rows, Span columns) const {
    context.setStrokeColor(kBlack);
    context.setLineWidth(2);
    if (source().lineAboveLastRow(*this)) {
        // The top of the last row, as the title row shifts all rows down by one height: with 3
        // rows, 45, and the last row covers 45 to 60.
        const double y = numberOfRows_ * theHeight_;
        line(context, {0, y}, {columns.last * theWidth_ + firstWidth_, y});
    }
    if (source().lineLeftOfLastColumn(*this)) {
        // The left edge of the last column: with 4 columns, 3 * 80 + 60 = 300.
        const double x = (numberOfColumns_ - 1) * theWidth_ + firstWidth_;
        line(context, {x, 0}, {x, (rows.last + 1) * theHeight_});
    }
}
