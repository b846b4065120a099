// The bars command under the pointer: the read-out of the bar the pointer
// rests on (strictly inside its edges and between its start and end), and a
// double click near an outline or inside a one-colour fill, which opens the
// mini panel.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// How near to a bar's outline a double click may be and still count as a hit.
constexpr double kHitDistance = 4;

// "{x, y}" with the shortest texts that read back exactly, whatever the locale.
std::string pointText(_Point2D p) {
    // The shortest exact text of a double takes at most 24 characters, so 32 leave enough room and
    // the result needs no error check.
    char x[32], y[32];
    const auto ex = std::to_chars(x, x + sizeof x, p.x).ptr, ey = std::to_chars(y, y + sizeof y, p.y).ptr;
    return "{" + std::string(x, ex) + ", " + std::string(y, ey) + "}";
}

}  // namespace

// Turns the pointer into data coordinates and looks through the bars of the last computed
// geometry. The first bar that contains the point gives the answer, so of overlapping bars the one
// with the lowest index wins; no match gives an empty list.
platform::PropertyList KRBarsCommand::hoverInfoForPoint(_Point2D point, double maximumDistance,
                                                        const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* values = value_->selectedColumn();
    KRColumnLink* location = location_->selectedColumn();
    // The test for empty geometry also protects the search for the largest row below, which reads
    // through the iterator it gets.
    if (!values || !location || geometry_.left.empty()) return platform::PropertyList();
    const bool alongX = barsAlongX();
    const double px = info.inverseTransformX(point.x), py = info.inverseTransformY(point.y);
    const double along = alongX ? px : py, across = alongX ? py : px;
    const int64_t n = geometry_.numberOfBars();
    // A row-number column is read up to the last row with a bar.
    const int64_t rows = int64_t(*std::max_element(geometry_.barRow.begin(), geometry_.barRow.end())) + 1;
    // Ends and starts are read for the same number of rows. With bars in rows 0, 2 and 5 that is
    // 6, one more than the highest row looked up in the loop.
    const KRBarsArray ends = arrayOf(values, rows);
    KRColumnLink* from = valueFrom_->selectedColumn();
    const KRBarsArray starts = from ? arrayOf(from, rows) : KRBarsArray{};
    const std::optional<double> constant = fromValue_->number();
    // A From Value that is missing or not finite counts as 0.
    const double startConstant = constant && std::isfinite(*constant) ? *constant : 0;
    for (int64_t k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Bars and rows are numbered separately: the edges are looked up by bar, the values by the
        // row the bar came from.
        const int32_t r = geometry_.barRow[i];
        const double lo = geometry_.left[i], hi = geometry_.right[i];
        const double f = from ? starts.at(r) : startConstant, e = ends.at(r);
        // Smaller and larger are sorted out first because the edges can come in either order, and
        // so can the ends: a bar from 0 to -5 holds the value -2. A NaN at either end fails these
        // comparisons, so such a bar is passed over.
        if (!(along > std::min(lo, hi) && along < std::max(lo, hi))) continue;
        if (!(across > std::min(f, e) && across < std::max(f, e))) continue;

        const VQRect g = info.graphRegion();
        auto clampTo = [](double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
        const double middle = (lo + hi) / 2;
        _Point2D anchor;
        if (alongX) {
            // The ends are limited to the graph region before they are averaged, so the anchor
            // lies in the visible part of the bar. If a bar spans 0 to 400 and the region ends at
            // 300, the anchor is at 150 and not at 200.
            const double a = clampTo(info.transformY(f), g.y, g.y + g.height);
            const double b = clampTo(info.transformY(e), g.y, g.y + g.height);
            anchor = {info.transformX(middle), (a + b) / 2};
        } else {
            const double a = clampTo(info.transformX(f), g.x, g.x + g.width);
            const double b = clampTo(info.transformX(e), g.x, g.x + g.width);
            anchor = {(a + b) / 2, info.transformY(middle)};
        }
        // Outside a drawing there are no style settings, and the number texts below stay empty.
        KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
        std::string where;
        // A column that counts as both text and numbers is read as numbers.
        if (location->isStringColumn() && !location->isNumberColumn()) {
            where = location->stringVersionForRow(r).value_or(std::string());
        } else {
            const double c = location->valueAtRow(r).value_or(std::nan(""));
            const Box2D& box = info.boundingBox();
            if (style && location->isDateColumn())
                where = style->formatDate(c, alongX ? box.xmin : box.ymin, alongX ? box.xmax : box.ymax);
            else if (style) where = style->formatNumber(c);
        }
        char serial[128];
        // Joins direction, command, change count and bar index, so the text differs between two
        // bars and also after the change count moves on. The first vertical bar of command 12 at
        // change 3 gives "1 - 12 - 3 - 0".
        std::snprintf(serial, sizeof serial, "%d - %lld - %d - %lld", alongX ? 1 : 0,
                      static_cast<long long>(serialNumber()), changeCount(), static_cast<long long>(k));
        platform::PropertyList answer = platform::PropertyList::dictionary();
        answer.set("Point", platform::PropertyList::string(pointText(anchor)));
        answer.set("Info", platform::PropertyList::string(where + "\nValue = " + (style ? style->formatNumber(e) : "")));
        // Hands back the caller's own limit; no distance to the bar is measured.
        answer.set("Distance", platform::PropertyList::real(maximumDistance));
        answer.set("Serial", platform::PropertyList::string(serial));
        return answer;
    }
    return platform::PropertyList();
}

bool KRBarsCommand::hitsABar(_Point2D p, double scale) const {
    const InfoPtr& I = lastInfo();
    // Hits are tested against what was drawn last, so before a first drawing nothing can be hit.
    if (!I || !cachedPlot_) return false;
    // The outline is tried first with its tolerance, then the filled area.
    if (plotIsHitNear(*cachedPlot_, p, *I, kHitDistance, true)) return true;
    return filledGraphic_ && !filledGraphic_->clickedResult(p, scale).empty();
}

bool KRBarsCommand::handleDoubleClickAtScale(_Point2D point, double scale) {
    // Returns false both for a miss and when no mini panel is allowed, so the caller can tell that
    // the click was not used.
    if (!hitsABar(point, scale) || !miniPanelAllowed()) return false;
    KRMiniPanel::connectToInput(this, platform::PropertyList());
    connectToMiniView();
    return true;
}

bool KRBarsCommand::addToContextMenuIfPointMatches(platform::Menu&, _Point2D) {
    KRDocumentLink* doc = document();
    if (doc) doc->allowInteractiveChangeFor(this, platform::PropertyList::dictionary());
    return false;
}
