#pragma once
// The points command ("Scatter"): one marker for every admitted row of an x
// column against a y column (a constant stands in for a missing column),
// with per-row sizes, colours and marker types taken from columns through
// schemes, error bars and text labels.
//
// The command does not read its columns while it draws: it keeps a point
// cache (the admitted rows' values with their row numbers, the size values
// and the applied mask) and an error-bar cache (the six coordinates of the
// bar ends of every row with a bar), each rebuilt only when the change
// serial of a column, of the mask or an axis kind differs from the one it
// was built with. The graph's drawing pass brings them up to date in its
// data step before it asks for ranges; the const questions (ranges,
// snapping, rows in a rectangle) read them as they are. Columns are read
// through their bulk views. A drawing maps the cache into drawing
// coordinates and hands it to the shared marker services.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRPointListSource.h"
#include "app/Graphs/Commands/Shared/KRPointsAxisValues.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRPointsCommandLink.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"

class KRButtonInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRFontInputController;
class KRLabelFormatter;
class KRMaskInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRPointInputController;
class KRTokenInputController;
class KRVariable;
class KRVariableSelectorController;
class KRMarkerSchemeInputController;
class KRMarkerScheme;
class VQ1DAdezDrawingInfo;
class VQCharacterArrayContainer;
class VQContainerPointCollection2D;
class VQDoubleArrayContainer;
class VQDrawingBasic;
class VQDrawingGroup;
class VQDrawingStyleCurve;

class KRPointsCommand : public KRDrawingCommand,
                        public KRMarkerCaller,
                        public KRPointListSource,
                        public KRPointsCommandLink {
public:
    using Points = std::shared_ptr<VQContainerPointCollection2D>;
    using Values = std::shared_ptr<VQDoubleArrayContainer>;
    using Bytes = std::shared_ptr<VQCharacterArrayContainer>;
    using Group = std::shared_ptr<VQDrawingGroup>;

    KRPointsCommand();
    ~KRPointsCommand() override;
    std::string className() const override { return "KRPointsCommand"; }
    std::string type() const override { return "Scatter"; }
    std::string rowTitle() const override;
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Points"); }
    bool allowClickAction() const override { return true; }
    bool onlyDrawInLoupeTool() const override { return KRDrawingCommand::onlyDrawInLoupeTool(); }

    // ---- the click options (+ClickOptions.cpp) ----
    // "Points Command - Clicks": the "Click Option" box (tag 100) and the
    // variable it writes (101), the "Click Option Set" box (102), its set
    // (103) and the label column (104).
    static constexpr const char* kClickOptionsViewName = "Points Command - Clicks";
    void loadViewForClickOptions() override;
    void disconnectViewForClickOptions() override;
    std::shared_ptr<platform::View> viewForPopOver() const override { return clickOptionsView_; }

    // ---- settings (KRPointsCommand.cpp, +Settings.cpp) ----
    void createForCommandLine() override;
    void finishConnections() override;
    // Older keys converted first (the given list is never changed).
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    static platform::PropertyList convertOlderKeys(const platform::PropertyList& stored);
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void entryChanged(KRDependencyBase* sender) override;
    void newColumnSelected(KRColumnSelectorController& selector) override;
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    void setXColumnYColumn(int64_t x, int64_t y);
    int64_t xColumnNumber();
    int64_t yColumnNumber();

    // ---- queries ----
    bool usesMask();
    bool variesSize();
    bool variesColor();
    bool somethingChanged();
    bool clickOptionIsActive();
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    // The derived column "Mask" (1 for the rows the mask admits); the
    // circular answer while the command is computing one already.
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    // The column matched against a scheme (the variable chosen in a colour
    // method, or the marker-scheme input); none otherwise.
    KRColumnLink* columnUsedWithScheme(const void* schemeOrInput);
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override;
    // The marker size in points: 5 without a number, 4 when not positive and finite, at most 1000.
    double pointSizeValue();
    // The marker line width: 0.5 without a number or when negative or not finite, at most 300.
    double theLineWidth();
    int64_t memoryUsed() const override;
    bool xIsCategories() const override;
    bool yIsCategories() const override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;

    // ---- the caches (+Rows.cpp, +ErrorBars.cpp) ----
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateErrorBars();
    // The point cache, and the error bars when the ranges count them.
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    // The ranges of the caches as they are.
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    bool requiresXFloatAxis() const override { return cachedPoints_ != nullptr; }
    bool requiresYFloatAxis() const override { return cachedPoints_ != nullptr; }
    Points pointList() override;
    // Writes the cached point nearest to p (data coordinates) within 6 points on screen.
    bool snapToCachedPoint(_Point2D p, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo) const;
    void pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                      const platform::PropertyList& extraData) const override;

    // ---- rows (+Rows.cpp) ----
    std::vector<int64_t> rowsIncluded();
    std::vector<int64_t> rowsInsideXRangeYRange(const VQBoundingRange& x, const VQBoundingRange& y) const override;
    std::vector<int64_t> rowsDisplayedInRect(const VQRect& rect) const override;

    // ---- drawing (+Drawing.cpp, +Labels.cpp) ----
    Group drawingForInformation(const VQ1DAdezDrawingInfo& info);
    // The entry point of the graph's drawing cache.
    Group computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    // The markers are the same at any final scale.
    bool drawingFollowsFinalScale() const override { return false; }
    void setLineWidthTo(double width) override;
    Group pointsForScale(const VQ1DAdezDrawingInfo& info);
    Group labelsForScale(const VQ1DAdezDrawingInfo& info);
    Group computeErrorBarsCropWith(const VQ1DAdezDrawingInfo& info, const VQBoundingRange& crop);
    // The horizontal and vertical alignment of a label (tags of "Label Alignment").
    static std::pair<int, int> labelAlignment(int32_t tag, double ox, double oy, int32_t rotationTag);
    static double rotationAngle(int32_t rotationTag);
    // The information of the most recent drawing, none before the first.
    const std::shared_ptr<VQ1DAdezDrawingInfo>& lastDrawnInfo() const { return lastDrawnInfo_; }
    const Group& lastErrorBars() const { return lastErrorBars_; }
    const Group& lastLabels() const { return lastLabels_; }

    // ---- hover and clicks (+Hover.cpp) ----
    // {"Info", "Distance", "Serial", "Point"} of the nearest row closer than dmax, or none.
    platform::PropertyList hoverInfoForPoint(_Point2D p, double dmax, const VQ1DAdezDrawingInfo& info) override;
    // {"Point", "Info"} of every row inside the rectangle, in row order; none without both columns.
    platform::PropertyList hoverInfoInside(const VQRect& rect, double scale, const VQ1DAdezDrawingInfo& info) override;
    // {"Closest X", "Closest Y", "Row Index", ...} written into hit; YES when a point was hit.
    bool hitTestEventExtraDataHitInfo(_Point2D p, const platform::PropertyList& extraData, platform::PropertyList* hit);
    bool hitTestNamingHit(_Point2D p, const platform::PropertyList& eventRecord, const platform::PropertyList& extra,
                          platform::PropertyList& hitInfo) override {
        return hitTestEventExtraDataHitInfo(p, extra, &hitInfo);
    }

    // ---- legend (+Legend.cpp) ----
    bool partOfLegend() override;
    std::string legendName() const override;
    std::optional<std::string> legendNameWithStructure() override;
    KRDependencyBase* legendDoubleClickController() const override;
    std::optional<std::string> stringForSpotLight() const override;
    platform::PropertyList labelForTokenName(const std::string& label) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    Group drawLegendInto(const VQRect& r, const VQDrawingInfo* info, double scale, const platform::PropertyList& information) override;
    // A custom legend shows the command as "Default", "Marker", "Line Color" or "Fill Color".
    const std::vector<std::string>& customLegendOptions() const override;
    int64_t howManyLegendEntriesFor(const std::string& option) const override;
    // The name of entry i; `responsible` gets the setting a double click on it edits.
    std::string nameForLegendTypeLocation(const std::string& option, int64_t i, KRInputController** responsible) override;
    // The image of entry i in the rectangle: the legend sample, a marker
    // (the scheme line's with a marker column) or a colour square (the
    // scheme line's with a colour column); none for a colour ramp or an
    // entry the option does not have. The information's "Double Click" gets
    // what a double click on the image edits.
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocation(const std::string& option, int64_t i, const VQRect& r,
                                                               double scale, platform::PropertyList* information);
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;

    // ---- menus and actions (+Interaction.cpp) ----
    // "Use in Fit command" (enabled where the build has the fit command) when
    // both columns are chosen, then the common entries.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    // The command list's context menu: the column entries.
    void addToContextMenu(platform::Menu& menu);
    // The graph's context menu at a point of the view: when a drawn point
    // lies within 4 points of it, an entry for the command (its legend text)
    // with "Copy Marker", "Select Used Rows", "Select Displayed Rows" and the
    // column entries, "Select Point in Table", and the marker and colour
    // settings' entries. True when something was added.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    // The scratch pad's lines of the cached points within 4 points of a
    // screen point ({"Line", "Description"}: "x\ty" and "x,y", then the
    // point's label); no point is added once kMostScratchLines are held;
    // matches counts every point.
    platform::PropertyList scratchLinesNearScreenPoint(_Point2D point, int64_t& matches) const;
    static constexpr size_t kMostScratchLines = 50;
    bool validateMenuItem(const std::string& action) const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The rows the command draws, those inside the drawn ranges, and those
    // strictly within 4 points of the graph's last click; each selected in
    // the table (added to its selection when extending).
    void selectUsedRows(bool extend);
    void selectRowsInRange(bool extend);
    void selectedClickedPoint(bool extend);
    // One marker of the command's style in a group of its own frame, and
    // that group on the pasteboard with its centre as hot spot.
    Group markerForCopy();
    bool copyMarker();
    // A fit of the command's columns, axes and mask placed after it, in one
    // undo stream ("Add Fit"); none when the document is read-only or the
    // build has no fit command.
    std::shared_ptr<DataDrawingCommand> createFitCommand();

    // ---- settings by role ----
    KRColumnSelectorController& xSelector() const { return *x_; }
    KRColumnSelectorController& ySelector() const { return *y_; }
    KRMaskInputController* mask() const { return mask_.get(); }

    // ---- cache state, read by tests and the neighbours ----
    const Points& cachedPoints() const { return cachedPoints_; }
    const Values& cachedRadius() const { return cachedRadius_; }
    const Bytes& cachedMask() const { return cachedMask_; }
    const Values& errorBars() const { return errorBars_; }
    const Bytes& barTypes() const { return barTypes_; }
    const VQBoundingRange& xBarRange() const { return xBarRange_; }
    const VQBoundingRange& yBarRange() const { return yBarRange_; }

private:

    void makeSettings();
    void throwAwayPointCache();
    void throwAwayErrorBars();
    // Columns as the command reads them.
    KRColumnLink* columnOf(KRColumnSelectorController& selector) const;
    KRColumnLink* rowNumberColumn() const;
    static bool counts(const KRColumnLink* column);
    int64_t serialOf(KRColumnSelectorController& selector) const;
    int64_t maskSerial() const;
    // The values of x or y for n rows: a column's numbers (text columns at
    // their row numbers) or the constant of the setting.
    KRPointsAxisValues axisValues(KRColumnSelectorController& selector, KRNumberInputController* constant,
                                  int64_t n) const;
    // The rows a hover query walks: n held to the size column's rows, the
    // mask (a message when it cannot be computed), and x and y, the
    // settings' constants standing in for a missing column when `constants`.
    struct HoverRows;
    HoverRows hoverRows(int64_t n, bool constants);
    // Rows of x and y as the row queries count them (0 when both are row numbers).
    int64_t pairCount() const;
    // The data box between two points of the view, unbounded where a corner maps to no finite value.
    static Box2D screenBox(const VQ1DAdezDrawingInfo& info, _Point2D a, _Point2D b);
    // The used rows whose finite values lie inside the box (bounds included or not).
    std::vector<int64_t> rowsWithin(const Box2D& box, bool boundsIncluded) const;
    void selectRowsInTable(const std::vector<int64_t>& rows, bool extend);
    int64_t pointCountForCache();
    void rebuildPoints();
    std::optional<std::string> noPointsExplanation();
    std::optional<std::string> drawingProblem();
    bool axisIsLinear(bool xAxis) const;
    bool errorBarsRequested() const;
    // The colour variables and marker scheme in force.
    KRVariable* colorMethodVariable(bool fill) const;
    KRMarkerScheme* markerScheme() const;
    std::optional<double> number(KRNumberInputController& input) const;
    std::shared_ptr<VQDrawingStyleCurve> lineStyle();
    std::shared_ptr<VQDrawingStyleCurve> fillStyle();
    Group markersFor(const Points& mapped, const VQ1DAdezDrawingInfo& info);
    // Where per-point colours and marker types come from; none varies for markers of one style.
    struct MarkerSources {
        KRVariable *lineVariable = nullptr, *fillVariable = nullptr;
        KRColumnLink *lineColumn = nullptr, *fillColumn = nullptr, *markerColumn = nullptr;
        KRMarkerScheme* scheme = nullptr;
        bool linesVary = false, fillsVary = false, markersVary = false;
        bool any() const { return linesVary || fillsVary || markersVary; }
    };
    MarkerSources markerSources(int64_t type) const;
    // The factor of per-point sizes: the "Point Size Scale" when sizes are cached and it is finite, else 1.
    double sizeScale();
    // Whether the markers take their sizes from a column.
    bool sizesFromColumn();
    // Very many markers of one style as the bitmap, made straight from the
    // cache with no mapped copy (+Bitmap.cpp); nothing when the markers vary
    // or fewer points than the bitmap takes are kept, where the mapped
    // points go to markersFor.
    // The mapping's count of the kept points, when it was made, is left in `kept`.
    std::optional<Group> bitmapFromCache(const VQ1DAdezDrawingInfo& info, const KRPointsMarkersMapping& mapping,
                                         std::optional<KRPointsMarkersMapping::Kept>& kept);
    std::string hoverText(int64_t row, double x, double y, double pixels, const VQ1DAdezDrawingInfo& info,
                          const VQRect& window);

    // Settings, in connection order.
    std::shared_ptr<KRColumnSelectorController> x_, y_;
    std::shared_ptr<KRNumberInputController> defaultX_, defaultY_;
    std::shared_ptr<KRMenuInputController> pointStyle_;
    std::shared_ptr<KRNumberInputController> pointSize_;
    std::shared_ptr<KRColorSelectorController> pointColor_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRMenuInputController> errorStyle_;
    std::shared_ptr<KRColorSelectorController> errorColor_, errorFillColor_;
    std::shared_ptr<KRNumberInputController> errorBarSize_;
    std::shared_ptr<KRColumnSelectorController> negativeXError_, positiveXError_, negativeYError_, positiveYError_;
    std::shared_ptr<KRMenuInputController> xErrorType_, yErrorType_;
    std::shared_ptr<KRNumberInputController> pointSizeScale_;
    std::shared_ptr<KRColumnSelectorController> pointSizeColumn_;
    std::shared_ptr<KRMenuInputController> pointSizeType_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    std::shared_ptr<KRColumnSelectorController> labels_, hover_;
    std::shared_ptr<KRTokenInputController> constantLabel_;
    std::shared_ptr<KRNumberInputController> labelBorderWidth_;
    std::shared_ptr<KRColorSelectorController> labelBorderColor_;
    std::shared_ptr<KRPointInputController> labelsOffset_;
    std::shared_ptr<KRMenuInputController> labelsRotation_;
    std::shared_ptr<KRColorSelectorController> labelBackground_;
    std::shared_ptr<KRMenuInputController> labelBackgroundType_, labelAlignment_;
    std::shared_ptr<KRFontInputController> labelFont_;
    std::shared_ptr<KRNumberInputController> pointLineWidth_;
    std::shared_ptr<KRColorSelectorController> pointFillColor_;
    std::shared_ptr<KRColumnSelectorController> pointColorVariable_;
    std::shared_ptr<KRVariableSelectorController> pointColorMethod_;
    std::shared_ptr<KRColumnSelectorController> fillColorVariable_;
    std::shared_ptr<KRButtonInputController> clickOption_;
    std::shared_ptr<KRVariableSelectorController> overwriteVariable_;
    std::shared_ptr<KRButtonInputController> clickOptionSet_;
    std::shared_ptr<KRVariableSelectorController> overwriteSetVariable_;
    std::shared_ptr<KRColumnSelectorController> overwriteSetVariableLabel_;
    std::shared_ptr<platform::View> clickOptionsView_;
    std::shared_ptr<KRVariableSelectorController> fillColorMethod_;
    std::shared_ptr<KRColumnSelectorController> pointStyleVariable_;
    std::shared_ptr<KRMarkerSchemeInputController> pointMarkerScheme_;
    std::shared_ptr<KRMaskInputController> mask_;

    // The point cache.
    int64_t serialX_ = -1, serialY_ = -1, serialR_ = -1, serialM_ = -1, serialLabel_ = -1, serialColor_ = -1;
    bool xIsLinear_ = true, yIsLinear_ = true;
    Points cachedPoints_;
    Values cachedRadius_;
    Bytes cachedMask_;
    std::map<std::string, KRDerivedColumn> derivedData_;
    // The error-bar cache.
    Values errorBars_;
    Bytes barTypes_;
    int64_t barMinX_ = -1, barMaxX_ = -1, barMinY_ = -1, barMaxY_ = -1;
    // Why a chosen column of error amounts gives no bar, if it gives none.
    std::optional<std::string> errorBarProblem_;
    VQBoundingRange xBarRange_{}, yBarRange_{};
    // The last drawing.
    Group lastErrorBars_, lastLabels_;
    std::shared_ptr<VQ1DAdezDrawingInfo> lastDrawnInfo_;
    bool iconChangedFlag_ = false;
    KRDerivedDataGuard derivedDataGuard_;
};
