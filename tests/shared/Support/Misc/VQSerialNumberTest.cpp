/*
 * Checks that a counter hands out 1, 2, 3 and so on without repeats, both as an object and as the
 * counter shared by the process.
 */
#include "shared/Support/Misc/VQSerialNumber.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

TEST(VQSerialNumber, OneSequenceFromOne) {
    VQSerialNumber counter;
    EXPECT_EQ(counter.uniqueInteger(), 1);
    EXPECT_EQ(counter.uniqueNumber(), 2);
    EXPECT_EQ(counter.uniqueInteger(), 3);
}

TEST(VQSerialNumber, SharedCounterRestartsOnConfigure) {
    // The shared counter outlives a single test, so it is restarted before its first number is
    // checked.
    VQSerialNumber::configure();
    EXPECT_EQ(VQSerialNumber::createNew(), 1);
    EXPECT_EQ(VQSerialNumber::createNew(), 2);
    VQSerialNumber::configure();
    EXPECT_EQ(VQSerialNumber::createNew(), 1);
}

TEST(VQSerialNumber, NoNumberIsHandedOutTwiceAcrossThreads) {
    VQSerialNumber counter;
    std::vector<std::vector<std::int64_t>> got(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 1000; ++k) got[t].push_back(counter.uniqueInteger());
        });
    for (auto& th : threads) th.join();
    std::set<std::int64_t> all;
    for (const auto& g : got) all.insert(g.begin(), g.end());
    // 8000 distinct numbers from 1 to 8000 leave no gap. Each thread fills its own vector, so only
    // the counter is contended.
    EXPECT_EQ(all.size(), 8000u);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 8000);
}
