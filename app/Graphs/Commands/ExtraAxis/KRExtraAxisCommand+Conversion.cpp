// What an extra axis answers without drawing: the conversion from graph
// values to axis values, whether another axis crosses it, the tick
// description handed to the main axis, and the room it takes in the layout.
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"

namespace {
// Absolute zero on the Celsius and Fahrenheit scales.
constexpr double kCelsiusZero = 273.15;
constexpr double kFahrenheitZero = 459.67;

// Graph value to Kelvin: K = s·x + o.
std::pair<double, double> toKelvin(int32_t scale) {
    // The two tables are read as a pair by temperatureScaling: this one takes the graph's scale to
    // Kelvin, the next leaves Kelvin for the axis's scale. A new scale needs a row in both, since
    // a tag without a row counts as Kelvin itself.
    switch (scale) {
        case KRExtraAxisCommand::kCelsius: return {1, kCelsiusZero};
        case KRExtraAxisCommand::kFahrenheit: return {5.0 / 9.0, kFahrenheitZero * 5.0 / 9.0};
        default: return {1, 0};
    }
}
// Kelvin to axis value: v = t·K + p.
std::pair<double, double> fromKelvin(int32_t scale) {
    switch (scale) {
        case KRExtraAxisCommand::kCelsius: return {1, -kCelsiusZero};
        case KRExtraAxisCommand::kFahrenheit: return {1.8, -kFahrenheitZero};
        default: return {1, 0};
    }
}

// False for an empty reading as well as for NaN and infinity, so a caller may dereference the
// value right after a true answer.
bool finite(const std::optional<double>& v) { return v && std::isfinite(*v); }
}  // namespace

// ---- conversion ----

KRExtraAxisCommand::Scaling KRExtraAxisCommand::temperatureScaling(int32_t graphScale, int32_t axisScale) {
    // Substituting K = s·x + o into v = t·K + p gives v = (s·t)·x + (o·t + p). For a Celsius graph
    // and a Fahrenheit axis that is a = 1 · 1.8 = 1.8 and b = 273.15 · 1.8 − 459.67 = 32, so 100
    // on the graph reads 212 on the axis.
    const auto [s, o] = toKelvin(graphScale);
    const auto [t, p] = fromKelvin(axisScale);
    Scaling c{s * t, o * t + p};
    // Going to Kelvin and back leaves rounding noise when both scales are the same. The snap makes
    // b exactly 0 there, which matters because the drawing compares b with 0 to choose its mapping
    // and refuses any other offset on a logarithmic axis.
    if (std::fabs(c.a - 1) < 0.001) c.a = 1;
    if (std::fabs(c.b) < 0.1) c.b = 0;
    return c;
}

KRExtraAxisCommand::Scaling KRExtraAxisCommand::originUnitScaling(std::optional<double> origin,
                                                                  std::optional<double> unit) {
    // An empty origin counts as 0 and an empty unit as 1, so both fields left blank give the
    // graph's own values.
    const double o = origin.value_or(0), u = unit.value_or(1);
    Scaling c;
    // The origin becomes the axis's zero and one unit its step: origin 10 and unit 5 give b = −2
    // and a = 0.2, so the graph values 10 and 15 read 0 and 1. A unit of 0 makes both quotients
    // non-finite, and the two fallbacks then leave a = 1 and b = 0.
    c.b = -o / u;
    if (!std::isfinite(c.b)) c.b = 0;
    c.a = std::isfinite(1 / u) ? std::fabs(1 / u) : 1;
    return c;
}

// Gives v = a·x + b for the chosen conversion, or none when the numbers cannot produce a finite
// one; the drawing then stops without an axis. A tag without a case keeps the Scaling as it was
// constructed.
std::optional<KRExtraAxisCommand::Scaling> KRExtraAxisCommand::scaling() const {
    Scaling c;
    switch (unitConversion_->whichTagSelected()) {
        case kUnitRatio: {
            const auto G = unitInGraph_->number(), A = unitForAxis_->number();
            if (!finite(G) || !finite(A)) return std::nullopt;
            // G graph units equal one stretch of A axis units inverted, so 1 over 1000 gives a =
            // 0.001 and a graph value of 5000 reads 5. An A of 0 is not caught here but by the
            // finite test after the switch.
            c.a = *G / *A;
            break;
        }
        case kTemperature:
            c = temperatureScaling(temperatureInGraph_->whichTagSelected(), temperatureInAxis_->whichTagSelected());
            break;
        case kOriginUnit:
            c = originUnitScaling(originUnit_Origin_->number(), originUnit_Unit_->number());
            break;
        default:
            break;
    }
    if (!std::isfinite(c.a) || !std::isfinite(c.b)) return std::nullopt;
    return c;
}

// Collects only the settings that the present menu choices make use of, so a bad text in a field
// that plays no part is not reported. The conditions have to follow those in scaling, the spaceFor
// methods and the drawing; a setting that gains a new use there needs its line here too.
std::optional<std::string> KRExtraAxisCommand::unreadableSetting() const {
    KRSettingsInUse used;
    switch (unitConversion_->whichTagSelected()) {
        case kUnitRatio: used = {{unitInGraph_.get(), "graph units"}, {unitForAxis_.get(), "axis units"}}; break;
        case kOriginUnit: used = {{originUnit_Origin_.get(), "origin"}, {originUnit_Unit_.get(), "unit"}}; break;
        default: break;
    }
    if (axisLocation() == kInside) used.push_back({positionInside_.get(), "position of the axis"});
    else used.push_back({titleOffset_.get(), "offset of the axis"});
    used.push_back({axisRange_.get(), "axis range"});
    used.push_back({excludeNumbers_.get(), "list of numbers left out"});
    if (tickChoice() == 2) used.push_back({tickStride_.get(), "stride of the ticks"});
    if (tickChoice() == 3)
        used.insert(used.end(), {{tickValues_.get(), "list of tick values"},
                                 {minorTickMarksValues_.get(), "list of minor tick values"}});
    // The offset is read only for a title drawn as a text of its own. With position 2 the title is
    // appended to the last number and addTitle returns before it looks at the offset.
    if (!axisTitle_->stringValue().empty() && labelPosition_->whichTagSelected() != 2)
        used.push_back({labelOffset_.get(), "offset of the title"});
    // Tag 20 is the choice that makes spaceForXNumbers, and likewise spaceForYNumbers, read the
    // exact field; under the other tags that field is ignored.
    if (axisType() == kXAxis && xLabelHeight_->whichTagSelected() == 20)
        used.push_back({xLabelHeightExactly_.get(), "room for the numbers"});
    if (axisType() == kYAxis && yLabelWidth_->whichTagSelected() == 20)
        used.push_back({yLabelWidthExactly_.get(), "room for the numbers"});
    return KRSettingProblem(used);
}

// ---- placement queries ----

double KRExtraAxisCommand::axisAtValue() const { return positionInside_->number().value_or(0); }

// A horizontal axis standing at a y value asks for a range of that single point, v to v. On a y
// axis that is not linear a position of 0 or less has no place, so an invalid range is returned
// instead.
VQBoundingRange KRExtraAxisCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    const double v = axisAtValue();
    if (isStandardXAxis() && std::isfinite(v) && (yLinear || v > 0)) return VQBoundingRangeCreate(v, v);
    return VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRExtraAxisCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    const double v = axisAtValue();
    if (isStandardYAxis() && std::isfinite(v) && (xLinear || v > 0)) return VQBoundingRangeCreate(v, v);
    return VQBoundingRangeCreateInvalid();
}

// Answers whether graph value v lies strictly inside this axis's own range. addCrossings asks it
// of every perpendicular axis that stands at 0, passing the position of the axis being drawn.
// Temperature and origin conversions always answer false.
bool KRExtraAxisCommand::containsValueInsideRange(double v) const {
    const int32_t conversion = unitConversion_->whichTagSelected();
    if (conversion != kNoConversion && conversion != kUnitRatio) return false;
    const auto G = unitInGraph_->number(), A = unitForAxis_->number();
    if (!finite(G) || !finite(A)) return false;
    const double r = *G / *A;
    if (r == 0 || !std::isfinite(r)) return false;
    const VQBoundingRange range = axisRange_->range();
    // The range is typed in axis units, so dividing by r brings it back to graph units; a negative
    // r swaps the ends, hence the min and max below. Without a range both ends become 0, and the
    // two zero tests then reject every v.
    const double lo0 = range.couldBeFound ? range.minR / r : 0, hi0 = range.couldBeFound ? range.maxR / r : 0;
    const double lo = std::min(lo0, hi0), hi = std::max(lo0, hi0);
    if (lo == 0 && v <= 0) return false;
    if (hi == 0 && v >= 0) return false;
    // An end counts as outside, with a margin of 0.1% of its value. For a range of 0 to 100 and r
    // = 0.5 the graph ends are 0 and 200: v = 199.9 is off by 0.0005 and rejected, v = 199 is off
    // by 0.005 and accepted. An end of 0 cannot be divided by and is settled by the tests above.
    for (double end : {lo, hi})
        if (end != 0 && std::fabs((v - end) / end) < 0.001) return false;
    return lo < v && v < hi;
}

// ---- ticks ----

platform::PropertyList KRExtraAxisCommand::locations() const {
    // Every choice but the automatic one takes its tick description from the settings. The
    // automatic one returns an empty list, which leaves the ticks to the main axis, unless the
    // graph's axis shows categories.
    if (tickChoice() != 1) return tickChoiceSettings().locations(document());
    // Automatic ticks along a category axis of the graph show its categories.
    const bool x = axisType() == kXAxis;
    const int64_t n = x ? whichXAxis() : whichYAxis();
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    // The controller may be of either of two classes, each with its own way to tell a category
    // axis. A null controller fails both casts and so counts as an axis without categories.
    DataDrawingCommand* controller = graph ? (x ? graph->xAxisController(n) : graph->yAxisController(n)) : nullptr;
    bool categories = false;
    if (auto* main = dynamic_cast<KRAxisSettings*>(controller))
        categories = x ? main->xIsCategoryAxis() : main->yIsCategoryAxis();
    else if (auto* split = dynamic_cast<KRSingleAxisCommand*>(controller))
        categories = split->isCategoryAxis();
    const KRAxisSettings* main = categories ? mainAxis() : nullptr;
    return main ? main->automaticCategoryInformation(x, n) : platform::PropertyList();
}

void KRExtraAxisCommand::setAutomaticFormat(VQAxis& axis) const {
    tickChoiceSettings().setAutomaticFormat(axis, mainAxis());
}

void KRExtraAxisCommand::setAutomaticFormatForXAxis(VQAxis& axis) const { setAutomaticFormat(axis); }
void KRExtraAxisCommand::setAutomaticFormatForYAxis(VQAxis& axis) const { setAutomaticFormat(axis); }
// The direction is ignored: one column serves the extra axis whether it runs along x or y.
KRColumnLink* KRExtraAxisCommand::categoryLabelColumn(bool) const { return categories_->selectedColumn(); }

// ---- room ----

double KRExtraAxisCommand::axisFontSize() const { return axisFontStyle_->fontSize(); }

// The height kept for the numbers, in multiples of the font size except for tag 10 (none) and tag
// 20 (the exact number, 0 if unreadable). At 12 points the fallback of 1.3 gives 15.6 for one line
// and 2.7 gives 32.4 for two. place uses the same figure to decide which way the numbers face.
double KRExtraAxisCommand::spaceForXNumbers(bool twoLines) const {
    const int32_t tag = xLabelHeight_->whichTagSelected();
    if (tag == 10) return 0;
    if (tag == 20) {
        const auto v = xLabelHeightExactly_->number();
        return finite(v) ? *v : 0;
    }
    const double f = axisFontSize();
    if (twoLines) {
        switch (tag) {
            case 1: case 2: return 2.5 * f;
            case 3: return 4.7 * f;
            case 4: return 7.2 * f;
            case 5: return 10.2 * f;
            default: return 2.7 * f;
        }
    }
    switch (tag) {
        case 1: return f;
        case 3: return 3.5 * f;
        case 4: return 6 * f;
        case 5: return 9 * f;
        default: return 1.3 * f;
    }
}

// The counterpart for the width of y numbers. Here a tag without a case gives 0, not a default
// multiple as it does for x.
double KRExtraAxisCommand::spaceForYNumbers() const {
    const double f = axisFontSize();
    switch (yLabelWidth_->whichTagSelected()) {
        case 1: return 2.4 * f;
        case 2: return 4 * f;
        case 3: return 6 * f;
        case 4: return 9 * f;
        case 20: {
            const auto v = yLabelWidthExactly_->number();
            return finite(v) ? *v : 0;
        }
        default: return 0;
    }
}

namespace {
// The defaults stand in when there is no graph style: a box line of width 1 and no tick length.
// The layout queries below can therefore be asked before a style exists.
struct StyleRoom {
    double box = 1, tick = 0;
};
StyleRoom roomOf(const KRStyleSettingsGraph* style) {
    return style ? StyleRoom{style->boxLineWidth(), style->tickMarkSpaceX()} : StyleRoom{};
}
}  // namespace

// With magnify option 3 the axis claims no room in any of these queries. An axis on the title line
// adds its offset and a little for the line: offset 4 and box width 1 give 4 + 1 + 1.2 = 6.2.
double KRExtraAxisCommand::spaceForPlotTitle() const {
    if (magnifyOption() == 3) return 0;
    const StyleRoom s = roomOf(graphStyle());
    const double t = offset();
    if (axisLocation() == kOnPlotTitle) return t + 1 + 1.2 * s.box;
    if (axisLocation() == kAbovePlotTitle) return t + 1.3 * axisFontSize() + s.tick;
    return 0;
}

double KRExtraAxisCommand::spaceForXAxis() const {
    if (magnifyOption() == 3 || axisType() == kYAxis) return 0;
    const StyleRoom s = roomOf(graphStyle());
    const double t = offset();
    if (axisLocation() == kOnTitleLine) return t + 1 + 1.2 * s.box;
    // Numbers are left out for drawing style 3 and tick marks for style 4, as in the drawing, so
    // the layout reserves nothing for them.
    if (axisLocation() == kBeyondTitles)
        return t + (drawingStyle() == 3 ? 0 : spaceForXNumbers(false)) + (drawingStyle() == 4 ? 0 : s.tick);
    return 0;
}

double KRExtraAxisCommand::spaceForYAxis() const {
    if (magnifyOption() == 3 || axisType() == kXAxis) return 0;
    const StyleRoom s = roomOf(graphStyle());
    const double t = offset();
    if (axisLocation() == kOnTitleLine) return t + 1 + 1.2 * s.box;
    if (axisLocation() == kBeyondTitles)
        return t + (drawingStyle() == 3 ? 0 : spaceForYNumbers()) + (drawingStyle() == 4 ? 0 : s.tick);
    return 0;
}

// None means that the axis does not stand on this side at all, while 0 means that it does but
// claims no room. The other three sides keep the same distinction.
std::optional<double> KRExtraAxisCommand::spaceBelowAxis() const {
    if (!axisBelow()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    return spaceForXNumbers(false) + roomOf(graphStyle()).tick + offset();
}

std::optional<double> KRExtraAxisCommand::spaceAboveAxis() const {
    if (!axisAbove()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    return spaceForXNumbers(false) + roomOf(graphStyle()).tick + offset();
}

// The width of the numbers is not part of this figure, unlike on the right;
// spaceForYAxisTickMarksOnLeft adds it.
std::optional<double> KRExtraAxisCommand::spaceLeftOfAxis() const {
    if (!axisLeft()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    return roomOf(graphStyle()).tick + offset();
}

std::optional<double> KRExtraAxisCommand::spaceRightOfAxis() const {
    if (!axisRight()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    // A negative offset pulls the axis into the plot and could make the sum negative: 24 for
    // numbers, 5 for ticks and an offset of −50 would give −21, so 0 is returned.
    return std::max(0.0, spaceForYNumbers() + roomOf(graphStyle()).tick + offset());
}

double KRExtraAxisCommand::spaceForYAxisTickMarksOnLeft() const {
    const auto left = spaceLeftOfAxis();
    // The option is tested again because spaceLeftOfAxis answers 0, not none, for it, and the
    // width of the numbers would otherwise still be added.
    if (!left || magnifyOption() == 3) return 0;
    return *left + spaceForYNumbers();
}
