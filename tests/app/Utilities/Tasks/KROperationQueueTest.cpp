#include "app/Utilities/Tasks/KROperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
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
