/*
 * Draws the source text in a fixed grid of glyphs and outlines the characters a cell was read
 * from. setText supplies the text with its line starts, which are counted in characters and must
 * ascend for the line search to work. outlineCharacters turns a character range into a rectangle
 * measured from the top, and drawOutline stores it and records the areas touched in marked_.
 * drawRect paints the text first and then the outline over it.
 */
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetTextView.h"

#include <algorithm>
#include <cstdint>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"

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
    // Both the old and the new rectangle are recorded, since moving the outline changes two areas.
    // An unchanged rectangle has already returned.
    if (had) marked_.push_back(outline_);
    if (rect.width > 0) outline_ = rect;
    else if (had) outline_ = {};
    else return;
    marked_.push_back(outline_);
}

void KRDocumentTableSheetTextView::outlineCharacters(int64_t start, int64_t length) {
    // Cleared first, so a range without a position leaves no outline behind from the previous
    // click.
    drawOutline({});
    scrollCharacterToVisible(start);
    platform::GraphicsRect r = rectForCharacterRange(start, length);
    // No height means that no position was found. A range of length 0 still has the line's height
    // and gets a box 6 wide from the margins.
    if (r.height <= 0) return;
    drawOutline({r.x - 3, r.y - 3, r.width + 6, r.height + 6});
}

void KRDocumentTableSheetTextView::drawText(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) const {
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::ControlBackground));
    context.fillRect(dirty);
    // A fixed-pitch face whose advance is the layout's glyph width.
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::named("Liberation Mono", kGlyphWidth / 0.6);
    if (!font || lineStarts_.empty()) return;
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::Text));
    const double top = bounds().height;
    for (size_t line = 0; line < lineStarts_.size() && double(line) * kLineHeight < top; ++line) {
        const double baseline = top - double(line + 1) * kLineHeight + 3.5;
        if (baseline + kLineHeight < dirty.y || baseline - kLineHeight > dirty.y + dirty.height) continue;
        // Starts and ends are in characters: the line's bytes are found by walking UTF-8.
        const int64_t from = lineStarts_[line];
        // The last line has no following start, so it runs to the end of the text.
        const int64_t to = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : INT64_MAX;
        std::string shown = characters(from, to);
        while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
        const size_t fits = size_t(bounds().width / kGlyphWidth) + 1;
        // A UTF-8 character takes at most four bytes, so this many bytes still hold at least as
        // many characters as fit across the view.
        if (shown.size() > fits * 4) shown.resize(fits * 4);
        context.showText(shown, *font, {0, baseline});
    }
}

// Walks from the beginning of the text at each call, so the cost grows with the position. In
// "aéb", the range 1 to 2 yields the two bytes of "é"; a start past the end yields an empty
// string.
std::string KRDocumentTableSheetTextView::characters(int64_t from, int64_t to) const {
    size_t byte = 0;
    int64_t character = 0;
    auto isContinuation = [this](size_t at) { return (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80; };
    auto next = [&] {
        ++byte;
        while (byte < text_.size() && isContinuation(byte)) ++byte;
        ++character;
    };
    while (byte < text_.size() && character < from) next();
    const size_t start = byte;
    while (byte < text_.size() && character < to) next();
    return text_.substr(start, byte - start);
}

void KRDocumentTableSheetTextView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    drawText(context, dirty);
    if (outline_.width <= 0) return;
    context.saveGState();
    // The text runs from the top: the view is drawn flipped.
    context.translateCTM(0, bounds().height);
    // The outline is stored with y from the top, so the flip applies to it alone; the text was
    // drawn before in unflipped coordinates and stays upright.
    context.scaleCTM(1, -1);
    context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::CellText));
    context.setLineWidth(2);
    context.beginPath();
    context.addRect(outline_);
    context.strokePath();
    context.restoreGState();
}
