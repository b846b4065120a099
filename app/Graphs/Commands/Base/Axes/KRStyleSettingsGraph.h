#pragma once
// The style sheet of a Cartesian graph, first in its command list. To the
// shared style settings it adds which major and minor grid lines are drawn,
// the frame (box) style with its offset, and whether the axes are drawn
// above the commands.
//
// It builds what the axes of a graph are made of: the grid lines of an axis
// pair (KRStyleSettingsGraph+Grid.cpp), the tick marks
// (KRStyleSettingsGraph+Ticks.cpp) and the axis labels with a common power
// of ten factored out, rotation and the rules that keep labels apart and
// inside the drawing (KRStyleSettingsGraph+Labels.cpp). Those operations
// only read the settings; the graph assembly, the extra axes, the zoom and
// the colour-ramp legend call them with their own axes.
//
// Its gear menu copies the style to the pasteboard or onto the style sheet
// of every other Cartesian graph of the document
// (KRStyleSettingsGraph+Copying.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

// The canvas comes with the style sheet: the two head commands are made together.
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "platform/UI/Control.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class KRMenuInputController;
class KRNumberInputController;
namespace platform {
class Menu;
class View;
}  // namespace platform

// Receives a click region of the drawing being built ("Hit Rects" of the
// drawing pass): its rectangle, its kind ("Change Ticks", "Change X Space",
// "Change Y Space", "Change Number Font") and the command that handles a
// click there. An empty function records nothing.
using KRHitRectSink = std::function<void(const VQRect& rect, const std::string& type, DataDrawingCommand* delegate)>;

// The drawing information of an axis pair, kept by the loupe objects that
// the grid groups carry.
using KRAxisInfoPtr = std::shared_ptr<const VQ1DAdezDrawingInfo>;

// What the label operations are told about one axis besides its tick set
// and drawing information.
struct KRAxisLabelRequest {
    VQDrawingStyleFont::Ptr fontStyle;       // none: the style sheet's axis font
    std::optional<VQColor> backgroundColor;  // painted behind each number label
    bool labelsAboveOrRight = false;         // x: labels above the line; y: right of it
    double spaceForNumbers = 0;              // depth of the label band (its click region)
    bool drawTicks = true;                   // tick marks are drawn on this axis
    bool spaceForTicks = true;               // x only: labels keep clear of the tick marks
    double rotation = 0;                     // degrees, 0 upright
    VQBoundingRange range{};                 // data range of the axis
    double axisPosition = 0;                 // y of an x axis line, x of a y axis line
    double startEdge = 0, endEdge = 0;       // left and right (x) or bottom and top (y) ends
    std::string prefix, suffix, addToLastLabel;
    bool spaceBeforeStart = true;  // room left of (below) the axis for a label to stick out
    bool spaceAfterEnd = true;     // room right of (above) the axis
};

class KRStyleSettingsGraph : public KRStyleSettings {
public:
    // "Tick Placement" tags.
    enum TickPlacement { kTicksNone = 1, kTicksOutside = 2, kTicksInside = 3, kTicksAcross = 4 };
    // "Box Style" tags.
    enum BoxStyle { kBoxOne = 1, kBoxOnlyAxis = 2, kBoxOffsetAxis = 3, kBoxAxisBox = 4, kBoxNone = 5 };

    KRStyleSettingsGraph();
    ~KRStyleSettingsGraph() override;
    std::string className() const override { return "KRStyleSettingsGraph"; }

    void createForCommandLine() override;
    void finishConnections() override;
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // Takes over the controls of a twin of this class; another class gives "Wrong type - %@".
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // The style sheet has no axis selector.
    void setAxisWithXCountYCount(int64_t xCount, int64_t yCount) {}

    // ---- the settings ----
    KRMenuInputController* gridXOrY() const { return gridXOrY_.get(); }
    KRMenuInputController* minorGridXOrY() const { return minorGridXOrY_.get(); }
    KRMenuInputController* drawBoxStyle() const { return drawBoxStyle_.get(); }
    KRMenuInputController* axisOffsetSize() const { return axisOffsetSize_.get(); }
    KRMenuInputController* axisPosition() const { return axisPosition_.get(); }
    KRNumberInputController* axisOffsetSpecified() const { return axisOffsetSpecified_.get(); }
    int32_t boxStyle() const;

    // ---- derived answers ----
    bool drawXGridLines() const;
    bool drawYGridLines() const;
    bool drawXMinorGridLines() const;
    bool drawYMinorGridLines() const;
    bool noBorderDrawn() const { return boxStyle() == kBoxNone; }
    bool drawBoxAroundGraph() const { return boxStyle() == kBoxOne || boxStyle() == kBoxAxisBox; }
    bool drawBoxAroundEachAxis() const { return boxStyle() == kBoxAxisBox; }
    bool drawAxisOnTop() const;
    // The gap between the axes and the graph region, in whole points.
    double drawBoxPadding() const;
    double widthOfBreakLine() const { return 0.25 * majorTickLength(); }
    double heightOfBreakLine() const { return 0.7 * majorTickLength(); }
    double spaceForBreak() const;
    // The main axis command's room for y numbers (0 without one).
    double spaceForYNumbers() const;

    // ---- not a plotting command: each reports "should not get called" ----
    bool xIsCategories() const override;
    bool yIsCategories() const override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    bool xWantsIntegerAxis() const override;
    bool yWantsIntegerAxis() const override;
    bool requiresXFloatAxis() const override;
    bool requiresYFloatAxis() const override;

    // ---- grid lines (KRStyleSettingsGraph+Grid.cpp) ----
    // Vertical lines at the x axis's ticks across the graph region; none
    // when both styles are none or no line is left. A line within 0.3 of
    // the region's left (right) edge is left out unless includeLeft
    // (includeRight). The group magnifies through a KRHighQualityXGrid.
    VQDrawingGroup::Ptr xGridLines(const VQAxis::Ptr& xAxis, const VQAxis::Ptr& yAxis,
                                   const VQDrawingStyleCurve::Ptr& majorLines,
                                   const VQDrawingStyleCurve::Ptr& minorLines, bool includeLeft, bool includeRight,
                                   const KRAxisInfoPtr& info) const;
    // Horizontal lines at the y axis's ticks; none only when both styles
    // are none. Magnifies through a KRHighQualityYGrid.
    VQDrawingGroup::Ptr yGridLines(const VQAxis::Ptr& yAxis, const VQAxis::Ptr& xAxis,
                                   const VQDrawingStyleCurve::Ptr& majorLines,
                                   const VQDrawingStyleCurve::Ptr& minorLines, bool includeBelow, bool includeAbove,
                                   const KRAxisInfoPtr& info) const;

    // ---- tick marks (KRStyleSettingsGraph+Ticks.cpp) ----
    // The ticks of an axis whose labels lie above (right of) the axis line
    // when the flag is set, at the line's position; none for no information,
    // no line style, or placement "None". lineStyle none: lineStyleForBox.
    VQDrawingGroup::Ptr calculateXTickMarksLabelsAbove(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                                       const VQDrawingStyleCurve::Ptr& lineStyle, bool labelsAbove,
                                                       const VQBoundingRange& xRange, double yValue,
                                                       const KRHitRectSink& hitRects);
    VQDrawingGroup::Ptr calculateYTickMarksLabelsOnRight(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                                         const VQDrawingStyleCurve::Ptr& lineStyle, bool labelsOnRight,
                                                         const VQBoundingRange& yRange, double xValue,
                                                         const KRHitRectSink& hitRects);
    // Mirrored ticks on the opposite edge: on the top (right) edge they
    // point into the graph for both "Outside" and "Inside".
    VQDrawingGroup::Ptr calculateXTickMarksTicksAbove(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                                      const VQDrawingStyleCurve::Ptr& lineStyle, bool ticksAbove,
                                                      const VQBoundingRange& xRange, double yValue,
                                                      const KRHitRectSink& hitRects);
    VQDrawingGroup::Ptr calculateYTickMarksTicksRight(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                                      const VQDrawingStyleCurve::Ptr& lineStyle, bool ticksRight,
                                                      const VQBoundingRange& yRange, double xValue,
                                                      const KRHitRectSink& hitRects);

    // ---- axis labels (KRStyleSettingsGraph+Labels.cpp) ----
    // The numbers or texts of an x (y) axis; none for no information or an
    // invisible font colour. An axis without labels gives an empty group.
    VQDrawingGroup::Ptr calculateXAxis(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                       const KRAxisLabelRequest& request, const KRHitRectSink& hitRects);
    VQDrawingGroup::Ptr calculateYAxis(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                       const KRAxisLabelRequest& request, const KRHitRectSink& hitRects);
    // The y of an x axis's label line, snapped outward to device pixels;
    // writes the vertical text anchor (callers preset 2 for labels above).
    double positionOfLabelsForXAlignmentAxis(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                             const VQDrawingStyleFont::Ptr& fontStyle, bool ticksAbove, bool drawTicks,
                                             bool spaceForTicks, double yValue, int32_t& alignmentOut) const;
    // The tick length the label operations keep clear of.
    double tickLengthForLabels(bool drawTicks) const;
    // How far below the axis line the x labels reach when drawn turned by
    // `rotation` degrees (as calculateXAxis places them below the axis, or
    // above it for `above`), the tick marks included; 0 for level labels or none.
    double depthOfTurnedXLabels(const VQAxis& axis, bool linear, const VQBoundingRange& range, double rotation,
                                const std::string& prefix, const std::string& suffix, bool drawTicks,
                                bool above = false) const;
    // The angle in degrees calculateXAxis draws the axis's labels at: the
    // request's rotation, or for named ticks that do not fit level the one
    // they are turned to.
    double angleOfXLabels(const VQAxis::Ptr& axis, const VQ1DAdezDrawingInfo& info,
                          const KRAxisLabelRequest& r) const;
    // The hit-rectangle delegate of the "Change X Space" and "Change Y Space" regions.
    DataDrawingCommand* canvasDelegate() const;

    // ---- menus and copying (KRStyleSettingsGraph+Copying.cpp) ----
    void addToContextMenu(platform::Menu& menu);
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The values of the full property list under the keys (missing keys left out).
    platform::PropertyList propertyForKeys(const std::set<std::string>& keys);
    void copyTypes(const std::set<std::string>& keys);
    void copyStyle();
    void copyFontsOnly();
    void setSameStyleEverywhere();
    void setSamePropertyEverwhereWithKeys(const std::set<std::string>& keys);
    void setSameFontEverywhere();
    static const std::set<std::string>& fontKeys();
    static constexpr const char* kPasteboardType = "MBCommandClipboard-Style";

    // ---- reactions ----
    // Turning on mirrored tick marks while split axes are joined shows why
    // some will not be drawn, next to the button.
    void validateButtonForInput(platform::ActionSender& button, KRInputController& input) override;
    // The warning for the graph's current stacking ("" when none).
    std::string mirroredTicksWarning() const;

private:
    VQDrawingGroup::Ptr tickMarks(bool xAxisLine, bool mirrored, const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                  const VQDrawingStyleCurve::Ptr& lineStyle, bool flag, double position,
                                  const KRHitRectSink& hitRects);
    void applyEverywhere(const platform::PropertyList& list);
    bool forwardsToExtraAxes(KRDependencyBase* supplier) const;
    KRCanvasSettingsGraph* graphCanvas() const;

    std::shared_ptr<KRMenuInputController> gridXOrY_, minorGridXOrY_, drawBoxStyle_, axisOffsetSize_, axisPosition_;
    std::shared_ptr<KRNumberInputController> axisOffsetSpecified_;
};
