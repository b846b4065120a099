// The loupe and the hover window: which of them exists for given switches,
// key changes and pointer movements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/AmbrelDocumentDelegate.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRHoverView.h"
#include "app/Foundation/Views/KRHoverWindow.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Settings/Settings.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/SavePanel.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "app/Windows/DocumentWindow/KRDocumentPresentedGraph.h"
#include "app/Foundation/Views/Printing/KRPrintPanel.h"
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
    // The window's own graph view: the current graph draws into it.
    ASSERT_NE(window.graphView(), nullptr);
    KRDrawingView& own = window.graphView()->view();
    EXPECT_EQ(graph->drawView(), &own);
    EXPECT_EQ(own.drawingDelegate(), graph);
    window.updateMagnificationTracker();
    window.mouseEntered(true);
    EXPECT_TRUE(window.hasMagnificationWindow());
    ASSERT_NE(window.loupe(), nullptr);
    EXPECT_EQ(window.loupe()->forView().get(), &own);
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
    // It draws the graph's own fitted drawing, and nothing once the graph left.
    doc->currentGraph()->setDrawingViewSize(400, 300);
    platform::View shown;
    shown.setFrame({0, 0, 800, 600});
    EXPECT_TRUE(presented->presentationGraphicFor(shown));
    // Its context menu is the graph's own, as in the document window.
    const platform::Event press = platform::Event::mouse(platform::EventType::RightMouseDown, {200, 150});
    std::shared_ptr<platform::Menu> menu = presented->menuAtPoint({200, 150}, press);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->indexOfItemWithTitle("Copy"), -1);
    doc->removeGraphNumber(*doc->locationOfGraph(doc->currentGraph()));
    EXPECT_FALSE(presented->presentationGraphicFor(shown));
    EXPECT_EQ(presented->menuAtPoint({200, 150}, press), nullptr);
    doc.reset();
    platform::RunLoop::main().drain();
}

// The table's import and export items open their panels as sheets on the
// window; the Excel item's panel takes workbooks only.
TEST(OpenedWindow, TheImportAndExportItemsOpenTheirPanelsOnTheWindow) {
    KRVariableKinds::registerBuiltIn();
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDocument& window = DataDocument::openFor(*doc, true);
    for (const char* action : {"importFile:", "importFilePortion:", "importSpecial:", "importExcelSheet:"}) {
        auto item = platform::MenuItem::createWithAction("Import", nullptr, action);
        ASSERT_TRUE(window.performMenuAction(*item)) << action;
        auto panel = platform::OpenPanel::shownSheet();
        ASSERT_TRUE(panel) << action;
        EXPECT_EQ(panel->sheetWindow(), doc->window()) << action;
        EXPECT_EQ(panel->allowsMultipleSelection(), std::string(action) == "importSpecial:") << action;
        if (std::string(action) == "importExcelSheet:") {
            EXPECT_EQ(panel->allowedFileTypes(), (std::vector<std::string>{"xlsx", "xls", "xltx", "xltm"}));
        }
        panel->userCancels();
    }

    // The data export: disabled without a column to export, else a save
    // panel on the window restricted to the accessory's format.
    auto exportItem = platform::MenuItem::createWithAction("Export Data", nullptr, "exportData:");
    EXPECT_FALSE(window.performMenuAction(*exportItem));
    EXPECT_FALSE(platform::SavePanel::shownSheet());
    auto x = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, doc.get());
    x->setName("x");
    doc->dataTable().appendColumnRecordUndo(x, false);
    doc->exportDataAccessory().format().selectItemWithTag(2);
    doc->exportDataAccessory().formatChanged();
    ASSERT_TRUE(window.performMenuAction(*exportItem));
    auto save = platform::SavePanel::shownSheet();
    ASSERT_TRUE(save);
    // On the document's own window, which the chooser is parented to and
    // gives the keys back to (the document itself names no window).
    ASSERT_TRUE(window.window());
    EXPECT_EQ(save->sheetWindow(), window.window());
    EXPECT_EQ(save->allowedFileTypes(), std::vector<std::string>{"csv"});
    EXPECT_TRUE(doc->exportDataAccessory().hasPanel());
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("ambrel-window-export-" + std::to_string(::getpid()));
    save->userChooses(out.string());
    doc->dataTable().exporter().waitUntilFinished();
    EXPECT_FALSE(doc->exportDataAccessory().hasPanel());
    std::ifstream in(out.string() + ".csv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x\n1\n2\n");
    std::filesystem::remove(out.string() + ".csv");

    // Saving the selection as a data object: a package save panel on the
    // window, none while only the row numbers are selected.
    auto objectItem = platform::MenuItem::createWithAction("Save as Data Object", nullptr, "createDataObject:");
    doc->dataTable().selectColumnNumbers({0});
    EXPECT_FALSE(window.performMenuAction(*objectItem));
    EXPECT_FALSE(platform::SavePanel::shownSheet());
    doc->dataTable().selectColumnNumbers({1});
    ASSERT_TRUE(window.performMenuAction(*objectItem));
    auto objectPanel = platform::SavePanel::shownSheet();
    ASSERT_TRUE(objectPanel);
    EXPECT_EQ(objectPanel->sheetWindow(), doc->window());
    EXPECT_EQ(objectPanel->allowedFileTypes(), std::vector<std::string>{"dobject"});
    objectPanel->userCancels();
    doc.reset();
    platform::RunLoop::main().drain();
}


namespace {

// A drawn item at a settable point, named by a settable serial.
class HoverItem : public KRDrawingCommand {
public:
    std::string className() const override { return "HoverItem"; }
    std::string type() const override { return "HoverItem"; }
    platform::PropertyList hoverInfoForPoint(_Point2D, double, const VQ1DAdezDrawingInfo&) override {
        auto a = platform::PropertyList::dictionary();
        a.set("Point", platform::PropertyList::string(KRSingleAxisCommand::pointText(at)));
        a.set("Info", platform::PropertyList::string("y = 42"));
        a.set("Distance", platform::PropertyList::real(1));
        a.set("Serial", platform::PropertyList::string(serial));
        return a;
    }
    _Point2D at{0, 0};
    std::string serial = "row 1";
};

}  // namespace

// With hover information on, entering the graph's view makes the hover
// window over the view's screen; it follows the pointer, draws the bubble
// by the item (checked by pixels) and goes when the pointer leaves, the
// loupe is switched on, or the switch goes off.
TEST_F(Pointer, TheHoverWindowShowsTheNearestItemsBubbleWhileThePointerIsOverTheGraph) {
    platform::Settings::setBool("Hover On", true);
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_NE(graph, nullptr);
    auto item = DataDrawingCommand::createNewFor<HoverItem>(graph);
    graph->appendCommand(item);
    KRDrawingView view{{400, 300}};
    view.setDrawingDelegate(graph);
    graph->setDrawView(&view);
    graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr);
    ASSERT_TRUE(graph->lastDrawInfo());
    const VQRect axis = graph->lastDrawInfo()->objectAtIJ(0, 0)->axisRect();
    item->at = {axis.x + 20, axis.y + 20};
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{100, 200}, VQRect{0, 0, 1920, 1080}});
    window->setHoverViewSource([&view] { return &view; });

    // Without the switch nothing is made.
    window->mouseEntered(true);
    EXPECT_EQ(window->hoverWindow(), nullptr);
    window->mouseExited();

    tools.hoverInformationOn = true;
    platform::Application::setMouseLocation(100 + item->at.x + 3, 200 + item->at.y + 2);
    window->mouseEntered(true);
    KRHoverWindow* hover = window->hoverWindow();
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->frame(), (VQRect{0, 0, 1920, 1080}));
    ASSERT_TRUE(hover->cachedDrawContent());
    EXPECT_EQ(hover->cachedSerial(), "row 1");

    auto context = platform::GraphicsContext::createBitmap(1920, 1080, 1920, 1080);
    hover->contentView()->drawRect(*context, hover->contentView()->bounds());
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    auto pixel = [&](double x, double y) {  // the context's y goes up
        std::array<uint8_t, 4> rgba{};
        image->rgbaAt(int(x), 1080 - 1 - int(y), rgba.data());
        return rgba;
    };
    // The tip at the item's place on the screen, the body above it.
    const _Point2D tip{100 + item->at.x, 200 + item->at.y};
    const auto body = pixel(tip.x + 2, tip.y + 14);
    EXPECT_NEAR(body[3], 128, 2) << "black at half alpha";
    EXPECT_LT(body[0], 10);
    EXPECT_EQ(pixel(tip.x - 4, tip.y + 14)[3], 0) << "left of the bubble the screen shows through";
    EXPECT_EQ(pixel(tip.x + 2, tip.y - 4)[3], 0) << "below the tip too";
    const VQRect text = hover->cachedDrawContent()->objectAtIndex(1)->boundingRectangle();
    int white = 0;
    for (int y = int(text.y); y < int(text.y + text.height); ++y)
        for (int x = int(text.x); x < int(text.x + text.width); ++x)
            if (const auto p = pixel(x, y); p[0] > 200 && p[1] > 200 && p[3] > 200) ++white;
    EXPECT_GT(white, 10) << "the text in white";

    // Moving over the same item asks no redraw; another item does.
    hover->contentView()->clearDirtyRects();
    platform::Application::setMouseLocation(tip.x + 4, tip.y + 2);
    window->mouseMoved(platform::Event::mouse(platform::EventType::MouseMoved, {0, 0}));
    EXPECT_TRUE(hover->contentView()->dirtyRects().empty());
    item->serial = "row 2";
    window->mouseMoved(platform::Event::mouse(platform::EventType::MouseMoved, {0, 0}));
    EXPECT_FALSE(hover->contentView()->dirtyRects().empty());
    EXPECT_EQ(hover->cachedSerial(), "row 2");

    window->mouseExited();
    EXPECT_EQ(window->hoverWindow(), nullptr);
    window->mouseEntered(true);
    ASSERT_NE(window->hoverWindow(), nullptr);
    tools.magnificationOn = true;
    window->updateMagnificationTracker();
    EXPECT_EQ(window->hoverWindow(), nullptr) << "never beside the loupe";
    tools.magnificationOn = false;
    window->mouseEntered(true);
    ASSERT_NE(window->hoverWindow(), nullptr);
    tools.hoverInformationOn = false;
    platform::NotificationCenter::defaultCenter().post("KRToggledHover", nullptr);
    EXPECT_EQ(window->hoverWindow(), nullptr) << "the switch going off takes it";
    graph->setDrawView(nullptr);
    view.setDrawingDelegate(nullptr);
}

// The graph area's view follows the current graph and lets go of a graph
// before it leaves the document.
TEST(OpenedWindow, TheGraphAreasViewFollowsTheCurrentGraph) {
    KRVariableKinds::registerBuiltIn();
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDocument& window = DataDocument::openFor(*doc, true);
    KRDrawingView& view = window.graphView()->view();
    auto* first = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(doc->addNewGraph(), nullptr);
    auto* second = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->drawView(), &view);
    EXPECT_EQ(first->drawView(), nullptr);
    EXPECT_EQ(view.drawingDelegate(), second);
    // The view takes the graph area's size when the splits resize.
    window.splitViewDidResizeSubviews();
    EXPECT_EQ(view.frameSize().width, window.scrollForDrawView()->frame().width);
    // Removing the shown graph: the view goes on to the one that is current then.
    doc->selectGraphNumber(1, false);
    // Kept alive as an undo step would keep it.
    std::shared_ptr<KRDependencyBase> kept = second->shared_from_this();
    doc->removeGraphNumber(1);
    EXPECT_EQ(doc->currentGraph(), first);
    EXPECT_EQ(first->drawView(), &view);
    EXPECT_EQ(view.drawingDelegate(), first);
    // A removed graph that lives on no longer points at the view.
    EXPECT_EQ(second->drawView(), nullptr);
    kept.reset();
    // A graph that goes while it is shown leaves the view without a delegate.
    {
        auto lone = DataDocumentDrawingGraph::createWithDocument(doc.get());
        KRDrawingView other;
        lone->setDrawView(&other);
        other.setDrawingDelegate(lone.get());
        lone.reset();
        EXPECT_EQ(other.drawingDelegate(), nullptr);
    }
    doc.reset();
    platform::RunLoop::main().drain();
}

// A polar graph is drawn in the graph area as a Cartesian one is: it takes
// the view when it becomes current and hands it on when another does.
TEST(OpenedWindow, ThePolarGraphIsDrawnInTheGraphArea) {
    KRVariableKinds::registerBuiltIn();
    auto doc = AmbrelDocument::makeEmpty(false);
    DataDocument& window = DataDocument::openFor(*doc, true);
    KRDrawingView& view = window.graphView()->view();
    DataDocumentDrawingPolar* polar = gallery_templates::polarInPlaceOfTheFirstGraph(*doc);
    doc->selectGraphNumber(0, false);
    window.graphView()->showCurrentGraph();
    EXPECT_EQ(polar->drawView(), &view);
    EXPECT_EQ(view.drawingDelegate(), polar);
    EXPECT_EQ(window.graphView()->shownGraph(), nullptr) << "the Cartesian tools leave it alone";
    view.setFrameSize({300, 300});
    ASSERT_TRUE(polar->createGraphic({300, 300}, 1, true, nullptr, nullptr, nullptr));
    EXPECT_TRUE(view.graphic()) << "the polar drawing reaches the view";
    ASSERT_NE(doc->addNewGraph(), nullptr);
    auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_NE(cartesian, nullptr);
    EXPECT_EQ(polar->drawView(), nullptr);
    EXPECT_EQ(view.drawingDelegate(), cartesian);
    doc.reset();
    platform::RunLoop::main().drain();
}
