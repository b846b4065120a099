/*
 * Builds new meshes in two ways: by changing the grid (cutting, thinning, moving, masking) or by
 * changing the values (scaling, clamping, zeroing). The cutting functions turn their bounds into
 * node indices, then apply the same indices to the grid and to the value array, so values stay
 * with their coordinates. Where precision is kept, the code branches on DoublePrecision() and runs
 * the same steps on a double or a float array. Compact works through Region, and the two interval
 * removals share removeByInterval, which takes its new domain from KeptAfterRemoving. Nothing is
 * remembered between calls.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"

#include <cmath>
#include <cstring>

#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"
#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"
#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DValueKernels.h"

namespace {

// The block [i0, i1] x [j0, j1] of a 2D array, one block copy per row.
template <class Array, class Mutable>
Mutable copyBlock(const Array& values, long i0, long i1, long j0, long j1) {
    // Both bounds are inclusive: i0 = 2 and i1 = 5 give a width of 4.
    const long width = i1 - i0 + 1;
    Mutable out(width, j1 - j0 + 1, 1);
    if (out.IsEmpty()) return out;
    // The first index runs fastest, so the nodes i0 to i1 of a row lie next to each other. Source
    // rows are values.m() apart, while rows of the block are only width apart.
    for (long j = j0; j <= j1; ++j)
        std::memcpy(out.Pointer() + (j - j0) * width, values.Pointer() + i0 + j * values.m(),
                    static_cast<size_t>(width) * sizeof(*out.Pointer()));
    return out;
}

// Picks m x n values at strides di and dj. There is no range check here, so the caller must choose
// m and n such that i0 + (m - 1) * di and j0 + (n - 1) * dj are still valid indices.
template <class Array, class Mutable>
Mutable sampled(const Array& values, long i0, long di, long j0, long dj, long m, long n) {
    Mutable out(m, n, 1);
    for (long l = 0; l < n; ++l)
        for (long k = 0; k < m; ++k) out(k, l) = values(i0 + k * di, j0 + l * dj);
    return out;
}

// The mask of the mesh copied, or all 1 on its grid.
MutableCharacterArray writableMask(const Mesh2D& mesh) {
    // Callers write zeros into the result, so an existing mask is copied to keep the source mesh
    // as it was.
    if (mesh.grid().domainIsDefined()) return mesh.grid().mask().Copy();
    MutableCharacterArray mask(mesh.grid().m(), mesh.grid().n(), 1);
    mask = 1;
    return mask;
}

// Only the grid is new; the values pass through in the mesh's own precision, including those at
// nodes the mask excludes.
Mesh2D withMask(const Mesh2D& mesh, const CharacterArray& mask) {
    return mesh.DoublePrecision() ? Mesh2D(SetMask(mesh.grid(), mask), mesh.GetDoubleArray())
                                  : Mesh2D(SetMask(mesh.grid(), mask), mesh.GetFloatArray());
}

// Values and bounds are both rounded to single precision before the comparison, so a double mesh
// is judged on its rounded values.
Mesh2D removeByInterval(const Mesh2D& mesh, double low, double high, bool inside) {
    const FloatArray values = mesh.GetFloatArray();
    const float lo = static_cast<float>(low), hi = static_cast<float>(high);
    const MeshDomain removed = inside ? DomainInsideInterval(values, lo, hi) : DomainOutsideInterval(values, lo, hi);
    // Starting from the mesh's own domain keeps nodes that were excluded earlier excluded.
    const MeshDomain kept = KeptAfterRemoving(mesh, removed);
    MutableFloatArray copy = values.Copy();
    SetValuesInDomain(copy, removed, 0.0f);
    const VQMesh2DGrid& g = mesh.grid();
    // A mesh made from bare values lacks the source's grid information, so it is set piece by
    // piece, with the reduced domain in place of the source's.
    Mesh2D result(copy);
    result.SetGrid(g.xzero(), g.yzero(), g.dx(), g.dy());
    result.SetDomain(kept);
    result.SetGridInfo(g.iMin(), g.iStride(), g.jMin(), g.jStride());
    result.SetOffsetStride(g.offsetStrideM(), g.offsetStrideN());
    return result;
}

template <class Array, class Mutable>
Mesh2D meshInDomainOrder(const Array& values, const MeshDomain& domain) {
    // The loop below takes one value per domain point, so a shorter array would be read past its
    // end.
    if (values.Length() != domain.numberOfPoints()) {
        VQPutErrorMessage("Debug: Creating Mesh: Incompatible domain.");
        return Mesh2D();
    }
    Mutable whole(domain.m(), domain.n(), 1);
    if (whole.IsEmpty()) return Mesh2D();
    whole = 0;
    long p = 0;
    // First(c) and Last(c) are inclusive linear indices over the whole grid, and p runs on across
    // intervals. With intervals 2..3 and 7..7, values 0 and 1 go to nodes 2 and 3, and value 2
    // goes to node 7.
    for (long c = 0; c < domain.IntervalCount(); ++c)
        for (long k = domain.First(c); k <= domain.Last(c); ++k) whole(k) = values(p++);
    Mesh2D result(whole);
    result.SetDomain(domain);
    return result;
}

}  // namespace

Mesh2D RegionOfIndices(const Mesh2D& mesh, int32_t i0, int32_t di, int32_t i1, int32_t j0, int32_t dj, int32_t j1) {
    if (mesh.IsEmpty() || i1 < i0 || j1 < j0 || di < 1 || dj < 1) return Mesh2D();
    const VQMesh2DGrid grid = RegionOfIndices(mesh.grid(), i0, di, i1, j0, dj, j1);
    if (mesh.DoublePrecision()) return Mesh2D(grid, RegionOfIndices(mesh.GetDoubleArray(), i0, di, i1, j0, dj, j1));
    return Mesh2D(grid, RegionOfIndices(mesh.GetFloatArray(), i0, di, i1, j0, dj, j1));
}

Mesh2D Sparsify(const Mesh2D& mesh, int32_t i0, int32_t di, int32_t j0, int32_t dj) {
    const int64_t m = mesh.m(), n = mesh.n();
    if (m == 0 || n == 0) return mesh;
    if (di <= 0 || dj <= 0 || i0 < 0 || j0 < 0 || i0 >= m || j0 >= n) return Mesh2D();
    // Counts the nodes from i0 that still fit: m = 10, i0 = 1, di = 3 gives 8 / 3 + 1 = 3, the
    // nodes 1, 4 and 7.
    const long M = (m - 1 - i0) / di + 1, N = (n - 1 - j0) / dj + 1;
    const VQMesh2DGrid grid = Sparsify(mesh.grid(), i0, di, j0, dj);
    if (mesh.DoublePrecision())
        return Mesh2D(grid, sampled<DoubleArray, MutableDoubleArray>(mesh.GetDoubleArray(), i0, di, j0, dj, M, N));
    return Mesh2D(grid, sampled<FloatArray, MutableFloatArray>(mesh.GetFloatArray(), i0, di, j0, dj, M, N));
}

Mesh2D Region(const Mesh2D& mesh, double xmin, double xmax, double ymin, double ymax) {
    if (mesh.IsEmpty()) return Mesh2D();
    const VQMesh2DGrid& g = mesh.grid();
    const int64_t m = mesh.m(), n = mesh.n();
    if (g.xzero() >= xmin && g.yzero() >= ymin && xmax >= g.xzero() + static_cast<double>(m - 1) * g.dx() &&
        ymax >= g.yzero() + static_cast<double>(n - 1) * g.dy())
        return mesh;
    VQIndexSpan si = IndexSpanOfInterval(xmin, xmax, g.xzero(), g.dx(), m, 1e-4);
    VQIndexSpan sj = IndexSpanOfInterval(ymin, ymax, g.yzero(), g.dy(), n, 1e-4);
    // A tiny positive lower bound does not take the node at or left of zero.
    if (xmin > 0 && xmin / g.dx() < 1e-5 && g.xzero() + si.first * g.dx() <= 0) ++si.first;
    // With yzero = 0, dy = 1 and ymin = 1e-6, the 1e-4 tolerance would admit node 0; as that node
    // is not above zero, the span starts at node 1.
    if (ymin > 0 && ymin / g.dy() < 1e-5 && g.yzero() + sj.first * g.dy() <= 0) ++sj.first;
    // This test has to follow the two adjustments above, since they can use up a span of a single
    // node.
    if (si.last < si.first || sj.last < sj.first) return Mesh2D();
    const VQMesh2DGrid grid = RegionOfIndices(g, si.first, 1, si.last, sj.first, 1, sj.last);
    if (mesh.DoublePrecision()) {
        auto block =
            copyBlock<DoubleArray, MutableDoubleArray>(mesh.GetDoubleArray(), si.first, si.last, sj.first, sj.last);
        return block.IsEmpty() ? Mesh2D() : Mesh2D(grid, block);
    }
    auto block = copyBlock<FloatArray, MutableFloatArray>(mesh.GetFloatArray(), si.first, si.last, sj.first, sj.last);
    return block.IsEmpty() ? Mesh2D() : Mesh2D(grid, block);
}

Mesh2D Compact(const Mesh2D& mesh) {
    if (!mesh.grid().domainIsDefined()) return mesh;
    long iMin, iMax, jMin, jMax;
    RangeOfDomain(mesh.GetDomain(), iMin, iMax, jMin, jMax);
    const VQMesh2DGrid& g = mesh.grid();
    // The index box goes back to coordinates because Region takes those; its tolerance absorbs the
    // rounding in xzero + i * dx.
    return Region(mesh, g.xzero() + iMin * g.dx(), g.xzero() + iMax * g.dx(), g.yzero() + jMin * g.dy(),
                  g.yzero() + jMax * g.dy());
}

Mesh2D ScaleAndShift(const Mesh2D& mesh, _Point2D shift, double scaleX, double scaleY) {
    const VQMesh2DGrid grid = ScaleAndShift(mesh.grid(), shift, scaleX, scaleY);
    return mesh.DoublePrecision() ? Mesh2D(grid, mesh.GetDoubleArray()) : Mesh2D(grid, mesh.GetFloatArray());
}

Mesh2D ScaleAndShift(const Mesh2D& mesh, double a, double b) {
    Mesh2D result(ScaleAndShift(mesh.GetFloatArray(), static_cast<float>(a), static_cast<float>(b)));
    result.SetSameGridInformation(mesh);
    return result;
}

Mesh2D RemoveValuesInsideInterval(const Mesh2D& mesh, double low, double high) {
    return removeByInterval(mesh, low, high, true);
}

Mesh2D RemoveValuesOutsideInterval(const Mesh2D& mesh, double low, double high) {
    return removeByInterval(mesh, low, high, false);
}

MeshDomain RemovedByInterval(const Mesh2D& mesh, double low, double high, bool inside) {
    if (mesh.DoublePrecision()) {
        const DoubleArray v = mesh.GetDoubleArray();
        return inside ? DomainInsideInterval(v, low, high) : DomainOutsideInterval(v, low, high);
    }
    const FloatArray v = mesh.GetFloatArray();
    // Rounding the bounds lets a stored value meet its own bound. The float nearest 0.1 is
    // slightly above the double 0.1, so with high = 0.1 left unrounded that node would not count
    // as inside.
    const float lo = static_cast<float>(low), hi = static_cast<float>(high);
    return inside ? DomainInsideInterval(v, lo, hi) : DomainOutsideInterval(v, lo, hi);
}

MeshDomain KeptAfterRemoving(const Mesh2D& mesh, const MeshDomain& removed) {
    // Without a mask every node belongs to the domain, so what is kept is simply the complement.
    return mesh.grid().domainIsDefined() ? RemoveFromDomain(mesh.GetDomain(), removed) : Complement(removed);
}

Mesh2D RemoveValue(const Mesh2D& mesh, double value) {
    MutableCharacterArray mask = writableMask(mesh);
    const long count = std::min(mask.Length(), static_cast<long>(mesh.m() * mesh.n()));
    bool changed = false;
    if (mesh.DoublePrecision()) {
        const DoubleArray v = mesh.GetDoubleArray();
        for (long k = 0; k < count; ++k)
            if (mask(k) && v(k) == value) mask(k) = 0, changed = true;
    } else {
        const FloatArray v = mesh.GetFloatArray();
        // The float is widened exactly and value is not rounded: 0.5 finds its nodes, but 0.1 does
        // not match a stored float 0.1. A NaN value matches nothing.
        for (long k = 0; k < count; ++k)
            if (mask(k) && static_cast<double>(v(k)) == value) mask(k) = 0, changed = true;
    }
    // When no node inside the domain matched, the mesh is returned as it is, so an unmasked mesh
    // does not gain a mask of ones.
    return changed ? withMask(mesh, mask) : mesh;
}

Mesh2D RemoveValues(const Mesh2D& mesh, const DoubleArray&) {
    VQPutErrorMessage("Haven't implemented RemoveValues(Mesh2D,DoubleArray) yet.");
    return mesh;
}

Mesh2D TruncateValuesOutside(const Mesh2D& mesh, double low, double high) {
    if (mesh.IsEmpty()) return mesh;
    // The clamp runs over the whole array, including nodes outside the domain.
    Mesh2D result = mesh.DoublePrecision()
                        ? Mesh2D(TruncatedCopy<DoubleArray, MutableDoubleArray>(mesh.GetDoubleArray(), low, high))
                        : Mesh2D(TruncatedCopy<FloatArray, MutableFloatArray>(mesh.GetFloatArray(), low, high));
    result.SetSameGridInformation(mesh);
    return result;
}

Mesh2D MaskOutNanAndInfPoints(const Mesh2D& mesh) {
    if (!mesh.ContainsNonFiniteNumbers()) return mesh;
    MutableCharacterArray mask = writableMask(mesh);
    const long count = std::min(mask.Length(), static_cast<long>(mesh.m() * mesh.n()));
    // Widening to double preserves NaN and infinity, so one loop serves both precisions; withMask
    // then puts the mask on the original values, not on this array.
    const DoubleArray v = mesh.GetDoubleArray();
    for (long k = 0; k < count; ++k)
        if (!std::isfinite(v(k))) mask(k) = 0;
    return withMask(mesh, mask);
}

Mesh2D CreateMesh2D(const FloatArray& values, const MeshDomain& domain) {
    return meshInDomainOrder<FloatArray, MutableFloatArray>(values, domain);
}

Mesh2D CreateMesh2D(const DoubleArray& values, const MeshDomain& domain) {
    return meshInDomainOrder<DoubleArray, MutableDoubleArray>(values, domain);
}
