#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Threads/ParallelParts.h"
#include "platform/Threads/Thread.h"
#include "tests/support/OneProcessor.h"

TEST(ParallelParts, EveryPartRunsOnceOnItsOwnThread) {
    const int parts = 6;
    std::vector<int> runs(parts, 0);
    std::vector<std::thread::id> threads(parts);
    platform::runInParts(parts, [&](int part) {
        ++runs[size_t(part)];
        threads[size_t(part)] = std::this_thread::get_id();
    });
    EXPECT_EQ(runs, std::vector<int>(parts, 1));
    EXPECT_EQ(threads[0], std::this_thread::get_id());  // the first part on the caller
    EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), size_t(parts));
    platform::runInParts(0, [](int) { FAIL(); });
}

TEST(ParallelParts, TheLowestPartsErrorIsPassedOnAfterAllEnded) {
    std::atomic<int> ended{0};
    try {
        platform::runInParts(4, [&](int part) {
            ++ended;
            if (part == 3) throw std::runtime_error("three");
            if (part == 1) throw std::runtime_error("one");
        });
        FAIL() << "nothing was passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "one");
    }
    EXPECT_EQ(ended.load(), 4);
}

TEST(ParallelParts, PartsFollowTheCountAndTheProcessors) {
    const int processors = platform::processorsAvailable();
    EXPECT_GE(processors, 1);
    EXPECT_EQ(platform::partsFor(0, 10), 1);
    EXPECT_EQ(platform::partsFor(19, 10), 1);
    EXPECT_EQ(platform::partsFor(35, 10), std::min(3, processors));
    EXPECT_EQ(platform::partsFor(int64_t(1) << 40, 10), processors);
    EXPECT_EQ(platform::partsFor(100, 0), 1);
    // taskset limits it: one processor, one part.
    int limited = 0;
    ambrel_test::onOneProcessor([&] { limited = platform::partsFor(int64_t(1) << 40, 10); });
    EXPECT_EQ(limited, 1);
}

TEST(ParallelParts, AOnePartScopeHoldsOnlyItsOwnThreadToOnePartUntilItEnds) {
    const int64_t many = int64_t(1) << 40;
    const int processors = platform::processorsAvailable();
    {
        const platform::OnePartScope outer;
        EXPECT_EQ(platform::partsFor(many, 10), 1);
        {
            const platform::OnePartScope inner;
            EXPECT_EQ(platform::partsFor(many, 10), 1);
        }
        EXPECT_EQ(platform::partsFor(many, 10), 1);  // the inner scope's end keeps the outer one
        int elsewhere = 0;
        std::thread([&] { elsewhere = platform::partsFor(many, 10); }).join();
        EXPECT_EQ(elsewhere, processors);
    }
    EXPECT_EQ(platform::partsFor(many, 10), processors);
}

// The parts' threads are started threads: the cap that keeps room for the
// libraries holds them too, and the parts past it run on the caller.
TEST(ParallelParts, PartsThreadsCountAgainstTheCapOnStartedThreads) {
    struct Lift {
        ~Lift() { platform::Thread::limitRunning(-1); }
    } lift;
    // Threads an earlier test left running (detached ones end on their own
    // time) would give their places back during the parts: waited for, and
    // for the count to settle, since a detached thread is counted done just
    // before it gives its place back.
    ASSERT_TRUE(platform::Thread::waitForDetached());
    for (int before = -1, k = 0; k < 200 && platform::Thread::running() != before; ++k) {
        before = platform::Thread::running();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    platform::Thread::limitRunning(platform::Thread::running() + 1);
    const int parts = 6;
    std::vector<std::thread::id> threads(parts);
    platform::runInParts(parts, [&](int part) { threads[size_t(part)] = std::this_thread::get_id(); });
    EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), 2u);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), parts - 1);
}
