#pragma once
// The data-space shapes of the simple bars command, made from its value
// cache and spacing settings alone: per bar row the fill shapes (closed
// rectangles, or one closed area polygon), the open and closed outlines (of
// all rows, or per row for overlapping standard bars), and every error-bar
// and cap segment. Positions are in row units (row j at t = j) and stored
// mapped: t + 1 on a linear position axis, 10^t on a logarithmic one; the
// position goes to x for bars along x, to y otherwise. Plots are Plot1D
// arrays (a header column (0, k) before the k points of each segment).
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsValues.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"

enum class KRSimpleBarsFamily { Standard, Stacked, Area };

// Where bar row i of n sits at row j, after the spacing settings are clamped.
struct KRSimpleBarsSpacing {
    KRSimpleBarsFamily family = KRSimpleBarsFamily::Standard;
    int64_t n = 1;
    double W = 0.9, P = 0, B = 0;  // as the command reports them
    double between = 0;             // B' after clamping
    double width = 0;               // w (standard, stacked) or wA (area)
    double offset = 0;              // P' (stacked), else P

    static KRSimpleBarsSpacing make(int32_t barType, int64_t n, double W, double P, double B);
    double left(int64_t i, int64_t j) const;
    // The centre of the bar (standard, stacked) or the area's error position.
    double centre(int64_t i, int64_t j) const;
};

struct KRSimpleBarsShapes {
    std::vector<DoubleArray> areas;  // one per bar row, empty for a row without shapes
    std::optional<DoubleArray> outline, outlineClosed;
    std::optional<std::vector<DoubleArray>> outlines, outlinesClosed;
    DoubleArray errors;
};

struct KRSimpleBarsGeometryInput {
    int32_t barType = 1;
    int32_t errorStyle = 2;
    double W = 0.9, P = 0, B = 0;
    // The raw settings decide whether standard bars overlap.
    double rawB = 0, rawW = 0.9;
    bool positionLinear = true;
    int32_t minValueOverall = 0, maxValueOverall = 0;
    const std::vector<KRSimpleBarsValues>* values = nullptr;
    std::vector<bool> drawErrorBars;  // per bar row
};

KRSimpleBarsShapes KRSimpleBarsBuildShapes(const KRSimpleBarsGeometryInput& input);
