#include "shared/Variables/1D/Plot1D/Plot1DPieces.h"

#include <sched.h>

#include <atomic>

namespace {

// Processors this process may run on: a processor-affinity limit counts,
// which hardware_concurrency does not see.
long usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1u, std::thread::hardware_concurrency());
}

std::atomic<bool> inTurn{false};

}  // namespace

void Plot1DRunPiecesInTurnForTesting(bool value) { inTurn = value; }
bool Plot1DPiecesInTurn() { return inTurn.load(std::memory_order_relaxed); }

long Plot1DPieceCount(long n, long minPiece) {
    static const long processors = std::min(8L, usableProcessors());
    if (n <= 0 || minPiece <= 0) return 1;
    return std::max(1L, std::min(processors, n / minPiece));
}
