/*
 * Moves a number between two limits along the multiples of an increment, and keeps two buttons
 * enabled just while they can move it. A button's click arrives in performAction as a string and
 * goes through stepUp or stepDown to moveTo, which stores the value, refreshes the buttons and
 * then sends the action. The setters refresh the buttons too but send nothing.
 */
#include "platform/UI/Stepper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/UI/Button.h"

namespace platform {

namespace {
// A value a hair off a multiple of the step (0.1 + 0.2) counts as on it.
constexpr double kTolerance = 1e-9;
}  // namespace

Stepper::Stepper() : minus_(std::make_shared<Button>()), plus_(std::make_shared<Button>()) {
    setFrameSize(widthForButtons(), kButtonSide);
    const std::pair<Button*, const char*> buttons[] = {{minus_.get(), "Minus"}, {plus_.get(), "Plus"}};
    double x = 0;
    for (const auto& [button, picture] : buttons) {
        button->setImageName(picture);
        button->setFrame({x, 0, kButtonSide, kButtonSide});
        button->setTarget(this);
        button->setAction(std::string(picture) == "Plus" ? "stepUp:" : "stepDown:");
        addSubview(button == minus_.get() ? minus_ : plus_);
        x += kButtonSide + kGap;
    }
    showLimits();
}

Stepper::~Stepper() {
    // The buttons are shared and may outlive the stepper, so one still aimed at it must let go
    // here.
    for (Button* button : {minus_.get(), plus_.get()})
        if (button->target() == this) button->setTarget(nullptr);
}

void Stepper::setValue(double value) {
    value_ = value;
    showLimits();
}

void Stepper::setLimits(double min, double max) {
    if (min > max) std::swap(min, max);
    min_ = min, max_ = max;
    showLimits();
}

void Stepper::setIncrement(double step) {
    if (std::isfinite(step) && step > 0) increment_ = step;
    showLimits();
}

double Stepper::valueAfterStepUp() const {
    if (!std::isfinite(value_) || value_ >= max_) return value_;
    if (value_ < min_) return min_;
    // Multiples count from zero, not from min_: 2.5 with increment 1 goes to 3. 0.3 / 0.1 comes
    // out just under 3; without the tolerance floor gives 2 and the step lands on 0.3 again, with
    // it 0.4.
    const double steps = std::floor(value_ / increment_ + kTolerance);
    return std::min(max_, (steps + 1) * increment_);
}

double Stepper::valueAfterStepDown() const {
    if (!std::isfinite(value_) || value_ <= min_) return value_;
    if (value_ > max_) return max_;
    // The mirror case: (0.1 + 0.2) / 0.1 is a hair over 3, and a bare ceil would give 4 and stay
    // put.
    const double steps = std::ceil(value_ / increment_ - kTolerance);
    return std::max(min_, (steps - 1) * increment_);
}

bool Stepper::stepUp() { return canStepUp() && moveTo(valueAfterStepUp()); }
bool Stepper::stepDown() { return canStepDown() && moveTo(valueAfterStepDown()); }

bool Stepper::moveTo(double value) {
    if (value == value_) return false;
    setValue(value);
    sendAction();
    return true;
}

void Stepper::showLimits() {
    minus_->setEnabled(canStepDown());
    plus_->setEnabled(canStepUp());
    setNeedsDisplay();
}

void Stepper::performAction(const std::string& action, ActionSender&) {
    if (action == "stepUp:") stepUp();
    else if (action == "stepDown:") stepDown();
}

}  // namespace platform
