/*
 * Exports columns to text and CSV files in a test folder and compares the bytes written, or what
 * Python's csv module reads from them, with the expected cells. An export started on the table
 * goes on in blocks after the call returns, so the tests wait on the table's exporter before they
 * read the file, its failure text or its progress. Several tests also list the folder afterwards,
 * since an export that fails or is stopped must leave the old file whole and nothing beside it.
 * Block sizes and the progress sheet are checked on their own, without a document.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cmath>

#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/DataTable/Export/KRColumnTextForm.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Model/DataTable/Export/ExportTestSupport.h"

using export_test::ExportFixture;

namespace {

// Gives the file tests their suite name and adds nothing to the fixture. The suites without a
// fixture need other names, because GoogleTest refuses TEST and TEST_F in one suite.
struct Export : ExportFixture {};

// Prints each row the csv module reads as a list.
const char* kReadCSV = R"PY(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f):
        print(row)
)PY";

}  // namespace

TEST(ExportBlocks, SizesFollowTheColumnCount) {
    // A full block holds about 500,000 cells and a first block 25,000, so rows per block fall as
    // columns are added: with 5,000 columns that is 500,000 / 5,000 = 100 rows, and 25,000 / 5,000
    // = 5.
    EXPECT_EQ(KRTableExporter::blockSize(1), 500000);
    EXPECT_EQ(KRTableExporter::firstBlocksSize(1), 25000);
    EXPECT_EQ(KRTableExporter::blockSize(5000), 100);
    EXPECT_EQ(KRTableExporter::firstBlocksSize(5000), 5);
    // Plain division would give 25 rows here; the size stops falling at 100.
    EXPECT_EQ(KRTableExporter::blockSize(20000), 100);
}

TEST_F(Export, CSVReadsBackCellForCellWithPythonsCSVModule) {
    // Separators, quotes and a line break sit in the titles as well as in the cells, since both
    // need quoting.
    auto a = numbers("a,b", {"1", "", "2.5"});
    auto s = texts("say \"s\"", {"x,y", "two\nlines", "semi;colon"});
    auto t = texts("t", {"", "", "last"});
    ASSERT_TRUE(exportAndWait({a.get(), s.get(), t.get()}, std::nullopt, path("out.csv")));
    // Empty cells at the end of a row are left out with their separators, so the first two rows
    // read back with two fields instead of three, while the empty first cell of row two keeps its
    // place. The doubled backslash is how Python prints the line break inside a cell.
    EXPECT_EQ(python(kReadCSV, path("out.csv")),
              "['a,b', 'say \"s\"', 't']\n['1', 'x,y']\n['', 'two\\nlines']\n['2.5', 'semi;colon', 'last']\n");
}

TEST_F(Export, EndingsChooseTheForm) {
    auto s = texts("s", {"a,b", "c"});
    auto n = numbers("n", {"1", "2"});
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"plain.txt", "s\tn\na,b\t1\nc\t2\n"},
        {"other.dat", "s\tn\na,b\t1\nc\t2\n"},
        {"lower.csv", "s,n\n\"a,b\",1\nc,2\n"},
        // A csv ending in capitals is CSV too.
        {"UPPER.CSV", "s,n\n\"a,b\",1\nc,2\n"},
    };
    for (const Case& c : cases) {
        // The same two columns go out each time, so only the ending can make the difference: the
        // comma in "a,b" needs quotes where commas separate the fields and none where tabs do.
        ASSERT_TRUE(exportAndWait({s.get(), n.get()}, std::nullopt, path(c.file))) << c.file;
        EXPECT_EQ(contents(path(c.file)), c.text) << c.file;
    }
}

TEST_F(Export, ManyBlocksReachTheFileInRowOrder) {
    // Two columns: blocks of 12,500, 12,500, then 250,000 rows.
    std::vector<double> v, w;
    // The first three blocks take 275,000 rows, which leaves 25,001 for a fourth, shorter one.
    // Every third value of the second column is NaN and becomes an empty cell.
    for (int i = 0; i < 300001; ++i) {
        v.push_back(i);
        w.push_back(i % 3 == 0 ? std::nan("") : -i * 0.25);
    }
    auto a = values("a", v);
    auto b = values("b", w);
    // Each block written logs the bytes all text exports have written so far.
    auto savedLines = [] {
        std::vector<int64_t> saved;
        for (const std::string& line : platform::SystemLog::recentLines())
            if (line.rfind("saved ", 0) == 0) saved.push_back(std::stoll(line.substr(6)));
        return saved;
    };
    // Exports run earlier in the same process have already raised the logged total, so its last
    // value is kept here and subtracted below to get the bytes of this export alone.
    const std::vector<int64_t> before = savedLines();
    ASSERT_TRUE(exportAndWait({a.get(), b.get()}, std::nullopt, path("big.txt")));
    const std::string written = contents(path("big.txt"));
    const std::vector<int64_t> after = savedLines();
    // Must stop the test when it fails: the order check below steps back three entries from the
    // end.
    ASSERT_GE(after.size(), before.size() + 3);
    EXPECT_EQ(after.back() - (before.empty() ? 0 : before.back()), int64_t(written.size()));
    EXPECT_TRUE(std::is_sorted(after.end() - 3, after.end()));
    // Called by hand once the export has finished, which logs the time taken as the newest line.
    // It comes after the saved lines were collected.
    table().exporter().updateExportTimer();
    const std::string last = platform::SystemLog::recentLines().back();
    EXPECT_EQ(last.rfind("time for export = ", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - 3), " ms");
    // The text built in one piece is the reference, so a row lost, repeated or swapped where two
    // blocks meet shows up here.
    EXPECT_EQ(written, KRColumnTextForm::stringFormForColumns({a.get(), b.get()}, std::nullopt));
    KRExportProgress& progress = table().exporter().progress();
    EXPECT_EQ(progress.rowsSaved(), 300001);
    EXPECT_EQ(progress.bytesSaved(), int64_t(written.size()));
    EXPECT_EQ(table().exporter().queueLimit(), 6);
}

TEST_F(Export, RowSetsAndEmptyTables) {
    auto a = numbers("a", {"1", "2", "3", "4"});
    // Row numbers count from 0, so rows 1 and 3 hold the values 2 and 4.
    ASSERT_TRUE(exportAndWait({a.get()}, std::vector<int64_t>{1, 3}, path("rows.txt")));
    EXPECT_EQ(contents(path("rows.txt")), "a\n2\n4\n");
    // Selected rows all past the end: an empty file.
    ASSERT_TRUE(exportAndWait({a.get()}, std::vector<int64_t>{10, 11}, path("beyond.txt")));
    EXPECT_EQ(contents(path("beyond.txt")), "");
    // Columns without rows: an empty file, no title line.
    auto e = texts("e", {});
    ASSERT_TRUE(exportAndWait({e.get()}, std::nullopt, path("empty.txt")));
    EXPECT_EQ(contents(path("empty.txt")), "");
}

TEST_F(Export, SelectionOrSearchChoosesWhatIsExported) {
    // The returned columns are not kept, because exportSelectedData takes them from the table
    // itself.
    numbers("a", {"1", "2", "3"});
    texts("s", {"x", "y", "z"});
    table().exportSelectedData(path("all.txt"));
    table().exporter().waitUntilFinished();
    EXPECT_EQ(contents(path("all.txt")), "a\ts\n1\tx\n2\ty\n3\tz\n");
    // The rule answers row indexes from 0, so 2 picks the third row, "3" and "z".
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{2}; });
    table().applySearchIfNeeded();
    table().exportSelectedData(path("found.txt"));
    table().exporter().waitUntilFinished();
    EXPECT_EQ(contents(path("found.txt")), "a\ts\n3\tz\n");
    // A search that finds nothing exports every row.
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{}; });
    // An empty search result counts as no choice of rows, unlike the row set past the end in the
    // test above, which gives an empty file.
    table().applySearchIfNeeded();
    table().exportSelectedData(path("none.txt"));
    table().exporter().waitUntilFinished();
    EXPECT_EQ(contents(path("none.txt")), "a\ts\n1\tx\n2\ty\n3\tz\n");
}

TEST_F(Export, AFileThatCannotBeWrittenIsReportedAndLeavesTheOldOneWhole) {
    // Even at two bytes a row this makes 400,000 bytes, well past the limit of 100,000 set below,
    // so the write is sure to fail part way.
    auto a = values("a", std::vector<double>(200000, 1.0 / 7));
    // An unopenable file: the export says so and does not start.
    EXPECT_FALSE(table().exportColumns({a.get()}, std::nullopt, path("missing/folder/out.txt")));
    EXPECT_TRUE(app_test::received("The file \"out.txt\" could not be written"));

    // A write that fails part way (the file-size limit): nothing replaces the old file.
    std::ofstream(path("old.txt")) << "old contents\n";
    app_test::clearMessages();
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write fail with an error the exporter can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; a process without privileges could not raise a lowered hard
    // limit again.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because an ASSERT here would leave the test before the
    // limit and the signal handler are put back, and later tests would run under them.
    const bool ok = exportAndWait({a.get()}, std::nullopt, path("old.txt"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(table().exporter().lastFailure().empty());
    EXPECT_TRUE(app_test::received("The file \"old.txt\" could not be written"));
    EXPECT_EQ(contents(path("old.txt")), "old contents\n");
    // Neither failed export may leave a partial file in the folder.
    EXPECT_EQ(files(), std::vector<std::string>{"old.txt"});
}

TEST_F(Export, TheRowByRowFallbackWritesCSVAndReportsFailures) {
    auto a = numbers("a", {"1", "2"});
    auto s = texts("s", {"u,v", "w"});
    // A column kind without typed storage and not of the typed kinds makes the list go row by row.
    struct Opaque : KRDataColumnDivider {
        using KRDataColumnDivider::KRDataColumnDivider;
        std::string type() const override { return "Opaque"; }
        bool isNumberColumn() override { return false; }
        std::optional<std::string> stringVersionForRow(int64_t row) override {
            return row < 2 ? std::optional<std::string>("o" + std::to_string(row)) : std::nullopt;
        }
        int64_t howManyEntries() override { return 2; }
        std::string displayName() override { return "o"; }
    };
    auto o = std::make_shared<Opaque>(&doc);
    // Read back without waiting: the row-by-row way has written the file by the time the call
    // returns. For the same reason a failure is known from the return value alone.
    ASSERT_TRUE(table().exportColumns({a.get(), s.get(), o.get()}, std::nullopt, path("slow.csv")));
    EXPECT_EQ(contents(path("slow.csv")), "a,s,o\n1,\"u,v\",o0\n2,w,o1\n");
    EXPECT_FALSE(table().exportColumns({a.get(), o.get()}, std::nullopt, path("no/such/slow.txt")));
    EXPECT_TRUE(app_test::received("The file \"slow.txt\" could not be written"));
}

TEST(ExportProgress, TheSheetShowsOnlyForSlowExports) {
    KRExportProgress progress;
    // The start and the later times are passed in as seconds, so the test needs no real waiting.
    // The first argument is the number of rows to come: 500 of 1000 puts the bar at 50.
    progress.reset(1000, 10.0);
    progress.updateProgressWithLines(500, 4096);
    progress.updateExportTimer(10.2);  // too early
    EXPECT_FALSE(progress.sheetVisible());
    EXPECT_DOUBLE_EQ(progress.barValue(), 50);
    progress.updateExportTimer(10.5);  // half done after 0.5 s: about 1 s in all
    EXPECT_FALSE(progress.sheetVisible());
    progress.reset(1000, 10.0);
    progress.updateProgressWithLines(100, 10);
    progress.updateExportTimer(10.4);  // a tenth after 0.4 s: 4 s in all
    EXPECT_TRUE(progress.sheetVisible());
    progress.reset(1000, 10.0);
    // Almost finished, yet the sheet appears, as 2.1 s have already gone by.
    progress.updateProgressWithLines(990, 10);
    progress.updateExportTimer(12.1);  // over 2 s
    EXPECT_TRUE(progress.sheetVisible());
    // The spreadsheet export counts cells.
    progress.reset(10, 0);
    // The bar follows the cell counts given here, 25 of 100, and not the 10 passed to reset.
    progress.updateProgressWithEntries(25, 100, 30000);
    progress.updateExportTimer(0.1);
    EXPECT_DOUBLE_EQ(progress.barValue(), 25);
    EXPECT_FALSE(progress.sizeText().empty());
}

TEST_F(Export, AStoppedExportLeavesTheOldFileOrTheWholeNewOne) {
    std::vector<double> v(400000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = double(i) / 3;
    auto a = values("a", v);
    std::ofstream(path("out.txt")) << "old\n";
    ASSERT_TRUE(table().exportColumns({a.get()}, std::nullopt, path("out.txt")));
    // The stop races with the writing, and the export may already have finished. Both ends are
    // right, and lastFailure tells which one came: empty means the new file must be complete,
    // otherwise the old text must still be there.
    table().exporter().stopExport();
    table().exporter().waitUntilFinished();
    const std::string after = contents(path("out.txt"));
    if (table().exporter().lastFailure().empty())
        EXPECT_EQ(after, KRColumnTextForm::stringFormForColumns({a.get()}, std::nullopt));
    else
        EXPECT_EQ(after, "old\n");
    EXPECT_EQ(files(), std::vector<std::string>{"out.txt"});
}

TEST_F(Export, ADateColumnWithoutRowTextsIsWrittenWithItsFormatter) {
    // Values are seconds from the start of 1970: 90000 is one day (86400) and one hour, hence
    // 1970-01-02, 01:00. NaN gives an empty cell, and its row stays in the file because the second
    // column has a value there.
    auto d = values("d", {0, 90000, std::nan("")});
    auto n = values("n", {1, 2, 3});
    d->typeSelector()->setTagRecordUndo(2, false);
    d->dateFormatSelector()->setTagRecordUndo(40, false);
    d->icuOutputFormat()->setStringValueRecordUndo("yyyy-MM-dd, HH:mm", false);
    ASSERT_TRUE(d->dateFormatter().has_value());
    // The record holds plain numbers together with the formatter, not finished date texts, so the
    // dates must be formed while the file is written.
    const auto record = KRColumnConversionRecord::forColumn(*d, KRColumnConversionRecord::Snapshot::Shared);
    EXPECT_EQ(record.form, KRColumnConversionRecord::Form::Numbers);
    EXPECT_TRUE(record.dateFormatter.has_value());

    ASSERT_TRUE(exportAndWait({d.get(), n.get()}, std::nullopt, path("dates.txt")));
    EXPECT_EQ(contents(path("dates.txt")), "d\tn\n1970-01-01, 00:00\t1\n1970-01-02, 01:00\t2\n\t3\n");
    // The date text's comma is quoted in CSV.
    ASSERT_TRUE(exportAndWait({d.get(), n.get()}, std::nullopt, path("dates.csv")));
    EXPECT_EQ(python(kReadCSV, path("dates.csv")),
              "['d', 'n']\n['1970-01-01, 00:00', '1']\n['1970-01-02, 01:00', '2']\n['', '3']\n");
    // Copying as text writes the same dates.
    EXPECT_EQ(KRColumnTextForm::stringFormForColumns({d.get()}, std::nullopt),
              "d\n1970-01-01, 00:00\n1970-01-02, 01:00\n");

    // Shown as plain numbers, a date column is written as numbers; a number
    // column answers no formatter.
    d->dateFormatSelector()->setTagRecordUndo(1, false);
    // With the formatter gone, the same stored value is written as 90000.
    EXPECT_FALSE(d->dateFormatter().has_value());
    EXPECT_FALSE(n->dateFormatter().has_value());
    ASSERT_TRUE(exportAndWait({d.get(), n.get()}, std::nullopt, path("plain.txt")));
    EXPECT_EQ(contents(path("plain.txt")), "d\tn\n0\t1\n90000\t2\n\t3\n");
}
