/*
 * Spreads a list of operations over short-lived threads that share one copied list behind a mutex,
 * and blocks the caller until they have all been joined.
 */
#include "app/Utilities/Tasks/KROperationQueue.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/OperationQueue/OperationQueue.h"

KROperationQueue& KROperationQueue::sharedOperation() {
    static KROperationQueue queue;
    return queue;
}

int64_t KROperationQueue::howManyProcessors() { return platform::OperationQueue::processorCount(); }

void KROperationQueue::performOperations(const std::vector<std::shared_ptr<KROperation>>& operations) {
    std::vector<std::shared_ptr<KROperation>> entries = operations;
    std::mutex lock;
    // Only the removal happens under the lock, so operations run in parallel while each entry goes
    // to exactly one worker. An empty list gives null, which ends that worker's loop.
    auto checkOutEntry = [&]() -> std::shared_ptr<KROperation> {
        std::lock_guard<std::mutex> guard(lock);
        if (entries.empty()) return nullptr;
        auto last = std::move(entries.back());
        entries.pop_back();
        return last;
    };
    // 3 operations on 8 processors start 3 threads, 20 operations start 8.
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(operations.size()), howManyProcessors());
    lastThreads_ = n;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        workers.emplace_back([&] {
            while (auto operation = checkOutEntry()) {
                if (operation) operation->start();
            }
        });
    }
    // Joining every worker is the completion signal: the call returns only
    // after the last start() has returned.
    for (auto& worker : workers) worker.join();
}
