// Cells kept as numbers with their count of decimals must come back as the
// very texts they were read from, and as the numbers the general reader
// makes of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRFixedDecimals.h"

namespace {

std::string rewritten(const std::string& text, bool* rewritable = nullptr, double* number = nullptr) {
    double v = 0;
    const KRPlainDecimal d = KRReadPlainDecimal(text.data(), text.size(), v);
    if (rewritable) *rewritable = d.rewritable;
    if (number) *number = v;
    if (!d.read) return "<not read>";
    return KRFixedDecimalText(v, d.decimals);
}

// k / 10^d written out by hand.
std::string byHand(int64_t k, int d) {
    std::string digits = std::to_string(k < 0 ? -k : k);
    if (int(digits.size()) < d + 1) digits.insert(0, size_t(d + 1) - digits.size(), '0');
    if (d > 0) digits.insert(digits.size() - size_t(d), ".");
    return (k < 0 ? "-" : "") + digits;
}

}  // namespace

TEST(FixedDecimals, WhichCellsAreReadAndWhichComeBackAsTheyWere) {
    struct Case {
        const char* text;
        bool read, rewritable;
    };
    const std::vector<Case> cases = {
        {"0", true, true},          {"7", true, true},
        {"-7", true, true},         {"0.000", true, true},
        {"-0.0", true, true},       {"-0", true, true},
        {"12.50", true, true},      {"-0.003", true, true},
        {"100", true, true},        {"123456789012345", true, true},
        {"0.12345678901234", true, true}, {"99999.9999999999", true, true},
        {"00.5", true, false},      {"05", true, false},
        {"-007.25", true, false},   {"1234567890123456", false, false},
        {"1.", false, false},       {".5", false, false},
        {"-", false, false},        {"", false, false},
        {"1e5", false, false},      {"+1", false, false},
        {" 1", false, false},       {"1,5", false, false},
        {"1.2.3", false, false},    {"-.5", false, false},
        {"-0.12345678901234", true, true}, {"-0.123456789012345", false, false},
        {"-05", true, false},       {"1.5x", false, false},
    };
    for (const auto& c : cases) {
        bool rewritable = false;
        double number = 0;
        const std::string back = rewritten(c.text, &rewritable, &number);
        EXPECT_EQ(back != "<not read>", c.read) << c.text;
        EXPECT_EQ(rewritable, c.rewritable) << c.text;
        EXPECT_EQ(KRIsFixedDecimalText(c.text, std::strlen(c.text)), c.rewritable) << c.text;
        // Inside a buffer, before bytes that would make another text a number.
        for (const char* after : {"", "0", ".5", "-1", "1234567890123456"}) {
            const std::string buffer = std::string(c.text) + after + std::string(16, '7');
            EXPECT_EQ(KRIsFixedDecimalTextInBuffer(buffer.data(), std::strlen(c.text)), c.rewritable)
                << c.text << " before " << after;
        }
        if (c.rewritable) {
            EXPECT_EQ(back, c.text);
        }
        if (!c.read) continue;
        double general = 0;
        ASSERT_TRUE(KRReadWholeNumber(std::string_view(c.text), general)) << c.text;
        EXPECT_EQ(std::memcmp(&number, &general, sizeof number), 0) << c.text;  // to the bit, sign of zero too
    }
}

TEST(FixedDecimals, EveryLengthAndPlaceOfThePointComesBackExactly) {
    // Digits at the edge of what a double holds exactly are where rounding
    // on the way back would show.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 300000; ++i) {
        const int digits = 1 + int(random() % 15);
        const int decimals = int(random() % digits);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == digits - decimals && decimals > 0) text += '.';
            char c = char('0' + random() % 10);
            if (d == 0 && digits - decimals > 1 && c == '0') c = '9';  // no leading zero
            text += c;
        }
        bool rewritable = false;
        double number = 0;
        ASSERT_EQ(rewritten(text, &rewritable, &number), text);
        ASSERT_TRUE(rewritable) << text;
        ASSERT_TRUE(KRIsFixedDecimalText(text.data(), text.size())) << text;
        ASSERT_TRUE(KRIsFixedDecimalTextInBuffer((text + std::string(16, '.')).data(), text.size())) << text;
        double general = 0;
        ASSERT_TRUE(KRReadWholeNumber(std::string_view(text), general));
        ASSERT_EQ(number, general) << text;
    }
}

TEST(FixedDecimals, TheLookInsideABufferAgreesWithTheLoopOnRandomTexts) {
    // Texts of the characters that decide the shape, of every length around
    // the 16 bytes looked at, followed by more of them.
    static const char alphabet[] = "0123456789-.x 0123456789";
    std::mt19937 random(20261231);
    for (int i = 0; i < 200000; ++i) {
        std::string buffer;
        const size_t length = random() % 19;
        for (size_t k = 0; k < length + 16; ++k) buffer += alphabet[random() % (sizeof alphabet - 1)];
        ASSERT_EQ(KRIsFixedDecimalTextInBuffer(buffer.data(), length), KRIsFixedDecimalText(buffer.data(), length))
            << buffer.substr(0, length);
    }
}

TEST(FixedDecimals, TheWordsReadInsideABufferGiveTheLoopsNumbersToTheBit) {
    // Plain decimals of every length and place of the point, and texts that
    // are almost such, followed by digits and points that must not count.
    static const char alphabet[] = "0123456789-.x0123456789";
    std::mt19937 random(20261232);
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        const size_t length = random() % 18;
        if (i % 2) {
            const int digits = 1 + int(random() % 15), decimals = int(random() % digits);
            if (random() % 2) text += '-';
            for (int d = 0; d < digits; ++d) {
                if (d == digits - decimals && decimals > 0) text += '.';
                text += char('0' + random() % 10);
            }
        } else {
            for (size_t k = 0; k < length; ++k) text += alphabet[random() % (sizeof alphabet - 1)];
        }
        std::string buffer = text;
        for (int k = 0; k < 24; ++k) buffer += "9.-"[random() % 3];
        double expected = -1, got = -1;
        const int code = KRReadPlainDecimalCode(text.data(), text.size(), expected);
        ASSERT_EQ(KRReadPlainDecimalCodeInBuffer(buffer.data(), text.size(), got), code) << text;
        if (code != kKRPlainDecimalNotRead) {
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
        }
    }
}

TEST(FixedDecimals, DigitsAroundThePointInOneWordAreTheGeneralReadersNumbers) {
    // Eight digits or fewer around a point are read from one word; nine or
    // more, and whole numbers, by the words of each side. Next to that edge,
    // with leading zeros, halfway cases and the bytes after the text all
    // digits, the number is the general reader's to the bit and the code the loop's.
    struct Case {
        const char* text;
        int code;
    };
    const Case cases[] = {
        {"0.5", 1},          {"9.9999999", 7},   {"9999999.9", 1},     {"-1234567.8", 1}, {"1234567.89", 2},
        {"12345678.9", 1},   {"0.0000001", 7},   {"0000000.1", -3},    {"00.0001", -6},   {"-0.1234567", 7},
        {"4503599.6", 1},    {"0.1", 1},         {"0.3", 1},           {"2.2250738", 7},  {"12345678", 0},
        {"1.000000000001", 12}, {"9007199.25474099", 8}, {"9007199.254740993", kKRPlainDecimalNotRead}, {"12.3.4", kKRPlainDecimalNotRead}, {"-98.376380", 6}, {"104.40530", 5},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const std::string buffer = text + std::string(24, '7');
        double fast = -1, loop = -1, general = -1;
        ASSERT_EQ(KRReadPlainDecimalCodeInBuffer(buffer.data(), text.size(), fast), c.code) << text;
        ASSERT_EQ(KRReadPlainDecimalCode(text.data(), text.size(), loop), c.code) << text;
        if (c.code == kKRPlainDecimalNotRead) continue;
        ASSERT_TRUE(KRReadWholeNumber(std::string_view(text), general)) << text;
        EXPECT_EQ(std::memcmp(&fast, &general, sizeof fast), 0) << text;
        EXPECT_EQ(std::memcmp(&loop, &general, sizeof loop), 0) << text;
    }
}

TEST(FixedDecimals, TheStreamOfAColumnIsItsTextsInOrder) {
    // More cells than one piece takes, so the stream is written in pieces.
    std::vector<double> values;
    std::vector<uint8_t> codes;
    std::string expected;
    std::vector<int32_t> starts;
    std::mt19937 random(5);
    for (int i = 0; i < 300000; ++i) {
        starts.push_back(int32_t(expected.size()));
        if (random() % 7 == 0) {
            values.push_back(std::nan(""));
            codes.push_back(kKRFixedDecimalEmpty);
            expected += '\0';
            continue;
        }
        const uint8_t d = uint8_t(random() % 7);
        const int64_t k = int64_t(random() % 2000000) - 1000000;
        const std::string text = byHand(k, d);
        double v = 0;
        ASSERT_TRUE(KRReadWholeNumber(std::string_view(text), v));
        values.push_back(v);
        codes.push_back(d);
        expected += text;
        expected += '\0';
    }
    starts.push_back(int32_t(expected.size()));
    krcol::Bytes bytes;
    krcol::Offsets offsets;
    ASSERT_TRUE(KRFixedDecimalStream(values.data(), codes.data(), int64_t(values.size()), bytes, offsets));
    ASSERT_EQ(bytes->length(), int64_t(expected.size()));
    EXPECT_EQ(std::string(bytes->constCharPointer(), expected.size()), expected);
    ASSERT_EQ(offsets->length(), int64_t(starts.size()));
    EXPECT_TRUE(std::equal(starts.begin(), starts.end(), offsets->constIntPointer()));

    ASSERT_TRUE(KRFixedDecimalStream(nullptr, nullptr, 0, bytes, offsets));
    EXPECT_EQ(bytes->length(), 0);
    ASSERT_EQ(offsets->length(), 1);
    EXPECT_EQ(offsets->constIntPointer()[0], 0);
}
