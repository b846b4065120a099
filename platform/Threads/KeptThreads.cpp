#include "platform/Threads/KeptThreads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/Threads/ParallelParts.h"
#include "platform/Threads/Thread.h"

namespace platform {

namespace {

// The kept threads and the run they serve. A run's parts are handed out
// through one word holding the run's number and the next part, so that a
// thread still leaving a run never takes a part of the next one.
struct Crew {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::atomic<bool> taken{false};
    std::atomic<uint64_t> next{0};  // run number << 32 | next part
    const std::function<void(int)>* work = nullptr;
    int parts = 0, unfinished = 0, threads = 0;
    uint32_t runNumber = 0;
    std::vector<std::exception_ptr> errors;

    // Takes and runs parts of run `number` until none is left.
    void serve(uint32_t number, const std::function<void(int)>& what, int count) {
        for (;;) {
            uint64_t v = next.load();
            int part = 0;
            do {
                part = int(v & UINT32_MAX);
                if (uint32_t(v >> 32) != number || part >= count) return;
            } while (!next.compare_exchange_weak(v, v + 1));
            try {
                what(part);
            } catch (...) {
                errors[size_t(part)] = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex);
            if (--unfinished == 0) done.notify_all();
        }
    }
    [[noreturn]] void keep() {
        uint32_t seen = 0;
        for (;;) {
            const std::function<void(int)>* what;
            int count;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return runNumber != seen && work; });
                seen = runNumber, what = work, count = parts;
            }
            serve(seen, *what, count);
        }
    }
    // At least `wanted` kept threads, as many as the system gives.
    void grow(int wanted) {
        for (; threads < wanted; ++threads) {
            try {
                Thread::start([this] { keep(); }).detach();
            } catch (const std::system_error&) {
                return;  // the calling thread takes parts too
            }
        }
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

void runOnCrew(int parts, const std::function<void(int)>& work, bool evenOne) {
    if (parts <= 0) return;
    Crew& c = crew();
    bool wasTaken = false;
    if ((parts == 1 && !evenOne) || !c.taken.compare_exchange_strong(wasTaken, true)) {
        runInParts(parts, work);
        return;
    }
    // The calling thread takes parts too, but for a thread that only waits
    // for the work (whose own set-up would be made again each time).
    const int helpers = evenOne ? parts : parts - 1;
    uint32_t number;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.grow(helpers);
        number = ++c.runNumber;
        c.work = &work, c.parts = parts, c.unfinished = parts;
        c.errors.assign(size_t(parts), nullptr);
        c.next.store(uint64_t(number) << 32);
    }
    // Only as many threads are woken as there are parts for them. On a
    // machine of few processors a thread woken for nothing, or a caller
    // that only waits, can leave a processor idle: the system puts a woken
    // thread beside the one that woke it, and moves it only later (a
    // millisecond or two) to the processor left idle.
    for (int k = 0; k < std::min(helpers, c.threads); ++k) c.wake.notify_one();
    if (!evenOne || c.threads < parts) c.serve(number, work, parts);
    std::vector<std::exception_ptr> errors;
    {
        std::unique_lock<std::mutex> lock(c.mutex);
        c.done.wait(lock, [&] { return c.unfinished == 0; });
        c.work = nullptr;
        errors.swap(c.errors);
    }
    c.taken.store(false);
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace

void KeptThreads::run(int parts, const std::function<void(int)>& work) { runOnCrew(parts, work, false); }

void KeptThreads::runAway(int parts, const std::function<void(int)>& work) { runOnCrew(parts, work, true); }

}  // namespace platform
