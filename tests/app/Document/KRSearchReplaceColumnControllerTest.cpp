// Search and replace in the table's columns: match rules, templates,
// clean-ups, rows, the undo step and the stop of a runaway expression.
#include <gtest/gtest.h>

#include "app/Document/KRSearchReplaceColumnController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Cells = std::vector<std::string>;
using Controller = KRSearchReplaceColumnController;

// Runs the sheet in two ways: applyToStrings works on a bare list and returns nothing when no text
// changes, while applyToColumns opens the sheet on the table's columns, shows the outcome row by
// row and leaves the writing to performSearchAction. The sheet's fields hold the rule between
// calls, so a test sets what it needs before each run. The sheet is built after the base fixture,
// which is why it can take table(). run() turns "nothing changed" into an empty list, which cannot
// be mistaken for a changed text.
struct SearchReplace : table_test::Fixture {
    Controller sheet{table()};
    Cells run(const std::string& text) {
        auto out = sheet.applyToStrings({text});
        return out ? *out : Cells{};
    }
};

TEST_F(SearchReplace, MatchRulesTemplatesAndCleanups) {
    struct Case {
        int tag;
        std::string search, replace;
        bool ignoreCase;
        std::string text;
        std::optional<std::string> expected;  // none: unchanged
    };
    // The tags as the rows show them: 1 replaces each occurrence, 2 a match at the start, 3 one at
    // the end, and 5 reads the search as a pattern and the replacement as a template. With (\d+)kg
    // on 12kg, group 1 holds 12 and the whole match gives way to it. Under 4, abab loses one ab,
    // not both.
    const Case cases[] = {
        {1, "a", "b", false, "banana", "bbnbnb"},
        {2, "a", "b", false, "banana", std::nullopt},
        {2, "a", "b", false, "abc", "bbc"},
        {4, "ab", "", false, "abab", "ab"},
        {3, "na", "NA", false, "banana", "banaNA"},
        {1, "A", "o", true, "banana", "bonono"},
        {1, "A", "o", false, "banana", std::nullopt},
        {5, "(\\d+)kg", "$1", false, "12kg", "12"},
        {1, "$1", "\\", false, "a$1", "a\\"},  // no template outside rule 5
        {1, ".", "", false, "1.5", "15"},     // and no pattern
        {1, "", "x", false, "abc", std::nullopt},
    };
    // One sheet serves all the rows, so each row sets all four fields; a value left from the row
    // before would change the next result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search + " in " + c.text);
        sheet.matchType = c.tag;
        sheet.searchField = c.search;
        sheet.replaceField = c.replace;
        sheet.ignoreCase = c.ignoreCase;
        auto out = sheet.applyToStrings({c.text});
        if (c.expected) {
            ASSERT_TRUE(out);
            EXPECT_EQ(out->front(), *c.expected);
        } else {
            EXPECT_FALSE(out);
        }
    }

    // An empty search text replaces nothing, as the last row above shows, so the results below
    // come from the clean-ups alone.
    sheet.searchField.clear();
    struct Cleanup {
        KRTextCleanups::Switches on;
        bool lower;
        std::string text, expected;
    };
    KRTextCleanups::Switches currencyCommas, currencySpaces, numbers;
    currencyCommas.removeCurrency = currencyCommas.removeCommas = true;
    currencySpaces.removeCurrency = currencySpaces.removeExtraSpaces = true;
    numbers.removeNonNumbers = true;
    // Clean-ups combine: without its currency sign the second text still has a leading space,
    // which the extra-spaces switch takes away. Keeping numbers keeps the decimal point too, so
    // 12.5 does not become 125.
    const Cleanup cleanups[] = {
        {currencyCommas, false, "$1,234", "1234"},
        {currencySpaces, false, "\u20AC 5", "5"},
        {numbers, false, "Total: 12.5 units", "12.5"},
        {{}, true, "ABC", "abc"},
    };
    // The last row leaves lower case on and the other switches off; the check after the loop
    // depends on that state.
    for (const Cleanup& c : cleanups) {
        SCOPED_TRACE(c.text);
        sheet.cleanups = c.on;
        sheet.lowerCase = c.lower;
        EXPECT_EQ(run(c.text), Cells{c.expected});
    }
    // Lower case counts only when it changes the text.
    EXPECT_FALSE(sheet.applyToStrings({"abc"}));
}

TEST_F(SearchReplace, SelectedRowsAreWorkedOnAndWrittenBackAsOneUndoStep) {
    auto a = texts("a", {"x0", "x1", "x2", "x3", "x4", "x5"});
    auto b = numbers("b", {"1", "2"});
    // Row 9 lies past the six texts, so the sheet holds two rows: sheet row 0 is table row 3 and
    // sheet row 1 is table row 5. Column b ends before the first selected row and has nothing to
    // write.
    table().selectRowIndexes({3, 5, 9});
    ASSERT_TRUE(sheet.applyToColumns({a.get(), b.get()}));
    EXPECT_EQ(sheet.numberOfRows(), 2);
    sheet.searchField = "x";
    sheet.replaceField = "y";
    EXPECT_EQ(sheet.objectValue("col:0", 1), "y5");
    EXPECT_TRUE(sheet.cellChanged("col:0", 1));
    // This number counts the sheet's own rows from 1, so table row 5 appears as 2.
    EXPECT_EQ(sheet.objectValue("row#", 1), "2");
    sheet.performSearchAction();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(cells(*a), (Cells{"x0", "x1", "x2", "y3", "x4", "y5"}));
    EXPECT_EQ(cells(*b), (Cells{"1", "2"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Search and Replace");
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Cells{"x0", "x1", "x2", "x3", "x4", "x5"}));
}

TEST_F(SearchReplace, NothingToChangeLeavesTheTableAndUndoAlone) {
    auto a = texts("a", {"p", "q"});
    ASSERT_TRUE(sheet.applyToColumns({a.get()}));
    sheet.performSearchAction();
    EXPECT_NE(doc.undo.undoActionName(), "Search and Replace");
    doc.readOnly = true;
    EXPECT_FALSE(sheet.applyToColumns({a.get()}));
}

TEST_F(SearchReplace, ARunawayExpressionStopsAndReplacesNothing) {
    auto a = texts("a", {"aa", std::string(40, 'a') + "b"});
    ASSERT_TRUE(sheet.applyToColumns({a.get()}));
    sheet.matchType = 5;
    // The nested repeats can split 40 letters a in 2^39 ways, and the b behind them makes each
    // split fail at $, so plain backtracking would not end in useful time. The short text aa does
    // match and would become x; that it stays shows the replacement is all or nothing.
    sheet.searchField = "(a+)+$";
    sheet.replaceField = "x";
    sheet.performSearchAction();
    EXPECT_EQ(cells(*a), (Cells{"aa", std::string(40, 'a') + "b"}));
    EXPECT_TRUE(app_test::received("The regular expression took too long on one text and was stopped"));
    EXPECT_NE(doc.undo.undoActionName(), "Search and Replace");
    // A pattern ICU refuses says so and changes nothing either.
    ASSERT_TRUE(sheet.applyToColumns({a.get()}));
    sheet.matchType = 5;
    sheet.searchField = "(a";
    sheet.performSearchAction();
    // The list may still hold the message of the stopped run, so the refusal is looked for among
    // all of them.
    const auto shown = app_test::messages();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const std::string& m) { return m.find("cannot be used") != std::string::npos; }));
    EXPECT_EQ(cells(*a)[0], "aa");
}

}  // namespace

namespace {
TEST_F(SearchReplace, LongColumnsAreWorkedOnInChunksWithTheSameResult) {
    // Enough texts for several chunks; only the last chunk has a match, or a runaway text.
    Cells texts(100000, "plain");
    texts.back() = "7kg";
    sheet.matchType = 5;
    sheet.searchField = "(\\d+)kg";
    sheet.replaceField = "$1";
    auto out = sheet.applyToStrings(texts);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->back(), "7");
    EXPECT_EQ((*out)[0], "plain");
    sheet.searchField = "(a+)+$";
    texts.back() = std::string(40, 'a') + "b";
    // The plain texts do not match this pattern, so an empty result alone would also fit "nothing
    // changed"; stopReason() tells the two apart.
    EXPECT_FALSE(sheet.applyToStrings(texts));
    EXPECT_EQ(sheet.stopReason(), "The regular expression took too long on one text and was stopped");
}
}  // namespace
