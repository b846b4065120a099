// Values of a one-segment plot at many x at once.
#include <cmath>
#include <limits>

#include "shared/Variables/1D/Plot1D/Plot1D.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Points are numbered 1..P and are the columns of the same number.
bool Brackets(const double* p, long k, double t) {
    const double a = p[2 * k], b = p[2 * (k + 1)];
    return (a <= t && t <= b) || (a >= t && t >= b);
}

// For x that goes back and forth: the interval that holds t, searched near
// the one found last first.
void BracketSearch(const double* p, long P, const double* at, double* out, long L) {
    long g = 1;
    for (long e = 0; e < L; ++e) {
        const double t = at[e];
        long hit = 0;
        if (Brackets(p, g, t))
            hit = g;
        else if (g + 2 <= P && Brackets(p, g + 1, t))
            hit = g + 1;
        else if (g >= 2 && Brackets(p, g - 1, t))
            hit = g - 1;
        for (long k = g + 1; !hit && k <= P - 1; ++k)
            if (Brackets(p, k, t)) hit = k;
        for (long k = g - 1; !hit && k >= 1; --k)
            if (Brackets(p, k, t)) hit = k;
        if (!hit) {
            out[e] = std::numeric_limits<double>::quiet_NaN();
            g = 1;
            continue;
        }
        g = hit;
        out[e] = Plot1DLinear(p, g, t);
    }
}

// Increasing x: a pointer that only moves forward, so a sweep over
// increasing t is linear; values past the pointer's interval extrapolate.
void LinearSweep(const double* p, long P, const double* at, double* out, long L) {
    long h = 2;
    for (long e = 0; e < L; ++e) {
        const double t = at[e];
        while (h < P && p[2 * h] < t) ++h;
        out[e] = Plot1DLinear(p, h - 1, t);
    }
}

void CubicSweep(const double* p, long P, const double* at, double* out, long L) {
    long c = 2;
    for (long e = 0; e < L; ++e) {
        const double t = at[e];
        while (c <= P - 1 && !(p[2 * c] >= t)) ++c;
        long first;
        if (c > P - 1)
            first = P - 3;
        else if (c <= 2)
            first = 1;
        else
            first = c - 2;
        out[e] = Plot1DCubicThrough(p, first, t);
    }
}

}  // namespace

DoubleArray InterpolateValuesAt(const Plot1D& plot, DoubleArray at, int order) {
    const DoubleArray& data = plot.data();
    const long n = plot.NumberOfColumns();
    if (n == 0 || data(1, 0) + 1 != static_cast<double>(n) || n < 3) return DoubleArray();
    const long P = n - 1, L = at.Length();
    if (L == 0) return DoubleArray();
    MutableDoubleArray out(L, 1, 1);
    const double* p = data.Pointer();
    if (!plot.IncreasingPoints())
        BracketSearch(p, P, at.Pointer(), out.Pointer(), L);
    else if (order == 0 || P < 4)
        // Four-point interpolation needs four points, whatever the order.
        LinearSweep(p, P, at.Pointer(), out.Pointer(), L);
    else
        CubicSweep(p, P, at.Pointer(), out.Pointer(), L);
    return out;
}
