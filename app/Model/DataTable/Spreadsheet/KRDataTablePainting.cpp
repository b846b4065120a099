/*
 * Paints stripes, lines and upright text for flipped views, and measures or shortens text to fit.
 * Text is drawn under a local flip that is undone afterwards, so the caller's coordinates stay as
 * they were. TextRuns gathers texts in add and paints them in draw, which leaves the gathered
 * texts in place.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTablePainting.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/UI/Appearance.h"
#include "platform/UI/Geometry.h"

namespace spreadsheet_paint {

void paintRowStripes(platform::GraphicsContext& context, const std::vector<platform::GraphicsRect>& parts,
                     double h) {
    using platform::Appearance, platform::InterfaceColor;
    // The appearance's alternating row backgrounds.
    const platform::GraphicsColor stripes[] = {Appearance::color(InterfaceColor::ControlBackground),
                                               Appearance::color(InterfaceColor::AlternateRow)};
    const auto k = int32_t(std::size(stripes));
    for (const platform::GraphicsRect& part : parts) {
        // The row height must be above zero. With h 20, a part from y 30 to 60 gives rows 1 to 3;
        // row 3 merely touches the part's edge, and the zero height test below skips it.
        const auto r0 = int32_t(std::floor(part.y / h)), r1 = int32_t(std::floor((part.y + part.height) / h));
        for (int32_t r = r0; r <= r1; ++r) {
            const platform::GraphicsRect band = platform::intersectionRect({part.x, r * h, part.width, h}, part);
            if (band.height == 0) continue;
            // The remainder keeps the sign of r, so k is added to keep the index in range: row -1
            // with two stripes gives -1, then 1.
            context.setFillColor(stripes[size_t(((r % k) + k) % k)]);
            context.fillRect(band);
        }
    }
}

void showTextFlipped(platform::GraphicsContext& context, const std::string& text, const platform::GraphicsFont& font,
                     platform::GraphicsPoint baseline) {
    context.saveGState();
    // Moving the origin to the baseline before flipping lets the text turn about its own baseline
    // and be drawn at zero.
    context.translateCTM(baseline.x, baseline.y);
    context.scaleCTM(1, -1);
    context.showText(text, font, {0, 0});
    context.restoreGState();
}

void TextRuns::add(const platform::GraphicsFont::Ptr& font, const platform::GraphicsColor& color,
                   const std::string& text, platform::GraphicsPoint baseline) {
    if (!font || text.empty()) return;
    Run* run = nullptr;
    for (Run& r : runs_)
        if (r.font == font && r.color == color) run = &r;
    // The pointer is good until runs_ next grows, so it is not kept beyond this call.
    if (!run) run = &runs_.emplace_back(Run{font, color, {}, {}});
    // Drawn under a local flip, which turns the y.
    run->items.push_back({run->bytes.size(), text.size(), {baseline.x, -baseline.y}});
    // Appended after the item has taken the old length as its offset: "ab" and then "cde" give
    // offsets 0 and 2.
    run->bytes += text;
}

void TextRuns::draw(platform::GraphicsContext& context) const {
    if (runs_.empty()) return;
    context.saveGState();
    // One flip about y = 0 serves all runs; a baseline at 30, stored as -30, lands at 30 again.
    context.scaleCTM(1, -1);
    for (const Run& run : runs_) {
        context.setFillColor(run.color);
        context.showTextRun(run.bytes, run.items, *run.font);
    }
    context.restoreGState();
}

double textWidth(const std::string& text, const platform::GraphicsFont& font) {
    const auto advance = platform::GraphicsContext::plainTextAdvance(text, font);
    return advance ? *advance : platform::GraphicsContext::measureText(text, font).width;
}

std::string fittedText(const std::string& text, const platform::GraphicsFont& font, double room) {
    if (textWidth(text, font) <= room) return text;
    static const std::string ellipsis = "\u2026";
    // The places where a character starts (never inside a UTF-8 sequence).
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    // The whole text is already known to be too wide, so hi starts there unmeasured. For "abcd"
    // the search tries "ab" first, then "a" or "abc". Zero characters are taken to fit, which is
    // why the ellipsis may come back alone even where it is wider than the room.
    size_t lo = 0, hi = starts.size();  // lo characters fit; hi do not
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (textWidth(text.substr(0, starts[mid]) + ellipsis, font) <= room) lo = mid;
        else hi = mid;
    }
    return text.substr(0, lo < starts.size() ? starts[lo] : text.size()) + ellipsis;
}

void strokeLine(platform::GraphicsContext& context, double x0, double y0, double x1, double y1) {
    const platform::GraphicsPoint points[] = {{x0, y0}, {x1, y1}};
    context.strokeLineSegments(points, 2);
}

}  // namespace spreadsheet_paint
