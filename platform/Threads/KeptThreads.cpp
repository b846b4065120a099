#include "platform/Threads/KeptThreads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Threads/ParallelParts.h"
#include "platform/Threads/Thread.h"

namespace platform {

namespace {

// The kept threads and the run they serve. A run's parts are handed out
// through one word holding the run's number and the next part, so that a
// thread still leaving a run never takes a part of the next one. Each
// thread is woken on its own, those that served last first: a run finds
// the threads whose set-up the runs before warmed, where waking any of
// the waiting threads would pass through all of them in turn.
struct Crew {
    struct Hand {
        std::condition_variable wake;
        bool woken = false;
    };
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<bool> taken{false};
    std::atomic<uint64_t> next{0};  // run number << 32 | next part
    const std::function<void(int)>* work = nullptr;
    int parts = 0, unfinished = 0;
    bool tellEachEnd = false;  // the caller watches: woken as each part ends
    uint32_t runNumber = 0;
    std::vector<std::exception_ptr> errors;
    std::vector<std::unique_ptr<Hand>> hands;  // one a thread, for the life of the process
    std::vector<Hand*> idle;                   // the waiting threads', the last to have served on top

    // Whether `v` (a value of `next`) hands out a part of run `number`.
    static bool handsOut(uint64_t v, uint32_t number, int count) {
        return uint32_t(v >> 32) == number && int(v & UINT32_MAX) < count;
    }
    // Takes and runs parts of run `number` until none is left. A kept
    // thread (`hand`) waits again from where it finds none left: a caller
    // that sees the run end finds it waiting, and may wake it for the next.
    void serve(uint32_t number, const std::function<void(int)>& what, int count, Hand* hand) {
        for (;;) {
            uint64_t v = next.load();
            do {
                if (!handsOut(v, number, count)) {
                    if (hand) {
                        std::lock_guard<std::mutex> lock(mutex);
                        idle.push_back(hand);
                    }
                    return;
                }
            } while (!next.compare_exchange_weak(v, v + 1));
            const int part = int(v & UINT32_MAX);
            try {
                what(part);
            } catch (...) {
                errors[size_t(part)] = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex);
            const bool leaving = hand && !handsOut(next.load(), number, count);
            if (leaving) idle.push_back(hand);
            if (--unfinished == 0 || tellEachEnd) done.notify_all();
            if (leaving) return;
        }
    }
    // Serves the run it is woken in (if it has not ended yet), and waits again.
    [[noreturn]] void keep(Hand& hand) {
        for (;;) {
            const std::function<void(int)>* what = nullptr;
            uint32_t number = 0;
            int count = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                hand.wake.wait(lock, [&] { return hand.woken; });
                hand.woken = false;
                number = runNumber, what = work, count = parts;
                if (!what) {
                    idle.push_back(&hand);
                    continue;
                }
            }
            serve(number, *what, count, &hand);
        }
    }
    // At least `wanted` kept threads, as many as the system gives (under the mutex).
    void grow(int wanted) {
        while (int(hands.size()) < wanted) {
            Hand* hand = hands.emplace_back(std::make_unique<Hand>()).get();
            try {
                Thread::start([this, hand] { keep(*hand); }).detach();
            } catch (const std::system_error&) {
                hands.pop_back();
                return;  // the calling thread takes parts too
            }
            idle.push_back(hand);  // it waits from its start for its flag
        }
    }
    // Wakes at most `wanted` waiting threads (under the mutex); how many.
    int wakeIdle(int wanted) {
        int woken = 0;
        for (; woken < wanted && !idle.empty(); ++woken) {
            Hand* hand = idle.back();
            idle.pop_back();
            hand->woken = true;
            hand->wake.notify_one();
        }
        return woken;
    }
};

// Never destroyed: its threads wait on it until the process ends. A child
// process starts with none of them (only the thread that forked goes on),
// so it starts a crew of its own.
Crew* current = nullptr;

Crew& crew() {
    static const bool once = [] {
        current = new Crew;
        pthread_atfork(nullptr, nullptr, [] { current = new Crew; });
        return true;
    }();
    (void)once;
    return *current;
}

}  // namespace

namespace {

// The calling thread's watch over a run: watch() as parts end and at least
// every `interval`, the first error it throws kept for after the run (a
// run must not be left while threads still take its parts).
struct Watcher {
    std::chrono::milliseconds interval;
    const std::function<void()>& watch;
    std::exception_ptr error;

    // Waits under `lock` until `finished()`, calling watch() (with the lock
    // released) each time `changed` wakes it and at least every interval;
    // `tick` runs under the lock after each watch.
    template <class Finished, class Tick>
    void wait(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Finished finished, Tick tick) {
        while (!finished()) {
            changed.wait_for(lock, interval);
            if (finished() || error) continue;
            lock.unlock();
            try {
                watch();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            tick();
        }
    }
    void passOnError() const {
        if (error) std::rethrow_exception(error);
    }
};

void rethrowFirst(const std::vector<std::exception_ptr>& errors) {
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

// The parts on at most `threads` fresh threads while the calling thread watches them.
void runFreshWatched(int parts, int threads, const std::function<void(int)>& work, Watcher& watcher) {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<int> next{0};
    int unfinished = parts;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
    const auto serve = [&] {
        for (int part; (part = next.fetch_add(1)) < parts;) {
            try {
                work(part);
            } catch (...) {
                errors[size_t(part)] = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex);
            --unfinished;
            changed.notify_all();
        }
    };
    std::vector<std::thread> started;
    started.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) {
        try {
            started.push_back(Thread::start(serve));
        } catch (const std::system_error&) {
            break;  // those started take every part
        }
    }
    if (started.empty()) serve();
    {
        std::unique_lock<std::mutex> lock(mutex);
        watcher.wait(lock, changed, [&] { return unfinished == 0; }, [] {});
    }
    for (std::thread& t : started) t.join();
    rethrowFirst(errors);
    watcher.passOnError();
}

// Runs the parts on `threads` threads at most (the calling one among them
// unless `evenOne`).
void runOnCrew(int parts, int threads, const std::function<void(int)>& work, bool evenOne, Watcher* watcher = nullptr) {
    if (parts <= 0) return;
    threads = std::clamp(threads, 1, parts);
    Crew& c = crew();
    bool wasTaken = false;
    if ((parts == 1 && !evenOne) || !c.taken.compare_exchange_strong(wasTaken, true)) {
        if (watcher) runFreshWatched(parts, threads, work, *watcher);
        else runInParts(parts, work);
        return;
    }
    // The calling thread takes parts too, but for a thread that only waits
    // for the work (whose own set-up would be made again each time).
    const int helpers = evenOne ? threads : threads - 1;
    uint32_t number;
    int woken = 0;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.grow(helpers);
        number = ++c.runNumber;
        c.work = &work, c.parts = parts, c.unfinished = parts;
        c.tellEachEnd = watcher != nullptr;
        c.errors.assign(size_t(parts), nullptr);
        c.next.store(uint64_t(number) << 32);
        // Only as many threads are woken as there are parts for them. On a
        // machine of few processors a thread woken for nothing, or a caller
        // that only waits, can leave a processor idle: the system puts a
        // woken thread beside the one that woke it, and moves it only later
        // (a millisecond or two) to the processor left idle.
        woken = c.wakeIdle(helpers);
    }
    // Where fewer threads wait than were asked for (the system gave too few,
    // or some are still leaving the run before), the caller takes parts too;
    // a caller that watches does so only where no thread was woken at all
    // (a woken thread takes the parts left once its own has ended).
    if (watcher ? woken == 0 : (!evenOne || woken < threads)) c.serve(number, work, parts, nullptr);
    std::vector<std::exception_ptr> errors;
    {
        std::unique_lock<std::mutex> lock(c.mutex);
        const auto finished = [&] { return c.unfinished == 0; };
        if (watcher) {
            // Threads that were still leaving the run before wait again by
            // now: they take the parts no thread has taken yet.
            watcher->wait(lock, c.done, finished, [&] {
                const uint64_t v = c.next.load();
                if (Crew::handsOut(v, number, parts))
                    woken += c.wakeIdle(std::min(helpers - woken, parts - int(v & UINT32_MAX)));
            });
        } else {
            c.done.wait(lock, finished);
        }
        c.work = nullptr;
        c.tellEachEnd = false;
        errors.swap(c.errors);
    }
    c.taken.store(false);
    rethrowFirst(errors);
    if (watcher) watcher->passOnError();
}

}  // namespace

void KeptThreads::run(int parts, const std::function<void(int)>& work) { runOnCrew(parts, parts, work, false); }

void KeptThreads::runAway(int parts, const std::function<void(int)>& work) { runOnCrew(parts, parts, work, true); }

void KeptThreads::runWatched(int parts, int threads, const std::function<void(int)>& work,
                             std::chrono::milliseconds interval, const std::function<void()>& watch) {
    Watcher watcher{interval, watch, nullptr};
    runOnCrew(parts, threads, work, true, &watcher);
}

}  // namespace platform
