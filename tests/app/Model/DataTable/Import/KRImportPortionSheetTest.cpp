// The sheet on which the user picks the lines of a file to import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/OpenPanel.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// The fixture base is built before the members, so table() is ready when the importer is
// initialised from it. The folder carries the process id, so that parallel runs do not share
// files.
struct PortionSheet : table_test::Fixture {
    PortionSheet() {
        dir = std::filesystem::temp_directory_path() / ("ambrel-portion-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~PortionSheet() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    std::filesystem::path dir;
    KRTableImporter importer{table()};
};

TEST_F(PortionSheet, SelectedLinesBecomeColumnsInOneUndoStep) {
    const std::string path = file("notes.txt", "a log line\nx,y\n1,2\n3,4\n");
    ASSERT_TRUE(importer.importPortionOfBinary(path, false));
    KRImportPortionSheet& sheet = importer.portionSheet();
    EXPECT_TRUE(sheet.isOpen());
    // The sheet shows the resolved path, so the expected one is resolved too: the temporary
    // directory may itself be reached through a symbolic link.
    EXPECT_EQ(sheet.fileNameField(), std::filesystem::weakly_canonical(path).string());
    EXPECT_EQ(sheet.textFile().howManyLines(), 4);
    ASSERT_EQ(sheet.lines()->numberOfRows(), 4);
    EXPECT_EQ(sheet.lines()->textAt("Line", 1), "x,y");
    // Rows count from 0, so this leaves out "a log line". Of the chosen lines "x,y" gives the
    // titles and the other two the cells, which makes 2 and 4 the second column.
    sheet.lines()->selectRows({1, 2, 3});
    sheet.acceptImportSheet();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(names(), (Strings{"#", "x", "y"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (Strings{"2", "4"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Import");
    doc.undo.undo();
    // What remains after the single undo is the "#" column the table began with.
    EXPECT_EQ(table().numberOfColumns(), 1);
}

// Each file opens afresh: a rich text's lines and the lines chosen before
// are not carried over to the next file, nor from one text file to another.
TEST_F(PortionSheet, EachFileShowsItsOwnLinesWithNoneChosen) {
    // The same sheet object serves all three files below, so anything kept from one file would
    // show up in the next.
    KRImportPortionSheet& sheet = importer.portionSheet();
    ASSERT_TRUE(importer.importPortionOfBinary(file("memo.rtf", "{\\rtf1\\ansi first\\par second\\par third}"), false));
    ASSERT_EQ(sheet.lines()->numberOfRows(), 3);
    EXPECT_EQ(sheet.lines()->textAt("Line", 1), "second");
    // The choice is made and then abandoned. Row 2 does not exist in the two-line file that
    // follows, so a choice carried over would point past its end.
    sheet.lines()->selectRows({2});
    sheet.cancelImportSheet();

    ASSERT_TRUE(importer.importPortionOfBinary(file("plain.txt", "p,q\n7,8\n"), false));
    EXPECT_TRUE(sheet.lines()->selectedRows().empty());
    ASSERT_EQ(sheet.lines()->numberOfRows(), 2);
    EXPECT_EQ(sheet.lines()->textAt("Line", 0), "p,q");
    sheet.lines()->selectRows({1});
    // Opened again while shown: the new file, nothing chosen.
    ASSERT_TRUE(importer.importPortionOfBinary(file("other.txt", "a\nb\nc\n"), false));
    EXPECT_TRUE(sheet.lines()->selectedRows().empty());
    EXPECT_EQ(sheet.lines()->numberOfRows(), 3);
    // Accepting with nothing chosen imports all the lines: "a" becomes the title, "b" and "c" the
    // cells.
    sheet.acceptImportSheet();
    EXPECT_EQ(names(), (Strings{"#", "a"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"b", "c"}));
}

TEST_F(PortionSheet, LinesGoOverSelectedRowsAndUnreadablePathsShowNothing) {
    auto a = numbers("a", {"1", "2", "3"});
    // With row 1 selected, the single line "9" replaces the 2 in that row. The cells around it
    // stay, and the value goes into the existing column.
    table().selectRowIndexes({1});
    ASSERT_TRUE(importer.importPortionOfBinary(file("one.txt", "9\n"), false));
    importer.portionSheet().acceptImportSheet();
    EXPECT_EQ(cells(*a), (Strings{"1", "9", "3"}));

    // A missing file and a folder are both refused by the return value, and the sheet stays
    // closed.
    EXPECT_FALSE(importer.importPortionOfBinary((dir / "missing.txt").string(), false));
    EXPECT_FALSE(importer.importPortionOfBinary(dir.string(), false));
    EXPECT_FALSE(importer.portionSheet().isOpen());
    // Cancelling leaves the table as it was.
    ASSERT_TRUE(importer.importPortionOfBinary(file("two.txt", "5\n"), false));
    importer.portionSheet().cancelImportSheet();
    EXPECT_FALSE(importer.portionSheet().isOpen());
    EXPECT_EQ(cells(*a), (Strings{"1", "9", "3"}));
}

TEST_F(PortionSheet, AFileNothingCouldBeReadFromOpensTheSheet) {
    // A text of comments gives no table: the import falls back to the sheet.
    importer.importFileWithNameBinary(file("notes.csv", "# only a note\n"), false);
    EXPECT_TRUE(importer.portionSheet().isOpen());
    importer.portionSheet().cancelImportSheet();
    // An empty file has no lines to pick: it says so and shows no sheet.
    app_test::clearMessages();
    // The message to the user wraps the reason in a sentence with the file's name, while
    // lastFailure() holds the bare reason.
    importer.importFileWithNameBinary(file("empty.csv", ""), false);
    EXPECT_FALSE(importer.portionSheet().isOpen());
    EXPECT_TRUE(app_test::received("The file \"empty.csv\" could not be imported: it is empty."));
    EXPECT_EQ(importer.lastFailure(), "it is empty");
}

// Binary data has no lines to pick: neither the import nor the sheet shows
// it, and the user is told why.
TEST_F(PortionSheet, BinaryDataOpensNoSheet) {
    // The length is given because the data holds zero bytes: a string made from the literal alone
    // would end before the first of them, after 4 of the 11 bytes. The .txt ending means that the
    // content, not the name, must lead to the refusal.
    const std::string path = file("photo.txt", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
    app_test::clearMessages();
    importer.importFileWithNameBinary(path, false);
    EXPECT_FALSE(importer.portionSheet().isOpen());
    EXPECT_FALSE(importer.importPortionOfBinary(path, false));
    EXPECT_FALSE(importer.portionSheet().isOpen());
    EXPECT_TRUE(app_test::received("The file \"photo.txt\" is not a text file: nothing was imported from it."));
    EXPECT_EQ(table().numberOfColumns(), 1);
}

TEST_F(PortionSheet, TheSheetOutlivesTheImporterThatOpenedItAndHandsItsFileToImportSpecial) {
    // A file dropped on the table that nothing could be read from: the
    // importer of the drop is gone when the user picks the lines.
    const std::string path = file("notes.csv", "# only a note\n");
    // This importer is a temporary that is destroyed at the end of the statement. The sheet is
    // therefore fetched through the table below, and must still be open with its file.
    KRTableImporter(table()).importFileWithNameBinary(path, false);
    KRImportPortionSheet& sheet = KRImportPortionSheet::portionSheetOf(table());
    ASSERT_TRUE(sheet.isOpen());
    // Compared by address: another importer on the same table hands out the very same sheet, not
    // an equal one.
    EXPECT_EQ(&KRTableImporter(table()).portionSheet(), &sheet);

    auto& special = DataDocumentTable_Import::importSpecialControllerOf(table());
    EXPECT_FALSE(special.isSheetOpen());
    // Handing over closes this sheet and opens the other one on the same file, so the user does
    // not choose it again.
    sheet.convertFromPortionToSpecial();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_TRUE(special.isSheetOpen());
    EXPECT_EQ(special.allFiles(), (Strings{std::filesystem::weakly_canonical(path).string()}));
    special.sheetEnded();
}

// The menu actions that open files: each through an open panel on the document's window.
struct ImportMenus : PortionSheet {
    // The alert's text and the shown panel are reached through static calls and so outlive a
    // single test. The alert is reset before each test, and the destructor cancels a panel that a
    // failed assertion left open.
    ImportMenus() { KRFloatingAlert::resetForTesting(); }
    ~ImportMenus() override {
        if (auto panel = platform::OpenPanel::shownSheet()) panel->userCancels();
    }
    // Looks up the panel anew on each call and gives null when none is shown, so the tests also
    // use it to check that a panel has closed.
    static std::shared_ptr<platform::OpenPanel> panel() { return platform::OpenPanel::shownSheet(); }
};

TEST_F(ImportMenus, ImportFileReadsTheChosenFileAndNothingHappensReadOnly) {
    importer.importFile();
    ASSERT_TRUE(panel());
    EXPECT_FALSE(panel()->allowsMultipleSelection());
    panel()->userChooses({file("data.csv", "x,y\n1,2\n3,4\n")});
    EXPECT_EQ(names(), (Strings{"#", "x", "y"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (Strings{"2", "4"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Import File");

    doc.readOnly = true;
    // The three menu actions share one signature, so they run through member pointers. In a
    // read-only document none of them may get as far as showing a panel.
    for (auto action : {&KRTableImporter::importFile, &KRTableImporter::importFilePortion,
                        &KRTableImporter::importSpecial}) {
        (importer.*action)();
        EXPECT_FALSE(panel());
    }
}

TEST_F(ImportMenus, ThePortionPanelOffersOnlyFilesWithLinesToPick) {
    struct Case {
        const char* name;
        bool enabled;
    };
    // The name alone decides here, as no file is made for these paths. Endings are matched
    // whatever their case ("Table.XLSX", "p.PNG"), and a name without an ending is let through.
    for (const Case& c : {Case{"notes.txt", true}, Case{"README", true}, Case{"Table.XLSX", false},
                          Case{"old.xls", false}, Case{"t.qxtable", false}, Case{"d.nc", false},
                          Case{"g.ambrl", false}, Case{"p.PNG", false}, Case{"a.zip", false}, Case{"m.mp4", false},
                          Case{"b.qxbin", false}, Case{"r.rtf", true}})
        EXPECT_EQ(KRTableImporter::portionPanelShouldEnablePath(std::string("/x/") + c.name), c.enabled) << c.name;

    importer.importFilePortion();
    ASSERT_TRUE(panel());
    // The bytes are plain text on purpose: the file is refused for its ending although lines could
    // be read from it.
    const std::string picture = file("pic.png", "not lines");
    EXPECT_FALSE(panel()->shouldEnablePath(picture));
    panel()->userChooses({picture});  // the panel does not let it be chosen
    EXPECT_FALSE(panel());
    EXPECT_FALSE(importer.portionSheet().isOpen());

    importer.importFilePortion();
    panel()->userChooses({file("lines.txt", "a\nb\n")});
    ASSERT_TRUE(importer.portionSheet().isOpen());
    EXPECT_EQ(importer.portionSheet().textFile().howManyLines(), 2);
    importer.portionSheet().cancelImportSheet();
}

TEST_F(ImportMenus, ImportSpecialIsRefusedOverALockedColumnElseOpensTheSheetOnTheFiles) {
    auto a = numbers("a", {"1"});
    a->lockColumn();
    // Column 1 is "a", since "#" stands at 0. The lock is checked before any panel appears, and
    // once it is lifted the same selection lets the action through.
    table().selectColumnIndexesByExtendingSelection({1}, false);
    importer.importSpecial();
    EXPECT_EQ(KRFloatingAlert::text(), "A column is locked");
    EXPECT_FALSE(panel());

    a->unlockColumn();
    importer.importSpecial();
    ASSERT_TRUE(panel());
    EXPECT_TRUE(panel()->allowsMultipleSelection());
    const Strings files{file("one.txt", "1\n"), file("two.txt", "2\n")};
    panel()->userChooses(files);
    auto& special = DataDocumentTable_Import::importSpecialControllerOf(table());
    EXPECT_TRUE(special.isSheetOpen());
    // The files arrive in the order in which they were chosen.
    EXPECT_EQ(special.allFiles(), files);
    special.sheetEnded();
}

}  // namespace
