/*
 * Drives KRWindow and KRPanel with made-up events and checks who receives them and what happens
 * around them. Fixture puts a Probe view into a window whose delegate is a Document: the window
 * offers events to the document, passes them on to the probe or its own standard handling, and
 * both keep counts or a log. The floating alert is shared by the whole program, so the fixture
 * resets it before and after each use. Work put off to the run loop happens only when a test
 * advances the fixture's clock.
 */
#include "app/Foundation/Views/KRWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_window_test_file {

namespace {

using platform::Event;
using platform::EventType;

// The program's windows answer Tab in reading order, not by the key-view loop.
TEST(KRWindow, TabFollowsTheReadingOrder) {
    // Both classes go through the same steps by way of the base pointer, so a change to one that
    // leaves the other behind shows up here.
    for (std::shared_ptr<platform::Window> window : {std::shared_ptr<platform::Window>(std::make_shared<KRWindow>()),
                                                     std::shared_ptr<platform::Window>(std::make_shared<KRPanel>())}) {
        window->setFrame({0, 0, 300, 100});
        auto content = std::make_shared<platform::View>();
        window->setContentView(content);
        auto left = std::make_shared<platform::TextField>(), right = std::make_shared<platform::TextField>();
        left->setFrame({10, 50, 80, 20});
        right->setFrame({100, 50, 80, 20});
        right->setNextKeyView(left);  // a key-view loop that says otherwise
        // The right field is added first, so the order of the subviews disagrees with the reading
        // order just as the key-view loop does. Only the frames, x = 10 before x = 100 at the same
        // height, lead from left to right.
        content->addSubview(right);
        content->addSubview(left);
        left->insertTab();
        EXPECT_EQ(window->firstResponder(), right.get());
        right->insertBacktab();
        EXPECT_EQ(window->firstResponder(), left.get());
    }
}

// A delegate with answers the tests can set. Its counters tell whether the window asked at all,
// which the answer alone would not show.
struct Document : KRWindowDelegate {
    bool presenting = false;
    std::optional<bool> scrollAnswer;
    int escapes = 0, moves = 0, deselects = 0, wellsOff = 0, scrolls = 0;
    bool captureEscapeKey(const Event&) override {
        ++escapes;
        // True means the document used the key itself, and the window then keeps it from the first
        // responder.
        return presenting;
    }
    std::optional<bool> handleScrollWheel(const Event&) override {
        ++scrolls;
        return scrollAnswer;
    }
    void mouseMoved(const Event&) override { ++moves; }
    void deselectAll() override { ++deselects; }
    void deactivateAllColorWells() override { ++wellsOff; }
};

// A view that records what reaches it and may queue actions during a press.
struct Probe : platform::View {
    std::vector<std::string> log;
    int queueOnPress = 0;
    void mouseDown(const Event&) override {
        // The cast is unchecked, so a probe may be pressed only inside a KRWindow.
        auto w = std::static_pointer_cast<KRWindow>(window());
        for (int i = 0; i < queueOnPress; ++i)
            w->callWhenActionDone([this, i] { log.push_back("action " + std::to_string(i)); });
        // Logged after the queueing on purpose: an action that ran at once would appear before
        // "press" in the log.
        log.push_back("press");
    }
    void keyDown(const Event&) override { log.push_back("key"); }
};

// Members are built in the order written, so the test clock is in place before the window exists
// and goes away after the fixture has released it.
struct Fixture {
    platform::RunLoop::TestClock clock;
    Document doc;
    std::shared_ptr<KRWindow> window = std::make_shared<KRWindow>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
    Fixture() {
        KRFloatingAlert::resetForTesting();
        window->setFrame({0, 0, 400, 300});
        window->setDelegate(&doc);
        window->setContentView(content);
        // The probe covers 10 to 110 in both directions. Points such as (50, 50) hit it, and (300,
        // 250) misses it.
        probe->setFrame({10, 10, 100, 100});
        content->addSubview(probe);
    }
    ~Fixture() { KRFloatingAlert::resetForTesting(); }
    static Event press(double x, double y) { return Event::mouse(EventType::LeftMouseDown, {x, y}); }
};

TEST(KRWindow, EscapeGoesToTheDocumentFirstAndEndsAPresentation) {
    Fixture f;
    f.window->makeFirstResponder(f.probe.get());
    const Event escape = Event::key(platform::KeyCode::kEscape);
    f.doc.presenting = true;
    f.window->sendEvent(escape);
    EXPECT_TRUE(f.probe->log.empty());
    f.doc.presenting = false;
    f.window->sendEvent(escape);
    // Tab reaches the probe without passing the document. The log therefore holds two keys, the
    // second Escape and this Tab, while the document counted the two Escapes.
    f.window->sendEvent(Event::key(platform::KeyCode::kTab));  // other keys never ask
    EXPECT_EQ(f.probe->log, (std::vector<std::string>{"key", "key"}));
    EXPECT_EQ(f.doc.escapes, 2);
}

TEST(KRWindow, OneQueuedActionRunsOnceAfterThePress) {
    Fixture f;
    // Both actions are queued during one press, and the later one replaces the earlier, so "action
    // 1" runs and "action 0" never does.
    f.probe->queueOnPress = 2;
    f.window->sendEvent(Fixture::press(50, 50));
    EXPECT_EQ(f.probe->log, (std::vector<std::string>{"press", "action 1"}));
    EXPECT_FALSE(f.window->insideAnEvent());
    // Outside an event nothing is queued, and nothing runs with the next one.
    EXPECT_FALSE(f.window->callWhenActionDone([&] { f.probe->log.push_back("late"); }));
    f.probe->queueOnPress = 0;
    f.window->sendEvent(Fixture::press(50, 50));
    EXPECT_EQ(f.probe->log.back(), "press");
}

TEST(KRWindow, KeyViewLoopRequestsOfOnePassMakeOneRecalculation) {
    Fixture f;
    // Requests only mark the work as pending. The count stays at 0 until the clock moves, and then
    // all ten are served by one recalculation.
    for (int i = 0; i < 10; ++i) f.window->recalculateKeyViewLoop();
    EXPECT_EQ(f.window->keyViewLoopRecalculations(), 0);
    f.clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(f.window->keyViewLoopRecalculations(), 1);
    EXPECT_FALSE(f.window->recalculateKeyViewLoopPending());
    // A window that closes withdraws its request.
    f.window->recalculateKeyViewLoop();
    // Without the withdrawal, the pending request would run at the next advance and raise the
    // count to 2.
    f.window->windowWillClose();
    f.clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(f.window->keyViewLoopRecalculations(), 1);
}

TEST(KRWindow, FocusOnFieldsClearsSelectionsOrSwitchesColourWellsOff) {
    for (bool panel : {false, true}) {
        // A new document for each kind of window, so the counts start from zero both times.
        Document doc;
        std::shared_ptr<KRWindow> window = panel ? std::make_shared<KRPanel>() : std::make_shared<KRWindow>();
        window->setDelegate(&doc);
        auto text = std::make_shared<platform::TextField>();
        auto tokens = std::make_shared<platform::TokenField>();
        auto plain = std::make_shared<platform::View>();
        window->makeFirstResponder(text.get());
        EXPECT_EQ(doc.deselects, 1);
        window->makeFirstResponder(tokens.get());
        EXPECT_EQ(doc.wellsOff, 1);
        window->makeFirstResponder(plain.get());
        // The sum is still the 2 from the text field and the token field, so focus on a plain view
        // triggers neither call.
        EXPECT_EQ(doc.deselects + doc.wellsOff, 2);
        EXPECT_EQ(window->firstResponder(), plain.get());
    }
}

TEST(KRWindow, PressesAndScrollsCloseTheAlert) {
    Fixture f;
    auto show = [&] { KRFloatingAlert::createAlertWithStringCenterWindow("Locked", {50, 50}, f.window); };
    show();
    f.window->sendEvent(Fixture::press(300, 250));  // a press anywhere
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());
    show();
    f.window->sendEvent(Event::scrollWheel({300, 250}, 0, 3));  // a scroll over no view keeps it
    EXPECT_TRUE(KRFloatingAlert::alertDisplayed());
    // This point lies over the probe, unlike the scroll before it, and that is what closes the
    // alert.
    f.window->sendEvent(Event::scrollWheel({50, 50}, 0, 3));
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());

    // In a panel too.
    auto panel = std::make_shared<KRPanel>();
    panel->setFrame({0, 0, 200, 200});
    auto panelContent = std::make_shared<platform::View>();
    panel->setContentView(panelContent);
    auto button = std::make_shared<platform::View>();
    button->setFrame({0, 0, 50, 50});
    panelContent->addSubview(button);
    // The alert is shown for the fixture's window, yet the press goes to the panel. The alert
    // closes whichever of the two windows is pressed.
    show();
    panel->sendEvent(Fixture::press(20, 20));
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());
}

TEST(KRWindow, ScrollsAndMovesGoToTheDocument) {
    struct Case {
        std::optional<bool> answer;
        int standard;
    };
    // An empty answer and false are different here. Only false brings the standard scrolling into
    // play; with no answer, as with true, the window does nothing further.
    const Case cases[] = {{std::nullopt, 0}, {true, 0}, {false, 1}};
    for (const Case& c : cases) {
        Fixture f;
        f.doc.scrollAnswer = c.answer;
        f.window->sendEvent(Event::scrollWheel({50, 50}, 0, 3));
        EXPECT_EQ(f.doc.scrolls, 1);
        EXPECT_EQ(f.window->standardScrollWheelCount(), c.standard);
    }
    Fixture f;
    f.window->sendEvent(Event::mouse(EventType::MouseMoved, {50, 50}));
    EXPECT_EQ(f.doc.moves, 1);
}

}  // namespace

}  // namespace kr_window_test_file
