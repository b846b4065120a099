// The steps of GTK's zoom gesture as the models' magnify events.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Screen/ScreenEvents.h"

namespace PinchStepsTest {

constexpr unsigned kSuperMask = 1u << 26;  // GDK's Super modifier

TEST(PinchSteps, TheStepsOfAGestureAddUpToItsWholeScaleAndPointAtTheFingers) {
    platform::PinchSteps steps;
    steps.begin();
    double total = 0;
    for (double scale : {1.1, 1.3, 1.3, 1.8, 0.9}) {
        const std::optional<platform::Event> e = steps.step(scale, {40, 30}, 200, 0);
        if (!e) continue;
        EXPECT_EQ(e->type, platform::EventType::Magnify);
        EXPECT_EQ(e->locationInWindow, (platform::GraphicsPoint{40, 170})) << "the window counts y upward";
        total += e->magnification;
    }
    EXPECT_NEAR(total, std::log(0.9), 1e-12);
    // The repeated 1.3 changed nothing and made no event, nor does a scale that is no scale.
    EXPECT_FALSE(steps.step(0.9, {0, 0}, 200, 0));
    EXPECT_FALSE(steps.step(0, {0, 0}, 200, 0));
    EXPECT_FALSE(steps.step(std::nan(""), {0, 0}, 200, 0));
    // A new gesture counts from 1 again; the Super key is the models' Control.
    steps.begin();
    const std::optional<platform::Event> e = steps.step(2, {0, 0}, 200, kSuperMask);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->magnification, std::log(2.0), 1e-12);
    EXPECT_TRUE(e->has(platform::ModifierFlags::kControl));
}

}  // namespace PinchStepsTest
