// The bars command under the pointer: the read-out of the bar the pointer
// rests on (strictly inside its edges and between its start and end), and a
// double click near an outline or inside a one-colour fill, which opens the
// mini panel.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/DrawCenters/Graph/Commands/KRBarsCommand.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/KRStyleSettings.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRMiniPanel.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// In screen units, so the reach around the pointer is the same at any axis range.
constexpr double kHitDistance = 4;

// The distance from p to the straight line through a and b (to a when they coincide).
double distanceToLineThrough(_Point2D p, _Point2D a, _Point2D b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // Coinciding points give no direction, and the division below would be by zero.
    if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / length;
}

// "{x, y}" with the shortest texts that read back exactly, whatever the locale.
std::string pointText(_Point2D p) {
    // The shortest form of a double needs at most 24 characters, so 32 suffice. to_chars writes no
    // terminator, which is why the strings are built from pointer pairs.
    char x[32], y[32];
    const auto ex = std::to_chars(x, x + sizeof x, p.x).ptr, ey = std::to_chars(y, y + sizeof y, p.y).ptr;
    return "{" + std::string(x, ex) + ", " + std::string(y, ey) + "}";
}

}  // namespace

// Compares in data coordinates and answers for the first bar that contains the pointer, so with
// overlapping bars the lowest index wins. An empty property list means no bar was found.
platform::PropertyList KRBarsCommand::hoverInfoForPoint(_Point2D point, double maximumDistance,
                                                        const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* values = value_->selectedColumn();
    KRColumnLink* location = location_->selectedColumn();
    if (!values || !location || geometry_.left.empty()) return platform::PropertyList();
    const bool alongX = barsAlongX();
    const double px = info.inverseTransformX(point.x), py = info.inverseTransformY(point.y);
    // From here on "along" runs across the bars' widths and "across" from their start to their
    // end, so one pair of tests serves both orientations.
    const double along = alongX ? px : py, across = alongX ? py : px;
    const int64_t n = geometry_.numberOfBars();
    const KRBarsArray ends = arrayOf(values, n);
    KRColumnLink* from = valueFrom_->selectedColumn();
    const KRBarsArray starts = from ? arrayOf(from, n) : KRBarsArray{};
    const std::optional<double> constant = fromValue_->number();
    // Used only when no start column is chosen; an absent or non-finite number makes the bars
    // start at 0.
    const double startConstant = constant && std::isfinite(*constant) ? *constant : 0;
    for (int64_t k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Bars and table rows are numbered separately: k picks the edges, r the values and the
        // location text.
        const int32_t r = geometry_.barRow[i];
        const double lo = geometry_.left[i], hi = geometry_.right[i];
        const double f = from ? starts.at(r) : startConstant, e = ends.at(r);
        if (!(along > std::min(lo, hi) && along < std::max(lo, hi))) continue;
        // Either end may be the larger, as with negative bars. A NaN start or end fails this test,
        // and so does a bar of zero length.
        if (!(across > std::min(f, e) && across < std::max(f, e))) continue;

        const VQRect g = info.graphRegion();
        // std::clamp needs its limits in order, so they are sorted here.
        auto clampTo = [](double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
        const double middle = (lo + hi) / 2;
        _Point2D anchor;
        if (alongX) {
            // Clamping the ends keeps the anchor in the visible part of the bar: ends at 100 and
            // 500 in a region from 50 to 250 become 100 and 250, giving 175.
            const double a = clampTo(info.transformY(f), g.y, g.y + g.height);
            const double b = clampTo(info.transformY(e), g.y, g.y + g.height);
            anchor = {info.transformX(middle), (a + b) / 2};
        } else {
            const double a = clampTo(info.transformX(f), g.x, g.x + g.width);
            const double b = clampTo(info.transformX(e), g.x, g.x + g.width);
            anchor = {(a + b) / 2, info.transformY(middle)};
        }
        KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
        std::string where;
        if (location->isStringColumn() && !location->isNumberColumn()) {
            where = location->stringVersionForRow(r).value_or(std::string());
        } else {
            // A row without a location becomes NaN and goes to the formatter as such. Without a
            // style the location text stays empty.
            const double c = location->valueAtRow(r).value_or(std::nan(""));
            const Box2D& box = info.boundingBox();
            if (style && location->isDateColumn())
                where = style->formatDate(c, alongX ? box.xmin : box.ymin, alongX ? box.xmax : box.ymax);
            else if (style) where = style->formatNumber(c);
        }
        char serial[128];
        // Identifies the read-out by orientation, command, change count and bar, so it differs
        // once the command changes or another bar is under the pointer.
        std::snprintf(serial, sizeof serial, "%d - %lld - %d - %lld", alongX ? 1 : 0,
                      static_cast<long long>(serialNumber()), changeCount(), static_cast<long long>(k));
        platform::PropertyList answer = platform::PropertyList::dictionary();
        answer.set("Point", platform::PropertyList::string(pointText(anchor)));
        answer.set("Info", platform::PropertyList::string(where + "\nValue = " + (style ? style->formatNumber(e) : "")));
        // This is the caller's limit handed back, not a measured distance.
        answer.set("Distance", platform::PropertyList::real(maximumDistance));
        answer.set("Serial", platform::PropertyList::string(serial));
        return answer;
    }
    return platform::PropertyList();
}

bool KRBarsCommand::hitsABar(_Point2D p, double scale) const {
    // Relies on what the last drawing left behind; before that there is nothing to hit.
    const InfoPtr& I = lastInfo();
    if (!I || !cachedPlot_ || !cachedPlot_->plotPointer()) return false;
    // The square around the pointer is taken into data coordinates once, so most points can be
    // compared without being transformed.
    const _Point2D a = I->fromScreenToCoordinates({p.x - kHitDistance, p.y - kHitDistance});
    const _Point2D b = I->fromScreenToCoordinates({p.x + kHitDistance, p.y + kHitDistance});
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A limit that is not finite opens its side of the square, since comparisons with NaN would
    // reject every point.
    auto low = [&](double u, double v) { const double m = std::min(u, v); return std::isfinite(m) ? m : -inf; };
    auto high = [&](double u, double v) { const double m = std::max(u, v); return std::isfinite(m) ? m : inf; };
    const double x0 = low(a.x, b.x), x1 = high(a.x, b.x), y0 = low(a.y, b.y), y1 = high(a.y, b.y);
    const DoubleArray& data = cachedPlot_->plotPointer()->data();
    const double* v = data.Pointer();
    bool hit = false;
    ForEachPlot1DSegment(data, [&](const Plot1DSegment& s) {
        // Points lie as x, y pairs, so point k is at 2k and 2k + 1. Going segment by segment
        // avoids testing a line across a gap in the outline.
        for (long k = s.first(); k <= s.last() && !hit; ++k) {
            const double ax = v[2 * k], ay = v[2 * k + 1];
            if (ax > x0 && ax < x1 && ay > y0 && ay < y1) hit = true;
            // The last point has no successor in its segment; reading on would join it to foreign
            // data.
            if (hit || k == s.last()) continue;
            const double cx = v[2 * k + 2], cy = v[2 * k + 3];
            // The distance below is to an endless line, so this overlap confines it to the piece
            // itself. For an edge from x = 0 to 10 on screen, a click at x = 50 on the same line
            // has distance 0 but must not hit.
            const bool xOverlap = std::min(ax, cx) < x1 && std::max(ax, cx) > x0;
            const bool yOverlap = std::min(ay, cy) < y1 && std::max(ay, cy) > y0;
            if (xOverlap && yOverlap &&
                distanceToLineThrough(p, {I->transformX(ax), I->transformY(ay)}, {I->transformX(cx), I->transformY(cy)}) <
                    kHitDistance)
                hit = true;
        }
    });
    if (hit) return true;
    // Inside a bar, away from its outline, only a filled graphic can answer.
    return filledGraphic_ && !filledGraphic_->clickedResult(p, scale).empty();
}

// True means the click was used. A miss or a refusal by the document returns false before anything
// is connected; without a document no permission is asked.
bool KRBarsCommand::handleDoubleClickAtScale(_Point2D point, double scale) {
    if (!hitsABar(point, scale)) return false;
    platform::PropertyList change = platform::PropertyList::dictionary();
    change.set("Change", platform::PropertyList::string("Mini Panel"));
    KRDocumentLink* doc = document();
    if (doc && !doc->allowInteractiveChangeFor(this, change)) return false;
    KRMiniPanel::connectToInput(this, platform::PropertyList());
    connectToMiniView();
    return true;
}

// Adds no menu items and returns false whatever the point; the document is asked with an empty
// change, and its answer is not used.
bool KRBarsCommand::addToContextMenuIfPointMatches(platform::Menu&, _Point2D) {
    KRDocumentLink* doc = document();
    if (doc) doc->allowInteractiveChangeFor(this, platform::PropertyList::dictionary());
    return false;
}
