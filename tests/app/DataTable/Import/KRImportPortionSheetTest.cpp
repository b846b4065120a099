// The sheet on which the user picks the lines of a file to import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/DataTable/Import/KRImportPortionSheet.h"
#include "app/DataTable/Import/KRTableImporter.h"
#include "tests/app/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// The process id in the directory name keeps test processes that run at the same time apart. A
// test uses one importer throughout, because the sheet it looks at belongs to that importer.
struct PortionSheet : table_test::Fixture {
    PortionSheet() {
        dir = std::filesystem::temp_directory_path() / ("ambrel-portion-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~PortionSheet() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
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
    EXPECT_TRUE(sheet.isShown());
    // The temporary directory may be reached through a symbolic link, so the path is made
    // canonical before the comparison.
    EXPECT_EQ(sheet.fileNameField(), std::filesystem::weakly_canonical(path).string());
    EXPECT_EQ(sheet.textFile().howManyLines(), 4);
    auto view = std::make_shared<VQBigTextFileTableView>();
    sheet.textFile().setTable(view);
    view->selectRows({1, 2, 3});
    sheet.acceptImportSheet();
    EXPECT_FALSE(sheet.isShown());
    EXPECT_EQ(names(), (Strings{"#", "x", "y"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (Strings{"2", "4"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Import");
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), 1);
}

TEST_F(PortionSheet, LinesGoOverSelectedRowsAndUnreadablePathsShowNothing) {
    auto a = numbers("a", {"1", "2", "3"});
    table().selectRowIndexes({1});
    ASSERT_TRUE(importer.importPortionOfBinary(file("one.txt", "9\n"), false));
    // No lines were picked here, and the file's one line is still imported. It goes into selected
    // row 1, so "2" becomes "9" and no column is added.
    importer.portionSheet().acceptImportSheet();
    EXPECT_EQ(cells(*a), (Strings{"1", "9", "3"}));

    EXPECT_FALSE(importer.importPortionOfBinary((dir / "missing.txt").string(), false));
    // A directory exists but cannot be read as a file, so it is refused like the path that does
    // not exist.
    EXPECT_FALSE(importer.importPortionOfBinary(dir.string(), false));
    EXPECT_FALSE(importer.portionSheet().isShown());
    // Cancelling leaves the table as it was.
    ASSERT_TRUE(importer.importPortionOfBinary(file("two.txt", "5\n"), false));
    importer.portionSheet().cancelImportSheet();
    EXPECT_FALSE(importer.portionSheet().isShown());
    EXPECT_EQ(cells(*a), (Strings{"1", "9", "3"}));
}

TEST_F(PortionSheet, AFileNothingCouldBeReadFromOpensTheSheet) {
    // An empty file gives no lines: the import falls back to the sheet.
    importer.importFileWithNameBinary(file("empty.csv", ""), false);
    EXPECT_TRUE(importer.portionSheet().isShown());
}

}  // namespace
