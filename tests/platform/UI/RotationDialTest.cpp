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
#include "platform/UI/RotationDial.h"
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
