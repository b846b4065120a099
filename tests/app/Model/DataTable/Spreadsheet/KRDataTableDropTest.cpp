/*
 * Plays drags over the spreadsheet grid and checks what a drop does to the table, the selection
 * and the undo stack. A drag point becomes a line at the nearest row or column boundary; the
 * controller holds it from the update until the drop, which takes its target from it. Some tests
 * call the cell view's dragging methods by hand, others script a path in DragSession and let the
 * controller start the drag. The session is global, so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Presenter.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;
using Cells = std::vector<std::string>;

namespace {
// A drag driven by hand needs its steps in order: select rows or a column, build the drag with
// info(), set the line with over(), then perform the drop.
struct Drop : SheetFixture {
    // The drag count and any script left by an earlier test would otherwise reach this one.
    Drop() { platform::DragSession::resetForTesting(); }
    platform::DraggingInfo info(const char* type, unsigned flags = 0) {
        auto board = platform::Pasteboard::dragPasteboard();
        board->declareTypes({type});
        // The content is a mere marker: what a drop moves is the controller's selection, and the
        // type alone tells rows from columns.
        board->setStringForType("test", type);
        platform::DraggingInfo i;
        // With the cell view as source the drag counts as the grid's own; a drag from another view
        // of the program is refused.
        i.source = views.content.get();
        i.pasteboard = board;
        i.modifierFlags = flags;
        return i;
    }
    // The drag passes over a point of the cell view.
    void over(platform::DraggingInfo& i, double x, double y) {
        // The point is given in the cell view's coordinates, but a drag carries window
        // coordinates, which a null target view stands for. It stays in the info, so the drop that
        // follows happens at the same place.
        i.locationInWindow = views.content->convertPointToView({x, y}, nullptr);
        views.content->draggingUpdated(i);
    }
};
}  // namespace

TEST_F(Drop, RowsMoveToTheNearestRowBoundaryOrAreCopiedWithOption) {
    auto a = numbers("a", {"0", "1", "2", "3", "4"});
    // Work waiting on the main run loop is run first, so that the layout sees the finished table.
    platform::RunLoop::main().drain();
    relayout();
    controller.addRowToSelection(0, false, false);
    auto rows = info(KRDataTable::kTableRowsType);
    over(rows, 10, 16 * 3 - 5);  // nearer the top of row 3
    // Rows are 16 high, so y = 43 lies between the boundaries 32 and 48 and is nearer to 48, which
    // is boundary 3. Row 0 dropped there lands after the old row 2.
    EXPECT_DOUBLE_EQ(controller.rowLine(), 48);
    EXPECT_TRUE(controller.currentlyDragging());
    EXPECT_TRUE(views.content->performDragOperation(rows));
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"1", "2", "0", "3", "4"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Move Rows");
    EXPECT_FALSE(controller.currentlyDragging());

    auto copy = info(KRDataTable::kTableRowsType, platform::ModifierFlags::kOption);
    controller.addRowToSelection(4, false, false);
    // Option does not show in the answer on entry; the update is what answers with a copy.
    EXPECT_EQ(views.content->draggingEntered(copy), platform::DragOperation::kGeneric);
    copy.locationInWindow = views.content->convertPointToView({10, 2}, nullptr);
    EXPECT_EQ(views.content->draggingUpdated(copy), platform::DragOperation::kCopy);
    EXPECT_TRUE(views.content->performDragOperation(copy));
    // At y = 2 the nearest boundary is 0, so the copy of row 4 goes to the front. The source row
    // stays, which makes six rows.
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"4", "1", "2", "0", "3", "4"}));
    // Without a line (the drag left) nothing is dropped.
    auto left = info(KRDataTable::kTableRowsType);
    // This sets a line at 16, so the refusal below comes from the exit having cleared it and not
    // from a line that was never there.
    over(left, 10, 20);
    views.content->draggingExited(left);
    EXPECT_FALSE(views.content->performDragOperation(left));
}

TEST_F(Drop, DragsPlayedThroughTheSessionCarryTheGridsTypesAndLeaveNoLine) {
    auto a = numbers("a", {"0", "1", "2", "3", "4"});
    numbers("b", {"5", "6", "7", "8", "9"});
    platform::RunLoop::main().drain();
    relayout();
    auto at = [&](platform::View& v, double x, double y) { return v.convertPointToView({x, y}, nullptr); };
    platform::View* cells = views.content.get();
    // The script has to be set before the drag starts, since the whole drag runs inside
    // draggingASelection. The last point, y = 61, is nearest to boundary 4 at 64, so row 1 lands
    // after row 3.
    platform::DragSession::scriptNextDrag({{cells, at(*cells, 10, 20)}, {cells, at(*cells, 10, 16 * 4 - 3)}},
                                          platform::DragEnding::Drop);
    controller.draggingASelection(1, false, false);
    ASSERT_EQ(platform::DragSession::dragCount(), 1);
    auto board = platform::Pasteboard::dragPasteboard();
    // These types were declared by the controller when it started the drag, not by the test's
    // info().
    EXPECT_EQ(board->types(), (std::vector<std::string>{KRDataTable::kTableRowsType}));
    EXPECT_EQ(platform::PropertyListCodec::fromBinary(*board->dataForType(KRDataTable::kTableRowsType)),
              platform::PropertyList::string("test"));
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"0", "2", "3", "1", "4"}));
    EXPECT_FALSE(controller.currentlyDragging());

    // A title dragged over the titles and let go there: nothing moves, no line stays.
    platform::View* titles = views.header.get();
    // Two columns of 71 put the last point, x = 140, next to boundary 2 at 142. A drop there would
    // move the column, so it is the cancelled ending that keeps it in place.
    platform::DragSession::scriptNextDrag({{titles, at(*titles, 20, 5)}, {titles, at(*titles, 140, 5)}},
                                          platform::DragEnding::Cancel);
    controller.draggingAColumnSelection(0, false, false);
    EXPECT_EQ(platform::DragSession::dragCount(), 2);
    EXPECT_FALSE(controller.currentlyDragging());
    // Number 0 in the table is the row-number column, so column 0 of the grid is number 1 here.
    EXPECT_EQ(table().columnNumber(1)->name(), "a");
    // Dropped on the bridge past the last title: the column moves there.
    platform::View* bridge = views.bridge.get();
    platform::DragSession::scriptNextDrag({{bridge, at(*bridge, 20, 1)}, {bridge, at(*bridge, 140, 1)}},
                                          platform::DragEnding::Drop);
    controller.draggingAColumnSelection(0, false, false);
    EXPECT_EQ(table().columnNumber(2)->name(), "a");
    EXPECT_FALSE(controller.currentlyDragging());
}

// A display of twice as many pixels a point.
struct DoubleScale : platform::Presenter {
    // The presenter is a global setting. The destructor takes it back at the end of the test, so
    // later tests do not inherit the doubled scale.
    DoubleScale() { setCurrent(this); }
    ~DoubleScale() override { setCurrent(nullptr); }
    double backingScaleFactor(const platform::Window&) const override { return 2; }
};

TEST_F(Drop, ThePicturesOfTheGridsDragsHaveThePixelsOfTheDisplay) {
    columns(2, 5);
    const DoubleScale display;
    const auto drag = [&](const std::function<void()>& start) {
        // An empty path with a cancelled ending makes the picture without moving anything, so the
        // three drags start from the same table.
        platform::DragSession::scriptNextDrag({}, platform::DragEnding::Cancel);
        start();
        return platform::DragSession::lastImage();
    };
    // The index -1 stands for the corner, which is no column of the grid.
    const std::pair<const char*, std::function<void()>> drags[] = {
        {"rows", [&] { controller.draggingASelection(1, false, false); }},
        {"a title", [&] { controller.draggingAColumnSelection(0, false, false); }},
        {"the corner", [&] { controller.draggingAColumnSelection(-1, false, false); }},
    };
    for (const auto& [what, start] : drags) {
        std::shared_ptr<platform::BitmapImage> image = drag(start);
        ASSERT_TRUE(image) << what;
        // A size that is not a whole number of pixels is rounded up, so the edge of the picture is
        // not cut off: 35.3 points become 71 pixels, not 70.
        EXPECT_EQ(image->pixelsWide(), int(std::ceil(image->pointWidth() * 2))) << what;
        EXPECT_EQ(image->pixelsHigh(), int(std::ceil(image->pointHeight() * 2))) << what;
    }
}

TEST_F(Drop, AColumnMovesToTheLineButNotOntoItsOwnEdges) {
    columns(4, 2);
    controller.addColumnToSelection(1, false, false);
    auto column = info(KRDataTable::kTableColumnsType);
    // Four columns of 71 have their boundaries at 0, 71, 142, 213 and 284. Column 1 lies between
    // 71 and 142, and a drop on either would leave the order as it is.
    over(column, 80, 5);  // nearer the left edge of column 1: its own boundary
    EXPECT_FALSE(views.content->performDragOperation(column));
    over(column, 140, 5);  // its right edge: its own too
    EXPECT_FALSE(views.content->performDragOperation(column));
    over(column, 280, 5);  // the right edge of the last column
    EXPECT_DOUBLE_EQ(controller.columnLine(), 284);
    EXPECT_TRUE(views.content->performDragOperation(column));
    // The order is now a, c, d, b: number 4 in the table, which counts the row numbers as 0, and
    // column 3 in the grid's selection.
    EXPECT_EQ(table().columnNumber(4)->name(), "b");
    platform::RunLoop::main().drain();
    relayout();
    EXPECT_EQ(cols(), (std::vector<int64_t>{3}));  // the moved column stays selected

    // Two selected columns: the beep, nothing moves.
    controller.addColumnToSelection(0, false, true);
    over(column, 10, 5);
    EXPECT_FALSE(views.content->performDragOperation(column));
    // A total of one also means that the two refusals at the column's own edges made no sound.
    EXPECT_EQ(platform::Application::beepCount(), 1);
}

TEST_F(Drop, ALineLeftFromBeforeARelayoutIsCheckedAgainstTheColumnsNow) {
    columns(4, 2);
    controller.addColumnToSelection(0, false, false);
    auto column = info(KRDataTable::kTableColumnsType);
    over(column, 283, 5);  // boundary 4, after the last column
    // The higher number goes first, because removing column 3 would renumber column 4.
    table().removeColumnNumber(4);
    table().removeColumnNumber(3);
    platform::RunLoop::main().drain();
    relayout();
    ASSERT_EQ(controller.numberOfColumns(), 2);
    // The line still says boundary 4, but two columns have boundaries 0 to 2 only. The drop has to
    // compare it with the present count, or it would insert past the end.
    EXPECT_FALSE(views.content->performDragOperation(column));
    EXPECT_EQ(table().columnNumber(1)->name(), "a");
}

TEST_F(Drop, TextIsPastedAndFilesAreImported) {
    columns(1, 2);
    auto board = platform::Pasteboard::dragPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType("x\ty\n1\t2\n3\t4\n", platform::Pasteboard::kStringType);
    platform::DraggingInfo text;
    // The source is left unset, which is how a drag from outside the program looks to the view.
    text.pasteboard = board;  // from another program
    views.content->draggingEntered(text);
    EXPECT_TRUE(views.content->draggingOntoFrame());
    EXPECT_TRUE(views.content->performDragOperation(text));
    EXPECT_FALSE(views.content->draggingOntoFrame());
    platform::RunLoop::main().drain();
    ASSERT_TRUE(table().columnWithName("y"));
    EXPECT_EQ(table_test::Fixture::cells(*table().columnWithName("y")), (Cells{"2", "4"}));

    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("ambrel-drop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.csv") << "p,q\n5,6\n";
    board->declareTypes({KRDataTable::kFileNamesType});
    board->setPropertyListForType(platform::PropertyList::array({platform::PropertyList::string((dir / "one.csv").string())}),
                                  KRDataTable::kFileNamesType);
    platform::DraggingInfo files;
    files.pasteboard = board;
    // The drop is performed without an entry or update before it: importing files needs no line.
    EXPECT_TRUE(views.content->performDragOperation(files));
    platform::RunLoop::main().drain();
    EXPECT_TRUE(table().columnWithName("q"));
    std::filesystem::remove_all(dir);

    // A drag from another view of the program is refused.
    platform::View other;
    // The copy shares the pasteboard, which by now holds the file names. Its types are ones the
    // grid accepts, so the refusal comes from the source alone.
    platform::DraggingInfo foreign = text;
    foreign.source = &other;
    EXPECT_EQ(views.content->draggingEntered(foreign), platform::DragOperation::kNone);
    EXPECT_FALSE(views.content->performDragOperation(foreign));
}

TEST_F(Drop, AColumnListRowCarriedOverTheGridFindsNoPlaceThere) {
    columns(2, 3);
    // Taken after the columns are added, so that the steps of the setup do not count as a change.
    const size_t steps = doc.undo.undoCount();
    // What a row of the column list puts on the drag pasteboard: no types of the grid's.
    auto board = platform::Pasteboard::dragPasteboard();
    const std::vector<std::string> rowTypes{"KRColumn", "KRColumn-0", "org.ambrel.column.doc-0"};
    board->declareTypes(rowTypes);
    for (const std::string& type : rowTypes) board->setStringForType("Nothing", type);
    platform::View& content = *views.window->contentView();
    const platform::View* places[] = {views.content.get(), views.header.get(), views.bridge.get(), views.corner.get()};
    for (const platform::View* place : places) {
        const platform::GraphicsRect b = place->bounds();
        // The search for a target works in window coordinates, so the middle of each view is
        // converted first.
        const platform::GraphicsPoint middle = place->convertPointToView({b.x + b.width / 2, b.y + b.height / 2}, nullptr);
        EXPECT_EQ(platform::DragSession::targetAt(content, middle, *board), nullptr);
    }
    // Played over the cells and let go there: nothing is dropped, nothing changes.
    platform::View row;
    platform::DraggingInfo info;
    info.source = &row;
    info.pasteboard = board;
    const platform::GraphicsPoint cell = views.content->convertPointToView({10, 20}, nullptr);
    // The session finds no target here, so the two calls below hand the drag to the view directly
    // and check that it refuses by itself as well.
    EXPECT_EQ(platform::DragSession::playForeignDrag(board, {{views.content.get(), cell}, {views.content.get(), cell}}),
              platform::DragOperation::kNone);
    EXPECT_EQ(views.content->draggingEntered(info), platform::DragOperation::kNone);
    EXPECT_FALSE(views.content->performDragOperation(info));
    EXPECT_EQ(table().columnNumber(1)->name(), "a");
    EXPECT_FALSE(controller.currentlyDragging());
    EXPECT_EQ(doc.undo.undoCount(), steps);
}
