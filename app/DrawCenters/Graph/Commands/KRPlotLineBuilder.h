#pragma once
// Turns the rows of an x and a y column into the segments of a line plot:
// straight or smooth lines (one point per valid row) and steps (with their
// corner points), with the rules for gaps, bridged gaps and the direction
// in which x may run. Works on plain arrays, so the plot command reads its
// columns once and the rules can be checked without a table.
#include <cstdint>

#include "shared/Arrays/ArrayOf.h"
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
    static Row classify(const KRPlotRows& rows, long i);
    static KRPlotLine build(const KRPlotRows& rows, const KRPlotLineOptions& options);
    // Straight and smooth lines walk their rows in `pieces` pieces side by
    // side (steps in one); the result is the same for any number of pieces.
    static KRPlotLine build(const KRPlotRows& rows, const KRPlotLineOptions& options, long pieces);

private:
    static KRPlotLine buildLine(const KRPlotRows& rows, const KRPlotLineOptions& options, long pieces);
    static KRPlotLine buildSteps(const KRPlotRows& rows, const KRPlotLineOptions& options);
};
