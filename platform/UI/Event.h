#pragma once
// Mouse and key events of the view models, and the queue that the modal
// tracking loops (a press that may become a drag, a rubber band, a divider
// drag) take their events from.
//
// Headless, whoever plays the user's gesture posts its events before the
// press is sent; a loop that asks for the next event gets the oldest one, or
// none when a posted time-out says that the wait ran out without an event.
// When nothing is posted any more the user has let go: the loop gets a mouse
// up where the mouse was last. The queue keeps the time the gesture has taken
// (the time-outs waited for), which a test may hand to a model as its clock.
// Main thread only.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform {

enum class EventType {
    LeftMouseDown,
    LeftMouseUp,
    LeftMouseDragged,
    RightMouseDown,
    KeyDown,
    Other,
    ScrollWheel,
    MouseMoved,
    MouseEntered,
    MouseExited,
    FlagsChanged,  // a modifier key went down or up
    Magnify        // a step of a pinch on a touchpad or a touch screen
};

// The modifier flags, with the toolkit's bit values.
struct ModifierFlags {
    static constexpr unsigned kShift = 1u << 17;
    static constexpr unsigned kControl = 1u << 18;
    static constexpr unsigned kOption = 1u << 19;
    static constexpr unsigned kCommand = 1u << 20;
};

// Key codes of the keys the models look at.
struct KeyCode {
    static constexpr uint16_t kTab = 48;
    static constexpr uint16_t kEscape = 53;
    static constexpr uint16_t kSpace = 49;
    static constexpr uint16_t kDelete = 51;
    static constexpr uint16_t kForwardDelete = 117;
    static constexpr uint16_t kLeftArrow = 123;
    static constexpr uint16_t kRightArrow = 124;
    static constexpr uint16_t kDownArrow = 125;
    static constexpr uint16_t kUpArrow = 126;
    static constexpr uint16_t kReturn = 36;
    static constexpr uint16_t kHome = 115;
    static constexpr uint16_t kEnd = 119;
    static constexpr uint16_t kPageUp = 116;
    static constexpr uint16_t kPageDown = 121;
    static constexpr uint16_t kF6 = 97;
    // The keys with no code of their own above get one from here on, never one of those.
    static constexpr uint16_t kFirstUnnamed = 0x100;
};

struct Event {
    EventType type = EventType::Other;
    GraphicsPoint locationInWindow;  // window coordinates: y grows upward
    unsigned modifierFlags = 0;
    uint16_t keyCode = 0;
    std::string characters;
    int clickCount = 1;  // of a press: 2 for a double click
    double deltaX = 0, deltaY = 0;  // of a scroll-wheel event
    // Of a pinch step: the natural logarithm of the step's change of scale
    // (0 for none, positive as the fingers spread), so that the steps of a
    // gesture add up to the whole change.
    double magnification = 0;

    bool has(unsigned flag) const { return (modifierFlags & flag) != 0; }

    static Event mouse(EventType type, GraphicsPoint location, unsigned flags = 0) {
        Event e;
        e.type = type;
        e.locationInWindow = location;
        e.modifierFlags = flags;
        return e;
    }
    static Event scrollWheel(GraphicsPoint location, double dx, double dy) {
        Event e = mouse(EventType::ScrollWheel, location);
        e.deltaX = dx;
        e.deltaY = dy;
        return e;
    }
    static Event magnify(GraphicsPoint location, double magnification, unsigned flags = 0) {
        Event e = mouse(EventType::Magnify, location, flags);
        e.magnification = magnification;
        return e;
    }
    static Event key(uint16_t code, unsigned flags = 0, std::string characters = {}) {
        Event e;
        e.type = EventType::KeyDown;
        e.keyCode = code;
        e.modifierFlags = flags;
        e.characters = std::move(characters);
        return e;
    }
};

class EventTracking {
public:
    using Clock = std::chrono::steady_clock;

    static void post(const Event& event);
    // One wait of a tracking loop that ends without an event.
    static void postTimeOut();
    // The next event, or none when the wait of `timeout` ran out (the
    // gesture's time advances by it). With nothing posted: a mouse up at the
    // last location.
    static std::optional<Event> nextEvent(Clock::duration timeout);
    static size_t pendingCount();
    // The time the gesture has taken so far, as a clock reading.
    static Clock::time_point gestureTime();
    static void resetForTesting();
};

}  // namespace platform
