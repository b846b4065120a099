// What an extra axis answers without drawing: the conversion from graph
// values to axis values, whether another axis crosses it, the tick
// description handed to the main axis, and the room it takes in the layout.
#include <cmath>

#include "app/DrawCenters/Graph/Commands/KRAxisSettings.h"
#include "app/DrawCenters/Graph/Commands/KRExtraAxisCommand.h"
#include "app/DrawCenters/Graph/Commands/KRStyleSettingsGraph.h"
#include "app/InputControllers/KRButtonInputController.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRFontInputController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRNumberListInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/InputControllers/KRTextInputController.h"

namespace {
// Absolute zero on the Celsius and Fahrenheit scales.
constexpr double kCelsiusZero = 273.15;
constexpr double kFahrenheitZero = 459.67;

// Graph value to Kelvin: K = s·x + o.
std::pair<double, double> toKelvin(int32_t scale) {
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

// Treats an empty field and an infinite or NaN number alike, as no usable value.
bool finite(const std::optional<double>& v) { return v && std::isfinite(*v); }

platform::PropertyList reals(const std::vector<double>& values) {
    platform::PropertyList list = platform::PropertyList::array();
    for (double v : values) list.push(platform::PropertyList::real(v));
    return list;
}
}  // namespace

// ---- conversion ----

KRExtraAxisCommand::Scaling KRExtraAxisCommand::temperatureScaling(int32_t graphScale, int32_t axisScale) {
    // Goes through Kelvin: v = t·(s·x + o) + p, so the factor is s·t and the shift o·t + p.
    // Celsius to Fahrenheit gives a = 1.8 and b = 273.15·1.8 - 459.67 = 32, so 100 becomes 212.
    const auto [s, o] = toKelvin(graphScale);
    const auto [t, p] = fromKelvin(axisScale);
    Scaling c{s * t, o * t + p};
    // Equal scales should give exactly 1 and 0, but 5/9·1.8 and the matching shift can carry
    // rounding errors. The tolerances do not touch a real conversion: its factors are 1, 1.8 or
    // 5/9, and its nonzero shifts are larger than 17.
    if (std::fabs(c.a - 1) < 0.001) c.a = 1;
    if (std::fabs(c.b) < 0.1) c.b = 0;
    return c;
}

KRExtraAxisCommand::Scaling KRExtraAxisCommand::originUnitScaling(std::optional<double> origin,
                                                                  std::optional<double> unit) {
    // Empty fields stand for origin 0 and unit 1, which leave the values unchanged. Origin 10 and
    // unit 2 give b = -5 and a = 0.5, so the graph value 14 reads 2.
    const double o = origin.value_or(0), u = unit.value_or(1);
    Scaling c;
    c.b = -o / u;
    // A unit of 0 makes both quotients infinite or NaN; they fall back to b = 0 and a = 1, so this
    // helper does not pass on a division by zero.
    if (!std::isfinite(c.b)) c.b = 0;
    c.a = std::isfinite(1 / u) ? std::fabs(1 / u) : 1;
    return c;
}

// Gives the factor a and shift b of axis value = a·x + b for the chosen conversion, or none when
// the settings do not yield finite numbers. Callers must handle the empty result.
std::optional<KRExtraAxisCommand::Scaling> KRExtraAxisCommand::scaling() const {
    Scaling c;
    switch (unitConversion_->whichTagSelected()) {
        case kUnitRatio: {
            const auto G = unitInGraph_->number(), A = unitForAxis_->number();
            if (!finite(G) || !finite(A)) return std::nullopt;
            // With 10 in the graph field and 2 in the axis field, the factor is 5. A zero in the
            // axis field is not caught here; the finiteness test after the switch turns it into no
            // scaling.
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

// ---- placement queries ----

double KRExtraAxisCommand::axisAtValue() const { return positionInside_->number().value_or(0); }

VQBoundingRange KRExtraAxisCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    const double v = axisAtValue();
    // A standard x axis sits at one y value, so it asks for a range of just that point to keep
    // itself inside the plot. On a logarithmic y axis a value of 0 or less has no place and is
    // left out. The x counterpart below mirrors this for a standard y axis.
    if (isStandardXAxis() && std::isfinite(v) && (yLinear || v > 0)) return VQBoundingRangeCreate(v, v);
    return VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRExtraAxisCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    const double v = axisAtValue();
    if (isStandardYAxis() && std::isfinite(v) && (xLinear || v > 0)) return VQBoundingRangeCreate(v, v);
    return VQBoundingRangeCreateInvalid();
}

// Tells whether a graph value lies strictly inside this axis's range, with the axis limits first
// converted back to graph values. Conversions that are not a plain ratio answer false.
bool KRExtraAxisCommand::containsValueInsideRange(double v) const {
    const int32_t conversion = unitConversion_->whichTagSelected();
    if (conversion != kNoConversion && conversion != kUnitRatio) return false;
    const auto G = unitInGraph_->number(), A = unitForAxis_->number();
    if (!finite(G) || !finite(A)) return false;
    const double r = *G / *A;
    if (r == 0 || !std::isfinite(r)) return false;
    const VQBoundingRange range = axisRange_->range();
    // Dividing by the ratio undoes the conversion: with r = 5 an axis range of 0..50 covers the
    // graph values 0..10. A range that was not found becomes 0..0 and contains nothing.
    const double lo0 = range.couldBeFound ? range.minR / r : 0, hi0 = range.couldBeFound ? range.maxR / r : 0;
    // A negative ratio swaps the ends, so they are sorted again.
    const double lo = std::min(lo0, hi0), hi = std::max(lo0, hi0);
    if (lo == 0 && v <= 0) return false;
    if (hi == 0 && v >= 0) return false;
    // A value within 0.1% of an end counts as at the end, not inside: for 0..10 the value 9.995 is
    // refused and 9.9 accepted. An end of 0 is skipped because the relative distance would divide
    // by it.
    for (double end : {lo, hi})
        if (end != 0 && std::fabs((v - end) / end) < 0.001) return false;
    return lo < v && v < hi;
}

// ---- ticks ----

platform::PropertyList KRExtraAxisCommand::locations() const {
    switch (tickChoice()) {
        case 2: {
            const auto stride = tickStride_->number();
            // An empty stride field gives an empty list, not a stride of 0.
            return stride ? platform::PropertyList::real(*stride) : platform::PropertyList();
        }
        case 3: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            const auto major = tickValues_->numbers();
            const auto minor = minorTickMarksValues_->numbers();
            // A missing or empty list leaves its key out, so "Major" or "Minor", when present, has
            // at least one value.
            if (major && !major->empty()) d.set("Major", reals(*major));
            if (minor && !minor->empty()) d.set("Minor", reals(*minor));
            return d;
        }
        case 4: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            // Records just that a column is chosen; the values themselves are not copied into the
            // description.
            if (tickLocations_->somethingSelected()) d.set("Locations", platform::PropertyList::boolean(true));
            if (tickLabels_->somethingSelected()) d.set("Labels", platform::PropertyList::boolean(true));
            return d;
        }
        case 5: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            KRDocumentLink* doc = document();
            // An axis without a document or table still gets its category entry, just without
            // "Locations".
            KRDataTableLink* table = doc ? doc->table() : nullptr;
            if (table && table->columnNumber(0)) d.set("Locations", platform::PropertyList::string("Row Numbers"));
            if (categories_->somethingSelected()) d.set("Labels", platform::PropertyList::boolean(true));
            d.set("Categories", platform::PropertyList::string("YES"));
            return d;
        }
        case 6: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            d.set("Angle", platform::PropertyList::integer(radDeg_->whichTagSelected()));
            return d;
        }
        case 8: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            d.set("Currency", platform::PropertyList::integer(currencyFormat_->whichTagSelected()));
            d.set("Negative", platform::PropertyList::boolean(currencyNegativeParenthesis_->selected()));
            d.set("Negative Red", platform::PropertyList::boolean(currencyNegativeRed_->selected()));
            return d;
        }
        default:
            // Automatic ticks (1) carry no description: the main axis keeps
            // no per-axis category information an extra axis could borrow.
            return {};
    }
}

void KRExtraAxisCommand::setAutomaticFormat(VQAxis& axis) const {
    const int32_t choice = tickChoice();
    const int32_t format = automaticFormat_->whichTagSelected();
    // Applies to automatic ticks (1) and stride ticks (2) with a format of 2 or higher; otherwise
    // the axis keeps the format it has. The formatting itself is left to the main axis settings,
    // so without a main axis nothing changes.
    if ((choice != 1 && choice != 2) || format < 2) return;
    if (KRAxisSettings* main = mainAxis())
        main->changeFormatFor(axis, format, automaticEngineeringUnits_->whichTagSelected(),
                              automaticThousandsOptions_->whichTagSelected(), automaticFormatString_->stringValue());
}

void KRExtraAxisCommand::setAutomaticFormatForXAxis(VQAxis& axis) const { setAutomaticFormat(axis); }
void KRExtraAxisCommand::setAutomaticFormatForYAxis(VQAxis& axis) const { setAutomaticFormat(axis); }
KRColumnLink* KRExtraAxisCommand::categoryLabelColumn(bool) const { return categories_->selectedColumn(); }

// ---- room ----

double KRExtraAxisCommand::axisFontSize() const { return axisFontStyle_->fontSize(); }

// Height kept for the x numbers: nothing for tag 10, an entered height for tag 20, otherwise a
// multiple of the font size. With a 10 point font, tag 3 gives 35 for one line and 47 for two.
double KRExtraAxisCommand::spaceForXNumbers(bool twoLines) const {
    const int32_t tag = xLabelHeight_->whichTagSelected();
    if (tag == 10) return 0;
    if (tag == 20) {
        const auto v = xLabelHeightExactly_->number();
        // An unusable exact height counts as no room, so a half-entered field cannot spread NaN
        // through the layout sums.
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
        // Unlike the x numbers, a tag not listed here reserves no width.
        default: return 0;
    }
}

namespace {
struct StyleRoom {
    // Without a graph style the box line counts as 1 wide and the tick marks take no room.
    double box = 1, tick = 0;
};
StyleRoom roomOf(const KRStyleSettingsGraph* style) {
    return style ? StyleRoom{style->boxLineWidth(), style->tickMarkSpaceX()} : StyleRoom{};
}
}  // namespace

double KRExtraAxisCommand::spaceForPlotTitle() const {
    // Option 3 is drawn by the Magnify command alone, so it must not claim room in the standard
    // layout. The other room methods make the same test.
    if (magnifyOption() == 3) return 0;
    const StyleRoom s = roomOf(graphStyle());
    const double t = offset();
    // On the title line just the axis line needs room: offset 5 and box width 1 give 5 + 1 + 1.2 =
    // 7.2.
    if (axisLocation() == kOnPlotTitle) return t + 1 + 1.2 * s.box;
    if (axisLocation() == kAbovePlotTitle) return t + 1.3 * axisFontSize() + s.tick;
    return 0;
}

double KRExtraAxisCommand::spaceForXAxis() const {
    if (magnifyOption() == 3 || axisType() == kYAxis) return 0;
    const StyleRoom s = roomOf(graphStyle());
    const double t = offset();
    if (axisLocation() == kOnTitleLine) return t + 1 + 1.2 * s.box;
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

std::optional<double> KRExtraAxisCommand::spaceBelowAxis() const {
    // No value means the axis is not placed below at all, while 0.0 means it is there but takes no
    // room. Callers can tell the two apart, so the order of these tests matters.
    if (!axisBelow()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    return spaceForXNumbers(false) + roomOf(graphStyle()).tick + offset();
}

std::optional<double> KRExtraAxisCommand::spaceAboveAxis() const {
    if (!axisAbove()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    return spaceForXNumbers(false) + roomOf(graphStyle()).tick + offset();
}

std::optional<double> KRExtraAxisCommand::spaceLeftOfAxis() const {
    if (!axisLeft()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    // Leaves out the numbers' width, unlike the right side; spaceForYAxisTickMarksOnLeft adds it.
    return roomOf(graphStyle()).tick + offset();
}

std::optional<double> KRExtraAxisCommand::spaceRightOfAxis() const {
    if (!axisRight()) return std::nullopt;
    if (magnifyOption() == 3) return 0.0;
    // A negative offset may pull the axis inward, but the room asked for does not drop below 0.
    return std::max(0.0, spaceForYNumbers() + roomOf(graphStyle()).tick + offset());
}

double KRExtraAxisCommand::spaceForYAxisTickMarksOnLeft() const {
    const auto left = spaceLeftOfAxis();
    // The magnify test is needed again: spaceLeftOfAxis answers 0.0 there, not none, and the
    // numbers' width would still be added. Otherwise ticks 4, offset 2 and numbers 40 give 46.
    if (!left || magnifyOption() == 3) return 0;
    return *left + spaceForYNumbers();
}
