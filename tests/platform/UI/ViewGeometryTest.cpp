// Frames, coordinates, scrolling and autoresizing of the headless views, and
// the scripted drag session.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/View.h"

// Its own scope: the test program compiles this file together with others.
namespace view_geometry_test_file {

namespace {

struct Flipped : platform::View {
    bool isFlipped() const override { return true; }
};

TEST(ViewGeometry, PointsConvertThroughFlippedAndUnflippedViews) {
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 50, 300, 200});
    auto content = std::make_shared<platform::View>();
    window->setContentView(content);
    auto list = std::make_shared<Flipped>();
    list->setFrame({10, 20, 200, 100});  // lower-left at (10, 20) of the window
    content->addSubview(list);
    auto row = std::make_shared<platform::View>();
    row->setFrame({5, 10, 50, 30});  // 10 below the list's top
    list->addSubview(row);

    struct Case {
        const platform::View* from;
        platform::GraphicsPoint point, inWindow;
    } cases[] = {
        {list.get(), {0, 0}, {10, 120}},   // the flipped list's origin is its top-left corner
        {list.get(), {0, 100}, {10, 20}},
        {row.get(), {0, 0}, {15, 80}},     // the row's lower-left corner: 40 below the list's top
        {row.get(), {0, 30}, {15, 110}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from->convertPointToView(c.point, nullptr), c.inWindow);
        EXPECT_EQ(c.from->convertPointFromView(c.inWindow, nullptr), c.point);
    }
    EXPECT_EQ(window->convertPointToScreen({15, 80}), (platform::GraphicsPoint{115, 130}));
    EXPECT_EQ(row->window(), window);
    EXPECT_EQ(window->contentView()->hitTest({20, 90}), row.get());
    EXPECT_EQ(window->contentView()->hitTest({20, 30}), list.get());
}

TEST(ViewGeometry, ScrollingShowsARectangleAndClipsWhatIsInSight) {
    platform::ScrollView scroll;
    scroll.setContentSize(100, 50);
    auto document = std::make_shared<Flipped>();
    document->setFrameSize(100, 300);
    scroll.setDocumentView(document);
    auto row = std::make_shared<platform::View>();
    row->setFrame({0, 200, 100, 20});
    document->addSubview(row);

    EXPECT_TRUE(platform::isEmptyRect(row->visibleRect()));
    EXPECT_TRUE(row->scrollRectToVisible(row->bounds()));
    EXPECT_EQ(scroll.contentView()->bounds().y, 170);  // as little as needed: the row at the bottom
    EXPECT_EQ(row->visibleRect(), (platform::GraphicsRect{0, 0, 100, 20}));
    EXPECT_FALSE(row->scrollRectToVisible(row->bounds()));  // in sight already
    EXPECT_TRUE(document->scrollRectToVisible({0, 299, 1, 1}));
    EXPECT_EQ(scroll.contentView()->bounds().y, 250);  // never past the document's end
    row->setHidden(true);
    EXPECT_TRUE(platform::isEmptyRect(row->visibleRect()));
}

TEST(ViewGeometry, SubviewsFollowTheirSuperviewsSizeByTheirMasks) {
    platform::View panel;
    panel.setFrameSize(200, 40);
    auto pinned = std::make_shared<platform::View>(), stretched = std::make_shared<platform::View>();
    pinned->setFrame({170, 20, 20, 15});
    pinned->setAutoresizingMask(platform::AutoresizingMask::kMinXMargin | platform::AutoresizingMask::kMinYMargin);
    stretched->setFrame({0, 0, 200, 10});
    stretched->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    panel.addSubview(pinned);
    panel.addSubview(stretched);
    panel.setFrameSize(230, 60);
    EXPECT_EQ(pinned->frame(), (platform::GraphicsRect{200, 40, 20, 15}));  // same distance to the right and top
    EXPECT_EQ(stretched->frame(), (platform::GraphicsRect{0, 0, 230, 10}));
}

// A drop target that takes the "T" type and logs what it is told.
struct Target : platform::View {
    unsigned draggingEntered(platform::DraggingInfo&) override {
        log += "enter ";
        return platform::DragOperation::kCopy;
    }
    unsigned draggingUpdated(platform::DraggingInfo&) override {
        log += "update ";
        return platform::DragOperation::kCopy;
    }
    void draggingExited(platform::DraggingInfo&) override { log += "exit "; }
    bool performDragOperation(platform::DraggingInfo& info) override {
        log += info.source ? "drop " : "foreign ";
        return true;
    }
    std::string log;
};

struct Source : platform::DraggingSource {
    unsigned draggingSourceOperationMaskForLocal(bool local) override {
        return local ? platform::DragOperation::kCopy : platform::DragOperation::kDelete;
    }
    void draggedImageEndedAtOperation(unsigned op) override { ended = op; }
    unsigned ended = 99;
};

TEST(DragSession, AScriptedDragVisitsTheTargetsAndEndsAsAsked) {
    platform::DragSession::resetForTesting();
    auto pasteboard = std::make_shared<platform::Pasteboard>("drag test");
    pasteboard->declareTypes({"T"});
    Target a, b, deaf;
    a.registerForDraggedTypes({"T"});
    b.registerForDraggedTypes({"T"});
    deaf.registerForDraggedTypes({"other"});
    platform::View from;
    Source source;

    platform::DragSession::scriptNextDrag({{&a, {}}, {&a, {}}, {&deaf, {}}, {&b, {}}}, platform::DragEnding::Drop);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kCopy);
    EXPECT_EQ(a.log, "enter update exit ");  // the view without the type is passed as nothing
    EXPECT_EQ(b.log, "enter drop ");
    EXPECT_EQ(source.ended, platform::DragOperation::kCopy);

    platform::DragSession::scriptNextDrag({{&a, {}}}, platform::DragEnding::Trash);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kDelete);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kNone);  // no script: over nothing
    EXPECT_EQ(platform::DragSession::dragCount(), 3);

    b.log.clear();
    platform::DragSession::playForeignDrag(pasteboard, {{&b, {}}});
    EXPECT_EQ(b.log, "enter foreign ");
}

TEST(EventTracking, TimeOutsAdvanceTheGesturesClockAndTheUserLetsGoAtTheEnd) {
    platform::EventTracking::resetForTesting();
    const auto start = platform::EventTracking::gestureTime();
    platform::EventTracking::postTimeOut();
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {4, 5}));
    EXPECT_FALSE(platform::EventTracking::nextEvent(std::chrono::milliseconds(20)).has_value());
    EXPECT_EQ(platform::EventTracking::gestureTime() - start, std::chrono::milliseconds(20));
    EXPECT_EQ(platform::EventTracking::nextEvent(std::chrono::milliseconds(20))->type, platform::EventType::LeftMouseDragged);
    const auto up = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
    EXPECT_EQ(up->type, platform::EventType::LeftMouseUp);
    EXPECT_EQ(up->locationInWindow, (platform::GraphicsPoint{4, 5}));
}

}  // namespace

}  // namespace view_geometry_test_file
