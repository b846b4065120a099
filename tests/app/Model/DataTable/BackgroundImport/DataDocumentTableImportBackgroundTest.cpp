// Import Special's background import: many files into the table's columns
// or into a new data file, progress, abort, and files that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportBackground.h"
#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportFinishDataFile.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSaveToDataFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Button.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/SavePanel.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace enginetest;

namespace {

// Each test gets a folder of its own for input and output files, removed again at the end. The
// importer's change ban is replaced by a counter that drives the document's read-only state, so
// tests can see when an import holds the document and when it lets go.
struct BackgroundImport : table_test::Fixture {
    BackgroundImport() {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Clearing it first drops leftovers of a run that ended without its destructor.
        folder = std::filesystem::temp_directory_path() / ("ambrel-background-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The hook is static, not part of one importer, so it serves whichever import starts while
        // this fixture lives. It expects the fixture's own document; an import started for another
        // document would fail the check here.
        DataDocumentTable_ImportBackground::setChangeBan([this](KRDocumentLink& link, bool ban) {
            EXPECT_EQ(&link, &doc);
            bans += ban ? 1 : -1;
            // Bans are counted, not switched: with two in force, lifting one leaves the count at 1
            // and the document still read-only.
            doc.readOnly = bans > 0;
        });
    }
    ~BackgroundImport() override {
        // The hook holds this fixture's address, so it must be taken out before the fixture is
        // gone.
        DataDocumentTable_ImportBackground::setChangeBan(nullptr);
        std::filesystem::remove_all(folder);
    }
    int bans = 0;
    std::string write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the path is handed out. Binary mode keeps line ends and zero bytes as given.
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    // Opens the sheet on the files with a converter of the given record entries.
    DataDocumentTable_Import& sheet(const std::vector<std::string>& files, std::vector<PL> records) {
        auto& controller = DataDocumentTable_Import::importSpecialControllerOf(table());
        // The files go in first and the entries after them, so the records passed here are in
        // place when a test starts the import.
        controller.popTheQuestionWithFiles(files);
        controller.controllerForEntries() = itemsOf(entries({}, std::move(records)));
        return controller;
    }
    // Finishing needs the main run loop, so the wait turns it instead of sleeping. At most 2000
    // turns of up to 5 ms bound the wait to about ten seconds. The assertion leaves just this
    // helper; the test itself goes on with its next line.
    void waitUntilDone(DataDocumentTable_ImportBackground& background) {
        for (int i = 0; i < 2000 && background.isRunning(); ++i)
            platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
        ASSERT_FALSE(background.isRunning());
    }
    std::filesystem::path folder;
};

// Looks through the messages collected so far. A test that repeats a case must reset them first,
// or a message of an earlier round would match.
bool receivedContaining(const std::string& part) {
    for (const auto& m : app_test::messages())
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// A line such as "1\tone" gives 1 to x and "one" to t. With the column "#" at index 0 of a fresh
// table, x lands at index 1 and t at 2.
const std::vector<PL> kTwoFields = {field("Number", "x"), field("Text", "t")};

}  // namespace

TEST_F(BackgroundImport, TwoFilesBecomeColumnsWithRowNumbersFirstAndFileNamesLast) {
    // One file is split by tabs and the other by commas, yet the same converter reads both and
    // their rows end up in the same columns.
    auto& controller = sheet({write("a.txt", "1\tone\n2\ttwo\n3\tthree\n"), write("b.csv", "4\tfour\n5\tfive\n")},
                             kTwoFields);
    controller.setRowColumnIncluded(true);
    controller.setRowColumnName("row");
    auto& background = DataDocumentTable_ImportBackground::of(table());
    controller.includeFileNameColumn().setState(platform::Button::kOn);
    EXPECT_EQ(background.queueWidth(), QXProcessorsAvailable() + 3);
    const auto columnsBefore = table().numberOfColumns();
    ASSERT_TRUE(background.importInTheBackground());
    EXPECT_TRUE(doc.isReadOnly());  // the document refuses changes while the files are read
    // A second start while the first import runs is refused, and the first goes on undisturbed.
    EXPECT_FALSE(background.importInTheBackground());
    waitUntilDone(background);
    EXPECT_FALSE(doc.isReadOnly());

    // Two fields plus the row numbers and the file names make four new columns.
    ASSERT_EQ(table().numberOfColumns(), columnsBefore + 4);
    EXPECT_EQ(names(), (Strings{"#", "row", "x", "t", "File Name"}));
    // Row numbers start again with each file: 1 to 3 for a.txt, then 1 and 2 for b.csv. The rows
    // stand in the order of the file list, whichever job finishes first.
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"1", "2", "3", "1", "2"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (Strings{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(cells(*table().columnNumber(3)), (Strings{"one", "two", "three", "four", "five"}));
    // The name is repeated on every row of its file and comes without the extension.
    EXPECT_EQ(cells(*table().columnNumber(4)), (Strings{"a", "a", "a", "b", "b"}));
    EXPECT_TRUE(controller.allFiles().empty());  // the sheet's files were imported
    const auto totals = background.progressTotals();
    EXPECT_EQ(totals.progressFilesRead, 2);
    EXPECT_EQ(totals.progressLinesAccepted, 5);
    EXPECT_EQ(totals.progressLinesImported, 5);
    // A whole file adds 1.0, so two finished files add up to 2.0. The fraction has to be divided
    // by the number of files to become a share of the import.
    EXPECT_NEAR(totals.progressFraction, 2.0, 1e-9);
    EXPECT_FALSE(background.progressSheetVisible());  // over before it was worth showing
    // The four columns were added as one undo step, so a single undo takes them all away.
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), columnsBefore);
}

TEST_F(BackgroundImport, AFileThatCannotBeReadIsNamedAndTheOthersAreImported) {
    // gone.txt is named in the list but was not written, so opening it fails. The single row of
    // good.txt must still arrive.
    sheet({write("good.txt", "1\tx\n"), (folder / "gone.txt").string()}, kTwoFields);
    auto& background = DataDocumentTable_ImportBackground::of(table());
    ASSERT_TRUE(background.importInTheBackground());
    waitUntilDone(background);
    EXPECT_TRUE(receivedContaining("\"gone.txt\" could not be read"));
    EXPECT_EQ(names(), (Strings{"#", "x", "t"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"1"}));
}

// A mask line that names a column the records do not have gives no test:
// the mask's type alone decides, so "any passes" and "not all pass" keep
// no record while "all pass" and "none passes" keep every one.
TEST_F(BackgroundImport, AMaskWhoseLinesGiveNoTestKeepsWhatItsTypeSaysOfNoTests) {
    const struct {
        int type;
        Strings kept;
    } cases[] = {{1, {"1", "2"}}, {2, {}}, {3, {"1", "2"}}, {4, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto& controller = DataDocumentTable_Import::importSpecialControllerOf(table());
        controller.popTheQuestionWithFiles({write("m.txt", "1\ta\n2\tb\n")});
        // The records have two fields, so column 5 names none of them. The option and value beside
        // it therefore have nothing to test.
        const PL line = item("Mask", {{"Column", PL::integer(5)}, {"Number Options", PL::integer(8)},
                                      {"Number Value", PL::real(0)}});
        controller.controllerForEntries() =
            itemsOf(entries({}, kTwoFields, {line}, {}, {}, {}, {}, {{"Mask Type", PL::integer(c.type)}}));
        auto& background = DataDocumentTable_ImportBackground::of(table());
        // Imported columns are added at the end, so the count before the import is also the index
        // of the first new column, x.
        const auto before = table().numberOfColumns();
        ASSERT_TRUE(background.importInTheBackground());
        waitUntilDone(background);
        // Both columns are added even when the mask keeps no record; they are then empty.
        ASSERT_EQ(table().numberOfColumns(), before + 2);
        EXPECT_EQ(cells(*table().columnNumber(before)), c.kept);
        // Puts the table back, so the next mask type starts from the same columns.
        doc.undo.undo();
    }
}

// Binary data is refused before a line of it is cut into fields: the file
// is named, and when it was the only one the table is left as it was. Text
// the reader converts (UTF-16 with zero bytes in every character) is still text.
TEST_F(BackgroundImport, AFileThatIsNotTextIsNamedAndNothingOfItIsImported) {
    // The last bytes hold a tab, a 7 and a line end, so a reader that cut this data into fields
    // would find a record in it. That makes a missing refusal show up as an extra row.
    static const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\t7\n";
    // A little-endian byte order mark followed by "3", tab, "w" and a line end, two bytes each.
    // The literal is split after \xfe because the 3 would otherwise be read as one more hex digit.
    static const char utf16[] = "\xff\xfe" "3\0\t\0w\0\n\0";
    // The size is passed because the data holds zero bytes: built from the pointer alone, the
    // string would end at the first of them. The 1 taken off is the literal's own closing zero.
    const std::string binary(png, sizeof png - 1);
    const std::string wide(utf16, sizeof utf16 - 1);
    const struct {
        std::vector<std::string> files;
        Strings numbers;  // none: no columns were added
    } cases[] = {
        {{"picture.png"}, {}},
        {{"good.txt", "picture.png"}, {"1"}},
        {{"good.txt", "wide.txt"}, {"1", "3"}},
    };
    write("good.txt", "1\tx\n");
    write("picture.png", binary);
    write("wide.txt", wide);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.size() == 1 ? c.files[0] : c.files[1]);
        // Without this, the refusal reported in one case would still be found in the next, where
        // picture.png is not among the files.
        VQMessageCenter::resetForTesting();
        std::vector<std::string> paths;
        for (const auto& f : c.files) paths.push_back((folder / f).string());
        sheet(paths, kTwoFields);
        auto& background = DataDocumentTable_ImportBackground::of(table());
        const auto before = names();
        ASSERT_TRUE(background.importInTheBackground());
        waitUntilDone(background);
        const bool refused = std::find(c.files.begin(), c.files.end(), "picture.png") != c.files.end();
        EXPECT_EQ(receivedContaining("\"picture.png\" is not a text file"), refused);
        // With its only file refused, the import added nothing, so there is no step of its own to
        // undo. Going on to the undo below would take back something else.
        if (c.numbers.empty()) {
            EXPECT_EQ(names(), before);
            continue;
        }
        ASSERT_EQ(names().size(), before.size() + 2);
        EXPECT_EQ(cells(*table().columnNumber(int64_t(before.size()))), c.numbers);
        doc.undo.undo();
    }
    // Into a data file: no file is written and nothing joins the table.
    VQMessageCenter::resetForTesting();
    sheet({(folder / "picture.png").string()}, kTwoFields);
    const auto before = names();
    const std::string path = (folder / "out.qxtable").string();
    auto& background = DataDocumentTable_ImportBackground::of(table());
    ASSERT_TRUE(background.hitSaveDataFile(path));
    waitUntilDone(background);
    // A few more turns of the run loop let late work arrive, so a file written or a group added
    // after the import ended would be caught by the checks below.
    for (int i = 0; i < 20; ++i) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    EXPECT_TRUE(receivedContaining("\"picture.png\" is not a text file"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(names(), before);
}

TEST_F(BackgroundImport, AnAbortLeavesTheTableAsItWasAndKeepsTheFiles) {
    // 20000 lines in each file make it likely that the jobs are still reading when the abort
    // comes.
    std::string many;
    for (int i = 0; i < 20000; ++i) many += std::to_string(i) + "\tv\n";
    auto& controller = sheet({write("big1.txt", many), write("big2.txt", many)}, kTwoFields);
    const auto files = controller.allFiles();
    auto& background = DataDocumentTable_ImportBackground::of(table());
    const auto before = names();
    ASSERT_TRUE(background.importInTheBackground());
    background.hitAbortButton();
    // The abort takes effect within the call: no turn of the run loop lies between it and these
    // two checks.
    EXPECT_FALSE(background.isRunning());
    EXPECT_FALSE(doc.isReadOnly());
    // Results that jobs had already sent to the main thread get their chance to arrive now, and
    // must no longer add columns.
    for (int i = 0; i < 50; ++i) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    EXPECT_EQ(names(), before);
    // The files stay in the sheet, so the user can start again; after a finished import the list
    // is empty.
    EXPECT_EQ(controller.allFiles(), files);
}

TEST_F(BackgroundImport, TwoFilesIntoADataFileAreTheMembersOfATable) {
    // The three bytes \xE2\x88\x92 are the minus sign U+2212, not the ASCII hyphen; the literal is
    // split so that the 3 is no part of the last escape. The four rows give a number, a number
    // with letters after it, no text, and a number with spaces after it.
    auto& controller = sheet({write("a.txt", "\xE2\x88\x92" "3.5\tp\n12abc\tq\n\tr\n4  \ts\n"), write("b.txt", "1\tz\n2\tw\n")},
                             kTwoFields);
    const std::string path = (folder / "out.qxtable").string();
    // Groups of open documents linked to the file hear that it was written.
    std::vector<std::string> written;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, "KRDataFileWritten", nullptr, [&](const platform::Notification& n) {
            // The notice carries the path as a string in userInfo. The pointer form of any_cast
            // gives null for another type instead of throwing.
            if (const auto* p = std::any_cast<std::string>(&n.userInfo)) written.push_back(*p);
        });
    auto& background = DataDocumentTable_ImportBackground::of(table());
    ASSERT_TRUE(background.hitSaveDataFile(path));
    waitUntilDone(background);
    // The observer writes to a local vector, so it must be gone before that vector is.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(written, std::vector<std::string>{path});
    EXPECT_TRUE(controller.allFiles().empty());
    // The new file joins the table as a linked group.
    EXPECT_GT(table().numberOfColumns(), 1);
    EXPECT_FALSE(receivedContaining("holds no table"));

    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    auto text = [&](const std::string& name) { return file->readRawString(name).value_or("<none>"); };
    auto number = [&](const std::string& name) {
        auto n = file->readNumber(name);
        return n ? n->doubleValue() : -1.0;
    };
    EXPECT_EQ(text("Seq_Var"), "Table");
    // The column list counts from 1, so SeqInfo_Var_1N is the first column's name. The members
    // count files and columns from 0: Var_0_1V holds the values of the first file's second column.
    EXPECT_EQ(number("SeqInfo_Var_N"), 2);
    EXPECT_EQ(text("SeqInfo_Var_1N"), "x");
    EXPECT_EQ(text("SeqInfo_Var_1T"), "Number");
    EXPECT_EQ(text("SeqInfo_Var_2T"), "Text");
    EXPECT_EQ(number("Var_0"), 2);
    // Each member keeps its own number of rows: a.txt has four lines and b.txt two, and the
    // shorter one is not filled up.
    EXPECT_EQ(number("Var_0_R"), 4);
    EXPECT_EQ(number("Var_1_R"), 2);
    EXPECT_EQ(text("Var_0_0N"), "x");
    EXPECT_EQ(text("Var_0_0V_T"), "Number");
    EXPECT_EQ(text("Var_0_1V_T"), "UTF8");
    auto values = file->readDoubleArray("Var_0_0V");
    ASSERT_TRUE(values);
    ASSERT_EQ(values->length(), 4);
    EXPECT_EQ(values->constDoublePointer()[0], -3.5);
    EXPECT_EQ(values->constDoublePointer()[1], 12);
    EXPECT_TRUE(std::isnan(values->constDoublePointer()[2]));
    EXPECT_EQ(values->constDoublePointer()[3], 4);
    auto present = file->readCharacterArray("Var_0_0V_M");
    ASSERT_TRUE(present);
    // Rows 2 and 3 are marked missing although row 2 stores 12: the presence byte decides, not the
    // stored value. The string is built with a length because the bytes include zeros.
    EXPECT_EQ(std::string(present->constCharPointer(), 4), std::string("\1\0\0\1", 4));
    EXPECT_FALSE(file->readCharacterArray("Var_1_0V_M"));  // no row missing: no presence entry
    auto texts = file->readCharacterArray("Var_1_1V");
    ASSERT_TRUE(texts);
    // Texts lie one after the other, each closed by a zero byte, so "z" and "w" take four bytes.
    EXPECT_EQ(std::string(texts->constCharPointer(), size_t(texts->length())), std::string("z\0w\0", 4));
}

TEST_F(BackgroundImport, AnAbortedDataFileImportLeavesAnEarlierFileWhole) {
    const std::string path = (folder / "keep.qxtable").string();
    {
        // The earlier file is written and closed within this block, so its size below is the final
        // one and no handle stays open during the import.
        auto earlier = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(earlier);
        earlier->writeString("before", "Marker");
        earlier->addIndexBlock();
        earlier->closeFile();
    }
    const auto size = std::filesystem::file_size(path);
    std::string many;
    for (int i = 0; i < 20000; ++i) many += std::to_string(i) + "\tv\n";
    sheet({write("big.txt", many)}, kTwoFields);
    auto& background = DataDocumentTable_ImportBackground::of(table());
    ASSERT_TRUE(background.hitSaveDataFile(path));
    background.hitAbortButton();
    // The message is there as soon as the abort returns, before the run loop turns again.
    EXPECT_TRUE(receivedContaining("\"keep.qxtable\" was aborted"));
    for (int i = 0; i < 50; ++i) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    // The size and the marker must both be unchanged, and no table entry may be found: what the
    // aborted import had written must not reach the file at this path, not even in the later
    // turns.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readRawString("Marker"), "before");
    EXPECT_FALSE(file->readNumber("SeqInfo_Var_N"));
}

TEST(ImportSaveToDataFile, NumberTextsArePresentOnlyWhenWhollyANumber) {
    using Save = DataDocumentTable_ImportSaveToDataFile;
    // Value and presence are judged apart. "12abc" gives 12 but counts as missing, because text is
    // left over after the number; "4  " is present, because spaces after it do no harm. Text that
    // starts with no number gives 0 and missing.
    struct Case {
        const char* text;
        double value;
        bool present;
    } cases[] = {{"\xE2\x88\x92" "3.5", -3.5, true}, {"12abc", 12, false}, {"4  ", 4, true}, {"abc", 0, false},
                 {"-2e3", -2000, true},              {"\xE2\x88\x92" "x", 0, false}};
    for (const auto& c : cases) {
        const auto cell = Save::numberFromText(c.text);
        EXPECT_EQ(cell.value, c.value) << c.text;
        EXPECT_EQ(cell.present, c.present) << c.text;
    }
    // Empty text gives NaN, not 0. NaN is unequal even to itself, so this case cannot stand in the
    // table above, which compares with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Save::numberFromText("").value));
    EXPECT_FALSE(Save::numberFromText("").present);
}

TEST_F(BackgroundImport, AGroupLinkedToTheWrittenDataFileReadsItAgainWhenTheImportFinishes) {
    const std::string path = (folder / "linked.qxtable").string();
    {
        auto earlier = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(earlier);
        ASSERT_TRUE(earlier->writeString("List of Numbers", "Seq_x"));
        // The earlier file holds a plain list of numbers and no table, so that a change of the
        // group's kind later proves that it read the new contents.
        ASSERT_TRUE(earlier->writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(1), "x"));
        earlier->addIndexBlock();
        earlier->closeFile();
    }
    auto group = KRDataColumnQXBinFile::createEmptyFor(&doc);
    table().addDataColumnAtLocation(group, table().numberOfColumns());
    // A group is a start column and an end column in the same list, so the end has to be added
    // after the start.
    table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
    group->setDataFileName(path);
    ASSERT_FALSE(group->isATable());
    // The group shows one row for each thing in the file: one for the list x now, two for the
    // columns x and t after the import.
    ASSERT_EQ(group->numberOfRowsInTableView(), 1);

    sheet({write("c.txt", "1\tz\n2\tw\n")}, kTwoFields);
    auto& background = DataDocumentTable_ImportBackground::of(table());
    ASSERT_TRUE(background.hitSaveDataFile(path));
    waitUntilDone(background);
    // The group reads the new file: a table of the two imported columns.
    EXPECT_TRUE(group->isATable());
    // setDataFileName was not called again, so the second row can come only from the group reading
    // the file anew.
    EXPECT_EQ(group->numberOfRowsInTableView(), 2);
}

TEST_F(BackgroundImport, TheProgressSheetShowsTheTotalsAndItsAbortButtonStopsTheImport) {
    std::string many;
    for (int i = 0; i < 20000; ++i) many += std::to_string(i) + "\tv\n";
    auto& controller = sheet({write("big1.txt", many), write("big2.txt", many)}, kTwoFields);
    auto& background = DataDocumentTable_ImportBackground::of(table());
    auto& progress = background.progressSheet();
    EXPECT_EQ(progress.window()->title(), "Import Progress");
    const auto before = names();
    // The jobs wait for the read lock: nothing is done at the first tick.
    std::unique_lock<std::mutex> reads(*background.readLock());
    ASSERT_TRUE(background.importInTheBackground());
    // A tick while nothing is done yet: the import looks long, the sheet shows.
    background.updateProgress();
    reads.unlock();
    ASSERT_TRUE(progress.isShown());
    EXPECT_TRUE(background.progressSheetVisible());
    using Sheet = DataDocumentTable_ImportProgressSheet;
    // The enumerators serve as indices into progressTexts(), so their order must match the order
    // of the texts there.
    for (auto text : {Sheet::LinesRead, Sheet::LinesAccepted, Sheet::BytesRead, Sheet::BytesAccepted, Sheet::FilesDone})
        EXPECT_EQ(progress.description(text).stringValue(), background.progressTexts()[size_t(text)]);
    EXPECT_EQ(progress.progressBar().doubleValue(), background.progressBar());
    // The click must have the same effect as hitAbortButton(): the import stops, the sheet goes
    // away and the ban is lifted before the call returns.
    progress.abortButton().click();
    EXPECT_FALSE(background.isRunning());
    EXPECT_FALSE(progress.isShown());
    EXPECT_FALSE(doc.isReadOnly());
    for (int i = 0; i < 50; ++i) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    EXPECT_EQ(names(), before);
    // The abort kept both files, which is why the second import below can start without filling
    // the sheet again.
    EXPECT_EQ(controller.allFiles().size(), 2u);

    // A finished import puts the sheet away too.
    reads.lock();
    ASSERT_TRUE(background.importInTheBackground());
    background.updateProgress();
    reads.unlock();
    ASSERT_TRUE(progress.isShown());
    waitUntilDone(background);
    EXPECT_FALSE(progress.isShown());
    // All 20000 lines of both files arrive, so nothing of the aborted first import is left over or
    // counted twice.
    EXPECT_EQ(cells(*table().columnNumber(1)).size(), 40000u);
}

TEST_F(BackgroundImport, TheSavePanelAsksForADataFileAndCancellingBringsTheSheetBack) {
    auto& controller = sheet({write("a.txt", "1\tp\n2\tq\n")}, kTwoFields);
    auto& background = DataDocumentTable_ImportBackground::of(table());
    background.hitSaveDataFileWithPanel();
    // The import sheet makes room for the save panel. Cancelling has to bring it back with its
    // file list unchanged.
    EXPECT_FALSE(controller.isSheetOpen());
    auto panel = platform::SavePanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), (Strings{"qxtable"}));
    panel->userCancels();
    EXPECT_TRUE(controller.isSheetOpen());
    EXPECT_EQ(controller.allFiles().size(), 1u);

    background.hitSaveDataFileWithPanel();
    // Choosing a name starts the import by itself. The name comes without an ending, and
    // ".qxtable" is added to it, as the path opened below shows.
    platform::SavePanel::shownSheet()->userChooses((folder / "chosen").string());
    waitUntilDone(background);
    auto file = VQDataFile::openFileName((folder / "chosen.qxtable").string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readRawString("Seq_Var").value_or(""), "Table");
}

TEST_F(BackgroundImport, AnotherDocumentsGroupLinkedToTheDataFileReadsItAgain) {
    const std::string path = (folder / "shared.qxtable").string();
    sheet({write("a.txt", "1\tp\n")}, kTwoFields);
    auto& background = DataDocumentTable_ImportBackground::of(table());
    ASSERT_TRUE(background.hitSaveDataFile(path));
    waitUntilDone(background);

    // This document only links to the file. It must not import here, since the fixture's ban hook
    // accepts no document but its own.
    table_test::TableDocument other;
    auto group = KRDataColumnQXBinFile::createEmptyFor(&other);
    other.dataTable.addDataColumnAtLocation(group, 0);
    other.dataTable.addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&other), 1);
    group->setDataFileName(path);
    ASSERT_TRUE(group->isATable());
    EXPECT_EQ(group->numberOfRowsInTableView(), 2);  // its two columns

    // This document writes the file again with one column: the other one's group follows.
    sheet({write("b.txt", "1\n2\n")}, {field("Number", "only")});
    ASSERT_TRUE(background.hitSaveDataFile(path));
    waitUntilDone(background);
    // No call was made on the other document in between. Its group went from two rows to one
    // because it heard that the file at its path was written.
    EXPECT_EQ(group->numberOfRowsInTableView(), 1);
}

TEST_F(BackgroundImport, TheProgressTextsShowTheAddedTotalsAndAreRewrittenOnlyAfterNewProgress) {
    std::string many;
    for (int i = 0; i < 20000; ++i) many += std::to_string(i) + "\tv\n";
    sheet({write("big1.txt", many), write("big2.txt", many)}, kTwoFields);
    auto& background = DataDocumentTable_ImportBackground::of(table());
    auto& progress = background.progressSheet();
    // No job reads while the lock is held: only the reports below count.
    std::unique_lock<std::mutex> reads(*background.readLock());
    ASSERT_TRUE(background.importInTheBackground());
    const auto started = background.timeAtLastCheck();
    // The arguments are the fraction, lines read, lines accepted, bytes read, bytes accepted and
    // files done. Each report is added to the totals: 1200 and 300 lines make 1500, 4096 and 1024
    // bytes make 5120.
    background.addProgressFraction(0.5, 1200, 1000, 4096, 2048, 0);
    background.addProgressFraction(0.25, 300, 0, 1024, 0, 1);
    const auto totals = background.progressTotals();
    EXPECT_EQ(totals.progressLinesImported, 1500);
    EXPECT_EQ(totals.progressLinesAccepted, 1000);
    EXPECT_EQ(totals.progressBytesRead, 5120);
    EXPECT_EQ(totals.progressBytesAccepted, 2048);
    EXPECT_EQ(totals.progressFilesRead, 1);
    // 3/8 done after 20 ms: the whole looks long enough to show the sheet.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    background.updateProgress();
    ASSERT_TRUE(progress.isShown());
    EXPECT_EQ(progress.linesReadDesription().stringValue(), VQNumberFormatter::convertToLocalizedCount(1500));
    EXPECT_EQ(progress.linesAcceptedDescription().stringValue(), VQNumberFormatter::convertToLocalizedCount(1000));
    EXPECT_EQ(progress.bytesReadDesription().stringValue(), VQNumberFormatter::sizeString(5120));
    EXPECT_EQ(progress.bytesAcceptedDescription().stringValue(), VQNumberFormatter::sizeString(2048));
    EXPECT_EQ(progress.filesDoneDescription().stringValue(), VQNumberFormatter::convertToLocalizedCount(1));
    // The reports add up to 0.75 of a file; divided by two files and taken as a percentage, the
    // bar stands at 37.5.
    EXPECT_DOUBLE_EQ(progress.progressBar().doubleValue(), 0.75 / 2 * 100);  // of the two files
    // The tick that decided to show the sheet kept what it weighed.
    EXPECT_DOUBLE_EQ(background.fractionAtLastCheck(), 0.375);
    EXPECT_GE(background.timeAtLastCheck(), started);

    // A tick with nothing new leaves the texts alone; new progress rewrites them.
    progress.filesDoneDescription().setStringValue("untouched");
    background.updateProgress();
    EXPECT_EQ(progress.filesDoneDescription().stringValue(), "untouched");
    // No lines or bytes are reported this time. The fraction and the one file are enough to count
    // as new progress, and the files done go from 1 to 2.
    background.addProgressFraction(0.25, 0, 0, 0, 0, 1);
    background.updateProgress();
    EXPECT_EQ(progress.filesDoneDescription().stringValue(), VQNumberFormatter::convertToLocalizedCount(2));
    // The abort comes before the unlock, so jobs waiting for the lock get it only after the import
    // was stopped.
    background.hitAbortButton();
    reads.unlock();
}

TEST_F(BackgroundImport, TheFinishJobClosesTheFileOffTheMainThreadAndTellsTheMainThreadOnce) {
    std::vector<std::string> reloaded;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, "KRDataFileWritten", nullptr, [&](const platform::Notification& n) {
            if (const auto* p = std::any_cast<std::string>(&n.userInfo)) reloaded.push_back(*p);
        });
    const std::string path = (folder / "finish.qxtable").string();
    {
        auto earlier = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(earlier);
        earlier->writeString("before", "Marker");
        earlier->addIndexBlock();
        earlier->closeFile();
    }
    // The failed save has to come first: it expects the marker of the earlier file, which the
    // successful save then replaces for good.
    struct Case {
        bool saveFails;
        const char* marker;
    } cases[] = {{true, "before"}, {false, "after"}};
    for (const auto& c : cases) {
        // Opening a new file under the path of an existing one must leave the old contents
        // readable there until the finish job has closed the new file.
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        file->writeString("after", "Marker");
        std::vector<bool> told;
        DataDocumentTable_ImportFinishDataFile finish(file, [&](bool written) { told.push_back(written); });
        if (c.saveFails) finish.saveFailed();
        // The join makes sure the job's work is over, so an empty list on the next line means that
        // the callback waits for the run loop, not that the thread was slow.
        std::thread([&] { finish.main(); }).join();
        EXPECT_TRUE(told.empty());  // nothing reaches the main thread before its run loop turns
        for (int i = 0; i < 20 && told.empty(); ++i) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
        // Comparing the whole list checks the value and the count together: a second call would
        // make it longer and fail.
        EXPECT_EQ(told, std::vector<bool>{!c.saveFails});
        // The list of notices is shared by both cases, so it holds none after the failed save and
        // one after the good one.
        EXPECT_EQ(reloaded.size(), c.saveFails ? 0u : 1u);
        // A failed save leaves the earlier file whole; a finished one replaces it.
        auto back = VQDataFile::openFileName(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->readRawString("Marker").value_or(""), c.marker);
    }
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(reloaded, std::vector<std::string>{path});
}
