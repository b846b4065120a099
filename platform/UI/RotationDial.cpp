/*
 * Turns pointer offsets and arrow keys into an angle, and sends the action for each step that
 * changes it. A press starts a turn, opens the floating dial and pulls events in a loop until the
 * button comes up. Each drag or modifier change goes through turnTo(), which needs the turn's
 * state and does nothing outside a turn.
 */
#include "platform/UI/RotationDial.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/UI/Event.h"
#include "platform/UI/RotationDialPopUp.h"

namespace platform {

RotationDial::RotationDial() = default;

RotationDial::~RotationDial() {
    // The floating window's content holds the floating dial too, so dropping this pointer alone
    // would leave it on the screen.
    if (floating_) floating_->close();
}

void RotationDial::setAngle(double angle) {
    if (angle == angle_) return;
    angle_ = angle;
    setNeedsDisplay();
}

void RotationDial::setRange(double minAngle, double maxAngle) {
    min_ = minAngle;
    max_ = maxAngle;
}

double RotationDial::angleForOffset(double dx, double dy, double minAngle, double maxAngle, bool snap, double atPress) {
    const double distance = std::hypot(dx, dy);
    // The negated test also sends a NaN distance to the angle at the press.
    if (!(distance >= kNearest && distance <= kFarthest)) return atPress;
    double angle = std::clamp(std::atan2(dy, dx) * 180 / std::numbers::pi, minAngle, maxAngle);
    // An offset of (30, 40) lies at 53.13 degrees; divided by 15 that rounds to 4, so the snapped
    // angle is 60.
    if (snap) angle = std::round(angle / kSnap) * kSnap;
    return angle;
}

bool RotationDial::beginTurn(bool optionKey) {
    if (!allowsTurn()) return false;
    // Set before the floating dial opens, because that reads isTracking() and optionHeld() to
    // decide on its ticks.
    turn_ = Turn{angle_, optionKey, std::nullopt};
    turnBegan();
    setNeedsDisplay();
    if (floating_) floating_->close();
    floating_ = RotationDialPopUp::openAround(*this);
    return true;
}

bool RotationDial::turnTo(std::optional<GraphicsPoint> offset, bool optionKey) {
    if (!turn_) return false;
    // Reusing the last offset lets Option act without a pointer move: an offset at 53 degrees
    // gives 60 while snapping and 53 once Option is held.
    if (!offset) offset = turn_->last;
    const bool sameOption = optionKey == turn_->option;
    if (sameOption && offset.has_value() == turn_->last.has_value() &&
        (!offset || (offset->x == turn_->last->x && offset->y == turn_->last->y)))
        return false;
    turn_->last = offset;
    turn_->option = optionKey;
    const double angle =
        offset ? angleForOffset(offset->x, offset->y, min_, max_, snap_ && !optionKey, turn_->atPress) : turn_->atPress;
    // Handled before the angle is compared, since the ticks change even when the angle stays.
    if (!sameOption) {
        setNeedsDisplay();  // the ticks come and go
        if (floating_) floating_->follow(*this);
        optionChanged();
    }
    if (angle == angle_) return false;
    setAngle(angle);
    if (floating_) floating_->follow(*this);
    angleTurned();
    sendAction();
    return true;
}

void RotationDial::endTurn() {
    if (!turn_) return;
    // Cleared first, so isTracking() is already false when turnEnded() runs.
    turn_.reset();
    if (const std::shared_ptr<RotationDialPopUp> floating = std::move(floating_)) floating->close();
    setNeedsDisplay();
    turnEnded();
}

bool RotationDial::userSteps(int direction) {
    if (!allowsTurn() || direction == 0 || !std::isfinite(angle_)) return false;
    // The next multiple of the step in that direction, from any angle.
    const double grid = direction > 0 ? std::floor(angle_ / kSnap + 1e-9) + 1 : std::ceil(angle_ / kSnap - 1e-9) - 1;
    // From 20 degrees, up gives floor(1.33) + 1 = 2, so 30, and down gives ceil(1.33) - 1 = 1, so
    // 15. The 1e-9 counts an angle a rounding error off a multiple as that multiple.
    const double angle = std::clamp(grid * kSnap, min_, max_);
    if (angle == angle_) return false;
    setAngle(angle);
    angleTurned();
    sendAction();
    return true;
}

void RotationDial::keyDown(const Event& event) {
    constexpr unsigned kHeld =
        ModifierFlags::kShift | ModifierFlags::kControl | ModifierFlags::kOption | ModifierFlags::kCommand;
    const bool up = event.keyCode == KeyCode::kUpArrow || event.keyCode == KeyCode::kRightArrow;
    const bool down = event.keyCode == KeyCode::kDownArrow || event.keyCode == KeyCode::kLeftArrow;
    if ((!up && !down) || (event.modifierFlags & kHeld) != 0) {
        View::keyDown(event);
        return;
    }
    userSteps(up ? 1 : -1);
}

GraphicsPoint RotationDial::offsetInView(const Event& event) const {
    const GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const GraphicsRect box = bounds();
    return {at.x - (box.x + box.width / 2), at.y - (box.y + box.height / 2)};
}

void RotationDial::mouseDown(const Event& event) {
    if (beginTurn(event.has(ModifierFlags::kOption))) trackTurn();
}

void RotationDial::trackTurn() {
    for (;;) {
        const std::optional<Event> next = EventTracking::nextEvent(std::chrono::milliseconds(1000 / 30));
        // A wait of 33 ms that brings no event simply starts again; the release alone ends the
        // loop.
        if (!next) continue;
        if (next->type == EventType::LeftMouseUp) break;
        const bool option = next->has(ModifierFlags::kOption);
        if (next->type == EventType::LeftMouseDragged) turnTo(offsetInView(*next), option);
        else if (next->type == EventType::FlagsChanged) turnTo(std::nullopt, option);
    }
    endTurn();
}

}  // namespace platform
