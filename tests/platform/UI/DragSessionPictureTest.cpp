// The picture of a drag: shown from the drag's start at the place its view
// gave, in that view's window, keeping its distance to the pointer as the
// pointer moves (into another of the program's windows too), and gone when
// the drag ends, however it ends. A display hears of each change.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/View.h"

namespace DragSessionPictureTest {

using platform::DragEnding;
using platform::DragPicture;
using platform::DragSession;
using platform::Event;
using platform::EventTracking;
using platform::EventType;
using platform::GraphicsPoint;

// A press drags its image with the image's lower-left corner 5 points left
// of and 3 below the press (in the source's coordinates).
struct Source : platform::View {
    std::shared_ptr<platform::BitmapImage> image = platform::BitmapImage::createRGBA(12, 8);
    void mouseDown(const Event& event) override {
        auto board = std::make_shared<platform::Pasteboard>("drag picture test");
        // The same type that the fixture registers the target for; with another one the target
        // would not be asked about this drag.
        board->declareTypes({"T"});
        // A null view stands for the window's own coordinates. With the source at (20, 10), a
        // press at (50, 40) of the window becomes (30, 30) here, so the image's corner goes to
        // (25, 27), which is (45, 37) of the window.
        const GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
        // The whole drag runs inside this call, so mouseDown returns only once the drag has ended.
        dragImage(image, {at.x - 5, at.y - 3}, board, nullptr);
    }
};

// Keeps the picture as each drag step over it finds it.
struct Target : platform::View {
    unsigned draggingEntered(platform::DraggingInfo& info) override { return seen(info); }
    unsigned draggingUpdated(platform::DraggingInfo& info) override { return seen(info); }
    bool performDragOperation(platform::DraggingInfo&) override { return true; }
    unsigned seen(platform::DraggingInfo&) {
        // Copied while the drag is still going on, because the session has no picture left once
        // the press returns. Entering and updating both come through here, so there is one entry
        // for each step over this view.
        pictures.push_back(DragSession::picture());
        return platform::DragOperation::kCopy;
    }
    // An entry is empty when a step found no picture, which is what a drag without an image
    // leaves.
    std::vector<std::optional<DragPicture>> pictures;
};

// The source in a window at (20, 10) of its content, the target right of it.
struct Fixture : ::testing::Test {
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<Target> target = std::make_shared<Target>();
    int told = 0;
    std::vector<std::optional<DragPicture>> toldPictures;

    Fixture() {
        // The drag session and the event tracking are shared by the whole process, so each test
        // starts by clearing what an earlier one may have left in them.
        DragSession::resetForTesting();
        EventTracking::resetForTesting();
        auto content = std::make_shared<platform::View>();
        window->setFrame({0, 0, 300, 100});
        content->setFrame({0, 0, 300, 100});
        window->setContentView(content);
        content->addSubview(source);
        content->addSubview(target);
        source->setFrame({20, 10, 80, 80});
        target->setFrame({150, 0, 150, 100});
        target->registerForDraggedTypes({"T"});
        DragSession::setPictureWatcher([this] {
            ++told;
            toldPictures.push_back(DragSession::picture());
        });
    }
    ~Fixture() override {
        // The watcher holds a pointer to this fixture, so it has to go before the fixture does.
        DragSession::setPictureWatcher(nullptr);
        // Tests switch this on for themselves; left on, it would carry over into the next test,
        // where a scripted or headless drag is expected.
        DragSession::setFollowsPointer(false);
        DragSession::resetForTesting();
        EventTracking::resetForTesting();
    }
    // Returns after the drag it starts is over, so the events that steer the drag must be posted
    // before this call.
    void press(GraphicsPoint at) { window->sendEvent(Event::mouse(EventType::LeftMouseDown, at)); }
    // Only queues the moves; the drag takes them once press() has started it. Points are in the
    // coordinates of the window that gets the press.
    void carry(std::initializer_list<GraphicsPoint> points) {
        for (GraphicsPoint p : points) EventTracking::post(Event::mouse(EventType::LeftMouseDragged, p));
    }
};

TEST_F(Fixture, ThePictureFollowsThePointerFromWhereTheViewPutItAndGoesAtTheDrop) {
    DragSession::setFollowsPointer(true);
    // The press at (50, 40) of the window: the picture at (45, 37), 5 left and 3 below it.
    carry({{50, 40}, {170, 45}, {200, 60}});
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {210, 70}));
    press({50, 40});
    // The move to (50, 40) is still over the source, so the target sees three steps: the moves to
    // (170, 45) and (200, 60), and the release at (210, 70).
    ASSERT_EQ(target->pictures.size(), 3u);
    for (const auto& p : target->pictures) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->window, window.get());
        EXPECT_EQ(p->image, source->image);
    }
    // The distance of 5 and 3 from the press is kept: 170 - 5 = 165 and 45 - 3 = 42.
    EXPECT_EQ(target->pictures[0]->origin, (GraphicsPoint{165, 42}));
    EXPECT_EQ(target->pictures[1]->origin, (GraphicsPoint{195, 57}));
    EXPECT_EQ(target->pictures[2]->origin, (GraphicsPoint{205, 67}));
    EXPECT_FALSE(DragSession::picture()) << "the drop took the picture away";
    // Only the first and the last report are checked, so at least the showing and the going must
    // have been told.
    ASSERT_GE(toldPictures.size(), 2u);
    ASSERT_TRUE(toldPictures.front());
    EXPECT_EQ(toldPictures.front()->origin, (GraphicsPoint{45, 37})) << "shown where the view put it";
    EXPECT_FALSE(toldPictures.back()) << "the display heard it go";
}

TEST_F(Fixture, EscapeAndAScriptedDragTakeThePictureAwayToo) {
    DragSession::setFollowsPointer(true);
    carry({{50, 40}, {170, 40}});
    // No release is queued: Escape alone has to end the drag.
    EventTracking::post(Event::key(platform::KeyCode::kEscape));
    press({50, 40});
    EXPECT_FALSE(DragSession::picture());
    ASSERT_FALSE(toldPictures.empty());
    EXPECT_FALSE(toldPictures.back());

    // Headless, the scripted hand carries the picture the same way.
    DragSession::setFollowsPointer(false);
    // The first drag left an entry for its move to (170, 40); without this the count below would
    // include it.
    target->pictures.clear();
    // A scripted step goes to the view it names: (60, 40) lies over the source, yet the target is
    // entered there and gets two steps. The second puts the picture at (180 - 5, 50 - 3).
    DragSession::scriptNextDrag({{target.get(), {60, 40}}, {target.get(), {180, 50}}}, DragEnding::Cancel);
    press({60, 40});
    ASSERT_EQ(target->pictures.size(), 2u);
    EXPECT_EQ(target->pictures[1]->origin, (GraphicsPoint{175, 47}));
    EXPECT_FALSE(DragSession::picture());
}

TEST_F(Fixture, OverAnotherWindowThePictureIsThereAndOverNoneItShowsNowhere) {
    auto other = std::make_shared<platform::Window>();
    other->setFrame({400, 0, 100, 100});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, 100, 100});
    other->setContentView(content);
    DragSession::setFollowsPointer(true);
    // The point comes in the coordinates of the window where the drag began. That window lies at
    // the screen's origin, so taking off the other window's 400 gives the point there; x = 350
    // falls in the gap and finds no window.
    DragSession::setWindowFinder([&](const platform::Window&, GraphicsPoint at) -> std::optional<platform::WindowPoint> {
        if (at.x >= 400) return platform::WindowPoint{other.get(), {at.x - 400, at.y}};
        return std::nullopt;
    });
    std::vector<std::optional<DragPicture>> seen;
    DragSession::setPictureWatcher([&] { seen.push_back(DragSession::picture()); });
    carry({{50, 40}, {350, 40}, {430, 40}});
    EventTracking::post(Event::mouse(EventType::LeftMouseUp, {430, 40}));
    press({50, 40});
    // The finder refers to locals of this test and the fixture does not clear it, so it is removed
    // here, ahead of the assertions that could leave the test early.
    DragSession::setWindowFinder(nullptr);
    // The move to (50, 40) and the release at (430, 40) leave the picture where it was, and
    // neither is told as a change.
    ASSERT_EQ(seen.size(), 4u) << "shown, over nothing, in the other window, gone";
    // Over no window the picture still exists but names no window; an empty optional means that
    // the drag is over.
    EXPECT_EQ(seen[1]->window, nullptr);
    EXPECT_EQ(seen[2]->window, other.get());
    // 430 is 30 in the other window, less the 5 kept from the press.
    EXPECT_EQ(seen[2]->origin, (GraphicsPoint{25, 37})) << "in the other window's coordinates";
    EXPECT_FALSE(seen[3]);
}

TEST_F(Fixture, ADragWithoutAnImageShowsNoPicture) {
    source->image = nullptr;
    DragSession::scriptNextDrag({{target.get(), {170, 40}}}, DragEnding::Drop);
    press({50, 40});
    // The drag itself goes on without an image, and the target still gets its step.
    ASSERT_EQ(target->pictures.size(), 1u);
    EXPECT_FALSE(target->pictures[0]);
    EXPECT_EQ(told, 0);
}


// A display whose windows show every point as `scale` pixels each way.
struct ScaledDisplay : platform::Presenter {
    // The object is the current presenter for as long as it lives, so its scope decides when there
    // is a display.
    explicit ScaledDisplay(double s) : scale(s) { setCurrent(this); }
    ~ScaledDisplay() override { setCurrent(nullptr); }
    double backingScaleFactor(const platform::Window&) const override { return scale; }
    double scale;
};

TEST_F(Fixture, APictureIsMadeWithThePixelsOfTheDisplayShowingItsWindow) {
    struct Case {
        const char* what;
        double scale;  // 0: headless
        bool inWindow;
        int pixelsWide, pixelsHigh;
    } cases[] = {
        {"headless", 0, true, 13, 7},
        {"at 1x", 1, true, 13, 7},
        {"at 2x", 2, true, 25, 14},
        {"at 3x", 3, true, 38, 21},
        {"at 2x out of any window", 2, false, 13, 7},
    };
    auto loose = std::make_shared<platform::View>();
    for (const Case& c : cases) {
        // Ends with each round, so every case starts without a display; case 0 leaves it empty.
        std::optional<ScaledDisplay> display;
        if (c.scale > 0) display.emplace(c.scale);
        // A size that is no whole number of pixels goes up: 12.5 points give 13 pixels at 1x, and
        // at 3x 37.5 give 38. A view in no window gets 1x even while a 2x display is current.
        auto context = DragSession::pictureContext(c.inWindow ? *source : *loose, 12.5, 7);
        ASSERT_TRUE(context) << c.what;
        std::shared_ptr<platform::BitmapImage> image = context->bitmapImage();
        EXPECT_EQ(image->pixelsWide(), c.pixelsWide) << c.what;
        EXPECT_EQ(image->pixelsHigh(), c.pixelsHigh) << c.what;
        // The size in points stays the one asked for, although 13 pixels are a little more than
        // 12.5 points.
        EXPECT_DOUBLE_EQ(image->pointWidth(), 12.5) << c.what;
        EXPECT_DOUBLE_EQ(image->pointHeight(), 7) << c.what;
    }
    // An empty size gives no context at all.
    EXPECT_FALSE(DragSession::pictureContext(*source, 0, 7));
}

}  // namespace DragSessionPictureTest
