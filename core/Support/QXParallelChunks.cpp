#include "core/Support/QXParallelChunks.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

int QXProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {
// The thread's share, none for all the processors: its own number or one
// another thread may change, read at each split.
thread_local const std::atomic<int>* processorShare = nullptr;
}  // namespace

QXProcessorShare::QXProcessorShare(int processors) : own_(std::max(1, processors)), was_(processorShare) {
    processorShare = &own_;
}
QXProcessorShare::QXProcessorShare(const std::atomic<int>& processors) : was_(processorShare) {
    processorShare = &processors;
}
QXProcessorShare::~QXProcessorShare() { processorShare = was_; }

int QXChunkCountFor(int64_t count, int64_t minimumPerChunk) {
    if (count <= 0 || minimumPerChunk <= 0) return 1;
    const int64_t byCount = count / minimumPerChunk;
    // Short runs (most of them) need not ask the system for the processors.
    if (byCount <= 1) return 1;
    const int available = QXProcessorsAvailable();
    const int processors =
        processorShare ? std::clamp(processorShare->load(std::memory_order_relaxed), 1, available) : available;
    return static_cast<int>(std::clamp<int64_t>(byCount, 1, processors));
}

namespace {

// The chunks of one run that went to other threads; the last to end wakes
// the caller.
struct ChunkBatch {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;

    void finish() {
        std::lock_guard<std::mutex> hold(lock);
        if (--running == 0) ended.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> hold(lock);
        ended.wait(hold, [this] { return running == 0; });
    }
};

// A thread that runs one chunk at a time and then waits for the next; the
// runs take idle ones before they start new ones, so a run asked for on
// every pointer move does not pay for starting threads.
struct ChunkWorker {
    std::mutex lock;
    std::condition_variable given;
    std::function<void()> chunk;
    std::shared_ptr<ChunkBatch> batch;
};

// The idle workers. A worker goes back to the list before it tells its run
// that it ended, so a run that follows finds it idle. Never destroyed: the
// workers wait in it until the process ends.
struct ChunkWorkers {
    std::mutex lock;
    std::vector<ChunkWorker*> idle;
    int64_t started = 0;
};

// More idle workers than this end rather than wait (runs nested in chunks
// can ask for many at once).
constexpr size_t kMostIdleWorkers = 64;

std::atomic<bool> startsFail{false};
std::atomic<int> chunkThreadsAlive{0};
std::atomic<int> chunkThreadCap{-1};
ChunkWorkers* workers = new ChunkWorkers;

// A child made by fork has only the thread that forked: the workers of the
// parent are not there, and the list's lock may have been held by one of
// them. The child starts a list of its own.
[[maybe_unused]] const int forkHandled = pthread_atfork(nullptr, nullptr, [] { workers = new ChunkWorkers; });

// Puts the worker back on the list, or answers false when the list is full.
bool backToIdle(ChunkWorkers& list, ChunkWorker* worker) {
    std::lock_guard<std::mutex> hold(list.lock);
    if (list.idle.size() >= kMostIdleWorkers) return false;
    list.idle.push_back(worker);
    return true;
}

void workerLoop(ChunkWorkers* list, std::unique_ptr<ChunkWorker> worker) {
    for (;;) {
        std::function<void()> chunk;
        std::shared_ptr<ChunkBatch> batch;
        {
            std::unique_lock<std::mutex> hold(worker->lock);
            worker->given.wait(hold, [&] { return bool(worker->chunk); });
            chunk = std::move(worker->chunk);
            batch = std::move(worker->batch);
            worker->chunk = nullptr;
        }
        chunk();
        chunk = nullptr;
        const bool kept = backToIdle(*list, worker.get());
        batch->finish();
        if (!kept) return QXGiveBackChunkThread();
    }
}

// Gives the chunk to an idle worker or a new one; false when no thread could
// be started.
bool giveToWorker(std::function<void()> chunk, const std::shared_ptr<ChunkBatch>& batch) {
    ChunkWorkers* list = workers;
    ChunkWorker* worker = nullptr;
    {
        std::lock_guard<std::mutex> hold(list->lock);
        if (!list->idle.empty()) {
            worker = list->idle.back();
            list->idle.pop_back();
        }
    }
    if (!worker) {
        if (startsFail || !QXTakeChunkThread()) return false;
        auto made = std::make_unique<ChunkWorker>();
        worker = made.get();
        try {
            std::thread(workerLoop, list, std::move(made)).detach();
        } catch (const std::system_error&) {
            QXGiveBackChunkThread();
            return false;
        }
        std::lock_guard<std::mutex> hold(list->lock);
        ++list->started;
    }
    {
        std::lock_guard<std::mutex> hold(batch->lock);
        ++batch->running;
    }
    std::lock_guard<std::mutex> hold(worker->lock);
    worker->chunk = std::move(chunk);
    worker->batch = batch;
    worker->given.notify_one();
    return true;
}

}  // namespace

int64_t QXChunkThreadsStarted() {
    ChunkWorkers* list = workers;
    std::lock_guard<std::mutex> hold(list->lock);
    return list->started;
}

void QXChunkThreadStartsFailForTesting(bool fail) { startsFail = fail; }

void QXLimitChunkThreads(int most) { chunkThreadCap = most < 0 ? -1 : most; }

int QXChunkThreadsAlive() { return chunkThreadsAlive.load(); }

bool QXTakeChunkThread() {
    int alive = chunkThreadsAlive.load();
    do {
        const int cap = chunkThreadCap.load();
        if (cap >= 0 && alive >= cap) return false;
    } while (!chunkThreadsAlive.compare_exchange_weak(alive, alive + 1));
    return true;
}

void QXGiveBackChunkThread() { --chunkThreadsAlive; }

void QXRunChunks(int64_t count, int chunks, const std::function<void(int64_t, int64_t, int)>& work) {
    if (count <= 0) return;
    chunks = static_cast<int>(std::clamp<int64_t>(chunks, 1, count));
    auto bounds = [&](int c) { return count / chunks * c + std::min<int64_t>(c, count % chunks); };
    // One slot per chunk: an exception must not leave a thread of its own,
    // where it would end the process.
    std::vector<std::exception_ptr> errors(static_cast<size_t>(chunks));
    auto run = [&](int c) {
        try {
            work(bounds(c), bounds(c + 1), c);
        } catch (...) {
            errors[static_cast<size_t>(c)] = std::current_exception();
        }
    };
    const auto batch = std::make_shared<ChunkBatch>();
    int given = 1;
    for (; given < chunks; ++given)
        if (!giveToWorker([&run, given] { run(given); }, batch)) break;  // no more threads: the rest runs here
    run(0);
    for (int c = given; c < chunks; ++c) run(c);
    batch->wait();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}
