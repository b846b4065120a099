#pragma once
// Which thread is the main one, starting threads, and detached background
// threads that the process can still wait for (tests and an orderly exit
// need that).
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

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
    // Waits until every thread started with detach() has finished and ended
    // (its thread-local clean-ups run), at most `timeout`; answers whether
    // none is left running.
    static bool waitForDetached(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    static int runningDetached();

    // A new thread running `work`, as std::thread starts one: it throws
    // std::system_error when the system has no thread to give (a process or
    // user limit, no memory for the stack). Every start of the program's
    // worker threads comes through here, so that tests can make it fail.
    template <class F>
    static std::thread start(F&& work) {
        takeStart();
        return std::thread(std::forward<F>(work));
    }
    // Tests only: the next `allowed` starts succeed and every later one
    // fails as the system would make it fail; a negative count lifts the
    // limit again.
    static void limitStartsForTesting(int allowed);

private:
    static void takeStart();
};

}  // namespace platform
