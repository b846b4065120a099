// Domains made from masks, sizes and values, and the set operations.
#include <cstring>

#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/MeshDomainIntervals.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// Maximal runs of entries that pass the test, across rows, as a domain of the
// array's grid.
template <class T, class Test>
MeshDomain runsOf(const T* values, long m, long n, long o, Test pass) {
    if (!MeshDomainGridFits(m, n, o)) return MeshDomain();
    // A grid with a zero size has 0 cells, so the values are not read and the result is the empty
    // domain of that grid.
    const int64_t cells = MeshDomainCellCount(m, n, o);
    MeshDomainIntervalList runs;
    for (int64_t c = 0; c < cells;) {
        if (!pass(values[c])) {
            ++c;
            continue;
        }
        const int64_t start = c;
        while (c < cells && pass(values[c])) ++c;
        // c is now one past the run. A run may cross row ends: with m = 4, passing cells 2..5 form
        // one run, which CreateFromIntervals splits into 2..3 and 4..5.
        runs.Add(start, c - 1);
    }
    return MeshDomain::CreateFromIntervals(runs.Array(), m, n, o);
}

// A flat index names the same cell in two domains only if all three sizes agree.
bool sameGrid(const MeshDomain& a, const MeshDomain& b) {
    return a.m() == b.m() && a.n() == b.n() && a.o() == b.o();
}

}  // namespace

MeshDomain CreateDomainFromMask(const CharacterArray& mask) {
    return runsOf(mask.Pointer(), mask.m(), mask.n(), mask.o(), [](char c) { return c != 0; });
}

MeshDomain FullDomain(long m, long n) {
    return FullDomain(m, n, 1);
}

MeshDomain FullDomain(long m, long n, long o) {
    // The sizes are tested separately because a grid with a size of 0 or less counts as 0 cells
    // and would pass the fit test.
    if (m <= 0 || n <= 0 || o <= 0 || !MeshDomainGridFits(m, n, o)) return MeshDomain();
    MeshDomainIntervalList rows;
    // Adds one interval per row although neighbouring rows touch, because the constructor expects
    // intervals within one row and does not split them. With m = 4 the list starts 0..3, 4..7.
    for (int64_t r = 0; r < int64_t(n) * o; ++r) rows.Add(r * m, r * m + m - 1);
    return MeshDomain(rows.Array(), m, n, o);
}

MeshDomain RectangularPortion(long i0, long i1, long m, long j0, long j1, long n, long k0, long k1, long o) {
    // The chain of comparisons also forces m, n and o to be positive.
    if (!(0 <= i0 && i0 <= i1 && i1 < m && 0 <= j0 && j0 <= j1 && j1 < n && 0 <= k0 && k0 <= k1 && k1 < o))
        return MeshDomain();
    if (!MeshDomainGridFits(m, n, o)) return MeshDomain();
    MeshDomainIntervalList rows;
    // k outside and j inside gives increasing flat indices, the order the constructor checks for.
    for (int64_t k = k0; k <= k1; ++k)
        for (int64_t j = j0; j <= j1; ++j) {
            // With m = 5 and n = 4, row j = 2 of layer k = 1 starts at 5 (2 + 4) = 30, so columns
            // 1..3 become 31..33.
            const int64_t rowStart = m * (j + n * k);
            rows.Add(rowStart + i0, rowStart + i1);
        }
    return MeshDomain(rows.Array(), m, n, o);
}

MeshDomain DomainInsideInterval(const FloatArray& values, float a, float b) {
    // NaN fails both comparisons and is left out; with a > b no value passes.
    return runsOf(values.Pointer(), values.m(), values.n(), values.o(), [=](float v) { return a <= v && v <= b; });
}

MeshDomain DomainInsideInterval(const DoubleArray& values, double a, double b) {
    return runsOf(values.Pointer(), values.m(), values.n(), values.o(), [=](double v) { return a <= v && v <= b; });
}

MeshDomain DomainOutsideInterval(const FloatArray& values, float a, float b) {
    // If a >= b, every value except NaN passes.
    return runsOf(values.Pointer(), values.m(), values.n(), values.o(), [=](float v) { return v >= b || v <= a; });
}

MeshDomain DomainOutsideInterval(const DoubleArray& values, double a, double b) {
    return runsOf(values.Pointer(), values.m(), values.n(), values.o(), [=](double v) { return v >= b || v <= a; });
}

// ---- set operations ----

MeshDomain Intersection(const MeshDomain& a, const MeshDomain& b) {
    if (!sameGrid(a, b)) {
        VQPutErrorMessage("Incompatible domains for domain intersection.  The domains have different sizes.");
        return MeshDomain();
    }
    if (!a.HasIntervals() || !b.HasIntervals()) return MeshDomain(a.m(), a.n(), a.o());
    MeshDomainIntervalList overlaps;
    long ia = 0, ib = 0;
    // Walks both sorted lists together. Every pass advances exactly one of the two indices, so the
    // cost is linear in the number of intervals, not cells.
    while (ia < a.IntervalCount() && ib < b.IntervalCount()) {
        if (a.Last(ia) < b.First(ib)) {
            ++ia;
        } else if (b.Last(ib) < a.First(ia)) {
            ++ib;
        } else {
            overlaps.Add(std::max(a.First(ia), b.First(ib)), std::min(a.Last(ia), b.Last(ib)));
            // The interval that ends first is finished, while the other may still meet the next
            // one. For 0..5 against 2..3 and 5..7, the overlap 2..3 retires 2..3, and 0..5 stays
            // to give 5..5.
            if (a.Last(ia) < b.Last(ib))
                ++ia;
            else
                ++ib;
        }
    }
    if (overlaps.IsEmpty()) return MeshDomain(a.m(), a.n(), a.o());
    return MeshDomain::CreateFromIntervals(overlaps.Array(), a.m(), a.n(), a.o());
}

MeshDomain Complement(const MeshDomain& d) {
    const int64_t cells = MeshDomainCellCount(d.m(), d.n(), d.o());
    if (cells == 0) {
        VQPutErrorMessage("Complement: Trying to take a complement of an invalid domain.");
        return MeshDomain();
    }
    if (!MeshDomainGridFits(d.m(), d.n(), d.o())) return MeshDomain();
    MeshDomainIntervalList gaps;
    if (!d.HasIntervals()) {
        // One interval over the whole grid; CreateFromIntervals cuts it into rows.
        gaps.Add(0, cells - 1);
    } else {
        const long count = d.IntervalCount();
        // The complement is the gap before the first interval, those between neighbours and the
        // one after the last. On a single row of 10 cells, 2..4 and 7..9 leave 0..1 and 5..6.
        if (d.First(0) > 0) gaps.Add(0, d.First(0) - 1);
        // Intervals that meet at a row end, such as 0..3 and 4..7, leave no gap; without the test
        // a reversed interval 4..3 would be added.
        for (long c = 1; c < count; ++c)
            if (d.First(c) != d.Last(c - 1) + 1) gaps.Add(d.Last(c - 1) + 1, d.First(c) - 1);
        if (d.Last(count - 1) != cells - 1) gaps.Add(d.Last(count - 1) + 1, cells - 1);
    }
    return MeshDomain::CreateFromIntervals(gaps.Array(), d.m(), d.n(), d.o());
}

MeshDomain RemoveFromDomain(const MeshDomain& a, const MeshDomain& b) {
    if (!sameGrid(a, b)) {
        VQPutErrorMessage("Difference of Mesh domains, the domains need to have the same size.");
        return MeshDomain();
    }
    // With nothing to remove, a is returned as it is, sharing its intervals.
    if (!b.HasIntervals()) return a;
    // Works on one byte per cell, so unlike Intersection the memory used grows with the grid.
    // Clearing a cell that a does not hold changes nothing, as it is already 0.
    MutableCharacterArray mask = Mask(a).Copy();
    char* cells = mask.Pointer();
    for (long c = 0; c < b.IntervalCount(); ++c)
        std::memset(cells + b.First(c), 0, size_t(b.Last(c) - b.First(c) + 1));
    return CreateDomainFromMask(mask);
}

// ---- queries and values ----

void RangeOfDomain(const MeshDomain& d, long& minI, long& maxI, long& minJ, long& maxJ) {
    // A domain without cells reports bounds that cover its grid, so these numbers alone do not
    // tell empty from full; numberOfPoints does.
    minI = d.minI(), maxI = d.maxI(), minJ = d.minJ(), maxJ = d.maxJ();
}

void RangeOfDomain(const MeshDomain& d, long& minI, long& maxI, long& minJ, long& maxJ, long& minK, long& maxK) {
    RangeOfDomain(d, minI, maxI, minJ, maxJ);
    minK = d.minK(), maxK = d.maxK();
}

CharacterArray Mask(const MeshDomain& d) {
    if (MeshDomainCellCount(d.m(), d.n(), d.o()) == 0 || !MeshDomainGridFits(d.m(), d.n(), d.o()))
        return CharacterArray();
    MutableCharacterArray mask(d.m(), d.n(), d.o());
    mask.Fill(0);
    char* cells = mask.Pointer();
    // Both ends belong to the interval, hence the + 1 in the length.
    for (long c = 0; c < d.IntervalCount(); ++c) std::memset(cells + d.First(c), 1, size_t(d.Last(c) - d.First(c) + 1));
    return mask;
}

namespace {

template <class Mutable, class T>
void setValues(Mutable& values, const MeshDomain& d, T value) {
    // The intervals index the array directly, so equal sizes are what keeps the writes inside it.
    if (values.m() != d.m() || values.n() != d.n() || values.o() != d.o()) {
        VQPutErrorMessage("Setting values in domain: the dimensions don't match.");
        return;
    }
    T* data = values.Pointer();
    for (long c = 0; c < d.IntervalCount(); ++c)
        for (int64_t f = d.First(c); f <= d.Last(c); ++f) data[f] = value;
}

template <class Result, class Read>
Result extractValues(const Read& values, const MeshDomain& d) {
    if (values.m() != d.m() || values.n() != d.n() || values.o() != d.o()) {
        VQPutErrorMessage("Extracting values from a mesh: Domain is incompatible.");
        return Result();
    }
    if (d.numberOfPoints() == 0) return Result();
    // numberOfPoints is the sum of the interval lengths, so the copy below fills the result
    // exactly. Entry p is the value at GridOffsetFromDomainOffset(p).
    Result out(static_cast<long>(d.numberOfPoints()), 1, 1);
    auto* to = out.Pointer();
    const auto* from = values.Pointer();
    for (long c = 0; c < d.IntervalCount(); ++c)
        for (int64_t f = d.First(c); f <= d.Last(c); ++f) *to++ = from[f];
    return out;
}

}  // namespace

void SetValuesInDomain(MutableFloatArray& values, const MeshDomain& d, float value) {
    setValues(values, d, value);
}

void SetValuesInDomain(MutableDoubleArray& values, const MeshDomain& d, double value) {
    setValues(values, d, value);
}

MutableFloatArray ExtractValues(const FloatArray& values, const MeshDomain& d) {
    return extractValues<MutableFloatArray>(values, d);
}

MutableDoubleArray ExtractValues(const DoubleArray& values, const MeshDomain& d) {
    return extractValues<MutableDoubleArray>(values, d);
}

long MeshDomain::GridOffsetFromDomainOffset(long p) const {
    if (p < 0 || p >= numberOfPoints_) return -1;
    int64_t before = 0;
    // Skips whole intervals while counting their cells. For 2..4 and 8..9, p = 3 passes the first
    // three cells and lands on 8. Each call starts from the first interval, so visiting many cells
    // is cheaper by walking the intervals.
    for (long c = 0; c < IntervalCount(); ++c) {
        const int64_t cells = int64_t(Last(c)) - First(c) + 1;
        if (p < before + cells) return long(First(c) + (p - before));
        before += cells;
    }
    return -1;
}

MutableIntArray MeshDomain::Coordinates() const {
    if (o_ == 0 || numberOfPoints_ == 0) return MutableIntArray();
    const long rows = o_ > 1 ? 3 : 2;
    MutableIntArray out(rows, static_cast<long>(numberOfPoints_), 1);
    int32_t* to = out.Pointer();
    const int64_t mn = m_ * n_;
    for (long c = 0; c < IntervalCount(); ++c) {
        const int64_t first = First(c);
        // One j serves the whole interval because it lies in one row, and for the same reason the
        // loop below can run from first % m to Last % m. With m = 4, n = 3 and o = 2, interval
        // 17..18 gives (1, 1, 1) and (2, 1, 1).
        const int32_t j = static_cast<int32_t>(o_ == 1 ? first / m_ : (first % mn) / m_);
        for (int64_t i = first % m_; i <= Last(c) % m_; ++i) {
            *to++ = static_cast<int32_t>(i);
            *to++ = j;
            if (rows == 3) *to++ = static_cast<int32_t>(first / mn);
        }
    }
    return out;
}
