#pragma once
// The grid of a Cartesian graph's drawing: which pairs of x and y axes ask
// the style sheet for grid lines, and whether a line that falls on an edge
// of a plot area is drawn there. An edge line is left out where an axis
// line, a box or a column of numbers already lies, unless a pad separates
// the plot area from that edge.
#include <functional>
#include <vector>

#include "app/Graphs/Graph/KRAxisSwitches.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

// One cell of the layout: the drawing information of the pair (x axis i,
// y axis j), as far as the grid reads it.
struct KRGridCell {
    bool exists = false;
    bool isEmpty = false;
    double scaleX = 0, scaleY = 0;
};

// Everything the grid decides from, gathered from one pass's layout and
// the style sheet. Per-axis lists have one entry per axis, index 0 being
// the main axis; cells hold (nX + 1) × (nY + 1) entries, (i, j) at
// j × (nX + 1) + i.
struct KRGridSituation {
    std::vector<KRAxisSwitches> xAxes, yAxes;
    std::vector<bool> xTicksExist, yTicksExist;  // per axis: a tick set was computed
    std::vector<KRGridCell> cells;
    bool stackX = true, stackY = true;          // otherwise joined
    bool mirrorXTicks = false, mirrorYTicks = false;
    double padLeft = 0, padRight = 0, padAbove = 0, padBelow = 0;
    bool drawGrid = true;     // the style sheet draws a grid at all
    bool box = false;         // a box around the graph
    bool boxPerAxis = false;  // a box around each axis
    bool xLines = false;      // major or minor vertical lines are on
    bool yLines = false;      // major or minor horizontal lines are on
    VQRect graphRegion;
};

// One request to the style sheet: the vertical lines of x tick set i over
// y axis j (includeLow/High: the left and right edge lines), or the
// horizontal lines of y tick set j over x axis i (the bottom and top ones).
struct KRGridRequest {
    long i = 0, j = 0;
    bool vertical = true;
    bool includeLow = false, includeHigh = false;
    bool operator==(const KRGridRequest&) const = default;
};

class KRGraphGrid {
public:
    using LineMaker = std::function<VQDrawingBasic::Ptr(const KRGridRequest&)>;

    // The requests in drawing order: per pair, vertical before horizontal.
    static std::vector<KRGridRequest> plan(const KRGridSituation& situation);
    // The group "Grid" with what the maker answers for each request, cropped
    // to the graph region when there is a box; none when nothing was drawn.
    static VQDrawingGroup::Ptr build(const KRGridSituation& situation, const LineMaker& maker);

private:
    static void planJoined(const KRGridSituation& s, std::vector<KRGridRequest>& out);
    static void planJoinedX(const KRGridSituation& s, std::vector<KRGridRequest>& out);
    static void planJoinedY(const KRGridSituation& s, std::vector<KRGridRequest>& out);
    static void planStacked(const KRGridSituation& s, std::vector<KRGridRequest>& out);
};
