#pragma once
// The application's queue of key presses that no window has taken yet.
// Headless, the user interface (or a test) posts them; long jobs on the
// main thread take them out to see whether the user asked to stop.
#include <optional>
#include <string>

namespace platform {

struct KeyEvent {
    std::string characters;
    bool command = false;  // the command (control) modifier was held
};

class EventQueue {
public:
    static void postKeyDown(KeyEvent event);
    // The oldest waiting key press, taken out of the queue; none when empty.
    static std::optional<KeyEvent> takeKeyDown();
    static void resetForTesting();
};

}  // namespace platform
