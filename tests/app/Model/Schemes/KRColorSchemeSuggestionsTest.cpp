/*
 * Checks the ready-made line sets offered for a column's values, and what a scheme does with them.
 * A column yields a list of property lists, each with a title and entries; an entry carries a kind
 * tag, the text for the line's input and a title. Which sets appear depends on the values: their
 * sign, their span, how many differ, and whether they are texts. The last tests put such sets into
 * a scheme, once straight from a column and once by selecting a suggestion, which must keep
 * colours and be undoable.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSuggestions.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "tests/app/AppTestSupport.h"

namespace {

struct SuggestionFixture : ::testing::Test {
    app_test::TestDocument doc;

    // The column is made from texts, so each number goes through formatG first and is read back by
    // the column.
    std::shared_ptr<KRDataColumnSpecified> numbers(const std::vector<double>& values) {
        std::vector<std::string> texts;
        for (double v : values) texts.push_back(KRColorSchemeSuggestions::formatG(v));
        return KRDataColumnSpecified::createFromListForDocument(texts, &doc);
    }
    std::vector<platform::PropertyList> suggest(AmbrelColumn* column) {
        return KRColorSchemeSuggestions::suggestionsBasedOnColumns({column});
    }
    // Titles end in a count such as "(39 entries)", so only the start is compared. The first match
    // wins, and the result is a copy that outlives the list searched.
    static std::optional<platform::PropertyList> find(const std::vector<platform::PropertyList>& all, const std::string& prefix) {
        for (const auto& s : all)
            if (s.get("Title")->asString().rfind(prefix, 0) == 0) return s;
        return std::nullopt;
    }
    // With the key "String" this gives the text meant for the line's input, with "Title" the label
    // shown for it.
    static std::vector<std::string> strings(const platform::PropertyList& s, const char* key = "String") {
        std::vector<std::string> out;
        for (const auto& e : s.get("Entries")->asArray()) out.push_back(e.get(key)->asString());
        return out;
    }
    static std::vector<std::string> titles(const std::vector<platform::PropertyList>& all) {
        std::vector<std::string> out;
        for (const auto& s : all) out.push_back(s.get("Title")->asString());
        return out;
    }
};

} // namespace

TEST_F(SuggestionFixture, LogarithmicDecades) {
    auto column = numbers({0.5, 20, 3000});
    auto all = suggest(column.get());
    auto log = find(all, "Logarithmic, powers of 10");
    ASSERT_TRUE(log);
    // The decades run without gaps from the one holding 0.5 to the one holding 3000; "1,10" and
    // "100,1000" are listed although no value falls in them.
    EXPECT_EQ(strings(*log), (std::vector<std::string>{"0.1,1", "1,10", "10,100", "100,1000", "1000,10000"}));
    // Kind 3 takes the lower end of its range but not the upper, so a value of exactly 10 belongs
    // to one decade only.
    EXPECT_EQ(log->get("Entries")->asArray()[0].get("Tag")->asInteger(), 3);
    auto tiny = numbers({0.00002, 1});
    auto tinySuggestions = suggest(tiny.get());
    auto small = find(tinySuggestions, "Logarithmic");
    ASSERT_TRUE(small);
    EXPECT_EQ(strings(*small)[0], "10^(-5),10^(-4)");
    // The input text puts a negative exponent in parentheses, the title in braces, so the two
    // cannot be swapped.
    EXPECT_EQ(strings(*small, "Title")[0], "10^{-5},10^{-4}");
    // Decades above 10^3 are written in the power notation the range input reads.
    auto large = numbers({1, 100000});
    auto largeSuggestions = suggest(large.get());
    ASSERT_TRUE(find(largeSuggestions, "Logarithmic"));
    // 100000 is the excluded upper end of 10^4 to 10^5, so one more decade is needed to hold it.
    EXPECT_EQ(strings(*find(largeSuggestions, "Logarithmic")).back(), "10^5,10^6");
}

TEST_F(SuggestionFixture, SignAndStrides) {
    auto mixed = numbers({-5, 1, 5});
    EXPECT_TRUE(find(suggest(mixed.get()), "negative, 0, positive"));
    auto positive = numbers({0.05, 30, 100});
    auto all = suggest(positive.get());
    EXPECT_FALSE(find(all, "negative"));
    auto first = find(all, "With stride");
    ASSERT_TRUE(first);
    // The ranges start at 0, the multiple of 5 below 0.05. As 100 is an excluded upper end, a last
    // range up to 105 is added: 105 / 5 = 21 entries.
    EXPECT_EQ(first->get("Title")->asString(), "With stride 5 (21 entries)");
    EXPECT_EQ(strings(*first).front(), "0,5");
    EXPECT_EQ(strings(*first).back(), "100,105");
    EXPECT_EQ(strings(*first, "Title").front(), "[0,5)");
    auto span37 = numbers({0, 12, 37});
    std::vector<std::string> strideTitles;
    for (const auto& t : titles(suggest(span37.get())))
        if (t.rfind("With stride", 0) == 0) strideTitles.push_back(t);
    // The last range has to reach past 37: stride 2 ends at 38 (19 entries), 5 at 40 (8), 10 at 40
    // (4) and 20 at 40 (2).
    EXPECT_EQ(strideTitles, (std::vector<std::string>{"With stride 2 (19 entries)", "With stride 5 (8 entries)",
                                                      "With stride 10 (4 entries)", "With stride 20 (2 entries)"}));
}

TEST_F(SuggestionFixture, UniqueValuesUpTo39) {
    std::vector<double> values;
    for (int i = 0; i < 39; ++i) values.push_back(i * 0.5);
    auto thirtyNine = numbers(values);
    auto unique = find(suggest(thirtyNine.get()), "Unique values");
    ASSERT_TRUE(unique);
    EXPECT_EQ(unique->get("Title")->asString(), "Unique values (39 entries)");
    // The fortieth distinct value takes the whole suggestion away; the list is not cut short.
    values.push_back(100);
    auto forty = numbers(values);
    EXPECT_FALSE(find(suggest(forty.get()), "Unique values"));
}

TEST_F(SuggestionFixture, UniqueTexts) {
    auto column = KRDataColumnString::createFromListForDocument({"b10", "B2", "a", "b10", ""}, &doc);
    auto all = suggest(column.get());
    ASSERT_EQ(all.size(), 1u);
    // The empty text is dropped, the repeated "b10" is listed once, and the order ignores case and
    // reads digits as numbers, so 2 comes before 10. Plain byte order would put "B2" first.
    EXPECT_EQ(strings(all[0]), (std::vector<std::string>{"a", "B2", "b10"}));
    EXPECT_TRUE(all[0].get("Tool tip"));
    std::vector<std::string> many;
    // One more than a hundred distinct texts, handed over without a column, give no suggestion at
    // all.
    for (int i = 0; i < 101; ++i) many.push_back("t" + std::to_string(i));
    EXPECT_TRUE(KRColorSchemeSuggestions::suggestionsBasedOnColumns({many}).empty());
}

TEST_F(SuggestionFixture, DatePatterns) {
    // Parts left out mean midnight, so a case names only the parts it is about.
    auto at = [](int y, int m, int d, int h = 0, int min = 0, double s = 0) {
        return ComputeSecondsSinceJan1st1970(y, m, d, h, min, s);
    };
    // The pattern follows from which parts differ or are set. March 1 and May 1 of two years need
    // "yyyy MMM"; moving the first to March 4 adds the day. Two times within one hour need "mm",
    // and 3 seconds on one of them makes it "mm:ss".
    struct Case {
        std::set<double> times;
        std::string pattern;
    } cases[] = {
        {{at(2020, 1, 1), at(2021, 1, 1)}, "yyyy"},
        {{at(2020, 3, 1), at(2021, 5, 1)}, "yyyy MMM"},
        {{at(2020, 3, 4), at(2021, 5, 1)}, "yyyy MMM d"},
        {{at(2020, 3, 4, 5, 1), at(2020, 3, 4, 5, 2)}, "mm"},
        {{at(2020, 3, 4, 5, 1, 3), at(2020, 3, 4, 5, 2)}, "mm:ss"},
        {{at(2020, 3, 4, 5), at(2020, 3, 4, 6)}, "H:mm:ss"},
        {{at(2020, 3, 1), at(2020, 5, 1)}, "MMM"},
        {{at(2020, 3, 2), at(2020, 5, 1)}, "MMM d"},
        {{at(2020, 3, 2, 1), at(2020, 3, 5)}, "d mm:ss"},
        {{at(2020, 3, 2, 1), at(2020, 4, 5)}, "M/d mm:ss"},
        {{at(2020, 3, 2, 1), at(2021, 4, 5, 3)}, "yyyy/M/d H:mm:ss"},
    };
    for (const Case& c : cases) EXPECT_EQ(KRColorSchemeSuggestions::patternForTimes(c.times), c.pattern);
}

TEST_F(SuggestionFixture, ContentFromColumn) {
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    std::vector<std::string> texts;
    for (int i = 0; i < 12; ++i) texts.push_back("name" + std::to_string(i));
    scheme->setContentFromColumn(KRDataColumnString::createFromListForDocument(texts, &doc).get());
    ASSERT_EQ(scheme->numberOfLines(), 12);
    // Kind 6 is a text pattern: each distinct text gets a line of its own.
    EXPECT_EQ(scheme->allLines()[0]->kind(), 6);
    EXPECT_EQ(scheme->allLines()[11]->match().stringValue(), "name11");
    EXPECT_EQ(scheme->allLines()[0]->colorValue(), KRColorRampHot::createMinMax(0, 1)->colorForValue(0));
    // Colours are spread evenly from one end of the ramp to the other, so the last line gets the
    // ramp's end whatever the number of lines.
    EXPECT_EQ(scheme->allLines()[11]->colorValue(), KRColorRampHot::createMinMax(0, 1)->colorForValue(1));

    scheme->setContentFromColumn(numbers({1.5, 2.25, 3, 1.5}).get());
    // All of these are multiples of 1/32, which allows one line for each distinct value; the
    // second 1.5 adds none.
    ASSERT_EQ(scheme->numberOfLines(), 3);
    EXPECT_EQ(scheme->allLines()[1]->value().currentString(), "2.25");
    scheme->setContentFromColumn(numbers({0.1, 0.9}).get());
    ASSERT_GT(scheme->numberOfLines(), 1);
    // 0.1 and 0.9 are not multiples of 1/32, so the lines become ranges with an open upper end
    // instead of single values.
    EXPECT_EQ(scheme->allLines()[0]->kind(), 3);
    const int64_t before = scheme->numberOfLines();
    // One value that is no multiple of 1/32: no span, no stride, the lines stay.
    scheme->setContentFromColumn(numbers({0.1}).get());
    EXPECT_EQ(scheme->numberOfLines(), before);
}

TEST_F(SuggestionFixture, SelectingASuggestionKeepsColours) {
    auto scheme = KRColorScheme::createColorSchemeFor(&doc);
    // Together with the default line this makes five, more than the three the suggestion needs.
    for (int i = 0; i < 4; ++i) scheme->addLineAfter(nullptr);
    scheme->allLines()[1]->setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    auto column = numbers({-5, 1, 5});
    auto all = suggest(column.get());
    ASSERT_TRUE(find(all, "negative, 0, positive"));
    scheme->selectColorScheme(*find(all, "negative, 0, positive"));
    ASSERT_EQ(scheme->numberOfLines(), 3);
    EXPECT_EQ(scheme->allLines()[1]->kind(), 1);
    // Lines are reused by position, so the second keeps its blue while its kind and text change.
    EXPECT_EQ(scheme->allLines()[1]->colorValue(), VQColor::rgb(0, 0, 1));
    EXPECT_EQ(scheme->allLines()[2]->range().currentString(), "0,\u221E");
    EXPECT_EQ(scheme->colorForValueLabel(7.0, std::nullopt), scheme->allLines()[2]->colorValue());
    doc.undo.undo();
    // One undo brings back the lines that selecting removed.
    EXPECT_EQ(scheme->numberOfLines(), 5);
}
