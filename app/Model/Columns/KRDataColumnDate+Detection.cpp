// Which date formats read a set of sample texts, ranked; applied to a
// column's settings when it is converted or when the user picks one.
#include <cmath>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Patterns are tried from top to bottom, and the candidates keep that order. Callers that take the
// first format without failures favour the upper entries, so moving a row can change which format
// a column adopts.
const std::pair<const char*, const char*> kICU[] = {
    {"yyyyQQQ", "YearQuarter"},
    {"QQQ yy", "Quarter year"},
    {"Q'q'yy", "Quarter 'q' year"},
    {"yyyyMMdd", "YearMonthDay"},
    {"yyyyMM", "YearMonth"},
    {"E, d MMM y k:m:s z", "HTTP format"},
    {"E MMM d k:m:s z y", "ctime"},
    {"E MMM d k:m:s y", "ANSI C asctime"},
    {"E, d-MMM-y k:m:s z", "old rfc850 HTTP format"},
    {"d/MMM/yyyy:k:m:s z", "common logfile format"},
    {"MMM d, yyyy h:m:s a z", "logfile format"},
    {"d MMM y k:m:s z", "HTTP format (no weekday)"},
    {"d-MMM-y k:m:s z", "rfc850 format (no weekday)"},
    {"d-MMM-y", "day-Month-year"},
    {"d MMM y", "proposed new HTTP format (no weekday, no time)"},
    {"d/MMM/y", "common logfile format (no time, no offset)"},
    {"MMM d y", "Unix 'ls -l' format"},
    {"M-d-y h:ma", "Windows 'dir' format"},
    {"E, MMM d, y", "Weekday, Month day, year"},
    {"y-M", "Year-Month"},
    {"MMM-y", "Month name-Year"},
    {"Y-'W'w", "Year-Wweek"},
    {"YYYY-'W'ww-e", "ISO 8601, week format"},
    {"y-M-d k:m:s z", "ISO 8601 format with time zone"},
    {"y-M-d k:m:s", "ISO 8601 format (no zone)"},
    {"y-M-d'T'k:m:s", "ISO 8601 T as time separator"},
    {"yyyyMMdd'T'kkmmss'Z'", "ISO 8601 compact format"},
    {"yyyyMMdd'T'kkmmss.SSS'Z'", "ISO 8601 compact format (milliseconds)"},
    {"yyyyMMdd'T'kkmmss", "ISO 8601 compact format (no Z)"},
    {"yyyy-MM-dd'T'kk:mm:ss.SSS", "ISO 8601 Date with seconds and millseconds"},
    {"yyyy-MM-dd'T'kk:mm:ssZ", "ISO 8601 Date with seconds and time zone"},
    {"yyyy-MM-dd'T'kk:mm:ss'Z'", "ISO 8601 Date with seconds"},
    {"yyyyMMdd'T'kk:mm:ss'Z'", "ISO 8601 Date with seconds"},
    {"yyyyMMdd'T'kk:mm:ss.SSS'Z'", "ISO 8601 Date with seconds and millseconds"},
    {"yyyy:MM:dd", "Year:month:day"},
    {"yyDDD", "YearDay"},
};
}  // namespace

// Looks at the first n texts at most. Empty ones use up a place in n but count as neither worked
// nor failed, so one date, one blank and one unreadable word give worked 1 and failed 1. A null
// converter gives nullopt, not a zero count.
std::optional<KRDataColumnDate::TryResult> KRDataColumnDate::tryNewFormat(const KRDateStringToNumber* converter,
                                                                          const Strings& texts, int64_t n) {
    if (!converter) return std::nullopt;
    TryResult r;
    for (int64_t i = 0; i < std::min<int64_t>(n, int64_t(texts.size())); ++i) {
        const std::string& t = texts[size_t(i)];
        if (t.empty()) continue;
        std::isfinite(converter->convertFromString(t)) ? ++r.worked : ++r.failed;
    }
    return r;
}

// Counts as tryNewFormat does, but for a platform formatter. The append text supplies the part of
// a date that the samples lack.
std::optional<KRDataColumnDate::TryResult> KRDataColumnDate::tryFormat(const platform::PlatformDateFormatter* formatter,
                                                                       const Strings& texts,
                                                                       const std::optional<std::string>& append,
                                                                       int64_t n) {
    if (!formatter) return std::nullopt;
    TryResult r;
    for (int64_t i = 0; i < std::min<int64_t>(n, int64_t(texts.size())); ++i) {
        const std::string& t = texts[size_t(i)];
        if (t.empty()) continue;
        // A result of exactly 0 counts as failed, like no result; in tryNewFormat each finite
        // number counts as worked.
        auto d = formatter->dateFromString(append ? t + *append : t);
        (d && *d != 0) ? ++r.worked : ++r.failed;
    }
    return r;
}

// Gathers the formats that read at least one text, in the order tried: Full, Fixed Year, Fixed
// Day, ICU, MB. The list is not sorted by success; callers choose by the counts. Without allowSlow
// only Full and MB are tried.
std::vector<KRDataColumnDate::FormatEntry> KRDataColumnDate::formatsThatWorkFor(const Strings& texts, bool allowSlow) {
    std::vector<FormatEntry> out;
    // With six time tags each, these 18 day tags make 108 combinations, and 114 once tag 24 joins.
    // applyFormat writes the tags back to the menus, so they must be valid there.
    std::vector<int64_t> days = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23};
    if (allowSlow) days.push_back(24);
    for (int64_t day : days)
        for (int64_t time = 1; time <= 6; ++time) {
            auto c = converterForFullDateDayTagTimeTagLocalization(day, time, 1);
            auto r = tryNewFormat(c.get(), texts, 100);
            if (!r || r->worked == 0) continue;
            out.push_back({"Full", *r, day, time, "", formatterForFullDateDayTagTimeTag(day, time).pattern(), ""});
        }
    if (allowSlow) {
        for (int64_t day : {1, 2, 3, 4, 10, 11, 12, 13})
            for (int64_t time = 1; time <= 6; ++time) {
                auto f = formatterForFixedYearDateDayTagTimeTag(day, time);
                // The fixed year completes the text, so 5 March is tried as 5 March 2000.
                auto r = tryFormat(&f, texts, " 2000", 100);
                if (!r || r->worked == 0) continue;
                std::string d = f.pattern();
                // The title shows the fixed year in place of the year field: the last five
                // characters are cut, so a pattern MMM d yyyy would be shown as MMM d 2000. It
                // relies on the pattern ending in a space and four year letters.
                d = d.substr(0, d.size() - 5) + " 2000";
                out.push_back({"Fixed Year", *r, day, time, "", d, " 2000"});
            }
        for (int64_t time : {2, 3, 4, 6}) {
            std::string description;
            auto f = formatterForFixedYearAndDayDateTimeTag(time, &description);
            // A time alone gets a whole date: 10:30 is tried as 10:30 1/1/2000.
            auto r = tryFormat(&f, texts, " 1/1/2000", 100);
            if (r && r->worked > 0) out.push_back({"Fixed Day", *r, 0, time, "", description, " 1/1/2000"});
        }
        for (const auto& [pattern, description] : kICU) {
            auto f = KRMakeDateFormatter(pattern, 0);
            auto r = tryFormat(&f, texts, std::nullopt, 100);
            if (r && r->worked > 0) out.push_back({"ICU", *r, 0, 0, pattern, description, ""});
        }
    }
    // Tried in both modes and placed last, so callers that take the first match prefer the other
    // types. The description is also a key: suggestedDateFormat skips the entry by comparing that
    // text.
    KRDateStringToNumberExpression mb;
    auto r = tryNewFormat(&mb, texts, 100);
    if (r && r->worked > 0) out.push_back({"MB", *r, 0, 0, "", "MB Format", ""});
    return out;
}

// Blank cells do not use up the count, so a sparse column is scanned further down, to its end if
// needed.
KRDataColumnDate::Strings KRDataColumnDate::firstNonEmptyCells(size_t count) {
    Strings sample;
    for (int64_t row = 0; row < howManyEntries() && sample.size() < count; ++row) {
        std::string t = editStringVersionForRow(row);
        if (!t.empty()) sample.push_back(t);
    }
    return sample;
}

std::vector<KRDataColumnDate::FormatEntry> KRDataColumnDate::formatsThatWork() {
    return formatsThatWorkFor(firstNonEmptyCells(100), true);
}

std::optional<KRDataColumnDate::FormatEntry> KRDataColumnDate::suggestedDateFormat(const Strings& texts, bool allowSlow) {
    // Blank texts stay in the sample, unlike in firstNonEmptyCells, and so raise the half that the
    // best format must exceed.
    Strings sample(texts.begin(), texts.begin() + int64_t(std::min<size_t>(100, texts.size())));
    std::optional<FormatEntry> best;
    for (const auto& e : formatsThatWorkFor(sample, allowSlow)) {
        if (e.description == "MB Format") continue;
        // Strictly greater, so on a tie the earlier candidate stays.
        if (!best || e.info.worked > best->info.worked) best = e;
    }
    // Both limits must hold. Of 100 texts, 51 must read; of 8, the half is 4 but the other limit
    // asks for 6. Five texts or fewer never give a suggestion.
    if (best && best->info.worked > 5 && best->info.worked > int64_t(sample.size()) / 2) return best;
    return std::nullopt;
}

namespace {
// Sets only the inputs that the entry's type uses and leaves the others as they were. With mb
// false, an MB entry changes nothing.
void applyFormat(KRDataColumnDate& c, const KRDataColumnDate::FormatEntry& e, bool recordUndo, bool mb) {
    auto set = [&](const char* name, int64_t tag) { c.menu(name)->setTagRecordUndo(int32_t(tag), recordUndo); };
    if (e.type == "Full") {
        set("Date Type", 1);
        set("Full Format Date", e.date);
        set("Full Format Time", e.time);
    } else if (e.type == "ICU") {
        set("Date Type", 2);
        c.text("Full Format ICU")->setStringValueRecordUndo(e.icuString, recordUndo);
    } else if (e.type == "Fixed Year") {
        set("Date Type", 3);
        set("Fixed Year Date", e.date);
        set("Fixed Year Time", e.time);
    } else if (e.type == "Fixed Day") {
        set("Date Type", 5);
        set("No Date Time", e.time);
    } else if (e.type == "MB" && mb) {
        set("Date Type", 7);
    }
}
}  // namespace

void KRDataColumnDate::pickAGoodFormat() {
    for (const auto& e : formatsThatWork())
        if (e.info.failed == 0) {
            // If the first full match is MB, the settings stay as they are, because mb is false
            // here.
            applyFormat(*this, e, false, false);
            return;
        }
}

// Changes nothing when the column is empty or when even one sampled cell already reads. MB is
// skipped explicitly, so a returned entry is one whose settings were really applied.
std::optional<KRDataColumnDate::FormatEntry> KRDataColumnDate::adoptAFormatWhenNoCellReads() {
    const Strings sample = firstNonEmptyCells(100);
    if (sample.empty()) return std::nullopt;
    for (const std::string& text : sample)
        if (std::isfinite(timeInSecondsFromString(text))) return std::nullopt;
    for (const auto& e : formatsThatWorkFor(sample, true))
        if (e.info.failed == 0 && e.type != "MB") {
            applyFormat(*this, e, false, false);
            return e;
        }
    return std::nullopt;
}

// A format can set up to three menus; the undo stream groups them into one step.
void KRDataColumnDate::selectAFormat(const FormatEntry& entry) {
    startingAnUndoStream();
    applyFormat(*this, entry, true, true);
    endingAnUndoStream();
}

void KRDataColumnDate::selectAFormatWithoutUndo(const FormatEntry& entry) { applyFormat(*this, entry, false, true); }
