#include "platform/OperationQueue/OperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>


TEST(OperationQueue, NeverFewerThanOneWorkerAndNeverMoreThanTheLimit) {
    for (int64_t asked : {-3, 0, 1, 3}) {
        platform::OperationQueue queue(asked);
        EXPECT_EQ(queue.maxConcurrentOperationCount(), std::max<int64_t>(1, asked));
        std::atomic<int> now{0}, most{0}, ran{0};
        for (int i = 0; i < 24; ++i)
            queue.addOperation([&] {
                int n = ++now;
                int seen = most.load();
                while (n > seen && !most.compare_exchange_weak(seen, n)) {
                }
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
