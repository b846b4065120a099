/*
 * Checks the converters that turn date texts into seconds since 1970 and give NaN for what they
 * cannot read. Most cases go as text and expected number through expectAll; a converter's shift is
 * added to the results it reads. The tests cover reading through the system formatter, formulas,
 * colon-separated forms and web server time stamps, then the language tags. The last test runs
 * three converters on six threads and compares with results computed beforehand on one thread.
 */
#include "app/Foundation/Utilities/KRDateConverters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "tests/app/Foundation/Utilities/DateTestSupport.h"

using namespace date_test;

namespace {

struct Case {
    const char* text;
    double want;
};

// sameTime is used in place of an equality check because NaN is expected in many cases and never
// equals itself. The text is streamed so a failure names its case.
void expectAll(const KRDateStringToNumber& c, const std::vector<Case>& cases) {
    for (const Case& k : cases) EXPECT_TRUE(sameTime(c.convertFromPointer(k.text), k.want)) << '"' << k.text << '"';
}

TEST(KRDateStringToNumberFallback, ReadsThroughTheSystemFormatter) {
    auto c = KRDateStringToNumberFallback::createForFormatterAppendShift(KRMakeDateFormatter("dd.MM.yyyy", 1),
                                                                         std::nullopt, 3600);
    // The whole text must fit the pattern: a wrong separator, a letter after the year, an
    // impossible day or a byte that is not UTF-8 gives NaN. The shift of 3600 is added to the
    // dates that read.
    expectAll(*c, {
                      {"05.03.2021", utc(2021, 3, 5) + 3600},
                      {"   5.3.2021", utc(2021, 3, 5) + 3600},  // leading spaces dropped
                      {"30.02.2021", kNaN},                     // no rolling on into March
                      {"05.03.2021x", kNaN},
                      {"05-03-2021", kNaN},
                      {"", kNaN},
                      {"  ", kNaN},
                      {"05.03.\xff", kNaN},
                  });
    // The append text completes a date that lacks its year: "5 Mar" is read as "5 Mar 2019"
    // against the pattern.
    auto withYear = KRDateStringToNumberFallback::createForFormatterAppend(KRMakeDateFormatter("d MMM yyyy", 1),
                                                                           std::string(" 2019"));
    EXPECT_TRUE(sameTime(withYear->convertFromPointer("5 Mar"), utc(2019, 3, 5)));
    // Tag 2 makes the formatter German, so the month name is read in that language, with its
    // letter outside ASCII.
    auto german = KRDateStringToNumberFallback::createForFormatterAppend(KRMakeDateFormatter("d. MMMM yyyy", 2),
                                                                         std::nullopt);
    EXPECT_TRUE(sameTime(german->convertFromPointer("5. März 2021"), utc(2021, 3, 5)));
}

TEST(KRDateStringToNumberFallback, CopyCarriesTheSameSettings) {
    auto c = KRDateStringToNumberFallback::createForFormatterAppendShift(KRMakeDateFormatter("yyyy.MM.dd", 1),
                                                                         std::string(""), 60);
    auto copy = c->copyIfFallback();
    // The fallback must hand out a new object, so that each thread can have its own. Converters of
    // other kinds may return themselves.
    ASSERT_NE(copy.get(), c.get());
    auto* fallback = dynamic_cast<const KRDateStringToNumberFallback*>(copy.get());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->formatString(), "yyyy.MM.dd");
    EXPECT_EQ(fallback->shift(), 60);
    // Shows that the copy works by itself and carries format and shift along: the date plus 60 s.
    EXPECT_EQ(copy->convertFromPointer("2021.03.05"), utc(2021, 3, 5) + 60);
}

TEST(KRDateStringToNumberNaN, EveryTextIsNaN) {
    KRDateStringToNumberNaN c;
    expectAll(c, {{"2020-01-02", kNaN}, {"", kNaN}, {"12", kNaN}});
}

TEST(KRDateStringToNumberFromExpression, NumbersAndFormulasCountUnits) {
    VQMessageCenter::resetForTesting();
    // A value is multiplied by the scale of 60 and then moved by 1000: "2" gives 2 * 60 + 1000 =
    // 1120, and "0x10" gives 16 * 60 + 1000 = 1960. A formula is evaluated first, so "2+3" gives
    // 1300.
    auto c = KRDateStringToNumberFromExpression::createWithScaleShift(60, 1000);
    expectAll(*c, {
                      {"2", 1120},
                      {"2.5", 1150},  // a decimal point whatever the locale
                      {" 2", 1120},
                      {"1e2", 7000},
                      {"0x10", 1960},
                      {"-1", 940},
                      {"2+3", 1300},
                      {"2*(1+1)", 1240},
                      {"abc", kNaN},
                      {"2+", kNaN},
                      {"", kNaN},
                      {"   ", kNaN},
                      {"\xff", kNaN},
                  });
    EXPECT_EQ(messages(), std::vector<std::string>{});  // cells that are no formula are not reported
}

// The number of fields decides their meaning. One is seconds, two are minutes and seconds, three
// are hours, minutes and seconds, four put days in front. Five are year, month, day, hour and
// minute, and six add the seconds. Seven give NaN. Fields after the first must stay in range (60
// is too much for minutes or seconds), while the first may be large: "100:30" is 6030 s.
TEST(KRDateStringToNumberExpression, ColonSeparatedForms) {
    KRDateStringToNumberExpression c;
    // Three fields are ambiguous. Up to 1000 the first counts hours, so "1000:1:2" is 3600062 s;
    // from 1001 it is a year, so "1001:1:2" is 2 January 1001. A fraction decides for hours again:
    // "1001:1:2.5" is 1001 * 3600 + 62.5. In full dates hour 24 is taken just for exact midnight
    // and gives the next day; one minute, second or half second more gives NaN.
    expectAll(c, {
                     {"12", 12},
                     {" 12", 12},
                     {"12 ", kNaN},
                     {"12.5 ", 12.5},
                     {"12.", 12},
                     {"1:30", 90},
                     {"1:30.25", 90.25},
                     {"1:60", kNaN},
                     {"100:30", 6030},
                     {"25:30:15", 91815},
                     {"25:60:15", kNaN},
                     {"1000:1:2", 3600062},
                     {"1001:1:2", utc(1001, 1, 2)},
                     {"1001:1:2.5", 1001 * 3600 + 62.5},
                     {"2020:2:30", kNaN},
                     {"2020:1:2:10", 2020 * 86400.0 + 3600 + 120 + 10},
                     {"1:24:0:0", kNaN},
                     {"2020:1:2:24:00", utc(2020, 1, 3)},
                     {"2020:1:2:24:01", kNaN},
                     {"2020:1:2:10:30.5", kNaN},
                     {"2020:1:2:10:30:15.5", utc(2020, 1, 2, 10, 30, 15.5)},
                     {"2020:1:2:24:00:00", utc(2020, 1, 3)},
                     {"2020:1:2:24:00:01", kNaN},
                     {"2020:1:2:24:00:00.5", kNaN},
                     {"0:0:0:0", 0},
                     {"1:2:3:4:5:6:7", kNaN},
                     {"1::2", kNaN},
                     {"1:2:", kNaN},
                     {"-5", kNaN},
                     {".5", kNaN},
                     {"", kNaN},
                     {"1234567890123456:0", kNaN},
                 });
    // The fraction reader starts at the point. It accepts trailing spaces, as "12.5 " does above,
    // and reads a lone point as 0; other characters after the digits give NaN.
    EXPECT_EQ(MBStr2NumFraction(".25  "), 0.25);
    EXPECT_EQ(MBStr2NumFraction("."), 0);
    EXPECT_TRUE(std::isnan(MBStr2NumFraction(".2x")));
}

TEST(KRDateStringToNumberLog, WebServerTimeStamps) {
    auto c = KRDateStringToNumberLog::createWithShift(0);
    double base = utc(2000, 10, 10, 13, 55, 36);
    // The zone offset is subtracted to reach UTC, so -0700 adds seven hours. Its digits are read
    // as one number of hours and minutes, which makes "-07" seven minutes. Text after the zone is
    // ignored if a space comes first, but a fifth digit gives NaN. Month names count in short or
    // full form in upper or lower case; "Sept" is neither.
    expectAll(*c, {
                      {"10/Oct/2000:13:55:36 -0700", base + 7 * 3600},
                      {"  10/Oct/2000:13:55:36 +0000", base},
                      {"10/Oct/2000:13:55:36 0000", base},
                      {"10/October/2000:13:55:36 +0000", base},
                      {"10/OCT/2000:13:55:36 +0000", base},
                      {"10/Oct/00:13:55:36 +0000", base},
                      {"10/Oct/50:13:55:36 +0000", utc(1950, 10, 10, 13, 55, 36)},
                      {"1/Oct/2000:13:55:36    +0100", utc(2000, 10, 1, 12, 55, 36)},
                      {"10/Oct/2000:13:55:36 -07", base + 7 * 60},
                      {"10/Oct/2000:13:55:36 +0000 \"GET /\" 200", base},
                      {"0/Oct/2000:13:55:36 +0000", kNaN},
                      {"100/Oct/2000:13:55:36 +0000", kNaN},
                      {"10/Oct/2000:13:55:36", kNaN},
                      {"10/Oct/2000:13:55:36 ", kNaN},
                      {"10/Oct/2000:13:55:36\t+0000", kNaN},
                      {"10/Oct/2000:24:55:36 +0000", kNaN},
                      {"10/Oct/2000:13:60:36 +0000", kNaN},
                      {"10/Oct/2000:13:55:36 +00000", kNaN},
                      {"10/Oct/2000 13:55:36 +0000", kNaN},
                      {"10/Sept/2000:13:55:36 +0000", kNaN},
                  });
    auto shifted = KRDateStringToNumberLog::createWithShift(3600);
    EXPECT_EQ(shifted->convertFromPointer("10/Oct/2000:13:55:36 +0000"), base + 3600);
}

// Only real dates: 29 February in leap years of the Gregorian calendar, no
// day past its month's end.
TEST(KRDateStringToNumberLog, AcceptsOnlyRealDates) {
    auto c = KRDateStringToNumberLog::createWithShift(0);
    // 2100 and 1900 divide by 100 but not by 400 and have no 29 February; 2000 divides by 400 and
    // has one.
    expectAll(*c, {
                      {"29/Feb/2100:00:00:00 +0000", kNaN},
                      {"29/Feb/1900:00:00:00 +0000", kNaN},
                      {"29/Feb/2000:00:00:00 +0000", utc(2000, 2, 29)},
                      {"29/Feb/2024:12:00:00 +0000", utc(2024, 2, 29, 12)},
                      {"29/Feb/2023:00:00:00 +0000", kNaN},
                      {"31/Apr/2020:00:00:00 +0000", kNaN},
                      {"31/Dec/2099:23:59:59 +0000", utc(2099, 12, 31, 23, 59, 59)},
                  });
}

TEST(KRDateStringToNumberLog, YearsBeforeTheGregorianCalendarGoToTheFormatter) {
    // The shift of 60 shows that results coming from the formatter are shifted too: 13:55:36 at
    // -0700 is 20:55:36 UTC, plus 60 s.
    auto c = KRDateStringToNumberLog::createWithShift(60);
    // In the same calendar as later years: the proleptic Gregorian.
    EXPECT_TRUE(sameTime(c->convertFromPointer("10/Oct/1500:13:55:36 -0700"), utc(1500, 10, 10, 20, 55, 36) + 60));
    // In the Julian calendar 1500 is a leap year, in the Gregorian it is not, so NaN here proves
    // which one is used. 1200 divides by 400 and keeps its 29 February.
    EXPECT_TRUE(sameTime(c->convertFromPointer("29/Feb/1500:00:00:00 +0000"), kNaN));
    EXPECT_TRUE(sameTime(c->convertFromPointer("29/Feb/1200:00:00:00 +0000"), utc(1200, 2, 29) + 60));
    EXPECT_TRUE(sameTime(c->convertFromPointer("10/Oct/1500:13:55:36 nowhere"), kNaN));
    EXPECT_TRUE(sameTime(c->convertFromPointer("31/Feb/1500:13:55:36 +0000"), kNaN));
}

TEST(KRDateLocaleForLanguageTag, TagsName17Languages) {
    EXPECT_EQ(KRDateLocaleForLanguageTag(1), "en_US");
    EXPECT_EQ(KRDateLocaleForLanguageTag(2), "de");
    EXPECT_EQ(KRDateLocaleForLanguageTag(17), "zh");
    // Tags outside 1 to 17 give no locale at all, not a default one.
    EXPECT_FALSE(KRDateLocaleForLanguageTag(0));
    EXPECT_FALSE(KRDateLocaleForLanguageTag(18));
    EXPECT_FALSE(KRDateLocaleForLanguageTag(100));
}

// Date columns parse from several threads with one converter (the fallback:
// one copy per thread). Every thread gets what one thread alone gets.
TEST(KRDateStringToNumberThreads, ConvertersServeSeveralThreadsAtOnce) {
    // The index of a converter here is also the index of its texts and expected values below.
    std::vector<KRDateStringToNumber::Ptr> converters = {
        std::make_shared<KRDateStringToNumberYMD>('-', '-', std::nullopt, 4, 0),
        KRDateStringToNumberLog::createWithShift(0),
        KRDateStringToNumberFallback::createForFormatterAppend(KRMakeDateFormatter("dd.MM.yyyy HH:mm", 1),
                                                               std::nullopt),
    };
    std::vector<std::vector<std::string>> texts(3);
    for (int i = 0; i < 300; ++i) {
        // Days stay within 1 to 28, so each text is a real date in March.
        int d = 1 + i % 28, h = i % 24;
        texts[0].push_back("2021-03-" + std::to_string(d) + " " + std::to_string(h) + ":05:06");
        // Every third log text has the year 1500, which goes to the formatter, so both ways of
        // reading run at the same time.
        texts[1].push_back(std::to_string(d) + "/Mar/" + (i % 3 == 0 ? "1500" : "2021") + ":" + std::to_string(h) +
                           ":05:06 +0100");
        texts[2].push_back(std::to_string(d) + ".03.2021 " + std::to_string(h) + ":05");
    }
    // The expected values are computed before a thread starts, and the threads just read them.
    std::vector<std::vector<double>> expected(3);
    for (size_t k = 0; k < 3; ++k)
        for (const auto& t : texts[k]) expected[k].push_back(converters[k]->convertFromString(t));
    // If the log converter gave NaN for everything, each comparison would still match. Entry 0 has
    // the year 1500, so this also proves that the formatter way yields a number.
    ASSERT_FALSE(std::isnan(expected[1][0]));
    // The threads count mismatches together, so the counter is atomic. The total is checked once,
    // after the joins.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 6; ++w)
        threads.emplace_back([&, w] {
            // Thread w starts at text w * 7 and wraps round, so at one moment the threads read
            // different texts: thread 1 starts at 7, thread 5 at 35. Each goes through the whole
            // list three times.
            for (size_t k = 0; k < 3; ++k) {
                // The copy is taken inside the thread. The fallback gives each thread its own
                // object, while the other two converters stay shared.
                auto mine = converters[k]->copyIfFallback();
                for (int round = 0; round < 3; ++round)
                    for (size_t i = (w * 7) % texts[k].size(), n = 0; n < texts[k].size();
                         ++n, i = (i + 1) % texts[k].size())
                        if (!sameTime(mine->convertFromString(texts[k][i]), expected[k][i])) ++mismatches;
            }
        });
    // The lambdas hold references to this function's locals, so the threads must end before the
    // counter is read and the vectors go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
