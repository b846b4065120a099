#include "platform/Threads/Thread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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

struct DetachedCount {
    std::mutex lock;
    std::condition_variable finished;
    int running = 0;
};
DetachedCount& detachedCount() {
    // Never destroyed: detached threads may still finish while statics are torn down.
    static DetachedCount* c = new DetachedCount;
    return *c;
}

// Starts left before they fail; negative: no limit.
std::atomic<int> startsAllowed{-1};

}  // namespace

void Thread::limitStartsForTesting(int allowed) { startsAllowed = allowed < 0 ? -1 : allowed; }

void Thread::takeStart() {
    int left = startsAllowed.load();
    while (left >= 0) {
        if (left == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        if (startsAllowed.compare_exchange_weak(left, left - 1)) return;
    }
}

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
    auto body = [&count](const std::function<void()>& task) {
        try {
            task();
        } catch (...) {
        }
        std::lock_guard<std::mutex> guard(count.lock);
        --count.running;
        count.finished.notify_all();
    };
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    try {
        start([body, shared] { body(*shared); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: do the work now rather than lose it.
        body(*shared);
    }
}

bool Thread::waitForDetached(std::chrono::milliseconds timeout) {
    auto& count = detachedCount();
    std::unique_lock<std::mutex> guard(count.lock);
    return count.finished.wait_for(guard, timeout, [&] { return count.running == 0; });
}

int Thread::runningDetached() {
    auto& count = detachedCount();
    std::lock_guard<std::mutex> guard(count.lock);
    return count.running;
}

}  // namespace platform
