// A rotation dial turned by a drag through the window's event path: the
// angle around its centre, clamped and snapped (Option turns snapping off
// for as long as it is held), the press's angle back when the pointer is
// too near or too far, one action per new angle, and tracking only while held.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/UI/Event.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/RotationDial.h"
#include "platform/UI/RotationDialPopUp.h"
#include "platform/UI/View.h"

using platform::Event;
using platform::EventTracking;
using platform::EventType;
using platform::GraphicsPoint;
using platform::ModifierFlags;
using platform::RotationDial;

namespace {

struct DialRecorder : platform::ControlTarget {
    void performAction(const std::string&, platform::ActionSender& sender) override {
        auto& dial = static_cast<RotationDial&>(sender);
        angles.push_back(dial.angle());
        tracking = tracking && dial.isTracking();
    }
    std::vector<double> angles;
    bool tracking = true;
};

struct Dial : ::testing::Test {
    Dial() {
        EventTracking::resetForTesting();
        window->setContentView(content);
        content->setFrame({0, 0, 400, 400});
        dial->setFrame({100, 100, 18, 18});  // centre (109, 109)
        content->addSubview(dial);
        dial->setTarget(&recorder);
        dial->setAction("turned:");
    }
    ~Dial() override {
        dial->setTarget(nullptr);
        EventTracking::resetForTesting();
    }
    // A point `distance` from the dial's centre in the direction of `degrees`.
    static GraphicsPoint at(double degrees, double distance = 40) {
        const double a = degrees * std::numbers::pi / 180;
        return {109 + distance * std::cos(a), 109 + distance * std::sin(a)};
    }
    struct Step {
        GraphicsPoint point;
        unsigned flags = 0;
    };
    void drag(std::initializer_list<Step> steps, unsigned pressFlags = 0) {
        for (const Step& s : steps) EventTracking::post(Event::mouse(EventType::LeftMouseDragged, s.point, s.flags));
        EventTracking::post(Event::mouse(EventType::LeftMouseUp, at(0)));
        window->sendEvent(Event::mouse(EventType::LeftMouseDown, {109, 109}, pressFlags));
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<RotationDial> dial = std::make_shared<RotationDial>();
    DialRecorder recorder;
};

}  // namespace

TEST(RotationDialRule, AnglesAreClampedThenSnapped) {
    struct Case {
        double dx, dy, min, max;
        bool snap;
        double angle;
    } cases[] = {
        {40 * std::cos(0.6458), 40 * std::sin(0.6458), -90, 90, true, 30},  // 37 degrees
        {40 * std::cos(0.6458), 40 * std::sin(0.6458), -90, 90, false, 37.0022},
        {-40, 5, -90, 90, true, 90},    // left of the centre, above: the upper end
        {-40, -5, -90, 90, true, -90},  // below: the lower end
        {0, 40, -90, 90, true, 90},     // straight up
        {-40, 0.1, -180, 180, true, 180},
        {40, 40, -53, 53, true, 45},
        {10, 40, -53, 53, true, 60},   // 53 snaps beyond the bound
        {10, 10, -90, 90, true, 7},    // within 15 points: the press's angle
        {150, 150, -90, 90, true, 7},  // beyond 200 points: the same
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RotationDial::angleForOffset(c.dx, c.dy, c.min, c.max, c.snap, 7), c.angle, 1e-3)
            << c.dx << ", " << c.dy << " in " << c.min << " to " << c.max;
}

TEST_F(Dial, ADragTurnsItSnappedAndSendsEachNewAngleWhileHeld) {
    drag({{at(37)}, {at(35)}, {at(62)}, {at(62, 5)}, {at(-100)}});
    // 37 and 35 snap to 30 (one action); 62 to 60; the centre gives the press's 0 back; -100 clamps to -90.
    EXPECT_EQ(recorder.angles, (std::vector<double>{30, 60, 0, -90}));
    EXPECT_TRUE(recorder.tracking) << "every action is sent while the dial is held";
    EXPECT_EQ(dial->angle(), -90);
    EXPECT_FALSE(dial->isTracking()) << "the release lets go";
}

TEST_F(Dial, OptionTurnsSnappingOffWhileHeldAndTheTicksWithIt) {
    dial->setAngle(15);
    ASSERT_TRUE(dial->beginTurn(false));
    EXPECT_TRUE(dial->showsTicks());
    EXPECT_TRUE(dial->turnTo(GraphicsPoint{40 * std::cos(0.6458), 40 * std::sin(0.6458)}, false));
    EXPECT_EQ(dial->angle(), 30);
    // The key alone, without a move: the same pointer, now unsnapped.
    EXPECT_TRUE(dial->turnTo(std::nullopt, true));
    EXPECT_NEAR(dial->angle(), 37, 0.01);
    EXPECT_FALSE(dial->showsTicks());
    EXPECT_TRUE(dial->turnTo(std::nullopt, false));
    EXPECT_EQ(dial->angle(), 30);
    EXPECT_FALSE(dial->turnTo(std::nullopt, false)) << "nothing new: no step";
    dial->endTurn();
    EXPECT_FALSE(dial->showsTicks());
    EXPECT_EQ(recorder.angles.size(), 3u);

    // Through the events: Option held on the drag's moves.
    drag({{at(37), ModifierFlags::kOption}});
    EXPECT_NEAR(dial->angle(), 37, 0.01);
}

TEST_F(Dial, ADisabledDialOrOneWithoutSnappingTurnsAsItShould) {
    dial->setSnaps(false);
    drag({{at(37)}});
    EXPECT_NEAR(dial->angle(), 37, 0.01);
    dial->setEnabled(false);
    drag({{at(80)}});
    EXPECT_NEAR(dial->angle(), 37, 0.01) << "a disabled dial does not turn";
    EXPECT_EQ(recorder.angles.size(), 1u);
}

TEST_F(Dial, TheArrowKeysTurnItToTheNextSnappedAngleWithinTheRange) {
    using platform::KeyCode;
    window->makeFirstResponder(dial.get());
    dial->setAngle(37);
    struct Case {
        uint16_t key;
        double angle;
    } cases[] = {
        {KeyCode::kUpArrow, 45},  // from between two multiples: the next one
        {KeyCode::kRightArrow, 60},
        {KeyCode::kDownArrow, 45},
        {KeyCode::kLeftArrow, 30},
    };
    for (const Case& c : cases) {
        window->sendEvent(Event::key(c.key));
        EXPECT_EQ(dial->angle(), c.angle) << c.key;
    }
    EXPECT_EQ(recorder.angles, (std::vector<double>{45, 60, 45, 30}));
    dial->setAngle(90);
    window->sendEvent(Event::key(KeyCode::kUpArrow));
    EXPECT_EQ(dial->angle(), 90) << "the range's end";
    EXPECT_EQ(recorder.angles.size(), 4u) << "no action for an angle that stays";
    window->sendEvent(Event::key(KeyCode::kUpArrow, ModifierFlags::kShift));
    EXPECT_EQ(dial->angle(), 90) << "a held modifier leaves the arrows to others";
}

namespace {

// What a display hears of the floating dial's window.
struct FloatingRecorder : platform::Presenter {
    FloatingRecorder() { setCurrent(this); }
    ~FloatingRecorder() override { setCurrent(nullptr); }
    void windowOrderedFront(platform::Window& window) override { fronted.push_back(&window); }
    void windowClosed(platform::Window& window) override { closed.push_back(&window); }
    void viewNeedsDisplay(platform::View& view, const platform::GraphicsRect&) override {
        if (dynamic_cast<platform::RotationDialPopUp*>(&view)) ++redraws;
    }
    std::vector<platform::Window*> fronted, closed;
    int redraws = 0;
};

// The large dial as the drag's actions find it.
struct FloatingWatcher : platform::ControlTarget {
    void performAction(const std::string&, platform::ActionSender& sender) override {
        const platform::RotationDialPopUp* big = static_cast<RotationDial&>(sender).floatingDial();
        knobAngles.push_back(big ? big->angle() : -1000);
    }
    std::vector<double> knobAngles;
};

}  // namespace

TEST_F(Dial, ALargeDialFloatsAroundItForAsLongAsItIsHeld) {
    using platform::RotationDialPopUp;
    FloatingRecorder display;
    window->setFrame({300, 200, 400, 400});
    ASSERT_TRUE(dial->beginTurn(false));
    const RotationDialPopUp* big = dial->floatingDial();
    ASSERT_TRUE(big);
    const std::shared_ptr<platform::Window> floating = big->floatingWindow();
    ASSERT_TRUE(floating);
    // Centred on the small dial's centre (109, 109 in its window) on the screen, over the dial's window.
    EXPECT_EQ(floating->frame(), (platform::GraphicsRect{359, 259, 100, 100}));
    EXPECT_TRUE(floating->isVisible() && floating->isBorderless() && floating->isFloatingPanel());
    EXPECT_FALSE(floating->isOpaque());
    EXPECT_EQ(floating->parentWindow(), window);
    EXPECT_EQ(display.fronted, std::vector<platform::Window*>{floating.get()});
    // The ticks of every multiple of 15 in -90 to 90, the knob at the angle.
    EXPECT_EQ(big->tickAngles().size(), 13u);
    EXPECT_EQ(big->tickAngles().front(), -90);
    EXPECT_EQ(big->tickAngles().back(), 90);
    const int before = display.redraws;
    ASSERT_TRUE(dial->turnTo(GraphicsPoint{40 * std::cos(0.6458), 40 * std::sin(0.6458)}, false));
    EXPECT_EQ(big->angle(), 30);
    EXPECT_NEAR(big->knobCentre().x, 50 + 37 * std::cos(std::numbers::pi / 6), 1e-9);
    EXPECT_NEAR(big->knobCentre().y, 50 + 37 * std::sin(std::numbers::pi / 6), 1e-9);
    EXPECT_GT(display.redraws, before) << "the new angle is drawn";
    // Option held: no ticks, the unsnapped angle.
    dial->turnTo(std::nullopt, true);
    EXPECT_TRUE(big->tickAngles().empty());
    EXPECT_NEAR(big->angle(), 37, 0.01);
    dial->endTurn();
    EXPECT_EQ(dial->floatingDial(), nullptr);
    EXPECT_TRUE(floating->isClosed());
    EXPECT_EQ(display.closed, std::vector<platform::Window*>{floating.get()});

    // A drag by events: each action finds the large dial showing the angle sent.
    FloatingWatcher watcher;
    dial->setTarget(&watcher);
    drag({{at(37)}, {at(62)}, {at(-100)}});
    EXPECT_EQ(watcher.knobAngles, (std::vector<double>{30, 60, -90}));
    EXPECT_EQ(dial->floatingDial(), nullptr);
    EXPECT_EQ(display.fronted.size(), 2u);
    EXPECT_EQ(display.closed.size(), 2u);
    dial->setTarget(nullptr);

    // A dial in no window has none.
    RotationDial alone;
    ASSERT_TRUE(alone.beginTurn(false));
    EXPECT_EQ(alone.floatingDial(), nullptr);
}

TEST(RotationDialPopUpOutline, ABandCoversTheRangeWithRoundEndsAndTheFullCircleIsARing) {
    using platform::RotationDialPopUp;
    using Arc = RotationDialPopUp::Arc;
    auto same = [](const Arc& a, const Arc& b) {
        return std::abs(a.centre.x - b.centre.x) < 1e-9 && std::abs(a.centre.y - b.centre.y) < 1e-9 &&
               a.radius == b.radius && a.start == b.start && a.end == b.end && a.clockwise == b.clockwise;
    };
    struct Case {
        double min, max, outer, inner;
        std::vector<Arc> arcs;
    } cases[] = {
        // -90 to 90: outer arc up the right side, the end at the top (radius 37 at 90 degrees), the inner arc back down.
        {-90, 90, 45, 29, {{{50, 50}, 45, -90, 90, false}, {{50, 87}, 8, 90, 270, false},
                           {{50, 50}, 29, 90, -90, true}, {{50, 13}, 8, 90, 270, false}}},
        // The track's ends have their centres on the same circle, radius 6.
        {0, 180, 43, 31, {{{50, 50}, 43, 0, 180, false}, {{13, 50}, 6, 180, 360, false},
                          {{50, 50}, 31, 180, 0, true}, {{87, 50}, 6, 180, 360, false}}},
        {-180, 180, 45, 29, {{{50, 50}, 45, 0, 360, false}, {{50, 50}, 29, 360, 0, true}}},
    };
    for (const Case& c : cases) {
        const std::vector<Arc> arcs = RotationDialPopUp::bandOutline(c.min, c.max, c.outer, c.inner);
        ASSERT_EQ(arcs.size(), c.arcs.size()) << c.min << " to " << c.max;
        for (size_t i = 0; i < arcs.size(); ++i)
            EXPECT_TRUE(same(arcs[i], c.arcs[i])) << c.min << " to " << c.max << ", piece " << i;
    }
}
