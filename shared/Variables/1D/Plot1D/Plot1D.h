#pragma once
// A one-dimensional function known at points: (x, f) pairs in segments that
// are drawn and processed separately (a gap between segments is never
// bridged).
//
// All points live in one 2 x N DoubleArray. Each segment starts with a header
// column whose row 1 holds the segment's point count k (row 0 is never read;
// builders write 0 there), followed by k point columns (x in row 0, f in
// row 1). A plot never changes after construction: copies share the array
// and the lock, and every operation that alters a plot builds a new one.
// The order and spacing tests are computed once per copy under the shared
// lock and cached.
#include <atomic>
#include <cstdint>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/Storage/VQLock.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQPairExtent.h"

class Plot1D {
public:
    // Empty: no storage, ranges not found.
    Plot1D();
    // One segment of the points (x[i], f[i]) in linear index order; arrays
    // of different lengths are reported and give the empty plot.
    Plot1D(const DoubleArray& x, const DoubleArray& f);
    // A valid plot array is shared; a single row or column becomes f over
    // x = 0, 1, ...; a 2-row array that is not a plot array becomes its
    // columns as (x, f) pairs (after the format message). Ranges filtered.
    explicit Plot1D(const DoubleArray& a);
    // Shares a valid plot array (anything else gives the empty plot).
    // knownFinite skips the per-point finiteness test of the ranges.
    Plot1D(const DoubleArray& a, bool knownFinite);
    // Shares a valid plot array of finite points whose extent, and whether
    // x never decreases inside its segments (1, else 0), its builder found
    // while it wrote them, so that no pass over the points is needed.
    Plot1D(const DoubleArray& a, const VQPairExtent& extent, int increasing);

    Plot1D(const Plot1D& other);
    Plot1D& operator=(const Plot1D& other);
    Plot1D(Plot1D&& other) noexcept;
    Plot1D& operator=(Plot1D&& other) noexcept;
    ~Plot1D() = default;

    const DoubleArray& data() const { return data_; }
    bool containsNonFinite() const { return containsNonFinite_; }
    bool xContainsNonFinite() const { return xContainsNonFinite_; }
    // The f and x ranges of the points that count (both finite unless the
    // plot was built as known finite); not found when none does.
    const VQBoundingRange& valueRange() const { return valueRange_; }
    const VQBoundingRange& boundingRange() const { return boundingRange_; }
    bool IsEmpty() const { return data_.Length() == 0; }
    long NumberOfColumns() const { return data_.IsEmpty() ? 0 : data_.n(); }

    // 1 when the plot is one segment of at least two points whose steps
    // agree with the first step to a relative 1e-5; else 0.
    int EquallySpacedPoints() const;
    // 1 when x never decreases (never fails to increase) inside any
    // segment; 0 otherwise and for the empty plot.
    int IncreasingPoints() const;
    // IncreasingPoints() when it is known without a pass over the points, else -1.
    int IncreasingPointsIfKnown() const { return data_.IsEmpty() ? 0 : increasingState_.load(); }
    int StrictlyIncreasingPoints() const;
    // Column of the first point whose x is above (not below) the next x of
    // its segment; the last column when none; -1 for the empty plot.
    int FailsToBeIncreasingAt() const;
    int FailsToBeStrictlyIncreasingAt() const;

    int HowManyPoints() const;
    int HowManySegments() const;
    // P x 1 x 1 arrays of the x (f) values of all points in order.
    DoubleArray X() const;
    DoubleArray F() const;

private:
    void computeBoundingBox(bool knownFinite);
    void takeRanges(const VQPairExtent& e);
    void copyStates(const Plot1D& other);
    int cachedTest(std::atomic<int32_t>& state, bool strict) const;
    int failsAt(bool strict) const;

    DoubleArray data_;
    bool containsNonFinite_ = false;
    bool xContainsNonFinite_ = false;
    VQBoundingRange valueRange_;
    VQBoundingRange boundingRange_;
    VQLock lock_;
    mutable std::atomic<int32_t> equallySpacedState_{-1};
    mutable std::atomic<int32_t> strictlyIncreasingState_{-1};
    mutable std::atomic<int32_t> increasingState_{-1};
};

// 0 for a valid plot array (or one without storage or columns), -1 for one
// without 2 rows or with a third dimension, else the code of the first fault
// met (reported): 5 a count that is not finite, 1 not integral, 2 below 1,
// 3 running past the last column.
int ValidPlotFormat(const DoubleArray& a);

// The points with a <= x <= b (ValueRegion: a <= f <= b); each run of kept
// points of a segment becomes a segment whose header holds the count in
// both rows.
Plot1D Region(const Plot1D& p, double a, double b);
Plot1D ValueRegion(const Plot1D& p, double a, double b);

// The curve of a gridded field (values(i, j) at (x0 + i·dx, y0 + j·dy)) along
// y at a fixed x, or along x at a fixed y, interpolated between the two
// neighbouring grid lines. A mask (1 = present) splits the curve into
// segments; a mask of another shape is reported and gives the empty plot.
Plot1D SliceFixX(const FloatArray& values, const CharacterArray& mask, double dx, double dy, double x0, double y0,
                 double x);
Plot1D SliceFixY(const FloatArray& values, const CharacterArray& mask, double dx, double dy, double x0, double y0,
                 double y);

// The plot's values at every entry of `at` (one value each): linear
// interpolation for order 0 (and order 1 with fewer than 4 points), else the
// cubic through four neighbouring points; a plot whose x is not increasing
// is searched for the bracketing interval (NaN when none). Empty unless the
// plot is one segment of at least two points.
DoubleArray InterpolateValuesAt(const Plot1D& p, DoubleArray at, int order);
