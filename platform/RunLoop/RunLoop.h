#pragma once
// The main run loop: calls posted from any thread (optionally waiting until
// they ran), ordered and cancellable deferred calls, and one-shot or
// repeating timers. Nothing runs by itself: whoever drives the loop (run(),
// runOnce() or drain()) runs the calls on its own thread. The application
// drives the main loop from the main thread; the batch mode drains it before
// it exits; tests call drain().
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

class RunLoop {
public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;
    using Token = std::uint64_t;  // 0 is never a valid token

    // The loop of the main thread.
    static RunLoop& main();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Posts `task` to run on the loop's thread, after the calls posted before it.
    void perform(Task task);
    // Runs `task` on the loop's thread and waits until it has run. On the
    // loop's own thread it runs at once. Answers false when the loop was
    // destroyed before the task could run. Someone must drive the loop, or
    // this waits forever.
    bool performAndWait(Task task);

    // A deferred call: runs once `delay` has passed. Calls due at the same
    // time run in the order they were made. `target` groups calls so that
    // cancelPrevious(target) can withdraw them all.
    Token performAfterDelay(Task task, Clock::duration delay, const void* target = nullptr);
    // A timer: runs `task` after `interval`, and again every `interval` when it repeats.
    Token scheduleTimer(Clock::duration interval, Task task, bool repeats = false);
    // Withdraws a deferred call or timer; answers whether it was still pending.
    bool cancel(Token token);
    // Withdraws every pending deferred call made with `target`; answers how many.
    std::size_t cancelPrevious(const void* target);

    // Runs every call that is due, again and again, until nothing more is
    // due; deferred calls and timers due within `maxWait` are waited for.
    // Answers the number of calls run.
    std::size_t drain(Clock::duration maxWait = Clock::duration::zero());
    // Waits at most `timeout` for one call to become due and runs it.
    bool runOnce(Clock::duration timeout);
    // Runs calls until stop() is called (from any thread, or from a call).
    void run();
    void stop();

    // Posted calls plus pending deferred calls and timers.
    std::size_t pendingCount() const;
    // True when the calling thread is the one that drives this loop.
    bool isLoopThread() const;

private:
    struct Deferred {
        Token token;
        const void* target;
        Clock::duration interval;
        bool repeats;
        Task task;
    };
    using Key = std::pair<Clock::time_point, std::uint64_t>;

    std::optional<Task> takeDueLocked(Clock::time_point now);
    std::optional<Clock::time_point> nextDueLocked() const;
    void runTask(Task& task);
    Token addDeferredLocked(Clock::time_point due, Deferred d);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Task> posted_;
    std::map<Key, Deferred> deferred_;
    std::map<Token, Key> keyOfToken_;
    std::uint64_t nextSequence_ = 1;
    Token nextToken_ = 1;
    bool stopRequested_ = false;
    std::thread::id driver_;
};

}  // namespace platform
