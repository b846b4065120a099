#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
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
    int met = 0;             // parts that saw every part start before they went on
    std::set<std::thread::id> threads;
};

using Runner = void (*)(int, const std::function<void(int)>&);

// Waits (a while at most) until `parts` parts have entered.
void meet(const std::atomic<int>& entered, int parts) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (entered.load() < parts && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// Each part waits (a while at most) for every part to start: they all meet
// only where as many threads take them at once, so no thread runs two.
PartsRun runOnce(int parts, Runner runner = platform::KeptThreads::run) {
    PartsRun r;
    r.runs.assign(size_t(parts), 0);
    std::mutex mutex;
    std::atomic<int> entered{0};
    const std::thread::id caller = std::this_thread::get_id();
    runner(parts, [&](int part) {
        ++entered;
        meet(entered, parts);
        const std::lock_guard<std::mutex> lock(mutex);
        ++r.runs[size_t(part)];
        if (entered.load() >= parts) ++r.met;
        if (std::this_thread::get_id() == caller) ++r.onCaller;
        else if (partsRunHere == 0) ++r.fresh;
        ++partsRunHere;
        r.threads.insert(std::this_thread::get_id());
    });
    return r;
}

// Each part runs once a run, all at once, the calling thread taking one
// (it is on a processor already, where a kept thread must be woken), and
// after the first runs the kept threads find what they set up before.
TEST(KeptThreads, EveryPartRunsOnceOnTheCallerAndThreadsKeptFromRunToRun) {
    const int parts = 6;
    const PartsRun first = runOnce(parts);
    EXPECT_EQ(first.runs, std::vector<int>(parts, 1));
    EXPECT_EQ(first.met, parts);
    int fresh = 0, onCaller = 0;
    for (int round = 2; round <= 20; ++round) {
        const PartsRun again = runOnce(parts);
        ASSERT_EQ(again.runs, std::vector<int>(parts, 1)) << round;
        EXPECT_EQ(again.met, parts) << round;
        EXPECT_LE(again.onCaller, 1) << round;
        fresh += again.fresh;
        onCaller += again.onCaller;
    }
    // A kept thread still leaving one run may take a part of the next before
    // the caller does; that it never takes one is the fault.
    EXPECT_GT(onCaller, 0);
    // Only kept threads that had taken no part yet find nothing: there are
    // no more of them than one run's parts.
    EXPECT_LE(fresh, parts);
    platform::KeptThreads::run(0, [](int) { FAIL(); });
}

// A thread that only waits for the work leaves every part, a single one
// too, to the kept threads.
TEST(KeptThreads, RunAwayLeavesEveryPartToTheKeptThreads) {
    for (const int parts : {1, 3, 6}) {
        const PartsRun r = runOnce(parts, platform::KeptThreads::runAway);
        EXPECT_EQ(r.runs, std::vector<int>(size_t(parts), 1)) << parts;
        EXPECT_EQ(r.met, parts) << parts;
        EXPECT_EQ(r.onCaller, 0) << parts;
    }
}

// The threads that served a run serve the next one of as many parts, so
// that what they set up is there again, where waking the waiting threads
// in turn would have each of them set up its own.
TEST(KeptThreads, TheThreadsThatServedLastServeTheNextRun) {
    runOnce(6);  // more kept threads than the runs below ask for
    const std::thread::id caller = std::this_thread::get_id();
    std::set<std::thread::id> first;
    for (int round = 0; round < 10; ++round) {
        std::set<std::thread::id> helpers;
        std::mutex mutex;
        std::atomic<int> entered{0};
        platform::KeptThreads::run(3, [&](int) {
            ++entered;
            meet(entered, 3);
            // The helpers wait again before the next run begins.
            if (std::this_thread::get_id() == caller) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            else {
                const std::lock_guard<std::mutex> lock(mutex);
                helpers.insert(std::this_thread::get_id());
            }
        });
        ASSERT_EQ(entered.load(), 3);
        EXPECT_EQ(helpers.size(), 2u) << round;
        if (round == 0) first = helpers;
        else EXPECT_EQ(helpers, first) << round;
    }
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
