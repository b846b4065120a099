/*
 * Checks the parsers that read dates field by field, each built for one field order with its
 * separators, a time tag and a shift. The tag picks the reader VQParseTime uses for the rest of
 * the text after the date; tag 1 means that no time follows. A parser adds date, time and shift to
 * seconds since 1970 and gives NaN if a part is missing, out of range or left over. Tests go by
 * field order, then cover the time reader itself, bad input for the whole set of parsers, and
 * texts without a terminator.
 */
#include "app/Foundation/Utilities/KRDateFieldParsers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/Foundation/Utilities/DateTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_date_field_parsers_test_file {

using namespace date_test;

namespace {

struct Case {
    const char* text;
    double want;
};

void expectAll(const KRDateStringToNumber& c, const std::vector<Case>& cases) {
    for (const Case& k : cases) EXPECT_TRUE(sameTime(c.convertFromPointer(k.text), k.want)) << '"' << k.text << '"';
}

TEST(KRDateStringToNumberYMD, DatesWithoutTime) {
    KRDateStringToNumberYMD c('-', '-', 1);
    // 2 January 2020 is day 18263 after 1 January 1970, and 18263 * 86400 = 1577923200. A plain
    // number here checks the result without the utc helper.
    EXPECT_EQ(c.convertFromPointer("2020-01-02"), 1577923200);
    // Years below 50 count from 2000 and 50 to 99 from 1900, while 100 is the year 100. A missing
    // year reads as 0 and so gives 2000. Leading and trailing spaces are dropped, but a tab is not
    // a space.
    expectAll(c, {
                     {"   2020-1-2", utc(2020, 1, 2)},
                     {"20-01-02", utc(2020, 1, 2)},
                     {"49-12-31", utc(2049, 12, 31)},
                     {"50-01-02", utc(1950, 1, 2)},
                     {"100-01-01", utc(100, 1, 1)},
                     {"-01-02", utc(2000, 1, 2)},
                     {"2020-01-02 ", utc(2020, 1, 2)},
                     {"2020-02-29", utc(2020, 2, 29)},
                     {"2019-02-29", kNaN},
                     {"1900-02-29", kNaN},
                     {"2020-13-01", kNaN},
                     {"2020-00-10", kNaN},
                     {"2020-01-00", kNaN},
                     {"2020-04-31", kNaN},
                     {"2020-01-02x", kNaN},
                     {"2020/01/02", kNaN},
                     {"2020-01-02\t", kNaN},
                 });
    // A null pointer is allowed and gives NaN, like an unreadable text.
    EXPECT_TRUE(sameTime(c.convertFromPointer(nullptr), kNaN));
}

// Dates and times written in full take a shorter road; a leading space sends
// the same text down the general one. Both must read every text alike.
TEST(KRDateStringToNumberYMD, FullLayoutsReadAsTheGeneralReading) {
    KRDateStringToNumberYMD c('-', '-', 4);
    std::string text = "2020-01-02 10:30:15";
    // Differences are counted and checked once, because a fault could otherwise print thousands of
    // failures.
    int differences = 0;
    // The years lie on both sides of the limits where the meaning changes: 49 and 50 for the
    // century, 99 and 100 for short years. The others are the ends of the four-digit range and a
    // usual year.
    for (const char* year : {"0000", "0049", "0050", "0099", "0100", "2020", "9999"}) {
        // The new year has four characters too, so month and day keep their places at 5, 6, 8 and
        // 9.
        text.replace(0, 4, year);
        // Months run through 00 to 99, impossible ones included. Days are dense up to 40, where
        // the valid ones end, and then go by sevens, which makes 49 days a month and 34,300 pairs
        // in the loop.
        for (int m = 0; m < 100; ++m)
            for (int d = 0; d < 100; d += (d < 40 ? 1 : 7)) {
                text[5] = static_cast<char>('0' + m / 10);
                text[6] = static_cast<char>('0' + m % 10);
                text[8] = static_cast<char>('0' + d / 10);
                text[9] = static_cast<char>('0' + d % 10);
                if (!sameTime(c.convertFromPointer(text.c_str()), c.convertFromPointer((" " + text).c_str())))
                    ++differences;
            }
    }
    EXPECT_EQ(differences, 0);
    // Times: the short road against the reader of time tag 4.
    std::string t = "00:00:00";
    // Seconds are tried one by one just where the minute divides by 7, and by thirteens otherwise.
    // That keeps the run short and still covers each value of the three fields.
    for (int h = 0; h < 100; ++h)
        for (int m = 0; m < 100; ++m)
            for (int sec = 0; sec < 100; sec += (m % 7 == 0 ? 1 : 13)) {
                t = {char('0' + h / 10), char('0' + h % 10), ':', char('0' + m / 10), char('0' + m % 10), ':',
                     char('0' + sec / 10), char('0' + sec % 10)};
                // The time is followed by nothing, by spaces, which are allowed, or by a letter,
                // which must spoil the whole text.
                for (const std::string& rest : {std::string(), std::string("  "), std::string("x")}) {
                    std::string all = t + rest;
                    const char* end = nullptr;
                    // The reader reports where it stopped. Its value counts just if nothing but
                    // spaces lies between that place and the terminator.
                    double reader = VQParseTime(4, all.c_str(), &end);
                    while (*end == ' ') ++end;
                    double want = *end == 0 ? reader : kNaN;
                    // The date itself is valid, so NaN is expected exactly when the time fails;
                    // otherwise the seconds of the time are added to the day.
                    if (!sameTime(c.convertFromPointer(("2020-01-02 " + all).c_str()),
                                  std::isnan(want) ? kNaN : utc(2020, 1, 2) + want))
                        ++differences;
                }
            }
    EXPECT_EQ(differences, 0);
}

TEST(KRDateStringToNumberYMD, TimeOfDayFollowsTheDate) {
    KRDateStringToNumberYMD hm('-', '-', 3);
    // Tag 3 reads hours and minutes, so 10:30 adds 37800 to the date. Minutes may be missing after
    // the colon and count as 0, but hour 24 is refused.
    expectAll(hm, {
                      {"2020-01-02 10:30", 1577961000},
                      {"2020-01-02 10:", utc(2020, 1, 2, 10)},
                      {"2020-01-02   10:30  ", utc(2020, 1, 2, 10, 30)},
                      {"2020-01-0210:30", kNaN},  // the day's digits run on
                      {"2020-01-02", kNaN},       // the time is required
                      {"2020-01-02 24:00", kNaN},
                      {"2020-01-02 10:30x", kNaN},
                  });
    KRDateStringToNumberYMD hms('-', '-', 4);
    // Seconds end at 59: 60 gives NaN and does not roll into the next minute.
    expectAll(hms, {{"2020-01-02 10:30:15", utc(2020, 1, 2, 10, 30, 15)}, {"2020-01-02 10:30:60", kNaN}});
}

TEST(KRDateStringToNumberYMD, SkipTextMustFollowTheDayDirectly) {
    KRDateStringToNumberYMD c('-', '-', std::string("T"), 4, 0);
    // Spaces may stand after the skip text but not before it, and its case must match. With tag 4
    // a time has to follow, so a text ending in T gives NaN.
    expectAll(c, {
                     {"2020-01-02T10:30:15", utc(2020, 1, 2, 10, 30, 15)},
                     {"2020-01-02T 10:30:15", utc(2020, 1, 2, 10, 30, 15)},
                     {"2020-01-02 T10:30:15", kNaN},
                     {"2020-01-02 10:30:15", kNaN},
                     {"2020-01-02t10:30:15", kNaN},
                     {"2020-01-02T", kNaN},
                 });
    // An empty skip text asks for nothing, but a time must still follow.
    KRDateStringToNumberYMD empty('-', '-', std::string(), 3, 0);
    expectAll(empty, {{"2020-01-0210:30", kNaN}, {"2020-01-02 10:30", utc(2020, 1, 2, 10, 30)}, {"2020-01-02", kNaN}});
}

TEST(KRDateStringToNumberYMD, SkipTextMayEndADateWithoutTime) {
    // "yyyy-MM-dd," compiles to a skip text and no time: the date alone is the whole text.
    KRDateStringToNumberYMD c('-', '-', std::string(","), 1, 0);
    // The comma is required even though no time follows it. Spaces after it are accepted, other
    // characters are not.
    expectAll(c, {{"2020-01-02,", utc(2020, 1, 2)}, {"2020-01-02, ", utc(2020, 1, 2)}, {"2020-01-02", kNaN},
                  {"2020-01-02,x", kNaN}});
}

TEST(KRDateStringToNumberYMD, SpaceSeparatorsAndShift) {
    KRDateStringToNumberYMD spaces(' ', ' ', 1);
    // With a space as separator, a run of several counts as one.
    EXPECT_TRUE(sameTime(spaces.convertFromPointer("2020   01   02"), utc(2020, 1, 2)));
    KRDateStringToNumberYMD shifted('/', '/', std::nullopt, 1, 3600);
    EXPECT_TRUE(sameTime(shifted.convertFromPointer("2020/01/02"), utc(2020, 1, 2) + 3600));
    KRDateStringToNumberDMY dmy('-', '-', std::nullopt, 1, 3600);
    EXPECT_TRUE(sameTime(dmy.convertFromPointer("02-01-2020"), utc(2020, 1, 2) + 3600));
}

TEST(KRDateStringToNumberDMYAndMDY, FieldOrders) {
    KRDateStringToNumberDMY dmy('/', '/', 1);
    // November has 30 days, so 31/11 gives NaN. An empty year after the last separator reads as 0
    // and gives 2000.
    expectAll(dmy, {{"2/1/20", utc(2020, 1, 2)}, {"31/12/1999", utc(1999, 12, 31)}, {"31/11/1999", kNaN},
                    {"05/03/", utc(2000, 3, 5)}});
    KRDateStringToNumberDMY withTime('-', '-', std::nullopt, 2, 0);
    // Tag 2 reads a twelve-hour time, so 9:15 PM becomes 21:15.
    EXPECT_TRUE(sameTime(withTime.convertFromPointer("05-03-2021 9:15 PM"), utc(2021, 3, 5, 21, 15)));
    KRDateStringToNumberMDY mdy('/', '/', 4);
    // The month comes first, so 31 in that place gives NaN; the parser does not try the other
    // order.
    expectAll(mdy, {{"12/31/1999 23:59:59", utc(1999, 12, 31, 23, 59, 59)}, {"31/12/1999 23:59:59", kNaN}});
}

TEST(KRDateStringToNumberMonthName, DayMonthNameYear) {
    KRDateStringToNumberDMMMY c(' ', true, ' ', true, 1);
    // Month names are English, short or in full, in upper or lower case. An apostrophe marks a
    // short year: '20 is 2020, '99 is 1999 and a lone one is 2000. Three digits after it give NaN,
    // though 100 without it is the year 100.
    expectAll(c, {
                     {"2 Jan 2020", utc(2020, 1, 2)},
                     {"02 January 2020", utc(2020, 1, 2)},
                     {"2 jan 20", utc(2020, 1, 2)},
                     {"2 Jan '20", utc(2020, 1, 2)},
                     {"2 Jan '", utc(2000, 1, 2)},
                     {"2 Jan '99", utc(1999, 1, 2)},
                     {"2 Jan 100", utc(100, 1, 2)},
                     {"2 Jan '150", kNaN},
                     {"2 Sept 2020", kNaN},
                     {"2 Mai 2020", kNaN},
                     {"2 Jan", kNaN},
                     {"30 Feb 2020", kNaN},
                 });
    KRDateStringToNumberDMMMY dashes('-', false, '-', false, 3);
    // With the flags false, a space after the separator gives NaN; with true, as above and below,
    // it may be there or not.
    expectAll(dashes, {{"2-Jan-2020 10:30", utc(2020, 1, 2, 10, 30)}, {"2- Jan-2020 10:30", kNaN}});
}

TEST(KRDateStringToNumberMonthName, MonthNameFirstAndYearFirst) {
    KRDateStringToNumberMMMDY c(' ', true, ',', true, 1);
    // The flag covers spaces after the separator, not before it: "2,2020" and "2, 2020" both read,
    // "2 , 2020" does not.
    expectAll(c, {{"Jan 2, 2020", utc(2020, 1, 2)}, {"January 2,2020", utc(2020, 1, 2)}, {"Jan 2 , 2020", kNaN},
                  {"  dec 31, 99", utc(1999, 12, 31)}});
    KRDateStringToNumberYMMMD y(':', true, ':', true, 1);
    // The same rule holds with the year first, so the space before the second colon gives NaN. A
    // missing day gives NaN too, unlike a missing year.
    expectAll(y, {{"2020:Mar:5", utc(2020, 3, 5)}, {"2020: march : 5", kNaN}, {"2020: march: 5", utc(2020, 3, 5)},
                  {"2020:Mar:", kNaN}});
}

TEST(KRDateStringToNumberDigitRuns, YearMonthDayRun) {
    // The three numbers are the digit counts of year, month and day; then come the time tag and
    // the shift. The run must have exactly that length, so seven or nine digits give NaN.
    KRDateStringToNumberYYYYYMMDDNoSep c(std::nullopt, 4, 2, 2, 1, 0);
    expectAll(c, {{"20200102", utc(2020, 1, 2)}, {"  20200102  ", utc(2020, 1, 2)}, {"2020012", kNaN},
                  {"202001021", kNaN}, {"20201302", kNaN}});
    KRDateStringToNumberYYYYYMMDDNoSep timed(std::nullopt, 4, 2, 2, 9, 0);
    // Tag 9 reads the time as six digits. A space must divide it from the date, or the date's run
    // would be fourteen digits long.
    expectAll(timed, {{"20200102 103015", utc(2020, 1, 2, 10, 30, 15)}, {"20200102103015", kNaN}});
    KRDateStringToNumberYYYYYMMDDNoSep two(std::nullopt, 2, 2, 2, 1, 0);
    // A two-digit year follows the same limit at 50 as in the separated forms.
    expectAll(two, {{"490102", utc(2049, 1, 2)}, {"500102", utc(1950, 1, 2)}});
    KRDateStringToNumberYYYYYMMDDNoSep skip(std::string("T"), 4, 1, 1, 3, 60);
    // One digit each for month and day makes "202012" 2 January 2020. Spaces may stand on both
    // sides of the skip text here, while KRDateStringToNumberYMD refuses one before it.
    expectAll(skip, {{"202012 T 10:30", utc(2020, 1, 2, 10, 30) + 60}, {"202012 T", kNaN}});
}

TEST(KRDateStringToNumberDigitRuns, DayMonthYearRun) {
    KRDateStringToNumberDDMMYYYYYNoSep c(1, 0);
    // Day and month take two digits each and the year takes what follows, without adding a
    // century: "020120" is the year 20, and "0201" leaves nothing, which is the year 0. Day 42 and
    // month 21 give NaN.
    expectAll(c, {{"02012020", utc(2020, 1, 2)}, {"42012020", kNaN}, {"02212020", kNaN}, {"0201", utc(0, 1, 2)},
                  {"020120", utc(20, 1, 2)}, {"0", kNaN}, {"", kNaN}});
    KRDateStringToNumberDDMMYYYYYNoSep timed(3, 7);
    // Here the time may follow the year without a space: after 02, 01 and 2020 the reader gets
    // "10:30". The shift adds 7 s.
    EXPECT_TRUE(sameTime(timed.convertFromPointer("0201202010:30"), utc(2020, 1, 2, 10, 30) + 7));
}

TEST(KRDateStringToNumberYears, YearAloneAndDayOfYear) {
    KRDateStringToNumberYY yy;
    KRDateStringToNumberYYYY yyyy;
    // The two-digit parser adds a century below 100 and takes 2020 as it stands. The four-digit
    // parser below adds nothing, so "20" is the year 20.
    expectAll(yy, {{"20", utc(2020, 1, 1)}, {" 75 ", utc(1975, 1, 1)}, {"2020", utc(2020, 1, 1)}, {"20x", kNaN}});
    expectAll(yyyy, {{"20", utc(20, 1, 1)}, {"0", utc(0, 1, 1)}, {"1999", utc(1999, 1, 1)}});
    KRDateStringToNumberYYDDD yd;
    // The last three digits are the day of the year and the rest is the year. "1001" is therefore
    // day 1 of 2001, and "1" is day 1 of 2000. Day 366 exists in 2020 but not in 2019, and day 0
    // never does.
    expectAll(yd, {{"20001", utc(2020, 1, 1)}, {"20366", utc(2020, 12, 31)}, {"19366", kNaN},
                   {"19365", utc(2019, 12, 31)}, {"50001", utc(1950, 1, 1)}, {"20000", kNaN}, {"20367", kNaN},
                   {"20001000", kNaN}, {"1", utc(2000, 1, 1)}, {"1001", utc(2001, 1, 1)}});
}

TEST(KRDateStringToNumberTimeOfDay, TimeAloneIsPlacedByTheShift) {
    KRDateStringToNumberHHMM hm(86400);
    // Without a date the shift supplies the day: 86400 + 37800 = 124200. The minutes are required,
    // and so is some text.
    expectAll(hm, {{"10:30", 124200}, {" 10:30 ", 124200}, {"24:00", kNaN}, {"10", kNaN}, {"", kNaN}});
    KRDateStringToNumberHHMMSS hms(0);
    // This parser takes whole seconds, so a fraction gives NaN; the next one reads it.
    expectAll(hms, {{"23:59:59", 86399}, {"23:59:59.5", kNaN}});
    KRDateStringToNumberHHMMSSS hmss(0);
    EXPECT_TRUE(sameTime(hmss.convertFromPointer("10:00:01.25"), 36001.25));
}

TEST(VQParseTime, TagsChooseTheReader) {
    const char* end = nullptr;
    const char* empty = "";
    EXPECT_EQ(VQParseTime(1, empty, &end), 0);
    // Tag 1 reads nothing, so the end stays at the start of the text and the time is 0. A single
    // space is already too much for it.
    EXPECT_EQ(end, empty);
    const char* space = " ";
    EXPECT_TRUE(std::isnan(VQParseTime(1, space, &end)));
    // These tags lie outside 1 to 10. They give NaN and leave the end at the start, which shows
    // the caller that nothing was read.
    for (int64_t tag : {0, 11, -1}) {
        const char* text = "10:30";
        EXPECT_TRUE(std::isnan(VQParseTime(tag, text, &end))) << tag;
        EXPECT_EQ(end, text);
    }
    // One sample for each tag from 2 to 10. Evening times add twelve hours (22:30 is 81000 s) and
    // 12:30:15 AM is 1815 s. Hour 24 with tag 7 counts from 0, and the offset of tag 8 is
    // subtracted: 37815 - 3600 = 34215.
    struct TagCase {
        int64_t tag;
        const char* text;
        double want;
    } cases[] = {
        {2, "10:30 pm", 81000},      {3, "10:30", 37800},         {4, "10:30:15", 37815},
        {5, "12:30:15 AM", 1815},    {6, "10:30:15.5", 37815.5},  {7, "24:00:00.5", 0.5},
        {8, "10:30:15+01:00", 34215}, {9, "103015", 37815},       {10, "10  30", 37800},
    };
    for (const auto& c : cases) {
        const char* text = c.text;
        EXPECT_EQ(VQParseTime(c.tag, text, &end), c.want) << c.tag;
        // After a successful read the end must have moved on, or a caller could not find what
        // follows the time.
        EXPECT_NE(end, text);
    }
}

// Texts a column may hand over: empty, overlong, not UTF-8, with a NUL
// inside, digit runs too long for their field. Every parser gives NaN and
// reads nothing past the text (the sanitizer build checks the reads).
TEST(KRDateStringToNumberBadInput, GivesNaNForEveryParser) {
    std::vector<std::shared_ptr<KRDateStringToNumber>> parsers = {
        std::make_shared<KRDateStringToNumberYMD>('-', '-', 1),
        std::make_shared<KRDateStringToNumberYMD>('-', '-', std::string("T"), 4, 0),
        std::make_shared<KRDateStringToNumberDMY>(' ', ' ', 3),
        std::make_shared<KRDateStringToNumberMDY>('/', '/', 1),
        std::make_shared<KRDateStringToNumberDMMMY>(' ', true, ' ', true, 1),
        std::make_shared<KRDateStringToNumberMMMDY>(' ', true, ',', true, 1),
        std::make_shared<KRDateStringToNumberYMMMD>(':', true, ':', true, 1),
        std::make_shared<KRDateStringToNumberDDMMYYYYYNoSep>(1, 0),
        std::make_shared<KRDateStringToNumberYYYYYMMDDNoSep>(std::nullopt, 4, 2, 2, 1, 0),
        std::make_shared<KRDateStringToNumberHHMM>(0),
        std::make_shared<KRDateStringToNumberHHMMSS>(0),
        std::make_shared<KRDateStringToNumberHHMMSSS>(0),
        std::make_shared<KRDateStringToNumberYY>(),
        std::make_shared<KRDateStringToNumberYYYY>(),
        std::make_shared<KRDateStringToNumberYYDDD>(),
    };
    // Without the spaces this would be a valid date. It exceeds the length limit by the ten
    // characters of the date and must fail for that reason alone.
    std::string overlong = "2020-01-02" + std::string(KRDateStringToNumber::kMaxTextLength, ' ');
    // Several entries come close to a valid date, so that each has to fail on a definite rule. The
    // text with a NUL inside gets its length, 17, passed along, since the string would otherwise
    // end at the NUL and be a plain valid date. "00002020" has day 0 in one digit run and month 20
    // in the other.
    const std::vector<std::string> texts = {
        "",
        "   ",
        "\xff\xfe",
        "2020-01-0\xc3",
        std::string("2020-01-02\0 10:30", 17),
        overlong,
        "0000002020-01-02",
        "2020-001-02",
        "2020-01-002",
        "99999999999999999999-01-02",
        "2 Jan 0002020",
        "00002020",
        "02012020123456789",
    };
    for (const auto& p : parsers) {
        // The reference has the base type, but typeid gives the class of the object behind it, so
        // a failure names the parser concerned.
        const auto& parser = *p;
        for (const std::string& t : texts)
            EXPECT_TRUE(std::isnan(parser.convertFromString(t))) << typeid(parser).name() << " \"" << t << '"';
    }
}

TEST(KRDateStringToNumber, ConvertFromStringNeedsNoTerminator) {
    KRDateStringToNumberYMD c('-', '-', 1);
    std::string buffer = "2020-01-02999";
    // The view ends after ten characters, although digits follow in the buffer. Reading on would
    // make the day 02999 and give NaN.
    EXPECT_EQ(c.convertFromString(std::string_view(buffer.data(), 10)), utc(2020, 1, 2));
    EXPECT_EQ(c.convertFromUTF8("2020-01-02"), utc(2020, 1, 2));
    // A default view has a null data pointer and length 0; it gives NaN like an empty text.
    EXPECT_TRUE(std::isnan(c.convertFromString(std::string_view())));
    // An empty text counts as spaces, a tab does not, which agrees with the parsers above.
    EXPECT_TRUE(KRDateStringToNumber::parseSpaces(""));
    EXPECT_TRUE(KRDateStringToNumber::parseSpaces("   "));
    EXPECT_FALSE(KRDateStringToNumber::parseSpaces(" \t"));
    auto shared = std::make_shared<KRDateStringToNumberYMD>('-', '-', 1);
    // A parser that is no fallback returns itself and makes no copy, so threads share the one
    // object.
    EXPECT_EQ(shared->copyIfFallback().get(), shared.get());
}

}  // namespace

}  // namespace kr_date_field_parsers_test_file
