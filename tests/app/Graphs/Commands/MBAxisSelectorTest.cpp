// The axis grid of a command's settings line and an axis command's display:
// a press on a cell chooses it only when released on it, one undo step; the
// display shows something only where the graph has the axes for it.
#include "app/Graphs/Commands/MBAxisSelector.h"

#include <gtest/gtest.h>

#include "app/Graphs/Commands/KRAxisDisplay.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "platform/UI/Event.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace {
using graph_test::CommandFixture;
using platform::Event;
using platform::EventType;

// A press at `down` followed by the given events, as the display delivers them.
void press(MBAxisSelector& grid, platform::GraphicsPoint down, std::initializer_list<Event> then) {
    platform::EventTracking::resetForTesting();
    for (const Event& e : then) platform::EventTracking::post(e);
    grid.mouseDown(Event::mouse(EventType::LeftMouseDown, down));
}

TEST(MBAxisSelector, APressChoosesTheCellItIsReleasedOn) {
    CommandFixture f;
    auto c = f.add();
    c->setAxisWithXCountYCount(1, 1);  // two x axes, two y axes: a 2 by 2 grid
    KRAxisSelectorController& selector = *c->axisSelector();
    MBAxisSelector& grid = *selector.axisSelectorView();
    ASSERT_EQ(grid.width(), MBAxisSelector::kWidth);
    ASSERT_EQ(grid.height(), MBAxisSelector::kHeight);
    platform::UndoManager& undo = f.doc.undo;
    undo.removeAllActions();
    const platform::GraphicsPoint upperRight{45, 30};

    // Moved off the cell and released elsewhere: nothing changes, nothing to undo.
    press(grid, upperRight, {Event::mouse(EventType::LeftMouseDragged, {10, 10}),
                             Event::mouse(EventType::LeftMouseUp, {10, 10})});
    EXPECT_EQ(selector.selectedX(), 0);
    EXPECT_EQ(selector.selectedY(), 0);
    EXPECT_EQ(grid.selectedX(), 0) << "the grid does not show the chosen pair again";
    EXPECT_FALSE(undo.canUndo());

    // Released on the pressed cell: that pair, one undo step back to the main axes.
    press(grid, upperRight, {Event::mouse(EventType::LeftMouseUp, {46, 31})});
    EXPECT_EQ(selector.selectedX(), 1);
    EXPECT_EQ(selector.selectedY(), 1);
    EXPECT_EQ(c->whichXAxis(), 1);
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(selector.selectedX(), 0);
    EXPECT_EQ(selector.selectedY(), 0);
    EXPECT_EQ(grid.selectedX(), 0) << "the grid does not follow the undo";

    // A press on the chosen cell does nothing.
    press(grid, {5, 5}, {Event::mouse(EventType::LeftMouseUp, {5, 5})});
    EXPECT_EQ(selector.selectedX(), 0);
    EXPECT_FALSE(undo.canUndo()) << "a press on the chosen cell made an undo step";
}

TEST(MBAxisSelector, CellsOfManyAxesAreFoundWhereTheyAreDrawn) {
    CommandFixture f;
    auto c = f.add();
    // Eight x axes in 60 points: columns of 6 points with 1-point gaps (with
    // 2-point gaps they would be 5 wide, under the 6 that takes).
    c->setAxisWithXCountYCount(7, 0);
    MBAxisSelector& grid = *c->axisSelector()->axisSelectorView();
    press(grid, {1 + 6 * 7 + 2, 20}, {Event::mouse(EventType::LeftMouseUp, {1 + 6 * 7 + 2, 20})});
    EXPECT_EQ(c->axisSelector()->selectedX(), 6);
    // Beyond the last column: the last axis.
    press(grid, {59.5, 20}, {Event::mouse(EventType::LeftMouseUp, {59.5, 20})});
    EXPECT_EQ(c->axisSelector()->selectedX(), 7);
}

TEST(KRAxisDisplay, ShowsOnlyWhereTheGraphHasTheAxesForIt) {
    struct Case {
        const char* what;
        int64_t xCount, yCount;
        int type;  // 0 main axis, 1 an x axis, 2 a y axis
        bool shows;
    };
    const Case cases[] = {
        {"main axes alone", 0, 0, 0, false},
        {"main axis beside split x axes only", 2, 0, 0, false},
        {"main axis among axes both ways", 1, 1, 0, true},
        {"a split x axis", 1, 0, 1, true},
        {"a split y axis", 0, 1, 2, true},
    };
    for (const Case& c : cases) {
        KRAxisDisplay display;
        display.setAxisWithXCountYCount(c.xCount, c.yCount);
        if (c.type == 1) display.setXNumber(1);
        if (c.type == 2) display.setYNumber(1);
        EXPECT_EQ(display.showsAnything(), c.shows) << c.what;
    }
}

}  // namespace
