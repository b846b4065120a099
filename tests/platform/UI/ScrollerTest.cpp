// A scroll view's scrollers: classic ones take their room from the clip
// view, their knobs show where the clip view is, and the wheel, a press on
// the track and a drag of the knob move the document.
#include <gtest/gtest.h>

#include <memory>

#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/Scroller.h"
#include "platform/UI/View.h"

using platform::Event;
using platform::EventTracking;
using platform::EventType;
using platform::GraphicsRect;
using platform::ScrollView;
using platform::View;

namespace {

// A 600 × 400 scroll view with classic scrollers over a 2000 × 1000
// document that grows upward, its top shown.
struct Scrolled : ::testing::Test {
    Scrolled() {
        content->setFrame({0, 0, 600, 400});
        window->setContentView(content);
        scroll->setScrollerStyle(ScrollView::ScrollerStyle::Legacy);
        scroll->setFrame({0, 0, 600, 400});
        scroll->setContentSize(600, 400);
        document->setFrame({0, 0, 2000, 1000});
        scroll->setDocumentView(document);
        content->addSubview(scroll);
        scroll->setHasHorizontalScroller(true);
        scroll->setHasVerticalScroller(true);
        clip().scrollToPoint({0, 1000 - 385});
    }
    ~Scrolled() override { EventTracking::resetForTesting(); }
    platform::ClipView& clip() { return *scroll->contentView(); }
    GraphicsRect shown() { return clip().bounds(); }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<View> content = std::make_shared<View>();
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>();
    std::shared_ptr<View> document = std::make_shared<View>();
};

}  // namespace

TEST_F(Scrolled, ClassicScrollersTakeTheirRoomAndTheirKnobsShowWhereTheClipViewIs) {
    EXPECT_EQ(clip().frame(), (GraphicsRect{0, 15, 585, 385}));
    EXPECT_EQ(scroll->horizontalScroller()->frame(), (GraphicsRect{0, 0, 585, 15}));
    EXPECT_EQ(scroll->verticalScroller()->frame(), (GraphicsRect{585, 15, 15, 385}));
    // The knobs: as long as the shown part is of the document, at its left and its top.
    const GraphicsRect across = scroll->horizontalScroller()->knobRect();
    const GraphicsRect down = scroll->verticalScroller()->knobRect();
    EXPECT_DOUBLE_EQ(across.x, 0);
    EXPECT_DOUBLE_EQ(across.width, 585.0 * 585 / 2000);
    EXPECT_DOUBLE_EQ(down.y + down.height, 385);
    EXPECT_DOUBLE_EQ(down.height, 385.0 * 385 / 1000);

    // The wheel turned down shows a lower part, and the knob goes down with it.
    scroll->scrollByWheel(Event::scrollWheel({100, 100}, 0, -40));
    EXPECT_EQ(shown().y, 1000 - 385 - 40);
    EXPECT_DOUBLE_EQ(scroll->verticalScroller()->position(), 40.0 / 615);
    EXPECT_LT(scroll->verticalScroller()->knobRect().y, down.y);

    // Overlay scrollers lie over the clip view; a scroller not wanted gives its room back.
    scroll->setScrollerStyle(ScrollView::ScrollerStyle::Overlay);
    scroll->tile();
    EXPECT_EQ(clip().frame(), (GraphicsRect{0, 0, 600, 400}));
    scroll->setScrollerStyle(ScrollView::ScrollerStyle::Legacy);
    scroll->setHasVerticalScroller(false);
    EXPECT_FALSE(scroll->hasVerticalScroller());
    EXPECT_TRUE(scroll->verticalScroller()->isHidden());
    EXPECT_EQ(clip().frame(), (GraphicsRect{0, 15, 600, 385}));
}

TEST_F(Scrolled, APressOnTheTrackPagesAndADragOfTheKnobScrolls) {
    // Right of the horizontal knob: a page to the right.
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {400, 7}));
    EXPECT_DOUBLE_EQ(shown().x, 585);
    // Left of it again: back to the start (never before it).
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {5, 7}));
    EXPECT_DOUBLE_EQ(shown().x, 0);

    // The vertical knob dragged to the bottom of its track shows the document's bottom.
    const GraphicsRect knob = scroll->verticalScroller()->knobRect();
    const double y = 15 + knob.y + knob.height / 2;
    EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {592, y - 100}));
    EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {592, 0}));
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {592, 0}));
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {592, y}));
    EXPECT_DOUBLE_EQ(shown().y, 0);
    EXPECT_DOUBLE_EQ(scroll->verticalScroller()->position(), 1);
    EXPECT_DOUBLE_EQ(shown().x, 0) << "the other direction stays";
}
