// The document window's arrangement, its splits' rules, the left panel's
// slide, the proportional resize, the table swap and the drag types.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"

using platform::GraphicsRect;
using platform::GraphicsSize;
using Split = DataDocument::SplitKind;

namespace {

// Gives each test an empty document and a window model built straight from it at 1000 x 700. The
// tests set frames by hand and call the layout and resize methods themselves, so the expected
// numbers follow from these sizes. One point of every split goes to its divider, which is where
// the many "- 1" terms below come from.
struct WindowModel : ::testing::Test {
    // Preferences, the application's beep count and the rounding turn for odd growth outlive a
    // single window, so they are reset before the window is built. Without this the results would
    // depend on which tests ran earlier.
    WindowModel() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        platform::Application::resetForTesting();
        DataDocument::resetRoundingForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, GraphicsSize{1000, 700});
    }
    ~WindowModel() override {
        // The window was constructed on a reference to the document, so it goes first. The run
        // loop is then drained while the document still exists, and work queued by the window
        // cannot run after both are gone.
        window.reset();
        platform::RunLoop::main().drain();
        // Undoes preference changes such as the thumbnail hider, so they do not carry over into
        // tests outside this fixture.
        KRPreferencesController::sharedPreferences().resetForTesting();
    }
    // A two-pane split of the given size with its panes' frames.
    static void setPanes(DataDocumentSplit& split, GraphicsSize size, GraphicsRect a, GraphicsRect b) {
        // The split must already have two subviews. Its own size is set before the panes' frames,
        // so the frames passed in are the ones that stand at the end. They should add up to the
        // split's size with one point left for the divider.
        split.view->setFrameSize(size.width, size.height);
        split.view->subviews()[0]->setFrame(a);
        split.view->subviews()[1]->setFrame(b);
    }
    // Plays one resize step: the old size is read before the view changes, because the window
    // works from the difference between the old and the new size. Successive calls build on the
    // frames the previous one left, so the order of the calls within a test matters.
    static void resizeBy(DataDocument& w, DataDocumentSplit& split, double dW, double dH) {
        const GraphicsSize old{split.view->width(), split.view->height()};
        split.view->setFrameSize(old.width + dW, old.height + dH);
        w.resizeSubviewsWithOldSize(split, old);
    }
    // Index 0 is the left or top pane and index 1 the right or bottom one, with frames in the
    // split's own coordinates.
    GraphicsRect pane(DataDocumentSplit& split, size_t i) { return split.view->subviews()[i]->frame(); }
    std::unique_ptr<AmbrelDocument> doc;
    std::unique_ptr<DataDocument> window;
};

}  // namespace

TEST_F(WindowModel, TheArrangementPlacesStripPanelAndSplitWithTheirOverhangs) {
    window->setViewOnLeftOpen(true);
    window->adjustViewsInContentView();
    // The strip overhangs the 1000 x 700 content by one point at the left, right and top: x runs
    // from -1 to 1001 and y from 611 to 701. The split runs from y = -1 to 611, so it meets the
    // strip's lower edge, and it also ends at x = 1001. Only the panel stays exactly within the
    // content, 700 - 90 = 610 high.
    EXPECT_EQ(window->thumbnailStrip()->frame(), (GraphicsRect{-1, 700 - 90 + 1, 1002, 90}));
    EXPECT_EQ(window->viewOnTheLeft()->frame(), (GraphicsRect{0, 0, 250, 610}));
    EXPECT_EQ(window->topSplitView().view->frame(), (GraphicsRect{250, -1, 751, 612}));
    window->setViewOnLeftOpen(false);
    window->adjustViewsInContentView();
    EXPECT_FALSE(window->leftPanelInWindow());
    EXPECT_EQ(window->topSplitView().view->frame(), (GraphicsRect{0, -1, 1001, 612}));
}

TEST_F(WindowModel, ASingleGraphHidesTheStripWhenThePreferenceAsksAndASecondBringsItBack) {
    KRPreferencesController::sharedPreferences().changeThumbnailHider(true);
    window->adjustViewsInContentView();
    EXPECT_EQ(window->thumbnailStrip()->superview(), nullptr);
    // Without the strip the split takes over its 90 points: 612 + 90 = 702, from -1 up to 701,
    // which keeps the one-point overhang at the top.
    EXPECT_EQ(window->topSplitView().view->frame(), (GraphicsRect{0, -1, 1001, 702}));
    doc->addNewGraph();
    window->adjustViewsInContentView();
    EXPECT_EQ(window->thumbnailStrip()->superview(), &window->contentView());
    EXPECT_EQ(window->topSplitView().view->frame(), (GraphicsRect{0, -1, 1001, 612}));
}

TEST_F(WindowModel, ANewWindowGrowsOnlyOnAWideScreen) {
    struct Case {
        double screen;
        GraphicsSize size;
    };
    // A 1280 point screen adds 300 x 70 to the window, while 1200 leaves the size alone. The left
    // panel is open in both cases, so that does not depend on the growth.
    for (const Case& c : {Case{1280, {1300, 770}}, Case{1200, {1000, 700}}}) {
        DataDocument w(*doc, {1000, 700});
        w.setUpNewWindow(c.screen);
        EXPECT_EQ(w.mainWindow().frame().width, c.size.width) << c.screen;
        EXPECT_EQ(w.mainWindow().frame().height, c.size.height) << c.screen;
        EXPECT_TRUE(w.viewOnLeftOpen());
    }
}

TEST_F(WindowModel, DividersStopAtTheirLimits) {
    // The left and command splits are limited by their height and the top split by its width, so
    // each gets a size that makes its limit easy to work out, for example 600 - 140 - 1 = 459 for
    // the left one.
    DataDocumentSplit& left = window->splitForLeft();
    left.view->setFrameSize(250, 600);
    window->splitForCommands().view->setFrameSize(700, 600);
    window->topSplitView().view->setFrameSize(1000, 600);
    struct Case {
        DataDocumentSplit* split;
        double proposed, expected;
        int64_t divider;
    };
    const Case cases[] = {
        {&left, 50, 80, 0},                                // the top pane keeps 80 points
        {&left, 300, 300, 0},                              // free
        {&left, 500, 600 - 140 - 1, 0},                    // the bottom pane keeps 140
        {&window->splitForCommands(), 550, 550, 0},         //
        {&window->splitForCommands(), 620, 600 - 1 - 1, 0}, // at most height - t - 1
        {&window->topSplitView(), 1200, 1000 - 1 - 1, 0},  //
        {&window->topSplitView(), 1200, 1200, 1},          // another divider: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(window->constrainSplitPosition(*c.split, c.proposed, c.divider), c.expected) << c.proposed;
    // Every query counts as an interactive change, including those that return the proposal
    // unchanged and the one for another divider.
    EXPECT_EQ(window->interactiveSizeChanges(), int(std::size(cases)));
}

TEST_F(WindowModel, TheTablePaneNarrowsToFortyPointsBeforeTheGraphPane) {
    DataDocumentSplit& top = window->topSplitView();
    setPanes(top, {1000, 600}, {0, 0, 300, 600}, {301, 0, 699, 600});
    // By default the table pane takes the whole change in width: 300 - 200 = 100, and the graph
    // keeps 699. The next step would leave the table 0, so it stops at 40 and the graph gets the
    // rest of the 700 points, 700 - 40 - 1 = 659.
    resizeBy(*window, top, -200, 10);
    EXPECT_EQ(pane(top, 0), (GraphicsRect{0, 0, 100, 610}));
    EXPECT_EQ(pane(top, 1), (GraphicsRect{101, 0, 699, 610}));
    resizeBy(*window, top, -100, 0);
    EXPECT_EQ(pane(top, 0), (GraphicsRect{0, 0, 40, 610}));
    EXPECT_EQ(pane(top, 1), (GraphicsRect{41, 0, 659, 610}));
}

TEST_F(WindowModel, WithTheGraphResizingItKeepsTwoHundredPointsWhileTheTableCanGiveThemAndGivesThemBack) {
    window->setResizeGraphWithTopSplitView(true);
    DataDocumentSplit& top = window->topSplitView();
    setPanes(top, {600, 600}, {0, 0, 299, 600}, {300, 0, 300, 600});
    // The split is now 450 wide. Taking all 150 points from the graph would leave it 150, so it is
    // held at 200 and the table pays the difference: 450 - 200 - 1 = 249.
    resizeBy(*window, top, -150, 0);
    EXPECT_EQ(pane(top, 1), (GraphicsRect{250, 0, 200, 600}));
    EXPECT_EQ(pane(top, 0).width, 249);
    // At 150 points there is no room for the graph's 200 even with the table at its least, so the
    // graph falls below it: 150 - 10 - 1 = 139.
    resizeBy(*window, top, -300, 0);  // the table gives all it can, down to 10 points
    EXPECT_EQ(pane(top, 0).width, 10);
    EXPECT_EQ(pane(top, 1), (GraphicsRect{11, 0, 139, 600}));
    // Made large again: the table first gets back the width it had, in steps, then the graph grows.
    resizeBy(*window, top, 100, 0);
    EXPECT_EQ(pane(top, 0).width, 110);
    EXPECT_EQ(pane(top, 1), (GraphicsRect{111, 0, 139, 600}));
    // The table needs 189 of the 350 points to return from 110 to 299, and the other 161 take the
    // graph from 139 to 300. The width to return to is remembered over several steps, not just the
    // last one.
    resizeBy(*window, top, 350, 0);
    EXPECT_EQ(pane(top, 0).width, 299);
    EXPECT_EQ(pane(top, 1), (GraphicsRect{300, 0, 300, 600}));
    resizeBy(*window, top, 100, 0);
    EXPECT_EQ(pane(top, 0).width, 299);
    EXPECT_EQ(pane(top, 1).width, 400);
    // A divider the user drags is the table's width from then on: nothing more is given back.
    resizeBy(*window, top, -250, 0);
    EXPECT_EQ(pane(top, 0).width, 249);
    window->keepPanesUsable();  // the window's splits ask it, as on the screen
    top.view->dragDivider(0, 130);
    // The drag left 130 and 319 in a split of 450. All 300 new points go to the graph, 319 + 300 =
    // 619. Had the drag not replaced the remembered 299, the table would grow here first.
    resizeBy(*window, top, 300, 0);
    EXPECT_EQ(pane(top, 0).width, 130);
    EXPECT_EQ(pane(top, 1).width, 619);
}

TEST_F(WindowModel, TheLeftPanelSharesOddGrowthAlternatelyAndKeepsItsMinimums) {
    DataDocumentSplit& left = window->splitForLeft();
    // setPanes and the resize work on two subviews, and plain views are enough because only their
    // frames are checked.
    left.view->addSubview(std::make_shared<platform::View>());
    left.view->addSubview(std::make_shared<platform::View>());
    setPanes(left, {250, 401}, {0, 0, 250, 200}, {0, 201, 250, 200});
    // The rounding turn is shared state that starts with down after the fixture's reset. Always
    // rounding the same way would let one pane gain a point on every odd step.
    resizeBy(*window, left, 0, 5);  // rounds down: 2 to the top
    EXPECT_EQ(pane(left, 0), (GraphicsRect{0, 0, 250, 202}));
    EXPECT_EQ(pane(left, 1), (GraphicsRect{0, 203, 250, 203}));
    resizeBy(*window, left, 0, 5);  // rounds up: 3 to the top, both even again
    EXPECT_EQ(pane(left, 0).height, 205);
    EXPECT_EQ(pane(left, 1).height, 205);
    // The split falls from 411 to 261. An even share would leave 130 for each pane, so the bottom
    // is held at 140 and the top gets 120.
    resizeBy(*window, left, 0, -150);  // the bottom pane keeps 140
    EXPECT_EQ(pane(left, 1).height, 140);
    EXPECT_EQ(pane(left, 0).height, 205 + 205 - 150 - 140);
    // At 161 points the two minimums and the divider, 80 + 140 + 1, no longer fit, and the top
    // pane's 80 wins.
    resizeBy(*window, left, 0, -100);  // the top pane keeps 80 as well
    EXPECT_EQ(pane(left, 0).height, 80);
}

TEST_F(WindowModel, TheCommandListGetsBackUpToFiftyPointsAndTheGraphUpToAHundred) {
    DataDocumentSplit& commands = window->splitForCommands();
    setPanes(commands, {700, 600}, {0, 0, 700, 120}, {0, 121, 700, 479});
    // The command list would take the whole loss and end at 20. It is raised to 50 and the graph
    // gives up the 30 points, 479 - 30 = 449.
    resizeBy(*window, commands, 10, -100);
    EXPECT_EQ(pane(commands, 0), (GraphicsRect{0, 0, 710, 50}));
    EXPECT_EQ(pane(commands, 1), (GraphicsRect{0, 51, 710, 449}));
    window->setResizeGraphWithTopSplitView(true);
    resizeBy(*window, commands, 0, -300);  // the graph pane alone shrinks
    EXPECT_EQ(pane(commands, 0).height, 50);
    EXPECT_EQ(pane(commands, 1), (GraphicsRect{0, 51, 710, 149}));
    // Under 100: the command list gives what it has, never more.
    resizeBy(*window, commands, 0, -100);
    EXPECT_EQ(pane(commands, 0).height, 0);
    EXPECT_EQ(pane(commands, 1), (GraphicsRect{0, 1, 710, 99}));
    resizeBy(*window, commands, 0, -20);
    EXPECT_EQ(pane(commands, 0).height, 0);
    EXPECT_EQ(pane(commands, 1).height, 79);
    // Taller again: the command list gets its 50 points back first.
    resizeBy(*window, commands, 0, 200);
    EXPECT_EQ(pane(commands, 0).height, 50);
    EXPECT_EQ(pane(commands, 1), (GraphicsRect{0, 51, 710, 229}));
}

TEST_F(WindowModel, AnUnchangedSizeWhileAnimatingTakesOneAnimationStepOnly) {
    int steps = 0;
    // The comma expression counts the step and then returns true, so the counter shows exactly how
    // often the window asked for one.
    window->setAnimationStepper([&] { return ++steps, true; });
    DataDocumentSplit& top = window->topSplitView();
    setPanes(top, {1000, 600}, {0, 0, 300, 600}, {301, 0, 699, 600});
    resizeBy(*window, top, 0, 0);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(window->interactiveSizeChanges(), 0);
    // While a closing script runs a resize leaves the panes alone: the split is 50 points wider,
    // but the table pane stays at 300.
    window->setClosingScript(true);
    resizeBy(*window, top, 50, 0);
    EXPECT_EQ(pane(top, 0).width, 300);
}

TEST_F(WindowModel, TheLeftPanelSlidesInOnTheRunLoopAndOutAtOnce) {
    // The test clock has to be in place before the slide starts, so that advancing it by 300 ms
    // carries the slide to its end without real waiting.
    platform::RunLoop::TestClock clock(platform::RunLoop::main());
    window->adjustViewsInContentView();
    window->addViewOnLeft();
    EXPECT_TRUE(window->animationRunning());
    // The slide starts with the panel just outside the left edge, at minus its own width of 250,
    // and ends at x = 0.
    EXPECT_EQ(window->viewOnTheLeft()->frame(), (GraphicsRect{-250, 0, 250, 610}));
    // Were this toggle acted on, it would take the panel out again, as the later toggle does once
    // the slide is over.
    window->toggleDefinitionDrawer();  // no second slide while one runs
    EXPECT_TRUE(window->leftPanelInWindow());
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(window->animationRunning());
    EXPECT_EQ(window->viewOnTheLeft()->frame(), (GraphicsRect{0, 0, 250, 610}));
    EXPECT_EQ(window->topSplitView().view->frame(), (GraphicsRect{250, -1, 751, 612}));
    int deselected = 0;
    window->setDeselectAll([&] { ++deselected; });
    window->toggleDefinitionDrawer();
    EXPECT_FALSE(window->leftPanelInWindow());
    EXPECT_FALSE(window->viewOnLeftOpen());
    EXPECT_EQ(deselected, 1);
    EXPECT_EQ(window->topSplitView().view->frame(), (GraphicsRect{0, -1, 1001, 612}));
}

TEST_F(WindowModel, OptionResizingKeepsTheGraphsProportions) {
    window->mainWindow().setFrame({0, 0, 1000, 700});
    DataDocument::GraphGeometry graph{.spaceOnLeft = 50, .spaceOnRight = 50, .spaceBelow = 50, .spaceAbove = 50,
                                      .scrollSize = {500, 300}};
    // Without Option: the proposal stands.
    EXPECT_EQ(window->windowWillResizeToSize({1200, 800}, false, graph), (GraphicsSize{1200, 800}));
    // The plot area 400 x 200 scaled to best fit 600 x 250: t = (400*600 + 200*250) / (400^2 + 200^2) = 1.45.
    graph.sentACallback = true;
    // The window has 500 x 400 points outside the graph's scroll area, so 1200 x 750 leaves 700 x
    // 350 for it, or 600 x 250 without the margins. Scaled by 1.45 the plot area is 580 x 290, the
    // margins make that 680 x 390, and the window becomes 1180 x 790.
    EXPECT_EQ(window->windowWillResizeToSize({1200, 750}, true, graph), (GraphicsSize{1000 + 680 - 500, 700 + 390 - 300}));
    // The size proposed is the current one: the scale is 1 and nothing changes.
    EXPECT_EQ(window->windowWillResizeToSize({1000, 700}, true, graph), (GraphicsSize{1000, 700}));
    // A graph that would fall under 200 x 100 keeps the window as it is.
    EXPECT_EQ(window->windowWillResizeToSize({700, 500}, true, graph), (GraphicsSize{1000, 700}));
    // A plot area of nothing gives no finite scale: the proposal stands.
    DataDocument::GraphGeometry empty{.spaceOnLeft = 250, .spaceOnRight = 250, .spaceBelow = 150, .spaceAbove = 150,
                                      .scrollSize = {500, 300}};
    EXPECT_EQ(window->windowWillResizeToSize({900, 600}, true, empty), (GraphicsSize{900, 600}));
}

TEST_F(WindowModel, MovingTheTableTwiceRestoresTheLayoutAndATinyCommandListOnlyBeeps) {
    // Both frames are read before the first move, because the swap exchanges them: the command
    // list takes the table's old frame and the second move must bring both back.
    const GraphicsRect table = window->viewForTable()->frame(), commands = window->viewForCommands()->frame();
    ASSERT_TRUE(window->moveTable());
    EXPECT_EQ(window->viewForCommands()->superview(), window->topSplitView().view.get());
    EXPECT_EQ(window->topSplitView().view->subviews()[0], window->viewForCommands());
    EXPECT_EQ(window->splitForCommands().view->subviews()[0], window->viewForTable());
    EXPECT_EQ(window->viewForCommands()->frame(), table);
    // The image names the move that comes next, so it changes with each successful move.
    EXPECT_EQ(window->moveTableImage(), "MoveTableLeft");
    ASSERT_TRUE(window->moveTable());
    EXPECT_EQ(window->viewForTable()->frame(), table);
    EXPECT_EQ(window->viewForCommands()->frame(), commands);
    EXPECT_EQ(window->moveTableImage(), "MoveTableAbove");
    // At 39 points the command list is too low to swap. The refused move returns false and beeps
    // once, and the image shows that the arrangement was left as it was.
    window->viewForCommands()->setFrameSize(commands.width, 39);
    EXPECT_FALSE(window->moveTable());
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(window->moveTableImage(), "MoveTableAbove");
}

TEST_F(WindowModel, DragTypesNameTheListAndTheDocument) {
    const std::string serial = std::to_string(doc->serialNumber());
    // The repeated "Slider" gives one type, and the kinds keep the order in which they first
    // appear. The serial number ties a type to this document, while the first, general type has
    // none.
    EXPECT_EQ(window->dragTypesFor(DataDocument::ListKind::Definitions, {"Slider", "Field", "Slider"}),
              (std::vector<std::string>{"KRParameter", "KRVariable-" + serial, "Slider - " + serial, "Field - " + serial}));
    const std::string columnDoc = KRColumnSelectorController::documentColumnType(doc->serialNumber());
    const std::vector<std::string> oneColumn{"KRColumn", "KRColumn-" + serial, columnDoc};
    EXPECT_EQ(window->dragTypesFor(DataDocument::ListKind::Columns, {"Ascii"}), oneColumn);
    std::vector<std::string> group = oneColumn;
    group.insert(group.end(), {"KRColumns-" + serial, "KRColumnsGroup-" + serial});
    // The collapser entries add the two group types after those of a single column. Unlike
    // definitions, columns do not put their kind into the types, so "Ascii" does not appear in the
    // result.
    EXPECT_EQ(window->dragTypesFor(DataDocument::ListKind::Columns, {"Open Collapser", "Ascii", "Close Collapser"}), group);
    EXPECT_TRUE(window->dragTypesFor(DataDocument::ListKind::Other, {"Ascii"}).empty());
    EXPECT_TRUE(window->dragTypesFor(DataDocument::ListKind::Definitions, {}).empty());
}
