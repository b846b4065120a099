// Plain axes whose labels come from caller-supplied date formatters: years,
// years and months, or months, chosen by a settings record. The automatic
// scale choice of the date axis does not use them.
#include <cmath>
#include <vector>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "app/Foundation/Utilities/KRDateAxisBuilding.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace krdateaxis;

namespace {

// Only feeds the fits tests of monthScales and the year-and-month axis. Tick positions come from
// monthStart, so this average length never shifts a tick.
constexpr double kJulianYear = 365.25 * kDay;

// Collects the ticks of one axis. An entry method creates it with empty vectors, calls months,
// years or minorMonths to append to them, and ends with axis(). It keeps references to the range
// and the formatter, so it must not outlive either.
struct CalendarAxis {
    const Range& r;
    int32_t y1, y2;  // the years walked
    const platform::PlatformDateFormatter& formatter;
    std::vector<double> major, minor;
    std::vector<std::string> labels;

    // The one place where major and labels grow, so labels[i] belongs to major[i]. When the
    // formatter gives no string an empty label is stored instead of none, which keeps the two
    // lists equally long.
    void addMajor(double t) {
        major.push_back(t);
        labels.push_back(formatter.stringFromDate(t).value_or(std::string()));
    }
    // Month starts: majors (labelled) for `majors`, minors for the other months when `minors`.
    void months(std::initializer_list<int32_t> majors, bool minors) {
        // Both end years are walked in full. The contains test then drops the months before min
        // and after max.
        for (int32_t year = y1; year <= y2; ++year)
            for (int32_t k = 1; k <= 12; ++k) {
                double t = monthStart(year, k);
                if (!r.contains(t)) continue;
                bool isMajor = false;
                // With majors {1, 4, 7, 10}, April gets a labelled tick and May a minor one, or
                // nothing at all when minors is false.
                for (int32_t m : majors) isMajor = isMajor || m == k;
                if (isMajor) addMajor(t);
                else if (minors) minor.push_back(t);
            }
    }
    // 1 January every `every` years, labelled; minor ticks at the years that
    // are multiples of minorEvery but not of `every` (none for minorEvery 0).
    void years(int32_t every, int32_t minorEvery) {
        // The first multiple of n that is not before y1: for 2003 and 5, 400.6 rounds up to 401,
        // giving 2005, while 2000 stays 2000. The division must be in double, as an integer one
        // would truncate before ceil.
        auto first = [&](int32_t n) { return static_cast<int32_t>(std::ceil(y1 / static_cast<double>(n))) * n; };
        for (int32_t year = first(every); year <= y2; year += every)
            if (r.contains(monthStart(year, 1))) addMajor(monthStart(year, 1));
        // Must come before the second loop: a step of 0 would divide by zero in first and never
        // advance the year.
        if (minorEvery == 0) return;
        // With every 50 and minorEvery 10, 1960 becomes a minor tick while 1950 is skipped, having
        // been handled as a major above.
        for (int32_t year = first(minorEvery); year <= y2; year += minorEvery)
            if (year % every != 0 && r.contains(monthStart(year, 1))) minor.push_back(monthStart(year, 1));
    }
    // Minor ticks at the starts of the given months of every year.
    void minorMonths(const std::vector<int32_t>& months) {
        // Does not check for majors. After years(1, 0) a list containing January would put a minor
        // tick on top of each year's major.
        for (int32_t year = y1; year <= y2; ++year)
            for (int32_t k : months)
                if (r.contains(monthStart(year, k))) minor.push_back(monthStart(year, k));
    }
    // The vectors can be empty here, for example when no year start of the chosen step lies
    // between min and max.
    VQAxis::Ptr axis() { return VQAxis::initWithMajorLabelsMinor(major, labels, minor); }
};

// January is left out because years(1, 0) already gives it a major tick.
const std::vector<int32_t> kMonthsAfterJanuary = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The scales from months to years that the year-and-month and months-only
// axes share; false when none fits.
bool monthScales(CalendarAxis& a) {
    // Tested from the finest step to the coarsest, so the first that fits wins and reordering the
    // branches would change the scale chosen.
    const Range& r = a.r;
    if (r.fits(30 * kDay, 1)) a.months({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false);
    else if (r.fits(90 * kDay, 1)) a.months({1, 4, 7, 10}, true);
    else if (r.fits(182 * kDay, 1)) a.months({1, 7}, true);
    else if (r.fits(kJulianYear, 1)) {
        // Passes 0 for the minor years because the months added next serve as the minor ticks.
        a.years(1, 0);
        a.minorMonths(kMonthsAfterJanuary);
    } else {
        // Nothing has been added to the axis at this point, so a caller can go on to fill it with
        // larger steps.
        return false;
    }
    return true;
}

}  // namespace

// Years are the finest labels here, with months only as minor ticks. The components of min and max
// supply just the years to walk, and those of the full range are not used.
VQAxis::Ptr KRDateAxis::calendarYearsOnlyMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndFormatter(
    double min, const KRCalendarComponents& start, double max, const KRCalendarComponents& end,
    double intervalLength, double minTickSpace, const KRCalendarComponents&, const KRCalendarComponents&,
    const platform::PlatformDateFormatter& formatter) {
    // The last argument is the language on the other date axes. It is fixed here because the label
    // texts come from the formatter, not from the range's month names.
    Range r(min, max, intervalLength, minTickSpace, 100);
    CalendarAxis a{r, start.year, end.year, formatter, {}, {}, {}};
    if (r.fits(kYear, 1)) {
        a.years(1, 0);
        a.minorMonths(yearMinorMonths(r));
    } else if (r.fits(2 * kYear, 1)) a.years(2, 1);
    else if (r.fits(5 * kYear, 1)) a.years(5, 1);
    else if (r.fits(10 * kYear, 1)) a.years(10, 1);
    else if (r.fits(50 * kYear, 1)) a.years(50, 10);
    else if (r.fits(100 * kYear, 1)) a.years(100, 10);
    else {
        // Even centuries do not fit: a message is posted and the caller gets null instead of an
        // axis.
        VQMessageCenter::addMessage("Not done");
        return nullptr;
    }
    return a.axis();
}

VQAxis::Ptr KRDateAxis::calendarYearMonthMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndMonthformatterYearFormatter(
    double min, const KRCalendarComponents& start, double max, const KRCalendarComponents& end,
    double intervalLength, double minTickSpace, const KRCalendarComponents&, const KRCalendarComponents&,
    const platform::PlatformDateFormatter& monthFormatter, const platform::PlatformDateFormatter*) {
    Range r(min, max, intervalLength, minTickSpace, 100);
    CalendarAxis a{r, start.year, end.year, monthFormatter, {}, {}, {}};
    if (monthScales(a)) return a.axis();
    // Reached only when monthScales added nothing, so the year steps start from empty lists and
    // begin at two years.
    if (r.fits(2 * kJulianYear, 1)) a.years(2, 1);
    else if (r.fits(5 * kJulianYear, 1)) a.years(5, 1);
    else if (r.fits(10 * kJulianYear, 1)) a.years(10, 1);
    else if (r.fits(20 * kJulianYear, 1)) a.years(20, 10);
    else if (r.fits(50 * kJulianYear, 1)) a.years(50, 10);
    else if (r.fits(100 * kJulianYear, 1)) a.years(100, 0);
    else if (r.fits(1000 * kJulianYear, 1)) a.years(1000, 0);
    return a.axis();
}

// Has no year steps beyond one: once a yearly label does not fit, the result is null.
VQAxis::Ptr KRDateAxis::calendarMonthsOnlyMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndFormatter(
    double min, const KRCalendarComponents& start, double max, const KRCalendarComponents& end,
    double intervalLength, double minTickSpace, const KRCalendarComponents&, const KRCalendarComponents&,
    const platform::PlatformDateFormatter& formatter) {
    Range r(min, max, intervalLength, minTickSpace, 100);
    CalendarAxis a{r, start.year, end.year, formatter, {}, {}, {}};
    return monthScales(a) ? a.axis() : nullptr;
}

VQAxis::Ptr KRDateAxis::computeCalendarTickMarksInfoWithMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
    const KRCalendarAxisSettings& settings, double min, double max, double intervalLength, double minTickSpace,
    const VQBoundingRange& fullInterval, bool, int64_t) {
    // Rejects an empty or reversed range before any date conversion. The negated comparisons also
    // catch a NaN length or spacing, which a plain <= 0 test would let through.
    if (!settings.formatter || !std::isfinite(min) || !std::isfinite(max) || !(min < max) ||
        !(intervalLength > 0) || !(minTickSpace > 0))
        return nullptr;
    KRCalendarComponents start = KRCalendarComponents::ofTime(min), end = KRCalendarComponents::ofTime(max);
    KRCalendarComponents fullStart = KRCalendarComponents::ofTime(fullInterval.minR);
    KRCalendarComponents fullEnd = KRCalendarComponents::ofTime(fullInterval.maxR);
    // The type is compared as exact text, and any other value ends in the null at the bottom.
    if (settings.type == "Year")
        return calendarYearsOnlyMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndFormatter(
            min, start, max, end, intervalLength, minTickSpace, fullStart, fullEnd, *settings.formatter);
    if (settings.type == "Year & Month")
        return calendarYearMonthMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndMonthformatterYearFormatter(
            min, start, max, end, intervalLength, minTickSpace, fullStart, fullEnd, *settings.formatter,
            settings.yearFormatter ? &*settings.yearFormatter : nullptr);
    if (settings.type == "Month")
        return calendarMonthsOnlyMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndFormatter(
            min, start, max, end, intervalLength, minTickSpace, fullStart, fullEnd, *settings.formatter);
    return nullptr;
}
