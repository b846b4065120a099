#pragma once
// A set of cells of a regular m x n x o grid, addressed by the flat index
// i + m (j + n k) (i fastest). Stored as a sorted list of disjoint, inclusive
// flat-index intervals, each within one row (the m cells with the same j and
// k), so a band of a large grid costs memory per row touched, not per cell.
// Indices are 32-bit: grids have at most 2^31 - 1 cells.
//
// A domain is a value: copies share the interval array and nothing changes a
// domain in place. Failures are reported to the message centre and answered
// with the result each operation names: often the empty domain of the grid
// (no cells, bounds covering the grid) or the zero domain (no cells, grid
// 0 x 0 x 0, every number 0).
#include <cstdint>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"

class MeshDomain {
public:
    MeshDomain() = default;  // the zero domain
    // The empty domain of the grid.
    MeshDomain(long m, long n, long o);
    // Holds the 2 x N interval array itself (shared), after checking that the
    // intervals are ordered, disjoint and inside the grid; expects each within
    // one row. A failed check is reported and gives the empty domain of the grid.
    MeshDomain(const IntArray& intervals, long m, long n, long o);

    // From 2 x N intervals in any row layout: checked, split at row ends.
    static MeshDomain CreateFromIntervals(const IntArray& intervals, long m, long n, long o);
    // From a strictly increasing list of flat indices (any shape).
    static MeshDomain CreateFromPoints(const IntArray& points, long m, long n, long o);
    // The non-zero cells of an m x n x o mask, row by row.
    static MeshDomain CreateFromMask(const CharacterArray& mask);

    const IntArray& intervals() const { return intervals_; }
    long IntervalCount() const { return intervals_.Length() / 2; }
    bool HasIntervals() const { return intervals_.NotEmpty(); }
    int64_t numberOfPoints() const { return numberOfPoints_; }
    int64_t m() const { return m_; }
    int64_t n() const { return n_; }
    int64_t o() const { return o_; }
    int64_t minI() const { return minI_; }
    int64_t maxI() const { return maxI_; }
    int64_t minJ() const { return minJ_; }
    int64_t maxJ() const { return maxJ_; }
    int64_t minK() const { return minK_; }
    int64_t maxK() const { return maxK_; }
    // Interval c: its first and last flat index.
    int32_t First(long c) const { return intervals_(0, c); }
    int32_t Last(long c) const { return intervals_(1, c); }

    // The flat index of the p-th cell in interval order; -1 outside.
    long GridOffsetFromDomainOffset(long p) const;
    // The cells in domain order: rows i, j (and k when o > 1); empty when o = 0.
    MutableIntArray Coordinates() const;
    // The cells with i = x on the n x o x 1 grid (new i = j, new j = k).
    MeshDomain SliceFixX(long x) const;
    // The cells with j = y on the m x o x 1 grid (new j = k).
    MeshDomain SliceFixY(long y) const;
    // The cells with k = z on the m x n x 1 grid.
    MeshDomain SliceFixZ(long z) const;

private:
    void setEmptyBounds();
    IntArray intervals_;
    int64_t numberOfPoints_ = 0;
    int64_t m_ = 0, n_ = 0, o_ = 0;
    int64_t minI_ = 0, maxI_ = 0, minJ_ = 0, maxJ_ = 0, minK_ = 0, maxK_ = 0;
};

// Same grid and equal interval arrays.
bool operator==(const MeshDomain& a, const MeshDomain& b);
bool operator!=(const MeshDomain& a, const MeshDomain& b);

// ---- domains made from masks, sizes and values ----

// The same cells as MeshDomain::CreateFromMask, found by one flat scan.
MeshDomain CreateDomainFromMask(const CharacterArray& mask);
// Every cell; the zero domain when a size is not positive.
MeshDomain FullDomain(long m, long n);
MeshDomain FullDomain(long m, long n, long o);
// The box i0..i1 x j0..j1 x k0..k1 (inclusive); the zero domain unless it lies
// in the grid with every lower end at most its upper end.
MeshDomain RectangularPortion(long i0, long i1, long m, long j0, long j1, long n, long k0, long k1, long o);
// Cells whose value v has a <= v <= b.
MeshDomain DomainInsideInterval(const FloatArray& values, float a, float b);
MeshDomain DomainInsideInterval(const DoubleArray& values, double a, double b);
// Cells whose value has v <= a or v >= b (the ends count as both; NaN as neither).
MeshDomain DomainOutsideInterval(const FloatArray& values, float a, float b);
MeshDomain DomainOutsideInterval(const DoubleArray& values, double a, double b);

// ---- set operations (both domains on the same grid, else the zero domain) ----

MeshDomain Intersection(const MeshDomain& a, const MeshDomain& b);
MeshDomain RemoveFromDomain(const MeshDomain& a, const MeshDomain& b);
// The zero domain for a grid without cells.
MeshDomain Complement(const MeshDomain& d);

// ---- queries and values ----

void RangeOfDomain(const MeshDomain& d, long& minI, long& maxI, long& minJ, long& maxJ);
void RangeOfDomain(const MeshDomain& d, long& minI, long& maxI, long& minJ, long& maxJ, long& minK, long& maxK);
// 1 at the domain's cells, 0 elsewhere; empty for a grid without cells.
CharacterArray Mask(const MeshDomain& d);
// In place; the array must have the grid's size, else it is left unchanged.
void SetValuesInDomain(MutableFloatArray& values, const MeshDomain& d, float value);
void SetValuesInDomain(MutableDoubleArray& values, const MeshDomain& d, double value);
// The values at the domain's cells in domain order, numberOfPoints x 1 x 1;
// empty when the array does not have the grid's size.
MutableFloatArray ExtractValues(const FloatArray& values, const MeshDomain& d);
MutableDoubleArray ExtractValues(const DoubleArray& values, const MeshDomain& d);

// ---- regions and sampling ----

// The cells with i0 <= i <= i1 and j0 <= row <= j1 (row = flat index / m),
// moved to a (i1 - i0 + 1) x (j1 - j0 + 1) x 1 grid.
MeshDomain Region(const MeshDomain& d, long i0, long i1, long j0, long j1);
MeshDomain Region(const MeshDomain& d, long i0, long i1, long j0, long j1, long k0, long k1);
// Every di-th column from i0 and every dj-th row from j0 of a 2D domain, as a
// domain of the sampled grid.
MeshDomain Sparsify(const MeshDomain& d, long i0, long di, long j0, long dj);
// The same in three dimensions; a stride that is not positive is reported and
// answers the domain unchanged.
MeshDomain Sparsify(const MeshDomain& d, long i0, long di, long j0, long dj, long k0, long dk);

// ---- plain-function bridge: domains made here belong to the caller ----

MeshDomain ExtractMeshDomain(const MeshDomain* d);
int32_t MeshDomain_Length(const MeshDomain* d);
MeshDomain* MeshDomain_CreateFromMask(const CharacterArray* mask);
MeshDomain* MeshDomain_CreateFromArray2D(const IntArray* intervals, int m, int n);
MeshDomain* MeshDomain_CreateFromArray3D(const IntArray* intervals, long m, long n, long o);
MeshDomain* MeshDomain_Region2D(const MeshDomain* d, int i0, long i1, long j0, long j1);
