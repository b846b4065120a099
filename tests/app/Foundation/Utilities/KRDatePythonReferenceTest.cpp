// Date texts read by the converters against Python's datetime.strptime and
// calendar.timegm on the same texts: random dates and times of the years 100
// to 9999, invalid days included.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "tests/app/Foundation/Utilities/DateTestSupport.h"
#include "tests/shared/Support/Misc/PythonReference.h"

using namespace date_test;

namespace {

// Answers one line for each input line, which lets the test match answers to cases by position. A
// text that strptime rejects gives "nan". A time with a zone is first moved to UTC, and the
// microseconds are added back because timegm works in whole seconds.
const char* const kScript = R"PY(
import calendar, datetime, sys
for line in sys.stdin.read().splitlines():
    fmt, text = line.split("\t", 1)
    try:
        d = datetime.datetime.strptime(text, fmt)
        if d.tzinfo is not None:
            d = (d - d.utcoffset()).replace(tzinfo=None)
        print(repr(calendar.timegm(d.timetuple()) + d.microsecond / 1e6))
    except ValueError:
        print("nan")
)PY";

std::string pad(int v, int width) {
    std::string s = std::to_string(v);
    // The subtraction is unsigned, so without the test a number longer than the width would wrap
    // round to a huge count of zeros.
    return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, '0') + s;
}

// A form has either a pattern, compiled at the start of the test, or a ready converter that no
// pattern here is used to reach.
struct Form {
    const char* pattern;      // our date pattern (compiled), or empty for `converter`
    const char* pythonFormat;
    KRDateStringToNumber::Ptr converter;
};

TEST(KRDatePythonReference, RandomDatesAgreeWithPythonDatetime) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The order must match that of the texts built below, since both are indexed by the same k.
    std::vector<Form> forms = {
        {"yyyy-MM-dd HH:mm:ss", "%Y-%m-%d %H:%M:%S", nullptr},
        {"yyyy-MM-dd'T'HH:mm:ss", "%Y-%m-%dT%H:%M:%S", nullptr},
        {"dd/MM/yyyy", "%d/%m/%Y", nullptr},
        {"yyyyMMdd", "%Y%m%d", nullptr},
        {"dd.MM.yyyy HH:mm", "%d.%m.%Y %H:%M", nullptr},  // the system formatter
        {"d/MMM/yyyy:k:m:s z", "%d/%b/%Y:%H:%M:%S %z", nullptr},
        {"", "%d %b %Y", std::make_shared<KRDateStringToNumberDMMMY>(' ', true, ' ', true, 1)},
        {"", "%Y:%m:%d:%H:%M:%S.%f", std::make_shared<KRDateStringToNumberExpression>()},
    };
    for (auto& f : forms)
        if (!f.converter) f.converter = KRDateStringToNumber::createWithFormatStringLocalizationShift(f.pattern, 1, 0);

    // The fixed seed repeats the same cases on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240229);
    std::ostringstream input;
    std::vector<std::pair<size_t, std::string>> cases;
    for (int i = 0; i < 400; ++i) {
        int y = std::uniform_int_distribution<int>(100, 9999)(rng);
        // Every fifth year lies around 1582, when the Gregorian calendar began. Python extends
        // that calendar backwards, so a converter that switched to Julian dates would be days off.
        if (i % 5 == 0) y = std::uniform_int_distribution<int>(1580, 1600)(rng);
        int m = std::uniform_int_distribution<int>(1, 12)(rng);
        // Every seventh day is drawn from 28 to 31 whatever the month, which lets in dates such as
        // 30 February; the other days exist in every month.
        int d = i % 7 == 0 ? std::uniform_int_distribution<int>(28, 31)(rng)
                           : std::uniform_int_distribution<int>(1, 28)(rng);
        int h = std::uniform_int_distribution<int>(0, 23)(rng), mi = std::uniform_int_distribution<int>(0, 59)(rng);
        // us runs to 999 and is multiplied by 1000 in the text, so 7 is written as .007000.
        int s = std::uniform_int_distribution<int>(0, 59)(rng), us = std::uniform_int_distribution<int>(0, 999)(rng);
        // The zone is written as hours and minutes: 5 hours with i % 3 == 2 gives 530, padded to
        // 0530.
        int zone = std::uniform_int_distribution<int>(0, 12)(rng) * 100 + (i % 3) * 15;
        std::string Y = pad(y, 4), M = pad(m, 2), D = pad(d, 2), H = pad(h, 2), Mi = pad(mi, 2), S = pad(s, 2);
        std::string z = (i % 2 ? "-" : "+") + pad(zone, 4);
        std::vector<std::string> texts = {
            Y + "-" + M + "-" + D + " " + H + ":" + Mi + ":" + S,
            Y + "-" + M + "-" + D + "T" + H + ":" + Mi + ":" + S,
            D + "/" + M + "/" + Y,
            Y + M + D,
            D + "." + M + "." + Y + " " + H + ":" + Mi,
            std::to_string(d) + "/" + kMonths[m - 1] + "/" + Y + ":" + H + ":" + Mi + ":" + S + " " + z,
            std::to_string(d) + " " + kMonths[m - 1] + " " + Y,
            Y + ":" + M + ":" + D + ":" + H + ":" + Mi + ":" + S + "." + pad(us * 1000, 6),
        };
        for (size_t k = 0; k < forms.size(); ++k) {
            input << forms[k].pythonFormat << '\t' << texts[k] << '\n';
            cases.emplace_back(k, texts[k]);
        }
    }
    auto output = ambrel_test::runPython(kScript, input.str());
    // The test must stop here without an answer, because the next line dereferences it.
    ASSERT_TRUE(output.has_value()) << "/usr/bin/python3 is missing";
    std::istringstream lines(*output);
    std::string line;
    size_t index = 0, valid = 0;
    for (; std::getline(lines, line) && index < cases.size(); ++index) {
        const auto& [k, text] = cases[index];
        double want = kNaN;
        // want stays NaN if the line does not parse as a number.
        if (line != "nan") std::from_chars(line.data(), line.data() + line.size(), want);
        double got = forms[k].converter->convertFromString(text);
        if (!std::isnan(want)) ++valid;
        // If either side is NaN, both must be; EXPECT_NEAR could not compare them.
        if (std::isnan(want) || std::isnan(got)) EXPECT_TRUE(sameTime(got, want)) << forms[k].pythonFormat << " " << text;
        else EXPECT_NEAR(got, want, 1e-4) << forms[k].pythonFormat << " " << text;
    }
    EXPECT_EQ(index, cases.size()) << "Python answered fewer lines";
    // Guards against agreement on NaN alone. Only 58 of the 400 rounds can draw an invalid day, so
    // at least 2736 of the 3200 cases should be valid, above the 2400 asked for.
    EXPECT_GT(valid, cases.size() * 3 / 4);
}

}  // namespace
