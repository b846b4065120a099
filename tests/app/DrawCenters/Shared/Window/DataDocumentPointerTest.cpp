// The loupe and the hover window: which of them exists for given switches,
// key changes and pointer movements.
#include <gtest/gtest.h>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/AmbrelDocumentDelegate.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "app/DrawCenters/Shared/Window/DataDocument.h"
#include "app/Shell/KRPreferencesController.h"
#include "app/Variables/Kinds/KRVariableKinds.h"
#include "app/Views/KRDrawingView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "platform/UI/Menu.h"
#include "app/DrawCenters/Shared/Window/KRDocumentPresentedGraph.h"
#include "app/Views/Printing/KRPrintPanel.h"
#include "platform/Sharing/SharingService.h"

namespace {

struct Pointer : ::testing::Test {
    Pointer() {
        KRVariableKinds::registerBuiltIn();
        doc = AmbrelDocument::makeEmpty(false);
        window = std::make_unique<DataDocument>(*doc, platform::GraphicsSize{1000, 700});
        window->setPointerTools([this] { return tools; });
    }
    ~Pointer() override {
        window.reset();
        platform::RunLoop::main().drain();
    }
    DataDocument::PointerTools tools;
    std::unique_ptr<AmbrelDocument> doc;
    std::unique_ptr<DataDocument> window;
};

}  // namespace

TEST_F(Pointer, SwitchingTheLoupeOnDropsTheHoverWindowAndOffAgainKeepsTracking) {
    tools.hoverInformationOn = true;
    window->mouseEntered(true);
    EXPECT_TRUE(window->hasHoverWindow());
    tools.magnificationOn = true;
    window->updateMagnificationTracker();
    EXPECT_FALSE(window->hasHoverWindow());
    window->mouseEntered(true);
    EXPECT_TRUE(window->hasMagnificationWindow());
    EXPECT_TRUE(window->handleScrollWheel());
    tools.magnificationOn = false;
    window->updateMagnificationTracker();
    EXPECT_FALSE(window->hasMagnificationWindow());
    EXPECT_TRUE(window->graphTracksMouse());  // the hover tool is still on
    EXPECT_FALSE(window->handleScrollWheel());
    tools.hoverInformationOn = false;
    window->updateMagnificationTracker();
    EXPECT_FALSE(window->graphTracksMouse());
}

namespace {
struct NoLoupe : AmbrelDocumentDelegate {
    bool answersDelegateOperation(AmbrelDocumentDelegateOperation op) const override {
        return op == AmbrelDocumentDelegateOperation::ShouldDisplayLoop;
    }
    bool shouldDisplayLoop(AmbrelDocument&) override { return false; }
};
}  // namespace

TEST_F(Pointer, ADelegateThatSaysNoKeepsTheLoupeOff) {
    NoLoupe delegate;
    doc->setDelegate(&delegate);
    tools.magnificationOn = true;
    window->updateMagnificationTracker();
    EXPECT_FALSE(window->graphTracksMouse());
    window->mouseEntered(true);
    EXPECT_FALSE(window->hasMagnificationWindow());
    doc->setDelegate(nullptr);
}

TEST_F(Pointer, KeyChangesShowTheToolAtOnceOrDropIt) {
    tools.magnificationOn = true;
    window->magnificationWindowToggled(true, true, true);  // key, pointer over the graph
    EXPECT_TRUE(window->hasMagnificationWindow());
    window->magnificationWindowToggled(false, false, true);  // resigned; no mouse-moved events
    EXPECT_TRUE(window->hasMagnificationWindow());
    EXPECT_FALSE(window->graphTracksMouse());
    window->magnificationWindowToggled(false, true, true);
    EXPECT_FALSE(window->hasMagnificationWindow());
    // Leaving the graph drops the windows; entering again makes a new loupe.
    window->mouseEntered(true);
    EXPECT_TRUE(window->hasMagnificationWindow());
    window->mouseExited();
    EXPECT_FALSE(window->hasMagnificationWindow());
    window->mouseEntered(false);  // not in the key window: nothing
    EXPECT_FALSE(window->hasMagnificationWindow());
    window->mouseEntered(true);
    window->windowResignedKey(nullptr);
    EXPECT_TRUE(window->hasMagnificationWindow());
    window->windowResignedKey(&window->mainWindow());
    EXPECT_FALSE(window->hasMagnificationWindow());
}

// With the graph's view at hand the document opens a real loupe over it,
// feeds it the wheel and lets it go when the pointer leaves or another opens.
TEST_F(Pointer, TheLoupeOpensOverTheGraphViewAndGoesWhenAnotherOpens) {
    platform::RunLoop::TestClock clock;
    auto view = std::make_shared<KRDrawingView>(KRSize{400, 300});
    view->setScreenPlacement(KRDrawingView::ScreenPlacement{{100, 100}, VQRect{0, 0, 1920, 1080}});
    window->setMagnifiedViewSource([view] { return view; });
    tools.magnificationOn = true;
    window->updateMagnificationTracker();
    window->mouseEntered(true);
    ASSERT_NE(window->loupe(), nullptr);
    EXPECT_EQ(VQMagnificationWindow::openLoupe(), window->loupe());
    EXPECT_EQ(window->loupe()->forView(), view);
    const double large = window->loupe()->magnificationLargeRadius();
    EXPECT_TRUE(window->handleScrollWheel(nullptr));
    const platform::Event wheel = platform::Event::scrollWheel(platform::GraphicsPoint{}, 0, 10);
    EXPECT_TRUE(window->handleScrollWheel(&wheel));
    EXPECT_GT(window->loupe()->magnificationLargeRadius(), large);
    platform::Application::setMouseLocation(300, 400);
    window->mouseMoved(platform::Event::mouse(platform::EventType::MouseMoved, {200, 300}));
    EXPECT_EQ(window->loupe()->focusPoint().x, 300);
    window->mouseExited();
    EXPECT_EQ(window->loupe(), nullptr);
    EXPECT_FALSE(window->hasMagnificationWindow());

    window->mouseEntered(true);
    ASSERT_NE(window->loupe(), nullptr);
    auto other = VQMagnificationWindow::createWindowFor(view);  // another graph's loupe
    EXPECT_EQ(window->loupe(), nullptr);
    EXPECT_FALSE(window->hasMagnificationWindow());
    other->disconnect();
}

// The window the application gives a document finds the loupe's view in the
// graph that is current when the pointer comes in, and a focus move in the
// window deselects the document's commands.
TEST(OpenedWindow, TheLoupeTakesTheCurrentGraphsViewAndFocusMovesDeselect) {
    KRVariableKinds::registerBuiltIn();
    platform::RunLoop::TestClock clock;
    auto doc = AmbrelDocument::makeEmpty(false);
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_NE(graph, nullptr);
    KRDrawingView view(KRSize{400, 300});
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{100, 100}, VQRect{0, 0, 1920, 1080}});
    DataDocument& window = DataDocument::openFor(*doc, true);
    EXPECT_EQ(doc->windowModel(), &window);
    VQMagnificationWindowDefaults& loupe = VQMagnificationWindowDefaults::createShared();
    loupe.toggleLoupeTool();
    // No graph view yet: the loupe is wanted but has nothing to show.
    window.updateMagnificationTracker();
    window.mouseEntered(true);
    EXPECT_TRUE(window.hasMagnificationWindow());
    EXPECT_EQ(window.loupe(), nullptr);
    window.mouseExited();
    graph->setDrawView(&view);
    window.mouseEntered(true);
    ASSERT_NE(window.loupe(), nullptr);
    EXPECT_EQ(window.loupe()->forView().get(), &view);
    window.mouseExited();
    EXPECT_EQ(window.loupe(), nullptr);
    graph->setDrawView(nullptr);
    VQMagnificationWindowDefaults::createShared();

    auto command = graph->addCommandWithType("plot");
    ASSERT_NE(command, nullptr);
    graph->selectCommandWithEvent(command.get());
    ASSERT_EQ(graph->selectedCommand(), command.get());
    window.removeViewOnLeft();
    EXPECT_EQ(graph->selectedCommand(), nullptr);
    doc.reset();
    platform::RunLoop::main().drain();
}

// The window's own menu actions: printing opens the print panel and a
// refused choice prints nothing and says why; the movie actions reach the
// document; presentations get one stand-in per graph, gone with its graph.
TEST(OpenedWindow, MenuActionsPrintThroughThePanelAndPresentTheCurrentGraph) {
    KRVariableKinds::registerBuiltIn();
    VQMessageCenter::resetForTesting();
    platform::Application::resetForTesting();
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDocument& window = DataDocument::openFor(*doc, true);
    auto other = platform::MenuItem::createWithAction("Other", nullptr, "toggleSnapToGrid:");
    EXPECT_FALSE(window.performMenuAction(*other));

    auto print = platform::MenuItem::createWithAction("Print...", nullptr, "printDocument:");
    ASSERT_TRUE(window.performMenuAction(*print));
    ASSERT_NE(window.printPanel(), nullptr);
    EXPECT_TRUE(window.printPanel()->isShown());
    ASSERT_TRUE(window.printPanel()->setPageRange(2, 2));
    window.printPanel()->userPrints();
    EXPECT_TRUE(app_test::received("The pages 2 to 2 are not in the document, which has 1 page"));

    // Without a usable animation the movie actions beep.
    doc->setAnimationController(nullptr);
    auto frames = platform::MenuItem::createWithAction("Save Movie Frames...", nullptr, "saveMovieFrames:");
    EXPECT_FALSE(window.performMenuAction(*frames));
    EXPECT_EQ(platform::Application::beepCount(), 1);

    // An item of the share menu shares the current graph through its service.
    doc->currentGraphEntry()->drawing()->setDrawingViewSize(300, 200);
    std::vector<std::vector<platform::SharingItem>> handed;
    auto service = std::make_shared<platform::SharingService>(
        platform::SharingService::Kind::PostOnTwitter, "Post",
        [&](const std::vector<platform::SharingItem>& items) -> std::optional<std::string> {
            handed.push_back(items);
            return std::nullopt;
        });
    auto share = platform::MenuItem::createWithAction("Post", nullptr, "selectSharingServiceImage:");
    share->setRepresentedObject(service);
    ASSERT_TRUE(window.performMenuAction(*share));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_FALSE(handed[0].empty());
    // An item without a service shares nothing.
    auto bare = platform::MenuItem::createWithAction("Post", nullptr, "selectSharingServiceImage:");
    EXPECT_FALSE(window.performMenuAction(*bare));
    EXPECT_EQ(handed.size(), 1u);
    platform::SharingService::resetForTesting();

    // A composite graph is added to the window's document.
    const int64_t graphs = doc->numberOfGraphs();
    auto composite = platform::MenuItem::createWithAction("New Composite Graph", nullptr, "addNewCompositionGraph:");
    ASSERT_TRUE(window.performMenuAction(*composite));
    EXPECT_EQ(doc->numberOfGraphs(), graphs + 1);

    KRPresentedGraph* presented = window.presentedCurrentGraph();
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(window.presentedCurrentGraph(), presented);
    EXPECT_EQ(&presented->drawingDelegate(), dynamic_cast<KRDrawingViewDelegate*>(doc->currentGraph()));
    EXPECT_EQ(presented->undoManager(), doc->documentUndoManager());
    doc.reset();
    platform::RunLoop::main().drain();
}
