// The data-object editor's window: its cells on the cell-based data table
// in its scroll view (row numbers and titles kept in sight while it scrolls
// either way), a double click or typing opens a field over a cell, Return
// hands the typed text to the editor as one undo step and the keys move
// the cell cursor; the name field's Return renames the object as one undo
// step; Escape closes.
#include <gtest/gtest.h>

#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/TableViews/KRDataTableRowWindow.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "app/Windows/DataObject/KRDataObjectCellsController.h"
#include "app/Windows/DataObject/KRDataObjectEditableList.h"
#include "app/Windows/DataObject/KRDataObjectTableList.h"
#include "app/Windows/DataObject/KRDataObjectWindow.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "tests/support/TestSupport.h"

namespace {

using List = KRDataObjectDocument::List;
using platform::PropertyList;
using Numbers = std::vector<double>;
using Strings = std::vector<std::string>;
using Key = platform::KeyCode;

std::shared_ptr<DSElementTable> twoColumns() {
    return DSElementTable::createWithColumns({Numbers{1, 2}, Strings{"a", "b"}}, {"x", "t"});
}

// Eight number columns of 60 rows: wider and longer than the window shows.
std::shared_ptr<DSElementTable> wideTable() {
    std::vector<DSElement::Column> columns;
    std::vector<std::string> names;
    for (int c = 0; c < 8; ++c) {
        Numbers values;
        for (int r = 0; r < 60; ++r) values.push_back(100 * c + r);
        columns.emplace_back(values);
        names.push_back("c" + std::to_string(c));
    }
    return DSElementTable::createWithColumns(std::move(columns), names);
}

struct DataObjectWindow : ::testing::Test {
    DataObjectWindow() : DataObjectWindow(twoColumns()) {}
    explicit DataObjectWindow(std::shared_ptr<DSElementTable> table) {
        {
            // The object written goes before the registry is emptied and the folder read.
            auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(table, nullptr), "");
            object->setName("Two");
            folder = (ambrel_test::freshDir("dataobject-window") / "Two.dobject").string();
            EXPECT_TRUE(object->saveWithName(folder, false));
        }
        DSServer::sharedServer().resetForTesting();
        // As the program's start-up sets it.
        KRDataObjectDocument::setCellTableMaker([](std::vector<std::string> columns) {
            KRDataTableView::Scrolled made = KRDataTableView::makeScrolled(std::move(columns));
            return KRDataObjectDocument::CellTable{made.table, made.scroll};
        });
        EXPECT_TRUE(document.readFromURL(folder));
        document.windowControllerDidLoadNib();
        window = std::make_unique<KRDataObjectWindow>(document, [this] { ++closed; });
    }
    ~DataObjectWindow() override {
        window.reset();
        KRDataObjectDocument::setCellTableMaker(nullptr);
        DSServer::sharedServer().resetForTesting();
    }
    KRDataTableView& table() const { return *window->cells().table(); }
    platform::ScrollView& scroll() const { return *window->cells().scrollView(); }
    // A press at a point of the table, in the window's coordinates.
    void pressAt(platform::GraphicsPoint at, int clicks, unsigned modifiers = 0) {
        platform::Event event = platform::Event::mouse(platform::EventType::LeftMouseDown,
                                                       table().convertPointToView(at, nullptr), modifiers);
        event.clickCount = clicks;
        window->window()->sendEvent(event);
    }
    // A press on a cell where it is drawn.
    void press(int column, int64_t row, int clicks, unsigned modifiers = 0) {
        const platform::GraphicsRect r = table().frameOfCellAtColumnRow(column, row);
        pressAt({r.x + r.width / 2, r.y + r.height / 2}, clicks, modifiers);
    }
    void key(uint16_t code, unsigned modifiers = 0, std::string characters = {}) {
        window->window()->sendEvent(platform::Event::key(code, modifiers, std::move(characters)));
    }
    platform::TextField* field() const { return window->cells().field().get(); }
    platform::Button* button(const std::string& title) const {
        for (const auto& view : window->window()->contentView()->subviews())
            if (auto* b = dynamic_cast<platform::Button*>(view.get()); b && b->title() == title) return b;
        return nullptr;
    }
    // A double click on a cell of one of the editor's lists, its field given the text.
    bool typeInto(KRDataObjectEditableList& list, size_t column, int64_t row, const std::string& text) {
        const platform::GraphicsRect r = list.cellRect(column, row);
        platform::Event event = platform::Event::mouse(
            platform::EventType::LeftMouseDown, list.convertPointToView({r.x + r.width / 2, r.y + r.height / 2}, nullptr));
        event.clickCount = 2;
        window->window()->sendEvent(event);
        if (!list.editor().field()) return false;
        list.editor().field()->enter(text);
        return true;
    }
    std::string cell(const std::string& column, int64_t row) const {
        return document.objectValue(List::Cells, column, row).value_or("?");
    }
    std::optional<std::pair<int64_t, int64_t>> cursor() const {
        const auto at = window->cells().cursor();
        return at ? std::optional(std::make_pair(at->column, at->row)) : std::nullopt;
    }

    std::string folder;
    KRDataObjectDocument document;
    std::unique_ptr<KRDataObjectWindow> window;
    int closed = 0;
};

TEST_F(DataObjectWindow, TheCellTableShowsTheEditorsColumnsTitlesAndRowLabels) {
    KRDataTableView& cells = table();
    EXPECT_EQ(cells.superview(), scroll().contentView().get());
    EXPECT_TRUE(dynamic_cast<KRScrollForTableView*>(&scroll()));
    EXPECT_EQ(scroll().superview(), window->window()->contentView().get());
    EXPECT_EQ(cells.columnIdentifiers(), (Strings{"", "x", "t"}));
    EXPECT_EQ(cells.columnTitle(0), "#");
    EXPECT_EQ(cells.columnTitle(1), "x");
    EXPECT_EQ(cells.columnTitle(2), "t");
    EXPECT_FALSE(cells.isColumnEditable(0));
    EXPECT_TRUE(cells.isColumnEditable(2));
    EXPECT_EQ(cells.numberOfRows(), 3) << "two rows and the one to type into";
    // The row labels are the first column; the cells follow, the empty row last.
    EXPECT_EQ(cells.preparedCell(0, 1).text, "2");
    EXPECT_EQ(cells.preparedCell(1, 1).text, "2");
    EXPECT_EQ(cells.preparedCell(2, 0).text, "a");
    EXPECT_EQ(cells.preparedCell(2, 2).text, "");
    // The rows under the titles; the frame fits them.
    EXPECT_EQ(cells.frameOfCellAtColumnRow(2, 1),
              (platform::GraphicsRect{KRDataObjectCellsController::kNumberWidth + KRDataObjectCellsController::kColumnWidth,
                                      2 * KRDataObjectCellsController::kRowHeight,
                                      KRDataObjectCellsController::kColumnWidth, KRDataObjectCellsController::kRowHeight}));
    EXPECT_EQ(cells.height(), 4 * KRDataObjectCellsController::kRowHeight);
    EXPECT_EQ(cells.rowAtPoint({60, 5}), -1) << "the titles are no row";
    // Another table of the object shows its own columns.
    ASSERT_TRUE(button("Add Table"));
    button("Add Table")->sendAction();
    EXPECT_EQ(cells.numberOfRows(), 1);
    EXPECT_EQ(cells.preparedCell(2, 0).text, "");
}

TEST_F(DataObjectWindow, ADoubleClickedCellTakesTheTypedTextAsOneUndoStep) {
    press(2, 0, 1);
    EXPECT_FALSE(field()) << "a single click opens no field";
    // The row numbers take no edit.
    press(0, 0, 2);
    EXPECT_FALSE(field());
    press(2, 0, 2);
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->superview(), &table());
    EXPECT_EQ(field()->frame(), table().frameOfCellAtColumnRow(2, 0));
    EXPECT_EQ(field()->stringValue(), "a");
    EXPECT_TRUE(field()->isEditing());
    EXPECT_TRUE(field()->isTextSelected());
    EXPECT_TRUE(window->cells().selectedRows().empty()) << "a cell being typed into is no row chosen";
    field()->enter("Bergen");
    EXPECT_FALSE(field()) << "the field stays after Return";
    EXPECT_EQ(cell("t", 0), "Bergen");
    EXPECT_EQ(table().preparedCell(2, 0).text, "Bergen");
    EXPECT_EQ(cell("t", 1), "b");
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager().undo();
    EXPECT_EQ(cell("t", 0), "a");
    EXPECT_FALSE(document.undoManager().canUndo());

    // A number cell takes an expression; text that is none leaves it.
    press(1, 1, 2);
    ASSERT_TRUE(field());
    field()->enter("2*3");
    EXPECT_EQ(cell("x", 1), "6");
    press(1, 1, 2);
    ASSERT_TRUE(field());
    field()->enter("six");
    EXPECT_EQ(cell("x", 1), "6");
    // The empty row below the table takes a new value, and a new empty row follows.
    press(2, 2, 2);
    ASSERT_TRUE(field());
    field()->enter("c");
    EXPECT_EQ(cell("t", 2), "c");
    EXPECT_EQ(document.numberOfRows(List::Cells), 4);
    EXPECT_EQ(table().numberOfRows(), 4);
}

// The keys as in the document's table: the arrows move the cell cursor (Up
// and Down choose its row), Return edits its cell, typing replaces the
// cell's text; in the field Return stores and moves down, Tab moves right,
// Escape drops the typing.
TEST_F(DataObjectWindow, TheKeysMoveTheCursorAndTypingEditsItsCell) {
    press(1, 0, 1);
    EXPECT_EQ(cursor(), std::make_pair(int64_t(1), int64_t(0)));
    EXPECT_EQ(table().framedCell(), std::make_pair(1, int64_t(0)));
    const struct {
        uint16_t key;
        unsigned modifiers;
        std::pair<int64_t, int64_t> to;
    } moves[] = {
        {Key::kRightArrow, 0, {2, 0}}, {Key::kRightArrow, 0, {2, 0}},  // not past the last column
        {Key::kDownArrow, 0, {2, 1}},  {Key::kLeftArrow, 0, {1, 1}},
        {Key::kLeftArrow, 0, {1, 1}},  // not onto the row numbers
        {Key::kEnd, platform::ModifierFlags::kControl, {2, 2}}, {Key::kHome, 0, {1, 2}},
        {Key::kUpArrow, 0, {1, 1}},
    };
    for (const auto& move : moves) {
        key(move.key, move.modifiers);
        EXPECT_EQ(cursor(), move.to) << move.key;
    }
    EXPECT_EQ(window->cells().selectedRows(), (std::vector<int64_t>{1})) << "Up and Down choose the cursor's row";
    EXPECT_FALSE(field());

    // Typing opens the field with the typed text; Return stores it and moves down.
    key(0, 0, "z");
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->stringValue(), "z");
    EXPECT_FALSE(field()->isTextSelected());
    field()->typeText("z9");
    field()->performEditingCommand("insertNewline:");
    EXPECT_FALSE(field());
    EXPECT_EQ(cell("x", 1), "2") << "a text that is no number leaves the number";
    EXPECT_EQ(cursor(), std::make_pair(int64_t(1), int64_t(2)));

    // Return edits the cursor's cell, its text selected; Tab stores and moves right.
    key(Key::kUpArrow);
    key(Key::kReturn, 0, "\r");
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->stringValue(), "2");
    EXPECT_TRUE(field()->isTextSelected());
    field()->typeText("7");
    field()->performEditingCommand("insertTab:");
    EXPECT_EQ(cell("x", 1), "7");
    EXPECT_EQ(cursor(), std::make_pair(int64_t(2), int64_t(1)));
    // Escape drops what was typed.
    key(0, 0, "q");
    ASSERT_TRUE(field());
    field()->performEditingCommand("cancelOperation:");
    EXPECT_FALSE(field());
    EXPECT_EQ(cell("t", 1), "b");
    document.undoManager().undo();
    EXPECT_EQ(cell("x", 1), "2");
    EXPECT_FALSE(document.undoManager().canUndo()) << "Escape and a text that is no number made no undo step";
}

struct WideDataObjectWindow : DataObjectWindow {
    WideDataObjectWindow() : DataObjectWindow(wideTable()) {}
    // The scroll view drawn at one pixel per point.
    std::shared_ptr<platform::BitmapImage> drawn() const {
        const int w = int(scroll().width()), h = int(scroll().height());
        auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
        scroll().drawHierarchy(*context, {0, 0, double(w), double(h)});
        return context->bitmapImage();
    }
    // Pixels in a box (from the scroll view's top left) darker than the titles' band.
    static int inkIn(const platform::BitmapImage& image, int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t p[4];
                image.rgbaAt(x, y, p);
                ink += p[3] > 0 && p[0] + p[1] + p[2] < 300;
            }
        return ink;
    }
    static bool bandAt(const platform::BitmapImage& image, int x, int y) {
        const platform::GraphicsColor band = platform::Appearance::color(platform::InterfaceColor::HeaderBackground);
        uint8_t p[4];
        image.rgbaAt(x, y, p);
        return std::abs(p[0] - band.red * 255) < 3 && std::abs(p[1] - band.green * 255) < 3 &&
               std::abs(p[2] - band.blue * 255) < 3;
    }
};

TEST_F(WideDataObjectWindow, ScrolledEitherWayTheRowLabelsAndTitlesStayInSight) {
    KRDataTableView& cells = table();
    const double rowHeight = KRDataObjectCellsController::kRowHeight;
    ASSERT_GT(cells.width(), scroll().width()) << "the columns do not fit";
    ASSERT_GT(cells.height(), scroll().height()) << "the rows do not fit";
    // Before the scroll the cells beside the row numbers show the first column's values.
    const auto unscrolled = drawn();
    EXPECT_FALSE(bandAt(*unscrolled, 60, int(2 * rowHeight) + 2));

    // The wheel sideways and down, as the user turns it over the cells.
    const platform::GraphicsPoint over = scroll().convertPointToView({100, 100}, nullptr);
    scroll().scrollByWheel(platform::Event::scrollWheel(over, -400, 0));
    scroll().scrollByWheel(platform::Event::scrollWheel(over, 0, -5 * rowHeight));
    const platform::GraphicsRect shown = cells.shownRect();
    ASSERT_EQ(shown.x, 400);
    ASSERT_EQ(shown.y, 5 * rowHeight);
    // The scroller's drag, which always floats the row labels of a plain table, floats none here.
    auto& scroller = dynamic_cast<KRScrollForTableView&>(scroll());
    scroller.scrollerPressed();
    EXPECT_EQ(cells.rowWindow(), nullptr);
    EXPECT_EQ(KRDataTableRowWindow::openWindowCount(), 0u) << "the labels in sight need no floating window";
    scroller.scrollerReleased();
    EXPECT_EQ(cells.keptColumnRect(), (platform::GraphicsRect{400, shown.y + rowHeight, 44, shown.height - rowHeight}));
    // What lies under the labels and the titles is theirs.
    EXPECT_EQ(cells.columnAtPoint({410, shown.y + 3 * rowHeight}), 0);
    EXPECT_EQ(cells.columnAtPoint({450, shown.y + 3 * rowHeight}), 4);
    EXPECT_EQ(cells.rowAtPoint({450, shown.y + 5}), -1);
    EXPECT_EQ(cells.rowAtPoint({450, shown.y + rowHeight + 5}), 5);

    // Drawn: the labels' band at the left edge with a label in each row in
    // sight, the titles' band along the top with their names.
    const auto image = drawn();
    for (int row = 1; row < 6; ++row) {
        const int top = int(row * rowHeight);
        EXPECT_TRUE(bandAt(*image, 40, top + 2)) << "row " << row;
        EXPECT_GT(inkIn(*image, 0, top, 43, top + int(rowHeight)), 5) << "no label in row " << row;
    }
    EXPECT_TRUE(bandAt(*image, 200, 2));
    EXPECT_GT(inkIn(*image, 44, 0, int(scroll().width()), int(rowHeight) - 1), 20) << "no titles";
    // The labels are those of the rows in sight: the first row in sight is the sixth.
    EXPECT_EQ(cells.preparedCell(0, cells.rowAtPoint({450, shown.y + rowHeight + 5})).text, "6");

    // A double click on a label opens no field (the cell under it is another's);
    // one beside it edits the cell in sight there.
    pressAt({410, shown.y + 3 * rowHeight}, 2);
    EXPECT_FALSE(field());
    EXPECT_EQ(window->cells().selectedRows(), (std::vector<int64_t>{7})) << "a click on a label chooses its row";
    pressAt({450, shown.y + 3 * rowHeight}, 2);
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->stringValue(), "307");
    field()->enter("5");
    EXPECT_EQ(cell("c3", 7), "5");
}

TEST_F(WideDataObjectWindow, TheCursorMovedOutOfSightScrollsTheTableBesideTheLabels) {
    press(1, 0, 1);
    for (int i = 0; i < 7; ++i) key(Key::kRightArrow);
    ASSERT_EQ(cursor(), std::make_pair(int64_t(8), int64_t(0)));
    KRDataTableView& cells = table();
    const platform::GraphicsRect cell = cells.frameOfCellAtColumnRow(8, 0);
    const platform::GraphicsRect shown = cells.shownRect();
    EXPECT_LE(platform::maxX(cell), platform::maxX(shown));
    EXPECT_GE(cell.x, platform::maxX(cells.keptColumnRect())) << "the cursor's cell is under the labels";
    // Page Down moves by the rows in sight and keeps the cell below the titles.
    key(Key::kPageDown);
    key(Key::kPageDown);
    const platform::GraphicsRect down = cells.frameOfCellAtColumnRow(8, cursor()->second);
    EXPECT_GT(cursor()->second, 10);
    EXPECT_GE(down.y, cells.shownRect().y + cells.titleHeight());
    EXPECT_LE(platform::maxY(down), platform::maxY(cells.shownRect()));
}

TEST_F(DataObjectWindow, TheNameFieldRenamesAsOneUndoStepAndEscapeCloses) {
    EXPECT_EQ(window->nameField().stringValue(), "Two");
    EXPECT_EQ(window->window()->title(), "Two.dobject");
    window->nameField().enter("Cities");
    EXPECT_EQ(document.object()->name(), "Cities");
    // The same name again is no edit.
    window->nameField().enter("Cities");
    document.undoManager().undo();
    EXPECT_EQ(document.object()->name(), "Two");
    EXPECT_FALSE(document.undoManager().canUndo());
    window->refresh();
    EXPECT_EQ(window->nameField().stringValue(), "Two");

    window->window()->contentView()->keyDown(platform::Event::key(53, 0, "\x1b"));
    EXPECT_EQ(closed, 1);
}

}  // namespace

namespace {

TEST_F(DataObjectWindow, AddTableShowsTheNewTableAndAClickOnTheListShowsAnother) {
    platform::Button* add = nullptr;
    for (const auto& view : window->window()->contentView()->subviews())
        if (auto* button = dynamic_cast<platform::Button*>(view.get()); button && button->title() == "Add Table")
            add = button;
    ASSERT_TRUE(add);
    add->sendAction();
    EXPECT_EQ(document.numberOfRows(List::Tables), 2);
    EXPECT_EQ(document.whichSequenceIsSelected(), 1);
    EXPECT_EQ(cell("t", 0), "") << "the new table is not the one shown";
    // A press on the first table's row shows it again; one below the rows does nothing.
    KRDataObjectTableList& tables = window->tables();
    const auto pressRow = [&](int64_t row) {
        const platform::GraphicsPoint inList{20, tables.height() - KRSheetPreview::kRowHeight * (double(row) + 1.5)};
        window->window()->sendEvent(
            platform::Event::mouse(platform::EventType::LeftMouseDown, tables.convertPointToView(inList, nullptr)));
    };
    pressRow(0);
    EXPECT_EQ(document.whichSequenceIsSelected(), 0);
    EXPECT_EQ(cell("t", 0), "a");
    pressRow(4);
    EXPECT_EQ(document.whichSequenceIsSelected(), 0);
    document.undoManager().undo();
    EXPECT_EQ(document.numberOfRows(List::Tables), 1);
}

}  // namespace

namespace {

// Rows chosen by clicks (Ctrl adds one, Shift a range) go with Delete or
// Backspace as one undo step; without a selection nothing goes.
TEST_F(DataObjectWindow, SelectedRowsGoWithDeleteAsOneUndoStep) {
    KRDataObjectCellsController& cells = window->cells();
    EXPECT_FALSE(window->deleteSelectedRows());
    EXPECT_FALSE(window->message().empty());
    // Three rows: a, b, c.
    press(2, 2, 2);
    ASSERT_TRUE(field());
    field()->enter("c");
    press(1, 0, 1);
    press(1, 2, 1, platform::ModifierFlags::kCommand);
    EXPECT_EQ(cells.selectedRows(), (std::vector<int64_t>{0, 2}));
    key(Key::kDelete, 0, "\x7f");
    EXPECT_EQ(cell("t", 0), "b");
    EXPECT_EQ(cell("x", 0), "2");
    EXPECT_EQ(document.numberOfRows(List::Cells), 2);
    EXPECT_TRUE(cells.selectedRows().empty());
    // The cursor, left below the rows that remain, is on the last; back on its own row after the undo.
    EXPECT_EQ(cursor(), std::make_pair(int64_t(1), int64_t(1)));
    document.undoManager().undo();
    window->refresh();
    EXPECT_EQ(cursor(), std::make_pair(int64_t(1), int64_t(2)));
    EXPECT_EQ(table().framedCell(), std::make_pair(1, int64_t(2)));
    EXPECT_EQ(cell("t", 0), "a");
    EXPECT_EQ(cell("t", 2), "c");
    EXPECT_EQ(cell("x", 1), "2");
    // Shift and a click select the range from the row clicked before.
    press(1, 0, 1);
    press(1, 1, 1, platform::ModifierFlags::kShift);
    EXPECT_TRUE(window->deleteSelectedRows());
    EXPECT_EQ(cell("t", 0), "c");
    EXPECT_EQ(cell("x", 0), "");
}

// The parameters and the tables' descriptions take typing; a type that is
// no whole number and an empty name are refused with a message.
TEST_F(DataObjectWindow, ParametersAndTableDescriptionsAreEdited) {
    platform::Button* add = button("Add Parameter");
    ASSERT_TRUE(add);
    add->sendAction();
    ASSERT_EQ(document.numberOfRows(List::Parameters), 1);
    KRDataObjectEditableList& parameters = window->parameters();
    ASSERT_TRUE(typeInto(parameters, 0, 0, "scale"));
    ASSERT_TRUE(typeInto(parameters, 2, 0, "2*21"));
    PropertyList p = document.object()->parameterNumber(0);
    EXPECT_EQ(p.get("Name")->asString(), "scale");
    ASSERT_TRUE(p.get("Value"));
    EXPECT_DOUBLE_EQ(p.get("Value")->asReal(), 42);
    for (const std::string bad : {"one", "1.5", ""}) {
        ASSERT_TRUE(typeInto(parameters, 1, 0, bad));
        EXPECT_NE(window->message().find("whole number"), std::string::npos) << bad;
        EXPECT_EQ(document.object()->parameterNumber(0), p) << bad;
    }
    ASSERT_TRUE(typeInto(parameters, 0, 0, ""));
    EXPECT_EQ(document.object()->parameterNumber(0).get("Name")->asString(), "scale");
    // Another type has no value.
    ASSERT_TRUE(typeInto(parameters, 1, 0, "3"));
    EXPECT_TRUE(window->message().empty());
    EXPECT_FALSE(document.object()->parameterNumber(0).get("Value"));
    document.undoManager().undo();
    EXPECT_EQ(document.object()->parameterNumber(0), p);

    // The description column of the table list; the other columns take no typing.
    KRDataObjectTableList& tables = window->tables();
    EXPECT_FALSE(typeInto(tables, 1, 0, "9"));
    ASSERT_TRUE(typeInto(tables, 2, 0, "The cities"));
    EXPECT_EQ(document.object()->latestVersion()->descriptionForElementAtIndex(0).value_or(""), "The cities");
    document.undoManager().undo();
    EXPECT_EQ(document.object()->latestVersion()->descriptionForElementAtIndex(0).value_or(""), "");
}

}  // namespace
