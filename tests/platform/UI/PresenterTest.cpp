/*
 * Checks which changes to windows, views and text fields reach the current presenter, and that
 * setting the same value again reaches nobody. The recorder installs itself when built, so what a
 * test sets up before it stays out of the log, which is then compared whole and in order. The
 * recorder also plays the display as a source of mouse events, which the tracking loop asks once
 * its posted events are used up. Without a presenter the models must keep their state by
 * themselves.
 */
#include "platform/UI/Presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace PresenterTest {

using platform::GraphicsRect;

// Writes down what the models tell it, one line per call.
class RecordingPresenter : public platform::Presenter {
public:
    RecordingPresenter() { setCurrent(this); }
    // The test without a presenter relies on this: it asserts that none is left as the current
    // one.
    ~RecordingPresenter() override { setCurrent(nullptr); }

    void windowOrderedFront(platform::Window& w) override { log.push_back("front " + w.title()); }
    void windowClosed(platform::Window& w) override { log.push_back("closed " + w.title()); }
    void windowTitleChanged(platform::Window& w) override { log.push_back("title " + w.title()); }
    void windowOrderedOut(platform::Window& w) override { log.push_back("out " + w.title()); }
    // The mode is read back from the window, so the window must change its flag before it tells
    // the presenter.
    void windowFullScreenChanged(platform::Window& w) override {
        log.push_back(std::string(w.isFullScreen() ? "full " : "windowed ") + w.title());
    }
    void viewFrameChanged(platform::View& v) override { log.push_back("frame " + v.identifier()); }
    void viewHiddenChanged(platform::View& v) override { log.push_back("hidden " + v.identifier()); }
    void viewSubviewsChanged(platform::View& v) override { log.push_back("subviews " + v.identifier()); }
    // Logs the width alone, cut to an integer: {0, 0, 4, 4} on the child becomes "display child
    // 4".
    void viewNeedsDisplay(platform::View& v, const GraphicsRect& r) override {
        log.push_back("display " + v.identifier() + " " + std::to_string(int(r.width)));
    }
    // There are three answers: false when the display has nothing to offer, true with an event,
    // and true with an empty event when the wait ran out. The duration is ignored and the call
    // returns at once, so no test really waits.
    bool nextTrackedEvent(std::chrono::steady_clock::duration, std::optional<platform::Event>& event) override {
        if (tracked.empty()) return false;
        event = tracked.front();
        tracked.erase(tracked.begin());
        return true;
    }

    std::vector<std::string> log;
    std::vector<std::optional<platform::Event>> tracked;
};

std::shared_ptr<platform::View> named(const std::string& id) {
    auto v = std::make_shared<platform::View>();
    v->setIdentifier(id);
    return v;
}

TEST(Presenter, HearsOfEveryChangeThatAltersWhatIsSeenAndOnlyOfRealChanges) {
    auto window = std::make_shared<platform::Window>();
    auto content = named("content");
    auto child = named("child");
    window->setContentView(content);
    RecordingPresenter presenter;
    window->setTitle("Doc");
    window->setTitle("Doc");  // the same title again changes nothing
    window->orderFront();
    // Adding and removing a child are both logged under the parent's name, since it is the
    // parent's list that changes.
    content->addSubview(child);
    child->setFrame({0, 0, 10, 10});
    child->setFrame({0, 0, 10, 10});  // unchanged
    child->setHidden(true);
    child->setHidden(true);  // unchanged
    // The child is hidden by now, yet its request is still told.
    child->setNeedsDisplayInRect({0, 0, 4, 4});
    child->removeFromSuperview();
    window->close();
    window->orderFront();  // a closed window stays closed
    const std::vector<std::string> expected{"title Doc",      "front Doc",        "subviews content",
                                            "frame child",    "hidden child",     "display child 4",
                                            "subviews content", "closed Doc"};
    EXPECT_EQ(presenter.log, expected);
    EXPECT_FALSE(window->isVisible());
    // The models keep their own record as well.
    EXPECT_EQ(child->dirtyRects().size(), 1u);
}

// A field that shows a value the program computes (a variable's value line)
// is redrawn when the program sets another text or colour, not for the same.
TEST(Presenter, AFieldsTextOrColourSetByTheProgramRedrawsIt) {
    auto field = std::make_shared<platform::TextField>();
    field->setIdentifier("value");
    field->setFrame({0, 0, 60, 20});
    field->setStringValue("1");
    RecordingPresenter presenter;
    field->setStringValue("1");
    field->setStringValue("7");
    // The field has this colour by default, so nothing is logged. The three redraws come from "7",
    // the red and the return to the default, each for the field's full width of 60.
    field->setTextColor(platform::TextColor::controlText());
    field->setTextColor(platform::TextColor::systemRed());
    field->setDefaultTextColor();
    EXPECT_EQ(presenter.log, (std::vector<std::string>{"display value 60", "display value 60", "display value 60"}));
}

TEST(Presenter, FullScreenAndOrderingOutAreToldAndAWindowOrderedOutComesBack) {
    auto window = std::make_shared<platform::Window>();
    RecordingPresenter presenter;
    window->setTitle("W");
    window->orderOut();  // never shown: nothing to take off
    window->orderFront();
    window->toggleFullScreen();
    EXPECT_TRUE(window->isFullScreen());
    window->toggleFullScreen();
    window->orderOut();
    EXPECT_FALSE(window->isVisible());
    window->orderOut();  // already off
    // Unlike close(), orderOut() leaves the window able to come back.
    window->orderFront();
    EXPECT_TRUE(window->isVisible());
    const std::vector<std::string> expected{"title W", "front W", "full W", "windowed W", "out W", "front W"};
    EXPECT_EQ(presenter.log, expected);
}

TEST(Presenter, WithoutOneTheModelsKeepTheirStateAlone) {
    ASSERT_EQ(platform::Presenter::current(), nullptr);
    auto window = std::make_shared<platform::Window>();
    window->setTitle("Alone");
    window->orderFront();
    EXPECT_TRUE(window->isVisible());
    auto view = named("v");
    // The view was never given a frame, and the request is still kept as one dirty rectangle.
    view->setNeedsDisplay();
    EXPECT_EQ(view->dirtyRects().size(), 1u);
}

TEST(Presenter, ATrackingLoopTakesTheDisplaysEventsWhenNoneArePosted) {
    // Posted events and gesture time are shared between tests, so they are reset here and again at
    // the end.
    platform::EventTracking::resetForTesting();
    RecordingPresenter presenter;
    using platform::Event;
    using platform::EventType;
    presenter.tracked = {Event::mouse(EventType::LeftMouseDragged, {5, 6}), std::nullopt,
                         Event::mouse(EventType::LeftMouseUp, {7, 8})};
    const auto before = platform::EventTracking::gestureTime();
    auto drag = platform::EventTracking::nextEvent(std::chrono::milliseconds(50));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->type, EventType::LeftMouseDragged);
    EXPECT_FALSE(platform::EventTracking::nextEvent(std::chrono::milliseconds(50))) << "the display's wait ran out";
    // The empty answer adds its full 50 ms although the recorder returned at once; the delivered
    // drag adds nothing, or the difference would be larger.
    EXPECT_EQ(platform::EventTracking::gestureTime() - before, std::chrono::milliseconds(50));
    EXPECT_EQ(platform::EventTracking::nextEvent(std::chrono::milliseconds(50))->type, EventType::LeftMouseUp);
    // Posted events (a test's gesture) still come first, and with nothing
    // from the display either the headless rule holds: the press ended where
    // the mouse was last.
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {1, 1}));
    presenter.tracked = {Event::mouse(EventType::LeftMouseDragged, {9, 9})};
    EXPECT_EQ(platform::EventTracking::nextEvent(std::chrono::milliseconds(1))->locationInWindow.x, 1);
    EXPECT_EQ(platform::EventTracking::nextEvent(std::chrono::milliseconds(1))->locationInWindow.x, 9);
    // Nothing is posted and tracked is empty, so the recorder answers false and the loop makes up
    // a mouse-up at the last position, x = 9 from the drag before.
    auto end = platform::EventTracking::nextEvent(std::chrono::milliseconds(1));
    EXPECT_EQ(end->type, EventType::LeftMouseUp);
    EXPECT_EQ(end->locationInWindow.x, 9);
    platform::EventTracking::resetForTesting();
}

}  // namespace PresenterTest
