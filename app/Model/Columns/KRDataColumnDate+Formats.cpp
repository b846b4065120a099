// The converters and display formatters a date column builds from its
// settings, the tag tables behind the settings, and the legacy format
// dictionary of older documents.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// One row per day layout. The converter factory, the pattern lookup and the legacy conversion read
// the same rows, so a tag's pattern and its reader settings have to agree.
struct FullDay {
    int64_t tag;
    const char* pattern;
    char kind;  // 'M' MDY, 'D' DMY, 'Y' YMD, 'm' MMMDY, 'd' DMMMY, 'y' YMMMD, 0 none
    // Separators after the first and the second part of the date: "M/d yy" has '/' and then ' ',
    // "MMM d, yy" has ' ' and then ','.
    char first, second;
    // When true, the dedicated reader is used only with localization 1 (English). Other languages
    // go through a date formatter built from the pattern.
    bool onlyEnglish;
};

// The tags are the values of the "Full Format Date" menu, so renumbering a row changes the meaning
// of a stored selection. Tag 24 has no day part and kind 0, which sends it to the formatter in
// every language.
const FullDay kFullDays[] = {
    {1, "M/d/yy", 'M', '/', '/', false},       {2, "M/d yy", 'M', '/', ' ', false},
    {3, "M-d-yy", 'M', '-', '-', false},       {4, "M.d.yy", 'M', '.', '.', false},
    {5, "MMM d yyyy", 'm', ' ', ' ', true},    {6, "MMM d, yy", 'm', ' ', ',', true},
    {7, "MMM. d, yy", 'm', '.', ',', true},    {10, "d/M/yy", 'D', '/', '/', false},
    {11, "d/M yy", 'D', '/', ' ', false},      {12, "d-M-yy", 'D', '-', '-', false},
    {13, "d.M.yy", 'D', '.', '.', false},      {14, "d MMM yy", 'd', ' ', ' ', true},
    {15, "d MMM, yy", 'd', ' ', ',', true},    {16, "d. MMM yy", 'd', '.', ' ', true},
    {20, "yy-M-d", 'Y', '-', '-', true},       {21, "yy.M.d", 'Y', '.', '.', true},
    {22, "yy MMM d", 'y', ' ', ' ', true},     {23, "yy/M/d", 'Y', '/', '/', false},
    {24, "MMM yy", 0, 0, 0, false},
};

// Gives null for a tag outside the table, 0 included; callers then use "M/d/yy". The pointer
// refers to the static table and stays valid.
const FullDay* fullDay(int64_t tag) {
    for (const auto& d : kFullDays)
        if (d.tag == tag) return &d;
    return nullptr;
}

// Tag 1 ("No time") and unknown tags give null, which withTime() takes as a pattern without a time
// part.
const char* timePattern(int64_t tag) {
    switch (tag) {
        case 2: return "h:m a";
        case 3: return "H:m";
        case 4: return "H:m:s";
        case 5: return "h:m:s a";
        case 6: return "H:m:s.S";
        default: return nullptr;
    }
}

// Never null: tag 1 and every unknown tag give "M/d". convertLegacyFormat() also runs this
// backwards, comparing a stored pattern with the result for each listed tag.
const char* fixedYearPattern(int64_t tag) {
    switch (tag) {
        case 2: return "M-d";
        case 3: return "MMM-d";
        case 4: return "MMM d";
        case 10: return "d/M";
        case 11: return "d-M";
        case 12: return "d-MMM";
        case 13: return "d MMM";
        default: return "M/d";
    }
}

// Day tag 13 with time tag 3 becomes "d.M.yy H:m"; with time tag 1 it stays "d.M.yy".
std::string withTime(const std::string& day, int64_t timeTag) {
    const char* t = timePattern(timeTag);
    return t ? day + " " + t : day;
}

// Month, day and year of the calendar day that holds the instant (GMT).
void dayOf(double seconds, int& month, int& day, int& year) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps instants before 1970 on their own day: -3600 s is
    // -0.04 days, which floors to -1 and gives 12/31/1969. NaN and infinity count as 0, since
    // converting them to an integer would be undefined.
    double days = std::floor((std::isfinite(seconds) ? seconds : 0) / 86400.0);
    year_month_day ymd{sys_days{std::chrono::days{int64_t(days)}}};
    month = int(unsigned(ymd.month()));
    day = int(unsigned(ymd.day()));
    year = int(ymd.year());
}

// Shared by all date columns of the process. exchange() returns the earlier value, so a zero tag
// is reported once per run, even when several threads meet it together.
std::atomic<bool> zeroDayReported{false};
std::atomic<bool> zeroTimeReported{false};

}  // namespace

// An unknown day tag falls back to "M/d/yy". The menu calls this with time tag 1 to get its
// titles, so a changed pattern also changes what the pop-up shows.
std::string KRDataColumnDate::patternForFullDateDayTagTimeTag(int64_t day, int64_t time) {
    const FullDay* d = fullDay(day);
    return withTime(d ? d->pattern : "M/d/yy", time);
}

platform::PlatformDateFormatter KRDataColumnDate::formatterForFullDateDayTagTimeTag(int64_t day, int64_t time) {
    return KRMakeDateFormatter(patternForFullDateDayTagTimeTag(day, time), 1);
}

// Chooses between a dedicated reader for the layout and a general one around a date formatter. Day
// 13, time 3, localization 2 gives the day-first reader with '.' and '.', because that row is not
// limited to English. Day 14 with the same settings holds a month name, so it gets a formatter for
// "d MMM yy H:m" in localization 2.
KRDateStringToNumber::Ptr KRDataColumnDate::converterForFullDateDayTagTimeTagLocalization(int64_t day, int64_t time,
                                                                                          int64_t localization) {
    // 0 is not a tag of the day table. It is reported once and then handled as tag 1, "M/d/yy".
    if (day == 0) {
        if (!zeroDayReported.exchange(true)) VQMessageCenter::addMessage(std::nullopt);
        day = 1;
    }
    // A zero time tag ends the choice here: the result is the month-first reader with slashes,
    // whatever the day tag and the language are.
    if (time == 0) {
        if (!zeroTimeReported.exchange(true)) VQMessageCenter::addMessage(std::nullopt);
        return std::make_shared<KRDateStringToNumberMDY>('/', '/', 0);
    }
    const FullDay* d = fullDay(day);
    // Rows of kind 0 and English-only rows in another language skip the switch and reach the
    // formatter below.
    if (d && d->kind && (!d->onlyEnglish || localization == 1)) {
        switch (d->kind) {
            case 'M': return std::make_shared<KRDateStringToNumberMDY>(d->first, d->second, time);
            case 'D': return std::make_shared<KRDateStringToNumberDMY>(d->first, d->second, time);
            case 'Y': return std::make_shared<KRDateStringToNumberYMD>(d->first, d->second, time);
            case 'm': return std::make_shared<KRDateStringToNumberMMMDY>(d->first, true, d->second, true, time);
            case 'd': return std::make_shared<KRDateStringToNumberDMMMY>(d->first, true, d->second, true, time);
            case 'y': return std::make_shared<KRDateStringToNumberYMMMD>(d->first, true, d->second, true, time);
        }
    }
    // Nothing is appended, since the typed text already holds the whole date. A day tag outside
    // the table is read as "M/d/yy".
    return KRDateStringToNumberFallback::createForFormatterAppend(
        KRMakeDateFormatter(withTime(d && d->kind ? d->pattern : (d ? d->pattern : "M/d/yy"), time), localization),
        std::nullopt);
}

// The year stands last, after the time, because converter() appends it to the end of the typed
// text. With day tag 11 and time tag 3 the pattern is "d-M H:m yyyy", so "24-12 18:30" with the
// fixed year 2020 is read as "24-12 18:30 2020".
std::string KRDataColumnDate::patternForFixedYearDateDayTagTimeTag(int64_t day, int64_t time) {
    return withTime(fixedYearPattern(day), time) + " yyyy";
}

platform::PlatformDateFormatter KRDataColumnDate::formatterForFixedYearDateDayTagTimeTag(int64_t day, int64_t time) {
    return KRMakeDateFormatter(patternForFixedYearDateDayTagTimeTag(day, time), 1);
}

platform::PlatformDateFormatter KRDataColumnDate::formatterForFixedYearAndDayDateTimeTag(int64_t time,
                                                                                        std::string* description) {
    return KRMakeDateFormatter(patternForFixedYearAndDayDateTimeTag(time, description), 1);
}

// Tags 1 and 3 both give "H:m". The description is optional and serves as the menu title. The day
// follows the time so that the pattern matches the " month/day/year" text which the converter
// appends.
std::string KRDataColumnDate::patternForFixedYearAndDayDateTimeTag(int64_t time, std::string* description) {
    const char* pattern = "H:m";
    const char* text = "Hour:minutes";
    switch (time) {
        case 2: pattern = "h:m a"; text = "Hour:minutes AM/PM"; break;
        case 4: pattern = "H:m:s"; text = "Hour:minutes:seconds"; break;
        case 5: pattern = "h:m:s a"; text = "Hour:minutes:seconds AM/PM"; break;
        case 6: pattern = "H:m:s.S"; text = "Hour:minutes:seconds.milliseconds"; break;
        default: break;
    }
    if (description) *description = text;
    return std::string(pattern) + " M/d/yyyy";
}

// Tags 3, 4 and 6 have dedicated readers that take the shift in seconds. The other tags use a
// formatter and append the calendar day of the shift instead: a shift of 90000 falls on the second
// day of 1970, so "3:05 PM" is read as "3:05 PM 1/2/1970".
KRDateStringToNumber::Ptr KRDataColumnDate::converterForFixedYearAndDayDateTimeTagShiftLocalization(
    int64_t time, double shift, int64_t localization) {
    switch (time) {
        case 3: return std::make_shared<KRDateStringToNumberHHMM>(shift);
        case 4: return std::make_shared<KRDateStringToNumberHHMMSS>(shift);
        case 6: return std::make_shared<KRDateStringToNumberHHMMSSS>(shift);
        default: break;
    }
    int month, day, year;
    dayOf(shift, month, day, year);
    // This formatter is always built with localization 1, so only its pattern is used; the one
    // that reads the texts is made again in the chosen language.
    auto base = formatterForFixedYearAndDayDateTimeTag(time);
    // Three ints of up to 11 characters, three separators and the terminator need at most 37
    // bytes.
    char append[48];
    std::snprintf(append, sizeof append, " %d/%d/%d", month, day, year);
    return KRDateStringToNumberFallback::createForFormatterAppend(KRMakeDateFormatter(base.pattern(), localization), append);
}

// Offsets from GMT in hours, with fractions where a zone needs them (ACST is 9.5); a caller that
// works in seconds has to multiply by 3600. The table is built on the first call and the reference
// stays valid.
const std::map<std::string, double>& KRDataColumnDate::timeConstants() {
    static const std::map<std::string, double> table = {
        {"GMT", 0},    {"ACDT", 10.5}, {"ACST", 9.5}, {"ACT", 8},    {"ADT", -3},   {"AEDT", 11},  {"AEST", 10},
        {"AKDT", -8},  {"AKST", -9},   {"AMST", -3},  {"AMT", -4},   {"ART", -3},   {"AST", -4},   {"AWDT", 9},
        {"AWST", 8},   {"BOT", -4},    {"BRT", -3},   {"CAT", 2},    {"CDT", -5},   {"CEDT", 2},   {"CEST", 2},
        {"CET", 1},    {"CIT", 8},     {"CLT", -4},   {"COT", -5},   {"CST", -6},   {"CT", 8},     {"EAT", 3},
        {"EDT", -4},   {"EET", 2},     {"EIT", 9},    {"EST", -5},   {"GST", 4},    {"HKT", 8},    {"HST", -10},
        {"ICT", 7},    {"IOT", 3},     {"IRDT", 4.5}, {"IRST", 3.5}, {"IST", 2},    {"JST", 9},    {"KST", 9},
        {"MDT", -6},   {"MSK", 4},     {"MST", -7},   {"NT", -3.5},  {"NZDT", 13},  {"NZST", 12},  {"PDT", -7},
        {"PHT", 8},    {"PKT", 5},     {"PST", -8},   {"SAST", 2},   {"SGT", 8},    {"SST", 8},    {"THA", 7},
        {"UCT", 0},    {"UTC", 0},     {"VET", -4.5}, {"WAT", 1}};
    return table;
}

// Builds the reader from the menus and fields on first use and keeps it until converterUpToDate_
// is cleared. Code that changes one of these settings has to clear that flag, or texts are still
// read in the old way.
KRDateStringToNumber::Ptr KRDataColumnDate::converter() {
    if (converterUpToDate_) return cachedConverter_;
    // Set before building, so a null result is kept too, and the error below is not repeated on
    // every call.
    converterUpToDate_ = true;
    cachedConverter_.reset();
    auto tag = [this](const char* name) { return int64_t(menu(name)->whichTagSelected()); };
    const int64_t localization = tag("Localization");
    switch (tag("Date Type")) {
        case 1:
            cachedConverter_ = converterForFullDateDayTagTimeTagLocalization(tag("Full Format Date"), tag("Full Format Time"),
                                                                             localization);
            break;
        case 2: {
            double shift = 0;
            // The shift is in seconds: GMT-5 is -5 * 3600 = -18000. Tag 1 and unknown tags leave
            // it at 0.
            switch (tag("Full Format ICU Time Zone")) {
                case 2: shift = -18000; break;
                case 3: shift = -21600; break;
                case 4: shift = -25200; break;
                case 5: shift = -28800; break;
                case 100: {
                    // An empty or non-finite field counts as 0 hours; 5.5 gives 19800 seconds.
                    auto hours = icuTimeZoneValue_->number();
                    shift = hours && std::isfinite(*hours) ? *hours * 3600 : 0;
                    break;
                }
                default: break;
            }
            cachedConverter_ = KRDateStringToNumber::createWithFormatStringLocalizationShift(
                text("Full Format ICU")->stringValue(), localization, shift);
            break;
        }
        case 3: {
            auto f = formatterForFixedYearDateDayTagTimeTag(tag("Fixed Year Date"), tag("Fixed Year Time"));
            // The leading space matches the one before "yyyy" in the pattern. The formatter is
            // rebuilt from the pattern to apply the chosen language.
            cachedConverter_ = KRDateStringToNumberFallback::createForFormatterAppend(
                KRMakeDateFormatter(f.pattern(), localization), " " + text("Fixed Year")->stringValue());
            break;
        }
        case 4:
            // Same arrangement with a typed pattern: " yyyy" is added to it here, so the user's
            // pattern should not hold the year itself.
            cachedConverter_ = KRDateStringToNumberFallback::createForFormatterAppend(
                KRMakeDateFormatter(text("Fixed Year ICU String")->stringValue() + " yyyy", localization),
                " " + text("Fixed Year for ICU")->stringValue());
            break;
        case 5:
            cachedConverter_ = converterForFixedYearAndDayDateTimeTagShiftLocalization(
                tag("No Date Time"), noDateDate_->timeInSeconds(), localization);
            break;
        case 6:
            // The menu tag is itself the number of seconds in a unit, so it serves directly as the
            // scale: Hours passes 3600, Days 86400.
            cachedConverter_ = KRDateStringToNumberFromExpression::createWithScaleShift(double(tag("Time Since Unit")),
                                                                                     timeSinceDate_->timeInSeconds());
            break;
        case 7:
            cachedConverter_ = std::make_shared<KRDateStringToNumberExpression>();
            break;
        default:
            break;
    }
    // Reached for a date type outside 1 to 7, or when a factory gave no reader. Callers have to
    // cope with null.
    if (!cachedConverter_) VQMessageCenter::seriousErrorMessage("Should not happen (date 1)");
    return cachedConverter_;
}

// An empty result means that cells are shown as typed. It is cached like a formatter, so
// displayFormatterUpToDate_ must be cleared after a change of the display or language menu.
std::optional<platform::PlatformDateFormatter> KRDataColumnDate::displayFormatter() {
    if (displayFormatterUpToDate_) return cachedDisplayFormatter_;
    displayFormatterUpToDate_ = true;
    cachedDisplayFormatter_.reset();
    int64_t tag = menu("Display Format")->whichTagSelected();
    if (tag == 1) return std::nullopt;
    std::string pattern;
    // Tag 40 takes the pattern from the "ICU Output" field. Other tags are looked up, and one
    // without a pattern shows the text as typed.
    if (tag == 40)
        pattern = text("ICU Output")->stringValue();
    else if (const char* p = KRDisplayDatePattern(tag))
        pattern = p;
    else
        return std::nullopt;
    cachedDisplayFormatter_ = KRMakeDateFormatter(pattern, menu("Localization")->whichTagSelected());
    return cachedDisplayFormatter_;
}

// NaN is the mark for a text that cannot be read; understandsString() and
// displayStringForDateString() rely on it.
double KRDataColumnDate::timeInSecondsFromString(const std::string& s) {
    KRDateStringToNumber::Ptr c = converter();
    if (!c) {
        VQMessageCenter::seriousErrorMessage("Should not happen (date)");
        return std::nan("");
    }
    return c->convertFromString(s);
}

bool KRDataColumnDate::understandsString(const std::optional<std::string>& s) {
    return s && !std::isnan(timeInSecondsFromString(*s));
}

// Each failure returns the typed text unchanged: no display formatter, a text that cannot be read,
// or a value the formatter cannot write. A cell therefore never loses its content on display.
std::string KRDataColumnDate::displayStringForDateString(const std::string& s) {
    auto f = displayFormatter();
    if (!f) return s;
    double v = timeInSecondsFromString(s);
    if (!std::isfinite(v)) return s;
    return f->stringFromDate(v).value_or(s);
}

platform::PropertyList KRDataColumnDate::formatState() {
    if (format_.isNone()) VQMessageCenter::addMessage(std::nullopt);
    return format_;
}

// Builds the reader straight from an old format dictionary and leaves the menus as they are,
// unlike convertLegacyFormat(). The order of the key tests matters: "Time" also accompanies "Date
// and Year" and "Date", so it means a time on a fixed day only after those were ruled out. With no
// known key the reader stays null and texts give NaN.
void KRDataColumnDate::setFormat(const platform::PropertyList& legacy) {
    format_ = legacy;
    // Marked as current so that converter() returns the reader made here instead of building one
    // from the menus.
    converterUpToDate_ = true;
    cachedConverter_.reset();
    const int64_t locale = legacy.get("Localization") ? legacy.get("Localization")->asInteger() : 0;
    auto str = [&legacy](const char* key) { return legacy.get(key) ? legacy.get(key)->asString() : std::string(); };
    auto with = [&](std::string p) { return str("Time").empty() ? p : p + " " + str("Time"); };
    if (legacy.get("Date and Year")) {
        cachedConverter_ = KRDateStringToNumberFallback::createForFormatterAppend(
            KRMakeDateFormatter(with(str("Date and Year")), locale), std::nullopt);
    } else if (legacy.get("ICU Format")) {
        cachedConverter_ = KRDateStringToNumberFallback::createForFormatterAppend(KRMakeDateFormatter(str("ICU Format"), locale),
                                                                                  std::nullopt);
    } else if (legacy.get("Date")) {
        cachedConverter_ = KRDateStringToNumberFallback::createForFormatterAppend(
            KRMakeDateFormatter(with(str("Date")) + " yyyy", locale), " " + str("Year"));
    } else if (legacy.get("ICU Day Format")) {
        cachedConverter_ = KRDateStringToNumberFallback::createForFormatterAppend(
            KRMakeDateFormatter(str("ICU Day Format") + " yyyy", locale), " " + str("Year"));
    } else if (legacy.get("Time")) {
        int m, d, y;
        // A missing day counts as 0, which appends " 1/1/1970".
        dayOf(legacy.get("Day for Time") ? legacy.get("Day for Time")->asReal() : 0, m, d, y);
        char append[48];
        std::snprintf(append, sizeof append, " %d/%d/%d", m, d, y);
        cachedConverter_ = KRDateStringToNumberFallback::createForFormatterAppend(
            KRMakeDateFormatter(str("Time") + " M/d/yyyy", locale), append);
    } else if (legacy.get("Starting Date")) {
        cachedConverter_ = KRDateStringToNumberFromExpression::createWithScaleShift(
            legacy.get("Time Scale") ? legacy.get("Time Scale")->asReal() : 1, legacy.get("Starting Date")->asReal());
    }
    // The display formatter and the numbers may stem from the previous format, so both are worked
    // out again on next use.
    displayFormatterUpToDate_ = false;
    numbersUpToDate_ = false;
}

// Translates an old format dictionary into menu tags and fields. The setters used here send no
// notification, so the caller has to drop the cached reader and display formatter afterwards, as
// setFromPropertyListInternal() does.
void KRDataColumnDate::convertLegacyFormat(const platform::PropertyList& f) {
    auto str = [&f](const char* key) { return f.get(key) ? f.get(key)->asString() : std::string(); };
    // A missing or unknown time text gives tag 1, "No time". "H:m:s.S" is recognized only when the
    // caller asks for milliseconds.
    auto timeTag = [&](bool milliseconds) {
        std::string t = str("Time");
        if (t == "h:m a") return 2;
        if (t == "h:m:s a") return 5;
        if (t == "H:m") return 3;
        if (t == "H:m:s") return 4;
        if (milliseconds && t == "H:m:s.S") return 6;
        return 1;
    };
    auto set = [this](const char* name, int32_t tag) { menu(name)->setTagNoNotification(tag); };
    if (f.get("Date and Year")) {
        set("Date Type", 1);
        // Stays at 1, "M/d/yy", when the stored pattern matches no row.
        int32_t day = 1;
        for (const auto& d : kFullDays)
            if (d.tag <= 22 && str("Date and Year") == d.pattern) day = int32_t(d.tag);
        if (day == 23) day = 1;
        set("Full Format Date", day);
        set("Full Format Time", timeTag(true));
    } else if (f.get("ICU Format")) {
        set("Date Type", 2);
        text("Full Format ICU")->setStringValueNoNotification(str("ICU Format"));
    } else if (f.get("Date")) {
        set("Date Type", 3);
        int32_t day = 1;
        // The tags are listed one by one because fixedYearPattern() answers "M/d" for any tag it
        // does not know, so a plain range would give false matches.
        for (int32_t t : {1, 2, 3, 4, 10, 11, 12, 13})
            if (str("Date") == fixedYearPattern(t)) day = t;
        set("Fixed Year Date", day);
        set("Fixed Year Time", timeTag(false));
        text("Fixed Year")->setStringValueNoNotification(str("Year"));
    } else if (f.get("ICU Day Format")) {
        set("Date Type", 4);
        text("Fixed Year ICU String")->setStringValueNoNotification(str("ICU Day Format"));
        text("Fixed Year for ICU")->setStringValueNoNotification(str("Year"));
    } else if (f.get("Time")) {
        set("Date Type", 5);
        set("No Date Time", timeTag(false));
        noDateDate_->setTimeInSecondsNoNotification(f.get("Day for Time") ? f.get("Day for Time")->asReal() : 0);
    } else if (f.get("Starting Date")) {
        set("Date Type", 6);
        set("Time Since Unit", int32_t(f.get("Time Scale") ? f.get("Time Scale")->asInteger() : 1));
        timeSinceDate_->setTimeInSecondsNoNotification(f.get("Starting Date")->asReal());
    }
}
