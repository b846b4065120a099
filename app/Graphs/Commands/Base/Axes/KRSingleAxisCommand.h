#pragma once
// A split axis of a Cartesian graph ("X Axis" or "Y Axis"): one further x or
// y axis beside the main axis, placed in the command list right after the
// main axis, split x axes first. It has one direction and carries that
// axis's own title, type, include values, crop, padding, tick choice,
// number format, label room, side, gap before it and length relative to
// the main axis. It draws nothing itself: the graph asks it for ranges,
// room and ticks while laying out, and the main axis command computes its
// ticks with this axis's settings (calling back for the number format).
//
// Files: this one (creation, settings, identity, kind questions, stored
// form), +Ranges (include, pad, crop, numerical values, sliders, older
// stored forms), +Ticks (tick description and requests, room, side, gap)
// and +Interaction (label and click areas, crop dragging, context menu).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Graphs/Commands/Base/Axes/KRAxisTickCaller.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisTickChoice.h"
#include "app/Graphs/Commands/Base/Axes/KRCropLabelBand.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "platform/UI/Control.h"
#include "shared/Classes/VQRect.h"
#include "shared/Drawing/Support/VQAxis.h"

namespace platform {
class Menu;
}
class KRAxisSettings;
class KRButtonInputController;
class KRColumnSelectorController;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRRangeInputController;
class KRRotationInputController;
class KRStyleSettings;
class KRTextInputController;
class KRTokenInputController;
class VQ1DAdezDrawingInfo;

class KRSingleAxisCommand : public KRDrawingCommand,
                            public KRLayoutAxis,
                            public KRAxisTickCaller {
public:
    // Tags of the menus this command fills.
    enum SpaceBefore { kSpaceNone = 1, kSpaceExactly = 10, kSpaceExactBreak = 20, kSpaceBreak = 21 };
    enum Side { kSideAutomatic = 1, kSideLeft = 2, kSideRight = 3 };

    KRSingleAxisCommand();
    ~KRSingleAxisCommand() override;
    static std::shared_ptr<KRSingleAxisCommand> createNewXFor(DataDocumentDrawing* graph);
    static std::shared_ptr<KRSingleAxisCommand> createNewYFor(DataDocumentDrawing* graph);

    // ---- identity ----
    std::string className() const override { return "KRSingleAxisCommand"; }
    std::string type() const override { return isXAxis() ? "X Axis" : "Y Axis"; }
    bool isXAxis() const override { return whichType_ == 0; }
    std::string rowTitle() const override;
    std::string imageName() const override { return "Axis"; }
    // "Extra X axis number %d" with the graph's number of the axis plus one.
    std::string titleWithoutListPosition() const override;
    std::optional<std::string> helpDocument() const override { return std::string("Settings/SubAxis"); }
    std::optional<std::string> stringForSpotLight() const override;
    std::string description() const;
    bool allowAxisSelector() const override { return false; }
    // A split axis has no axis choice of its own; its row's display shows
    // where it sits among the axes.
    void setAxisWithXCountYCount(int64_t, int64_t) override { updateAxisDisplay(); }
    int64_t memoryUsed() const override { return 0; }
    // Its number among the axes of its direction (the graph's count; 0 outside a Cartesian graph).
    int64_t axisNumber() const;

protected:
    std::optional<std::pair<int, int64_t>> axisDisplayed() const override;

public:

    // ---- settings ----
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void updateViewIfNeeded() override { updateIfNeeded(); }
    // Every setting takes its twin's controls ("Wrong type - %@" for another class).
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // Menu and button actions: "doNotCrop:", "addDoubleClickTitle:", "selectCategoryColumn:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- kind of axis, in its own direction ----
    int32_t typeTag() const;
    // Linear or reversed linear; logarithmic otherwise.
    bool axisLinear() const override { return linear(); }
    bool axisReversed() const override { return typeTag() == 3 || typeTag() == 4; }
    bool isDateAxis() const override;
    bool isCategoryAxis() const;
    bool isIntegerAxis() const;
    bool datesCanUseTwoLines() const override { return datesCanUseTwoLinesForXAxis(); }
    bool hasTitle() const override { return !title().empty(); }
    int64_t numberOfLinesInTitle() const override { return numberOfLinesInXTitle(); }
    bool shouldDrawTickMarks() const override { return isXAxis() ? shouldDrawXTickMarks() : shouldDrawYTickMarks(); }
    // The tick set of its direction (the cache number and the pass's elements
    // are the graph's; the main axis keeps no tick cache for split axes).
    VQAxis::Ptr computeTicksForRange(const VQBoundingRange& range, bool allowMultipleLines, double length) override {
        return isXAxis() ? computeXAxisTicksForRange(range, allowMultipleLines, length)
                         : computeYAxisTicksForRange(range, allowMultipleLines, length);
    }
    VQAxis::Ptr computeTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines, double length,
                                             double fontSize) override {
        return isXAxis() ? computeXAxisTicksForRangeFontSize(range, allowMultipleLines, length, fontSize)
                         : computeYAxisTicksForRangeFontSize(range, allowMultipleLines, length, fontSize);
    }

    // ---- kind of axis by direction (the other direction's form files a bare report) ----
    bool xLinear() const override;
    bool yLinear() const override;
    bool xLogarithmic() const;
    bool yLogarithmic() const;
    bool xReversed() const override;
    bool yReversed() const override;
    bool xIsDateAxis() const override;
    bool yIsDateAxis() const override;
    bool xIsCategoryAxis() const;
    bool yIsCategoryAxis() const;
    bool xIsIntegerAxis() const;
    bool yIsIntegerAxis() const;
    int32_t tickChoice() const;
    bool xCategorySelected() const { return tickChoice() == 5; }
    bool yCategorySelected() const { return tickChoice() == 5; }
    KRColumnLink* xCategoryColumn() const;
    KRColumnLink* yCategoryColumn() const { return xCategoryColumn(); }
    void selectXCategoryColumn(KRColumnLink* column);
    void selectYCategoryColumn(KRColumnLink* column) { selectXCategoryColumn(column); }
    void selectAutomaticXAxis();
    void selectAutomaticYAxis() { selectAutomaticXAxis(); }

    // ---- titles and labels ----
    std::string title() const;
    bool xHasTitle() const { return !title().empty(); }
    bool yHasTitle() const { return !title().empty(); }
    int64_t numberOfLinesInXTitle() const;
    int64_t numberOfLinesInYTitle() const { return numberOfLinesInXTitle(); }
    std::string xLabel() const { return title(); }
    std::string yLabel() const { return title(); }
    KRTokenInputController* xLabelController() const { return nameField_.get(); }
    KRTokenInputController* yLabelController() const { return nameField_.get(); }
    // Degrees, within the rotation's limits of -90 and 90.
    double labelRotation() const;
    double xLabelRotation() const { return labelRotation(); }
    double yLabelRotation() const { return labelRotation(); }
    // Whether the user set the room of an x axis's labels exactly.
    bool xLabelRoomIsExact() const;
    std::string prefixString() const;
    std::string suffixString() const;
    std::string xPrefixString() const { return prefixString(); }
    std::string xSuffixString() const { return suffixString(); }
    std::string yPrefixString() const { return prefixString(); }
    std::string ySuffixString() const { return suffixString(); }
    bool shouldDrawLabels() const override;
    bool shouldDrawXLabels() const { return shouldDrawLabels(); }
    bool shouldDrawYLabels() const { return shouldDrawLabels(); }

    // ---- ranges (+Ranges) ----
    VQBoundingRange includeRange() const override;
    VQBoundingRange includeXRange() const override { return includeRange(); }
    VQBoundingRange includeYRange() const override { return includeRange(); }
    VQBoundingRange currentCroppingRange() const;
    VQBoundingRange currentXCroppingRange() const { return currentCroppingRange(); }
    VQBoundingRange currentYCroppingRange() const { return currentCroppingRange(); }
    VQBoundingRange cropRange(const VQBoundingRange& range) const override;
    VQBoundingRange cropXRange(const VQBoundingRange& range) const override { return cropRange(range); }
    VQBoundingRange cropYRange(const VQBoundingRange& range) const override { return cropRange(range); }
    VQBoundingRange padIfNeeded(const VQBoundingRange& range, bool isDateAxis) const override;
    VQBoundingRange padXIfNeeded(const VQBoundingRange& range, bool isDateAxis) const override;
    VQBoundingRange padYIfNeeded(const VQBoundingRange& range, bool isDateAxis) const override;
    KRRangeInputController* cropX() const { return crop_.get(); }
    KRRangeInputController* cropY() const { return crop_.get(); }
    // Cropped unless the crop runs from -inf to +inf.
    bool isCropped() const;
    bool xIsCropped() const { return isCropped(); }
    bool yIsCropped() const { return isCropped(); }
    bool shouldAddXAxisFloater() const;
    bool shouldAddYAxisFloater() const { return shouldAddXAxisFloater(); }
    // The length of this axis relative to the main axis (1 when unusable, at most 50).
    double relativeToMain() const override;

    // ---- crop editing ----
    // Written as text: dates on a date axis, otherwise 12 significant digits.
    void setCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo);
    void setXCroppingRangeRecordUndo(const VQBoundingRange& r, bool undo) { setCroppingRangeRecordUndo(r, undo); }
    void setYCroppingRangeRecordUndo(const VQBoundingRange& r, bool undo) { setCroppingRangeRecordUndo(r, undo); }
    void setCroppingRangeStringRecordUndo(const std::string& text, bool recordUndo);
    void setXCroppingRangeStringRecordUndo(const std::string& t, bool u) { setCroppingRangeStringRecordUndo(t, u); }
    void setYCroppingRangeStringRecordUndo(const std::string& t, bool u) { setCroppingRangeStringRecordUndo(t, u); }
    // The crop becomes the whole line in one undo stream; nothing on a read-only document.
    void doNotCrop();
    void doNotCropX() { doNotCrop(); }
    void doNotCropY() { doNotCrop(); }
    bool allowCroppingWidthToChangeInteractively();
    bool allowCroppingHeightToChangeInteractively();
    bool allowXCroppingToChangeInteractively();
    bool allowYCroppingToChangeInteractively();

    // ---- values offered to parameters, sliders ----
    std::vector<std::string> numericalValueNames() override;
    // {"Number": the crop's end}, or {"Circular": "YES"} when asked again
    // while the answer is being computed on the same thread.
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    static double snapRelativeSize(double proposed);

    // ---- stored form ----
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // Older forms converted to the current keys; L is "X" or "Y".
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list, const std::string& L);

    // ---- ticks (+Ticks) ----
    // What the main axis is told of the tick choice: none, a stride or a dictionary.
    platform::PropertyList locations() const;
    // The tick settings by name, for the answers split and extra axes share.
    KRAxisTickChoice tickChoiceSettings() const { return KRAxisTickChoiceOf(*this); }
    template <class Axis>
    friend KRAxisTickChoice KRAxisTickChoiceOf(const Axis& a);
    friend struct KRAxisTickSettings;
    platform::PropertyList xLocations() const override { return locations(); }
    platform::PropertyList yLocations() const override { return locations(); }
    VQAxis::Ptr computeXAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines, double width);
    VQAxis::Ptr computeYAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines, double height);
    // The zoom command's request: its own unchanged range, never an integer axis.
    VQAxis::Ptr computeXAxisTicksForRangeUnchangedRange(const std::optional<VQBoundingRange>& range,
                                                        const VQBoundingRange& unchangedRange,
                                                        bool allowMultipleLines, double width);
    // The cropping window's requests, at a font size of its own.
    VQAxis::Ptr computeXAxisTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines,
                                                  double width, double fontSize);
    VQAxis::Ptr computeYAxisTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines,
                                                  double height, double fontSize);
    void setAutomaticFormatForXAxis(VQAxis& axis) const override;
    void setAutomaticFormatForYAxis(VQAxis& axis) const override;
    KRColumnLink* categoryLabelColumn(bool xAxis) const override;

    bool allowMultipleXLines() const;
    bool allowMultipleYLines() const { return allowMultipleXLines(); }
    bool datesCanUseTwoLinesForXAxis() const;
    bool datesCanUseTwoLinesForYAxis() const { return datesCanUseTwoLinesForXAxis(); }
    bool shouldDrawXTickMarks() const;
    bool shouldDrawYTickMarks() const;

    // ---- room and side, in points ----
    double spaceForXNumbers(bool twoLines) const override;
    double spaceForYNumbers() const override;
    // Room of the x labels for a label-height tag and font size (bare report for an unknown tag).
    static double spaceForXNumbersForTag(int32_t tag, bool twoLines, double fontSize);
    static double spaceForYNumbersForTag(int32_t tag, double fontSize);
    bool yAxisOnRightForStacked(bool stacked) const override;
    double tickMarkSpaceOnLeftForStacked(bool stacked) const override;
    double tickMarkSpaceOnRightForStacked(bool stacked) const override;
    double numberSpaceOnRightForStacked(bool stacked) const override;
    double spaceBeforeAxis() const override;
    // The gap for a tag, the main axis font size F, and the break room 3 × box line + break line.
    static double spaceBeforeForTag(int32_t tag, double fontSize, double breakRoom);
    bool spaceBeforeIsABreak() const;

    // ---- label and click areas (+Interaction) ----
    // Kept only while the axis is cropped; the zero rectangle otherwise.
    void addLabelInfoTicksRight(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool ticksRight,
                                const VQBoundingRange& range, double xValue);
    void addLabelInfoTicksAbove(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, bool ticksAbove,
                                const VQBoundingRange& range, double yValue);
    const std::shared_ptr<VQ1DAdezDrawingInfo>& lastXInfo() const { return xBand_.info(); }
    const std::shared_ptr<VQ1DAdezDrawingInfo>& lastYInfo() const { return yBand_.info(); }
    const VQRect& rectForXLabels() const { return xBand_.rect(); }
    const VQRect& rectForYLabels() const { return yBand_.rect(); }
    // A click area of the numbers: the pass enters {"Rect", "Type", "Delegate":
    // this axis} into its hit rectangles and {"Rect", "Argument", "Controller"}
    // into its double-click areas.
    struct ClickArea {
        VQRect rect;
        std::string type;      // "Y Axis Click" / "X Axis Click"
        std::string argument;  // "Y" / "X"
    };
    ClickArea hitAreaTicksRight(bool ticksRight, double xValue, const VQ1DAdezDrawingInfo* info) const;
    ClickArea hitAreaTicksAbove(bool ticksAbove, double yValue, const VQ1DAdezDrawingInfo* info) const;

    // ---- mouse: dragging the crop by its labels ----
    // The drag record holds "Which Axis" ("X"/"Y") and "Starts At" (point text).
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // "X" or "Y" where a press at the point would drag the crop by its labels.
    std::optional<std::string> labelBandUnder(_Point2D point) const;
    // The arrows along the axis over its labels that pan.
    std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    static std::string pointText(_Point2D p);
    static std::optional<_Point2D> pointFromText(const std::string& text);

    // ---- context menu ----
    // hitType is the "Type" of the click area that was right-clicked.
    void addToContextMenuInfo(platform::Menu& menu, const std::string& hitType) override;
    // YES for "addDoubleClickTitle:"; otherwise the command's answer.
    bool validateMenuItem(const std::string& action) const;

    // ---- settings, for the graph and the panels ----
    KRMenuInputController* padRangeSetting() const { return padRange_.get(); }
    KRMenuInputController* tickChoiceSetting() const { return tickChoice_.get(); }
    KRMenuInputController* spaceBeforeSetting() const { return spaceBefore_.get(); }
    KRMenuInputController* sideSetting() const { return sideSelector_.get(); }
    KRMenuInputController* labelRoomSetting() const { return isXAxis() ? labelHeight_.get() : labelWidth_.get(); }
    KRNumberInputController* labelRoomExactlySetting() const {
        return isXAxis() ? labelHeightExactly_.get() : labelWidthExactly_.get();
    }
    KRNumberInputController* spaceBeforeInPixelsSetting() const { return spaceBeforeInPixels_.get(); }
    KRNumberInputController* relativeSizeSetting() const { return relativeSize_.get(); }

private:
    bool directionIs(bool x) const;
    KRAxisSettings* mainAxis() const;
    KRStyleSettings* style() const;
    double mainFontSize() const;
    bool anyCommandOnAxis(bool (DataDrawingCommand::*test)() const) const;
    bool linear() const;
    bool logarithmic() const;
    VQAxis::Ptr ticks(const VQBoundingRange& range, const VQBoundingRange& unchanged, bool allowMultipleLines,
                      double length, bool isInteger, double fontSize);
    VQBoundingRange dataRangeOfAxis() const;
    void setAutomaticFormat(VQAxis& axis) const;
    void addCategoryColumnMenu(platform::Menu& menu);

    int32_t whichType_ = 0;  // 0 x axis, 1 y axis
    std::shared_ptr<KRMenuInputController> linOrLog_;
    std::shared_ptr<KRTokenInputController> nameField_;
    std::shared_ptr<KRNumberInputController> relativeSize_;
    std::shared_ptr<KRButtonInputController> drawLabels_;
    std::shared_ptr<KRNumberListInputController> include_;
    std::shared_ptr<KRRangeInputController> crop_;
    std::shared_ptr<KRMenuInputController> padRange_, spaceBefore_;
    std::shared_ptr<KRNumberInputController> spaceBeforeInPixels_;
    std::shared_ptr<KRMenuInputController> sideSelector_;
    std::shared_ptr<KRTextInputController> prefix_, suffix_;
    std::shared_ptr<KRMenuInputController> labelWidth_, labelHeight_;
    std::shared_ptr<KRNumberInputController> labelWidthExactly_, labelHeightExactly_;
    std::shared_ptr<KRRotationInputController> labelRotation_;
    std::shared_ptr<KRColumnSelectorController> categories_;
    std::shared_ptr<KRButtonInputController> categoryTicks_;
    std::shared_ptr<KRColumnSelectorController> tickLocations_, tickLabels_;
    std::shared_ptr<KRMenuInputController> tickChoice_;
    std::shared_ptr<KRNumberInputController> tickStride_;
    std::shared_ptr<KRNumberListInputController> tickValues_, minorTickMarksValues_;
    std::shared_ptr<KRMenuInputController> radDeg_, currencyFormat_;
    std::shared_ptr<KRButtonInputController> currencyNegativeParenthesis_, currencyNegativeRed_, datesTwoLines_;
    std::shared_ptr<KRButtonInputController> automaticCategoryTicks_;
    std::shared_ptr<KRMenuInputController> automaticFormat_, automaticEngineeringUnits_, automaticThousandsOptions_;
    std::shared_ptr<KRTextInputController> automaticFormatString_;

    KRCropLabelBand xBand_, yBand_;

    // Guards numericalValueFor against re-entry on the same thread.
    std::mutex derivedDataLock_;
    std::atomic<std::thread::id> derivedDataOwner_{};
};
