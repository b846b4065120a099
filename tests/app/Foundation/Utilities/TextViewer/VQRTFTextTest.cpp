// RTF with character styles: what is written reads back to the same text and
// runs, styles written by other programs are read, and damaged input gives a
// text without hanging or crashing.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "platform/UI/TextView.h"

namespace platform {
// GoogleTest finds this overload by looking in the namespace of TextRun, so it has to stay in
// platform. A failed comparison of runs then prints each run in words, such as 3 b for three bold
// characters, followed by its size, family and colour.
void PrintTo(const TextRun& run, std::ostream* out) {
    const TextStyle& s = run.style;
    *out << run.length << (s.bold ? " b" : "") << (s.italic ? " i" : "") << (s.underline ? " u" : "") << " size " << s.size
         << " \"" << s.family << "\" colour " << s.color;
}
}  // namespace platform

namespace {

using platform::TextRun;
using platform::TextStyle;
using Runs = platform::StyledText::Runs;

// The run lengths add up to the length of the text in characters, not in bytes or UTF-16 units.
// "Café € 😀" is 14 bytes and 9 UTF-16 units, yet its runs are 4 and 4.
struct RoundTrip {
    const char* what;
    std::string text;
    Runs runs;
};

TEST(RTFStyles, WrittenTextsReadBackWithTheirStyles) {
    // The runs are compared exactly, so a case gives them in the form the reader returns, with no
    // run at all for an empty text. "everything at once" fills the style by position (bold,
    // italic, underline, size, family, colour), so a field put between these in TextStyle would
    // shift its values.
    const std::vector<RoundTrip> cases = {
        {"plain", "Text", {{4, {}}}},
        {"bold word", "one two", {{4, {}}, {3, {.bold = true}}}},
        {"italic and underline together", "ab", {{1, {.italic = true, .underline = true}}, {1, {.underline = true}}}},
        {"sizes, one of them half a point", "big small", {{4, {.size = 18}}, {5, {.size = 9.5}}}},
        {"families, one with a space", "xy z", {{1, {.family = "Courier"}}, {1, {.family = "DejaVu Serif"}}, {2, {}}}},
        {"colours, black among them", "rgb", {{1, {.color = 0xFF0000}}, {1, {.color = 0x000000}}, {1, {.color = 0x0000FF}}}},
        {"everything at once", "all", {{3, {true, true, true, 24, "Courier", 0x336699}}}},
        {"lines, tabs and RTF's own characters", "a\\b{c}\n\td", {{5, {.bold = true}}, {4, {}}}},
        {"characters beyond ASCII, one beyond 16 bits", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         {{4, {.italic = true}}, {4, {}}}},
        {"a style at the end of a line", "one\ntwo", {{3, {.bold = true}}, {4, {}}}},
        {"an empty text", "", {}},
        // What a run states is kept even where it is what the view shows unstated.
        {"sizes and a font like the default, between unstated ones", "aabbccde",
         {{2, {.size = 12}}, {2, {}}, {2, {.size = 13}}, {1, {.family = "Helvetica"}}, {1, {}}}},
        {"a size no longer stated keeps the other styles", "xyzw",
         {{1, {.bold = true, .size = 12, .color = 0xFF0000}}, {1, {.bold = true, .color = 0xFF0000}},
          {1, {.italic = true, .family = "Courier"}}, {1, {.italic = true}}}},
    };
    for (const RoundTrip& c : cases) {
        const std::string rtf = VQRTFText::rtfOf(c.text, c.runs);
        const auto back = VQRTFText::styledText(rtf);
        // Ends the whole test when the reader gives nothing, because the lines below dereference
        // the result.
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->text, c.text) << c.what << "\n" << rtf;
        EXPECT_EQ(back->runs, c.runs) << c.what << "\n" << rtf;
        EXPECT_FALSE(back->leftOutPictures) << c.what;
    }
}

// Compares the exact RTF. A style without size or family writes no \fs or \f, though the font
// table is there. \fs counts half points, so 12 points become \fs24, and \plain leads back to the
// unstated size for the next run.
TEST(RTFStyles, PlainTextStatesNoSizeOrFont) {
    EXPECT_EQ(VQRTFText::rtfOf("Text", {}), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}Text}");
    // Bold is not turned off at the end, because the closing brace of the document ends it.
    EXPECT_EQ(VQRTFText::rtfOf("one two", {{4, {}}, {3, {.bold = true}}}),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}one \\b two}");
    // A run of 12 points, the size RTF takes where none is stated, states it.
    EXPECT_EQ(VQRTFText::rtfOf("ab", {{1, {.size = 12}}, {1, {}}}),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\fs24 a\\plain b}");
}

TEST(RTFStyles, StylesOfOtherWritersAreRead) {
    struct Case {
        const char* what;
        std::string rtf;
        std::string text;
        Runs runs;
    };
    const std::vector<Case> cases = {
        {"groups end their styles",
         "{\\rtf1\\ansi\\deff0{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern Courier New;}"
         "\\f1\\fs20 a{\\b b{\\i\\plain c}}d}",
         "abcd", {{1, {.size = 10, .family = "Courier New"}}, {1, {.bold = true, .size = 10, .family = "Courier New"}},
                  {1, {}}, {1, {.size = 10, .family = "Courier New"}}}},
        {"\\b0, \\ulnone and \\plain turn styles off",
         "{\\rtf1 \\b\\ul x\\ulnone y\\b0 z\\i\\fs40 w\\plain v}",
         "xyzwv", {{1, {.bold = true, .underline = true}}, {1, {.bold = true}}, {1, {}}, {1, {.italic = true, .size = 20}}, {1, {}}}},
        {"font entries in groups with alternates and panose skipped",
         "{\\rtf1{\\fonttbl{\\f0\\froman{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt Times};}"
         "{\\f3 Courier;}}\\deff0\\f3 m\\f0 n\\f9 o}",
         "mno", {{1, {.family = "Courier"}}, {2, {}}}},
        {"an automatic colour first, entries by number",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\cf2 g\\cf1 r\\cf0 a\\cf7 x}",
         "grax", {{1, {.color = 0x008000}}, {1, {.color = 0xFF0000}}, {2, {}}}},
        {"a fallback after \\u and a code page byte",
         "{\\rtf1\\ansi\\uc1 {\\b \\u8364?} \\'e9}", "\xE2\x82\xAC \xC3\xA9", {{1, {.bold = true}}, {2, {}}}},
        {"a surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80", {{1, {}}}},
        {"the opening \\f0\\fs24 of earlier builds' notes is the view's size; a later 12 points is stated",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 Text \\fs36 big\\fs24  small}",
         "Text big small", {{5, {}}, {3, {.size = 18}}, {6, {.size = 12}}}},
        {"12 points stated without the font first is the text's own",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\fs24 a\\plain b}", "ab", {{1, {.size = 12}}, {1, {}}}},
        {"paragraphs in groups of their own, as document converters write them",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\fswiss Helvetica;}}\n{\\colortbl;\\red255\\green0\\blue0;}\n"
         "\\widowctrl\\hyphauto\n\n{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 \\outlinelevel0 \\b \\fs36 APT\\par}\n"
         "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 apt is {\\i the} tool.\\par}\n}",
         "APT\napt is the tool.\n", {{4, {.bold = true, .size = 18}}, {7, {}}, {3, {.italic = true}}, {7, {}}}},
    };
    for (const Case& c : cases) {
        const auto read = VQRTFText::styledText(c.rtf);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->text, c.text) << c.what;
        EXPECT_EQ(read->runs, c.runs) << c.what;
    }
    // The hexadecimal in both groups makes up no whole picture, so the text closes up to "ab" and
    // the flag tells that something was left out. The second picture sits in a group marked \*,
    // which is looked into here, unlike the unknown \* groups that are skipped.
    const auto picture = VQRTFText::styledText("{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\*\\shppict{\\pict 00}}}");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->text, "ab");
    EXPECT_TRUE(picture->leftOutPictures);
}

// Damaged or hostile input: the reader ends, quickly, with runs that cover
// exactly its text; none of it hangs or reads outside the bytes.
TEST(RTFStyles, DamagedInputEndsWithConsistentRuns) {
    // The order matters: the check after the loop takes the 100,000 nested groups by their index,
    // 18, so new cases belong after that one. The case with a NUL gives its length, 20, since a
    // string made from the bare literal would end at the NUL.
    const std::vector<std::string> cases = {
        "{\\rtf",
        "{\\rtf1 \\",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\'zz text",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u-",
        "{\\rtf1 \\u99999999999999999999 x",
        "{\\rtf1 \\u-99999999 x",
        "{\\rtf1 \\u55357 lone high surrogate}",
        "{\\rtf1 \\u56832 lone low surrogate}",
        "{\\rtf1 \\uc99999 \\u8364 abc}",
        "{\\rtf1 \\fs-5 small \\fs999999999 huge}",
        "{\\rtf1 \\f-3 \\cf-1 \\cf99999999 colours}",
        "{\\rtf1 {\\colortbl\\red999\\green-5\\blue; ;;;}\\cf1 a\\cf2 b}",
        "{\\rtf1 {\\fonttbl{\\f0 unterminated name",
        "{\\rtf1 {\\fonttbl \\f0 ;;;;} \\f0 x}",
        "{\\rtf1 }}}}}} closed too often {{",
        "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + " after}",
        "{\\rtf1 " + std::string(50000, '{') + "\\b never closed",
        "{\\rtf1 \\" + std::string(1000, 'a') + "123456789012345678901234567890 long word}",
        std::string("{\\rtf1 nul \0 inside}", 20),
        "{\\rtf1 \xFF\xFE\xC3 bad UTF-8 \xE2\x82}",
        "{\\rtf1 {\\*\\unknown {\\b nested} skipped} {\\unknowndest kept} \\*}",
    };
    for (const std::string& rtf : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto read = VQRTFText::styledText(rtf);
        // The deepest case opens and closes 100,000 groups, so work that grows with the depth at
        // each brace shows up here. The message is cut to 60 characters because such a case is
        // over 200,000 long.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << rtf.substr(0, 60);
        // Damage is no reason to give nothing: even input that breaks off right after "{\rtf" must
        // return a text.
        ASSERT_TRUE(read) << rtf.substr(0, 60);
        // Both lengths must count in the same unit, or runs would point past the end of the text
        // or leave its tail without a style.
        EXPECT_EQ(platform::StyledText::lengthOf(read->runs), platform::TextView::lengthOf(read->text)) << rtf.substr(0, 60);
        // What is read can be written and read again to the same text.
        const auto again = VQRTFText::styledText(VQRTFText::rtfOf(read->text, read->runs));
        ASSERT_TRUE(again);
        // Holds the reader to values the writer can state. Whatever it makes of \fs999999999 or
        // \cf-1 has to come back unchanged after one more writing and reading.
        EXPECT_EQ(again->runs, read->runs) << rtf.substr(0, 60);
    }
    // The space after \rtf1 ends the control word and is no text, while the one after the last
    // inner brace is, which gives "deep after". A reader that gave nothing would show as an empty
    // string.
    const auto deep = VQRTFText::plainText(cases[18]);
    EXPECT_EQ(deep.value_or(""), "deep after");
}

}  // namespace
