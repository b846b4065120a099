#include "platform/RunLoop/RunLoop.h"

#include <cstdio>
#include <exception>
#include <future>
#include <memory>

#include "platform/Threads/Thread.h"

namespace platform {

RunLoop& RunLoop::main() {
    // Never destroyed: other threads may still post to it while the process ends.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop() = default;
RunLoop::~RunLoop() = default;

bool RunLoop::isLoopThread() const {
    if (this == &main()) return Thread::isMainThread();
    std::lock_guard<std::mutex> guard(lock_);
    return driver_ == std::this_thread::get_id();
}

void RunLoop::perform(Task task) {
    if (!task) return;
    // Notified under the lock: once the call is visible, the poster no longer
    // touches the loop.
    std::lock_guard<std::mutex> guard(lock_);
    posted_.push_back(std::move(task));
    wake_.notify_all();
}

bool RunLoop::performAndWait(Task task) {
    if (!task) return true;
    if (isLoopThread()) {
        runTask(task);
        return true;
    }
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

RunLoop::Token RunLoop::addDeferredLocked(Clock::time_point due, Deferred d) {
    Token token = nextToken_++;
    d.token = token;
    Key key{due, nextSequence_++};
    keyOfToken_[token] = key;
    deferred_.emplace(key, std::move(d));
    return token;
}

RunLoop::Token RunLoop::performAfterDelay(Task task, Clock::duration delay, const void* target) {
    if (!task) return 0;
    Token token;
    {
        std::lock_guard<std::mutex> guard(lock_);
        token = addDeferredLocked(Clock::now() + delay, Deferred{0, target, delay, false, std::move(task)});
    }
    wake_.notify_all();
    return token;
}

RunLoop::Token RunLoop::scheduleTimer(Clock::duration interval, Task task, bool repeats) {
    if (!task) return 0;
    // A repeating timer needs a positive interval, or it would never let the loop rest.
    if (repeats && interval <= Clock::duration::zero()) interval = std::chrono::milliseconds(1);
    Token token;
    {
        std::lock_guard<std::mutex> guard(lock_);
        token = addDeferredLocked(Clock::now() + interval, Deferred{0, nullptr, interval, repeats, std::move(task)});
    }
    wake_.notify_all();
    return token;
}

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

std::optional<RunLoop::Task> RunLoop::takeDueLocked(Clock::time_point now) {
    if (!posted_.empty()) {
        Task task = std::move(posted_.front());
        posted_.pop_front();
        return task;
    }
    auto it = deferred_.begin();
    if (it == deferred_.end() || it->first.first > now) return std::nullopt;
    Deferred d = std::move(it->second);
    deferred_.erase(it);
    if (d.repeats) {
        // The timer keeps its token; its next run is one interval from now.
        Task again = d.task;
        Key key{now + d.interval, nextSequence_++};
        keyOfToken_[d.token] = key;
        deferred_.emplace(key, Deferred{d.token, d.target, d.interval, true, std::move(again)});
    } else {
        keyOfToken_.erase(d.token);
    }
    return std::move(d.task);
}

std::optional<RunLoop::Clock::time_point> RunLoop::nextDueLocked() const {
    if (!posted_.empty()) return Clock::time_point::min();
    if (deferred_.empty()) return std::nullopt;
    return deferred_.begin()->first.first;
}

void RunLoop::runTask(Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Ambrel: a call on the run loop failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Ambrel: a call on the run loop failed\n");
    }
}

std::size_t RunLoop::drain(Clock::duration maxWait) {
    const auto deadline = Clock::now() + maxWait;
    std::size_t ran = 0;
    std::unique_lock<std::mutex> guard(lock_);
    driver_ = std::this_thread::get_id();
    for (;;) {
        auto task = takeDueLocked(Clock::now());
        if (!task) {
            auto next = nextDueLocked();
            if (!next || *next > deadline) break;
            wake_.wait_until(guard, *next);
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

bool RunLoop::runOnce(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock<std::mutex> guard(lock_);
    driver_ = std::this_thread::get_id();
    for (;;) {
        auto task = takeDueLocked(Clock::now());
        if (task) {
            guard.unlock();
            runTask(*task);
            return true;
        }
        if (stopRequested_ || Clock::now() >= deadline) return false;
        auto next = nextDueLocked();
        wake_.wait_until(guard, next && *next < deadline ? *next : deadline);
    }
}

void RunLoop::run() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = false;
        driver_ = std::this_thread::get_id();
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
        runOnce(std::chrono::hours(1));
    }
}

void RunLoop::stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return posted_.size() + deferred_.size();
}

}  // namespace platform
