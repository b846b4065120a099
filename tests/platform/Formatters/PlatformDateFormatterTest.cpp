#include "platform/Formatters/PlatformDateFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/Formatters/PlatformNumberFormatter.h"


namespace {

platform::PlatformDateFormatter make(const char* pattern, const char* locale = "en_US", int32_t gmtOffset = 0) {
    platform::DateFormatStyle style;
    style.pattern = pattern;
    style.locale = locale;
    style.secondsFromGMT = gmtOffset;
    return platform::PlatformDateFormatter(style);
}

TEST(PlatformDateFormatter, ReadsWholeTextsWithFieldsInRange) {
    auto f = make("yyyy-MM-dd HH:mm");
    EXPECT_EQ(f.dateFromString("2020-01-02 10:30"), 1577961000);
    EXPECT_EQ(f.dateFromString("2020-1-2 10:30"), 1577961000);     // fewer digits than the pattern
    EXPECT_EQ(f.dateFromString("2020-01-02 10:30  "), 1577961000);  // white space behind
    EXPECT_FALSE(f.dateFromString("2020-01-02 10:30x"));
    EXPECT_FALSE(f.dateFromString("2020-02-30 10:30"));  // not rolled on into March
    EXPECT_FALSE(f.dateFromString("2020-01-02 25:30"));
    EXPECT_FALSE(f.dateFromString("2020/01/02 10:30"));
    EXPECT_FALSE(f.dateFromString(""));
    EXPECT_FALSE(f.dateFromString("\xff\xfe"));
    // Before 1582 in the same proleptic Gregorian calendar as later dates.
    EXPECT_EQ(make("yyyy-MM-dd").dateFromString("1500-10-10"), -14807404800);
    EXPECT_EQ(make("yyyy-MM-dd").dateFromString("1500-02-29"), std::nullopt);
}

TEST(PlatformDateFormatter, LocaleZoneAndTexts) {
    EXPECT_EQ(make("d MMMM yyyy", "de").dateFromString("5 März 2021"), 1614902400);
    EXPECT_EQ(make("d MMM yyyy").dateFromString("5 mar 2021"), 1614902400);
    EXPECT_EQ(make("HH:mm", "en_US", 3600).dateFromString("01:00"), 0);
    EXPECT_EQ(make("yyyy-MM-dd'T'HH:mm:ssZ").dateFromString("2020-01-02T10:30:15+0100"), 1577957415);
    EXPECT_EQ(make("EEE d MMM yyyy HH:mm").stringFromDate(1614945600), "Fri 5 Mar 2021 12:00");
    EXPECT_EQ(make("MMM", "de").stringFromDate(1614945600), "März");
    EXPECT_FALSE(make("yyyy").stringFromDate(NAN));
    EXPECT_EQ(make("yyyy-MM-dd").pattern(), "yyyy-MM-dd");
}

TEST(PlatformDateFormatter, UnusablePatternReadsNothing) {
    auto f = make("yyyy-MM-dd jj");
    EXPECT_FALSE(f.dateFromString("2020-01-02 10"));
}

TEST(PlatformDateFormatter, ShortMonthNames) {
    auto en = platform::shortMonthNames("en_US");
    ASSERT_EQ(en.size(), 12u);
    EXPECT_EQ(en[0], "Jan");
    EXPECT_EQ(en[11], "Dec");
    auto fr = platform::shortMonthNames("fr");
    ASSERT_EQ(fr.size(), 12u);
    EXPECT_EQ(fr[7], "août");
}

TEST(PlatformDateFormatter, OneFormatterServesManyThreads) {
    auto f = make("dd.MM.yyyy HH:mm:ss");
    std::vector<std::string> texts;
    std::vector<double> want;
    for (int i = 0; i < 200; ++i) {
        int day = 1 + i % 28, hour = i % 24;
        texts.push_back((day < 10 ? "0" : "") + std::to_string(day) + ".03.2021 " + (hour < 10 ? "0" : "") +
                        std::to_string(hour) + ":00:00");
        want.push_back(1614556800.0 + (day - 1) * 86400.0 + hour * 3600.0);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round)
                for (size_t i = 0; i < texts.size(); ++i)
                    if (f.dateFromString(texts[i]) != want[i]) ++wrong;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
