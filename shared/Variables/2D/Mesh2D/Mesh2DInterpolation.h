#pragma once
// Values of a uniform-grid field away from its nodes. Grid coordinates of a
// point (x, y) are u = (x - xzero) / dx and v = (y - yzero) / dy. Type codes:
// 0 bilinear, 1 bicubic (resampling falls back to bilinear on a source with
// fewer than 4 nodes in a direction), 2 bicubic without that fallback; the
// point functions treat every code other than 0 as bicubic.
//
// Bicubic is the four-point cubic along x on the rows of a 4 x 4 window whose
// base is floor(u), floor(v) clamped to [1, m - 3] x [1, n - 3], then along
// y; it reproduces cubic polynomials exactly. A source with fewer than 4
// nodes in a direction has no such window: bicubic requests there are
// answered bilinearly.
//
// The line and node rule (resampling, ValuesAtPoints, the container's point
// value): a point on a node takes its value; one on a grid column or row is
// interpolated along that line only.
#include <cstdint>
#include <optional>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"

// The values of an m x n double array (first index fastest) seen through the
// interpolation rules.
class VQGridSampler {
public:
    VQGridSampler(const double* values, int64_t m, int64_t n) : f_(values), m_(m), n_(n) {}
    int64_t m() const { return m_; }
    int64_t n() const { return n_; }
    const double* values() const { return f_; }
    // The two-dimensional rule at (u, v); outside the grid the clamped cell
    // or window extrapolates. Needs m, n >= 2.
    double Bilinear(double u, double v) const;
    double Bicubic(double u, double v) const;
    // The line and node rule, then the two-dimensional rule of the type.
    double WithNodeRule(double u, double v, int type) const;

private:
    double at(int64_t i, int64_t j) const { return f_[i + j * m_]; }
    double alongColumn(int64_t i, double v, bool cubic) const;
    double alongRow(int64_t j, double u, bool cubic) const;
    const double* f_;
    int64_t m_, n_;
};

// The four-point cubic through a, b, c, d at s = -1, 0, 1, 2.
inline double FourPointCubic(double a, double b, double c, double d, double s) {
    const double L = (a + c) / 2, J = (c - a) / 2, D = L - b, E = (d - L - 2 * J - 3 * D) / 6;
    return L + J * s + D * (s * s - 1) + E * s * (s * s - 1);
}

// u snapped to the whole number within the tolerance, when one is there.
double SnapToGridLine(double u, double tolerance);

// The source resampled onto the M x N grid of origin (x0, y0) and steps
// (dx, dy), in double precision, NaN beyond the source; an aligned target
// is cut out without interpolation. None when nothing can be produced
// (fewer than 2 nodes in a direction, a target too large to allocate).
std::optional<Mesh2D> ResampleMesh(const Mesh2D& source, int64_t M, int64_t N, int type, double x0, double y0,
                                   double dx, double dy);
// Values at (x(k), y(k)) read in single precision, without snapping; type 0
// repeats the field periodically outside. Empty when the lengths differ or
// the mesh has fewer than 2 nodes in a direction.
FloatArray InterpolateAtPoints(const Mesh2D& mesh, const FloatArray& x, const FloatArray& y, int type);
// Values at the points with the line and node rule (tolerance 1e-4),
// extrapolating outside; empty below 3 x 3 nodes (type 0) or 5 x 5 (others).
DoubleArray ValuesAtPoints(const Mesh2D& mesh, const ArrayOf<_Point2D>& points, int type);
