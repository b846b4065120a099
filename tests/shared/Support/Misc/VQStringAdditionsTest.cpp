/*
 * Checks text comparison in Finder order and the encoding of text for URLs and XML. Fixed examples
 * set the rules first, including input that is not valid UTF-8. Random texts then go through the
 * encoders and through Python's own functions, and the results must agree line by line. Decoding
 * is checked mainly by undoing the encoding.
 */
#include "shared/Support/Misc/VQStringAdditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "tests/shared/Support/Misc/PythonReference.h"

namespace {

TEST(VQStringAdditions, FinderCompare) {
    // Runs of digits compare by value and letters without regard to case, so 2 comes before 10,
    // and X2 equals x2.
    EXPECT_EQ(finderCompare("x2", "x10"), VQComparisonResult::ascending);
    EXPECT_EQ(finderCompare("x10", "x2"), VQComparisonResult::descending);
    EXPECT_EQ(finderCompare("X2", "x2"), VQComparisonResult::same);
    EXPECT_EQ(finderCompare("a", "A"), VQComparisonResult::same);
    EXPECT_EQ(finderCompare("File9", "File10"), VQComparisonResult::ascending);
    EXPECT_EQ(finderCompare("file", "file1"), VQComparisonResult::ascending);
    EXPECT_EQ(finderCompare("\u00C9t\u00E9", "\u00E9T\u00C9"), VQComparisonResult::same);
    // These numbers do not fit in 64 bits. The final b and a would give the opposite order if the
    // digits were cut off or taken as equal.
    EXPECT_EQ(finderCompare("a99999999999999999999999b", "a100000000000000000000000a"), VQComparisonResult::ascending);
    std::vector<std::string> names = {"File10.txt", "file2.txt", "File1.txt", "alpha", "File20", "Beta"};
    // std::sort needs a strict order, so the comparison is true for ascending only and false for
    // equal names.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return finderCompare(a, b) == VQComparisonResult::ascending; });
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "File1.txt", "file2.txt", "File10.txt", "File20"}));
}

TEST(VQStringAdditions, URLArguments) {
    // The first function encodes a single value and so escapes "&"; the second takes a whole
    // argument list and keeps "&" and "=" as separators. Both escape "+", which many servers read
    // as a space.
    EXPECT_EQ(encodeAsURLArgument("a b&c"), "a%20b%26c");
    EXPECT_EQ(encodeInsideURLArguments("a b&c"), "a%20b&c");
    EXPECT_EQ(encodeAsURLArgument("\u00E9"), "%C3%A9");
    EXPECT_EQ(encodeInsideURLArguments("\u00E9"), "%C3%A9");
    EXPECT_EQ(encodeAsURLArgument("!*'();:@&=+$,/?%#[]"), "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    EXPECT_EQ(encodeInsideURLArguments("x=1&y=a+b"), "x=1&y=a%2Bb");
    EXPECT_EQ(encodeAsURLArgument("Az09-_.~"), "Az09-_.~");
    // Invalid UTF-8 gives the word "invalid" from one function and an empty optional from the
    // other.
    EXPECT_EQ(encodeAsURLArgument("bad\xFF"), "invalid");
    EXPECT_FALSE(encodeInsideURLArguments("bad\xC3").has_value());
}

TEST(VQStringAdditions, XML) {
    EXPECT_EQ(encodeForXML("<a & 'b'>"), "&lt;a &amp; &#x27;b&#x27;&gt;");
    EXPECT_EQ(encodeForXML("say \"hi\""), "say &quot;hi&quot;");
    EXPECT_EQ(decodeForXML("&lt;a &amp; &#x27;b&#x27;&gt;"), "<a & 'b'>");
    // The decoder accepts more than the encoder writes: #39 and #x92 both give an apostrophe, #x96
    // a hyphen, and the pair #13 #10 a single line feed.
    EXPECT_EQ(decodeForXML("&quot;&#39;&#x92;&#x96;&#13;&#10;"), "\"''-\n");
    // One pass: the "&" that "&amp;" gives never starts another entity.
    EXPECT_EQ(decodeForXML("&amp;lt;"), "&lt;");
    EXPECT_EQ(decodeForXML("&amp;amp;"), "&amp;");
    EXPECT_EQ(decodeForXML("a & b &unknown; &"), "a & b &unknown; &");
    for (const char* text : {"&lt;", "&amp;lt;", "a<>&\"'b", "&#13;&#10;", "plain"})
        EXPECT_EQ(decodeForXML(encodeForXML(text)), text) << text;
}

// Random texts against Python's urllib.parse.quote and html.escape.
TEST(VQStringAdditions, AgreesWithPython) {
    // The pool has no line feed or carriage return, because texts travel to Python one per line.
    // Characters of several bytes are whole entries, so each text is valid UTF-8.
    const std::vector<std::string> pool = {"a", "Z", "0", " ", "&", "=", "+", "%", "/", "?", "#", "~", "-", "_", ".",
                                           "!", "*", "'", "(", ")", ";", ":", "@", "$", ",", "[", "]", "<", ">", "\"",
                                           "\u00E9", "\u20AC", "\U0001F600", "\t", "\\", "^", "`", "{", "|", "}"};
    // The fixed seed yields the same texts on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i) {
        std::string t;
        int n = static_cast<int>(random() % 12);
        for (int k = 0; k < n; ++k) t += pool[random() % pool.size()];
        texts.push_back(t);
    }
    std::string input;
    for (const auto& t : texts) input += t + "\n";
    // Prints three lines per text, in the order in which the loop below reads them. The slice
    // [:-1] drops the empty piece after the last line feed but keeps empty texts, which do occur
    // as n may be 0.
    const char* script = R"(
import sys, html, urllib.parse
lines = sys.stdin.buffer.read().decode("utf-8").split("\n")[:-1]
for s in lines:
    print(urllib.parse.quote(s, safe="-_.~"))
    print(urllib.parse.quote(s, safe="-_.~&="))
    print(html.escape(s, quote=True).replace("\n", "\\n"))
)";
    auto output = ambrel_test::runPython(script, input);
    ASSERT_TRUE(output) << "/usr/bin/python3 is missing: run scripts/install-deps";
    std::istringstream lines(*output);
    for (const auto& t : texts) {
        std::string quoted, inside, escaped;
        std::getline(lines, quoted);
        std::getline(lines, inside);
        std::getline(lines, escaped);
        EXPECT_EQ(encodeAsURLArgument(t), quoted) << t;
        EXPECT_EQ(encodeInsideURLArguments(t).value_or("none"), inside) << t;
        EXPECT_EQ(encodeForXML(t), escaped) << t;
        EXPECT_EQ(decodeForXML(encodeForXML(t)), t);
    }
}

}  // namespace
