/*
 * Works out legend geometry without keeping any state between calls. The spacing comes first,
 * since the sample size and the frame size are both taken from it, and the frame size in turn lets
 * the corner be measured inwards from the right and upper edges of the plot.
 */
#include "app/Graphs/Commands/Legend/KRLegendFrameLayout.h"

#include <algorithm>
#include <cmath>

namespace KRLegendFrameLayout {

double onPixels(double v, double s) { return s > 0 ? std::round(v * s) / s : v; }

KRLegendSpacing spacing(double L, double C, double B) {
    KRLegendSpacing out;
    out.betweenLines = L;
    out.heightOfGraphic = 0.85 * L;
    // With L 20, C 14 and B 6 the graphic is 17 high and 4.5 stays below it, just over the floor
    // of 4; the last text line then sits 6 up, which is B again.
    out.belowLastGraphic = std::max(B + C / 2 - out.heightOfGraphic / 2, 0.2 * L);
    out.belowLastLine = out.heightOfGraphic / 2 + out.belowLastGraphic - C / 2;
    return out;
}

Size sizeOfIcon(const KRLegendSpacing& sp, int32_t legendSizeTag, double s) {
    const double L = sp.betweenLines;
    const double f = legendSizeTag == 2 ? 2 : 1;
    const double h = onPixels(L, s);
    const double w = std::max(5.0, onPixels(f * L, s));
    if (!std::isfinite(h) || !std::isfinite(w)) return {};
    return {w, h};
}

Size sizeOfFrame(const KRLegendSpacing& sp, std::optional<double> columnWidth, int64_t columns, int64_t rows,
                 int64_t titleLines, double s) {
    if (!columnWidth || !std::isfinite(*columnWidth)) return {};
    const double width = onPixels(std::max(4.0, *columnWidth) * static_cast<double>(columns), s);
    const double b = sp.belowLastGraphic;
    // The last row adds its graphic instead of a full line: 3 rows and 1 title line with L 20 and
    // b 4.5 give 60 + 4.5 + 17 + 4.5 = 86.
    const double height = sp.betweenLines * static_cast<double>(rows - 1 + titleLines) + b + sp.heightOfGraphic + b;
    return {width, height};
}

std::optional<_Point2D> cornerPlacement(const VQRect& G, int32_t corner, _Point2D o, Size f) {
    switch (corner) {
        case 1: return _Point2D{G.x + G.width - f.width - o.x, G.y + G.height - o.y - f.height};
        case 2: return _Point2D{G.x + o.x, G.y + G.height - o.y - f.height};
        case 3: return _Point2D{G.x + o.x, G.y + o.y};
        case 4: return _Point2D{G.x + G.width - f.width - o.x, G.y + o.y};
        default: return std::nullopt;
    }
}

}  // namespace KRLegendFrameLayout
