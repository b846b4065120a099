/*
 * Checks how the guard admits computations: run and tryRun give the callable's result, or an empty
 * optional when they refuse it. A request from inside a running computation is refused by both;
 * from another thread run waits while tryRun is refused at once. In the threaded cases a promise
 * tells that the first computation has begun and an atomic flag lets it end.
 */
#include "app/Model/CommandBase/KRDerivedDataGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

TEST(KRDerivedDataGuard, ARequestFromInsideIsCircularOneFromAnotherThreadWaits) {
    KRDerivedDataGuard guard;
    std::optional<int> inner;
    const auto outer = guard.run([&] {
        // The refused inner call yields no value, so -1 is stored; waiting here would never end,
        // as the outer call cannot finish before it.
        inner = guard.run([] { return 1; }).value_or(-1);
        return 2;
    });
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, -1);
    EXPECT_FALSE(guard.heldByThisThread());

    // Another thread asking while a computation runs is not circular: it gets its answer after it.
    std::promise<void> started;
    std::atomic<bool> release{false};
    auto first = std::async(std::launch::async, [&] {
        return guard.run([&] {
            started.set_value();
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 3;
        });
    });
    // Without this wait the second request could get in first and return 4 at once.
    started.get_future().wait();
    auto second = std::async(std::launch::async, [&] { return guard.run([] { return 4; }); });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release = true;
    EXPECT_EQ(first.get(), 3);
    EXPECT_EQ(second.get(), 4);
}

TEST(KRDerivedDataGuard, ARequestThatMustNotWaitIsRefusedWhileAnyComputationRuns) {
    KRDerivedDataGuard guard;
    EXPECT_EQ(guard.tryRun([] { return 1; }), 1);
    EXPECT_EQ(guard.run([&] { return guard.tryRun([] { return 1; }).value_or(-1); }), -1) << "circular";

    std::promise<void> started;
    std::atomic<bool> release{false};
    auto running = std::async(std::launch::async, [&] {
        return guard.run([&] {
            started.set_value();
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 3;
        });
    });
    started.get_future().wait();
    auto refused = std::async(std::launch::async, [&] { return guard.tryRun([] { return 4; }); });
    // Checked before release is set, so a tryRun that waited would run into the five seconds.
    ASSERT_EQ(refused.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "it does not wait";
    EXPECT_FALSE(refused.get());
    release = true;
    EXPECT_EQ(running.get(), 3);
    EXPECT_EQ(guard.tryRun([] { return 5; }), 5);
}
