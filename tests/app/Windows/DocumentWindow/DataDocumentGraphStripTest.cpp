// The opened window shows the document's graphs in its strip, and the
// reference menus point at a graph's thumbnail or at the row of the group
// that hides it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRDocumentGraphStrip.h"
#include "app/Windows/GraphList/KRThumbnailQueue.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Windows/GraphList/KRViewOfGraphsList.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "app/Model/CommandBase/Presentation/KRViewForPresentation.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDocumentStripViews.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Screen.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct StripWindow {
    StripWindow() {
        KRVariableKinds::registerBuiltIn();
        platform::Application::resetForTesting();
        KRFloatingArrow::resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        while (doc->numberOfGraphs() < 3) doc->addNewGraph(false, true);
        for (int64_t i = 0; i < 3; ++i) doc->setGraphName(i, std::string(1, char('A' + i)));
        // A [ B ] C
        group = doc->createGroupAroundGraph(doc->graphNumber(1));
        window = &DataDocument::openFor(*doc, true);
        selector.setDocument(doc.get());
    }
    ~StripWindow() {
        KRFloatingArrow::resetForTesting();
        selector.setDocument(nullptr);  // it follows the document's notices
        doc.reset();
        platform::RunLoop::main().drain();
    }
    KRViewOfGraphsList& list() { return window->graphStrip()->graphsList(); }
    DataDocumentDrawing* graphNamed(const std::string& name) {
        for (int64_t i = 0; i < doc->numberOfGraphs(); ++i)
            if (auto* g = dynamic_cast<KRGraphEntry*>(doc->graphNumber(i)); g && g->name() == name) return g->drawing();
        return nullptr;
    }
    platform::View* thumbnailOf(const std::string& name) {
        return list().thumbnailForSerial(graphNamed(name)->serialNumber()).get();
    }
    // Where the arrow of an item standing for the object points; none without an arrow.
    const platform::View* arrowFor(const std::string& represented) {
        KRFloatingArrow::resetForTesting();
        auto item = platform::MenuItem::createWithAction("x", nullptr, "");
        item->setRepresentedObject(represented);
        selector.displayArrow(item.get());
        return KRFloatingArrow::isShown() ? KRFloatingArrow::pointsAt() : nullptr;
    }
    std::shared_ptr<AmbrelDocument> doc;
    KRGraphGroupOpen* group = nullptr;
    DataDocument* window = nullptr;
    KRDrawingCommandSelector selector;
};

TEST(DocumentGraphStrip, TheOpenedWindowShowsEveryGraphAndFollowsTheList) {
    StripWindow f;
    ASSERT_NE(f.window->graphStrip(), nullptr);
    // A [ B ] C and the add-graph button, inside the window's strip area.
    ASSERT_EQ(f.list().subviews().size(), 6u);
    for (const char* name : {"A", "B", "C"}) {
        platform::View* t = f.thumbnailOf(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->window().get(), &f.window->mainWindow()) << name;
    }
    EXPECT_EQ(f.list().subviews()[1], f.group->thumbnail());
    auto* current = dynamic_cast<KRViewOfGraph*>(f.list().thumbnailForSerial(f.doc->currentGraph()->serialNumber()).get());
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->selected());

    // A new graph and a change of the current graph reach the strip.
    f.doc->addNewGraph(false, true);
    EXPECT_EQ(f.list().subviews().size(), 7u);
    f.doc->selectGraphNumber(*f.doc->locationOfGraph(f.graphNamed("C")), false);
    int selected = 0;
    for (const auto& view : f.list().subviews())
        if (auto* t = dynamic_cast<KRViewOfGraph*>(view.get()); t && t->selected()) {
            ++selected;
            EXPECT_EQ(t->forDrawing(), f.graphNamed("C"));
        }
    EXPECT_EQ(selected, 1);

    // A closed group shows only its opener.
    f.group->setOpen(false);
    f.doc->updateListOfGraphs();
    EXPECT_EQ(f.thumbnailOf("B"), nullptr);
    EXPECT_EQ(f.list().subviews().size(), 5u);
}

TEST(DocumentGraphStrip, MenuArrowsPointAtThumbnailsOrTheGroupThatHidesThem) {
    StripWindow f;
    auto serialText = [](int64_t serial) { return std::to_string(serial); };
    const int64_t bEntry = f.doc->graphNumber(*f.doc->locationOfGraph(f.graphNamed("B")))->serialNumber();
    EXPECT_EQ(f.arrowFor("Graph:" + serialText(bEntry)), f.thumbnailOf("B"));
    EXPECT_EQ(f.arrowFor("Graph:" + serialText(f.group->serialNumber())), f.group->thumbnail().get());
    // A command of a graph whose list is not shown: its graph's thumbnail.
    KRGraphLink* b = f.graphNamed("B");
    ASSERT_GT(b->numberOfCommandsInList(), 0);
    KRCommandLink* command = b->commandLinkAtIndex(0);
    const std::string commandItem = "Command:" + serialText(command->serialNumber());
    EXPECT_EQ(f.arrowFor(commandItem), f.thumbnailOf("B"));
    const std::string collapserItem = "Collapser:" + serialText(*f.doc->locationOfGraph(b)) + ":0";
    EXPECT_EQ(f.arrowFor(collapserItem), f.thumbnailOf("B"));

    // B hidden in its closed group: the group's row stands for it.
    f.group->setOpen(false);
    f.doc->updateListOfGraphs();
    EXPECT_EQ(f.arrowFor("Graph:" + serialText(bEntry)), f.group->thumbnail().get());
    EXPECT_EQ(f.arrowFor(commandItem), f.group->thumbnail().get());

    // Names that name nothing point nowhere.
    EXPECT_EQ(f.arrowFor("Graph:999999"), nullptr);
    EXPECT_EQ(f.arrowFor("Graph:x"), nullptr);
    EXPECT_EQ(f.arrowFor(""), nullptr);
}

TEST(DocumentGraphStrip, AWindowThatGoesTakesItsStripOutOfTheLookup) {
    StripWindow f;
    const int64_t entry = f.doc->graphNumber(*f.doc->locationOfGraph(f.graphNamed("A")))->serialNumber();
    ASSERT_NE(KRDocumentStripViews::viewFor(f.doc.get(), entry), nullptr);
    f.doc->setWindowModel(nullptr);
    EXPECT_EQ(KRDocumentStripViews::viewFor(f.doc.get(), entry), nullptr);
    EXPECT_EQ(f.arrowFor("Graph:" + std::to_string(entry)), nullptr);
}

TEST(DocumentGraphStrip, ADoubleClickBringsTheSeparateGraphWindowForwardAndDoesNothingElse) {
    StripWindow f;
    auto* t = dynamic_cast<KRViewOfGraph*>(f.thumbnailOf("C"));
    ASSERT_NE(t, nullptr);
    const DataDocumentDrawing* current = f.doc->currentGraph();
    platform::Event twice = platform::Event::mouse(platform::EventType::LeftMouseDown, {t->frame().x + 50, 40});
    twice.clickCount = 2;
    t->mouseDown(twice);
    EXPECT_EQ(f.window->separateWindowFrontRequests(), 0) << "no separate window: nothing comes forward";
    EXPECT_FALSE(f.window->putGraphInSeparateWindow());
    f.window->toggleSeparateGraphWindow();
    ASSERT_TRUE(f.window->separateGraphWindowVisible());
    t->mouseDown(twice);
    EXPECT_EQ(f.window->separateWindowFrontRequests(), 1);
    EXPECT_EQ(f.doc->currentGraph(), current);
}

// The window's input as the display hands it over: the pointer comes over
// the card (its buttons show), then a press the card follows to its release.
void clickThroughTheWindow(platform::Window& window, const platform::View& card, double x, double y) {
    using platform::Event;
    using platform::EventType;
    const platform::GraphicsPoint at = card.convertPointToView({x, y}, nullptr);
    window.sendEvent(Event::mouse(EventType::MouseMoved, at));
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, at));
    window.sendEvent(Event::mouse(EventType::LeftMouseDown, at));
    // A release the card did not read is the window's, which hands it to no view.
    if (platform::EventTracking::pendingCount() > 0) {
        platform::EventTracking::resetForTesting();
        window.sendEvent(Event::mouse(EventType::LeftMouseUp, at));
    }
}

TEST(DocumentGraphStrip, AClickOnACardOfAReopenedDocumentMakesItsGraphCurrent) {
    StripWindow f;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ambrel-strip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "three.ambrl").string();
    std::string error;
    f.doc->selectGraphNumber(*f.doc->locationOfGraph(f.graphNamed("C")), false);
    ASSERT_TRUE(f.doc->writeToPath(path, &error)) << error;
    std::unique_ptr<AmbrelDocument> read = AmbrelDocument::openDocument(path, &error);
    ASSERT_NE(read, nullptr) << error;
    DataDocument& window = DataDocument::openFor(*read, true);
    KRViewOfGraphsList& strip = window.graphStrip()->graphsList();
    auto graphNamed = [&](const std::string& name) -> DataDocumentDrawing* {
        for (int64_t i = 0; i < read->numberOfGraphs(); ++i)
            if (auto* g = dynamic_cast<KRGraphEntry*>(read->graphNumber(i)); g && g->name() == name) return g->drawing();
        return nullptr;
    };
    ASSERT_EQ(read->currentGraph(), graphNamed("C"));
    // On the picture (the pointer over it shows the buttons), on the name
    // row's margin beside the label, and back to the graph saved as current.
    const struct {
        const char* name;
        double x, y;
    } clicks[] = {{"A", 60, 40}, {"B", 30, 20}, {"C", 60, 40}};
    for (const auto& c : clicks) {
        auto card = strip.thumbnailForSerial(graphNamed(c.name)->serialNumber());
        ASSERT_NE(card, nullptr) << c.name;
        clickThroughTheWindow(window.mainWindow(), *card, c.x, c.y);
        EXPECT_EQ(read->currentGraph(), graphNamed(c.name)) << c.name;
        for (const auto& view : strip.subviews()) {
            if (auto* t = dynamic_cast<KRViewOfGraph*>(view.get())) {
                EXPECT_EQ(t->selected(), t == card.get()) << "after the click on " << c.name;
            }
        }
    }
    read.reset();
    std::filesystem::remove_all(folder);
}

platform::Screen screenAt(int64_t number, double x) {
    platform::Screen s;
    s.number = number;
    s.frame = s.visibleFrame = {x, 0, 1920, 1080};
    return s;
}

std::shared_ptr<platform::BitmapImage> drawn(KRViewOfGraph& t) {
    auto c = platform::GraphicsContext::createBitmap(int(t.width()), int(t.height()), t.width(), t.height());
    t.drawRect(*c, t.bounds());
    return c->bitmapImage();
}

TEST(DocumentGraphStrip, UnderThePointerAThumbnailOffersTheScreensThatPresentAndAPressShowsItsGraph) {
    platform::Screen::setScreens({screenAt(1, 0), screenAt(2, 1920)});
    platform::Application::setMouseLocation(100, 100);
    StripWindow f;
    {
        auto viewItem = platform::MenuItem::create("Presentation");
        KRPresentationController controller;
        controller.awakeFromNib(viewItem);
        controller.setCurrentGraphProvider([&] { return f.window->presentedCurrentGraph(); });
        auto* c = dynamic_cast<KRViewOfGraph*>(f.thumbnailOf("C"));
        ASSERT_NE(c, nullptr);
        const auto before = drawn(*c);
        c->mouseEntered();
        drawn(*c);
        EXPECT_TRUE(c->clickRectangles().empty()) << "no presentation, no screens";

        // The current graph, A, is presented on the second screen.
        f.doc->selectGraphNumber(*f.doc->locationOfGraph(f.graphNamed("A")), false);
        controller.presentationMenu()->open();
        for (const auto& item : controller.presentationMenu()->items())
            if (auto* s = std::any_cast<platform::Screen>(&item->representedObject()); s && s->number == 2)
                controller.selectedScreen(*item);
        ASSERT_NE(controller.viewForScreen(2), nullptr);
        drawn(*c);
        // The window's own screen (the first) is left out.
        ASSERT_EQ(c->clickRectangles().size(), 1u);
        ASSERT_TRUE(c->clickRectangles()[0].screen);
        EXPECT_EQ(c->clickRectangles()[0].screen->number, 2);
        const platform::GraphicsRect r = c->clickRectangles()[0].rect;
        EXPECT_EQ(r.height, 15 + 6);

        // A press on it shows C there and ends the hover.
        KRPresentedGraph* presentedC = f.window->presentedGraphFor(f.graphNamed("C"));
        EXPECT_FALSE(controller.viewForScreen(2)->currentlyDrawing(presentedC));
        c->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown,
                                            c->convertPointToView({r.x + r.width / 2, r.y + r.height / 2}, nullptr)));
        EXPECT_TRUE(controller.viewForScreen(2)->currentlyDrawing(presentedC));
        EXPECT_FALSE(c->mouseIsOverGraphic());

        // Away from the pointer a presented graph shows where it is, with nothing to press.
        const auto shown = drawn(*c);
        EXPECT_TRUE(c->clickRectangles().empty());
        const int cx = shown->pixelsWide() / 2, cy = shown->pixelsHigh() / 2;
        const size_t at = size_t(cy) * size_t(shown->bytesPerRow()) + size_t(cx) * 4;
        EXPECT_NE(std::vector<uint8_t>(shown->bitmapData() + at, shown->bitmapData() + at + 4),
                  std::vector<uint8_t>(before->bitmapData() + at, before->bitmapData() + at + 4));
        controller.captureEscapeKey();
    }
    platform::Screen::resetForTesting();
}

// A graph new to the list, made or pasted, is drawn at the size the others
// are (the graph area's), and its card asks for its picture.
TEST(DocumentGraphStrip, ANewOrPastedGraphsCardHasItsPicture) {
    // The pictures asked for, kept and never made.
    struct Asked : KRThumbnailQueue {
        void addOperation(Operation operation) override { waiting.push_back(std::move(operation)); }
        std::vector<Operation> waiting;
    };
    StripWindow f;
    auto asked = std::make_shared<Asked>();
    f.window->graphStrip()->setQueueForThumbnails(asked);
    const std::pair<double, double> area = f.graphNamed("A")->drawingViewSize();
    ASSERT_GT(area.first, 0);
    const struct {
        const char* what;
        std::function<void(AmbrelDocument&)> add;
    } ways[] = {
        {"New Graph", [](AmbrelDocument& doc) { doc.addNewGraph(false, true); }},
        {"a pasted graph",
         [](AmbrelDocument& doc) {
             ASSERT_TRUE(doc.addCurrentGraphToClipboard());
             doc.paste(true);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        const int64_t before = f.doc->numberOfGraphs();
        way.add(*f.doc);
        ASSERT_EQ(f.doc->numberOfGraphs(), before + 1);
        DataDocumentDrawing* added = f.doc->currentGraph();
        EXPECT_EQ(added->drawingViewSize(), area);
        auto* card = dynamic_cast<KRViewOfGraph*>(f.list().thumbnailForSerial(added->serialNumber()).get());
        ASSERT_NE(card, nullptr);
        asked->waiting.clear();
        drawn(*card);
        platform::RunLoop::main().drain();
        EXPECT_EQ(asked->waiting.size(), 1u) << "the card asks for no picture";
        EXPECT_TRUE(card->computationIsPending());
    }
    asked->waiting.clear();  // they hold the cards
}


// A card's right-click menu lists the graph actions for its own graph, with
// their enabled state; the Graph menu's items act on the current graph, and
// its Rename opens the current graph's name on its card.
TEST(DocumentGraphStrip, ACardsMenuActsOnItsGraphAndTheGraphMenuOnTheCurrentOne) {
    StripWindow f;
    f.doc->selectGraphNumber(0, true);  // A current
    auto* last = dynamic_cast<KRViewOfGraph*>(f.thumbnailOf("C"));
    ASSERT_NE(last, nullptr);
    std::shared_ptr<platform::Menu> menu = last->menuForEvent(platform::Event::mouse(platform::EventType::RightMouseDown, {10, 10}));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> titles, enabled;
    for (const auto& item : menu->items()) {
        if (item->isSeparator()) continue;
        titles.push_back(item->title());
        if (item->isEnabled()) enabled.push_back(item->action());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Rename Graph\u2026", "Duplicate Graph", "Delete Graph",
                                                "Move Graph Left", "Move Graph Right", "Group Graph", "Export...",
                                                "Copy Figure"}));
    // C is last: it cannot move right.
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), "moveGraphRight:"), 0);
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), "moveGraphLeft:"), 1);
    // Chosen on C's card, Move Graph Left moves C, not the current A, into the open group.
    for (const auto& item : menu->items())
        if (item->action() == "moveGraphLeft:") item->choose();
    EXPECT_EQ(document_test::graphListShape(*f.doc), "A [ B C ]");

    // The Graph menu's items go to the current graph.
    auto graphItem = [](const char* action) { return platform::MenuItem::createWithAction("", nullptr, action); };
    auto left = graphItem("moveGraphLeft:");
    EXPECT_EQ(f.window->validateMenuItem(*left), std::optional<bool>(false));  // A is first
    auto duplicate = graphItem("cloneGraph:");
    EXPECT_TRUE(f.window->performMenuAction(*duplicate));
    EXPECT_EQ(document_test::graphListShape(*f.doc), "A A [ B C ]");
    EXPECT_EQ(f.doc->currentGraph(), f.doc->graphAtLocation(1));
    f.doc->undo();
    EXPECT_EQ(document_test::graphListShape(*f.doc), "A [ B C ]");

    auto rename = graphItem("renameGraph:");
    ASSERT_EQ(f.window->validateMenuItem(*rename), std::optional<bool>(true));
    ASSERT_TRUE(f.window->performMenuAction(*rename));
    platform::RunLoop::main().drain();
    // The copy gone, the graph after it is current: its card is the one that edits.
    DataDocumentDrawing* current = f.doc->currentGraph();
    ASSERT_EQ(current, f.graphNamed("B"));
    auto* card = dynamic_cast<KRViewOfGraph*>(f.list().thumbnailForSerial(current->serialNumber()).get());
    ASSERT_TRUE(card && card->currentlyEditingName());
    EXPECT_FALSE(dynamic_cast<KRViewOfGraph*>(f.thumbnailOf("A"))->currentlyEditingName());
    card->editingField()->setStringValue("Renamed");
    card->editingEnded();
    EXPECT_EQ(document_test::graphListShape(*f.doc), "A [ Renamed C ]");
    EXPECT_EQ(f.doc->undoManager()->undoActionName(), "Change Graph Name");
}

}  // namespace
