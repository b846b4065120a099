#include "app/Foundation/Utilities/Tasks/KROperationQueue.h"
#include "platform/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <thread>

namespace {

struct Recording : KROperation {
    int index;
    std::vector<int>* order;
    std::mutex* lock;
    std::set<std::thread::id>* threads;
    std::atomic<bool> done{false};
    Recording(int i, std::vector<int>* o, std::mutex* l, std::set<std::thread::id>* t)
        : index(i), order(o), lock(l), threads(t) {}
    void start() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard<std::mutex> guard(*lock);
        order->push_back(index);
        threads->insert(std::this_thread::get_id());
        done = true;
    }
};

}  // namespace

TEST(OperationQueue, EveryOperationIsDoneBeforeTheCallReturns) {
    for (int count : {1, 3, 40}) {
        std::vector<int> order;
        std::mutex lock;
        std::set<std::thread::id> threads;
        std::vector<std::shared_ptr<KROperation>> list;
        std::vector<Recording*> raw;
        for (int i = 0; i < count; ++i) {
            auto op = std::make_shared<Recording>(i, &order, &lock, &threads);
            raw.push_back(op.get());
            list.push_back(op);
        }
        auto& queue = KROperationQueue::sharedOperation();
        queue.performOperations(list);
        for (auto* op : raw) EXPECT_TRUE(op->done) << count;
        EXPECT_EQ(order.size(), static_cast<size_t>(count));
        EXPECT_EQ(queue.threadsOfLastRun(), std::min<int64_t>(count, KROperationQueue::howManyProcessors()));
        EXPECT_LE(threads.size(), static_cast<size_t>(queue.threadsOfLastRun()));
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);  // never on the caller's thread
        if (KROperationQueue::howManyProcessors() == 1 || count == 1) {
            // One worker takes the operations from the end of the list.
            for (int i = 0; i < count; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], count - 1 - i);
        }
    }
}

// Threads the system will not give: the run goes on the threads it got, or
// on the calling thread when it got none, and every operation is done.
TEST(OperationQueue, FewerThreadsOrNoneStillDoEveryOperation) {
    struct Restore {
        ~Restore() { platform::Thread::limitStartsForTesting(-1); }
    } restore;
    for (int allowed : {0, 1}) {
        std::vector<int> order;
        std::mutex lock;
        std::set<std::thread::id> threads;
        std::vector<std::shared_ptr<KROperation>> list;
        for (int i = 0; i < 12; ++i) list.push_back(std::make_shared<Recording>(i, &order, &lock, &threads));
        auto& queue = KROperationQueue::sharedOperation();
        platform::Thread::limitStartsForTesting(allowed);
        queue.performOperations(list);
        platform::Thread::limitStartsForTesting(-1);
        EXPECT_EQ(order.size(), list.size()) << allowed;
        EXPECT_EQ(queue.threadsOfLastRun(), 1) << allowed;
        ASSERT_EQ(threads.size(), 1u) << allowed;
        EXPECT_EQ(threads.count(std::this_thread::get_id()), allowed == 0 ? 1u : 0u) << allowed;
        // One thread takes the operations from the end of the list.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(order[size_t(i)], 11 - i) << allowed;
    }
}

// An operation that throws ends the run with its exception once the workers
// are done, instead of ending the process from a worker thread.
TEST(OperationQueue, WhatAnOperationThrowsReachesTheCaller) {
    struct Throwing : KROperation {
        void start() override { throw std::bad_alloc(); }
    };
    std::vector<std::shared_ptr<KROperation>> list(5, std::make_shared<Throwing>());
    EXPECT_THROW(KROperationQueue::sharedOperation().performOperations(list), std::bad_alloc);
}
