#pragma once
// The range command ("Range"): shaded bands of a Cartesian graph. Each
// direction has its own kind: everything, one interval from a text, on/off
// strides from a start and a stride, one interval per table row from two
// columns, or alternate calendar units. An x kind alone gives vertical bands,
// a y kind alone horizontal ones, both give rectangles (every x interval with
// every y interval, or row by row when both use columns).
//
//   KRRangeCommand.cpp             settings, stored form, ranges, values, names, changes
//   +Intervals.cpp                 the column intervals and the lists of one drawing
//   +Drawing.cpp                   the bands, the whole-area cross and the cropping path
//   +Mouse.cpp                     dragging the edges of a min/max interval
//   +Notices.cpp                   the alerts about the colour-scheme fill
//   +Panel.cpp                     the settings view "Range Command" as a model
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRRangeIntervals.h"
#include "app/Graphs/Commands/Shared/KRRangeCommandLink.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRButtonInputController;
class KRColorWell;
class KRColorByIndex;
class KRColumnSelectorController;
class KRFillStyleInputController;
class KRLineStyleInputController;
class KRMaskInputController;
class KRMenuInputController;
class KRPointInputController;
class KRRangeInputController;
class KRVariable;
class KRVariableLink;
class KRVariableSelectorController;
class VQDrawingStyleCurve;
namespace platform {
class TabView;
class View;
}  // namespace platform

class KRRangeCommand : public KRDrawingCommand, public KRVariableSelectorOwner, public KRRangeCommandLink {
public:
    enum Kind : int32_t { kEverything = 1, kMinMax = 2, kStartStride = 3, kColumns = 4, kCalendar = 5 };
    static constexpr int64_t kMaxRectangles = 600000;
    static constexpr const char* kTooManyRectangles = "More than 600,000 intervals";
    // The fill tag that colours each band by its table row from "Color Scheme".
    static constexpr int32_t kSchemeFill = 100;
    static constexpr const char* kSchemeNeedsColumns =
        "Color scheme is only used if the x or y range is specified using columns.";
    static constexpr const char* kSchemeFillNeedsColumns =
        "You have selected a color scheme for the fill, but that only works if the x or y range is specified using columns.";
    static constexpr const char* kRampNeedsNumbers = "This color scheme only works for numerical columns.";
    static constexpr const char* kRampIgnoredForText =
        "Since this is not a numerical columnn the color scheme will be ignored.";

    // The interval lists of one drawing: 2 rows (start, end), or 3 with the
    // table row for column intervals, one column per interval.
    struct Lists {
        DoubleArray x, y;
        bool acrossAllRows = false;     // x kind everything
        bool acrossAllColumns = false;  // y kind everything
        bool overlapX = false, overlapY = false;
        bool bothColumns = false;
    };

    KRRangeCommand();
    ~KRRangeCommand() override;
    std::string className() const override { return "KRRangeCommand"; }
    std::string type() const override { return "Range"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Range"); }
    std::string rowTitle() const override;

    // The fill menu built in code, with tag 100 "Color Scheme".
    static KRMenuDescription fillMenu();
    // The kind, calendar-unit and alternation menus (titles ours, tags fixed).
    static KRMenuDescription kindMenu();
    static KRMenuDescription calendarUnitMenu();
    static KRMenuDescription alternationMenu();

    void createForCommandLine() override;
    void finishConnections() override;

    KRRangeInputController& xminmax() const override { return *xminmax_; }
    KRRangeInputController& yminmax() const override { return *yminmax_; }
    KRPointInputController& xStartStride() const { return *xstartstride_; }
    KRPointInputController& yStartStride() const { return *ystartstride_; }
    KRMenuInputController& xType() const { return *xType_; }
    KRMenuInputController& yType() const { return *yType_; }
    KRColumnSelectorController& xStart() const { return *xStart_; }
    KRColumnSelectorController& xEnd() const { return *xEnd_; }
    KRColumnSelectorController& yStart() const { return *yStart_; }
    KRColumnSelectorController& yEnd() const { return *yEnd_; }
    KRMenuInputController& xDateRangeType() const { return *xDateRangeType_; }
    KRMenuInputController& xDateRangeEvenOdd() const { return *xDateRangeEvenOdd_; }
    KRMenuInputController& yDateRangeType() const { return *yDateRangeType_; }
    KRMenuInputController& yDateRangeEvenOdd() const { return *yDateRangeEvenOdd_; }
    KRButtonInputController& excludeFromRangeInput() const { return *excludeFromRange_; }
    KRButtonInputController& overlapXNumbers() const { return *overlapXNumbers_; }
    KRButtonInputController& overlapYNumbers() const { return *overlapYNumbers_; }
    KRColumnSelectorController& colorFrom() const { return *colorBasedOn_; }
    KRVariableSelectorController& colorScheme() const { return *colorSchemeNew_; }
    KRFillStyleInputController& fill() const { return *fillType_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    int32_t xKind() const;
    int32_t yKind() const;
    bool drawInBottomLayer() const override;

    // ---- stored form ----
    // Older "Line Style" numbers, "Fill Style" keys and "Fill" type 5 converted.
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list);
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The axis choice is told which directions cover everything (and so
    // depend on no axis); the mask tab follows the kinds.
    void updateAxisSelector();
    void establishDependencyConnections() override;
    void createdAxisSelector() override { updateAxisSelector(); }

    // ---- ranges and values ----
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    void setDragRanges(const std::optional<VQBoundingRange>& x, const std::optional<VQBoundingRange>& y);
    std::vector<std::string> numericalValueNames() override;
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }
    void setRoundToNearestPixelBdry(bool flag) override { roundToNearestPixelBdry_ = flag; }
    bool roundToNearestPixelBdry() const { return roundToNearestPixelBdry_; }

    // ---- intervals (+Intervals.cpp) ----
    // Brings the column intervals up to date for the axes' kinds.
    void updateRangesXLinearYLinear(bool xLinear, bool yLinear);
    const std::optional<DoubleArray>& xColumnIntervals() const { return xRanges_; }
    const std::optional<DoubleArray>& yColumnIntervals() const { return yRanges_; }
    // The lists of one drawing over the information's visible box; none when
    // nothing is drawn (with the error explanation set or cleared).
    std::optional<Lists> computeDrawingObjectInfo(const VQ1DAdezDrawingInfo& info);

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override;
    // The 32 x 32 icon of the command row, redrawn when marked changed: one
    // or two bands per direction by kind, filled and outlined as the bands are.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    // The interval lists of the last drawing that passed the caps.
    const std::optional<Lists>& lastRangesForDrawing() const { return lastRangesForDrawing_; }

    // ---- notices about the scheme fill (+Notices.cpp) ----
    bool answers(KROwnerQuestion question) const override;
    // The scheme fill without intervals from columns, chosen in the fill
    // menu or kept while a kind changes, gets a floating alert; any other
    // menu choice closes a shown one.
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override;
    // A column of text in "Color From" while "Color Scheme" holds a colour ramp gets an alert.
    void newColumnSelected(KRColumnSelectorController& selector) override;
    // The "Color From" column for the "Color Scheme" setting.
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override;
    // A scheme made from the "Color Scheme" menu starts with suggestions
    // from the "Color From" column; other kinds are not made here.
    void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) override;
    // A colour ramp newly chosen in "Color Scheme" while "Color From" holds
    // a column that is not of numbers gets an alert at the column's menu.
    void schemeChoiceChanged();
    void changeFillColor(KRColorWell& control);
    // Selects the text of the "Xmin Xmax" field when it is shown in a window.
    void selectText();

    // ---- mouse (+Mouse.cpp) ----
    // A press within 6 points of an edge of a min/max interval (and over a
    // band of the other direction) grabs that edge, when the document lets
    // it ("Change Interval": "Drag X Start" …); the moves rewrite the range
    // text, the first with undo. From the start of the drag to the release
    // the axes keep the intervals of the start.
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    void startingADrag() override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    void mouseUpWithData(platform::PropertyList& dragRecord) override;

    // ---- the settings view (+Panel.cpp) ----
    // Made on first use from a fresh twin whose controls the command takes
    // over, with the mask tabs ("Column", "Constant") and the colour-scheme
    // view that the fill menu shows for tag 100.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    const std::shared_ptr<platform::TabView>& viewForMask() const { return viewForMask_; }
    const std::shared_ptr<platform::View>& viewForColorPicker() const { return viewForColorPicker_; }
    // "Column" while a direction takes its intervals from columns, else "Constant".
    void updateMaskTab();

private:
    struct ColumnPair;
    VQBoundingRange offeredRange(bool xDirection, bool linear) const;
    bool usesDateAxis(bool xDirection) const;
    std::optional<DoubleArray> listFor(bool xDirection, double lo, double hi);
    void dropColumnIntervals(bool xDirection);
    void columnIntervals(bool xDirection);
    // Why the column intervals of a direction (both with xAndY) are empty
    // though their columns have rows; none when they are not.
    std::optional<std::string> noNumbersExplanation(bool xDirection, bool xAndY) const;
    // Why the data or the settings give no interval, whether or not the graph has ranges to draw in.
    std::optional<std::string> dataProblem() const;
    void bothColumnIntervals();
    // One band rectangle for every pair of visible intervals, in drawing units.
    struct Band {
        double x0, y0, x1, y1;
        bool left, right, bottom, top;  // visible edges
        long xIndex, yIndex;
    };
    std::vector<Band> bands(const Lists& lists, const VQ1DAdezDrawingInfo& info) const;
    // Whether the drawing information places the bands: a direction of
    // intervals needs its axis to have a range, one of everything does not
    // (a range alone in its graph). A direction that has none is said.
    bool placesBands(const VQ1DAdezDrawingInfo* info);
    std::shared_ptr<VQDrawingPath> wholeArea(const Lists& lists, const VQ1DAdezDrawingInfo& info) const;
    VQRect plotRectangle(const Lists& lists, const VQ1DAdezDrawingInfo& info) const;
    // The colours by table row for fill tag 100: none unless a direction uses
    // columns and "Color Scheme" holds a scheme or ramp with a "Color From" column.
    std::shared_ptr<const KRColorByIndex> rowColouring(const Lists& lists) const;
    // Representative colours of the scheme or ramp in "Color Scheme"; none without one.
    std::vector<VQColor> schemeColours(int64_t count) const;
    // The fill of an area for the tags other than the scheme's: the colour,
    // or the fill graphic made for the frame and cropped with the path.
    void fillArea(VQDrawingGroup& group, const std::shared_ptr<VQDrawingPath>& path, const VQRect& frame,
                  bool independent) const;

    std::shared_ptr<KRFillStyleInputController> fillType_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRRangeInputController> xminmax_, yminmax_;
    std::shared_ptr<KRPointInputController> xstartstride_, ystartstride_;
    std::shared_ptr<KRMenuInputController> xType_, yType_;
    std::shared_ptr<KRColumnSelectorController> xStart_, xEnd_, yStart_, yEnd_, colorBasedOn_;
    std::shared_ptr<KRMenuInputController> xDateRangeType_, xDateRangeEvenOdd_, yDateRangeType_, yDateRangeEvenOdd_;
    std::shared_ptr<KRButtonInputController> excludeFromRange_, drawBelowGrid_, overlapXNumbers_, overlapYNumbers_;
    std::shared_ptr<KRMaskInputController> maskController_;
    std::shared_ptr<KRVariableSelectorController> colorSchemeNew_;

    bool xIsLinear_ = true, yIsLinear_ = true;
    int64_t serialXStart_ = -1, serialXEnd_ = -1, serialYStart_ = -1, serialYEnd_ = -1, serialM_ = -1;
    std::optional<DoubleArray> xRanges_, yRanges_;
    int64_t xRangesMaxRow_ = 0, yRangesMaxRow_ = 0;
    VQBoundingRange xRange_ = VQBoundingRangeCreateInvalid(), yRange_ = VQBoundingRangeCreateInvalid();
    std::optional<VQBoundingRange> xRangeAtStartOfDrag_, yRangeAtStartOfDrag_;
    std::optional<Lists> lastRangesForDrawing_;
    bool roundToNearestPixelBdry_ = false;
    KRDerivedDataGuard derivedDataGuard_;
    bool iconChangedFlag_ = true;
    std::shared_ptr<VQDrawingGroup> icon_;
    // The scheme choice last seen, so that only a new choice brings its alert.
    const KRVariableLink* schemeSeen_ = nullptr;
    std::shared_ptr<platform::View> panelView_, viewForColorPicker_;
    std::shared_ptr<platform::TabView> viewForMask_;
};
