/*
 * Turns binned counts into the arrays that draw a histogram. build and lineFillOutline share one
 * path: kindOf picks how bins are spaced, binValues makes plain or running counts, heightScale
 * converts them to the units, and centre, binEdges or barExtent give the locations. PointWriter
 * then swaps the two rows when the bins run along the other axis. smoothCurve stands apart and
 * works from raw values instead of bins. Nothing is kept between calls, but the helpers read
 * r.bins without a null check, so the tests at the top of build and lineFillOutline must come
 * first.
 */
#include "app/Graphs/Commands/Histogram/KRHistogramShapes.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Calculations/KRSmoothStructure.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// The inset of separate bars from the bin edges.
constexpr double kUniformInset = 1e-7;
// Unlike kUniformInset, which is a fraction of a bin, this is added straight to the calendar edges
// in their own units.
constexpr double kCalendarInset = 0.0001;

// Writes (location, value) points into the rows the orientation selects.
class PointWriter {
public:
    // The column count has to include one header column per segment besides the points.
    PointWriter(int32_t orientation, size_t columns) : flip_(orientation == 2), builder_(columns) {}
    void add(double location, double value) {
        if (flip_)
            builder_.add(value, location);
        else
            builder_.add(location, value);
    }
    void close() { builder_.close(); }
    DoubleArray array() { return builder_.array(); }

private:
    bool flip_;
    Plot1DArrayBuilder builder_;
};

// Sorting each pair keeps minimum before maximum for negative heights: values 0 and -3 become -3
// and 0. With v0 at 0, a NaN v1 gives 0 and 0, because std::min and std::max keep their first
// argument when the comparison fails.
std::array<double, 4> rectangle(int32_t orientation, double l0, double l1, double v0, double v1) {
    const double lmin = std::min(l0, l1), lmax = std::max(l0, l1), vmin = std::min(v0, v1), vmax = std::max(v0, v1);
    if (orientation == 2) return {vmin, vmax, lmin, lmax};
    return {lmin, lmax, vmin, vmax};
}

// The width is a fraction of the bin, so 0.5 covers 0.25 to 0.75 of it. An absent or non-finite
// width gives 0.4, covering 0.1 to 0.9.
double halfSpacedWidth(const std::optional<double>& width) {
    return width && std::isfinite(*width) ? *width / 2 : 0.4;
}

}  // namespace

// Calendar bins win over the logarithmic spacing flag, since they carry their own starts and ends.
KRHistogramGeometry::Kind KRHistogramGeometry::kindOf(const KRHistogramShapeRequest& r) {
    if (r.bins && r.bins->kind == KRHistogramBins::Kind::Calendar) return Kind::Calendar;
    return r.logarithmicSpacing ? Kind::Logarithmic : Kind::Uniform;
}

double KRHistogramGeometry::heightScale(const KRHistogramShapeRequest& r) {
    const double T = r.bins->totalCount, dx = r.bins->dx;
    const Kind kind = kindOf(r);
    // Running sums have no bin width to divide by, so units 2 and 3 both become a fraction of the
    // total.
    if (r.cdf == 2 || r.cdf == 3) {
        if (r.units == 2 || r.units == 3) return 1 / T;
        if (r.units == 4) return 100 / T;
        return 1;
    }
    // For logarithmic bins dx is the ratio between neighbouring edges, so log(dx) is their
    // constant width in log space. Calendar bins count as width 1. Worked case for uniform units
    // 3: dx 0.5, total 20 and count 4 give a height of 4 / (0.5 * 20) = 0.4, whose area 0.4 * 0.5
    // is the bin's share, 0.2.
    const double width = kind == Kind::Uniform ? dx : kind == Kind::Logarithmic ? std::log(dx) : 1;
    switch (r.units) {
        case 2: return 1 / width;
        case 3: return 1 / (width * T);
        case 4: return 100 / T;
        default: return 1;
    }
}

std::vector<double> KRHistogramGeometry::binValues(const std::vector<double>& counts, int32_t cdf, double total) {
    std::vector<double> v(counts.size());
    // With counts 2, 3, 5 and total 10, cdf 2 gives 2, 5, 10 and cdf 3 gives 10, 8, 5. The
    // descending form starts from the total passed in, not from the sum of the counts.
    double running = cdf == 3 ? total : 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (cdf == 2) {
            running += counts[i];
            v[i] = running;
        } else if (cdf == 3) {
            // Stored before the subtraction, so a bin still includes its own count.
            v[i] = running;
            running -= counts[i];
        } else {
            v[i] = counts[i];
        }
    }
    return v;
}

double KRHistogramGeometry::centre(const KRHistogramShapeRequest& r, Kind kind, size_t i) {
    const KRHistogramBins& b = *r.bins;
    const double k = static_cast<double>(i);
    switch (kind) {
        // x0 is the centre of the first uniform bin, but an exponent of dx for logarithmic ones:
        // x0 = 0 and dx = 10 put the first bin between 1 and 10, with its centre at 10^0.5, about
        // 3.16.
        case Kind::Uniform: return b.x0 + k * b.dx;
        case Kind::Logarithmic: return std::exp((b.x0 + k + 0.5) * std::log(b.dx));
        case Kind::Calendar: return (b.starts[i] + b.ends[i]) / 2;
    }
    return 0;
}

KRHistogramGeometry::Extent KRHistogramGeometry::binEdges(const KRHistogramShapeRequest& r, Kind kind, size_t i) {
    const KRHistogramBins& b = *r.bins;
    const double k = static_cast<double>(i);
    switch (kind) {
        case Kind::Uniform: return {b.x0 + (k - 0.5) * b.dx, b.x0 + (k + 0.5) * b.dx};
        case Kind::Logarithmic:
            return {std::exp((b.x0 + k) * std::log(b.dx)), std::exp((b.x0 + k + 1) * std::log(b.dx))};
        case Kind::Calendar: return {b.starts[i], b.ends[i]};
    }
    return {0, 0};
}

KRHistogramGeometry::Extent KRHistogramGeometry::barExtent(const KRHistogramShapeRequest& r, Kind kind, size_t i) {
    const KRHistogramBins& b = *r.bins;
    const double h = halfSpacedWidth(r.spacedBarWidth);
    // The part of the bin a bar covers, as fractions from the bin's start
    // (spaced bars by default).
    Extent p{0.5 - h, 0.5 + h};
    if (r.barType == 3) p = {kUniformInset, 1 - kUniformInset};
    // Types 5 and 6 take the left and right part of the bin, leaving a gap of 0.1 between them, so
    // two histograms on the same bins can stand side by side.
    if (r.barType == 5) p = {0.1, 0.45};
    if (r.barType == 6) p = {0.55, 0.9};
    const double k = static_cast<double>(i);
    switch (kind) {
        // Subtracting 0.5 moves from the bin's centre to its start, where the fractions begin.
        // With x0 = 0, dx = 2, k = 1 and the default width, the bin runs from 1 to 3 and the bar
        // from 1.2 to 2.8.
        case Kind::Uniform: return {b.x0 + (k - 0.5 + p.left) * b.dx, b.x0 + (k - 0.5 + p.right) * b.dx};
        case Kind::Logarithmic:
            return {std::exp((b.x0 + k + p.left) * std::log(b.dx)), std::exp((b.x0 + k + p.right) * std::log(b.dx))};
        case Kind::Calendar: {
            const double s = b.starts[i], e = b.ends[i];
            if (r.barType == 3) return {s + kCalendarInset, e - kCalendarInset};
            return {s + p.left * (e - s), s + p.right * (e - s)};
        }
    }
    return {0, 0};
}

std::optional<KRHistogramShapes> KRHistogramGeometry::build(const KRHistogramShapeRequest& r) {
    if (!r.bins || !r.bins->counts || r.bins->counts->empty()) return std::nullopt;
    const Kind kind = kindOf(r);
    // The locations are looked up by count index, so a shorter list of starts would be read past
    // its end.
    if (kind == Kind::Calendar && r.bins->starts.size() < r.bins->counts->size()) return std::nullopt;
    const double w = heightScale(r);
    std::vector<double> heights = binValues(*r.bins->counts, r.cdf, r.bins->totalCount);
    for (double& v : heights) v *= w;

    KRHistogramShapes shapes;
    if (r.barType == 1) {
        PointWriter line(r.orientation, heights.size() + 1);
        for (size_t i = 0; i < heights.size(); ++i) {
            const double c = centre(r, kind, i);
            // A logarithmic axis has no place for zero or less, so such centres are left out and
            // the line joins the remaining ones.
            if (kind == Kind::Uniform && !r.locationLinear && c <= 0) continue;
            line.add(c, heights[i]);
        }
        shapes.plot = line.array();
    } else if (r.barType == 2) {
        steps(r, kind, heights, shapes);
    } else {
        bars(r, kind, heights, shapes);
    }
    return shapes;
}

void KRHistogramGeometry::steps(const KRHistogramShapeRequest& r, Kind kind, const std::vector<double>& heights,
                                KRHistogramShapes& shapes) {
    const size_t n = heights.size();
    // Left edges below the crop's lower end are raised to it on a logarithmic location axis.
    const bool clip = !r.locationLinear && kind != Kind::Logarithmic;
    auto left = [&](size_t i) {
        const double l = binEdges(r, kind, i).left;
        return clip ? std::max(l, r.xminAfterCrop) : l;
    };
    const double L0 = left(0), Rn = binEdges(r, kind, n - 1).right;
    // A descending sum over uniform bins begins at its full height and an ascending one ends
    // there, so the line is left open on that side. The outline still returns to the baseline at
    // both ends.
    const bool startOnBase = kind != Kind::Uniform || r.cdf != 3;
    const bool endOnBase = kind != Kind::Uniform || r.cdf != 2;

    // Two points per bin, two on the baseline and a header make 2n + 3; the outline's repeated
    // first point adds one more.
    PointWriter line(r.orientation, 2 * n + 3), outline(r.orientation, 2 * n + 4);
    if (startOnBase) line.add(L0, 0);
    outline.add(L0, 0);
    for (size_t i = 0; i < n; ++i) {
        const double l = left(i), right = binEdges(r, kind, i).right;
        line.add(l, heights[i]);
        line.add(right, heights[i]);
        outline.add(l, heights[i]);
        outline.add(right, heights[i]);
    }
    if (endOnBase) line.add(Rn, 0);
    outline.add(Rn, 0);
    outline.add(L0, 0);
    shapes.plot = line.array();
    // Logarithmic steps get neither a fill nor rectangles, and uniform cumulative ones get a fill
    // but no rectangles.
    if (kind == Kind::Logarithmic) return;
    shapes.fill = outline.array();
    if (kind == Kind::Uniform && r.cdf != 1) return;
    for (size_t i = 0; i < n; ++i) {
        shapes.rectangles.push_back(rectangle(r.orientation, left(i), binEdges(r, kind, i).right, 0, heights[i]));
        shapes.rectangleBins.push_back(static_cast<int64_t>(i));
    }
}

void KRHistogramGeometry::bars(const KRHistogramShapeRequest& r, Kind kind, const std::vector<double>& heights,
                               KRHistogramShapes& shapes) {
    const bool clip = !r.locationLinear && kind != Kind::Logarithmic;
    size_t drawn = 0;
    // This test must match the skip in the loop below, as it sizes both arrays; NaN passes it
    // because NaN != 0 is true.
    for (double v : heights)
        if (v != 0) ++drawn;
    PointWriter line(r.orientation, 5 * drawn), outline(r.orientation, 6 * drawn);
    for (size_t i = 0; i < heights.size(); ++i) {
        const double v = heights[i];
        if (v == 0) continue;  // NaN is drawn
        Extent e = barExtent(r, kind, i);
        if (clip) {
            // Adjoining uniform bars that start at or below zero are dropped whole; the other
            // clipped bars only have their left edge raised.
            if (kind == Kind::Uniform && r.barType == 3 && e.left <= 0) continue;
            e.left = std::max(e.left, r.xminAfterCrop);
        }
        // Both writers get the four corners. The outline then repeats the first, hence 5 columns
        // per bar for the line and 6 for the outline, headers included.
        for (PointWriter* w : {&line, &outline}) {
            w->add(e.left, 0);
            w->add(e.left, v);
            w->add(e.right, v);
            w->add(e.right, 0);
        }
        outline.add(e.left, 0);
        line.close();
        outline.close();
        shapes.rectangles.push_back(rectangle(r.orientation, e.left, e.right, 0, v));
        shapes.rectangleBins.push_back(static_cast<int64_t>(i));
    }
    shapes.plot = line.array();
    if (kind == Kind::Uniform) shapes.fill = outline.array();
}

DoubleArray KRHistogramGeometry::lineFillOutline(const KRHistogramShapeRequest& r) {
    if (!r.bins || !r.bins->counts || r.bins->counts->empty()) return DoubleArray();
    const Kind kind = kindOf(r);
    if (kind == Kind::Calendar && r.bins->starts.size() < r.bins->counts->size()) return DoubleArray();
    const double w = heightScale(r);
    const std::vector<double> v = binValues(*r.bins->counts, r.cdf, r.bins->totalCount);
    const size_t n = v.size();
    // The n centres, two baseline points, the repeated start and one header make n + 4.
    PointWriter outline(r.orientation, n + 4);
    const double c0 = centre(r, kind, 0);
    outline.add(c0, 0);
    for (size_t i = 0; i < n; ++i) outline.add(centre(r, kind, i), w * v[i]);
    outline.add(centre(r, kind, n - 1), 0);
    outline.add(c0, 0);
    return outline.array();
}

KRHistogramGeometry::Curve KRHistogramGeometry::smoothCurve(const double* values, const double* weights, int64_t count,
                                                            double combinedWeight, double sigma, double lo, double hi,
                                                            int32_t units, int32_t cdf) {
    Curve curve;
    // Equal values have no width to smooth with: no curve rather than a grid of no step.
    if (!(sigma > 0) || !std::isfinite(sigma) || !std::isfinite(lo) || !std::isfinite(hi)) return curve;
    // 1,001 points have 1,000 gaps. With lo = 0, hi = 2 and sigma = 1 the grid starts at -4 with
    // step 0.01 and ends at 6.
    const double g0 = lo - 4 * sigma, h = (hi - lo + 8 * sigma) / (kSmoothPoints - 1);
    if (!(h > 0) || !std::isfinite(h)) return curve;
    std::vector<double> f = KRSumKernels(values, weights, count, sigma, g0, h, kSmoothPoints, weights == nullptr);
    // Without weights each value counts as one, so the count stands in for the combined weight.
    KRScaleKernelSums(f, sigma, weights ? combinedWeight : static_cast<double>(count), units, cdf);
    MutableDoubleArray x(kSmoothPoints, 1, 1), y(kSmoothPoints, 1, 1);
    for (long k = 0; k < kSmoothPoints; ++k) {
        x(k) = g0 + static_cast<double>(k) * h;
        y(k) = f[static_cast<size_t>(k)];
    }
    curve.x = x;
    curve.f = y;
    return curve;
}
