/*
 * Lets the user pick a colour stop and slide it along the strip, and reports each change through
 * the control's action. A press goes through stopAt to find the nearest marker; the tracking loop
 * then feeds the drags to userDrags, which asks offsetFor for the place allowed. lastChange_ is
 * set just before the action is sent, so the receiver can tell a selection from a move.
 */
#include "platform/UI/GradientStops.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/UI/Event.h"

namespace platform {

void GradientStops::setStops(std::vector<Stop> stops) {
    if (stops == stops_) return;
    stops_ = std::move(stops);
    if (selected_ >= static_cast<int>(stops_.size())) selected_ = -1;
    setNeedsDisplay();
}

void GradientStops::setSelectedStop(int index) {
    const int chosen = index >= 0 && index < static_cast<int>(stops_.size()) ? index : -1;
    if (chosen == selected_) return;
    selected_ = chosen;
    setNeedsDisplay();
}

int GradientStops::stopAt(double x) const {
    int nearest = -1;
    double distance = kReach;
    for (size_t i = 0; i < stops_.size(); ++i) {
        const double d = std::abs(x - (bounds().x + stops_[i].offset * width()));
        // The later of two stops on one place: the one drawn on top.
        if (d <= distance) {
            distance = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

double GradientStops::offsetFor(int index, double x) const {
    double offset = width() > 0 ? (x - bounds().x) / width() : 0;
    if (step_ > 0) offset = std::round(offset / step_) * step_;
    // The neighbours bound the stop, so the order stays and the selected index keeps naming the
    // same stop. The clamp follows the rounding and wins over it: with step 0.25, 0.6 rounds to
    // 0.5, but a left neighbour at 0.55 makes it 0.55. The stops must be sorted, as std::clamp
    // needs low <= high.
    const double low = index > 0 ? stops_[static_cast<size_t>(index) - 1].offset : 0;
    const double high = index + 1 < static_cast<int>(stops_.size()) ? stops_[static_cast<size_t>(index) + 1].offset : 1;
    return std::clamp(offset, low, high);
}

void GradientStops::send(Change change) {
    lastChange_ = change;
    sendAction();
}

bool GradientStops::userPresses(double x) {
    const int index = stopAt(x);
    if (index < 0 || !isEnabled()) return false;
    setSelectedStop(index);
    send(Change::Selected);
    return true;
}

bool GradientStops::userDrags(double x) {
    if (selected_ < 0 || !stops_[static_cast<size_t>(selected_)].movable || !isEnabled()) return false;
    const double offset = offsetFor(selected_, x);
    Stop& stop = stops_[static_cast<size_t>(selected_)];
    // A drag that stays within the same step changes nothing, so no action is sent for it.
    if (offset == stop.offset) return false;
    stop.offset = offset;
    setNeedsDisplay();
    send(Change::Moved);
    return true;
}

void GradientStops::mouseDown(const Event& event) {
    if (!userPresses(convertPointFromView(event.locationInWindow, nullptr).x)) return;
    if (!stops_[static_cast<size_t>(selected_)].movable) return;
    tracking_ = true;
    for (;;) {
        const std::optional<Event> next = EventTracking::nextEvent(std::chrono::milliseconds(20));
        // No event yet: ask again, since only the mouse up ends the loop.
        if (!next) continue;
        if (next->type == EventType::LeftMouseUp) break;
        if (next->type == EventType::LeftMouseDragged)
            userDrags(convertPointFromView(next->locationInWindow, nullptr).x);
    }
    tracking_ = false;
    lastChange_ = Change::None;
}

}  // namespace platform
