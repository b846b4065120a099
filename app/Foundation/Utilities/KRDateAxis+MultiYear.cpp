// Date axes over three or more calendar years: months, quarters or
// half-years with the years on the second line where a year is wide; years,
// decades and centuries where it is narrow, and a linear axis of fractional
// years where even centuries are too dense.
#include <cmath>
#include <vector>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "app/Foundation/Utilities/KRDateAxisBuilding.h"
#include "shared/Support/Misc/VQCalendar.h"

using namespace krdateaxis;

namespace {

// The month of y2 at whose start its year label sits (T(3) … T(12)); 0: none.
int32_t lastYearLabelMonth(int32_t m2) {
    static const int32_t kMonth[13] = {0, 0, 0, 2, 3, 4, 5, 5, 6, 7, 7, 7, 7};
    return m2 >= 1 && m2 <= 12 ? kMonth[m2] : 0;
}

// The month of y1 at whose start its year label sits; 0: none.
int32_t firstYearLabelMonth(int32_t m1) {
    if (m1 <= 4) return 7;
    if (m1 <= 9) return (2 * m1 - 6) / 3 + 7;
    return 0;
}

// The starts of the year's months, a major tick and name for `majors`, a
// minor tick for the others when `minors` is set.
void yearMonths(Parts& parts, const Range& r, int32_t year, std::initializer_list<int32_t> majors, bool minors) {
    for (int32_t k = 1; k <= 12; ++k) {
        double t = monthStart(year, k);
        if (!r.contains(t)) continue;
        bool major = false;
        for (int32_t m : majors) major = major || m == k;
        if (major) {
            parts.label(parts.first, r.monthName(k), t);
            parts.major.push_back(t);
        } else if (minors) {
            parts.minor.push_back(t);
        }
    }
}

}  // namespace

KRDateAxis::Ptr KRDateAxis::yearsAndMainMonthsMaxValueIntervalLengthMinTickSpaceLanguage(double min, double max,
                                                                                         double intervalLength,
                                                                                         double minTickSpace,
                                                                                         int64_t language) {
    Range r(min, max, intervalLength, minTickSpace, language);
    Parts parts;
    int32_t y1 = 0, m1 = 0, y2 = 0, m2 = 0;
    ConvertTimeToYearMonthDay(&y1, &m1, nullptr, min);
    ConvertTimeToYearMonthDay(&y2, &m2, nullptr, max);
    if (int32_t m = firstYearLabelMonth(m1)) parts.label(parts.second, numberText(y1), monthStart(y1, m));
    for (int32_t year = y1 + 1; year <= y2 - 1; ++year) parts.label(parts.second, numberText(year), monthStart(year, 7));
    if (int32_t m = lastYearLabelMonth(m2)) parts.label(parts.second, numberText(y2), monthStart(y2, m));
    for (int32_t year = y1; year <= y2; ++year) {
        if (r.fits(30 * kDay, 1)) yearMonths(parts, r, year, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false);
        else if (r.fits(90 * kDay, 1)) yearMonths(parts, r, year, {1, 4, 7, 10}, true);
        else if (r.fits(182 * kDay, 1)) yearMonths(parts, r, year, {1, 7}, true);
    }
    return std::make_shared<KRDateAxis>(std::move(parts.first), std::move(parts.second), std::move(parts.major),
                                        std::move(parts.minor));
}

namespace {

// Year starts every `every` years (a major tick and label), and minor ticks
// at the multiples of `minorEvery` that are not majors.
void yearSteps(Parts& parts, const Range& r, int32_t y1, int32_t y2, int32_t every, int32_t minorEvery) {
    auto firstMultiple = [&](int32_t n) { return static_cast<int32_t>(std::ceil(y1 / static_cast<double>(n))) * n; };
    for (int32_t year = firstMultiple(every); year <= y2; year += every) {
        double t = monthStart(year, 1);
        if (!r.contains(t)) continue;
        parts.label(parts.first, numberText(year), t);
        parts.major.push_back(t);
    }
    for (int32_t year = firstMultiple(minorEvery); year <= y2; year += minorEvery) {
        double t = monthStart(year, 1);
        if (year % every != 0 && r.contains(t)) parts.minor.push_back(t);
    }
}

// Every year a very-major and major tick with its label; months as minor
// ticks where they fit.
void everyYear(Parts& parts, const Range& r, int32_t y1, int32_t y2) {
    yearSteps(parts, r, y1, y2, 1, 1);
    parts.veryMajor = parts.major;
    std::vector<int32_t> months = yearMinorMonths(r);
    for (int32_t year = y1; year <= y2; ++year)
        for (int32_t k : months) {
            double t = monthStart(year, k);
            if (r.contains(t)) parts.minor.push_back(t);
        }
}

// Centuries too dense: a linear axis over fractional years of 365.242 days.
void fractionalYears(Parts& parts, const Range& r) {
    constexpr double kMeanYear = 31556908.8;
    auto toTime = [](double v) { return (v - 1970) * 365.242 * 86400; };
    for (double v : linearSteps(r.min / kMeanYear + 1970, r.max / kMeanYear + 1970, r.intervalLength, r.minTickSpace)) {
        parts.major.push_back(toTime(v));
        parts.label(parts.first, numberText(static_cast<int64_t>(std::trunc(v))), toTime(v));
    }
}

}  // namespace

KRDateAxis::Ptr KRDateAxis::yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(double min, double max,
                                                                                      double intervalLength,
                                                                                      double minTickSpace,
                                                                                      int64_t language) {
    Range r(min, max, intervalLength, minTickSpace, language);
    Parts parts;
    int32_t y1 = YearFromDate(min), y2 = YearFromDate(max);
    if (r.fits(kYear, 1)) everyYear(parts, r, y1, y2);
    else if (r.fits(2 * kYear, 1)) yearSteps(parts, r, y1, y2, 2, 1);
    else if (r.fits(5 * kYear, 1)) yearSteps(parts, r, y1, y2, 5, 1);
    else if (r.fits(10 * kYear, 1)) yearSteps(parts, r, y1, y2, 10, 1);
    else if (r.fits(50 * kYear, 1)) yearSteps(parts, r, y1, y2, 50, 10);
    else if (r.fits(100 * kYear, 1)) yearSteps(parts, r, y1, y2, 100, 10);
    else fractionalYears(parts, r);
    return std::make_shared<KRDateAxis>(std::move(parts.first), KRDateAxis::Labels(), std::move(parts.major),
                                        std::move(parts.veryMajor), std::move(parts.minor));
}
