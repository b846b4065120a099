/*
 * Checks how the spreadsheet controller turns the table's flat list of columns, groups and
 * dividers into displayed columns, lines and bands, and how it sizes, zooms and scrolls the views
 * around them. A test builds the table through the model, calls relayout() and then reads the
 * controller's results or the frames of the views. Two numberings meet here: the table counts its
 * entries from the row-number column at 0, groups and dividers included, while the grid counts
 * only the columns it shows.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableHelpNote.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;
using Edges = KRDataTable::Edges;
using Index = std::vector<int64_t>;

namespace {
// The helpers append at the end of the table, so the order of the calls is the order of the
// entries. A group is an opening entry, what follows it and a closing entry; start() and end()
// therefore have to pair up like brackets.
struct Layout : SheetFixture {
    // Returns the opening entry, so that a test can hide the group or ask for its colours later.
    std::shared_ptr<KRDataColumnCollapserOpen> start(const std::string& name, bool border = false) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName(name);
        g->setOpenCollapser(true);
        g->drawBorderButton()->setSelectionRecordUndo(border, false);
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        return g;
    }
    void end() {
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
    }
    void divider() {
        table().addDataColumnAtLocation(KRDataColumnDivider::createEmptyFor(&doc), table().numberOfColumns());
    }
    // The default of 71 is also the width of the columns that columns() makes, so edges fall at
    // multiples of 71.
    std::shared_ptr<KRDataColumnSpecified> column(const std::string& name, double width = 71) {
        auto c = numbers(name, {"1", "2"});
        c->setWidth(width);
        return c;
    }
};
}  // namespace

TEST_F(Layout, BeforeTheFirstLayoutThereIsOnePlaceholderColumn) {
    EXPECT_FALSE(controller.hasBeenSetUp());
    // One column from 0 to 200 stands in until the first layout. It has no data column behind it,
    // so asking for that column gives null.
    EXPECT_EQ(controller.divisions(), (std::vector<Edges>{{0, 200, 200}}));
    ASSERT_EQ(controller.backgroundInfo().size(), 2u);
    EXPECT_EQ(controller.backgroundInfo()[0].indices, (KRDataTable::IndexSet{1, 2}));
    EXPECT_EQ(controller.underlyingColumnFor(0), nullptr);
    EXPECT_DOUBLE_EQ(controller.widthOfRowColumn(), 70);
}

TEST_F(Layout, OnlyTheRowNumbersGiveAnEmptyGrid) {
    relayout();
    EXPECT_TRUE(controller.hasBeenSetUp());
    EXPECT_EQ(controller.numberOfColumns(), 0);
    EXPECT_TRUE(controller.headerLines().empty());
    // With no columns the set of lines is absent, which is not the same as an empty set; callers
    // have to test for it before reading.
    EXPECT_FALSE(controller.drawLinesAfter().has_value());
    // At least 100 wide and (rows + 4) rows tall.
    EXPECT_GE(views.content->width(), 100);
    EXPECT_GE(views.content->height(), 4 * 16);
    EXPECT_EQ(controller.columnAtPoint({10, 10}), KRDataTable::kNotFound);
}

TEST_F(Layout, EdgesMapsGroupsBandsAndLines) {
    column("a", 50);                  // 1
    auto outer = start("outer", true);  // 2
    column("b", 40);                  // 3
    start("inner", false);            // 4
    column("c");                      // 5
    end();                            // 6
    end();                            // 7
    divider();                        // 8
    auto hidden = start("hidden", true);  // 9
    column("x");                      // 10
    divider();                        // 11
    end();                            // 12
    column("d");                      // 13
    // Hiding the opening entry hides everything up to its closing entry, here entries 9 to 12,
    // with the divider inside.
    hidden->setShouldShow(false);
    relayout();

    // Only a, b, c and d are shown, each starting where the one before ends: 50, then 50 + 40 =
    // 90, then 90 + 71 = 161, then 161 + 71 = 232.
    EXPECT_EQ(controller.divisions(), (std::vector<Edges>{{0, 50, 50}, {50, 90, 40}, {90, 161, 71}, {161, 232, 71}}));
    EXPECT_EQ(controller.locationOfColumn(), (Index{1, 3, 5, 13}));
    const Index toDisplay = controller.dataColumnToDisplayedColumn();
    // There is one place for each entry of the table, the row numbers included. Those without a
    // displayed column, such as groups, dividers and hidden columns, hold -1.
    EXPECT_EQ(toDisplay, (Index{-1, 0, -1, 1, -1, 2, -1, -1, -1, -1, -1, -1, -1, 3}));
    // The outer group's border at both its edges, the divider at its boundary;
    // nothing inside the hidden group leaves a trace.
    EXPECT_EQ(controller.drawLinesAfter(), (KRDataTable::IndexSet{1, 3}));
    ASSERT_EQ(controller.headerLines().size(), 2u);
    EXPECT_EQ(controller.headerLines()[0].groupLocation, (Index{4}));
    EXPECT_EQ(controller.headerLines()[0].first, (Index{2}));
    EXPECT_EQ(controller.headerLines()[1].groupLocation, (Index{2}));
    EXPECT_EQ(controller.headerLines()[1].first, (Index{1}));
    EXPECT_EQ(controller.headerLines()[1].last, (Index{2}));
    // Nested groups take the outer group's hue at the depth's alpha.
    const auto depth1 = outer->backgroundColorForDepth(1), depth2 = outer->backgroundColorForDepth(2);
    ASSERT_TRUE(depth1 && depth2);
    ASSERT_EQ(controller.backgroundInfo().size(), 2u);
    EXPECT_DOUBLE_EQ(controller.backgroundInfo()[0].color->alpha, depth1->a);
    // Each column is listed at its deepest level only: b at depth 1, and c, which lies in both
    // groups, at depth 2.
    EXPECT_EQ(controller.backgroundInfo()[0].indices, (KRDataTable::IndexSet{1}));
    EXPECT_DOUBLE_EQ(controller.backgroundInfo()[1].color->alpha, depth2->a);
    EXPECT_DOUBLE_EQ(controller.backgroundInfo()[1].color->red, depth1->r);
    EXPECT_EQ(controller.backgroundInfo()[1].indices, (KRDataTable::IndexSet{2}));
    EXPECT_EQ(controller.underlyingColumnFor(3)->name(), "d");
    EXPECT_EQ(controller.nameOfColumn(1), "b");
    EXPECT_EQ(controller.underlyingColumnFor(KRDataTable::kNotFound), nullptr);
}

TEST_F(Layout, AGroupWhoseColumnsAreAllHiddenGetsNoHeaderLineButKeepsItsBorder) {
    start("parent", false);  // 1
    column("a");             // 2
    start("empty", true);    // 3
    auto b = column("b");  // 4
    end();
    end();
    b->setShouldShow(false);
    relayout();
    // Column a is the only one left, so both edges of the empty group fall on boundary 1 and its
    // border becomes a single line there.
    EXPECT_EQ(controller.drawLinesAfter(), (KRDataTable::IndexSet{1}));
    // Levels without groups are left out: only level 1 holds the parent,
    // which counts as level 1 though its only sub-group covered nothing.
    ASSERT_EQ(controller.headerLines().size(), 1u);
    EXPECT_EQ(controller.headerLines()[0].groupLocation, (Index{1}));
    EXPECT_EQ(controller.headerLines()[0].first, (Index{0}));
}

TEST_F(Layout, ZoomStaysInItsLimitsAndSnapsInsideTheBand) {
    columns(2, 3);
    EXPECT_DOUBLE_EQ(controller.rowHeight(), 16);
    controller.zoomTableIn();
    // One step changes the factor from 1 to 1.15, and the row height, font size and base line all
    // follow it.
    EXPECT_DOUBLE_EQ(controller.fontScale(), 1.15);
    EXPECT_DOUBLE_EQ(controller.rowHeight(), 16 * 1.15);
    EXPECT_DOUBLE_EQ(controller.fontSize(), 11 * 1.15);
    EXPECT_DOUBLE_EQ(controller.baseLine(), 4 * 1.15);
    // The model's zoom is the spreadsheet's.
    EXPECT_DOUBLE_EQ(table().fontScale(), 1.15);
    table().zoomTableActual();
    EXPECT_DOUBLE_EQ(controller.currentFontScale(), 1);
    // More steps than are needed to get from one limit to the other, so the factor has to stop at
    // 4 and then at 0.2.
    for (int i = 0; i < 40; ++i) controller.zoomTableIn();
    EXPECT_DOUBLE_EQ(controller.fontScale(), 4);
    for (int i = 0; i < 60; ++i) controller.zoomTableOut();
    EXPECT_DOUBLE_EQ(controller.fontScale(), 0.2);
    controller.setFontScale(1.05);
    // currentFontScale keeps the raw factor and fontScale the one used for drawing. Near 1 the
    // second snaps to exactly 1, so 1.05 is drawn at 1.
    EXPECT_DOUBLE_EQ(controller.currentFontScale(), 1.05);
    EXPECT_DOUBLE_EQ(controller.fontScale(), 1);
    controller.setFontScale(0.9);
    EXPECT_DOUBLE_EQ(controller.fontScale(), 0.9);  // the band is open at its ends
}

TEST_F(Layout, APinchInsideTheBandChangesOnlyTheRawFactor) {
    columns(2, 3);
    // The count is taken before the pinch, to show that a change of the raw factor alone asks for
    // no redrawing.
    const auto dirty = views.content->dirtyRects().size();
    controller.magnifyWithEvent(0.05, {10, 10}, 100);
    // The amount goes through the exponential: exp(0.05) is about 1.051, still inside the band, so
    // the drawn factor stays 1.
    EXPECT_NEAR(controller.currentFontScale(), std::exp(0.05), 1e-12);
    EXPECT_DOUBLE_EQ(controller.fontScale(), 1);
    EXPECT_EQ(views.content->dirtyRects().size(), dirty);
    // Later than 5 s, a new gesture starts from exactly 1.
    controller.magnifyWithEvent(0.0, {10, 10}, 106);
    EXPECT_DOUBLE_EQ(controller.currentFontScale(), 1);
    controller.magnifyWithEvent(0.5, {10, 10}, 107);
    // One second after the last event the gesture goes on from the raw factor 1, and exp(0.5),
    // about 1.65, is outside the band, so the drawn factor follows it.
    EXPECT_NEAR(controller.fontScale(), std::exp(0.5), 1e-12);
}

// A pinch over the cells reaches the zoom through the content view.
TEST_F(Layout, APinchOverTheCellsZoomsTheTable) {
    columns(2, 3);
    EXPECT_TRUE(views.content->magnifyWithEvent(platform::Event::magnify({10, 10}, 0.5)));
    EXPECT_NEAR(controller.fontScale(), std::exp(0.5), 1e-12);
    EXPECT_TRUE(views.content->magnifyWithEvent(platform::Event::magnify({10, 10}, -0.5)));
    // Opposite amounts cancel out, since exp(0.5) times exp(-0.5) is 1.
    EXPECT_NEAR(controller.fontScale(), 1, 1e-12);
}

TEST_F(Layout, RowNumberWidthLimitsAndRounding) {
    columns(1, 3);
    controller.setWidthOfRowColumn(10);
    // The table stores the width for a factor of 1 and holds it between 30 and 200.
    EXPECT_DOUBLE_EQ(table().entryAt(0)->width(), 30);
    controller.setWidthOfRowColumn(500);
    EXPECT_DOUBLE_EQ(table().entryAt(0)->width(), 200);
    controller.setFontScale(2);
    controller.setWidthOfRowColumn(100);
    // The width is given as seen on screen, so 100 at a factor of 2 is stored as 50 and read back
    // as 100.
    EXPECT_DOUBLE_EQ(table().entryAt(0)->width(), 50);
    EXPECT_DOUBLE_EQ(controller.widthOfRowColumn(), 100);
    // A backing scale of 2 rounds the row-number column to half points.
    controller.setFontScale(1.3);
    // Multiplied by the factor so that exactly 50.3 is stored.
    controller.setWidthOfRowColumn(50.3 * 1.3);
    controller.setBackingScaleFactor(2);
    controller.adjustViewRectangles();
    EXPECT_DOUBLE_EQ(views.rowScroll->width(), 65.5);  // 1.3 × 50.3 = 65.39
    // The cells begin after the resizer, 3 wide: 65.5 + 3.
    EXPECT_DOUBLE_EQ(views.contentScroll->frame().x, 68.5);
}

TEST_F(Layout, ViewsArePlacedInTheContainer) {
    columns(3, 10);
    // Title strip: one line and 7 points; the cells below it, the rows beside.
    const double t = 16 + 7, yh = 400 - 2 - t, d = yh - 3;
    const double r = table().entryAt(0)->width();
    EXPECT_EQ(views.headerScroll->frame(), (platform::GraphicsRect{r + 3, yh, 600 - r - 3, t}));
    EXPECT_EQ(views.contentScroll->frame(), (platform::GraphicsRect{r + 3, 0, 600 - r - 3, d}));
    EXPECT_EQ(views.rowScroll->frame(), (platform::GraphicsRect{0, 0, r, d}));
    EXPECT_EQ(views.resizer->frame(), (platform::GraphicsRect{r, 0, 3, d}));
    // The bridge runs from 371 to 377, so it covers the gap and reaches 1 point into the cells and
    // 2 into the titles.
    EXPECT_EQ(views.bridge->frame(), (platform::GraphicsRect{r + 3, d - 1, 600 - r - 3, 6}));
    EXPECT_EQ(views.corner->frame(), (platform::GraphicsRect{0, yh, r, t}));
    // The cells are at least as large as their clip and (rows + 4) rows tall.
    EXPECT_DOUBLE_EQ(views.content->height(), std::max(d, 16.0 * 14));
    // Both times the clip is the larger: 372 against 14 rows of 16, which is 224, and 527 against
    // 313 if the row numbers are 70 wide.
    EXPECT_DOUBLE_EQ(views.content->width(), std::max(600 - r - 3, 100 + 3 * 71.0));
}

TEST_F(Layout, ARelayoutTrimsTheSelection) {
    columns(3, 10);
    controller.addColumnToSelection(1, false, false);
    controller.addColumnToSelection(2, false, true);
    // Table number 3 is displayed column 2, one of the two selected. Column 1 is still there and
    // stays selected.
    table().removeColumnNumber(3);
    relayout();
    EXPECT_EQ(cols(), (Index{1}));
    controller.addRowToSelection(8, false, false);
    controller.addRowToSelection(9, false, true);
    table().removeRowNumbersFromColumns({9}, {1, 2});
    platform::RunLoop::main().drain();
    relayout();
    // Rows are not treated like columns: index 8 still exists among the nine rows left, yet
    // nothing stays selected.
    EXPECT_TRUE(rows().empty());
}

TEST_F(Layout, TheStripsScrollWithTheCellsAndAResizeKeepsWhatIsInView) {
    columns(20, 200);
    auto& cellsClip = *views.contentScroll->contentView();
    // The content, 20 columns wide and 204 rows tall, is much larger than the clip, so this point
    // can be reached in both directions.
    cellsClip.scrollToPoint({300, 640});
    // Called by hand to pass the new position on to the strips: the row numbers take the y, the
    // titles the x.
    controller.contentBoundsChanged();
    EXPECT_EQ(views.rowScroll->contentView()->bounds().y, 640);
    EXPECT_EQ(views.headerScroll->contentView()->bounds().x, 300);
    // And back: the row numbers scrolled move the cells.
    views.rowScroll->contentView()->scrollToPoint({0, 320});
    controller.contentBoundsChangedRow();
    EXPECT_EQ(cellsClip.bounds().y, 320);
    // The row numbers carry only a vertical position, so the x of the cells must survive.
    EXPECT_EQ(cellsClip.bounds().x, 300);

    views.container->setFrameAndAdjust({0, 0, 500, 300});
    EXPECT_EQ(views.contentScroll->width(), 500 - table().entryAt(0)->width() - 3);
    EXPECT_EQ(cellsClip.bounds().x, 300);
    EXPECT_EQ(cellsClip.bounds().y, 320);
    EXPECT_EQ(views.rowScroll->contentView()->bounds().y, 320);
    // A container too low for the cells keeps them 3 high.
    views.container->setFrameAndAdjust({0, 0, 500, 20});
    // The formula for the height gives 20 - 2 - 23 - 3 = -8 here, so the lower limit takes over.
    EXPECT_EQ(views.contentScroll->height(), 3);
}

// The help note of a new, empty table: shown once through the model, at the
// cell view's origin, and gone at the first layout with a data column.
TEST_F(Layout, TheHelpNoteShowsOnceInTheEmptyTableAndGoesWithTheFirstColumn) {
    relayout();
    table().addHelp();
    ASSERT_TRUE(controller.newUserInfoDisplayed());
    ASSERT_EQ(views.content->subviews().size(), 1u);
    // The view belongs to the list of subviews. This pointer must not be used after the layout
    // that takes the note away.
    auto* note = dynamic_cast<KRDataTableHelpNote*>(views.content->subviews().front().get());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->frameOrigin(), (platform::GraphicsPoint{0, 0}));
    // A second call while the note is shown must not put another one on top of it.
    table().addHelp();
    EXPECT_EQ(views.content->subviews().size(), 1u);
    // A layout with only the row numbers keeps it.
    relayout();
    EXPECT_EQ(views.content->subviews().size(), 1u);
    column("a");
    relayout();
    EXPECT_TRUE(views.content->subviews().empty());
    EXPECT_FALSE(controller.newUserInfoDisplayed());
}
