/*
 * Draws row stripes, upright text in a flipped view and single lines through the context it is
 * given.
 */
#include "app/DataTable/Spreadsheet/KRDataTablePainting.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/UI/Geometry.h"

namespace spreadsheet_paint {

void paintRowStripes(platform::GraphicsContext& context, const std::vector<platform::GraphicsRect>& parts,
                     double h) {
    const auto k = int32_t(std::size(kRowColors));
    for (const platform::GraphicsRect& part : parts) {
        // With h 20, a part from y 25 to 55 covers rows 1 and 2, painted from 25 to 40 and from 40
        // to 55.
        const auto r0 = int32_t(std::floor(part.y / h)), r1 = int32_t(std::floor((part.y + part.height) / h));
        for (int32_t r = r0; r <= r1; ++r) {
            const platform::GraphicsRect band = platform::intersectionRect({part.x, r * h, part.width, h}, part);
            // A part that ends exactly on a row edge also reaches the next row, whose band is then
            // empty.
            if (band.height == 0) continue;
            // The remainder of a negative row is negative in C++; adding k first keeps the index
            // within the colours.
            context.setFillColor(kRowColors[size_t(((r % k) + k) % k)]);
            context.fillRect(band);
        }
    }
}

void showTextFlipped(platform::GraphicsContext& context, const std::string& text, const platform::GraphicsFont& font,
                     platform::GraphicsPoint baseline) {
    context.saveGState();
    // Moving the origin to the baseline first makes the flip mirror the text about its own
    // baseline.
    context.translateCTM(baseline.x, baseline.y);
    context.scaleCTM(1, -1);
    context.showText(text, font, {0, 0});
    context.restoreGState();
}

void strokeLine(platform::GraphicsContext& context, double x0, double y0, double x1, double y1) {
    const platform::GraphicsPoint points[] = {{x0, y0}, {x1, y1}};
    context.strokeLineSegments(points, 2);
}

}  // namespace spreadsheet_paint
