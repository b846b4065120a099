// Tick computation: which tick factory serves an axis, with which spacings,
// how it retries with tighter spacing, and the tick sets the user specifies.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateAxis.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

namespace {
platform::PropertyList reals(const std::vector<double>& values) {
    platform::PropertyList list = platform::PropertyList::array();
    for (double v : values) list.push(platform::PropertyList::real(v));
    return list;
}

// A missing list counts as empty, so callers can look up an optional key such as "Minor" without
// checking it first.
std::vector<double> realsOf(const platform::PropertyList* list) {
    std::vector<double> values;
    if (list)
        for (const auto& v : list->asArray()) values.push_back(v.asReal());
    return values;
}

// Calls the factory with the spacing, then again with the spacing divided by
// each divisor while the result has at most `fewest` major ticks; the last
// result is kept. `fewest` may change along the sequence (≤ 2, then ≤ 1).
struct Retry {
    double divisor;
    long fewest;
};
// Divisors apply to the first spacing and don't build on each other: 28 with 1.4 and 1.9 tries 28,
// 20 and about 14.7. A null result also leads to the next try, so the returned axis can still be
// null if the last try fails. The spacing of the last try goes to used, if given.
template <class Make>
VQAxis::Ptr retrying(Make make, double s, std::initializer_list<Retry> retries, double* used = nullptr) {
    VQAxis::Ptr axis = make(s);
    double spacing = s;
    for (const Retry& r : retries) {
        if (axis && axis->howManyMajorTickMarks() > r.fewest) break;
        spacing = s / r.divisor;
        axis = make(spacing);
    }
    if (used) *used = spacing;
    return axis;
}
// The axis a computation runs for, restored when it ends.
class CallerScope {
public:
    // The old caller is saved before the slot is overwritten, so scopes can nest, and the
    // destructor puts it back on an early return or an exception as well.
    CallerScope(const KRAxisTickCaller*& slot, const KRAxisTickCaller* caller) : slot_(slot), saved_(slot) {
        slot_ = caller;
    }
    ~CallerScope() { slot_ = saved_; }

private:
    // A reference to the member itself, not a copy, because the destructor has to write the old
    // caller back there. The slot must outlive the scope.
    const KRAxisTickCaller*& slot_;
    const KRAxisTickCaller* saved_;
};
}  // namespace

// ---- locations ----

KRColumnLink* KRAxisSettings::categoryLabelColumn(bool xAxis) const {
    return (xAxis ? x_ : y_).categories->selectedColumn();
}

platform::PropertyList KRAxisSettings::locations(const AxisFields& a, bool xAxis) const {
    // The shape of the returned list steers computeTicks: none leads to automatic or date ticks, a
    // number is a stride, and a dictionary is told apart by its keys. Keys written here must match
    // those looked up in dictionaryTicks and logarithmicTicks.
    switch (a.ticksChoice->whichTagSelected()) {
        case kTicksAutomatic:
            if (xAxis ? xIsCategoryAxis() : yIsCategoryAxis()) return automaticCategoryInformation(xAxis, 0);
            return {};
        case kTicksUniform: {
            // Without a number in the field the result is none, so the axis behaves as if its
            // ticks were automatic.
            auto stride = a.stride->number();
            return stride ? platform::PropertyList::real(*stride) : platform::PropertyList();
        }
        case kTicksSpecified: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            // A key is left out when its field gives no numbers. Without "Major" the minor values
            // alone are not used, and the tick methods go on to automatic ticks.
            if (auto major = a.tickValues->numbers()) d.set("Major", reals(*major));
            if (auto minor = a.minorTickValues->numbers()) d.set("Minor", reals(*minor));
            return d;
        }
        case kTicksLabels: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            // These flags record that something is selected, not which column it is.
            if (a.tickLocations->somethingSelected()) d.set("Locations", platform::PropertyList::boolean(true));
            if (a.tickLabels->somethingSelected()) d.set("Labels", platform::PropertyList::boolean(true));
            return d;
        }
        case kTicksCategories: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            d.set("Locations", platform::PropertyList::string("Row Numbers"));
            // "Labels" depends on a selected column, and dictionaryTicks asks for labels or
            // columns besides "Categories" before it builds category ticks. Without them a linear
            // axis gets automatic ticks.
            if (a.categories->somethingSelected()) d.set("Labels", platform::PropertyList::boolean(true));
            d.set("Categories", platform::PropertyList::string("YES"));
            return d;
        }
        case kTicksAngles: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            // The tag is stored as it is; dictionaryTicks reads 1 as radians and any other value
            // as degrees.
            d.set("Angle", platform::PropertyList::integer(a.degreeOrRad->whichTagSelected()));
            return d;
        }
        case kTicksCurrency: {
            platform::PropertyList d = platform::PropertyList::dictionary();
            d.set("Currency", platform::PropertyList::integer(a.currency->whichTagSelected()));
            d.set("Negative", platform::PropertyList::boolean(a.currencyNegative->selected()));
            d.set("Negative Red", platform::PropertyList::boolean(a.currencyNegativeRed->selected()));
            return d;
        }
        case kTicksCalendar: {
            // Calendar ticks exist for the x axis alone; on y the choice acts like automatic
            // ticks.
            if (!xAxis) return {};
            platform::PropertyList d = platform::PropertyList::dictionary();
            d.set("Calendar", platform::PropertyList::string("Calendar"));
            // "Type" is missing for an unknown main tag, while "Pattern" is set in any case, if
            // need be to the fallback text.
            if (auto type = calendarType()) d.set("Type", platform::PropertyList::string(*type));
            d.set("Pattern", platform::PropertyList::string(calendarDatePattern()));
            if (KRStyleSettings* s = style()) d.set("Language", platform::PropertyList::integer(s->language()));
            return d;
        }
        default:
            return {};
    }
}

platform::PropertyList KRAxisSettings::xLocations() const { return locations(x_, true); }
platform::PropertyList KRAxisSettings::yLocations() const { return locations(y_, false); }

std::optional<std::string> KRAxisSettings::calendarType() const {
    switch (xDateMain_->whichTagSelected()) {
        case 1:
            return std::string("Year");
        case 2:
            return std::string("Year & Month");
        case 3:
            return std::string("Month");
        default:
            return std::nullopt;
    }
}

std::string KRAxisSettings::calendarDatePattern() const {
    // The fixed tags name the calendar year ("yyyy"); "YYYY" would be the
    // week-based year, which labels 1 January 2021 as 2020 in some locales.
    // A pattern the user typed is used as typed.
    const int32_t main = xDateMain_->whichTagSelected();
    // An inner switch that meets an unknown tag leaves its block and reaches the fallback at the
    // end, so the method returns a pattern for any combination of menus.
    if (main == 1) {
        switch (xDateYearFormat_->whichTagSelected()) {
            case 1:
                return "yyyy";
            case 2:
                return "yy";
            case 3:
                return xDateYearFormatICU_->stringValue();
        }
    } else if (main == 2) {
        switch (xDateYearMonthFormat_->whichTagSelected()) {
            case 1:
                return "M/yyyy";
            case 2:
                return "M/yy";
            case 3:
                return xDateYearMonthFormatICU_->stringValue();
        }
    } else if (main == 3) {
        switch (xDateMonthFormat_->whichTagSelected()) {
            case 1:
                return "M";
            case 2:
                return "MM";
            case 3:
                return "MMM";
            // The typed pattern has tag 10 here, not 3 as in the other two menus, because 3 stands
            // for the short month name.
            case 10:
                return xDateMonthFormatICU_->stringValue();
        }
    }
    // In Unicode date patterns quoted text is literal, so labels formatted with this would show
    // the word itself instead of a misleading date.
    return "'Invalid'";
}

// ---- ticks ----

VQAxis::Ptr KRAxisSettings::computeXAxisTicks(const VQBoundingRange& range, const VQBoundingRange& unchangedRange,
                                              bool allowMultipleLines, bool linear, const platform::PropertyList& locations,
                                              double length, bool isDate, bool isInteger, double fontSize,
                                              const KRAxisTickCaller* caller) {
    // The scope must be a named variable that lives through the call below: the formatting steps
    // ask tickCaller() while the ticks are computed, and the previous caller returns once this
    // method ends.
    CallerScope scope(tickCaller_, caller);
    return computeTicks(true, range, unchangedRange, allowMultipleLines, linear, locations, length, isDate, isInteger,
                        fontSize);
}

VQAxis::Ptr KRAxisSettings::computeYAxisTicks(const VQBoundingRange& range, const VQBoundingRange& unchangedRange,
                                              bool allowMultipleLines, bool linear, const platform::PropertyList& locations,
                                              double length, bool isDate, bool isInteger, double fontSize,
                                              const KRAxisTickCaller* caller) {
    CallerScope scope(tickCaller_, caller);
    return computeTicks(false, range, unchangedRange, allowMultipleLines, linear, locations, length, isDate,
                        isInteger, fontSize);
}

VQAxis::Ptr KRAxisSettings::computeXAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines,
                                                      double width) {
    // A font size of 0 means none was given. computeTicks then passes it through fontSizeOr and
    // takes the minor grid of the style into account.
    return computeXAxisTicksForRangeFontSize(range, allowMultipleLines, width, 0);
}

VQAxis::Ptr KRAxisSettings::computeYAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines,
                                                      double height) {
    return computeYAxisTicksForRangeFontSize(range, allowMultipleLines, height, 0);
}

VQAxis::Ptr KRAxisSettings::computeXAxisTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines,
                                                              double width, double fontSize) {
    // These shorter forms fill in scale, locations and axis kind from the current settings. No
    // unchanged range is known here, so an invalid one is passed, and it matters for date axes
    // only.
    return computeXAxisTicks(range, VQBoundingRangeCreateInvalid(), allowMultipleLines, xLinear(), xLocations(),
                             width, xIsDateAxis(), xIsIntegerAxis(), fontSize);
}

VQAxis::Ptr KRAxisSettings::computeYAxisTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines,
                                                              double height, double fontSize) {
    return computeYAxisTicks(range, VQBoundingRangeCreateInvalid(), allowMultipleLines, yLinear(), yLocations(),
                             height, yIsDateAxis(), yIsIntegerAxis(), fontSize);
}

VQAxis::Ptr KRAxisSettings::computeTicks(bool xAxis, const VQBoundingRange& range,
                                         const VQBoundingRange& unchangedRange, bool allowMultipleLines, bool linear,
                                         const platform::PropertyList& locations, double length, bool isDate, bool isInteger,
                                         double fontSize) {
    // A range that was not found or is empty gets an empty axis at once, so the steps below can
    // rely on usable limits.
    if (!range.couldBeFound || range.isEmpty) return VQAxis::createEmpty();
    const double min = range.minR, max = range.maxR;
    KRStyleSettings* s = style();
    const double f = fontSizeOr(fontSize);
    // A given font size fixes the line width at 1; otherwise it is the width of the minor grid
    // lines, or 0 when they are not drawn.
    const double h = fontSize != 0 ? 1 : (s && s->shouldDrawMinorGrid() ? s->minorGridLineWidth() : 0);
    // The smallest distance between minor ticks grows with the font and with the grid lines, so
    // that the lines don't merge. At font size 12 it is 4, and lines of width 2 raise it to 8.
    const double m = std::max(4 * f / 12, 4 * h);
    platform::PropertyList information = platform::PropertyList::dictionary();
    VQAxis::Ptr axis;
    // Dates get their own ticks only while no locations are set; any explicit tick choice that
    // yields locations goes through the numeric path instead.
    if (isDate && locations.isNone()) {
        const double minTickSpace = (xAxis ? 40 : 28) * f / 12;
        information.set("Is Date", platform::PropertyList::boolean(true));
        information.set("MinDistance", platform::PropertyList::real(minTickSpace));
        // Without a style the language falls back to 100.
        auto date = KRDateAxis::withMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
            min, max, length, minTickSpace, unchangedRange, allowMultipleLines, s ? s->language() : 100);
        if (!allowMultipleLines) date->removeSecondLine();
        axis = date;
    } else {
        information.set("Linear", platform::PropertyList::boolean(linear));
        // A logarithmic axis is settled by this one call. For a linear axis the pointer stays
        // null, and the tries below run in order, each as long as no earlier one gave an axis.
        axis = linear ? nullptr : logarithmicTicks(xAxis, min, max, locations, length, f, m, information);
        if (linear) {
            if (locations.isDictionary()) axis = dictionaryTicks(xAxis, min, max, locations, length, f, m, information);
            if (!axis && locations.isNumber()) {
                const double s0 = xAxis ? 20 * f / 12 : 28 * f / 12;
                if (xAxis) {
                    information.set("MinDistance", platform::PropertyList::real(s0));
                }
                const VQValue stride = VQNumber::real(locations.asReal());
                auto make = [&](double sp) { return VQAxis::linearAxisFrom(stride, min, max, length, sp, m); };
                // The y axis may go on to a tighter spacing than x: at font size 12 it tries 28,
                // 20 and about 14.7, while x tries 20 and about 16.7.
                axis = xAxis ? retrying(make, s0, {{1.2, 1}}) : retrying(make, s0, {{1.4, 2}, {1.9, 1}});
                if (axis) xAxis ? tickCaller().setAutomaticFormatForXAxis(*axis) : tickCaller().setAutomaticFormatForYAxis(*axis);
            }
            if (!axis) axis = automaticLinearTicks(xAxis, min, max, length, f, m, isInteger, information);
        }
    }
    // The factories may give nothing, but the information below has to be attached to an axis, so
    // a default one stands in.
    if (!axis) axis = std::make_shared<VQAxis>();
    auto dictionary = VQDictionary::create();
    for (const auto& [key, value] : information.entries()) dictionary->set(key, VQValueFromPropertyList(value));
    // Range and locations are stored with the axis, next to the spacing notes collected in
    // information, so the inputs of the computation can be read back from the result.
    dictionary->set("Range", std::static_pointer_cast<VQContainer>(VQContainerRange::createWithMinMax(min, max)));
    if (!locations.isNone()) dictionary->set("Locations", VQValueFromPropertyList(locations));
    axis->setInformation(dictionary);
    return axis;
}

VQAxis::Ptr KRAxisSettings::dictionaryTicks(bool xAxis, double min, double max, const platform::PropertyList& locations,
                                            double length, double f, double m, platform::PropertyList& information) {
    const double s = xAxis ? 40 * f / 12 : 28 * f / 12;
    // Categories are tested first, so they win over other keys in the same dictionary.
    if (locations.contains("Categories") && (locations.contains("Labels") || locations.contains("Columns")))
        return categoryTicks(xAxis, min, max, locations);
    if (const platform::PropertyList* angle = locations.get("Angle")) {
        const bool radians = angle->asInteger() == 1;
        auto make = [&](double sp) {
            return radians ? VQAxis::angleAxisRadians(min, max, length, sp, m)
                           : VQAxis::angleAxisDegrees(min, max, length, sp, m);
        };
        if (xAxis) {
            information.set("Gap", platform::PropertyList::real(s));
            double spacing = s;
            // Estimates how many extra digits the labels need to tell neighbours apart. For 1000
            // to 1001, 2001 / 1 has a logarithm of about 3.3, so d is 4 and the spacing grows by 7
            // / 3. For 0 to 100 d is 0 and nothing changes.
            const double d = std::ceil(std::log10((std::fabs(min) + std::fabs(max)) / (max - min)));
            if (d > 0) spacing *= (d + 3) / 3;
            return retrying(make, spacing, {{1.5, 1}, {2, 1}, {2.7, 1}, {3.1, 1}});
        }
        // The first try already uses s / 1.4, so the divisors are divided by 1.4 too. The spacings
        // that follow are thus s / 1.9, s / 2.4, s / 2.7 and s / 3.1.
        return retrying([&](double sp) { return make(sp); }, s / 1.4,
                        {{1.9 / 1.4, 2}, {2.4 / 1.4, 1}, {2.7 / 1.4, 1}, {3.1 / 1.4, 1}});
    }
    if (const platform::PropertyList* currency = locations.get("Currency")) {
        const platform::PropertyList* negative = locations.get("Negative");
        const platform::PropertyList* red = locations.get("Negative Red");
        // A missing flag counts as false, so a dictionary with nothing but "Currency" still works.
        auto formatter = currencyFormatter(static_cast<int32_t>(currency->asInteger()), negative && negative->asBool(),
                                           red && red->asBool());
        auto make = [&](double sp) { return VQAxis::currencyAxis(min, max, length, sp, m, formatter); };
        if (xAxis) {
            information.set("Gap", platform::PropertyList::real(s));
            double spacing = s;
            const double d = std::ceil(std::log10((std::fabs(min) + std::fabs(max)) / (max - min)));
            if (d > 0) spacing *= (d + 3) / 3;
            // On x the widened spacing is used once with no retry; on y, where labels are stacked,
            // tighter spacings are tried.
            return make(spacing);
        }
        return retrying(make, s, {{1.4, 2}, {1.9, 1}, {2.2, 1}, {2.7, 1}, {3.1, 1}});
    }
    // Keeps the user's finite values that lie within the range, ends included. If none is left,
    // the empty lists are still passed on, so automatic ticks don't replace the user's choice.
    if (locations.contains("Major")) {
        std::vector<double> major, minor;
        for (double v : realsOf(locations.get("Major")))
            if (std::isfinite(v) && v >= min && v <= max) major.push_back(v);
        for (double v : realsOf(locations.get("Minor")))
            if (std::isfinite(v) && v >= min && v <= max) minor.push_back(v);
        return VQAxis::initWithMajorMinor(major, minor);
    }
    // Null tells computeTicks that no key was recognised and that it should go on to its next way
    // of making ticks.
    return nullptr;
}

VQAxis::Ptr KRAxisSettings::automaticLinearTicks(bool xAxis, double min, double max, double length, double f,
                                                 double m, bool isInteger, platform::PropertyList& information) {
    if (!xAxis) {
        const double s = 28 * f / 12;
        if (isInteger) {
            auto make = [&](double sp) { return VQAxis::linearIntegerAxis(min, max, length, sp); };
            auto axis = retrying(make, s, {{1.4, 2}, {1.9, 1}, {2.4, 1}, {2.7, 1}, {3.1, 1}});
            if (axis) tickCaller().setAutomaticFormatForYAxis(*axis);
            return axis;
        }
        KRStyleSettings* st = style();
        const double h = st && st->shouldDrawMinorGrid() ? st->minorGridLineWidth() : 0;
        // The y axis computes its own minor distance, with 3 in place of the 4 behind m, so its
        // minor ticks may stand closer. m is used by the x part below.
        const double minor = std::max(3 * f / 12, 3 * h);
        auto make = [&](double sp) { return VQAxis::linearAxis(min, max, length, sp, minor); };
        auto axis = retrying(make, s, {{1.4, 2}, {1.9, 2}, {2.4, 1}, {2.7, 1}, {3.1, 1}});
        if (axis) tickCaller().setAutomaticFormatForYAxis(*axis);
        return axis;
    }
    const int digits = VQAxis::howManyDigitsForTickMarksInRange(min, max);
    double s = 35 * f / 12;
    // Longer labels need more room: at font size 12, three digits keep a spacing of 35, four give
    // 56 and six give 84.
    if (digits >= 4) s *= 1.2 * digits / 3;
    if (isInteger) {
        information.set("Gap", platform::PropertyList::real(s));
        auto axis = VQAxis::linearIntegerAxis(min, max, length, s);
        if (axis) tickCaller().setAutomaticFormatForXAxis(*axis);
        return axis;
    }
    double c = s;
    auto axis = VQAxis::linearAxis(min, max, length, c, m);
    // A crowded axis is checked against its real labels. The format is set first so that the
    // measured length is that of the formatted text, which can exceed the digits estimated above.
    if (axis && axis->howManyMajorTickMarks() >= 7) {
        tickCaller().setAutomaticFormatForXAxis(*axis);
        const long longest = axis->maximumLengthOfTickMark();
        if (longest >= 4 && longest > digits) {
            const long count = axis->howManyMajorTickMarks();
            c = 1.3 * s;
            axis = VQAxis::linearAxis(min, max, length, c, m);
            // If a spacing 1.3 times as wide didn't change the number of major ticks, the labels
            // are as crowded as before, so the factor is applied a second time: 1.3 * 1.3 = 1.69.
            if (axis && axis->howManyMajorTickMarks() == count) {
                c = 1.69 * s;
                axis = VQAxis::linearAxis(min, max, length, c, m);
            }
        }
    }
    // Starts from the spacing that the widening above settled on, and the divisors apply to that.
    // The loop ends once there are at least two major ticks, or after the last divisor.
    double used = c;
    for (double divisor : {1.2, 1.5, 2.0, 2.7}) {
        if (axis && axis->howManyMajorTickMarks() > 1) break;
        used = c / divisor;
        axis = VQAxis::linearAxis(min, max, length, used, m);
    }
    information.set("Gap", platform::PropertyList::real(used));
    // The axis may have been rebuilt since the format was first set, so the final one gets it
    // again.
    if (axis) tickCaller().setAutomaticFormatForXAxis(*axis);
    return axis;
}

VQAxis::Ptr KRAxisSettings::logarithmicTicks(bool xAxis, double min, double max, const platform::PropertyList& locations,
                                             double length, double f, double m, platform::PropertyList& information) {
    const double s = xAxis ? 33 * f / 12 : 28 * f / 12;
    if (xAxis) information.set("MinDistance", platform::PropertyList::real(s));
    // Specified values must also be positive here, since zero and negative numbers have no place
    // on a logarithmic scale. Other dictionaries fall through to the automatic logarithmic ticks.
    if (locations.isDictionary() && locations.contains("Major")) {
        std::vector<double> major, minor;
        for (double v : realsOf(locations.get("Major")))
            if (std::isfinite(v) && v > 0 && v >= min && v <= max) major.push_back(v);
        for (double v : realsOf(locations.get("Minor")))
            if (std::isfinite(v) && v > 0 && v >= min && v <= max) minor.push_back(v);
        return VQAxis::initWithMajorMinor(major, minor);
    }
    VQAxis::Ptr axis;
    if (locations.isNumber()) {
        // A given stride is tried with one spacing only, without the retries of the automatic
        // case.
        axis = VQAxis::logarithmicAxisFrom(VQNumber::real(locations.asReal()), min, max, length, s);
    } else {
        // A retry for more labels never brings two labels closer than they
        // are tall (y) or about as wide as "5×10⁷" (x): touching labels are
        // worse than a sparse axis.
        const double closest = xAxis ? s : 1.4 * f;
        // The lower bound is applied inside the factory call, so the retry list can stay generous.
        // For y at font size 12 the tries are 28 and 20, and then 16.8 in place of 14.7 and the
        // smaller values.
        auto make = [&](double sp) { return VQAxis::logarithmicAxis(min, max, length, std::max(sp, closest), m); };
        axis = xAxis ? retrying(make, s, {{1.5, 1}, {2, 1}, {2.7, 1}, {3.1, 1}})
                     : retrying(make, s, {{1.4, 2}, {1.9, 1}, {2.4, 1}, {2.7, 1}, {3.1, 1}});
    }
    if (axis) xAxis ? tickCaller().setAutomaticFormatForXAxis(*axis) : tickCaller().setAutomaticFormatForYAxis(*axis);
    return axis;
}
