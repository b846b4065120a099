/*
 * Keeps one thumbnail queue for the process behind a mutex, making a worker queue when one is
 * asked for and none is set. Callers share ownership, so a replaced queue lives on while somebody
 * still holds it.
 */
#include "app/Windows/GraphList/KRThumbnailQueue.h"

#include <mutex>

#include "platform/OperationQueue/OperationQueue.h"

namespace {

class WorkerQueue : public KRThumbnailQueue {
public:
    void addOperation(Operation operation) override { queue_.addOperation(std::move(operation)); }

private:
    platform::OperationQueue queue_;
};

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::shared_ptr<KRThumbnailQueue>& current() {
    static std::shared_ptr<KRThumbnailQueue> q;
    return q;
}

}  // namespace

std::shared_ptr<KRThumbnailQueue> KRThumbnailQueue::shared() {
    std::lock_guard<std::mutex> guard(lock());
    if (!current()) current() = std::make_shared<WorkerQueue>();
    return current();
}

void KRThumbnailQueue::setShared(std::shared_ptr<KRThumbnailQueue> queue) {
    std::lock_guard<std::mutex> guard(lock());
    current() = std::move(queue);
}
