#pragma once
// What the scales of the date axis share: the range and its room on screen,
// the step tests, calendar instants, label texts and the tick lists being
// built.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/KRDateAxis.h"

namespace krdateaxis {

constexpr double kDay = 86400;
constexpr double kYear = 365 * kDay;

// The range of one axis and the tests of its scales.
struct Range {
    double min, max, intervalLength, minTickSpace;
    double scale;   // points per second
    double middle;
    std::vector<std::string> monthNames;

    Range(double min, double max, double intervalLength, double minTickSpace, int64_t language);
    // A step of S seconds is wider on screen than k times minTickSpace.
    bool fits(double S, double k) const { return S * scale > k * minTickSpace; }
    bool contains(double t) const { return t >= min && t <= max; }
    const std::string& monthName(int32_t month) const;  // 1...12, others taken modulo 12
};

// 00:00 UTC on the first day of a month; months outside 1...12 run on into
// the neighbouring years.
double monthStart(int32_t year, int32_t month);
// 00:00 UTC on a day; days beyond the month's end run on into the next.
double dayOfMonthStart(int32_t year, int32_t month, int32_t day);
// 00:00 UTC of the day of t.
double midnightOf(double t);

// Label texts.
std::string hourMinuteText(double t);        // H:MM
std::string hourMinuteSecondText(double t);  // H:MM:SS
std::string hourText(double t);              // H:00
std::string numberText(int64_t n);           // %d

// The ticks and label lines that a scale builds.
struct Parts {
    KRDateAxis::Labels first;
    KRDateAxis::Labels second;
    KRDateAxis::Ticks major, veryMajor, minor;

    void label(KRDateAxis::Labels& line, std::string text, double t) { line.push_back({std::move(text), t}); }
    bool isMajor(double t) const;
    // Minor ticks at n0 + k × step within the range, leaving out major ticks.
    void addStepMinorTicks(const Range& r, double n0, double step);
};

// Walks start, start + step, … up to max and calls f(t) for those not before
// min. Stops where the step no longer moves the instant (times so large that
// a step is below their precision).
template <class F>
void walk(const Range& r, double start, double step, F&& f) {
    double k = r.min > start ? std::floor((r.min - start) / step) : 0;
    for (double t = start + k * step; t <= r.max;) {
        if (t >= r.min) f(t);
        double next = start + (++k) * step;
        if (!(next > t)) break;
        t = next;
    }
}

// The minor steps of the time-of-day levels: the first candidate that passes,
// else the level's fallback.
enum class MinorLevel { seconds, minutes, quarterHours, hours };
double minorStep(const Range& r, MinorLevel level);
// The month-start minor rule: steps counted from the day before the first of
// the month (of `year`, `month`).
void addMonthStartMinorTicks(Parts& parts, const Range& r, int32_t year, int32_t month, double step);

// The values from min to max in steps of 1, 2 or 5 × 10^k, the smallest step
// wider on screen than minDistance points (ends that are multiples of the
// step up to rounding included); none for a range that is not finite and
// increasing, or would give more than a million values.
std::vector<double> linearSteps(double min, double max, double intervalLength, double minDistance);

// The months whose starts carry minor ticks on an axis with a tick every
// year: all but January where they fit, else April, July and October, else none.
std::vector<int32_t> yearMinorMonths(const Range& r);

}  // namespace krdateaxis
