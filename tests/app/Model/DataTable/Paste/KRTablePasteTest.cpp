// What a paste makes of each pasteboard type, and what it refuses.
#include <gtest/gtest.h>

#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Cells = std::vector<std::string>;
using Names = std::vector<std::string>;
using PL = platform::PropertyList;

struct Paste : table_test::Fixture {
    // Beep count and alert text outlive a test, so both are cleared before each one; otherwise a
    // refusal in an earlier test could satisfy a check in a later one.
    Paste() {
        platform::Application::resetForTesting();
        KRFloatingAlert::resetForTesting();
    }
    std::shared_ptr<platform::Pasteboard> board = platform::Pasteboard::generalPasteboard();
    KRTablePaste paster{table()};
    // Exactly one type is declared, so the paste has no other to choose. The default is plain
    // text; passing the tabular type sends the same characters down the tabular road.
    void text(const std::string& t, const char* type = platform::Pasteboard::kStringType) {
        board->declareTypes({type});
        board->setStringForType(t, type);
    }
    // Starts at 1 to leave out the row numbers in column 0. The result holds one list of cells per
    // column, not per row.
    std::vector<Cells> contents() {
        std::vector<Cells> out;
        for (int64_t p = 1; p < table().numberOfColumns(); ++p) out.push_back(cells(*table().columnNumber(p)));
        return out;
    }
};

// With nothing selected the pasted columns are added after those already there. The first line
// holds words above numbers, so it becomes the titles x and y and not a row.
TEST_F(Paste, TextLinesBecomeColumnsAndUndoRestoresTheTable) {
    numbers("a", {"1"});
    text("x\ty\n1\t2\n3\t4\n");
    ASSERT_TRUE(paster.paste());
    EXPECT_EQ(names(), (Names{"#", "a", "x", "y"}));
    EXPECT_EQ(contents(), (std::vector<Cells>{{"1"}, {"1", "3"}, {"2", "4"}}));
    EXPECT_EQ(doc.undo.undoActionName(), "Paste");
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a"}));
}

TEST_F(Paste, TheFirstTypePresentDecidesEvenWhenItsDataIsMalformed) {
    numbers("a", {"1"});
    // Both types are present and the plain text would paste well by itself. The paste must still
    // stop at the broken column data and not fall back to the text, or the user would get
    // something other than what was copied.
    board->declareTypes({DataDocumentTable::kColumnDataType, platform::Pasteboard::kStringType});
    board->setDataForType({'n', 'o', 't'}, DataDocumentTable::kColumnDataType);
    board->setStringForType("5\n6\n", platform::Pasteboard::kStringType);
    EXPECT_FALSE(paster.paste());
    EXPECT_EQ(names(), (Names{"#", "a"}));
    // Bytes that are not UTF-8 beep and change nothing.
    board->declareTypes({platform::Pasteboard::kStringType});
    // The byte 0xff cannot occur in UTF-8. The count of one below covers both attempts, so the
    // malformed column data before it was refused without a beep.
    board->setDataForType({'1', 0xff, '\n'}, platform::Pasteboard::kStringType);
    EXPECT_FALSE(paster.paste());
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(names(), (Names{"#", "a"}));
}

// Binary data on the pasteboard as text (it is valid UTF-8 here) is refused
// with a message, as the file roads refuse it; the table keeps what it had.
TEST_F(Paste, BinaryDataPastedAsTextIsRefused) {
    numbers("a", {"1"});
    // The explicit length carries the first string past its zero byte. Built from the literal
    // alone it would end after "1,2" and its line break, and be ordinary text.
    for (const std::string& bytes : {std::string("1,2\n\0\x01\x02\n", 9), std::string("x\x01\x02\x03\x04,1\n")}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        // Messages from the previous round are dropped, so that each text has to cause its own
        // refusal message.
        app_test::clearMessages();
        text(bytes);
        EXPECT_FALSE(paster.paste());
        EXPECT_TRUE(app_test::received("The pasted text is not text but binary data: nothing was pasted."));
        EXPECT_EQ(names(), (Names{"#", "a"}));
    }
}

TEST_F(Paste, ColumnArraysAreCheckedWhole) {
    numbers("a", {"1"});
    // Puts a property list under the column arrays type alone, so no text on the pasteboard can
    // stand in for a list that is refused.
    const auto put = [&](PL payload) {
        board->declareTypes({KRTablePaste::kColumnArraysType});
        board->setPropertyListForType(payload, KRTablePaste::kColumnArraysType);
    };
    PL texts = PL::array({PL::string("p"), PL::string("q")});
    // A text column holding a number, and a "Columns" that is no list, paste nothing.
    put(PL::dictionary({{"Columns", PL::array({PL::array({PL::string("p"), PL::integer(3)})})}}));
    // One wrong cell refuses the entire payload: the good "p" before the 3 is not pasted either.
    EXPECT_FALSE(paster.paste());
    put(PL::dictionary({{"Columns", PL::string("p")}}));
    EXPECT_FALSE(paster.paste());
    EXPECT_EQ(names(), (Names{"#", "a"}));
    // Titles holding a number are dropped; the columns still come, named by their kind.
    put(PL::dictionary({{"Columns", PL::array({texts})}, {"Titles", PL::array({PL::integer(1)})}}));
    ASSERT_TRUE(paster.paste());
    // Three columns are the row numbers, a, and the one just pasted.
    ASSERT_EQ(table().numberOfColumns(), 3);
    EXPECT_EQ(cells(*table().columnNumber(2)), (Cells{"p", "q"}));
    EXPECT_EQ(table().columnNumber(2)->name().value_or(""), "Number");
}

// A text of more than 4,000 characters without a line break is taken as one record whose values
// become rows. It needs at least ten values; with fewer it is refused, and no lines are returned.
TEST_F(Paste, ALongSingleLineIsOneRecordSplitAtItsCommas) {
    struct Case {
        std::string line;
        bool pasted;
        size_t rows;
    };
    // 3,992 digits and 9 commas make 4,001 characters, one over the limit. Below, 3,993 digits and
    // 8 commas reach the same length, so only the number of values differs between the two.
    std::string nine = std::string(3992, '7');
    // Each comma goes in behind the earlier ones, so none of those moves: they end up at 1, 401,
    // 801 and so on to 3201. The values are of uneven length, but none is empty.
    for (int i = 0; i < 9; ++i) nine.insert(size_t(i) * 400 + 1, ",");
    std::string eight = std::string(3993, '7');
    for (int i = 0; i < 8; ++i) eight.insert(size_t(i) * 400 + 1, ",");
    const Case cases[] = {
        {nine, true, 10},                     // 4,001 characters, 9 commas: 10 rows
        {eight, false, 0},                    // 4,001 characters, fewer values: a beep
        {std::string(4001, '8'), false, 0},   // no comma: a beep
        {std::string(4000, '8'), true, 1},    // exactly 4,000: one line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.size());
        // Guards the arithmetic above: a text of another length would test the wrong side of the
        // limit. Only the last case is meant to be exactly 4,000 long.
        ASSERT_EQ(c.line.size(), c.line == cases[3].line ? 4000u : 4001u);
        const auto read = KRTablePaste::readPlainText(c.line, false);
        EXPECT_EQ(read.refused, !c.pasted);
        EXPECT_EQ(read.lines.size(), c.rows);
    }
    // Tabular text is never split so.
    EXPECT_EQ(KRTablePaste::readPlainText(cases[0].line, true).lines.size(), 1u);
}

TEST_F(Paste, RowsSelectedAreOverwrittenAndAPasteOnTheEmptyRowMovesBelow) {
    numbers("a", {"1", "2", "3"});
    numbers("b", {"4", "5", "6"});
    // Rows count from 0, so this is the second row: 8 replaces 2 and 9 replaces 5, while the rows
    // around them stay.
    table().selectRowIndexes({1});
    text("8\t9\n");
    ASSERT_TRUE(paster.paste());
    EXPECT_EQ(contents(), (std::vector<Cells>{{"1", "8", "3"}, {"4", "9", "6"}}));
    // Nothing was appended, so there is no row to scroll to.
    EXPECT_FALSE(paster.rowScrolledTo());
    doc.undo.undo();
    EXPECT_EQ(contents(), (std::vector<Cells>{{"1", "2", "3"}, {"4", "5", "6"}}));

    // The empty row after the data: the rows are appended and the new empty row selected.
    table().selectRowIndexes({3});
    text("7\t0\n");
    ASSERT_TRUE(paster.paste());
    EXPECT_EQ(contents(), (std::vector<Cells>{{"1", "2", "3", "7"}, {"4", "5", "6", "0"}}));
    // The new values sit in row 3, which makes row 4 the empty one after the data. As it is
    // selected now, a further paste would go below in the same way.
    EXPECT_EQ(paster.rowScrolledTo(), 4);
    EXPECT_EQ(table().selectedRows(), (std::vector<int64_t>{4}));
}

TEST_F(Paste, ColumnCopiesOverwriteTheSelectedColumnsUnlessOneIsLocked) {
    auto a = numbers("a", {"1", "2"});
    texts("b", {"x"});
    table().selectColumnNumbers({2});
    // With false the column is copied and stays in the table, as the names further down show.
    ASSERT_TRUE(table().copyAndDelete(false));
    // The selection moves to a after the copy, because it decides what is copied first and what is
    // overwritten later.
    table().selectColumnNumbers({1});
    a->setLockColumn(true);
    EXPECT_FALSE(paster.paste());
    EXPECT_EQ(KRFloatingAlert::text(), "Can't overwrite a locked column");
    EXPECT_EQ(platform::Application::beepCount(), 1);
    a->setLockColumn(false);
    ASSERT_TRUE(paster.paste());
    // Copied columns replace the target itself, name and kind included: the number column a is now
    // a text column named b. Plain text written into a selected column leaves that column its
    // name.
    EXPECT_EQ(names(), (Names{"#", "b", "b"}));
    EXPECT_TRUE(table().columnNumber(1)->isStringColumn());
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "b"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Cells{"1", "2"}));
}

TEST_F(Paste, JSONRecordsBecomeColumnsOrOverwriteTheSelectedRows) {
    numbers("n", {"1", "2"});
    text(R"([{"n": 7}])");
    // The key n matches the column's name, and with row 0 selected its value 7 is written there;
    // the 2 below is kept.
    table().selectRowIndexes({0});
    ASSERT_TRUE(paster.paste());
    EXPECT_EQ(contents(), (std::vector<Cells>{{"7", "2"}}));
    // Without a selection the records are no longer aimed at rows, so the unknown key m makes a
    // new column.
    table().deselectAll();
    text(R"([{"m": "p"}, {"m": "q"}])");
    ASSERT_TRUE(paster.paste());
    EXPECT_EQ(names(), (Names{"#", "n", "m"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (Cells{"p", "q"}));
}

TEST_F(Paste, ImportStringInsertsLinesWithoutAnActionName) {
    numbers("a", {"1"});
    // The text is handed over directly and the pasteboard is not used. The change can be undone
    // like a paste, but the undo action has no name.
    paster.importString("x\n5\n6\n");
    EXPECT_EQ(names(), (Names{"#", "a", "x"}));
    EXPECT_EQ(doc.undo.undoActionName(), "");
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a"}));
}

TEST_F(Paste, OverwritingTheSelectionFillsTargetsThenAddsColumnsAfterTheLast) {
    numbers("a", {"1"});
    numbers("b", {"2"});
    numbers("c", {"3"});
    KRColumnDescription one, two;
    one.name = "p";
    one.type = "Ascii";
    one.strings = Cells{"9"};
    two.name = "q";
    two.type = "Ascii";
    two.strings = Cells{"8"};
    table().selectColumnNumbers({1});
    // Two descriptions meet one selected column. The first fills a with 9; the second has no
    // target left and becomes a new column directly after a, before b, not at the end of the
    // table.
    paster.overwriteSelectionWithStringContent({one, two}, false, false);
    // The target keeps its name; the added column takes the description's.
    EXPECT_EQ(names(), (Names{"#", "a", "q", "b", "c"}));
    EXPECT_EQ(contents(), (std::vector<Cells>{{"9"}, {"8"}, {"2"}, {"3"}}));
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "b", "c"}));
    EXPECT_EQ(contents(), (std::vector<Cells>{{"1"}, {"2"}, {"3"}}));
    // Only the row numbers selected: new columns before the first data column.
    table().selectColumnNumbers({0});
    paster.overwriteSelectionWithStringContent({one}, true, false);
    EXPECT_EQ(names(), (Names{"#", "p", "a", "b", "c"}));
}

}  // namespace

namespace {
TEST_F(Paste, PasteSpecialIsRefusedForALockedTargetOrAReadOnlyDocument) {
    auto a = numbers("a", {"1"});
    text("5\n");
    table().selectColumnNumbers({1});
    a->setLockColumn(true);
    // The lock is reported by the alert alone, without a beep, whereas an ordinary paste onto a
    // locked column does both.
    EXPECT_FALSE(paster.pasteSpecial());
    EXPECT_EQ(KRFloatingAlert::text(), "A column is locked");
    EXPECT_EQ(platform::Application::beepCount(), 0);
    a->setLockColumn(false);
    doc.readOnly = true;
    EXPECT_FALSE(paster.pasteSpecial());
    doc.readOnly = false;
    // The same call on the same selection succeeds once the lock and the read-only flag are gone,
    // so each refusal above came from its own condition.
    ASSERT_TRUE(paster.pasteSpecial());
    // The sheet belongs to the table: asking for its controller here gives the one that
    // pasteSpecial has just opened.
    auto& sheet = DataDocumentTable_PasteSpecial::pasteSpecialControllerOf(table());
    EXPECT_TRUE(sheet.isOpen());
    sheet.hitPaste();
    EXPECT_EQ(cells(*a), (Cells{"5"}));
}

// Pasted cells are data: among numbers, "e", "pi" and "2*3" are kept as
// their texts without a value, never evaluated.
TEST_F(Paste, PastedCellsAreNeverFormulas) {
    // Thirty numbers against three texts keep this a number column; with too few numbers it would
    // become a text column and the check would prove nothing. The title takes no row, so 1 to 30
    // fill rows 0 to 29.
    std::string rows = "v\n";
    for (int i = 1; i <= 30; ++i) rows += std::to_string(i) + "\n";
    rows += "e\npi\n2*3\n";
    text(rows);
    ASSERT_TRUE(paster.paste());
    AmbrelColumn& v = *table().columnNumber(1);
    EXPECT_TRUE(v.isNumberColumn());
    EXPECT_EQ(v.valueAtRow(29), 30);
    // Rows 30 to 32 must have no value at all. Evaluated, they would give about 2.718, 3.142 and
    // 6.
    for (int64_t r : {30, 31, 32}) EXPECT_FALSE(v.valueAtRow(r)) << v.stringVersionForRow(r).value_or("");
    EXPECT_EQ(cells(v).back(), "2*3");
}

TEST_F(Paste, JSONWrittenByPythonPastesAsColumns) {
    // The doubled backslashes leave the escapes for Python to read. Its json module then writes
    // the é as an ASCII escape by default and the tab as \t, so the paste has to decode both.
    const std::string json = table_test::runPython(
        "import json\n"
        "print(json.dumps([{'x': 1.5, 'name': 'caf\\u00e9'}, {'x': -2e-300, 'name': 'a\\tb'}, {'x': None}]))\n",
        {});
    // Stops here when Python gave no output, so that a missing interpreter does not look like a
    // paste that failed.
    ASSERT_FALSE(json.empty()) << "python3 did not run";
    text(json);
    ASSERT_TRUE(paster.paste());
    EXPECT_EQ(names(), (Names{"#", "x", "name"}));  // in the order of the records
    // The third record has no name, so its cell is empty and the rows stay aligned. Its null x
    // does not keep x from being a number column.
    EXPECT_EQ(cells(*table().columnNumber(2)), (Cells{"café", "a\tb", ""}));
    EXPECT_TRUE(table().columnNumber(1)->isNumberColumn());
    EXPECT_EQ(table().columnNumber(1)->valueAtRow(1), -2e-300);
}
}  // namespace

namespace {
TEST_F(Paste, RowsThatDoNotFitTheShownColumnsOpenTheMergeSheetAndChangeNothingYet) {
    numbers("a", {"1", "2"});
    numbers("b", {"3", "4"});
    numbers("c", {"5", "6"});
    // One row is selected but the text has two values for three shown columns, so it cannot be
    // matched by position.
    table().selectRowIndexes({0});
    text("8\t9\n");
    // False here means that nothing has been written yet, not that the paste was refused: the rest
    // is up to the sheet.
    EXPECT_FALSE(paster.paste());
    auto& merge = KRColumnMergeController::mergeControllerOf(table());
    ASSERT_TRUE(merge.isOpen());
    EXPECT_EQ(contents(), (std::vector<Cells>{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
    // Input 0 holds the 8 and target 2 is c. Input 1 is left without a target, so its 9 goes
    // nowhere, and only the first row of c changes when the merge runs.
    merge.connectInputToTarget(0, 2);
    merge.removeConnectionOfInput(1);
    merge.mergeAction();
    EXPECT_EQ(contents(), (std::vector<Cells>{{"1", "2"}, {"3", "4"}, {"8", "6"}}));
}
}  // namespace

namespace {
TEST_F(Paste, ManyTabularLinesKeepTheirTitleRow) {
    for (int rows : {10, 1500}) {
        SCOPED_TRACE(rows);
        // Clears the columns of the previous round, so that the pasted a is at place 1 again.
        table().removeColumns(table().displayedColumnIndexesExceptRowNumber());
        std::string t = "a\tb\n";
        for (int r = 0; r < rows; ++r) t += std::to_string(r) + ".5\t" + std::to_string(r) + "\n";
        text(t, DataDocumentTable::kTabularTextType);
        ASSERT_TRUE(paster.paste());
        ASSERT_GE(table().numberOfColumns(), 2);
        EXPECT_EQ(table().columnNumber(1)->name().value_or(""), "a");
        // The title line must not be counted as a row, nor may a row be lost, with few lines or
        // with many.
        EXPECT_EQ(table().columnNumber(1)->howManyEntries(), rows);
    }
}

// Pasted text is read where it is, without a list of its lines; large text
// (here: any, with the reader tuned so) on several threads, the same columns
// as the lines read one by one.
TEST_F(Paste, LargePastedTextIsReadInParallelIntoTheSameColumns) {
    // The tuning is shared by all readers. A destructor puts it back even when an ASSERT leaves
    // the test early; otherwise later tests would read with these cuts and threads.
    struct Restore {
        ~Restore() { KRDelimitedParallelReader::resetTuningForTesting(); }
    } restore;
    std::string t = "v1\tv2\tlabel\n";
    // Every label is quoted and contains a line break, so a line break alone does not end a
    // record, and a cut can fall inside a quoted value.
    for (int r = 0; r < 300; ++r)
        t += std::to_string(r) + "." + std::to_string(r % 7) + "\t" + std::to_string(-r) + "\t\"row\n" +
             std::to_string(r) + "\"\n";
    const auto pasted = [&](const char* type) {
        table().removeColumns(table().displayedColumnIndexesExceptRowNumber());
        text(t, type);
        EXPECT_TRUE(paster.paste());
        return std::make_pair(names(), contents());
    };
    // No text reaches this size, so the first paste is read the ordinary way and gives the result
    // that the parallel ones are compared with.
    KRDelimitedParallelReader::tuning().smallestFile = INT64_MAX;
    const auto expected = pasted(DataDocumentTable::kTabularTextType);
    ASSERT_EQ(expected.first, (Names{"#", "v1", "v2", "label"}));
    ASSERT_EQ(expected.second[2][299], "row\\n 299");
    int copies = 0;
    auto& tuning = KRDelimitedParallelReader::tuning();
    // With a smallest size of 0 this text qualifies for the parallel reader, although it is only a
    // few thousand characters long.
    tuning.smallestFile = 0;
    // The last two cuts are 3 apart, less than one record, so a piece can lie wholly inside a
    // record.
    tuning.cuts = {100, 1001, 4000, 4003};
    tuning.threads = 3;
    // The count shows that the parallel reader really ran. Equal columns alone would not, since
    // the ordinary road gives them too.
    tuning.afterRead = [&copies](int64_t) { ++copies; };
    for (const char* type : {DataDocumentTable::kTabularTextType, platform::Pasteboard::kStringType}) {
        SCOPED_TRACE(type);
        copies = 0;
        EXPECT_EQ(pasted(type), expected);
        EXPECT_GT(copies, 0);
        EXPECT_EQ(doc.undo.undoActionName(), "Paste");
        doc.undo.undo();
        // The old columns were removed before the paste and not as part of it, so one undo leaves
        // just the row numbers.
        EXPECT_EQ(names(), (Names{"#"}));
    }
    // So is the streamed language's text import.
    table().removeColumns(table().displayedColumnIndexesExceptRowNumber());
    // Set back to zero so that the pastes above cannot pass for a parallel read by the import.
    copies = 0;
    paster.importString(t);
    EXPECT_EQ(std::make_pair(names(), contents()), expected);
    EXPECT_GT(copies, 0);
}
}  // namespace
