#pragma once
// Where the values of a 2D scalar field lie: m x n points of a uniform
// lattice, node (i, j) at (xzero + i dx, yzero + j dy) with flat index
// i + j m, optionally restricted to a domain by a byte mask (1 inside), with
// an index window that relates the grid to the parent grid it was cut from:
// node (i, j) here is node (iMin + i iStride, jMin + j jStride) there, and
// the parent is offsetStrideM x offsetStrideN.
//
// A value type: every operation returns a new grid; the mask is shared with
// the argument and never written after it was handed to a grid. Refusals are
// reported through VQErrorMessage and answered as each operation says.
#include <cstdint>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/PointRecords.h"

class VQMesh2DGrid {
public:
    // The default grid: no size, no mask, origin (0, 0), steps 1, window
    // (0, 1, 0, 1), offset strides 0 x 0.
    VQMesh2DGrid() = default;
    // The default grid with this origin and these steps (a step of exactly
    // 0 becomes 1; negative and NaN steps are kept).
    VQMesh2DGrid(double xzero, double yzero, double dx, double dy);
    // Every field as given (mask shared), with the same zero-step rule.
    VQMesh2DGrid(const CharacterArray& mask, bool domainIsDefined, int64_t m, int64_t n, double xzero, double yzero,
                 double dx, double dy, int64_t iMin, int64_t iStride, int64_t jMin, int64_t jStride,
                 int64_t offsetStrideM, int64_t offsetStrideN);

    const CharacterArray& mask() const { return mask_; }
    bool domainIsDefined() const { return domainIsDefined_; }
    int64_t m() const { return m_; }
    int64_t n() const { return n_; }
    double xzero() const { return xzero_; }
    double yzero() const { return yzero_; }
    double dx() const { return dx_; }
    double dy() const { return dy_; }
    int64_t iMin() const { return iMin_; }
    int64_t iStride() const { return iStride_; }
    int64_t jMin() const { return jMin_; }
    int64_t jStride() const { return jStride_; }
    int64_t offsetStrideM() const { return offsetStrideM_; }
    int64_t offsetStrideN() const { return offsetStrideN_; }

    // The set points of the mask; meaningful only when domainIsDefined().
    MeshDomain GetDomain() const;

private:
    CharacterArray mask_;
    bool domainIsDefined_ = false;
    int64_t m_ = 0, n_ = 0;
    double xzero_ = 0, yzero_ = 0, dx_ = 1, dy_ = 1;
    int64_t iMin_ = 0, iStride_ = 1, jMin_ = 0, jStride_ = 1;
    int64_t offsetStrideM_ = 0, offsetStrideN_ = 0;
};

// True when dx, dy, xzero or yzero differ exactly (NaN differs); sizes,
// masks and windows are not compared.
bool operator!=(const VQMesh2DGrid& a, const VQMesh2DGrid& b);
// Same size, and origin and steps within 1e-9 of a step.
bool CompatibleGrids(const VQMesh2DGrid& a, const VQMesh2DGrid& b);

// m x n as its own parent, no mask. A negative size is reported and answers
// the grid unchanged; a masked grid is reported and answers the default grid.
VQMesh2DGrid ChangeSize(const VQMesh2DGrid& grid, int64_t m, int64_t n);
// Same size, origin and steps; no mask, window reset, these offset strides.
VQMesh2DGrid ChangeOffsetStrides(const VQMesh2DGrid& grid, int64_t offsetStrideM, int64_t offsetStrideN);
VQMesh2DGrid ChangeIOffsetStride(const VQMesh2DGrid& grid, int64_t offsetStrideM);
// The window replaced, nothing else changed and nothing tested.
VQMesh2DGrid SetStrides(const VQMesh2DGrid& grid, int64_t iMin, int64_t iStride, int64_t jMin, int64_t jStride);
// The offset strides replaced, nothing else changed and nothing tested.
VQMesh2DGrid SetStrides(const VQMesh2DGrid& grid, int64_t offsetStrideM, int64_t offsetStrideN);
// Restricted to the mask (a grid without size first takes the mask's size);
// a mask of another size, or three-dimensional, is reported and answers the
// default grid.
VQMesh2DGrid SetMask(const VQMesh2DGrid& grid, const CharacterArray& mask);
// Origin and steps scaled and shifted (a step that becomes 0 is stored as 1).
VQMesh2DGrid ScaleAndShift(const VQMesh2DGrid& grid, _Point2D shift, double scaleX, double scaleY);
// Every di-th point from i0 to i1 and every dj-th from j0 to j1, the window
// composed and the mask cut (dropped when the cut-out is all 1). Strides
// below 1 answer the default grid.
VQMesh2DGrid RegionOfIndices(const VQMesh2DGrid& grid, int64_t i0, int64_t di, int64_t i1, int64_t j0, int64_t dj,
                             int64_t j1);
VQMesh2DGrid Sparsify(const VQMesh2DGrid& grid, int64_t i0, int64_t di, int64_t j0, int64_t dj);
// x and y exchanged: the mask transposed; without a mask the size stays 0 x 0.
VQMesh2DGrid Transpose(const VQMesh2DGrid& grid);

// The index bounds of [low, high] along one grid axis, as the croppers take
// them: first = ceil((low - origin) / step - tolerance) raised to 0, last =
// floor((high - origin) / step + tolerance) lowered to count - 1 (the
// tolerance is a fraction of a step). Infinite bounds reach the grid's ends;
// last < first when no node lies inside.
struct VQIndexSpan {
    int32_t first, last;
};
VQIndexSpan IndexSpanOfInterval(double low, double high, double origin, double step, int64_t count, double tolerance);

// N when the step h is 1/N within a relative 1e-4 (N = floor(0.5 + 1/h)),
// as the descriptions write it; 0 otherwise (also for a step that is not
// positive or finite).
int32_t ReciprocalOfStep(double h);
