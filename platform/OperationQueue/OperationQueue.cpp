#include "platform/OperationQueue/OperationQueue.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/Threads/Thread.h"

namespace platform {

OperationQueue::OperationQueue(int64_t maxConcurrentOperationCount)
    : limit_(std::max<int64_t>(1, maxConcurrentOperationCount)) {}

OperationQueue::~OperationQueue() {
    waitUntilAllOperationsAreFinished();
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

int64_t OperationQueue::processorCount() {
    static const int64_t count = std::max<int64_t>(1, static_cast<int64_t>(std::thread::hardware_concurrency()));
    return count;
}

void OperationQueue::addOperation(Operation operation) {
    if (!operation) return;
    std::unique_lock<std::mutex> guard(lock_);
    pending_.push_back(std::move(operation));
    // A new worker only when none is waiting for work and the limit allows it.
    if (idle_ == 0 && static_cast<int64_t>(workers_.size()) < limit_) {
        try {
            workers_.push_back(Thread::start([this] { work(); }));
            return;
        } catch (const std::system_error&) {
            // No thread to be had now: the workers there are take the
            // operation when they are free, and a later one tries again.
            if (workers_.empty()) {
                // None at all: the caller's thread does the work rather
                // than leave it waiting for a worker that never comes.
                while (!pending_.empty()) runFirst(guard);
                return;
            }
        }
    }
    wake_.notify_one();
}

void OperationQueue::runFirst(std::unique_lock<std::mutex>& guard) {
    Operation op = std::move(pending_.front());
    pending_.pop_front();
    ++running_;
    guard.unlock();
    bool failed = false;
    try {
        op();
    } catch (...) {
        failed = true;
    }
    op = nullptr;
    guard.lock();
    --running_;
    if (failed) ++failed_;
    if (pending_.empty() && running_ == 0) done_.notify_all();
}

void OperationQueue::work() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        ++idle_;
        wake_.wait(guard, [this] { return stopping_ || !pending_.empty(); });
        --idle_;
        if (pending_.empty()) return;  // stopping
        runFirst(guard);
    }
}

void OperationQueue::cancelAllOperations() {
    std::deque<Operation> dropped;
    {
        std::lock_guard<std::mutex> guard(lock_);
        dropped.swap(pending_);
        if (running_ == 0) done_.notify_all();
    }
    // What the operations hold goes outside the lock.
    dropped.clear();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock<std::mutex> guard(lock_);
    done_.wait(guard, [this] { return pending_.empty() && running_ == 0; });
}

int64_t OperationQueue::operationCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int64_t>(pending_.size()) + running_;
}

int64_t OperationQueue::workerCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int64_t>(workers_.size());
}

int64_t OperationQueue::failedOperationCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return failed_;
}

}  // namespace platform
