/*
 * Turns columns or text lists into ready-made sets of scheme entries. Numeric suggestions come
 * first and need each source to be a number column; the columns are reduced to one summary of
 * minimum, maximum and a capped set of distinct values, and the builders work from that summary
 * alone. A second pass then gathers distinct texts across the sources and adds one suggestion for
 * them, or none when there are too many. Nothing is kept between calls, so a result reflects the
 * columns as they were when it was asked for.
 */
#include "app/Model/Schemes/KRColorSchemeSuggestions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "app/Model/Columns/AmbrelColumn.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "shared/Support/Misc/VQStringAdditions.h"

namespace {

// The set of numbers stops growing at this size, so a full set means "40 or more". Code that needs
// the complete set must test for fewer than 40, which makes 39 the longest list offered.
constexpr size_t kMaxDistinctNumbers = 40;
// Unlike the limit for numbers, this one is inclusive: exactly 100 texts are still offered, and
// the 101st cancels the suggestion.
constexpr size_t kMaxDistinctTexts = 100;

// The minimum and maximum mean nothing until `any` is true. The set is ordered, so entries built
// from it come out in ascending order.
struct NumberSummary {
    bool any = false;
    double min = 0, max = 0;
    std::set<double> distinct;
};

// Included, finite values of the number columns (the row numbers excepted).
NumberSummary summarize(const std::vector<AmbrelColumn*>& columns) {
    NumberSummary s;
    for (AmbrelColumn* column : columns) {
        if (column->isRowNumberColumn() || column->howManyEntries() == 0) continue;
        auto values = column->numberVersion();
        auto mask = column->whichAreIncluded();
        if (!values || !mask || !values->constDoublePointer() || !mask->constCharPointer()) continue;
        // The mask and the values may differ in length; only rows present in both are read.
        const int64_t n = std::min(values->length(), mask->length());
        const double* v = values->constDoublePointer();
        const char* in = mask->constCharPointer();
        for (int64_t i = 0; i < n; ++i) {
            // A NaN or an infinity would spoil the span and the logarithms computed from the
            // summary later.
            if (!in[i] || !std::isfinite(v[i])) continue;
            // The first accepted value seeds both ends. Without this the initial zeros would count
            // as data, and the values 5 and 9 would give a minimum of 0.
            if (!s.any) s.min = s.max = v[i];
            s.any = true;
            s.min = std::min(s.min, v[i]);
            s.max = std::max(s.max, v[i]);
            // Only the set is capped; the minimum and maximum go on following the remaining
            // values.
            if (s.distinct.size() < kMaxDistinctNumbers) s.distinct.insert(v[i]);
        }
    }
    return s;
}

platform::PropertyList suggestion(const std::string& title, platform::PropertyList entries) {
    return platform::PropertyList::dictionary({{"Title", platform::PropertyList::string(title)}, {"Entries", std::move(entries)}});
}

std::string decimal(int64_t n) { return std::to_string(n); }

platform::PropertyList logarithmic(const NumberSummary& s) {
    const int lo = int(std::floor(std::log10(s.min))), hi = int(std::floor(std::log10(s.max)));
    platform::PropertyList entries = platform::PropertyList::array();
    for (int e = lo; e <= hi; ++e) {
        std::string text, title;
        if (e >= -3 && e <= 3) {
            text = title = KRColorSchemeSuggestions::formatG(std::pow(10.0, e)) + "," +
                           KRColorSchemeSuggestions::formatG(std::pow(10.0, e + 1));
        } else if (e < -3) {
            // The text and the title differ only in their brackets: exponent -4 gives
            // "10^(-4),10^(-3)" to match and "10^{-4},10^{-3}" to show. Both exponents are still
            // negative here, so writing the minus sign by hand is correct.
            text = "10^(-" + decimal(-e) + "),10^(-" + decimal(-(e + 1)) + ")";
            title = "10^{-" + decimal(-e) + "},10^{-" + decimal(-(e + 1)) + "}";
        } else {
            // Large decades in the power notation the range input reads.
            text = "10^" + decimal(e) + ",10^" + decimal(e + 1);
            title = "10^{" + decimal(e) + "},10^{" + decimal(e + 1) + "}";
        }
        entries.push(KRColorSchemeSuggestions::entry(text, 3, title));
    }
    return suggestion("Logarithmic, powers of 10", std::move(entries));
}

// Adds one suggestion for each round stride that cuts the span into more than 1 and fewer than 20
// parts. For data from 0 to 100 the strides tried are 1, 2, 5, 10, 20 and 50; the first three give
// ratios of 100, 50 and 20 and are passed over, so 10, 20 and 50 are offered.
void strides(const NumberSummary& s, double start, std::vector<platform::PropertyList>& out) {
    const double span = s.max - s.min;
    double stride = std::pow(10.0, std::round(std::log10(span))) / 100;
    // These factors in turn keep the strides on the 1, 2, 5, 10 pattern.
    const double cycle[3] = {2, 2.5, 2};
    // When all values are equal the span is 0, its logarithm is minus infinity and the stride
    // becomes 0, so the loop ends before dividing by it.
    for (int step = 0; stride > 0 && std::isfinite(stride) && stride < span && span / stride < 2000; ++step) {
        const double ratio = span / stride;
        if (ratio > 1 && ratio < 20) {
            platform::PropertyList entries = platform::PropertyList::array();
            // Ranges begin at multiples of the stride, not at the minimum. The last one starts at
            // or below the maximum, so 0 to 100 with stride 10 gives 11 entries and 100 falls in
            // "100,110".
            const int64_t from = int64_t(std::floor(start / stride)), to = int64_t(std::floor(s.max / stride));
            for (int64_t i = from; i <= to; ++i) {
                const std::string a = KRColorSchemeSuggestions::formatG(double(i) * stride);
                const std::string b = KRColorSchemeSuggestions::formatG(double(i + 1) * stride);
                entries.push(KRColorSchemeSuggestions::entry(a + "," + b, 3, "[" + a + "," + b + ")"));
            }
            out.push_back(suggestion("With stride " + KRColorSchemeSuggestions::formatG(stride) + " (" +
                                         decimal(to - from + 1) + " entries)",
                                     std::move(entries)));
        }
        stride *= cycle[step % 3];
    }
}

platform::PropertyList uniqueValues(const NumberSummary& s, bool dates) {
    platform::PropertyList entries = platform::PropertyList::array();
    platform::PlatformDateFormatter formatter(KRColorSchemeSuggestions::MBformatterForNumbers(s.distinct));
    for (double v : s.distinct) {
        if (dates) {
            entries.push(KRColorSchemeSuggestions::entry(VQNumberFormatter::convertFromDate(v), 1,
                                                         formatter.stringFromDate(v).value_or("")));
        } else {
            // The text to match keeps 14 digits while the title is rounded to 5, so 1.234567 is
            // titled 1.2346. Two close values can therefore share a title but not a text.
            entries.push(KRColorSchemeSuggestions::entry(KRColorSchemeSuggestions::significant(v, 14), 1,
                                                         KRColorSchemeSuggestions::significant(v, 5)));
        }
    }
    return suggestion("Unique values (" + decimal(int64_t(s.distinct.size())) + " entries)", std::move(entries));
}

} // namespace

// The entries join two of these numbers with a comma, so a decimal comma taken from the locale
// would make the range text ambiguous. At six digits the result fits the buffer easily; 1234567
// becomes "1.23457e+06".
std::string KRColorSchemeSuggestions::formatG(double value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

std::string KRColorSchemeSuggestions::significant(double value, int digits) {
    return VQNumberFormatter::createWithSignificantDigits(digits)->convertNumber(value);
}

platform::PropertyList KRColorSchemeSuggestions::entry(const std::string& text, int32_t tag, const std::string& title) {
    return platform::PropertyList::dictionary({{"String", platform::PropertyList::string(text)},
                                     {"Tag", platform::PropertyList::integer(tag)},
                                     {"Title", platform::PropertyList::string(title)}});
}

void KRColorSchemeSuggestions::sortForUser(std::vector<std::string>& texts) {
    std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        VQComparisonResult r = finderCompare(a, b);
        // Texts that differ only in ways the user-facing comparison ignores, such as case, tie
        // here. The literal comparison then settles them, so the result does not depend on the
        // input order.
        if (r != VQComparisonResult::same) return r == VQComparisonResult::ascending;
        return a < b;
    });
}

// A column that can supply neither unique values nor a string list gives an empty list, which is
// different from no result: no result means the limit was exceeded.
std::optional<std::vector<std::string>> KRColorSchemeSuggestions::distinctTexts(AmbrelColumn& column, size_t limit) {
    std::vector<std::string> source;
    if (column.canComputeUniqueStringValues()) {
        source = column.uniqueStringValues();
    } else if (column.canComputeStringList()) {
        if (auto all = column.stringVersionForRows()) source = std::move(*all);
    }
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (auto& text : source) {
        if (text.empty() || !seen.insert(text).second) continue;
        // Tested only once a further new text has turned up, so a column with exactly `limit`
        // distinct texts still succeeds.
        if (out.size() == limit) return std::nullopt;
        out.push_back(std::move(text));
    }
    return out;
}

std::vector<platform::PropertyList> KRColorSchemeSuggestions::suggestionsBasedOnColumns(
    const std::vector<KRSuggestionSource>& items) {
    std::vector<platform::PropertyList> result;
    // One text list or null column among the sources rules out the numeric suggestions, and so
    // does an empty list of sources.
    bool allNumbers = !items.empty(), allDates = !items.empty();
    std::vector<AmbrelColumn*> columns;
    for (const auto& item : items) {
        AmbrelColumn* const* column = std::get_if<AmbrelColumn*>(&item);
        if (!column || !*column) {
            allNumbers = allDates = false;
            continue;
        }
        columns.push_back(*column);
        allNumbers = allNumbers && (*column)->isNumberColumn();
        allDates = allDates && (*column)->isDateColumn();
    }
    if (allNumbers) {
        const NumberSummary s = summarize(columns);
        if (s.any) {
            if (s.min > 0 && s.min < s.max && s.max / s.min > 1000) result.push_back(logarithmic(s));
            const double span = s.max - s.min;
            // A small positive minimum is pulled down to 0 so that the ranges start there: for 0.5
            // to 100 the span is 99.5, and 0.5 is below 1% of it. A negative minimum is kept,
            // which is what the next test relies on.
            const double start = (s.min > 0 && s.min < 0.01 * span) ? 0 : s.min;
            if (start < 0 && 0 < s.max) {
                platform::PropertyList entries = platform::PropertyList::array();
                entries.push(entry("-\u221E,0", 2, "Negative"));
                entries.push(entry("0", 1, "Zero"));
                entries.push(entry("0,\u221E", 2, "Positive"));
                result.push_back(suggestion("negative, 0, positive", std::move(entries)));
            }
            if (!allDates) strides(s, start, result);
            if (s.distinct.size() < kMaxDistinctNumbers) result.push_back(uniqueValues(s, allDates));
        }
    }
    // Distinct texts of every item, in order; more than 100 ends everything here.
    std::vector<std::string> texts;
    std::unordered_set<std::string> seen;
    for (const auto& item : items) {
        std::vector<std::string> found;
        if (const auto* column = std::get_if<AmbrelColumn*>(&item)) {
            if (!*column || (*column)->isRowNumberColumn()) continue;
            auto distinct = distinctTexts(**column, kMaxDistinctTexts);
            // Giving up on the texts still returns the numeric suggestions already collected.
            if (!distinct) return result;
            found = std::move(*distinct);
        } else {
            found = std::get<std::vector<std::string>>(item);
        }
        for (auto& text : found) {
            if (text.empty() || !seen.insert(text).second) continue;
            // The limit applies again to all sources together, as several columns can each stay
            // within it and still exceed it jointly.
            if (texts.size() == kMaxDistinctTexts) return result;
            texts.push_back(std::move(text));
        }
    }
    if (!texts.empty()) {
        sortForUser(texts);
        platform::PropertyList entries = platform::PropertyList::array();
        for (const auto& text : texts) entries.push(entry(text, 6, text));
        platform::PropertyList s = suggestion("Unique text values", std::move(entries));
        s.set("Tool tip",
              platform::PropertyList::string("Looks at the columns that are used and creates a match entry for each unique entry."));
        result.push_back(std::move(s));
    }
    return result;
}

std::string KRColorSchemeSuggestions::patternForTimes(const std::set<double>& times) {
    struct Fields {
        int32_t year, month, day, hour, minute;
        double seconds;
    };
    std::vector<Fields> f;
    for (double t : times) {
        Fields x{};
        ConvertTimeToYearMonthDayHourMinuteSecond(&x.year, &x.month, &x.day, &x.hour, &x.minute, &x.seconds, t);
        f.push_back(x);
    }
    // The helpers below read the first element, so an empty set has to leave here.
    if (f.empty()) return "yyyy/M/d H:mm:ss";
    auto shared = [&](auto field) {
        for (const Fields& x : f)
            if (field(x) != field(f.front())) return false;
        return true;
    };
    // Takes a double so that one helper serves both the whole-number fields and the seconds.
    auto sharedAs = [&](auto field, double value) { return shared(field) && field(f.front()) == value; };
    const bool year = shared([](const Fields& x) { return x.year; });
    const bool month = shared([](const Fields& x) { return x.month; });
    const bool day = shared([](const Fields& x) { return x.day; });
    const bool hour = shared([](const Fields& x) { return x.hour; });
    const bool month1 = sharedAs([](const Fields& x) { return x.month; }, 1);
    const bool day1 = sharedAs([](const Fields& x) { return x.day; }, 1);
    const bool midnight = sharedAs([](const Fields& x) { return x.hour; }, 0) &&
                          sharedAs([](const Fields& x) { return x.minute; }, 0) &&
                          sharedAs([](const Fields& x) { return x.seconds; }, 0);
    const bool seconds0 = sharedAs([](const Fields& x) { return x.seconds; }, 0);
    // The tests run from special to general and the first that holds wins, so their order matters.
    // 1 January of 2001 and of 2002 give "yyyy"; 1 January 2001 and 1 February 2002 give "yyyy
    // MMM"; 1 and 2 January 1970 share the year and midnight and reach "MMM d".
    if (!year && month1 && day1 && midnight) return "yyyy";
    if (!year && !month && day1 && midnight) return "yyyy MMM";
    if (!year && midnight) return "yyyy MMM d";
    if (year && month && day && hour && seconds0) return "mm";
    if (year && month && day && hour) return "mm:ss";
    if (year && month && day) return "H:mm:ss";
    if (year && day1 && midnight) return "MMM";
    if (year && midnight) return "MMM d";
    if (year && month) return "d mm:ss";
    if (year) return "M/d mm:ss";
    return "yyyy/M/d H:mm:ss";
}

platform::DateFormatStyle KRColorSchemeSuggestions::MBformatterForNumbers(const std::set<double>& times) {
    platform::DateFormatStyle style;
    style.pattern = patternForTimes(times);
    // The pattern was chosen from GMT fields, so the formatter must use GMT too; otherwise a time
    // taken for midnight could show as another day.
    style.secondsFromGMT = 0;
    return style;
}
