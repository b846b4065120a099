// The sheet preview's layout and its selection by presses and drags: each
// edge and corner of a selection, Shift, Control and Command, and drags
// that leave the cells.
#include <gtest/gtest.h>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSheetView.h"
#include "tests/app/Foundation/XLS/GridWorkbook.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

namespace {


struct Block {
    int minRow, maxRow, minColumn, maxColumn;
    bool operator==(const Block&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Block& b) {
    return out << "rows " << b.minRow << ".." << b.maxRow << ", columns " << b.minColumn << ".." << b.maxColumn;
}

struct SheetView : ::testing::Test {
    SheetView() {
        EXPECT_TRUE(books.python(ambrel_test::kGridWorkbookScript));
        book = KRXLSDocument::createWithPath((books / "grid.xlsx").string());
        view.setSheet(book->sheetNumber(0));
        view.setSelectionChanged([this] { ++told; });
    }
    ~SheetView() override { view.setSheet(nullptr); }
    std::optional<Block> selection() const {
        if (!view.selectionActive()) return std::nullopt;
        const KRXLSRange r = view.rowRange(), c = view.columnRange();
        return Block{r.location, r.location + r.length - 1, c.location, c.location + c.length - 1};
    }
    // The middle of a cell, in view units (rows from the top).
    static double x(int column) { return 50 * column + 25; }
    static double y(int row) { return 20 * row + 10; }
    void press(int row, int column, KRXLSheetView::Modifiers m = KRXLSheetView::Modifiers{}) {
        view.mouseDown(x(column), y(row), m);
    }
    void dragTo(int row, int column) { view.mouseDragged(x(column), y(row)); }

    ambrel_test::WorkbookFolder books;
    std::unique_ptr<KRXLSDocument> book;
    KRXLSheetView view;
    int told = 0;
};

TEST_F(SheetView, RowsAndColumnsAreLaidOutFromTheTopLeft) {
    ASSERT_EQ(view.rowHeights().size(), 5u);
    ASSERT_EQ(view.columnWidths().size(), 5u);
    EXPECT_EQ(view.rowHeights()[2].start, 40);
    EXPECT_EQ(view.rowHeights()[2].end, 60);
    EXPECT_EQ(view.columnWidths()[4].start, 200);
    EXPECT_EQ(view.height(), 101);
    EXPECT_EQ(view.width(), 251);
    // Without a selection the ranges are the used area.
    EXPECT_FALSE(selection());
    EXPECT_EQ(view.rowRange().length, 5);
}

TEST_F(SheetView, PressesOnEdgesAndCornersMoveThemAndOthersStartAnew) {
    using M = KRXLSheetView::Modifiers;
    struct Case {
        const char* what;
        int row, column;
        M modifiers;
        int toRow, toColumn;
        Block expected;
    };
    // The selection before each press: rows 1..3, columns 1..3.
    const Case cases[] = {
        {"top-left corner", 1, 1, {}, 0, 0, {0, 3, 0, 3}},
        {"bottom-right corner", 3, 3, {}, 4, 4, {1, 4, 1, 4}},
        {"bottom-left corner", 3, 1, {}, 4, 0, {1, 4, 0, 3}},
        {"top-right corner", 1, 3, {}, 0, 4, {0, 3, 1, 4}},
        {"top-right corner with Shift is still the corner", 1, 3, {true}, 0, 4, {0, 3, 1, 4}},
        {"right edge: rows stay", 2, 3, {}, 4, 4, {1, 3, 1, 4}},
        {"left edge, dragged past the right one", 2, 1, {}, 2, 4, {1, 3, 3, 4}},
        {"top edge: columns stay", 1, 2, {}, 0, 0, {0, 3, 1, 3}},
        {"bottom edge", 3, 2, {}, 4, 2, {1, 4, 1, 3}},
        {"inside: a new selection", 2, 2, {}, 2, 2, {2, 2, 2, 2}},
        {"outside, far from it: a new selection", 4, 0, {}, 4, 1, {4, 4, 0, 1}},
        // Extending joins the bounds before the press with the pointer.
        {"Shift extends", 4, 4, {true}, 0, 0, {0, 3, 0, 3}},
        {"Command starts anew", 1, 1, {false, false, true}, 2, 2, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.selectRegion(1, 1, 3, 3);
        press(c.row, c.column, c.modifiers);
        EXPECT_TRUE(view.currentlyDragging());
        dragTo(c.toRow, c.toColumn);
        view.mouseUp();
        EXPECT_FALSE(view.currentlyDragging());
        EXPECT_EQ(selection(), std::optional<Block>(c.expected));
    }
}

TEST_F(SheetView, ASelectionsMiddleRowsWithOneColumnWidenIt) {
    view.selectRegion(0, 2, 4, 2);  // one column, rows 0..4
    press(2, 0);                    // a middle row, any column
    dragTo(2, 4);
    view.mouseUp();
    EXPECT_EQ(selection(), std::optional<Block>(Block{0, 4, 2, 4}));
}

TEST_F(SheetView, ControlCommandAndPressesBesideTheCellsClear) {
    view.selectRegion(1, 1, 3, 3);
    press(2, 2, {false, true, false});  // Control
    EXPECT_FALSE(selection());
    EXPECT_FALSE(view.currentlyDragging());

    view.selectRegion(2, 2, 2, 2);
    press(2, 2, {false, false, true});  // Command on the selection's only cell
    EXPECT_FALSE(selection());
    EXPECT_FALSE(view.currentlyDragging());

    view.selectRegion(1, 1, 3, 3);
    view.mouseDown(x(1), 150, {true});  // below the rows with Shift: nothing
    EXPECT_EQ(selection(), std::optional<Block>(Block{1, 3, 1, 3}));
    told = 0;
    view.mouseDown(x(1), 150);  // below the rows: cleared, the importer told
    EXPECT_FALSE(selection());
    EXPECT_EQ(told, 1);
}

TEST_F(SheetView, DragsBeyondTheCellsStopAtTheFirstAndLast) {
    press(2, 2);
    view.mouseDragged(10'000, 10'000);
    EXPECT_EQ(selection(), std::optional<Block>(Block{2, 4, 2, 4}));
    view.mouseDragged(-50, -50);
    EXPECT_EQ(selection(), std::optional<Block>(Block{0, 2, 0, 2}));
    told = 0;
    view.mouseDragged(-60, -60);  // the same cells: nothing to tell
    EXPECT_EQ(told, 0);
    view.mouseUp();  // the end of the press is told
    EXPECT_EQ(told, 1);
}

}  // namespace
