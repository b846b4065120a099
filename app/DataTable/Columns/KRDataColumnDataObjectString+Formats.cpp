// The date formats a data-store text column offers for its texts: every
// candidate is tried on the first hundred texts, those that read at least one
// are counted again on up to a thousand, and the user's choice goes into the
// date settings as one undo step.
#include <algorithm>
#include <cmath>

#include "app/DataTable/Columns/KRDataColumnDataObjectString.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/Utilities/KRDateConverters.h"

namespace {

using Entry = KRDataColumnDate::FormatEntry;
using Strings = AmbrelColumn::Strings;

// These tags go to the formatter functions and, once a format is chosen, into the "Full Format
// Date" menu, so a number must mean the same in both. 17 day tags with 5 time tags each make 85
// candidates.
constexpr int64_t kFullDays[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23};
constexpr int64_t kFixedYearDays[] = {1, 2, 3, 4, 10, 11, 12, 13};
constexpr int64_t kFixedDayTimes[] = {2, 3, 4};
constexpr int64_t kLastTimeTag = 5;
// Added to a text that holds a time alone so that it can be read as a full date: "10:30" is read
// as "10:30 1/1/2000".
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

// How a candidate reads one text: a date of exactly 1970-01-01 00:00 counts
// as not read, as a formatter answers it for texts it only half understood.
struct Reader {
    // "Full" candidates set the converter, the other types set the formatter; append is used with
    // the formatter alone.
    KRDateStringToNumber::Ptr converter;
    std::optional<platform::PlatformDateFormatter> formatter;
    std::string append;
    bool reads(const std::string& text) const {
        std::optional<double> d;
        if (converter) {
            // The converter answers with a plain double, so a result that is not finite is taken
            // as not read.
            const double v = converter->convertFromString(text);
            if (std::isfinite(v)) d = v;
        } else if (formatter) {
            d = formatter->dateFromString(append.empty() ? text : text + append);
        }
        return d && *d != 0;
    }
};

// Empty texts count neither as worked nor as failed, so the two counts can add up to less than the
// number of texts looked at. A count beyond the end of the list is cut to its length.
KRDataColumnDate::TryResult tryOn(const Reader& reader, const Strings& texts, int64_t count) {
    KRDataColumnDate::TryResult r;
    for (int64_t i = 0; i < std::min<int64_t>(count, int64_t(texts.size())); ++i) {
        const std::string& t = texts[size_t(i)];
        if (t.empty()) continue;
        reader.reads(t) ? ++r.worked : ++r.failed;
    }
    return r;
}

// A text shorter than n gives an empty string: without the test, the unsigned subtraction would
// wrap round and keep the whole text.
std::string cutEnd(const std::string& s, size_t n) { return s.substr(0, s.size() >= n ? s.size() - n : 0); }

// Builds the reader from the entry's type and tags, so the trial on the sample and the later count
// read texts in the same way. A type not named here is read by its ICU pattern.
Reader readerFor(const Entry& e) {
    if (e.type == "Full") return {KRDataColumnDate::converterForFullDateDayTagTimeTagLocalization(e.date, e.time, 1), {}, {}};
    if (e.type == "Fixed Year") return {nullptr, KRDataColumnDate::formatterForFixedYearDateDayTagTimeTag(e.date, e.time), e.append};
    if (e.type == "Fixed Day") return {nullptr, KRDataColumnDate::formatterForFixedYearAndDayDateTimeTag(e.time), e.append};
    return {nullptr, KRMakeDateFormatter(e.icuString, 0), {}};
}

// Every candidate, in menu order, with its reading of the sample.
std::vector<Entry> candidatesFor(const Strings& sample, const std::string& fixedYear) {
    std::vector<Entry> all;
    for (int64_t day : kFullDays)
        for (int64_t time = 1; time <= kLastTimeTag; ++time)
            all.push_back({"Full", {}, day, time, "", KRDataColumnDate::formatterForFullDateDayTagTimeTag(day, time).pattern(), ""});
    const std::string yearSuffix = " " + fixedYear;
    for (int64_t day : kFixedYearDays)
        for (int64_t time = 1; time <= kLastTimeTag; ++time) {
            const std::string pattern = KRDataColumnDate::formatterForFixedYearDateDayTagTimeTag(day, time).pattern();
            // The description shows the real year in place of the end of the pattern. With the
            // fixed year 2024 the suffix " 2024" has five characters, so a pattern "M/d yyyy"
            // would be shown as "M/d 2024". The same suffix is stored as the text to append when
            // reading.
            all.push_back({"Fixed Year", {}, day, time, "", cutEnd(pattern, yearSuffix.size()) + yearSuffix, yearSuffix});
        }
    for (int64_t time : kFixedDayTimes) {
        const std::string pattern = KRDataColumnDate::formatterForFixedYearAndDayDateTimeTag(time).pattern();
        // Nine characters, the length of the suffix, are cut and nothing is put back, so the menu
        // shows the time part alone. There is no day to choose, hence the 0.
        all.push_back({"Fixed Day", {}, 0, time, "", cutEnd(pattern, std::string(kFixedDaySuffix).size()), kFixedDaySuffix});
    }
    for (const auto& [pattern, name] : kPatterns) all.push_back({"ICU", {}, 0, 0, pattern, name, ""});
    std::vector<Entry> kept;
    for (Entry& e : all) {
        // This first result only decides whether the candidate stays; searchDateFormats counts the
        // kept ones again on more texts. If no candidate reads a text, the list is empty.
        e.info = tryOn(readerFor(e), sample, KRDataColumnDataObjectString::kTriedTexts);
        if (e.info.worked > 0) kept.push_back(std::move(e));
    }
    return kept;
}

}  // namespace

// Titles are added in the order of menuEntries_, so the index of a title is the tag that
// selectFormatThatWasFound expects. Sorting or filtering one list without the other would apply
// the wrong format.
KRDataColumnDataObjectString::FoundFormats KRDataColumnDataObjectString::searchDateFormats() {
    FoundFormats found;
    // Cleared before the early returns, so that a tag from an earlier search cannot be applied
    // after a search that found nothing.
    menuEntries_.clear();
    const Strings texts = stringList();
    if (texts.empty()) {
        found.noEntries = true;
        return found;
    }
    // Neither titles nor noEntries are set here, so the caller can tell this case from a column
    // without texts.
    if (columnType() != Date) return found;
    menuEntries_ = candidatesFor(texts, text("Fixed Year")->stringValue());
    const int64_t count = int64_t(texts.size());
    const bool sampled = count > kCountAllUpTo;
    // m is also the number shown after the slash, and empty texts stay in it: of five texts that
    // are all counted, one empty and four read, the title ends in "4/5".
    const int64_t m = sampled ? kCountedTexts : count;
    for (Entry& e : menuEntries_) {
        e.info = tryOn(readerFor(e), texts, m);
        std::string title = e.description + "   : " + std::to_string(e.info.worked);
        title += sampled ? "/(first " + std::to_string(m) + " of " + std::to_string(count) + ")" : "/" + std::to_string(m);
        found.titles.push_back(std::move(title));
    }
    return found;
}

// Applies the entry at this index of the last search. A tag outside the list returns false before
// a setting is touched or an undo stream is started.
bool KRDataColumnDataObjectString::selectFormatThatWasFound(int64_t tag) {
    if (tag < 0 || size_t(tag) >= menuEntries_.size()) return false;
    // A copy, so the entry stays valid even if the settings made below lead to a new search that
    // refills menuEntries_.
    const Entry e = menuEntries_[size_t(tag)];
    auto set = [this](const char* name, int64_t value) { menu(name)->setTagRecordUndo(int32_t(value), true); };
    // There must be no return between this call and endingAnUndoStream, or the stream would stay
    // open. The branches below set "Date Type" along with the fields that belong to it and leave
    // the fields of the other types as they are.
    startingAnUndoStream();
    if (e.type == "Full") {
        set("Date Type", 1);
        set("Full Format Date", e.date);
        set("Full Format Time", e.time);
    } else if (e.type == "ICU") {
        set("Date Type", 2);
        // The pattern is free text, so it goes into a text field and not through the menu helper.
        text("Full Format ICU")->setStringValueRecordUndo(e.icuString, true);
    } else if (e.type == "Fixed Year") {
        set("Date Type", 3);
        set("Fixed Year Date", e.date);
        set("Fixed Year Time", e.time);
    } else if (e.type == "Fixed Day") {
        set("Date Type", 5);
        set("No Date Time", e.time);
    }
    endingAnUndoStream();
    return true;
}
