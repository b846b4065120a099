/*
 * Checks which observers a post reaches, what removal does in the middle of a delivery, and that
 * posts may come from several threads at once. Each test has its own center, and its observers
 * write into locals of the test.
 */
#include "platform/NotificationCenter/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>


TEST(NotificationCenter, DeliversByNameAndObject) {
    platform::NotificationCenter center;
    int poster = 0, other = 0;
    std::vector<std::string> seen;
    center.addObserver(&seen, "Changed", &poster, [&](const platform::Notification& n) { seen.push_back("object " + n.name); });
    center.addObserver(&seen, "Changed", nullptr, [&](const platform::Notification& n) { seen.push_back("any " + n.name); });
    center.addObserver(&seen, "", nullptr, [&](const platform::Notification& n) { seen.push_back("all " + n.name); });
    // An empty name matches every name and a null object every poster, so the three posts reach 3,
    // 2 and 1 observers, in the order of registration: six entries in all.
    center.post("Changed", &poster, std::string("info"));
    center.post("Changed", &other);
    center.post("Other", &poster);
    EXPECT_EQ(seen, (std::vector<std::string>{"object Changed", "any Changed", "all Changed", "any Changed",
                                              "all Changed", "all Other"}));
    EXPECT_EQ(center.removeObserver(&seen), 3u);
    center.post("Changed", &poster);
    EXPECT_EQ(seen.size(), 6u);
}

TEST(NotificationCenter, AnObserverRemovedDuringADeliveryIsNotCalledAfterwards) {
    platform::NotificationCenter center;
    int calls = 0;
    platform::NotificationCenter::Token second = 0;
    // The token is captured by reference because the second observer does not exist yet; it is
    // read only when the post runs.
    center.addObserver(nullptr, "N", nullptr, [&](const platform::Notification&) { center.removeObserver(second); });
    second = center.addObserver(nullptr, "N", nullptr, [&](const platform::Notification&) { ++calls; });
    center.post("N", nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center.observerCount(), 1u);
    EXPECT_FALSE(center.removeObserver(second));
}

TEST(NotificationCenter, PostsFromSeveralThreads) {
    platform::NotificationCenter center;
    std::atomic<int> calls{0};
    // The cast needs the exact type that was posted, an int; 4 threads of 250 posts make 1000
    // calls.
    center.addObserver(nullptr, "N", nullptr, [&](const platform::Notification& n) {
        if (std::any_cast<int>(n.userInfo) == 7) ++calls;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) center.post("N", nullptr, 7);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(calls.load(), 1000);
}
