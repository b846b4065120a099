// The full-screen layout and the separate graph window: where the graph goes
// and how the panes share the window on the way in and out.
#include <gtest/gtest.h>

#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Screen.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::GraphicsRect;
using platform::GraphicsSize;

namespace {

struct FullScreen : ::testing::Test {
    FullScreen() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        VQMessageCenter::resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, GraphicsSize{1000, 700});
        window->mainWindow().setFrame({100, 50, 1000, 700});
        window->adjustViewsInContentView();
    }
    ~FullScreen() override {
        window.reset();
        platform::RunLoop::main().drain();
    }
    std::unique_ptr<AmbrelDocument> doc;
    std::unique_ptr<DataDocument> window;
};

}  // namespace

TEST_F(FullScreen, AGraphLargerThanTheWindowGetsAPanelFortyPointsSmaller) {
    window->scrollForDrawView()->setFrameSize(1500, 900);
    window->togglePrepForFullscreen();
    ASSERT_TRUE(window->inFullScreenMode());
    // 10 points from the right edge, 20 from the bottom, moved by the window's origin.
    EXPECT_EQ(window->fullScreenGraphPanel()->frame(), (GraphicsRect{100 + 1000 - 960 - 10, 50 + 20, 960, 660}));
    EXPECT_EQ(window->scrollForDrawView()->superview(), window->fullScreenGraphPanel()->contentView().get());
    EXPECT_TRUE(window->graphPanelVisible());
    EXPECT_EQ(window->topViewForFullScreen()->frame(), (GraphicsRect{0, -1, 1000, 702}));
    EXPECT_EQ(window->topSplitView().view->superview(), nullptr);
    EXPECT_EQ(window->viewForTable()->superview(), window->fullScreenTableView().get());
    EXPECT_EQ(window->viewForCommands()->superview(), window->fullScreenCommandView().get());
    // A new document shows the data tab.
    EXPECT_EQ(window->selectedSegment(), 0);
    EXPECT_FALSE(window->fullScreenTableView()->isHidden());
    EXPECT_TRUE(window->fullScreenCommandView()->isHidden());
    window->toggleCommandAndTable(1);
    EXPECT_TRUE(window->fullScreenTableView()->isHidden());
    EXPECT_EQ(window->selectedSegment(), 1);
    EXPECT_FALSE(doc->layoutValue("Show Data in Full Screen")->asBool());
    window->moveTable();  // in this layout it only switches the tab
    EXPECT_EQ(window->selectedSegment(), 0);
}

TEST_F(FullScreen, TheLayoutFillsTheWindowAsItGrowsToCoverTheScreen) {
    window->togglePrepForFullscreen();
    // The window takes the screen's size after the layout changed.
    window->mainWindow().contentView()->setFrameSize(1600, 1000);
    window->adjustViewsInContentView();
    EXPECT_EQ(window->topViewForFullScreen()->frame(), (GraphicsRect{0, -1, 1600, 1002}));
    EXPECT_EQ(window->fullScreenManualTabView()->frame(), (GraphicsRect{0, 0, 1600, 1002}));
    EXPECT_EQ(window->fullScreenTableView()->frame(), (GraphicsRect{0, 0, 1600, 1002}));
    EXPECT_EQ(window->viewForTable()->frame(), (GraphicsRect{0, 0, 1600, 1002}));
    // Laid out again for the size, the graph's panel goes to the new bottom-right corner.
    window->switchViewsToFullScreen();
    const GraphicsRect panel = window->fullScreenGraphPanel()->frame();
    EXPECT_EQ(panel.x + panel.width, 100 + 1600 - 10);
    // Back in the window the split views fill it again.
    window->togglePrepForFullscreen();
    EXPECT_EQ(window->topSplitView().view->frame().width, 1601);
}

TEST_F(FullScreen, BackFromCoveringTheScreenTheSplitViewsPanesFillTheWindowAgain) {
    platform::View& content = *window->mainWindow().contentView();
    window->togglePrepForFullscreen();
    content.setFrameSize(1600, 1000);
    window->adjustViewsInContentView();
    // Out of full screen at the screen's size, then the window takes its old size back.
    window->togglePrepForFullscreen();
    content.setFrameSize(1000, 700);
    window->adjustViewsInContentView();
    // The split's layout pass asks its delegate to share the change from the
    // size its panes were laid out for.
    DataDocumentSplit& split = window->topSplitView();
    window->layOutSplits();
    // The panes fill the split, side by side, as tall as it is.
    const GraphicsRect area = split.view->frame();
    double x = 0;
    for (const auto& pane : split.view->subviews()) {
        const GraphicsRect frame = pane->frame();
        EXPECT_DOUBLE_EQ(frame.x, x);
        EXPECT_EQ(frame.y, 0);
        EXPECT_DOUBLE_EQ(frame.height, area.height);
        x = frame.x + frame.width + split.view->dividerThickness();
    }
    EXPECT_DOUBLE_EQ(x - split.view->dividerThickness(), area.width);
}

TEST_F(FullScreen, ThumbnailsAndDefinitionsMoveTheTabbedAreaByTheStripsHeight) {
    window->togglePrepForFullscreen();
    window->toggleDefinitionsInFullScreen(true);
    EXPECT_EQ(window->viewOnTheLeft()->superview(), window->topViewForFullScreen().get());
    EXPECT_EQ(window->viewOnTheLeft()->frame().y, 0);
    const GraphicsRect before = window->fullScreenManualTabView()->frame();
    EXPECT_EQ(before.x, 250);
    EXPECT_EQ(before.width, 750);
    window->toggleThumbnailsInFullScreen(true);
    const GraphicsRect after = window->fullScreenManualTabView()->frame();
    EXPECT_EQ(after.y, 90);
    EXPECT_EQ(after.height, before.height - 90);
    EXPECT_EQ(window->viewOnTheLeft()->frame(), (GraphicsRect{0, 90, 250, after.height}));
    EXPECT_EQ(window->thumbnailStrip()->frame(), (GraphicsRect{0, 0, 1000, 90}));
    window->toggleThumbnailsInFullScreen(false);
    EXPECT_EQ(window->fullScreenManualTabView()->frame(), before);
    EXPECT_EQ(window->viewOnTheLeft()->frame().y, 0);
    // Opening the side panel in this layout shows the definitions there and keeps the standard flag.
    window->toggleDefinitionsInFullScreen(true);
    EXPECT_EQ(window->viewOnTheLeft()->superview(), nullptr);
    window->addViewOnLeft();
    EXPECT_TRUE(window->fullScreenShowDefinitions());
    EXPECT_TRUE(window->definitionsButtonOn());
    EXPECT_EQ(window->viewOnTheLeft()->superview(), window->topViewForFullScreen().get());
}

TEST_F(FullScreen, LeavingKeepsTheGraphsWidthUnlessTheTableWouldLoseItsThirtyPoints) {
    struct Case {
        GraphicsSize windowInFullScreen;
        double tableWidth, graphPaneWidth, graphHeight;
    };
    // The graph comes back from its panel at 960 x 660 (the window less 40).
    // In a window of 1000 x 700 it keeps that size; in one shrunk to 900 x 600
    // while in full screen the table keeps 30 points less the divider and
    // the command list 30 points.
    for (const Case& c : {Case{{1000, 700}, 1001 - 960 - 1, 960, 660}, Case{{900, 600}, 30 - 1, 871, 602 - 30}}) {
        DataDocument w(*doc, {1000, 700});
        w.adjustViewsInContentView();
        w.scrollForDrawView()->setFrameSize(990, 690);
        w.togglePrepForFullscreen();
        w.contentView().setFrameSize(c.windowInFullScreen.width, c.windowInFullScreen.height);
        w.togglePrepForFullscreen();
        const double L = c.windowInFullScreen.width + 1;
        EXPECT_EQ(w.topSplitView().view->frame(), (GraphicsRect{0, -1, L, c.windowInFullScreen.height - 90 + 2}));
        EXPECT_EQ(w.viewForTable()->frame().width, c.tableWidth) << L;
        EXPECT_EQ(w.splitForCommands().view->frame(), (GraphicsRect{L - c.graphPaneWidth, 0, c.graphPaneWidth,
                                                                   c.windowInFullScreen.height + 2}));
        EXPECT_EQ(w.scrollForDrawView()->frame().height, c.graphHeight) << L;
        EXPECT_EQ(w.scrollForDrawView()->superview(), w.splitForCommands().view.get());
        EXPECT_FALSE(w.graphPanelVisible());
    }
}

TEST_F(FullScreen, TheGraphPanelFollowsItsButtonAndItsFlag) {
    doc->setLayoutValue("Show Graph", platform::PropertyList::boolean(false));
    window->togglePrepForFullscreen();
    EXPECT_EQ(window->scrollForDrawView()->superview(), window->fullScreenGraphPanel()->contentView().get());
    EXPECT_FALSE(window->graphPanelVisible());
    window->toggleGraphInFullScreen(true);
    EXPECT_TRUE(window->graphPanelVisible());
    window->graphPanelClosed();
    EXPECT_FALSE(window->fullScreenShowGraph());
    EXPECT_FALSE(window->graphButtonOn());
    EXPECT_FALSE(window->graphPanelVisible());
}

TEST_F(FullScreen, TheSeparateWindowSurvivesAFullScreenRoundTrip) {
    doc->setGraphName(0, "Main");
    window->toggleSeparateGraphWindow();
    ASSERT_TRUE(window->separateGraphWindowVisible());
    platform::Window& separate = *window->windowForSeparateGraph();
    EXPECT_EQ(separate.title(), "Main");
    EXPECT_EQ(window->scrollForDrawView()->superview(), separate.contentView().get());
    EXPECT_EQ(window->viewForCommands()->frame().height, window->splitForCommands().view->height());
    window->togglePrepForFullscreen();
    EXPECT_FALSE(window->separateGraphWindowVisible());
    EXPECT_TRUE(window->putGraphInSeparateWindow());
    window->toggleSeparateGraphWindow();  // nothing in this layout
    EXPECT_FALSE(window->separateGraphWindowVisible());
    window->togglePrepForFullscreen();
    EXPECT_TRUE(window->separateGraphWindowVisible());
    EXPECT_EQ(window->scrollForDrawView()->superview(), separate.contentView().get());
    EXPECT_EQ(window->splitForCommands().view->subviews().size(), 1u);
}

TEST_F(FullScreen, ClosingTheSeparateWindowPutsTheGraphBackBelowTheCommandList) {
    const double H = window->splitForCommands().view->height();
    // With the table as the top pane the graph leaves it 30 points.
    ASSERT_TRUE(window->moveTable());
    window->toggleSeparateGraphWindow();
    window->scrollForDrawView()->setFrameSize(700, 2000);
    window->separateGraphWindowClosed();
    EXPECT_FALSE(window->putGraphInSeparateWindow());
    EXPECT_EQ(window->scrollForDrawView()->superview(), window->splitForCommands().view.get());
    EXPECT_EQ(window->scrollForDrawView()->frame().height, H - 1 - 30);
    EXPECT_EQ(window->viewForTable()->frame().height, 30);
    // Below the command list it may take all the split leaves.
    ASSERT_TRUE(window->moveTable());
    window->toggleSeparateGraphWindow();
    window->scrollForDrawView()->setFrameSize(700, 2000);
    window->separateGraphWindowClosed();
    EXPECT_EQ(window->scrollForDrawView()->frame().height, H - 1);
    EXPECT_EQ(window->viewForCommands()->frame().height, 0);
    // Moving a graph that is already in the split is refused.
    window->moveGraphIntoSplitView();
    bool said = false;
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        said = said || m.shortDescription().find("Inconsistent state") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(FullScreen, TheListsOnTheLeftNeverStayUnderTheTabbedAreaAndThePanelKeepsToTheScreensCorner) {
    window->addViewOnLeft();
    ASSERT_EQ(window->viewOnTheLeft()->superview(), &window->contentView());
    // The window covers the second screen; its own frame is still its place out of full screen.
    platform::Screen left, right;
    left.frame = {0, 0, 1600, 1000};
    right.frame = {1600, 0, 1920, 1080};
    right.number = 2;
    platform::Screen::setScreens({left, right});
    window->mainWindow().setFrame({1700, 230, 1000, 700});
    window->togglePrepForFullscreen();
    window->mainWindow().toggleFullScreen();
    window->contentView().setFrame({0, 0, 1920, 1080});
    window->switchViewsToFullScreen();
    // Left open in the window, the lists come back only by their button, beside the tabs.
    EXPECT_EQ(window->viewOnTheLeft()->superview(), nullptr) << "not left in the window under the tabbed area";
    window->toggleDefinitionsInFullScreen(true);
    EXPECT_EQ(window->viewOnTheLeft()->superview(), window->topViewForFullScreen().get());
    EXPECT_EQ(window->fullScreenManualTabView()->frame().x, window->viewOnTheLeft()->frame().width);
    const GraphicsRect panel = window->fullScreenGraphPanel()->frame();
    EXPECT_EQ(panel.x + panel.width, 1600 + 1920 - 10) << "10 points from the covered screen's right edge";
    EXPECT_EQ(panel.y, 20) << "20 points above its bottom";
    platform::Screen::resetForTesting();
}
