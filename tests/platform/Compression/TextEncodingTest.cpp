/*
 * Checks conversion between UTF-8 and other encodings, the recognition of byte order marks and of
 * unmarked wide text, and UTF-8 validation. Files made by iconv serve as an outside reference, and
 * byte strings written out by hand cover the edge cases. The streaming tests keep the bytes the
 * Converter has not consumed and offer them again in front of the next piece. Their joined output
 * must equal the text that the whole-buffer functions work with.
 */
#include "platform/Compression/TextEncoding.h"

#include "tests/platform/Compression/ToolRunner.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

// Its own scope: the test program compiles this file together with others.
namespace text_encoding_test_file {

namespace {

using compression_test::runTool;

// Holds UTF-8 characters of one, two, three and four bytes. The emoji lies above U+FFFF, so in
// UTF-16 it becomes a surrogate pair.
const std::string kText = "x\ty\n1,5\t\xE2\x82\xAC 3\n\xC3\xA4\xC3\xB6\xC3\xBC \xF0\x9F\x98\x80\n"; // euro, umlauts, emoji

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TextEncoding, FilesMadeByIconvBecomeTheSameUTF8) {
    auto dir = ambrel_test::freshDir("textencoding");
    std::ofstream(dir / "utf8.txt", std::ios::binary) << kText;
    auto u8 = (dir / "utf8.txt").string();
    // iconv's "UTF-16" writes a byte order mark; LE/BE get one prepended by printf.
    ASSERT_TRUE(runTool("(printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE " + u8 + ") > " + (dir / "le.txt").string()));
    // The doubled backslashes leave the octal escapes for the shell's printf, which writes FE FF,
    // the big-endian mark.
    ASSERT_TRUE(runTool("(printf '\\376\\377'; iconv -f UTF-8 -t UTF-16BE " + u8 + ") > " + (dir / "be.txt").string()));
    ASSERT_TRUE(runTool("iconv -f UTF-8 -t UTF-16LE " + u8 + " > " + (dir / "le-nobom.txt").string()));

    for (const char* name : {"le.txt", "be.txt"}) {
        std::string bytes = readFile(dir / name);
        // The mark alone takes two bytes, so a longer file shows that iconv's text follows it.
        ASSERT_GT(bytes.size(), 2u) << name;
        auto viaBom = platform::TextEncoding::decodeWithByteOrderMark(bytes.data(), bytes.size());
        ASSERT_TRUE(viaBom) << name;
        EXPECT_EQ(*viaBom, kText) << name;
        // The name is given in lower case and without a byte order: the mark has to choose the
        // order and must not appear in the result.
        auto viaName = platform::TextEncoding::convertToUTF8(bytes, "utf-16");
        ASSERT_TRUE(viaName) << name;
        EXPECT_EQ(*viaName, kText) << name;
    }
    // Zero bytes are valid in UTF-8, so they do not give this text away. The euro sign does:
    // U+20AC is stored as AC 20, and AC cannot start a UTF-8 character.
    std::string le = readFile(dir / "le-nobom.txt");
    EXPECT_EQ(platform::TextEncoding::convertToUTF8(le, "UTF-16LE"), kText);
    EXPECT_EQ(platform::TextEncoding::detectByteOrderMark(le.data(), le.size()), platform::TextEncoding::ByteOrderMark::None);
    // Without a mark, bytes that are not UTF-8 are refused.
    EXPECT_FALSE(platform::TextEncoding::decodeWithByteOrderMark(le.data(), le.size()));
}

TEST(TextEncoding, ByteOrderMarks) {
    using M = platform::TextEncoding::ByteOrderMark;
    struct Case {
        std::string bytes;
        M mark;
    };
    // The lone FF is the first half of a mark, and with the empty input it checks that detection
    // does not look past the given length.
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBFx", M::UTF8}, {"\xFF\xFEx", M::UTF16LE}, {"\xFE\xFFx", M::UTF16BE},
        {"\xFF", M::None},          {"", M::None},              {"ab", M::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::TextEncoding::detectByteOrderMark(c.bytes.data(), c.bytes.size()), c.mark);
    }
    std::string withMark = "\xEF\xBB\xBFtext";
    EXPECT_EQ(platform::TextEncoding::decodeWithByteOrderMark(withMark.data(), withMark.size()), "text");
}

TEST(TextEncoding, OtherEncodingsAndFailures) {
    EXPECT_EQ(platform::TextEncoding::convertToUTF8("\x8A\x9F", "MACINTOSH"), "\xC3\xA4\xC3\xBC");
    EXPECT_EQ(platform::TextEncoding::convertToUTF8("caf\xE9", "ISO-8859-1"), "caf\xC3\xA9");
    EXPECT_EQ(platform::TextEncoding::convertFromUTF8("caf\xC3\xA9", "ISO-8859-1"), "caf\xE9");
    EXPECT_FALSE(platform::TextEncoding::convertFromUTF8("\xE2\x82\xAC", "ISO-8859-1")); // no euro sign there
    EXPECT_FALSE(platform::TextEncoding::convertToUTF8("abc", "NO-SUCH-ENCODING"));
    // The literal is split because \xFE followed directly by "a" would be read as one longer hex
    // escape. The length of 5 is given because of the zero byte inside: two bytes of mark, two for
    // "a" and only one for "b".
    EXPECT_FALSE(platform::TextEncoding::convertToUTF8(std::string("\xFF\xFE" "a\0b", 5), "UTF-16")); // cut character
    EXPECT_FALSE(platform::TextEncoding::convertToUTF8(std::string("\x00\xD8\x00\x00", 4), "UTF-16LE")); // lone surrogate
    // An empty result differs from a failure: the comparison holds only if a value was returned.
    EXPECT_EQ(platform::TextEncoding::convertToUTF8("", "UTF-16LE"), "");
}

TEST(TextEncoding, UTF8Validation) {
    // In the last group the special bytes sit around multiples of eight. FF stands at index 8,
    // just after a full run; ED A0 80 starts at index 15 and crosses into the next run; and C3 A4
    // lies at 7 and 8, where a valid character must not be refused for being split.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain ascii", true},
        {"\xC3\xA4", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {"\xC0\x80", false},             // overlong NUL
        {"\xE0\x80\xAF", false},         // overlong slash
        {"\xED\xA0\x80", false},         // surrogate
        {"\xF4\x90\x80\x80", false},     // past U+10FFFF
        {"\xE2\x82", false},             // cut short
        {"\x80", false},                 // stray continuation
        {"\xFF", false},
        // Around the runs of plain ASCII read eight bytes at a time.
        {"abcdefgh\xFF", false},
        {"abcdefghijklmno\xED\xA0\x80xyz", false},
        {"abcdefg\xC3\xA4" "bcdefghij", true},
        {"abcdefgh\xE2\x82", false},
        {"abcdefghijklmnop\xE2\x82\xAC", true},
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(platform::TextEncoding::isValidUTF8(bytes), valid) << bytes.size();
    }
}

TEST(TextEncoding, ConverterKeepsCharactersSplitAcrossCalls) {
    platform::TextEncoding::Converter conv("UTF-16LE");
    ASSERT_TRUE(conv.valid());
    std::string input = *platform::TextEncoding::convertFromUTF8(kText, "UTF-16LE");
    std::string out;
    char buffer[5];
    size_t pos = 0;
    // Holds input not yet consumed. The first three bytes are 78 00 09, a whole "x" and half a
    // tab; if the converter takes two, 09 stays in front and is completed by the next piece.
    std::string pending;
    // Feed 3 bytes at a time into a 5-byte output: every split case occurs.
    while (pos < input.size() || !pending.empty()) {
        // Once the input is used up this is 0, and appending from the end position adds nothing,
        // so the remaining passes only drain what is pending.
        size_t take = std::min<size_t>(3, input.size() - pos);
        pending.append(input, pos, take);
        pos += take;
        auto r = conv.convert(pending.data(), pending.size(), buffer, sizeof buffer);
        out.append(buffer, r.produced);
        pending.erase(0, r.consumed);
        ASSERT_NE(r.status, platform::TextEncoding::Converter::Status::InvalidInput);
        // Without this exit, a character left incomplete at the end would keep the loop running
        // for ever. The five-byte buffer has room for the longest UTF-8 character, four bytes, so
        // lack of space alone cannot stop progress.
        if (pos == input.size() && r.consumed == 0 && r.produced == 0) break;
    }
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(out, kText);

    platform::TextEncoding::Converter bad("UTF-8", "UTF-16LE");
    std::string invalid = "ab\xFF" "cd";
    char wide[32];
    auto r = bad.convert(invalid.data(), invalid.size(), wide, sizeof wide);
    EXPECT_EQ(r.status, platform::TextEncoding::Converter::Status::InvalidInput);
    // Conversion stops in front of the offending byte: "ab" counts as consumed, while FF and the
    // "cd" behind it do not.
    EXPECT_EQ(r.consumed, 2u);
    EXPECT_FALSE(platform::TextEncoding::Converter("NO-SUCH", "UTF-8").valid());
}

// Text in wide units is found by its mark, else by the zero bytes of its
// characters; UTF-8 and single-byte text (which hold no zero bytes) are not.
TEST(TextEncoding, DetectWideText) {
    const std::string text = "x,y\n1,2\n\xC3\xA4,3\n";
    auto as = [&](const char* encoding) { return *platform::TextEncoding::convertFromUTF8(text, encoding); };
    // A null encoding means that no wide text is expected. The UTF-32LE mark FF FE 00 00 begins
    // with the UTF-16LE mark FF FE, so the length of 4 checks that the longer one wins.
    struct Case {
        std::string bytes;
        const char* encoding;
        size_t mark;
    } cases[] = {
        {text, nullptr, 0},
        {"\xEF\xBB\xBF" + text, nullptr, 0},
        {*platform::TextEncoding::convertFromUTF8(text, "ISO-8859-1"), nullptr, 0},
        {"\xFF\xFE" + as("UTF-16LE"), "UTF-16LE", 2},
        {"\xFE\xFF" + as("UTF-16BE"), "UTF-16BE", 2},
        {std::string("\xFF\xFE\0\0", 4) + as("UTF-32LE"), "UTF-32LE", 4},
        {std::string("\0\0\xFE\xFF", 4) + as("UTF-32BE"), "UTF-32BE", 4},
        {as("UTF-16LE"), "UTF-16LE", 0},
        {as("UTF-16BE"), "UTF-16BE", 0},
        {as("UTF-32LE"), "UTF-32LE", 0},
        {as("UTF-32BE"), "UTF-32BE", 0},
        {as("UTF-16LE").substr(0, 3), nullptr, 0},      // one unit is too little to tell
        {std::string("a\0\0\0b\0", 6), nullptr, 0},  // a zero unit: no text
    };
    for (const auto& c : cases) {
        const auto found = platform::TextEncoding::detectWideText(c.bytes.data(), c.bytes.size());
        const char* name = c.encoding ? c.encoding : "none";
        // This comparison accepts null pointers: two nulls are equal, and a null differs from any
        // name.
        EXPECT_STREQ(found.encoding, c.encoding) << name;
        EXPECT_EQ(found.markLength, c.mark) << name;
    }
}

// Unmarked "UTF-16" reads the same through the Converter as through
// convertToUTF8 (big-endian), however the stream is cut.
TEST(TextEncoding, ConverterReadsUTF16LikeConvertToUTF8) {
    std::string le = *platform::TextEncoding::convertFromUTF8(kText, "UTF-16LE");
    std::string be = *platform::TextEncoding::convertFromUTF8(kText, "UTF-16BE");
    // One converter, reset between streams: a mark read before is forgotten.
    const std::vector<std::string> inputs = {be, "\xFF\xFE" + le, be, "\xFE\xFF" + be};
    platform::TextEncoding::Converter conv("utf-16");
    ASSERT_TRUE(conv.valid());
    for (const std::string& input : inputs) {
        ASSERT_EQ(platform::TextEncoding::convertToUTF8(input, "UTF-16"), kText);
        // Steps of one byte split the mark and every unit, steps of three split every other unit,
        // and the last size passes the stream whole.
        for (size_t step : {size_t(1), size_t(3), input.size()}) {
            conv.reset();
            std::string out, pending;
            // The whole text is 26 bytes in UTF-8, so the output never fills up and the loop needs
            // no draining pass after the last piece.
            char buffer[64];
            for (size_t pos = 0; pos < input.size(); pos += step) {
                pending.append(input, pos, step);
                auto r = conv.convert(pending.data(), pending.size(), buffer, sizeof buffer);
                ASSERT_NE(r.status, platform::TextEncoding::Converter::Status::InvalidInput);
                out.append(buffer, r.produced);
                pending.erase(0, r.consumed);
            }
            EXPECT_TRUE(pending.empty());
            EXPECT_EQ(out, kText) << "step " << step << ", starting " << int(uint8_t(input[0]));
        }
    }
}

} // namespace

}  // namespace text_encoding_test_file
