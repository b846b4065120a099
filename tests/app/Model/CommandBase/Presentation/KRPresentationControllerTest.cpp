// Presentation mode over fake screens: the Presentation menu, starting and
// ending presentations, screens going away, Escape, the presentation view's
// mapping, clicks, drags and context menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "app/Model/CommandBase/Presentation/KRViewForPresentation.h"
#include "app/Model/CommandBase/Presentation/KRWindowForPresentation.h"
#include "app/Foundation/Views/KRDragTarget.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Screen;

// Builds a fake screen whose visible frame equals its full frame, so no strip is set aside for a
// menu bar. Positions are in desktop coordinates with y growing upward.
Screen screen(int64_t number, double x, double y, double w = 1920, double h = 1080) {
    Screen s;
    s.number = number;
    s.frame = {x, y, w, h};
    s.visibleFrame = s.frame;
    return s;
}

// A 400 × 200 graph that is its own drag target; records what it is asked.
class Graph : public KRPresentedGraph, public KRDrawingViewDelegate, public KRDragTarget, public KRDragDocument {
public:
    // The tests' mapping numbers come from this size: in an 800 × 600 view the fit is min(800 /
    // 400, 600 / 200) = 2.
    KRSize drawingViewSize() const override { return {400, 200}; }
    KRDrawingViewDelegate& drawingDelegate() override { return *this; }
    platform::UndoManager* undoManager() override { return &undo; }
    std::shared_ptr<platform::Menu> menuAtPoint(_Point2D p, const Event&) override {
        menuPoint = p;
        auto menu = std::make_shared<platform::Menu>();
        menu->addItem(platform::MenuItem::create("Graph item"));
        return menu;
    }
    void updateThumbnail() override { ++thumbnails; }

    // Draws a plain red rectangle as large as the requested size, so a test can tell from a single
    // pixel whether it lies on the graph. The property lists and the rectangle argument are left
    // untouched.
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double, bool, const platform::PropertyList*,
                                                     platform::PropertyList*, VQRect*) override {
        auto g = VQDrawingGroup::create();
        auto r = VQDrawingPathRectangle::createWithRect({0, 0, size.width, size.height});
        r->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0)));
        g->addObject(r);
        return g;
    }
    bool takesMouseDown() const override { return true; }
    // Returning this makes the graph the target of the rest of the gesture, so clicks, steps and
    // the release land in the counters below. The scale keeps its last value when the record has
    // no "Scale" entry.
    KRDragTarget* mouseDownAtEvent(_Point2D p, const Event&, platform::PropertyList& record) override {
        down = p;
        if (const auto* s = record.get("Scale")) scale = s->asReal();
        return this;
    }
    void mouseClickedAt(_Point2D p, const Event&, platform::PropertyList&) override {
        ++clicks;
        clickedAt = p;
    }
    KRDragDocument* dragDocument() override { return this; }
    // Notes which bracket is open at the moment of the step, not afterwards, so a test can see
    // that the step ran inside it. Undo is looked at first: with both flags set the step would be
    // noted as "undo".
    void mouseMovedFirstEvent(_Point2D p, bool first, platform::PropertyList&) override {
        steps.push_back(p);
        firsts.push_back(first);
        brackets.push_back(inUndo ? "undo" : inChange ? "change" : "none");
    }
    void mouseUpWithData(platform::PropertyList&) override { ++ups; }
    void startingAnUndoStream() override { inUndo = true; }
    void endingAnUndoStream() override { inUndo = false; }
    void startingAChangeEvent() override { inChange = true; }
    void endingAChangeEvent() override { inChange = false; }

    platform::UndoManager undo;
    int thumbnails = 0, clicks = 0, ups = 0;
    double scale = 0;
    bool inUndo = false, inChange = false;
    // The points start at (-1, -1), which lies outside the graph, so a point that was not recorded
    // can't be mistaken for a hit.
    _Point2D down{-1, -1}, clickedAt{-1, -1}, menuPoint{-1, -1};
    std::vector<_Point2D> steps;
    std::vector<bool> firsts;
    std::vector<std::string> brackets;
};

// Fixture holding one controller, the menu item it hangs its submenu on, and one graph. Screens,
// application and event queue are global, so they are reset before the controller is built.
class Presentation : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::resetForTesting();
        platform::Application::resetForTesting();
        platform::EventTracking::resetForTesting();
        viewItem = platform::MenuItem::create("Presentation");
        controller = std::make_unique<KRPresentationController>();
        controller->awakeFromNib(viewItem);
        // The lambda reads the member each time it is called, so a test can set current to null
        // after SetUp and the controller will see it.
        controller->setCurrentGraphProvider([this] { return current; });
    }
    void TearDown() override {
        // The controller reacts to changes of the screen list, so it is destroyed before that list
        // is reset.
        controller.reset();
        Screen::resetForTesting();
    }
    // Three screens: the main one, one to its right, one above the main one.
    void threeScreens() {
        // Screen 2 covers x from 1920 to 3840 and screen 3 covers y from 1080 to 2160. The mouse
        // at (100, 100) is therefore on screen 1, which leaves 2 and 3 as the screens that can be
        // chosen.
        Screen::setScreens({screen(1, 0, 0), screen(2, 1920, 0), screen(3, 0, 1080)});
        platform::Application::setMouseLocation(100, 100);
    }
    // Finds the menu item whose represented object is the screen with this number. Opening the
    // menu first brings its items up to date, so call this again after a change instead of keeping
    // an old item. The result is null when the screen is not offered; a test that goes on to
    // choose the item relies on it being there.
    std::shared_ptr<platform::MenuItem> itemFor(int64_t number) {
        controller->presentationMenu()->open();
        for (const auto& item : controller->presentationMenu()->items())
            if (auto* s = std::any_cast<Screen>(&item->representedObject()); s && s->number == number) return item;
        return nullptr;
    }
    Graph graph;
    KRPresentedGraph* current = &graph;
    std::shared_ptr<platform::MenuItem> viewItem;
    std::unique_ptr<KRPresentationController> controller;
};

TEST_F(Presentation, WithOneScreenTheMenuOffersOnlyTheWindow) {
    EXPECT_EQ(KRPresentationController::shared(), controller.get());
    EXPECT_EQ(viewItem->submenu(), controller->presentationMenu());
    // No screens are set here, so this test runs on the ones left by the reset. The mouse has to
    // be on one of them for the menu to be filled.
    platform::Application::setMouseLocation(10, 10);
    controller->presentationMenu()->open();
    ASSERT_EQ(controller->presentationMenu()->numberOfItems(), 1);
    EXPECT_EQ(controller->presentationMenu()->itemAtIndex(0)->title(), "Present in Window");
    controller->presentationMenu()->itemAtIndex(0)->choose();
    EXPECT_TRUE(controller->drawingInWindow());
    controller->presentationMenu()->open();
    EXPECT_EQ(controller->presentationMenu()->itemAtIndex(0)->state(), 1);
    // A mouse outside every screen leaves the menu as it was.
    platform::Application::setMouseLocation(-5000, -5000);
    // Emptied by hand first: the count of 0 afterwards then shows that opening added nothing,
    // where an old item left in place would hide it.
    controller->presentationMenu()->removeAllItems();
    controller->presentationMenu()->open();
    EXPECT_EQ(controller->presentationMenu()->numberOfItems(), 0);
}

TEST_F(Presentation, TheScreenUnderTheMouseIsNeverATarget) {
    threeScreens();
    auto& menu = *controller->presentationMenu();
    menu.open();
    // The window item, a separator, a disabled heading and the two screens without the mouse make
    // five.
    ASSERT_EQ(menu.numberOfItems(), 5);
    EXPECT_TRUE(menu.itemAtIndex(1)->isSeparator());
    EXPECT_EQ(menu.itemAtIndex(2)->title(), "Present on Screen");
    EXPECT_FALSE(menu.itemAtIndex(2)->isEnabled());
    // Sorted by x, then y: screen 3 (0, 1080) before screen 2 (1920, 0).
    EXPECT_EQ(std::any_cast<Screen>(menu.itemAtIndex(3)->representedObject()).number, 3);
    EXPECT_EQ(std::any_cast<Screen>(menu.itemAtIndex(4)->representedObject()).number, 2);
    // x = 2000 falls between 1920 and 3840, so the mouse is now on screen 2, and screen 1 takes
    // its place among the targets.
    platform::Application::setMouseLocation(2000, 100);
    menu.open();
    EXPECT_FALSE(itemFor(2));
    EXPECT_TRUE(itemFor(1));
}

TEST_F(Presentation, ChoosingAScreenTwiceStartsAndStopsItsPresentation) {
    threeScreens();
    auto documentWindow = std::make_shared<platform::Window>();
    documentWindow->setFrame({2000, 100, 800, 600});  // on screen 2
    controller->setDocumentWindowsProvider([&] { return std::vector<std::shared_ptr<platform::Window>>{documentWindow}; });
    itemFor(2)->choose();
    ASSERT_TRUE(controller->viewForScreen(2));
    EXPECT_TRUE(controller->viewForScreen(2)->isInFullScreenMode());
    EXPECT_TRUE(controller->viewForScreen(2)->currentlyDrawing(&graph));
    // The window's frame is in desktop coordinates and so starts at 1920, while the view's frame
    // below is relative to its window.
    EXPECT_EQ(controller->fullScreenWindowFor(2)->frame().x, 1920);
    EXPECT_EQ(controller->viewForScreen(2)->width(), 1920);
    EXPECT_EQ(controller->viewForScreen(2)->frame().x, 0);  // it fills its window
    // The window was 80 points in from the left edge of screen 2 (2000 - 1920). It ends at the
    // left edge of screen 1, so that offset is not carried over, but its width is.
    EXPECT_EQ(documentWindow->frame().x, 0);  // moved to the screen under the mouse
    EXPECT_EQ(documentWindow->frame().width, 800);
    EXPECT_TRUE(controller->currentlyDrawing(&graph));
    // This screen has number 2 but a different origin from the real one, which shows that screens
    // are matched by number and not by frame. Screen 3 has no presentation yet and is refused; an
    // argument that is not a screen is accepted.
    EXPECT_TRUE(controller->canDrawToScreen(screen(2, 0, 0)));
    EXPECT_FALSE(controller->canDrawToScreen(screen(3, 0, 0)));
    EXPECT_TRUE(controller->canDrawToScreen(std::string("any text")));
    EXPECT_EQ(itemFor(2)->state(), 1);
    itemFor(3)->choose();
    auto showing = controller->screensDrawing(&graph);
    ASSERT_EQ(showing.size(), 2u);
    // Screen 2 was started first, yet 3 is listed first: the result follows the sorted order of
    // the screens, not the order of starting.
    EXPECT_EQ(showing[0].number, 3);
    EXPECT_EQ(showing[1].number, 2);

    // A second choice of the same screen ends its presentation and leaves the one on screen 3
    // running.
    itemFor(2)->choose();
    EXPECT_FALSE(controller->viewForScreen(2));
    EXPECT_TRUE(controller->viewForScreen(3));
    EXPECT_EQ(itemFor(2)->state(), 0);
}

// A screen's presentation is a window of its own, full screen on that
// screen and taking the keys; the desktop asking it to leave full screen
// (Escape there) ends every presentation, and their windows leave the display.
TEST_F(Presentation, AScreensPresentationIsAWindowFullScreenThere) {
    threeScreens();
    EXPECT_EQ(itemFor(2)->title(), "Screen 2 (right)");
    EXPECT_EQ(itemFor(3)->title(), "Screen 3 (left)");
    itemFor(2)->choose();
    itemFor(3)->choose();
    // Held as shared pointers so that both windows can still be examined after the controller has
    // ended their presentations.
    std::shared_ptr<platform::Window> second = controller->fullScreenWindowFor(2);
    std::shared_ptr<platform::Window> third = controller->fullScreenWindowFor(3);
    ASSERT_TRUE(second && third);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->isFullScreen());
    EXPECT_EQ(second->fullScreenScreen(), 2);
    EXPECT_EQ(third->fullScreenScreen(), 3);
    EXPECT_EQ(second->firstResponder(), controller->viewForScreen(2));
    // Only the second window is toggled, but the checks below expect the third to have left the
    // display as well.
    second->toggleFullScreen();
    EXPECT_FALSE(controller->presentationActive());
    for (const auto& window : {second, third}) {
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isFullScreen());
        EXPECT_FALSE(window->fullScreenScreen());
    }
    // A window that is no screen's presentation leaves full screen as any window.
    KRWindowForPresentation plain;
    // The first call enters full screen and the second leaves it, with no controller presentation
    // behind the window.
    plain.toggleFullScreen();
    plain.toggleFullScreen();
    EXPECT_FALSE(plain.isFullScreen());
}

TEST_F(Presentation, UnpluggingADisplayEndsOnlyItsPresentation) {
    threeScreens();
    itemFor(2)->choose();
    itemFor(3)->choose();
    // Leaving screen 2 out of the new list stands for unplugging it. The controller has to follow
    // within this call, as nothing else is invoked before the checks.
    Screen::setScreens({screen(1, 0, 0), screen(3, 0, 1080)});
    EXPECT_FALSE(controller->viewForScreen(2));
    ASSERT_TRUE(controller->viewForScreen(3));
    EXPECT_TRUE(controller->viewForScreen(3)->currentlyDrawing(&graph));
}

TEST_F(Presentation, EscapeEndsEveryPresentationButLeavesTheWindowOpen) {
    // The result tells whether there was a presentation to end. It is false here and again at the
    // end of the first round, where the window is open but shows no graph.
    EXPECT_FALSE(controller->captureEscapeKey());
    controller->presentToWindow();
    EXPECT_TRUE(controller->drawingToWindow(&graph));
    EXPECT_EQ(controller->windowForPresentation().title(), "Presentation Window");
    EXPECT_TRUE(controller->windowForPresentation().isVisible());
    EXPECT_TRUE(controller->captureEscapeKey());
    EXPECT_TRUE(controller->windowForPresentation().isVisible());
    // The two questions differ: drawingToWindow asks whether this graph is shown in the window,
    // drawingInWindow whether the window is in use at all. After Escape the first is false and the
    // second still true.
    EXPECT_FALSE(controller->drawingToWindow(&graph));
    EXPECT_TRUE(controller->drawingInWindow());
    EXPECT_FALSE(controller->captureEscapeKey());
    // Closing the window ends it for good.
    controller->presentToWindow();
    controller->windowForPresentation().close();
    EXPECT_FALSE(controller->drawingInWindow());
    EXPECT_FALSE(controller->presentationActive());
}

TEST_F(Presentation, AFullScreenWindowThatClosesEndsItsPresentation) {
    threeScreens();
    itemFor(2)->choose();
    // The presentation is ended from the window's side, without the menu or Escape, and the
    // controller must drop the screen's view too.
    controller->fullScreenWindowFor(2)->close();
    EXPECT_FALSE(controller->viewForScreen(2));
    EXPECT_FALSE(controller->presentationActive());
}

TEST_F(Presentation, NothingHappensWithoutADataDocument) {
    current = nullptr;
    // Without a graph the window is not opened at all, whereas a screen chosen below does get its
    // view, with no delegate, and can be given a graph later.
    controller->presentToWindow();
    EXPECT_FALSE(controller->drawingInWindow());
    threeScreens();
    itemFor(2)->choose();
    ASSERT_TRUE(controller->viewForScreen(2));
    EXPECT_FALSE(controller->viewForScreen(2)->delegate());
    // Adding a graph to a screen without a presentation does nothing.
    controller->addDrawingToScreen(&graph, 3);
    EXPECT_FALSE(controller->viewForScreen(3));
    controller->addDrawingToScreen(&graph, 2);
    EXPECT_TRUE(controller->viewForScreen(2)->currentlyDrawing(&graph));
    // Removing the graph clears the view's delegate but keeps the view: the screen's presentation
    // goes on empty.
    controller->removingDrawing(&graph);
    EXPECT_FALSE(controller->viewForScreen(2)->delegate());
}

TEST_F(Presentation, ScreensAreSortedLeftToRightThenBottomToTop) {
    // Screens 2, 3 and 4 share x = 0 and are ordered by y: -1080, 0, 1080 gives 4, 2, 3. Screen 1
    // at x = 1920 comes last although its y is lower than that of screen 3.
    auto sorted = KRPresentationController::sortScreens(
        {screen(1, 1920, 0), screen(2, 0, 0), screen(3, 0, 1080), screen(4, 0, -1080)});
    std::vector<int64_t> order;
    for (auto& s : sorted) order.push_back(s.number);
    EXPECT_EQ(order, (std::vector<int64_t>{4, 2, 3, 1}));
}

TEST_F(Presentation, TheScreenPictureShowsTheArrangement) {
    threeScreens();
    // The three screens together span 3840 × 2160, so a height of 30 scales them by 30 / 2160. The
    // width becomes 53.33, rounded up to 54, which is also the width of the bitmap below.
    auto picture = KRPresentationController::imageForSelectedScreen(screen(2, 1920, 0), 30);
    ASSERT_EQ(picture->count(), 2u);  // fills, then outlines
    EXPECT_EQ(picture->groupFrame().width, std::ceil(3840 * 30 / 2160.0));
    EXPECT_EQ(picture->groupFrame().height, 30);
    auto context = platform::GraphicsContext::createBitmap(54, 30, 54, 30);
    platform::GraphicsContextScope scope(context.get());
    auto vq = VQDrawingContext::createWithContext(context.get());
    picture->drawThisObject(*vq);
    auto image = context->bitmapImage();
    uint8_t p[4];
    // Image rows count from the top, unlike screen coordinates. Row 22 of 30 is in the lower half
    // and column 40 is right of the middle at about 26.7, hence screen 2; row 7 and column 13 hit
    // screen 3.
    image->rgbaAt(40, 22, p);  // inside screen 2 (right, bottom half): dark
    EXPECT_LT(p[0], 80);
    image->rgbaAt(13, 7, p);  // inside screen 3 (left, top half): light
    EXPECT_GT(p[0], 180);
}

// Adds a window presentation already under way to the base fixture, with its view at a fixed size
// so that the expected points can be worked out by hand.
class PresentationView : public Presentation {
protected:
    void SetUp() override {
        Presentation::SetUp();
        controller->presentToWindow();
        view = &controller->drawingViewForWindow();
        // Must follow presentToWindow, which sizes the view to the screen. At scale 2 the graph is
        // 800 × 400, leaving (600 - 400) / 2 = 100 points above and below it.
        view->setFrame({0, 0, 800, 600});  // the 400 × 200 graph at scale 2, 100 points from the bottom
    }
    // Plays a whole gesture. The drags and the release are queued before mouseDown is called,
    // because mouseDown takes the rest of the gesture from that queue before it returns. The
    // release is at the last drag's position, or at the press itself when there are no drags.
    void press(double x, double y, std::vector<Event> then = {}) {
        for (auto& e : then) platform::EventTracking::post(e);
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, then.empty() ? platform::GraphicsPoint{x, y}
                                                                                        : then.back().locationInWindow));
        view->mouseDown(Event::mouse(EventType::LeftMouseDown, {x, y}));
    }
    KRViewForPresentation* view = nullptr;
};

TEST_F(PresentationView, ViewPointsMapIntoTheFittedGraph) {
    EXPECT_EQ(view->fitScale(), 2);
    // The graph's corner is at (0, 100) in the view, so (400, 300) becomes (400 / 2, (300 - 100) /
    // 2) = (200, 100), the middle of the graph.
    const _Point2D q = view->graphPointFor({400, 300});
    EXPECT_EQ(q.x, 200);
    EXPECT_EQ(q.y, 100);
    auto context = platform::GraphicsContext::createBitmap(800, 600, 800, 600);
    view->drawRect(*context, view->bounds());
    auto image = context->bitmapImage();
    uint8_t p[4];
    image->rgbaAt(400, 300, p);
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 50);
    image->rgbaAt(400, 50, p);  // above the graph: white
    EXPECT_GT(p[1], 240);
}

TEST_F(PresentationView, PressesAtTheEdgesGoToTheWindow) {
    // The graph covers the full width and y from 100 to 500. The presses at x = 5 and x = 795 are
    // thus over the graph and still go to the window: the border takes precedence.
    struct Case {
        double x, y;
        bool toWindow;
    } cases[] = {{5, 300, true}, {400, 600 - 20, true}, {795, 300, true}, {400, 5, true},
                 {400, 50, true},  // inside the border but outside the graph
                 {400, 300, false}};
    for (const Case& c : cases) {
        // Both counters run on from case to case, so each press is judged by its difference.
        // Checking both shows that a press goes to one side and not to the other as well.
        const int before = view->pressesForWindow();
        const int clicks = graph.clicks;
        press(c.x, c.y);
        EXPECT_EQ(view->pressesForWindow() - before, c.toWindow ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(graph.clicks - clicks, c.toWindow ? 0 : 1) << c.x << "," << c.y;
    }
    EXPECT_EQ(graph.scale, 2);
    EXPECT_EQ(graph.clickedAt.x, 200);
}

TEST_F(PresentationView, ASmallTremorIsAClickAndADragStepsWithUndo) {
    // A move of one point is too small to start a drag, so no step is recorded and the press
    // counts as a click. The graph gets its mouse-up in this case too.
    press(400, 300, {Event::mouse(EventType::LeftMouseDragged, {401, 300})});
    EXPECT_EQ(graph.clicks, 1);
    EXPECT_TRUE(graph.steps.empty());
    EXPECT_EQ(graph.ups, 1);

    // The move to 401 is swallowed again; 410 starts the drag and 420 continues it, which makes
    // two steps. The click count stays at 1 from the press before.
    press(400, 300,
          {Event::mouse(EventType::LeftMouseDragged, {401, 300}), Event::mouse(EventType::LeftMouseDragged, {410, 300}),
           Event::mouse(EventType::LeftMouseDragged, {420, 310})});
    EXPECT_EQ(graph.clicks, 1);
    ASSERT_EQ(graph.steps.size(), 2u);
    EXPECT_EQ(graph.firsts, (std::vector<bool>{true, false}));
    // The first step runs inside the undo bracket and the later one inside a change bracket.
    EXPECT_EQ(graph.brackets, (std::vector<std::string>{"undo", "change"}));
    // (420, 310) maps to (420 / 2, (310 - 100) / 2) = (210, 105).
    EXPECT_EQ(graph.steps[1].x, 210);
    EXPECT_EQ(graph.steps[1].y, 105);
    // A control-click is the context menu's.
    const int ups = graph.ups;
    // Nothing is queued for this press, so mouseDown has to return without tracking a gesture. The
    // unchanged mouse-up count shows that the graph was not involved.
    view->mouseDown(Event::mouse(EventType::LeftMouseDown, {400, 300}, platform::ModifierFlags::kControl));
    EXPECT_EQ(graph.ups, ups);
}

TEST_F(PresentationView, TheContextMenuOffersUndoAndRedo) {
    // The view puts the menu up itself and returns none, so the test reaches it through
    // lastContextMenu.
    EXPECT_FALSE(view->menuForEvent(Event::mouse(EventType::RightMouseDown, {400, 300})));
    auto menu = view->lastContextMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->numberOfItems(), 4);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Undo action");
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "Redo action");
    EXPECT_TRUE(menu->itemAtIndex(2)->isSeparator());
    EXPECT_EQ(menu->itemAtIndex(3)->title(), "Graph item");
    // Nothing has been registered with the graph's undo manager yet.
    EXPECT_FALSE(menu->itemAtIndex(0)->isEnabled());
    EXPECT_EQ(graph.menuPoint.x, 200);
    EXPECT_EQ(platform::Menu::lastPopUp().menu, menu);
    // It opens at the view's top-right corner, one point past it, not at the click.
    ASSERT_TRUE(platform::Menu::lastPopUp().locationInWindow);
    EXPECT_EQ(platform::Menu::lastPopUp().locationInWindow->x, 801);
    EXPECT_EQ(platform::Menu::lastPopUp().locationInWindow->y, 600);

    int value = 0;
    // The group is closed before the menu is asked for again, so there is a complete action to
    // undo. The menu must be requested anew, since the earlier one was built while there was
    // nothing to undo.
    graph.undo.beginUndoGrouping();
    graph.undo.registerUndo([&] { value = 1; });
    graph.undo.endUndoGrouping();
    view->menuForEvent(Event::mouse(EventType::RightMouseDown, {400, 300}));
    ASSERT_TRUE(view->lastContextMenu()->itemAtIndex(0)->isEnabled());
    view->lastContextMenu()->itemAtIndex(0)->choose();
    EXPECT_EQ(value, 1);

    // Without a graph there is no menu to present.
    view->setDrawingDelegate(nullptr);
    // The last menu shown is remembered because it is global: if it is still the same afterwards,
    // no new one was put up.
    const auto shown = platform::Menu::lastPopUp().menu;
    view->presentMenu(Event::mouse(EventType::RightMouseDown, {400, 300}));
    EXPECT_FALSE(view->lastContextMenu());
    EXPECT_EQ(platform::Menu::lastPopUp().menu, shown);
}

TEST_F(PresentationView, TheTitleBarShowsNearTheTop) {
    auto& window = controller->windowForPresentation();
    view->mouseEntered({400, 550});
    // At y = 550 the mouse is 50 points below the top. This check looks at the title bit alone,
    // while the two below compare the whole mask, so that no other style may remain.
    EXPECT_TRUE(window.styleMask() & KRWindowForPresentation::Titled);
    view->mouseMoved({400, 300});
    EXPECT_EQ(window.styleMask(), unsigned(KRWindowForPresentation::Resizable));
    view->mouseExited();
    EXPECT_EQ(window.styleMask(), unsigned(KRWindowForPresentation::Borderless));
}

}  // namespace

// Full screen on a screen: the view's window covers that screen and the view
// fills it; leaving puts both back. A screen that is not there is refused.
TEST_F(Presentation, AViewInFullScreenCoversItsScreenAndLeavingPutsItBack) {
    threeScreens();
    auto view = std::make_shared<KRViewForPresentation>();
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 100, 800, 600});
    window->setContentView(view);
    view->setWindow(window);
    view->setFrame({0, 0, 800, 600});
    // There is no screen 9. The call must report failure and leave the window's frame and the
    // view's state as they were.
    EXPECT_FALSE(view->enterFullScreenMode(9));
    EXPECT_FALSE(view->isInFullScreenMode());
    EXPECT_EQ(window->frame().width, 800);
    ASSERT_TRUE(view->enterFullScreenMode(3));
    EXPECT_EQ(view->fullScreenScreen(), 3);
    // The window takes the frame of screen 3, whose lower edge is at 1080. The view inside starts
    // at 0 because its frame is relative to the window.
    EXPECT_EQ(window->frame().y, 1080);
    EXPECT_EQ(window->frame().width, 1920);
    EXPECT_EQ(view->frame().x, 0);
    EXPECT_EQ(view->height(), 1080);
    view->exitFullScreenMode();
    EXPECT_FALSE(view->isInFullScreenMode());
    // The window's original frame, set before entering, is restored, and the view gets back its
    // width of 800 instead of keeping 1920.
    EXPECT_EQ(window->frame().x, 100);
    EXPECT_EQ(window->frame().width, 800);
    EXPECT_EQ(view->width(), 800);
}

// The presentation window's keys: the arrows, Space and Delete go through the
// document's graphs, one at a time, stopping at either end; Escape closes the
// window, and the next presentation opens a new one over the screen.
TEST_F(Presentation, TheWindowsKeysGoThroughTheGraphsAndEscapeClosesIt) {
    // The size is chosen for this test, so the frame checks below show that window and view follow
    // the screen.
    Screen::setScreens({screen(1, 0, 0, 1600, 1000)});
    platform::Application::setMouseLocation(100, 100);
    Graph second, third;
    std::vector<KRPresentedGraph*> graphs{&graph, &second, &third};
    // Answers with the graph step places away, or null past either end or for a graph not in the
    // list. The index stays signed until it is checked: from the first graph, step -1 gives -1 and
    // so null; from the third of three, step 1 gives 3 and so null.
    controller->setNeighbourGraphProvider([&graphs](KRPresentedGraph* from, int step) -> KRPresentedGraph* {
        const auto at = std::find(graphs.begin(), graphs.end(), from);
        if (at == graphs.end()) return nullptr;
        const auto index = (at - graphs.begin()) + step;
        return index < 0 || index >= std::ptrdiff_t(graphs.size()) ? nullptr : graphs[size_t(index)];
    });
    controller->presentToWindow();
    KRWindowForPresentation& window = controller->windowForPresentation();
    EXPECT_EQ(window.frame(), (platform::GraphicsRect{0, 0, 1600, 1000}));
    EXPECT_EQ(controller->drawingViewForWindow().frame(), (platform::GraphicsRect{0, 0, 1600, 1000}));
    ASSERT_EQ(window.firstResponder(), &controller->drawingViewForWindow());
    // The order of the rows matters, as each key starts from the graph the previous one left. Down
    // at the third graph and Up at the first find no neighbour, and the view must keep the graph
    // it has.
    const struct {
        uint16_t key;
        KRPresentedGraph* shown;
    } steps[] = {{platform::KeyCode::kRightArrow, &second}, {platform::KeyCode::kSpace, &third},
                 {platform::KeyCode::kDownArrow, &third},  {platform::KeyCode::kLeftArrow, &second},
                 {platform::KeyCode::kDelete, &graph},     {platform::KeyCode::kUpArrow, &graph}};
    for (const auto& step : steps) {
        window.sendEvent(Event::key(step.key));
        EXPECT_EQ(controller->drawingViewForWindow().delegate(), step.shown) << "key " << step.key;
    }
    // The right and left arrows bring it up, Space and Delete move away from it; its thumbnail is
    // updated at all four moments.
    EXPECT_EQ(second.thumbnails, 4);  // shown twice, left twice
    window.sendEvent(Event::key(platform::KeyCode::kEscape));
    // The reference taken before Escape is still read here and compared by address below, so the
    // closed window has to outlive its presentation.
    EXPECT_TRUE(window.isClosed());
    EXPECT_FALSE(controller->presentationActive());
    // Presented again: a new window, shown, with the current graph.
    controller->presentToWindow();
    EXPECT_NE(&controller->windowForPresentation(), &window);
    EXPECT_TRUE(controller->windowForPresentation().isVisible());
    EXPECT_TRUE(controller->drawingToWindow(&graph));
}
