// Values of one plot at the points of another, and uniform resampling.
#include <cmath>
#include <limits>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// A one-segment plot has a first header whose point count covers all the columns behind it; the
// point loops below rely on this to treat columns 1 to n-1 as points.
bool OneSegment(const Plot1D& p) {
    return p.NumberOfColumns() > 0 && p.data()(1, 0) + 1 == static_cast<double>(p.NumberOfColumns());
}

// Same columns, same header counts and the same x everywhere.
bool SameStructureAndX(const Plot1D& a, const Plot1D& b) {
    if (a.NumberOfColumns() != b.NumberOfColumns()) return false;
    const double* u = a.data().Pointer();
    const double* v = b.data().Pointer();
    bool same = true;
    ForEachPlot1DSegment(a.data(), [&](const Plot1DSegment& s) {
        if (!same) return;
        // Compared before the x values, because equal counts so far are what put the next header
        // of b at the same column as that of a.
        if (v[2 * s.header + 1] != u[2 * s.header + 1]) {
            same = false;
            return;
        }
        for (long c = s.first(); c <= s.last() && same; ++c) same = u[2 * c] == v[2 * c];
    });
    return same;
}

// One segment with the x of `at` and the f given by value(i) for point i (from 1).
template <class Value>
Plot1D WithXOf(const Plot1D& at, Value value) {
    // The copy brings the header and x along, so the loop overwrites row 1 of the point columns
    // only. It calls value(i) once for each i in rising order, which the stateful search in
    // EvaluatePlotAtPoints depends on.
    MutableDoubleArray out = at.data().Copy();
    double* o = out.Pointer();
    const long P = at.NumberOfColumns() - 1;
    for (long i = 1; i <= P; ++i) o[2 * i + 1] = value(i);
    return Plot1D(out);
}

}  // namespace

// Tries the cheap matches first: a common uniform grid, then identical columns, then a search by
// x. Nothing is interpolated; each f is taken from a point of `values`.
Plot1D EvaluatePlotAtPoints(const Plot1D& at, const Plot1D& values) {
    if (values.IsEmpty()) return Plot1D();
    if (at.IsEmpty()) return at;
    const double* a = at.data().Pointer();
    const double* v = values.data().Pointer();
    const long Pa = at.NumberOfColumns() - 1, Pv = values.NumberOfColumns() - 1;

    long stride = 0;
    if (at.EquallySpacedPoints() && values.EquallySpacedPoints()) {
        const double d = v[4] - v[2];
        // Ratio of the two spacings. With `at` at 0, 2, 4 and `values` at 0, 1, 2, 3 it is 2, so
        // point 2 of `at` reads point 1 + 1 * 2 = 3. The first points have to coincide too, within
        // a millionth of the spacing.
        const double r = (a[4] - a[2]) / d;
        const double c = std::floor(r + 0.5);
        // A negative stride would walk backwards off the grid: not aligned.
        if (c > 0 && std::fabs(r - c) <= 1e-6 && std::fabs(a[2] - v[2]) / std::fabs(d) <= 1e-6) {
            if (c == 1 && Pa == Pv) return Plot1D(values.data());
            stride = static_cast<long>(c);
        }
    }
    // Stands before the one-segment check so that split plots with identical columns still get an
    // answer.
    if (!stride && SameStructureAndX(at, values)) return Plot1D(values.data());
    if (!OneSegment(at) || !OneSegment(values)) {
        VQPutErrorMessage("VQContainerPlot1D-restrict: Doesn't work for plots that are split.");
        return Plot1D();
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (stride) {
        return WithXOf(at, [&](long i) {
            const long j = 1 + (i - 1) * stride;
            // Points of `at` beyond the end of `values` become NaN here, whereas the search below
            // gives up the whole result.
            return j <= Pv ? v[2 * j + 1] : nan;
        });
    }
    long next = 1;
    bool missing = false;
    Plot1D result = WithXOf(at, [&](long i) {
        if (missing) return nan;
        const double u = a[2 * i];
        for (long j = next; j <= Pv; ++j) {
            // The tolerance is relative to u, so u = 0 matches only an x of exactly 0. The search
            // resumes behind the last match and never goes back.
            if (std::fabs(u - v[2 * j]) <= std::fabs(u) * 1e-7) {
                next = j + 1;
                return v[2 * j + 1];
            }
        }
        missing = true;
        return nan;
    });
    if (!missing) return result;
    VQPutErrorMessage(at.StrictlyIncreasingPoints() && values.StrictlyIncreasingPoints()
                          ? "VQContainerPlot1D-restrict: Not finished."
                          : "VQContainerPlot1D-restrict: Points have to be increasing.");
    return Plot1D();
}

Plot1D SampleAtUniformPoints(const Plot1D& p, int count, int order) {
    if (count < 2 || !OneSegment(p) || p.NumberOfColumns() < 3 || !p.StrictlyIncreasingPoints()) return Plot1D();
    const double* v = p.data().Pointer();
    const long P = p.NumberOfColumns() - 1;
    const double x0 = v[2], x1 = v[2 * P];
    MutableDoubleArray xs(count, 1, 1);
    double* x = xs.Pointer();
    // For x from 0 to 10 and count 5 this gives 0, 2.5, 5, 7.5, 10. The last one is then set
    // directly, since rounding could miss x1.
    for (long k = 0; k < count; ++k) x[k] = x0 + static_cast<double>(k) * (x1 - x0) / (count - 1);
    x[count - 1] = x1;
    DoubleArray f = InterpolateValuesAt(p, xs, order);
    const double* pf = f.Pointer();
    MutableDoubleArray out(2, count + 1, 1);
    double* o = out.Pointer();
    o[0] = 0;
    o[1] = count;
    for (long k = 0; k < count; ++k) {
        o[2 * k + 2] = x[k];
        o[2 * k + 3] = pf[k];
    }
    // Both end values are copied from the plot, so they carry no interpolation rounding.
    o[3] = v[3];
    o[2 * count + 1] = v[2 * P + 1];
    return Plot1D(out);
}
