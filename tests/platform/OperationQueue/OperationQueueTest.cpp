/*
 * Checks that a queue keeps to its limit of workers, contains exceptions, still finishes its work
 * when threads cannot be started, and drops waiting operations on cancel. The operations report
 * through atomics or separate elements of a vector, and the tests wait for the queue before they
 * read the results. The operations capture locals by reference, so those locals have to outlive
 * the queue's work.
 */
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>


TEST(OperationQueue, NeverFewerThanOneWorkerAndNeverMoreThanTheLimit) {
    for (int64_t asked : {-3, 0, 1, 3}) {
        platform::OperationQueue queue(asked);
        // A limit below one is raised to one: -3 and 0 both give 1, while 3 stays 3.
        EXPECT_EQ(queue.maxConcurrentOperationCount(), std::max<int64_t>(1, asked));
        std::atomic<int> now{0}, most{0}, ran{0};
        for (int i = 0; i < 24; ++i)
            queue.addOperation([&] {
                int n = ++now;
                int seen = most.load();
                // Raises the recorded maximum without a lock. A failed exchange reloads `seen`, so
                // the loop ends as soon as another thread has stored a value at least as large as
                // `n`.
                while (n > seen && !most.compare_exchange_weak(seen, n)) {
                }
                // Keeps the operation running long enough for others to overlap with it; without
                // overlap the maximum would say little about the limit.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --now;
                ++ran;
            });
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(ran.load(), 24);
        EXPECT_LE(most.load(), queue.maxConcurrentOperationCount());
        EXPECT_LE(queue.workerCount(), queue.maxConcurrentOperationCount());
        EXPECT_GE(queue.workerCount(), 1);
        EXPECT_EQ(queue.operationCount(), 0);
    }
    EXPECT_GE(platform::OperationQueue::processorCount(), 1);
}

TEST(OperationQueue, BlocksWrittenInParallelLandWhereTheyBelongAndFailuresAreContained) {
    std::vector<int> out(10007, -1);
    {
        platform::OperationQueue queue(4);
        // Rounded up so that the blocks cover everything: 10007 / 7 + 1 = 1430, and the last block
        // runs from 8580 to 10007, cut from 10010 by the min below. No two blocks share an
        // element, so the writes need no lock.
        const int64_t blocks = 7, size = int64_t(out.size()) / blocks + 1;
        for (int64_t k = 0; k < blocks; ++k)
            queue.addOperation([&, k] {
                for (int64_t i = k * size; i < std::min<int64_t>(int64_t(out.size()), (k + 1) * size); ++i)
                    out[size_t(i)] = int(i);
            });
        queue.addOperation([] { throw std::runtime_error("bad block"); });
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(queue.failedOperationCount(), 1);
    }  // the destructor joins the workers
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], int(i));
}

// When the system gives fewer threads than the queue may use, the workers it
// got do all the work; when it gives none, each operation runs on the thread
// that adds it. Nothing is lost or left waiting, and a thread that can be had
// later is used.
TEST(OperationQueue, ThreadsThatCannotBeStartedLeaveNoWorkUndone) {
    // Lifts the limit on thread starts however the test ends, since it is static and would
    // otherwise carry over into later tests.
    struct Restore {
        ~Restore() { platform::Thread::limitStartsForTesting(-1); }
    } restore;
    for (int allowed : {0, 1, 2}) {
        platform::Thread::limitStartsForTesting(allowed);
        std::atomic<int> ran{0}, onCaller{0};
        const auto caller = std::this_thread::get_id();
        {
            platform::OperationQueue queue(4);
            for (int i = 0; i < 20; ++i)
                queue.addOperation([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    if (std::this_thread::get_id() == caller) ++onCaller;
                    ++ran;
                });
            // With no thread allowed this throws on the calling thread, inside addOperation, and
            // must still be counted rather than reach the test.
            queue.addOperation([] { throw std::runtime_error("bad block"); });
            queue.waitUntilAllOperationsAreFinished();
            EXPECT_EQ(ran.load(), 20) << allowed;
            EXPECT_EQ(queue.failedOperationCount(), 1) << allowed;
            EXPECT_LE(queue.workerCount(), allowed) << allowed;
            EXPECT_GE(queue.workerCount(), std::min(allowed, 1)) << allowed;
            EXPECT_EQ(onCaller.load(), allowed == 0 ? 20 : 0) << allowed;
            if (allowed == 0) {
                // With the limit lifted, the next operation gets a worker, although the queue ran
                // everything on the caller until now.
                platform::Thread::limitStartsForTesting(-1);
                queue.addOperation([&] { ++ran; });
                queue.waitUntilAllOperationsAreFinished();
                EXPECT_EQ(queue.workerCount(), 1);
                EXPECT_EQ(ran.load(), 21);
            }
        }
    }
}

TEST(OperationQueue, CancelledOperationsThatHaveNotStartedNeverRun) {
    platform::OperationQueue queue(1);
    std::atomic<bool> release{false};
    std::atomic<int> started{0}, ran{0};
    queue.addOperation([&] {
        ++started;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++ran;
    });
    auto held = std::make_shared<int>(0);
    // Each closure holds a copy of the pointer, so its use count shows whether the cancelled
    // closures were destroyed.
    for (int i = 0; i < 3; ++i) queue.addOperation([&ran, held] { ++ran; });
    while (started == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait above makes sure the first operation is already running; cancelled earlier, it
    // could be dropped as well and the counts below would differ.
    queue.cancelAllOperations();
    EXPECT_EQ(held.use_count(), 1);  // the dropped operations let go of what they held
    EXPECT_EQ(queue.operationCount(), 1);  // the running one goes on
    // Has to come before the wait, because the first operation holds the only worker until it sees
    // this.
    release = true;
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 1);
    // The queue takes new work afterwards.
    queue.addOperation([&] { ++ran; });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 2);
}
