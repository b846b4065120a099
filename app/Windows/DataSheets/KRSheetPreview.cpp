/*
 * Paints a plain, unscrolled table from the cells a data source supplies. setColumns() gives the
 * titles and widths to the view and the identifiers to the inner table, reload() asks for the rows
 * again, and drawRect() fetches the cells one by one while painting. The list background, clip and
 * frame are static helpers, so that other lists can share the look.
 */
#include "app/Windows/DataSheets/KRSheetPreview.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"

namespace {
constexpr double kFontSize = 11;
constexpr double kInset = 4;
}  // namespace

KRSheetPreview::KRSheetPreview(platform::TableViewDataSource& source) { table_.setDataSource(&source); }

// Unhooks the source, which the preview does not own, before table_ itself is destroyed.
KRSheetPreview::~KRSheetPreview() { table_.setDataSource(nullptr); }

// Both lists must keep the same order, as drawRect() uses one index for columns_ and the table.
// Nothing is redrawn until reload().
void KRSheetPreview::setColumns(std::vector<Column> columns) {
    columns_ = std::move(columns);
    std::vector<std::string> identifiers;
    for (const Column& c : columns_) identifiers.push_back(c.identifier);
    table_.setColumnIdentifiers(std::move(identifiers));
}

void KRSheetPreview::reload() {
    table_.reloadData();
    setNeedsDisplay();
}

void KRSheetPreview::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance, platform::InterfaceColor;
    const double w = width(), h = height();
    const platform::GraphicsColor grid = Appearance::color(InterfaceColor::GridLine);
    beginListFace(context, bounds());
    context.setFillColor(Appearance::color(InterfaceColor::HeaderBackground));
    context.fillRect({0, h - kRowHeight, w, kRowHeight});
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kFontSize);
    platform::GraphicsFont::Ptr bold = platform::GraphicsFont::named("Liberation Sans Bold", kFontSize);
    if (!bold) bold = font;
    const auto text = [&](const std::string& s, const platform::GraphicsFont::Ptr& f, double x, double top, double width,
                          const platform::GraphicsColor& color) {
        if (f) context.showTextInBox(s, *f, {x, top - kRowHeight, width, kRowHeight}, color, kInset);
    };
    // One row's height goes to the header: 288 / 17 gives 16, so 15 rows fit. A view lower than
    // the header would give -1, hence the floor of 0.
    const int64_t fits = std::max<int64_t>(0, int64_t(h / kRowHeight) - 1);
    const int64_t rows = std::min(table_.numberOfRows(), fits);
    double x = 0;
    // Columns that start beyond the right edge are skipped; one that starts inside and runs over
    // is cut by the clip.
    for (size_t c = 0; c < columns_.size() && x < w; ++c) {
        const Column& column = columns_[c];
        text(column.title, bold, x, h, column.width, Appearance::color(InterfaceColor::Text));
        for (int64_t r = 0; r < rows; ++r) {
            const platform::TableCell cell = table_.preparedCell(int(c), r);
            const platform::GraphicsColor color =
                cell.textColorWasSet ? Appearance::legible(cell.textColor) : Appearance::color(InterfaceColor::CellText);
            text(cell.text, c == 0 ? bold : font, x, h - kRowHeight * double(r + 1), column.width, color);
        }
        x += column.width;
        context.setFillColor(grid);
        context.fillRect({x - 1, 0, 1, h});
    }
    context.setFillColor(grid);
    // One line more than there are rows: r = 0 draws the line under the header.
    for (int64_t r = 0; r <= rows; ++r) context.fillRect({0, h - kRowHeight * double(r + 1), w, 1});
    endListFace(context, bounds());
}

// Saves the graphics state, so each call needs its endListFace(), or the clip would stay on for
// later drawing.
void KRSheetPreview::beginListFace(platform::GraphicsContext& context, const platform::GraphicsRect& bounds) {
    context.saveGState();
    context.beginPath();
    context.addRect(bounds);
    context.clip();
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::ControlBackground));
    context.fillRect(bounds);
}

void KRSheetPreview::endListFace(platform::GraphicsContext& context, const platform::GraphicsRect& bounds) {
    context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::Frame));
    context.setLineWidth(1);
    context.beginPath();
    // Moved in by half a unit, the 1-wide stroke lies wholly inside the bounds; on the edge
    // itself, the clip would cut off its outer half.
    context.addRect({bounds.x + 0.5, bounds.y + 0.5, bounds.width - 1, bounds.height - 1});
    context.strokePath();
    context.restoreGState();
}
