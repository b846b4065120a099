#pragma once
// Thread starts that wait for room under the process limit. The libraries
// the program draws with (the text layout's font matching, the event
// library) start threads of their own and end the process with a signal
// when the system refuses one; the room taken for them at the start
// (takeThreadRoom) is only counted, and any process of the same user (a
// shell, the next job of a batch) can take it meanwhile. While waiting is
// on, every start the system refuses for want of room is tried again a few
// times a second until it is given or the wait has run out; then the
// process is given up as `giveUp` says. The program's own starts through
// Thread::start, which answer a refusal themselves, are not waited for.
#include <chrono>

namespace platform {

class ThreadStartWaiting {
public:
    // Refused starts are waited for up to `wait` each; then `giveUp` is
    // called (which ends the process with its message; without one the
    // refusal is passed on). A zero wait turns waiting off.
    static void turnOn(std::chrono::milliseconds wait, void (*giveUp)());
    // How long a refused start is waited for now.
    static std::chrono::milliseconds wait();
};

}  // namespace platform
