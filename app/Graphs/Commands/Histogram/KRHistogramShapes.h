#pragma once
// The geometry of a histogram made from its bins: the line (through the bin
// centres, along the bin tops as steps, or the outlines of one bar per bin),
// the closed outline that is filled, one rectangle per drawn bar, and the
// smooth kernel-density curve of the values. Heights follow the units
// (counts, density, probability, percent) and the cumulative forms.
//
// Plots are 2 x N arrays in the segment layout of Plot1D (a header column
// (0, k) before each segment's k points). "Location" is the bin axis and
// "value" the count axis: the location goes to row 0 for orientation 1 and
// to row 1 for orientation 2. Rectangles are in graph coordinates (x
// minimum, x maximum, y minimum, y maximum). Pure computation.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Graphs/Commands/Histogram/KRHistogramBins.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"

struct KRHistogramShapeRequest {
    const KRHistogramBins* bins = nullptr;
    int32_t barType = 2, units = 1, cdf = 1, orientation = 1;
    bool logarithmicSpacing = false;  // "Spacing" 4
    bool locationLinear = true;       // the axis that carries the bins
    double xminAfterCrop = 0;
    std::optional<double> spacedBarWidth;
};

struct KRHistogramShapes {
    DoubleArray plot;
    std::optional<DoubleArray> fill;  // only where the shape has an outline of its own
    std::vector<std::array<double, 4>> rectangles;
    std::vector<int64_t> rectangleBins;
};

class KRHistogramGeometry {
public:
    enum class Kind { Uniform, Logarithmic, Calendar };
    static Kind kindOf(const KRHistogramShapeRequest& r);
    // The scale of the heights for the units and the cumulative form.
    static double heightScale(const KRHistogramShapeRequest& r);
    // The running value of each bin: the count, the cumulative sum, or what
    // is left of the total before the bin.
    static std::vector<double> binValues(const std::vector<double>& counts, int32_t cdf, double total);
    // The line, outline and rectangles of the bar types 1 to 6; none without bins.
    static std::optional<KRHistogramShapes> build(const KRHistogramShapeRequest& r);
    // The closed outline under the line of bar type 1: from the baseline up
    // through every bin centre and back.
    static DoubleArray lineFillOutline(const KRHistogramShapeRequest& r);

    // The smooth curve on 1,001 points from lo − 4σ to hi + 4σ: the summed
    // kernels scaled to the units (counts and density integrate to the
    // weight of the values, probability and percent to 1), or their running
    // sums ending at that weight, 1 or 100. Empty for a width that is not
    // positive and finite.
    struct Curve {
        DoubleArray x, f;
    };
    static Curve smoothCurve(const double* values, const double* weights, int64_t count, double combinedWeight,
                             double sigma, double lo, double hi, int32_t units, int32_t cdf);
    static constexpr int32_t kSmoothPoints = 1001;

private:
    struct Extent {
        double left, right;
    };
    static double centre(const KRHistogramShapeRequest& r, Kind kind, size_t i);
    static Extent binEdges(const KRHistogramShapeRequest& r, Kind kind, size_t i);
    static Extent barExtent(const KRHistogramShapeRequest& r, Kind kind, size_t i);
    static void steps(const KRHistogramShapeRequest& r, Kind kind, const std::vector<double>& heights,
                      KRHistogramShapes& shapes);
    static void bars(const KRHistogramShapeRequest& r, Kind kind, const std::vector<double>& heights,
                     KRHistogramShapes& shapes);
};
