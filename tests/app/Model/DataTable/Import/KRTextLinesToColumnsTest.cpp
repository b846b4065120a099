/*
 * Feeds short texts to the line-to-column converter and compares the columns and names it returns
 * with written-out expectations. Most cases go through expectColumns, which hands the converter
 * its own copy of the lines, because a conversion may empty the strings it is given. The separator
 * choice, the failure with a beep, stopping through a progress object and the number tests are
 * checked by direct calls.
 */
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"

#include <gtest/gtest.h>

#include "platform/UI/Application.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {

using Strings = std::vector<std::string>;
using Mode = KRTextLinesToColumns::Mode;

struct Expected {
    // May be shorter than columns: a column past its end is expected to have no name, so {}
    // demands that no column is named.
    std::vector<std::optional<std::string>> names;
    // Listed by column, not by row: "1,2" and "3,4" are written {"1", "3"}, {"2", "4"}.
    std::vector<Strings> columns;
};

void expectColumns(Strings lines, const Expected& expected, const char* what) {
    auto result = KRTextLinesToColumns::convertLinesToColumns(lines);
    ASSERT_TRUE(result) << what;
    // The sizes must agree before the loop, which indexes expected.columns by the result's size. A
    // failed ASSERT leaves just this helper, so the calling test goes on to its next case.
    ASSERT_EQ(result->size(), expected.columns.size()) << what;  // NOLINT
    for (size_t i = 0; i < result->size(); ++i) {
        EXPECT_EQ((*result)[i].strings, expected.columns[i]) << what << " column " << i;
        std::optional<std::string> name = i < expected.names.size() ? expected.names[i] : std::nullopt;
        EXPECT_EQ((*result)[i].name, name) << what << " column " << i;
    }
}

// The last index is inclusive, so lines must not be empty: size() - 1 would wrap round to a huge
// number.
Mode modeOf(Strings lines) { return KRTextLinesToColumns::separatorMode(lines, 0, lines.size() - 1); }

}  // namespace

TEST(TextLinesToColumns, SeparatorModes) {
    EXPECT_EQ(modeOf({"a;b", "1,5;2,5"}), Mode::Semicolon);
    EXPECT_EQ(modeOf({"x|y,z"}), Mode::Bar);
    EXPECT_EQ(modeOf({"a,b", "1,2", "3\t4"}), Mode::Tab);  // a tab anywhere in the scanned text
    EXPECT_EQ(modeOf({"1 2", "3 4"}), Mode::Blanks);
    // Past 1,000 scanned characters nothing changes the mode any more.
    Strings long_ = {std::string(1000, 'a') + ",b", "1\t2"};
    // The comma is character 1,001 and still gives Comma, but the tab in the next line comes too
    // late to override it as it did in the short text above.
    EXPECT_EQ(modeOf(long_), Mode::Comma);
}

TEST(TextLinesToColumns, TitlesCommentsAndRows) {
    expectColumns({"#comment", "a,b", "1,2", "# between", "3,4"}, {{"a", "b"}, {{"1", "3"}, {"2", "4"}}}, "titles");
    expectColumns({"a;b", "1,5;2,5"}, {{"a", "b"}, {{"1,5"}, {"2,5"}}}, "semicolon");
    expectColumns({"1,2", "3,4"}, {{}, {{"1", "3"}, {"2", "4"}}}, "no titles");
    // "x" could be a title but "2" is a number, so the whole row becomes data and the columns stay
    // unnamed.
    expectColumns({"x,2", "3,4"}, {{}, {{"x", "3"}, {"2", "4"}}}, "a number ends the title attempt");
    expectColumns({"a,b", "", "1,2"}, {{"a", "b"}, {{"1"}, {"2"}}}, "empty lines after the titles are skipped");
    // An empty row counts; a column is padded only up to its next value.
    expectColumns({"1,2", "", "3,4", "5"}, {{}, {{"1", "", "3", "5"}, {"2", "", "4"}}}, "empty row");
    // The comma ending the second row adds no value, so the third column holds just "3", while the
    // gap between two commas in the first row does count.
    expectColumns({"1,,3", "1,2,"}, {{}, {{"1", "1"}, {"", "2"}, {"3"}}}, "empty values");
    expectColumns({"a,b"}, {{}, {{"a"}, {"b"}}}, "a lone title line is data");
}

TEST(TextLinesToColumns, TitlesWithoutDataBeepAndGiveNothing) {
    // The beep count outlives a single test, so it is cleared to make the exact count below
    // meaningful.
    platform::Application::resetForTesting();
    Strings lines = {"# header", "a,b"};
    EXPECT_FALSE(KRTextLinesToColumns::convertLinesToColumns(lines));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    // Text without any titles or data is no failure: the result is present but has no columns.
    Strings none = {"", "# only comments"};
    auto empty = KRTextLinesToColumns::convertLinesToColumns(none);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(TextLinesToColumns, BlanksAndQuotes) {
    expectColumns({"1   2  3", "4 5 6"}, {{}, {{"1", "4"}, {"2", "5"}, {"3", "6"}}}, "runs of spaces");
    // Blanks mode needs 1,000 scanned characters without a separator first.
    const std::string digits(1000, '9');
    // The 1,000 digits use up the scan, leaving Blanks mode, where space and comma both split. "1
    // ,2" thus gives "1", "" and "2", and the first row is padded in the two columns it lacks.
    expectColumns({digits, "1 ,2"}, {{}, {{digits, "1"}, {"", ""}, {"", "2"}}}, "space then comma");
    expectColumns({"Time (s)   Value (V)", "1 2"}, {{"Time (s)", "Value (V)"}, {{"1"}, {"2"}}}, "triple spaces");
    expectColumns({"\"a,b\",c"}, {{}, {{"a,b"}, {"c"}}}, "quoted separator");
    expectColumns({"\"say \"\"hi\"\"\",1"}, {{}, {{"say \"hi\""}, {"1"}}}, "doubled quotes");
    // The parts are joined by a literal backslash, n and space, once despite the empty line
    // between them. After the closing quote the same row continues, so "3" lands in a third
    // column.
    expectColumns({"1,\"first", "", "second\",3", "4,5"}, {{}, {{"1", "4"}, {"first\\n second", "5"}, {"3"}}},
                  "a quote over lines");
    // A quote opened by the last character of a line does not run on into the next one; "2,3"
    // stays a row of its own.
    expectColumns({"1,\"", "2,3"}, {{}, {{"1", "2"}, {"", "3"}}}, "a quote ending its line");
    expectColumns({"1,\"open"}, {{}, {{"1"}, {"open"}}}, "a quote left open");
}

TEST(TextLinesToColumns, NonASCIILinesSplitByCharacters) {
    expectColumns({"größe,wert", "ä,\u00a0", "1, 2"}, {{"größe", "wert"}, {{"ä", "1"}, {"", "2"}}}, "characters");
    // A byte that is no UTF-8 is kept as a replacement character, not dropped.
    expectColumns({"1,\xff", "2,3"}, {{}, {{"1", "2"}, {"\xEF\xBF\xBD", "3"}}}, "bad bytes");
}

TEST(TextLinesToColumns, ProgressAndStop) {
    struct Stop : VQProgress {
        int asked = 0;
        float last = -1;
        // Says no to the first question and yes from the second on, so the conversion stops
        // midway.
        bool userHasAborted() override { return ++asked >= 2; }
        void updatePercentage(float f) override { last = f; }
    } stop;
    Strings lines;
    for (int i = 0; i < 1500; ++i) lines.push_back(std::to_string(i) + "," + std::to_string(2 * i));
    auto result = KRTextLinesToColumns::convertLinesToColumns(lines, &stop);
    // Stopping is not a failure: the columns converted so far are returned.
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)[0].strings.size(), 100u);  // stopped at line 100
    EXPECT_NEAR(stop.last, 100.0 / 1500, 1e-6);
    EXPECT_TRUE(lines[0].empty());  // converted lines of a long text are let go
    EXPECT_FALSE(lines[1400].empty());
}

TEST(NumberTests, WithAndWithoutFormulas) {
    struct Case {
        const char* text;
        // The plain test is the stricter one: in these cases it turns down formulas and currency
        // signs, such as "2*pi" and "$5", that the other accepts. Both refuse a wrong digit group,
        // as in "1,23", yet accept the trailing comma of "12,".
        bool withFormulas, plain;
    } cases[] = {
        {"", false, false},          {"   ", false, false},       {"2*pi", true, false},
        {"1e5", true, true},         {"1,234.5", true, true},     {"$5", true, false},
        {"$1,234", true, false},     {"12 kg", false, false},     {"$1,234.50", true, false},
        {"\u20ac 12", true, false},  {"+1,000", true, true},      {"-1,234", true, true},
        {"$-5", true, false},        {"1,234,567 ", true, true},  {"12,", true, true},
        {"1,23", false, false},      {"$-", false, false},        {"1,234x", false, false},
        {"1.5x", false, false},      {"x", false, false},         {"1,234.5 ", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KRTextLinesToColumns::understandThisStringAsNumber(c.text), c.withFormulas) << c.text;
        EXPECT_EQ(KRTextLinesToColumns::understandThisStringAsNumberWithoutExpression(c.text), c.plain) << c.text;
    }
}
