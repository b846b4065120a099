#pragma once
// Lays out one drawing pass of a Cartesian graph into its layout record:
// the four margins, the plotting area snapped to device pixels, the line of
// every axis, the extent of every stacked or joined axis, the aspect
// adjustment of the main axis, the tick sets and one drawing information per
// pair of x and y axis. One builder serves one pass.
#include <cstdint>
#include <utility>
#include <vector>

#include "app/Graphs/Graph/KRGraphLayout.h"

class DataDocumentDrawingGraph;
class KRAxisSettings;
class KRCanvasSettingsGraph;
class KRLayoutAxis;
class KRStyleSettingsGraph;

// Device pixel snapping at pixel scale s (nothing for resolution-independent destinations).
struct KRPixelSnapper {
    double s = 1;
    bool independent = false;
    int64_t lineWidthPixels = 1;  // odd widths put lines on half pixels
    double snap(double v) const;
    double halfSnap(double v) const;
    double paritySnap(double v) const { return lineWidthPixels % 2 != 0 ? halfSnap(v) : snap(v); }
};

class KRGraphLayoutBuilder {
public:
    KRGraphLayoutBuilder(DataDocumentDrawingGraph& graph, KRGraphLayout& layout, double width, double height);

    // Ranges, stacking and the head commands; false when any is missing.
    bool start();
    // Margins, plotting area and axis lines; false when the area is under 3 points.
    bool placeMargins();
    // Axis extents; false when a stacked direction (or the joined y one) has no room.
    bool placeAxes();
    // The main axis's fixed aspect ratio may shrink axis 0 and widen its ranges.
    void adjustAspect();
    // After placeAxes: lays the turned x labels out as they will be drawn;
    // true when they need other room than the margins kept, and margins and
    // axes are to be placed again.
    bool turnedLabelsNeedMoreRoom();
    void computeTicks();
    void buildDrawingInfos(bool drawingToScreen, double finalScale);

private:
    struct Margins {
        double leftTN = 0, leftTitle = 0, belowTN = 0, belowTNRaw = 0, aboveTN = 0;
        double belowTitle = 0, belowTitleRaw = 0, plotTitle = 0;
        double l = 0, b = 0, bRaw = 0, r = 0, a = 0, k = 0, extra = 0, rightPart = 0;
    };
    struct Flags {
        bool mainYLabels = false, xTitles = false, xLabels = false, yTitles = false, yLabels = false;
        bool yLabelsOnRight = false;
    };
    void measure();
    // The room below x axis i (above it for a split axis drawn on top) that
    // its turned labels take, tick marks included; 0 for level labels or a
    // room the user set exactly.
    double depthOfTurnedXLabels(int64_t i, bool above) const;
    // After placeAxes: the commands that draw around the plot (extra axes)
    // drawn with the layout so far; true when they reach off the page (its
    // edge less `pad`), the room they need beyond it added on each side.
    bool drawnAroundThePlotNeedsMoreRoom(double pad);
    void padBox();
    void placeRegion();
    void placeYAxesAcross();
    void placeXAxesUp();
    bool extentsX();
    bool extentsY();
    // Whether the x and y mappings were set (with finite shifts).
    std::pair<bool, bool> fillDrawingInfo(VQ1DAdezDrawingInfo& info, int64_t i, int64_t j) const;
    double yTitleStart(int64_t j) const;
    double xTitleStart(int64_t i) const;
    KRLayoutAxis& xAxis(int64_t i) const { return *xAxes_[static_cast<size_t>(i)]; }
    KRLayoutAxis& yAxis(int64_t j) const { return *yAxes_[static_cast<size_t>(j)]; }
    double numberFontSize() const;

    DataDocumentDrawingGraph& graph_;
    KRGraphLayout& L_;
    double W_, H_;
    KRPixelSnapper px_;
    KRAxisSettings* main_ = nullptr;
    KRStyleSettingsGraph* style_ = nullptr;
    KRCanvasSettingsGraph* canvas_ = nullptr;
    std::vector<KRLayoutAxis*> xAxes_, yAxes_;
    int64_t nX_ = 0, nY_ = 0;
    std::vector<bool> xTwoLines_, yTwoLines_;
    Margins m_;
    Flags f_;
    VQRect region_, regionRaw_;
    std::vector<double> xLocRaw_, yLocRaw_, xStartRaw_, xWidthRaw_, yStartRaw_, yHeightRaw_;
    std::vector<double> tnAbove_;  // per x axis, joined x axes: number room above
    double roomX_ = 0, roomY_ = 0;  // w' and h'
    // Turned x labels as laid out: their depth per x axis and what they
    // need beyond the left and right margins.
    struct TurnedLabels {
        bool measured = false;
        std::vector<double> depth;
        double left = 0, right = 0;
        // What the commands drawing around the plot need beyond the margins.
        double below = 0, above = 0;
    } turned_;
    double yTop_ = 0, areaRight_ = 0;
};
