// The difference of two meshes: on equal grids one pass over all values; on
// grids with a common origin where every node of the coarser one is a node
// of the finer one, the values at the shared nodes.
#include <cmath>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"

namespace {

constexpr const char* kNotFinished = "Not finished with this case of Mesh-Mesh";

// a - b over n elements: a plain loop the compiler vectorises.
template <class T>
void subtract(const T* __restrict a, const T* __restrict b, T* __restrict out, long n) {
    for (long k = 0; k < n; ++k) out[k] = a[k] - b[k];
}

// The whole number r of fine steps in one coarse step, when the coarse step
// is that within 1e-5 of a fine step; 0 when it is not.
int64_t stepRatio(double fine, double coarse) {
    const double r = std::floor(coarse / fine + 0.5);
    if (!(r >= 1.0 && r < 2147483648.0)) return 0;
    return std::fabs(r * fine - coarse) < 1e-5 * fine ? static_cast<int64_t>(r) : 0;
}

struct Nested {
    int64_t rx = 0, ry = 0;
    bool accepted = false;
};

// Whether every node of the coarse mesh is a node of the fine one.
Nested nestedGrids(const Mesh2D& fine, const Mesh2D& coarse) {
    Nested r;
    r.rx = stepRatio(fine.grid().dx(), coarse.grid().dx());
    r.ry = stepRatio(fine.grid().dy(), coarse.grid().dy());
    r.accepted = r.rx > 0 && r.ry > 0 && (coarse.m() - 1) * r.rx < fine.m() && (coarse.n() - 1) * r.ry < fine.n();
    return r;
}

template <class Array, class Mutable>
Mutable sampledDifference(const Array& a, const Array& b, const Nested& r, bool aIsFine) {
    const long m = aIsFine ? b.m() : a.m(), n = aIsFine ? b.n() : a.n();
    Mutable out(m, n, 1);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i)
            out(i, j) = aIsFine ? a(i * r.rx, j * r.ry) - b(i, j) : a(i, j) - b(i * r.rx, j * r.ry);
    return out;
}

template <class Array, class Mutable>
Mesh2D differenceIn(const Mesh2D& a, const Mesh2D& b, const Array& av, const Array& bv) {
    const VQMesh2DGrid& ga = a.grid();
    const VQMesh2DGrid& gb = b.grid();
    const bool sameGrid = ga.dx() == gb.dx() && ga.dy() == gb.dy() && ga.xzero() == gb.xzero() &&
                          ga.yzero() == gb.yzero() && a.m() == b.m() && a.n() == b.n();
    if (sameGrid) {
        VQMesh2DGrid grid = ga;
        if (gb.domainIsDefined()) grid = SetMask(grid, ga.domainIsDefined() ? ga.mask() * gb.mask() : gb.mask());
        if (av.IsEmpty() || av.Length() != bv.Length()) return Mesh2D();
        Mutable out(av.m(), av.n(), 1);
        if (out.IsEmpty()) return Mesh2D();
        subtract(av.Pointer(), bv.Pointer(), out.Pointer(), av.Length());
        return Mesh2D(grid, out);
    }
    if (!(ga.xzero() == gb.xzero()) || !(ga.yzero() == gb.yzero()) || ga.domainIsDefined() || gb.domainIsDefined()) {
        VQPutErrorMessage("Can not subtract these two arrays.");
        return Mesh2D();
    }
    if (ga.dx() <= gb.dx() && ga.dy() <= gb.dy()) {
        const Nested r = nestedGrids(a, b);
        if (!r.accepted) {
            VQPutErrorMessage(kNotFinished);
            return Mesh2D();
        }
        return Mesh2D(gb, sampledDifference<Array, Mutable>(av, bv, r, true));
    }
    if (ga.dx() >= gb.dx() && ga.dy() >= gb.dy()) {
        const Nested r = nestedGrids(b, a);
        if (!r.accepted) {
            VQPutErrorMessage(kNotFinished);
            return Mesh2D();
        }
        Mesh2D result(sampledDifference<Array, Mutable>(av, bv, r, false));
        result.SetGrid(ga.xzero(), ga.yzero(), ga.dx(), ga.dy());
        return result;
    }
    VQPutErrorMessage(kNotFinished);
    return Mesh2D();
}

}  // namespace

Mesh2D operator-(const Mesh2D& a, const Mesh2D& b) {
    if (a.DoublePrecision() && b.DoublePrecision())
        return differenceIn<DoubleArray, MutableDoubleArray>(a, b, a.GetDoubleArray(), b.GetDoubleArray());
    return differenceIn<FloatArray, MutableFloatArray>(a, b, a.GetFloatArray(), b.GetFloatArray());
}
