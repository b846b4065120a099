// The conversion engine: a parse setup per file, the single-file job's
// record loop (header, termination, sub headers, masks, row numbers, carried
// values) and the combine job's packed columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSingleFile.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import_Container.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"

using namespace enginetest;

namespace {

// Adds up the progress that the jobs report. The fixture keeps one of these for the whole test, so
// the sums run over all files imported with it. The counters have no lock of their own, which
// suits jobs run one after another on the test's thread.
struct CountingDelegate : DataDocumentTable_ImportJobDelegate {
    // Hands out the same mutex at each call, so jobs sharing this delegate also share the lock.
    std::shared_ptr<std::mutex> readLock() const override { return lock; }
    void addProgressFraction(double f, int32_t linesRead, int32_t linesParsed, int64_t, int64_t bytesAccepted,
                             int32_t filesRead) override {
        // The reports are shares and not running totals, hence the adding. They come to 1 for a
        // file read to its end, and so to 2 for two files.
        fraction += f;
        lines += linesRead;
        kept += linesParsed;
        files += filesRead;
        accepted += bytesAccepted;
    }
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    double fraction = 0;
    int64_t lines = 0, kept = 0, files = 0, accepted = 0;
};

// Gives the tests two ways through the engine. run() imports one file and leaves the lists in its
// task; joinForTheTable() imports several files and joins them. Both work on items_: run() fills
// it from the list it gets, while joinForTheTable() uses what is there.
class ImportEngine : public TempFolder {
protected:
    // Runs one file through the engine's jobs as a background import does.
    std::shared_ptr<DataDocumentTable_ImportTask> run(const PL& list, const std::string& path, bool first = true,
                                                      std::optional<std::string> rowName = std::nullopt) {
        items_ = itemsOf(list);
        auto task = DataDocumentTable_ImportSections::setupForFile(items_, path, first, true);
        // Has to be set before the job runs. With a name the row numbers become list 0 and the
        // fields move up by one; with nullopt the first field is list 0.
        task->rowName = rowName;
        // main() is called directly, so the work is done when it returns and the task can be
        // examined at once. The job itself is a temporary; what it read stays in the task.
        DataDocumentTable_ImportSingleFile(task, &delegate_).main();
        return task;
    }
    Strings list(const DataDocumentTable_ImportTask& task, size_t j) {
        // A missing result or list is recorded as a failure and answered with no strings, so a
        // test goes on to its other checks instead of reading past the end.
        EXPECT_TRUE(task.result && j < task.result->size());
        return task.result && j < task.result->size() ? (*task.result)[j]->strings() : Strings{};
    }
    // The files imported for the table (numbers kept compact when asked)
    // and joined into `count` columns.
    DataDocumentTable_ImportCombine::Columns joinForTheTable(const std::vector<std::string>& paths, bool compact,
                                                            size_t count) {
        // Uses items_ as it stands, so a test must fill it before calling this helper.
        DataDocumentTable_ImportCombine combine;
        combine.keepCompactNumbers(compact);
        for (const auto& path : paths) {
            auto task = DataDocumentTable_ImportSections::setupForFile(items_, path, true, true);
            // Set before main(), because the lists take their cells while the file is read. It is
            // set even when compact is false; then the combine alone decides that just texts come
            // out.
            task->numbersForTheTable = true;
            DataDocumentTable_ImportSingleFile(task, &delegate_).main();
            combine.allResults().push_back(task);
        }
        auto columns = combine.computeColumns();
        EXPECT_TRUE(columns && columns->size() == count);
        // If the combine answers none, the caller still gets `count` empty columns and can index
        // them after the recorded failure.
        return columns.value_or(DataDocumentTable_ImportCombine::Columns(count));
    }
    // A number column that adopts the described cells holds, row by row, the
    // inclusion and the value (to the bit) of one that reads `texts`.
    static void expectAdoptedAsRead(const KRImportedCells& described, const KRImportedCells& texts,
                                    const Strings& rowTexts) {
        // Two columns of the same kind are filled, one from plain texts and one from the described
        // cells. The first is the reference for what the second must hold.
        auto reads = KRDataColumnSpecified::createEmptyFor(nullptr);
        auto adopts = KRDataColumnSpecified::createEmptyFor(nullptr);
        reads->takeImportedCells(texts);
        adopts->takeImportedCells(described);
        const auto rows = int64_t(rowTexts.size());
        // Fatal, since the loop reads both columns by raw pointer up to this number of rows.
        ASSERT_EQ(adopts->howManyEntries(), rows);
        const auto readValues = reads->numberVersion(), adoptedValues = adopts->numberVersion();
        for (int64_t i = 0; i < rows; ++i) {
            EXPECT_EQ(adopts->stringVersionForRow(i).value_or("<none>"), rowTexts[size_t(i)]) << i;
            EXPECT_EQ(adopts->whichAreIncluded()->constCharPointer()[i], reads->whichAreIncluded()->constCharPointer()[i])
                << i;
            const double r = readValues->constDoublePointer()[i], d = adoptedValues->constDoublePointer()[i];
            // Compared byte by byte because == calls 0 and -0 equal, and the tests use a "-0"
            // cell. Two NaN values pass whatever their bits are, as NaN has many encodings.
            EXPECT_TRUE(std::memcmp(&r, &d, sizeof r) == 0 || (std::isnan(r) && std::isnan(d))) << i << ": " << r << " " << d;
        }
    }
    Items items_;
    CountingDelegate delegate_;
};

// The plain record of two number fields, without header actions or masks, for tests that are about
// something else.
const PL kTwoNumbers = entries({}, {field("Number", "x"), field("Number", "y")});

}  // namespace

TEST_F(ImportEngine, TwoFilesJoinInFileOrderWithRowNumbersAndFileNames) {
    const auto a = write("first.csv", "1\t10\n2\t20\n3\t30\n");
    // The name has several endings on purpose. Just the last is taken off for the file name
    // column, so "second.dat.gz.txt" gives "second.dat.gz".
    const auto b = write("second.dat.gz.txt", "4\t40\n5\t50\n");
    DataDocumentTable_ImportCombine combine;
    for (const auto& path : {a, b}) combine.allResults().push_back(run(kTwoNumbers, path, true, "#"));
    // Adds a column behind the fields. With the row numbers in front, the two fields make four
    // columns.
    combine.includeFileNames(true);
    auto columns = combine.computeColumns();
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 4u);
    EXPECT_EQ(textsOf((*columns)[0]), (Strings{"1", "2", "3", "1", "2"}));  // rows restart for every file
    EXPECT_EQ(textsOf((*columns)[1]), (Strings{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(textsOf((*columns)[2]), (Strings{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(textsOf((*columns)[3]), (Strings{"first", "first", "first", "second.dat.gz", "second.dat.gz"}));
    // The second file's starts follow the first file's bytes; the last is the total.
    const int32_t* offsets = (*columns)[2].utf8Offsets->constIntPointer();
    // Each text has two digits and takes three bytes, as one closing byte follows it. The first
    // file's three cells end at 9, which is where the second file's first cell starts. Five rows
    // need six offsets.
    EXPECT_EQ(std::vector<int32_t>(offsets, offsets + 6), (std::vector<int32_t>{0, 3, 6, 9, 12, 15}));
    // Every list was freed as it was copied.
    for (const auto& task : combine.allResults())
        for (const auto& l : *task->result) EXPECT_FALSE(l);
    EXPECT_EQ(delegate_.files, 2);
    EXPECT_EQ(delegate_.kept, 5);
    // The fraction is a sum of floating-point shares, so it is compared with a tolerance.
    EXPECT_NEAR(delegate_.fraction, 2.0, 1e-9);
}

TEST_F(ImportEngine, AMaskDropsRecordsAndTheRowNumbersCountEveryRecordTried) {
    const auto path = write("m.txt", "10\ta\n2\tb\n3\tc\n40\td\n50\te\n");
    // Column 0 means the first field, x, even though the row numbers take list 0 in this run. The
    // value 10 itself passes this option, while 2 and 3 do not.
    const PL mask = item("Mask", {{"Column", PL::integer(0)}, {"Number Options", PL::integer(8)},
                                  {"Number Value", PL::real(10)}});
    auto task = run(entries({}, {field("Number", "x"), field("Text", "t")}, {mask}), path, true, "#");
    // The numbers 2 and 3 are missing because the dropped records used them up. A row number thus
    // still points to the record's place in the file.
    EXPECT_EQ(list(*task, 0), (Strings{"1", "4", "5"}));
    EXPECT_EQ(list(*task, 1), (Strings{"10", "40", "50"}));
    EXPECT_EQ(list(*task, 2), (Strings{"a", "d", "e"}));
}

TEST_F(ImportEngine, AValueCarriedForwardIsTakenFromADroppedRecord) {
    // The second record is dropped by the mask on y, but its x is what the
    // empty x of the third record repeats.
    const auto path = write("c.txt", "1\t5\n7\t0\n\t6\n");
    // The mask looks at column 1, which is y. The values 5 and 6 pass and 0 does not, so the
    // second record goes.
    const PL mask = item("Mask", {{"Column", PL::integer(1)}, {"Number Options", PL::integer(7)},
                                  {"Number Value", PL::real(1)}});
    auto task = run(entries({}, {field("Number", "x", {{"If Empty", PL::integer(3)}}), field("Number", "y")}, {mask}),
                    path);
    // The third record's x is 7 and not 1: the value to repeat is remembered before the mask
    // decides. Remembering it for kept records alone would give 1 here.
    EXPECT_EQ(list(*task, 0), (Strings{"1", "7"}));
    EXPECT_EQ(list(*task, 1), (Strings{"5", "6"}));
}

TEST_F(ImportEngine, TheTerminationLineAndWhatFollowsAreNotRead) {
    const auto path = write("t.txt", "1\t2\n3\t4\nEND of data\n5\t6\n");
    // The local name hides the fixture's list() method, which is why the checks below go through
    // this->.
    const PL list = entries({}, {field("Number", "x"), field("Number", "y")}, {}, {},
                            {{"Choice", PL::integer(2)}, {"Text", PL::string("END")}});
    auto task = run(list, path);
    EXPECT_EQ(this->list(*task, 0), (Strings{"1", "3"}));
    // Stopping at the termination line counts as a complete import. It differs from a read error
    // or a cancellation, which leave finished false.
    EXPECT_TRUE(task->finished);
}

TEST_F(ImportEngine, SubHeaderLinesFeedTheirOwnColumn) {
    const auto path = write("s.txt", "# run A\n1\n2\n# run B\n3\n");
    // The sub header section has its own entries: two characters, "# ", are skipped and the Text
    // takes the rest, with its inner space. "# run A" gives "run A".
    const PL list = entries({}, {field("Number", "x")}, {}, {}, {},
                            {{"Choice", PL::integer(2)}, {"Text", PL::string("#")}},
                            {item("Skip", {{"Characters", PL::real(2)}}), item("Text", {{"Name", PL::string("run")},
                                                                                       {"Choice", PL::integer(6)}})});
    auto task = run(list, path);
    // The sub header's column comes before those of the record, and its value is repeated for each
    // record until the next sub header line. The sub header lines themselves make no rows.
    EXPECT_EQ(this->list(*task, 0), (Strings{"run A", "run A", "run B"}));
    EXPECT_EQ(this->list(*task, 1), (Strings{"1", "2", "3"}));
}

TEST_F(ImportEngine, RecordsWithoutADataFieldAreDropped) {
    // A search alone finds its text, but no data column read a field.
    const auto path = write("d.txt", "x=1\nnothing here\nx=2\n");
    // The search moves to the text behind "x=", where the Number then reads. In the second line
    // there is no "x=", so the Number gets nothing, and the line must not leave an empty row.
    const PL list = entries({}, {item("Search", {{"Search For", PL::string("x=")}, {"Then What", PL::integer(1)}}),
                                 field("Number", "x")});
    auto task = run(list, path);
    EXPECT_EQ(this->list(*task, 0), (Strings{"1", "2"}));
}

TEST_F(ImportEngine, HeaderActionsOfAnOnlyForFirstBlockApplyToTheFirstFileOnly) {
    const auto path = write("h.txt", "title\n1\n2\n");
    const PL list = entries({item("Header Skip", {{"Lines", PL::real(1)}})}, {field("Number", "x")}, {},
                            {{"Only for First", PL::boolean(true)}});
    EXPECT_EQ(this->list(*run(list, path, true), 0), (Strings{"1", "2"}));
    // The same file gives one row more when it is not the first, since its title is read as a
    // record. The number column keeps "title" as text; whether a cell is a number is not decided
    // at this point.
    EXPECT_EQ(this->list(*run(list, path, false), 0), (Strings{"title", "1", "2"}));
}

TEST_F(ImportEngine, AFileWithoutRecordsGivesColumnsOfNoRows) {
    const auto path = write("empty.txt", "");
    DataDocumentTable_ImportCombine combine({run(kTwoNumbers, path)});
    auto columns = combine.computeColumns();
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 2u);
    // The offsets hold one entry more than there are rows, so no rows still means one offset, 0.
    // Code that takes the last offset as the total size works here too.
    EXPECT_EQ((*columns)[0].utf8Offsets->length(), 1);
    EXPECT_EQ((*columns)[0].utf8Offsets->constIntPointer()[0], 0);
}

TEST_F(ImportEngine, AFileThatCannotBeReadIsNamedAndCountsNoRecords) {
    auto task = run(kTwoNumbers, (folder_ / "missing.txt").string());
    // An unreadable file does not throw. It shows in opened, finished and failure, while the
    // result still has its lists, empty, so that it can be joined with others.
    EXPECT_FALSE(task->opened);
    EXPECT_FALSE(task->finished);
    EXPECT_NE(task->failure.find("\"missing.txt\""), std::string::npos) << task->failure;
    EXPECT_EQ(list(*task, 0), Strings{});
    // A folder can be named like a file, so it gets a message of its own.
    auto folder = run(kTwoNumbers, folder_.string());
    EXPECT_NE(folder->failure.find("folder"), std::string::npos) << folder->failure;
}

TEST_F(ImportEngine, ALineLongerThanTheReaderHoldsEndsTheRecordsWithAMessage) {
    std::string text = "1\t2\n";
    for (int i = 0; i < 3; ++i) text += "3\t4\n";
    // The fifth line is the one that is too long, and a good one follows it. That last line must
    // not appear, as the reader has lost its place.
    text += std::string(900000, 'x') + "\n5\t6\n";
    auto task = run(kTwoNumbers, write("long.txt", text));
    // The four records read before the long line are kept. The failure text and finished being
    // false tell the caller that the file was cut short.
    EXPECT_EQ(list(*task, 0), (Strings{"1", "3", "3", "3"}));
    EXPECT_FALSE(task->finished);
    EXPECT_NE(task->failure.find("\"long.txt\" was read only up to line 5"), std::string::npos) << task->failure;
}

TEST_F(ImportEngine, CancellationStopsTheJobsAndTheCombineAnswersNone) {
    auto task = DataDocumentTable_ImportSections::setupForFile(itemsOf(kTwoNumbers), write("a.txt", "1\t2\n"), true, true);
    DataDocumentTable_ImportSingleFile job(task, &delegate_);
    // Cancelled before it starts, the job does not even create its lists, so the result stays
    // unset and not merely empty.
    job.cancel();
    job.main();
    EXPECT_FALSE(task->result);
    // A job cancelled while it runs stops at its next 1,000-record mark.
    std::string many;
    for (int i = 0; i < 5000; ++i) many += std::to_string(i) + "\t1\n";
    auto big = DataDocumentTable_ImportSections::setupForFile(itemsOf(kTwoNumbers), write("b.txt", many), true, true);
    // Cancels from inside the job's own progress report, which gives a repeatable moment without a
    // second thread.
    struct CancelOnProgress : CountingDelegate {
        DataDocumentTable_ImportSingleFile* job = nullptr;
        void addProgressFraction(double f, int32_t lines, int32_t parsed, int64_t read, int64_t accepted,
                                 int32_t files) override {
            CountingDelegate::addProgressFraction(f, lines, parsed, read, accepted, files);
            job->cancel();
        }
    } cancelling;
    DataDocumentTable_ImportSingleFile running(big, &cancelling);
    // The job needs the delegate when it is made and the delegate needs the job, so this pointer
    // is filled in afterwards. It must be set before main(), which calls back through it.
    cancelling.job = &running;
    running.main();
    ASSERT_TRUE(big->result);
    // Of the 5,000 records, 2,000 are there: a cancelled job keeps what it has read, but finished
    // stays false so that it is not taken for the whole file.
    EXPECT_EQ((*big->result)[0]->size(), 2000u);
    EXPECT_FALSE(big->finished);
    DataDocumentTable_ImportCombine combine({big});
    // The task given here has a usable result. The combine answers none because of this call
    // alone, which it must remember until computeColumns() runs.
    combine.cancel();
    EXPECT_FALSE(combine.computeColumns());
}

TEST_F(ImportEngine, ConvertFileDescribesEachColumnMakingEntry) {
    const auto path = write("f.txt", "skip me\n1\tone\t2024-01-02\n\n2\ttwo\t2024-01-03\n");
    DataDocumentTable_SingleConverter converter;
    // Four record entries make two columns: the Skip reads no data, and the Text with "Include"
    // off reads the date without passing it on. The header block is for the first file only, and a
    // file converted singly counts as the first.
    converter.setEntries(entries({item("Header Skip", {{"Lines", PL::real(1)}})},
                                 {field("Number", "x"), field("Text", ""), field("Text", "hidden", {{"Include", PL::boolean(false)}}),
                                  item("Skip", {{"Lines", PL::real(1)}})},
                                 {}, {{"Only for First", PL::boolean(true)}}));
    auto container = DataDocumentTable_Import_Container::initForCommandLine();
    container->setFromConverter(converter);
    auto result = container->convertFile(path);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->columnList.size(), 2u);
    EXPECT_EQ(result->columnList[0].name, "x");
    EXPECT_EQ(result->columnList[0].type, "Ascii");
    EXPECT_EQ(textsOf(result->columnList[0]), (Strings{"1", "2"}));  // header applied, empty line skipped
    // A field with an empty name is given one, so that the column can be shown and referred to.
    EXPECT_EQ(result->columnList[1].name, "untitled");
    EXPECT_EQ(result->columnList[1].type, "String");
    EXPECT_EQ(textsOf(result->columnList[1]), (Strings{"one", "two"}));

    auto center = std::make_shared<VQMessageCenter>();
    VQMessageCenter::installCenterForCurrentThread(center);
    EXPECT_FALSE(container->convertFile((folder_ / "gone.txt").string()));
    // Taken away again before the fatal check below, which would otherwise leave the thread with
    // this test's center. The shared pointer keeps the messages readable.
    VQMessageCenter::installCenterForCurrentThread(nullptr);
    const auto messages = center->shownAndWaitingMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].shortDescription().find("\"gone.txt\""), std::string::npos);
}

TEST_F(ImportEngine, AWorkbookEndingInCapitalsThatIsNoWorkbookIsReadAsText) {
    // The check looks at the path alone, as no such file exists. Capitals do not matter, and just
    // the last ending counts, so ".xls.gz" is no workbook.
    EXPECT_TRUE(DataDocumentTable_ImportSingleFile::isWorkbookPath("/a/report.XLSX"));
    EXPECT_FALSE(DataDocumentTable_ImportSingleFile::isWorkbookPath("/a/report.xls.gz"));
    // The name says workbook but the content does not, and the import falls back to reading lines
    // of text instead of failing.
    auto task = run(kTwoNumbers, write("plain.XLSX", "1\t2\n"));
    EXPECT_EQ(list(*task, 1), (Strings{"2"}));
}

TEST(ImportList, ACompactListKeepsNumbersUntilATextTheyWouldNotGiveBack) {
    DataDocumentTable_ImportList list;
    // Switched on while the list is still empty, so that the cells are stored as numbers from the
    // first one on.
    list.keepCompactNumbers();
    for (const char* text : {"7", "-2.50", "", "0.125", "-0"}) list.push_back(text);
    EXPECT_TRUE(list.isCompact());
    EXPECT_EQ(list.strings(), (Strings{"7", "-2.50", "", "0.125", "-0"}));
    // The code is the count of digits after the point, which is how "-2.50" gets its last zero
    // back: 2 for it, 3 for "0.125", 0 for "7". An empty cell has a marker of its own, so it is
    // not confused with a zero.
    EXPECT_EQ(list.codes(), (std::vector<uint8_t>{0, 2, kKRFixedDecimalEmpty, 3, 0}));
    // Removes the "-0" and leaves four cells. Shortening must keep the numbers and their codes in
    // step, or the texts added next would land in the wrong place.
    list.truncate(4);
    // A leading zero, an exponent or a sign would come back otherwise: texts from there on.
    for (const char* text : {"007", "1e3"}) list.push_back(text);
    // One text that does not fit turns the whole list into texts. The earlier cells are written
    // out again with their old spelling, so "-2.50" does not become "-2.5".
    EXPECT_FALSE(list.isCompact());
    EXPECT_EQ(list.strings(), (Strings{"7", "-2.50", "", "0.125", "007", "1e3"}));
    EXPECT_EQ(std::string(list.c_str(1)), "-2.50");
}

TEST_F(ImportEngine, ColumnsOfPlainNumbersJoinCompactAndTheTableReadsThemAsFromTheirTexts) {
    // x holds only plain fixed-point numbers and empty cells; y has one
    // text that is not (in the second file), so it joins as texts.
    const auto a = write("a.txt", "7\t1\tp\n-2.50\t2.0\tq\n\t3\tr\n");
    const auto b = write("b.txt", "0.125\t1.5e3\ts\n-0\t4\tt\n");
    const PL list = entries({}, {field("Number", "x"), field("Number", "y"), field("Text", "t")});
    // joinForTheTable() takes the items from here, as it is given no list.
    items_ = itemsOf(list);
    auto columns = joinForTheTable({a, b}, true, 3);
    const Strings xTexts{"7", "-2.50", "", "0.125", "-0"};
    auto& x = columns[0];
    // Fatal, because the plain flags are read by pointer below.
    ASSERT_TRUE(x.decimals && x.numbers && x.plain);
    EXPECT_FALSE(x.utf8);
    EXPECT_EQ(x.rows(), 5);
    // The flag is 1 where the cell holds a number. The third row's line begins with a tab, so its
    // x is empty and has 0.
    EXPECT_EQ(std::vector<char>(x.plain->constCharPointer(), x.plain->constCharPointer() + 5),
              (std::vector<char>{1, 1, 0, 1, 1}));
    // The first file's y would fit the compact form, but "1.5e3" in the second does not, and a
    // column has one form for all its rows. "2.0" still keeps its zero.
    EXPECT_FALSE(columns[1].decimals);
    EXPECT_EQ(textsOf(columns[1]), (Strings{"1", "2.0", "3", "1.5e3", "4"}));
    EXPECT_EQ(textsOf(columns[2]), (Strings{"p", "q", "r", "s", "t"}));

    // The description gives the texts back, and a number column made from
    // it holds what one made from the texts holds.
    const auto described = DataDocumentTable_Import_Container::descriptionOf(
        PL::dictionary({{"Name", PL::string("x")}, {"Type", PL::string("Ascii")}}), x);
    EXPECT_EQ(described.rowTexts().value_or(Strings{}), xTexts);
    auto fromTexts = joinForTheTable({a, b}, false, 3);
    ASSERT_TRUE(fromTexts[0].utf8);  // without the compact form every column is texts
    EXPECT_EQ(textsOf(fromTexts[0]), xTexts);
    // Filled with bytes and offsets alone, so the reference column has no numbers to adopt and
    // must read the texts.
    KRImportedCells textsOnly;
    textsOnly.bytes = fromTexts[0].utf8;
    textsOnly.offsets = fromTexts[0].utf8Offsets;
    expectAdoptedAsRead(*described.packedCells(), textsOnly, xTexts);
    // A column that keeps texts gets them written out.
    KRImportedCells cells = *described.packedCells();
    ASSERT_TRUE(KRImportedCellsWithTexts(cells));
    EXPECT_FALSE(cells.decimals);
    EXPECT_EQ(textsOf(cells.bytes, cells.offsets), xTexts);
}

TEST_F(ImportEngine, ANumberColumnOfTextsBringsTheNumbersItsListsReadAndTheTableHoldsWhatItReadsFromTheTexts) {
    // The first file's list stays compact, the second turns into texts:
    // every cell's number comes along, read as the table's column reads a text.
    const auto a = write("a.txt", "1\tp\n2.50\tq\n\tr\n");
    // Each cell tests another way of reading a number: an exponent, a word, a negative zero, a
    // hexadecimal number, the infinity sign in UTF-8 and leading zeros.
    const auto b = write("b.txt", "1e3\ts\nabc\tt\n-0\tu\n0x10\tv\n\xE2\x88\x9E\tw\n007\tx\n");
    const PL list = entries({}, {field("Number", "y"), field("Text", "t")});
    items_ = itemsOf(list);
    const Strings yTexts{"1", "2.50", "", "1e3", "abc", "-0", "0x10", "\xE2\x88\x9E", "007"};
    auto columns = joinForTheTable({a, b}, true, 2);
    auto& y = columns[0];
    // Unlike a compact column, this one carries both forms: the texts, since some cannot be
    // rebuilt from a number, and the numbers already read, so the table need not parse them again.
    ASSERT_TRUE(y.utf8 && y.numbers && y.plain);
    EXPECT_FALSE(y.decimals);
    EXPECT_EQ(textsOf(y), yTexts);
    // The empty cell, "abc" and the infinity sign have 0. "1e3", "0x10" and "007" have 1: they are
    // numbers even though their spelling keeps them out of the compact form.
    EXPECT_EQ(std::vector<char>(y.plain->constCharPointer(), y.plain->constCharPointer() + 9),
              (std::vector<char>{1, 1, 0, 1, 0, 1, 1, 0, 1}));
    // A Text field brings no numbers, even if its cells happened to look like some.
    EXPECT_FALSE(columns[1].numbers);
    EXPECT_EQ(textsOf(columns[1]), (Strings{"p", "q", "r", "s", "t", "u", "v", "w", "x"}));
    // Without the compact form there are no numbers either.
    auto fromTexts = joinForTheTable({a, b}, false, 2);
    EXPECT_FALSE(fromTexts[0].numbers);
    ASSERT_EQ(textsOf(fromTexts[0]), yTexts);

    KRImportedCells textsOnly;
    textsOnly.bytes = fromTexts[0].utf8;
    textsOnly.offsets = fromTexts[0].utf8Offsets;
    const auto described = DataDocumentTable_Import_Container::descriptionOf(
        PL::dictionary({{"Name", PL::string("y")}, {"Type", PL::string("Ascii")}}), y);
    // The cells flagged 0 are compared as well. For them, too, the adopting column must end up
    // with the value and inclusion that reading the text gives.
    expectAdoptedAsRead(*described.packedCells(), textsOnly, yTexts);
}
