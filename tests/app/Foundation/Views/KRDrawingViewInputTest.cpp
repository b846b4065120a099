// Presses, drags, hover regions, keys, drops and the context menu of the
// graph view, played as synthetic events.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using platform::Event;
using platform::EventTracking;
using platform::EventType;
using PL = platform::PropertyList;

// Writes every bracket and step it sees into one log.
struct Log {
    // The document and both targets write to the same list, so a test can check how undo brackets
    // and drag steps interleave.
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
};

// Holds the log by reference, so the log must outlive it.
struct Document : KRDragDocument {
    Log& log;
    explicit Document(Log& l) : log(l) {}
    void startingAnUndoStream() override { log.add("undo{"); }
    void endingAnUndoStream() override { log.add("}undo"); }
    void startingAChangeEvent() override { log.add("change{"); }
    void endingAChangeEvent() override { log.add("}change"); }
};

struct Target : KRDragTarget {
    Log& log;
    // Null until the fixture fills it in.
    KRDragDocument* document = nullptr;
    std::vector<_Point2D> steps;
    // The exception is thrown after the step has been stored and logged, so a failing step still
    // appears in every record.
    bool throwOnStep = false;
    // The pointer's shape the view names at each step.
    const KRDrawingView* view = nullptr;
    // Sampled inside the step, because the view names no shape any more once the press has
    // returned.
    std::vector<std::optional<platform::Cursor>> cursors;
    explicit Target(Log& l) : log(l) {}
    void startingADrag() override { log.add("start"); }
    KRDragDocument* dragDocument() override { return document; }
    void mouseMovedFirstEvent(_Point2D p, bool first, PL&) override {
        steps.push_back(p);
        if (view) cursors.push_back(view->dragCursor());
        log.add(first ? "step first" : "step");
        if (throwOnStep) throw std::runtime_error("bad step");
    }
    void mouseUpWithData(PL& record) override {
        log.add("up");
        // Kept so that a test can read what the view wrote into the record after the drag is over.
        lastRecord = record;
    }
    PL lastRecord;
};

// A graph that hands presses to a target, or drags itself.
struct Graph : KRDrawingViewDelegate, Target {
    // The graph is a drag target itself and also owns a second one. Both write to the same log, so
    // the log alone does not tell which was dragged; their separate steps and cursors do.
    explicit Graph(Log& l) : Target(l), other(l) {}
    bool dragsItself = false, takesPresses = true, takesDoubleClick = false;
    Target other;
    std::vector<_Point2D> pressedAt;
    int clicks = 0, delegateMoves = 0;
    bool consumeKeys = false, handleScroll = false, answerMenu = true;
    std::shared_ptr<platform::Menu> menu;

    bool takesMouseDown() const override { return takesPresses; }
    bool handleDoubleClickAt(_Point2D, double, const Event&) override { return takesDoubleClick; }
    KRDragTarget* mouseDownAtEvent(_Point2D p, const Event&, PL&) override {
        pressedAt.push_back(p);
        // Decides who receives the drag: the graph itself, as for a crop, or the separate target
        // standing for an object in the graph.
        return dragsItself ? static_cast<KRDragTarget*>(this) : &other;
    }
    void mouseMoved(const Event&) override { ++delegateMoves; }
    void mouseClickedAt(_Point2D, const Event&, PL&) override { ++clicks; }
    // Its own drag (a crop) under the crosshair; the other target's under the default hand.
    platform::Cursor cursorWhileDragging(const KRDragTarget& target) const override {
        // The choice is by identity, not by type, since the other object is a Target too. Both
        // sides are compared as KRDragTarget addresses because that base need not lie at the start
        // of a Graph.
        return &target == static_cast<const KRDragTarget*>(this) ? platform::Cursor::Crosshair
                                                                  : KRDrawingViewDelegate::cursorWhileDragging(target);
    }
    bool keyDownInView(const Event&, KRDrawingView&) override { return consumeKeys; }
    bool handleScrollWheel(const Event&) override { return handleScroll; }
    std::optional<std::shared_ptr<platform::Menu>> menuForEvent(const Event&, KRDrawingView&) override {
        // An empty optional means the delegate does not answer at all, which differs from
        // answering with a null menu.
        if (!answerMenu) return std::nullopt;
        return menu;
    }
};

// The order of members matters: the log comes first because the document and the graph keep
// references to it, and the view comes last so that it is destroyed while its delegate still
// exists.
struct Fixture {
    Log log;
    Document doc{log};
    Graph graph{log};
    KRDrawingView view{{400, 300}};
    Fixture() {
        // The event queue is static, so events left by an earlier test would otherwise be played
        // into this one's press.
        EventTracking::resetForTesting();
        views_test::clearMessages();
        graph.other.document = &doc;
        // Both targets get the same document, so the undo and change brackets are logged whichever
        // of them is dragged.
        graph.document = &doc;
        view.setDrawingDelegate(&graph);
        graph.view = graph.other.view = &view;
    }
    ~Fixture() { EventTracking::resetForTesting(); }
    // Only queues the event. Drags must be posted before the press, which plays them while it
    // tracks the pointer.
    static void drag(double x, double y) { EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {x, y})); }
    // Returns only when the whole drag is over, so the log can be checked right after it. When the
    // queue runs out without a release, the drag ends as if the button had been let go.
    void press(double x, double y, unsigned flags = 0, int clicks = 1) {
        Event e = Event::mouse(EventType::LeftMouseDown, {x, y}, flags);
        e.clickCount = clicks;
        view.mouseDown(e);
    }
};

TEST(KRDrawingViewInput, MovesOfTwoPointsOrLessStayAClick) {
    // |dx| + |dy| of 2 is still a click; the graph then hears of the click.
    Fixture f;
    f.graph.dragsItself = true;
    // Seen from the press at (100, 100), the two moves measure 1 + 1 = 2 and 2 + 0 = 2, both just
    // within the limit.
    f.drag(101, 101);
    f.drag(102, 100);
    f.press(100, 100);
    // No step means no undo stream either: the target hears only the start and the release.
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"start", "up"}));
    EXPECT_EQ(f.graph.clicks, 1);

    // A click on a command is not a click on the graph.
    Fixture g;
    // Here the press goes to the other target, so the graph's click count must stay at zero.
    g.press(100, 100);
    EXPECT_EQ(g.log.lines, (std::vector<std::string>{"start", "up"}));
    EXPECT_EQ(g.graph.clicks, 0);
}

TEST(KRDrawingViewInput, ADragOpensOneUndoStreamThenChangeEventsPerStep) {
    Fixture f;
    f.view.setDrawingSize(100, 100);
    // The shift centres the drawing in the 400 x 300 view: (400 - 200) / 2 = 100 and (300 - 200) /
    // 2 = 50.
    f.view.setDrawingScale(2);  // the drawing (200 x 200) is shifted by (100, 50)
    f.drag(100, 101);           // within the threshold: dropped
    f.drag(110, 90);
    // A time-out between two drags must neither end the drag nor count as a step.
    EventTracking::postTimeOut();
    f.drag(120, 80);
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {120, 80}));
    f.press(100.3, 99.8);
    // Only the first step lies inside the undo stream; each later one gets a change event of its
    // own, so that the whole drag is undone at once.
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"start", "undo{", "step first", "}undo", "change{", "step",
                                                     "}change", "up"}));
    // The press is rounded to half points, the steps are not.
    ASSERT_EQ(f.graph.pressedAt.size(), 1u);
    // 100.3 is rounded to 100.5 and 99.8 to 100; taking off the shift and dividing by the scale
    // gives (0.25, 25).
    EXPECT_DOUBLE_EQ(f.graph.pressedAt[0].x, (100.5 - 100) / 2);
    EXPECT_DOUBLE_EQ(f.graph.pressedAt[0].y, (100 - 50) / 2);
    ASSERT_EQ(f.graph.other.steps.size(), 2u);
    // The pointer at (120, 80) becomes (120 - 100) / 2 = 10 and (80 - 50) / 2 = 15.
    EXPECT_DOUBLE_EQ(f.graph.other.steps[1].x, 10);
    EXPECT_DOUBLE_EQ(f.graph.other.steps[1].y, 15);
    // The delegate hears of the two real steps, not of the dropped move or the time-out.
    EXPECT_EQ(f.graph.delegateMoves, 2);
    EXPECT_EQ(f.graph.clicks, 0);
    const PL& record = f.graph.other.lastRecord;
    EXPECT_EQ(record.get("Shift View By")->asString(), "{100, 50}");
    EXPECT_DOUBLE_EQ(record.get("Scale")->asReal(), 2);
}

// An exception from the target must not leave the undo stream open: the bracket is closed, the
// second queued drag never becomes a step, and the target still gets its release.
TEST(KRDrawingViewInput, AFailingStepIsReportedAndTheDragEndsAsReleased) {
    Fixture f;
    f.graph.other.throwOnStep = true;
    f.drag(110, 110);
    f.drag(120, 120);
    f.press(100, 100);
    EXPECT_TRUE(views_test::received("Problem in dragging"));
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"start", "undo{", "step first", "}undo", "up"}));
}

// The shape the delegate names holds from the drag's first step to its
// release, for whichever object is dragged; a click names none, and a drag
// that ended with a failing step leaves none behind.
TEST(KRDrawingViewInput, ADragShowsTheDelegatesPointerShapeUntilItsRelease) {
    using platform::Cursor;
    struct Case {
        bool dragsItself, throwOnStep;
        Cursor expected;
    };
    for (const Case& c : {Case{true, false, Cursor::Crosshair}, Case{false, false, Cursor::ClosedHand},
                          Case{false, true, Cursor::ClosedHand}}) {
        // A new fixture for each case, so cursors and queued events do not carry over.
        Fixture f;
        f.graph.dragsItself = c.dragsItself;
        f.graph.other.throwOnStep = c.throwOnStep;
        f.drag(101, 100);  // within the threshold: still no drag
        f.drag(110, 110);
        f.drag(120, 120);
        // Posting alone changes nothing, as the events are played only by the press.
        EXPECT_EQ(f.view.dragCursor(), std::nullopt);
        f.press(100, 100);
        const std::vector<std::optional<Cursor>>& seen = c.dragsItself ? f.graph.cursors : f.graph.other.cursors;
        // The failing target samples the shape before it throws, so it has seen one; the others
        // have seen one for each of the two moves beyond the threshold.
        ASSERT_EQ(seen.size(), c.throwOnStep ? 1u : 2u);
        for (const std::optional<Cursor>& cursor : seen) EXPECT_EQ(cursor, c.expected);
        EXPECT_EQ(f.view.dragCursor(), std::nullopt);
    }
    Fixture click;
    click.graph.dragsItself = true;
    click.drag(101, 101);
    click.press(100, 100);
    EXPECT_EQ(click.graph.clicks, 1);
    EXPECT_EQ(click.view.dragCursor(), std::nullopt);
}

TEST(KRDrawingViewInput, PressesTheDelegateDoesNotTakeReachNoObject) {
    struct Case {
        const char* name;
        unsigned flags;
        int clickCount;
        bool takesPresses, takesDoubleClick;
    };
    // Each case stops the press for a different reason: the control key, a delegate that takes no
    // presses, and a double click it handled itself.
    const Case cases[] = {
        {"control-click", platform::ModifierFlags::kControl, 1, true, false},
        {"no presses", 0, 1, false, false},
        {"double click taken", 0, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.graph.takesPresses = c.takesPresses;
        f.graph.takesDoubleClick = c.takesDoubleClick;
        f.press(100, 100, c.flags, c.clickCount);
        // The delegate is not even asked for a target, and with an empty log no drag was started
        // or released.
        EXPECT_TRUE(f.graph.pressedAt.empty());
        EXPECT_TRUE(f.log.lines.empty());
    }
    // A double click the delegate leaves is an ordinary press.
    Fixture f;
    // The fixture's graph declines double clicks by default, so the press goes on to ask for a
    // target.
    f.press(100, 100, 0, 2);
    EXPECT_EQ(f.graph.pressedAt.size(), 1u);
}

TEST(KRDrawingViewInput, ControlClickPopsUpTheGraphMenuAndRemovesTheArrow) {
    // The last menu shown and the floating arrow are static state, so both are cleared before the
    // test relies on them.
    platform::Menu::resetForTesting();
    KRFloatingArrow::resetForTesting();
    platform::Window window;
    auto field = std::make_shared<platform::View>();
    Fixture f;
    f.graph.menu = std::make_shared<platform::Menu>("Context");
    // The arrow is shown first so that its removal by the click can be seen.
    KRFloatingArrow::createArrowForView(field.get());
    f.press(50, 50, platform::ModifierFlags::kControl);
    EXPECT_EQ(platform::Menu::lastPopUp().menu, f.graph.menu);
    EXPECT_DOUBLE_EQ(platform::Menu::lastPopUp().fontSize, 11);
    EXPECT_FALSE(KRFloatingArrow::isShown());

    f.graph.answerMenu = false;
    f.view.rightMouseDown(Event::mouse(EventType::RightMouseDown, {50, 50}));
    // The message names the delegate's class, so renaming Graph or moving it out of the unnamed
    // namespace changes the expected text.
    EXPECT_TRUE(views_test::received("menuForEvent: not implemented for (anonymous namespace)::Graph"));
}

TEST(KRDrawingViewInput, HoverRectanglesAreInsetBySize) {
    struct Case {
        VQRect rect, inset;
    };
    // The inset is 0.3 of the side but limited: 0.3 * 400 would be 120 and 0.3 * 30 would be 9,
    // yet the cases expect 5 and 7 at each side. Width and height are treated separately, so one
    // can shrink while the other stays.
    const Case cases[] = {
        {{0, 0, 15, 30}, {5, 7, 5, 16}},     // round(0.3 * 15) = 5 at each side
        {{0, 0, 8, 30}, {0, 7, 8, 16}},      // too narrow to inset
        {{0, 0, 8, 8}, {0, 0, 8, 8}},        // too small either way
        {{10, 20, 400, 12}, {15, 24, 390, 4}},  // round(3.6) = 4
    };
    for (const Case& c : cases) {
        const VQRect r = KRTrackingArea::insetRect(c.rect);
        EXPECT_DOUBLE_EQ(r.x, c.inset.x);
        EXPECT_DOUBLE_EQ(r.y, c.inset.y);
        EXPECT_DOUBLE_EQ(r.width, c.inset.width);
        EXPECT_DOUBLE_EQ(r.height, c.inset.height);
    }
}

struct Owner : KRTrackingAreaOwner {
    std::vector<int64_t> entered;
    // Notes the number given when the area was added, which shows which of the overlapping areas
    // was told.
    void mouseEnteredTrackingRectangle(const PL& info) override { entered.push_back(info.get("N")->asInteger()); }
};

PL numbered(int64_t n) {
    PL info = PL::dictionary();
    info.set("N", PL::integer(n));
    return info;
}

TEST(KRDrawingViewInput, OnlyTheFirstRegionIsToldAndABlockLastsUntilThePointerLeaves) {
    KRDrawingView view({500, 400});
    view.setOriginInWindow({20, 10});
    Owner owner;
    // The order of adding matters: where areas overlap, the one added first wins.
    view.addTrackingAreaWithRect({0, 0, 100, 100}, &owner, numbered(0));
    view.addTrackingAreaWithRect({0, 0, 200, 200}, &owner, numbered(1));
    view.addTrackingAreaWithRect({300, 0, 100, 100}, nullptr, numbered(2));
    // Takes window coordinates; the view lies at (20, 10), so (70, 60) is (50, 50) in the view.
    auto at = [](double x, double y) { return Event::mouse(EventType::MouseMoved, {x, y}); };
    view.mouseMoved(at(70, 60));    // view (50, 50): both hold it, the first is told
    view.mouseEntered(at(150, 60));  // view (130, 50): inside the second only
    view.mouseMoved(at(370, 60));   // an area without owner tells nobody
    EXPECT_EQ(owner.entered, (std::vector<int64_t>{0, 1}));

    // A cropping window closed over (0, 0)-(100, 100) on the screen of a view at (20, 10).
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{20, 10}, {0, 0, 1920, 1080}});
    view.disableCropWindowBelow({20, 10, 100, 100});
    view.mouseMoved(at(70, 60));
    // The same position told the first area before, so an unchanged count shows that the block is
    // at work.
    EXPECT_EQ(owner.entered.size(), 2u);
    // Window (170, 160) is (150, 150) in the view, beyond the blocked rectangle but inside the
    // second area. Leaving ends the block for good, so coming back tells the first area again.
    view.mouseMoved(at(170, 160));  // outside: the block goes, the second area is told
    view.mouseMoved(at(70, 60));
    EXPECT_EQ(owner.entered, (std::vector<int64_t>{0, 1, 1, 0}));
    EXPECT_FALSE(view.blockingRectangle());

    // Regions go with the whole-view area, and with the delegate.
    view.addTrackingAreaToView();
    // Removing the whole-view area also drops the regions added one by one.
    view.removeTrackingAreaFromView();
    EXPECT_TRUE(view.trackingAreas().empty());
    EXPECT_FALSE(view.hasViewTrackingArea());
    views_test::FigureGraph graph;
    view.setDrawingDelegate(&graph);
    view.addTrackingAreaWithRect({0, 0, 100, 100}, &owner, numbered(3));
    // Besides emptying the regions, this detaches the graph before the end of the test, where it
    // is destroyed earlier than the view because it was declared later.
    view.setDrawingDelegate(nullptr);
    EXPECT_TRUE(view.trackingAreas().empty());
}

TEST(KRDrawingViewInput, DraggingNearTheRightEdgeScrollsUnlessTheViewEndsThere) {
    struct Case {
        double visibleX, pointerX, expectedX;
    };
    // A view of 1000 points, 300 of them visible.
    const Case cases[] = {
        {0, 295, 5},      // 5 points from the edge: the square around the pointer comes into sight
        {0, 150, 0},      // in the middle: no scroll
        {700, 995, 700},  // the visible part ends at the frame: nothing to scroll
    };
    for (const Case& c : cases) {
        Fixture f;
        f.view.setFrameSize({1000, 300});
        f.view.setVisibleRect(VQRect{c.visibleX, 0, 300, 300});
        f.drag(c.pointerX, 150);
        // The press lies 10 points to the left of the queued move, well over the click threshold,
        // so the move counts as a drag.
        f.press(c.pointerX - 10, 150);
        EXPECT_DOUBLE_EQ(f.view.visibleRect().x, c.expectedX) << c.pointerX;
    }
}

TEST(KRDrawingViewInput, KeysAndScrollWheelGoToTheDelegateFirst) {
    Fixture f;
    const Event key = Event::key(platform::KeyCode::kLeftArrow);
    // False tells the caller that the key was not used; the view passes on the delegate's answer.
    EXPECT_FALSE(f.view.keyDown(key));
    f.graph.consumeKeys = true;
    EXPECT_TRUE(f.view.keyDown(key));

    f.view.setFrameSize({1000, 300});
    f.view.setVisibleRect(VQRect{100, 0, 300, 300});
    f.view.scrollWheel(Event::scrollWheel({10, 10}, 30, 0));
    // A positive delta moves the visible part to the left: 100 - 30 = 70.
    EXPECT_DOUBLE_EQ(f.view.visibleRect().x, 70);
    f.graph.handleScroll = true;
    f.view.scrollWheel(Event::scrollWheel({10, 10}, 30, 0));
    // Still 70 and not 40: a delegate that handles the wheel keeps the view from scrolling as
    // well.
    EXPECT_DOUBLE_EQ(f.view.visibleRect().x, 70);
}

TEST(KRDrawingViewInput, DropsOfferCopyOnlyForPDFOrFiles) {
    KRDrawingView view({100, 100});
    auto board = std::make_shared<platform::Pasteboard>("Drop");
    platform::DraggingInfo info;
    // The board is shared, so types added to it later are seen through the same dragging info.
    info.pasteboard = board;
    board->setStringForType("text", platform::Pasteboard::kStringType);
    EXPECT_EQ(view.draggingEntered(info), platform::DragOperation::kNone);
    board->setStringForType("/tmp/a.pdf", KRDrawingView::kFileNamesType);
    EXPECT_EQ(view.draggingEntered(info), platform::DragOperation::kCopy);
    // While the drag moves on, the answer is the generic operation and no longer copy.
    EXPECT_EQ(view.draggingUpdated(info), platform::DragOperation::kGeneric);
    EXPECT_FALSE(view.performDragOperation(info));  // no delegate takes it
}

TEST(KRDrawingViewInput, OnlyCopyIsEnabledAndOnlyWithAGraphic) {
    KRDrawingView view({100, 100});
    platform::MenuItem copy("Copy", 0), paste("Paste", 0);
    copy.setAction("copy:");
    paste.setAction("paste:");
    // With neither a graph nor a graphic there is nothing to copy, so even the copy item is off.
    EXPECT_FALSE(view.validateMenuItem(copy));
    views_test::FigureGraph graph;
    view.setDrawingDelegate(&graph);
    view.setGraphic(views_test::figure());
    EXPECT_TRUE(view.validateMenuItem(copy));
    // The item's action decides: paste stays off although the view now has a graphic.
    EXPECT_FALSE(view.validateMenuItem(paste));
}

}  // namespace
