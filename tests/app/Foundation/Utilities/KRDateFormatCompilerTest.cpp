/*
 * Checks which converter a date pattern compiles to and how that converter then reads texts.
 * compile() makes the converter and describe() turns its class and settings into one line, so a
 * table can compare the choice as plain text. The other tests convert texts and compare the times,
 * or read the messages that compiling leaves in VQMessageCenter. Those messages outlive a single
 * compile, so the test that reads them empties the store before each check.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "tests/app/Foundation/Utilities/DateTestSupport.h"

using namespace date_test;

namespace {

// The defaults, localization 1 and no shift, are the setting under which patterns can get a
// dedicated converter; with 2 or 3 the tests below expect the formatter for anything but an empty
// pattern.
KRDateStringToNumber::Ptr compile(const std::string& pattern, int64_t localization = 1, double shift = 0) {
    return KRDateStringToNumber::createWithFormatStringLocalizationShift(pattern, localization, shift);
}

// What a compiled converter is, written as one line: the class and its settings.
std::string describe(const KRDateStringToNumber::Ptr& c) {
    // The quotes keep a present but empty skip text, shown as '', apart from an absent one, shown
    // as none.
    auto skipText = [](const std::optional<std::string>& s) { return s ? "'" + *s + "'" : std::string("none"); };
    // Both field orders share this base class, so the inner cast tells them apart: whatever is not
    // YMD is printed as DMY. The shift is cut to a whole number, so a fraction would not show.
    if (auto* p = dynamic_cast<const KRDateStringToNumberSeparated*>(c.get()))
        return std::string(dynamic_cast<const KRDateStringToNumberYMD*>(c.get()) ? "YMD" : "DMY") + " [" +
               p->firstSep() + p->secondSep() + "] skip " + skipText(p->skipOverCharacters()) + " tag " +
               std::to_string(p->timeTag()) + " shift " + std::to_string(static_cast<int>(p->shiftTime()));
    // The three field widths are printed without a gap, so yyyyMd with widths 4, 1 and 1 reads
    // 411.
    if (auto* p = dynamic_cast<const KRDateStringToNumberYYYYYMMDDNoSep*>(c.get()))
        return "YYYYMMDD " + std::to_string(p->howManyY()) + std::to_string(p->howManyM()) +
               std::to_string(p->howManyD()) + " skip " + skipText(p->skipOverCharacters()) + " tag " +
               std::to_string(p->timeTag());
    if (auto* p = dynamic_cast<const KRDateStringToNumberDDMMYYYYYNoSep*>(c.get()))
        return "DDMMYYYY tag " + std::to_string(p->timeTag());
    if (auto* p = dynamic_cast<const KRDateStringToNumberFallback*>(c.get()))
        return "formatter '" + p->formatString() + "'";
    if (dynamic_cast<const KRDateStringToNumberNaN*>(c.get())) return "NaN";
    if (dynamic_cast<const KRDateStringToNumberLog*>(c.get())) return "Log";
    if (dynamic_cast<const KRDateStringToNumberYMMMD*>(c.get())) return "YMMMD";
    if (dynamic_cast<const KRDateStringToNumberYYDDD*>(c.get())) return "YYDDD";
    if (dynamic_cast<const KRDateStringToNumberYYYY*>(c.get())) return "YYYY";
    if (dynamic_cast<const KRDateStringToNumberYY*>(c.get())) return "YY";
    // A null converter ends here too, because dynamic_cast of a null pointer gives null in every
    // branch above.
    return "unknown";
}

// Many rows are near misses that pin where a dedicated converter stops matching:
// yyyy-MM-dd'T'kk:mm:ssZ gets YMD with tag 8, while the same pattern with HH goes to the
// formatter. Outer blanks are dropped yet can still change the choice: "yy" gives YY, but " yy"
// gives the formatter with 'yy'.
TEST(KRDateFormatCompiler, PatternsChooseTheirConverter) {
    struct Case {
        const char* pattern;
        // The exact line from describe(). In the separated rows the tag follows the time part of
        // the pattern: 1 without a time, 3 for HH:mm, 4 for HH:mm:ss.
        const char* want;
    } cases[] = {
        {"yyyy-MM-dd", "YMD [--] skip none tag 1 shift 0"},
        {"y-M-d", "YMD [--] skip none tag 1 shift 0"},
        {"yy/MM/dd", "YMD [//] skip none tag 1 shift 0"},
        {"yyyy MM dd", "YMD [  ] skip none tag 1 shift 0"},
        {"yyyy_MM_dd", "YMD [__] skip none tag 1 shift 0"},
        {"  yyyy-MM-dd  ", "YMD [--] skip none tag 1 shift 0"},
        {"yyyy-MM-dd HH:mm:ss", "YMD [--] skip none tag 4 shift 0"},
        {"yyyy-MM-dd'T'HH:mm:ss", "YMD [--] skip 'T' tag 4 shift 0"},
        {"yyyy-MM-dd'T' HH:mm:ss", "YMD [--] skip 'T' tag 4 shift 0"},
        {"yyyy-MM-dd'T'kk:mm:ssZ", "YMD [--] skip 'T' tag 8 shift 0"},
        {"yyyy-MM-dd, HH:mm", "YMD [--] skip ',' tag 3 shift 0"},
        {"yyyy-MM-dd HH m", "YMD [--] skip none tag 10 shift 0"},
        {"yyyy-MM-dd H m", "YMD [--] skip none tag 10 shift 0"},
        {"yyyy-MM-ddHH:mm", "YMD [--] skip none tag 3 shift 0"},
        {"yyyy-MM-dd  HH:mm", "YMD [--] skip none tag 3 shift 0"},
        {"yyyy-MM-dd''HH:mm", "YMD [--] skip '' tag 3 shift 0"},
        {"yyyy-MM-dd k:m:s", "YMD [--] skip none tag 7 shift 0"},
        {"yyyy-MM-dd h:m:s a", "YMD [--] skip none tag 5 shift 0"},
        {"yyyy-MM-dd H:m:s.S", "YMD [--] skip none tag 6 shift 0"},
        {"yyyy-MM-dd HH:mm:ss.SSS", "YMD [--] skip none tag 6 shift 0"},
        {"yyyy-MM-dd k:m:s.SZ", "YMD [--] skip none tag 8 shift 0"},
        {"yyyy-MM-dd,", "YMD [--] skip ',' tag 1 shift 0"},
        {"yyyyMMdd", "YYYYMMDD 422 skip none tag 1"},
        {"yyMMdd", "YYYYMMDD 222 skip none tag 1"},
        {"yyyyMd", "YYYYMMDD 411 skip none tag 1"},
        {"yyyyMMddHHmmss", "YYYYMMDD 422 skip none tag 9"},
        {"dd-MM-yyyy", "DMY [--] skip none tag 1 shift 0"},
        {"d/M/yy", "DMY [//] skip none tag 1 shift 0"},
        {"dd MM yyyy", "DMY [  ] skip none tag 1 shift 0"},
        {"dd:MM:yyyy", "DMY [::] skip none tag 1 shift 0"},
        {"dd/MM/yyyy h:m a", "DMY [//] skip none tag 2 shift 0"},
        {"dd-MM- HH:mm", "DMY [--] skip none tag 3 shift 0"},
        {"ddMMyyyy", "DDMMYYYY tag 1"},
        {"ddMMyyyy HH:mm", "DDMMYYYY tag 3"},
        {"d/MMM/yyyy:k:m:s z", "Log"},
        {"yyyy:MMM:d", "YMMMD"},
        {"y", "YY"},
        {"yy", "YY"},
        {"yyy", "YYYY"},
        {"yyyy", "YYYY"},
        {"yyDDD", "YYDDD"},
        {"dd.MM.yyyy", "formatter 'dd.MM.yyyy'"},
        {"dd_MM_yyyy", "formatter 'dd_MM_yyyy'"},
        {"yyyy.MM.dd", "formatter 'yyyy.MM.dd'"},
        {"yyyy-MMM-dd", "formatter 'yyyy-MMM-dd'"},
        {"d MMM yyyy", "formatter 'd MMM yyyy'"},
        {"MM/dd/yyyy", "formatter 'MM/dd/yyyy'"},
        {"yyyy-MM-dd hh:mm a", "formatter 'yyyy-MM-dd hh:mm a'"},
        {"HH:mm", "formatter 'HH:mm'"},
        {"yyyy-MM-dd X", "formatter 'yyyy-MM-dd X'"},
        {"yyyy-MM-dd 'at' HH:mm", "formatter 'yyyy-MM-dd 'at' HH:mm'"},
        {"yyyy-MM-dd'T", "formatter 'yyyy-MM-dd'T'"},
        {"yyyy-MM-dd'T'X HH:mm", "formatter 'yyyy-MM-dd'T'X HH:mm'"},
        {"yyyyy-MM-dd", "formatter 'yyyyy-MM-dd'"},
        {"ddd-MM-yyyy", "formatter 'ddd-MM-yyyy'"},
        {"yyyy-MMdd", "formatter 'yyyy-MMdd'"},
        {"dd-MM-", "formatter 'dd-MM-'"},
        {"dd-MM-yyyyy", "formatter 'dd-MM-yyyyy'"},
        {"yyyy-MM-dd'T'HH:mm:ssZ", "formatter 'yyyy-MM-dd'T'HH:mm:ssZ'"},
        {"yyyy-MM-dd HH:mm:ss.SS", "formatter 'yyyy-MM-dd HH:mm:ss.SS'"},
        {"yyyy-MM-dd H:mm:ss", "formatter 'yyyy-MM-dd H:mm:ss'"},
        {" yy", "formatter 'yy'"},
        {"", "NaN"},
        {"   ", "NaN"},
    };
    // The pattern is printed in quotes on failure so that the empty row and the blank row can be
    // told apart.
    for (const auto& c : cases) EXPECT_EQ(describe(compile(c.pattern)), c.want) << '"' << c.pattern << '"';
}

// Patterns pass through untouched here: " yyyy-MM-dd " keeps the blanks that localization 1 drops,
// and two blanks make a formatter rather than NaN. The empty pattern still gives NaN.
TEST(KRDateFormatCompiler, OtherLocalizationsAlwaysUseTheFormatter) {
    EXPECT_EQ(describe(compile("yyyy-MM-dd", 2)), "formatter 'yyyy-MM-dd'");
    EXPECT_EQ(describe(compile("d/MMM/yyyy:k:m:s z", 2)), "formatter 'd/MMM/yyyy:k:m:s z'");
    EXPECT_EQ(describe(compile(" yyyy-MM-dd ", 3)), "formatter ' yyyy-MM-dd '");
    EXPECT_EQ(describe(compile("  ", 2)), "formatter '  '");
    EXPECT_EQ(describe(compile("", 2)), "NaN");
    // Reading a German month name shows that the localization reaches the formatter itself and
    // does not just steer the choice of class.
    EXPECT_TRUE(sameTime(compile("d. MMMM yyyy", 2)->convertFromPointer("5. März 2021"), utc(2021, 3, 5)));
}

// The shift is added to the converted time in seconds: 3600 moves midnight to 01:00, and -60 moves
// it to 23:59 of the day before. Whole seconds are exact in a double, so plain equality works.
TEST(KRDateFormatCompiler, ShiftGoesToTheConvertersThatCarryOne) {
    EXPECT_EQ(compile("yyyy-MM-dd", 1, 3600)->convertFromPointer("2020-01-02"), utc(2020, 1, 2) + 3600);
    EXPECT_EQ(compile("dd-MM-yyyy", 1, -60)->convertFromPointer("02-01-2020"), utc(2020, 1, 2) - 60);
    // describe() prints a shift for the separated converters only, so for the digit runs, the
    // formatter and the log converter these conversions are what proves that it arrived.
    EXPECT_EQ(compile("yyyyMMdd", 1, 5)->convertFromPointer("20200102"), utc(2020, 1, 2) + 5);
    EXPECT_EQ(compile("ddMMyyyy", 1, 5)->convertFromPointer("02012020"), utc(2020, 1, 2) + 5);
    EXPECT_EQ(compile("dd.MM.yyyy", 1, 5)->convertFromPointer("02.01.2020"), utc(2020, 1, 2) + 5);
    EXPECT_EQ(compile("d/MMM/yyyy:k:m:s z", 1, 5)->convertFromPointer("2/Jan/2020:00:00:00 +0000"),
              utc(2020, 1, 2) + 5);
    // The year converters carry none.
    EXPECT_EQ(compile("yyyy", 1, 5)->convertFromPointer("2020"), utc(2020, 1, 1));
    // The text splits into year 20 and day of the year 002, which is 2 January 2020, with the 5
    // left out.
    EXPECT_EQ(compile("yyDDD", 1, 5)->convertFromPointer("20002"), utc(2020, 1, 2));
}

// The zone offset is taken off, so 10:30:15+01:00 becomes 09:30:15 UTC, and hour 24 under kk
// counts as hour 0 of the same day. With '' between date and time, a text with a blank there is
// read, but one with nothing there gives NaN.
TEST(KRDateFormatCompiler, CompiledConvertersReadTheirPatternsTexts) {
    struct Case {
        const char* pattern;
        const char* text;
        double want;
    } cases[] = {
        {"yyyy-MM-dd'T'kk:mm:ssZ", "2020-01-02T10:30:15+01:00", utc(2020, 1, 2, 9, 30, 15)},
        {"yyyy-MM-dd'T'kk:mm:ssZ", "2020-01-02T24:30:15Z", utc(2020, 1, 2, 0, 30, 15)},
        {"yyyy-MM-dd, HH:mm", "2020-01-02, 10:30", utc(2020, 1, 2, 10, 30)},
        {"yyyy-MM-dd''HH:mm", "2020-01-0210:30", kNaN},
        {"yyyy-MM-dd''HH:mm", "2020-01-02 10:30", utc(2020, 1, 2, 10, 30)},
        {"yyyy:MMM:d", "2020: Mar: 5", utc(2020, 3, 5)},
        {"yyyy-MM-dd HH:mm:ss.SS", "2020-01-02 10:30:15.25", utc(2020, 1, 2, 10, 30, 15.25)},
        {"MM/dd/yyyy", "1/2/2020", utc(2020, 1, 2)},
        {"yyyy-MM-dd hh:mm a", "2020-01-02 10:30 PM", utc(2020, 1, 2, 22, 30)},
    };
    // One wanted value is NaN, which EXPECT_EQ would find unequal to itself, hence sameTime.
    for (const auto& c : cases)
        EXPECT_TRUE(sameTime(compile(c.pattern)->convertFromPointer(c.text), c.want)) << c.pattern;
}

// A digit run with two or four y has its own converter; with one or three the pattern goes to the
// formatter and leaves one message.
TEST(KRDateFormatCompiler, DigitRunWithOddYearLengthIsReported) {
    VQMessageCenter::resetForTesting();
    EXPECT_EQ(describe(compile("yyyMMdd")), "formatter 'yyyMMdd'");
    EXPECT_EQ(messages(), std::vector<std::string>{"Didn't parse yyyMMdd, started with yyyMMdd"});
    VQMessageCenter::resetForTesting();
    EXPECT_EQ(describe(compile(" yMMdd HH:mm")), "formatter 'yMMdd HH:mm'");
    // The message quotes the date part with the blank after it, then the whole pattern; the
    // leading blank is in neither.
    EXPECT_EQ(messages(), std::vector<std::string>{"Didn't parse yMMdd , started with yMMdd HH:mm"});
    // Other patterns that fall back say nothing.
    VQMessageCenter::resetForTesting();
    // The converters are thrown away, since only the messages count here.
    for (const char* p : {"yyyyy-MM-dd", "yyyy-MMM-dd", "ddd-MM-yyyy", "yyyy-MMdd", "MM/dd/yyyy"}) compile(p);
    EXPECT_TRUE(messages().empty());
}

TEST(KRDateFormatCompiler, UnusablePatternsMakeEveryCellNaN) {
    // The check reads a cell instead of calling describe(), so it holds whichever class the
    // pattern compiles to.
    auto c = compile("yyyy-MM-dd jj");
    EXPECT_TRUE(sameTime(c->convertFromPointer("2020-01-02 10"), kNaN));
    EXPECT_TRUE(sameTime(compile("")->convertFromPointer("2020-01-02"), kNaN));
}

}  // namespace
