#include "platform/Threads/Thread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Static initialisation runs on the thread that starts the process.
std::thread::id& mainId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}
std::mutex& idLock() {
    static std::mutex m;
    return m;
}
[[maybe_unused]] const bool mainIdTaken = (mainId(), true);

// The threads stay joinable, kept here: a thread whose work is done has not
// yet run its thread-local clean-ups (a TLS library frees its per-thread
// error state then), and a process that ended in between would lose them.
// Waiting joins the finished ones, which returns once they are truly gone.
struct DetachedCount {
    std::mutex lock;
    std::condition_variable finished;
    int running = 0;
    std::vector<std::thread> started;
    std::vector<std::thread::id> done;
};
DetachedCount& detachedCount() {
    // Never destroyed: detached threads may still finish while statics are torn down.
    static DetachedCount* c = new DetachedCount;
    return *c;
}

// The finished threads that the caller may join (taken out of the list).
std::vector<std::thread> takeFinished() {
    auto& count = detachedCount();
    std::lock_guard<std::mutex> guard(count.lock);
    std::vector<std::thread> out;
    const auto self = std::this_thread::get_id();
    std::vector<std::thread::id> left;
    for (const auto id : count.done) {
        auto it = std::find_if(count.started.begin(), count.started.end(),
                               [&](const std::thread& t) { return t.get_id() == id; });
        // A thread cannot join itself, and one may finish before its starter
        // has put it in the list: both are reaped by a later caller.
        if (it == count.started.end() || id == self) {
            left.push_back(id);
            continue;
        }
        out.push_back(std::move(*it));
        count.started.erase(it);
    }
    count.done = std::move(left);
    return out;
}

void joinFinished() {
    for (std::thread& t : takeFinished()) t.join();
}

// Starts left before they fail; negative: no limit.
std::atomic<int> startsAllowed{-1};
// Threads of start() running now, and how many may; negative: no cap.
std::atomic<int> runningStarted{0};
std::atomic<int> runningAllowed{-1};

thread_local bool failureAnswered = false;

[[noreturn]] void refuseStart() {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

}  // namespace

void Thread::limitStartsForTesting(int allowed) { startsAllowed = allowed < 0 ? -1 : allowed; }

void Thread::limitRunning(int count) { runningAllowed = count < 0 ? -1 : count; }

int Thread::running() { return runningStarted.load(); }

void Thread::takeStart() {
    int running = runningStarted.load();
    do {
        const int cap = runningAllowed.load();
        if (cap >= 0 && running >= cap) refuseStart();
    } while (!runningStarted.compare_exchange_weak(running, running + 1));
    int left = startsAllowed.load();
    while (left >= 0) {
        if (left == 0) {
            giveBackStart();
            refuseStart();
        }
        if (startsAllowed.compare_exchange_weak(left, left - 1)) return;
    }
}

void Thread::giveBackStart() { --runningStarted; }

void Thread::markFailureAnswered(bool answered) { failureAnswered = answered; }

bool Thread::startFailureAnswered() { return failureAnswered; }

bool Thread::isMainThread() {
    std::lock_guard<std::mutex> guard(idLock());
    return std::this_thread::get_id() == mainId();
}

void Thread::markCurrentAsMain() {
    std::lock_guard<std::mutex> guard(idLock());
    mainId() = std::this_thread::get_id();
}

void Thread::detach(std::function<void()> work) {
    auto& count = detachedCount();
    {
        std::lock_guard<std::mutex> guard(count.lock);
        ++count.running;
    }
    auto body = [&count](const std::function<void()>& task, bool onItsThread) {
        try {
            task();
        } catch (...) {
        }
        std::lock_guard<std::mutex> guard(count.lock);
        --count.running;
        if (onItsThread) count.done.push_back(std::this_thread::get_id());
        count.finished.notify_all();
    };
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    try {
        // The new thread joins those that finished before it, so that they
        // do not pile up: it holds no lock of its starter's that their last
        // clean-ups might wait for.
        std::thread thread = start([body, shared] {
            joinFinished();
            body(*shared, true);
        });
        std::lock_guard<std::mutex> guard(count.lock);
        count.started.push_back(std::move(thread));
    } catch (const std::system_error&) {
        // No thread to be had: do the work now rather than lose it.
        body(*shared, false);
    }
}

bool Thread::waitForDetached(std::chrono::milliseconds timeout) {
    auto& count = detachedCount();
    {
        std::unique_lock<std::mutex> guard(count.lock);
        if (!count.finished.wait_for(guard, timeout, [&] { return count.running == 0; })) return false;
    }
    joinFinished();
    return true;
}

int Thread::runningDetached() {
    auto& count = detachedCount();
    std::lock_guard<std::mutex> guard(count.lock);
    return count.running;
}

}  // namespace platform
