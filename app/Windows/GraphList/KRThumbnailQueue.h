#pragma once
// Where the bitmaps of graph thumbnails are rendered: one queue of worker
// threads for every thumbnail of the process, replaceable (tests hand in a
// queue that runs its operations when they say so).
#include <functional>
#include <memory>

class KRThumbnailQueue {
public:
    using Operation = std::function<void()>;
    virtual ~KRThumbnailQueue() = default;
    virtual void addOperation(Operation operation) = 0;

    // The process's queue on worker threads, made on first use.
    static std::shared_ptr<KRThumbnailQueue> shared();
    // None brings back the worker queue.
    static void setShared(std::shared_ptr<KRThumbnailQueue> queue);
};
