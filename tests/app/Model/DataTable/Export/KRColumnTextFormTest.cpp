/*
 * Checks the text KRColumnTextForm makes of table columns, and the conversion operations that work
 * on prepared records. Most tests build columns through the fixture, ask for the whole text in one
 * call and compare it byte by byte, so each tab and line end counts. The last two fill conversion
 * records by hand and run an operation's main() directly, without a table or a queue. The
 * processor count is a static setting that outlives a test, so it has to be put back after use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/DataTable/Export/DataDocumentTable_ConvertColumns.h"
#include "app/Model/DataTable/Export/KRColumnTextForm.h"
#include "shared/Utilities/VQUTF8String.h"
#include "tests/app/Model/DataTable/Export/ExportTestSupport.h"

using export_test::ExportFixture;

namespace {

// The destructor sets the count back to 0 even when a test stopped at a failed check, so a forced
// count can't reach the next test.
struct TextForm : ExportFixture {
    ~TextForm() override { KRColumnTextForm::setProcessorCountForTesting(0); }
    // Leaving out the rows passes nullopt, which means whole columns; a row set, even one with
    // rows past the end, gives one line per listed row.
    std::string text(const std::vector<AmbrelColumn*>& columns,
                     const std::optional<std::vector<int64_t>>& rows = std::nullopt) {
        return KRColumnTextForm::stringFormForColumns(columns, rows);
    }
};

const double kMissing = std::nan("");

}  // namespace

// The longest column sets the number of lines: a has four entries, so four lines follow the
// titles. Row 1 holds only n's 123456, and its two leading tabs stay to keep the value in the
// third field. Row 3 holds only a's 4, so both tabs after it go.
TEST_F(TextForm, LinesEndAfterTheirLastNonEmptyFieldAndShortColumnsGiveEmptyFields) {
    auto a = values("a", {1, kMissing, kMissing, 4});
    auto s = texts("s", {"x", "", "z"});
    auto n = values("n", {1.0 / 3, 123456, 0.0000125});
    // Row 1 is wholly empty: an empty line; row 3 lies past the end of s and n.
    EXPECT_EQ(text({a.get(), s.get(), n.get()}), "a\ts\tn\n1\tx\t0.333333333333333\n\t\t1.23456e5\n\tz\t1.25e-5\n4\n");
}

TEST_F(TextForm, TitlesAndRowSetsAndEmptyLists) {
    auto a = values("", {1, 2, 3});
    auto b = values("", {5, 6, 7});
    // No column has a title: no title line.
    EXPECT_EQ(text({a.get(), b.get()}), "1\t5\n2\t6\n3\t7\n");
    // A row set writes only its rows, in increasing order; rows past the end are empty lines.
    EXPECT_EQ(text({a.get(), b.get()}, std::vector<int64_t>{0, 2, 9}), "1\t5\n3\t7\n\n");
    // No columns: nothing, or one empty line per selected row.
    EXPECT_EQ(text({}), "");
    EXPECT_EQ(text({}, std::vector<int64_t>{1, 2}), "\n\n");
}

// A skipped column must leave no empty field behind: four columns are passed, yet each line has a
// single tab, between a and s.
TEST_F(TextForm, DividersRowNumbersAndGroupMarkersAreSkipped) {
    auto a = numbers("a", {"1", "2"});
    auto divider = KRDataColumnDivider::createEmptyFor(&doc);
    table().addDataColumnAtLocation(divider, table().numberOfColumns());
    auto s = texts("s", {"u", "v"});
    EXPECT_EQ(text({table().columnNumber(0), a.get(), divider.get(), s.get()}), "a\ts\n1\tu\n2\tv\n");
}

TEST_F(TextForm, AFieldEndingInTheSeparatorKeepsIt) {
    // Only the separators after the last field go, never bytes of the field.
    auto s = texts("s", {"x\t", "y"});
    // Trimming by looking back for tabs at the end of the line would also take the cell's own tab
    // and give "x".
    EXPECT_EQ(text({s.get()}), "s\nx\t\ny\n");
}

// 7001 rows leave a remainder when divided by 2, 3 or 64, so equal parts are impossible. Missing
// numbers fall on multiples of 5 and empty texts on multiples of 7, so rows such as 0 and 35 are
// empty lines and the lines differ in length across the parts.
TEST_F(TextForm, SplittingOverProcessorsGivesTheTextOfOnePass) {
    std::vector<double> v;
    std::vector<std::string> t;
    for (int i = 0; i < 7001; ++i) {
        v.push_back(i % 5 == 0 ? kMissing : i * 0.5);
        t.push_back(i % 7 == 0 ? "" : "t" + std::to_string(i));
    }
    auto a = values("a", v);
    auto s = texts("s", t);
    KRColumnTextForm::setProcessorCountForTesting(1);
    const std::string single = text({a.get(), s.get()});
    for (int processors : {2, 3, 64}) {
        KRColumnTextForm::setProcessorCountForTesting(processors);
        EXPECT_EQ(text({a.get(), s.get()}), single) << processors << " processors";
    }
    // One title line and 7001 rows make 7002 line ends. This catches a row lost in the one-pass
    // text, which the comparisons above would repeat.
    EXPECT_EQ(std::count(single.begin(), single.end(), '\n'), 7002);
}

TEST_F(TextForm, ColumnsOfNoTypedFormGoRowByRowWithEveryTab) {
    auto a = numbers("a", {"1", ""});
    auto s = texts("s", {"x"});
    // The row-by-row converter always writes the title line and keeps trailing tabs.
    EXPECT_EQ(KRColumnTextForm::stringFormForColumnsOld({a.get(), s.get()}, std::nullopt), "a\ts\n1\tx\n\t\n");
    // The last argument switches the separator to a comma; the row with two empty fields still
    // keeps its separator.
    EXPECT_EQ(KRColumnTextForm::stringFormForColumnsOld({a.get(), s.get()}, std::nullopt, true), "a,s\n1,x\n,\n");
}

// A semicolon leads to quoting although the separator is a comma; tabs and trailing blanks don't.
// Quotes inside a cell are doubled. The second column of ones puts ",1" after each field, which
// shows where the quoted field ends.
TEST(ConvertColumnsComma, QuotesTextsAsCSVDoes) {
    struct Case {
        std::string cell, field;
    } cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"tab\tand spaces ", "tab\tand spaces "},
        {"Dec 1, 2026", "\"Dec 1, 2026\""},
    };
    std::vector<std::string> cells;
    std::string expected;
    for (const Case& c : cases) {
        cells.push_back(c.cell);
        expected += c.field + ",1\n";
    }
    auto packed = AmbrelColumn::utf8BytesFromStringList(cells);
    KRColumnConversionRecord texts;
    texts.form = KRColumnConversionRecord::Form::DirectText;
    texts.bytes = packed;
    // The offsets are computed from the same packed bytes the record holds; the two must stay a
    // pair.
    texts.offsets = AmbrelColumn::computeOffsetsFromUTF8Stream(packed);
    KRColumnConversionRecord ones;
    ones.form = KRColumnConversionRecord::Form::Numbers;
    auto v = VQDoubleArrayContainer::createArrayOfLength(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) v->mutableDoublePointer()[i] = 1;
    ones.values = v;
    ones.entries = int64_t(cells.size());
    auto records = std::make_shared<std::vector<KRColumnConversionRecord>>(std::vector{texts, ones});
    // No title is passed, so the expected text starts with the first cell. The range covers all
    // the cells.
    DataDocumentTable_ConvertColumnsComma csv(records, std::nullopt, nullptr, {0, int64_t(cells.size())});
    csv.main();
    ASSERT_TRUE(csv.result());
    EXPECT_EQ(csv.result()->asString(), expected);
}

// The single record keeps its default form. Even the given title line must not come out as a
// result; the message names the column type instead.
TEST(ConvertColumns, ARecordOfNoFormProducesNothing) {
    app_test::clearMessages();
    auto records = std::make_shared<std::vector<KRColumnConversionRecord>>(1);
    (*records)[0].type = "Odd";
    DataDocumentTable_ConvertColumns op(records, std::string("t\n"), nullptr, {0, 3});
    op.main();
    EXPECT_FALSE(op.result());
    EXPECT_TRUE(app_test::received("unexpected - the record of a column of type \"Odd\" holds no data of a known form"));
}
