#pragma once
// A press's work (the view's tracking loop) run on a stack of its own, on
// the main thread: the loop waits for its next event by handing control
// back to whoever started or resumed it, instead of running the run loop
// nested under the event that began the press. An event that arrives in
// the middle of a frame (GTK delivers pointer moves in the frame clock's
// first phase and paints in the same turn) is then answered before that
// frame's paint: the loop runs at once, asks for its redraw and hands back.
// One body at a time; the stack is kept for the next. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

class ScreenPressFiber {
public:
    ScreenPressFiber();
    ~ScreenPressFiber();
    ScreenPressFiber(const ScreenPressFiber&) = delete;
    ScreenPressFiber& operator=(const ScreenPressFiber&) = delete;

    // Whether a stack could be had (without one, the caller runs the work itself).
    bool usable() const;
    // Starts the body and runs it until it waits or ends. Inside a body, or
    // while a body waits, the new body runs at once where it is called.
    void start(std::function<void()> body);
    // Runs the waiting body on until it waits again or ends.
    void resume();
    // Inside the body: back to the caller of start or resume until resumed.
    void suspend();
    bool running() const;  // a body has started and not ended
    bool waiting() const;  // that body is suspended
    // Whether the code running now is a body's.
    bool inside() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    void switchIn();
};

}  // namespace platform
