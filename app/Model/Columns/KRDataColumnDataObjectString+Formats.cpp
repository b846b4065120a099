// The date formats a data-store text column offers for its texts: every
// candidate is tried on the first hundred texts, those that read at least one
// are counted again on up to a thousand, and the user's choice goes into the
// date settings as one undo step.
#include <algorithm>
#include <cmath>

#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "platform/OperationQueue/OperationQueue.h"

namespace {

using Entry = KRDataColumnDate::FormatEntry;
using Strings = AmbrelColumn::Strings;

constexpr int64_t kFullDays[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23};
constexpr int64_t kFixedYearDays[] = {1, 2, 3, 4, 10, 11, 12, 13};
constexpr int64_t kFixedDayTimes[] = {2, 3, 4};
constexpr int64_t kLastTimeTag = 5;
constexpr const char* kFixedDaySuffix = " 1/1/2000";

const std::pair<const char*, const char*> kPatterns[] = {
    {"yyyyQQQ", "YearQuarter"},
    {"QQQ yy", "Quarter year"},
    {"Q'q'yy", "Quarter 'q' year"},
    {"yyyyMMdd", "YearMonthDay"},
    {"yyyyMM", "YearMonth"},
    {"E, d MMM y k:m:s Z", "HTTP format"},
    {"E MMM d k:m:s Z y", "ctime"},
    {"E MMM d k:m:s y", "ANSI C asctime"},
    {"E, d-MMM-y k:m:s Z", "old rfc850 HTTP format"},
    {"d/MMM/yyyy:k:m:s Z", "common logfile format"},
    {"d MMM y k:m:s Z", "HTTP format (no weekday)"},
    {"d-MMM-y k:m:s Z", "rfc850 format (no weekday)"},
    {"d-MMM-y", "day-Month-year"},
    {"d MMM y", "proposed new HTTP format (no weekday, no time)"},
    {"d/MMM/y", "common logfile format (no time, no offset)"},
    {"MMM d y", "Unix 'ls -l' format"},
    {"M-d-y h:ma", "Windows 'dir' format"},
    {"E, MMM d, y", "Weekday, Month day, year"},
    {"Y-'W'w", "Year-Wweek"},
    {"YYYY-'W'ww-e", "ISO 8601, week format"},
    {"y-M-d k:m:s Z", "ISO 8601 format with time zone"},
    {"y-M-d k:m:s", "ISO 8601 format (no zone)"},
    {"y-M-d'T'k:m:s", "ISO 8601 T as time separator"},
    {"yyyyMMdd'T'kkmmss'Z'", "ISO 8601 compact format"},
    {"yyyyMMdd'T'kkmmss.SSS'Z'", "ISO 8601 compact format (milliseconds)"},
    {"yyyyMMdd'T'kkmmss", "ISO 8601 compact format (no Z)"},
    {"yyyy-MM-dd'T'kk:mm:ss.SSS'Z'", "ISO 8601 Date with seconds and millseconds"},
    {"yyyy-MM-dd'T'kk:mm:ssZ", "ISO 8601 Date with seconds and time zone"},
    {"yyyy-MM-dd'T'kk:mm:ss'Z'", "ISO 8601 Date with seconds"},
    {"yyyyMMdd'T'kk:mm:ss'Z'", "ISO 8601 Date with seconds"},
    {"yyyyMMdd'T'kk:mm:ss.SSS'Z'", "ISO 8601 Date with seconds and millseconds"},
};

// How a candidate reads one text, with the converter the column would read
// it with once the candidate is chosen (a field parser where the pattern has
// one of their forms, else the system formatter): a date of exactly
// 1970-01-01 00:00 counts as not read, as a formatter answers it for texts it
// only half understood.
struct Reader {
    KRDateStringToNumber::Ptr converter;
    std::string append;
    bool reads(const std::string& text) const {
        const double v = converter->convertFromString(append.empty() ? text : text + append);
        return std::isfinite(v) && v != 0;
    }
};

// The texts read and not read of the first `count`; with `untilOneReads` the
// count stops at the first text read, which is all the first round asks.
KRDataColumnDate::TryResult tryOn(const Reader& reader, const Strings& texts, int64_t count, bool untilOneReads) {
    KRDataColumnDate::TryResult r;
    for (int64_t i = 0; i < std::min<int64_t>(count, int64_t(texts.size())); ++i) {
        const std::string& t = texts[size_t(i)];
        if (t.empty()) continue;
        reader.reads(t) ? ++r.worked : ++r.failed;
        if (untilOneReads && r.worked > 0) break;
    }
    return r;
}

std::string cutEnd(const std::string& s, size_t n) { return s.substr(0, s.size() >= n ? s.size() - n : 0); }

struct Candidate {
    Entry entry;
    Reader reader;
};

// Each candidate tried on the texts, the candidates spread over the
// processors (each converter is used by one thread at a time; the system
// formatters behind them are made per thread, so both rounds go to the same
// queue, whose workers keep the formatters the first round made).
void tryAll(platform::OperationQueue& queue, std::vector<Candidate>& candidates, const Strings& texts, int64_t count,
            bool untilOneReads) {
    for (Candidate& c : candidates)
        queue.addOperation([&c, &texts, count, untilOneReads] {
            c.entry.info = tryOn(c.reader, texts, count, untilOneReads);
        });
    queue.waitUntilAllOperationsAreFinished();
}

KRDateStringToNumber::Ptr compiled(const std::string& pattern, int64_t localization) {
    return KRDateStringToNumber::createWithFormatStringLocalizationShift(pattern, localization, 0);
}

// Every candidate, in menu order, that reads at least one text of the sample.
std::vector<Candidate> candidatesFor(platform::OperationQueue& queue, const Strings& sample,
                                     const std::string& fixedYear, int64_t localization) {
    std::vector<Candidate> all;
    for (int64_t day : kFullDays)
        for (int64_t time = 1; time <= kLastTimeTag; ++time)
            all.push_back({{"Full", {}, day, time, "", KRDataColumnDate::patternForFullDateDayTagTimeTag(day, time), ""},
                           {KRDataColumnDate::converterForFullDateDayTagTimeTagLocalization(day, time, localization), ""}});
    const std::string yearSuffix = " " + fixedYear;
    for (int64_t day : kFixedYearDays)
        for (int64_t time = 1; time <= kLastTimeTag; ++time) {
            const std::string pattern = KRDataColumnDate::patternForFixedYearDateDayTagTimeTag(day, time);
            all.push_back({{"Fixed Year", {}, day, time, "", cutEnd(pattern, yearSuffix.size()) + yearSuffix, yearSuffix},
                           {compiled(pattern, localization), yearSuffix}});
        }
    for (int64_t time : kFixedDayTimes) {
        const std::string pattern = KRDataColumnDate::patternForFixedYearAndDayDateTimeTag(time);
        all.push_back({{"Fixed Day", {}, 0, time, "", cutEnd(pattern, std::string(kFixedDaySuffix).size()), kFixedDaySuffix},
                       {compiled(pattern, localization), kFixedDaySuffix}});
    }
    for (const auto& [pattern, name] : kPatterns)
        all.push_back({{"ICU", {}, 0, 0, pattern, name, ""}, {compiled(pattern, localization), ""}});
    tryAll(queue, all, sample, KRDataColumnDataObjectString::kTriedTexts, true);
    std::vector<Candidate> kept;
    for (Candidate& c : all)
        if (c.entry.info.worked > 0) kept.push_back(std::move(c));
    return kept;
}

}  // namespace

KRDataColumnDataObjectString::FoundFormats KRDataColumnDataObjectString::searchDateFormats() {
    FoundFormats found;
    menuEntries_.clear();
    const int64_t count = howManyEntries();
    if (count == 0) {
        found.noEntries = true;
        return found;
    }
    if (columnType() != Date) return found;
    const bool sampled = count > kCountAllUpTo;
    const int64_t m = sampled ? kCountedTexts : count;
    // Only the texts that are tried are taken out of the column.
    Strings texts;
    texts.reserve(size_t(m));
    for (int64_t row = 0; row < m; ++row) texts.push_back(editStringVersionForRow(row));
    const int64_t localization = menu("Localization")->whichTagSelected();
    platform::OperationQueue queue;
    std::vector<Candidate> kept = candidatesFor(queue, texts, text("Fixed Year")->stringValue(), localization);
    tryAll(queue, kept, texts, m, false);
    for (Candidate& c : kept) {
        const Entry& e = menuEntries_.emplace_back(std::move(c.entry));
        std::string title = e.description + "   : " + std::to_string(e.info.worked);
        title += sampled ? "/(first " + std::to_string(m) + " of " + std::to_string(count) + ")" : "/" + std::to_string(m);
        found.titles.push_back(std::move(title));
    }
    return found;
}

bool KRDataColumnDataObjectString::selectFormatThatWasFound(int64_t tag) {
    if (tag < 0 || size_t(tag) >= menuEntries_.size()) return false;
    // The date column's choice of a found format, as one undo step.
    selectAFormat(menuEntries_[size_t(tag)]);
    return true;
}
