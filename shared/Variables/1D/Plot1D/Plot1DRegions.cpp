// Crops of a plot to an x or f interval, and slices of a gridded field.
#include <cmath>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Keeps the points whose row `row` lies in [a, b]; a NaN is never kept.
Plot1D CropRows(const Plot1D& p, double a, double b, int row) {
    // An interval of zero width is empty as well, although both bounds are inclusive otherwise.
    if (b <= a) return Plot1D();
    const DoubleArray& data = p.data();
    if (p.NumberOfColumns() == 0) return p;
    const double* v = data.Pointer();
    auto kept = [&](long c) { return v[2 * c + row] >= a && v[2 * c + row] <= b; };

    // The first pass counts kept points and unbroken runs. That lets an uncropped plot be returned
    // as it is, and gives the exact size otherwise: with points 1, 2, 4 and 5 of five kept, there
    // are 4 points and 2 runs, so 6 columns.
    long points = 0, runs = 0, total = 0;
    ForEachPlot1DSegment(data, [&](const Plot1DSegment& s) {
        bool inRun = false;
        for (long c = s.first(); c <= s.last(); ++c) {
            ++total;
            if (!kept(c)) {
                inRun = false;
                continue;
            }
            ++points;
            if (!inRun) ++runs;
            inRun = true;
        }
    });
    if (points == total) return p;

    Plot1DArrayBuilder out(static_cast<size_t>(points + runs));
    ForEachPlot1DSegment(data, [&](const Plot1DSegment& s) {
        for (long c = s.first(); c <= s.last(); ++c) {
            if (kept(c))
                out.add(v[2 * c], v[2 * c + 1]);
            else
                out.close(true);
        }
        // Ends the run at the segment border; without it, points of two neighbouring segments
        // would join into one.
        out.close(true);
    });
    DoubleArray result = out.array();
    // Each run adds one header column and each column holds two values, so the two passes must
    // agree on this length.
    if (result.Length() != 2 * (points + runs)) {
        VQPutErrorMessage("Cropping a Plot1D: internal error.");
        return Plot1D();
    }
    return Plot1D(result);
}

// The slice along one grid direction at fractional index p of the other.
// `along` counts the points of the slice, `across` bounds p; value(w, j) and
// present(w, j) read the field and the mask at line w, point j.
template <class Value, class Present>
Plot1D Slice(double p, long along, long across, bool masked, double step, double start, Value value,
             Present present) {
    if (std::fabs(p - std::floor(p + 0.5)) < 1e-5) p = std::floor(p + 0.5);
    // Keeps line w + 1 inside the grid whenever it is read: p = across - 1 gives t = 0, and any
    // smaller p has w + 1 at most across - 1.
    if (std::isnan(p) || p < 0 || p > static_cast<double>(across - 1)) return Plot1D();
    const long w = static_cast<long>(std::floor(p));
    const double t = p - static_cast<double>(w);
    Plot1DArrayBuilder out(static_cast<size_t>(along + 1));
    for (long j = 0; j < along; ++j) {
        // The second line has to be present only if it contributes. A masked point closes the run,
        // so the slice continues in a new segment after the gap.
        const bool in = !masked || (present(w, j) && (t == 0 || present(w + 1, j)));
        if (!in) {
            out.close();
            continue;
        }
        const double f = t == 0 ? value(w, j) : value(w, j) * (1 - t) + value(w + 1, j) * t;
        out.add(static_cast<double>(j) * step + start, f);
    }
    DoubleArray result = out.array();
    return result.IsEmpty() ? Plot1D() : Plot1D(result);
}

// An empty mask means that no point is masked, so it fits a field of any size.
bool MaskFits(const FloatArray& values, const CharacterArray& mask) {
    if (mask.IsEmpty() || (mask.m() == values.m() && mask.n() == values.n())) return true;
    VQPutErrorMessage("Internal error, mismatch with mask.");
    return false;
}

}  // namespace

Plot1D Region(const Plot1D& p, double a, double b) {
    // The unbounded interval returns the plot untouched, including points whose x is NaN, which
    // CropRows would drop.
    if (std::isinf(a) && std::isinf(b) && b > a) return p;
    return CropRows(p, a, b, 0);
}

// Filters on f, so a curve that leaves the interval and comes back is split into several segments.
Plot1D ValueRegion(const Plot1D& p, double a, double b) { return CropRows(p, a, b, 1); }

Plot1D SliceFixX(const FloatArray& values, const CharacterArray& mask, double dx, double dy, double x0, double y0,
                 double x) {
    if (values.IsEmpty()) return Plot1D();
    const double p = (x - x0) / dx;
    const double q = std::fabs(p - std::floor(p + 0.5)) < 1e-5 ? std::floor(p + 0.5) : p;
    // Repeats the snapping of Slice so that a position off the grid returns an empty plot before
    // the mask is looked at. The negated test also turns away a NaN, as from 0 / 0.
    if (!(q >= 0 && q <= static_cast<double>(values.m() - 1))) return Plot1D();
    if (!MaskFits(values, mask)) return Plot1D();
    return Slice(
        p, values.n(), values.m(), mask.NotEmpty(), dy, y0,
        [&](long w, long j) { return static_cast<double>(values(w, j)); },
        [&](long w, long j) { return mask(w, j) != 0; });
}

Plot1D SliceFixY(const FloatArray& values, const CharacterArray& mask, double dx, double dy, double x0, double y0,
                 double y) {
    if (values.IsEmpty()) return Plot1D();
    const double p = (y - y0) / dy;
    const double q = std::fabs(p - std::floor(p + 0.5)) < 1e-5 ? std::floor(p + 0.5) : p;
    if (!(q >= 0 && q <= static_cast<double>(values.n() - 1))) return Plot1D();
    if (!MaskFits(values, mask)) return Plot1D();
    // Mirror of SliceFixX: the fixed line w is now the second index, and the slice runs along the
    // first with step dx from x0.
    return Slice(
        p, values.m(), values.n(), mask.NotEmpty(), dx, x0,
        [&](long w, long i) { return static_cast<double>(values(i, w)); },
        [&](long w, long i) { return mask(i, w) != 0; });
}
