// The hover read-out of the multi-column plot: the data point of any row
// nearest to the pointer within the maximum distance, the earlier row (and
// within a row the earlier data row) winning a tie, with the row's column
// name, the data row and both values unshifted.
#include <cmath>
#include <cstdio>

#include "app/DrawCenters/Graph/Commands/KRPlotSingleController.h"
#include "app/DrawCenters/Graph/Commands/KRPlotsCommand.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/KRStyleSettings.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRMaskInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace {
// Seventeen significant digits are enough to read the same double back from the text.
std::string pointText(_Point2D p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{%.17g, %.17g}", p.x, p.y);
    return buffer;
}

std::string numberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Without a mask every row is kept, and so is a row past the mask's end.
bool keptBy(const VQCharacterArrayContainer* mask, int64_t i) {
    return !mask || i >= static_cast<int64_t>(mask->length()) || mask->constCharPointer()[i] != 0;
}
}  // namespace

// The pointer and the distance are in drawing coordinates while the columns hold data values, so
// the square around the pointer is first taken back through the axes into a data window. The rows
// then compete through one shared `best`, and only the winner is turned into text. An empty list
// means there is nothing to show.
platform::PropertyList KRPlotsCommand::hoverInfoForPoint(_Point2D p, double d, const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* locations = locations_->selectedColumn();
    if (!locations || !(d > 0)) return platform::PropertyList();
    const bool yVsX = yAgainstX();
    // On an axis that runs backwards p.x - d maps to the larger data value, so the two ends are
    // sorted before they form the window.
    auto ordered = [](double a, double b) { return a <= b ? std::pair{a, b} : std::pair{b, a}; };
    const auto [x0, x1] = ordered(info.inverseTransformX(p.x - d), info.inverseTransformX(p.x + d));
    const auto [y0, y1] = ordered(info.inverseTransformY(p.y - d), info.inverseTransformY(p.y + d));
    const Box2D window{x0, x1, y0, y1, 0};
    const int64_t n = mask_->modifyNumberOfRows(locations->howManyEntries());
    if (n <= 0) return platform::PropertyList();
    MaskPtr rowsMask;
    if (mask_->maskIsDefined()) {
        rowsMask = mask_->computeMaskWithLength(n);
        if (!rowsMask) VQMessageCenter::addMessage(std::string("Mask could not be computed."));
    }
    // Starts at the maximum distance with no index. Each row sees the best of the rows before it,
    // and bestRow moves only when a row reports an improvement.
    KRPlotsHoverBest best{d, -1, {0, 0}};
    int64_t bestRow = -1;
    const std::vector<RowPtr> all = rows();
    const int32_t type = plotType_->whichTagSelected();
    // The prefilter below compares unshifted values with the window. With an offset in force the
    // rows therefore get the window itself and do their own search, after updateCache.
    const bool withOffsets = (type == 1 || type == 2) && (offsetDX() != 0 || offsetDY() != 0);
    if (withOffsets) {
        updateCache();
        for (size_t k = 0; k < all.size(); ++k)
            if (all[k]->hoverUpdateWithOffsets(p, window, best, *locations, rowsMask, info)) bestRow = int64_t(k);
    } else {
        // The candidates: included, kept entries whose shared value lies strictly inside the window.
        const KRColumnNumbers values = locations->numbersView(n);
        // The shared column is read and filtered once for all rows. Entries past the end of the
        // flags count as included.
        const KRColumnFlags included = locations->includedView(n);
        // The shared column runs along x when y is plotted against x, and along y otherwise;
        // hoverText assigns its two values by the same rule.
        const double low = yVsX ? x0 : y0, high = yVsX ? x1 : y1;
        std::vector<double> positions;
        std::vector<int64_t> indices;
        for (int64_t i = 0; i < std::min<int64_t>(n, values.size()); ++i) {
            if ((included.size() > i && !included[i]) || !keptBy(rowsMask.get(), i)) continue;
            const double v = values[i];
            // positions and indices grow together, so entry k of one belongs to entry k of the
            // other. A NaN fails both comparisons and drops out.
            if (v > low && v < high) positions.push_back(v), indices.push_back(i);
        }
        for (size_t k = 0; k < all.size(); ++k) {
            all[k]->setYvsX(yVsX);
            if (all[k]->hoverUpdate(p, best, positions, indices, info)) bestRow = int64_t(k);
        }
    }
    if (bestRow < 0 || best.index < 0) return platform::PropertyList();
    platform::PropertyList answer = platform::PropertyList::dictionary();
    answer.set("Point", platform::PropertyList::string(pointText(best.point)));
    answer.set("Info", platform::PropertyList::string(
                           hoverText(*all[size_t(bestRow)], *locations, best.index, info, window, d)));
    answer.set("Distance", platform::PropertyList::real(best.distance));
    char serial[160];
    // The text differs as soon as the orientation, the change count, the data row or the plot row
    // differs. "Y : 12 - 3 - 41 - 0" is data row 41, counted from zero, in the first plot row.
    std::snprintf(serial, sizeof serial, "%s : %lld - %lld - %lld - %lld", yVsX ? "X" : "Y",
                  static_cast<long long>(serialNumber()), static_cast<long long>(changeCount()),
                  static_cast<long long>(best.index), static_cast<long long>(bestRow));
    answer.set("Serial", platform::PropertyList::string(serial));
    return answer;
}

// Reads both values again from the columns by index rather than taking them from the hit point,
// which is why no offset shows up in them. A cell without a value is passed on as NaN.
std::string KRPlotsCommand::hoverText(const KRPlotSingleController& row, const KRColumnLink& locations, int64_t index,
                                      const VQ1DAdezDrawingInfo& info, const Box2D& window, double distance) const {
    KRColumnLink* column = row.column().selectedColumn();
    const double shared = locations.valueAtRow(index).value_or(std::nan(""));
    const double own = column ? column->valueAtRow(index).value_or(std::nan("")) : std::nan("");
    // All rows share one axis, so a single date column among them makes that axis a date axis,
    // also for a row whose own column holds plain numbers.
    bool rowsAreDates = false;
    for (const RowPtr& r : rows())
        if (KRColumnLink* c = r->column().selectedColumn(); c && c->isDateColumn()) rowsAreDates = true;
    const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    const Box2D& box = info.boundingBox();
    auto describe = [&](double value, bool date, bool alongX) {
        const double low = alongX ? window.xmin : window.ymin, high = alongX ? window.xmax : window.ymax;
        // Dates are written by the style settings against the full axis range, not the small
        // window. Without style settings a date falls through and is written as a number.
        if (date && style) return style->formatDate(value, alongX ? box.xmin : box.ymin, alongX ? box.xmax : box.ymax);
        // The window spans the pointer plus and minus `distance`, hence the doubled length: with a
        // distance of 10, a window from 0 to 5 is passed as 5 units over 20 pixels.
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
    const bool yVsX = yAgainstX();
    const double x = yVsX ? shared : own, y = yVsX ? own : shared;
    std::string text = column ? column->displayNameForToken() : std::string();
    // The index counts from zero and the read-out from one, so index 41 reads "row = 42".
    text += "\nrow = " + std::to_string(index + 1);
    text += "\nx = " + describe(x, yVsX ? locations.isDateColumn() : rowsAreDates, true);
    text += "\ny = " + describe(y, yVsX ? rowsAreDates : locations.isDateColumn(), false);
    return text;
}
