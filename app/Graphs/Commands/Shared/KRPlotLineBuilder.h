#pragma once
// Turns the rows of an x and a y column into the segments of a line plot:
// straight or smooth lines (one point per valid row) and steps (with their
// corner points), with the rules for gaps, bridged gaps and the direction
// in which x may run. Works on plain arrays, so the plot command reads its
// columns once and the rules can be checked without a table.
#include <cmath>
#include <cstdint>

#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"

struct KRPlotRows {
    long count = 0;
    const double* x = nullptr;
    const double* y = nullptr;
    // Whether a cell holds a valid number; none means every cell does.
    const char* xIncluded = nullptr;
    const char* yIncluded = nullptr;
    // Nonzero where the mask lets a row through; none without a mask. Rows
    // past maskLength are let through.
    const char* mask = nullptr;
    long maskLength = 0;
    // Added to every x and y (the "Offset").
    double dx = 0, dy = 0;
    bool xLinear = true, yLinear = true;
};

struct KRPlotLineOptions {
    int connections = 1;     // 1 straight, 2 smooth, 3 steps
    int connectionType = 1;  // 1 all, 2 only where x increases, 3 only where it decreases
    bool bridgeGaps = false;
    int stepType = 1;        // 1 across first, 2 up first, 3 centred
    int fillMethod = 1;      // 10 and above: centred steps run along y
};

struct KRPlotLine {
    Plot1D plot;
    // Steps only: the marker positions, one per valid row.
    bool hasStepPoints = false;
    ArrayOf<_Point2D> stepPoints;
};

class KRPlotLineBuilder {
public:
    enum class Row { Valid, Skipped, Broken };

    // Skipped: masked out or a cell without a valid number; Broken: a valid
    // number that is not finite or fails the logarithmic-axis test.
    static Row classify(const KRPlotRows& rows, long i) {
        if ((rows.xIncluded && !rows.xIncluded[i]) || (rows.yIncluded && !rows.yIncluded[i])) return Row::Skipped;
        if (rows.mask && i < rows.maskLength && rows.mask[i] == 0) return Row::Skipped;
        const double x = rows.x[i], y = rows.y[i];
        if (!std::isfinite(x) || !std::isfinite(y)) return Row::Broken;
        if (!rows.xLinear && !(x + rows.dx > 0)) return Row::Broken;
        if (!rows.yLinear && !(y + rows.dy > 0)) return Row::Broken;
        return Row::Valid;
    }
    // Whether x may run from a to b under the connection type.
    static bool connects(int connectionType, double a, double b) {
        if (connectionType == 2) return b > a;
        if (connectionType == 3) return b < a;
        return true;
    }
    static KRPlotLine build(const KRPlotRows& rows, const KRPlotLineOptions& options);
    // The rows are walked in `pieces` pieces side by side; the result is the
    // same for any number of pieces.
    static KRPlotLine build(const KRPlotRows& rows, const KRPlotLineOptions& options, int pieces);

private:
    static KRPlotLine buildLine(const KRPlotRows& rows, const KRPlotLineOptions& options, int pieces);
    static KRPlotLine buildSteps(const KRPlotRows& rows, const KRPlotLineOptions& options, int pieces);
};
