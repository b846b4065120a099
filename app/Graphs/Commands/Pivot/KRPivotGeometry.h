#pragma once
// The data-space shapes of the pivot command's bars, built from its data to
// draw and its layout settings alone: per series (value number) the filled
// shapes, the open and closed outlines (of all series, or per series when
// grouped bars overlap), every error-bar and cap segment, and one hit
// rectangle per drawn cell. Plots are Plot1D arrays (a header column (0, k)
// before the k points of each segment); x holds the category axis for
// vertical bar types and the value axis for horizontal ones.
//
// Categories at positions 1, 2, ... stand at 10^(position − 1) on a
// logarithmic category axis, and a bar's edges are mapped the same way, so
// the bars, their labels and the axis range agree; categories placed by
// their bin values keep those values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"

struct KRPivotDataToDraw;

enum class KRPivotBarKind { Grouped, Stacked, Areas };

// Where the bars of a category stand (the layout quantities of the bars).
struct KRPivotLayout {
    static constexpr int64_t kMostSlots = 50'000;
    static constexpr int64_t kMostAreaSlots = 400;

    KRPivotBarKind kind = KRPivotBarKind::Grouped;
    bool vertical = true;
    int64_t N = 0;          // entries
    double W = 0;           // combined width times the width factor
    double gap = 0;         // G' after the narrow-gap rule
    double B = 0;           // bar width
    bool overlap = false;   // grouped bars that may overlap their neighbours
    bool logarithmic = false;
    std::optional<std::vector<double>> labelValues;  // category positions, none for 1, 2, ...

    static KRPivotBarKind kindFor(int32_t barType);
    // The layout for a bar type, `combined` (the combined width) and `between`
    // (the gap); `labelValues` and `widthFactor` when categories are bins.
    static KRPivotLayout make(int32_t barType, int64_t entries, double combined, double between,
                              std::optional<std::vector<double>> labelValues, double widthFactor, bool logarithmic);
    // p(c): the position of category c along the category axis, before mapping.
    double position(int64_t c) const;
    // The left edge of entry e's bar at category c, before mapping.
    double left(int64_t e, int64_t c) const;
    // A position along the category axis as stored and drawn.
    double map(double t) const;
};

struct KRPivotShapes {
    std::vector<DoubleArray> areas;  // one per entry, empty for an entry without shapes
    std::optional<DoubleArray> outline, outlineClosed;
    std::optional<std::vector<DoubleArray>> outlines, outlinesClosed;
    DoubleArray errors;
    // 4 values (xmin, xmax, ymin, ymax) per cell at 4 × (row + R × column), display positions; NaN without a bar.
    std::vector<double> hitRectangles;
    // "Too many bins" for grouped bars (also the graphic error), or the stacked-area text.
    std::optional<std::string> explanation;
    bool graphicError = false;
};

struct KRPivotGeometryInput {
    int32_t barType = 1;
    int32_t errorStyle = 1;
    bool hasSecondValues = false;
    bool seriesPerRow = false;  // "Columns or Rows" tag 1
    int64_t R = 0, K = 0;       // rows and columns of the pivot table
    KRPivotLayout layout;
    const KRPivotDataToDraw* data = nullptr;
};

KRPivotShapes KRPivotBuildShapes(const KRPivotGeometryInput& input);
