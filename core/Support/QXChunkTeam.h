#pragma once
// A team of threads kept for many short runs in a row, such as the passes
// over long columns of an iterative computation, where starting threads for
// every run (as QXRunChunks does) would cost more than the run itself.
//
// A run is a number of blocks; the members, the calling thread among them,
// take the next block not yet taken until none is left, so a member that the
// system leaves waiting simply does fewer blocks. run() returns when every
// block is done. What a block computes must depend on the block alone (keep
// per-block results by block number and combine them in that order), so the
// results are the same however many members the team has.
//
// One run at a time, from the thread that owns the team. An error thrown by
// a block is passed on by run() once every block taken has ended; blocks not
// yet taken by then are skipped.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QXChunkTeam {
public:
    // members threads in all, the calling thread included (at least 1; fewer
    // when the system gives no more threads).
    explicit QXChunkTeam(int members);
    ~QXChunkTeam();
    QXChunkTeam(const QXChunkTeam&) = delete;
    QXChunkTeam& operator=(const QXChunkTeam&) = delete;

    int members() const { return static_cast<int>(threads_.size()) + 1; }

    // work(block) for every block in [0, blocks).
    void run(int64_t blocks, const std::function<void(int64_t block)>& work);
    // work(from, to, block) for the rows [begin, end) cut into blocks of
    // rowsPerBlock rows counted from begin (the last block shorter).
    void runRows(int64_t begin, int64_t end, int64_t rowsPerBlock,
                 const std::function<void(int64_t from, int64_t to, int64_t block)>& work);

private:
    void member();
    void takeBlocks();

    std::vector<std::thread> threads_;
    // Odd while a run is open to the members, even between runs; members
    // take part in a run only after counting themselves in active_, and the
    // run's description below changes only when none is active.
    std::atomic<uint32_t> generation_{0};
    std::atomic<int32_t> active_{0};
    std::atomic<int64_t> next_{0};
    int64_t blocks_ = 0;
    const std::function<void(int64_t)>* work_ = nullptr;
    std::atomic<bool> stop_{false}, failed_{false};
    std::mutex errorLock_;
    std::exception_ptr error_;
};
