#pragma once
// Which thread is the main one, and detached background threads that the
// process can still wait for (tests and an orderly exit need that).
#include <chrono>
#include <functional>

namespace platform {

class Thread {
public:
    // True on the main thread: the thread that started the process, unless
    // a test moved the mark with markCurrentAsMain().
    static bool isMainThread();
    static void markCurrentAsMain();

    // Runs `work` on a new detached thread. Exceptions that escape it are
    // swallowed: a background task never takes the process down.
    static void detach(std::function<void()> work);
    // Waits until every thread started with detach() has finished, at most
    // `timeout`; answers whether none is left running.
    static bool waitForDetached(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    static int runningDetached();
};

}  // namespace platform
