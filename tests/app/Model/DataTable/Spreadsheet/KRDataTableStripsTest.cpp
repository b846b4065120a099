#include <gtest/gtest.h>

#include <array>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Dragging.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;
using Index = std::vector<int64_t>;

namespace {
struct Strips : SheetFixture {
    Strips() { platform::DragSession::resetForTesting(); }
    // A point of the title strip (y up from its bottom) in window coordinates.
    platform::GraphicsPoint inWindow(double x, double y = 8) { return views.header->convertPointToView({x, y}, nullptr); }
    platform::Event press(double x, unsigned flags = 0, int clicks = 1) {
        auto e = platform::Event::mouse(platform::EventType::LeftMouseDown, inWindow(x), flags);
        e.clickCount = clicks;
        return e;
    }
    void post(platform::EventType type, double x) { platform::EventTracking::post(platform::Event::mouse(type, inWindow(x))); }
};
}  // namespace

TEST_F(Strips, TitleClicksSelectAndAHeldOrMovedPressDragsTheColumn) {
    columns(4, 3);
    views.header->mouseDown(press(100));  // let go at once: a click on column 1
    EXPECT_EQ(cols(), (Index{1}));
    views.header->mouseDown(press(230, kShift));
    EXPECT_EQ(cols(), (Index{1, 2, 3}));
    post(platform::EventType::LeftMouseDragged, 30);
    views.header->mouseDown(press(20));  // moved: a drag of the selection with column 0
    EXPECT_EQ(platform::DragSession::dragCount(), 1);
    EXPECT_EQ(cols(), (Index{0}));
    for (int i = 0; i < 102; ++i) platform::EventTracking::postTimeOut();
    views.header->mouseDown(press(160));  // held more than 2 s: a drag too
    EXPECT_EQ(platform::DragSession::dragCount(), 2);
    EXPECT_EQ(cols(), (Index{2}));
}

TEST_F(Strips, DraggingATitleEdgeResizesWithinItsLimits) {
    columns(3, 3);
    controller.setFontScale(2);
    // Column 0 spans 0 to 142 on screen; a press 3 points right of its edge grips it.
    post(platform::EventType::LeftMouseDragged, 145 + 58);
    post(platform::EventType::LeftMouseUp, 145 + 58);
    views.header->mouseDown(press(145));
    EXPECT_DOUBLE_EQ(controller.right(0), 100);
    EXPECT_DOUBLE_EQ(controller.left(1), 100);
    EXPECT_DOUBLE_EQ(controller.right(2), 242);
    EXPECT_DOUBLE_EQ(table().columnNumber(1)->width(), 100);  // the on-screen width over the zoom
    // Never narrower than 20 on screen.
    post(platform::EventType::LeftMouseDragged, 0);
    post(platform::EventType::LeftMouseUp, 0);
    views.header->mouseDown(press(199));
    EXPECT_DOUBLE_EQ(controller.right(0), 10);
    EXPECT_TRUE(cols().empty());  // a resize selects nothing
}

TEST_F(Strips, ADoubleClickOnTheTitleTextRenamesAsOneUndoStep) {
    columns(3, 3);
    views.header->mouseDown(press(75, 0, 2));  // on the title text of column 1
    ASSERT_TRUE(views.header->currentlyEditing());
    EXPECT_EQ(views.header->editingField()->stringValue(), "b");
    views.header->editingField()->typeText("beta");
    views.header->editingField()->performEditingCommand("insertTab:");  // on to column 2
    EXPECT_EQ(table().columnNumber(2)->name(), "beta");
    EXPECT_EQ(views.header->editingColumn(), 2);
    views.header->editingField()->performEditingCommand("insertTab:");  // the last: commit and stop
    EXPECT_FALSE(views.header->currentlyEditing());
    EXPECT_EQ(table().columnNumber(3)->name(), "c");  // the same name: no step
    doc.undo.undo();
    EXPECT_EQ(table().columnNumber(2)->name(), "b");

    // Right of the text: the column's settings, in the opened settings panel.
    views.header->mouseDown(press(71 + 60, 0, 2));
    EXPECT_FALSE(views.header->currentlyEditing());
    EXPECT_EQ(table().columnSelectedInList(), table().columnNumber(2));
    EXPECT_EQ(doc.drawerOpenings, 1);

    // A locked column keeps its name.
    table().columnNumber(1)->setLockColumn(true);
    views.header->setUpEditForColumn(0);
    views.header->editingField()->typeText("z");
    views.header->clearUpEditing();
    EXPECT_EQ(table().columnNumber(1)->name(), "a");
}

TEST_F(Strips, RowNumbersShowTheDataRowsOfAFilteredTable) {
    columns(1, 20);
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{2, 6, 11}; });
    platform::RunLoop::main().drain();
    relayout();
    // The numbers drawn: rows 0 to 2 only, in the bold font.
    auto context = platform::GraphicsContext::createBitmap(60, 80, 60, 80);
    context->translateCTM(0, 80);
    context->scaleCTM(1, -1);
    views.rows->drawRect(*context, {0, 0, 60, 80});
    auto image = context->bitmapImage();
    auto darkInRow = [&](int row) {
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = 0; x < 40; ++x) {
                std::array<uint8_t, 4> p{};
                image->rgbaAt(x, y, p.data());
                if (p[3] > 0 && p[0] < 100) return true;
            }
        return false;
    };
    EXPECT_TRUE(darkInRow(0));
    EXPECT_TRUE(darkInRow(2));
    EXPECT_FALSE(darkInRow(3));  // the filter's map ends there
}

TEST_F(Strips, TheCornerSelectsOrDragsTheRowNumbersAndTheResizerSetsTheirWidth) {
    columns(3, 3);
    const platform::GraphicsPoint corner = views.corner->convertPointToView({10, 10}, nullptr);
    auto pressCorner = [&] { return platform::Event::mouse(platform::EventType::LeftMouseDown, corner); };
    views.corner->mouseDown(pressCorner());  // a click
    EXPECT_TRUE(controller.rowColumnSelected());
    // A double click opens the settings of the row-number column.
    auto doubleClick = pressCorner();
    doubleClick.clickCount = 2;
    views.corner->mouseDown(doubleClick);
    EXPECT_EQ(doc.drawerOpenings, 1);
    controller.deselectAll();
    // Mainly vertical: nothing at all.
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {corner.x + 1, corner.y + 6}));
    views.corner->mouseDown(pressCorner());
    EXPECT_FALSE(controller.rowColumnSelected());
    // Sideways: a drag of the row-number column, which selects it.
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {corner.x + 6, corner.y}));
    views.corner->mouseDown(pressCorner());
    EXPECT_TRUE(controller.rowColumnSelected());

    // The resizer: d points of drag are d points of row-number column, within its limits.
    const double before = controller.widthOfRowColumn();
    const platform::GraphicsPoint grip = views.resizer->convertPointToView({1, 10}, nullptr);
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {grip.x + 25, grip.y}));
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, {grip.x + 25, grip.y}));
    views.resizer->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, grip));
    EXPECT_DOUBLE_EQ(controller.widthOfRowColumn(), before + 25);
    EXPECT_DOUBLE_EQ(views.rowScroll->width(), before + 25);
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {grip.x + 900, grip.y}));
    views.resizer->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, grip));
    EXPECT_DOUBLE_EQ(controller.widthOfRowColumn(), 200);
}

TEST_F(Strips, TheBridgeTakesColumnDropsFromThisGridOnly) {
    columns(3, 2);
    controller.addColumnToSelection(0, false, false);
    auto board = platform::Pasteboard::dragPasteboard();
    board->declareTypes({KRDataTable::kTableColumnsType});
    board->setStringForType("test", KRDataTable::kTableColumnsType);
    platform::DraggingInfo drag;
    drag.pasteboard = board;
    drag.source = views.header.get();
    drag.locationInWindow = views.bridge->convertPointToView({213, 2}, nullptr);
    EXPECT_EQ(views.bridge->draggingEntered(drag), platform::DragOperation::kGeneric);
    EXPECT_DOUBLE_EQ(controller.columnLine(), 213);
    EXPECT_TRUE(views.bridge->performDragOperation(drag));
    EXPECT_EQ(table().columnNumber(3)->name(), "a");
    platform::View stranger;
    drag.source = &stranger;
    EXPECT_EQ(views.bridge->draggingEntered(drag), platform::DragOperation::kNone);
    EXPECT_EQ(views.header->draggingEntered(drag), platform::DragOperation::kNone);

    // Over the title strip: column 0 (now "b") dropped after the last column.
    drag.source = views.header.get();
    controller.addColumnToSelection(0, false, false);
    drag.locationInWindow = views.header->convertPointToView({212, 5}, nullptr);
    EXPECT_EQ(views.header->draggingUpdated(drag), platform::DragOperation::kGeneric);
    EXPECT_TRUE(views.header->performDragOperation(drag));
    EXPECT_EQ(table().columnNumber(3)->name(), "b");
}

TEST_F(Strips, ALongTitleStaysInsideItsOwnColumn) {
    // Real files bring titles such as "Communications and Journalism" into
    // columns a word wide: drawn whole, they ran over the next titles.
    columns(3, 3);
    table().columnNumber(1)->setName("Communications and Journalism");
    const int w = 240, h = int(controller.rowHeight()) + 5;
    auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
    views.header->drawRect(*context, {0, 0, double(w), double(h)});
    auto image = context->bitmapImage();
    auto dark = [&](double x0, double x1) {
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = int(x0); x < int(x1); ++x) {
                std::array<uint8_t, 4> p{};
                image->rgbaAt(x, y, p.data());
                count += p[3] > 128 && p[0] < 100;
            }
        return count;
    };
    // The long title is drawn, cut, in its own column; the next column
    // shows its "b" near its left edge and nothing past it.
    EXPECT_GT(dark(controller.left(0) + 2, controller.right(0) - 2), 20);
    EXPECT_GT(dark(controller.left(1) + 2, controller.left(1) + 12), 5);
    EXPECT_EQ(dark(controller.left(1) + 16, controller.right(1) - 2), 0);
}
