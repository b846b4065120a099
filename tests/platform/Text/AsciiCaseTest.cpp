#include "platform/Text/AsciiCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Only ASCII letters change: bytes of UTF-8 sequences and Latin-1 capitals
// stay as they are, even where a locale would fold them.
TEST(AsciiCaseTest, LowerCasesAsciiLettersOnly) {
    EXPECT_EQ(platform::asciiLowercase("CSV.GZ Mixed_Case-09"), "csv.gz mixed_case-09");
    EXPECT_EQ(platform::asciiLowercase("\xC3\x84RGER \xC4"), "\xC3\x84rger \xC4");  // "ÄRGER" in UTF-8, then Latin-1 Ä
    EXPECT_EQ(platform::asciiLowercase("@[`{"), "@[`{");                            // the neighbours of the letter ranges
    EXPECT_EQ(platform::asciiLowercase(""), "");
    EXPECT_EQ(platform::asciiLower('Z'), 'z');
    EXPECT_EQ(platform::asciiLower('\xDE'), '\xDE');
}

TEST(AsciiCaseTest, ComparesAsTheCaseBlindByteOrder) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},   {"ABC", "abd", -1},  {"b", "A", 1},
        {"ab", "ABC", -1},   {"ABC", "ab", 1},    {"", "", 0},
        {"Z", "_", 1},       // '_' sorts below 'z' but above 'Z'
        {"\xC4", "a", 1},    // bytes above 127 are compared unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(platform::asciiCompareIgnoringCase(c.a, c.b), c.expected);
        EXPECT_EQ(platform::asciiCompareIgnoringCase(c.b, c.a), -c.expected);
        EXPECT_EQ(platform::asciiEqualIgnoringCase(c.a, c.b), c.expected == 0);
    }
}

}  // namespace
