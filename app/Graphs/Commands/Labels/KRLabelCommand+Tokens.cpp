// What a label offers to others: the tokens its text may hold (the
// annotated point's coordinates and the distance to the end point, dates and
// time spans on date axes), the numbers variables read from it, and the
// slider ranges of four of its number settings.
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

platform::PropertyList text(std::string value) { return platform::PropertyList::string(std::move(value)); }
platform::PropertyList number(double value) { return platform::PropertyList::real(value); }

// Shown in the label's text in place of a value, so the user sees there why a token has none.
constexpr const char* kNotValid = "{\\red Not valid}";
constexpr const char* kNoX = "{\\red No x coordinate}";
constexpr const char* kNoY = "{\\red No y coordinate}";
constexpr const char* kSwitchEnd = "{\\red Switch end to Coordinate}";

// A whole number written without a decimal point, whatever its size.
std::string wholeNumber(double v) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return buffer;
}

std::string twoDigits(int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The time of day of the date a seconds after 1970-01-01 00:00 GMT.
struct TimeOfDay {
    int32_t hour, minute, second;
};
TimeOfDay timeOfDay(double a) {
    int32_t year, month, day, hour, minute;
    double seconds;
    ConvertTimeToYearMonthDayHourMinuteSecond(&year, &month, &day, &hour, &minute, &seconds, a);
    // A date formatter shows the whole seconds that have passed.
    return {hour, minute, static_cast<int32_t>(std::floor(seconds))};
}

}  // namespace

// ---- tokens ----

std::vector<std::string> KRLabelCommand::labelsFor(const KRDependencyBase&) {
    // The two delta names are offered just when labelForTokenName can compute them: an anchored
    // label whose end is a coordinate. In other states it answers them with a message text.
    std::vector<std::string> names = {"X Value", "Y Value", "X String", "Y String"};
    if (arrowLocationType_->whichTagSelected() == kAtAnchor && endType_->whichTagSelected() == kEndCoordinate) {
        names.push_back("Delta X");
        names.push_back("Delta Y");
    }
    return names;
}

bool KRLabelCommand::propertyIsADate(const std::string& name) {
    if (name == "X Value") return axisIsDateAxis(true);
    if (name == "Y Value") return axisIsDateAxis(false);
    return false;
}

std::string KRLabelCommand::coordinateText(double v, bool xDirection) const {
    // Dates are formatted first and bypass the number format. For plain numbers, the graph's style
    // settings supply the decimal separator; outside a graph the formatter keeps its own.
    if (axisIsDateAxis(xDirection)) return VQNumberFormatter::convertFromDate(v);
    auto formatter = VQNumberFormatter::createWithSignificantDigits(6);
    const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    if (style) formatter->setDecimalSeparator(style->decimalSeparator());
    return formatter->convertNumber(v);
}

// The "Value" tokens return a number or, without a value, an empty list; the "String" tokens
// return text in every case. A label along the x axis has no y to offer and the reverse, so the
// missing one gives an empty list or a red message.
platform::PropertyList KRLabelCommand::labelForTokenName(const std::string& name) {
    const int32_t L = arrowLocationType_->whichTagSelected();
    const bool atAnchor = L == kAtAnchor, alongX = L >= 3 && L <= 5, alongY = L >= 6 && L <= 8;
    // Stays at (0, 0) when the anchor has no point, so an anchored label still answers with
    // numbers.
    _Point2D a{0, 0};
    if (atAnchor)
        if (const auto p = anchor_->point()) a = p->point2d();
    auto positionText = [&](KRNumberInputController& input, bool x) {
        const std::optional<double> v = input.number();
        return v ? text(coordinateText(*v, x)) : text(kNotValid);
    };

    if (name == "X Value") {
        if (atAnchor) return number(a.x);
        if (alongX) {
            const std::optional<double> v = arrowX_Xpos_->number();
            return v ? number(*v) : platform::PropertyList();
        }
        return {};
    }
    if (name == "Y Value") {
        if (atAnchor) return number(a.y);
        if (alongY) {
            const std::optional<double> v = arrowY_Ypos_->number();
            return v ? number(*v) : platform::PropertyList();
        }
        return {};
    }
    if (name == "X String") {
        if (atAnchor) return text(coordinateText(a.x, true));
        if (alongX) return positionText(*arrowX_Xpos_, true);
        return text(kNoX);
    }
    if (name == "Y String") {
        if (atAnchor) return text(coordinateText(a.y, false));
        if (alongY) return positionText(*arrowY_Ypos_, false);
        return text(kNoY);
    }
    if (name == "Delta X" || name == "Delta Y") {
        if (!atAnchor) return text(kNotValid);
        if (endType_->whichTagSelected() != kEndCoordinate) return text(kSwitchEnd);
        const auto end = endPoint_->point();
        if (!end) return text(kNotValid);
        const bool x = name == "Delta X";
        // The difference runs from the anchor to the end and keeps its sign: an anchor at x 8 and
        // an end at 5 give -3. On a date axis the sign is dropped, since a time span is shown as a
        // length.
        const double d = x ? end->x() - a.x : end->y() - a.y;
        if (axisIsDateAxis(x)) return text(formatTimeInterval(std::fabs(d)));
        return text(coordinateText(d, x));
    }
    VQMessageCenter::addMessage(std::nullopt);
    return text("");
}

std::string KRLabelCommand::formatTimeInterval(double a) {
    // Must come first: NaN and infinity can't be split into hours and minutes or converted to
    // whole numbers.
    if (!std::isfinite(a)) return VQNumberFormatter::createWithSignificantDigits(6)->convertNumber(a);
    // From 40 days (3456000 seconds) on, the time of day is left out. Up to 14600 days the span is
    // shown in days, beyond that in years of 365.25 days: 20000 days give 54.76 and so "55 years".
    if (a >= 3456000) {
        const double n = std::round(a / 86400);
        if (n < 14601) return wholeNumber(n) + " days";
        return wholeNumber(std::round(a / 86400 / 365.25)) + " years";
    }
    if (a == 0) return "0";
    // Below an hour the text has minutes and seconds, 75 giving "01:15". The caller passes an
    // absolute value, so a is not negative; exactly 0 was already answered with "0", while 0.5
    // gives "00:00".
    if (a < 3600) {
        const TimeOfDay t = timeOfDay(a);
        return twoDigits(t.minute) + ":" + twoDigits(t.second);
    }
    auto hms = [](const TimeOfDay& t) {
        return std::to_string(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
    };
    // Reads a span below a day as the time of day that long after midnight: 3725 seconds give
    // "1:02:05".
    if (a < 86400) return hms(timeOfDay(a));
    // Whole days are split off so that the remainder is again a time of day: 90061 seconds are one
    // day and 3661 seconds, giving "1 days 1:01:01".
    const double days = std::floor(a / 86400);
    return wholeNumber(days) + " days " + hms(timeOfDay(a - days * 86400));
}

// ---- read-outs ----

std::vector<std::string> KRLabelCommand::numericalValueNames() {
    static const std::vector<std::string> both = {"X", "Y"}, xOnly = {"X"}, yOnly = {"Y"};
    const int32_t L = arrowLocationType_->whichTagSelected();
    // These names must agree with numericalValueFor, which fills "Number" for the same
    // combinations of name and location.
    if (L == kAtAnchor) return both;
    if (L >= 6 && L <= 8) return yOnly;
    return xOnly;
}

std::optional<platform::PropertyList> KRLabelCommand::numericalValueFor(const std::string& name) {
    // Asked again while this thread computes one: a circular request, answered at once.
    auto answer = derivedDataGuard_.tryRun([&] {
        // Starts empty: a name that doesn't fit the location returns a dictionary without
        // "Number", while a fitting name without a value returns NaN under that key.
        platform::PropertyList values = platform::PropertyList::dictionary();
        const int32_t L = arrowLocationType_->whichTagSelected();
        const double nan = std::nan("");
        if (L >= 6 && L <= 8) {
            if (name == "Y") values.set("Number", number(arrowY_Ypos_->number().value_or(nan)));
        } else if (L == kAtAnchor) {
            const auto p = anchor_->point();
            if (name == "X") values.set("Number", number(p ? p->x() : nan));
            if (name == "Y") values.set("Number", number(p ? p->y() : nan));
        } else if (name == "X") {
            values.set("Number", number(arrowX_Xpos_->number().value_or(nan)));
        }
        return values;
    });
    // The guard gives no answer when the request is circular; the caller then gets a dictionary
    // marked "Circular" instead of a number.
    if (answer) return *answer;
    platform::PropertyList circular = platform::PropertyList::dictionary();
    circular.set("Circular", text("YES"));
    return circular;
}

// ---- sliders ----

VQBoundingRange KRLabelCommand::arrowheadSliderRange(double v) {
    if (!std::isfinite(v)) return VQBoundingRangeCreate(-50, 50);
    // The range runs from half the value to twice the value: 20 gives 10 to 40. For 0.4 both ends
    // become 1, and for 3000 both become 1500.
    const double low = std::max(1.0, v / 2);
    // Below 1 (and beyond 1000) twice the value would fall under the lower end.
    const double high = std::max(low, std::min(1000.0, 2 * v));
    return VQBoundingRange{low, high, false, true};
}

VQBoundingRange KRLabelCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // An input without a value is treated as 0, which gives the two positions below their smallest
    // range, -50 to 50.
    const double v = input.number().value_or(0);
    if (&input == arrowX_Ypos_.get() || &input == arrowY_Xpos_.get()) {
        if (!std::isfinite(v)) return VQBoundingRangeCreate(-50, 50);
        // The range grows with the value but spans at least -50 to 50 and at most -300 to 300: 40
        // gives -50 to 100, and -200 gives -300 to 50.
        return VQBoundingRangeCreate(std::max(-300.0, std::min(-50.0, 2 * v - 20)),
                                     std::min(300.0, std::max(50.0, 2 * v + 20)));
    }
    if (&input == rotationSpecified_.get()) return VQBoundingRangeCreate(-180, 180);
    if (&input == arrowHeadSize_.get()) return arrowheadSliderRange(v);
    return KRDrawingCommand::rangeOfSliderFor(input);
}

double KRLabelCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                           const VQBoundingRange& range, double p) {
    // Positions near zero catch at 0, so the slider can easily be put back there: 2.9 becomes 0,
    // 3.2 becomes 3.
    if (&input == arrowX_Ypos_.get() || &input == arrowY_Xpos_.get()) return std::fabs(p) < 3 ? 0 : std::round(p);
    if (&input == rotationSpecified_.get()) return std::round(p);
    // Small heads move in half steps and larger ones in whole steps: 3.3 becomes 3.5, 7.3 becomes
    // 7.
    if (&input == arrowHeadSize_.get()) return p < 5 ? std::round(2 * p) / 2 : std::round(p);
    return KRDrawingCommand::valueForSliderForRangeProposedValue(input, range, p);
}
