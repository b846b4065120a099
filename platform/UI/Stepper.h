#pragma once
// A headless stepper: a number between a lower and an upper limit moved a
// step at a time by its two small buttons, − below it and + above it, side
// by side. A click on + (stepUp) moves the value to the next multiple of the
// increment above it, a click on − (stepDown) to the one below, never past a
// limit; the value changed, the stepper sends its action (one user's step).
// A click that cannot move it (at the limit, or disabled) changes nothing and
// sends nothing; the button that cannot move it is off. A value set from
// outside the limits (a number typed in a field beside it) is kept as it is:
// the next step brings it inside the limits.
#include <cmath>
#include <memory>

#include "platform/UI/Control.h"

namespace platform {

class Button;

class Stepper : public Control, public ControlTarget {
public:
    static constexpr double kButtonSide = 18, kGap = 2;

    Stepper();
    ~Stepper() override;

    double value() const { return value_; }
    // The buttons follow: the one that cannot move the value goes off.
    void setValue(double value);
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    // Limits given the wrong way round are swapped.
    void setLimits(double min, double max);
    double increment() const { return increment_; }
    // A step that is not a positive finite number is refused (the step stays).
    void setIncrement(double step);

    // The values one click would give; the value itself where it cannot move.
    double valueAfterStepUp() const;
    double valueAfterStepDown() const;
    // A value that is no number does not move.
    bool canStepUp() const { return isEnabled() && !std::isnan(value_) && valueAfterStepUp() != value_; }
    bool canStepDown() const { return isEnabled() && !std::isnan(value_) && valueAfterStepDown() != value_; }

    // A user's click on + or −: true when the value moved (and the action was sent).
    bool stepUp();
    bool stepDown();

    // Its two buttons ("Minus" and "Plus" pictures), laid out side by side.
    Button& minusButton() const { return *minus_; }
    Button& plusButton() const { return *plus_; }
    static double widthForButtons() { return 2 * kButtonSide + kGap; }

    void performAction(const std::string& action, ActionSender& sender) override;

private:
    bool moveTo(double value);
    // Each button on while it can move the value.
    void showLimits();

    double value_ = 0, min_ = 0, max_ = 100, increment_ = 1;
    std::shared_ptr<Button> minus_, plus_;
};

}  // namespace platform
