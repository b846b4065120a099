/*
 * Drives a stepper both through its plus and minus buttons and by direct step calls, checking the
 * value it lands on against the actions its target receives. The table test builds a new stepper
 * for each start value and direction, so no click begins from an earlier one's result. The other
 * test keeps one stepper throughout, so its final count covers refused and accepted steps
 * together.
 */
#include "platform/UI/Stepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/UI/Button.h"

namespace {

struct Counter : platform::ControlTarget {
    int sent = 0;
    void performAction(const std::string&, platform::ActionSender&) override { ++sent; }
};

// An up or down equal to value, or NaN, means that direction must not move: its button is disabled
// and no action is sent.
struct Case {
    const char* what;
    double value;
    double up, down;  // the values after a click on + and on −
};

}  // namespace

// Limits 0 to 10 by quarters: each click lands on the grid, never past a
// limit; a value typed outside the limits comes back inside with the next step.
TEST(Stepper, ClicksStepOnTheGridAndStopAtTheLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Off the grid, 0.6 goes to its neighbours 0.75 and 0.5, not to 0.85 and 0.35. A value 1e-12
    // under 0.75 counts as 0.75, so plus gives 1.0 rather than a step too small to see.
    const Case cases[] = {
        {"between", 0.5, 0.75, 0.25},      {"off the grid", 0.6, 0.75, 0.5},   {"at the top", 10, 10, 9.75},
        {"at the bottom", 0, 0.25, 0},     {"above the top", 50, 50, 10},      {"below the bottom", -3, 0, -3},
        {"a hair under a step", 0.75 - 1e-12, 1.0, 0.5}, {"not a number", nan, nan, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool up : {true, false}) {
            platform::Stepper stepper;
            Counter counter;
            stepper.setTarget(&counter);
            stepper.setAction("stepped:");
            stepper.setLimits(0, 10);
            stepper.setIncrement(0.25);
            stepper.setValue(c.value);
            const double expected = up ? c.up : c.down;
            // NaN compares unequal even to itself, so without the isnan test the NaN row would
            // count as a move.
            const bool moves = !(std::isnan(expected) || expected == c.value);
            platform::Button& button = up ? stepper.plusButton() : stepper.minusButton();
            EXPECT_EQ(button.isEnabled(), moves);
            // Clicked through its button, as on the screen.
            button.click();
            // EXPECT_DOUBLE_EQ fails for two NaNs, hence the separate branch.
            if (std::isnan(expected)) EXPECT_TRUE(std::isnan(stepper.value()));
            else EXPECT_DOUBLE_EQ(stepper.value(), expected);
            EXPECT_EQ(counter.sent, moves ? 1 : 0);
        }
    }
}

TEST(Stepper, ADisabledStepperDoesNotMoveAndBadSettingsAreRefused) {
    platform::Stepper stepper;
    Counter counter;
    stepper.setTarget(&counter);
    stepper.setAction("stepped:");
    stepper.setLimits(40, 2);  // the wrong way round
    EXPECT_EQ(stepper.minValue(), 2);
    EXPECT_EQ(stepper.maxValue(), 40);
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity()}) stepper.setIncrement(bad);
    // Zero, negative and infinite increments leave the earlier 1 in place, which the later step
    // from 5 to 6 relies on.
    EXPECT_EQ(stepper.increment(), 1);
    stepper.setValue(5);
    stepper.setEnabled(false);
    EXPECT_FALSE(stepper.stepUp());
    EXPECT_FALSE(stepper.stepDown());
    EXPECT_EQ(stepper.value(), 5);
    stepper.setEnabled(true);
    EXPECT_TRUE(stepper.stepUp());
    EXPECT_EQ(stepper.value(), 6);
    // Only the step taken after enabling counts; the two refused ones sent nothing.
    EXPECT_EQ(counter.sent, 1);
}
