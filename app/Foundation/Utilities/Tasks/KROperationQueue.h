#pragma once
// Runs one computation split into operations on as many threads as there are
// processors (never more threads than operations) and returns when every
// operation is done. Workers take operations from the end of the list.
// Fewer threads are used when the system gives no more, the calling thread
// when it gives none. One list at a time: the queue is used from one thread.
#include <cstdint>
#include <memory>
#include <vector>

class KROperation {
public:
    virtual ~KROperation() = default;
    // The operation's work; subclasses touch only their own share of the data.
    virtual void start() {}
};

class KROperationQueue {
public:
    static KROperationQueue& sharedOperation();
    static int64_t howManyProcessors();

    // The list must hold at least one operation; an empty one does nothing.
    // What an operation throws is thrown from here once all workers are done;
    // operations not yet started are then left out.
    void performOperations(const std::vector<std::shared_ptr<KROperation>>& operations);
    // How many threads the last run used (1 when it ran on the caller's).
    int64_t threadsOfLastRun() const { return lastThreads_; }

private:
    int64_t lastThreads_ = 0;
};
