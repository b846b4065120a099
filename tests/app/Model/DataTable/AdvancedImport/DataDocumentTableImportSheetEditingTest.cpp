// The Import Special sheet's converter table as a table view, and the edits
// of the entry list as the preview table sees them: conversions by entry,
// names that only retitle, cells styled by their entry, command records on
// the sheet's undo manager and a record taken for the titles in one step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryRow.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetOutputTable.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace data_document_table_import_sheet_editing_test_file {

using namespace enginetest;

namespace {

struct SheetEditing : table_test::Fixture {
    SheetEditing() {
        platform::Settings::resetForTesting();
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Application::resetForTesting();
        folder = std::filesystem::temp_directory_path() / ("ambrel-sheet-editing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~SheetEditing() override {
        std::filesystem::remove_all(folder);
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Settings::resetForTesting();
        platform::Application::resetForTesting();
    }
    DataDocumentTable_Import& sheet() { return DataDocumentTable_Import::importSpecialControllerOf(table()); }
    // The sheet open on "a<tab>1", "b<tab>x" with a Text entry "label" and a
    // Number entry "value", each reading up to the tab.
    void openOnTwoFields() {
        const std::string path = (folder / "t.txt").string();
        std::ofstream(path, std::ios::binary) << "a\t1\nb\tx\n";
        sheet().popTheQuestionWithFiles({path});
        ASSERT_TRUE(sheet().addEntry("Text"));
        ASSERT_TRUE(sheet().addEntry("Number"));
        text = sheet().endOfRecordEntries() - 2;
        ASSERT_TRUE(sheet().setEntrySetting(text, "Choice", PL::integer(4)));
        ASSERT_TRUE(sheet().setEntrySetting(text, "Name", PL::string("label")));
        ASSERT_TRUE(sheet().setEntrySetting(text + 1, "Choice", PL::integer(4)));
        ASSERT_TRUE(sheet().setEntrySetting(text + 1, "Name", PL::string("value")));
        ASSERT_EQ(sheet().numberOfRows(), 2);
    }
    std::vector<std::string> types() {
        std::vector<std::string> out;
        for (const auto& e : sheet().controllerForEntries()) out.push_back(e->type());
        return out;
    }
    std::string nameAt(int64_t position) { return sheet().controllerForEntries()[size_t(position)]->text("Name"); }
    std::filesystem::path folder;
    int64_t text = 0;
};

TEST_F(SheetEditing, TheConverterTableShowsTheRowsAndOnlyConvertersCanBeChosen) {
    sheet().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    sheet().addNewConverter();
    sheet().nameChanged("mine");
    sheet().endingChanged("dat");
    auto& converters = *sheet().converterList();
    ASSERT_EQ(converters.numberOfRows(), 4);  // [Global], [Local], untitled, mine
    EXPECT_EQ(converters.preparedCell(0, 1).text, "Local");
    EXPECT_EQ(converters.preparedCell(1, 1).text, "");
    EXPECT_EQ(converters.preparedCell(0, 3).text, "mine");
    EXPECT_EQ(converters.preparedCell(1, 3).text, "dat");
    EXPECT_EQ(converters.selectedRowIndexes(), (std::set<int64_t>{3}));
    // Headings are not chosen; a converter row is, and its choice clears the sheet's history.
    ASSERT_TRUE(sheet().addEntry("Number"));
    for (int64_t heading : {0, 1}) {
        EXPECT_FALSE(converters.shouldSelectRow(heading));
        converters.userSelectsRow(heading);
        EXPECT_EQ(sheet().currentConverter()->name(), "mine");
    }
    EXPECT_TRUE(sheet().undoManager().canUndo());
    converters.userSelectsRow(2);
    EXPECT_EQ(sheet().currentConverter(), sheet().documentConverter().localConverters().front());
    EXPECT_FALSE(sheet().undoManager().canUndo());
    EXPECT_EQ(converters.selectedRowIndexes(), (std::set<int64_t>{2}));
}

TEST_F(SheetEditing, AReloadOfTheConverterTableKeepsTheCurrentConverterSelected) {
    sheet().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    sheet().addNewConverter();
    sheet().nameChanged("mine");
    sheet().addNewConverter();
    sheet().nameChanged("zeta");
    auto& converters = *sheet().converterList();
    converters.userSelectsRow(3);
    ASSERT_EQ(sheet().currentConverter()->name(), "mine");
    // Row 3 is zeta's once mine goes to the trash: the table selects mine's new row.
    sheet().deleteConverter();
    EXPECT_EQ(sheet().currentConverter()->name(), "mine");
    EXPECT_EQ(converters.numberOfRows(), 6);  // [Global], [Local], untitled, zeta, [Local trash], mine
    EXPECT_EQ(converters.selectedRowIndexes(), (std::set<int64_t>{5}));
    EXPECT_FALSE(sheet().currentlyUpdatingConverterList());
    // The same for a search that leaves the current converter out.
    sheet().searchFieldChanged("zeta");
    EXPECT_TRUE(sheet().currentConverterDoesNotFitSearch());
    EXPECT_EQ(sheet().currentConverter()->name(), "mine");
    ASSERT_EQ(converters.selectedRowIndexes().size(), 1u);
    EXPECT_EQ(converters.preparedCell(0, *converters.selectedRowIndexes().begin()).text, "mine");
}

TEST_F(SheetEditing, TheUnofferedConverterCommandsChangeNothing) {
    sheet().popTheQuestionWithFiles({"/nonexistent/a.txt"});
    ASSERT_TRUE(sheet().addEntry("Number"));
    const auto current = sheet().currentConverter();
    const auto entries = sheet().entriesPropertyList();
    const size_t undoSteps = sheet().undoManager().undoCount();
    sheet().duplicateConverter();
    sheet().exportConverter();
    EXPECT_EQ(sheet().currentConverter(), current);
    EXPECT_EQ(sheet().documentConverter().localConverters().size(), 1u);
    EXPECT_TRUE(DataDocumentTable_Converters::globalConverters().empty());
    EXPECT_EQ(sheet().entriesPropertyList(), entries);
    EXPECT_EQ(sheet().undoManager().undoCount(), undoSteps);
}

TEST_F(SheetEditing, AConvertedEntryKeepsItsMaskAndAnEntryNotInTheListIsReported) {
    openOnTwoFields();
    const int64_t mask = sheet().endOfMaskEntries() - 1;
    ASSERT_TRUE(sheet().setEntrySetting(mask, "Column", PL::integer(0)));  // the text entry
    const auto* textEntry = sheet().controllerForEntries()[size_t(text)].get();
    ASSERT_TRUE(sheet().convertColumnToDate(textEntry));
    EXPECT_EQ(types()[size_t(text)], "Date");
    EXPECT_EQ(nameAt(text), "label");
    auto* chosen = dynamic_cast<DataDocumentTable_ImportMask*>(sheet().controllerForEntries()[size_t(mask)].get());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->whichColumnNumberSelected(), 0);
    // The old entry has left the list: nothing changes, and it is reported.
    app_test::clearMessages();
    const auto before = sheet().entriesPropertyList();
    EXPECT_FALSE(sheet().convertColumnToNumber(textEntry));
    EXPECT_TRUE(app_test::received("Not found, please report"));
    EXPECT_EQ(sheet().entriesPropertyList(), before);
    sheet().undoManager().undo();
    EXPECT_EQ(types()[size_t(text)], "Text");
}

TEST_F(SheetEditing, ANameRetitlesThePreviewAndTheMaskMenusWithoutReadingAgain) {
    openOnTwoFields();
    auto& output = *sheet().columnOutput();
    EXPECT_EQ(output.headerTitles(), (Strings{"#", "label", "value"}));
    const int64_t mask = sheet().endOfMaskEntries() - 1;
    auto menu = sheet().rowAtPosition(mask)->popUp("Column");
    ASSERT_TRUE(menu);
    // A new preview holds new records: the ones read before stay where they are.
    const auto* records = sheet().preview().parsedResult.data();
    const int reloads = output.reloadCount();
    ASSERT_TRUE(sheet().setEntrySetting(text + 1, "Name", PL::string("price")));
    EXPECT_EQ(output.headerTitles(), (Strings{"#", "label", "price"}));
    EXPECT_EQ(app_test::menuTitles(*menu->menu()), (Strings{"None", "label", "price"}));
    EXPECT_GT(output.reloadCount(), reloads);
    EXPECT_EQ(sheet().preview().parsedResult.data(), records);
    // Another setting reads the lines again.
    ASSERT_TRUE(sheet().setEntrySetting(text + 1, "String If Empty", PL::string("0")));
    EXPECT_NE(sheet().preview().parsedResult.data(), records);
    // The row-number name is the first title.
    sheet().setRowColumnName("n");
    EXPECT_EQ(output.headerTitles().front(), "n");
    for (int step = 0; step < 3; ++step) sheet().undoManager().undo();
    EXPECT_EQ(output.headerTitles(), (Strings{"#", "label", "value"}));
    EXPECT_EQ(app_test::menuTitles(*menu->menu()), (Strings{"None", "label", "value"}));
}

TEST_F(SheetEditing, PreviewCellsThatDoNotReadAsTheirKindAreRed) {
    openOnTwoFields();
    auto& output = *sheet().columnOutput();
    const platform::GraphicsColor red{1, 0, 0, 1}, plain{0, 0, 0, 1};
    EXPECT_EQ(output.preparedCell(2, 0).textColor, plain);  // 1
    EXPECT_EQ(output.preparedCell(2, 1).textColor, red);    // x
    EXPECT_EQ(output.preparedCell(1, 1).textColor, plain);  // a text reads every text
    EXPECT_FALSE(output.preparedCell(0, 1).textColorWasSet);
    // The click outlines come from where the lines start.
    EXPECT_EQ(sheet().startForLine(), (std::vector<int64_t>{0, 4}));  // "a⇥1" and a line end
}

TEST_F(SheetEditing, CommandRecordsReplayOnTheController) {
    openOnTwoFields();
    const auto snapshot = sheet().entriesPropertyList();
    ASSERT_TRUE(sheet().addEntry("Date"));
    const auto withDate = sheet().entriesPropertyList();
    const auto record = PL::dictionary({{"Selector", PL::string("restoreEntries:")}, {"CommandData", snapshot}});
    sheet().performActionOnMe(record);
    EXPECT_EQ(sheet().entriesPropertyList(), snapshot);
    sheet().undoManager().undo();  // the replay filed its own inverse
    EXPECT_EQ(sheet().entriesPropertyList(), withDate);
    // Another selector does nothing.
    const size_t steps = sheet().undoManager().undoCount();
    sheet().performActionOnMe(PL::dictionary({{"Selector", PL::string("removeAll:")}, {"CommandData", snapshot}}));
    EXPECT_EQ(sheet().entriesPropertyList(), withDate);
    EXPECT_EQ(sheet().undoManager().undoCount(), steps);
    // A filed command is undone as one step.
    sheet().startingAnUndoStream();
    sheet().fileUndoWithCommand("restoreEntries:", &snapshot);
    sheet().endingAnUndoStream();
    sheet().undoManager().undo();
    EXPECT_EQ(sheet().entriesPropertyList(), snapshot);
}

TEST_F(SheetEditing, ARecordTakenForTheTitlesFillsTheNameInputsInOneStep) {
    openOnTwoFields();
    sheet().useRowForTitles(1);
    EXPECT_EQ(nameAt(text), "b");
    EXPECT_EQ(nameAt(text + 1), "x");
    EXPECT_EQ(sheet().rowAtPosition(text + 1)->nameInputController()->stringValue(), "x");
    EXPECT_EQ(sheet().columnOutput()->headerTitles(), (Strings{"#", "b", "x"}));
    sheet().undoManager().undo();
    EXPECT_EQ(nameAt(text), "label");
    EXPECT_EQ(nameAt(text + 1), "value");
    EXPECT_EQ(sheet().columnOutput()->headerTitles(), (Strings{"#", "label", "value"}));
    // A search entry has no name input.
    ASSERT_TRUE(sheet().addEntry("Search"));
    EXPECT_FALSE(sheet().rowAtPosition(sheet().endOfRecordEntries() - 1)->nameInputController());
}

}  // namespace

}  // namespace data_document_table_import_sheet_editing_test_file
