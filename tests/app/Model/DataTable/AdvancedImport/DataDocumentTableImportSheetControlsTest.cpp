// The Import Special sheet's controls and views: the file pop-up, the gear
// menus, the overwrite boxes, files added through the open panel, help,
// the outright delete and the drop feedback of the converter table, the
// deferred preview, the row-number inputs' undo, the sheet window's menu
// commands and the preview table's clicks and decorations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryRow.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetOutputTable.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetTextView.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/Workspace/Workspace.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace enginetest;

namespace {

// Settings, the global converter list and the application's state belong to the whole process.
// They are reset before and after each test, so that neither an earlier test nor this one leaks
// into the next.
struct SheetControls : table_test::Fixture {
    SheetControls() {
        platform::Settings::resetForTesting();
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Application::resetForTesting();
        folder = std::filesystem::temp_directory_path() / ("ambrel-sheet-controls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~SheetControls() override {
        std::filesystem::remove_all(folder);
        DataDocumentTable_Converters::resetGlobalForTesting();
        platform::Settings::resetForTesting();
        platform::Application::resetForTesting();
        // The help test installs a handler that refers to its own local variables, so it must not
        // stay installed once that test has ended.
        platform::Workspace::setOpenHandler(nullptr);
    }
    DataDocumentTable_Import& controller() { return DataDocumentTable_Import::importSpecialControllerOf(table()); }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    static Strings titlesOf(const platform::Menu& menu) { return app_test::menuTitles(menu); }
    bool messageWithPrefix(const std::string& text) {
        // For messages that go on with text that differs from run to run, such as a stack trace.
        // rfind with position 0 matches at the start and nowhere else.
        for (const auto& m : app_test::messages())
            if (m.rfind(text, 0) == 0) return true;
        return false;
    }
    // Two tab-separated fields, named "label" and "value", in the record section.
    void twoNamedFields() {
        // Needs an open sheet. A failed ASSERT in here leaves this helper and not the calling
        // test, which then goes on with fewer entries.
        auto& c = controller();
        ASSERT_TRUE(c.addEntry("Text"));
        ASSERT_TRUE(c.addEntry("Number"));
        // addEntry puts a field at the end of the record section, so the Text is at first and the
        // Number at first + 1.
        const int64_t first = c.endOfRecordEntries() - 2;
        ASSERT_TRUE(c.setEntrySetting(first, "Choice", PL::integer(4)));
        ASSERT_TRUE(c.setEntrySetting(first, "Name", PL::string("label")));
        ASSERT_TRUE(c.setEntrySetting(first + 1, "Choice", PL::integer(4)));
        ASSERT_TRUE(c.setEntrySetting(first + 1, "Name", PL::string("value")));
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(SheetControls, TheOverwriteBoxesHideOverSelectedRowsAndCancelKeepsTheirStates) {
    numbers("x", {"1", "2", "3"});
    // With a row selected the sheet hides the boxes. The selection counts as it is when the sheet
    // opens, which is why the test cancels, clears it and opens again.
    table().selectRowIndexes(DataDocumentTable::IndexSet{1});
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    EXPECT_TRUE(controller().overwriteCheckBoxesHidden());
    controller().hitCancel();
    table().selectRowIndexes(DataDocumentTable::IndexSet{});
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    EXPECT_FALSE(controller().overwriteCheckBoxesHidden());
    EXPECT_TRUE(controller().overwriteNamesBox());  // the stored flags
    controller().setOverwriteNamesBox(false);
    controller().hitCancel();
    // Cancel still takes the box over into the stored flag. The types flag was not touched and
    // stays true, so the two are kept apart.
    EXPECT_FALSE(controller().shouldOverwriteNames());
    EXPECT_TRUE(controller().shouldOverwriteTypes());
    EXPECT_FALSE(controller().isSheetOpen());
    EXPECT_TRUE(controller().allFiles().empty());
    // The next opening shows what Cancel kept.
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    EXPECT_FALSE(controller().overwriteNamesBox());
}

TEST_F(SheetControls, TheFilePopUpShowsTwoHundredFilesAndItsItemsChooseTheFile) {
    std::vector<std::string> files;
    // These files are never written: the pop-up needs no more than their names. The list is longer
    // than what the menu shows.
    for (int i = 0; i < 250; ++i) files.push_back((folder / ("run" + std::to_string(i) + ".csv.gz")).string());
    controller().popTheQuestionWithFiles(files);
    auto& popUp = controller().listOfFilesForImport();
    const Strings titles = titlesOf(*popUp.menu());
    // 200 names, a separator and the item that adds files; the other 50 files stay in the list
    // without an item.
    ASSERT_EQ(titles.size(), 202u);
    EXPECT_EQ(titles[0], "run0");
    EXPECT_EQ(titles[199], "run199");
    EXPECT_EQ(titles[200], "-");
    EXPECT_EQ(titles[201], "Add File(s)…");
    EXPECT_EQ(controller().allFiles().size(), 250u);
    // The tag of an item is the index of its file, so tag 0 is the first file.
    EXPECT_EQ(popUp.selectedTag(), 0);

    const auto a = write("a.txt", "1\n"), b = write("b.txt", "2\n"), c = write("report.csv", "3\n");
    // Opening with new files replaces the old list, without a cancel in between.
    controller().popTheQuestionWithFiles({a, b, c});
    EXPECT_EQ(titlesOf(*popUp.menu()), (Strings{"a", "b", "report", "-", "Add File(s)…"}));
    // The third item has index and tag 2, the file report.csv. Choosing it loads that file, as the
    // single line read shows.
    popUp.itemAtIndex(2)->choose();
    EXPECT_EQ(controller().currentFileIndex(), 2);
    EXPECT_EQ(controller().linesInFile().size(), 1u);
    // Removing the last of three makes the second current, and the pop-up follows.
    controller().removeCurrentFile();
    EXPECT_EQ(controller().currentFileIndex(), 1);
    EXPECT_EQ(titlesOf(*popUp.menu()), (Strings{"a", "b", "-", "Add File(s)…"}));
    EXPECT_EQ(popUp.selectedTag(), 1);
}

TEST_F(SheetControls, GearMenusOfferWhatTheConverterAndTheFileListAllow) {
    const auto a = write("a.txt", "1\n");
    controller().popTheQuestionWithFiles({a});
    auto converter = controller().gearMenuFor(DataDocumentTable_Import::GearButton::Converter);
    EXPECT_EQ(titlesOf(*converter), (Strings{"Add new entry", "Duplicate entry", "Copy into global list"}));
    // Enabled while the current converter is a live one; compare the check after the deletion
    // below.
    EXPECT_TRUE(converter->itemAtIndex(1)->isEnabled());
    auto files = controller().gearMenuFor(DataDocumentTable_Import::GearButton::Files);
    EXPECT_EQ(titlesOf(*files), (Strings{"Add File(s)"}));  // no removing the only file
    EXPECT_EQ(controller().gearMenuFor(DataDocumentTable_Import::GearButton::Other)->numberOfItems(), 0);
    // The sheet's own gear buttons get the same menus; a foreign button an empty one.
    EXPECT_EQ(titlesOf(*controller().gearMenuFor(controller().gearMenuForFiles())), (Strings{"Add File(s)"}));
    EXPECT_EQ(titlesOf(*controller().gearMenuFor(controller().gearMenuForConverter())), titlesOf(*converter));
    EXPECT_EQ(controller().gearMenuFor(platform::Button())->numberOfItems(), 0);

    // "Add new entry" runs on the controller; the old converter, in the trash, can't be duplicated.
    const auto old = controller().currentConverter();
    converter->itemAtIndex(0)->choose();
    EXPECT_NE(controller().currentConverter(), old);
    EXPECT_EQ(controller().documentConverter().localConverters().size(), 2u);
    controller().deleteConverter();
    // The menu is asked for again after each change, and the checks look at the new one and not at
    // the menu made before.
    converter = controller().gearMenuFor(DataDocumentTable_Import::GearButton::Converter);
    EXPECT_FALSE(converter->itemAtIndex(1)->isEnabled());

    // A global current converter is not offered to the global list again.
    auto global = std::make_shared<DataDocumentTable_SingleConverter>();
    global->setName("G");
    // The list is filled behind the sheet's back, so updateConvertList has to rebuild the rows
    // before one can be selected. Row 0 is the heading of the global part and row 1 the converter
    // G.
    DataDocumentTable_Converters::globalConverters().push_back(global);
    controller().updateConvertList();
    controller().selectRow(1);
    ASSERT_TRUE(controller().currentConverterIsGlobal());
    EXPECT_EQ(titlesOf(*controller().gearMenuFor(DataDocumentTable_Import::GearButton::Converter)),
              (Strings{"Add new entry", "Duplicate entry"}));

    controller().popTheQuestionWithFiles({a, write("b.txt", "2\n")});
    files = controller().gearMenuFor(DataDocumentTable_Import::GearButton::Files);
    // With two files one may be removed, so the second item appears. Choosing it brings the list
    // down to the single file that must remain.
    ASSERT_EQ(titlesOf(*files), (Strings{"Add File(s)", "Remove this File"}));
    files->itemAtIndex(1)->choose();
    EXPECT_EQ(controller().allFiles().size(), 1u);
}

TEST_F(SheetControls, AddFilesRunsAnOpenPanelAndReopensTheSheetWithOnlyNewFiles) {
    const auto a = write("a.txt", "1\n2\n"), b = write("b.txt", "3\n"), c = write("c.txt", "4\n");
    controller().popTheQuestionWithFiles({a, b});
    // The second file is made current so that a return to the first, which reopening could cause,
    // would show.
    controller().selectFileNumber(1);
    controller().addFilesFromPanel();
    // The sheet closes while the panel is up and comes back when the panel ends, whether files
    // were chosen or not.
    EXPECT_FALSE(controller().isSheetOpen());
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->allowsMultipleSelection());
    // a.txt is in the list already and is not added twice; c.txt goes to the end, so the index of
    // the current file stays valid.
    panel->userChooses({a, c});
    EXPECT_EQ(controller().allFiles(), (Strings{a, b, c}));
    EXPECT_TRUE(controller().isSheetOpen());
    EXPECT_EQ(controller().currentFileIndex(), 1);  // current file and preview as they were
    // b.txt has one line and a.txt two, so the count proves which file is loaded.
    EXPECT_EQ(controller().linesInFile().size(), 1u);
    EXPECT_EQ(titlesOf(*controller().listOfFilesForImport().menu()), (Strings{"a", "b", "c", "-", "Add File(s)…"}));

    // Cancelling the panel brings the sheet back unchanged.
    controller().addFilesFromPanel();
    platform::OpenPanel::shownSheet()->userCancels();
    EXPECT_TRUE(controller().isSheetOpen());
    EXPECT_EQ(controller().allFiles().size(), 3u);
}

TEST_F(SheetControls, HelpOpensTheAddressOfTheSetting) {
    std::vector<std::string> opened;
    bool accept = true;
    // The handler notes each address and answers with accept, so the test can make an opening fail
    // later without installing another one.
    platform::Workspace::setOpenHandler([&](const std::string& url, const std::string&) {
        opened.push_back(url);
        return accept;
    });
    EXPECT_TRUE(controller().hitHelp());
    platform::Settings::setString(DataDocumentTable_Import::kHelpAddressSetting, "https://example.test/import");
    EXPECT_TRUE(controller().hitHelp());
    ASSERT_EQ(opened.size(), 2u);
    // Without the setting a built-in address is used; once set, the setting replaces it whole.
    EXPECT_NE(opened[0].find("import-special"), std::string::npos);
    EXPECT_EQ(opened[1], "https://example.test/import");
    accept = false;
    // When the handler refuses, hitHelp returns false and a message names the address that failed.
    EXPECT_FALSE(controller().hitHelp());
    EXPECT_TRUE(app_test::received("Could not open https://example.test/import"));
}

TEST_F(SheetControls, TheOutrightDeleteRemovesAConverterWithoutATrash) {
    // A second document with its own sheet, to show what deleting a shared global converter does
    // to a sheet that still shows it.
    table_test::TableDocument other;
    auto& second = DataDocumentTable_Import::importSpecialControllerOf(other.dataTable);
    auto g1 = std::make_shared<DataDocumentTable_SingleConverter>();
    g1->setName("G1");
    auto g2 = std::make_shared<DataDocumentTable_SingleConverter>();
    g2->setName("G2");
    DataDocumentTable_Converters::globalConverters() = {g1, g2};
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    second.popTheQuestionWithFiles({write("a.txt", "1\n")});
    // Both sheets list the global converters, so each has to rebuild its rows after the change to
    // the shared list.
    controller().updateConvertList();
    second.updateConvertList();

    // The only local converter stays.
    controller().deleteConverterOld();
    // The refusal is a beep, and nothing is removed. The same call works once a second local
    // converter exists.
    EXPECT_EQ(platform::Application::beepCount(), 1);
    controller().addNewConverter();
    controller().nameChanged("second");
    controller().deleteConverterOld();
    ASSERT_EQ(controller().documentConverter().localConverters().size(), 1u);
    EXPECT_EQ(controller().currentConverter(), controller().documentConverter().localConverters().front());
    // This is what sets deleteConverterOld apart from deleteConverter: the converter goes at once
    // and leaves nothing in the trash.
    EXPECT_TRUE(controller().documentConverter().localTrashConverters().empty());

    // A global one: the other sheet showing it keeps a local copy; here the next global becomes current.
    second.selectRow(2);
    // Rows: 0 the global heading, 1 G1, 2 G2. Both sheets choose G2, and the deletion in the first
    // must not take it away from the second.
    ASSERT_EQ(second.currentConverter(), g2);
    controller().selectRow(2);
    controller().deleteConverterOld();
    EXPECT_EQ(DataDocumentTable_Converters::globalConverters(), (DataDocumentTable_Converters::List{g1}));
    EXPECT_TRUE(DataDocumentTable_Converters::globalTrashConverters().empty());
    EXPECT_EQ(controller().currentConverter(), g1);
    EXPECT_FALSE(second.currentConverterIsGlobal());
    // The copy is local to the other document and its name tells where it came from, so that
    // sheet's current converter stays usable.
    EXPECT_EQ(second.currentConverter()->name(), "Copy of G2");
    // With the global list empty, the first local converter is current.
    controller().deleteConverterOld();
    EXPECT_TRUE(DataDocumentTable_Converters::globalConverters().empty());
    EXPECT_FALSE(controller().currentConverterIsGlobal());
    EXPECT_EQ(controller().currentConverter(), controller().documentConverter().localConverters().front());
}

TEST_F(SheetControls, DropsAnswerTheOperationsTheirListsAllow) {
    using Op = platform::DragOperation;
    auto g = std::make_shared<DataDocumentTable_SingleConverter>();
    // With a name of its own the global converter can be told from the untitled local ones in the
    // rows.
    g->setName("G");
    DataDocumentTable_Converters::globalConverters() = {g};
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    controller().updateConvertList();
    // Rows: 0 [Global], 1 G, 2 [Local], 3 untitled.
    platform::Pasteboard board("import-special-masks");
    ASSERT_TRUE(controller().writeRowsWithIndexes({3}, board));  // the only local converter
    // A move would leave the document without a local converter, so copying is all that is
    // offered, even without the option flag.
    EXPECT_EQ(controller().validateDropOperation(1, board, false, false), Op::kCopy);
    controller().addNewConverter();  // rows 3 untitled, 4 untitled
    // With two local converters the dragged one may leave its list, so the same row 1 now answers
    // with every operation.
    ASSERT_TRUE(controller().writeRowsWithIndexes({3}, board));
    struct Case {
        int32_t row;
        bool option;
        unsigned answer;
    };
    // Row 1 lies in the global part, where the option flag narrows the answer to a copy. Row 4
    // lies in the converter's own list, and kMove is not among the operations there. Row 9 is past
    // the end of the table and takes nothing.
    const Case fromLocal[] = {{1, false, Op::kEvery},
                              {1, true, Op::kCopy},
                              {4, false, Op::kCopy | Op::kLink | Op::kGeneric | Op::kPrivate},
                              {9, false, Op::kNone}};
    for (const auto& c : fromLocal)
        EXPECT_EQ(controller().validateDropOperation(c.row, board, false, c.option), c.answer) << c.row;
    EXPECT_EQ(controller().validateDropOperation(1, board, true, false), Op::kNone);  // onto a row
    ASSERT_TRUE(controller().writeRowsWithIndexes({1}, board));  // the global converter
    // In its own list the global converter gets every operation, but among the local ones just a
    // copy, so it stays in the global list for other documents.
    const Case fromGlobal[] = {{1, false, Op::kEvery}, {1, true, Op::kCopy}, {3, false, Op::kCopy}};
    for (const auto& c : fromGlobal)
        EXPECT_EQ(controller().validateDropOperation(c.row, board, false, c.option), c.answer) << c.row;
    EXPECT_EQ(DataDocumentTable_Import::draggingEntered(), Op::kCopy | Op::kMove);
}

TEST_F(SheetControls, PreviewsWaitForTheEndOfASliderDrag) {
    controller().popTheQuestionWithFiles({write("a.txt", "one\t1\ntwo\t2\n")});
    twoNamedFields();
    // The fields of an import entry down the preview rows.
    EXPECT_EQ(controller().entriesInColumn(0), (Strings{"one", "two"}));
    EXPECT_EQ(controller().entriesInColumn(1), (Strings{"1", "2"}));
    // An index beyond the fields gives an empty list.
    EXPECT_TRUE(controller().entriesInColumn(7).empty());

    // From here until endedSliderChange edits change the entries but not the preview, which keeps
    // its last result.
    controller().startedSliderChange();
    ASSERT_TRUE(controller().addEntry("Header Skip"));
    // Entry 1 is the header skip just added. Skipping one line would drop the record "one", so the
    // next check shows whether the file was parsed.
    ASSERT_TRUE(controller().setEntrySetting(1, "Lines", PL::real(1)));
    EXPECT_EQ(controller().entriesInColumn(0), (Strings{"one", "two"}));  // not parsed yet
    // A second start is reported but not counted: the single end below is enough to bring the
    // preview up to date.
    controller().startedSliderChange();
    EXPECT_TRUE(app_test::received("Called twice"));
    controller().endedSliderChange();
    EXPECT_EQ(controller().entriesInColumn(0), (Strings{"two"}));
}

TEST_F(SheetControls, UnbalancedUndoStreamsAreReportedWithTheirCallStacks) {
    // An end with no start before it. No stream has ended yet, so there is no earlier stack to
    // show and the message is the plain one.
    controller().endingAnUndoStream();
    EXPECT_TRUE(app_test::received("called endingAnUndoStream without startingAnUndoStream"));
    controller().startingAnUndoStream();
    ASSERT_FALSE(controller().stackTraceWhenStartedLastUndo().empty());
    controller().startingAnUndoStream();
    const auto& reported = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    auto twice = std::find_if(reported.begin(), reported.end(), [](const auto& m) {
        return m.shortDescription() == "called startedAnUndoStream twice, please report";
    });
    ASSERT_NE(twice, reported.end());
    ASSERT_TRUE(twice->longDescription());
    // The report carries two stacks, first that of the start still open and then that of the
    // second start, so both callers can be found.
    EXPECT_EQ(twice->longDescription()->rfind("last stack = \n", 0), 0u);
    EXPECT_NE(twice->longDescription()->find("\n stack now = \n"), std::string::npos);
    // Starts do not nest: after two of them one end closes the stream.
    EXPECT_TRUE(controller().hasStartedAnUndoStream());  // still the one stream
    controller().endingAnUndoStream();
    EXPECT_FALSE(controller().stackTraceWhenEndedLastUndo().empty());
    // Cleared so that the next check cannot be met by a message from the steps above.
    app_test::clearMessages();
    controller().endingAnUndoStream();
    // This time a stream has ended before, so the message goes on with a stack trace; its end
    // varies and just the beginning is compared.
    EXPECT_TRUE(messageWithPrefix("Unbalanced.  Please report along with the stack trace"));
}

TEST_F(SheetControls, RowNumberInputsUndoOnTheSheetAndGoToALocalConverter) {
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    // The name and the box are two steps of their own on the sheet's undo manager, so they are
    // undone one at a time and in reverse.
    controller().setRowColumnName("row");
    controller().setRowColumnIncluded(true);
    EXPECT_EQ(controller().columnTitles().front(), "row");
    controller().undoManager().undo();
    EXPECT_FALSE(controller().rowColumnIncluded());
    controller().undoManager().undo();
    // Without a name of its own the row-number column shows "#".
    EXPECT_EQ(controller().columnTitles().front(), "#");
    // One redo brings back the name but not the box. That mixed state is what sheetEnded is then
    // expected to store.
    controller().undoManager().redo();
    EXPECT_EQ(controller().rowColumnName(), "row");
    EXPECT_FALSE(doc.undoManager() && doc.undoManager()->canUndo());
    controller().sheetEnded();
    EXPECT_EQ(controller().currentConverter()->rowName(), "row");
    EXPECT_FALSE(controller().currentConverter()->rowIncluded());
}

TEST_F(SheetControls, NewEntriesSelectTheirFirstFieldAndAConversionDropsTheFocus) {
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    // Each entry type with the field that gets the typing focus when such an entry is added: the
    // value a search or a skip needs first, and the name for the columns of data.
    const std::pair<const char*, const char*> cases[] = {
        {"Header Skip", "Lines"}, {"Header Search", "Search For"}, {"Search", "Search For"},
        {"Skip", "Lines"},       {"Date", "Name"},                {"Number", "Name"}};
    for (const auto& [type, field] : cases) {
        ASSERT_TRUE(controller().addEntry(type));
        ASSERT_TRUE(controller().fieldSelectedForTyping()) << type;
        EXPECT_EQ(controller().fieldSelectedForTyping()->field, field) << type;
        EXPECT_EQ(controller().fieldSelectedForTyping()->entry->type(), type) << type;
        // The field is one the entry's row shows, its text selected.
        const auto row = controller().rowFor(controller().fieldSelectedForTyping()->entry.get());
        // The field has to exist in the row that is shown, so that a wrong name in the table above
        // fails here and not as a null pointer on the next check.
        ASSERT_TRUE(row && row->textField(field)) << type;
        EXPECT_TRUE(row->textField(field)->isTextSelected()) << type;
    }
    const int64_t number = controller().endOfRecordEntries() - 1;
    // The Number was added last, so it is both the last record entry and the one with the focus.
    // Once it is converted no field is selected for typing.
    ASSERT_TRUE(controller().convertColumnToText(controller().controllerForEntries()[size_t(number)].get()));
    EXPECT_FALSE(controller().fieldSelectedForTyping());
}

TEST_F(SheetControls, TheSheetWindowUndoesTheSheetsEditsAndNeverSaves) {
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    ASSERT_TRUE(controller().sheet());
    auto& window = *controller().sheet();
    // On the sheet's window "save:" is refused, and with no edit made yet there is nothing to
    // undo.
    EXPECT_FALSE(window.validateMenuItem("save:"));
    EXPECT_FALSE(window.validateMenuItem("undo:"));
    EXPECT_FALSE(window.validateMenuItem("copy:"));
    for (const char* add : {"addDataColumn:", "addDateColumn:", "addStringColumn:", "addNumberColumn:"})
        EXPECT_TRUE(window.validateMenuItem(add)) << add;
    // The place where the next record entry will go. After both undos the section must end here
    // again.
    const int64_t end = controller().endOfRecordEntries();
    ASSERT_TRUE(window.perform("addStringColumn:"));
    EXPECT_EQ(controller().controllerForEntries()[size_t(end)]->type(), "Text");
    ASSERT_TRUE(window.perform("addDateColumn:"));
    EXPECT_EQ(controller().controllerForEntries()[size_t(end + 1)]->type(), "Date");
    EXPECT_TRUE(window.validateMenuItem("undo:"));
    ASSERT_TRUE(window.perform("undo:"));
    // Two undos for two added columns: each addition is one step.
    ASSERT_TRUE(window.perform("undo:"));
    EXPECT_EQ(controller().endOfRecordEntries(), end);
    EXPECT_TRUE(window.validateMenuItem("redo:"));
    // An action that does not validate is not performed either, and perform says so by returning
    // false.
    EXPECT_FALSE(window.perform("copy:"));
    EXPECT_FALSE(doc.undoManager() && doc.undoManager()->canUndo());
}

TEST_F(SheetControls, PreviewTableClicksOutlineTheFieldAndOfferTheRowForTitles) {
    controller().popTheQuestionWithFiles({write("a.txt", "ab\tcd\nef\tgh\n")});
    twoNamedFields();
    auto& output = *controller().columnOutput();
    auto& text = *controller().overlayView();
    // The columns are named by the index of their field, so "0" is table column 1 and "1" is
    // column 2.
    ASSERT_EQ(output.columnIdentifiers(), (Strings{"#", "0", "1"}));
    ASSERT_EQ(text.text(), "ab\xE2\x87\xA5" "cd\nef\xE2\x87\xA5" "gh\n");
    using KRTable = KRDocumentTableSheetOutputTable;
    // Five points into the second data column, behind the number column and the first data column.
    const double column2 = KRTable::kNumberColumnWidth + KRTable::kColumnWidth + 5;
    // "gh" of the second record: characters 3 and 4 of the second line.
    output.mouseDownAt(column2, KRTable::kRowHeight + 2, platform::Event::mouse(platform::EventType::LeftMouseDown, {}));
    const double w = KRDocumentTableSheetTextView::kGlyphWidth, h = KRDocumentTableSheetTextView::kLineHeight;
    // In "ef⇥gh" the "g" is character 3 and the field two characters long, so the box starts at 3w
    // and is 2w wide, on the line that begins at h. A margin of 3 on each side gives the -3 and
    // the +6.
    EXPECT_EQ(text.outline(), (platform::GraphicsRect{3 * w - 3, h - 3, 2 * w + 6, h + 6}));
    EXPECT_EQ(output.selectedRowIndexes(), (std::set<int64_t>{1}));
    // A press on the "#" column outlines nothing new.
    output.mouseDownAt(5, 2, platform::Event::mouse(platform::EventType::LeftMouseDown, {}));
    // The outline from the click before stays as it was; a press on the number column does not
    // clear it.
    EXPECT_EQ(text.outline(), (platform::GraphicsRect{3 * w - 3, h - 3, 2 * w + 6, h + 6}));

    // Selecting both rows clears the outline.
    output.selectRowIndexes({0, 1}, false);
    // The outline belongs to a single field, so it goes when more than one row is selected. A
    // width of 0 means that none is shown.
    EXPECT_EQ(text.outline().width, 0);

    // Control-click: "Use row for titles" for that record.
    auto menu = output.mouseDownAt(column2, 2,
                                   platform::Event::mouse(platform::EventType::LeftMouseDown, {},
                                                          platform::ModifierFlags::kControl));
    ASSERT_TRUE(menu);
    ASSERT_EQ(titlesOf(*menu), (Strings{"Use row for titles"}));
    // The click was in the first row, so the texts of the first record, "ab" and "cd", become the
    // names of the two fields.
    menu->itemAtIndex(0)->choose();
    EXPECT_EQ(controller().columnTitles(), (Strings{"#", "ab", "cd"}));

    // A double click on a data column goes to its entry's Name field; not on "#".
    EXPECT_FALSE(controller().doubleClickedOnOutputTable(0));
    // Table column 2 is field 1, the Number. The number column has no entry behind it, so a double
    // click there is turned down.
    ASSERT_TRUE(controller().doubleClickedOnOutputTable(2));
    EXPECT_EQ(controller().fieldSelectedForTyping()->field, "Name");
    EXPECT_EQ(controller().fieldSelectedForTyping()->entry->type(), "Number");
}

TEST_F(SheetControls, PreviewTableHatchesExcludedColumnsAndStrikesMaskedRecords) {
    controller().popTheQuestionWithFiles({write("a.txt", "a\t1\nb\t2\nc\t1\n")});
    twoNamedFields();
    const int64_t first = controller().endOfRecordEntries() - 2;
    ASSERT_TRUE(controller().setEntrySetting(first, "Include", PL::boolean(false)));
    // Keep the records whose value is 1: the second is struck through.
    ASSERT_TRUE(controller().addEntry("Mask"));
    // A new mask goes to the end of the mask section, one place before endOfMaskEntries.
    const int64_t mask = controller().endOfMaskEntries() - 1;
    ASSERT_TRUE(controller().setEntrySetting(mask, "Column", PL::integer(1)));
    ASSERT_TRUE(controller().setEntrySetting(mask, "Number Options", PL::integer(3)));
    ASSERT_TRUE(controller().setEntrySetting(mask, "Number Value", PL::real(1)));
    ASSERT_FALSE(controller().includeTableRow(1));
    auto& output = *controller().columnOutput();
    // The frame is taller than the three rows, 60 against 3 × 17 = 51, so the hatch below can be
    // seen to end with the rows and not with the frame.
    output.setFrame({0, 0, 200, 60});
    using KRTable = KRDocumentTableSheetOutputTable;
    const auto d = output.decorationsIn({0, 0, 200, 60});
    ASSERT_EQ(d.hatched.size(), 1u);
    EXPECT_EQ(d.hatched[0], (platform::GraphicsRect{KRTable::kNumberColumnWidth, 0, KRTable::kColumnWidth, 51}));
    // The second row runs from 17 to 34, and the line goes through its middle. The half puts a
    // line one point wide onto a single row of pixels.
    EXPECT_EQ(d.strikeY, (std::vector<double>{25.5}));  // round(8.5 + 17 − 0.5) + 0.5
    // This rectangle ends to the left of the excluded column, so nothing outside the asked part is
    // returned.
    EXPECT_TRUE(output.decorationsIn({0, 0, 40, 10}).hatched.empty());

    // Drawn: the strike line is dark grey on the light appearance.
    auto context = platform::GraphicsContext::createBitmap(200, 60, 200, 60);
    context->setFillColor({1, 1, 1, 1});
    // Painted white first, so that a pixel the table leaves alone reads 255.
    context->fillRect({0, 0, 200, 60});
    output.drawRect(*context, {0, 0, 200, 60});
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    // Rows of the image run from the top, as the table's do, below the
    // strip of column titles; 4 bytes a pixel.
    const int below = int(KRTable::kHeaderHeight);
    // x = 150 lies in the second data column, which is not hatched. Its pixel in row 25, where the
    // line at 25.5 falls, is dark, while row 10 of the first record stays white.
    EXPECT_LT(image->row(below + 25)[150 * 4], 140);
    EXPECT_EQ(image->row(below + 10)[150 * 4], 255);
    EXPECT_EQ(image->row(below + 25)[195 * 4], 255);  // past the last column
    EXPECT_LT(image->row(below + 10)[60 * 4], 255);  // the hatched column
    // The titles and the cells' texts are drawn: dark pixels in the strip
    // over the data columns and in the first record's row.
    auto darkIn = [&](int y0, int y1, int x0, int x1) {
        // Counts the pixels in a rectangle whose first byte is below 100, darker than a light
        // hatch or an edge would leave them. The checks ask for a few and not for exact shapes,
        // which depend on the font.
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dark += image->row(y)[x * 4] < 100;
        return dark;
    };
    EXPECT_GT(darkIn(2, below - 2, 52, 118), 5);
    EXPECT_GT(darkIn(below + 2, below + 15, 122, 188), 3);
    // Right of the last column no text may appear.
    EXPECT_EQ(darkIn(below + 2, below + 15, 192, 200), 0);
    // The hatch tile is made again when the appearance switches.
    const int made = KRTable::hatchPatternsMade();
    EXPECT_DOUBLE_EQ(KRTable::hatchPattern().white, 0.2);
    // Asking for the tile again after the switch makes one new tile and no more. The fixture's
    // reset brings back the light appearance for the tests that follow.
    platform::Application::setUsingDarkMode(true);
    EXPECT_DOUBLE_EQ(KRTable::hatchPattern().white, 0.8);
    EXPECT_EQ(KRTable::hatchPatternsMade(), made + 1);
}

TEST_F(SheetControls, DeleteKeysInTheConverterTableDeleteTheCurrentConverter) {
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    auto& converters = *controller().converterList();
    converters.keyDown(platform::Event::key(platform::KeyCode::kDelete));
    // The key is refused with a beep, as the button's action would be, and the converter stays.
    EXPECT_EQ(platform::Application::beepCount(), 1);  // the only local converter
    controller().addNewConverter();
    converters.keyDown(platform::Event::key(platform::KeyCode::kForwardDelete));
    // With a second converter the forward delete key works like the delete key and moves the
    // current one to the trash.
    EXPECT_EQ(controller().documentConverter().localTrashConverters().size(), 1u);
    converters.keyDown(platform::Event::key(platform::KeyCode::kTab));
    // Other keys delete nothing: one local converter is left, as after the key before.
    EXPECT_EQ(controller().documentConverter().localConverters().size(), 1u);
}

TEST_F(SheetControls, AnEntrysSettingIsUndoneThroughItsInputsRecord) {
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    ASSERT_TRUE(controller().addEntry("Number"));
    const int64_t at = controller().endOfRecordEntries() - 1;
    auto entry = controller().controllerForEntries()[size_t(at)];
    // The name is absent, not empty, and the undo below must restore exactly that.
    ASSERT_FALSE(entry->settings().get("Name"));
    ASSERT_TRUE(controller().setEntrySetting(at, "Name", PL::string("x")));
    ASSERT_TRUE(controller().setEntrySetting(at, "Name", PL::string("y")));
    // A step for an unchanged value would make the first undo seem to do nothing.
    EXPECT_FALSE(controller().setEntrySetting(at, "Name", PL::string("y")));  // no change, no step
    auto& undo = controller().undoManager();
    undo.undo();
    EXPECT_EQ(entry->settings().get("Name")->asString(), "x");
    undo.undo();
    EXPECT_FALSE(entry->settings().get("Name"));  // a setting that was not there goes again
    undo.redo();
    EXPECT_EQ(entry->settings().get("Name")->asString(), "x");
    // Undo and redo edit the settings inside the entry and don't put a new entry in its place, so
    // pointers held by rows stay good.
    EXPECT_EQ(controller().controllerForEntries()[size_t(at)], entry);  // the same entry, edited in place
    // A record naming no input does nothing.
    const auto steps = undo.canUndo();
    // The record names a setting but no input to apply it to, so it is passed over: the name stays
    // "x" and no undo step is added.
    controller().performOnController(PL::dictionary({{"Selector", PL::string("Name")}}));
    EXPECT_EQ(entry->settings().get("Name")->asString(), "x");
    EXPECT_EQ(undo.canUndo(), steps);
}

TEST_F(SheetControls, TheSheetsFieldsAndBoxesReachTheControllerAndShowItsState) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "r" + std::to_string(i) + "\t" + std::to_string(i) + "\n";
    const auto a = write("a.txt", ten);
    controller().popTheQuestionWithFiles({a});
    twoNamedFields();
    EXPECT_EQ(controller().urlForFile(), a);
    ASSERT_TRUE(controller().fileHandle());

    auto& count = controller().previewLineCountField();
    // enter stands for typing and confirming, so the value takes the same way into the controller
    // as it does in the sheet.
    count.enter("3");
    EXPECT_EQ(controller().numberOfRows(), 3);
    count.enter("99999");  // no more than the lines kept for the preview
    EXPECT_EQ(controller().previewLineCount(), DataDocumentTable_Import::kPreviewLines);
    // The field is written back with the number really used, so it does not go on showing 99999.
    // The file has ten lines, so ten rows appear.
    EXPECT_EQ(count.stringValue(), std::to_string(DataDocumentTable_Import::kPreviewLines));
    EXPECT_EQ(controller().numberOfRows(), 10);

    // The converter's fields show it and take what is entered.
    EXPECT_EQ(controller().nameForConverter().stringValue(), controller().currentConverter()->name());
    // Each field writes to the current converter at once, without waiting for the sheet to end.
    controller().nameForConverter().enter("runs");
    controller().endingForConverter().enter("dat");
    controller().matchForConverter().enter("run*");
    EXPECT_EQ(controller().currentConverter()->name(), "runs");
    EXPECT_EQ(controller().currentConverter()->extension(), "dat");
    EXPECT_EQ(controller().currentConverter()->match(), "run*");
    controller().addNewConverter();
    // A new converter has no ending yet, and the field follows the change of converter and does
    // not keep "dat".
    EXPECT_EQ(controller().endingForConverter().stringValue(), "");

    // The row-number box sets the flag, and shows it again after an undo.
    EXPECT_EQ(controller().includeRowColumn().state(), platform::Button::kOff);
    controller().includeRowColumn().click();
    EXPECT_TRUE(controller().rowColumnIncluded());
    controller().undoManager().undo();
    EXPECT_FALSE(controller().rowColumnIncluded());
    // The undo has to reach the box as well as the flag, or a next click would start from a wrong
    // state.
    EXPECT_EQ(controller().includeRowColumn().state(), platform::Button::kOff);

    controller().hitCancel();
    EXPECT_EQ(controller().urlForFile(), "");
    // Cancel lets go of the file: the path is empty and the handle closed.
    EXPECT_FALSE(controller().fileHandle());
}

TEST_F(SheetControls, ImportAndSaveGoToTheInstalledStarterOnlyWithFilesToImport) {
    std::vector<DataDocumentTable_Import::ImportInto> started;
    // The starter is shared by all controllers, so it is told which one calls. It refers to the
    // local list by reference and is taken out again before the test ends.
    DataDocumentTable_Import::setImportStarter([&](DataDocumentTable_Import& c, DataDocumentTable_Import::ImportInto into) {
        EXPECT_EQ(&c, &controller());
        started.push_back(into);
        return true;
    });
    // The installed starter is not even called without files; the list of two checked below would
    // otherwise be longer.
    EXPECT_FALSE(controller().hitImport());  // no files
    controller().popTheQuestionWithFiles({write("a.txt", "1\n")});
    controller().importButton().click();
    controller().saveDataFileButton().click();
    using Into = DataDocumentTable_Import::ImportInto;
    // The import button asks for columns in the table and the save button for a data file, in the
    // order of the clicks.
    EXPECT_EQ(started, (std::vector<Into>{Into::Columns, Into::DataFile}));
    // Without a background import in the program nothing starts.
    DataDocumentTable_Import::setImportStarter(nullptr);
    EXPECT_FALSE(controller().hitImport());
    EXPECT_EQ(started.size(), 2u);
}
