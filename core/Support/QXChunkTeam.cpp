#include "core/Support/QXChunkTeam.h"
#include "core/Support/QXParallelChunks.h"

#include <algorithm>
#include <system_error>

QXChunkTeam::QXChunkTeam(int members) {
    for (int i = 1; i < members; ++i) {
        if (!QXTakeChunkThread()) break;  // the program's threads are all taken: the team is smaller
        try {
            threads_.emplace_back([this] {
                member();
                QXGiveBackChunkThread();
            });
        } catch (const std::system_error&) {
            QXGiveBackChunkThread();
            break;  // no more threads: the team is smaller
        }
    }
}

QXChunkTeam::~QXChunkTeam() {
    if (threads_.empty()) return;
    stop_.store(true);
    generation_.fetch_add(2);
    generation_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void QXChunkTeam::takeBlocks() {
    while (!failed_.load(std::memory_order_relaxed)) {
        const int64_t block = next_.fetch_add(1);
        if (block >= blocks_) return;
        try {
            (*work_)(block);
        } catch (...) {
            std::lock_guard<std::mutex> guard(errorLock_);
            if (!error_) error_ = std::current_exception();
            failed_.store(true);
        }
    }
}

void QXChunkTeam::member() {
    uint32_t seen = 0;
    for (;;) {
        generation_.wait(seen);
        seen = generation_.load();
        if (stop_.load()) return;
        if (seen % 2 == 0) continue;  // the run is already closed
        active_.fetch_add(1);
        // Sequentially consistent with the closing in run(): either this
        // member sees the run closed, or run() sees it active and waits.
        if (generation_.load() == seen) takeBlocks();
        if (active_.fetch_sub(1) == 1) active_.notify_one();
    }
}

void QXChunkTeam::run(int64_t blocks, const std::function<void(int64_t)>& work) {
    if (blocks <= 0) return;
    blocks_ = blocks;
    work_ = &work;
    next_.store(0);
    failed_.store(false);
    error_ = nullptr;
    if (!threads_.empty()) {
        generation_.fetch_add(1);  // open
        generation_.notify_all();
    }
    takeBlocks();
    if (!threads_.empty()) {
        generation_.fetch_add(1);  // closed: no member joins any more
        for (int32_t a = active_.load(); a != 0; a = active_.load()) active_.wait(a);
    }
    work_ = nullptr;
    if (error_) std::rethrow_exception(error_);
}

void QXChunkTeam::runRows(int64_t begin, int64_t end, int64_t rowsPerBlock,
                          const std::function<void(int64_t, int64_t, int64_t)>& work) {
    if (end <= begin || rowsPerBlock <= 0) return;
    const int64_t blocks = (end - begin - 1) / rowsPerBlock + 1;
    run(blocks, [&](int64_t block) {
        const int64_t from = begin + block * rowsPerBlock;
        work(from, std::min(end, from + rowsPerBlock), block);
    });
}
