// The preview on the first lines of a file: the records read there, and
// the highlighted ranges of the displayed text.
#include <gtest/gtest.h>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportPreview.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportParserTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace enginetest;
using Highlight = DataDocumentTable_PreviewHighlight;

namespace {

// All the rules come from the one items list, so a test changes the preview by its entries alone.
// The last argument tells whether the file is the first of an import, which the header parsers
// depend on.
DataDocumentTable_PreviewResult preview(const PL& list, const Strings& text, int64_t howMany = 100, bool first = true) {
    using S = DataDocumentTable_ImportSections;
    const auto items = itemsOf(list);
    return DataDocumentTable_ImportPreview::computeParserForPreview(
        importtest::linesOf(text), S::skipsEmptyLines(items), S::contentParsersFrom(items), howMany,
        S::headerParsersFrom(first, items), S::terminationInfoFrom(items), S::subHeaderParsersFrom(items),
        S::subHeaderInfoFrom(items));
}

// The displayed characters a highlight covers (the text is ASCII but for ⇥).
std::string covered(const DataDocumentTable_PreviewResult& r, const Highlight& h) {
    // Highlights count characters while the text is stored as UTF-8 bytes, and the arrow takes
    // three of them. In "ab⇥cd" a highlight with start 3 and length 2 covers "cd", which lies at
    // bytes 5 and 6.
    std::string out;
    int64_t chars = 0;
    for (size_t i = 0; i < r.totalText.size();) {
        const unsigned char c = static_cast<unsigned char>(r.totalText[i]);
        // The lead byte gives the length: below 0x80 one byte, from 0xE0 three, otherwise two.
        // Four-byte characters are not provided for, so the test texts must not hold them.
        const size_t len = c < 0x80 ? 1 : c >= 0xE0 ? 3 : 2;
        if (chars >= h.start && chars < h.start + h.length) out += r.totalText.substr(i, len);
        i += len;
        ++chars;
    }
    return out;
}

std::vector<std::string> fieldsOf(const DataDocumentTable_PreviewResult& r) {
    std::vector<std::string> out;
    for (const auto& row : r.parsedResult) {
        std::string joinedRow;
        // A missing field shows as "-", which tells it from an empty one. The bar is written only
        // once something has been joined, so an empty first field leaves no bar in front.
        for (const auto& f : row) joinedRow += (joinedRow.empty() ? "" : "|") + (f ? f->read.string : "-");
        out.push_back(joinedRow);
    }
    return out;
}

}  // namespace

TEST(ImportPreview, TabsShowAsArrowsWithoutMovingTheHighlightsAfterThem) {
    auto r = preview(entries({}, {field("Text", "a"), field("Text", "b")}), {"ab\tcd", "e\tf"});
    EXPECT_EQ(r.totalText, "ab\xE2\x87\xA5" "cd\ne\xE2\x87\xA5" "f\n");
    // The first line has five displayed characters and its line end, so the second starts at 6;
    // counted in bytes it would be 8.
    EXPECT_EQ(r.whereALineStarts, (std::vector<int64_t>{0, 6}));
    EXPECT_EQ(fieldsOf(r), (Strings{"ab|cd", "e|f"}));
    // Two highlights for each record, in reading order: indexes 1 and 3 are the second fields,
    // those behind the arrows.
    ASSERT_EQ(r.highlights.size(), 4u);
    EXPECT_EQ(covered(r, r.highlights[1]), "cd");
    EXPECT_EQ(covered(r, r.highlights[3]), "f");
    EXPECT_EQ(r.highlights[0].colour, 0);
    EXPECT_EQ(r.highlights[1].colour, 1);
}

TEST(ImportPreview, TheTwelfthDataColumnTakesTheFirstColour) {
    std::vector<PL> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(field("Number", "n" + std::to_string(i)));
    // The skip sits between the first and second number, so a colour counted by entry instead of
    // by data column would already be off by one from there on.
    twelve.insert(twelve.begin() + 1, item("Skip", {{"Characters", PL::real(0)}}));  // a skip takes no colour
    auto r = preview(entries({}, twelve), {"0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11"});
    std::vector<int> colours;
    for (const auto& h : r.highlights) colours.push_back(h.colour);
    ASSERT_EQ(colours.size(), 12u);
    // There are eleven colours: the column with index 10 gets the last one and index 11 starts
    // over at 0.
    EXPECT_EQ(colours[10], 10);
    EXPECT_EQ(colours[11], 0);
    // colourNumber wraps in the same way, so 11 asks for the first colour. For the dark appearance
    // the red part is halved, from 166/255 to about 0.325.
    const auto dark = DataDocumentTable_ImportPreview::colourNumber(11, true);
    EXPECT_DOUBLE_EQ(dark.red, 166 / 255.0 / 2);
}

TEST(ImportPreview, AFieldOverThreeLinesIsHighlightedOnEach) {
    const PL list = entries({}, {field("Text", "t", {{"Choice", PL::integer(2)}, {"Match", PL::string(";")},
                                                     {"Cross Line Boundary", PL::boolean(true)}})});
    // The field runs from the first line up to the ";" in the third. It is one value but gets a
    // range for each line it touches, so that no highlight spans a line end.
    auto r = preview(list, {"xx abc", "middle", "end;rest"});
    ASSERT_GE(r.highlights.size(), 3u);
    EXPECT_EQ(covered(r, r.highlights[0]), "xx abc");
    EXPECT_EQ(covered(r, r.highlights[1]), "middle");
    EXPECT_EQ(covered(r, r.highlights[2]), "end");
}

TEST(ImportPreview, ATerminationLineEndsTheRowsWithItsMarkOnRed) {
    // The mark is searched for within a line, so "-- STOP --" ends the reading though other
    // characters surround it, and the "7" behind it gives no row.
    const PL list = entries({}, {field("Number", "x")}, {}, {}, {{"Choice", PL::integer(3)}, {"Text", PL::string("STOP")}});
    auto r = preview(list, {"1", "", "2", "3", "4", "5", "6", "-- STOP --", "7"});
    ASSERT_EQ(r.parsedResult.size(), 8u);  // seven records (the empty line is one too) and the mark
    // The mark takes a row of its own with a single field, whose termination flag tells it from a
    // record.
    ASSERT_EQ(r.parsedResult.back().size(), 1u);
    EXPECT_TRUE(r.parsedResult.back()[0]->termination);
    ASSERT_FALSE(r.highlights.empty());
    EXPECT_EQ(r.highlights.back().style, Highlight::Style::Termination);
    // The red range covers the text found, not the whole line.
    EXPECT_EQ(covered(r, r.highlights.back()), "STOP");
}

TEST(ImportPreview, SkippedEmptyLinesGiveNoRowAndTheCountFieldLimitsTheLines) {
    // The flag belongs to the "Record UI" item that entries() makes itself, so the finished list
    // is taken apart and the flag set there.
    PL::Array list = entries({}, {field("Number", "x")}).asArray();
    for (auto& e : list)
        if (e.get("Type")->asString() == "Record UI") e.set("Skip Empty Lines", PL::boolean(true));
    auto r = preview(PL::array(list), {"1", "", "2", "3"});
    EXPECT_EQ(fieldsOf(r), (Strings{"1", "2", "3"}));
    EXPECT_EQ(r.highlights.size(), 3u);
    auto one = preview(PL::array(list), {"1", "", "2", "3"}, 0);  // 0 previews one line
    EXPECT_EQ(fieldsOf(one), (Strings{"1"}));
    // The limit cuts the displayed text as well as the records.
    EXPECT_EQ(one.totalText, "1\n");
}

TEST(ImportPreview, OnlyForFirstHeaderActionsSkipNothingInALaterFile) {
    const PL list = entries({item("Header Skip", {{"Lines", PL::real(1)}})}, {field("Number", "x")}, {},
                            {{"Only for First", PL::boolean(true)}});
    EXPECT_EQ(fieldsOf(preview(list, {"title", "1"}, 100, true)), (Strings{"1"}));
    EXPECT_EQ(preview(list, {"title", "1"}, 100, true).headerLines, 1);
    // A row shows the text that was read, so the title appears even though the column is a Number.
    EXPECT_EQ(fieldsOf(preview(list, {"title", "1"}, 100, false)), (Strings{"title", "1"}));
}

namespace {
struct SheetPreview : table_test::Fixture {
    SheetPreview() {
        // The process id keeps test programs that run at the same time out of each other's folder,
        // which the destructor deletes whole.
        folder = std::filesystem::temp_directory_path() / ("ambrel-sheet-preview-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~SheetPreview() override { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary that ends with this statement, so the text is on disk and the
        // file closed before its path is handed out. Binary mode keeps each "\n" a single byte.
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    std::filesystem::path folder;
};
}  // namespace

TEST_F(SheetPreview, TheCurrentFileIsPreviewedAndTheEntriesAreStoredWhenTheSheetEnds) {
    auto& controller = DataDocumentTable_Import::importSpecialControllerOf(table());
    const auto a = write("a.txt", "1\t2\n3\t4\n"), b = write("b.txt", "5\t6\n");
    controller.popTheQuestionWithFiles({a, b});
    ASSERT_TRUE(controller.currentConverter());
    EXPECT_EQ(controller.linesInFile().size(), 2u);
    EXPECT_TRUE(controller.preview().parsedResult.empty());  // the default converter reads no field

    // An entry added in the sheet previews at once and is the converter's when the sheet ends.
    auto& entries = controller.controllerForEntries();
    // The new entry belongs right behind the "Record UI" item, where the fields of a record start;
    // its index is searched for because the default entries come before it.
    size_t record = 0;
    while (record < entries.size() && entries[record]->type() != "Record UI") ++record;
    ASSERT_LT(record, entries.size());
    entries.insert(entries.begin() + int64_t(record) + 1,
                   DataDocumentTable_ImportItemRegistry::shared().controllerFromPropertyList(field("Number", "x")));
    // The entry went straight into the list and not through addEntry, so the preview has to be
    // computed by hand.
    controller.computeParsing();
    EXPECT_EQ(fieldsOf(controller.preview()), (Strings{"1", "3"}));
    EXPECT_TRUE(controller.selectFileNumber(1));
    EXPECT_FALSE(controller.selectFileNumber(1));  // already current: nothing is recomputed
    EXPECT_EQ(fieldsOf(controller.preview()), (Strings{"5"}));
    controller.sheetEnded();
    EXPECT_FALSE(controller.isSheetOpen());
    // Until sheetEnded the edits live in the sheet's entries; now the converter holds the same
    // list.
    EXPECT_EQ(controller.currentConverter()->entries(), controller.entriesPropertyList());
    EXPECT_EQ(controller.currentConverter()->entries().asArray().size(), entries.size());

    controller.removeCurrentFile();  // the last of two: the first becomes current
    EXPECT_EQ(controller.allFiles(), (Strings{a}));
    EXPECT_EQ(controller.currentFileIndex(), 0);
    controller.removeCurrentFile();  // never the only file
    EXPECT_EQ(controller.allFiles().size(), 1u);
}

TEST(ImportSheet, FileNamesAreShownWithoutCompressionAndTextEndings) {
    // A ".gz" goes first and then one known ending, whatever its case: "run4.csv.gz" becomes
    // "run4". As ".dat" is not among the known endings, "run4.dat.gz" stops at "run4.dat".
    const std::pair<const char*, const char*> cases[] = {
        {"run4.csv.gz", "run4"}, {"run4.dat.gz", "run4.dat"}, {"RUN4.TXT", "RUN4"}, {"report.xls.gz", "report"},
        {"data.XLTM", "data"},   {"plain", "plain"},          {"a.b.c", "a.b.c"}};
    for (const auto& [name, shown] : cases) EXPECT_EQ(DataDocumentTable_Import::trimFileName(name), shown) << name;
}

TEST_F(SheetPreview, TheOutputTableStrikesMaskedRowsAndTakesARowForTitles) {
    std::string text = "name\tvalue\n";
    for (int i = 1; i <= 1000; ++i) text += "r" + std::to_string(i) + "\t" + std::to_string(i % 3) + "\n";
    auto& controller = DataDocumentTable_Import::importSpecialControllerOf(table());
    controller.popTheQuestionWithFiles({write("t.txt", text)});
    // One title line and 1000 records: the count is raised so that the last of them is in the
    // preview too.
    controller.previewCountChanged(1001);
    ASSERT_TRUE(controller.addEntry("Text"));
    ASSERT_TRUE(controller.addEntry("Number"));
    // endOfRecordEntries is the index behind the last record entry, so the two fields just added
    // lie at -2 and -1 from it.
    const int64_t text0 = controller.endOfRecordEntries() - 2;
    ASSERT_TRUE(controller.setEntrySetting(text0, "Choice", PL::integer(4)));
    ASSERT_TRUE(controller.setEntrySetting(text0, "Name", PL::string("label")));
    ASSERT_TRUE(controller.setEntrySetting(text0 + 1, "Choice", PL::integer(4)));
    ASSERT_EQ(controller.numberOfRows(), 1001);
    // Only named entries get a column.
    EXPECT_EQ(controller.columnTitles(), (Strings{"#", "label"}));
    // Rows count from 0 but their numbers from 1, so row 999 shows 1,000, with a thousands
    // separator.
    EXPECT_EQ(controller.cellText(999, 0), "1,000");
    EXPECT_EQ(controller.cellText(1, 1), "r1");

    controller.useRowForTitles(0);
    EXPECT_EQ(controller.columnTitles(), (Strings{"#", "name", "value"}));
    // The titles were set through the sheet, whose edits leave no undo step on the document.
    EXPECT_FALSE(table().document()->undoManager() && table().document()->undoManager()->canUndo());

    // A mask on the number column keeps the records whose value is 1.
    const int64_t mask = controller.endOfMaskEntries() - 1;
    // The mask counts fields from 0, so the value is column 1 here but column 2 in the table,
    // where "#" comes first.
    ASSERT_TRUE(controller.setEntrySetting(mask, "Column", PL::integer(1)));
    ASSERT_TRUE(controller.setEntrySetting(mask, "Number Options", PL::integer(3)));
    ASSERT_TRUE(controller.setEntrySetting(mask, "Number Value", PL::real(1)));
    EXPECT_TRUE(controller.includeTableRow(1));   // r1: 1
    EXPECT_FALSE(controller.includeTableRow(2));  // r2: 2, struck through
    EXPECT_FALSE(controller.includeTableRow(0));  // the title line reads no number

    // A click on a cell outlines its field in the displayed text.
    auto outline = controller.clickedOnRowColumn(2, 2);
    // Row 2 holds r2 with the value 2 % 3 = 2. The outline is a start and a length in characters,
    // the same units as a highlight, so covered can read it.
    ASSERT_TRUE(outline);
    Highlight h;
    h.start = outline->first;
    h.length = outline->second;
    EXPECT_EQ(covered(controller.preview(), h), "2");
}

TEST_F(SheetPreview, OpenedAgainTheSheetPreviewsTheFileWithTheRulesItKept) {
    auto& controller = DataDocumentTable_Import::importSpecialControllerOf(table());
    const auto file = write("r.txt", "7\n8\n9\n");
    controller.popTheQuestionWithFiles({file});
    ASSERT_TRUE(controller.addEntry("Number"));
    EXPECT_EQ(fieldsOf(controller.preview()), (Strings{"7", "8", "9"}));
    // Cancel closes the sheet but the converter keeps the added entry, so the second opening reads
    // the same three records without a new addEntry.
    controller.hitCancel();
    controller.popTheQuestionWithFiles({file});
    EXPECT_EQ(fieldsOf(controller.preview()), (Strings{"7", "8", "9"}));
    EXPECT_EQ(controller.numberOfRows(), 3);
}
