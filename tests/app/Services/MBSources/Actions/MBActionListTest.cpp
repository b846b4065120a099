/*
 * Checks that recorded calls run in order once they are applied, and that error text goes to a
 * host or else to the system log. A call passes through stages: it is recorded in the waiting
 * list, committed by syncOnThread, then taken over and run by syncOnMainThread and
 * applyOnMainThread. The error delegate and the log are shared by the whole process, so the last
 * test clears the log first and takes its delegate out again.
 */
#include "app/Services/MBSources/Actions/MBActionList.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "platform/SystemLog/SystemLog.h"

namespace {

TEST(MBActionList, ListsKeepRecordedOrderAcrossCommits) {
    MBActionLists lists;
    std::vector<int> ran;
    lists.waitingForSync().record([&] { ran.push_back(1); });
    lists.syncOnThread();
    lists.waitingForSync().record([&] { ran.push_back(2); });
    lists.syncOnThread();
    lists.waitingForSync().record([&] { ran.push_back(3); });  // after the last commit
    lists.syncOnMainThread();
    lists.applyOnMainThread();
    // Call 3 was recorded after the second commit, so it stays in the waiting list, while 1 and 2
    // come from two commits and run in one apply.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    lists.syncOnThread();
    lists.syncOnMainThread();
    lists.applyOnMainThread();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MBActionList, CallForAGoneTargetDoesNothing) {
    MBActionList list;
    int calls = 0;
    auto target = std::make_shared<int>(7);
    list.recordFor(target, [&](int& value) { calls += value; });
    // The test gives up its reference before the list runs; had the call still run, calls would be
    // 7.
    target.reset();
    list.runAndRemove();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list.count(), 0u);
}

TEST(MBActionList, RecordingFromManyThreadsLosesNothingAndKeepsEachThreadsOrder) {
    MBActionLists lists;
    constexpr int kThreads = 4, kCalls = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // No lock guards seen, because the recorded calls run in the apply below, after
                // the threads are joined.
                lists.waitingForSync().record([&seen, t, i] { seen[size_t(t)].push_back(i); });
                if (i % 50 == 0) lists.syncOnThread();
            }
        });
    for (auto& thread : threads) thread.join();
    // A thread's own last commit is at i = 450, so its later calls may still be waiting here.
    lists.syncOnThread();
    lists.syncOnMainThread();
    lists.applyOnMainThread();
    for (const auto& calls : seen) {
        ASSERT_EQ(calls.size(), size_t(kCalls));
        for (int i = 0; i < kCalls; ++i) EXPECT_EQ(calls[size_t(i)], i);
    }
}

struct Host : MBErrorCallback {
    std::vector<std::string> texts;
    bool answers = true;
    bool answersErrorCallback() const override { return answers; }
    void MBerrorCallback(const std::string& text) override { texts.push_back(text); }
};

TEST(MBErrorChannel, GoesToTheHostElseTheSystemLog) {
    platform::SystemLog::clearForTesting();
    Host host;
    MBErrorChannel::setErrorCallbackDelegate(&host);
    MBErrorChannel::errorMessage("first");
    host.answers = false;
    MBErrorChannel::errorMessage("second");
    // The channel was given a plain pointer to a local, so it is unset before host goes out of
    // scope.
    MBErrorChannel::setErrorCallbackDelegate(nullptr);
    MBErrorChannel::errorMessage("third");
    EXPECT_EQ(host.texts, (std::vector<std::string>{"first"}));
    EXPECT_EQ(platform::SystemLog::recentLines(), (std::vector<std::string>{"second", "third"}));
}

}  // namespace
