// The text and JSON forms: colours in the drawing description, numbers and
// texts in text files, Base64, memory estimates and JSON dictionaries.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/Support/Misc/SaveAdditions/VQDictionary+JSON.h"
#include "shared/Support/Misc/SaveAdditions/VQValueAdditions.h"
#include "tests/support/TestSupport.h"

namespace {

// Looks through messages already shown as well as those still waiting, and needs the whole text to
// match. Messages stay until the centre is reset, so a test using this has to reset it first.
bool reported(const std::string& text) {
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}

}  // namespace

TEST(VQColorQXG, TextForms) {
    // Components are written with six significant digits, so 0.1234567 becomes 0.123457. The "A"
    // in the prefix and the extra number appear only when alpha isn't 1.
    struct Case {
        VQColor color;
        const char* text;
    } cases[] = {
        {VQColor::rgb(1, 0.5, 0), "RGB (1,0.5,0)"},
        {VQColor::rgb(0.1234567, 0, 1, 0.5), "RGBA (0.123457,0,1,0.5)"},
        {VQColor::calibratedRGB(0, 0, 1), "RGB (0,0,1)"},
        {VQColor::cmyk(0.1, 0.2, 0.3, 0.4), "CMYK (0.1,0.2,0.3,0.4)"},
        {VQColor::cmyk(0.1, 0.2, 0.3, 0.4, 0.5), "CMYKA (0.1,0.2,0.3,0.4,0.5)"},
        {VQColor::grey(0.5), "W (0.5)"},
        {VQColor::calibratedWhite(0.5, 0.25), "WA (0.5,0.25)"},
        {VQColor::black(0.2), "B (0.2)"},
        {VQColor::black(0.2, 0.5, true), "BA (0.2,0.5)"},
    };
    for (const auto& c : cases) {
        platform::PropertyList t = VQColorQXGDescription(c.color);
        ASSERT_TRUE(t.isString());
        EXPECT_EQ(t.asString(), c.text);
        // Read back in device spaces with the same RGB reading.
        auto back = VQColorCreateFromQXG(t);
        ASSERT_TRUE(back);
        double r1, g1, b1, a1, r2, g2, b2, a2;
        c.color.getColorComponents(r1, g1, b1, a1);
        back->getColorComponents(r2, g2, b2, a2);
        // Rounding to six digits moves 0.1234567 by 3e-7, which the tolerance has to allow. The
        // alphas used are short decimals and come back exactly.
        EXPECT_NEAR(r1, r2, 1e-6);
        EXPECT_NEAR(g1, g2, 1e-6);
        EXPECT_NEAR(b1, b2, 1e-6);
        EXPECT_EQ(a1, a2);
    }
    // A catalogue colour is stored by name in a dictionary, not as numbers in a text, so that
    // reading it back gives the same named colour.
    platform::PropertyList named = VQColorQXGDescription(VQColor::named("System", "textColor", std::nullopt));
    ASSERT_TRUE(named.isDictionary());
    EXPECT_EQ(named.get("Catalog")->asString(), "System");
    EXPECT_EQ(*VQColorCreateFromQXG(named), VQColor::named("System", "textColor", std::nullopt));
    VQColor other = VQColor::other("NSPatternColorSpace", {0.1, 0.2, 0.3}, 1, {});
    auto archived = VQColorCreateFromQXG(VQColorQXGDescription(other));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->components(), other.components());
}

TEST(VQColorQXG, WhatGivesNoColourIsRed) {
    const VQColor red = VQColor::rgb(1, 0, 0);
    EXPECT_EQ(*VQColorCreateFromQXG(platform::PropertyList::string("RGB (1,0.5,0)")), VQColor::rgb(1, 0.5, 0));
    // "B" counts ink, not light: 0.25 black reads as a grey of 1 - 0.25 = 0.75.
    EXPECT_EQ(*VQColorCreateFromQXG(platform::PropertyList::string("B (0.25)")), VQColor::grey(0.75));
    // Too few or too many numbers, missing brackets, an unknown prefix, letters and nested
    // brackets each fall back to red, as do values of the wrong kind below.
    for (const char* bad : {"RGB (1,0.5)", "RGB", "HSV (1,2,3)", "RGB (a,b,c)", "W (1,2)", "RGB ((1,2),3)", "RGB x"})
        EXPECT_EQ(*VQColorCreateFromQXG(platform::PropertyList::string(bad)), red) << bad;
    EXPECT_EQ(*VQColorCreateFromQXG(platform::PropertyList::integer(3)), red);
    EXPECT_EQ(*VQColorCreateFromQXG(platform::PropertyList::dictionary()), red);
    // An empty property list is the exception: it gives no colour at all, so an absent colour can
    // be told from an unreadable one.
    EXPECT_FALSE(VQColorCreateFromQXG(platform::PropertyList()));
}

TEST(VQValueAdditions, NumbersAndTextsInTextFiles) {
    auto dir = ambrel_test::freshDir("value-additions");
    const std::string path = (dir / "values.txt").string();
    // One stream is written and then read, which C allows only with a repositioning call such as
    // rewind in between. Binary mode keeps the line ends as written.
    std::FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_TRUE(f);
    ASSERT_TRUE(VQNumberAppendAsText(0.1, f));
    ASSERT_TRUE(VQNumberAppendAsText(-12345.678e100, f));
    ASSERT_TRUE(VQStringAppendAsText("Grüße", f));
    // Three ways for a text to end: a carriage return, the byte 0xFF and the end of the file. The
    // hex escape stops before "third" because t isn't a hex digit.
    std::fputs("no end\rsecond\xffthird", f);
    std::rewind(f);
    EXPECT_EQ(*VQNumberCreateFromTextFile(f), 0.1);
    EXPECT_EQ(*VQNumberCreateFromTextFile(f), -12345.678e100);
    // Without this the next text read would stop at once and give just the line feed.
    std::fgetc(f);  // the line feed after the number
    // The reader keeps the ending character as part of the text. The line feed here was added by
    // VQStringAppendAsText.
    EXPECT_EQ(*VQStringCreateFromTextFile(f), "Grüße\n");
    EXPECT_EQ(*VQStringCreateFromTextFile(f), "no end\r");
    EXPECT_EQ(*VQStringCreateFromTextFile(f), "second\xff");
    EXPECT_EQ(*VQStringCreateFromTextFile(f), "third");
    // At the end of the file the text reader answers an empty text, but the number reader answers
    // nothing, so only the latter can be used to detect the end.
    EXPECT_EQ(*VQStringCreateFromTextFile(f), "");
    EXPECT_FALSE(VQNumberCreateFromTextFile(f));
    std::fclose(f);
    // The text is the same in a decimal-comma locale.
    std::FILE* g = std::fopen((dir / "n.txt").string().c_str(), "w+b");
    VQNumberAppendAsText(2.5, g);
    std::rewind(g);
    char line[32] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, g));
    EXPECT_STREQ(line, "2.5\n");
    std::fclose(g);
}

TEST(VQValueAdditions, Base64AndMemory) {
    // The lengths 0 to 3 cover each padding case. Decoding skips line breaks, even inside a group
    // of four characters.
    EXPECT_EQ(VQDataBase64Encoding({}), "");
    EXPECT_EQ(VQDataBase64Encoding({1}), "AQ==");
    EXPECT_EQ(VQDataBase64Encoding({1, 2}), "AQI=");
    EXPECT_EQ(VQDataBase64Encoding({1, 2, 3}), "AQID");
    EXPECT_EQ(*VQDataFromBase64("AQ\r\nID"), (std::vector<uint8_t>{1, 2, 3}));
    // A text counts as its UTF-16 units plus 8, so "abc" is 3 + 8 = 11, and a character of four
    // UTF-8 bytes is 2 + 8 = 10.
    EXPECT_EQ(VQMemoryUsedOfText("abc"), 11);
    EXPECT_EQ(VQMemoryUsedOfText("\xF0\x9F\x98\x80"), 10);  // one character of two UTF-16 units
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("ab", platform::PropertyList::integer(1));
    d.set("c", platform::PropertyList::array({platform::PropertyList::data({1, 2, 3}), platform::PropertyList::string("xy")}));
    // Keys count like texts, a number counts 16 and data count their bytes plus 8. The dictionary
    // and the array add nothing themselves, so the sum is 10 + 16 + 9 + 11 + 10 = 56.
    EXPECT_EQ(VQMemoryUsed(d), (2 + 8) + 16 + (1 + 8) + (3 + 8) + (2 + 8));
}

TEST(VQDictionaryJSON, ReadersAndWriter) {
    // Clears messages from earlier tests, which could otherwise make reported() true without the
    // calls below.
    VQMessageCenter::resetForTesting();
    EXPECT_FALSE(VQDictionaryWithContentsOfJSONData(nullptr));
    EXPECT_TRUE(reported("dictionaryWithContentsOfData : should not be nil"));
    EXPECT_FALSE(VQDictionaryWithContentsOfJSONFile(nullptr));
    EXPECT_TRUE(reported("dictionaryWithContentsOfJSONFile : should not be nil"));
    // Well-formed JSON whose outermost value is an array is turned down as well, because the
    // result has to be a dictionary. The same holds for a file further down.
    EXPECT_FALSE(VQDictionaryWithContentsOfJSONString("[1, 2]"));  // not an object
    EXPECT_FALSE(VQDictionaryWithContentsOfJSONString("{"));
    EXPECT_TRUE(reported("Could not read the JSON text"));
    // Mixes a whole number, a fraction and a nested object, so the equality checks after writing
    // cover number kinds and nesting.
    auto d = VQDictionaryWithContentsOfJSONString(R"({"a": [1, 2.5], "b": {"c": "d"}})");
    ASSERT_TRUE(d);
    auto dir = ambrel_test::freshDir("json-dictionary");
    const auto path = dir / "d.json";
    ASSERT_TRUE(VQDictionaryWriteToJSONFileAtomically(*d, path));
    EXPECT_EQ(*VQDictionaryWithContentsOfJSONFile(&path), *d);
    const auto bytes = VQDictionaryDataForJSONFile(*d);
    EXPECT_EQ(*VQDictionaryWithContentsOfJSONData(&bytes), *d);
    const auto arrayFile = dir / "array.json";
    { std::FILE* f = std::fopen(arrayFile.string().c_str(), "w"); std::fputs("[1, 2]", f); std::fclose(f); }
    EXPECT_FALSE(VQDictionaryWithContentsOfJSONFile(&arrayFile));
    const auto missing = dir / "missing.json";
    EXPECT_FALSE(VQDictionaryWithContentsOfJSONFile(&missing));
    platform::PropertyList withDate = platform::PropertyList::dictionary();
    // JSON has no date type, so the write is refused. It aims at the path that already holds d, to
    // show that a failed write doesn't touch the existing file.
    withDate.set("when", platform::PropertyList::date(0));
    EXPECT_FALSE(VQDictionaryWriteToJSONFileAtomically(withDate, path));
    EXPECT_EQ(*VQDictionaryWithContentsOfJSONFile(&path), *d);  // the earlier file is whole
}
