/*
 * Builds uniform 2D grids and derives new ones from them. Each operation passes the fields it
 * keeps through the full constructor, so a new field has to be carried through these calls by
 * hand. SetStrides and ScaleAndShift keep the mask, while ChangeSize and the offset stride changes
 * drop it. Cutting starts with index bounds such as those of IndexSpanOfInterval; RegionOfIndices
 * then composes the window and hands the cut mask to SetMask, which checks its size.
 */
#include "shared/Variables/2D/Mesh2DGrid/VQMesh2DGrid.h"

#include <cmath>

#include "core/Support/QXCheckedConversion.h"
#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// Negative zero compares equal to 0.0 and is replaced too, so a division by a stored step never
// divides by zero.
double nonZeroStep(double step) { return step == 0.0 ? 1.0 : step; }

bool differsBeyond(double a, double b, double tolerance) { return std::fabs(a - b) > tolerance; }

}  // namespace

VQMesh2DGrid::VQMesh2DGrid(double xzero, double yzero, double dx, double dy)
    : xzero_(xzero), yzero_(yzero), dx_(nonZeroStep(dx)), dy_(nonZeroStep(dy)) {}

// Nothing is cross-checked here: the mask must already be m x n when domainIsDefined is true.
// SetMask makes that test before it comes here.
VQMesh2DGrid::VQMesh2DGrid(const CharacterArray& mask, bool domainIsDefined, int64_t m, int64_t n, double xzero,
                           double yzero, double dx, double dy, int64_t iMin, int64_t iStride, int64_t jMin,
                           int64_t jStride, int64_t offsetStrideM, int64_t offsetStrideN)
    : mask_(mask),
      domainIsDefined_(domainIsDefined),
      m_(m),
      n_(n),
      xzero_(xzero),
      yzero_(yzero),
      dx_(nonZeroStep(dx)),
      dy_(nonZeroStep(dy)),
      iMin_(iMin),
      iStride_(iStride),
      jMin_(jMin),
      jStride_(jStride),
      offsetStrideM_(offsetStrideM),
      offsetStrideN_(offsetStrideN) {}

MeshDomain VQMesh2DGrid::GetDomain() const { return CreateDomainFromMask(mask_); }

bool operator!=(const VQMesh2DGrid& a, const VQMesh2DGrid& b) {
    return !(a.dx() == b.dx()) || !(a.dy() == b.dy()) || !(a.xzero() == b.xzero()) || !(a.yzero() == b.yzero());
}

bool CompatibleGrids(const VQMesh2DGrid& a, const VQMesh2DGrid& b) {
    if (a.m() != b.m() || a.n() != b.n()) return false;
    // The origin may be off by a fraction of the step of a: with dx = 0.5 the limit is 5e-10.
    if (differsBeyond(a.xzero(), b.xzero(), 1e-9 * a.dx())) return false;
    if (differsBeyond(a.yzero(), b.yzero(), 1e-9 * a.dy())) return false;
    // The sum of both steps makes this limit the same whichever grid comes first; two steps near
    // 0.5 may differ by about 1e-9.
    if (differsBeyond(a.dx(), b.dx(), 1e-9 * std::fabs(a.dx() + b.dx()))) return false;
    return !differsBeyond(a.dy(), b.dy(), 1e-9 * std::fabs(a.dy() + b.dy()));
}

VQMesh2DGrid ChangeSize(const VQMesh2DGrid& grid, int64_t m, int64_t n) {
    // Tested before the mask, so a negative size on a masked grid answers that grid with its mask.
    if (m < 0 || n < 0) {
        VQErrorMessage("ChangeSize(VQMesh2DGrid)", "One of the sizes is negative");
        return grid;
    }
    if (grid.domainIsDefined()) {
        VQErrorMessage("ChangeSize(VQMesh2DGrid)", "Domain already defined");
        return VQMesh2DGrid();
    }
    return VQMesh2DGrid(CharacterArray(), false, m, n, grid.xzero(), grid.yzero(), grid.dx(), grid.dy(), 0, 1, 0, 1, m,
                        n);
}

VQMesh2DGrid ChangeOffsetStrides(const VQMesh2DGrid& grid, int64_t offsetStrideM, int64_t offsetStrideN) {
    return VQMesh2DGrid(CharacterArray(), false, grid.m(), grid.n(), grid.xzero(), grid.yzero(), grid.dx(), grid.dy(),
                        0, 1, 0, 1, offsetStrideM, offsetStrideN);
}

VQMesh2DGrid ChangeIOffsetStride(const VQMesh2DGrid& grid, int64_t offsetStrideM) {
    return ChangeOffsetStrides(grid, offsetStrideM, grid.offsetStrideN());
}

VQMesh2DGrid SetStrides(const VQMesh2DGrid& grid, int64_t iMin, int64_t iStride, int64_t jMin, int64_t jStride) {
    return VQMesh2DGrid(grid.mask(), grid.domainIsDefined(), grid.m(), grid.n(), grid.xzero(), grid.yzero(), grid.dx(),
                        grid.dy(), iMin, iStride, jMin, jStride, grid.offsetStrideM(), grid.offsetStrideN());
}

// Told apart from the window overload by the number of arguments alone: two set the parent's size,
// four set the window.
VQMesh2DGrid SetStrides(const VQMesh2DGrid& grid, int64_t offsetStrideM, int64_t offsetStrideN) {
    return VQMesh2DGrid(grid.mask(), grid.domainIsDefined(), grid.m(), grid.n(), grid.xzero(), grid.yzero(), grid.dx(),
                        grid.dy(), grid.iMin(), grid.iStride(), grid.jMin(), grid.jStride(), offsetStrideM,
                        offsetStrideN);
}

VQMesh2DGrid SetMask(const VQMesh2DGrid& grid, const CharacterArray& mask) {
    VQMesh2DGrid sized = grid;
    // Both sizes must be 0 for the mask to decide them; a 0 x 5 grid keeps its size and needs a 0
    // x 5 mask.
    if (grid.m() == 0 && grid.n() == 0) sized = ChangeSize(grid, mask.m(), mask.n());
    if (mask.m() != sized.m() || mask.n() != sized.n() || mask.o() > 1) {
        VQErrorMessage("SetMask(VQMesh2DGrid,CharacterArray)", "Incompatible size");
        return VQMesh2DGrid();
    }
    return VQMesh2DGrid(mask, true, sized.m(), sized.n(), sized.xzero(), sized.yzero(), sized.dx(), sized.dy(),
                        sized.iMin(), sized.iStride(), sized.jMin(), sized.jStride(), sized.offsetStrideM(),
                        sized.offsetStrideN());
}

// The shift moves the origin only, since steps are differences. With xzero 1, dx 0.5, scaleX 2 and
// shift.x 3 the result has origin 5 and step 1; node 2 goes from x = 2 to 2 * 2 + 3 = 7.
VQMesh2DGrid ScaleAndShift(const VQMesh2DGrid& grid, _Point2D shift, double scaleX, double scaleY) {
    return VQMesh2DGrid(grid.mask(), grid.domainIsDefined(), grid.m(), grid.n(), grid.xzero() * scaleX + shift.x,
                        grid.yzero() * scaleY + shift.y, scaleX * grid.dx(), scaleY * grid.dy(), grid.iMin(),
                        grid.iStride(), grid.jMin(), grid.jStride(), grid.offsetStrideM(), grid.offsetStrideN());
}

VQMesh2DGrid RegionOfIndices(const VQMesh2DGrid& grid, int64_t i0, int64_t di, int64_t i1, int64_t j0, int64_t dj,
                             int64_t j1) {
    if (i0 == 0 && di == 1 && dj == 1 && j0 == 0 && i1 == grid.m() - 1 && j1 == grid.n() - 1) return grid;
    if (di < 1 || dj < 1) return VQMesh2DGrid();
    // The division rounds down, so i1 need not be hit: i0 = 1, di = 2, i1 = 6 gives 5 / 2 + 1 = 3
    // nodes, 1, 3 and 5. The bounds are taken as given, with i0 <= i1 expected.
    const int64_t m = (i1 - i0) / di + 1;
    const int64_t n = (j1 - j0) / dj + 1;
    // The new window still refers to the original parent, hence the unchanged offset strides. With
    // iMin 4 and iStride 2, a cut at i0 = 1, di = 3 gets iMin 6 and iStride 6: its node 2 is node
    // 7 here and 4 + 7 * 2 = 6 + 2 * 6 = 18 there.
    VQMesh2DGrid cut(CharacterArray(), false, m, n, grid.xzero() + static_cast<double>(i0) * grid.dx(),
                     grid.yzero() + static_cast<double>(j0) * grid.dy(), static_cast<double>(di) * grid.dx(),
                     static_cast<double>(dj) * grid.dy(), grid.iMin() + i0 * grid.iStride(), grid.iStride() * di,
                     grid.jMin() + j0 * grid.jStride(), grid.jStride() * dj, grid.offsetStrideM(),
                     grid.offsetStrideN());
    if (!grid.domainIsDefined()) return cut;
    const CharacterArray part = RegionOfIndices(grid.mask(), i0, di, i1, j0, dj, j1);
    if (part.Find(0) < 0) return cut;
    return SetMask(cut, part);
}

VQMesh2DGrid Sparsify(const VQMesh2DGrid& grid, int64_t i0, int64_t di, int64_t j0, int64_t dj) {
    return RegionOfIndices(grid, i0, di, grid.m() - 1, j0, dj, grid.n() - 1);
}

VQMesh2DGrid Transpose(const VQMesh2DGrid& grid) {
    VQMesh2DGrid result = SetStrides(VQMesh2DGrid(grid.yzero(), grid.xzero(), grid.dy(), grid.dx()), grid.jMin(),
                                     grid.jStride(), grid.iMin(), grid.iStride());
    if (grid.domainIsDefined()) result = SetMask(result, Transpose(grid.mask()));
    return result;
}

VQIndexSpan IndexSpanOfInterval(double low, double high, double origin, double step, int64_t count, double tolerance) {
    // Clamped in double first, so that far bounds convert without a report;
    // a NaN bound is reported by the conversion and taken as 0.
    const double top = static_cast<double>(count);
    // The range reaches one past either end so that a miss stays visible. With origin 0, step 0.5
    // and count 5, [0.6, 1.7] gives nodes 2 to 3, [-3, -2] gives {0, -1} and [5, 6] gives {5, 4}.
    auto clamp = [top](double v) { return v < -1.0 ? -1.0 : (v > top ? top : v); };
    int32_t first = QXTruncateToInt32(clamp(std::ceil((low - origin) / step - tolerance)), "Index of a grid crop");
    int32_t last = QXTruncateToInt32(clamp(std::floor((high - origin) / step + tolerance)), "Index of a grid crop");
    if (first < 0) first = 0;
    if (last >= count) last = static_cast<int32_t>(count - 1);
    return {first, last};
}

int32_t ReciprocalOfStep(double h) {
    const double k = std::floor(0.5 + 1 / h);
    // For h = 0.01 k is 100 and passes; for h = 0.3 k is 3 against 3.33 and 0 is answered. The
    // negated tests also turn away NaN, and the upper bound keeps the cast within int32_t.
    if (!(std::fabs(k - 1 / h) < 1e-4 * (1 / h)) || !(k < 2147483648.0)) return 0;
    return static_cast<int32_t>(k);
}
