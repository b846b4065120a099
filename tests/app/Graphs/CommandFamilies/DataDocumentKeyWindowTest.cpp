// The window's key changes and what follows them (the loupe, the hover
// window, the listeners), the split views' resize notice, the corner view,
// the set-up of an opened window, the full-screen backgrounds and dimmer,
// and the actions on the window's views.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRFullScreenDimmerWindow.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRHelpNoteView.h"
#include "platform/Settings/Settings.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Screen.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

using platform::GraphicsRect;
using platform::GraphicsSize;

namespace {

struct KeyListener : KRDocumentListener {
    int becameKey = 0, resignedKey = 0;
    void documentWindowDidBecomeKey() override { ++becameKey; }
    void documentWindowDidResignKey() override { ++resignedKey; }
};

struct KeyWindow : ::testing::Test {
    KeyWindow() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        platform::Application::resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, GraphicsSize{1000, 700});
        window->adjustViewsInContentView();
        window->setPointerTools([this] { return tools; });
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    }
    ~KeyWindow() override {
        if (graph) graph->setDrawView(nullptr);
        window.reset();
        platform::Screen::resetForTesting();
        platform::Application::resetForTesting();
        platform::RunLoop::main().drain();
    }
    // The pointer over the middle of the graph's scroll view, in screen coordinates.
    void pointerOverGraph(bool over) {
        const platform::View& scroll = *window->scrollForDrawView();
        const platform::GraphicsPoint middle =
            scroll.convertPointToView({scroll.width() / 2, scroll.height() / 2}, nullptr);
        const platform::GraphicsPoint screen = window->mainWindow().convertPointToScreen(middle);
        if (over) platform::Application::setMouseLocation(screen.x, screen.y);
        else platform::Application::setMouseLocation(screen.x + 5000, screen.y);
    }
    DataDocument::PointerTools tools;
    std::unique_ptr<AmbrelDocument> doc;
    std::unique_ptr<DataDocument> window;
    DataDocumentDrawingGraph* graph = nullptr;
};

}  // namespace

TEST_F(KeyWindow, KeyChangesMoveTheToolsAndReachTheListeners) {
    KeyListener listener;
    doc->addListenerForSelector(&listener, KRDocumentNotice::WindowDidBecomeKey);
    doc->addListenerForSelector(&listener, KRDocumentNotice::WindowDidResignKey);
    tools.hoverInformationOn = true;

    // Key with the pointer over the graph: the hover window shows at once.
    pointerOverGraph(true);
    window->windowDidBecomeKey();
    EXPECT_TRUE(window->windowIsKey());
    EXPECT_TRUE(window->hasHoverWindow());
    EXPECT_EQ(listener.becameKey, 1);

    // Losing key status drops it when the window takes mouse-moved events.
    window->windowDidResignKey();
    EXPECT_FALSE(window->hasHoverWindow());
    EXPECT_EQ(listener.resignedKey, 1);

    // Key again with the pointer elsewhere: nothing shows until it comes in.
    pointerOverGraph(false);
    window->windowDidBecomeKey();
    EXPECT_FALSE(window->hasHoverWindow());
    EXPECT_TRUE(window->graphTracksMouse());
    window->mouseEntered(true);
    ASSERT_TRUE(window->hasHoverWindow());

    // A window without mouse-moved events only stops the graph's tracking.
    window->setAcceptsMouseMovedEvents(false);
    window->windowDidResignKey();
    EXPECT_FALSE(window->graphTracksMouse());
    EXPECT_TRUE(window->hasHoverWindow());
    EXPECT_EQ(listener.resignedKey, 2);

    // Switching the tools off while not key drops the window (the switch's notice).
    tools.hoverInformationOn = false;
    platform::NotificationCenter::defaultCenter().post("VQMagnificationToggled", nullptr);
    EXPECT_FALSE(window->hasHoverWindow());
    doc->removeListenerForSelector(&listener, KRDocumentNotice::WindowDidBecomeKey);
    doc->removeListenerForSelector(&listener, KRDocumentNotice::WindowDidResignKey);
}

TEST_F(KeyWindow, BecomingKeyInTheFullScreenLayoutKeepsTheGraphPanelAsTheUserLeftIt) {
    window->togglePrepForFullscreen();
    ASSERT_TRUE(window->inFullScreenMode());
    window->toggleGraphInFullScreen(true);
    ASSERT_TRUE(window->graphPanelVisible());
    window->windowDidResignKey();
    window->windowDidBecomeKey();
    EXPECT_TRUE(window->graphPanelVisible());
    // A panel the user closed does not come back with the window.
    window->graphPanelClosed();
    window->windowDidResignKey();
    window->windowDidBecomeKey();
    EXPECT_FALSE(window->graphPanelVisible());
    window->toggleGraphInFullScreen(true);
    window->togglePrepForFullscreen();
}

TEST_F(KeyWindow, ResizedSplitsGiveEveryGraphTheScrollViewsSize) {
    doc->addNewGraph();
    ASSERT_EQ(doc->numberOfGraphs(), 2);
    const int rebuilds = doc->listOfGraphsRebuilds();
    window->splitViewDidResizeSubviews();
    const GraphicsRect scroll = window->scrollForDrawView()->frame();
    for (const KRGraphEntryPtr& entry : doc->listOfAllGraphs()) {
        auto* g = dynamic_cast<KRGraphEntry*>(entry.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->drawing()->drawingViewSize(), std::make_pair(scroll.width, scroll.height));
    }
    EXPECT_GT(doc->listOfGraphsRebuilds(), rebuilds);
    // With the loupe switched on the hover window goes as the panes settle.
    tools.hoverInformationOn = true;
    window->mouseEntered(true);
    ASSERT_TRUE(window->hasHoverWindow());
    tools.magnificationOn = true;
    window->splitViewDidResizeSubviews();
    EXPECT_FALSE(window->hasHoverWindow());
    // During the closing script the panes are left alone.
    window->setClosingScript(true);
    const int resets = window->drawingSizeResets();
    window->splitViewDidResizeSubviews();
    EXPECT_EQ(window->drawingSizeResets(), resets);
}

TEST_F(KeyWindow, TheCornerViewShowsOnceAtTheTopLeftAndHides) {
    int made = 0;
    DataDocument::registerTopLeftLayout("Corner", [&made](AmbrelDocument&) {
        ++made;
        auto view = std::make_shared<platform::View>();
        view->setFrame({50, 50, 120, 40});
        return view;
    });
    // No graph view yet: nothing is made.
    window->displayViewInTopLeft("Corner");
    EXPECT_EQ(window->viewForTopLeftCorner(), nullptr);
    KRDrawingView view(KRSize{400, 300});
    graph->setDrawView(&view);
    const int redraws = view.redrawRequests();
    // Through the document, which passes it to its window.
    window->displayViewInTopLeft("Unknown");
    EXPECT_EQ(window->viewForTopLeftCorner(), nullptr);
    window->displayViewInTopLeft("Corner");
    window->displayViewInTopLeft("Corner");
    ASSERT_NE(window->viewForTopLeftCorner(), nullptr);
    EXPECT_EQ(made, 1);
    const platform::View& scroll = *window->scrollForDrawView();
    int shown = 0;
    for (const auto& sub : scroll.subviews()) shown += sub == window->viewForTopLeftCorner();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(window->viewForTopLeftCorner()->frame(), (GraphicsRect{0, scroll.height() - 40, 120, 40}));
    EXPECT_GT(view.redrawRequests(), redraws);
    window->hideViewInTopLeft();
    EXPECT_EQ(window->viewForTopLeftCorner()->superview(), nullptr);
    window->hideViewInTopLeft();  // hidden already: nothing
    DataDocument::registerTopLeftLayout("Corner", nullptr);
}

TEST(OpenedDocumentWindow, SetUpPanelsToolbarAndTheDocumentsSidePanel) {
    KRVariableKinds::registerBuiltIn();
    KRPreferencesController::sharedPreferences().resetForTesting();
    platform::Screen::setMainScreen(platform::Screen{.frame = {0, 0, 1280, 800}, .visibleFrame = {0, 0, 1280, 780}});
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDocument& window = DataDocument::openFor(*doc, true);
    ASSERT_TRUE(window.toolbar());
    EXPECT_EQ(window.toolbar()->identifier, "Commands-5.1");
    EXPECT_TRUE(window.toolbar()->allowsUserCustomization && window.toolbar()->autosavesConfiguration);
    EXPECT_TRUE(window.toolbar()->visible && window.toolbar()->smallSize && window.toolbar()->iconAndLabel);
    // The least size keeps the panes usable, and the screen is told it.
    EXPECT_EQ(window.minimumWindowSize(), (GraphicsSize{680, 420}));
    EXPECT_EQ(window.mainWindow().contentMinSize(), window.minimumWindowSize());
    // A new window's 1300 x 770 within the screen's room (its visible frame
    // less the window's menu bar and frame).
    EXPECT_EQ(window.contentSize(), (GraphicsSize{1280, 720}));
    EXPECT_EQ(window.definitionsDragTypes(), std::vector<std::string>{"KRParameter"});
    // The table's cells have the keyboard focus first.
    ASSERT_TRUE(window.spreadsheetViews());
    EXPECT_EQ(window.mainWindow().firstResponder(), window.spreadsheetViews()->content.get());
    EXPECT_EQ(DataDocument::restrictDragRange(), (std::pair<int64_t, int64_t>{0, 20000}));
    EXPECT_EQ(window.windowWillReturnUndoManager(), doc->undoManager());
    EXPECT_TRUE(window.leftPanelInWindow());

    // The document's own requests for its side panel reach the window.
    doc->closeParameterDrawer();
    EXPECT_FALSE(doc->parameterDrawerOpen());
    EXPECT_FALSE(window.leftPanelInWindow());
    doc->openParameterDrawer();
    EXPECT_TRUE(window.leftPanelInWindow());
    window.togglePrepForFullscreen();
    doc->closeParameterDrawer();
    EXPECT_FALSE(window.fullScreenShowDefinitions());
    doc->openParameterDrawer();
    EXPECT_TRUE(window.fullScreenShowDefinitions());
    EXPECT_TRUE(doc->viewOnLeftOpen()) << "the standard layout keeps its panel";
    doc->closeParameterDrawer();
    window.togglePrepForFullscreen();

    // The system's scroller style changing rebuilds the thumbnails.
    const int rebuilds = doc->listOfGraphsRebuilds();
    platform::NotificationCenter::defaultCenter().post(DataDocument::kScrollerStyleNotification, nullptr);
    EXPECT_EQ(doc->listOfGraphsRebuilds(), rebuilds + 1);
    platform::Screen::resetForTesting();
}

TEST(OpenedDocumentWindow, FocusModeOpensInTheFullScreenLayout) {
    KRVariableKinds::registerBuiltIn();
    KRPreferencesController::sharedPreferences().resetForTesting();
    KRPreferencesController::sharedPreferences().changeFocusMode(true);
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDocument& window = DataDocument::openFor(*doc, false);
    EXPECT_TRUE(window.inFullScreenMode());
    // The cells, which sit in the data tab now.
    ASSERT_TRUE(window.spreadsheetViews());
    platform::View* cells = window.spreadsheetViews()->content.get();
    EXPECT_EQ(window.mainWindow().firstResponder(), cells);
    EXPECT_TRUE(cells->isDescendantOf(window.fullScreenTableView().get()));
    KRPreferencesController::sharedPreferences().changeFocusMode(false);
    KRPreferencesController::sharedPreferences().resetForTesting();
}

TEST_F(KeyWindow, TheFullScreenLayoutChangesBackgroundsAndFollowsTheGraphWindowsSize) {
    EXPECT_EQ(window->windowBackground(), DataDocument::kWindowBackground);
    window->togglePrepForFullscreen();
    EXPECT_EQ(window->windowBackground(), DataDocument::kUnderPageBackground);
    EXPECT_FALSE(window->commandListDrawsBackground());
    EXPECT_FALSE(window->graphListDrawsBackground());
    // The graph moved into the panel and takes its size.
    const GraphicsSize panel{window->scrollForDrawView()->width(), window->scrollForDrawView()->height()};
    EXPECT_EQ(graph->drawingViewSize(), std::make_pair(panel.width, panel.height));
    const int resets = window->drawingSizeResets();
    window->windowDidResize(window->mainWindow());
    EXPECT_EQ(window->drawingSizeResets(), resets) << "only the graph's own window counts";
    window->windowDidResize(*window->fullScreenGraphPanel());
    EXPECT_EQ(window->drawingSizeResets(), resets + 1);
    window->togglePrepForFullscreen();
    EXPECT_EQ(window->windowBackground(), DataDocument::kWindowBackground);
    EXPECT_TRUE(window->commandListDrawsBackground() && window->graphListDrawsBackground());
    const GraphicsRect back = window->scrollForDrawView()->frame();
    EXPECT_EQ(graph->drawingViewSize(), std::make_pair(back.width, back.height));
}

TEST(FullScreenDimmer, CoversTheScreenOfItsWindowTransparentlyOrIsNotMade) {
    platform::Screen::setScreens({platform::Screen{.frame = {0, 0, 1440, 900}},
                                  platform::Screen{.frame = {1440, 0, 1920, 1080}, .number = 2}});
    platform::Window window;
    window.setFrame({1500, 100, 600, 400});
    auto dimmer = KRFullScreenDimmerWindow::createWindowForWindow(window);
    ASSERT_NE(dimmer, nullptr);
    EXPECT_EQ(dimmer->frame(), (GraphicsRect{1440, 0, 1920, 1080}));
    EXPECT_TRUE(dimmer->isFloatingPanel() && dimmer->ignoresMouseEvents() && dimmer->orderedFront());
    EXPECT_FALSE(dimmer->opaque());
    EXPECT_EQ(dimmer->backgroundColor(), (platform::GraphicsColor{1, 1, 1, 0}));
    // Mostly on the first screen: that one.
    window.setFrame({1000, 100, 600, 400});
    EXPECT_EQ(KRFullScreenDimmerWindow::createWindowForWindow(window)->frame(), (GraphicsRect{0, 0, 1440, 900}));
    window.setFrame({-5000, -5000, 600, 400});
    EXPECT_EQ(KRFullScreenDimmerWindow::createWindowForWindow(window), nullptr);
    platform::Screen::resetForTesting();
}

TEST_F(KeyWindow, ViewActionsFoldTheRightListAndFollowTheGraphsFrame) {
    auto a = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, doc.get());
    doc->dataTable().insertColumnsAt({a}, 1, false);
    auto plot = graph->addCommandWithType("plot");
    auto text = graph->addCommandWithType("text");
    ASSERT_TRUE(plot && text);
    graph->commandController().deselectAll();
    // Nothing selected: the graph's visible commands.
    EXPECT_EQ(window->compressViewSelection(), int64_t(graph->commandController().visibleControllers().size()));
    // The selected columns fold their settings.
    a->openToggle();
    ASSERT_TRUE(a->isOpen());
    doc->dataTable().selectColumnNumbers({0, 1});
    EXPECT_EQ(window->compressViewSelection(), 2);
    EXPECT_FALSE(a->isOpen());
    // The graph's selected commands win over the table's columns.
    graph->commandController().selectEntry(text);
    EXPECT_EQ(window->compressViewSelection(), 1);
    // The graph's selection changing takes the table's.
    doc->dataTable().selectColumnNumbers({1});
    ASSERT_FALSE(doc->dataTable().selectedColumnIndexes().empty());
    window->selectionChanged();
    EXPECT_TRUE(doc->dataTable().selectedColumnIndexes().empty());

    // The quick look shows the shown columns without a selection.
    const auto looked = window->whatToPutInQuickLook();
    EXPECT_NE(std::find(looked.begin(), looked.end(), a.get()), looked.end());

    // The graph's frame: every graph takes the scroll view's size, another's view its frame.
    doc->addNewGraph();
    auto* second = dynamic_cast<KRGraphEntry*>(doc->listOfAllGraphs().back().get());
    ASSERT_NE(second, nullptr);
    auto* other = dynamic_cast<DataDocumentDrawingGraph*>(second->drawing());
    ASSERT_NE(other, nullptr);
    KRDrawingView mine(KRSize{10, 10}), theirs(KRSize{10, 10});
    graph->setDrawView(&mine);
    other->setDrawView(&theirs);
    const GraphicsRect scroll = window->scrollForDrawView()->frame();
    const int rebuilds = doc->listOfGraphsRebuilds();
    window->drawFrameChanged(graph);
    EXPECT_EQ(other->drawingViewSize(), std::make_pair(scroll.width, scroll.height));
    EXPECT_EQ(theirs.frameSize(), (KRSize{scroll.width, scroll.height}));
    EXPECT_EQ(mine.frameSize(), (KRSize{10, 10})) << "the reporting graph sized its own view";
    EXPECT_GT(doc->listOfGraphsRebuilds(), rebuilds);
    other->setDrawView(nullptr);

    // Drawings for other callers come from the current graph.
    const auto drawing = window->createGraphic(KRSize{300, 200}, 1, false, nullptr, nullptr);
    ASSERT_TRUE(drawing);
    EXPECT_NE(*drawing, nullptr);
}

// A new document's window shows the help notes for new users while the user
// wants them: in the definitions list and, for a document's one graph, in
// its command list; a window of a document read from a file shows none.
TEST(OpenedDocumentWindow, ANewDocumentShowsItsHelpNotesWhileTheUserWantsThem) {
    KRVariableKinds::registerBuiltIn();
    KRPreferencesController::sharedPreferences().resetForTesting();
    const bool wasOn = platform::Settings::boolean(KRHelpNoteView::kShowNotesKey);
    const auto noteIn = [](VQDraggableViewsController& list) -> KRHelpNoteView* {
        for (const auto& v : list.viewListWithoutUpdate()->subviews())
            if (auto* note = dynamic_cast<KRHelpNoteView*>(v.get())) return note;
        return nullptr;
    };
    struct Case {
        const char* what;
        bool wanted, newDocument, notes;
    };
    const Case cases[] = {
        {"wanted, new document", true, true, true},
        {"not wanted", false, true, false},
        {"read from a file", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Settings::setBool(KRHelpNoteView::kShowNotesKey, c.wanted);
        auto doc = AmbrelDocument::makeEmpty(false);
        doc->definedObjectsController().connectViewList(std::make_shared<VQViewList>());
        DataDocumentDrawing* graph = doc->currentGraph();
        ASSERT_NE(graph, nullptr);
        graph->commandController().connectViewList(std::make_shared<VQViewList>());
        DataDocument& window = DataDocument::openFor(*doc, c.newDocument);
        EXPECT_EQ(window.helpNotesAdded(), c.notes);
        KRHelpNoteView* definitions = noteIn(doc->definedObjectsController());
        KRHelpNoteView* commands = noteIn(graph->commandController());
        EXPECT_EQ(definitions != nullptr, c.notes);
        EXPECT_EQ(commands != nullptr, c.notes);
        // The table's note is in the spreadsheet's cells.
        ASSERT_TRUE(window.spreadsheet());
        EXPECT_EQ(window.spreadsheet()->newUserInfoDisplayed(), c.notes);
        EXPECT_EQ(window.spreadsheetViews()->content->subviews().empty(), !c.notes);
        if (definitions) {
            EXPECT_EQ(definitions->layout(), "Help for new users Variables");
        }
        if (commands) {
            EXPECT_EQ(commands->layout(), "Help for new users Commands");
        }
        doc.reset();
        platform::RunLoop::main().drain();
    }
    platform::Settings::setBool(KRHelpNoteView::kShowNotesKey, wasOn);
}
