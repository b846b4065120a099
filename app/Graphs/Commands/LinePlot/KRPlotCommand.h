#pragma once
// The line plot ("Plot"): one column of the table against another, drawn as
// a straight, smooth (cubic spline) or stepped line with markers, a fill to
// the axis, error bars and a legend entry.
//
// Every setting is an input attached under the key it is saved with
// (KRPlotCommand+Settings.cpp). The plot cache (+Cache.cpp) turns the two
// columns (read through their bulk views) into segments in data
// coordinates and is rebuilt only when a change stamp differs, in the data
// step of the graph's drawing pass or when drawing; the range questions
// read it as it is; drawing (+Drawing.cpp, +Fill.cpp, +ErrorBars.cpp)
// and the legend (+Legend.cpp) read it. The path helpers other plot
// commands share are class operations (+Geometry.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRLineAndPointMiniViews.h"
#include "app/Graphs/Commands/Shared/KRPlotPanelShown.h"
#include "app/Graphs/Commands/Shared/KRPointListSource.h"
#include "app/Graphs/Commands/Shared/KRPointsAxisValues.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/VQRect.h"

namespace platform {
class Menu;
class PopUpButton;
class TextField;
class View;
}  // namespace platform
class KRButtonInputController;
class KRMiniPanel;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLabelFormatter;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRPlotSlab;
class KRPointInputController;
class KRRangeInputController;
class KRYAxisSelectorController;
class KRTokenInputController;
class MBGraphicView;
class MBGraphicViewDelegate;
class VQ1DAdezDrawingInfo;
class VQCharacterArrayContainer;
class VQContainerPath2D;
class VQContainerPlot1D;
class VQContainerPointCollection2D;
class VQDoubleArrayContainer;
class VQDrawingBasic;
class VQDrawingCubicBezier;
class VQDrawingGroup;
class VQDrawingPath;
class VQDrawingStyleCurve;

class KRPlotCommand : public KRDrawingCommand, public KRMarkerCaller, public KRPointListSource {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using PathPtr = std::shared_ptr<VQContainerPath2D>;
    using PointsPtr = std::shared_ptr<VQContainerPointCollection2D>;
    using GroupPtr = std::shared_ptr<VQDrawingGroup>;

    // Plots of this many points or more are drawn from a simplified copy.
    static constexpr int kSimplifyFrom = 20001;

    KRPlotCommand();
    ~KRPlotCommand() override;
    std::string className() const override { return "KRPlotCommand"; }
    std::string type() const override { return "Plot"; }
    std::string rowTitle() const override;
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Plot"); }
    bool onlyDrawInLoupeTool() const override { return KRDrawingCommand::onlyDrawInLoupeTool(); }

    // ---- settings and stored form (+Settings.cpp) ----
    void createForCommandLine() override;
    void finishConnections() override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // The old list with a graphic fill, waiting for the document to finish reading.
    const platform::PropertyList& storedForUpdate() const { return storedForUpdate_; }
    void updateIfNeeded() override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override;
    // Whether, with these choices, the plot draws no line, marker, fill or label.
    bool drawsNothing() const;
    void setAxisWithXCountYCount(int64_t xCount, int64_t yCount) override;
    void newNumberOfYAxisControllers(int64_t count) override;
    // "Between Which Axis": the y axis the fill between columns is drawn against.
    KRYAxisSelectorController& betweenYAxis() const { return *betweenYAxis_; }

    // ---- queries ----
    void setXColumnYColumn(int64_t x, int64_t y);
    int64_t xColumnNumber() const;
    int64_t yColumnNumber() const;
    bool somethingChanged() const;
    bool xIsCategories() const override;
    bool yIsCategories() const override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    // 5 without a value, 4 for a value that is not positive and finite, at most 1000.
    double pointSizeValue() const;
    bool usesMask() const;
    KRMaskInputController& mask() const { return *mask_; }
    bool variesSize() const { return false; }
    bool variesColor() const { return false; }
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    // The derived column "Mask" (1 for the rows the mask admits); the
    // circular answer while the command is computing one already.
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    bool requiresXFloatAxis() const override;
    bool requiresYFloatAxis() const override;

    // ---- the settings ----
    KRColumnSelectorController& xColumn() const { return *xColumn_; }
    KRColumnSelectorController& yColumn() const { return *yColumn_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRMenuInputController& pointStyle() const { return *pointStyle_; }
    KRNumberInputController& pointSize() const { return *pointSize_; }
    KRColorSelectorController& pointColor() const { return *pointColor_; }
    KRFillStyleInputController& fillType() const { return *fillType_; }
    KRMenuInputController& fillMethod() const { return *fillMethod_; }
    KRColumnSelectorController& betweenY() const { return *betweenY_; }
    KRColumnSelectorController& betweenX() const { return *betweenX_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRMenuInputController& legendPosition() const { return *legendPosition_; }
    KRMenuInputController& errorStyle() const { return *errorStyle_; }
    KRColumnSelectorController& errorNegX() const { return *errorNegX_; }
    KRColumnSelectorController& errorPosX() const { return *errorPosX_; }
    KRColumnSelectorController& errorNegY() const { return *errorNegY_; }
    KRColumnSelectorController& errorPosY() const { return *errorPosY_; }
    KRMenuInputController& errorXType() const { return *errorXType_; }
    KRMenuInputController& errorYType() const { return *errorYType_; }
    KRPointInputController& offset() const { return *offset_; }
    KRRangeInputController& crop() const { return *crop_; }
    KRColumnSelectorController& labels() const { return *labels_; }
    KRNumberListInputController& labelsOffset() const { return *labelsOffset_; }
    KRColorSelectorController& labelBackground() const { return *labelBackground_; }
    KRFontInputController& labelFont() const { return *labelFont_; }
    // The font the plot's texts use (its labels').
    KRFontInputController& fontStyle() const { return *labelFont_; }
    KRMenuInputController& stepType() const { return *stepType_; }
    KRMenuInputController& lineType() const { return *lineType_; }
    KRMenuInputController& lineJoin() const { return *lineJoin_; }
    KRMenuInputController& splineType() const { return *splineType_; }
    KRButtonInputController& bridgeGaps() const { return *bridgeGaps_; }
    KRMenuInputController& connectionType() const { return *connectionType_; }
    KRMenuInputController& sparsifyPointOption() const { return *sparsifyPointOption_; }
    KRNumberInputController& sparsifyPointStride() const { return *sparsifyPointStride_; }

    // ---- plot cache (+Cache.cpp) ----
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    // The plot cache, and the error bars when the ranges count them.
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    // The ranges of the caches as they are.
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    // The marker positions after sparsifying (the cache is not updated).
    PointsPtr currentPoints();
    PointsPtr pointList() override;
    const PlotPtr& cachedPlot() const { return cachedPlot_; }
    const PlotPtr& cachedSecondDerivatives() const { return cachedSecondDerivatives_; }
    const PlotPtr& sparsifiedCachedPlot() const { return sparsifiedCachedPlot_; }
    const std::shared_ptr<VQCharacterArrayContainer>& cachedMask() const { return cachedMask_; }
    // The mask of the rows; none without a mask or when it cannot be computed.
    std::shared_ptr<VQCharacterArrayContainer> computeMaskWithLength(int64_t rows);
    int64_t maskSerialNumber() const;

    // ---- fills between columns (+FillBetween.cpp) ----
    // The fill against "Between" (vertical fill methods) or "Between X"
    // (horizontal ones) for these axis kinds; kept until the plot or that
    // column changes. Spline plots take the spline fills below.
    void updateFillBetweenXLinearYLinear(bool xLinear, bool yLinear);
    void updateFillBetweenYColumnsXLinearYLinear(bool xLinear, bool yLinear);
    void updateFillBetweenXColumnsXLinearYLinear(bool xLinear, bool yLinear);
    // Closed outlines in data coordinates (offsets added), each a segment
    // whose last point repeats its first; none without a column to fill
    // against (a fill to the axis is made when drawing).
    const PlotPtr& cachedFilledPath() const { return cachedFilledPath_; }
    // Spline fills: per outline point, the second derivative it is drawn with.
    const PlotPtr& cachedFilledSecondDerivative() const { return cachedFilledSecondDerivative_; }
    const VQBoundingRange& fillBetweenRange() const { return fillBetweenRange_; }
    int64_t serialFillTo() const { return serialFillTo_; }

    // ---- spline fills (+SplineLevel.cpp, +SplineBetween.cpp, +SplineOutline.cpp, +SplineFill.cpp) ----
    using MaskPtr = std::shared_ptr<VQCharacterArrayContainer>;
    // The outline of a spline fill ("Path") and, column for column, the
    // second derivatives of its segments ("Derivatives"); either may be none.
    struct SplineFill {
        PlotPtr path, derivatives;
    };
    // The regions where the spline through (x, y) lies at or above y0
    // (fillType 2) or at or below it (3); y0 is compared in the space the
    // spline is made in (its logarithm on a logarithmic y axis). None
    // without rows to consider.
    static std::optional<SplineFill>
    splitForSplineFillTypeBridgeGapsXColYColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
        int fillType, bool bridgeGaps, const KRColumnLink* xCol, const KRColumnLink* yCol, const MaskPtr& cachedMask,
        bool xLinear, bool yLinear, double shiftX, double shiftY, double y0, int splineType);
    // The regions where the spline through (x, y1) lies above (2) or below
    // (3) the one through (x, y2).
    static std::optional<SplineFill>
    splitForSplineFillTypeBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYSplineType(
        int fillType, bool bridgeGaps, const KRColumnLink* xCol, const KRColumnLink* y1Col, const KRColumnLink* y2Col,
        const MaskPtr& cachedMask, bool xLinear, bool yLinear, double shiftX, double shiftY, int splineType);
    // The whole area between the spline through (x, y1) and the one through
    // (x, y2), or the level y0 (data units) without y2Col, uncut.
    static std::optional<SplineFill>
    splineFillBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
        bool bridgeGaps, const KRColumnLink* xCol, const KRColumnLink* y1Col, const KRColumnLink* y2Col,
        const MaskPtr& cachedMask, bool xLinear, bool yLinear, double shiftX, double shiftY, double y0, int splineType);
    // x and y exchanged in every point (the derivatives' row 0 takes the new x).
    static std::optional<SplineFill> swapXYInResult(const std::optional<SplineFill>& result);
    void updateBezierFillBetweenYColumnsXLinearYLinear(bool xLinear, bool yLinear);
    void updateBezierFillBetweenXColumnsXLinearYLinear(bool xLinear, bool yLinear);

    // ---- smooth lines (+Spline.cpp) ----
    // The y range the spline y(x) really covers (overshoot between the
    // points included), and the x range of the spline x(y).
    static VQBoundingRange valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(const PlotPtr& points,
                                                                                        const PlotPtr& second,
                                                                                        bool xLinear, bool yLinear);
    static VQBoundingRange domainRangeForSplineValuesAlongYSecondDerivativeXLinearYLinear(const PlotPtr& points,
                                                                                         const PlotPtr& second,
                                                                                         bool xLinear, bool yLinear);
    // The spline fill as one filled Bézier node in drawing coordinates; none without a spline fill.
    std::shared_ptr<VQDrawingCubicBezier> splineFillPath(const VQ1DAdezDrawingInfo& info);
    // The whole drawing of a smooth line.
    GroupPtr splineForScale(const VQ1DAdezDrawingInfo& info);
    // The spline through the plot's segments with these second derivatives
    // (along x, or along y) as Bézier columns in drawing coordinates, one
    // sub-path per segment (joined: a segment that starts where the last
    // ended continues its sub-path); empty when the two do not match.
    static DoubleArray splineBezierColumns(const PlotPtr& points, const PlotPtr& second,
                                           const VQ1DAdezDrawingInfo& info, bool alongY, bool joined);

    // ---- point labels (+Labels.cpp) ----
    GroupPtr labelsForScale(const VQ1DAdezDrawingInfo& info);
    // What the labels are made from, read now; the function makes them and
    // may be called on another thread (none when there are no labels).
    std::function<GroupPtr()> labelMakerForScale(const VQ1DAdezDrawingInfo& info);
    const GroupPtr& lastLabels() const { return lastLabels_; }

    // The spline's second derivatives of a plot (along x, or along y), made
    // in the logarithms of the axes that are not linear; natural or with
    // approximated end slopes. None when they cannot be made.
    static PlotPtr secondDerivativesFor(const PlotPtr& plot, bool xLinear, bool yLinear, bool alongY, bool natural);

    // ---- path helpers (+Geometry.cpp) ----
    // Pieces along which x (the value) runs in one direction only.
    static PlotPtr splitPlotIntoIncreasingComponents(const PlotPtr& plot);
    static PlotPtr splitPlotIntoIncreasingValueComponents(const PlotPtr& plot);

    // ---- drawing (+Drawing.cpp, +Fill.cpp) ----
    // What the graph's drawing cache calls; a failure is reported and draws nothing.
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override;
    GroupPtr computeDrawingObjectForScale(double scale, const VQ1DAdezDrawingInfo& info);
    GroupPtr plotForScale(const VQ1DAdezDrawingInfo& info);
    PathPtr computePathForScale(const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const VQ1DAdezDrawingInfo& info);
    static PointsPtr convertToPointsCropWithWithMapping(const PlotPtr& plot, const VQ1DAdezDrawingInfo& info,
                                                        const VQBoundingRange& xRange);
    const VQRect& lastCropWith() const { return lastCropWith_; }
    const std::shared_ptr<VQDrawingPath>& lastFillPath() const { return lastFillPath_; }
    const GroupPtr& lastErrorBars() const { return lastErrorBars_; }
    double scaleUsedToSparsifyCachedPlot() const { return scaleUsedToSparsify_; }

    // ---- error bars (+ErrorBars.cpp) ----
    bool errorBarsSelected() const;
    void updateErrorBars();
    GroupPtr computeErrorBarsCropWith(const VQ1DAdezDrawingInfo& info, const VQBoundingRange& cropWith);
    const std::shared_ptr<VQDoubleArrayContainer>& errorBars() const { return errorBars_; }
    const std::shared_ptr<VQCharacterArrayContainer>& barTypes() const { return barTypes_; }
    const VQBoundingRange& xBarRange() const { return xBarRange_; }
    const VQBoundingRange& yBarRange() const { return yBarRange_; }

    // ---- legend (+Legend.cpp) ----
    bool partOfLegend() override;
    std::string legendName() const override;
    std::optional<std::string> legendNameWithStructure() override;
    KRDependencyBase* legendDoubleClickController() const override;
    std::optional<std::string> stringForSpotLight() const override;
    platform::PropertyList labelForTokenName(const std::string& label) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    const std::vector<std::string>& customLegendOptions() const override;
    int64_t howManyLegendEntriesFor(const std::string& option) const override { return 1; }
    // The sample; double-click targets are added to "Double Click" of the information when given.
    GroupPtr drawLegendSample(const VQRect& rect, const VQ1DAdezDrawingInfo* info, double scale,
                              platform::PropertyList* information);
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    GroupPtr imageForLegendType(const std::string& kind, const VQRect& rect, double scale,
                                platform::PropertyList* information);
    // A custom legend's entry shows the legend text and the sample.
    std::string nameForLegendTypeLocation(const std::string& option, int64_t i, KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;

    // ---- menus and the mini panel (+Menus.cpp) ----
    // "Use in Fit command" (enabled where the build has the fit command) and
    // "Use in Points command" when both columns are chosen, then the common end.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    // The graph's context menu at a drawing point that hits the plot: an
    // entry for the command (its legend text or "y vs x", with "Copy Marker"
    // and the column entries), "Select Point in Table" on a marker, the
    // clicked points offered to the scratch pad, and the style settings'
    // entries when the document allows interactive changes. True when
    // something was added.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    bool validateMenuItem(const std::string& action) const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // A points (fit) command on the plot's columns, axes and mask, placed
    // right after it in one undo stream ("Add Points", "Add Fit"); none when
    // the document is read-only or the build lacks the kind.
    std::shared_ptr<DataDrawingCommand> createPointsCommand();
    std::shared_ptr<DataDrawingCommand> createFitCommand();
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    using MiniViews = KRLineAndPointMiniViews;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    // Hides the marker controls of the mini panel for "No Point" and its fill
    // colour for solid and line-only markers; tells the line style which
    // parts it needs; brings the panel's model up to date.
    void updatePointStyleVisibility();

    // ---- the settings panel and the icon (+Panel.cpp) ----
    // The row's panel as a model, made with the row (the base's
    // containingView builds it through loadRowTemplate) and let go with it:
    // which of the marker and line settings the marker and the line use, and
    // whether the error bars' settings show. The panel builder lays out
    // what it says (the kind's layout reads its governors from here).
    using Panel = KRPlotPanelShown;
    bool panelExists() const { return panel_.has_value(); }
    const std::optional<Panel>& panel() const { return panel_; }
    // What the settings say the panel shows now.
    Panel shownPanel() const;
    static constexpr double kInsideHeight = 420;
    // The drawing-command settings every kind has stay out of its panel.
    std::vector<std::string> settingsOutsidePanel() const override;
    // The settings' lines, the columns, the line and the markers first.
    std::shared_ptr<platform::View> insideToggleView() override;
    void disconnectUI() override;
    void disconnectInsideView() override;
    // The model's error settings follow "Error Style".
    void updateErrorView();
    // The row's 32 × 32 icon view, made with the row; none before.
    MBGraphicView* iconView() const { return iconView_.get(); }
    // The icon from the settings into the icon view, drawn again only once
    // marked changed; the icon shown (none without an icon view).
    GroupPtr updateIcon();
    // The icon the row shows; none without a row.
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    // Marks the icon changed and tells the icon view.
    void forceIconUpdate();
    bool iconMarkedChanged() const { return iconMarkedChanged_; }
    // The marker and line-type menus show pictures, the controls follow the
    // marker, and the icon is drawn again.
    void updatePointMenu();
    // Readies a command for the help for new users: it belongs to the graph
    // without being in its list, shows a circle marker and reads the canvas
    // length names ("pen", "point") in its point size.
    void hackForHelp(DataDocumentDrawing* graph);

    // ---- hover and snapping (+Hover.cpp) ----
    // The drawn row nearest to m closer than d (drawing units): {"Point",
    // "Info", "Distance", "Serial"}; none with "Show in Hover" off.
    platform::PropertyList hoverInfoForPoint(_Point2D m, double d, const VQ1DAdezDrawingInfo& info) override;
    // Every drawn row inside the rectangle, in row order, thinned to about
    // 30 entries from 61 on.
    platform::PropertyList hoverInfoInside(const VQRect& rect, double scale, const VQ1DAdezDrawingInfo& info) override;
    // The cached plot point nearest to the data point within 6 drawing units.
    void pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                      const platform::PropertyList& extraData) const override;
    // The plot's y at a data x; NaN where the plot does not pass over it.
    double plotValueAtXLocation(double x) const;

    // ---- clicks (+Clicks.cpp) ----
    // The click tolerance (drawing units): half the side of the click box,
    // and the largest distance (exclusive) at which the line is hit.
    static constexpr double kClickTolerance = 4;
    // The data box between the drawing points p ± half through the
    // information, ordered; a bound that maps to no finite value is open.
    static Box2D clickBox(const VQ1DAdezDrawingInfo& info, _Point2D p, double half);
    // Whether the last drawing's plot is hit at p: {"Hits a Point", "Hits a
    // Line", "Points Hit"} and, with point information, the closest row
    // ("Closest X", "Closest Y", "Row Index") or segment ("Closest X",
    // "Closest Y", "Line Segment"); none when nothing is hit.
    std::optional<platform::PropertyList> performHitTestFindPointInfo(_Point2D p, bool findPointInfo);
    // A click: the line and markers (into the hit info when given), else the
    // fill, error bars and labels.
    bool hitTestEventExtraDataHitInfo(_Point2D p, const platform::PropertyList& event,
                                      const platform::PropertyList& extraData, platform::PropertyList* hitInfo);
    bool hitTestNamingHit(_Point2D p, const platform::PropertyList& eventRecord, const platform::PropertyList& extra,
                          platform::PropertyList& hitInfo) override {
        return hitTestEventExtraDataHitInfo(p, eventRecord, extra, &hitInfo);
    }
    bool hitTest(_Point2D point) override;
    // Opens the mini panel on a hit when the document allows it.
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    // The rows strictly inside the click box of the graph's last click
    // selected in the table (added to the selection when extending).
    void selectedClickedPoint(bool extend);
    // One marker as the plot draws it, in a group of its own frame, and
    // that group on the pasteboard with the marker's centre as hot spot.
    GroupPtr markerForCopy();
    bool copyMarker();
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

protected:
    // The base's row, and the panel's model and the icon view with it.
    void loadRowTemplate(Row& row) override;

private:

    // +Clicks.cpp: the rows the plot draws, read anew from the columns (a
    // text column stands at its row numbers), with the offset to add.
    struct DrawnRows {
        int64_t count = 0;
        KRPointsAxisValues x, y;
        const char* mask = nullptr;
        int64_t maskLength = 0;
        _Point2D offset{0, 0};
        bool drawn(int64_t i) const {
            return x.valid(i) && y.valid(i) && (!mask || (i < maskLength && mask[i] != 0));
        }
        _Point2D at(int64_t i) const { return {x.at(i) + offset.x, y.at(i) + offset.y}; }
    };
    // The rows with the cached mask (clicks) or none; `count` is 0 without both columns.
    DrawnRows drawnRows(const std::shared_ptr<VQCharacterArrayContainer>& mask);
    int64_t rowCountOfColumns() const;
    // A coordinate of "Points Hit": a date as a date, else 8 significant digits.
    static std::string hitPointText(double value, bool isDate);
    void addClosestRow(platform::PropertyList& result, _Point2D p, const Box2D& box, bool pointHit);

    // +Panel.cpp
    // The settings of the row's top band (the columns, the line and the
    // markers); the fold-out part has the panel's others.
    static std::vector<std::string> topSettingNames();
    std::vector<std::string> insideSettingNames() const;
    void makeIconView();
    GroupPtr drawIcon();
    std::shared_ptr<MBGraphicViewDelegate> iconDelegate_;
    std::shared_ptr<MBGraphicView> iconView_;
    bool iconMarkedChanged_ = true;

    // +Menus.cpp
    std::shared_ptr<DataDrawingCommand> createDerivedCommand(const std::string& type, bool columnsFirst,
                                                             const std::string& actionName);
    std::optional<MiniViews> miniViews_;
    std::optional<Panel> panel_;

    // +Hover.cpp
    struct HoverRows {
        std::shared_ptr<VQCharacterArrayContainer> mask;
        DrawnRows rows;
    };
    std::optional<HoverRows> hoverRows();
    std::string hoverValueText(bool xAxis, int64_t row, double value, const VQ1DAdezDrawingInfo& info,
                               const std::function<std::string(double)>& number) const;
    static std::string hoverInfoText(int64_t row, const std::string& x, const std::string& y);

    // +Settings.cpp
    void refreshViews() {}
    void dropGeometryCaches();
    template <class Input>
    void connectLength(const std::shared_ptr<Input>& input, const std::string& name, bool withPoint);

    // +Cache.cpp
    bool axisIsLinear(bool xAxis) const;
    void rebuildCache(bool xLinear, bool yLinear);
    void buildPlotFromColumns(bool xLinear, bool yLinear);
    void makeSpline(bool xLinear, bool yLinear);
    _Point2D offsetValue() const;

    // +Drawing.cpp
    struct Markers {
        PointsPtr mapped;  // none when no markers are drawn
        int64_t type = 1;
        double size = 0;
        KRPointsMarkers::Style outline, fill;
        bool drawn() const;
        // Whether a line must be cut away under them (they let it show through).
        bool cutLine(const std::optional<VQColor>& lineColor) const;
    };
    Markers markersFor(const VQ1DAdezDrawingInfo& info, const VQBoundingRange& visible);
    GroupPtr drawMarkers(const Markers& m, const VQ1DAdezDrawingInfo& info);
    // The node in a group cropped to the markers' outlines when they let it show through.
    std::shared_ptr<VQDrawingBasic> cutUnderMarkers(const std::shared_ptr<VQDrawingBasic>& node, const Markers& m,
                                                    const std::optional<VQColor>& lineColor,
                                                    const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingBasic> legendTextAtEnd(const VQ1DAdezDrawingInfo& info);
    std::optional<VQRect> clipRectangle(const VQ1DAdezDrawingInfo& info, const VQBoundingRange& visible) const;
    std::shared_ptr<VQDrawingStyleCurve> joinedLineStyle() const;
    void addLine(VQDrawingGroup& content, const PathPtr& path, const VQ1DAdezDrawingInfo& info, const Markers& m);
    void addHigherQuality(VQDrawingGroup& content, const VQ1DAdezDrawingInfo& info, const Markers& m,
                          const VQRect& clip);

    // +FillBetween.cpp
    void clearFillBetween();
    void fillBetweenColumns(bool horizontal, bool xLinear, bool yLinear);

    // +SplineFill.cpp: whether the fill must be made again (then marked as made for this column).
    bool splineFillOutOfDate(KRColumnSelectorController& between);

    // +Spline.cpp
    void updateSplineRange();

    // +Fill.cpp
    double fillLevel(const VQ1DAdezDrawingInfo& info) const;
    PathPtr fillShape(const PathPtr& screenPath, const VQ1DAdezDrawingInfo& info) const;
    void addFill(VQDrawingGroup& content, const PathPtr& screenPath, const VQ1DAdezDrawingInfo& info);
    PathPtr filledPathForScale(const VQ1DAdezDrawingInfo& info, const VQRect& near) const;
    GroupPtr fillGraphicInside(const std::shared_ptr<VQDrawingPath>& outline, const VQ1DAdezDrawingInfo& info);

    // ---- settings ----
    std::shared_ptr<KRColumnSelectorController> xColumn_, yColumn_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRMenuInputController> pointStyle_;
    std::shared_ptr<KRNumberInputController> pointSize_;
    std::shared_ptr<KRColorSelectorController> pointColor_;
    std::shared_ptr<KRFillStyleInputController> fillType_;
    std::shared_ptr<KRMenuInputController> fillMethod_;
    std::shared_ptr<KRColumnSelectorController> betweenY_, betweenX_;
    // Kept as stored until the y-axis choice exists as an input.
    std::shared_ptr<KRYAxisSelectorController> betweenYAxis_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRMenuInputController> legendPosition_, errorStyle_;
    std::shared_ptr<KRColorSelectorController> errorColor_, errorFillColor_;
    std::shared_ptr<KRNumberInputController> errorBarSize_;
    std::shared_ptr<KRColumnSelectorController> errorNegX_, errorPosX_, errorNegY_, errorPosY_;
    std::shared_ptr<KRMenuInputController> errorXType_, errorYType_;
    std::shared_ptr<KRPointInputController> offset_;
    std::shared_ptr<KRRangeInputController> crop_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    std::shared_ptr<KRColumnSelectorController> labels_;
    std::shared_ptr<KRNumberListInputController> labelsOffset_;
    std::shared_ptr<KRFontInputController> labelFont_;
    std::shared_ptr<KRColorSelectorController> labelBackground_;
    std::shared_ptr<KRMenuInputController> stepType_, lineType_, lineJoin_, splineType_;
    std::shared_ptr<KRButtonInputController> bridgeGaps_, showInHover_;
    std::shared_ptr<KRMenuInputController> connectionType_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRMenuInputController> sparsifyPointOption_;
    std::shared_ptr<KRNumberInputController> sparsifyPointStride_;

    // ---- caches ----
    PlotPtr cachedPlot_, cachedSecondDerivatives_, sparsifiedCachedPlot_;
    double scaleUsedToSparsify_ = 0;
    PointsPtr cachedPoints_, cachedPointsWithStride_;
    int32_t strideForStridePoints_ = 0;
    std::shared_ptr<VQCharacterArrayContainer> cachedMask_;
    VQBoundingRange cachedSplineRange_ = VQBoundingRangeCreateInvalid();
    bool cachedSplineRangeValid_ = false;
    VQBoundingRange fillBetweenRange_ = VQBoundingRangeCreateInvalid();
    PlotPtr cachedFilledPath_, cachedFilledSecondDerivative_;
    int64_t serialX_ = 0, serialY_ = 0, serialLabel_ = 0, serialM_ = 0, serialFillTo_ = 0;
    // The fill caches hold the fill of the current plot (fills without a
    // column to fill against have no serial number to compare).
    bool fillCacheCurrent_ = false;
    bool xIsLinear_ = true, yIsLinear_ = true;
    std::map<std::string, KRDerivedColumn> derivedData_;
    KRDerivedDataGuard derivedDataGuard_;

    // ---- error-bar cache ----
    std::shared_ptr<VQDoubleArrayContainer> errorBars_;
    std::shared_ptr<VQCharacterArrayContainer> barTypes_;
    int64_t barMinX_ = -1, barMinY_ = -1, barMaxX_ = -1, barMaxY_ = -1;
    VQBoundingRange xBarRange_ = VQBoundingRangeCreateInvalid(), yBarRange_ = VQBoundingRangeCreateInvalid();

    // The line and the fill between columns indexed for the loupe's redraws.
    struct SlabIndex {
        PlotPtr plot;
        std::shared_ptr<const KRPlotSlab> slab;
    };
    SlabIndex lineSlab_, fillSlab_;

    // The fill outline mapped to the page while one drawing is made, so
    // that asking for the cropping outline in the same pass maps the rows
    // once (for a million rows that is most of the outline's time).
    struct PassFill {
        const VQ1DAdezDrawingInfo* info = nullptr;
        const void* source = nullptr;  // the cached outline it was mapped from
        PathPtr mapped;
    };
    mutable PassFill passFill_;
    bool inDrawingPass_ = false;

    // ---- what the last screen drawing left ----
    std::shared_ptr<VQDrawingPath> lastFillPath_;
    VQRect lastCropWith_{};
    GroupPtr lastErrorBars_, lastLabels_;

    platform::PropertyList storedForUpdate_;
};
