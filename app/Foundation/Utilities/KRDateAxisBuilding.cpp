/*
 * Works out the pieces of a date axis: calendar instants, label texts and minor ticks, with times
 * in seconds since 1970. A Range comes first, because its points-per-second scale decides through
 * fits which steps have room on screen. minorStep picks a step that way, and addStepMinorTicks
 * walks the range in it, leaving out instants found in Parts::major, so the major ticks have to be
 * in place before the minor ones are added. linearSteps stands apart and takes plain numbers
 * instead of a Range.
 */
#include "app/Foundation/Utilities/KRDateAxisBuilding.h"

#include <algorithm>

#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/VQCalendar.h"

namespace krdateaxis {

// max_ must differ from min_, as scale divides by their difference. One day (86400 s) on 864
// points gives a scale of 0.01.
Range::Range(double min_, double max_, double intervalLength_, double minTickSpace_, int64_t language)
    : min(min_),
      max(max_),
      intervalLength(intervalLength_),
      minTickSpace(minTickSpace_),
      scale(intervalLength_ / (max_ - min_)),
      middle((min_ + max_) / 2),
      monthNames(KRDateAxis::shortMonthLabels(language)) {}

const std::string& Range::monthName(int32_t month) const {
    // The inner remainder can be negative, so 12 is added before the second one: month 0 gives -1,
    // then 11, the last name, and month 13 gives 0, the first.
    int32_t k = ((month - 1) % 12 + 12) % 12;
    return monthNames[static_cast<size_t>(k)];
}

double monthStart(int32_t year, int32_t month) {
    int32_t m0 = month - 1;
    // Integer division rounds toward zero, so negative months need their own branch to round down.
    // Month 0 has m0 = -1 and yearsOn = -(12 / 12) = -1, which makes it month 12 of the year
    // before.
    int32_t yearsOn = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    return ComputeSecondsSinceJan1st1970(year + yearsOn, m0 - 12 * yearsOn + 1, 1, 0, 0, 0);
}

double dayOfMonthStart(int32_t year, int32_t month, int32_t day) {
    return ComputeSecondsSinceJan1st1970(year, month, day, 0, 0, 0);
}

double midnightOf(double t) { return kDay * static_cast<double>(VQDayOfTime(t)); }

namespace {

// The seconds since midnight of t, to the whole second below (a tick a hair
// below a whole second, as sub-second steps make them, reads as that second).
double secondOfDay(double t) {
    int32_t hour = 0, minute = 0;
    double seconds = 0;
    ConvertTimeToYearMonthDayHourMinuteSecond(nullptr, nullptr, nullptr, &hour, &minute, &seconds, t);
    return 3600.0 * hour + 60.0 * minute + std::floor(seconds + 1e-6);
}

}  // namespace

std::string hourMinuteSecondText(double t) { return VQNumberFormatter::convertToHourMinuteSeconds(secondOfDay(t)); }

std::string hourMinuteText(double t) {
    std::string hms = hourMinuteSecondText(t);
    return hms.substr(0, hms.size() - 3);  // without ":SS"
}

// The cast drops the minutes: 13:59:59 is 50399 s and reads "13:00".
std::string hourText(double t) { return std::to_string(static_cast<int64_t>(secondOfDay(t) / 3600)) + ":00"; }

std::string numberText(int64_t n) { return std::to_string(n); }

// Compares doubles exactly, so t must be the very value that was stored, not one that differs by
// rounding.
bool Parts::isMajor(double t) const { return std::find(major.begin(), major.end(), t) != major.end(); }

void Parts::addStepMinorTicks(const Range& r, double n0, double step) {
    // binary_search needs ascending order; sorting a copy leaves major in the order its labels
    // were built.
    KRDateAxis::Ticks sorted = major;
    std::sort(sorted.begin(), sorted.end());
    walk(r, n0, step, [&](double t) {
        if (!std::binary_search(sorted.begin(), sorted.end(), t)) minor.push_back(t);
    });
}

double minorStep(const Range& r, MinorLevel level) {
    // Candidates are listed in ascending order, so the smallest step that fits wins. With
    // minTickSpace 30 and 1 point per second, the seconds level needs more than 10 points: 1, 5
    // and 10 fail, 15 is taken.
    auto first = [&](std::initializer_list<double> candidates, double k, double otherwise) {
        for (double b : candidates)
            if (r.fits(b, k)) return b;
        return otherwise;
    };
    switch (level) {
    case MinorLevel::seconds: return first({1, 5, 10, 15, 30}, 1.0 / 3, 60);
    case MinorLevel::minutes: return first({60}, 1.0 / 3, 300);
    case MinorLevel::quarterHours: return first({900}, 0.25, 1800);
    case MinorLevel::hours: return first({3600, 10800, 21600}, 0.25, 43200);
    }
    return 43200;
}

void addMonthStartMinorTicks(Parts& parts, const Range& r, int32_t year, int32_t month, double step) {
    // Counting from the day before the first puts two-day steps on the 2nd, 4th, 6th and so on.
    parts.addStepMinorTicks(r, monthStart(year, month) - kDay, step);
}

std::vector<int32_t> yearMinorMonths(const Range& r) {
    if (r.fits(30 * kDay, 1.0 / 6)) return {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    if (r.fits(90 * kDay, 1.0 / 3)) return {4, 7, 10};
    return {};
}

std::vector<double> linearSteps(double min, double max, double intervalLength, double minDistance) {
    std::vector<double> steps;
    // Written as !(min < max) so that NaN, for which every comparison is false, is turned away
    // too.
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max) || !(intervalLength > 0)) return steps;
    const double scale = intervalLength / (max - min);
    // The largest power of ten not wider than minDistance, up to rounding. For 0 to 100 on 500
    // points with minDistance 30, scale is 5 and base is 1; the widths 5, 10 and 25 are too
    // narrow, so the step becomes 10.
    const double base = std::pow(10.0, std::floor(std::log10(std::max(minDistance, 1e-300) / scale)));
    double chosen = base * 10;
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * base * scale > minDistance) {
            chosen = f * base;
            break;
        }
    // The tolerance keeps an end that rounding pushed off its multiple: 0.3 / 0.1 comes out just
    // below 3 and would otherwise lose the last value.
    const double first = std::ceil(min / chosen - 1e-9), last = std::floor(max / chosen + 1e-9);
    if (last - first > 1e6) return steps;
    // Multiplying by k instead of adding up the step keeps rounding errors from piling up.
    for (double k = first; k <= last; ++k) steps.push_back(k * chosen);
    return steps;
}

}  // namespace krdateaxis
