#pragma once
// Work over a long run of independent items, split into contiguous chunks
// that run at once on the processors this process may use (its affinity,
// so `taskset` limits it). A run shorter than two chunks' worth stays on the
// calling thread. The calling thread works on the first chunk and returns
// when every chunk is done. What the work throws (memory that ran out, an
// error of one chunk) is passed on once every chunk has ended; when several
// chunks throw, the first chunk's error is the one passed on.
#include <atomic>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <vector>

// The processors this process may run on (at least 1).
int QXProcessorsAvailable();

// How many chunks a run of count items gets when each chunk should hold at
// least minimumPerChunk items (1 for short runs).
int QXChunkCountFor(int64_t count, int64_t minimumPerChunk);

// While one lives on a thread, the runs that thread splits count on at most
// `processors` processors: two pieces of work made side by side, each with
// loops of its own, share the processors rather than each splitting its
// loops over all of them (twice as many threads as processors, where the
// chunk a thread shares a processor with the other work is last to end).
// A share given as a value that another thread may change is read again at
// each split: the side that ends first can leave its processors to the
// other side's later loops. Only for work whose results do not depend on
// how it is split, as the split then depends on which side ends first.
class QXProcessorShare {
public:
    explicit QXProcessorShare(int processors);
    explicit QXProcessorShare(const std::atomic<int>& processors);
    ~QXProcessorShare();
    QXProcessorShare(const QXProcessorShare&) = delete;
    QXProcessorShare& operator=(const QXProcessorShare&) = delete;

private:
    std::atomic<int> own_{0};  // a share given as a number
    const std::atomic<int>* was_;
};

// Calls work(begin, end, chunk) for chunks 0 … chunks−1 covering [0, count)
// in order of chunk number, each on its own thread. The threads are kept
// once their chunk ends and wait for the chunks of later runs, so a short
// run asked for often (on every pointer move) does not start threads each
// time; when no thread can be started, the chunks left run on the caller.
void QXRunChunks(int64_t count, int chunks, const std::function<void(int64_t, int64_t, int)>& work);

// How many threads the runs have started in this process.
int64_t QXChunkThreadsStarted();

// At most `most` threads of the runs and of the teams (QXChunkTeam) live at
// once, kept ones included; negative: no cap. Past it the chunks run on the
// calling thread and a team is smaller. A process limit on threads counts
// every one of them, so the program caps its own and leaves the rest to the
// libraries it calls.
void QXLimitChunkThreads(int most);
// The threads of the runs and teams that live now.
int QXChunkThreadsAlive();
// One more chunk thread may start (it then counts as living); false at the
// cap. Every start of one goes through here and, when it ends or could not
// start, through QXGiveBackChunkThread.
bool QXTakeChunkThread();
void QXGiveBackChunkThread();

// Tests only: no new thread can start for a run, as when the system refuses
// threads (the kept ones still take chunks).
void QXChunkThreadStartsFailForTesting(bool fail);

// The kept items of a run filtered in chunks (QXKeepInChunks): each chunk's
// kept items lie from its first slot on, and `placed` is where they go once
// the runs are moved together.
struct QXKeptRuns {
    std::vector<int64_t> begin, kept, placed;  // per chunk
    int64_t total = 0;
    int chunks() const { return static_cast<int>(begin.size()); }
    bool dropped(int64_t count) const { return total < count; }
};

// Filters [0, count) in chunks at once: keep(i, slot) either writes item i to
// slot and answers true or answers false; a chunk's slots start at its first
// item. keep must give the same answers when called again for the same
// items (callers redo a pass to write what they only need after drops).
template <class Keep>
QXKeptRuns QXKeepInChunks(int64_t count, int chunks, Keep&& keep) {
    QXKeptRuns runs;
    if (count <= 0) return runs;
    chunks = static_cast<int>(std::clamp<int64_t>(chunks, 1, count));
    runs.begin.assign(static_cast<size_t>(chunks), 0);
    runs.kept.assign(static_cast<size_t>(chunks), 0);
    runs.placed.assign(static_cast<size_t>(chunks), 0);
    QXRunChunks(count, chunks, [&](int64_t begin, int64_t end, int chunk) {
        int64_t slot = begin;
        for (int64_t i = begin; i < end; ++i)
            if (keep(i, slot)) ++slot;
        runs.begin[static_cast<size_t>(chunk)] = begin;
        runs.kept[static_cast<size_t>(chunk)] = slot - begin;
    });
    for (size_t c = 0; c < runs.begin.size(); ++c) {
        runs.placed[c] = runs.total;
        runs.total += runs.kept[c];
    }
    return runs;
}

// Moves the chunks' kept runs together, in order: move(from, to, n) with to <= from.
template <class Move>
void QXCloseGaps(const QXKeptRuns& runs, Move&& move) {
    for (size_t c = 0; c < runs.begin.size(); ++c)
        if (runs.kept[c] > 0 && runs.placed[c] != runs.begin[c]) move(runs.begin[c], runs.placed[c], runs.kept[c]);
}

// Running totals over [0, count): terms(begin, end, sums) adds the terms of
// the items begin … end−1 to sums[0 … width−1]. The items are taken in fixed
// blocks, the blocks are spread over the processors and their totals added
// in block order, so the sums are the same whatever number of processors
// the process may use.
template <class Terms>
std::vector<double> QXBlockSums(int64_t count, int width, Terms&& terms, int64_t block = int64_t(1) << 14) {
    std::vector<double> total(static_cast<size_t>(width), 0.0);
    if (count <= 0 || width <= 0) return total;
    const int64_t blocks = (count + block - 1) / block;
    std::vector<double> partial(static_cast<size_t>(blocks * width), 0.0);
    QXRunChunks(blocks, QXChunkCountFor(count, int64_t(1) << 17), [&](int64_t b0, int64_t b1, int) {
        for (int64_t b = b0; b < b1; ++b)
            terms(b * block, std::min(count, (b + 1) * block), partial.data() + b * width);
    });
    for (int64_t b = 0; b < blocks; ++b)
        for (int k = 0; k < width; ++k) total[static_cast<size_t>(k)] += partial[static_cast<size_t>(b * width + k)];
    return total;
}
