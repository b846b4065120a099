/*
 * Turns texts into Unix seconds and back through formatters built from a pattern, a locale and a
 * fixed offset from GMT. The first tests compare with known seconds, the threaded one shares a
 * formatter between eight threads, and the last holds dateFromString() against
 * dateFromStringThroughICUNumbers() over a large body of texts. A reading that fails comes back as
 * an empty optional, so comparing it with a number also fails when nothing was read.
 */
#include "platform/Formatters/PlatformDateFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/Formatters/PlatformNumberFormatter.h"


namespace {

// With the default offset of 0 the expected values are plain UTC seconds: 2020-01-02 10:30 is
// 1577923200 for the day plus 37800 for the time, 1577961000.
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
    // These two bytes never occur in UTF-8, so this covers text that cannot be decoded, not merely
    // text that does not match.
    EXPECT_FALSE(f.dateFromString("\xff\xfe"));
    // Before 1582 in the same proleptic Gregorian calendar as later dates.
    EXPECT_EQ(make("yyyy-MM-dd").dateFromString("1500-10-10"), -14807404800);
    // 1500 divides by 100 but not by 400, so it has no 29 February in the Gregorian calendar,
    // though it has one in the Julian. A switch of calendars at 1582 would read this text.
    EXPECT_EQ(make("yyyy-MM-dd").dateFromString("1500-02-29"), std::nullopt);
}

TEST(PlatformDateFormatter, LocaleZoneAndTexts) {
    EXPECT_EQ(make("d MMMM yyyy", "de").dateFromString("5 März 2021"), 1614902400);
    EXPECT_EQ(make("d MMM yyyy").dateFromString("5 mar 2021"), 1614902400);
    // Fields missing from the pattern start at 1970-01-01, and the offset is taken off the time
    // read: 01:00 at one hour east of GMT is second 0.
    EXPECT_EQ(make("HH:mm", "en_US", 3600).dateFromString("01:00"), 0);
    // A zone in the text outranks the formatter's own offset, 0 here: 10:30:15 is 1577961015 in
    // UTC, less 3600 for +0100.
    EXPECT_EQ(make("yyyy-MM-dd'T'HH:mm:ssZ").dateFromString("2020-01-02T10:30:15+0100"), 1577957415);
    EXPECT_EQ(make("EEE d MMM yyyy HH:mm").stringFromDate(1614945600), "Fri 5 Mar 2021 12:00");
    EXPECT_EQ(make("MMM", "de").stringFromDate(1614945600), "März");
    EXPECT_FALSE(make("yyyy").stringFromDate(NAN));
    EXPECT_EQ(make("yyyy-MM-dd").pattern(), "yyyy-MM-dd");
}

// The letter j is not allowed in an ICU date pattern. Building the formatter still succeeds, and
// the failure shows only as an empty reading.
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
    // Days run from 1 to 28 so that each exists in March, and 1614556800 is 2021-03-01 00:00 UTC.
    // For i = 30 the day is 3 and the hour 6, giving "03.03.2021 06:00:00" and 1614556800 + 172800
    // + 21600.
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
            // The threads only read the shared texts and expected values. The one thing they write
            // is the atomic count, which is judged after they are joined.
            for (int round = 0; round < 5; ++round)
                for (size_t i = 0; i < texts.size(); ++i)
                    if (f.dateFromString(texts[i]) != want[i]) ++wrong;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The reading of numeric fields through the formatter's own copies of its
// decimal format must answer as ICU's own reading does, for every form the
// date columns offer, in several locales, on texts that read and texts that
// almost do: leap days, two-digit years, zones, signs before fields, minus
// signs and digits of other scripts, and random texts of date characters.
TEST(PlatformDateFormatter, FieldReadingAnswersAsICUsOwnNumberFormat) {
    const char* const patterns[] = {
        "yy-M-d H:m:s", "M/d/yy", "M-d-yy h:m a", "d.M.yy H:m:s.S", "MMM d, yy h:m:s a", "d MMM yy",
        "yy MMM d H:m", "M/d H:m yyyy", "d-MMM H:m:s yyyy", "H:m M/d/yyyy", "h:m:s a M/d/yyyy", "yyyyQQQ",
        "QQQ yy", "Q'q'yy", "yyyyMM", "yyyyMMdd", "E, d MMM y k:m:s Z", "E MMM d k:m:s Z y", "d/MMM/yyyy:k:m:s Z",
        "M-d-y h:ma", "Y-'W'w", "YYYY-'W'ww-e", "y-M-d k:m:s Z", "yyyyMMdd'T'kkmmss'Z'",
        "yyyyMMdd'T'kkmmss.SSS'Z'", "yyyy-MM-dd'T'kk:mm:ssZ", "yyyyMMdd'T'kk:mm:ss.SSS'Z'", "HHmmss", "YYYYww", "yyMMdd", "yyyyDDD", "Yww-e",
    };
    const char* const locales[] = {"en_US", "de", "fr", "ja", "ru", "zh"};
    const char* const fixedTexts[] = {
        "2020-02-29 10:20:30", "2021-02-29 10:20:30", "1900-02-29 00:00:00", "2000-02-29 23:59:59",
        "-2020-01-02 10:20:30", "2020--1-2 3:4:5", "2020-1--2 3:4:5", "20-1-2 3:4:5", "99-12-31 0:0:0",
        "2020\u221201\u221202 10:20:30", "\u0662\u0660\u0662\u0660-1-2 3:4:5", "\uff12\uff10\uff12\uff10-1-2 3:4:5",
        "2/29/20", "2/29/21", "-2/3/20", "2/-3/20", "13/1/20", "1/1/-5", "2020Q3", "Q3 20", "3q20", "202013",
        "2020-5", "2020-05", "202005", "20200229", "2021-0229", "Fri, 2 Oct 2020 10:20:30 +0200",
        "Fri Oct 2 10:20:30 -0130 2020", "02/Oct/2020:10:20:30 +0000", "10-2-2020 1:20pm", "2020-W5", "-2020-W5",
        "2020-W05-3", "2020-W-5-3", "2020-10-02 24:00:00 +0530", "20201002T102030Z", "20201002T102030.123Z",
        "2020-10-02T10:20:30+0100", "2020-10-02T10:20:30-01:00", "20201002T10:20:30.5Z", "102030", "1020-30",
        "2020-1", "202053", "2020-53", "2020-5-3", "2020-05-3", "20-0503", "2020-123", "2020-W-5", "-20200503", "  2020-1-2 3:4:5  ", "", "-", "--", "2020-1-2\u200e 3:4:5",
    };
    // A fixed seed, with the remainder taken directly instead of through a standard distribution,
    // gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(98);
    const std::string pieces[] = {"0", "1", "2", "5", "9", "12", "29", "2020", "-", " ", "/", ":", ".", ",", "+",
                                  "\u2212", "T", "Z", "W", "Q", "q", "am", "PM", "Oct", "Fri", "\u0663", "\uff15"};
    std::vector<std::string> texts(std::begin(fixedTexts), std::end(fixedTexts));
    for (int i = 0; i < 400; ++i) {
        std::string t;
        for (int k = 1 + int(random() % 9); k > 0; --k) t += pieces[random() % std::size(pieces)];
        texts.push_back(t);
    }
    int compared = 0, read = 0;
    for (const char* locale : locales)
        for (const char* pattern : patterns) {
            auto f = make(pattern, locale);
            std::vector<std::string> all = texts;
            // Texts the formatter wrote, and the same with a sign or a digit of another script put in.
            for (double when : {951782400.0, -2203891200.0, 1601634030.5, 4102444799.0, -62135596800.0}) {
                auto written = f.stringFromDate(when);
                if (!written) continue;
                all.push_back(*written);
                all.push_back("-" + *written);
                // An empty written text makes size() - 1 wrap to a huge number, and the check
                // below then skips it.
                for (size_t at : {size_t(1), written->size() / 2, written->size() - 1})
                    if (at < written->size()) {
                        all.push_back(written->substr(0, at) + "-" + written->substr(at));
                        all.push_back(written->substr(0, at) + "\u2212" + written->substr(at + 1));
                    }
            }
            for (const std::string& t : all) {
                // The optionals are compared whole, so a text that only one of the readings
                // accepts counts as a difference, just as two different dates do.
                const auto fast = f.dateFromString(t), reference = f.dateFromStringThroughICUNumbers(t);
                ++compared;
                if (reference) ++read;
                EXPECT_EQ(fast, reference) << pattern << " in " << locale << ": \"" << t << "\"";
            }
        }
    // The 32 patterns in 6 locales with 400 random texts make 76,800 comparisons alone. A drop
    // below the bound means that lists or loops were cut.
    EXPECT_GT(compared, 60000);
    EXPECT_GT(read, 1000);  // not only texts that read nothing
}

}  // namespace
