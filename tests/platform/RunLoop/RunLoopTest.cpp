#include "platform/RunLoop/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(RunLoop, PostedCallsRunInOrderOnlyWhenDrained) {
    platform::RunLoop loop;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) loop.perform([&, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(loop.drain(), 5u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST(RunLoop, CallsPostedWhileDrainingRunInTheSameDrain) {
    platform::RunLoop loop;
    std::string trace;
    loop.perform([&] {
        trace += "a";
        loop.perform([&] { trace += "c"; });
    });
    loop.perform([&] { trace += "b"; });
    loop.drain();
    EXPECT_EQ(trace, "abc");
}

TEST(RunLoop, DeferredCallsAreOrderedAndCancellable) {
    platform::RunLoop loop;
    std::string trace;
    int target = 0;
    loop.performAfterDelay([&] { trace += "2"; }, 20ms);
    loop.performAfterDelay([&] { trace += "1"; }, 0ms);
    loop.performAfterDelay([&] { trace += "1b"; }, 0ms);
    auto dropped = loop.performAfterDelay([&] { trace += "x"; }, 5ms);
    loop.performAfterDelay([&] { trace += "t"; }, 5ms, &target);
    loop.performAfterDelay([&] { trace += "t"; }, 6ms, &target);
    EXPECT_TRUE(loop.cancel(dropped));
    EXPECT_FALSE(loop.cancel(dropped));
    EXPECT_EQ(loop.cancelPrevious(&target), 2u);
    loop.drain();  // only what is due now
    EXPECT_EQ(trace, "11b");
    loop.drain(2s);  // waits for the later call
    EXPECT_EQ(trace, "11b2");
}

TEST(RunLoop, OneShotAndRepeatingTimers) {
    platform::RunLoop loop;
    int oneShot = 0, repeating = 0;
    loop.scheduleTimer(1ms, [&] { ++oneShot; });
    auto tick = loop.scheduleTimer(1ms, [&] { ++repeating; }, true);
    loop.drain(60ms);
    EXPECT_EQ(oneShot, 1);
    EXPECT_GE(repeating, 2);
    EXPECT_TRUE(loop.cancel(tick));
    int before = repeating;
    loop.drain(20ms);
    EXPECT_EQ(repeating, before);
}

TEST(RunLoop, PerformAndWaitFromOtherThreads) {
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.drain();
    // On the main thread it runs at once.
    bool ranInline = false;
    EXPECT_TRUE(loop.performAndWait([&] { ranInline = true; }));
    EXPECT_TRUE(ranInline);

    std::atomic<int> sum{0};
    std::vector<std::thread> workers;
    for (int i = 1; i <= 4; ++i)
        workers.emplace_back([&, i] { EXPECT_TRUE(loop.performAndWait([&, i] { sum += i; })); });
    // Drive the loop until every worker got its answer.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (sum.load() < 10 && std::chrono::steady_clock::now() < deadline) loop.runOnce(10ms);
    for (auto& w : workers) w.join();
    EXPECT_EQ(sum.load(), 10);
}

TEST(RunLoop, RunStopsWhenAskedAndAFailingCallDoesNotStopTheLoop) {
    platform::RunLoop loop;
    int after = 0;
    std::thread driver([&] { loop.run(); });
    loop.perform([] { throw std::runtime_error("bad call"); });
    loop.perform([&] { ++after; });
    loop.perform([&] { loop.stop(); });
    driver.join();
    EXPECT_EQ(after, 1);
}

TEST(RunLoop, DroppedLoopReleasesWaiters) {
    auto loop = std::make_unique<platform::RunLoop>();
    std::atomic<bool> answered{false}, result{true};
    std::thread waiter([&] {
        result = loop->performAndWait([] {});
        answered = true;
    });
    while (loop->pendingCount() == 0) std::this_thread::sleep_for(1ms);
    loop.reset();
    waiter.join();
    EXPECT_TRUE(answered.load());
    EXPECT_FALSE(result.load());
}
