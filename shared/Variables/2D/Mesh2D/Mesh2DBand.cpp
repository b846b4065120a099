/*
 * Keeps values for the domain's nodes only, packed one after another in the order of the
 * intervals, beside the grid settings. Walks that move values therefore advance a running position
 * in the packed array along with the node index, and accepts refuses a pair whose counts differ.
 * Bands are made from a full mesh by extracting its domain or removing a range of values; Region
 * and Compact cut them down, and ConvertToFullMesh spreads them out again. The cutting code relies
 * on each interval lying within one row.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2DBand.h"

#include <algorithm>
#include <cmath>

#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DValueKernels.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"

namespace {

int32_t nonNegative(int n) { return n < 0 ? 0 : n; }

// Spreads packed values over a whole m x n array, with 0 at nodes outside the domain: 5, 7 on the
// interval 2 to 3 of a 4 x 1 grid become 0, 0, 5, 7. The count placed goes back through written,
// which stays untouched when the array comes out empty, so the caller has to start it at 0.
template <class Array, class Mutable>
Mutable fullValues(const Array& values, const MeshDomain& domain, long& written) {
    Mutable whole(domain.m(), domain.n(), 1);
    if (whole.IsEmpty()) return whole;
    whole = 0;
    written = 0;
    for (long c = 0; c < domain.IntervalCount(); ++c)
        for (long k = domain.First(c); k <= domain.Last(c) && written < values.Length(); ++k)
            whole(k) = values(written++);
    return whole;
}

// The band must have its domain by now, since SetOffsetStride compares the stride with the band's
// m. The mesh keeps these indices in 64 bits and the band in 32, hence the casts.
void copyGridSettings(Mesh2DBand& band, const Mesh2D& mesh) {
    const VQMesh2DGrid& g = mesh.grid();
    band.SetGrid(g.xzero(), g.yzero(), g.dx(), g.dy());
    band.SetGridInfo(static_cast<int32_t>(g.iMin()), static_cast<int32_t>(g.iStride()), static_cast<int32_t>(g.jMin()),
                     static_cast<int32_t>(g.jStride()));
    band.SetOffsetStride(static_cast<int32_t>(g.offsetStrideM()), static_cast<int32_t>(g.offsetStrideN()));
}

// False means that there was nothing to remove, not that something failed; result is then left as
// it was, and the caller can go on with the mesh itself.
bool removeIntoBand(const Mesh2D& mesh, double low, double high, bool inside, Mesh2DBand& result) {
    const MeshDomain removed = RemovedByInterval(mesh, low, high, inside);
    if (!removed.HasIntervals()) return false;
    const MeshDomain kept = KeptAfterRemoving(mesh, removed);
    result = mesh.DoublePrecision() ? Mesh2DBand(ExtractValues(mesh.GetDoubleArray(), kept), kept)
                                    : Mesh2DBand(ExtractValues(mesh.GetFloatArray(), kept), kept);
    copyGridSettings(result, mesh);
    return true;
}

// The sub-grid to cut out: columns i0 to i1 and rows j0 to j1, both ends included, and its size M
// x N. Columns 2 to 4 make M = 3.
struct RegionPlan {
    int64_t i0, i1, j0, j1, M, N;
};

// The kept part of the band's intervals on the sub-grid, and (when copy is
// set) their values; false on an inconsistency.
template <class Array, class Mutable>
bool cutIntervals(const Mesh2DBand& band, const RegionPlan& r, long kept, long taking, bool copy, const Array& values,
                  Mutable& out, MutableIntArray& intervals) {
    const MeshDomain& d = band.domain();
    const int64_t m = d.m();
    // p is where the current interval's values start in the packed input, q the next free place in
    // the output, and written the number of intervals stored.
    long p = 0, q = 0, written = 0;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        const int64_t s = d.First(c), e = d.Last(c);
        // Row and end columns of the interval, valid only while it stays in one row: with m = 10,
        // nodes 13 to 17 are columns 3 to 7 of row 1.
        const int64_t row = s / m, a = s % m, b = e % m;
        if (row >= r.j0 && row <= r.j1 && a <= r.i1 && b >= r.i0) {
            // Clipped to the kept columns and renumbered for rows of length M. Columns 3 to 7 cut
            // to 5 to 8 leave 5 to 7, which in the first kept row become nodes 0 to 2.
            const int64_t lo = std::max(a, r.i0), hi = std::min(b, r.i1);
            // The array has room for exactly the intervals Region counted; one more would be
            // written past its end.
            if (written >= taking) return false;
            intervals(0, written) = static_cast<int32_t>(lo - r.i0 + (row - r.j0) * r.M);
            intervals(1, written) = static_cast<int32_t>(hi - r.i0 + (row - r.j0) * r.M);
            ++written;
            if (copy) {
                // Skips the values cut off on the left: an interval from column 3 with i0 = 5
                // starts reading two values after p.
                const long from = p + std::max<int64_t>(0, r.i0 - a);
                for (int64_t k = 0; k <= hi - lo; ++k) {
                    if (q >= kept) return false;
                    out(q++) = values(from + k);
                }
            }
        }
        // Done for skipped intervals as well, because their values still take up room in the
        // packed array.
        p += e - s + 1;
    }
    // Falling short is an error too: the arrays were sized from the counts, and unfilled places
    // would pass for data.
    return written == taking && (!copy || q == kept);
}

template <class Array, class Mutable>
Mesh2DBand regionIn(const Mesh2DBand& band, const RegionPlan& r, long kept, long taking, const Array& values) {
    // The kept values are a subset of the band's, so equal counts mean that none is dropped. The
    // value array can then serve as it is, and only the intervals are renumbered.
    const bool copy = kept != values.Length();
    Mutable out;
    if (copy) {
        out = Mutable(kept, 1, 1);
        if (out.IsEmpty()) return Mesh2DBand();
    }
    MutableIntArray intervals(2, taking, 1);
    if (!cutIntervals(band, r, kept, taking, copy, values, out, intervals)) {
        VQPutErrorMessage("Region(Mesh2DBand): internal error.");
        return Mesh2DBand();
    }
    const MeshDomain domain = MeshDomain::CreateFromIntervals(intervals, r.M, r.N, 1);
    Mesh2DBand result = copy ? Mesh2DBand(static_cast<const Array&>(out), domain) : Mesh2DBand(values, domain);
    // The origin moves to the first kept node: xzero 10, dx 0.5 and i0 = 2 give 11.
    result.SetGrid(band.xzero() + r.i0 * band.dx(), band.yzero() + r.j0 * band.dy(), band.dx(), band.dy());
    // The window start moves by whole strides, so a node keeps its place in the grid it was cut
    // from: iMin 100 with stride 2 and i0 = 3 becomes 106.
    result.SetGridInfo(static_cast<int32_t>(band.iMin() + r.i0 * band.iStride()), band.iStride(),
                       static_cast<int32_t>(band.jMin() + r.j0 * band.jStride()), band.jStride());
    // Still refers to the grid the band was cut from and is therefore not reduced to M; being at
    // least the band's m, it passes the check.
    result.SetOffsetStride(band.offsetStrideM(), band.offsetStrideN());
    return result;
}

}  // namespace

// A negative size makes both sizes 0, so -1 x 5 gives 0 x 0, while 0 x 5 stays 0 x 5.
Mesh2DBand::Mesh2DBand(int m, int n) : domain_(nonNegative(m) * (n >= 0), nonNegative(n) * (m >= 0), 1) {
    offsetStrideM_ = static_cast<int32_t>(domain_.m());
    offsetStrideN_ = static_cast<int32_t>(domain_.n());
}

// The values are stored only once accepts has taken the domain. A refused pair leaves the band
// without values and its domain as default-built.
Mesh2DBand::Mesh2DBand(const FloatArray& values, const MeshDomain& domain)
    : offsetStrideM_(static_cast<int32_t>(domain.m())), offsetStrideN_(static_cast<int32_t>(domain.n())) {
    if (accepts(values.Length(), domain)) floatValues_ = values;
}

Mesh2DBand::Mesh2DBand(const DoubleArray& values, const MeshDomain& domain)
    : offsetStrideM_(static_cast<int32_t>(domain.m())), offsetStrideN_(static_cast<int32_t>(domain.n())) {
    if (accepts(values.Length(), domain)) doubleValues_ = values;
}

// Keeps the rule the rest of the code depends on, one stored value per domain node, and sets
// domain_ itself when the pair passes.
bool Mesh2DBand::accepts(long valueCount, const MeshDomain& domain) {
    if (domain.o() >= 2) {
        VQPutErrorMessage("When creating Mesh2DBand: Domain is three dimensional.");
        return false;
    }
    if (valueCount != domain.numberOfPoints()) {
        VQPutErrorMessage("When creating Mesh2DBand: Array and domain not compatible.");
        return false;
    }
    domain_ = domain;
    return true;
}

// Needs no mask, as nodes outside the domain have no stored value. Nothing is cached, so each call
// searches the array again.
bool Mesh2DBand::calculateMinMax(double& min, double& max) const {
    if (DoublePrecision()) return doubleValues_.calculateMinMax(min, max);
    float lo = 0, hi = 0;
    const bool found = floatValues_.calculateMinMax(lo, hi);
    min = lo;
    max = hi;
    return found;
}

double Mesh2DBand::Minimum() const { return DoublePrecision() ? doubleValues_.Minimum() : floatValues_.Minimum(); }
double Mesh2DBand::Maximum() const { return DoublePrecision() ? doubleValues_.Maximum() : floatValues_.Maximum(); }

FloatArray Mesh2DBand::GetFloatArray() const {
    // A band without values gives back its empty float array instead of converting an empty double
    // one.
    if (FloatPrecision() || !DoublePrecision()) return floatValues_;
    return ConvertToFloatArray(doubleValues_);
}

DoubleArray Mesh2DBand::GetDoubleArray() const {
    if (DoublePrecision() || !FloatPrecision()) return doubleValues_;
    return ConvertToDoubleArray(floatValues_);
}

// Interval ends are 32-bit integers and count like floats. With 1000 doubles and an interval array
// of 40 entries the sum is 160 + 8000 + 100 = 8260.
int64_t Mesh2DBand::MemoryUsed() const {
    return 4 * (static_cast<int64_t>(floatValues_.Length()) + domain_.intervals().Length()) +
           8 * static_cast<int64_t>(doubleValues_.Length()) + 100;
}

// Changes origin and steps alone; unlike the setter of the same name in Mesh2D, it keeps the
// domain and the offset strides.
void Mesh2DBand::SetGrid(double xzero, double yzero, double dx, double dy) {
    if (dx <= 0 || dy <= 0) {
        VQPutErrorMessage("Mesh2DBand : Setting the grid: One of the grid dimensions is <= 0.0, defaulting to 1.0");
        if (dx <= 0) dx = 1.0;
        if (dy <= 0) dy = 1.0;
    }
    xzero_ = xzero;
    yzero_ = yzero;
    dx_ = dx;
    dy_ = dy;
}

void Mesh2DBand::SetGridInfo(int32_t iMin, int32_t iStride, int32_t jMin, int32_t jStride) {
    if (iStride == 0 || jStride == 0) {
        VQPutErrorMessage("Mesh2DBand::SetGridInfo: Strides have to be !=0");
        return;
    }
    iMin_ = iMin;
    iStride_ = iStride;
    jMin_ = jMin;
    jStride_ = jStride;
}

void Mesh2DBand::SetOffsetStride(int32_t offsetStrideM, int32_t offsetStrideN) {
    // Tested before either field is written, so a refused call leaves both strides as they were.
    // Only the M stride is checked.
    if (offsetStrideM < m()) {
        VQPutErrorMessage("Mesh2DBand::SetOffsetStride: stride too small.");
        return;
    }
    offsetStrideM_ = offsetStrideM;
    offsetStrideN_ = offsetStrideN;
}

// Values and domain stay this band's own. If the other's offset stride is below this band's m,
// that last step is refused while the settings before it remain.
void Mesh2DBand::SetSameGridInformation(const Mesh2DBand& other) {
    SetGrid(other.xzero_, other.yzero_, other.dx_, other.dy_);
    SetGridInfo(other.iMin_, other.iStride_, other.jMin_, other.jStride_);
    SetOffsetStride(other.offsetStrideM_, other.offsetStrideN_);
}

Mesh2D Mesh2DBand::ConvertToFullMesh() const {
    // The node count in 64 bits: a 32-bit product wraps for large grids and
    // would let them past the limit.
    if (m() * n() > kMesh2DBandFullMeshLimit) {
        VQPutErrorMessage("Debug: Right now can't convert a mesh with more than 4 million entries.");
        return Mesh2D();
    }
    // The mask is made from the same domain that sizes the value array, so the mesh constructor
    // finds matching sizes and keeps the grid with its mask.
    VQMesh2DGrid grid = SetMask(VQMesh2DGrid(xzero_, yzero_, dx_, dy_), Mask(domain_));
    grid = SetStrides(grid, iMin_, iStride_, jMin_, jStride_);
    long written = 0;
    Mesh2D mesh;
    if (DoublePrecision()) {
        mesh = Mesh2D(grid, fullValues<DoubleArray, MutableDoubleArray>(doubleValues_, domain_, written));
    } else {
        mesh = Mesh2D(grid, fullValues<FloatArray, MutableFloatArray>(floatValues_, domain_, written));
    }
    const long length = DoublePrecision() ? doubleValues_.Length() : floatValues_.Length();
    // Also reached when the whole array could not be made, as written is then still 0. The mesh is
    // returned even after the message.
    if (written != length) VQPutErrorMessage("Severe internal error when converting to a full mesh.");
    mesh.SetOffsetStride(offsetStrideM_, offsetStrideN_);
    return mesh;
}

Mesh2DBand Mesh2DBand::RemoveNanAndInfNumbers() const {
    if (!GetFloatArray().ContainsNonFiniteNumbers()) return *this;
    VQPutErrorMessage("Mesh2DBand::RemoveNanAndInfNumbers: Not implemented for this case.");
    return Mesh2DBand();
}

// The same domain picks the values and goes into the band, so the two counts agree. An unmasked
// mesh yields all its nodes.
Mesh2DBand ExtractMeshBand(const Mesh2D& mesh) {
    const MeshDomain domain = mesh.GetDomain();
    Mesh2DBand band = mesh.DoublePrecision() ? Mesh2DBand(ExtractValues(mesh.GetDoubleArray(), domain), domain)
                                             : Mesh2DBand(ExtractValues(mesh.GetFloatArray(), domain), domain);
    copyGridSettings(band, mesh);
    return band;
}

bool RemoveValuesOutsideInterval(const Mesh2D& mesh, double low, double high, Mesh2DBand& result) {
    return removeIntoBand(mesh, low, high, false, result);
}

bool RemoveValuesInsideInterval(const Mesh2D& mesh, double low, double high, Mesh2DBand& result) {
    return removeIntoBand(mesh, low, high, true, result);
}

// Moves the grid and leaves values and domain alone: xzero 2 and dx 0.5 with scale 4 and shift 1
// become 9 and 2. Both scales have to be positive, because SetGrid reports a step that is not and
// puts 1 in its place.
Mesh2DBand ScaleAndShift(const Mesh2DBand& band, _Point2D shift, double scaleX, double scaleY) {
    Mesh2DBand result = band;
    result.SetGrid(band.xzero() * scaleX + shift.x, band.yzero() * scaleY + shift.y, band.dx() * scaleX,
                   band.dy() * scaleY);
    return result;
}

Mesh2DBand Region(const Mesh2DBand& band, double xmin, double xmax, double ymin, double ymax) {
    const int64_t m = band.m(), n = band.n();
    // A window that reaches the outermost nodes on all four sides cuts nothing, so the band is
    // returned with its settings unchanged.
    if (xmin <= band.xzero() && ymin <= band.yzero() && xmax >= band.xzero() + (m - 1) * band.dx() &&
        ymax >= band.yzero() + (n - 1) * band.dy())
        return band;
    // Also protects the divisions by m further down.
    if (m <= 0 || n <= 0) return Mesh2DBand();
    const VQIndexSpan si = IndexSpanOfInterval(xmin, xmax, band.xzero(), band.dx(), m, 1e-5);
    const VQIndexSpan sj = IndexSpanOfInterval(ymin, ymax, band.yzero(), band.dy(), n, 1e-5);
    // The window can fall between two nodes or beside the grid and then holds no node at all.
    if (si.last < si.first || sj.last < sj.first) return Mesh2DBand();
    const RegionPlan r{si.first, si.last, sj.first, sj.last, si.last - si.first + 1, sj.last - sj.first + 1};
    const MeshDomain& d = band.domain();
    // A first pass that only counts, so that regionIn can allocate exact sizes. Its overlap test
    // must match the one in cutIntervals, or the second pass ends in an internal error.
    long taking = 0, kept = 0;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        const int64_t s = d.First(c), e = d.Last(c), row = s / m, a = s % m, b = e % m;
        if (row < r.j0 || row > r.j1 || a > r.i1 || b < r.i0) continue;
        ++taking;
        // Both ends are included: columns 3 to 7 against a window of 5 to 8 add 7 - 5 + 1 = 3.
        kept += std::min(b, r.i1) - std::max(a, r.i0) + 1;
    }
    if (taking == 0) return Mesh2DBand();
    if (band.DoublePrecision())
        return regionIn<DoubleArray, MutableDoubleArray>(band, r, kept, taking, band.GetDoubleArray());
    return regionIn<FloatArray, MutableFloatArray>(band, r, kept, taking, band.GetFloatArray());
}

// Cuts the grid down to the rows and columns the domain uses. The window reaches half a step past
// the outermost nodes, so rounding can't lose them and their neighbours stay out: columns 2 to 5
// with dx 0.5 and xzero 0 give 0.75 to 2.75, around nodes at 1 and 2.5.
Mesh2DBand Compact(const Mesh2DBand& band) {
    long iMin, iMax, jMin, jMax;
    RangeOfDomain(band.domain(), iMin, iMax, jMin, jMax);
    return Region(band, (iMin - 0.5) * band.dx() + band.xzero(), (iMax + 0.5) * band.dx() + band.xzero(),
                  (jMin - 0.5) * band.dy() + band.yzero(), (jMax + 0.5) * band.dy() + band.yzero());
}

// The domain is used again, so the truncated copy has to hold as many values as before, or accepts
// would refuse it.
Mesh2DBand TruncateValuesOutside(const Mesh2DBand& band, double low, double high) {
    Mesh2DBand result =
        band.DoublePrecision()
            ? Mesh2DBand(TruncatedCopy<DoubleArray, MutableDoubleArray>(band.GetDoubleArray(), low, high),
                         band.domain())
            : Mesh2DBand(TruncatedCopy<FloatArray, MutableFloatArray>(band.GetFloatArray(), low, high), band.domain());
    // The new band starts with default origin, steps and window, so the source's are carried over
    // here.
    result.SetSameGridInformation(band);
    return result;
}

// One x per stored value and in the same order, so entry p belongs to value p. Node 13 with m = 10
// is column 3, which dx 0.5 and xzero 1 place at 2.5.
MutableDoubleArray XCoordinates(const Mesh2DBand& band) {
    const MeshDomain& d = band.domain();
    MutableDoubleArray x(d.numberOfPoints(), 1, 1);
    long p = 0;
    for (long c = 0; c < d.IntervalCount(); ++c)
        for (long k = d.First(c); k <= d.Last(c); ++k)
            x(p++) = static_cast<double>(k % d.m()) * band.dx() + band.xzero();
    return x;
}

MutableDoubleArray YCoordinates(const Mesh2DBand& band) {
    const MeshDomain& d = band.domain();
    MutableDoubleArray y(d.numberOfPoints(), 1, 1);
    long p = 0;
    for (long c = 0; c < d.IntervalCount(); ++c) {
        // The row is the same along an interval, so y is computed once from its first node: 13 /
        // 10 is row 1, and dy 2 with yzero 1 gives 3.
        const double v = static_cast<double>(d.First(c) / d.m()) * band.dy() + band.yzero();
        for (long k = d.First(c); k <= d.Last(c); ++k) y(p++) = v;
    }
    return y;
}
