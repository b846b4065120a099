#include "core/Support/QXParallelChunks.h"

#include <sched.h>

#include <algorithm>
#include <exception>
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
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(chunks - 1));
    int started = 1;
    for (; started < chunks; ++started) {
        try {
            threads.emplace_back(run, started);
        } catch (const std::system_error&) {
            break;  // no more threads: the rest runs here
        }
    }
    run(0);
    for (int c = started; c < chunks; ++c) run(c);
    for (auto& t : threads) t.join();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}
