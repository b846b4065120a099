#include "platform/Formatters/DatePatternShape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/Formatters/PlatformDateFormatter.h"

namespace {

platform::PlatformDateFormatter formatterFor(const std::string& pattern, const char* locale) {
    platform::DateFormatStyle style;
    style.pattern = pattern;
    style.locale = locale;
    return platform::PlatformDateFormatter(style);
}

// The patterns a text column's date-format search tries, and others of the same kinds.
std::vector<std::string> searchedPatterns() {
    std::vector<std::string> out = {
        "yyyyQQQ", "QQQ yy", "Q'q'yy", "yyyyMMdd", "yyyyMM", "E, d MMM y k:m:s Z", "E MMM d k:m:s Z y",
        "E MMM d k:m:s y", "E, d-MMM-y k:m:s Z", "d/MMM/yyyy:k:m:s Z", "d MMM y k:m:s Z", "d-MMM-y k:m:s Z",
        "d-MMM-y", "d MMM y", "d/MMM/y", "MMM d y", "M-d-y h:ma", "E, MMM d, y", "Y-'W'w", "YYYY-'W'ww-e",
        "y-M-d k:m:s Z", "y-M-d k:m:s", "y-M-d'T'k:m:s", "yyyyMMdd'T'kkmmss'Z'", "yyyyMMdd'T'kkmmss.SSS'Z'",
        "yyyyMMdd'T'kkmmss", "yyyy-MM-dd'T'kk:mm:ss.SSS'Z'", "yyyy-MM-dd'T'kk:mm:ssZ", "yyyy-MM-dd'T'kk:mm:ss'Z'",
        "yyyyMMdd'T'kk:mm:ss'Z'", "yyyyMMdd'T'kk:mm:ss.SSS'Z'", "MMM. d, yy", "d. MMM yy", "yy-M-d H:m:s",
        "d.M.yy", "HHmmss", "yyDDD", "K:mm a", "''yy-M-d", "y 'at' H:m",
    };
    for (const char* day : {"M/d", "M-d", "MMM-d", "MMM d", "d/M", "d-M", "d-MMM", "d MMM"})
        for (const char* time : {"", " h:m a", " H:m", " H:m:s", " h:m:s a", " H:m:s.S"})
            out.push_back(std::string(day) + time + " yyyy");
    for (const char* time : {"H:m", "H:m:s", "h:m a", "h:m:s a"}) out.push_back(std::string(time) + " M/d/yyyy");
    return out;
}

// Texts of digits and punctuation, where the shape answers, near the edges
// of every field's range, in the forms of the patterns and out of them.
std::vector<std::string> digitTexts(std::mt19937& random) {
    std::vector<std::string> out = {
        "2001-05-03 12:34:56", "2001-05-03 12:34:56 2000", "2001-05-03 12:34:56 1/1/2000", "5/3 2000",
        "5/3 12:34 2000", "13/3 2000", "5/32 2000", "12:60 1/1/2000", "24:00 1/1/2000", "0:0 1/1/2000",
        "2020-02-29 24:00:00", "2020-13-01 00:00:00", "2020-1-2", "20201002T102030Z", "20201002", "202010",
        "3 -5 2020", "5-2-2020", "5 2 2020", "2 - 5 2020", "2 : 5 2020", "1:2 :2000", "1/2 -2000", "1/2 .2000",
        "12:30 5/3/2000", "12.30 5/3/2000", "  5/3/2000  ", "5//3 2000", "05/03 2000 ", "2001-W05-3", "2020 3",
        "20203", "2020-3", "3 20", "1:20 2000", "12:00 3/4/2000", "0:30 3/4/2000", "13:30 3/4/2000",
        "2020-10-02 10:20:30 +0200", "2020-10-02 10:20:30 -01:00", "2020-10-02 10:20:30 0", "-5/3 2000",
        "+5/3 2000", "5/3 2000,", "1e5/3 2000", "5/3/20", "5/3/2020 10:20", "1234567890/3 2000", "", " ", "-", ":",
    };
    const std::string pieces[] = {"0", "1", "2", "3", "5", "9", "00", "01", "11", "12", "13", "23", "24", "25",
                                  "29", "31", "32", "59", "60", "99", "2000", "2001", "19991231", "-", "/", ":",
                                  ".", ",", " ", "  ", "+", "'", "T"};
    for (int i = 0; i < 1500; ++i) {
        std::string t;
        for (int k = 1 + int(random() % 11); k > 0; --k) t += pieces[random() % std::size(pieces)];
        out.push_back(t);
    }
    return out;
}

// Whenever the shape says a pattern cannot read a text, ICU's own reading
// must read nothing either: checked over the search's patterns in English
// (where names count too) and two other locales, on texts the formatters
// wrote, the same with fields out of range or separators swapped, and
// random texts of digits and punctuation.
TEST(DatePatternShape, ATextItRefusesIsOneICUReadsNothingFrom) {
    std::mt19937 random(1970);
    const std::vector<std::string> common = digitTexts(random);
    int64_t refused = 0, icuRead = 0, wrong = 0;
    for (const char* locale : {"en_US", "de", "ja"})
        for (const std::string& pattern : searchedPatterns()) {
            const platform::DatePatternShape shape(pattern, std::string(locale) == "en_US");
            const platform::PlatformDateFormatter formatter = formatterFor(pattern, locale);
            std::vector<std::string> texts = common;
            for (double when : {951782400.0, 946684800.0, 1601634030.5, 4102444799.0, 1234567.0, 988893296.0}) {
                const auto written = formatter.stringFromDate(when);
                if (!written) continue;
                texts.push_back(*written);
                texts.push_back(*written + " 2000");
                for (size_t at = 0; at < written->size(); ++at) {
                    const char c = (*written)[at];
                    std::string changed = *written;
                    if (c >= '0' && c <= '9') {
                        changed[at] = char('0' + (c - '0' + 1) % 10);
                        texts.push_back(changed);
                        texts.push_back(written->substr(0, at) + "9" + written->substr(at));
                    } else {
                        for (char other : {'-', '/', ':', ' ', '.'}) {
                            changed[at] = other;
                            texts.push_back(changed);
                        }
                    }
                    texts.push_back(written->substr(0, at));
                }
            }
            for (const std::string& text : texts) {
                const bool refuses = shape.cannotRead(text);
                const bool reads = formatter.dateFromStringThroughICUNumbers(text).has_value();
                refused += refuses;
                icuRead += reads;
                if (refuses && reads) {
                    ++wrong;
                    ADD_FAILURE() << pattern << " in " << locale << " refused \"" << text << "\", which ICU reads";
                }
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(icuRead, 20000);  // many texts do read, so refusals are tested where it matters
    EXPECT_GT(refused, 150000);  // and the shape does refuse most of the others
}

// The cases each rule of the walk decides, and the ones it must leave to ICU
// because ICU's lenient reading takes them: punctuation skipped after a
// literal of spaces, a month number for a month name, digits taken back
// between abutting fields.
TEST(DatePatternShape, EachRuleRefusesItsCaseAndLeavesLenientReadingsToICU) {
    struct Case {
        const char* pattern;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"M/d H:m yyyy", "2001-05-03 12:34:56 2000", true},  // the month 2001
        {"H:m M/d/yyyy", "24:00 1/1/2000", true},            // the hour 24
        {"k:m M/d/yyyy", "24:00 1/1/2000", false},           // k's 24 is midnight
        {"h:m a", "12:30 PM", false},
        {"d-M yyyy", "31-12 2000", false},
        {"d-M yyyy", "32-12 2000", true},
        {"y-M-d k:m:s Z", "2001-05-03 12:34:56", true},      // the zone finds the end of the text
        {"yyyyMM", "2001-05-03 12:34:56", true},             // nothing takes the ':'
        {"yyyyMM", "202005", false},
        {"yyyyMMdd'T'kk:mm:ss'Z'", "2001-05-03 12:34:56", true},  // the 'T'
        {"yyyyMMdd'T'kk:mm:ss'Z'", "20010503T12:34:56", false},   // a last literal may be missing
        {"Y-'W'w", "2020-W5", false},
        {"M/d yyyy", "5/3 2000 x", true},                     // text left over
        {"M/d yyyy", "x5/3 2000", false},                     // a number field at a letter: left to ICU
        {"M/d yyyy", "5-3 2000", true},                       // '-' is no '/'
        {"M/d yyyy", "5/3 2000.", true},
        {"d MMM y", "3 -5 2020", false},                      // a literal of spaces skips the '-'
        {"d MMM y", "2 : 5 2020", false},
        {"MMM d y", "5-2-2020", false},                       // a month number for the name
        {"MMM d y", "13 2 2020", true},
        {"E, d MMM y", "3, 2 5 2020", true},                  // a weekday name at a digit
        {"yyyyQQQ", "2020-Q3", true},                         // a quarter name at '-'
        {"yyyyQQQ", "2020 Q3", false},
        {"yyyyQQQ", "2020 3", true},                          // a quarter name at a digit
        {"yyyyQQQ", "2020Q3", false},
        {"M/d yyyy", "5/3 2000\u00a0", false},                // outside ASCII: left to ICU
        {"M/d yyyy'", "5/3 2000", false},                     // an open quote: not followed
        {"M/d jj", "5/3 12", false},                          // an unknown letter
    };
    for (const Case& c : cases) {
        const platform::DatePatternShape shape(c.pattern, true);
        EXPECT_EQ(shape.cannotRead(c.text), c.refused) << c.pattern << " on \"" << c.text << "\"";
        const auto icu = formatterFor(c.pattern, "en_US").dateFromStringThroughICUNumbers(c.text);
        if (c.refused) {
            EXPECT_FALSE(icu.has_value()) << c.pattern << " on \"" << c.text << "\"";
        }
    }
    // Not English: names are not followed, numbers still are.
    const platform::DatePatternShape german("E, d MMM y", false);
    EXPECT_FALSE(german.cannotRead("3, 2 5 2020"));
    EXPECT_TRUE(platform::DatePatternShape("d.M.yyyy", false).cannotRead("32.1.2020"));
}

// The formatter asks the shape first, and a refused text costs no ICU reading:
// the answers stay those of ICU's own reading.
TEST(DatePatternShape, TheFormattersReadingGivesICUsAnswers) {
    const auto f = formatterFor("M/d H:m yyyy", "en_US");
    for (const char* text : {"5/3 12:34 2000", "2001-05-03 12:34:56 2000", "5/3 25:00 2000", "12/31 23:59 1999"})
        EXPECT_EQ(f.dateFromString(text), f.dateFromStringThroughICUNumbers(text)) << text;
    EXPECT_EQ(f.dateFromString("5/3 12:34 2000"), std::optional<double>(957357240.0));
}

// The patterns of numbers read without ICU: a date plainDate() gives must be
// ICU's own, in every zone and locale, for texts the formatter wrote and the
// same near every field's edges (leap days, month ends, midnight as 0 and as
// 24, years of two to five digits, spaces before, inside and after); and the
// formatter, which reads with it first, must still answer as ICU does.
TEST(DatePatternShape, APlainlyWrittenDateIsTheOneICUReads) {
    const char* const patterns[] = {
        "y-M", "yyyy-MM", "y-M-d", "yyyy-MM-dd", "yyyy/MM/dd", "yyyy:MM:dd", "dd.MM.yyyy", "M/d/yyyy", "d/M/y",
        "y-M-d k:m:s", "y-M-d'T'k:m:s", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "dd.MM.yyyy HH:mm:ss",
        "yyyy-MM-dd'T'kk:mm:ss'Z'", "yy-M-d H:m:s", "M-yyyy", "H:m d/M/yyyy", "yyyy 'year' M",
    };
    const char* const locales[] = {"en_US", "de", "fr", "ar", "fa", "th_TH", "he", "hi_IN", "ja"};
    std::vector<std::string> texts = {
        "2020-02-29", "2021-02-29", "1900-02-29", "2000-02-29", "2020-04-31", "2020-12-31", "2020-13-01", "2020-0-1",
        "2020-1-0", "2020-01-02 24:00:00", "2020-01-02 00:00:00", "2020-01-02 23:59:59", "2020-01-02 12:60:00",
        "2020-01-02 12:00:60", "2020-01-02 25:00:00", "17-08", "017-08", "0999-01", "0000-01", "10000-01",
        "9999-12-31", "1000-01-01", "1582-10-10", " 2017-08", "2017-08 ", "2017-08  ", "2017 -08", "2017- 08",
        "2017-08\t", "2017-008", "2017-8", "2017-08-", "2017-08x", "-2017-08", "2017--08", "31.12.1999 23:59:59",
        "29.02.2019 00:00:00", "1/31/2020", "2/30/2020", "12/31/2020", "2017:08:15", "2017/08/15", "2017-08-15",
        "2017-08-15T10:20:30Z", "2017-08-15T24:00:00Z", "2017-08-15T00:00:00Z", "2017-08-15T10:20:30", "",
        "2017 year 8", "2017 year  8", "08-2017", "8-2017", "0:0 1/1/2000", "23:59 31/12/1999",
    };
    std::mt19937 random(2017);
    for (int i = 0; i < 300; ++i) {
        char t[64];
        std::snprintf(t, sizeof t, "%04d-%02d-%02d %02d:%02d:%02d", int(random() % 3000) + 1, int(random() % 13),
                      int(random() % 32), int(random() % 25), int(random() % 61), int(random() % 61));
        texts.push_back(t);
        texts.push_back(std::string(t).substr(0, 7));
        texts.push_back(std::string(t).substr(0, 10));
    }
    int64_t plain = 0, compared = 0;
    for (const char* locale : locales)
        for (const char* pattern : patterns)
            for (int32_t zone : {0, 3600, -5 * 3600 - 1800, 14 * 3600}) {
                platform::DateFormatStyle style{pattern, locale, zone};
                const platform::PlatformDateFormatter f(style);
                const platform::DatePatternShape shape(pattern, std::string(locale).rfind("en", 0) == 0);
                std::vector<std::string> all = texts;
                for (double when : {0.0, 951782400.0, -2203891200.0, 1601634030.0, 4102444799.0, -11644473600.0})
                    if (auto written = f.stringFromDate(when)) all.push_back(*written);
                for (const std::string& t : all) {
                    const auto reference = f.dateFromStringThroughICUNumbers(t);
                    ++compared;
                    if (const auto read = shape.plainDate(t, zone)) {
                        ++plain;
                        EXPECT_EQ(read, reference) << pattern << " in " << locale << ", zone " << zone << ": \"" << t << "\"";
                    }
                    EXPECT_EQ(f.dateFromString(t), reference) << pattern << " in " << locale << ": \"" << t << "\"";
                }
            }
    EXPECT_GT(compared, 100000);
    EXPECT_GT(plain, 20000);  // the plain reading took a good share of them
    // Patterns with anything but those fields, or fields abutting, are left to ICU.
    for (const char* pattern : {"yyyyMMdd", "yyyy-MM-dd HH:mm:ss.SSS", "yyyy-MM-dd HH:mm Z", "MMM d, yyyy", "M/d/yy h:mm a",
                                "M-d", "y-M-y", "yyyy-'1'M", "y'e'M", "Y-'W'w", "yyyy-LL", "yyyy-D", "yyyy-MM-dd hh:mm",
                                "yyyy-MM-dd KK:mm", "u-M"}) {
        const platform::DatePatternShape shape(pattern, true);
        for (const char* text : {"20200102", "2020-01-02 10:20:30.500", "2020-01-02 10:20 +0100", "Jan 2, 2020",
                                 "1/2/20 10:20 AM", "1-2", "2020-1-2020", "2020-11", "2020e1", "2020-W5", "2020-100",
                                 "2020-01-02 10:20"})
            EXPECT_EQ(shape.plainDate(text, 0), std::nullopt) << pattern << ": " << text;
    }
}

}  // namespace
