#include "shared/Variables/1D/Plot1D/Plot1DSpline.h"

#include <vector>

#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Solves one segment of n points (u, v read through the point columns) and
// writes the second derivatives M_1..M_n into row 1. Tridiagonal system
//   h_{i-1} M_{i-1} + 2 (h_{i-1} + h_i) M_i + h_i M_{i+1} = d_i - d_{i-1}
// by forward elimination and back substitution, without pivoting.
void SolveSegment(double* a, const Plot1DSegment& s, int uRow, bool natural) {
    const long n = s.count;
    double* pt = a + 2 * (s.header);  // pt[2*i + row] is point i (from 1)
    if (n < 3) {
        for (long i = 1; i <= n; ++i) pt[2 * i + 1] = 0;
        return;
    }
    const int vRow = 1 - uRow;
    std::vector<double> h(n + 2, 0.0), d(n + 2, 0.0), b(n + 2, 0.0), r(n + 2, 0.0), M(n + 2, 0.0);
    for (long i = 1; i <= n - 1; ++i) {
        h[i] = pt[2 * (i + 1) + uRow] - pt[2 * i + uRow];
        d[i] = 6 * (pt[2 * (i + 1) + vRow] - pt[2 * i + vRow]) / h[i];
    }
    if (natural) {
        b[2] = 2 * (h[1] + h[2]);
        r[2] = d[2] - d[1];
        for (long i = 3; i <= n - 1; ++i) {
            b[i] = 2 * (h[i - 1] + h[i]) - h[i - 1] * h[i - 1] / b[i - 1];
            r[i] = (d[i] - d[i - 1]) - r[i - 1] * h[i - 1] / b[i - 1];
        }
        M[n] = 0;
        for (long i = n - 1; i >= 2; --i) M[i] = (r[i] - h[i] * M[i + 1]) / b[i];
        M[1] = 0;
    } else {
        // h_0 = h_n = 0, d_0 = d_1, d_n = d_{n-1}: clamped at the end-interval slopes.
        h[n] = 0;
        d[n] = d[n - 1];
        b[1] = 2 * h[1];
        r[1] = 0;
        for (long i = 2; i <= n; ++i) {
            b[i] = 2 * (h[i - 1] + h[i]) - h[i - 1] * h[i - 1] / b[i - 1];
            r[i] = (d[i] - d[i - 1]) - r[i - 1] * h[i - 1] / b[i - 1];
        }
        M[n + 1] = 0;
        for (long i = n; i >= 1; --i) M[i] = (r[i] - h[i] * M[i + 1]) / b[i];
    }
    // Written last: row 1 is also the value row of the x direction.
    for (long i = 1; i <= n; ++i) pt[2 * i + 1] = M[i];
}

Plot1D SecondDerivatives(const Plot1D& p, int uRow, bool natural) {
    if (p.IsEmpty()) return Plot1D();
    MutableDoubleArray a = p.data().Copy();
    double* v = a.Pointer();
    ForEachPlot1DSegment(a, [&](const Plot1DSegment& s) { SolveSegment(v, s, uRow, natural); });
    return Plot1D(a);
}

}  // namespace

Plot1D SecondDerivativesNormalSplineXDirection(const Plot1D& p) { return SecondDerivatives(p, 0, true); }
Plot1D SecondDerivativesApproximateEndSlopeXDirection(const Plot1D& p) { return SecondDerivatives(p, 0, false); }
Plot1D SecondDerivativesNormalSplineYDirection(const Plot1D& p) { return SecondDerivatives(p, 1, true); }
Plot1D SecondDerivativesApproximateEndSlopeYDirection(const Plot1D& p) { return SecondDerivatives(p, 1, false); }
