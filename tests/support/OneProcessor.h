#pragma once
// Runs work with the calling thread, and the threads it starts meanwhile, on
// the first processor the process may use: what splits its work by the
// processors at hand then does it in one part, the form the parts must
// reproduce.
#include <gtest/gtest.h>
#include <sched.h>
#include <utility>

namespace ambrel_test {

// The same on the first `count` processors the process may use (fewer if
// it may use fewer): the split the work takes on a small machine.
template <class Work>
void onFirstProcessors(int count, Work&& work) {
    cpu_set_t all, some;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &some);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    work();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

template <class Work>
void onOneProcessor(Work&& work) {
    onFirstProcessors(1, std::forward<Work>(work));
}

}  // namespace ambrel_test
