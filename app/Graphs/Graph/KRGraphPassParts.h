#pragma once
// The parts of one drawing pass of a Cartesian graph as the assembly asks
// for them: the layout record read into the frame, grid and axes
// situations, the canvas and style sheet of the graph, its axis commands
// and its drawing commands. Lives for one pass.
#include <memory>
#include <vector>

#include "app/Graphs/Graph/KRAxisSwitches.h"
#include "app/Graphs/Graph/KRGraphAssembler.h"
#include "app/Graphs/Graph/KRGraphAxesDrawing.h"
#include "app/Graphs/Graph/KRGraphFrame.h"
#include "app/Graphs/Graph/KRGraphGrid.h"

class DataDocumentDrawingGraph;
class KRCanvasSettingsGraph;
class KRStyleSettingsGraph;
struct KRGraphLayout;

class KRGraphPassParts : public KRGraphAssemblySource, public KRGraphAxisPainter {
public:
    KRGraphPassParts(DataDocumentDrawingGraph& graph, const KRGraphLayout& layout);

    // What the assembly reads of the layout.
    KRAssemblyInput assemblyInput() const;
    // What the frame, the grid and the axes read of the layout and the axes.
    KRGraphFrameGeometry frameGeometry() const;
    KRGridSituation gridSituation() const;
    const KRAxesSituation& axesSituation() const { return axes_; }
    const std::vector<KRAxisSwitches>& xSwitches() const { return axes_.xAxes; }
    const std::vector<KRAxisSwitches>& ySwitches() const { return axes_.yAxes; }
    // Per axis: a cropping band may be placed over it.
    std::vector<bool> floaterWanted(bool xAxis) const;

    // ---- KRGraphAssemblySource ----
    bool canvasExportsBackground() override;
    VQDrawingBasic::Ptr canvasBackground(const VQRect& rect, bool resolutionIndependent) override;
    VQDrawingBasic::Ptr axisBackground(const VQRect& region, bool resolutionIndependent) override;
    VQDrawingBasic::Ptr plotTitle(const VQRect& graphRegion, const VQRect& drawRect, double y) override;
    VQDrawingBasic::Ptr canvasForeground(const VQRect& rect, bool resolutionIndependent) override;
    bool drawAxisOnTop() override;
    VQDrawingGroup::Ptr grid() override;
    void addAxesTo(VQDrawingGroup& layer) override;
    void addFrame(VQDrawingGroup& above, VQDrawingGroup& below) override;
    VQDrawingGroup::Ptr selectionRectangle() override;
    std::vector<DataDrawingCommand*> drawingEntries() override;
    VQDrawingBasic::Ptr drawingFor(DataDrawingCommand& command, const std::shared_ptr<VQ1DAdezDrawingInfo>& info,
                                   double scale) override;
    VQDrawingPath::Ptr groupCroppingPath(DataDrawingCommand& opener,
                                         const std::shared_ptr<VQ1DAdezDrawingInfo>& info) override;
    bool currentlyDragging(const DataDrawingCommand& command) override;

    // ---- KRGraphAxisPainter (KRGraphPassParts+Axes.cpp) ----
    VQDrawingBasic::Ptr title(bool xAxis, long k, _Point2D center, bool otherSide) override;
    void addHitRects(bool xAxis, long k, bool otherSide, double position) override;
    VQDrawingBasic::Ptr numbers(bool xAxis, long k, const KRAxisNumbersRequest& request) override;
    VQDrawingBasic::Ptr tickMarks(bool xAxis, long k, bool otherSide, double position, bool mirrored) override;
    void addLabelInfo(bool xAxis, long k, bool otherSide, double position) override;
    std::shared_ptr<VQDrawingHighQualityCallback> highQualityLabels(bool xAxis, long k, long other) override;

private:
    KRAxisSwitches switchesFor(bool xAxis, long k) const;
    void readAxes();

    DataDocumentDrawingGraph& graph_;
    const KRGraphLayout& layout_;
    KRStyleSettingsGraph* style_;
    KRCanvasSettingsGraph* canvas_;
    KRAxesSituation axes_;
};
