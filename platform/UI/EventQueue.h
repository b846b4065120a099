#pragma once
// The application's queue of key presses that no window has taken yet.
// Headless, the user interface (or a test) posts them; long jobs on the
// main thread take them out to see whether the user asked to stop. Beside
// it, the modifier keys of the event being handled (a menu choice with
// Shift held extends a selection).
#include <optional>
#include <string>

namespace platform {

struct KeyEvent {
    std::string characters;
    bool command = false;  // the command (control) modifier was held
};

struct KeyModifiers {
    bool shift = false;
    bool option = false;
    bool command = false;
    bool control = false;
};

class EventQueue {
public:
    // Set by whoever hands an event to the program, for the time it is handled.
    static void setCurrentModifiers(KeyModifiers modifiers);
    static KeyModifiers currentModifiers();
    static void postKeyDown(KeyEvent event);
    // The oldest waiting key press, taken out of the queue; none when empty.
    static std::optional<KeyEvent> takeKeyDown();
    static void resetForTesting();
};

// The keys held with the event being handled, for the life of the scope (a
// click on a button, a menu's item chosen): what its action asks the queue;
// the keys set before come back after it.
class HeldModifiers {
public:
    explicit HeldModifiers(KeyModifiers held) : before_(EventQueue::currentModifiers()) {
        EventQueue::setCurrentModifiers(held);
    }
    ~HeldModifiers() { EventQueue::setCurrentModifiers(before_); }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    KeyModifiers before_;
};

}  // namespace platform
