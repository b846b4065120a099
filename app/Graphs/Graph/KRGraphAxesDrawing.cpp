/*
 * Places the titles, numbers and tick marks of the axes from the layout lists and hands the
 * drawing itself to the painter. Each axis gets its own group in the layer, y axes before x axes,
 * with index 0 as the main axis. Stacking changes most decisions: where titles go, whether ticks
 * are shared, whether neighbours share end labels and whether ticks are mirrored. The methods are
 * const and keep no state between axes, so each axis looks up its neighbours afresh.
 */
#include "app/Graphs/Graph/KRGraphAxesDrawing.h"

#include <cmath>

#include "app/Graphs/Graph/KRLayoutLists.h"

const KRAxisSwitches& KRGraphAxesDrawing::x(long i) const {
    // The static default gives an index outside the range a valid reference to return.
    static const KRAxisSwitches none;
    return i >= 0 && i <= nX() ? s_.xAxes[static_cast<size_t>(i)] : none;
}

const KRAxisSwitches& KRGraphAxesDrawing::y(long j) const {
    static const KRAxisSwitches none;
    return j >= 0 && j <= nY() ? s_.yAxes[static_cast<size_t>(j)] : none;
}

double KRGraphAxesDrawing::pixelRounded(double v) const {
    // A scale of 0 would divide by zero below. At scale 2 a value of 3.3 becomes round(6.6) / 2 =
    // 3.5, a whole pixel.
    if (s_.resolutionIndependent || s_.scale == 0) return v;
    return std::round(v * s_.scale) / s_.scale;
}

double KRGraphAxesDrawing::yTitlePosition(long j) const {
    double line = KRLayoutEntry(s_.xLocationsForGrid, j, "xLocationsForGrid");
    // The main title lies left of its line. An unstacked split axis uses its own space on the
    // right, while stacked axes use the shared maximum for their side, so titles on one line
    // align.
    if (j == 0) return line - s_.tickMarkAndNumberSpaceLeft;
    if (!s_.stackY) return line + KRLayoutEntry(s_.spaceOnRightOfY, j, "tickAndNumberSpaceOnRight");
    return y(j).onRight ? line + s_.maximumTickNumberSpaceOnRight : line - s_.tickMarkAndNumberSpaceLeft;
}

double KRGraphAxesDrawing::xTitlePosition(long i) const {
    double line = KRLayoutEntry(s_.yLocationsForGrid, i, "yLocationsForGrid");
    // Stacked x axes all keep their titles below the line; only unstacked split axes go above it.
    if (i == 0 || s_.stackX) return line - s_.tickMarkAndNumberSpaceBelow;
    double t = pixelRounded(KRLayoutEntry(s_.spaceAboveX, i, "tickAndNumberSpaceAboveAxis"));
    double u = pixelRounded(KRLayoutEntry(s_.titleSpaceAboveX, i, "titleSpaceAbove"));
    // A split axis with a title but no numbers keeps its title off the line.
    if (t == 0 && u != 0) t = 0.4 * s_.numberFontSize;
    return line + t;
}

// Stacked axes share their tick marks: as soon as one axis of the direction
// draws them, every axis asks for numbers with ticks.
bool KRGraphAxesDrawing::yDrawTicks(long j) const {
    // An unstacked split axis answers for itself. In a stack with ticks off, on, off the answer is
    // true for all three, but this only informs the numbers: the marks are still drawn per axis.
    if (!s_.stackY && j != 0) return y(j).drawsTickMarks;
    bool every = y(0).drawsTickMarks;
    if (s_.stackY)
        for (long k = 1; k <= nY(); ++k) every = every || y(k).drawsTickMarks;
    return every;
}

bool KRGraphAxesDrawing::xDrawTicks(long i) const {
    if (!s_.stackX && i != 0) return x(i).drawsTickMarks;
    bool every = x(0).drawsTickMarks;
    if (s_.stackX)
        for (long k = 1; k <= nX(); ++k) every = every || x(k).drawsTickMarks;
    return every;
}

void KRGraphAxesDrawing::addAxesTo(VQDrawingGroup& layer) const {
    for (long j = 0; j <= nY(); ++j) addYAxis(j, layer);
    for (long i = 0; i <= nX(); ++i) addXAxis(i, layer);
}

void KRGraphAxesDrawing::addHighQualityLabels(bool xAxis, long k, long last, VQDrawingGroup& layer) const {
    // One holder per crossing axis of the other direction; callers pass 0 as last when that
    // direction is not stacked, which leaves only the main axis. Holders go into the layer, beside
    // the axis group.
    for (long other = 0; other <= last; ++other) {
        auto callback = painter_.highQualityLabels(xAxis, k, other);
        if (!callback) continue;
        auto holder = VQDrawingGroup::createWithCapacity(1);
        holder->setHigherQualityCallback(callback);
        layer.addObject(holder);
    }
}

void KRGraphAxesDrawing::addYAxis(long j, VQDrawingGroup& layer) const {
    const double line = KRLayoutEntry(s_.xLocationsForGrid, j, "xLocationsForGrid");
    const double bottom = KRLayoutEntry(s_.yStart, j, "yStart");
    const double height = KRLayoutEntry(s_.yHeight, j, "yHeight");
    const bool right = KRLayoutFlag(s_.xSideOnRight, j, "xSideOnRight");
    auto group = VQDrawingGroup::createWithCapacity(2);
    group->setDescriptionString("Y Axis");
    layer.addObject(group);

    // An axis without length gets neither title nor hit areas.
    if (height != 0) {
        group->addObject(painter_.title(false, j, {yTitlePosition(j), bottom + height * 0.5}, right));
        painter_.addHitRects(false, j, right, line);
    }
    const KRAxisSwitches& c = y(j);
    // Comes after the title on purpose of order: an axis with an empty range keeps its title and
    // hit areas but gets no numbers, ticks or label information.
    if (c.rangeIsEmpty) return;
    if (c.drawsLabels) {
        // Both end flags start true and are cleared only where a stacked neighbour meets this axis
        // without a gap.
        KRAxisNumbersRequest r{right, yDrawTicks(j), line, bottom, bottom + height, true, true};
        if (s_.stackY) {
            // Numbers of neighbours that touch on one line share the end labels.
            auto touches = [&](long other) {
                return y(other).drawsLabels &&
                       line == KRLayoutEntry(s_.xLocationsForGrid, other, "xLocationsForGrid");
            };
            // The gap between two axes belongs to the later one, so the lower side reads this
            // axis's own value and the upper side reads that of j + 1.
            if (j > 0 && c.spaceBeforeAxis == 0 && touches(j - 1)) r.spaceBefore = false;
            if (j < nY() && y(j + 1).spaceBeforeAxis == 0 && touches(j + 1)) r.spaceAfter = false;
        }
        group->addObject(painter_.numbers(false, j, r));
    }
    if (c.drawsTickMarks) {
        group->addObject(painter_.tickMarks(false, j, right, line, false));
        if (s_.mirrorYTicks && s_.stackY) {
            // Mirrored ticks of an axis on the right lie on the main line and point left.
            double at = right ? KRLayoutEntry(s_.xLocationsForGrid, 0, "xLocationsForGrid")
                              : KRLayoutEntry(s_.xStart, nX(), "xStart") +
                                    KRLayoutEntry(s_.xWidth, nX(), "xWidth") + s_.padLeft;
            // The side flag is flipped against the main ticks. For an axis on the left with the
            // last x axis starting at 200, width 100 and padLeft 5, the marks lie at 305.
            group->addObject(painter_.tickMarks(false, j, !right, at, true));
        }
    }
    // Runs for y axes even without tick marks or numbers, as long as the range is not empty.
    painter_.addLabelInfo(false, j, right, line);
    if (c.drawsLabels) addHighQualityLabels(false, j, s_.stackX ? nX() : 0, layer);
}

void KRGraphAxesDrawing::addXAxis(long i, VQDrawingGroup& layer) const {
    const double line = KRLayoutEntry(s_.yLocationsForGrid, i, "yLocationsForGrid");
    const double left = KRLayoutEntry(s_.xStart, i, "xStart");
    const double width = KRLayoutEntry(s_.xWidth, i, "xWidth");
    const bool top = KRLayoutFlag(s_.ySideOnTop, i, "ySideOnTop");
    auto group = VQDrawingGroup::createWithCapacity(2);
    group->setDescriptionString("X Axis");
    layer.addObject(group);

    // Same order as for y axes: title and hit areas first, so they survive an empty range.
    if (width != 0) {
        group->addObject(painter_.title(true, i, {left + width * 0.5, xTitlePosition(i)}, top));
        painter_.addHitRects(true, i, top, line);
    }
    const KRAxisSwitches& c = x(i);
    if (c.rangeIsEmpty) return;
    if (c.drawsLabels) {
        KRAxisNumbersRequest r{top, xDrawTicks(i), line, left, left + width, true, true};
        if (s_.stackX) {
            // Unlike y axes, the positions of the neighbours are not compared.
            if (i > 0 && c.spaceBeforeAxis == 0 && x(i - 1).drawsLabels) r.spaceBefore = false;
            // The gap above belongs to axis i + 1, as in the y direction.
            if (i < nX() && x(i + 1).spaceBeforeAxis == 0 && x(i + 1).drawsLabels) r.spaceAfter = false;
        }
        group->addObject(painter_.numbers(true, i, r));
    }
    if (c.drawsTickMarks) {
        group->addObject(painter_.tickMarks(true, i, top, line, false));
        if (s_.mirrorXTicks && s_.stackX) {
            // Mirrored x ticks always go to the top, whichever side the axis is on.
            double at = KRLayoutEntry(s_.yStart, nY(), "yStart") + KRLayoutEntry(s_.yHeight, nY(), "yHeight") +
                        s_.padBelow;
            // With the last y axis starting at 300, height 100 and padBelow 5, the marks lie at
            // 405.
            group->addObject(painter_.tickMarks(true, i, true, at, true));
        }
        // An x axis refreshes its label information only when it draws tick marks.
        painter_.addLabelInfo(true, i, top, line);
    }
    // Independent of the tick marks: an axis with numbers alone still gets its label holders.
    if (c.drawsLabels) addHighQualityLabels(true, i, s_.stackY ? nY() : 0, layer);
}
