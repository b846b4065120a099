/*
 * Checks how a run of items is split into chunks, on which threads those chunks run, and how their
 * results and errors come back to the caller. Chunk counts follow from the run's length, the
 * processors available and any share set for the calling thread; chunk 0 runs on the caller and
 * others on threads that are kept for later runs. Tests of those threads depend on process-wide
 * state left by earlier runs, so they measure it first and compare against that. Switches for
 * failing starts and for the thread limit are set back before such a test ends.
 */
#include "core/Support/QXParallelChunks.h"
#include "core/Support/QXChunkTeam.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <stdexcept>
#include <thread>
#include <mutex>
#include <vector>

TEST(QXParallelChunks, ChunksCoverEveryItemOnceInOrder) {
    struct Case {
        int64_t count;
        int chunks;
    };
    // Seven items in three chunks make sizes 3, 2 and 2 in some order. The last two unusual cases
    // ask for more chunks than items and for no chunk at all; the items must still be covered
    // once.
    for (const Case c : {Case{1, 1}, Case{7, 3}, Case{10, 10}, Case{5, 8}, Case{1000, 7}, Case{3, 0}}) {
        std::vector<std::atomic<int>> seen(static_cast<size_t>(c.count));
        // Chunks run at the same time, so the shared list of ranges needs a lock, while the
        // counters are atomic.
        std::mutex lock;
        std::vector<std::pair<int, std::pair<int64_t, int64_t>>> ranges;
        QXRunChunks(c.count, c.chunks, [&](int64_t begin, int64_t end, int chunk) {
            for (int64_t i = begin; i < end; ++i) ++seen[static_cast<size_t>(i)];
            std::lock_guard<std::mutex> g(lock);
            ranges.push_back({chunk, {begin, end}});
        });
        for (int64_t i = 0; i < c.count; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], 1) << c.count << " " << i;
        // Chunks are recorded in whatever order they finish; sorting by chunk number makes the
        // walk below possible.
        std::sort(ranges.begin(), ranges.end());
        // Chunk k starts where chunk k−1 ended, none is empty, sizes differ by at most one.
        int64_t at = 0, smallest = c.count, largest = 0;
        for (size_t k = 0; k < ranges.size(); ++k) {
            EXPECT_EQ(ranges[k].first, static_cast<int>(k));
            EXPECT_EQ(ranges[k].second.first, at);
            const int64_t size = ranges[k].second.second - ranges[k].second.first;
            EXPECT_GT(size, 0);
            smallest = std::min(smallest, size);
            largest = std::max(largest, size);
            at = ranges[k].second.second;
        }
        EXPECT_EQ(at, c.count);
        EXPECT_LE(largest - smallest, 1);
    }
}

TEST(QXParallelChunks, ShortRunsStayInOneChunkAndLongOnesUseTheProcessors) {
    EXPECT_GE(QXProcessorsAvailable(), 1);
    EXPECT_EQ(QXChunkCountFor(0, 100), 1);
    // A second chunk is made only when both can have the minimum of 100 items, so 199 stay
    // together and 200 may be split.
    EXPECT_EQ(QXChunkCountFor(199, 100), 1);
    EXPECT_EQ(QXChunkCountFor(200, 100), std::min(2, QXProcessorsAvailable()));
    EXPECT_EQ(QXChunkCountFor(int64_t(1) << 40, 100), QXProcessorsAvailable());
    // A minimum of 0 does not lead to a division by it: the run stays in one chunk.
    EXPECT_EQ(QXChunkCountFor(500, 0), 1);
    QXRunChunks(0, 4, [](int64_t, int64_t, int) { FAIL() << "no work for an empty run"; });
}

// A share holds from its construction to the end of its scope. Shares nest, and the end of an
// inner one brings back the one around it.
TEST(QXParallelChunks, AShareOfTheProcessorsLimitsTheChunksOfItsThreadOnly) {
    const int all = QXProcessorsAvailable();
    const int64_t many = int64_t(1) << 40;
    EXPECT_EQ(QXChunkCountFor(many, 1), all);
    {
        const QXProcessorShare share(1);
        EXPECT_EQ(QXChunkCountFor(many, 1), 1);
        {
            const QXProcessorShare inner(3);
            EXPECT_EQ(QXChunkCountFor(many, 1), std::min(3, all));
        }
        EXPECT_EQ(QXChunkCountFor(many, 1), 1);
        int other = 0;
        // Joining before the read makes the write to other visible here and ends the thread while
        // the outer share is still in force.
        std::thread([&] { other = QXChunkCountFor(many, 1); }).join();
        EXPECT_EQ(other, all) << "another thread counts on every processor";
    }
    {
        // The share declared last is in force, and a share of 0 counts as one processor.
        const QXProcessorShare more(all + 5), none(0);
        EXPECT_EQ(QXChunkCountFor(many, 1), 1);
    }
    {
        // A share larger than the machine is cut to the processors there are.
        const QXProcessorShare more(all + 5);
        EXPECT_EQ(QXChunkCountFor(many, 1), all);
    }
    EXPECT_EQ(QXChunkCountFor(many, 1), all);
}

// A share built from an atomic reads its value anew whenever a chunk count is asked for, so
// another thread can widen or narrow it while it is in force. The atomic must outlive the share
// that follows it.
TEST(QXParallelChunks, AFollowedShareIsReadAgainAtEachSplit) {
    const int all = QXProcessorsAvailable();
    const int64_t many = int64_t(1) << 40;
    std::atomic<int> share{1};
    {
        const QXProcessorShare followed(share);
        EXPECT_EQ(QXChunkCountFor(many, 1), 1);
        // Widened by another thread, as the side made beside this one ends.
        std::thread([&] { share = 3; }).join();
        EXPECT_EQ(QXChunkCountFor(many, 1), std::min(3, all));
        share = 0;
        EXPECT_EQ(QXChunkCountFor(many, 1), 1) << "never fewer than one processor";
        share = all + 5;
        EXPECT_EQ(QXChunkCountFor(many, 1), all);
        {
            const QXProcessorShare fixed(2);
            EXPECT_EQ(QXChunkCountFor(many, 1), std::min(2, all)) << "a share set inside holds there";
        }
        share = 1;
        EXPECT_EQ(QXChunkCountFor(many, 1), 1) << "followed again once the inner share ends";
        int other = 0;
        std::thread([&] { other = QXChunkCountFor(many, 1); }).join();
        EXPECT_EQ(other, all) << "another thread does not follow it";
    }
    EXPECT_EQ(QXChunkCountFor(many, 1), all) << "not followed past its scope";
    {
        // A fixed share outside and a followed one inside: the end of the inner one must restore
        // the fixed 1, not the atomic's 2.
        const QXProcessorShare outer(1);
        share = 2;
        {
            const QXProcessorShare followed(share);
            EXPECT_EQ(QXChunkCountFor(many, 1), std::min(2, all));
        }
        EXPECT_EQ(QXChunkCountFor(many, 1), 1) << "the share before it, again";
    }
}

TEST(QXParallelChunks, KeptItemsEndUpTogetherInOrder) {
    // Every third item dropped, and a run where nothing is dropped.
    for (const int64_t every : {int64_t(3), int64_t(0)}) {
        // Of 1001 items, 334 are multiples of three (0 to 999), so 667 are kept in the first
        // round.
        const int64_t n = 1001;
        std::vector<int64_t> out(static_cast<size_t>(n), -1);
        // The callback is given the item and the slot it may fill, and its answer says whether the
        // slot was used. A dropped item must leave the slot untouched, as the next kept item needs
        // it.
        auto keep = [&](int64_t i, int64_t slot) {
            if (every && i % every == 0) return false;
            out[static_cast<size_t>(slot)] = i;
            return true;
        };
        const QXKeptRuns runs = QXKeepInChunks(n, 4, keep);
        // Each chunk packs its kept items within its own stretch, which leaves gaps between the
        // stretches. The moves here close them. Copying front to back is right for overlapping
        // ranges because items move toward the front.
        QXCloseGaps(runs, [&](int64_t from, int64_t to, int64_t count) {
            std::copy(out.begin() + from, out.begin() + from + count, out.begin() + to);
        });
        std::vector<int64_t> expected;
        for (int64_t i = 0; i < n; ++i)
            if (!every || i % every != 0) expected.push_back(i);
        EXPECT_EQ(runs.total, static_cast<int64_t>(expected.size()));
        EXPECT_EQ(runs.dropped(n), every != 0);
        // What lies past the total is left over from before the move and does not belong to the
        // result.
        out.resize(static_cast<size_t>(runs.total));
        EXPECT_EQ(out, expected);
    }
    EXPECT_EQ(QXKeepInChunks(0, 4, [](int64_t, int64_t) { return true; }).total, 0);
}

TEST(QXParallelChunks, AnErrorOfAnyChunkWaitsForTheOthersAndReachesTheCaller) {
    // The chunk that throws: the calling thread's, or one of another thread
    // (where an escaping exception would end the process).
    for (int failing : {0, 2, 3}) {
        std::atomic<int> finished{0};
        EXPECT_THROW(QXRunChunks(4, 4,
                                 [&](int64_t, int64_t, int chunk) {
                                     // This chunk fails at once while the others still sleep, so a
                                     // run that returned early would be seen with fewer than three
                                     // finished.
                                     if (chunk == failing) throw std::bad_alloc();
                                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                     ++finished;
                                 }),
                     std::bad_alloc)
            << failing;
        // Every other chunk ran to its end before the error came back.
        EXPECT_EQ(finished, 3) << failing;
    }
    // Of several errors, the first chunk's.
    try {
        // Chunks 1 to 3 all throw, in an order that varies from run to run. The error passed on is
        // chosen by chunk number and not by time.
        QXRunChunks(4, 4, [](int64_t, int64_t, int chunk) {
            if (chunk >= 1) throw std::runtime_error("chunk " + std::to_string(chunk));
        });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "chunk 1");
    }
}

// The block sums are formed in fixed blocks and added in block order: one
// processor and all of them give the same bits.
TEST(QXParallelChunks, BlockSumsDoNotDependOnTheProcessors) {
    const int64_t n = 3'000'017;
    std::vector<double> v(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = std::sin(0.37 * static_cast<double>(i)) * 1e6 + 1e-3 * i;
    const auto sums = [&] {
        // Two sums are formed per block: s[0] adds the values and s[1] counts the items, which
        // shows that none was missed or taken twice.
        return QXBlockSums(n, 2, [&](int64_t b, int64_t e, double* s) {
            for (int64_t i = b; i < e; ++i) s[0] += v[static_cast<size_t>(i)], s[1] += 1;
        });
    };
    const std::vector<double> all = sums();
    cpu_set_t saved, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    CPU_ZERO(&one);
    // Takes the first processor this thread is allowed to use, since processor 0 may not be among
    // them.
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // A check that does not leave the test on failure, so the saved processors are restored below
    // in either case.
    EXPECT_EQ(QXProcessorsAvailable(), 1);
    const std::vector<double> single = sums();
    sched_setaffinity(0, sizeof saved, &saved);
    // Compared without a tolerance: a different order of additions would change the last digits.
    EXPECT_EQ(all, single);
    EXPECT_EQ(all[1], static_cast<double>(n));
    double plain = 0;
    for (double x : v) plain += x;
    // The plain loop adds in another order, so here a tolerance is needed.
    EXPECT_NEAR(all[0], plain, 1e-6 * std::fabs(plain) + 1e-3);
    EXPECT_EQ(QXBlockSums(0, 2, [](int64_t, int64_t, double*) {}), (std::vector<double>{0, 0}));
}

namespace {
// The threads that ran each chunk of a run.
std::vector<std::thread::id> chunkThreads(int64_t count, int chunks) {
    // One entry for each chunk that will really run: 5 items in 8 chunks give 5 entries, and no
    // items or no chunks still give one.
    std::vector<std::thread::id> ids(static_cast<size_t>(std::clamp<int64_t>(chunks, 1, std::max<int64_t>(count, 1))));
    // Each chunk holds its thread until every chunk has begun (or a second
    // has passed), so that on a loaded machine a worker that finished early
    // is not handed a second chunk of the same run.
    std::atomic<size_t> begun{0};
    QXRunChunks(count, chunks, [&](int64_t, int64_t, int chunk) {
        // Each chunk writes only its own entry, so no lock is needed.
        ids[static_cast<size_t>(chunk)] = std::this_thread::get_id();
        ++begun;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // The time limit matters when several chunks fall to the caller: the first would otherwise
        // wait forever for one that can begin only after it.
        while (begun.load() < ids.size() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    return ids;
}
}  // namespace

TEST(QXParallelChunks, LaterRunsReuseTheThreadsOfEarlierOnes) {
    struct Case {
        int64_t count;
        int chunks;
    };
    const Case cases[] = {{2, 2}, {100, 4}, {1000, 7}, {5, 8}, {1 << 16, 3}};
    // A first pass over the cases starts as many threads as the largest of them needs; after it
    // the count must stand still.
    for (const Case c : cases) chunkThreads(c.count, c.chunks);
    const int64_t started = QXChunkThreadsStarted();
    for (int round = 0; round < 20; ++round)
        for (const Case c : cases) {
            const std::vector<std::thread::id> ids = chunkThreads(c.count, c.chunks);
            EXPECT_EQ(ids[0], std::this_thread::get_id()) << c.count << " " << c.chunks;
            std::vector<std::thread::id> distinct = ids;
            // Equal ids must be neighbours for the search for duplicates to find them.
            std::sort(distinct.begin(), distinct.end());
            EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end())
                << "every chunk on a thread of its own: " << c.count << " " << c.chunks;
        }
    EXPECT_EQ(QXChunkThreadsStarted(), started) << "no thread started once enough were kept";
}

TEST(QXParallelChunks, ARunInsideAChunkGetsThreadsOfItsOwn) {
    // Each chunk waits for the inner run's chunks, which must not wait for
    // a thread its own run holds.
    std::atomic<int64_t> items{0};
    // Four chunks each start an inner run of 300 items in three chunks, so 1,200 items are counted
    // in all.
    QXRunChunks(4, 4, [&](int64_t, int64_t, int) {
        QXRunChunks(300, 3, [&](int64_t b, int64_t e, int) { items += e - b; });
    });
    EXPECT_EQ(items, 4 * 300);
}

TEST(QXParallelChunks, WhenNoThreadStartsTheChunksLeftRunOnTheCaller) {
    chunkThreads(4, 4);  // some threads kept: these still take chunks
    QXChunkThreadStartsFailForTesting(true);
    // More chunks than threads kept: at least three find none.
    const int chunks = static_cast<int>(std::min<int64_t>(QXChunkThreadsStarted(), 64)) + 4;
    const std::vector<std::thread::id> ids = chunkThreads(10 * chunks, chunks);
    const auto onCaller = std::count(ids.begin(), ids.end(), std::this_thread::get_id());
    EXPECT_GE(onCaller, 4) << "chunk 0 and the ones no thread took";
    EXPECT_LE(onCaller, chunks - 3) << "the three threads kept from the run before took theirs";
    // Plain integers are enough, as each item belongs to one chunk and is read only after the run.
    std::vector<int> seen(static_cast<size_t>(10 * chunks), 0);
    EXPECT_THROW(QXRunChunks(static_cast<int64_t>(seen.size()), chunks,
                             [&](int64_t b, int64_t e, int chunk) {
                                 for (int64_t i = b; i < e; ++i) ++seen[static_cast<size_t>(i)];
                                 // Thrown after the chunk's items are counted, so the final check
                                 // can still ask for every item once.
                                 if (chunk == chunks - 1) throw std::runtime_error("last");
                             }),
                 std::runtime_error);
    QXChunkThreadStartsFailForTesting(false);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()));
}

// Under a cap the runs and the teams together keep at most that many
// threads alive (the kept ones among them); the chunks past it run on the
// caller, every one once.
TEST(QXParallelChunks, CappedChunkThreadsAreNeverPassedByRunsOrTeams) {
    // Sets the limit back to -1 on every way out of the test, so later tests are not held to this
    // one's cap.
    struct Lift {
        ~Lift() { QXLimitChunkThreads(-1); }
    } lift;
    const int before = QXChunkThreadsAlive();  // threads kept from other tests
    QXLimitChunkThreads(before + 2);
    std::atomic<int> most{0};
    std::vector<int> seen(64 * 100, 0);
    QXRunChunks(static_cast<int64_t>(seen.size()), 64, [&](int64_t b, int64_t e, int) {
        for (int64_t i = b; i < e; ++i) ++seen[static_cast<size_t>(i)];
        int now = QXChunkThreadsAlive(), was = most.load();
        // Raises the recorded peak. A failed exchange loads the newer peak into was, and the loop
        // ends once that is at least as high as now.
        while (now > was && !most.compare_exchange_weak(was, now)) {
        }
        // Keeps the thread busy for a moment so that chunks overlap and the peak means something.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()));
    EXPECT_LE(most.load(), before + 2);
    EXPECT_LE(QXChunkThreadsAlive(), before + 2);
    // A team finds the room the runs' kept threads leave.
    QXLimitChunkThreads(QXChunkThreadsAlive() + 1);
    {
        QXChunkTeam team(8);
        // Room for one more thread gives two members, because the caller is one of them.
        EXPECT_EQ(team.members(), 2);
        std::atomic<int64_t> blocks{0};
        team.run(100, [&](int64_t) { ++blocks; });
        EXPECT_EQ(blocks, 100);
    }
    const int afterTeam = QXChunkThreadsAlive();
    // No room is left now, so a team of eight shrinks to the caller alone.
    QXLimitChunkThreads(afterTeam);
    {
        QXChunkTeam alone(8);
        EXPECT_EQ(alone.members(), 1);
    }
}
