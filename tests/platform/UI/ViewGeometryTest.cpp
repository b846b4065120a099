// Frames, coordinates, scrolling and autoresizing of the headless views, and
// the scripted drag session.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TableRowView.h"
#include "platform/UI/View.h"

// Its own scope: the test program compiles this file together with others.
namespace view_geometry_test_file {

namespace {

struct Flipped : platform::View {
    bool isFlipped() const override { return true; }
};

// A scroll view of 100 x 50 points over a flipped document of the size.
std::unique_ptr<platform::ScrollView> scrollOver(double width, double height) {
    auto scroll = std::make_unique<platform::ScrollView>();
    scroll->setContentSize(100, 50);
    auto document = std::make_shared<Flipped>();
    document->setFrameSize(width, height);
    scroll->setDocumentView(document);
    return scroll;
}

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
    // A glass over everything that ignores the mouse: the pointer reaches what lies below it.
    struct Glass : platform::View {
        bool ignoresMouseEvents() const override { return true; }
    };
    auto glass = std::make_shared<Glass>();
    glass->setFrame({0, 0, 400, 400});
    content->addSubview(glass);
    EXPECT_EQ(window->contentView()->hitTest({20, 90}), row.get());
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

// A scroll moves bounds, which the views inside do not see: the clip view
// asks to be drawn again, however it was scrolled, and only when it moved.
TEST(ViewGeometry, AScrollThatMovesAsksForTheClipViewToBeDrawnAgain) {
    platform::ScrollView scroll;
    scroll.setContentSize(100, 50);
    auto document = std::make_shared<Flipped>();
    document->setFrameSize(100, 300);
    scroll.setDocumentView(document);
    platform::ClipView& clip = *scroll.contentView();
    clip.clearDirtyRects();

    platform::Event wheel;
    wheel.deltaY = -40;
    scroll.scrollByWheel(wheel);
    EXPECT_EQ(clip.bounds().y, 40);
    EXPECT_EQ(clip.dirtyRects(), (std::vector<platform::GraphicsRect>{{0, 40, 100, 50}})) << "the wheel";

    clip.clearDirtyRects();
    clip.scrollToPoint({0, 40});
    clip.scrollToPoint({0, 1000});  // kept at the document's end
    clip.scrollToPoint({0, 250});
    EXPECT_EQ(clip.dirtyRects(), (std::vector<platform::GraphicsRect>{{0, 250, 100, 50}}))
        << "a view following another's scroll; not when it stays";

    clip.clearDirtyRects();
    EXPECT_TRUE(document->scrollRectToVisible({0, 0, 10, 10}));
    EXPECT_EQ(clip.dirtyRects(), (std::vector<platform::GraphicsRect>{{0, 0, 100, 50}})) << "a rectangle brought into sight";
}

TEST(ViewGeometry, AScrollViewAtItsEndLeavesTheWheelToTheViewsAroundIt) {
    const std::unique_ptr<platform::ScrollView> made = scrollOver(160, 50);  // wider than the clip view, as tall
    platform::ScrollView& scroll = *made;
    const auto wheel = [](double dx, double dy) { return platform::Event::scrollWheel({10, 10}, dx, dy); };
    EXPECT_FALSE(scroll.canScrollByWheel(wheel(0, -10))) << "nothing to scroll up or down";
    EXPECT_FALSE(scroll.canScrollByWheel(wheel(10, 0))) << "at the left edge already";
    EXPECT_TRUE(scroll.canScrollByWheel(wheel(-10, 0)));
    scroll.scrollByWheel(wheel(-100, 0));
    EXPECT_EQ(scroll.contentView()->bounds().x, 60);
    EXPECT_FALSE(scroll.canScrollByWheel(wheel(-10, 0))) << "at the right edge";
    EXPECT_TRUE(scroll.canScrollByWheel(wheel(10, 0)));
}

// Shift turns an up-and-down wheel sideways (down: to the right); a wheel
// that goes sideways already keeps its way, Shift or not.
TEST(ViewGeometry, ShiftAndTheWheelScrollSideways) {
    const std::unique_ptr<platform::ScrollView> made = scrollOver(160, 200);
    platform::ScrollView& scroll = *made;
    const auto shifted = [](double dx, double dy) {
        platform::Event e = platform::Event::scrollWheel({10, 10}, dx, dy);
        e.modifierFlags = platform::ModifierFlags::kShift;
        return e;
    };
    const struct {
        double dx, dy;
        platform::GraphicsPoint to;
    } cases[] = {
        {0, -15, {15, 0}},  // down: to the right, not down
        {0, 5, {10, 0}},    // up: back to the left
        {-20, 0, {30, 0}},  // sideways stays sideways
        {0, -500, {60, 0}}, // kept inside the document
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(scroll.canScrollByWheel(shifted(c.dx, c.dy))) << c.dx << "," << c.dy;
        scroll.scrollByWheel(shifted(c.dx, c.dy));
        const platform::GraphicsRect b = scroll.contentView()->bounds();
        EXPECT_EQ((platform::GraphicsPoint{b.x, b.y}), c.to) << c.dx << "," << c.dy;
    }
    EXPECT_FALSE(scroll.canScrollByWheel(shifted(0, -10))) << "at the right edge, Shift and down move nothing";
    EXPECT_TRUE(scroll.canScrollByWheel(platform::Event::scrollWheel({10, 10}, 0, -10))) << "down without Shift";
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

// A target that logs the whole conversation of a drag with it.
struct Listener : Target {
    void updateDraggingItemsForDrag(platform::DraggingInfo&) override { log += "items "; }
    bool prepareForDragOperation(platform::DraggingInfo&) override {
        log += "prepare ";
        return accepts;
    }
    void concludeDragOperation(platform::DraggingInfo&) override { log += "conclude "; }
    void draggingEnded(platform::DraggingInfo&) override { log += "ended"; }
    bool wantsPeriodicDraggingUpdates() const override { return periodic; }
    bool accepts = true, periodic = true;
};

TEST(DragSession, ADropIsPreparedPerformedAndConcludedAndEveryDragEndsAtItsLastTarget) {
    auto pasteboard = std::make_shared<platform::Pasteboard>("drag test");
    pasteboard->declareTypes({"T"});
    struct Case {
        bool accepts;
        platform::DragEnding ending;
        const char* log;
        unsigned result;
    };
    for (const Case& c : {Case{true, platform::DragEnding::Drop, "items enter update prepare foreign conclude ended",
                               platform::DragOperation::kCopy},
                          Case{false, platform::DragEnding::Drop, "items enter update prepare ended",
                               platform::DragOperation::kNone},
                          Case{true, platform::DragEnding::Cancel, "items enter update exit ended",
                               platform::DragOperation::kNone}}) {
        Listener target;
        target.registerForDraggedTypes({"T"});
        target.accepts = c.accepts;
        EXPECT_EQ(platform::DragSession::playForeignDrag(pasteboard, {{&target, {1, 1}}, {&target, {2, 2}}}, c.ending),
                  c.result);
        EXPECT_EQ(target.log, c.log);
    }
    // A drag that left every target ends with none of them.
    Listener left;
    left.registerForDraggedTypes({"T"});
    platform::DragSession::playForeignDrag(pasteboard, {{&left, {1, 1}}, {nullptr, {9, 9}}});
    EXPECT_EQ(left.log, "items enter exit ");
}

TEST(DragSession, APointerAtRestUpdatesOnlyTargetsThatWantPeriodicUpdates) {
    auto pasteboard = std::make_shared<platform::Pasteboard>("drag test");
    pasteboard->declareTypes({"T"});
    for (bool periodic : {true, false}) {
        Listener target;
        target.registerForDraggedTypes({"T"});
        target.periodic = periodic;
        platform::DragSession::playForeignDrag(pasteboard, {{&target, {1, 1}}, {&target, {1, 1}}, {&target, {4, 1}}},
                                               platform::DragEnding::Cancel);
        EXPECT_EQ(target.log, periodic ? "items enter update update exit ended" : "items enter update exit ended");
    }
}

TEST(DragSession, ASourceAnswersByContext) {
    struct ByContext : platform::DraggingSource {
        unsigned draggingSessionSourceOperationMaskForDraggingContext(platform::DraggingContext context) override {
            return context == platform::DraggingContext::WithinApplication ? platform::DragOperation::kGeneric
                                                                            : platform::DragOperation::kDelete;
        }
    };
    auto pasteboard = std::make_shared<platform::Pasteboard>("drag test");
    pasteboard->declareTypes({"T"});
    Listener target;
    target.registerForDraggedTypes({"T"});
    platform::View from;
    ByContext source;
    // Inside the program the generic operation alone: the target's copy is masked away.
    platform::DragSession::scriptNextDrag({{&target, {}}}, platform::DragEnding::Drop);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kNone);
    EXPECT_EQ(target.log, "items enter exit ended");
    // On the trash, the answer for outside the program counts.
    platform::DragSession::scriptNextDrag({}, platform::DragEnding::Trash);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kDelete);
    // A source that answers neither question allows nothing.
    struct Mute : platform::DraggingSource {} mute;
    platform::DragSession::scriptNextDrag({}, platform::DragEnding::Trash);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &mute), platform::DragOperation::kNone);
}

TEST(DragSession, ADragWithoutAScriptGoesToTheDisplayWhenOneShowsTheProgram) {
    platform::DragSession::resetForTesting();
    auto pasteboard = std::make_shared<platform::Pasteboard>("drag test");
    pasteboard->declareTypes({"T"});
    Target target;
    target.registerForDraggedTypes({"T"});
    platform::View from;
    Source source;
    std::vector<const platform::View*> handed;
    platform::DragSession::setOutsideDrag([&](platform::View& view, const std::shared_ptr<platform::Pasteboard>& board) {
        handed.push_back(&view);
        EXPECT_EQ(board, pasteboard);
        return true;
    });
    // Unscripted: the display carries it on; the source hears no operation.
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kNone);
    EXPECT_EQ(handed, std::vector<const platform::View*>{&from});
    EXPECT_EQ(source.ended, platform::DragOperation::kNone);
    // Scripted, even with an empty path, the script plays and the display hears nothing.
    platform::DragSession::scriptNextDrag({{&target, {}}}, platform::DragEnding::Drop);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kCopy);
    platform::DragSession::scriptNextDrag({}, platform::DragEnding::Trash);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kDelete);
    EXPECT_EQ(handed.size(), 1u);
    platform::DragSession::setOutsideDrag(nullptr);
    EXPECT_EQ(from.dragImage(nullptr, {}, pasteboard, &source), platform::DragOperation::kNone);
    EXPECT_EQ(handed.size(), 1u);
}

// Notes the area and the parts each drawing was asked for.
struct Painter : platform::View {
    void drawRect(platform::GraphicsContext&, const platform::GraphicsRect& dirty) override {
        areas.push_back(dirty);
        parts = getRectsBeingDrawn();
    }
    std::vector<platform::GraphicsRect> areas, parts;
};

TEST(ViewDrawing, EachViewDrawsTheUnionOnceAndIsToldThePartsBeingRedrawn) {
    auto context = platform::GraphicsContext::createBitmap(100, 100, 100, 100);
    Painter parent;
    parent.setFrame({0, 0, 100, 100});
    auto child = std::make_shared<Painter>();
    child->setFrame({50, 0, 50, 100});
    parent.addSubview(child);
    // The second part lies partly outside the parent: only its inside counts.
    parent.drawHierarchyInRects(*context, {{0, 0, 10, 10}, {60, 90, 60, 30}});
    EXPECT_EQ(parent.areas, (std::vector<platform::GraphicsRect>{{0, 0, 100, 100}}));
    EXPECT_EQ(parent.parts, (std::vector<platform::GraphicsRect>{{0, 0, 10, 10}, {60, 90, 40, 10}}));
    // The child sees the part that meets it, in its own coordinates.
    EXPECT_EQ(child->areas, (std::vector<platform::GraphicsRect>{{10, 90, 40, 10}}));
    EXPECT_EQ(child->parts, (std::vector<platform::GraphicsRect>{{10, 90, 40, 10}}));
    // Outside a hierarchy drawing no parts are told.
    parent.drawRect(*context, {0, 0, 5, 5});
    EXPECT_TRUE(parent.parts.empty());
    // Nothing in sight: nothing drawn.
    child->areas.clear();
    parent.drawHierarchyInRects(*context, {{0, 0, 20, 20}});
    EXPECT_TRUE(child->areas.empty());
}

TEST(ViewDrawing, ARowViewPaintsItsBackgroundOnlyWithAColourOfItsOwn) {
    for (bool coloured : {false, true}) {
        auto context = platform::GraphicsContext::createBitmap(4, 4, 4, 4);
        platform::TableRowView row;
        row.setFrame({0, 0, 4, 4});
        if (coloured) row.setBackgroundColor(platform::GraphicsColor{1, 0, 0, 1});
        row.drawHierarchy(*context, row.bounds());
        auto image = context->bitmapImage();
        ASSERT_TRUE(image);
        const uint8_t* p = image->bitmapData();
        const bool painted = std::any_of(p, p + 4 * 4 * 4, [](uint8_t b) { return b != 0; });
        EXPECT_EQ(painted, coloured);
    }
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

// A view that asks to be drawn again and again keeps a bounded list of the
// rectangles it asked for, which still holds every one of them.
TEST(ViewGeometry, TheRectanglesAViewAsksToDrawStayFewAndCoverWhatWasAsked) {
    platform::View view;
    view.setFrame({0, 0, 400, 300});
    for (int i = 0; i < 10'000; ++i) view.setNeedsDisplayInRect({double(i % 390), double(i % 290), 10, 10});
    const std::vector<platform::GraphicsRect>& kept = view.dirtyRects();
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), 64u);
    platform::GraphicsRect all{};
    for (const platform::GraphicsRect& r : kept) all = platform::unionRect(all, r);
    EXPECT_EQ(all, (platform::GraphicsRect{0, 0, 399, 299}));
}
