/*
 * Builds domains from intervals, points or masks and checks them on the way. The factories reduce
 * their input to ordered pieces within single rows and pass these to the interval constructor,
 * which alone stores intervals and derives the cell count and bounds. The constructor starts from
 * the empty state and fills the members only after its checks have passed, so a rejected list
 * leaves a consistent empty domain of the grid. It does not check that an interval stays within
 * its row, so splitting has to happen before it.
 */
#include "shared/Classes/MeshDomain.h"

#include <algorithm>
#include <limits>

#include "shared/Classes/MeshDomainIntervals.h"
#include "shared/Support/Errors/VQErrorEntry.h"

IntArray MeshDomainIntervalList::Array() const {
    if (values_.empty()) return IntArray();
    // values_ holds first and last in turn, so column c of the 2 x N array is interval c.
    MutableIntArray a(2, static_cast<long>(values_.size() / 2), 1);
    std::copy(values_.begin(), values_.end(), a.Pointer());
    return a;
}

int64_t MeshDomainCellCount(int64_t m, int64_t n, int64_t o) {
    if (m <= 0 || n <= 0 || o <= 0) return 0;
    int64_t mn = 0, mno = 0;
    // An overflowing product becomes the largest value, so it still fails every limit test. A
    // wrapped product could pass: 2^32 x 2^32 would wrap to 0 and look like a grid without cells.
    if (__builtin_mul_overflow(m, n, &mn) || __builtin_mul_overflow(mn, o, &mno))
        return std::numeric_limits<int64_t>::max();
    return mno;
}

bool MeshDomainGridFits(int64_t m, int64_t n, int64_t o) {
    // A grid without cells counts as fitting, so callers that need cells must test for that
    // themselves. A failure is reported here, and callers just return.
    if (MeshDomainCellCount(m, n, o) <= std::numeric_limits<int32_t>::max()) return true;
    VQPutErrorMessage("Mesh Domain: The grid has more than 2147483647 cells.");
    return false;
}

// ---- construction ----

MeshDomain::MeshDomain(long m, long n, long o) : m_(m), n_(n), o_(o) {
    setEmptyBounds();
}

void MeshDomain::setEmptyBounds() {
    intervals_ = IntArray();
    numberOfPoints_ = 0;
    // Without cells the bounds span the grid; a size of 0 gives 0..-1.
    minI_ = 0, maxI_ = m_ - 1;
    minJ_ = 0, maxJ_ = n_ - 1;
    minK_ = 0, maxK_ = o_ - 1;
}

MeshDomain::MeshDomain(const IntArray& intervals, long m, long n, long o) : MeshDomain(m, n, o) {
    if (intervals.IsEmpty()) return;
    if (intervals.m() != 2) {
        VQPutErrorMessage("Debug: Mesh Domain: array has incorrect dimension.");
        return;
    }
    const long count = intervals.Length() / 2;
    const int32_t* v = intervals.Pointer();
    int64_t points = 0;
    for (long c = 0; c < count; ++c) {
        // Rejects a reversed interval, or a start at or before the previous end; touching
        // intervals such as 0..3 and 4..7 pass. Once this order holds, the first start and the
        // last end bound the whole list, so the range check tests only those two.
        if (v[2 * c + 1] < v[2 * c] || (c > 0 && v[2 * c] <= v[2 * c - 1])) {
            VQPutErrorMessage("Format error for a MeshDomain.  On of the intervals was incorrect.");
            return;
        }
        points += int64_t(v[2 * c + 1]) - v[2 * c] + 1;
    }
    // Checked before any index is split into i, j and k: an empty grid has no
    // valid index, and nothing is divided by its zero sizes.
    if (v[0] < 0 || v[2 * count - 1] >= MeshDomainCellCount(m, n, o)) {
        VQPutErrorMessage("Format error for a MeshDomain.  Index out of range.");
        return;
    }
    const int64_t mn = int64_t(m) * n;
    intervals_ = intervals;
    numberOfPoints_ = points;
    // The extremes are swapped so that the first interval replaces them.
    minI_ = std::numeric_limits<int64_t>::max(), maxI_ = std::numeric_limits<int64_t>::min();
    minJ_ = minI_, maxJ_ = maxI_;
    for (long c = 0; c < count; ++c) {
        const int64_t first = v[2 * c], last = v[2 * c + 1];
        // The two ends give the column range only for an interval within one row. With m = 4, an
        // unsplit 2..5 would give columns 1..2 although it covers 0..3.
        minI_ = std::min({minI_, first % m, last % m});
        maxI_ = std::max({maxI_, first % m, last % m});
        const int64_t j = (first % mn) / m;
        minJ_ = std::min(minJ_, j);
        maxJ_ = std::max(maxJ_, j);
    }
    // k never decreases along the sorted list, so its range comes from the two ends; j starts
    // again in each layer and needs the loop.
    minK_ = v[0] / mn;
    maxK_ = v[2 * count - 1] / mn;
}

MeshDomain MeshDomain::CreateFromIntervals(const IntArray& intervals, long m, long n, long o) {
    if (intervals.IsEmpty()) return MeshDomain(m, n, o);
    if (intervals.m() != 2) {
        VQPutErrorMessage("Debug: Mesh Domain: Array needs to have intervals or individual points.");
        return MeshDomain(m, n, o);
    }
    const long count = intervals.Length() / 2;
    const int32_t* v = intervals.Pointer();
    if (v[0] < 0) {
        VQPutErrorMessage("Mesh Domain: The first interval was invalid (negative offset).");
        return MeshDomain(m, n, o);
    }
    for (long c = 1; c < count; ++c) {
        // A shared cell is reported apart from wrong order. Both tests compare a start with the
        // previous interval's end.
        if (v[2 * c] == v[2 * c - 1]) {
            VQPutErrorMessage("Mesh Domain: Two of the segments share a point.");
            return MeshDomain(m, n, o);
        }
        if (v[2 * c] < v[2 * c - 1]) {
            VQPutErrorMessage("Mesh Domain: The segments are not in increasing order.");
            return MeshDomain(m, n, o);
        }
    }
    for (long c = 0; c + 1 < count; ++c) {
        if (v[2 * c + 1] < v[2 * c]) {
            VQPutErrorMessage("Debug: Mesh Domain: One of the segment has negative length.");
            return MeshDomain(m, n, o);
        }
    }
    // Intervals beyond the grid, and a reversed last one, go to the
    // constructor unsplit: it reports them (and splitting them would be
    // meaningless, or far too long).
    const bool splittable = v[2 * count - 1] >= v[2 * count - 2] && v[2 * count - 1] < MeshDomainCellCount(m, n, o);
    bool needsSplit = false;
    // The division by m relies on splittable: the last end is at least 0 here, so lying below the
    // cell count means that m is positive.
    for (long c = 0; splittable && c < count && !needsSplit; ++c) needsSplit = v[2 * c] / m != v[2 * c + 1] / m;
    // Nothing crosses a row, so the caller's array is passed on without building a new list.
    if (!needsSplit) return MeshDomain(intervals, m, n, o);
    MeshDomainIntervalList pieces;
    for (long c = 0; c < count; ++c) {
        int64_t first = v[2 * c];
        const int64_t last = v[2 * c + 1];
        while (first / m != last / m) {
            // Last index of the row that holds first. With m = 4, interval 2..9 becomes 2..3, 4..7
            // and 8..9.
            const int64_t rowEnd = (first / m + 1) * m - 1;
            pieces.Add(first, rowEnd);
            first = rowEnd + 1;
        }
        pieces.Add(first, last);
    }
    return MeshDomain(pieces.Array(), m, n, o);
}

MeshDomain MeshDomain::CreateFromPoints(const IntArray& points, long m, long n, long o) {
    if (points.IsEmpty()) return MeshDomain(m, n, o);
    const long count = points.Length();
    const int32_t* p = points.Pointer();
    // The two ends are enough for the range, because the next line requires strictly increasing
    // points. A grid without cells accepts no point.
    bool valid = p[0] >= 0 && p[count - 1] < MeshDomainCellCount(m, n, o);
    for (long c = 1; valid && c < count; ++c) valid = p[c] > p[c - 1];
    if (!valid) {
        VQPutErrorMessage("Debug: Mesh Domain: The points need to be in increasing order and inside the valid range.");
        return MeshDomain(m, n, o);
    }
    MeshDomainIntervalList runs;
    long start = 0;
    // Runs one step past the last point to close the final run; c == count is tested first so that
    // p[count] is not read. Points 3, 4, 5, 9 give 3..5 and 9..9.
    for (long c = 1; c <= count; ++c) {
        if (c == count || p[c] != p[c - 1] + 1) {
            runs.Add(p[start], p[c - 1]);
            start = c;
        }
    }
    // Consecutive points can cross a row end, so the runs still need splitting.
    return CreateFromIntervals(runs.Array(), m, n, o);
}

MeshDomain MeshDomain::CreateFromMask(const CharacterArray& mask) {
    const long m = mask.m(), n = mask.n(), o = mask.o();
    // One zero size drops the others as well: a 0 x 5 x 1 mask gives a 0 x 0 x 0 grid.
    if (m * n == 0 || o == 0) return MeshDomain(0, 0, 0);
    if (!MeshDomainGridFits(m, n, o)) return MeshDomain();
    const char* cells = mask.Pointer();
    MeshDomainIntervalList runs;
    // Each row is scanned on its own, so a run stops at the row end and the list can go straight
    // to the constructor.
    for (long row = 0; row < n * o; ++row) {
        const char* r = cells + row * m;
        for (long i = 0; i < m;) {
            if (!r[i]) {
                ++i;
                continue;
            }
            const long start = i;
            while (i < m && r[i]) ++i;
            runs.Add(row * m + start, row * m + i - 1);
        }
    }
    if (runs.IsEmpty()) return MeshDomain(m, n, o);
    return MeshDomain(runs.Array(), m, n, o);
}

bool operator==(const MeshDomain& a, const MeshDomain& b) {
    // Compares the stored intervals, not the cells: 0..1 with 2..3 differs from 0..3, since
    // touching intervals are not merged. The count and bounds follow from what is compared.
    return a.m() == b.m() && a.n() == b.n() && a.o() == b.o() && a.intervals() == b.intervals();
}

bool operator!=(const MeshDomain& a, const MeshDomain& b) {
    return !(a == b);
}
