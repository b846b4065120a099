#pragma once
// Runs work with the calling thread, and the threads it starts meanwhile, on
// the first processor the process may use: what splits its work by the
// processors at hand then does it in one part, the form the parts must
// reproduce.
#include <gtest/gtest.h>
#include <sched.h>

namespace ambrel_test {

template <class Work>
void onOneProcessor(Work&& work) {
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    work();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace ambrel_test
