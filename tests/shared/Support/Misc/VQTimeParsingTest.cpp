/*
 * Checks parsers for times of day, time zones and month names that read from the start of a C
 * string and report where they stopped. A time parser returns seconds, or NaN when it refuses the
 * text; the month parser returns 1 to 12, or 0. On refusal the end pointer is set back to the
 * start of the text. Most cases sit in one table that a single loop runs, so a new case usually
 * needs only a new row. Text after a valid value is often allowed, which is why the number of
 * bytes consumed is checked as well.
 */
#include "shared/Support/Misc/VQTimeParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using Parser = double (*)(const char*, const char**);

// One row of the table: name only labels failure messages, while parse selects the function under
// test.
struct Case {
    const char* name;
    Parser parse;
    const char* text;
    double seconds;     // NaN: refused
    int consumed;       // bytes consumed on success
};

const double kNaN = std::nan("");

// Hour 24 counts as 0 in the KK formats, so "24:01:30.5" is 90.5, while the HH formats refuse it.
// An offset is subtracted to reach UTC: "12:34:56+02:00" is 45296 - 7200 = 38096. Digits without
// colons are read from the right, so "12345" is 1:23:45, or 5025, and the zone "+01305" is
// 0:13:05, or 785. With AM and PM, 12 AM is hour 0: "12:34:56 AM" is 34 * 60 + 56 = 2096. The form
// without seconds also takes hours 0 and 13, which the one with seconds refuses.
const Case kCases[] = {
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "12:34:56", 45296, 8},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "  1:02:03.25xyz", 3723.25, 12},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "12:34:1e1", 45250, 9},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "12:34: 5", 45245, 8},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "012:34:56", 45296, 9},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "12:34:-1", kNaN, 0},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "12:34:60", kNaN, 0},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "24:00:00", kNaN, 0},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "12:60:00", kNaN, 0},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "12:34", kNaN, 0},
    {"HH:MM:SSS", VQParseHH_c_MM_c_SSS, "", kNaN, 0},
    {"KKMMSSS", VQParseKKMMSSS, "24:00:00", 0, 8},
    {"KKMMSSS", VQParseKKMMSSS, "24:01:30.5", 90.5, 10},
    {"KKMMSSS", VQParseKKMMSSS, "25:00:00", kNaN, 0},
    {"HH:MM:SS", VQParseHH_c_MM_c_SS, "12:34:", 45240, 6},
    {"HH:MM:SS", VQParseHH_c_MM_c_SS, "12:34:56.7", 45296, 8},
    {"HH:MM:SS", VQParseHH_c_MM_c_SS, "12:34:60", kNaN, 0},
    {"HHMM", VQParseHHMM, "12:", 43200, 3},
    {"HHMM", VQParseHHMM, " 7:05 pm", 25500, 5},
    {"HHMM", VQParseHHMM, "24:00", kNaN, 0},
    {"HH_s_MM", VQParseHH_s_MM, "12   34", 45240, 7},
    {"HH_s_MM", VQParseHH_s_MM, "12 ", 43200, 3},
    {"HH_s_MM", VQParseHH_s_MM, "12:34", kNaN, 0},
    {"HHMMSS", VQParseHHMMSS, "12345", 5025, 5},
    {"HHMMSS", VQParseHHMMSS, "123456Z", 45296, 6},
    {"HHMMSS", VQParseHHMMSS, "1234", kNaN, 0},
    {"HHMMSS", VQParseHHMMSS, "1234567", kNaN, 0},
    {"HHMMSS", VQParseHHMMSS, "126000", kNaN, 0},
    {"SSAMPM", VQParseHH_c_MM_c_SSAMPM, "12:34:56 AM", 2096, 11},
    {"SSAMPM", VQParseHH_c_MM_c_SSAMPM, "1:02:03pm", 46923, 9},
    {"SSAMPM", VQParseHH_c_MM_c_SSAMPM, "12:00:00 PM", 43200, 11},
    {"SSAMPM", VQParseHH_c_MM_c_SSAMPM, "1:02: a", 3720, 7},  // ends at the end, not beyond
    {"SSAMPM", VQParseHH_c_MM_c_SSAMPM, "0:10:00 AM", kNaN, 0},
    {"SSAMPM", VQParseHH_c_MM_c_SSAMPM, "13:00:00 PM", kNaN, 0},
    {"SSAMPM", VQParseHH_c_MM_c_SSAMPM, "1:02:03", kNaN, 0},
    {"MMAMPM", VQParseHHMMAMPM, "0:10 AM", 600, 7},
    {"MMAMPM", VQParseHHMMAMPM, "13:00 PM", 46800, 8},
    {"MMAMPM", VQParseHHMMAMPM, "12: am", 0, 6},
    {"MMAMPM", VQParseHHMMAMPM, "11:59PMx", 86340, 7},
    {"MMAMPM", VQParseHHMMAMPM, "24:00 PM", kNaN, 0},
    {"KKMMSSZ", VQParseKKMMSSZ, "12:34:56+02:00", 38096, 14},
    {"KKMMSSZ", VQParseKKMMSSZ, "12:34:56Z", 45296, 9},
    {"KKMMSSZ", VQParseKKMMSSZ, "24:00:00.5Z rest", 0.5, 11},
    {"KKMMSSZ", VQParseKKMMSSZ, "12:34:56GMT-0330", 45296 + 12600, 16},
    {"KKMMSSZ", VQParseKKMMSSZ, "12:34:56", kNaN, 0},
    {"KKMMSSZ", VQParseKKMMSSZ, "12:34:56 Z", kNaN, 0},
    {"KKMMSSZ", VQParseKKMMSSZ, "12:4:56Z", kNaN, 0},
    {"KKMMSSZ", VQParseKKMMSSZ, "12:34:60Z", kNaN, 0},
    {"zone", VQParseTimeZone, "Z", 0, 1},
    {"zone", VQParseTimeZone, "+01:30:15", 5415, 9},
    {"zone", VQParseTimeZone, "+05:30:1", kNaN, 0},
    {"zone", VQParseTimeZone, "+05:30x", 19800, 6},
    {"zone", VQParseTimeZone, "+5:3", kNaN, 0},
    {"zone", VQParseTimeZone, "+2400", kNaN, 0},
    {"zone", VQParseTimeZone, "GMT-03:30", -12600, 9},
    {"zone", VQParseTimeZone, "-5:30", -19800, 5},
    {"zone", VQParseTimeZone, "+0530", 19800, 5},
    {"zone", VQParseTimeZone, "+123", 4980, 4},
    {"zone", VQParseTimeZone, "+01305", 785, 6},
    {"zone", VQParseTimeZone, "-1", -3600, 2},
    {"zone", VQParseTimeZone, "+12 ", 43200, 3},
    {"zone", VQParseTimeZone, "+1234567", kNaN, 0},
    {"zone", VQParseTimeZone, "+", kNaN, 0},
    {"zone", VQParseTimeZone, "UTC", kNaN, 0},
    {"zone", VQParseTimeZone, " Z", kNaN, 0},
    {"zone", VQParseTimeZone, "GMT", kNaN, 0},
    {"zone", VQParseTimeZone, "+05:301", kNaN, 0},
    {"zone", VQParseTimeZone, "+05:30:15:", kNaN, 0},
};

TEST(VQTimeParsing, TableOfCases) {
    for (const Case& c : kCases) {
        // Starts at an address outside the text, so a parser that leaves the pointer untouched
        // fails the check on refused texts too.
        const char* end = reinterpret_cast<const char*>(&c);  // must be overwritten
        double seconds = c.parse(c.text, &end);
        // NaN compares unequal even to itself, so refusals need isnan and cannot share the
        // comparison below.
        if (std::isnan(c.seconds)) {
            EXPECT_TRUE(std::isnan(seconds)) << c.name << " \"" << c.text << "\" gave " << seconds;
            // A refused text consumes nothing, even when its first part was valid, as in "12:34".
            EXPECT_EQ(end, c.text) << c.name << " \"" << c.text << "\"";
        } else {
            EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.name << " \"" << c.text << "\"";
            EXPECT_EQ(end - c.text, c.consumed) << c.name << " \"" << c.text << "\"";
        }
    }
}

// Callers that do not need the end may pass null, so the parsers must test the pointer before
// writing to it.
TEST(VQTimeParsing, EndPointerMayBeAbsent) {
    EXPECT_EQ(VQParseHHMMSS("123456", nullptr), 45296);
    EXPECT_EQ(VQMonthNumberFromString("May", nullptr), 5);
}

TEST(VQTimeParsing, ManyDigitsDoNotOverflow) {
    const char* end = nullptr;
    // The value decides, not the number of digits: 26 nines are refused without wrapping round to
    // a valid hour, while leading zeros before 12:30 still give 12 * 3600 + 30 * 60 = 45000.
    EXPECT_TRUE(std::isnan(VQParseHHMM("99999999999999999999999999:00", &end)));
    EXPECT_DOUBLE_EQ(VQParseHHMM("0000000000000000000000000012:30", &end), 45000);
}

// A name matches in any case, as its first three letters or in full, and no letter may follow it.
// "June2020" therefore gives 6 with 4 bytes consumed, while "Juneau", "Sept" and "Decemberly" give
// 0. Leading spaces are refused, unlike in several of the time formats.
TEST(VQTimeParsing, MonthNames) {
    struct MonthCase {
        const char* text;
        int32_t month;
        int consumed;
    } cases[] = {
        {"jan", 1, 3},       {"January", 1, 7}, {"FEB 3", 2, 3}, {"Mar.", 3, 4 - 1}, {"april", 4, 5},
        {"May", 5, 3},       {"June2020", 6, 4}, {"jul", 7, 3},  {"AUGUST", 8, 6},    {"sep", 9, 3},
        {"September", 9, 9}, {"oct", 10, 3},    {"November", 11, 8}, {"dec,", 12, 3},
        {"Sept", 0, 0},      {"Juneau", 0, 0},  {"Ja", 0, 0},    {"", 0, 0},          {"1 Jan", 0, 0},
        {"Decemberly", 0, 0}, {" jan", 0, 0},
    };
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(VQMonthNumberFromString(c.text, &end), c.month) << c.text;
        // Also holds for refused names, where the end must equal the start; a pointer left null
        // would fail here.
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
}

}  // namespace
