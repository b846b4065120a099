// HTML as other programs copy it: the styles a note keeps read from tags and
// style attributes, lines from breaks and blocks, white space collapsed,
// references decoded, scripts, style sheets and comments left out; what the
// note writes reads back to the same text and runs; damaged input gives a
// text, never a crash; and the pasteboard's richest styled form is the one read.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/TextViewer/VQHTMLText.h"
#include "app/Foundation/Utilities/TextViewer/VQStyledTextPasteboard.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/TextView.h"

namespace platform {
// Declared in the namespace of TextRun, where GoogleTest finds it by argument-dependent lookup, so
// a failed comparison prints runs through it rather than as raw bytes.
void PrintTo(const TextRun& run, std::ostream* out);
}  // namespace platform

namespace {

using platform::Pasteboard;
using platform::TextRun;
using platform::TextStyle;
using Runs = platform::StyledText::Runs;

// One input with the text and runs expected from it. A run is a length and a style, and the
// lengths add up to the text's length in characters, not bytes: é and € count as one each.
struct Read {
    const char* what;
    std::string html;
    std::string text;
    Runs runs;
};

// Neighbouring pieces of equal style come back as one run: b followed by strong gives a single
// bold run of 2. A line break made by a block does not take the style of the heading before it, so
// "Title" is a run of 5 and the break with "body" another 5.
TEST(HTMLStyles, TagsAndStyleAttributesGiveTheNotesStyles) {
    // Sizes are in points. A pixel is three quarters of a point, so 16px gives 12. Relative sizes
    // go by the enclosing element, not the sibling before: inside those 12 points 1.5em gives 18
    // and 50% gives 6. A font size of 5 gives 18. Of a list of families the first is taken,
    // without its quotes. A named reference without its semicolon, like the last &amp, stays as
    // written.
    const std::vector<Read> cases = {
        {"plain text", "Hello", "Hello", {{5, {}}}},
        {"b, strong, i, em and u", "<b>B</b><strong>S</strong><i>I</i><em>E</em><u>U</u>", "BSIEU",
         {{2, {.bold = true}}, {2, {.italic = true}}, {1, {.underline = true}}}},
        {"nested styles add up, closing one leaves the others", "<b>a<i>b<u>c</u>d</i>e</b>", "abcde",
         {{1, {.bold = true}}, {1, {.bold = true, .italic = true}}, {1, {true, true, true}},
          {1, {.bold = true, .italic = true}}, {1, {.bold = true}}}},
        {"upper-case tags and attributes", "<B>x</B><FONT COLOR=\"#FF0000\">y</FONT>", "xy",
         {{1, {.bold = true}}, {1, {.color = 0xFF0000}}}},
        {"font face, size and colour", "<font face=\"Courier New, monospace\" size=\"5\" color=\"navy\">f</font>", "f",
         {{1, {.size = 18, .family = "Courier New", .color = 0x000080}}}},
        {"span style: weight, style, decoration, size in points, family, colour",
         "<span style=\"font-weight: 700; font-style: italic; text-decoration: underline; font-size: 14pt; "
         "font-family: 'DejaVu Serif', serif; color: rgb(0, 128, 255)\">s</span>",
         "s", {{1, {true, true, true, 14, "DejaVu Serif", 0x0080FF}}}},
        {"pixels, em and per cent against the size around",
         "<span style=\"font-size:16px\">a<span style=\"font-size:1.5em\">b</span><span style=\"font-size:50%\">c</span></span>",
         "abc", {{1, {.size = 12}}, {1, {.size = 18}}, {1, {.size = 6}}}},
        {"a style attribute takes back what a tag set", "<b>a<span style=\"font-weight:normal\">b</span></b>", "ab",
         {{1, {.bold = true}}, {1, {}}}},
        {"short and long hexadecimal colours, a named one", "<span style=\"color:#f00\">a</span><span style=\"color:#00ff00\">b</span><span style=\"color: Purple\">c</span>",
         "abc", {{1, {.color = 0xFF0000}}, {1, {.color = 0x00FF00}}, {1, {.color = 0x800080}}}},
        {"a heading is bold and large, on its own line", "<h1>Title</h1>body", "Title\nbody",
         {{5, {.bold = true, .size = 24}}, {5, {}}}},
        {"br, p and div make lines; no line before the first or after the last",
         "<p>one</p><p>two<br>three</p><div>four</div>", "one\ntwo\nthree\nfour", {{18, {}}}},
        {"white space collapsed, kept in pre", "  a \n\t b  <pre>x  y\nz</pre>", "a b\nx  y\nz", {{10, {}}}},
        {"white-space: pre-wrap keeps it too", "<div style=\"white-space: pre-wrap\">a  b</div>", "a  b", {{4, {}}}},
        {"references: named, decimal, hexadecimal; unknown ones stay",
         "&lt;a&gt; &amp; &quot;&#233;&#x20AC;&nbsp;&bogus; &amp", "<a> & \"\xC3\xA9\xE2\x82\xAC\xC2\xA0&bogus; &amp",
         {{22, {}}}},
        {"scripts, style sheets, titles and comments give no text",
         "<html><head><title>T</title><style>b{color:red}</style></head><body><script>alert('<b>x</b>')</script>"
         "<!-- a <b>comment</b> -->shown</body></html>",
         "shown", {{5, {}}}},
        {"lists take marks, table cells tabs", "<ul><li>a</li><li>b</li></ul><ol><li>c</li></ol><table><tr><td>1</td><td>2</td></tr></table>",
         "\xE2\x80\xA2 a\n\xE2\x80\xA2 b\n1. c\n1\t2", {{16, {}}}},
        {"a copy from a browser: meta and computed styles",
         "<meta charset='utf-8'><span style=\"color: rgb(0, 0, 0); font-family: Arial; font-size: 16px; font-weight: 400;\">Plain "
         "</span><b style=\"color: rgb(0, 0, 0); font-family: Arial; font-size: 16px;\">bold</b>",
         "Plain bold", {{6, {.size = 12, .family = "Arial", .color = 0}}, {4, {true, false, false, 12, "Arial", 0}}}},
    };
    for (const Read& c : cases) {
        const VQRTFText::Styled read = VQHTMLText::styledText(c.html);
        EXPECT_EQ(read.text, c.text) << c.what;
        EXPECT_EQ(read.runs, c.runs) << c.what;
        // None of these inputs holds a picture, so a flag set here would be a false report.
        EXPECT_FALSE(read.leftOutPictures) << c.what;
    }
}

TEST(HTMLStyles, EncodingsAndPictures) {
    // UTF-16 with its mark, as some programs put HTML on the clipboard.
    const std::string utf16("\xFF\xFE<\0b\0>\0\xE9\0<\0/\0b\0>\0", 18);
    EXPECT_EQ(VQHTMLText::styledText(utf16).text, "\xC3\xA9");
    EXPECT_EQ(VQHTMLText::styledText(utf16).runs, (Runs{{1, {.bold = true}}}));
    // And without it, as others do.
    EXPECT_EQ(VQHTMLText::styledText(utf16.substr(2)).runs, (Runs{{1, {.bold = true}}}));
    // Bytes that are not UTF-8 are Latin-1.
    EXPECT_EQ(VQHTMLText::styledText("caf\xE9").text, "caf\xC3\xA9");
    // A picture leaves no character behind, so its neighbours join; the flag is how a caller
    // learns that something was dropped.
    const VQRTFText::Styled pictured = VQHTMLText::styledText("a<img src=\"x.png\">b");
    EXPECT_EQ(pictured.text, "ab");
    EXPECT_TRUE(pictured.leftOutPictures);
}

TEST(HTMLStyles, WrittenTextsReadBackWithTheirStyles) {
    // Each text is hard to keep through HTML in its own way. The two spaces in "big  small" are
    // split between two runs, so collapsing white space across tags would lose one. Black, colour
    // 0, has to stay distinct from no colour at all. The emoji counts as one character, which
    // makes the last run 2 with the space before it. An empty text has no runs, not one of length
    // 0.
    const std::vector<std::pair<std::string, Runs>> cases = {
        {"one two", {{4, {}}, {3, {.bold = true}}}},
        {"all", {{3, {true, true, true, 24, "Courier", 0x336699}}}},
        {"big  small", {{4, {.size = 18}}, {6, {.size = 9.5}}}},
        {"black\nand <escaped> & \"quoted\"", {{5, {.color = 0}}, {1, {}}, {24, {.italic = true}}}},
        {"\tindented  twice\n\nafter an empty line", {{37, {.family = "DejaVu Serif"}}}},
        {"Caf\xC3\xA9 \xF0\x9F\x98\x80", {{4, {.underline = true}}, {2, {}}}},
        {"", {}},
    };
    for (const auto& [text, runs] : cases) {
        // The markup itself is not compared, only what it reads back to, so the writer may change
        // its form as long as the reader agrees. It is printed when a case fails.
        const std::string html = VQHTMLText::htmlOf(text, runs);
        const VQRTFText::Styled back = VQHTMLText::styledText(html);
        EXPECT_EQ(back.text, text) << html;
        EXPECT_EQ(back.runs, runs) << html;
    }
}

TEST(HTMLStyles, DamagedMarkupGivesTheTextAroundIt) {
    // A < that cannot start a tag is text, while a tag cut off by the end of the input is dropped.
    // A comment or script that never ends takes everything after it. The references to 0, to a
    // surrogate and to a number beyond Unicode each give one replacement character, U+FFFD.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a < b and c<", "a < b and c<"},
        {"before<b", "before"},
        {"x<span style=\"color:", "x"},
        {"<b>unclosed bold", "unclosed bold"},
        {"</i>stray end</u>", "stray end"},
        {"<!-- never ends <b>x", ""},
        {"<script>never ends", ""},
        {"<span style=\"font-size: -4pt; color: rgb(999,-5,nan); font-weight: 9e99; font-family: ''\">s</span>", "s"},
        {"&#0;&#xD800;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"<font size=\"+99\">big</font><font size=\"x\">odd</font>", "bigodd"},
    };
    for (const auto& [html, text] : cases) {
        const VQRTFText::Styled read = VQHTMLText::styledText(html);
        EXPECT_EQ(read.text, text) << html;
        // Whatever the styles turn out to be, the runs have to cover the text exactly; a longer or
        // shorter total would put styles on the wrong characters.
        EXPECT_EQ(platform::StyledText::lengthOf(read.runs), platform::TextView::lengthOf(read.text)) << html;
    }
    // A size out of range is held within what a text takes.
    EXPECT_EQ(VQHTMLText::styledText("<font size=\"+99\">b</font>").runs, (Runs{{1, {.size = 36}}}));

    // Deep nesting and many unclosed tags stay quick.
    std::string deep;
    // This leaves 40,000 elements open, and none of the 20,000 closing tags below matches one.
    // Searching all the open elements for each would take 800 million steps, and a reader that
    // recursed for each level could run out of stack.
    for (int i = 0; i < 20000; ++i) deep += "<b><i>";
    deep += "x";
    for (int i = 0; i < 20000; ++i) deep += "</u>";
    // The clock starts once the input is built, so only the reading is timed.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VQHTMLText::styledText(deep).text, "x");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(StyledTextPasteboard, TheRichestFormThatReadsIsTaken) {
    Pasteboard pasteboard("test");
    const platform::StyledString styled{"bold plain", {{4, {.bold = true}}, {6, {}}}};
    VQStyledTextPasteboard::write(styled, pasteboard);
    // Both forms are declared, the richer one first, and no plain text is among them.
    EXPECT_EQ(pasteboard.types(), (std::vector<std::string>{Pasteboard::kRTFType, Pasteboard::kHTMLType}));
    auto read = VQStyledTextPasteboard::read(pasteboard);
    // Stops the test here if nothing was read, as the next lines use the value.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, styled.text);
    EXPECT_EQ(read->runs, styled.runs);

    // RTF before HTML, whatever the order they were declared in.
    pasteboard.declareTypes({Pasteboard::kHTMLType, "NSRTFPboardType"});
    // The two forms carry different words and styles, so the result tells which one was read. The
    // RTF is under another type name, which the reader accepts as well.
    pasteboard.setStringForType("<i>from html</i>", Pasteboard::kHTMLType);
    pasteboard.setStringForType("{\\rtf1 {\\b from rtf}}", "NSRTFPboardType");
    read = VQStyledTextPasteboard::read(pasteboard);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "from rtf");
    EXPECT_EQ(read->runs, (Runs{{8, {.bold = true}}}));

    // An RTF that is none gives way to the HTML; only plain text is no styled form.
    pasteboard.declareTypes({Pasteboard::kRTFType, Pasteboard::kHTMLType});
    // A declared type is no promise that its content can be read: the reader has to try the RTF,
    // find that it is none and go on to the next form.
    pasteboard.setStringForType("not rtf at all", Pasteboard::kRTFType);
    pasteboard.setStringForType("<i>from html</i>", Pasteboard::kHTMLType);
    read = VQStyledTextPasteboard::read(pasteboard);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "from html");
    EXPECT_EQ(read->runs, (Runs{{9, {.italic = true}}}));
    pasteboard.declareTypes({Pasteboard::kStringType});
    // Declaring the types anew drops the earlier forms, so only this string is left. Its tags are
    // not interpreted, since the type says that it is plain text.
    pasteboard.setStringForType("<b>plain</b>", Pasteboard::kStringType);
    EXPECT_FALSE(VQStyledTextPasteboard::read(pasteboard));
}

}  // namespace
