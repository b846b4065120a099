// Slices, regions and sampled grids of a domain: each works interval by
// interval, never cell by cell.
#include <algorithm>

#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/MeshDomainIntervals.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// Where interval c of d lies: its columns, its j and k, and its row.
struct IntervalPlace {
    // row counts through all layers (j + n k), so it differs from j once k > 0.
    int64_t firstI, lastI, j, k, row;
};

// Only the first index is split into j, k and row, which is valid because an interval never leaves
// its row. With m = 4 and n = 3, interval 17..18 gives columns 1..2, row 4, j = 1 and k = 1. The
// divisions need a grid with cells, which any domain holding an interval has.
IntervalPlace placeOf(const MeshDomain& d, long c) {
    const int64_t m = d.m(), mn = d.m() * d.n();
    const int64_t first = d.First(c), last = d.Last(c);
    return {first % m, last % m, (first / m) % d.n(), first / mn, first / m};
}

// The sampled columns p of one interval: i0 + di p within firstI..lastI.
bool sampledColumns(const IntervalPlace& at, int64_t i0, int64_t di, int64_t& pFirst, int64_t& pLast) {
    // Solves firstI <= i0 + di p <= lastI for p. With i0 = 1 and di = 3, columns 2..8 give p =
    // 1..2, that is columns 4 and 7, while columns 2..3 give 1..0 and are dropped. The upper bound
    // has to round down for negative values too: an interval ending left of i0 must give a p below
    // 0.
    pFirst = std::max<int64_t>(0, MeshDomainCeilDiv(at.firstI - i0, di));
    pLast = MeshDomainFloorDiv(at.lastI - i0, di);
    return pFirst <= pLast;
}

}  // namespace

MeshDomain MeshDomain::SliceFixX(long x) const {
    MeshDomainIntervalList none;
    std::vector<int32_t> points;
    // An interval adds at most one point, since x is a single column, and two disjoint intervals
    // of one row cannot both hold it. The new index j + n k is the old row number, so the points
    // come out strictly increasing, as CreateFromPoints requires.
    for (long c = 0; c < IntervalCount(); ++c) {
        const IntervalPlace at = placeOf(*this, c);
        if (at.firstI <= x && x <= at.lastI) points.push_back(static_cast<int32_t>(at.j + n_ * at.k));
    }
    if (points.empty()) return MeshDomain(n_, o_, 1);
    MutableIntArray list(static_cast<long>(points.size()), 1, 1);
    std::copy(points.begin(), points.end(), list.Pointer());
    return CreateFromPoints(list, n_, o_, 1);
}

MeshDomain MeshDomain::SliceFixY(long y) const {
    MeshDomainIntervalList kept;
    for (long c = 0; c < IntervalCount(); ++c) {
        const IntervalPlace at = placeOf(*this, c);
        // The interval keeps its columns and moves to row k of the new grid. Kept intervals have
        // the same j, so their order by k is already the order of the new flat indices.
        if (at.j == y) kept.Add(at.firstI + m_ * at.k, at.lastI + m_ * at.k);
    }
    // When nothing was kept the array is empty, and the result is the empty domain of the m x o
    // grid.
    return CreateFromIntervals(kept.Array(), m_, o_, 1);
}

MeshDomain MeshDomain::SliceFixZ(long z) const {
    MeshDomainIntervalList kept;
    for (long c = 0; c < IntervalCount(); ++c) {
        const IntervalPlace at = placeOf(*this, c);
        if (at.k == z) kept.Add(at.firstI + m_ * at.j, at.lastI + m_ * at.j);
    }
    return CreateFromIntervals(kept.Array(), m_, n_, 1);
}

MeshDomain Region(const MeshDomain& d, long i0, long i1, long j0, long j1) {
    // An upper end one below the lower one is allowed and means a size of 0; anything further
    // apart is an error.
    if (i1 - i0 < -1 || j1 - j0 < -1) {
        VQPutErrorMessage("Debug: Mesh Domain region: negative dimensions.");
        return MeshDomain();
    }
    const int64_t m = int64_t(i1) - i0 + 1, n = int64_t(j1) - j0 + 1;
    // The size comes from the requested bounds alone, so an empty result still has the grid the
    // caller asked for.
    if (!d.HasIntervals() || m == 0 || n == 0) return MeshDomain(m, n, 1);
    if (!MeshDomainGridFits(m, n, 1)) return MeshDomain();
    MeshDomainIntervalList kept;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        const IntervalPlace at = placeOf(d, c);
        // Testing the row rather than j treats a 3D domain as one tall 2D grid whose layers are
        // stacked along j.
        if (at.row < j0 || at.row > j1 || at.lastI < i0 || at.firstI > i1) continue;
        // Turns an old column into a new flat index. For i 2..5 and j 1..2 of a grid with m = 10,
        // interval 21..24 lies in row 2, columns 1..4; the new m is 4, the shift is 4 - 2 = 2, and
        // the clipped columns 2..4 become 4..6.
        const int64_t shift = (at.row - j0) * m - i0;
        kept.Add(std::max<int64_t>(i0, at.firstI) + shift, std::min<int64_t>(i1, at.lastI) + shift);
    }
    if (kept.IsEmpty()) return MeshDomain(m, n, 1);
    return MeshDomain::CreateFromIntervals(kept.Array(), m, n, 1);
}

MeshDomain Region(const MeshDomain& d, long i0, long i1, long j0, long j1, long k0, long k1) {
    if (i1 - i0 < -1 || j1 - j0 < -1 || k1 - k0 < -1) {
        VQPutErrorMessage("Debug: Mesh Domain region: negative dimensions.");
        return MeshDomain();
    }
    const int64_t m = int64_t(i1) - i0 + 1, n = int64_t(j1) - j0 + 1, o = int64_t(k1) - k0 + 1;
    if (!d.HasIntervals() || m == 0 || n == 0 || o == 0) return MeshDomain(m, n, o);
    if (!MeshDomainGridFits(m, n, o)) return MeshDomain();
    MeshDomainIntervalList kept;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        const IntervalPlace at = placeOf(d, c);
        if (at.j < j0 || at.j > j1 || at.k < k0 || at.k > k1 || at.lastI < i0 || at.firstI > i1) continue;
        // As in the 2D form, but with whole layers of m n cells added. Here m and n are the sizes
        // of the new grid. Clipping to i0..i1 keeps each piece within one new row, and the order
        // by k, j, i is unchanged.
        const int64_t shift = (at.j - j0) * m + (at.k - k0) * m * n - i0;
        kept.Add(std::max<int64_t>(i0, at.firstI) + shift, std::min<int64_t>(i1, at.lastI) + shift);
    }
    if (kept.IsEmpty()) return MeshDomain(m, n, o);
    return MeshDomain::CreateFromIntervals(kept.Array(), m, n, o);
}

MeshDomain Sparsify(const MeshDomain& d, long i0, long di, long j0, long dj) {
    if (d.o() >= 2) {
        VQPutErrorMessage("Debug: Mesh Domain sparsification: Calling it for a 3D mesh.");
        return MeshDomain();
    }
    // Since the start must lie inside the grid, both sampled sizes below are at least 1; a grid
    // without cells fails here.
    if (!(di > 0 && dj > 0 && 0 <= i0 && i0 < d.m() && 0 <= j0 && j0 < d.n())) {
        VQPutErrorMessage("Debug: Mesh Domain sparsification: Out of range.");
        return MeshDomain();
    }
    // Counts the samples i0, i0 + di, ... below the grid size: 10 columns from 1 in steps of 3
    // give 8 / 3 + 1 = 3, namely 1, 4 and 7.
    const int64_t m = (d.m() - i0 - 1) / di + 1, n = (d.n() - j0 - 1) / dj + 1;
    MeshDomainIntervalList kept;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        const IntervalPlace at = placeOf(d, c);
        // Rows before j0 are ruled out first, because a negative difference can also have
        // remainder 0.
        if (at.row < j0 || (at.row - j0) % dj != 0) continue;
        int64_t pFirst, pLast;
        if (!sampledColumns(at, i0, di, pFirst, pLast)) continue;
        const int64_t q = (at.row - j0) / dj;
        // Consecutive samples of one interval have consecutive p, so they stay a single interval
        // in sampled row q.
        kept.Add(pFirst + m * q, pLast + m * q);
    }
    if (kept.IsEmpty()) return MeshDomain(m, n, 1);
    return MeshDomain::CreateFromIntervals(kept.Array(), m, n, 1);
}

MeshDomain Sparsify(const MeshDomain& d, long i0, long di, long j0, long dj, long k0, long dk) {
    // A stride below 1 samples nothing sensible (backwards or in place): the
    // domain is answered unchanged, as for a zero stride.
    if (di <= 0 || dj <= 0 || dk <= 0) {
        VQErrorMessage("Sparsify mesh domain", "Invalid stride");
        return d;
    }
    const int64_t si = (d.m() - i0 - 1) / di, sj = (d.n() - j0 - 1) / dj, sk = (d.o() - k0 - 1) / dk;
    if (si < -1 || sj < -1 || sk < -1) {
        VQPutErrorMessage("Debug: Mesh Domain sparsification: negative dimensions.");
        return MeshDomain();
    }
    const int64_t m = si + 1, n = sj + 1, o = sk + 1;
    if (!d.HasIntervals()) return MeshDomain(m, n, o);
    if (!MeshDomainGridFits(m, n, o)) return MeshDomain();
    MeshDomainIntervalList kept;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        const IntervalPlace at = placeOf(d, c);
        if (at.j < j0 || (at.j - j0) % dj != 0 || at.k < k0 || (at.k - k0) % dk != 0) continue;
        const int64_t q = (at.j - j0) / dj, r = (at.k - k0) / dk;
        if (q >= n || r >= o) continue;
        int64_t pFirst, pLast;
        if (!sampledColumns(at, i0, di, pFirst, pLast)) continue;
        pLast = std::min(pLast, m - 1);
        if (pFirst > pLast) continue;
        // The sampled cell (p, q, r) has flat index p + m q + m n r in the new grid.
        kept.Add(pFirst + m * q + m * n * r, pLast + m * q + m * n * r);
    }
    if (kept.IsEmpty()) return MeshDomain(m, n, o);
    return MeshDomain::CreateFromIntervals(kept.Array(), m, n, o);
}

// ---- plain-function bridge ----

MeshDomain ExtractMeshDomain(const MeshDomain* d) {
    // A null domain is reported and replaced by the zero domain, so the functions below need no
    // null test of their own.
    if (!d) {
        VQPutErrorMessage("Internal error: Trying to access a nil mesh domain.");
        return MeshDomain();
    }
    return *d;
}

int32_t MeshDomain_Length(const MeshDomain* d) {
    return static_cast<int32_t>(ExtractMeshDomain(d).numberOfPoints());
}

MeshDomain* MeshDomain_CreateFromMask(const CharacterArray* mask) {
    // The bridge functions that return a pointer allocate a domain even when the input was
    // rejected, so the caller has an object to delete in either case.
    return new MeshDomain(MeshDomain::CreateFromMask(mask ? *mask : CharacterArray()));
}

MeshDomain* MeshDomain_CreateFromArray2D(const IntArray* intervals, int m, int n) {
    // Null intervals are taken as an empty list and give the empty domain of the m x n x 1 grid.
    return new MeshDomain(MeshDomain::CreateFromIntervals(intervals ? *intervals : IntArray(), m, n, 1));
}

MeshDomain* MeshDomain_CreateFromArray3D(const IntArray* intervals, long m, long n, long o) {
    return new MeshDomain(MeshDomain::CreateFromIntervals(intervals ? *intervals : IntArray(), m, n, o));
}

MeshDomain* MeshDomain_Region2D(const MeshDomain* d, int i0, long i1, long j0, long j1) {
    // A null domain still yields an empty domain of the requested region size, because Region
    // takes its size from the bounds.
    return new MeshDomain(Region(ExtractMeshDomain(d), i0, i1, j0, j1));
}
