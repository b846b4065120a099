// The hover read-out of the multi-column plot: the data point of any row
// nearest to the pointer within the maximum distance, the earlier row (and
// within a row the earlier data row) winning a tie, with the row's column
// name, the data row and both values unshifted.
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace {
// Seventeen significant digits are enough to read back the same double. Two such numbers with the
// punctuation stay well below the 96 characters.
std::string pointText(_Point2D p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{%.17g, %.17g}", p.x, p.y);
    return buffer;
}

// The fallback of hoverText for when no formatter can be made; %g keeps six significant digits.
std::string numberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

// What every form of the search shares: the pointer's window in data
// space, the command's mask for the shared column's entries, the rows and
// the best point so far (within the maximum distance, none yet).
struct KRPlotsCommand::HoverSearch {
    KRColumnLink* locations = nullptr;
    // The square of half-width d around the pointer, converted to data units with its limits in
    // ascending order.
    Box2D window{0, 0, 0, 0, 0};
    int64_t n = 0;
    MaskPtr mask;
    double maximumDistance = 0;
    std::vector<RowPtr> rows;
    KRPlotsHoverBest best;
    // An index into rows above, in list order. It is set whenever a row reports a closer point, so
    // it belongs to the same point as best.
    int64_t bestRow = -1;
};

// With offsets in use each row lies elsewhere, so one list of candidates cannot serve them all and
// types 1 and 2 go to the shifted search. Without offsets the shared values are the same for all
// rows and are scanned once.
platform::PropertyList KRPlotsCommand::hoverInfoForPoint(_Point2D p, double d, const VQ1DAdezDrawingInfo& info) {
    const int32_t type = plotType_->whichTagSelected();
    if ((type == 1 || type == 2) && (offsetDX() != 0 || offsetDY() != 0))
        return type == 1 ? hoverInfoForPointWithOffsetsX(p, d, info) : hoverInfoForPointWithOffsetsY(p, d, info);
    return yAgainstX() ? hoverInfoForPointX(p, d, info) : hoverInfoForPointY(p, d, info);
}

platform::PropertyList KRPlotsCommand::hoverInfoForPointX(_Point2D p, double d, const VQ1DAdezDrawingInfo& info) {
    return hoverCandidates(true, p, d, info);
}

platform::PropertyList KRPlotsCommand::hoverInfoForPointY(_Point2D p, double d, const VQ1DAdezDrawingInfo& info) {
    return hoverCandidates(false, p, d, info);
}

platform::PropertyList KRPlotsCommand::hoverInfoForPointWithOffsetsX(_Point2D p, double d,
                                                                     const VQ1DAdezDrawingInfo& info) {
    return hoverShifted(true, p, d, info);
}

platform::PropertyList KRPlotsCommand::hoverInfoForPointWithOffsetsY(_Point2D p, double d,
                                                                     const VQ1DAdezDrawingInfo& info) {
    return hoverShifted(false, p, d, info);
}

bool KRPlotsCommand::startHoverSearch(_Point2D p, double d, const VQ1DAdezDrawingInfo& info,
                                      HoverSearch& search) const {
    search.locations = locations_->selectedColumn();
    // Written as !(d > 0) so that a NaN distance is refused along with zero and negative ones.
    if (!search.locations || !(d > 0)) return false;
    // The inverse transform may reverse the order, as on an axis whose values grow against the
    // drawing coordinate. If 95 maps to 8 and 105 to 6, the window must still be 6 to 8, or the
    // tests against it would find nothing.
    auto ordered = [](double a, double b) { return a <= b ? std::pair{a, b} : std::pair{b, a}; };
    const auto [x0, x1] = ordered(info.inverseTransformX(p.x - d), info.inverseTransformX(p.x + d));
    const auto [y0, y1] = ordered(info.inverseTransformY(p.y - d), info.inverseTransformY(p.y + d));
    search.window = Box2D{x0, x1, y0, y1, 0};
    // The mask can change the number of entries to look at, so this count comes first and the mask
    // is then built with that length.
    search.n = mask_->modifyNumberOfRows(search.locations->howManyEntries());
    if (search.n <= 0) return false;
    search.mask = mask_->definedMaskWithLength(search.n);
    search.maximumDistance = d;
    // The best distance starts at the maximum distance, which makes the limit part of the ordinary
    // comparison for a closer point.
    search.best = KRPlotsHoverBest{d, -1, {0, 0}};
    search.rows = rows();
    return true;
}

platform::PropertyList KRPlotsCommand::hoverCandidates(bool alongX, _Point2D p, double d,
                                                       const VQ1DAdezDrawingInfo& info) {
    HoverSearch search;
    if (!startHoverSearch(p, d, info, search)) return platform::PropertyList();
    // The candidates: included, kept entries whose shared value lies strictly inside the window.
    const int64_t n = search.n;
    const KRColumnNumbers values = search.locations->numbersView(n);
    const KRColumnFlags included = search.locations->includedView(n);
    const double low = alongX ? search.window.xmin : search.window.ymin;
    const double high = alongX ? search.window.xmax : search.window.ymax;
    std::vector<double> positions;
    std::vector<int64_t> indices;
    for (int64_t i = 0; i < std::min<int64_t>(n, values.size()); ++i) {
        // Entries beyond the end of the included flags count as included, as in the cache.
        if ((included.size() > i && !included[i]) || !KRPlotSingleController::maskKeeps(search.mask.get(), i))
            continue;
        const double v = values[i];
        // The strict comparisons also drop NaN and infinite values, so no separate test is needed.
        // Both vectors grow together: indices[j] is the data row of positions[j].
        if (v > low && v < high) positions.push_back(v), indices.push_back(i);
    }
    for (size_t k = 0; k < search.rows.size(); ++k) {
        KRPlotSingleController& row = *search.rows[k];
        // The row writes a closer point into search.best itself, so each row competes with the
        // best of the rows before it. They are visited in list order, whatever the drawing order.
        const bool closer = alongX ? row.hoverUpdateForPointX(p, search.best, positions, indices, info)
                                   : row.hoverUpdateForPointY(p, search.best, positions, indices, info);
        if (closer) search.bestRow = int64_t(k);
    }
    return hoverAnswer(search, alongX, info);
}

platform::PropertyList KRPlotsCommand::hoverShifted(bool alongX, _Point2D p, double d,
                                                    const VQ1DAdezDrawingInfo& info) {
    HoverSearch search;
    if (!startHoverSearch(p, d, info, search)) return platform::PropertyList();
    // The rows' offsets are set by the cache update.
    updateCache();
    // Each row gets the column, the window and the mask instead of a finished candidate list,
    // because its own shift decides which entries fall inside the window.
    for (size_t k = 0; k < search.rows.size(); ++k) {
        KRPlotSingleController& row = *search.rows[k];
        const bool closer =
            alongX ? row.hoverUpdateForPointOffsetsX(p, search.window, search.best, *search.locations, search.mask, info)
                   : row.hoverUpdateForPointOffsetsY(p, search.window, search.best, *search.locations, search.mask, info);
        if (closer) search.bestRow = int64_t(k);
    }
    return hoverAnswer(search, alongX, info);
}

platform::PropertyList KRPlotsCommand::hoverAnswer(const HoverSearch& search, bool alongX,
                                                   const VQ1DAdezDrawingInfo& info) const {
    // An empty property list is the answer when no row had a point near enough.
    if (search.bestRow < 0 || search.best.index < 0) return platform::PropertyList();
    const KRPlotSingleController& row = *search.rows[size_t(search.bestRow)];
    platform::PropertyList answer = platform::PropertyList::dictionary();
    answer.set("Point", platform::PropertyList::string(pointText(search.best.point)));
    answer.set("Info", platform::PropertyList::string(hoverText(row, *search.locations, search.best.index, alongX, info,
                                                                 search.window, search.maximumDistance)));
    answer.set("Distance", platform::PropertyList::real(search.best.distance));
    char serial[160];
    // The text names the command, its change count, the data row and the plot row, so it differs
    // when another point is hit or the change count moves on. The data row counts from 0 here, but
    // from 1 in the visible text.
    std::snprintf(serial, sizeof serial, "%s : %lld - %lld - %lld - %lld", alongX ? "X" : "Y",
                  static_cast<long long>(serialNumber()), static_cast<long long>(changeCount()),
                  static_cast<long long>(search.best.index), static_cast<long long>(search.bestRow));
    answer.set("Serial", platform::PropertyList::string(serial));
    return answer;
}

std::string KRPlotsCommand::hoverText(const KRPlotSingleController& row, const KRColumnLink& locations, int64_t index,
                                      bool alongX, const VQ1DAdezDrawingInfo& info, const Box2D& window,
                                      double distance) const {
    KRColumnLink* column = row.column().selectedColumn();
    // Both values are read from the columns again, not taken from the best point, so they carry no
    // row offset. A missing value becomes NaN.
    const double shared = locations.valueAtRow(index).value_or(std::nan(""));
    const double own = column ? column->valueAtRow(index).value_or(std::nan("")) : std::nan("");
    // The rows share one axis, so a single date column among them makes the values of every row be
    // written as dates.
    bool rowsAreDates = false;
    for (const RowPtr& r : rows())
        if (KRColumnLink* c = r->column().selectedColumn(); c && c->isDateColumn()) rowsAreDates = true;
    const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    const Box2D& box = info.boundingBox();
    auto describe = [&](double value, bool date, bool horizontal) {
        const double low = horizontal ? window.xmin : window.ymin, high = horizontal ? window.xmax : window.ymax;
        // Dates are formatted for the range of the whole plot, numbers for the small window around
        // the pointer. A date without a style sheet at hand falls through to the number formatter.
        if (date && style)
            return style->formatDate(value, horizontal ? box.xmin : box.ymin, horizontal ? box.xmax : box.ymax);
        // The window is 2 * distance wide in drawing units, which tells the formatter how finely
        // neighbouring positions can be told apart.
        auto formatter = VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(low, high, 2 * distance);
        if (!formatter) return numberText(value);
        // Written as the graph's style sheet writes numbers.
        if (style) {
            style->styleNumberFormatter(*formatter);
        } else {
            formatter->setFancyExponent(true);
            formatter->setUseUnicodeMinus(true);
        }
        return formatter->convertNumber(value);
    };
    // The shared column along x (alongX) or along y, the row's values across it.
    const double x = alongX ? shared : own, y = alongX ? own : shared;
    std::string text = column ? column->displayNameForToken() : std::string();
    // Data rows are shown counting from 1, so index 0 reads "row = 1".
    text += "\nrow = " + std::to_string(index + 1);
    // With alongX the shared column supplies x and decides whether x is a date; otherwise it does
    // so for y.
    text += "\nx = " + describe(x, alongX ? locations.isDateColumn() : rowsAreDates, true);
    text += "\ny = " + describe(y, alongX ? rowsAreDates : locations.isDateColumn(), false);
    return text;
}
