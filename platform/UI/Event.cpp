/*
 * Keeps one process-wide queue of posted events and time-outs, which nextEvent() drains oldest
 * first. Once it is empty the current presenter is asked, and without an answer from it a mouse up
 * ends the gesture. Both routes update the same last location and gesture time.
 */
#include "platform/UI/Event.h"

#include <deque>

#include "platform/UI/Presenter.h"

namespace platform {
namespace {

struct Queue {
    std::deque<std::optional<Event>> items;  // none: a time-out
    GraphicsPoint lastLocation;
    // Far from the clock's zero, so that "a while ago" stays a positive time.
    EventTracking::Clock::time_point now = EventTracking::Clock::time_point{} + std::chrono::hours(1);
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void EventTracking::post(const Event& event) { queue().items.emplace_back(event); }

void EventTracking::postTimeOut() { queue().items.emplace_back(std::nullopt); }

std::optional<Event> EventTracking::nextEvent(Clock::duration timeout) {
    Queue& q = queue();
    if (q.items.empty()) {
        std::optional<Event> shown;
        Presenter* presenter = Presenter::current();
        if (!presenter || !presenter->nextTrackedEvent(timeout, shown))
            return Event::mouse(EventType::LeftMouseUp, q.lastLocation);
        // True with no event means the wait ran out, so the clock advances as for a posted
        // time-out: two waits of 500 ms add one second.
        if (!shown) q.now += timeout;
        else if (shown->type != EventType::KeyDown && shown->type != EventType::Other) q.lastLocation = shown->locationInWindow;
        return shown;
    }
    std::optional<Event> item = q.items.front();
    q.items.pop_front();
    if (!item) {
        q.now += timeout;
        return std::nullopt;
    }
    // Event::key() leaves the location at its default; storing that would misplace the closing
    // mouse up.
    if (item->type != EventType::KeyDown && item->type != EventType::Other) q.lastLocation = item->locationInWindow;
    return item;
}

size_t EventTracking::pendingCount() { return queue().items.size(); }

EventTracking::Clock::time_point EventTracking::gestureTime() { return queue().now; }

// Also puts the clock back to one hour and forgets the last location.
void EventTracking::resetForTesting() { queue() = Queue(); }

}  // namespace platform
