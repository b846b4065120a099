#pragma once
// A queue that runs operations on worker threads, at most a given number at
// once. Workers are started when work arrives (never more than the limit,
// never fewer than one) and stay until the queue goes; the queue's owner can
// wait for every operation added so far. An exception that escapes an
// operation is caught and counted: one bad block never takes the process down.
// When not even one worker can be started, an operation runs on the thread
// that adds it, before addOperation returns.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class OperationQueue {
public:
    using Operation = std::function<void()>;

    // A limit below 1 counts as 1.
    explicit OperationQueue(int64_t maxConcurrentOperationCount = processorCount());
    // Waits for the operations already added, then stops the workers.
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // The processors of the machine, read once; at least 1.
    static int64_t processorCount();

    int64_t maxConcurrentOperationCount() const { return limit_; }
    void addOperation(Operation operation);
    // Drops the operations not started yet: they never run. Those running
    // go on; stopping them is their own business.
    void cancelAllOperations();
    // Returns when every operation added before the call has finished.
    void waitUntilAllOperationsAreFinished();
    int64_t operationCount() const;
    int64_t workerCount() const;
    // Operations that ended with an exception.
    int64_t failedOperationCount() const;

private:
    void work();
    // The first pending operation, run with the lock released.
    void runFirst(std::unique_lock<std::mutex>& guard);

    const int64_t limit_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Operation> pending_;
    std::vector<std::thread> workers_;
    int64_t running_ = 0;
    int64_t idle_ = 0;
    int64_t failed_ = 0;
    bool stopping_ = false;
};

}  // namespace platform
