#pragma once
// The main run loop: calls posted from any thread (optionally waiting until
// they ran), ordered and cancellable deferred calls, one-shot or repeating
// timers, and watches of file descriptors. Nothing runs by itself: whoever
// drives the loop (run(), runOnce() or drain()) runs the calls on its own
// thread. The application drives the main loop from the main thread; the
// batch mode drains it before it exits; tests call drain().
//
// Time. Deferred calls and timers fall due by the loop's clock: the steady
// clock, or, for tests, a clock that stands still until the test moves it
// (TestClock below). Under the test clock nothing becomes due by waiting:
// advanceTestClock() moves the time and runs each call as its time comes,
// so a test of a one-second delay takes no second.
//
// Descriptors. watchDescriptor() calls a handler on the loop's thread
// whenever a descriptor is readable (or writable); the loop waits on every
// watched descriptor with poll(). Watches are level-triggered: a handler
// that neither reads what is waiting nor ends its watch is called again at
// once, so it must do one or the other. A descriptor that is closed while
// watched (POLLNVAL) ends its watch after one last call with Error.
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class RunLoop {
public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;
    using Token = std::uint64_t;  // 0 is never a valid token

    // What a descriptor watch waits for, and what happened (a bit set).
    enum DescriptorEvent : unsigned {
        Readable = 1u << 0,
        Writable = 1u << 1,
        HangUp = 1u << 2,  // the other end closed (reported whatever was asked)
        Error = 1u << 3,   // an error on the descriptor, or it was closed
    };
    using DescriptorHandler = std::function<void(int fd, unsigned happened)>;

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

    // Watches a descriptor for `events` (Readable, Writable or both); the
    // handler runs on the loop's thread with what happened. The descriptor
    // stays the caller's: the loop never reads, writes or closes it. Answers
    // 0 for a negative descriptor, no events or no handler.
    Token watchDescriptor(int fd, unsigned events, DescriptorHandler handler);
    // Ends a watch; answers whether it was still there. A handler may end
    // its own watch, or any other, while it runs; an ended watch is not
    // called again.
    bool unwatchDescriptor(Token token);
    std::size_t watchedDescriptorCount() const;

    // Another source of events waited on in the same poll() as the loop's
    // own descriptors, such as the windowing system's main context: before
    // each wait it adds its descriptors and may shorten the wait; after it,
    // it sees what they reported and dispatches its own events, on the
    // loop's thread, outside the loop's lock. While one is set every wait
    // and every drain polls. Not owned; none clears it.
    class PollSource {
    public:
        virtual ~PollSource() = default;
        // Adds descriptors to `fds`; answers the longest wait in
        // milliseconds it allows (-1: no limit).
        virtual int prepare(std::vector<pollfd>& fds) = 0;
        // The descriptors it added, with what poll() reported (nothing
        // reported when the wait ran out). Answers whether it dispatched
        // anything: a runOnce() that waited then comes back as having run a call.
        virtual bool dispatch(pollfd* fds, std::size_t count) = 0;
    };
    void setPollSource(PollSource* source);

    // Runs every call that is due, again and again, until nothing more is
    // due; deferred calls and timers due within `maxWait` are waited for
    // (under the test clock nothing is waited for). A ready descriptor is
    // due. Answers the number of calls run.
    std::size_t drain(Clock::duration maxWait = Clock::duration::zero());
    // Waits at most `timeout` for one call to become due and runs it (or for
    // the poll source to dispatch something).
    bool runOnce(Clock::duration timeout);
    // Runs calls until stop() is called (from any thread, or from a call).
    void run();
    void stop();

    // The loop's time: the steady clock's, or the test clock's.
    Clock::time_point now() const;
    bool usesTestClock() const;
    // Under the test clock: moves the time forward by `step`, running each
    // deferred call and timer as its time comes (now() answers its due time
    // while it runs), then what is due at the end. Answers the number of
    // calls run; without the test clock it runs nothing and answers 0.
    std::size_t advanceTestClock(Clock::duration step);

    // While one lives the loop runs on the test clock, which starts at the
    // steady clock's time and stands still until advanced; the loop goes
    // back to the steady clock when it goes. Deferred calls keep their due
    // times across the switches.
    class TestClock {
    public:
        explicit TestClock(RunLoop& loop = RunLoop::main());
        ~TestClock();
        TestClock(const TestClock&) = delete;
        TestClock& operator=(const TestClock&) = delete;
        std::size_t advance(Clock::duration step) { return loop_.advanceTestClock(step); }
        Clock::time_point now() const { return loop_.now(); }

    private:
        RunLoop& loop_;
    };

    // Posted calls plus pending deferred calls and timers (watches are not calls).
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
    struct Watch {
        int fd;
        unsigned events;
        std::shared_ptr<DescriptorHandler> handler;
    };
    using Key = std::pair<Clock::time_point, std::uint64_t>;

    Clock::time_point nowLocked() const { return testNow_ ? *testNow_ : Clock::now(); }
    std::optional<Task> takeDueLocked(Clock::time_point now);
    std::optional<Task> takeReadyWatchLocked();
    // When the next deferred call falls due in steady-clock time; none
    // without one (and under the test clock, where waiting cannot bring it).
    std::optional<Clock::time_point> nextRealDueLocked() const;
    // Waits (with the lock released) until `deadline`, a wake-up or a ready
    // descriptor; none waits without limit. Ready descriptors are queued.
    bool waitLocked(std::unique_lock<std::mutex>& guard, std::optional<Clock::time_point> deadline);
    // Answers whether the poll source dispatched something.
    bool pollDescriptorsLocked(std::unique_lock<std::mutex>& guard, int timeoutMs);
    void wakeLocked();
    void runTask(Task& task);
    Token addDeferredLocked(Clock::time_point due, Deferred d);

    mutable std::mutex lock_;
    std::deque<Task> posted_;
    std::map<Key, Deferred> deferred_;
    std::map<Token, Key> keyOfToken_;
    std::map<Token, Watch> watches_;
    std::deque<std::pair<Token, unsigned>> ready_;
    std::optional<Clock::time_point> testNow_;
    int wakeFd_ = -1;  // an eventfd that posting threads write to
    std::uint64_t nextSequence_ = 1;
    Token nextToken_ = 1;
    bool stopRequested_ = false;
    std::thread::id driver_;
    PollSource* pollSource_ = nullptr;
};

}  // namespace platform
