#pragma once
// The frame of a Cartesian graph's plotting area, drawn once per drawing
// pass near the end of the assembly: the axis lines or boxes, the break
// marks in the gaps between stacked additional axes, the plain lines of
// joined additional axes beyond the first, and for two of the styles a crop
// of the axis background ("Background For Graphic") to the axes' cells.
//
// The frame reads only geometry of the pass and a few switches per axis; it
// keeps nothing between passes. All coordinates are drawing coordinates in
// points, x to the right and y upward.
#include <cstddef>
#include <vector>

#include "app/Graphs/Graph/KRAxisSwitches.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

// What the frame reads of one pass's layout. Per-axis lists have one entry
// per axis, index 0 being the main axis.
struct KRGraphFrameGeometry {
    VQRect graphRegion;
    std::vector<double> xStart, xWidth;        // per x axis
    std::vector<double> yStart, yHeight;       // per y axis
    std::vector<double> xLocationsForGrid;     // per y axis: the x of its line
    std::vector<double> yLocationsForGrid;     // per x axis: the y of its line
    double padLeft = 0, padRight = 0, padBelow = 0;
    bool stackX = true, stackY = true;         // otherwise joined
    bool mirrorXTicks = false, mirrorYTicks = false;
    bool xTitleOnAdditionalAxis = false, xLabelsOnAdditionalAxis = false;
    bool yTitleOnAdditionalAxis = false, yLabelsOnAdditionalAxis = false;
};

// The style sheet's "Box Style" reduced to the four ways of framing.
enum class KRGraphFrameStyle { None, OneBox, AxisBox, OnlyAxis };

class KRGraphFrame {
public:
    struct Segment {
        double x1, y1, x2, y2;
        bool operator==(const Segment&) const = default;
    };
    // The sizes of a break mark: half its width, half its height and the
    // gap it leaves in the line.
    struct BreakSize {
        double w = 0, h = 0, s = 0;
    };

    // xAxes and yAxes hold one entry per axis (at least the main axis); the
    // frame reads their labels, right-side and break switches.
    KRGraphFrame(KRGraphFrameGeometry geometry, std::vector<KRAxisSwitches> xAxes,
                 std::vector<KRAxisSwitches> yAxes, BreakSize breaks);

    // The style chosen by the style sheet's answers, asked in this order.
    static KRGraphFrameStyle styleFor(bool noBorderDrawn, bool drawBoxAroundGraph, bool drawBoxAroundEachAxis);

    // The segments each style draws (for None and AxisBox: the sides of the
    // cells the background is cropped to).
    std::vector<Segment> segmentsFor(KRGraphFrameStyle style) const;
    // The lines of joined additional axes from the second on that draw labels.
    std::vector<Segment> additionalXLines() const;
    std::vector<Segment> additionalYLines() const;

    // Adds the frame of the style to the groups: the frame path ("Border")
    // and the additional-axis paths go to `above` when axesOnTop, else to
    // `below`; the background crop always happens inside `below`. Without a
    // box style (a fully transparent axis colour) nothing changes. The style
    // is given line cap square and miter joins and shared by every path.
    void addTo(KRGraphFrameStyle style, const VQDrawingStyleCurve::Ptr& boxStyle, bool axesOnTop,
               VQDrawingGroup& above, VQDrawingGroup& below) const;

    // A path node of segments in segment form (shared ends joined into lines).
    static VQDrawingPath::Ptr pathFromSegments(const std::vector<Segment>& segments);
    // A path node with one open loop per segment.
    static VQDrawingPath::Ptr pathOfSeparateLines(const std::vector<Segment>& lines);
    // Wraps the child labelled "Background For Graphic" in a group cropped
    // by the segments' rectangles; nothing without such a child.
    static void cropBackground(VQDrawingGroup& below, const std::vector<Segment>& segments);

private:
    // Per-axis readers: a bad index is reported and reads 0.
    double xs(long i) const;
    double xw(long i) const;
    double xe(long i) const { return xs(i) + xw(i); }
    double ys(long j) const;
    double yh(long j) const;
    double ye(long j) const { return ys(j) + yh(j); }
    const KRAxisSwitches& xAxis(long i) const;
    const KRAxisSwitches& yAxis(long j) const;
    bool hasLeftLine(long j) const;
    bool hasRightLine(long j) const;
    long nX() const { return static_cast<long>(xAxes_.size()) - 1; }
    long nY() const { return static_cast<long>(yAxes_.size()) - 1; }
    bool xStacked() const { return geometry_.stackX && nX() >= 1; }
    bool yStacked() const { return geometry_.stackY && nY() >= 1; }
    bool xJoined() const { return !geometry_.stackX && nX() >= 1; }
    bool yJoined() const { return !geometry_.stackY && nY() >= 1; }

    // ---- the styles (KRGraphFrame+Variants.cpp) ----
    std::vector<Segment> rectangles(double h0, double h1, double v0, double v1) const;
    std::vector<Segment> noneSegments() const;
    std::vector<Segment> oneBoxSegments() const;
    std::vector<Segment> onlyAxisSegments() const;
    void addRightRuns(std::vector<Segment>& list, double x) const;
    void addLeftRuns(std::vector<Segment>& list, double x) const;

    // ---- break marks (KRGraphFrame+Variants.cpp) ----
    void addMark(std::vector<Segment>& list, double p, double q, bool vertical) const;
    // The halves of the gap before x axis i on the horizontal line at y.
    void addXClosingHalf(std::vector<Segment>& list, long i, double y) const;
    void addXOpeningHalf(std::vector<Segment>& list, long i, double y) const;
    // The halves of the gap before y axis j on the vertical line at x.
    void addYClosingHalf(std::vector<Segment>& list, long j, double x) const;
    void addYOpeningHalf(std::vector<Segment>& list, long j, double x) const;

    KRGraphFrameGeometry geometry_;
    std::vector<KRAxisSwitches> xAxes_, yAxes_;
    BreakSize breaks_;
};
