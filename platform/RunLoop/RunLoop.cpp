/*
 * Runs posted calls, descriptor handlers and timers one at a time on whichever thread drives the
 * loop, while other threads add work under one lock. Additions write to an eventfd, so a driver
 * asleep in poll() wakes and looks again. drain(), runOnce(), run() and advanceTestClock() take
 * the next due call with takeDueLocked(), release the lock, run the call and lock again. Methods
 * ending in Locked expect lock_ to be held. A test clock can replace real time for deferred calls,
 * which then become due only as it is advanced.
 */
#include "platform/RunLoop/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <vector>

#include "platform/Threads/Thread.h"

namespace platform {

namespace {
// Without an eventfd (the process ran out of descriptors) the loop still
// works: it looks for posted calls at least this often.
constexpr int kFallbackPollMs = 10;
// Set on a queued readiness when poll found the descriptor closed.
constexpr unsigned kClosed = 1u << 8;
}  // namespace

RunLoop& RunLoop::main() {
    // Never destroyed: other threads may still post to it while the process ends.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop() {
    // Non-blocking, so neither writing to a full counter nor reading an empty one can stall a
    // thread that uses the loop.
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0)
        std::fprintf(stderr, "Ambrel: the run loop has no wake-up descriptor (%s); it polls instead\n",
                     std::strerror(errno));
}

RunLoop::~RunLoop() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// The main loop belongs to the main thread whoever drives it. Another loop belongs to the thread
// that drove it last, since driver_ is not cleared when driving ends.
bool RunLoop::isLoopThread() const {
    if (this == &main()) return Thread::isMainThread();
    std::lock_guard<std::mutex> guard(lock_);
    return driver_ == std::this_thread::get_id();
}

void RunLoop::wakeLocked() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    // A full counter (EAGAIN) already wakes the loop.
    if (::write(wakeFd_, &one, sizeof one) < 0 && errno != EAGAIN)
        std::fprintf(stderr, "Ambrel: could not wake the run loop: %s\n", std::strerror(errno));
}

void RunLoop::perform(Task task) {
    if (!task) return;
    // Woken under the lock: once the call is visible, the poster no longer
    // touches the loop.
    std::lock_guard<std::mutex> guard(lock_);
    posted_.push_back(std::move(task));
    wakeLocked();
}

bool RunLoop::performAndWait(Task task) {
    if (!task) return true;
    // Waiting here for the loop's own thread would block for good, so the call runs at once, ahead
    // of those already queued.
    if (isLoopThread()) {
        runTask(task);
        return true;
    }
    // A promise cannot be copied but a Task can, so the closure holds it through a shared pointer.
    auto promise = std::make_shared<std::promise<void>>();
    std::future<void> done = promise->get_future();
    // The call alone owns the promise: a call dropped unrun breaks it, which
    // releases the waiter below.
    perform([promise = std::move(promise), task = std::move(task)]() mutable {
        task();
        promise->set_value();
    });
    try {
        done.get();
        return true;
    } catch (const std::future_error&) {
        return false;  // the call was dropped with the loop
    } catch (...) {
        return true;  // the call ran and failed; that is the call's concern
    }
}

// ---- Deferred calls and timers -------------------------------------------------

RunLoop::Token RunLoop::addDeferredLocked(Clock::time_point due, Deferred d) {
    Token token = nextToken_++;
    d.token = token;
    // Ordered by due time, then by sequence number, so calls due at the same instant run in the
    // order they were added.
    Key key{due, nextSequence_++};
    keyOfToken_[token] = key;
    deferred_.emplace(key, std::move(d));
    // A driver inside poll() computed its timeout without this entry, which may be due sooner.
    wakeLocked();
    return token;
}

RunLoop::Token RunLoop::performAfterDelay(Task task, Clock::duration delay, const void* target) {
    if (!task) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    return addDeferredLocked(nowLocked() + delay, Deferred{0, target, delay, false, std::move(task)});
}

RunLoop::Token RunLoop::scheduleTimer(Clock::duration interval, Task task, bool repeats) {
    if (!task) return 0;
    // A repeating timer needs a positive interval, or it would never let the loop rest.
    if (repeats && interval <= Clock::duration::zero()) interval = std::chrono::milliseconds(1);
    std::lock_guard<std::mutex> guard(lock_);
    return addDeferredLocked(nowLocked() + interval, Deferred{0, nullptr, interval, repeats, std::move(task)});
}

// False once a one-shot call has been taken to run, because its token is gone by then. A repeating
// timer can be cancelled from inside its own call, since it is entered again before it runs.
bool RunLoop::cancel(Token token) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = keyOfToken_.find(token);
    if (it == keyOfToken_.end()) return false;
    deferred_.erase(it->second);
    keyOfToken_.erase(it);
    return true;
}

std::size_t RunLoop::cancelPrevious(const void* target) {
    std::lock_guard<std::mutex> guard(lock_);
    std::size_t removed = 0;
    for (auto it = deferred_.begin(); it != deferred_.end();) {
        // Targets are only compared as addresses. Repeating timers stay, whatever their target.
        if (it->second.target == target && !it->second.repeats) {
            keyOfToken_.erase(it->second.token);
            it = deferred_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// ---- Descriptor watches --------------------------------------------------------

RunLoop::Token RunLoop::watchDescriptor(int fd, unsigned events, DescriptorHandler handler) {
    // HangUp and Error cannot be asked for, as poll() reports them anyway; a request for those
    // alone ends up empty and is refused.
    events &= Readable | Writable;
    if (fd < 0 || !events || !handler) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    Token token = nextToken_++;
    // Shared, so a handler taken to run outlives the removal of its watch.
    watches_[token] = Watch{fd, events, std::make_shared<DescriptorHandler>(std::move(handler))};
    wakeLocked();  // a driver inside poll() starts again with the new descriptor
    return token;
}

// A readiness already queued for this token is discarded later, when its watch is no longer found.
bool RunLoop::unwatchDescriptor(Token token) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!watches_.erase(token)) return false;
    wakeLocked();
    return true;
}

// The loop does not own the source. A poll pass under way on another thread finishes with the
// source it started with, so the former one must live until that pass ends.
void RunLoop::setPollSource(PollSource* source) {
    std::lock_guard<std::mutex> guard(lock_);
    pollSource_ = source;
    wakeLocked();  // a driver inside poll() starts again with the source's descriptors
}

std::size_t RunLoop::watchedDescriptorCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return watches_.size();
}

// Enters and returns with the lock held, but releases it while polling. Ready descriptors are put
// in ready_ for takeReadyWatchLocked(); the result only tells whether the poll source dispatched
// something.
bool RunLoop::pollDescriptorsLocked(std::unique_lock<std::mutex>& guard, int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<Token> tokens;
    fds.reserve(watches_.size() + 1);
    if (wakeFd_ >= 0) {
        fds.push_back(pollfd{wakeFd_, POLLIN, 0});
        // Token 0 marks the wake-up entry. fds and tokens run in parallel, so an index means the
        // same watch in both.
        tokens.push_back(0);
    } else if (timeoutMs < 0 || timeoutMs > kFallbackPollMs) {
        // An endless wait or one of 5000 ms becomes 10 ms here; a wait of 0 or 3 ms stays as it
        // is.
        timeoutMs = kFallbackPollMs;
    }
    for (const auto& [token, watch] : watches_) {
        short wanted = static_cast<short>(((watch.events & Readable) ? POLLIN : 0) |
                                          ((watch.events & Writable) ? POLLOUT : 0));
        fds.push_back(pollfd{watch.fd, wanted, 0});
        tokens.push_back(token);
    }
    PollSource* source = pollSource_;
    guard.unlock();
    // Entries from this index on are the ones the source adds in prepare().
    const size_t own = fds.size();
    if (source) {
        const int allowed = source->prepare(fds);
        // The source can shorten the wait but not lengthen it: with 500 ms wanted, 16 gives 16,
        // while 800 or a negative answer leaves 500.
        if (allowed >= 0 && (timeoutMs < 0 || allowed < timeoutMs)) timeoutMs = allowed;
    }
    int n = fds.empty() ? 0 : ::poll(fds.data(), fds.size(), timeoutMs);
    // With nothing to poll, sleeping takes the place of the timeout; otherwise the callers would
    // spin until their deadline.
    if (fds.empty() && timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    bool dispatched = false;
    if (source) {
        // Called without the lock, so the source may use the loop's own methods.
        dispatched = source->dispatch(fds.data() + own, fds.size() - own);
        fds.resize(own);
        // poll() counted the source's entries too. If it returned 3 and two were the source's, 1
        // is left.
        n = 0;
        for (const pollfd& p : fds) n += p.revents != 0;
    }
    if (n > 0 && wakeFd_ >= 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t count = 0;
        // One read empties the counter, however many wake-ups were written. Left unread, it would
        // make every later poll() return at once.
        if (::read(wakeFd_, &count, sizeof count) < 0 && errno != EAGAIN)
            std::fprintf(stderr, "Ambrel: could not read the run loop's wake-up: %s\n", std::strerror(errno));
    }
    guard.lock();
    // A timeout and an interrupted poll() both end here; the callers look at the clock and try
    // again.
    if (n <= 0) return dispatched;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (tokens[i] == 0 || fds[i].revents == 0) continue;
        auto it = watches_.find(tokens[i]);
        if (it == watches_.end() || it->second.fd != fds[i].fd) continue;  // ended meanwhile
        const short r = fds[i].revents;
        unsigned happened = ((r & POLLIN) ? Readable : 0u) | ((r & POLLOUT) ? Writable : 0u) |
                            ((r & POLLHUP) ? HangUp : 0u) | ((r & (POLLERR | POLLNVAL)) ? Error : 0u) |
                            ((r & POLLNVAL) ? kClosed : 0u);
        const Token token = tokens[i];
        // One queued entry per watch is enough: poll() reports a descriptor again for as long as
        // it stays ready.
        bool queued = std::any_of(ready_.begin(), ready_.end(), [&](const auto& e) { return e.first == token; });
        if (!queued) ready_.emplace_back(token, happened);
    }
    return dispatched;
}

// Skips entries whose watch has ended and wraps the first live one in a task, to be run without
// the lock.
std::optional<RunLoop::Task> RunLoop::takeReadyWatchLocked() {
    while (!ready_.empty()) {
        auto [token, happened] = ready_.front();
        ready_.pop_front();
        auto it = watches_.find(token);
        if (it == watches_.end()) continue;
        std::shared_ptr<DescriptorHandler> handler = it->second.handler;
        const int fd = it->second.fd;
        const bool closed = (happened & kClosed) != 0;
        // poll() would report a closed descriptor at once on every pass, so the watch ends here.
        // Its handler still runs one last time, with Error set.
        if (closed) watches_.erase(it);
        happened &= ~kClosed;
        return Task([this, handler, fd, happened, token, closed] {
            if (!closed) {
                // Another thread may have ended the watch since it was taken.
                std::lock_guard<std::mutex> guard(lock_);
                if (!watches_.count(token)) return;
            }
            (*handler)(fd, happened);
        });
    }
    return std::nullopt;
}

// ---- Driving the loop ----------------------------------------------------------

std::optional<RunLoop::Task> RunLoop::takeDueLocked(Clock::time_point now) {
    // Posted calls go first, then ready descriptors, then the earliest deferred call. A timer that
    // is due therefore waits until the posted queue is empty.
    if (!posted_.empty()) {
        Task task = std::move(posted_.front());
        posted_.pop_front();
        return task;
    }
    if (auto watch = takeReadyWatchLocked()) return watch;
    auto it = deferred_.begin();
    if (it == deferred_.end() || it->first.first > now) return std::nullopt;
    Deferred d = std::move(it->second);
    deferred_.erase(it);
    if (d.repeats) {
        // The timer keeps its token; its next run is one interval from now.
        Task again = d.task;
        // Missed runs are not made up: a 100 ms timer due at 1000 but taken at 1250 is next due at
        // 1350.
        Key key{now + d.interval, nextSequence_++};
        keyOfToken_[d.token] = key;
        deferred_.emplace(key, Deferred{d.token, d.target, d.interval, true, std::move(again)});
    } else {
        keyOfToken_.erase(d.token);
    }
    return std::move(d.task);
}

std::optional<RunLoop::Clock::time_point> RunLoop::nextRealDueLocked() const {
    // Under a test clock, due times say nothing about how long to sleep in real time.
    if (testNow_ || deferred_.empty()) return std::nullopt;
    return deferred_.begin()->first.first;
}

bool RunLoop::waitLocked(std::unique_lock<std::mutex>& guard, std::optional<Clock::time_point> deadline) {
    int timeoutMs = -1;
    if (deadline) {
        // Rounded up, so 0.4 ms left waits 1 ms instead of polling with 0 over and over. A
        // deadline already past gives 0.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
        timeoutMs = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
    }
    return pollDescriptorsLocked(guard, timeoutMs);
}

// Exceptions end here, so one failing call does not stop the driver. It must be called without
// lock_, since the task may use the loop.
void RunLoop::runTask(Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Ambrel: a call on the run loop failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Ambrel: a call on the run loop failed\n");
    }
}

// maxWait bounds only the waiting for timers, not the time that calls take. With nothing due by
// the deadline it returns at once and does not wait for new posts.
std::size_t RunLoop::drain(Clock::duration maxWait) {
    const auto deadline = Clock::now() + maxWait;
    std::size_t ran = 0;
    std::unique_lock<std::mutex> guard(lock_);
    driver_ = std::this_thread::get_id();
    for (;;) {
        auto task = takeDueLocked(nowLocked());
        if (!task && (!watches_.empty() || pollSource_)) {
            pollDescriptorsLocked(guard, 0);
            task = takeDueLocked(nowLocked());
        }
        if (!task) {
            auto next = nextRealDueLocked();
            if (!next || *next > deadline) break;
            // A wake-up can end this wait early, so the loop looks for due work again before it
            // trusts the clock.
            waitLocked(guard, *next);
            continue;
        }
        guard.unlock();
        runTask(*task);
        task.reset();  // the call's captures go before the lock is taken again
        ++ran;
        guard.lock();
    }
    return ran;
}

// Runs at most one call. True when a call ran or the poll source dispatched something, false on
// the deadline or a requested stop; work already due goes ahead of both.
bool RunLoop::runOnce(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock<std::mutex> guard(lock_);
    driver_ = std::this_thread::get_id();
    for (;;) {
        auto task = takeDueLocked(nowLocked());
        bool dispatched = false;
        if (!task && (!watches_.empty() || pollSource_)) {
            dispatched = pollDescriptorsLocked(guard, 0);
            task = takeDueLocked(nowLocked());
        }
        if (task) {
            guard.unlock();
            runTask(*task);
            return true;
        }
        if (dispatched) return true;
        if (stopRequested_ || Clock::now() >= deadline) return false;
        auto next = nextRealDueLocked();
        // Sleeps until the next timer or the deadline, whichever is earlier. Descriptors that
        // became ready are picked up on the next pass.
        if (waitLocked(guard, next && *next < deadline ? *next : deadline)) return true;
    }
}

void RunLoop::run() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A stop() made before this point has no effect.
        stopRequested_ = false;
        driver_ = std::this_thread::get_id();
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (stopRequested_) {
                // The request is used up here. Calls still queued stay for the next driver.
                stopRequested_ = false;
                return;
            }
        }
        // The hour is only the longest single sleep; new work and stop() end it through the
        // wake-up.
        runOnce(std::chrono::hours(1));
    }
}

void RunLoop::stop() {
    std::lock_guard<std::mutex> guard(lock_);
    stopRequested_ = true;
    wakeLocked();
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Watches and their queued readiness are not counted, while a repeating timer counts as one
    // for as long as it lives.
    return posted_.size() + deferred_.size();
}

// ---- Time ----------------------------------------------------------------------

RunLoop::Clock::time_point RunLoop::now() const {
    std::lock_guard<std::mutex> guard(lock_);
    return nowLocked();
}

bool RunLoop::usesTestClock() const {
    std::lock_guard<std::mutex> guard(lock_);
    return testNow_.has_value();
}

// Moves the clock from one due time to the next, so each call sees its own time. Advancing by 100
// ms with a 30 ms repeating timer runs it at 30, 60 and 90, then leaves the clock at 100.
std::size_t RunLoop::advanceTestClock(Clock::duration step) {
    std::size_t ran = 0;
    {
        std::unique_lock<std::mutex> guard(lock_);
        if (!testNow_) return 0;
        driver_ = std::this_thread::get_id();
        const Clock::time_point target = *testNow_ + std::max(step, Clock::duration::zero());
        for (;;) {
            auto task = takeDueLocked(*testNow_);
            if (!task) {
                auto next = deferred_.begin();
                if (next == deferred_.end() || next->first.first > target) break;
                testNow_ = std::max(*testNow_, next->first.first);
                continue;
            }
            guard.unlock();
            runTask(*task);
            task.reset();
            ++ran;
            guard.lock();
            if (!testNow_) return ran;  // the test clock went away inside a call
        }
        testNow_ = target;
    }
    // drain() takes the lock itself, hence the block above. It also polls descriptors, which the
    // stepping does not.
    return ran + drain();
}

RunLoop::TestClock::TestClock(RunLoop& loop) : loop_(loop) {
    std::lock_guard<std::mutex> guard(loop_.lock_);
    // Starting from real time keeps the remaining delay of calls scheduled earlier.
    if (!loop_.testNow_) loop_.testNow_ = Clock::now();
}

RunLoop::TestClock::~TestClock() {
    std::lock_guard<std::mutex> guard(loop_.lock_);
    loop_.testNow_.reset();
    // A driver asleep without regard to timers has to work out its wait again by real time.
    loop_.wakeLocked();
}

}  // namespace platform
