#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Threads/KeptThreads.h"

// Its own scope: the test program compiles this file together with others.
namespace kept_threads_test_file {

// What a thread has set up for itself: the parts it ran so far.
thread_local int partsRunHere = 0;

struct PartsRun {
    std::vector<int> runs;   // per part, how often it ran
    int fresh = 0;           // parts on other threads than the caller's that found nothing set up
    int onCaller = 0;
    std::set<std::thread::id> threads;
};

PartsRun runOnce(int parts) {
    PartsRun r;
    r.runs.assign(size_t(parts), 0);
    std::mutex mutex;
    std::atomic<int> entered{0};
    const std::thread::id caller = std::this_thread::get_id();
    platform::KeptThreads::run(parts, [&](int part) {
        // A part waits (a while at most) for a second one to start, so
        // that the caller cannot take them all before the threads wake.
        ++entered;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (entered.load() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const std::lock_guard<std::mutex> lock(mutex);
        ++r.runs[size_t(part)];
        if (std::this_thread::get_id() == caller) ++r.onCaller;
        else if (partsRunHere == 0) ++r.fresh;
        ++partsRunHere;
        r.threads.insert(std::this_thread::get_id());
    });
    return r;
}

// Each part runs once a run, off the calling thread, and after the first
// runs the parts find what their threads set up before.
TEST(KeptThreads, EveryPartRunsOnceOnThreadsKeptFromRunToRun) {
    const int parts = 6;
    const PartsRun first = runOnce(parts);
    EXPECT_EQ(first.runs, std::vector<int>(parts, 1));
    EXPECT_GT(first.threads.size(), 1u);
    int fresh = 0;
    for (int round = 2; round <= 20; ++round) {
        const PartsRun again = runOnce(parts);
        ASSERT_EQ(again.runs, std::vector<int>(parts, 1)) << round;
        EXPECT_EQ(again.onCaller, 0) << round;
        fresh += again.fresh;
    }
    // Only kept threads that had taken no part yet find nothing: there are
    // no more of them than one run's parts.
    EXPECT_LE(fresh, parts);
    platform::KeptThreads::run(0, [](int) { FAIL(); });
}

// A part that splits its own work again, and runs from several threads at
// once, go on fresh threads instead of waiting for the kept ones.
TEST(KeptThreads, RunsWhileTheThreadsAreTakenGoOnFreshThreads) {
    std::atomic<int> inner{0};
    platform::KeptThreads::run(4, [&](int) { platform::KeptThreads::run(3, [&](int) { ++inner; }); });
    EXPECT_EQ(inner.load(), 12);
    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int k = 0; k < 50; ++k) platform::KeptThreads::run(5, [&](int) { ++total; });
        });
    for (std::thread& c : callers) c.join();
    EXPECT_EQ(total.load(), 4 * 50 * 5);
}

TEST(KeptThreads, TheLowestPartsErrorIsPassedOnAfterAllEndedAndTheThreadsServeOn) {
    std::atomic<int> ended{0};
    try {
        platform::KeptThreads::run(5, [&](int part) {
            ++ended;
            if (part == 4) throw std::runtime_error("four");
            if (part == 2) throw std::runtime_error("two");
        });
        FAIL() << "nothing was passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "two");
    }
    EXPECT_EQ(ended.load(), 5);
    EXPECT_EQ(runOnce(5).runs, std::vector<int>(5, 1));
}

// A child process has none of its parent's kept threads: its runs start
// threads of their own instead of waiting for those.
TEST(KeptThreads, AForkedChildRunsOnThreadsOfItsOwn) {
    EXPECT_EQ(runOnce(4).runs, std::vector<int>(4, 1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);  // a child left waiting ends here
        std::atomic<int> ran{0};
        platform::KeptThreads::run(4, [&](int) { ++ran; });
        _exit(ran.load() == 4 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace kept_threads_test_file
