// The data table's sheets as windows of controls over their models: the
// controls drive the models, the buttons and keys end them, refused input
// leaves the table as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "app/Document/KRDataMergeController.h"
#include "app/Document/KRSearchReplaceColumnController.h"
#include "app/Foundation/XLS/KRXLSheetView.h"
#include "app/Foundation/XLS/KRXLSheetViewScroller.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_ImportExcel.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "app/Windows/DataSheets/KRColumnMergeSheet.h"
#include "app/Windows/DataSheets/KRDataMergeSheet.h"
#include "app/Windows/DataSheets/KRImportExcelSheet.h"
#include "app/Windows/DataSheets/KRImportPortionLinesView.h"
#include "app/Windows/DataSheets/KRImportPortionSheetWindow.h"
#include "app/Windows/DataSheets/KRPasteSpecialSheet.h"
#include "app/Windows/DataSheets/KRSearchReplaceSheet.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

namespace {

using Cells = std::vector<std::string>;

// The controls of a sheet's window, found as a user finds them: by title, in reading order.
struct Controls {
    // The search starts at this view and includes it. It is a reference, so a Controls must not
    // outlive the window whose content view it was given.
    platform::View& root;
    // Walks the tree breadth-first: the front view is taken out and its subviews join the back.
    // Shallower views therefore come before deeper ones and siblings keep their subview order. The
    // indexes given to field() and popUp() count in this order, so moving a control in a sheet's
    // tree can shift them.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> found;
        std::vector<platform::View*> open{&root};
        while (!open.empty()) {
            platform::View* v = open.front();
            open.erase(open.begin());
            // The cast also accepts classes derived from T.
            if (auto* t = dynamic_cast<T*>(v)) found.push_back(t);
            for (const auto& sub : v->subviews()) open.push_back(sub.get());
        }
        return found;
    }
    // Returns the first button whose title matches exactly. A missing title is recorded as a
    // failure that does not stop the test, because a function returning a reference cannot leave
    // through ASSERT.
    platform::Button& button(const std::string& title) {
        for (auto* b : all<platform::Button>())
            if (b->title() == title) return *b;
        ADD_FAILURE() << "no control titled " << title;
        // Static, so the reference stays valid after the return and a chained call such as click()
        // still has an object to act on.
        static platform::Button none;
        return none;
    }
    // The vector is a temporary, but the field belongs to the view tree, so the reference outlasts
    // it. An index past the last editable field makes at() throw.
    platform::TextField& field(size_t k) { return *editable().at(k); }
    // Text fields that merely show text are left out, so field(0) is the first one a user can type
    // into, whatever labels stand before it.
    std::vector<platform::TextField*> editable() {
        std::vector<platform::TextField*> out;
        for (auto* f : all<platform::TextField>())
            if (f->isEditable()) out.push_back(f);
        return out;
    }
    platform::PopUpButton& popUp(size_t k) { return *all<platform::PopUpButton>().at(k); }
};

// Sends the key to the window and not to a button, so the window's own routing of Return and
// Escape is what gets tested. With the default code of 0, Return is known by its character alone.
void press(platform::Window& window, const std::string& characters, uint16_t code = 0) {
    window.sendEvent(platform::Event::key(code, 0, characters));
}

// The fixture's table starts with one column of its own, so the columns a test adds are numbered
// from 1 in the table.
struct DataSheets : table_test::Fixture {};

TEST_F(DataSheets, SearchAndReplaceFromItsControlsAsOneUndoStep) {
    auto code = texts("code", {"AB-1", "cd-2", "AB-3"});
    auto& model = KRSearchReplaceColumnController::searchControllerOf(table());
    // The model has to be open on its columns before the sheet is built over it; the same order is
    // kept in the tests below.
    ASSERT_TRUE(model.applyToColumns({code.get()}));
    KRSearchReplaceSheet sheet(model);
    sheet.show();
    Controls c{*sheet.window()->contentView()};
    // No Return follows the typing: the model must take the text as it is typed, which the two
    // checks on its fields show.
    c.field(0).typeText("ab");
    c.field(1).typeText("Z");
    EXPECT_EQ(model.searchField, "ab");
    EXPECT_EQ(model.replaceField, "Z");
    EXPECT_FALSE(model.cellChanged("col:0", 0));  // the case differs
    c.button("Ignore case").click();
    EXPECT_TRUE(model.ignoreCase);
    EXPECT_TRUE(model.cellChanged("col:0", 0));
    EXPECT_FALSE(model.cellChanged("col:0", 1));
    // Together with the ignored case this gives the expected cells: "AB-1" matches "ab", the match
    // becomes "Z", and lower case makes it "z-1". "cd-2" has no match and stays.
    c.button("Lower case").click();
    c.button("Replace").click();
    EXPECT_FALSE(model.isOpen());
    EXPECT_TRUE(sheet.isClosed());
    EXPECT_EQ(cells(*code), (Cells{"z-1", "cd-2", "z-3"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Search and Replace");
    // A single undo must bring back both changed cells.
    doc.undo.undo();
    EXPECT_EQ(cells(*code), (Cells{"AB-1", "cd-2", "AB-3"}));
}

TEST_F(DataSheets, AnInvalidExpressionIsShownAndReplaceRefused) {
    auto code = texts("code", {"AB-1", "cd-2"});
    auto& model = KRSearchReplaceColumnController::searchControllerOf(table());
    ASSERT_TRUE(model.applyToColumns({code.get()}));
    KRSearchReplaceSheet sheet(model);
    sheet.show();
    Controls c{*sheet.window()->contentView()};
    // The pop-up counts its items from 0 and the match types here count from 1, so item 4 gives
    // type 5.
    c.popUp(0).userSelects(4);
    EXPECT_EQ(model.matchType, 5);
    // The bracket is never closed, so the text does not compile as a regular expression.
    c.field(0).typeText("(AB");
    EXPECT_FALSE(c.button("Replace").isEnabled());
    // Return, the default button's key, is refused too; the sheet stays.
    press(*sheet.window(), "\r");
    EXPECT_TRUE(model.isOpen());
    EXPECT_FALSE(sheet.isClosed());
    // Escape cancels: the table as it was.
    press(*sheet.window(), "\x1b", platform::KeyCode::kEscape);
    // Closing has two halves, checked together here: the model is no longer open and the window
    // over it has closed.
    EXPECT_FALSE(model.isOpen());
    EXPECT_TRUE(sheet.isClosed());
    EXPECT_EQ(cells(*code), (Cells{"AB-1", "cd-2"}));
}

// Two rounds over the same model: blank text, which can only be cancelled, then a text with a
// title row and two numbers that need cleaning.
TEST_F(DataSheets, PasteSpecialPastesTheCleanedPreviewAndRefusesBlankText) {
    auto price = numbers("price", {"1", "2"});
    auto& model = DataDocumentTable_PasteSpecial::pasteSpecialControllerOf(table());
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    // Spaces and line ends only: there is a string on the board, yet nothing in it to paste.
    board->setStringForType("  \n\n", platform::Pasteboard::kStringType);
    // Column 1 is price, the first one added after the fixture's own. The selection stays in force
    // for the second round too.
    table().selectColumnNumbers({1});
    ASSERT_TRUE(model.popTheQuestion());
    {
        // The inner block destroys this sheet before the model is asked again and a second sheet
        // is built over it.
        KRPasteSpecialSheet sheet(model);
        sheet.show();
        Controls c{*sheet.window()->contentView()};
        EXPECT_FALSE(c.button("Paste").isEnabled());
        press(*sheet.window(), "\r");
        EXPECT_TRUE(model.isOpen());
        c.button("Cancel").click();
        EXPECT_FALSE(model.isOpen());
    }
    EXPECT_EQ(cells(*price), (Cells{"1", "2"}));

    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType("amount\n(1,200)\n350 kg\n", platform::Pasteboard::kStringType);
    ASSERT_TRUE(model.popTheQuestion());
    KRPasteSpecialSheet sheet(model);
    sheet.show();
    Controls c{*sheet.window()->contentView()};
    c.popUp(0).userSelects(1);  // tab: the comma is a thousands separator
    // This takes "amount" out of the values, so row 0 of the preview is "(1,200)". The box about
    // replacing the columns' names is ticked after it and must be enabled by then.
    c.button("First row gives the names").click();
    EXPECT_TRUE(c.button("The names replace the columns' names").isEnabled());
    c.button("The names replace the columns' names").click();
    for (const char* box : {"(12) becomes -12", "Remove thousands commas", "Keep the first number only"})
        c.button(box).click();
    // Two of the boxes work on this cell: the comma goes, giving (1200), and the brackets turn it
    // into -1200. The third box makes "350 kg" into 350.
    EXPECT_EQ(model.objectValue("0", 0), "-1200");
    c.button("Paste").click();
    EXPECT_FALSE(model.isOpen());
    // Fetched from the table anew and not read through price, so the check holds whether the paste
    // filled that column or put another in its place.
    AmbrelColumn* pasted = table().allColumns()[1];
    EXPECT_EQ(pasted->displayName(), "amount");
    EXPECT_EQ(cells(*pasted), (Cells{"-1200", "350"}));
}

TEST_F(DataSheets, TheMergeByKeyListsTheMatchesAndRefusesWhenNoKeyMatches) {
    auto city = texts("city", {"Oslo", "Rome"});
    auto rain = numbers("rain", {"", ""});
    // The clipboard: keys Rome, Paris with their rain.
    auto keys = texts("key", {"Rome", "Paris"});
    // The clipboard's columns are first made in the table itself, where they stand at 3 and 4
    // behind city and rain. They are copied and then removed, in that order, so the merge finds
    // them on the clipboard alone.
    auto values = numbers("r", {"7", "5"});
    DataDocumentTable::copyColumnsToClipboardWhichRows({keys.get(), values.get()}, std::nullopt);
    table().removeColumns({3, 4});
    auto& model = KRDataMergeController::mergeControllerOf(table());
    // The order counts: the first column holds the keys to look up and the second receives the
    // values.
    ASSERT_TRUE(model.applyToColumns({city.get(), rain.get()}));
    {
        KRDataMergeSheet sheet(model);
        sheet.show();
        Controls c{*sheet.window()->contentView()};
        EXPECT_TRUE(c.button("Merge").isEnabled());
        // Each key with the row it matched; Paris with none.
        platform::TableView& preview = c.all<KRSheetPreview>().at(0)->table();
        // Rome is the second row of city, and the preview counts the rows from 1.
        EXPECT_EQ(preview.preparedCell(1, 0).text, "2");
        EXPECT_EQ(preview.preparedCell(1, 1).text, "no match");
        c.button("Merge").click();
        EXPECT_TRUE(sheet.isClosed());
    }
    // The 7 that came with Rome lands in Rome's row. Paris matched nothing, so its 5 is dropped
    // and no row is added for it.
    EXPECT_EQ(cells(*rain), (Cells{"", "7"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Merge");

    // No key matches: Merge and Return are refused, Cancel leaves the table.
    auto other = texts("key", {"Lima"});
    // Lima is not among the cities, so this clipboard has no match at all. The two helper columns
    // stand at 3 and 4 again because the earlier pair was removed.
    auto more = numbers("r", {"1"});
    DataDocumentTable::copyColumnsToClipboardWhichRows({other.get(), more.get()}, std::nullopt);
    table().removeColumns({3, 4});
    ASSERT_TRUE(model.applyToColumns({city.get(), rain.get()}));
    KRDataMergeSheet sheet(model);
    sheet.show();
    Controls c{*sheet.window()->contentView()};
    EXPECT_FALSE(c.button("Merge").isEnabled());
    press(*sheet.window(), "\r");
    EXPECT_TRUE(model.isOpen());
    c.button("Cancel").click();
    EXPECT_FALSE(model.isOpen());
    // The 7 is from the first merge; the cancelled one added nothing to it.
    EXPECT_EQ(cells(*rain), (Cells{"", "7"}));
}

TEST_F(DataSheets, TheColumnMergeConnectsByADragTheWindowHearsAndMerges) {
    auto a = numbers("a", {"1", "2"});
    auto b = numbers("b", {"3", "4"});
    auto& merge = KRColumnMergeController::mergeControllerOf(table());
    // A single value without a name: nothing tells which of the two columns it belongs to, so the
    // model has to ask.
    auto input = KRDataColumnSpecified::createFromListForDocument({"7"}, nullptr);
    // One unnamed input for two columns: the sheet, nothing connected.
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbers({input}, {1}));
    ASSERT_TRUE(merge.isOpen());
    KRColumnMergeSheet sheet(merge);
    sheet.show();
    Controls c{*sheet.window()->contentView()};
    EXPECT_FALSE(c.button("Merge").isEnabled());
    press(*sheet.window(), "\r");
    EXPECT_TRUE(merge.isOpen());
    // The picture's coordinates are the window's: knob of the input to the end of b.
    const auto knob = merge.infoForInputColumns()[0].connect;
    const auto end = merge.infoForOutputColumns()[1].connect;
    const platform::GraphicsPoint from{knob.x + 7, knob.y}, to{end.x, end.y};
    platform::Window& window = *sheet.window();
    // The picture is placed when the sheet draws or is pressed: the press places it.
    window.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {0, 0}));
    window.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, {0, 0}));
    // The view's height and the picture's can differ, and the difference is added to the y of each
    // point below. It is read after the first press because that press places the picture; taken
    // earlier, the height might not be the final one.
    const double shift = merge.graphicView().frameSize().height - merge.rectForBackground().height;
    window.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {from.x, from.y + shift}));
    // A point on the way, so that the drag is more than a jump from one end to the other.
    window.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDragged, {200, 20 + shift}));
    window.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDragged, {to.x, to.y + shift}));
    EXPECT_TRUE(merge.connections().empty());  // not before the release
    window.sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, {to.x, to.y + shift}));
    // Input 0 is joined to output 1, which is b.
    EXPECT_EQ(merge.connections(), (std::map<size_t, size_t>{{0, 1}}));
    EXPECT_TRUE(c.button("Merge").isEnabled());
    // The help button opens the article about appending to columns.
    std::vector<std::string> opened;
    // Stands in for opening a file: it notes the path and reports success, so the test starts no
    // other program.
    platform::Workspace::setOpenHandler([&](const std::string& path, const std::string&) {
        opened.push_back(path);
        return true;
    });
    c.button("?").click();
    // The handler holds a reference to the local vector, so it must be taken out before that goes
    // out of scope.
    platform::Workspace::setOpenHandler(nullptr);
    EXPECT_EQ(opened.size(), 1u);
    // Asking for help must not end the sheet, nor lose the connection that the merge below relies
    // on.
    EXPECT_TRUE(merge.isOpen());
    c.button("Merge").click();
    EXPECT_FALSE(merge.isOpen());
    EXPECT_TRUE(sheet.isClosed());
    EXPECT_EQ(cells(*a), (Cells{"1", "2"}));
    // The row number given with the input was 1, counted from 0, so the 7 replaces the 4 in the
    // second row. Column a was left unconnected and keeps its values.
    EXPECT_EQ(cells(*b), (Cells{"3", "7"}));
}

}  // namespace

TEST_F(DataSheets, TheSpreadsheetImportShowsTheChosenSheetAndImportsItsSelectedBlock) {
    ambrel_test::WorkbookFolder books;
    // Needs a Python with openpyxl. The script saves under a bare file name and the test reads it
    // from the folder, so it has to run there. Without the workbook nothing below can be tested,
    // hence the ASSERT.
    ASSERT_TRUE(books.python(R"(
import openpyxl
wb = openpyxl.Workbook()
first = wb.active
first.title = "First"
first.append(["only"])
block = wb.create_sheet("Block")
for row in [["x", "y"], [1, 2], [3, 4], [5, 6]]:
    block.append(row)
wb.save("book.xlsx")
)"));
    auto& model = DataDocumentTable_ImportExcel::importExcelControllerOf(table());
    model.popTheQuestionWithFile((books / "book.xlsx").string());
    ASSERT_TRUE(model.isOpen());
    {
        // Cancel leaves the table as it was.
        KRImportExcelSheet sheet(model);
        sheet.show();
        Controls(*sheet.window()->contentView()).button("Cancel").click();
        EXPECT_FALSE(model.isOpen());
        EXPECT_TRUE(table().allColumns().size() == 1);
    }
    // Cancel closed the model, so the file is opened again for the second sheet.
    model.popTheQuestionWithFile((books / "book.xlsx").string());
    KRImportExcelSheet sheet(model);
    sheet.show();
    Controls c{*sheet.window()->contentView()};
    // The pop-up lists the sheets; the chosen one's preview is the one shown.
    platform::PopUpButton& sheets = c.popUp(0);
    ASSERT_EQ(sheets.numberOfItems(), 2);
    EXPECT_EQ(sheets.itemAtIndex(1)->title(), "Block");
    sheets.userSelects(1);
    // The model's tab must follow the pop-up, since the preview and the import both go by the
    // selected tab.
    EXPECT_EQ(model.tabView().indexOfSelectedTab(), 1);
    KRXLSheetView* preview = model.previewOfSelectedTab();
    ASSERT_TRUE(preview && preview->sheet());
    EXPECT_EQ(preview->sheet()->name(), "Block");
    // The chosen sheet's scroller hangs in the window's view tree and the other one is out of it,
    // not merely covered.
    EXPECT_TRUE(model.scrollers()[1]->isDescendantOf(sheet.window()->contentView().get()));
    EXPECT_FALSE(model.scrollers()[0]->isDescendantOf(sheet.window()->contentView().get()));
    // Import Selection waits for a block: the first two rows of the sheet, titles on.
    EXPECT_FALSE(c.button("Import Selection").isEnabled());
    // Rows 0 to 2 and columns 0 to 1, both ends included. Row 0 gives the titles x and y, the next
    // two rows give 1, 2 and 3, 4, and the last row, 5, 6, lies outside the block.
    preview->selectRegion(0, 0, 2, 1);
    EXPECT_TRUE(c.button("Import Selection").isEnabled());
    c.button("First row gives the titles").click();
    c.button("Import Selection").click();
    EXPECT_FALSE(model.isOpen());
    const auto columns = table().allColumns();
    // The fixture's own column and the two imported ones.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1]->displayName(), "x");
    EXPECT_EQ(cells(*columns[1]), (Cells{"1", "3"}));
    EXPECT_EQ(cells(*columns[2]), (Cells{"2", "4"}));
}

namespace {

// The portion sheet over a file of the given lines, and the presses a user makes on its lines.
struct PortionSheetWindow : DataSheets {
    // The process id keeps test programs that run at the same time out of each other's folder.
    PortionSheetWindow() {
        dir = std::filesystem::temp_directory_path() / ("ambrel-portion-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~PortionSheetWindow() override { std::filesystem::remove_all(dir); }
    // Writes the file and opens the table's model on it. A table has one such model, so a second
    // call puts another file into the same object and a sheet already built over it stays valid.
    KRImportPortionSheet& open(const std::string& name, const std::string& text) {
        // Binary keeps the line ends as given. The stream is a temporary that closes at the end of
        // this statement, so the text is on disk before the model reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
        KRImportPortionSheet& model = KRImportPortionSheet::portionSheetOf(table());
        EXPECT_TRUE(model.open((dir / name).string()));
        return model;
    }
    // A press on the shown row k of the lines (k past the last row: below the lines).
    static void pressRow(KRDataSheet& sheet, KRImportPortionLinesView& lines, double k, unsigned flags = 0) {
        // Row 0 is at the top while y grows upwards, so the distance is taken off the top edge.
        // The half puts the press in the middle of the row: row 1 is hit one and a half row
        // heights down. The view's frame is used directly as window coordinates.
        const platform::GraphicsRect f = lines.frame();
        const platform::GraphicsPoint at{f.x + 120, f.y + f.height - (k + 0.5) * KRImportPortionLinesView::kRowHeight};
        sheet.window()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at, flags));
        sheet.window()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, at, flags));
    }
    static std::string countText(KRDataSheet& sheet) {
        // The count is recognised by its leading digit, so no other text field that comes earlier
        // in the tree may start with one. The cast is needed because isdigit is undefined for
        // negative char values. With no such field the result is empty and the comparison fails.
        for (auto* f : Controls{*sheet.window()->contentView()}.all<platform::TextField>())
            if (!f->stringValue().empty() && std::isdigit(static_cast<unsigned char>(f->stringValue()[0])))
                return f->stringValue();
        return {};
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(PortionSheetWindow, PressesAndKeysChooseTheLinesAndImportTakesThemInOneUndoStep) {
    KRImportPortionSheet& model = open("log.txt", "a log line\nx,y\n1,2\n3,4\n5,6\n");
    KRImportPortionSheetWindow sheet(model);
    sheet.show();
    KRImportPortionLinesView& lines = sheet.linesView();
    EXPECT_EQ(countText(sheet), "5 lines, none chosen: all are imported");
    using platform::ModifierFlags;
    // The expected choice is the one after the press, and the steps build on each other, so they
    // cannot be reordered freely.
    struct Step {
        double row;
        unsigned flags;
        std::vector<int64_t> chosen;
    };
    // A click, Shift for the run from it, Ctrl to drop and add one, a press below the lines for none.
    for (const Step& s : {Step{1, 0, {1}}, Step{3, ModifierFlags::kShift, {1, 2, 3}},
                          Step{2, ModifierFlags::kControl, {1, 3}}, Step{4, ModifierFlags::kCommand, {1, 3, 4}},
                          Step{8, 0, {}}, Step{4, 0, {4}}, Step{1, ModifierFlags::kShift, {1, 2, 3, 4}}}) {
        // Row 8 lies below the five lines and clears the choice. The click on 4 then sets a new
        // starting point, from which Shift on 1 runs upwards to give 1 to 4. Ctrl and Command both
        // toggle a single line.
        pressRow(sheet, lines, s.row, s.flags);
        EXPECT_EQ(model.lines()->selectedRows(), s.chosen) << "press on row " << s.row;
    }
    EXPECT_EQ(countText(sheet), "5 lines, 4 chosen");
    // The arrows move the choice from the last line pressed; Shift extends it.
    pressRow(sheet, lines, 2);
    sheet.window()->sendEvent(platform::Event::key(platform::KeyCode::kDownArrow));
    EXPECT_EQ(model.lines()->selectedRows(), (std::vector<int64_t>{3}));
    // The run is held at row 3, where the plain arrow left it, and its other end moves up two rows
    // to 1.
    sheet.window()->sendEvent(platform::Event::key(platform::KeyCode::kUpArrow, ModifierFlags::kShift));
    sheet.window()->sendEvent(platform::Event::key(platform::KeyCode::kUpArrow, ModifierFlags::kShift));
    EXPECT_EQ(model.lines()->selectedRows(), (std::vector<int64_t>{1, 2, 3}));
    // A drag from line 2 to line 5 chooses the run it swept.
    const platform::GraphicsRect f = lines.frame();
    // The middle of row k, as in pressRow, for events that need the press, the drag and the
    // release apart.
    const auto y = [&](double k) { return f.y + f.height - (k + 0.5) * KRImportPortionLinesView::kRowHeight; };
    sheet.window()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {f.x + 50, y(1)}));
    // One drag event that jumps from row 1 to row 4: the rows between get no event of their own
    // and must be chosen all the same.
    sheet.window()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDragged, {f.x + 50, y(4)}));
    sheet.window()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, {f.x + 50, y(4)}));
    EXPECT_EQ(model.lines()->selectedRows(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(countText(sheet), "5 lines, 4 chosen");

    // Return is Import: the chosen lines become the columns, one undo step.
    press(*sheet.window(), "\r");
    EXPECT_FALSE(model.isOpen());
    EXPECT_TRUE(sheet.isClosed());
    const auto columns = table().allColumns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1]->displayName(), "x");
    EXPECT_EQ(cells(*columns[1]), (Cells{"1", "3", "5"}));
    EXPECT_EQ(cells(*columns[2]), (Cells{"2", "4", "6"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Import");
    doc.undo.undo();
    EXPECT_EQ(table().allColumns().size(), 1u);
}

// Both buttons close the sheet without adding a column; they differ in whether the special import
// is open afterwards.
TEST_F(PortionSheetWindow, CancelLeavesTheTableAndImportSpecialTakesTheFileOn) {
    const struct {
        const char* button;
        bool special;
    } cases[] = {{"Cancel", false}, {"Import Special\u2026", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        KRImportPortionSheet& model = open("t.txt", "p,q\n1,2\n");
        KRImportPortionSheetWindow sheet(model);
        sheet.show();
        // A line is chosen first, so the unchanged table shows that a choice alone imports
        // nothing.
        pressRow(sheet, sheet.linesView(), 1);
        Controls{*sheet.window()->contentView()}.button(c.button).click();
        EXPECT_FALSE(model.isOpen());
        EXPECT_TRUE(sheet.isClosed());
        EXPECT_EQ(table().allColumns().size(), 1u);
        auto& special = DataDocumentTable_Import::importSpecialControllerOf(table());
        EXPECT_EQ(special.isSheetOpen(), c.special);
        if (c.special) {
            // The model holds the resolved path, which differs from dir when the temporary folder
            // is reached through a symbolic link.
            EXPECT_EQ(special.allFiles(), (Cells{std::filesystem::weakly_canonical(dir / "t.txt").string()}));
            // Ends the special import that the button opened, so it is not left open when the test
            // finishes.
            special.sheetEnded();
        }
    }
}

// A long file: the wheel, the keys and a drag past the bottom scroll it;
// with nothing chosen every line is imported.
TEST_F(PortionSheetWindow, ALongFileScrollsAndWithNoneChosenEveryLineIsImported) {
    // The title line and 999 numbers make 1000 lines, rows 0 to 999.
    std::string text = "n\n";
    for (int i = 1; i <= 999; ++i) text += std::to_string(i) + "\n";
    KRImportPortionSheet& model = open("long.txt", text);
    KRImportPortionSheetWindow sheet(model);
    sheet.show();
    KRImportPortionLinesView& lines = sheet.linesView();
    const int64_t fit = lines.rowsThatFit();
    // The checks below are written in terms of fit. These bounds make sure that a page holds more
    // than the few rows scrolled here and that the file is many pages long.
    ASSERT_GT(fit, 5);
    ASSERT_LT(fit, 100);
    // The count goes through the same formatter the sheet uses, since a number of four digits may
    // be grouped differently from one locale to another.
    EXPECT_EQ(countText(sheet), VQNumberFormatter::convertToLocalizedCount(1000) + " lines, none chosen: all are imported");
    const platform::GraphicsRect f = lines.frame();
    const platform::GraphicsPoint inside{f.x + 50, f.y + f.height / 2};
    // Down the wheel two turns, up one: two rows a turn.
    EXPECT_TRUE(lines.takeScrollWheel(platform::Event::scrollWheel(inside, 0, -40)));
    lines.takeScrollWheel(platform::Event::scrollWheel(inside, 0, -40));
    EXPECT_EQ(lines.firstShownRow(), 4);
    lines.takeScrollWheel(platform::Event::scrollWheel(inside, 0, 40));
    EXPECT_EQ(lines.firstShownRow(), 2);
    // At the top the wheel up is left to the views around.
    lines.keyDown(platform::Event::key(platform::KeyCode::kHome));
    // The false result tells the caller that the wheel was not used.
    EXPECT_FALSE(lines.takeScrollWheel(platform::Event::scrollWheel(inside, 0, 40)));
    lines.keyDown(platform::Event::key(platform::KeyCode::kEnd));
    // The last page is full: its last row is 999, so its first is 1000 - fit.
    EXPECT_EQ(lines.firstShownRow(), 1000 - fit);
    lines.keyDown(platform::Event::key(platform::KeyCode::kPageUp));
    EXPECT_EQ(lines.firstShownRow(), 1000 - 2 * fit);
    // A drag from the first row shown past the bottom: the choice runs on and the lines follow.
    lines.keyDown(platform::Event::key(platform::KeyCode::kHome));
    // Five points under the top edge, which is within row 0.
    sheet.window()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {f.x + 50, f.y + f.height - 5}));
    for (int i = 0; i < 3; ++i)
        sheet.window()->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDragged, {f.x + 50, f.y - 20}));
    // Each of the three drag events below the view scrolled one row, though the pointer stayed at
    // the same point.
    EXPECT_EQ(lines.firstShownRow(), 3);
    // The run goes from row 0 to the last row in sight. With 20 rows fitting, rows 3 to 22 are
    // shown, so 0 to 22 are chosen: 23 rows, the last being fit + 2.
    EXPECT_EQ(model.lines()->selectedRows().size(), size_t(fit + 3));
    EXPECT_EQ(model.lines()->selectedRows().back(), fit + 2);
    // Down Arrow past the lines in sight brings the new one into sight.
    pressRow(sheet, lines, double(fit - 1));
    // The press was on the last row in sight, fit + 2, as three rows are scrolled away. The next
    // row is just out of sight, so the lines move by one.
    sheet.window()->sendEvent(platform::Event::key(platform::KeyCode::kDownArrow));
    EXPECT_EQ(lines.firstShownRow(), 4);
    EXPECT_EQ(model.lines()->selectedRows(), (std::vector<int64_t>{fit + 3}));
    {
        // Another file opened into the sheet shows from its first line.
        KRImportPortionSheet& other = open("short.txt", "s\n1\n");
        ASSERT_EQ(&other, &model);
        // The window is told that its model has another file; the check after it shows that the
        // scroll position of the old file is not kept.
        sheet.follow();
        EXPECT_EQ(lines.firstShownRow(), 0);
        EXPECT_EQ(countText(sheet), "2 lines, none chosen: all are imported");
        open("long.txt", text);
        sheet.follow();
        // From the top again, so the shown row fit - 1 is also line fit - 1, and one Down Arrow
        // scrolls by a single row.
        pressRow(sheet, lines, double(fit - 1));
        lines.keyDown(platform::Event::key(platform::KeyCode::kDownArrow));
        EXPECT_EQ(lines.firstShownRow(), 1);
        EXPECT_EQ(model.lines()->selectedRows(), (std::vector<int64_t>{fit}));
    }
    // Ctrl-click drops the one line chosen: none chosen, every line is imported.
    pressRow(sheet, lines, double(fit - 1), platform::ModifierFlags::kControl);
    // With one row scrolled away, the shown row fit - 1 is line fit, the very one the arrow had
    // chosen, so Ctrl takes it out and leaves none.
    EXPECT_TRUE(model.lines()->selectedRows().empty());
    Controls{*sheet.window()->contentView()}.button("Import").click();
    const auto columns = table().allColumns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1]->displayName(), "n");
    // The first line became the name, which leaves 999 values; the last one shows that the import
    // went on past the lines in sight.
    EXPECT_EQ(cells(*columns[1]).size(), 999u);
    EXPECT_EQ(cells(*columns[1]).back(), "999");
}
