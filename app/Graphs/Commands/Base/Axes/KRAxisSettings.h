#pragma once
// The main axis command of a Cartesian graph ("Main Axis"), third in its
// command list: every setting of the main x and y axes (titles, linear or
// logarithmic, values to include, crop, padding, tick choice with its
// parameters, number, currency, angle and date formats, prefix and suffix,
// label rotation and space, a fixed aspect ratio).
//
// The rules that depend only on their arguments (padding, snapping,
// calendar and angle rounding) are class operations, so the other axis
// commands apply the same rules. Tick computation turns a drawn range, a
// drawing length and a font size into a tick set.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Base/Axes/KRAxisTickCaller.h"
#include "app/Graphs/Commands/Base/Axes/KRCropLabelBand.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "shared/Classes/VQRect.h"
#include "shared/Drawing/Support/VQAxis.h"

namespace platform {
class Button;
class PopUpButton;
class TextField;
class View;
}  // namespace platform
class KRButtonInputController;
class KRColumnLink;
class KRColumnSelectorController;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRRangeInputController;
class KRRotationInputController;
class KRStyleSettings;
class KRTextInputController;
class KRTokenInputController;
class VQCurrencyFormatter;
class VQ1DAdezDrawingInfo;

class KRAxisSettings : public KRDrawingCommand, public KRAxisTickCaller {
public:
    // Pad types and tick choices as stored in the menus.
    enum Pad { kPadNone = 1, kPadSnapToZero = 2, kPadNiceValue = 3, kPad5Percent = 10, kPad10Percent = 11 };
    enum Ticks {
        kTicksAutomatic = 1,
        kTicksUniform = 2,
        kTicksSpecified = 3,
        kTicksLabels = 4,
        kTicksCategories = 5,
        kTicksAngles = 6,
        kTicksAnglesDegrees = 7,
        kTicksCurrency = 8,
        kTicksCalendar = 9
    };

    KRAxisSettings();
    ~KRAxisSettings() override;
    std::string className() const override { return "KRAxisSettings"; }
    std::string type() const override { return "Main Axis"; }
    std::string rowTitle() const override { return "Axes"; }
    std::string imageName() const override { return "Axis"; }
    std::string titleWithoutListPosition() const override { return "Main Axis"; }
    std::optional<std::string> helpDocument() const override { return std::string("Settings/Axis"); }
    bool allowAxisSelector() const override { return false; }
    // Its row's display: the main x and y axes among the graph's axes.
    std::optional<std::pair<int, int64_t>> axisDisplayed() const override { return std::pair<int, int64_t>{0, 0}; }
    bool canBeDragged() const override { return false; }
    int64_t memoryUsed() const override { return 0; }

    void createForCommandLine() override;
    void finishConnections() override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // The old keys a stored list may carry, converted to the current ones.
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list);
    std::optional<std::string> stringForSpotLight() const override;

    // ---- sliders and numbers offered ----
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    std::optional<std::string> formatValueForInput(double value, KRNumberInputController& input) override;
    static double snapRatio(double proposed);
    static double snapAxisSlider(double proposed);
    std::vector<std::string> numericalValueNames() override;
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;

    // ---- padding and snapping (class operations) ----
    static double snapBelowWithMinimumMaximumWidth(double a, double b, double w);
    static double snapAboveWithMinimumMaximumWidth(double a, double b, double w);
    static VQBoundingRange padRange(const VQBoundingRange& range, bool xAxis, int32_t padType, int32_t tickChoice,
                                    bool isLogarithmic, bool isDateAxis);
    // Calendar rounding of a date range (seconds since 1970).
    static std::pair<double, double> roundDateRange(double min, double max);
    // Angle rounding in radians; none when an end is not settled.
    static std::optional<std::pair<double, double>> roundAngleRange(double min, double max, double width);

    // ---- the axes ----
    VQBoundingRange padXIfNeeded(const VQBoundingRange& range, bool isDateAxis) const override;
    VQBoundingRange padYIfNeeded(const VQBoundingRange& range, bool isDateAxis) const override;
    VQBoundingRange includeXRange() const override;
    VQBoundingRange includeYRange() const override;
    VQBoundingRange cropXRange(const VQBoundingRange& range) const override;
    VQBoundingRange cropYRange(const VQBoundingRange& range) const override;
    bool xLinear() const override;
    bool xLogarithmic() const;
    bool xReversed() const override;
    bool yLinear() const override;
    bool yLogarithmic() const;
    bool yReversed() const override;
    int32_t xTickChoice() const;
    int32_t yTickChoice() const;
    bool xIsCategoryAxis() const;
    bool yIsCategoryAxis() const;
    // The axis labelled by the column's texts (category ticks), or back to
    // automatic ticks; with undo.
    void selectXCategoryColumn(KRColumnLink* column);
    void selectYCategoryColumn(KRColumnLink* column);
    void selectAutomaticXAxis();
    void selectAutomaticYAxis();
    bool xIsDateAxis() const override;
    bool yIsDateAxis() const override;
    bool xIsIntegerAxis() const;
    bool yIsIntegerAxis() const;
    // What the tick computation is told of the user's tick choice: none,
    // a stride, or a dictionary ("Major"/"Minor", "Angle", "Currency", ...).
    platform::PropertyList xLocations() const override;
    platform::PropertyList yLocations() const override;
    // The category tick description of an axis from what the commands that
    // are not excluded and lie on it say of their categories: none without
    // any; with one category column, its texts at the row numbers ("Labels"
    // its serial number); otherwise the sources' names ("Columns").
    platform::PropertyList automaticCategoryInformation(bool xAxis, int64_t axisNumber) const;
    // The date pattern of the "Calendar" tick labels: fixed tags use the
    // calendar year ("yyyy", "yy"), patterns the user typed are kept.
    std::string calendarDatePattern() const;
    std::optional<std::string> calendarType() const;

    // ---- queries and cropping ----
    double spaceForYNumbers(double fontSize) const;
    double spaceForXNumbers(bool multipleLines, double fontSize) const;
    // The room below an x axis for its numbers by the "X Label Height" tag
    // (1 to 5), in multiples of the font size; other tags get the tag-2 room.
    static double xNumberRoomForTag(int32_t tag, bool multipleLines, double fontSize);
    // The room beside a y axis for its numbers by the "Y Label Width" tag
    // (1 to 4), in multiples of the font size; none for other tags.
    static double yNumberRoomForTag(int32_t tag, double fontSize);
    bool shouldDrawXLabels() const;
    // The room below the x axis is the number the user typed ("Exactly").
    bool xLabelRoomIsExact() const;
    bool shouldDrawYLabels() const;
    std::string xLabel() const;
    std::string yLabel() const;
    std::string xPrefixString() const;
    std::string xSuffixString() const;
    std::string yPrefixString() const;
    std::string ySuffixString() const;
    double xLabelRotation() const;
    double yLabelRotation() const;
    VQBoundingRange currentXCroppingRange() const;
    VQBoundingRange currentYCroppingRange() const;
    bool xIsCropped() const;
    bool yIsCropped() const;
    // Writes the two ends as "a,b" (dates on a date axis, else 12 significant digits).
    void setXCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo);
    void setYCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo);
    void doNotCropX();
    void doNotCropY();
    static std::string croppingText(const VQBoundingRange& range, bool dates);
    // The settings view's button that removes the x or y crop (a line of
    // the axis's layout, laid out while there is a crop): none while out of
    // sight. It, and the small panel's, is hidden exactly while its crop is
    // all values.
    platform::Button* resetCropButton(bool xAxis) const;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- fixed aspect ratio ----
    struct Span {
        double min, max;
        bool empty;
    };
    bool tweakWidthAndHeightBasedOnRanges(const std::vector<Span>& xRanges, double& xWidth,
                                          const std::vector<Span>& yRanges, double& yHeight) const;
    bool tweakRangesForXRanges(std::vector<Span>& xRanges, double xWidth, std::vector<Span>& yRanges,
                               double yHeight) const;

    // ---- ticks ----
    // A tick set for a drawn range of an axis drawn `length` points long;
    // fontSize 0 takes the style sheet's axis font size. The caller (a split
    // axis; none: this axis) formats the labels and names the category column.
    VQAxis::Ptr computeXAxisTicks(const VQBoundingRange& range, const VQBoundingRange& unchangedRange,
                                  bool allowMultipleLines, bool linear, const platform::PropertyList& locations, double length,
                                  bool isDate, bool isInteger, double fontSize,
                                  const KRAxisTickCaller* caller = nullptr);
    VQAxis::Ptr computeYAxisTicks(const VQBoundingRange& range, const VQBoundingRange& unchangedRange,
                                  bool allowMultipleLines, bool linear, const platform::PropertyList& locations, double length,
                                  bool isDate, bool isInteger, double fontSize,
                                  const KRAxisTickCaller* caller = nullptr);
    VQAxis::Ptr computeXAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines, double width);
    VQAxis::Ptr computeYAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines, double height);
    // The cropping window's requests, at a font size of its own.
    VQAxis::Ptr computeXAxisTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines, double width,
                                                  double fontSize);
    VQAxis::Ptr computeYAxisTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines, double height,
                                                  double fontSize);

    // ---- label formats ----
    void setAutomaticFormatForXAxis(VQAxis& axis) const override;
    void setAutomaticFormatForYAxis(VQAxis& axis) const override;
    KRColumnLink* categoryLabelColumn(bool xAxis) const override;
    void changeFormatFor(VQAxis& axis, int32_t formatNumber, int64_t engineeringUnits, int32_t thousandsOption,
                         const std::string& formatString) const;
    std::shared_ptr<VQCurrencyFormatter> currencyFormatter(int32_t type, bool negativeInParenthesis,
                                                           bool negativeRed) const;

    // ---- label bands, click areas, crop dragging, context menu (+Interaction) ----
    // The band of the tick labels of a cropped axis (drawing coordinates),
    // kept with the drawing information of that drawing; an uncropped axis
    // forgets both. The flag and the range are not read.
    void addLabelInfoTicksAbove(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool ticksAbove,
                                const VQBoundingRange& range, double yValue);
    void addLabelInfoTicksRight(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool ticksRight,
                                const VQBoundingRange& range, double xValue);
    const std::shared_ptr<VQ1DAdezDrawingInfo>& lastXInfo() const { return xBand_.info(); }
    const std::shared_ptr<VQ1DAdezDrawingInfo>& lastYInfo() const { return yBand_.info(); }
    const VQRect& rectForXLabels() const { return xBand_.rect(); }
    const VQRect& rectForYLabels() const { return yBand_.rect(); }
    // Enters the tick-label area of the x axis ("X Axis"; above or below
    // the axis line at yValue) or of the y axis ("Y Axis Click"; always
    // left of the line at xValue) into the pass's regions: a hit area with
    // this axis as delegate and a double-click area {"Argument": "X"/"Y"}
    // for the controller.
    void addHitRectsTicksAbove(KRClickRegions& regions, bool ticksAbove, double labelHeight, double yValue,
                               KRDependencyBase* controller, const VQ1DAdezDrawingInfo* info);
    void addHitRectsTicksRight(KRClickRegions& regions, bool ticksRight, double xValue, KRDependencyBase* controller,
                               const VQ1DAdezDrawingInfo* info);
    // Enters a drawn title's bounds: "Change Label Font" for this axis and a
    // double-click area that opens the title field.
    void addTitleHitRects(KRClickRegions& regions, const VQRect& bounds, bool xAxis);
    // A press in the label band of a cropped axis with finite ends takes the
    // drag ("Which Axis", "Starts At"); the moves slide the crop along the
    // data, held inside the axis's data range, one undo step per drag.
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // "X" or "Y" where a press at the point would drag that crop by its labels.
    std::optional<std::string> labelBandUnder(_Point2D point) const;
    // The arrows along the axis over its labels that pan.
    std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    // The entries for the area's "Type" ("X Axis", "Y Axis Click", "Change
    // X Space", "Change Y Space", "Change Label Font": the style sheet's
    // title font); nothing when the document refuses changes.
    void addToContextMenuInfo(platform::Menu& menu, const std::string& hitType) override;
    // The main axis draws nothing through the commands' drawing entry: it
    // reports that it was asked and answers none.
    std::shared_ptr<VQDrawingGroup> drawingForBbox(const VQRect& bbox, int64_t xAxis, int64_t yAxis);
    // "addDoubleClickXTitle:" and "addDoubleClickYTitle:" open the mini panel on the title field;
    // "doNotCropX:" and "doNotCropY:": the reset buttons' actions.
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- titles from the columns (+Titles) ----
    // A new graph's titles: the tokens "X Label" and "Y Label", answered
    // below. No undo step, no broadcast; a stored title replaces them.
    void startWithColumnTitles();
    // "X Label" and "Y Label": the label of that name of the first shown
    // command drawn against the main axis that offers it (the name of its x
    // or y column); the empty text without one. Other names: none.
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& label) override;

    // ---- the small axis-settings panel ("Mini Axis Settings", +MiniPanel) ----
    // A double click on the tick labels shows the include field, padding
    // menu and crop field of that axis ("X"; anything else the y axis) and a
    // reset button, hidden while the axis is not cropped.
    struct MiniViews {
        bool xAxis = true;
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::TextField> include, crop;
        std::shared_ptr<platform::PopUpButton> padding;
        std::shared_ptr<platform::Button> reset;
    };
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }

    // The settings by axis (x 0, y 1).
    struct AxisFields {
        std::shared_ptr<KRTokenInputController> title;
        std::shared_ptr<KRMenuInputController> linOrLog, pad, ticksChoice, degreeOrRad, currency, automaticFormat,
            engineeringUnits, thousands;
        std::shared_ptr<KRNumberListInputController> include, tickValues, minorTickValues;
        std::shared_ptr<KRRangeInputController> crop;
        std::shared_ptr<KRNumberInputController> stride;
        std::shared_ptr<KRColumnSelectorController> tickLocations, tickLabels, categories;
        std::shared_ptr<KRButtonInputController> categoryTicks, automaticCategoryTicks, currencyNegative,
            currencyNegativeRed, datesTwoLines, drawLabels;
        std::shared_ptr<KRTextInputController> formatString, prefix, suffix;
        std::shared_ptr<KRRotationInputController> labelRotation;
    };
    const AxisFields& axis(int which) const { return which == 0 ? x_ : y_; }

private:
    KRStyleSettings* style() const;
    double fontSizeOr(double fontSize) const;
    VQBoundingRange includeRange(const AxisFields& a, bool logarithmic) const;
    VQBoundingRange cropRange(const AxisFields& a) const;
    bool anyCommandOnAxis(bool xAxis, bool (DataDrawingCommand::*test)() const) const;
    platform::PropertyList locations(const AxisFields& a, bool xAxis) const;
    VQAxis::Ptr computeTicks(bool xAxis, const VQBoundingRange& range, const VQBoundingRange& unchangedRange,
                             bool allowMultipleLines, bool linear, const platform::PropertyList& locations, double length,
                             bool isDate, bool isInteger, double fontSize);
    VQAxis::Ptr dictionaryTicks(bool xAxis, double min, double max, const platform::PropertyList& locations, double length,
                                double f, double m, platform::PropertyList& information);
    // Category ticks of a description with "Categories" (+Categories.cpp).
    VQAxis::Ptr categoryTicks(bool xAxis, double min, double max, const platform::PropertyList& locations) const;
    VQAxis::Ptr severalSourcesTicks(bool xAxis, double min, double max, const platform::PropertyList* sources) const;
    // "Labels": a column's serial number, or (true) the axis's category column.
    KRColumnLink* categoryColumnOf(const platform::PropertyList& labels, bool xAxis) const;
    VQAxis::Ptr automaticLinearTicks(bool xAxis, double min, double max, double length, double f, double m,
                                     bool isInteger, platform::PropertyList& information);
    VQAxis::Ptr logarithmicTicks(bool xAxis, double min, double max, const platform::PropertyList& locations, double length,
                                 double f, double m, platform::PropertyList& information);
    void setAutomaticFormat(const AxisFields& a, VQAxis& axis) const;
    void setCroppingRange(AxisFields& a, bool xAxis, const VQBoundingRange& range, bool recordUndo);

    const KRAxisTickCaller& tickCaller() const { return tickCaller_ ? *tickCaller_ : *this; }

    DataDrawingCommand* firstCommandOffering(const std::string& label) const;
    void addAxisMenus(platform::Menu& menu, bool xAxis);
    void showResetCropButtons();
    double xLabelBandHeight() const;

    AxisFields x_, y_;
    KRCropLabelBand xBand_, yBand_;
    const KRAxisTickCaller* tickCaller_ = nullptr;  // during a tick computation
    std::optional<MiniViews> miniViews_;
    std::shared_ptr<KRMenuInputController> xLabelHeight_, yLabelWidth_;
    std::shared_ptr<KRNumberInputController> xLabelHeightExactly_, yLabelWidthExactly_;
    std::shared_ptr<KRButtonInputController> aspectRatio1_;
    std::shared_ptr<KRNumberInputController> specifyRatio_;
    std::shared_ptr<KRMenuInputController> xDateMain_, xDateYearFormat_, xDateYearMonthFormat_, xDateMonthFormat_;
    std::shared_ptr<KRTextInputController> xDateYearFormatICU_, xDateYearMonthFormatICU_, xDateMonthFormatICU_;
};
