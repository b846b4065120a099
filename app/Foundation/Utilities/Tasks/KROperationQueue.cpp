#include "app/Foundation/Utilities/Tasks/KROperationQueue.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/OperationQueue/OperationQueue.h"
#include "platform/Threads/Thread.h"

KROperationQueue& KROperationQueue::sharedOperation() {
    static KROperationQueue queue;
    return queue;
}

int64_t KROperationQueue::howManyProcessors() { return platform::OperationQueue::processorCount(); }

void KROperationQueue::performOperations(const std::vector<std::shared_ptr<KROperation>>& operations) {
    std::vector<std::shared_ptr<KROperation>> entries = operations;
    std::mutex lock;
    std::exception_ptr error;
    auto checkOutEntry = [&]() -> std::shared_ptr<KROperation> {
        std::lock_guard<std::mutex> guard(lock);
        if (entries.empty() || error) return nullptr;
        auto last = std::move(entries.back());
        entries.pop_back();
        return last;
    };
    // An operation that throws stops the others taking more; what it threw
    // goes on from this call once every worker is done.
    auto work = [&] {
        try {
            while (auto operation = checkOutEntry()) operation->start();
        } catch (...) {
            std::lock_guard<std::mutex> guard(lock);
            if (!error) error = std::current_exception();
        }
    };
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(operations.size()), howManyProcessors());
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(std::max<int64_t>(n, 0)));
    for (int64_t i = 0; i < n; ++i) {
        try {
            workers.push_back(platform::Thread::start(work));
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those started do the work
        }
    }
    lastThreads_ = static_cast<int64_t>(workers.size());
    // Not even one: the calling thread does it all.
    if (workers.empty() && n > 0) {
        lastThreads_ = 1;
        work();
    }
    // Joining every worker is the completion signal: the call returns only
    // after the last start() has returned.
    for (auto& worker : workers) worker.join();
    if (error) std::rethrow_exception(error);
}
