// A split view's dividers: a press beside one (over a pane that would take
// it otherwise) drags it through the window's event path, the delegate's
// constraint and the panes' limits bound it, and a change of the split's
// size keeps every pane within its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/UI/Event.h"
#include "platform/UI/SplitView.h"
#include "platform/UI/View.h"

using platform::Event;
using platform::EventTracking;
using platform::EventType;
using platform::GraphicsRect;
using platform::SplitView;
using platform::View;

namespace {

// A pane that takes every press, as a table or a graph does.
struct PressedPane : View {
    int presses = 0;
    void mouseDown(const Event&) override { ++presses; }
};

struct Delegate : platform::SplitViewDelegate {
    double constrainSplitPosition(SplitView&, double proposed, size_t) override {
        ++constraints;
        return std::min(proposed, cap);
    }
    void splitViewDidResizeSubviews(SplitView&) override { ++resized; }
    double cap = 1e9;
    int constraints = 0, resized = 0;
};

struct Split : ::testing::Test {
    Split() {
        EventTracking::resetForTesting();
        window->setContentView(content);
        content->setFrame({0, 0, 1000, 600});
        split->setVertical(true);
        split->setFrame({0, 0, 1000, 600});
        first->setFrame({0, 0, 400, 600});
        second->setFrame({401, 0, 599, 600});
        split->addSubview(first);
        split->addSubview(second);
        content->addSubview(split);
        split->setDelegate(&delegate);
        split->setMinimumSize(0, 200);
        split->setMinimumSize(1, 300);
    }
    ~Split() override { EventTracking::resetForTesting(); }
    // A press at x, drags to each of xs, a release: through the window.
    void drag(double x, std::initializer_list<double> xs) {
        for (double to : xs) EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {to, 300}));
        EventTracking::post(Event::mouse(EventType::LeftMouseUp, {*(xs.end() - 1), 300}));
        window->sendEvent(Event::mouse(EventType::LeftMouseDown, {x, 300}));
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<View> content = std::make_shared<View>();
    std::shared_ptr<SplitView> split = std::make_shared<SplitView>();
    std::shared_ptr<PressedPane> first = std::make_shared<PressedPane>(), second = std::make_shared<PressedPane>();
    Delegate delegate;
};

}  // namespace

TEST_F(Split, APressBesideTheDividerDragsItAndThePanesFollow) {
    // Two points into the right pane: the divider, not the pane, takes it.
    drag(403, {380, 353});
    EXPECT_EQ(second->presses, 0);
    EXPECT_EQ(split->positionOfDivider(0), 350);  // the grab's offset kept under the pointer
    EXPECT_EQ(first->frame(), (GraphicsRect{0, 0, 350, 600}));
    EXPECT_EQ(second->frame(), (GraphicsRect{351, 0, 649, 600}));
    EXPECT_EQ(delegate.constraints, 2);
    EXPECT_EQ(delegate.resized, 2);
    // Farther into the pane the press is the pane's.
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {300, 300}));
    EXPECT_EQ(first->presses, 1);
    EXPECT_EQ(split->positionOfDivider(0), 350);
}

TEST_F(Split, ADividerDraggedPastALimitStopsAtIt) {
    struct Case {
        double to, cap, expected;
    };
    const Case cases[] = {
        {50, 1e9, 200},          // the first pane keeps 200
        {990, 1e9, 1000 - 300 - 1},  // the second keeps 300
        {650, 500, 500},         // the delegate's own bound
        {650, 100, 200},         // a delegate's bound under the limit: the limit holds
    };
    for (const Case& c : cases) {
        delegate.cap = c.cap;
        split->setPosition(400, 0);
        drag(400, {c.to});
        EXPECT_EQ(split->positionOfDivider(0), c.expected) << c.to;
        EXPECT_EQ(first->width() + split->dividerThickness() + second->width(), 1000) << c.to;
    }
}

TEST_F(Split, TheDividerShowsTheResizeArrowsOverThePanesEdgesAndKeepsTheKeys) {
    EXPECT_EQ(window->cursorAtPoint({398, 100}), platform::Cursor::ResizeLeftRight);
    EXPECT_EQ(window->cursorAtPoint({404, 100}), platform::Cursor::ResizeLeftRight);
    EXPECT_EQ(window->cursorAtPoint({420, 100}), platform::Cursor::Arrow);
    EXPECT_TRUE(window->pressKeepsFocus({401, 100}));
    EXPECT_FALSE(window->pressKeepsFocus({200, 100}));
    split->setVertical(false);
    first->setFrame({0, 0, 1000, 250});
    second->setFrame({0, 251, 1000, 349});
    EXPECT_EQ(window->cursorAtPoint({500, 252}), platform::Cursor::ResizeUpDown);
}

TEST_F(Split, ASizeChangeKeepsThePanesWithinTheirLimits) {
    // Without a rule of the delegate the last pane takes the change.
    split->setFrameSize(1200, 500);
    split->adjustSubviews();
    EXPECT_EQ(first->frame(), (GraphicsRect{0, 0, 400, 500}));
    EXPECT_EQ(second->frame(), (GraphicsRect{401, 0, 799, 500}));
    // Smaller than the second pane can give: the first gives the rest.
    split->setFrameSize(600, 500);
    split->adjustSubviews();
    EXPECT_EQ(first->width(), 600 - 300 - 1);
    EXPECT_EQ(second->frame(), (GraphicsRect{300, 0, 300, 500}));
    // Too small for both: the first keeps its least, the second what is left.
    split->setFrameSize(350, 500);
    split->adjustSubviews();
    EXPECT_EQ(first->width(), 200);
    EXPECT_EQ(second->frame(), (GraphicsRect{201, 0, 149, 500}));
    EXPECT_EQ(split->setPosition(std::nan(""), 0), 200);  // no position: nothing moves
}
