// Paste Special's converters, clean-ups, preview and type vote.
#include <gtest/gtest.h>

#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Cells = std::vector<std::string>;
using Columns = std::vector<Cells>;
using PS = DataDocumentTable_PasteSpecial;

// Each case runs through one of the two converters. Without transpose a field's position picks its
// column and short rows are padded; with transpose each line becomes a column of its own length,
// so an empty line gives an empty column.
TEST(PasteSpecialConverters, SeparatorsByTagAndDirection) {
    struct Case {
        const char* what;
        Cells lines;
        int tag;
        bool transpose;
        Columns expected;
    };
    const Case cases[] = {
        {"a comma overrides a bar", {"a|b,c"}, 1, false, {{"a|b"}, {"c"}}},
        {"tab tag: bar mode", {"a|b,c"}, 2, false, {{"a"}, {"b,c"}}},
        {"space tag: runs of spaces, leading spaces lost", {"1  2", "  3 4"}, 3, false, {{"1", "3"}, {"2", "4"}}},
        {"a tab in the first line", {"1\t2,5", "3\t4"}, 1, false, {{"1", "3"}, {"2,5", "4"}}},
        {"quoted values with doubled quotes", {"\"a,\"\"b\",c"}, 1, false, {{"a,\"b"}, {"c"}}},
        {"a quoted value continues on the next line", {"\"a", "b\",c"}, 1, false, {{"a\\n b"}, {"c"}}},
        {"rows are padded, not the ends", {"1,2", "3", "4,5"}, 1, false, {{"1", "3", "4"}, {"2", "", "5"}}},
        {"no separator: each line one value", {"1,2 3"}, 9, false, {{"1,2 3"}}},
        {"transpose: one column per line, empty lines between", {"1,2", "", "3"}, 1, true, {{"1", "2"}, {}, {"3"}}},
        {"transpose keeps spaces in bar mode", {"a| b"}, 1, true, {{"a", " b"}}},
        {"only empty lines", {"", ""}, 1, false, {}},
        {"a lone no-break space is empty in a non-ASCII line", {"a|\u00A0|\u00E9", "b| |c"}, 1, true,
         {{"a", "", "\u00E9"}, {"b", " ", "c"}}},
        // Lines outside ASCII are split character by character.
        {"outside ASCII spaces before a value go in bar mode too", {"a| \u00E9"}, 1, true, {{"a", "\u00E9"}}},
        {"outside ASCII the text after a closing quote is the next value", {"\"\u00E9\"ab,c"}, 1, false,
         {{"\u00E9"}, {"b"}, {"c"}}},
        {"in ASCII it is dropped", {"\"e\"ab,c"}, 1, false, {{"e"}, {"c"}}},
        {"outside ASCII line separators before a value are passed over", {"\u00E9,\u2028x"}, 1, false,
         {{"\u00E9"}, {"x"}}},
        {"a quoted value continued onto a line outside ASCII", {"a,\"b", "\u00E9\"xy,c"}, 1, false,
         {{"a"}, {"b\\n \u00E9"}, {"y"}, {"c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tag 1 allows tabs and commas, tag 2 tabs alone, tag 3 spaces alone. Another tag such as
        // 9 turns all three off, which is why "1,2 3" stays one value.
        const bool tab = c.tag == 1 || c.tag == 2, comma = c.tag == 1, space = c.tag == 3;
        Columns got = c.transpose ? PS::convertEachLineToColumn(c.lines, c.tag == 1, tab, comma, space, nullptr)
                                  : PS::convertLinesToColumns(c.lines, tab, comma, space, nullptr);
        EXPECT_EQ(got, c.expected);
    }
}

struct PasteSpecial : table_test::Fixture {
    // The beep count is shared by the whole process. It starts from zero here so that a test
    // expecting exactly one beep counts only its own.
    PasteSpecial() { platform::Application::resetForTesting(); }
    // The type is declared before its string is set, and it is the only one declared, so the sheet
    // finds plain text and nothing else.
    void clip(const std::string& text) {
        auto board = platform::Pasteboard::generalPasteboard();
        board->declareTypes({platform::Pasteboard::kStringType});
        board->setStringForType(text, platform::Pasteboard::kStringType);
    }
    PS sheet{table()};
};

TEST_F(PasteSpecial, CleanupsRunInOrder) {
    struct Case {
        std::string text;
        KRTextCleanups::Switches on;
        std::string expected;
    };
    KRTextCleanups::Switches parensEurope, extra, all, commasNumbers, numbersOnly;
    // With both switches on, "(1.234,5)" loses its grouping point, its comma becomes the decimal
    // point, and the parentheses turn into a minus sign: -1234.5.
    parensEurope.removeParenthesis = parensEurope.changeFromEuropeNumbers = true;
    extra.removeExtraSpaces = true;
    // When both space switches are on, removing all spaces wins: "ab", where the squeeze alone
    // leaves "a b".
    all.removeExtraSpaces = all.removeAllSpaces = true;
    // Order matters here: commas go before the number is picked out. The other way round "1,234"
    // would be cut to "1". In "1,23" the comma does not group three digits, so it stays and the
    // number ends at it.
    commasNumbers.removeCommas = commasNumbers.removeNonNumbers = true;
    // Alone, this switch keeps the first number found, with its sign. An exponent counts only when
    // digits follow the e, so "5e3 m" gives 5e3 but "5e m" gives 5. Text without a digit, like "-
    // x", comes back unchanged.
    numbersOnly.removeNonNumbers = true;
    const Case cases[] = {
        {"(1.234,5)", parensEurope, "-1234.5"}, {"  a   b  ", extra, "a b"},   {"  a   b  ", all, "ab"},
        {"1,234", commasNumbers, "1234"},       {"5e3 m", numbersOnly, "5e3"}, {"5e m", numbersOnly, "5"},
        {"approx. 12.5 kg", numbersOnly, "12.5"}, {"x-5", numbersOnly, "-5"},  {".5", numbersOnly, "5"},
        {"- x", numbersOnly, "- x"},            {"1,23", commasNumbers, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sheet.setCleanups(c.on);
        EXPECT_EQ(sheet.applyFilter(c.text), c.expected);
    }
}

TEST_F(PasteSpecial, FirstRowNamesAndTheTypeVote) {
    numbers("a", {});
    numbers("b", {});
    numbers("c", {});
    // The three selected columns are the targets: the paste writes into them and adds no new ones.
    // Number 0 is the row number column, so data columns count from 1.
    table().selectColumnNumbers({1, 2, 3});
    clip("n,t,e\n1,a,\n2,b,\nx,1,\n");
    ASSERT_TRUE(sheet.popTheQuestion());
    EXPECT_FALSE(sheet.popTheQuestion());  // already open
    EXPECT_EQ(platform::Application::beepCount(), 1);
    // The first of the four lines now supplies titles, which leaves three rows of data.
    sheet.setHeadersFromFirstRow(true);
    sheet.setOverwriteColumnNames(true);
    EXPECT_EQ(sheet.numberOfRows(), 3);
    // Preview columns count from 0, so 1 is the second one. The row number column is asked for as
    // "#", and its row 1233 reads "1,234": shown from one, with a thousands comma, even beyond the
    // three rows there are.
    EXPECT_EQ(sheet.previewColumnTitle(1), "t");
    EXPECT_EQ(sheet.objectValue("1", 0), "a");
    EXPECT_EQ(sheet.objectValue("#", 1233), "1,234");
    sheet.hitPaste();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "n", "t", "e"}));
    // Two numbers against one text: a number column; the other way round: texts.
    EXPECT_EQ(cells(*table().columnNumber(1)), (Cells{"1", "2", "x"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (Cells{"a", "b", "1"}));
    EXPECT_EQ(doc.undo.undoActionName(), "");
    // A single undo takes back the whole paste, new names included.
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "b", "c"}));
}

TEST_F(PasteSpecial, WideTextShowsFiftyPreviewColumnsAndSaysHowManyAreHidden) {
    std::string line;
    for (int i = 0; i < 71; ++i) line += (i ? "," : "") + std::to_string(i);
    clip(line);
    ASSERT_TRUE(sheet.popTheQuestion());
    // The limit applies to the preview alone. All 71 columns are converted and kept, 50 are shown,
    // and the message gives the difference, 71 - 50 = 21.
    EXPECT_EQ(sheet.convertedColumns().size(), 71u);
    EXPECT_EQ(sheet.previewColumnCount(), 50u);
    EXPECT_EQ(sheet.errorField(), "21 columns not displayed");
    sheet.hitCancel();
    EXPECT_FALSE(sheet.isOpen());
}

}  // namespace
