// What the pointer reads from a line plot: the nearest drawn row for the
// hover window, the rows inside the loupe's lens, the plot point a dragged
// position snaps to, and the plot's value at an x.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using PL = platform::PropertyList;
// Start value for the nearest-point search in pointCloseBy, so that the first point tested there
// is taken whatever its distance.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Passed to clickBox as the reach of a snap. Unlike the hover's radius, it is not compared with
// the distance itself, so the box alone decides which points can be snapped to.
constexpr double kSnapDistance = 6;
// The loupe list is thinned from this many entries on, to about 30.
constexpr int64_t kLoupeThinFrom = 61;

std::string pointText(_Point2D p) { return KRSingleAxisCommand::pointText(p); }

// Strict on all four sides: a point on the edge is outside, a box without width or height holds
// nothing, and a coordinate that is not a number fails every comparison.
bool inside(const Box2D& b, _Point2D p) { return p.x > b.xmin && p.x < b.xmax && p.y > b.ymin && p.y < b.ymax; }

// Converting page edges to values can turn their order round, so each pair is sorted: ordered(5,
// 2, 1, 3) spans x from 2 to 5 and y from 1 to 3.
Box2D ordered(double a, double b, double c, double d) {
    return Box2D{std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d), 0};
}

}  // namespace

// The rows of the hover: the mask computed for the row count (reported when
// it cannot be), none when hover is off or a column is missing.
std::optional<KRPlotCommand::HoverRows> KRPlotCommand::hoverRows() {
    if (!showInHover_->selected() || !xColumn_->somethingSelected() || !yColumn_->somethingSelected())
        return std::nullopt;
    HoverRows h;
    // The same n sizes the mask and caps the row count below, so the callers' loops stay within
    // the mask's length.
    const int64_t n = mask_->modifyNumberOfRows(rowCountOfColumns());
    h.mask = mask_->definedMaskWithLength(n);
    h.rows = drawnRows(h.mask);
    h.rows.count = std::min(h.rows.count, n);
    return h;
}

std::string KRPlotCommand::hoverValueText(bool xAxis, int64_t row, double value, const VQ1DAdezDrawingInfo& info,
                                          const std::function<std::string(double)>& number) const {
    const KRColumnLink* column = (xAxis ? xColumn_ : yColumn_)->selectedColumn();
    const DataDocumentDrawing* graph = insideDrawing();
    const KRStyleSettings* style = graph ? graph->styleSettingsCommand() : nullptr;
    const Box2D& box = info.boundingBox();
    // The order of the tests matters. Dates come first and need the style sheet, which gets the
    // axis range along with the value. A column of text then shows the row's own text, empty when
    // it has none, instead of the plotted number. Everything else goes to the caller's number
    // format.
    if (column && column->isDateColumn() && style)
        return xAxis ? style->formatDate(value, box.xmin, box.xmax) : style->formatDate(value, box.ymin, box.ymax);
    if (column && !column->isNumberColumn() && column->isStringColumn())
        return column->stringVersionForRow(row).value_or(std::string());
    return number(value);
}

// Rows count from 0 in the code and from 1 in the text, so row 0 reads "row = 1".
std::string KRPlotCommand::hoverInfoText(int64_t row, const std::string& x, const std::string& y) {
    return "row = " + std::to_string(row + 1) + "\nx = " + x + "\ny = " + y;
}

// Here d is the search radius and shrinks to the distance of the best row so far. The box of
// values around the pointer shrinks with it, so later rows are mostly refused by comparisons
// alone, without being mapped to the page.
platform::PropertyList KRPlotCommand::hoverInfoForPoint(_Point2D m, double d, const VQ1DAdezDrawingInfo& info) {
    std::optional<HoverRows> h = hoverRows();
    if (!h) return PL();
    const DrawnRows& rows = h->rows;
    // Both edges are converted, not a width scaled: on a logarithmic axis equal page distances are
    // not equal value distances.
    auto box = [&](double r) {
        return ordered(info.inverseTransformX(m.x - r), info.inverseTransformX(m.x + r), info.inverseTransformY(m.y - r),
                       info.inverseTransformY(m.y + r));
    };
    Box2D search = box(d);
    int64_t best = -1;
    for (int64_t i = 0; i < rows.count; ++i) {
        if (!rows.drawn(i)) continue;
        const _Point2D v = rows.at(i);
        if (!inside(search, v)) continue;
        const double D = std::hypot(info.transformX(v.x) - m.x, info.transformY(v.y) - m.y);
        // The box reaches further than the radius at its corners: with d = 10, a row 8 across and
        // 8 up is inside the box but about 11.3 away. Being strict, the test leaves the earlier
        // row in place on a tie.
        if (!(D < d)) continue;
        best = i;
        d = D;
        search = box(D);
    }
    if (best < 0) return PL();
    const _Point2D v = rows.at(best);
    // The digits resolve the final search range spread over 2d drawing units,
    // written as the graph's style sheet writes numbers.
    const DataDocumentDrawing* graph = insideDrawing();
    const KRStyleSettings* style = graph ? graph->styleSettingsCommand() : nullptr;
    auto numberIn = [&](double low, double high) {
        // Copies its captures, d included. It is made after the loop, so d is the final distance:
        // a range from 2.0 to 2.4 with d = 4 puts 0.4 on 8 units, or 0.05 a unit.
        return [=](double value) {
            auto formatter = VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(low, high, 2 * d);
            if (!formatter) return VQNumberFormatter::convert(value);
            if (style) style->styleNumberFormatter(*formatter);
            return formatter->convertNumber(value);
        };
    };
    const std::string x = hoverValueText(true, best, v.x, info, numberIn(search.xmin, search.xmax));
    const std::string y = hoverValueText(false, best, v.y, info, numberIn(search.ymin, search.ymax));
    PL answer = PL::dictionary();
    answer.set("Point", PL::string(pointText({info.transformX(v.x), info.transformY(v.y)})));
    answer.set("Info", PL::string(hoverInfoText(best, x, y)));
    answer.set("Distance", PL::real(d));
    // Stays the same while the pointer moves around one row, and differs once the row or the
    // change count does. The row counts from 0 here, unlike in the info text.
    answer.set("Serial", PL::string(std::to_string(serialNumber()) + " - " + std::to_string(changeCount()) + " - " +
                                    std::to_string(best)));
    return answer;
}

platform::PropertyList KRPlotCommand::hoverInfoInside(const VQRect& r, double, const VQ1DAdezDrawingInfo& info) {
    std::optional<HoverRows> h = hoverRows();
    // Without hover rows the answer is an empty property list; with rows but none in the rectangle
    // it is an empty array.
    if (!h) return PL();
    const DrawnRows& rows = h->rows;
    const Box2D search = ordered(info.inverseTransformX(r.x), info.inverseTransformX(r.x + r.width),
                                 info.inverseTransformY(r.y), info.inverseTransformY(r.y + r.height));
    const DataDocumentDrawing* graph = insideDrawing();
    KRStyleSettings* style = graph ? graph->styleSettingsCommand() : nullptr;
    auto number = [style](double value) { return style ? style->formatNumber(value) : VQNumberFormatter::convert(value); };
    std::vector<PL> entries;
    for (int64_t i = 0; i < rows.count; ++i) {
        if (!rows.drawn(i)) continue;
        const _Point2D v = rows.at(i);
        if (!inside(search, v)) continue;
        PL one = PL::dictionary();
        one.set("Point", PL::string(pointText({info.transformX(v.x), info.transformY(v.y)})));
        one.set("Info", PL::string(hoverInfoText(i, hoverValueText(true, i, v.x, info, number),
                                                 hoverValueText(false, i, v.y, info, number))));
        entries.push_back(std::move(one));
    }
    const int64_t n = int64_t(entries.size());
    // The division drops its fraction, so 30 to 45 entries remain: 60 are all kept, 61 give step 2
    // and 31 entries, 89 give 45, and 90 give step 3 and 30.
    const int64_t step = n >= kLoupeThinFrom ? n / 30 : 1;
    PL answers = PL::array();
    for (int64_t i = 0; i < n; i += step) answers.push(std::move(entries[size_t(i)]));
    return answers;
}

// ---- snapping ----

void KRPlotCommand::pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                                 const platform::PropertyList&) const {
    const InfoPtr& last = lastInfo();
    const Plot1D* plot = cachedPlot_ ? cachedPlot_->plotPointer() : nullptr;
    // On this return, and when no point is near, snapTo keeps what the caller put there.
    if (!last || !plot || plot->IsEmpty()) return;
    // Distances are compared on the page, but the position comes in and the snapped point goes out
    // in plot values.
    const _Point2D c{info.transformX(point.x), info.transformY(point.y)};
    const Box2D box = clickBox(*last, c, kSnapDistance);
    const double* v = plot->data().Pointer();
    double best = kInf;
    long found = -1;
    auto consider = [&](long k) {
        const _Point2D q{v[2 * k], v[2 * k + 1]};
        if (!inside(box, q)) return;
        const double d = std::hypot(info.transformX(q.x) - c.x, info.transformY(q.y) - c.y);
        if (d < best) best = d, found = k;
    };
    if (plot->HowManySegments() == 1 && cachedPlot_->increasingPoints()) {
        // One increasing segment: start where x reaches the box.
        const long first = 1, last = plot->data().n() - 1;
        // Finds the first point whose x is not below the box. With x = 1, 3, 5, 7 at entries 1 to
        // 4 and xmin = 4 it ends at entry 3. hi starts one past the last entry, so when every x is
        // too small the scan below does nothing.
        long lo = first, hi = last + 1;
        while (lo < hi) {
            const long mid = lo + (hi - lo) / 2;
            if (v[2 * mid] < box.xmin) lo = mid + 1;
            else hi = mid;
        }
        for (long k = lo; k <= last && v[2 * k] < box.xmax; ++k) consider(k);
    } else {
        // With several segments or an x that turns back, no point can be ruled out by its place,
        // so each segment is read whole.
        ForEachPlot1DSegment(plot->data(), [&](const Plot1DSegment& s) {
            for (long k = s.first(); k <= s.last(); ++k) consider(k);
        });
    }
    if (found >= 0) snapTo = {v[2 * found], v[2 * found + 1]};
}

// ---- the value at an x ----

double KRPlotCommand::plotValueAtXLocation(double x) const {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const InfoPtr& info = lastInfo();
    const Plot1D* plot = cachedPlot_ ? cachedPlot_->plotPointer() : nullptr;
    if (!info || !plot || plot->IsEmpty()) return nan;
    const Plot1D* second = cachedSecondDerivatives_ ? cachedSecondDerivatives_->plotPointer() : nullptr;
    // Both arrays are read with the same index, so derivatives of another length are dropped and
    // the pieces are interpolated without them.
    if (second && second->data().n() != plot->data().n()) second = nullptr;
    const double* v = plot->data().Pointer();
    const double* m = second ? second->data().Pointer() : nullptr;
    const bool xLinear = info->xLinear(), yLinear = info->yLinear();
    double answer = nan;
    ForEachPlot1DSegment(plot->data(), [&](const Plot1DSegment& s) {
        // The first piece that gives a number wins, also across segments, since the test on answer
        // ends the later loops at once.
        for (long j = s.first(); j < s.last() && std::isnan(answer); ++j) {
            const double x1 = v[2 * j], y1 = v[2 * j + 1], x2 = v[2 * (j + 1)], y2 = v[2 * (j + 1) + 1];
            // Pieces may run either way in x. The strict comparisons also rule out vertical
            // pieces, so the divisions by x2 - x1 below never meet zero.
            if (!((x1 < x && x < x2) || (x2 < x && x < x1))) continue;
            if (m) {
                const double h = x2 - x1, t = (x - x1) / h, u = 1 - t;
                // The cubic spline piece written with control values, from the second derivatives
                // at both ends. For y = x² from 0 to 2 (h = 2, both derivatives 2), c0 = -4/3 and
                // c1 = 8/3, and t = 0.5 gives 1, as it should at x = 1.
                const double c0 = y1 - h * h * m[2 * j + 1] / 6, c1 = y2 - h * h * m[2 * (j + 1) + 1] / 6;
                answer = y1 * u * u * u + (2 * c0 + c1) * u * u * t + (2 * c1 + c0) * u * t * t + y2 * t * t * t;
                continue;
            }
            // Follows the line as drawn straight on the page, so a logarithmic axis is
            // interpolated in logarithms: x = 10 between 1 and 100 gives the fraction 0.5, and y
            // between 1 and 100 is then 10, not 50.5.
            const double fraction = xLinear ? (x - x1) / (x2 - x1) : std::log(x / x1) / std::log(x2 / x1);
            answer = yLinear ? y1 + (y2 - y1) * fraction : y1 * std::exp(std::log(y2 / y1) * fraction);
        }
    });
    return answer;
}
