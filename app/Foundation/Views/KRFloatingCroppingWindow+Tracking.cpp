// The window's gestures as loops over the events that follow a press or a
// scroll: they run until the gesture ends, taking events in slices of 0.02
// seconds, and when the pointer ended up outside the window it closes,
// handing back an event it held so that the view under the pointer gets it.
#include <chrono>

#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "platform/UI/Menu.h"

namespace {

using platform::Event;
using platform::EventType;

constexpr auto kSlice = std::chrono::milliseconds(20);

}  // namespace

_Point2D KRFloatingCroppingWindow::at(const Event& event) const {
    return {event.locationInWindow.x - eventOrigin_.x, event.locationInWindow.y - eventOrigin_.y};
}

bool KRFloatingCroppingWindow::inWindow(const Event& event) const {
    const _Point2D p = at(event);
    return p.x >= 0 && p.y >= 0 && p.x <= frame_.width && p.y <= frame_.height;
}

std::shared_ptr<platform::Menu> KRFloatingCroppingWindow::mouseDownEvent(const Event& event) {
    const bool menu = event.type == EventType::RightMouseDown ||
                      (event.type == EventType::LeftMouseDown && event.has(platform::ModifierFlags::kControl));
    if (menu) return contextMenuAt(at(event));
    if (event.type != EventType::LeftMouseDown || !mouseDown(at(event))) return nullptr;
    std::optional<Event> pending;
    Event last = event;
    double lastAlong = along(at(event));
    for (;;) {
        const std::optional<Event> next = platform::EventTracking::nextEvent(kSlice);
        if (!next) continue;
        last = *next;
        if (next->type == EventType::LeftMouseUp) break;
        if (next->type == EventType::MouseEntered) {
            pending = *next;
        } else if (next->type == EventType::LeftMouseDragged) {
            const double a = along(at(*next));
            mouseDragged(a - lastAlong);
            lastAlong = a;
        }
    }
    mouseUp();
    if (!inWindow(last)) {
        if (pending) platform::EventTracking::post(*pending);
        closeFloatingWindow();
    }
    return nullptr;
}

void KRFloatingCroppingWindow::scrollWheelEvent(const Event& event) {
    if (event.type != EventType::ScrollWheel) return;
    scrollWheel(event.deltaX, event.deltaY);
    std::optional<Event> pending;
    Event last = event;
    for (bool scrolling = true; scrolling;) {
        const std::optional<Event> next = platform::EventTracking::nextEvent(kSlice);
        if (!next) continue;
        last = *next;
        switch (next->type) {
            case EventType::ScrollWheel:
                scrollWheel(next->deltaX, next->deltaY);
                break;
            case EventType::FlagsChanged:
                break;
            case EventType::MouseEntered:
                // Held back: the view under the pointer may want it.
                pending = *next;
                scrolling = false;
                break;
            case EventType::LeftMouseDown:
            case EventType::LeftMouseUp:
            case EventType::RightMouseDown:
            case EventType::MouseExited:
                scrolling = false;
                break;
            default:
                pending = *next;
                scrolling = false;
                break;
        }
    }
    endScrolling();
    if (inWindow(last)) return;
    if (pending) {
        platform::EventTracking::post(*pending);
        if (last.type != EventType::MouseEntered) return;
    }
    closeFloatingWindow();
}
