#pragma once
// The axes of a Cartesian graph's drawing: for every y axis and then every
// x axis a group ("Y Axis", "X Axis") with its title, numbers and tick
// marks, the hit rectangles and label information the axis keeps for
// clicks and cropping, and the magnification-aware labels beside it.
//
// This decides what is asked for and where; the style sheet and the axis
// commands compute the drawings, reached through a KRGraphAxisPainter.
#include <memory>
#include <vector>

#include "app/Graphs/Graph/KRAxisSwitches.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Quartz/VQDrawingGroup.h"

// The numbers of one axis as asked of the style sheet. For a y axis
// `position` is the x of its line, start and end its bottom and top, and
// the spaces lie below and above; for an x axis the y of its line, its
// left and right ends and the spaces to the left and right.
struct KRAxisNumbersRequest {
    bool otherSide = false;  // y: numbers right of the line; x: above it
    bool drawTicks = false;
    double position = 0, start = 0, end = 0;
    bool spaceBefore = true, spaceAfter = true;
    bool operator==(const KRAxisNumbersRequest&) const = default;
};

// What draws the parts of an axis: the style sheet for numbers and tick
// marks, the axis commands for titles, hit rectangles and label
// information. Axis k of the direction; 0 is the main axis.
class KRGraphAxisPainter {
public:
    virtual ~KRGraphAxisPainter() = default;
    // The title centred on the point (turned for y axes); none without a title.
    virtual VQDrawingBasic::Ptr title(bool xAxis, long k, _Point2D center, bool otherSide) = 0;
    // The axis enters the hit rectangle and double-click area of its numbers.
    virtual void addHitRects(bool xAxis, long k, bool otherSide, double position) = 0;
    virtual VQDrawingBasic::Ptr numbers(bool xAxis, long k, const KRAxisNumbersRequest& request) = 0;
    // Tick marks on the line at `position`, pointing to `otherSide`'s side
    // (mirrored: the copy on the opposite edge of the plot area).
    virtual VQDrawingBasic::Ptr tickMarks(bool xAxis, long k, bool otherSide, double position, bool mirrored) = 0;
    // The axis records where its labels lie, for its cropping floater.
    virtual void addLabelInfo(bool xAxis, long k, bool otherSide, double position) = 0;
    // The object that redraws axis k's labels in the cell it shares with
    // axis `other` of the other direction when the drawing is magnified.
    virtual std::shared_ptr<VQDrawingHighQualityCallback> highQualityLabels(bool xAxis, long k, long other) = 0;
};

// What the axes read of one pass's layout, the axis commands and the graph.
struct KRAxesSituation {
    std::vector<KRAxisSwitches> xAxes, yAxes;
    std::vector<double> xStart, xWidth, yLocationsForGrid;  // per x axis
    std::vector<double> yStart, yHeight, xLocationsForGrid; // per y axis
    std::vector<bool> ySideOnTop;    // per x axis
    std::vector<bool> xSideOnRight;  // per y axis
    // The graph's room beside joined split axes: per y axis right of its
    // line, per x axis above it (ticks and numbers, and the title).
    std::vector<double> spaceOnRightOfY, spaceAboveX, titleSpaceAboveX;
    double tickMarkAndNumberSpaceLeft = 0, maximumTickNumberSpaceOnRight = 0, tickMarkAndNumberSpaceBelow = 0;
    double padLeft = 0, padBelow = 0;
    bool stackX = true, stackY = true;  // otherwise joined
    bool mirrorXTicks = false, mirrorYTicks = false;
    double scale = 1;
    bool resolutionIndependent = false;
    double numberFontSize = 0;
};

class KRGraphAxesDrawing {
public:
    KRGraphAxesDrawing(const KRAxesSituation& situation, KRGraphAxisPainter& painter)
        : s_(situation), painter_(painter) {}

    // Adds the groups of every y axis, then of every x axis, to the layer.
    void addAxesTo(VQDrawingGroup& layer) const;

    // Where the title of an axis is centred across its line.
    double yTitlePosition(long j) const;
    double xTitlePosition(long i) const;
    // Whether the axis asks for its numbers with tick marks.
    bool yDrawTicks(long j) const;
    bool xDrawTicks(long i) const;

private:
    void addYAxis(long j, VQDrawingGroup& layer) const;
    void addXAxis(long i, VQDrawingGroup& layer) const;
    void addHighQualityLabels(bool xAxis, long k, long last, VQDrawingGroup& layer) const;
    long nX() const { return static_cast<long>(s_.xAxes.size()) - 1; }
    long nY() const { return static_cast<long>(s_.yAxes.size()) - 1; }
    const KRAxisSwitches& x(long i) const;
    const KRAxisSwitches& y(long j) const;
    double pixelRounded(double v) const;

    const KRAxesSituation& s_;
    KRGraphAxisPainter& painter_;
};
