/*
 * Collects stamps in a fixed array and appends them to the file named by the environment; while
 * `path` is null, marking and writing do nothing. start() has to come first, as it sets `path`.
 */
#include "platform/SystemLog/PhaseLog.h"

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

struct Stamp {
    const char* name;
    long long realUs;
    long long cpuUs;   // the whole process's, every thread's
    long long faults;  // the process's page faults that read no disk
};

constexpr int kMostStamps = 64;
Stamp stamps[kMostStamps];
std::atomic<int> used{0};
const char* path = nullptr;
long long cpuBeforeMainUs = 0;

long long microseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

void PhaseLog::start() {
    const char* given = std::getenv("AMBREL_PHASE_LOG");
    if (!given || !*given) return;
    cpuBeforeMainUs = microseconds(CLOCK_PROCESS_CPUTIME_ID);
    // The pointer is kept, not the text, so the variable must not be changed afterwards. It is set
    // before mark(), which would otherwise return at once.
    path = given;
    mark("main");
}

bool PhaseLog::on() { return path != nullptr; }

void PhaseLog::mark(const char* name) {
    if (!path) return;
    // Each caller gets a slot of its own; the count may run past 64, and stamps beyond that are
    // dropped.
    const int at = used.fetch_add(1);
    if (at >= kMostStamps) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    stamps[at] = {name, microseconds(CLOCK_REALTIME), microseconds(CLOCK_PROCESS_CPUTIME_ID), usage.ru_minflt};
}

void PhaseLog::write() {
    if (!path) return;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return;
    // Emptied only once the file is open, so a failed open keeps the stamps.
    const int count = used.exchange(0);
    for (int i = 0; i < count && i < kMostStamps; ++i) {
        std::fprintf(file, "phase=%s at_us=%lld cpu_us=%lld faults=%lld", stamps[i].name, stamps[i].realUs,
                     stamps[i].cpuUs, stamps[i].faults);
        if (i == 0) std::fprintf(file, " cpu_before_us=%lld", cpuBeforeMainUs);
        std::fputc('\n', file);
    }
    std::fclose(file);
}

}  // namespace platform
