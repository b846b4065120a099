// A gradient strip's stops worked through the window's event path: a press
// on a marker selects its stop, a movable stop follows the drag in steps and
// stays between its neighbours, a fixed one stays, and a press beside every
// marker does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/UI/Event.h"
#include "platform/UI/GradientStops.h"
#include "platform/UI/View.h"

using platform::Event;
using platform::EventTracking;
using platform::EventType;
using platform::GradientStops;

namespace {

struct StopRecorder : platform::ControlTarget {
    void performAction(const std::string&, platform::ActionSender& sender) override {
        auto& strip = static_cast<GradientStops&>(sender);
        changes.push_back(strip.lastChange());
        offsets.push_back(strip.selectedStop() >= 0 ? strip.stops()[size_t(strip.selectedStop())].offset : -1);
    }
    std::vector<GradientStops::Change> changes;
    std::vector<double> offsets;
};

struct Strip : ::testing::Test {
    Strip() {
        EventTracking::resetForTesting();
        window->setContentView(content);
        content->setFrame({0, 0, 400, 100});
        strip->setFrame({50, 40, 200, 18});  // offset f lies at x = 50 + 200 f
        content->addSubview(strip);
        strip->setStops({{0, {0, 0, 0, 1}, false}, {0.5, {1, 1, 1, 1}, true}, {1, {1, 0, 0, 1}, false}});
        strip->setStep(0.02);
        strip->setTarget(&recorder);
        strip->setAction("stop:");
    }
    ~Strip() override {
        strip->setTarget(nullptr);
        EventTracking::resetForTesting();
    }
    void drag(double from, std::initializer_list<double> xs) {
        for (double x : xs) EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {x, 45}));
        EventTracking::post(Event::mouse(EventType::LeftMouseUp, {from, 45}));
        window->sendEvent(Event::mouse(EventType::LeftMouseDown, {from, 45}));
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<GradientStops> strip = std::make_shared<GradientStops>();
    StopRecorder recorder;
};

}  // namespace

TEST_F(Strip, TheMiddleStopFollowsTheDragInStepsBetweenItsNeighbours) {
    using Change = GradientStops::Change;
    drag(152, {113, 20, 300, 190});
    // 113 is 0.315 along, 0.32 in steps of 0.02; 20 is before the first stop, 300 past the last.
    EXPECT_EQ(recorder.changes,
              (std::vector<Change>{Change::Selected, Change::Moved, Change::Moved, Change::Moved, Change::Moved}));
    ASSERT_EQ(recorder.offsets.size(), 5u);
    EXPECT_DOUBLE_EQ(recorder.offsets[0], 0.5);
    EXPECT_DOUBLE_EQ(recorder.offsets[1], 0.32);
    EXPECT_DOUBLE_EQ(recorder.offsets[2], 0);
    EXPECT_DOUBLE_EQ(recorder.offsets[3], 1);
    EXPECT_DOUBLE_EQ(recorder.offsets[4], 0.7);
    EXPECT_EQ(strip->selectedStop(), 1);
    EXPECT_FALSE(strip->isTracking());
}

TEST_F(Strip, AFixedStopIsSelectedButStaysAndAPressBesideTheMarkersDoesNothing) {
    drag(249, {100});
    EXPECT_EQ(recorder.changes, (std::vector<GradientStops::Change>{GradientStops::Change::Selected}));
    EXPECT_EQ(strip->selectedStop(), 2);
    EXPECT_EQ(strip->stops()[2].offset, 1);
    drag(200, {120});  // 0.75: no marker within reach
    EXPECT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(strip->stops()[1].offset, 0.5);
    // New stops keep the selection while its stop exists.
    strip->setStops({{0, {0, 0, 0, 1}, false}, {1, {1, 1, 1, 1}, false}});
    EXPECT_EQ(strip->selectedStop(), -1);
}
