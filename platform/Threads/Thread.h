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
    // user limit, no memory for the stack), or when as many of these threads
    // run as limitRunning() allows. Every start of the program's worker
    // threads comes through here, so that tests can make it fail.
    template <class F>
    static std::thread start(F&& work) {
        takeStart();
        const FailureAnswered answered;
        try {
            return std::thread([work = std::forward<F>(work)]() mutable {
                const StartGivenBack end;
                work();
            });
        } catch (...) {
            giveBackStart();
            throw;
        }
    }
    // True on a thread inside start(), whose caller answers a refused start
    // by doing the work itself: such a start is not waited for
    // (ThreadStartWaiting).
    static bool startFailureAnswered();
    // At most `count` threads started with start() run at once (the others'
    // starts fail as the system's would, and their work runs where it was
    // asked for); negative: no cap.
    static void limitRunning(int count);
    // Threads started with start() that run now.
    static int running();
    // Tests only: the next `allowed` starts succeed and every later one
    // fails as the system would make it fail; a negative count lifts the
    // limit again.
    static void limitStartsForTesting(int allowed);

private:
    static void takeStart();
    static void giveBackStart();
    struct StartGivenBack {
        ~StartGivenBack() { giveBackStart(); }
    };
    static void markFailureAnswered(bool answered);
    struct FailureAnswered {
        FailureAnswered() { markFailureAnswered(true); }
        ~FailureAnswered() { markFailureAnswered(false); }
    };
};

}  // namespace platform
