#pragma once
// A scalar field on a uniform 2D grid: one value per node, held as a whole
// m x n array in single or double precision (at most one holds data), with
// the VQMesh2DGrid that places the nodes, restricts them to a domain (mask)
// and records where they were cut from. A node outside the domain still has
// its element; it takes no part in the range, Minimum or Maximum.
//
// A value: copies share the value arrays, nothing writes a mesh's values
// after it was built, and every derived mesh gets new arrays. The only state
// that changes is the cached value range, guarded by a lock, so several
// threads may read one mesh. The setters change the grid only.
#include <cstdint>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/Storage/VQLock.h"
#include "shared/Classes/MeshDomain.h"
#include "shared/Variables/2D/Mesh2DGrid/VQMesh2DGrid.h"

class Mesh2D {
public:
    Mesh2D() = default;
    // The values shared, on the default grid given their size.
    explicit Mesh2D(const FloatArray& values);
    explicit Mesh2D(const DoubleArray& values);
    // The values shared on a copy of the grid; a grid of another size is
    // resized to the values (a masked one is reported and becomes the default grid).
    Mesh2D(const VQMesh2DGrid& grid, const FloatArray& values);
    Mesh2D(const VQMesh2DGrid& grid, const DoubleArray& values);
    // A lock of its own; the cache copied under the source's lock.
    Mesh2D(const Mesh2D& other);
    // Shares the source's lock; the cache copied under it.
    Mesh2D& operator=(const Mesh2D& other);
    ~Mesh2D() = default;

    bool DoublePrecision() const { return doubleValues_.NotEmpty(); }
    bool FloatPrecision() const { return floatValues_.NotEmpty(); }
    bool IsEmpty() const { return !DoublePrecision() && !FloatPrecision(); }
    int64_t m() const { return FloatPrecision() ? floatValues_.m() : doubleValues_.m(); }
    int64_t n() const { return FloatPrecision() ? floatValues_.n() : doubleValues_.n(); }
    const VQMesh2DGrid& grid() const { return grid_; }
    // The lock that guards the cached range (shared by assigned copies).
    const VQLock& lock() const { return lock_; }
    // The stored array, or a converted copy when the other precision holds the data.
    FloatArray GetFloatArray() const;
    DoubleArray GetDoubleArray() const;
    // The mask's domain, or every node (one interval per row); the zero
    // domain for an empty mesh.
    MeshDomain GetDomain() const;
    // Range of the finite values in the domain, computed once and cached. A
    // masked mesh answers true even without a finite value (min +inf, max -inf).
    bool calculateMinMax(double& min, double& max) const;
    bool ContainsNonFiniteNumbers() const;
    // Not cached. With a mask: from the first domain value on, NaN not skipped.
    double Minimum() const;
    double Maximum() const;
    int64_t MemoryUsed() const;

    // Origin and steps; steps <= 0 are reported and become 1. Drops the mask
    // and the window (offset strides become m x n).
    void SetGrid(double xzero, double yzero, double dx, double dy);
    // A zero stride is reported and changes nothing.
    void SetGridInfo(int64_t iMin, int64_t iStride, int64_t jMin, int64_t jStride);
    // offsetStrideM below m is reported and changes nothing.
    void SetOffsetStride(int64_t offsetStrideM, int64_t offsetStrideN);
    // The domain or mask must have the mesh's m x n (third size at most 1).
    void SetDomain(const MeshDomain& domain);
    void SetMask(const CharacterArray& mask);
    // Origin, steps, domain, window and offset strides of the other mesh.
    void SetSameGridInformation(const Mesh2D& other);

private:
    void copyCacheFrom(const Mesh2D& other);
    void computeRange() const;

    FloatArray floatValues_;
    DoubleArray doubleValues_;
    VQMesh2DGrid grid_;
    VQLock lock_;
    mutable int32_t rangeState_ = -1;  // -1 not computed, 1 valid, 0 no valid range
    mutable bool containsNonFinite_ = false;
    mutable double cachedMinimum_ = 0, cachedMaximum_ = 0;
};

// a - b on equal grids, or where one grid's nodes are nodes of the other;
// refused cases are reported and give the empty mesh.
Mesh2D operator-(const Mesh2D& a, const Mesh2D& b);
// x and y exchanged, always double precision.
Mesh2D Transpose(const Mesh2D& mesh);
