#pragma once
// The base of the Cartesian graph commands: a drawing command drawn
// against one x and one y axis (the setting "Axis", shown once the graph
// has additional axes), with a magnify option ("Magnify Option": 1 normal,
// 2 left out by the Magnify command, 3 drawn only by the Magnify command,
// 4 drawn only in the loupe) and the command whose crop path clips it
// ("Crop With").
//
// It keeps the drawing of the last pass and hands it out again while nothing
// that shapes it changed (KRDrawingCommand+Cache.cpp), either in its own
// fields (the graph's view) or in a cache the caller hands in (thumbnails and
// other callers that draw at another size). Kinds draw by overriding
// computeDrawingObjectForScale(); kinds that can crop others override
// computeCroppingPathForScale(). The pointer read-outs and the snapping onto
// other commands' data points are in KRDrawingCommand+Pointer.cpp.
//
// Every question the graph asks its commands (ranges, room, categories) has
// a neutral answer here that kinds override.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/KRClickRegion.h"
#include "app/Graphs/Commands/KRDrawingScratch.h"
#include "app/Graphs/Commands/KRLegendItem.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"

class KRAxisDisplay;
class KRAxisSelectorController;
class KRCallerCache;
class KRCustomLegendCommandEntry;
class KRDrawingCommandSelector;
class KRInputController;
class KRMenuInputController;
class VQ1DAdezDrawingInfo;
class VQDrawingBasic;
class VQDrawingGroup;
class VQDrawingInfo;
class VQDrawingPath;
class VQDrawingPathFromObj;
class VQDrawingStyleCurve;
class VQContainerPath2D;
class VQContainerPlot1D;

class KRDrawingCommand : public DataDrawingCommand, public KRLegendItem {
public:
    using InfoPtr = std::shared_ptr<VQ1DAdezDrawingInfo>;

    KRDrawingCommand();
    ~KRDrawingCommand() override;
    std::string className() const override { return "KRDrawingCommand"; }
    bool isGraphCommand() const override { return true; }
    bool allowAxisSelector() const override { return true; }
    bool canBeDragged() const override { return true; }
    // The drag types of a command row: "KRCommand".
    std::vector<std::string> draggingTypes() override { return {"KRCommand"}; }

    // Attaches "Axis", the base's settings, then "Magnify Option" and "Crop
    // With" when the kind made them.
    void finishConnections() override;
    // The base's list plus "Which X Axis" and "Which Y Axis" while the axis choice shows.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    // Older lists: "Which X Axis"/"Which Y Axis" become "Axis" (only while
    // the axis choice shows, so the graph gives a new command its axis
    // counts before filling it).
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // Retired: reports "Should be obsolete" and changes nothing.
    void setFromPropertyList(const platform::PropertyList& list);
    // A changed "Hide" or "Exclude" drops the cached content; the feedback
    // icon follows the magnify option; the change goes on to the clients
    // once; an embedding delegate that asked for change reports hears the
    // setting's name.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- axis binding ----
    KRAxisSelectorController* axisSelector() const { return axisSelector_.get(); }
    bool whichAxisVisible() const { return whichAxisVisible_; }
    // The "Axis" line only while the axis choice shows: with one x and one
    // y axis there is nothing to choose.
    bool settingLineKeptOut(const std::string& name) const override;
    // Shows the axis choice while the graph has additional axes and passes
    // the counts on; the graph calls it whenever they may have changed.
    virtual void setAxisWithXCountYCount(int64_t xCount, int64_t yCount);
    // Told after the axis choice was placed in the command's row.
    virtual void createdAxisSelector() {}
    // Move the command to other axes (numbers clamped to the axes present);
    // nothing while the axis choice is hidden.
    void moveToXAxisYAxis(int64_t x, int64_t y) { moveToXAxisYAxisRecordUndoSendChanges(x, y, false, true); }
    void moveToXAxisYAxisRecordUndo(int64_t x, int64_t y, bool recordUndo) {
        moveToXAxisYAxisRecordUndoSendChanges(x, y, recordUndo, true);
    }
    void moveToXAxisYAxisRecordUndoSendChanges(int64_t x, int64_t y, bool recordUndo, bool sendChanges);
    // The graph's count of additional axes changed, or one is about to go;
    // nothing while the axis choice is hidden.
    void newNumberOfXAxisControllers(int64_t count);
    virtual void newNumberOfYAxisControllers(int64_t count);
    void willRemoveXAxis(int64_t number);
    void willRemoveYAxis(int64_t number);
    // The user picked other axes: the cached drawing goes and the graph is told.
    void axisSelectionChanged();
    // Retired: reports "Temporarily disabled".
    void setWhichAxis(int64_t which);
    // The selected axes while the choice shows, else 0 (the main axis).
    int64_t whichXAxis() const override;
    int64_t whichYAxis() const override;

    // ---- magnify option ----
    // The option's tag; 1 for kinds without the setting.
    int32_t magnifyOption() const;
    bool hasMagnifyOption() const { return magnificationChoice_ != nullptr; }
    bool shouldDrawInStandardView() const override;
    bool shouldDrawInMagnified() const;
    bool onlyDrawInLoupeTool() const override;
    // A double click at a drawing point of the graph; YES when the command
    // took it. The base takes none.
    virtual bool handleDoubleClickAtScale(_Point2D point, double scale) { return false; }
    // Whether the document lets the user make the change to the command
    // ({"Change": the change's name, none for an unnamed change}); YES
    // without a document.
    bool interactiveChangeAllowed(const std::string& change = std::string());
    // The same for a double click opening the mini panel ("Mini Panel").
    bool miniPanelAllowed() { return interactiveChangeAllowed("Mini Panel"); }
    // A drag of the command in the graph: the gesture's start and end mark
    // the command, drop its cached drawing and tell the graph, inside one
    // change event of the document; the end does nothing without a start.
    void startingADrag() override;
    void mouseUpWithData(platform::PropertyList& dragRecord) override;
    bool currentlyDragging() const { return currentlyDragging_; }
    // The drawing as the graph shows it while the command is dragged: all of
    // it with the selection shadow; a kind may shadow only the dragged part.
    virtual std::shared_ptr<VQDrawingGroup> addSelectionShadowWhileDragged(
        const std::shared_ptr<VQDrawingGroup>& drawing) const;
    // The small icon in the command row that shows a magnify option other
    // than the normal one (present only while the row is shown).
    struct MagnifyFeedback {
        std::string imageName;
        std::string toolTip;
    };
    void attachMagnifyFeedbackView() { magnifyFeedbackView_ = MagnifyFeedback{}; }
    void detachMagnifyFeedbackView() { magnifyFeedbackView_.reset(); }
    const std::optional<MagnifyFeedback>& magnifyFeedbackView() const { return magnifyFeedbackView_; }
    void updateMagnificationView();

    // ---- crop with ----
    KRDrawingCommandSelector* cropWithSelector() const { return cropWithCommand_.get(); }
    // The command named in "Crop With"; none without the setting or a choice.
    KRDrawingCommand* croppingCommand() const;
    // A group opener's crop of its group: the path the command named in
    // "Crop With" offers for the information; none when none is named, and
    // none with a bare report when the named command offers none.
    std::shared_ptr<VQDrawingPath> groupCroppingPath(const InfoPtr& info);

    // ---- what the graph asks (neutral answers) ----
    virtual std::optional<platform::PropertyList> xCategoryInfo() const { return std::nullopt; }
    virtual std::optional<platform::PropertyList> yCategoryInfo() const { return std::nullopt; }
    bool xUsesDateAxis() const override { return false; }
    bool yUsesDateAxis() const override { return false; }
    virtual double spaceForXAxis() const { return 0; }
    virtual double spaceForYAxis() const { return 0; }
    virtual double spaceForYAxisTickMarksOnLeft() const { return 0; }
    virtual double spaceForPlotTitle() const { return 0; }
    virtual double spaceToTheRight() const { return 0; }
    // Brings the data the questions below read up to date for the kinds of
    // the axes the command is drawn against (a step of the graph's drawing
    // pass, taken before it asks for ranges); nothing in the base.
    virtual void updateDataXLinearYLinear(bool xLinear, bool yLinear) {}
    // The union of the found x (y) values the command draws, from its data
    // as the last update left it; not found in the base.
    virtual VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const {
        return VQBoundingRangeCreateInvalid();
    }
    virtual VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const {
        return VQBoundingRangeCreateInvalid();
    }
    virtual VQBoundingRange includeXRange() const { return VQBoundingRangeCreateInvalid(); }
    virtual VQBoundingRange includeYRange() const { return VQBoundingRangeCreateInvalid(); }
    // Told in the data step of a pass that leaves the command out.
    virtual void skippingThisDrawingCommandYLinear(bool xLinear, bool yLinear) {}
    virtual VQBoundingRange padXIfNeeded(const VQBoundingRange& range, bool isDateAxis) const { return range; }
    virtual VQBoundingRange padYIfNeeded(const VQBoundingRange& range, bool isDateAxis) const { return range; }
    virtual VQBoundingRange cropXRange(const VQBoundingRange& range) const { return range; }
    virtual VQBoundingRange cropYRange(const VQBoundingRange& range) const { return range; }
    // Whether the axis (main or split) the command is drawn against in that
    // direction is linear; linear outside a Cartesian graph.
    bool axisIsLinear(bool xDirection) const;
    // Whether that axis runs the other way; NO outside a Cartesian graph.
    bool axisIsReversed(bool xDirection) const;
    // Only axis commands answer these.
    virtual bool xLinear() const { return false; }
    virtual bool yLinear() const { return false; }
    virtual bool xReversed() const { return false; }
    virtual bool yReversed() const { return false; }
    virtual bool xIsDateAxis() const { return false; }
    virtual bool yIsDateAxis() const { return false; }
    virtual platform::PropertyList xLocations() const { return platform::PropertyList(); }
    virtual platform::PropertyList yLocations() const { return platform::PropertyList(); }
    // The hover answer for the nearest mark closer than `maximumDistance`
    // (drawing units) to the point, and the answers of all marks inside a
    // rectangle (for the loupe); none in the base.
    virtual platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance, const VQ1DAdezDrawingInfo& info) {
        return platform::PropertyList();
    }
    virtual platform::PropertyList hoverInfoInside(const VQRect& rect, double scale, const VQ1DAdezDrawingInfo& info) {
        return platform::PropertyList();
    }
    // A Magnify command, and whether it draws above everything: the hover
    // search asks those first and asks every Magnify command wherever the
    // pointer is. NO for every other kind.
    virtual bool isMagnifyCommand() const { return false; }
    virtual bool shouldDrawAboveEverything() const { return false; }
    // ---- the legend protocol (a command is not in a legend unless it says so) ----
    // YES when the automatic legend should list the command.
    virtual bool partOfLegend() { return false; }
    // The row objects that the automatic legend lists in the command's
    // place, in order; none: the command stands for itself.
    virtual std::optional<std::vector<std::shared_ptr<KRLegendItem>>> legendControllers() { return std::nullopt; }
    // The legend sample drawn into the rectangle; none in the base.
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override {
        return nullptr;
    }
    // The kinds of entries a custom legend can take from the command; none in the base.
    virtual const std::vector<std::string>& customLegendOptions() const;
    virtual int64_t howManyLegendEntriesFor(const std::string& option) const { return 0; }
    // The text of entry `i` of an option, storing through `responsible` what
    // a double click on it opens; empty in the base.
    virtual std::string nameForLegendTypeLocation(const std::string& option, int64_t i,
                                                  KRInputController** responsible) {
        return {};
    }
    // The icon of entry `i` of an option inside the rectangle for a custom
    // legend's entry; a double-click record of it goes to "Double Click" of
    // the information when one is given. None in the base.
    virtual std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) {
        return nullptr;
    }
    // The rows whose marks lie inside a rectangle of the drawing; none in the base.
    virtual std::vector<int64_t> rowsDisplayedInRect(const VQRect& rect) const { return {}; }
    virtual void setLineWidthTo(double width) {}
    // The curve style of the kind's line (of its markers' outlines) with the
    // number, for kinds whose lines are styled by number; none in the base.
    virtual std::shared_ptr<VQDrawingStyleCurve> lineDrawingStyleNumber(int64_t number) { return nullptr; }
    virtual std::shared_ptr<VQDrawingStyleCurve> pointLineDrawingStyleNumber(int64_t number) { return nullptr; }
    // The part of the drawing to add to the previous one, for kinds that can
    // draw a step at a time; none in the base (the whole drawing is made
    // again).
    virtual std::shared_ptr<VQDrawingGroup> computeIncremental(const platform::PropertyList& incremental,
                                                               const InfoPtr& info) {
        return nullptr;
    }

    // ---- other operations ----
    // A group holding the drawing with the selection shadow (offset (2, −2),
    // blur 5, the system's blue); none for none.
    static std::shared_ptr<VQDrawingGroup> addSelectionShadow(const std::shared_ptr<VQDrawingBasic>& drawing);
    // The drawing every command icon starts with; the icons have none at
    // present, and a theme that wants one draws it here.
    static std::shared_ptr<VQDrawingBasic> iconBackground() { return nullptr; }
    // A node of a path in drawing coordinates that records the axes' mapping
    // it was made with; none for none.
    static std::shared_ptr<VQDrawingPathFromObj> mappedPathNode(const std::shared_ptr<VQContainerPath2D>& path,
                                                                const VQ1DAdezDrawingInfo& info);
    // Appends the record {"Rect", "Controller"} of a legend sample (with
    // "Line", the scheme line a double click edits) to the "Double Click"
    // list of a legend's information (made when missing); nothing without a
    // dictionary.
    static void addLegendDoubleClickTarget(platform::PropertyList* information, const VQRect& rect,
                                           int64_t controller, std::optional<int64_t> line = std::nullopt);
    // Adds a command of the type right after (before) this one, with undo,
    // for kinds that put a companion next to themselves; none when the type
    // is unknown or the command is not in a Cartesian graph.
    std::shared_ptr<DataDrawingCommand> insertCommandAfterThisOne(const std::string& type);
    std::shared_ptr<DataDrawingCommand> insertCommandBeforeThisOne(const std::string& type);
    // The context menu's "Hide" toggle.
    void contextToggleHide();
    // Whether a menu item of the command's context menu is enabled.
    bool validateMenuItem(const std::string& action) const;

    // ---- drawing and cache (KRDrawingCommand+Cache.cpp) ----
    // The drawing to show for a pass, or none. `scale` is the pass's output
    // factor, applied only for screen and bitmap destinations; the click
    // regions of a fresh computation (and the double-click regions of a
    // reused one) are appended to `elements`. A caller's cache (the graph's
    // thumbnail) and the own cache (the graph's view) share one computation
    // when the other's drawing serves the pass as it is; else each keeps its
    // own. Kinds whose drawing depends on other commands (the Magnify
    // command) replace it whole.
    virtual std::shared_ptr<VQDrawingGroup> drawingObjectForScale(const InfoPtr& info, double scale, KRClickRegions& elements,
                                                          KRCallerCache* callerCache = nullptr);
    // Where each kind draws: a fresh drawing for the information, or none.
    // `scratch.cachedContent` holds what the kind kept from its last
    // computation; it may replace it and add click regions.
    virtual std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                        KRDrawingScratch& scratch);
    // YES when the own cached drawing must not be reused though nothing changed.
    virtual bool ifCacheIsInvalid() const { return false; }
    // Whether the drawing differs with the pass's final scale (a thumbnail
    // draws a line thinned for its size); a kind whose drawing does not lets
    // a thumbnail and the view share one drawing.
    virtual bool drawingFollowsFinalScale() const { return true; }
    // The base's part, then the cropping path offered to others.
    void clearCachedDrawing() override;
    // The path with which this command crops the commands that name it in
    // "Crop With" (cached per scaling; the same object while it holds), or none.
    std::shared_ptr<VQDrawingPath> croppingPathForScale(const InfoPtr& info);
    // The kinds that can crop others compute their path here; none in the base.
    virtual std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info);
    // Whether a point (view coordinates) lies inside the cached cropping path; NO without one.
    bool insideCroppingPathScale(_Point2D point, const VQ1DAdezDrawingInfo* info) const;
    // YES without a cropping command, else whether the point lies inside its path.
    bool clickedInsideCropScale(_Point2D point, const VQ1DAdezDrawingInfo* info) const;
    // The information of the last computation for a screen or bitmap destination.
    const InfoPtr& lastInfo() const { return lastInfo_; }
    // Keeps the information unless it is for PDF, EPS or printing.
    void setLastInfo(const InfoPtr& info);
    const std::any& cachedGraphicsContent() const { return cachedGraphicsContent_; }
    // The scratch of the last computation when it held anything.
    const std::optional<KRDrawingScratch>& lastInformation() const { return lastInformation_; }

    // ---- pointer read-outs (KRDrawingCommand+Pointer.cpp) ----
    // The pointer position as text in the units of the command's axes:
    // numbers with 12 significant digits, dates as dates snapped to a nice
    // date value. `extraData` may hold "Scale" (the rounding scale of a point).
    std::string stringFromPixelX(double x, const VQ1DAdezDrawingInfo& info, const platform::PropertyList& extraData = {}) const;
    std::string stringFromPixelY(double y, const VQ1DAdezDrawingInfo& info, const platform::PropertyList& extraData = {}) const;
    // "x,y", snapped onto a nearby data point of another command when allowed.
    std::string stringFromPixelPointInfoAllowSnapping(_Point2D pixel, const VQ1DAdezDrawingInfo& info,
                                                      bool allowSnapping, const platform::PropertyList& extraData = {}) const;
    std::string stringFromPixelPoint(_Point2D pixel, const VQ1DAdezDrawingInfo& info,
                                     const platform::PropertyList& extraData = {}) const {
        return stringFromPixelPointInfoAllowSnapping(pixel, info, true, extraData);
    }
    // "Add Text Label" at the point of the graph's context menu: a kind that
    // can stand there takes its place from the pixel point and the axes
    // there, and starts editing its text; false for the others.
    virtual bool placeAtMenuPoint(_Point2D pixel, const VQ1DAdezDrawingInfo& info, int64_t xAxis, int64_t yAxis) {
        return false;
    }
    // The closest data point (in pixels) that another drawn command on the
    // same axes offers, while snapping is on; else the point itself.
    _Point2D snapToPoint(_Point2D point, const VQ1DAdezDrawingInfo& info, const platform::PropertyList& extraData = {}) const;
    // A kind with data points writes one close to `point` into `snapTo`;
    // the base leaves it unchanged.
    virtual void pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                              const platform::PropertyList& extraData) const {}
    virtual std::vector<double> xSnapLines() const { return {}; }
    virtual std::vector<double> ySnapLines() const { return {}; }
    // Fills "Point", "X Axis", "Y Axis", "Event" (when given), "X" and "Y";
    // nothing before the command was drawn on a screen.
    void addCommonHitTestForPoint(_Point2D pixel, const platform::PropertyList& event, platform::PropertyList& hitInfo) const;
    // Whether a point of the view hits a plot drawn with the information: a
    // plot point strictly inside the square of `distance` about it, or, with
    // `lines`, a segment that meets that square and whose line passes closer
    // than `distance` (drawing units).
    static bool plotIsHitNear(const VQContainerPlot1D& plot, _Point2D point, const VQ1DAdezDrawingInfo& info,
                              double distance, bool lines);
    // The application's "snap to grid" toggle, which the shell sets from its user default.
    static bool snapToGridOn();
    static void setSnapToGridOn(bool flag);

    // ---- an axis command's picture of where it sits among the axes ----
    // In the open row of the main axis and of a split axis, above the
    // settings' lines, while it has something to show (a split axis among
    // others; the main axis once there are additional axes both ways).
    KRAxisDisplay* axisDisplay() const { return axisDisplay_.get(); }
    double settingsAreaHeight() override;
    std::shared_ptr<platform::View> insideToggleView() override;
    void disconnectInsideView() override;
    static constexpr double kAxisDisplayLineHeight = 46;

    // Room below (above) the plotting area; none when the command takes none.
    virtual std::optional<double> spaceBelowAxis() const { return std::nullopt; }
    virtual std::optional<double> spaceAboveAxis() const { return std::nullopt; }
    // Room left (right) of the plotting area; none when the command takes none.
    virtual std::optional<double> spaceLeftOfAxis() const { return std::nullopt; }
    virtual std::optional<double> spaceRightOfAxis() const { return std::nullopt; }
    // Where what the command draws around the plotting area reaches when
    // drawn with the information (an axis of its own with its numbers,
    // turned as drawn), so that the layout keeps it on the page; none when
    // it draws nothing there.
    virtual std::optional<VQRect> extentAroundThePlot(const InfoPtr& info) { return std::nullopt; }

protected:
    // An axis command's kind of display (KRAxisDisplay::Type) and its own
    // number among the axes of its direction; none for other commands.
    virtual std::optional<std::pair<int, int64_t>> axisDisplayed() const { return std::nullopt; }
    // The display shows the graph's axes now.
    void updateAxisDisplay();
    // Whether the row shows the display: an axis command in a graph with an additional axis.
    bool showsAxisDisplay() const;

    // Whether the axis (main or additional) the command is drawn against in
    // that direction is a date axis.
    bool axisIsDateAxis(bool xDirection) const;

    std::shared_ptr<KRMenuInputController> magnificationChoice_;
    std::shared_ptr<KRDrawingCommandSelector> cropWithCommand_;

private:
    void reportChangeOf(KRDependencyBase* supplier);
    std::shared_ptr<VQDrawingGroup> drawWithCallerCache(const InfoPtr& info, double scale, KRCallerCache& cache);
    std::shared_ptr<VQDrawingGroup> drawWithOwnCache(const InfoPtr& info, double scale, KRClickRegions& elements);
    std::shared_ptr<VQDrawingGroup> recomputeOwn(const InfoPtr& info, double scale, KRClickRegions& elements,
                                                 const std::shared_ptr<VQDrawingPath>& crop);
    std::shared_ptr<VQDrawingGroup> keepOwn(const InfoPtr& info, double scale, KRClickRegions& elements,
                                            const std::shared_ptr<VQDrawingPath>& crop,
                                            const std::shared_ptr<VQDrawingGroup>& uncropped,
                                            const KRDrawingScratch& scratch);
    // The own drawing serves a caller's pass with the information as it is.
    bool ownDrawingServes(const InfoPtr& info) const;
    // A drawing made with `earlier` serves a pass with `now` as it is.
    bool drawingServes(const VQ1DAdezDrawingInfo* earlier, const VQ1DAdezDrawingInfo* now) const;
    std::shared_ptr<VQDrawingGroup> computeNamed(const InfoPtr& info, KRDrawingScratch& scratch);

    std::shared_ptr<KRAxisSelectorController> axisSelector_;
    std::shared_ptr<KRAxisDisplay> axisDisplay_;
    bool whichAxisVisible_ = false;
    std::shared_ptr<VQDrawingPath> cachedCroppingPath_;
    InfoPtr infoForCroppingPath_;
    InfoPtr lastInfo_;
    std::any cachedGraphicsContent_;
    std::optional<KRDrawingScratch> lastInformation_;
    // The last drawing made for a caller's cache (a thumbnail of the graph),
    // which the own cache takes over when it next asks for that scaling
    // with nothing changed since: one drawing per change of range.
    struct CallerDrawing {
        InfoPtr info;
        int32_t changeCount = 0;
        std::shared_ptr<VQDrawingGroup> uncropped;
        KRDrawingScratch scratch;
    };
    std::optional<CallerDrawing> lastCallerDrawing_;
    // The path the own final drawing was cropped with (none when uncropped).
    std::shared_ptr<VQDrawingPath> cachedFinalCroppedWith_;
    std::optional<MagnifyFeedback> magnifyFeedbackView_;
    bool currentlyDragging_ = false;
};
