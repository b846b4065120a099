#pragma once
// Runs one computation split into operations on as many threads as there are
// processors (never more threads than operations) and returns when every
// operation is done. Workers take operations from the end of the list.
// One list at a time: the queue is used from one thread.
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
    void performOperations(const std::vector<std::shared_ptr<KROperation>>& operations);
    // How many worker threads the last run used.
    int64_t threadsOfLastRun() const { return lastThreads_; }

private:
    int64_t lastThreads_ = 0;
};
