// The date axis object, its month names and the choice of its scale.
#include "app/Foundation/Utilities/KRDateAxis.h"

#include <cmath>
#include <map>
#include <mutex>

#include "app/Foundation/Utilities/KRDateConverters.h"
#include "platform/Formatters/PlatformNumberFormatter.h"
#include "shared/Support/Misc/VQCalendar.h"

// The seconds are computed but not kept. The weekday takes a call of its own, because the
// conversion does not deliver it.
KRCalendarComponents KRCalendarComponents::ofTime(double t) {
    KRCalendarComponents c;
    double seconds = 0;
    ConvertTimeToYearMonthDayHourMinuteSecond(&c.year, &c.month, &c.day, &c.hour, &c.minute, &seconds, t);
    c.weekday = GregorianWeekDay(t);
    return c;
}

KRDateAxis::KRDateAxis(Labels firstLine, std::optional<Labels> secondLine, Ticks major, std::optional<Ticks> veryMajor,
                       Ticks minor)
    : firstLine_(std::move(firstLine)), secondLine_(std::move(secondLine)) {
    // Both label lines are already stored by the initialiser list, which showLabelLines() depends
    // on, as it reads the members.
    setTickMarks(std::move(major), std::move(veryMajor), std::move(minor));
    showLabelLines();
}

void KRDateAxis::removeSecondLine() {
    secondLine_.reset();
    showLabelLines();
}

// Rebuilds the drawn list from both lines, so it must be called after every change to either.
// Positions and texts are filled in step: equal indexes belong to the same label. The prefix marks
// the labels of the second line.
void KRDateAxis::showLabelLines() {
    List positions;
    VQAxis::Labels texts;
    for (const auto& label : firstLine_) {
        positions.push_back(label.time);
        texts.push_back(label.value);
    }
    if (secondLine_)
        for (const auto& label : *secondLine_) {
            positions.push_back(label.time);
            texts.push_back(kSecondLinePrefix + label.value);
        }
    setLabelsAtPositions(std::move(positions), std::move(texts));
}

namespace {

// Fallback for when the platform does not deliver exactly twelve names; January is at index 0.
const std::vector<std::string>& englishMonths() {
    static const std::vector<std::string> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names;
}

// The system's locale is read once, on the first call, and kept under tag 100.
constexpr int64_t kSystemLocaleTag = 100;

}  // namespace

std::vector<std::string> KRDateAxis::shortMonthLabels(int64_t language) {
    static std::mutex lock;
    static std::map<int64_t, std::vector<std::string>> cache;
    std::lock_guard<std::mutex> guard(lock);
    // The cache is empty only on the first call, and this block always adds an entry, so it runs
    // once. Tag 100 is therefore always found below and is not looked up as a language.
    if (cache.empty()) {
        auto system = platform::shortMonthNames(platform::userLocale());
        cache[kSystemLocaleTag] = system.size() == 12 ? system : englishMonths();
    }
    auto it = cache.find(language);
    if (it != cache.end()) return it->second;
    auto names = platform::shortMonthNames(KRDateLocaleForLanguageTag(language).value_or(platform::userLocale()));
    // The English fallback is not cached, so the next call for this tag asks the platform again.
    if (names.size() != 12) return englishMonths();
    cache[language] = names;
    return names;
}

KRDateAxis::Ptr KRDateAxis::withMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
    double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& fullInterval,
    bool allowMultipleLines, int64_t language) {
    // Beyond about 2.9 million years from 1970 the calendar holds dates to its
    // limits; such ranges get no ticks.
    constexpr double kCalendarLimit = 86400.0 * (int64_t{1} << 30);
    // Written as negated comparisons so that NaN fails them too. The check has to precede the
    // calendar conversions, and it also guarantees that max - min, a divisor further down, is
    // positive.
    if (!(std::fabs(min) < kCalendarLimit) || !(std::fabs(max) < kCalendarLimit) || !(min < max) ||
        !(intervalLength > 0) || !std::isfinite(intervalLength) || !(minTickSpace > 0) ||
        !std::isfinite(minTickSpace))
        return std::make_shared<KRDateAxis>();
    int32_t y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    ConvertTimeToYearMonthDay(&y1, &m1, &d1, min);
    ConvertTimeToYearMonthDay(&y2, &m2, &d2, max);
    // A long range that starts late on 31 December is judged as starting with
    // the next year; the scales still get the unchanged min.
    if (max - min > 10368000 && y1 < y2 && m1 == 12 && d1 >= 31) {
        int32_t y = 0, m = 0, d = 0;
        ConvertTimeToYearMonthDay(&y, &m, &d, min + 50400);
        if (d == 1) {
            y1 = y;
            m1 = m;
            d1 = 1;
        }
    }
    KRCalendarComponents fullStart = KRCalendarComponents::ofTime(fullInterval.minR);
    KRCalendarComponents fullEnd = KRCalendarComponents::ofTime(fullInterval.maxR);
    Ptr axis;
    // From the narrowest calendar span to the widest; the last branch is left with ranges that
    // touch three or more years.
    if (y1 == y2 && m1 == m2 && d1 == d2) {
        axis = sameDayMinValueMaxValueIntervalLengthMinTickSpaceFullStartFullEndLanguage(
            min, max, intervalLength, minTickSpace, fullStart, fullEnd, language);
    } else if (y1 == y2) {
        axis = sameYearDifferentDaysMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
            min, max, intervalLength, minTickSpace, fullInterval, fullStart, fullEnd, allowMultipleLines, language);
    } else if (y2 == y1 + 1) {
        axis = twoYearsMinValueMaxValueIntervalLengthMinTickSpaceRawRangeAllowMultipleLinesLanguage(
            min, max, intervalLength, minTickSpace, fullInterval, allowMultipleLines, language);
    } else {
        // The width of a 365-day year on screen. Five years on a length of 600 give about 120
        // each: with a minTickSpace of 50 that is less than 150, so only years are shown; with 30
        // it exceeds 90, so months are shown as well.
        double yearWidth = intervalLength / (max - min) * 31536000;
        if (3 * minTickSpace > yearWidth)
            axis = yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(min, max, intervalLength,
                                                                              minTickSpace, language);
        else
            axis = yearsAndMainMonthsMaxValueIntervalLengthMinTickSpaceLanguage(min, max, intervalLength,
                                                                               minTickSpace, language);
    }
    // A scale may return null when nothing fits; callers get an axis without ticks instead and
    // need no null check.
    return axis ? axis : std::make_shared<KRDateAxis>();
}
