/*
 * Checks a UTF-8 string class by the bytes it holds after each call, with table-driven cases that
 * build a fresh string apiece where they change one, so no case depends on another. Results are
 * read through view(), and refusals are read from the shared message center. That center outlives
 * a single test, so the fixture clears it before each one; a message found later was posted during
 * the same test. Messages are matched by their whole short text, so rewording one in the string
 * class fails a test here.
 */
#include "shared/Utilities/VQUTF8String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"

// Its own scope: the test program compiles this file together with others.
namespace vqutf8_string_test_file {

namespace {

// The list holds ints because a braced list of char would reject values such as 0xE2 as narrowing
// where char is signed; the cast keeps the low eight bits.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(char(c));
    return s;
}

// Looks through all messages, shown or waiting, and compares whole texts. The position in the list
// does not matter, so a message posted earlier in the same test matches too.
bool lastMessageIs(const std::string& text) {
    auto all = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    for (auto& e : all)
        if (e.shortDescription() == text) return true;
    return false;
}

class VQUTF8StringTest : public ::testing::Test {
protected:
    void SetUp() override { VQMessageCenter::resetForTesting(); }
};

// The repair writes one '?' per bad byte, so the length never changes. In 61 E2 82 62 the lead E2
// needs two continuation bytes but gets only 82, so both turn into '?' while 'a' and 'b' stay. F4
// 8F BF BF is the highest code point, U+10FFFF, and is kept; F5 can start nothing.
TEST_F(VQUTF8StringTest, RepairPassReplacesEveryStrayByte) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {bytes({0x61, 0xE2, 0x82, 0x62}), "a??b"},
        {bytes({0xC0, 0x80}), "??"},
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {bytes({0xF5, 0x80, 0x80, 0x80}), "????"},
        {bytes({0xC3, 0xA9}), bytes({0xC3, 0xA9})},
        {bytes({0xC3}), "?"},
    };
    for (auto& c : cases) {
        auto s = VQUTF8String::createWithBytes(c.in.data(), int64_t(c.in.size()));
        EXPECT_EQ(std::string(s->view()), c.out);
        // The same input goes through the second way in, replacing the content of a mutable
        // string, which has to repair exactly as construction does.
        auto r = VQUTF8String::createEmptyUTF8String();
        r->replaceContentWith(c.in.data(), int64_t(c.in.size()));
        EXPECT_EQ(std::string(r->view()), c.out);
    }
    // Substring cutting a two-byte character.
    std::string ae = bytes({0x61, 0xC3, 0xA9});
    // Index 2 falls between C3 and A9. The substring gets 61 C3, and the lead byte left alone is
    // repaired to '?', so a cut cannot produce malformed text.
    auto s = VQUTF8String::createWithString(ae);
    EXPECT_EQ(std::string(s->utf8SubstringToIndex(2)->view()), "a?");
}

// Length 0 marks a byte that cannot start a character: continuation bytes 80 to BF, C0 and C1,
// which could only begin overlong forms, and F5 upwards, beyond U+10FFFF. The cases sit on both
// edges of the ranges, where an off-by-one would show.
TEST_F(VQUTF8StringTest, UTF8LengthTable) {
    struct Case {
        int byte, len;
    } cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
                 {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0}};
    for (auto& c : cases) EXPECT_EQ(VQUTF8Length(static_cast<unsigned char>(c.byte)), c.len) << c.byte;
}

// By default a number is rounded to 15 significant digits and trailing zeros are dropped: 0.1 +
// 0.2 is 0.30000000000000004 and prints as 0.3, and 9.999999999999998 carries all the way to 10.
// The neighbours 12345 and 100000, and 0.0001 and 0.00001, pin where the exponent form starts.
// Negative zero loses its sign.
TEST_F(VQUTF8StringTest, AppendDoubleTexts) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {{1234.5, "1234.5"},
                 {12345, "12345"},
                 {123456, "1.23456e5"},
                 {100000, "1e5"},
                 {0.0001, "0.0001"},
                 {0.00001, "1e-5"},
                 {1.0 / 3, "0.333333333333333"},
                 {2.0 / 3, "0.666666666666667"},
                 {0.1 + 0.2, "0.3"},
                 {9.999999999999998, "10"},
                 {1.0, "1"},
                 {-2.5, "-2.5"},
                 {1e16, "1e16"},
                 {1.5e300, "1.5e300"},
                 {-0.0, "0"},
                 {std::nan(""), "NaN"},
                 {std::numeric_limits<double>::infinity(), "Inf"},
                 {-std::numeric_limits<double>::infinity(), "-Inf"},
                 {1.5e-300, "1.5e-300"}};
    for (auto& c : cases) {
        auto s = VQUTF8String::createEmptyUTF8String();
        s->appendDouble(c.x);
        EXPECT_EQ(std::string(s->view()), c.text) << c.x;
    }
}

// With format 1, three digits do not round the integer part of 12345, while format 2 with
// exponents allowed gives 1.23e4. Even with exponents off, 123456 still comes out as 1.23e5. A
// request for 25 digits yields the text Err instead of a number.
TEST_F(VQUTF8StringTest, AppendDoubleWithOptions) {
    struct Case {
        double x;
        int digits, format;
        bool exponent, comma;
        const char* text;
    } cases[] = {{12345, 3, 1, false, false, "12345"},
                 {123456, 3, 1, false, false, "1.23e5"},
                 {0.000012345, 3, 1, false, false, "0.0000123"},
                 {12345, 3, 2, true, false, "1.23e4"},
                 {1.0, 3, 2, true, false, "1"},
                 {1234.5, 15, 1, true, true, "1234,5"},
                 {1.0, 25, 1, true, false, "Err"}};
    for (auto& c : cases) {
        auto s = VQUTF8String::createEmptyUTF8String();
        s->appendDouble(c.x, c.digits, c.format, c.exponent, c.comma, true);
        EXPECT_EQ(std::string(s->view()), c.text) << c.x;
    }
    // Immutable strings take no numbers.
    auto imm = VQUTF8String::createWithString("a");
    imm->appendDouble(1.0);
    imm->appendInteger(5);
    EXPECT_EQ(std::string(imm->view()), "a");
}

TEST_F(VQUTF8StringTest, AppendIntegerAndGrowth) {
    auto s = VQUTF8String::createEmptyUTF8String();
    // The smallest int64_t has no positive counterpart, so writing its digits by negating it first
    // would overflow.
    s->appendInteger(std::numeric_limits<int64_t>::min());
    s->appendCharacter(' ');
    s->appendInteger(0);
    s->appendCharacter(' ');
    s->appendInteger(42);
    EXPECT_EQ(std::string(s->view()), "-9223372036854775808 0 42");
    // Many appends keep the NUL after the content.
    auto t = VQUTF8String::createEmptyUTF8String();
    for (int i = 0; i < 1000; ++i) t->appendUTF8("xy");
    EXPECT_EQ(t->length(), 2000);
    EXPECT_EQ(t->UTF8String()[2000], 0);
    // Strictly less, because the capacity must also hold the NUL that follows the content.
    EXPECT_LT(t->length(), t->capacity());
    // Appending a part of itself.
    t->appendUTF8(t->UTF8String(), 4);
    // The source pointer lay inside the string's own buffer, so growth must not release or move
    // those bytes before they are copied.
    EXPECT_EQ(t->length(), 2004);
    // A byte with the high bit set is only part of a character; it is refused with a message and
    // the length stays.
    t->appendCharacter(char(0xC3));
    EXPECT_EQ(t->length(), 2004);
    EXPECT_TRUE(lastMessageIs("Character needs to be 7 bits"));
}

// A comma, semicolon, double quote or line break causes quoting, and quotes inside are doubled.
// Tabs and outer spaces do not cause it and pass through unchanged.
TEST_F(VQUTF8StringTest, CSVFieldsAreQuotedWhenNeeded) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a,b", "\"a,b\""},
        {"a\"b", "\"a\"\"b\""},
        {"a;", "\"a;\""},
        {"a\nb", "\"a\nb\""},   // line breaks are quoted so that the row stays one row
        {"a\rb", "\"a\rb\""},
        {"a\tb", "a\tb"},
        {" a ", " a "},
        {"plain", "plain"},
    };
    for (auto& c : cases) {
        auto s = VQUTF8String::createEmptyUTF8String();
        s->appendUTF8ForCSV(c.in.data(), int64_t(c.in.size()));
        EXPECT_EQ(std::string(s->view()), c.out);
    }
    auto s = VQUTF8String::createEmptyUTF8String();
    std::string many(50, '"');
    s->appendUTF8ForCSV(many.data(), int64_t(many.size()));
    // Fifty quotes double to 100, and the enclosing pair makes 102; this is the case where the
    // output outgrows the input most.
    EXPECT_EQ(s->length(), 102);
}

// Spaces outside the quotes go together with them, but only when the quotes enclose the whole text
// properly: a missing closing quote, or a lone quote inside, leaves everything as it was, outer
// characters included. Doubled quotes inside are accepted and stay doubled.
TEST_F(VQUTF8StringTest, RemoveQuotes) {
    struct Case {
        std::string in, out;
    } cases[] = {{bytes({0x20, 0x20, 0x22, 0x61, 0x62, 0x63, 0x22, 0x20, 0x20}), "abc"},
                 {bytes({0x22, 0x22, 0x61, 0x22}), bytes({0x22, 0x22, 0x61, 0x22})},
                 {bytes({0x22, 0x61, 0x62}), bytes({0x22, 0x61, 0x62})},
                 {"\"a\"\"b\"", "a\"\"b"}};
    for (auto& c : cases) {
        auto s = VQUTF8String::createEmptyUTF8String();
        s->appendUTF8(c.in.data(), int64_t(c.in.size()));
        s->removeQuotes();
        EXPECT_EQ(std::string(s->view()), c.out);
    }
    auto imm = VQUTF8String::createWithString("\"abc\"");
    imm->removeQuotes();
    EXPECT_EQ(std::string(imm->view()), "\"abc\"");
    auto q = VQUTF8String::createWithString("a\"\"b\"\"\"\"c");
    // Each pair becomes one quote, so four in a row leave two. Unlike removeQuotes, this does
    // change a string made by createWithString.
    q->replaceDoubleQuoteWithSingleQuote();
    EXPECT_EQ(std::string(q->view()), "a\"b\"\"c");
}

TEST_F(VQUTF8StringTest, ConstructionAndOwnership) {
    auto imm = VQUTF8String::createWithString("abc");
    // Appending nothing returns the same object rather than a copy, so the caller then shares it.
    EXPECT_EQ(imm->utf8StringByAppendingString("").get(), imm.get());
    EXPECT_EQ(std::string(imm->utf8StringByAppendingString("de")->view()), "abcde");

    // The buffer comes from malloc and is not freed here, since the string takes it over. The size
    // passed counts the NUL: 3 bytes give length 2.
    char* buf = static_cast<char*>(std::malloc(3));
    std::memcpy(buf, "ab", 3);
    auto owned = VQUTF8String::createTakingOwnershipOf(buf, 3);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->length(), 2);
    // The last byte is not NUL, so the call is refused. The array lives on the stack, so a refusal
    // must not free it.
    char bad[2] = {'a', 'b'};
    EXPECT_EQ(VQUTF8String::createTakingOwnershipOf(bad, 2), nullptr);
    EXPECT_TRUE(lastMessageIs("Invalid input"));

    // A negative length still returns a usable, empty string; only the message tells of the error.
    auto neg = VQUTF8String::createWithBytes("abc", -1);
    EXPECT_EQ(neg->length(), 0);
    EXPECT_TRUE(lastMessageIs("Nil"));

    VQUTF8String none;
    // A default-constructed string has no buffer, so its raw pointer is null, while asString gives
    // an empty std::string.
    EXPECT_EQ(none.UTF8String(), nullptr);
    EXPECT_EQ(none.asString(), "");
    // asString reads strictly: what the lenient repair keeps but no converter
    // accepts (an encoded surrogate, an overlong three-byte form) is "<invalid>".
    EXPECT_EQ(VQUTF8String::createWithString("caf\xC3\xA9")->asString(), "caf\xC3\xA9");
    EXPECT_EQ(VQUTF8String::createWithBytes("\xED\xA0\x80", 3)->asString(), "<invalid>");
    EXPECT_EQ(VQUTF8String::createWithBytes("\xE0\x80\x80", 3)->asString(), "<invalid>");
    EXPECT_EQ(none.description(), "(empty description)");

    // The limit is 1000 characters: 1001 are summarized by their count, and exactly 1000 are still
    // shown in full.
    std::string big(1001, 'x');
    EXPECT_EQ(VQUTF8String::createWithString(big)->description(), "string with 1001 characters");
    EXPECT_EQ(VQUTF8String::createWithString(big.substr(1))->description(), big.substr(1));

    auto r = VQUTF8String::createEmptyUTF8String();
    r->appendUTF8("abc");
    r->resetLength(10);
    EXPECT_TRUE(lastMessageIs("Invalid length"));
    EXPECT_EQ(r->length(), 3);
    imm->prepareForCapacity(100);
    EXPECT_TRUE(lastMessageIs("Not mutable"));
}

TEST_F(VQUTF8StringTest, Searching) {
    // Positions used below: comma 2, space 3, c 4, tab 5, d 6, quotes 7, 8 and 10, f 11; the
    // length is 12.
    auto s = VQUTF8String::createWithString("ab, c\td\"\"e\"f");
    // Empty text is never located, yet it counts as a prefix.
    EXPECT_EQ(s->locationOfUTF8String(""), VQUTF8String::kNotFound);
    EXPECT_TRUE(s->hasPrefixUTF8(""));
    EXPECT_TRUE(s->hasPrefixUTF8("ab,"));
    EXPECT_FALSE(s->hasPrefixUTF8("abc"));
    EXPECT_EQ(s->locationOfComma(), 2);
    EXPECT_EQ(s->locationOfSpace(), 3);
    EXPECT_EQ(s->locationOfCommaOrTab(), 2);
    EXPECT_EQ(s->locationOfUTF8String("c"), 4);
    EXPECT_EQ(s->locationOfUTF8String("ab", 1), VQUTF8String::kNotFound);
    // The start index is included in the search, and a start equal to the length finds nothing.
    EXPECT_EQ(s->locationOfUTF8String("f", 11), 11);
    EXPECT_EQ(s->locationOfUTF8String("f", 12), VQUTF8String::kNotFound);
    EXPECT_EQ(s->locationOfClosingQuote(6), 10);  // the doubled pair at 7, 8 is skipped
    auto endQuote = VQUTF8String::createWithString("a\"");
    EXPECT_EQ(endQuote->locationOfClosingQuote(0), 2);
    EXPECT_EQ(s->skipOverWhitespace(3), 4);
    EXPECT_EQ(s->characterAtIndex(100), 0);
    // A start at the end, or a range running past it (10 + 5 > 12), is not clipped: the result is
    // a string object whose pointer is null.
    EXPECT_EQ(s->utf8SubstringFromIndex(12)->UTF8String(), nullptr);
    EXPECT_EQ(s->utf8SubstringWithRange(10, 5)->UTF8String(), nullptr);
    EXPECT_EQ(std::string(s->utf8SubstringWithRange(4, 1)->view()), "c");
    auto r = VQUTF8String::createEmptyUTF8String();
    r->appendUTF8("a,b,");
    r->replaceCharacterWithString(',', "--");
    EXPECT_EQ(std::string(r->view()), "a--b--");
    // Strips the whole run at the end, both dashes, and leaves the pair in the middle.
    r->removeCharacterFromEnd('-');
    EXPECT_EQ(std::string(r->view()), "a--b");
}

}  // namespace

}  // namespace vqutf8_string_test_file
