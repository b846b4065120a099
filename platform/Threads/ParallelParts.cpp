/*
 * Works out how many parts a piece of work is worth and runs them beside the caller. runInParts
 * takes the part count as given and does not look at the one-part flag; OnePartScope acts through
 * partsFor alone. The flag is thread-local, so the threads started for the parts begin with it
 * clear.
 */
#include "platform/Threads/ParallelParts.h"
#include "platform/Threads/Thread.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

int processorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {
thread_local bool onePart = false;
}  // namespace

OnePartScope::OnePartScope() : was_(onePart) { onePart = true; }

OnePartScope::~OnePartScope() { onePart = was_; }

int partsFor(int64_t count, int64_t minimumPerPart) {
    if (onePart || count <= 0 || minimumPerPart <= 0) return 1;
    // Rounded down, so that no part falls below the minimum: 10 items at 4 each give 2 parts, 7
    // give 1.
    const int64_t byCount = count / minimumPerPart;
    if (byCount <= 1) return 1;
    return static_cast<int>(std::min<int64_t>(byCount, processorsAvailable()));
}

void runInParts(int parts, const std::function<void(int)>& work) {
    if (parts <= 0) return;
    // One slot per part: an exception must not end a thread of its own,
    // where it would end the process.
    std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
    auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            errors[static_cast<size_t>(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(parts - 1));
    int started = 1;
    for (; started < parts; ++started) {
        try {
            threads.push_back(Thread::start([&run, started] { run(started); }));
        } catch (const std::system_error&) {
            break;  // no more threads: the rest runs here
        }
    }
    run(0);
    // With 4 parts and the start for part 2 refused, parts 2 and 3 run here.
    for (int part = started; part < parts; ++part) run(part);
    // Joined before any rethrow, since the threads still use run, errors and work by reference.
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace platform
