#pragma once
// Long loops over the points of a plot split into pieces that run side by
// side, one per processor this process may use. On this kind of machine the
// first touch of a fresh block of memory costs more than the arithmetic, and
// the touches of different threads proceed in parallel.
#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

// How many pieces [0, n) is split into: one per usable processor (at most
// eight), none smaller than minPiece; at least 1.
long Plot1DPieceCount(long n, long minPiece);

// The first index of piece p of `pieces` pieces of [0, n); piece `pieces`
// begins at n. The pieces differ in size by at most one.
inline long Plot1DPieceBegin(long n, long pieces, long p) {
    return n / pieces * p + std::min(p, n % pieces);
}

// Tests only: pieces run one after the other on the calling thread, which
// gives the same results, as a system that refuses every thread would.
void Plot1DRunPiecesInTurnForTesting(bool inTurn);
bool Plot1DPiecesInTurn();

// Calls work(p) for every piece p, piece 0 on the calling thread, and
// returns when all are done. Work on another thread must not throw. Where
// the system refuses a thread, its piece runs on the calling thread.
template <class Work>
void Plot1DRunPieces(long pieces, const Work& work) {
    std::vector<std::thread> helpers;
    std::vector<long> refused;
    for (long p = 1; p < pieces; ++p) {
        if (Plot1DPiecesInTurn()) {
            refused.push_back(p);
            continue;
        }
        try {
            helpers.emplace_back([&work, p] { work(p); });
        } catch (const std::system_error&) {
            refused.push_back(p);
        }
    }
    try {
        work(0);
        for (long p : refused) work(p);
    } catch (...) {
        for (std::thread& t : helpers) t.join();
        throw;
    }
    for (std::thread& t : helpers) t.join();
}
