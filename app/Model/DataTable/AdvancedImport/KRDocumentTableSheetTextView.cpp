#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetTextView.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"

void KRDocumentTableSheetTextView::setText(std::string text, std::vector<int64_t> lineStarts) {
    text_ = std::move(text);
    lineStarts_ = std::move(lineStarts);
    // The next parse replaces what was outlined.
    drawOutline({});
}

platform::GraphicsRect KRDocumentTableSheetTextView::rectForCharacterRange(int64_t start, int64_t length) const {
    if (start < 0 || lineStarts_.empty() || start < lineStarts_.front()) return {};
    const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), start) - lineStarts_.begin() - 1;
    const double column = double(start - lineStarts_[size_t(line)]);
    return {column * kGlyphWidth, double(line) * kLineHeight, double(std::max<int64_t>(length, 0)) * kGlyphWidth,
            kLineHeight};
}

void KRDocumentTableSheetTextView::drawOutline(const platform::GraphicsRect& rect) {
    if (rect == outline_) return;
    const bool had = outline_.width > 0;
    if (had) marked_.push_back(outline_);
    if (rect.width > 0) outline_ = rect;
    else if (had) outline_ = {};
    else return;
    marked_.push_back(outline_);
}

void KRDocumentTableSheetTextView::outlineCharacters(int64_t start, int64_t length) {
    drawOutline({});
    scrollCharacterToVisible(start);
    platform::GraphicsRect r = rectForCharacterRange(start, length);
    if (r.height <= 0) return;
    drawOutline({r.x - 3, r.y - 3, r.width + 6, r.height + 6});
}

void KRDocumentTableSheetTextView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (outline_.width <= 0) return;
    context.saveGState();
    // The text runs from the top: the view is drawn flipped.
    context.translateCTM(0, bounds().height);
    context.scaleCTM(1, -1);
    context.setStrokeColor({0, 0, 0, 1});
    context.setLineWidth(2);
    context.beginPath();
    context.addRect(outline_);
    context.strokePath();
    context.restoreGState();
}
