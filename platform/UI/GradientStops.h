#pragma once
// A headless strip that shows a linear gradient left to right with a
// marker under each colour stop. A press on a marker selects its stop (the
// action is sent, lastChange() Selected); a movable stop's marker then
// follows the drag along the strip, its place rounded to the step and kept
// between its neighbours, and each new place is sent (lastChange() Moved)
// while the strip is tracking. The press runs the drag's tracking loop
// (EventTracking), so a test posts the drag's events and sends the press.
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Control.h"

namespace platform {

class GradientStops : public Control {
public:
    // The markers' band under the gradient, and how near a press must be to a marker.
    static constexpr double kMarkerHeight = 6, kReach = 5;

    struct Stop {
        double offset = 0;  // 0 at the left end, 1 at the right
        GraphicsColor color;
        bool movable = false;
        bool operator==(const Stop&) const = default;
    };
    enum class Change { None, Selected, Moved };

    const std::vector<Stop>& stops() const { return stops_; }
    // Shows new stops (redrawn when they differ); the selection is kept when its stop still exists.
    void setStops(std::vector<Stop> stops);
    int selectedStop() const { return selected_; }
    void setSelectedStop(int index);
    double step() const { return step_; }
    void setStep(double step) { step_ = step; }
    Change lastChange() const { return lastChange_; }
    bool isTracking() const { return tracking_; }

    // The stop whose marker lies under x (the view's coordinates); -1 for none.
    int stopAt(double x) const;
    // The place of a stop dragged to x: rounded to the step, between its neighbours.
    double offsetFor(int index, double x) const;

    // What a user's press and drag do, one step each (the press's loop plays them).
    bool userPresses(double x);
    bool userDrags(double x);

    void mouseDown(const Event& event) override;

private:
    void send(Change change);
    std::vector<Stop> stops_;
    int selected_ = -1;
    double step_ = 0;
    Change lastChange_ = Change::None;
    bool tracking_ = false;
};

}  // namespace platform
