// The ranges every axis shows and the room the numbers, tick marks, titles
// and the commands' own decorations take around the plotting area.
#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kOneDay = 86400;

// The drawing commands of a list (group markers and text blocks have no axes).
std::vector<KRDrawingCommand*> drawingCommandsOf(const DataDocumentDrawing::CommandList& list) {
    std::vector<KRDrawingCommand*> result;
    for (const auto& c : list)
        if (auto* d = dynamic_cast<KRDrawingCommand*>(c.get())) result.push_back(d);
    return result;
}

// Gathers the ends of command ranges, finite ends only when asked.
struct RangeGatherer {
    double lo = kInfinity, hi = -kInfinity;
    void add(const VQBoundingRange& r, bool finiteOnly) {
        if (!finiteOnly || std::isfinite(r.minR)) lo = std::min(lo, r.minR);
        if (!finiteOnly || std::isfinite(r.maxR)) hi = std::max(hi, r.maxR);
    }
    void include(const VQBoundingRange& r) {
        if (!r.couldBeFound) return;
        lo = std::min(lo, r.minR);
        hi = std::max(hi, r.maxR);
    }
    VQBoundingRange range() const { return lo <= hi ? VQBoundingRangeCreate(lo, hi) : VQBoundingRangeCreateInvalid(); }
};

VQContainerRange::Ptr rangeObject(const VQBoundingRange& r) {
    return r.couldBeFound ? VQContainerRange::createWithBoundingRange(r) : VQContainerRange::createEmpty();
}
}  // namespace

// ---- ranges ----

namespace {
// What differs between the layout range, the data range and the two-line
// test of one axis.
struct RangeRules {
    bool layoutCommands;  // commandsForRange rather than commandsThatAreNotExcluded
    bool finiteOnly;
};
}  // namespace

// The range of x axis a (or y axis a) from its commands and include range;
// `dated` tells whether a command dates the axis.
static VQBoundingRange gather(const DataDocumentDrawingGraph& graph, bool forX, KRLayoutAxis& axis, int64_t a,
                              RangeRules rules, bool& dated) {
    const bool lin = axis.axisLinear();
    RangeGatherer g;
    dated = false;
    const auto list = rules.layoutCommands ? graph.commandsForRange() : graph.commandsThatAreNotExcluded();
    for (KRDrawingCommand* c : drawingCommandsOf(list)) {
        if ((forX ? c->whichXAxis() : c->whichYAxis()) != a) continue;
        KRLayoutAxis* other = forX ? graph.layoutYAxis(c->whichYAxis()) : graph.layoutXAxis(c->whichXAxis());
        const bool otherLin = !other || other->axisLinear();
        const VQBoundingRange r = forX ? c->domainRangeXLinearYLinear(lin, otherLin)
                                       : c->valueRangeXLinearYLinear(otherLin, lin);
        if (!r.couldBeFound) continue;
        if (forX ? c->xUsesDateAxis() : c->yUsesDateAxis()) dated = true;
        // A logarithmic axis shows only positive values.
        if (lin || r.minR > 0) g.add(r, rules.finiteOnly);
    }
    g.include(axis.includeRange());
    return g.range();
}

namespace {
std::string rangeEndText(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 3).ptr;
    return std::string(text, end);
}

// Whether an axis can be laid out over the range its values gave (raw) once
// padded and cropped: not when the padding or the span runs past the
// largest number, or the span is too small for any length of axis to tell
// its ends apart.
bool spannable(const VQBoundingRange& raw, const VQBoundingRange& padded) {
    if (!raw.couldBeFound || raw.isEmpty) return true;
    if (!padded.couldBeFound || padded.isEmpty) return false;
    const double span = padded.maxR - padded.minR;
    return std::isfinite(padded.minR) && std::isfinite(padded.maxR) && std::isfinite(span) &&
           (span == 0 || std::isfinite(1e6 / span));
}

// Why values from lo to hi cannot be spanned by the x (or y) axis.
std::string unspannableReason(double lo, double hi, bool forX) {
    const std::string axis = forX ? "x" : "y";
    const std::string values = "Its " + axis + " values from " + rangeEndText(lo) + " to " + rangeEndText(hi);
    if (std::max(std::fabs(lo), std::fabs(hi)) > 1e300)
        return values + " lie too near the largest number there is for the " + axis +
               " axis to span them with its margins, so nothing is drawn against that axis";
    return values + " differ by less than the " + axis + " axis can tell apart, so nothing is drawn against that axis";
}

// Why numbers from lo to hi stand on an axis of dates: they are read there
// as seconds from the start of 1970, far from dates of this age.
std::string numbersAmongDatesReason(double lo, double hi, bool forX) {
    const std::string axis = forX ? "x" : "y";
    return "Its " + axis + " values from " + rangeEndText(lo) + " to " + rangeEndText(hi) + " are numbers, but the " +
           axis + " axis shows dates, where numbers count seconds from the start of 1970: give them as dates "
                  "(such as 2024-01-31), or draw the dates against an axis of their own";
}

// Tells the commands of axis a whether the graph could span their values;
// beside values of sound size, those whose values are huge are the ones
// named. On an axis that shows dates, a command that gives it numbers
// instead is named too.
void tellRangeProblem(const DataDocumentDrawingGraph& graph, bool forX, KRLayoutAxis& axis, int64_t a, bool failed,
                      const VQBoundingRange& raw, bool dated) {
    const bool huge = std::max(std::fabs(raw.minR), std::fabs(raw.maxR)) > 1e300;
    for (KRDrawingCommand* c : drawingCommandsOf(graph.commandsForRange())) {
        if ((forX ? c->whichXAxis() : c->whichYAxis()) != a) continue;
        KRLayoutAxis* other = forX ? graph.layoutYAxis(c->whichYAxis()) : graph.layoutXAxis(c->whichXAxis());
        const bool lin = axis.axisLinear(), otherLin = !other || other->axisLinear();
        const VQBoundingRange own = forX ? c->domainRangeXLinearYLinear(lin, otherLin)
                                         : c->valueRangeXLinearYLinear(otherLin, lin);
        const bool named = failed && own.couldBeFound &&
                           (!huge || std::max(std::fabs(own.minR), std::fabs(own.maxR)) > 1e300);
        std::optional<std::string> why =
            named ? std::optional<std::string>(unspannableReason(own.minR, own.maxR, forX)) : std::nullopt;
        if (!why && dated && own.couldBeFound && !(forX ? c->xUsesDateAxis() : c->yUsesDateAxis()))
            why = numbersAmongDatesReason(own.minR, own.maxR, forX);
        c->setDrawnProblem(forX ? DataDrawingCommand::DrawnPart::XRange : DataDrawingCommand::DrawnPart::YRange, why);
    }
}
}  // namespace

// The padded and cropped range of every x (or y) axis; none when an axis is
// missing. An axis whose range cannot be laid out shows none, and the
// commands whose values it could not span say so.
static std::vector<VQContainerRange::Ptr> axisRanges(const DataDocumentDrawingGraph& graph, bool forX) {
    std::vector<VQContainerRange::Ptr> result;
    const int64_t n = forX ? graph.numberOfXAxisControllers() : graph.numberOfYAxisControllers();
    for (int64_t a = 0; a <= n; ++a) {
        KRLayoutAxis* axis = forX ? graph.layoutXAxis(a) : graph.layoutYAxis(a);
        if (!axis) return {};
        bool dated = false;
        const VQBoundingRange raw = gather(graph, forX, *axis, a, {true, true}, dated);
        VQBoundingRange r = axis->cropRange(axis->padIfNeeded(raw, dated));
        const bool failed = !spannable(raw, r);
        tellRangeProblem(graph, forX, *axis, a, failed, raw, dated);
        if (failed) r = VQBoundingRangeCreateInvalid();
        result.push_back(rangeObject(r));
    }
    return result;
}

// The ranges below read what the commands hold: every command the ranges
// ask is brought up to date first, for the kinds of its own axes, and the
// excluded ones hear that they are left out.
void DataDocumentDrawingGraph::updateCommandData() {
    resetMaskConnections();
    // A drawing size the canvas cannot give says so on its row, whatever size this drawing takes.
    if (KRCanvasSettings* canvas = canvasSettingsCommand()) canvas->overwriteSizeWith();
    const int64_t nX = numberOfXAxisControllers(), nY = numberOfYAxisControllers();
    auto xAxisOf = [&](const KRDrawingCommand& c) {
        const int64_t a = c.whichXAxis();
        return a >= 0 && a <= nX ? layoutXAxis(a) : nullptr;
    };
    auto yAxisOf = [&](const KRDrawingCommand& c) {
        const int64_t a = c.whichYAxis();
        return a >= 0 && a <= nY ? layoutYAxis(a) : nullptr;
    };
    auto linear = [](const KRLayoutAxis* axis) { return !axis || axis->axisLinear(); };
    std::vector<KRDrawingCommand*> updated;
    for (const auto& list : {commandsForRange(), commandsThatAreNotExcluded()}) {
        for (KRDrawingCommand* c : drawingCommandsOf(list)) {
            if (std::find(updated.begin(), updated.end(), c) != updated.end()) continue;
            updated.push_back(c);
            KRLayoutAxis *xAxis = xAxisOf(*c), *yAxis = yAxisOf(*c);
            if (xAxis || yAxis) c->updateDataXLinearYLinear(linear(xAxis), linear(yAxis));
        }
    }
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreExcluded())) {
        KRLayoutAxis* yAxis = yAxisOf(*c);
        if (yAxis) c->skippingThisDrawingCommandYLinear(linear(xAxisOf(*c)), yAxis->axisLinear());
    }
}

std::vector<VQContainerRange::Ptr> DataDocumentDrawingGraph::xRanges() const { return axisRanges(*this, true); }

std::vector<VQContainerRange::Ptr> DataDocumentDrawingGraph::yRanges() const { return axisRanges(*this, false); }

VQBoundingRange DataDocumentDrawingGraph::xRangeForAxis(int64_t a) const {
    KRLayoutAxis* axis = layoutXAxis(a);
    if (!axis) return VQBoundingRangeCreateInvalid();
    bool dated = false;
    return gather(*this, true, *axis, a, {false, false}, dated);
}

VQBoundingRange DataDocumentDrawingGraph::yRangeForAxis(int64_t a) const {
    KRLayoutAxis* axis = layoutYAxis(a);
    if (!axis) return VQBoundingRangeCreateInvalid();
    bool dated = false;
    return gather(*this, false, *axis, a, {false, false}, dated);
}

std::vector<bool> DataDocumentDrawingGraph::xLabelMultipleLines() const {
    const int64_t nX = numberOfXAxisControllers();
    std::vector<bool> result(static_cast<size_t>(nX + 1), false);
    for (int64_t i = 0; i <= nX; ++i) {
        KRLayoutAxis* axis = layoutXAxis(i);
        if (!axis || !axis->datesCanUseTwoLines()) continue;
        bool dated = false;
        const VQBoundingRange r = gather(*this, true, *axis, i, {false, true}, dated);
        // Only a command that dates the axis asks for dates; a span over one day takes two lines.
        result[static_cast<size_t>(i)] = dated && r.couldBeFound && std::fabs(r.maxR - r.minR) > kOneDay;
    }
    return result;
}

std::vector<bool> DataDocumentDrawingGraph::yLabelMultipleLines() const {
    const int64_t nY = numberOfYAxisControllers();
    std::vector<bool> result(static_cast<size_t>(nY + 1), false);
    for (int64_t j = 0; j <= nY; ++j) {
        KRLayoutAxis* axis = layoutYAxis(j);
        if (!axis || !axis->datesCanUseTwoLines()) continue;
        bool dated = false;
        VQBoundingRange r = gather(*this, false, *axis, j, {false, true}, dated);
        r = axis->padIfNeeded(r, dated);
        // Two lines when the padded range touches two different days.
        result[static_cast<size_t>(j)] =
            r.couldBeFound && std::floor(r.minR / kOneDay) != std::floor(r.maxR / kOneDay);
    }
    return result;
}

// ---- stacking ----

bool DataDocumentDrawingGraph::xAxisStacked() const {
    if (numberOfXAxisControllers() == 0) return true;
    const KRCanvasSettingsGraph* canvas = canvasSettingsCommandForGraph();
    return canvas && canvas->stackX();
}

bool DataDocumentDrawingGraph::yAxisStacked() const {
    if (numberOfYAxisControllers() == 0) return true;
    const KRCanvasSettingsGraph* canvas = canvasSettingsCommandForGraph();
    return canvas && canvas->stackY();
}

bool DataDocumentDrawingGraph::canvasStacksAxes(bool x) const {
    const KRCanvasSettingsGraph* canvas = canvasSettingsCommandForGraph();
    return !canvas || (x ? canvas->stackX() : canvas->stackY());
}

// ---- room ----

double DataDocumentDrawingGraph::titleBlockHeight(int64_t lines) const {
    // Measured in the font the axis titles are drawn in.
    const KRStyleSettings* style = styleSettingsCommand();
    KRFontInputController* titleFont = style ? style->titleFont() : nullptr;
    auto font = titleFont ? titleFont->drawingStyle() : nullptr;
    if (!font) font = VQDrawingStyleFont::styleWithFont("Helvetica", style ? style->titleFontSize() : 12);
    return font->spaceAbove() + font->capHeight() + static_cast<double>(lines - 1) * font->lineHeight() +
           font->spaceBelow();
}

namespace {
double tickSpaceY(const DataDocumentDrawingGraph& graph) {
    const KRStyleSettings* style = graph.styleSettingsCommand();
    return style ? style->tickMarkSpaceY() : 0;
}
double tickSpaceX(const DataDocumentDrawingGraph& graph) {
    const KRStyleSettings* style = graph.styleSettingsCommand();
    return style ? style->tickMarkSpaceX() : 0;
}
// Whether y axis j is drawn on the right for the stacking given.
bool yOnRight(const DataDocumentDrawingGraph& graph, int64_t j, bool stacked) {
    if (j == 0) return false;
    KRLayoutAxis* axis = graph.layoutYAxis(j);
    return axis && axis->yAxisOnRightForStacked(stacked);
}
}  // namespace

double DataDocumentDrawingGraph::tickAndNumberSpaceOnLeft() const {
    KRLayoutAxis* main = layoutYAxis(0);
    if (!main) return 0;
    const bool xs = xAxisStacked(), ys = yAxisStacked();
    const int64_t nY = numberOfYAxisControllers();
    double num = main->spaceForYNumbers();
    if (ys)
        for (int64_t j = 1; j <= nY; ++j)
            if (KRLayoutAxis* a = layoutYAxis(j); a && !a->yAxisOnRightForStacked(ys))
                num = std::max(num, a->spaceForYNumbers());
    const bool labels = main->shouldDrawLabels(), marks = main->shouldDrawTickMarks();
    double tick = labels && marks ? tickSpaceY(*this) : 0;
    if (ys) {
        for (int64_t j = 1; j <= nY; ++j) {
            KRLayoutAxis* a = layoutYAxis(j);
            if (!a || !a->shouldDrawLabels() || a->yAxisOnRightForStacked(ys)) continue;
            tick = a->shouldDrawTickMarks() || marks ? tickSpaceY(*this) : 0;
            break;
        }
    }
    double total = num + tick;
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded()))
        if (c->whichYAxis() == 0 || (xs && !yOnRight(*this, c->whichYAxis(), ys)))
            total = std::max(total, c->spaceForYAxisTickMarksOnLeft());
    return total;
}

double DataDocumentDrawingGraph::titleSpaceOnLeft() const {
    KRLayoutAxis* main = layoutYAxis(0);
    if (!main) return 0;
    const bool ys = yAxisStacked();
    bool has = main->hasTitle();
    int64_t lines = main->numberOfLinesInTitle();
    if (ys) {
        for (int64_t j = 1; j <= numberOfYAxisControllers(); ++j) {
            KRLayoutAxis* a = layoutYAxis(j);
            if (!a || !a->hasTitle() || a->yAxisOnRightForStacked(true)) continue;
            has = true;
            lines = std::max(lines, a->numberOfLinesInTitle());
        }
    }
    double space = has ? titleBlockHeight(lines) : 0;
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded())) {
        const double s = !yOnRight(*this, c->whichYAxis(), ys) ? c->spaceForYAxis() : 0;
        if (std::isfinite(s) && s > space) space = s;
    }
    return space;
}

double DataDocumentDrawingGraph::tickAndNumberSpaceBelow(const std::vector<bool>& twoLines) const {
    KRLayoutAxis* main = layoutXAxis(0);
    if (!main) return 0;
    const bool xs = xAxisStacked();
    const int64_t nX = numberOfXAxisControllers();
    auto twoLinesOf = [&](int64_t i) { return static_cast<size_t>(i) < twoLines.size() && twoLines[i]; };
    double num = main->spaceForXNumbers(main->isDateAxis() && twoLinesOf(0));
    bool marks = main->shouldDrawTickMarks();
    if (xs) {
        for (int64_t i = 1; i <= nX; ++i) {
            KRLayoutAxis* a = layoutXAxis(i);
            if (!a) continue;
            num = std::max(num, a->spaceForXNumbers(a->isDateAxis() && twoLinesOf(i)));
            marks = marks || a->shouldDrawTickMarks();
        }
    }
    if (marks) num += tickSpaceX(*this);
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded())) {
        const std::optional<double> below = c->spaceBelowAxis();
        if (below && (xs || c->whichXAxis() == 0)) num = std::max(num, *below);
    }
    return num;
}

double DataDocumentDrawingGraph::titleSpaceBelow() const {
    KRLayoutAxis* main = layoutXAxis(0);
    if (!main) return 0;
    const bool xs = xAxisStacked();
    bool has = main->hasTitle();
    int64_t lines = main->numberOfLinesInTitle();
    if (xs) {
        for (int64_t i = 1; i <= numberOfXAxisControllers(); ++i) {
            KRLayoutAxis* a = layoutXAxis(i);
            if (!a || !a->hasTitle()) continue;
            has = true;
            lines = std::max(lines, a->numberOfLinesInTitle());
        }
    }
    double space = has ? titleBlockHeight(lines) : 0;
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded()))
        if (xs || c->whichXAxis() == 0) space = std::max(space, c->spaceForXAxis());
    return space;
}

// Only extra axes drawn above the plotting area take room there; with
// joined x axes each split axis carries that room (tickAndNumberSpaceAboveAxis).
double DataDocumentDrawingGraph::tickAndNumberSpaceAbove() const {
    if (!xAxisStacked()) return 0;
    double space = 0;
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded()))
        if (const std::optional<double> above = c->spaceAboveAxis()) space = std::max(space, *above);
    return space;
}

double DataDocumentDrawingGraph::tickAndNumberSpaceOnRight(int64_t j) const {
    if (j < 1) return 0;
    KRLayoutAxis* a = layoutYAxis(j);
    if (!a) return 0;
    const bool ys = yAxisStacked();
    return std::max(a->tickMarkSpaceOnRightForStacked(ys) + a->numberSpaceOnRightForStacked(ys), 0.0);
}

double DataDocumentDrawingGraph::tickSpaceOnLeftSideOfRightAxis(int64_t j) const {
    if (j < 2) return 0;
    KRLayoutAxis* a = layoutYAxis(j);
    return a ? a->tickMarkSpaceOnLeftForStacked(yAxisStacked()) : 0;
}

double DataDocumentDrawingGraph::titleSpaceOnRight(int64_t j) const {
    if (j == 0) return 0;
    KRLayoutAxis* a = layoutYAxis(j);
    if (!a || !a->yAxisOnRightForStacked(yAxisStacked())) return 0;
    double space = a->hasTitle() ? titleBlockHeight(a->numberOfLinesInTitle()) : 0;
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded()))
        if (c->whichYAxis() == j) space = std::max(space, c->spaceForYAxis());
    return space;
}

double DataDocumentDrawingGraph::tickAndNumberSpaceAboveAxis(int64_t i) const {
    if (xAxisStacked()) return 0;
    KRLayoutAxis* a = layoutXAxis(i);
    if (!a) return 0;
    double space = a->shouldDrawLabels() ? tickSpaceX(*this) + a->spaceForXNumbers(a->isDateAxis()) : 0;
    const bool yJoined = !yAxisStacked();
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded())) {
        const int64_t x = c->whichXAxis();
        if (x != i && !(i == 1 && x == 0)) continue;
        const std::optional<double> above = c->spaceAboveAxis();
        if (yJoined && above) space = std::max(space, *above);
    }
    return space;
}

double DataDocumentDrawingGraph::titleSpaceAbove(int64_t i) const {
    if (xAxisStacked()) return 0;
    KRLayoutAxis* a = layoutXAxis(i);
    if (!a) return 0;
    double space = a->hasTitle() ? titleBlockHeight(a->numberOfLinesInTitle()) : 0;
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded()))
        if (c->whichXAxis() == i) space = std::max(space, c->spaceForXAxis());
    return space;
}

double DataDocumentDrawingGraph::titleSpace() const {
    double space = 0;
    // Measured in the font the canvas draws its title in.
    if (KRCanvasSettingsGraph* canvas = canvasSettingsCommandForGraph()) space = canvas->spaceForPlotTitle();
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded()))
        space = std::max(space, c->spaceForPlotTitle());
    return space;
}

double DataDocumentDrawingGraph::spaceToTheRight() const {
    double space = 0;
    for (KRDrawingCommand* c : drawingCommandsOf(commandsThatAreNotExcluded()))
        space = std::max(space, c->spaceToTheRight());
    return space;
}
