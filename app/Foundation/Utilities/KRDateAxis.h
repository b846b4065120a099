#pragma once
// The ticks and labels of a graph axis whose values are dates (seconds since
// 1970-01-01 00:00 UTC): a kind of the tick set of one axis (VQAxis), whose
// major, very-major and minor ticks it holds. Besides its ticks, a date axis
// carries up to two lines of labels, each label pinned to its own instant:
// the first line names the ticks (hours, days, months, years), the second
// gives the wider context (the day, the month or the years the first line
// leaves out). The axis's label texts and positions are those lines as they
// are drawn: the first line's texts, then the second line's, each beginning
// a new line of text. Every calendar computation is done in UTC with the
// proleptic Gregorian calendar; the user's time zone plays no part.
//
// An axis is made complete by one class operation and not changed afterwards
// except by removeSecondLine(). Axes are computed on the thread that lays out
// the graph; the two process-wide caches (month names, sub-second context
// labels) are locked, so other threads may compute axes too.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Formatters/PlatformDateFormatter.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Drawing/Support/VQAxis.h"

// One label: its text ("Value") and the instant at whose screen position it
// is centred ("Time").
struct KRDateAxisLabel {
    std::string value;
    double time = 0;
    bool operator==(const KRDateAxisLabel&) const = default;
};

// The UTC Gregorian calendar components of an instant; weekday 1 is Sunday.
struct KRCalendarComponents {
    int32_t year = 1970, month = 1, day = 1, hour = 0, minute = 0, weekday = 5;
    static KRCalendarComponents ofTime(double t);
};

// What an axis labelled by caller-supplied date formatters asks for.
struct KRCalendarAxisSettings {
    std::string type;  // "Year", "Year & Month" or "Month"
    std::optional<platform::PlatformDateFormatter> formatter;      // the labels
    std::optional<platform::PlatformDateFormatter> yearFormatter;  // passed on, not consulted
};

class KRDateAxis : public VQAxis {
public:
    using Ptr = std::shared_ptr<KRDateAxis>;
    using Labels = std::vector<KRDateAxisLabel>;
    using Ticks = std::vector<double>;

    // An axis without ticks and without label lines.
    KRDateAxis() = default;
    // The very-major ticks are held as given, absent ones included.
    KRDateAxis(Labels firstLine, std::optional<Labels> secondLine, Ticks major, std::optional<Ticks> veryMajor,
               Ticks minor);
    KRDateAxis(Labels firstLine, std::optional<Labels> secondLine, Ticks major, Ticks minor)
        : KRDateAxis(std::move(firstLine), std::move(secondLine), std::move(major), std::nullopt, std::move(minor)) {}

    const Labels& firstLineOfLabels() const { return firstLine_; }
    const std::optional<Labels>& secondLineOfLabels() const { return secondLine_; }
    void removeSecondLine();
    // The text that starts a label of the second line where the label lines
    // are drawn as one list.
    static constexpr const char* kSecondLinePrefix = "\\n ";

    // Twelve abbreviated month names for a language tag (1 English … 17
    // Chinese; 100 and every other tag: the system's locale), cached for
    // the whole run.
    static std::vector<std::string> shortMonthLabels(int64_t language);

    // The axis for a range: looks at the calendar span of [min, max] and the
    // room on screen and hands the work to one of the scales below. Never
    // none; a range that is not finite and increasing (or reaches beyond
    // the calendar's ±2.9 million years), or a minTickSpace that is not
    // positive, gives an axis without ticks.
    static Ptr withMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
        double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& fullInterval,
        bool allowMultipleLines, int64_t language);

    // Within one UTC day: sub-seconds to hours.
    static Ptr sameDayMinValueMaxValueIntervalLengthMinTickSpaceFullStartFullEndLanguage(
        double min, double max, double intervalLength, double minTickSpace, const KRCalendarComponents& fullStart,
        const KRCalendarComponents& fullEnd, int64_t language);
    // Times of day across several days; none when a 12-hour step is too narrow.
    static Ptr fillInDayAndTimeMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
        double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& rawRange,
        const KRCalendarComponents& fullStart, const KRCalendarComponents& fullEnd, bool allowMultipleLines,
        int64_t language);
    // Several days of one year: times of day, days, weeks, months, quarters, half-years.
    static Ptr sameYearDifferentDaysMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
        double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& rawRange,
        const KRCalendarComponents& fullStart, const KRCalendarComponents& fullEnd, bool allowMultipleLines,
        int64_t language);
    // Two consecutive years.
    static Ptr twoYearsMinValueMaxValueIntervalLengthMinTickSpaceRawRangeAllowMultipleLinesLanguage(
        double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& rawRange,
        bool allowMultipleLines, int64_t language);
    // Three or more years where a year is narrow: years, decades, centuries.
    static Ptr yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(double min, double max,
                                                                          double intervalLength,
                                                                          double minTickSpace, int64_t language);
    // Three or more years where a year is wide: months, quarters or half-years.
    static Ptr yearsAndMainMonthsMaxValueIntervalLengthMinTickSpaceLanguage(double min, double max,
                                                                           double intervalLength,
                                                                           double minTickSpace, int64_t language);

    // Plain axes labelled by caller-supplied date formatters, chosen by the
    // settings' type; none for any other type.
    static VQAxis::Ptr computeCalendarTickMarksInfoWithMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
        const KRCalendarAxisSettings& settings, double min, double max, double intervalLength, double minTickSpace,
        const VQBoundingRange& fullInterval, bool allowMultipleLines, int64_t language);
    // Years only; none, with the message "Not done", when no scale fits.
    static VQAxis::Ptr calendarYearsOnlyMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndFormatter(
        double min, const KRCalendarComponents& start, double max, const KRCalendarComponents& end,
        double intervalLength, double minTickSpace, const KRCalendarComponents& fullStart,
        const KRCalendarComponents& fullEnd, const platform::PlatformDateFormatter& formatter);
    // Months to millennia; an axis without ticks when no scale fits.
    static VQAxis::Ptr calendarYearMonthMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndMonthformatterYearFormatter(
        double min, const KRCalendarComponents& start, double max, const KRCalendarComponents& end,
        double intervalLength, double minTickSpace, const KRCalendarComponents& fullStart,
        const KRCalendarComponents& fullEnd, const platform::PlatformDateFormatter& monthFormatter,
        const platform::PlatformDateFormatter* yearFormatter);
    // Months to years; none when no scale fits.
    static VQAxis::Ptr calendarMonthsOnlyMinValueStartComponentsMaxValueEndComponentsIntervalLengthMinTickSpaceFullStartFullEndFormatter(
        double min, const KRCalendarComponents& start, double max, const KRCalendarComponents& end,
        double intervalLength, double minTickSpace, const KRCalendarComponents& fullStart,
        const KRCalendarComponents& fullEnd, const platform::PlatformDateFormatter& formatter);

private:
    // The axis's label texts and positions from the two lines.
    void showLabelLines();

    Labels firstLine_;
    std::optional<Labels> secondLine_;
};
