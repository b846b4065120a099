/*
 * Holds a field's values in a float or a double array beside the grid that places and masks its
 * nodes. The constructors fit the grid to the size of the values, and the setters swap in an
 * altered grid. Range and extremes are taken from the whole array when no domain is defined and
 * from the domain's nodes otherwise. The range is worked out on first request and cached under the
 * lock, which copying and assigning treat differently.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// A grid that already has the right size keeps its mask and strides; ChangeSize is left for a
// mismatch, where a mask can't be kept.
VQMesh2DGrid gridForValues(const VQMesh2DGrid& grid, int64_t m, int64_t n) {
    if (grid.m() == m && grid.n() == n) return grid;
    return ChangeSize(grid, m, n);
}

// Smallest or largest value of the domain, 0 when it has no intervals. Comparisons with NaN are
// false, so a NaN in first place stays the result, while a later one never replaces the running
// value: 3, NaN, 1 gives 1 as the smallest.
template <class Array>
double firstOrderValue(const Array& values, const MeshDomain& domain, bool smallest) {
    if (!domain.HasIntervals()) return 0.0;
    double running = values(domain.First(0));
    for (long c = 0; c < domain.IntervalCount(); ++c)
        for (long k = domain.First(c); k <= domain.Last(c); ++k) {
            const double v = values(k);
            if (smallest ? v < running : v > running) running = v;
        }
    return running;
}

}  // namespace

Mesh2D::Mesh2D(const FloatArray& values)
    : floatValues_(values), grid_(ChangeSize(VQMesh2DGrid(), values.m(), values.n())) {}

Mesh2D::Mesh2D(const DoubleArray& values)
    : doubleValues_(values), grid_(ChangeSize(VQMesh2DGrid(), values.m(), values.n())) {}

Mesh2D::Mesh2D(const VQMesh2DGrid& grid, const FloatArray& values)
    : floatValues_(values), grid_(gridForValues(grid, values.m(), values.n())) {}

Mesh2D::Mesh2D(const VQMesh2DGrid& grid, const DoubleArray& values)
    : doubleValues_(values), grid_(gridForValues(grid, values.m(), values.n())) {}

Mesh2D::Mesh2D(const Mesh2D& other)
    : floatValues_(other.floatValues_), doubleValues_(other.doubleValues_), grid_(other.grid_) {
    // Left out of the initializer list because another thread may be filling the source's cache,
    // which has to be read under its lock.
    copyCacheFrom(other);
}

Mesh2D& Mesh2D::operator=(const Mesh2D& other) {
    if (this == &other) return *this;
    floatValues_ = other.floatValues_;
    doubleValues_ = other.doubleValues_;
    grid_ = other.grid_;
    copyCacheFrom(other);
    // Taken over last, once the cache has been copied under the source's lock; from here on one
    // lock guards both meshes.
    lock_ = other.lock_;
    return *this;
}

// The four fields belong together and are copied in one locked step. Otherwise state 1 could
// arrive with a minimum from before the computation.
void Mesh2D::copyCacheFrom(const Mesh2D& other) {
    VQLockGuard hold(other.lock_);
    rangeState_ = other.rangeState_;
    containsNonFinite_ = other.containsNonFinite_;
    cachedMinimum_ = other.cachedMinimum_;
    cachedMaximum_ = other.cachedMaximum_;
}

FloatArray Mesh2D::GetFloatArray() const {
    // With both arrays empty the stored empty one is returned, so a conversion is made only when
    // the doubles hold the data.
    if (floatValues_.NotEmpty() || doubleValues_.IsEmpty()) return floatValues_;
    return ConvertToFloatArray(doubleValues_);
}

DoubleArray Mesh2D::GetDoubleArray() const {
    if (doubleValues_.NotEmpty() || floatValues_.IsEmpty()) return doubleValues_;
    return ConvertToDoubleArray(floatValues_);
}

MeshDomain Mesh2D::GetDomain() const {
    if (IsEmpty()) return MeshDomain();
    if (grid_.domainIsDefined()) return grid_.GetDomain();
    // One interval over all nodes, 0 to 11 on a 4 x 3 mesh. The empty mesh has returned already,
    // so the last index is not negative.
    MutableIntArray whole(2, 1, 1);
    whole(0, 0) = 0;
    whole(1, 0) = static_cast<int32_t>(m() * n() - 1);
    return MeshDomain::CreateFromIntervals(whole, m(), n(), 1);
}

// Fills the cache; the caller must hold the lock, as calculateMinMax does.
void Mesh2D::computeRange() const {
    containsNonFinite_ = false;
    if (!grid_.domainIsDefined()) {
        bool found;
        if (DoublePrecision()) {
            found = doubleValues_.calculateMinMax(cachedMinimum_, cachedMaximum_, containsNonFinite_);
        } else {
            float lo = 0, hi = 0;
            found = floatValues_.calculateMinMax(lo, hi, containsNonFinite_);
            cachedMinimum_ = lo;
            cachedMaximum_ = hi;
        }
        rangeState_ = found ? 1 : 0;
        return;
    }
    // Starting from +inf and -inf, the first finite value sets both ends: 3 and then -1 leave lo
    // at -1 and hi at 3.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const CharacterArray& mask = grid_.mask();
    // The shorter length bounds the walk, so neither the mask nor the values are read past their
    // end.
    const long count = std::min(mask.Length(), DoublePrecision() ? doubleValues_.Length() : floatValues_.Length());
    const char* bytes = mask.Pointer();
    for (long k = 0; k < count; ++k) {
        if (!bytes[k]) continue;
        const double v = DoublePrecision() ? doubleValues_.Pointer()[k] : floatValues_.Pointer()[k];
        // Reached for masked-in nodes only, so a NaN outside the domain does not set the flag.
        if (!std::isfinite(v)) {
            containsNonFinite_ = true;
            continue;
        }
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    cachedMinimum_ = lo;
    cachedMaximum_ = hi;
    rangeState_ = 1;
}

// The state is tested under the lock, so one thread computes while the others wait and then read
// the cache. State 0 counts as computed too: an unsuccessful search is not repeated.
bool Mesh2D::calculateMinMax(double& min, double& max) const {
    VQLockGuard hold(lock_);
    if (rangeState_ == -1) computeRange();
    min = cachedMinimum_;
    max = cachedMaximum_;
    return rangeState_ == 1;
}

bool Mesh2D::ContainsNonFiniteNumbers() const {
    double min, max;
    if (!calculateMinMax(min, max)) return false;
    // calculateMinMax takes the lock itself and has released it by now, so it is taken anew to
    // read the flag.
    VQLockGuard hold(lock_);
    return containsNonFinite_;
}

double Mesh2D::Minimum() const {
    if (!grid_.domainIsDefined()) return DoublePrecision() ? doubleValues_.Minimum() : floatValues_.Minimum();
    return DoublePrecision() ? firstOrderValue(doubleValues_, grid_.GetDomain(), true)
                             : firstOrderValue(floatValues_, grid_.GetDomain(), true);
}

double Mesh2D::Maximum() const {
    if (!grid_.domainIsDefined()) return DoublePrecision() ? doubleValues_.Maximum() : floatValues_.Maximum();
    return DoublePrecision() ? firstOrderValue(doubleValues_, grid_.GetDomain(), false)
                             : firstOrderValue(floatValues_, grid_.GetDomain(), false);
}

// Four bytes per float, eight per double, one per mask element and a fixed 88: a 10 x 10 double
// mesh with an empty mask gives 888.
int64_t Mesh2D::MemoryUsed() const {
    return 4 * static_cast<int64_t>(floatValues_.Length()) + 8 * static_cast<int64_t>(doubleValues_.Length()) +
           static_cast<int64_t>(grid_.mask().Length()) + 88;
}

void Mesh2D::SetGrid(double xzero, double yzero, double dx, double dy) {
    if (dx <= 0 || dy <= 0) {
        VQPutErrorMessage("Mesh2D : Setting the grid: One of the grid dimensions is <= 0.0, defaulting to 1.0");
        // Each step is replaced on its own: dx = -2 with dy = 3 becomes 1 and 3.
        if (dx <= 0) dx = 1.0;
        if (dy <= 0) dy = 1.0;
    }
    grid_ = ChangeSize(VQMesh2DGrid(xzero, yzero, dx, dy), m(), n());
}

void Mesh2D::SetGridInfo(int64_t iMin, int64_t iStride, int64_t jMin, int64_t jStride) {
    if (iStride == 0 || jStride == 0) {
        VQPutErrorMessage("Mesh2D::SetGridInfo: Strides have to be !=0");
        return;
    }
    grid_ = SetStrides(grid_, iMin, iStride, jMin, jStride);
}

void Mesh2D::SetOffsetStride(int64_t offsetStrideM, int64_t offsetStrideN) {
    if (offsetStrideM < m()) {
        VQPutErrorMessage("Mesh2D::SetOffsetStride: stride too small.");
        return;
    }
    grid_ = SetStrides(grid_, offsetStrideM, offsetStrideN);
}

void Mesh2D::SetDomain(const MeshDomain& domain) {
    if (domain.m() != m() || domain.n() != n() || domain.o() > 1) {
        VQPutErrorMessage("Debug: Setting Mesh domain: Incorrect dimension.");
        return;
    }
    // The :: is needed, since inside the class the plain name finds the member SetMask and hides
    // the free function.
    grid_ = ::SetMask(grid_, Mask(domain));
}

void Mesh2D::SetMask(const CharacterArray& mask) {
    if (mask.m() != m() || mask.n() != n() || mask.o() > 1) {
        VQPutErrorMessage("Debug: Setting mask: Incorrect dimension.");
        return;
    }
    grid_ = ::SetMask(grid_, mask);
}

void Mesh2D::SetSameGridInformation(const Mesh2D& other) {
    const VQMesh2DGrid& g = other.grid_;
    // Has to come first, because it builds a new grid and would wipe out the domain and strides
    // set below.
    SetGrid(g.xzero(), g.yzero(), g.dx(), g.dy());
    if (g.domainIsDefined()) SetDomain(other.GetDomain());
    SetGridInfo(g.iMin(), g.iStride(), g.jMin(), g.jStride());
    SetOffsetStride(g.offsetStrideM(), g.offsetStrideN());
}

// Grid and values are both transposed, so their sizes agree again and the constructor keeps the
// grid as it is.
Mesh2D Transpose(const Mesh2D& mesh) { return Mesh2D(Transpose(mesh.grid()), Transpose(mesh.GetDoubleArray())); }
