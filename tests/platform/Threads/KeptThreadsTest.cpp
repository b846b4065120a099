#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Threads/KeptThreads.h"
#include "platform/Threads/Thread.h"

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

// A watched run as a Runner (its watch does nothing).
void runWatchedQuietly(int parts, const std::function<void(int)>& work) {
    platform::KeptThreads::runWatched(parts, parts, work, std::chrono::milliseconds(1), [] {});
}

// A watched run leaves every part to other threads, on the kept ones and,
// while those are taken, on fresh ones; the calling thread only watches,
// until the last part has ended.
TEST(KeptThreads, AWatchedRunLeavesThePartsToOtherThreadsWhileTheCallerWatches) {
    for (const bool taken : {false, true}) {
        for (const int parts : {1, 3}) {
            const auto once = [&] {
                const std::thread::id caller = std::this_thread::get_id();
                std::atomic<int> running{0}, ended{0}, watchedWhileRunning{0}, watchedElsewhere{0};
                const PartsRun r = runOnce(parts, runWatchedQuietly);
                EXPECT_EQ(r.runs, std::vector<int>(size_t(parts), 1));
                EXPECT_EQ(r.met, parts);
                EXPECT_EQ(r.onCaller, 0);
                platform::KeptThreads::runWatched(
                    parts, parts,
                    [&](int) {
                        ++running;
                        std::this_thread::sleep_for(std::chrono::milliseconds(30));
                        ++ended;
                    },
                    std::chrono::milliseconds(2), [&] {
                        if (std::this_thread::get_id() != caller) ++watchedElsewhere;
                        if (running.load() > 0 && ended.load() < parts) ++watchedWhileRunning;
                    });
                EXPECT_EQ(ended.load(), parts);
                EXPECT_GT(watchedWhileRunning.load(), 0);
                EXPECT_EQ(watchedElsewhere.load(), 0);
            };
            SCOPED_TRACE(std::string(taken ? "kept threads taken, " : "") + std::to_string(parts) + " parts");
            if (taken) platform::KeptThreads::runAway(1, [&](int) { once(); });
            else once();
        }
    }
}

// Many parts on few threads: never more at once than asked for, and the
// watch is called as parts end, not only once an interval has passed.
TEST(KeptThreads, AWatchedRunTakesNoMoreThreadsThanAskedAndWatchesEachEnd) {
    for (const bool taken : {false, true}) {
        const auto once = [&] {
            std::atomic<int> now{0}, most{0}, ended{0};
            int watched = 0;
            platform::KeptThreads::runWatched(
                8, 2,
                [&](int) {
                    const int at = ++now;
                    for (int m = most.load(); at > m && !most.compare_exchange_weak(m, at);) {
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    --now;
                    ++ended;
                },
                std::chrono::seconds(60), [&] { ++watched; });
            EXPECT_EQ(ended.load(), 8);
            EXPECT_LE(most.load(), 2);
            EXPECT_GT(watched, 0);
        };
        SCOPED_TRACE(taken ? "kept threads taken" : "kept threads free");
        if (taken) platform::KeptThreads::runAway(1, [&](int) { once(); });
        else once();
    }
}

// The watch is how the work is stopped: parts that end only when asked
// end once the watch asks; what a part or the watch throws is passed on
// after every part has ended, the watch is not called again after it
// threw, and the kept threads serve the next run.
TEST(KeptThreads, AWatchStopsTheWorkAndErrorsArePassedOnOnceThePartsEnded) {
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};
    int watched = 0;
    platform::KeptThreads::runWatched(
        3, 3,
        [&](int) {
            while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ended;
        },
        std::chrono::milliseconds(2), [&] {
            if (++watched == 5) stop = true;
        });
    EXPECT_EQ(ended.load(), 3);
    EXPECT_GE(watched, 5);

    ended = 0;
    try {
        platform::KeptThreads::runWatched(
            4, 4,
            [&](int part) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ++ended;
                if (part == 1) throw std::runtime_error("one");
            },
            std::chrono::milliseconds(1), [] {});
        FAIL() << "the part's error was not passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "one");
    }
    EXPECT_EQ(ended.load(), 4);

    ended = 0;
    watched = 0;
    try {
        platform::KeptThreads::runWatched(
            2, 2,
            [&](int) {
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                ++ended;
            },
            std::chrono::milliseconds(1), [&] {
                ++watched;
                throw std::runtime_error("watch");
            });
        FAIL() << "the watch's error was not passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "watch");
    }
    EXPECT_EQ(ended.load(), 2);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(runOnce(4, runWatchedQuietly).runs, std::vector<int>(4, 1));
}

// Where not one thread can be had (the kept ones taken, no start allowed),
// the calling thread runs every part itself.
TEST(KeptThreads, AWatchedRunWithoutAnyThreadRunsOnTheCaller) {
    platform::KeptThreads::runAway(1, [](int) {
        platform::Thread::limitStartsForTesting(0);
        std::vector<int> runs(3, 0);
        std::set<std::thread::id> threads;
        platform::KeptThreads::runWatched(
            3, 3,
            [&](int part) {
                ++runs[size_t(part)];
                threads.insert(std::this_thread::get_id());
            },
            std::chrono::milliseconds(1), [] {});
        platform::Thread::limitStartsForTesting(-1);
        EXPECT_EQ(runs, std::vector<int>(3, 1));
        EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    });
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
