#pragma once
// The Magnify command ("Zoom"): a source box of the graph, given in data
// units by an x and a y range, redrawn enlarged in a destination box given
// in points (size, the corner of the graph region it is anchored to and an
// offset from that corner). Inside the destination box the other commands
// of the accepted kinds are drawn again with a magnified mapping, under a
// fill and a frame, and connector lines join the two boxes. A source box
// that covers the whole graph region turns the destination into an
// overview that shows the axes' data box as a rectangle.
//
//   KRZoomCommand.cpp           settings, boxes, ranges, sliders, changes
//   +Drawing.cpp                the magnified drawing and its error drawings
//   +Commands.cpp               the redrawn commands with their caches, hover
//   +Axes.cpp                   the grid and the axes inside the box
//   +Mouse.cpp                  dragging the boxes' edges, corners and insides, and the crop
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRCallerCache.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRTwinPanelCommand.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Support/Misc/VQObjectMatrix.h"

class KRButtonInputController;
class KRColorSelectorController;
class KRFillStyleInputController;
class KRFontInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRPointInputController;
class KRRangeInputController;
class VQDrawingStyleCurve;

// The per-command drawings a Magnify command keeps between passes, either as
// its own or inside the caller's cache: one entry per redrawn command (keyed
// by serial number), the serial numbers drawn in the last pass and the
// commands group built from them.
struct KRZoomContentCache {
    KRCallerCache entries;
    std::vector<int64_t> commands;
    std::shared_ptr<VQDrawingGroup> commandContent;
};

class KRZoomCommand : public KRTwinPanelCommand<KRZoomCommand, KRDrawingCommand> {
public:
    KRZoomCommand();
    ~KRZoomCommand() override;
    static std::shared_ptr<KRZoomCommand> createNewFor(DataDocumentDrawing* graph);
    std::string className() const override { return "KRZoomCommand"; }
    std::string type() const override { return "Zoom"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Zoom"); }

    void createForCommandLine() override;
    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // Changes arrive through entryChangedAlreadySentFor, which tells the graph.
    void entryChanged(KRDependencyBase*) override {}

    // ---- settings ----
    KRRangeInputController& xRange() const { return *xRange_; }
    KRRangeInputController& yRange() const { return *yRange_; }
    KRNumberInputController& zoomWidth() const { return *zoomWidth_; }
    KRNumberInputController& zoomHeight() const { return *zoomHeight_; }
    KRMenuInputController& anchorType() const { return *anchorType_; }
    KRPointInputController& offset() const { return *offset_; }
    KRColorSelectorController& lineColor() const { return *lineColor_; }
    KRNumberInputController& lineWidth() const { return *lineWidth_; }
    KRFillStyleInputController& fillType() const { return *fillType_; }
    KRButtonInputController& connectBoxes() const { return *connectBoxes_; }
    KRFontInputController& axisFont() const { return *axisFont_; }
    KRButtonInputController& drawAxes() const { return *drawAxes_; }
    KRButtonInputController& drawBox() const { return *drawBox_; }
    KRMenuInputController& gridStyle() const { return *gridStyle_; }
    KRButtonInputController& aboveEverything() const { return *aboveEverything_; }

    // The source ranges with an infinite end replaced by that end of the
    // graph's range on the command's axis (when the graph has one).
    VQBoundingRange currentXRange() const;
    VQBoundingRange currentYRange() const;
    // The destination box and the source box in drawing coordinates.
    VQRect positionOfResultFor(const VQDrawingInfo* info) const;
    VQRect positionOfStartFor(const VQ1DAdezDrawingInfo* info) const;
    // "Line Width" in points: 0.5 when missing or not finite, else within [0, 300].
    double theLineWidth() const;
    // |"Zoom Width"| and |"Zoom Height"|, 100 when not finite.
    double boxWidth() const;
    double boxHeight() const;
    // The command types redrawn in the destination box.
    static const std::set<std::string>& whichDrawingTypesAreAccepted();

    bool isMagnifyCommand() const override { return true; }
    bool shouldDrawAboveEverything() const override;
    bool drawInTopLayer() const override { return shouldDrawAboveEverything(); }
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- drawing (+Drawing.cpp, +Commands.cpp) ----
    // The whole drawing: never the base's cache; its own caches per redrawn
    // command (in the caller's cache when one is given). Never none.
    std::shared_ptr<VQDrawingGroup> drawingObjectForScale(const InfoPtr& info, double scale, KRClickRegions& elements,
                                                          KRCallerCache* callerCache = nullptr) override;
    // A white box R with a frame, a red title and red detail lines.
    std::shared_ptr<VQDrawingGroup> errorContent(const std::string& title, const std::string& detail,
                                                 const VQDrawingInfo* info) const;
    // The best answer of the redrawn commands under a point of the destination box.
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    // The drawing's children, the dragged part ("Source" or "Destination") shadowed.
    std::shared_ptr<VQDrawingGroup> addSelectionShadowWhileDragged(
        const std::shared_ptr<VQDrawingGroup>& drawing) const override;
    // The mapping of the last drawing (data to box coordinates) and where the box content was placed.
    const InfoPtr& lastDrawInfo() const { return lastDrawInfo_; }
    _Point2D drawingOffset() const { return drawingOffset_; }
    // The command's own cache (made on first use).
    KRZoomContentCache& ownCache();
    bool draggingSource() const { return draggingSource_; }
    bool draggingDestination() const { return draggingDestination_; }

    // ---- mouse (+Mouse.cpp) ----
    // A press on an edge, a corner or the inside of a box (graph drawing
    // coordinates, read against the last on-screen drawing) starts a drag;
    // the moves change the settings, the first of them with undo.
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& data) override;
    void mouseMovedFirstEvent(_Point2D point, bool first, platform::PropertyList& data) override;
    void mouseUpWithData(platform::PropertyList& data) override;

    // ---- the settings panel "Zoom Command" (+Panel.cpp) ----
    // Made once from a fresh twin whose controls this command takes over;
    // taken over only from another Magnify command ("Wrong type - KRZoomCommand").
    static constexpr double kPanelHeight = 330;

private:
    struct Pass;
    std::shared_ptr<VQDrawingGroup> drawForPass(Pass& pass);
    InfoPtr newMapping(const Pass& pass, const VQBoundingRange& x, const VQBoundingRange& y);
    static bool mapBoth(VQ1DAdezDrawingInfo& m, const Pass& pass, const VQBoundingRange& x, const VQBoundingRange& y,
                        bool xLinear, bool xReversed, bool yLinear, bool yReversed);
    void sideBySideMappings(Pass& pass);
    std::shared_ptr<VQDrawingGroup> rangeErrorFor(const Pass& pass) const;
    void addConnectorLines(const Pass& pass, VQDrawingGroup& connection) const;
    void addFrame(const Pass& pass, VQDrawingGroup& destination) const;
    std::shared_ptr<VQDrawingGroup> redrawCommands(const InfoPtr& mapping,
                                                   const std::shared_ptr<VQObjectMatrix<VQ1DAdezDrawingInfo>>& matrix,
                                                   bool sideX, bool sideY, bool independent, KRZoomContentCache& cache);
    std::shared_ptr<VQDrawingBasic> redrawOne(KRDrawingCommand& command, const InfoPtr& info, bool independent,
                                              KRZoomContentCache& cache, bool& changed);
    std::shared_ptr<VQDrawingStyleCurve> frameStyle() const;
    // The "Grid" group first and the axes group last in the box's content.
    void addGridAndAxes(const InfoPtr& mapping, bool yAxisRight, bool xAxisTop, const VQRect& box, VQDrawingGroup& content);
    VQBoundingRange currentRange(bool x) const;
    bool cropPress(_Point2D m, const VQRect& R, platform::PropertyList& data);
    bool sourcePress(_Point2D m, const VQRect& S, platform::PropertyList& data);
    // NO, changing nothing, when "Offset" has no point.
    bool moveDestination(_Point2D p, platform::PropertyList& data, bool first);
    bool resizeDestination(_Point2D p, platform::PropertyList& data, bool first);
    void moveCrop(_Point2D p, platform::PropertyList& data, bool first);
    void moveSourceEnds(_Point2D p, platform::PropertyList& data, bool first, bool x);

    std::shared_ptr<KRRangeInputController> xRange_, yRange_;
    std::shared_ptr<KRNumberInputController> zoomWidth_, zoomHeight_;
    std::shared_ptr<KRMenuInputController> anchorType_;
    std::shared_ptr<KRPointInputController> offset_;
    std::shared_ptr<KRColorSelectorController> lineColor_;
    std::shared_ptr<KRNumberInputController> lineWidth_;
    std::shared_ptr<KRFillStyleInputController> fillType_;
    std::shared_ptr<KRButtonInputController> connectBoxes_;
    std::shared_ptr<KRFontInputController> axisFont_;
    std::shared_ptr<KRButtonInputController> drawAxes_, drawBox_;
    std::shared_ptr<KRMenuInputController> gridStyle_;
    std::shared_ptr<KRButtonInputController> aboveEverything_;
    std::shared_ptr<KRZoomContentCache> cachedContent_;
    InfoPtr lastDrawInfo_;
    _Point2D drawingOffset_{0, 0};
    bool draggingSource_ = false;
    bool draggingDestination_ = false;
};

extern template class KRTwinPanelCommand<KRZoomCommand, KRDrawingCommand>;
