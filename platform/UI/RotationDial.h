#pragma once
// A headless round dial that shows an angle and is turned by a drag: the
// press holds the dial, each move of the pointer around its centre sets the
// angle (clamped into the range, then snapped to multiples of 15 degrees
// unless the Option key is held or snapping is off), and the release lets
// go. While it is held every new angle is sent as the action, and the
// dial is tracking, so the angles of one drag are one gesture.
//
// Angles are in degrees: 0 points right, angles grow counter-clockwise (y
// upward). A pointer nearer the centre than kNearest or farther than
// kFarthest gives the angle of the press back.
//
// With the keys, the up and right arrows turn it to the next multiple of 15
// degrees counter-clockwise, the down and left arrows clockwise (within the
// range), each step sent as the action, as a whole drag is.
//
// While a drag lasts the large dial floats around it (RotationDialPopUp.h),
// showing the range, the ticks and the angle turned to.
//
// The press runs the drag's tracking loop (EventTracking), so a test posts
// the drag's events and sends the press; the display feeds the same loop.
// turnTo() is the step of that loop, for a caller that tracks on its own.
#include <memory>
#include <optional>

#include "platform/UI/Control.h"

namespace platform {

class RotationDialPopUp;

class RotationDial : public Control {
public:
    static constexpr double kNearest = 15, kFarthest = 200;
    static constexpr double kSnap = 15;

    RotationDial();
    ~RotationDial() override;

    double angle() const { return angle_; }
    // Stores the angle and redraws, when it differs; sends nothing.
    void setAngle(double angle);
    double minAngle() const { return min_; }
    double maxAngle() const { return max_; }
    void setRange(double minAngle, double maxAngle);
    bool snaps() const { return snap_; }
    void setSnaps(bool snap) { snap_ = snap; }

    // The angle a pointer at (dx, dy) from the centre gives, or `atPress`
    // when it is too near or too far. Snapping follows clamping, so a bound
    // that is no multiple of 15 can give an angle beyond it.
    static double angleForOffset(double dx, double dy, double minAngle, double maxAngle, bool snap, double atPress);

    // The drag: begun (false when the dial refuses it), a step to a pointer
    // offset from the centre (none: the last one, for a change of the
    // Option key alone), and its end. A step whose angle is new stores it,
    // tells angleTurned() and sends the action.
    bool beginTurn(bool optionKey);
    bool turnTo(std::optional<GraphicsPoint> offset, bool optionKey);
    void endTurn();
    bool isTracking() const { return turn_.has_value(); }
    // The ticks of the snapped angles are shown while the drag snaps.
    bool showsTicks() const { return turn_ && snap_ && !turn_->option; }
    bool optionHeld() const { return turn_ && turn_->option; }
    std::optional<double> angleAtPress() const { return turn_ ? std::optional(turn_->atPress) : std::nullopt; }
    // The large dial floating around this one while the drag lasts (none
    // when the dial is in no window or not held).
    const RotationDialPopUp* floatingDial() const { return floating_.get(); }

    // One step of the keys: +1 counter-clockwise, -1 clockwise; false when the angle stays.
    bool userSteps(int direction);

    // The press: the drag's tracking loop, until the release.
    void mouseDown(const Event& event) override;
    void keyDown(const Event& event) override;

protected:
    // The drag's tracking loop after a press that began the drag, until the release; the drag then ends.
    void trackTurn();
    // Asked at the press (a read-only document refuses).
    virtual bool allowsTurn() { return isEnabled(); }
    // After a step stored a new angle, before the action is sent.
    virtual void angleTurned() {}
    // The Option key went down or up during the drag (before the angle's step).
    virtual void optionChanged() {}
    // The drag began and ended.
    virtual void turnBegan() {}
    virtual void turnEnded() {}

private:
    struct Turn {
        double atPress = 0;
        bool option = false;
        std::optional<GraphicsPoint> last;
    };
    GraphicsPoint offsetInView(const Event& event) const;

    double angle_ = 0, min_ = -90, max_ = 90;
    bool snap_ = true;
    std::optional<Turn> turn_;
    std::shared_ptr<RotationDialPopUp> floating_;
};

}  // namespace platform
