#include "app/Windows/DataSheets/KRSheetPreview.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"

namespace {
constexpr double kFontSize = 11;
constexpr double kInset = 4;
constexpr platform::GraphicsColor kGrid{0.8, 0.8, 0.8, 1};
constexpr platform::GraphicsColor kHeader{0.88, 0.88, 0.88, 1};
}  // namespace

KRSheetPreview::KRSheetPreview(platform::TableViewDataSource& source) { table_.setDataSource(&source); }

KRSheetPreview::~KRSheetPreview() { table_.setDataSource(nullptr); }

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
    const double w = width(), h = height();
    context.saveGState();
    context.beginPath();
    context.addRect(bounds());
    context.clip();
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(bounds());
    context.setFillColor(kHeader);
    context.fillRect({0, h - kRowHeight, w, kRowHeight});
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kFontSize);
    platform::GraphicsFont::Ptr bold = platform::GraphicsFont::named("Liberation Sans Bold", kFontSize);
    if (!bold) bold = font;
    const auto text = [&](const std::string& s, const platform::GraphicsFont::Ptr& f, double x, double top, double width,
                          const platform::GraphicsColor& color) {
        if (!f || s.empty()) return;
        context.saveGState();
        context.beginPath();
        context.addRect({x, top - kRowHeight, width, kRowHeight});
        context.clip();
        context.setFillColor(color);
        context.showText(s, *f, {x + kInset, top - kRowHeight + (kRowHeight - 0.7 * kFontSize) / 2});
        context.restoreGState();
    };
    const int64_t fits = std::max<int64_t>(0, int64_t(h / kRowHeight) - 1);
    const int64_t rows = std::min(table_.numberOfRows(), fits);
    double x = 0;
    for (size_t c = 0; c < columns_.size() && x < w; ++c) {
        const Column& column = columns_[c];
        text(column.title, bold, x, h, column.width, {0.1, 0.1, 0.1, 1});
        for (int64_t r = 0; r < rows; ++r) {
            const platform::TableCell cell = table_.preparedCell(int(c), r);
            const platform::GraphicsColor color = cell.textColorWasSet ? cell.textColor : platform::GraphicsColor{0, 0, 0, 1};
            text(cell.text, c == 0 ? bold : font, x, h - kRowHeight * double(r + 1), column.width, color);
        }
        x += column.width;
        context.setFillColor(kGrid);
        context.fillRect({x - 1, 0, 1, h});
    }
    context.setFillColor(kGrid);
    for (int64_t r = 0; r <= rows; ++r) context.fillRect({0, h - kRowHeight * double(r + 1), w, 1});
    context.setStrokeColor({0.55, 0.55, 0.55, 1});
    context.setLineWidth(1);
    context.beginPath();
    context.addRect({0.5, 0.5, w - 1, h - 1});
    context.strokePath();
    context.restoreGState();
}
