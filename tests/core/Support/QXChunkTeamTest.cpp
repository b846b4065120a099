#include "core/Support/QXChunkTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

// Many runs in a row, as an iterative computation makes them: a member that
// wakes late for one run must neither miss a later one nor take a block of
// a run that has ended.
TEST(QXChunkTeam, EveryBlockOfEveryRunOnce) {
    for (int members : {1, 2, 4}) {
        QXChunkTeam team(members);
        EXPECT_GE(team.members(), 1);
        EXPECT_LE(team.members(), members);
        for (int run = 0; run < 300; ++run) {
            const int64_t blocks = (run * 7) % 23;  // 0 to 22, short runs and empty ones among them
            std::vector<std::atomic<int>> seen(static_cast<size_t>(blocks));
            team.run(blocks, [&](int64_t b) { ++seen[static_cast<size_t>(b)]; });
            for (int64_t b = 0; b < blocks; ++b)
                ASSERT_EQ(seen[static_cast<size_t>(b)], 1) << members << " members, run " << run << ", block " << b;
        }
    }
}

TEST(QXChunkTeam, RowsAreCutIntoBlocksFromTheFirstRow) {
    struct Case {
        int64_t begin, end, rows;
        std::vector<std::pair<int64_t, int64_t>> expected;  // by block
    };
    const Case cases[] = {
        {0, 10, 4, {{0, 4}, {4, 8}, {8, 10}}},
        {3, 11, 4, {{3, 7}, {7, 11}}},
        {5, 6, 100, {{5, 6}}},
        {7, 7, 4, {}},
        {9, 2, 4, {}},
    };
    QXChunkTeam team(3);
    for (const Case& c : cases) {
        std::mutex lock;
        std::vector<std::pair<int64_t, int64_t>> got(c.expected.size(), {-1, -1});
        team.runRows(c.begin, c.end, c.rows, [&](int64_t from, int64_t to, int64_t block) {
            std::lock_guard<std::mutex> guard(lock);
            ASSERT_LT(block, static_cast<int64_t>(got.size()));
            got[static_cast<size_t>(block)] = {from, to};
        });
        EXPECT_EQ(got, c.expected) << c.begin << " " << c.end << " " << c.rows;
    }
}

TEST(QXChunkTeam, MembersWorkAtOnce) {
    QXChunkTeam team(2);
    ASSERT_EQ(team.members(), 2);
    // Whoever takes block 0 waits until block 1 has started, which only
    // another member can do.
    std::atomic<bool> secondStarted{false}, waitedInVain{false};
    std::mutex lock;
    std::set<std::thread::id> threads;
    team.run(2, [&](int64_t b) {
        {
            std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        if (b == 1) {
            secondStarted = true;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!secondStarted && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        waitedInVain = !secondStarted;
    });
    EXPECT_FALSE(waitedInVain);
    EXPECT_EQ(threads.size(), 2u);
}

TEST(QXChunkTeam, AnErrorIsPassedOnAfterTheBlocksTakenAndTheTeamGoesOn) {
    QXChunkTeam team(3);
    std::atomic<int> ended{0};
    EXPECT_THROW(team.run(6,
                          [&](int64_t b) {
                              if (b == 0) throw std::runtime_error("block 0");
                              std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              ++ended;
                          }),
                 std::runtime_error);
    const int afterError = ended.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ended.load(), afterError);  // nothing of that run is still going on
    EXPECT_LE(afterError, 5);

    std::atomic<int> done{0};
    team.run(10, [&](int64_t) { ++done; });
    EXPECT_EQ(done, 10);
}
