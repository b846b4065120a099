#pragma once
// The pie command ("Pie"): the numbers of one column as the slices of a pie
// (or a ring) in a Cartesian graph, each row's share of the sum, with
// per-row inner radii, widths and pull-outs from further columns, labels of
// names, label texts, values or percentages, and colours from 24 solid
// colours, one colour or a colour scheme.
//
//   KRPieCommand.cpp              settings, the cached slice data, percentages, the derived column
//   KRPieCommand+Drawing.cpp      centre, start angle, slices, outlines, labels, axis ranges
//   KRPieCommand+Interaction.cpp  slice hit test, legend entries, sliders
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"

class KRButtonInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRFontInputController;
class KRLabelFormatter;
class KRLabelFormatterInstance;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRPointInputController;
class KRVariableSelectorController;

// One slice of a pie as an entry of a legend: its name and a swatch of its colour.
class KRPieCommandLegendEntry : public KRLegendItem {
public:
    KRPieCommandLegendEntry(std::string name, std::optional<VQColor> color)
        : name_(std::move(name)), color_(std::move(color)) {}
    std::string legendName() const override { return name_; }
    const std::optional<VQColor>& color() const { return color_; }
    // A rounded square as high as the rectangle, centred in it; empty for a
    // missing or transparent colour.
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;

private:
    std::string name_;
    std::optional<VQColor> color_;
};

class KRPieCommand : public KRDrawingCommand, public KRColorSchemePickerDelegate, public KRVariableSelectorOwner {
public:
    static constexpr int kSolidColors = 24;
    // More slices than this draw a message instead; the hit test stops above kMostClickable.
    static constexpr int64_t kMostSlices = 10000, kMostClickable = 1000;
    static constexpr const char* kTooManySlices =
        "Over 10,000 slices in the pie chart.\n Likely an error, but send feedback if you have use case.";

    // The cached slice data, validated by every reader.
    struct Cache {
        std::vector<double> values;
        std::vector<int32_t> indices;
        std::vector<char> include;
        double sum = 0;
        // The percentages per "Display Digits for %" tag.
        std::vector<std::pair<int32_t, std::vector<double>>> percentages;
    };

    KRPieCommand();
    ~KRPieCommand() override;
    std::string className() const override { return "KRPieCommand"; }
    std::string type() const override { return "Pie"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Pie"); }
    // The specified colour of solid colour n (1-based); 13 to 24 repeat 1 to 12.
    static VQColor defaultColor(int n);

    void createForCommandLine() override;
    void finishConnections() override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The starting value and name columns; -2 selects nothing.
    void setValueColumnSelectionSelectName(int64_t value, int64_t name);
    // The value column's name, "Nothing" without one.
    std::string rowTitle() const override;

    // ---- the slice data ----
    // Brings the cache up to date; none without a value column.
    const Cache* updateCache();
    // The percentages rounded to add up at the chosen number of digits.
    std::vector<double> computePercentages();
    std::vector<std::string> columnNamesExtractedFromCommand() override { return {"Percentages"}; }
    // {"Values": the percentages, "Mask": the drawn rows}; "Circular" while
    // another request is building it.
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;

    // ---- drawing (+Drawing.cpp) ----
    double initialAngle() const;
    // Why a number or point the slices are placed with cannot be read; none when all can.
    std::optional<std::string> unreadableSetting() const;
    _Point2D centerOfPie(const VQ1DAdezDrawingInfo* info) const;
    std::optional<VQColor> fillColorForNumber(int64_t n) const;
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    // The 32 x 32 icon: three slices of 13/34, 12/34 and 9/34 of the circle
    // in the pie's colours, outline, start and direction; redrawn when marked changed.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    bool iconMarkedChanged() const { return iconChangedFlag_; }
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;

    // ---- interaction (+Interaction.cpp) ----
    // The row of the slice under a point of the last drawing; none off the pie.
    std::optional<int64_t> sliceAt(_Point2D point);
    // A press on a slice starts a drag of the whole pie ("Drag" = "Center" in
    // the record, with the press point, the centre and the anchor).
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // Moves the centre with the pointer by rewriting the anchor setting; one undo step per drag.
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    // With the click action on, a click on slice row i writes i + 1, the
    // name and the label of the row into the chosen variables (each one undo
    // step); a click that wrote is "Handled click" and moves nothing.
    void clickOnSlice(int64_t row, platform::PropertyList& dragRecord);
    bool allowClickAction() const override { return true; }
    bool clickOptionIsActive() const;
    // The click-option view: check boxes 100, 200, 300 with their variable pop-ups 101, 201, 301.
    void loadViewForClickOptions() override;
    void disconnectViewForClickOptions() override;
    std::shared_ptr<platform::View> viewForPopOver() const override { return clickOptionsView_; }
    // ---- the settings view (+Panel.cpp): made on first use from a fresh twin ----
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    KRColorSchemePicker* colorSchemePicker() const { return colorSchemePicker_.get(); }
    KRVariableSelectorController& fillScheme() const { return *fillScheme_; }
    KRColumnSelectorController& fillVariable() const { return *fillVariable_; }
    KRButtonInputController& overwriteWithRow() const { return *overwriteWithRowNumber_; }
    KRVariableSelectorController& overwriteRowVariable() const { return *overwriteRowNumberVariable_; }
    // The axes keep the range of the anchor's starting point until the mouse is released.
    void startingADrag() override;
    void mouseUpWithData(platform::PropertyList& dragRecord) override;
    // The palette menu: the picked colours go to the solid colours, each keeping its alpha.
    int64_t howManyColorsToPick(KRColorSchemePicker& picker) override;
    void pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) override;
    bool answersColorPickerColorRange() const override { return true; }
    std::optional<std::pair<VQColor, VQColor>> colorPickerColorRange(KRColorSchemePicker& picker) override;
    bool answersCurrentColorList() const override { return true; }
    std::optional<std::vector<VQColor>> currentColorList(KRColorSchemePicker& picker) override;
    KRDocumentLink* pickerDocument() override { return document(); }
    // "Fill Scheme" is matched against the "Fill Variable" column; a colour
    // scheme made from it takes its content from that column.
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override;
    void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) override;
    bool partOfLegend() override;
    std::optional<std::vector<std::shared_ptr<KRLegendItem>>> legendControllers() override;
    const std::vector<std::string>& customLegendOptions() const override;
    int64_t howManyLegendEntriesFor(const std::string& option) const override;
    std::string nameForLegendTypeLocation(const std::string& option, int64_t k,
                                          KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    KRColumnSelectorController& valueColumn() const { return *valueColumn_; }
    KRColumnSelectorController& labelColumn() const { return *labelColumn_; }
    KRColumnSelectorController& fromColumn() const { return *fromColumn_; }
    KRColumnSelectorController& widthColumn() const { return *widthColumn_; }
    KRColumnSelectorController& offsetColumn() const { return *offsetColumn_; }
    KRColumnSelectorController& nameColumn() const { return *nameColumn_; }
    KRMenuInputController& anchorOption() const { return *anchorOption_; }
    KRMenuInputController& anchorOffsetFrom() const { return *anchorOffsetFrom_; }
    KRPointInputController& anchorOffsetCoordinate() const { return *anchorOffsetCoordinate_; }
    KRPointInputController& anchorCoordinate() const { return *anchorCoordinate_; }
    KRMenuInputController& startOption() const { return *startAtDegreeOption_; }
    KRNumberInputController& startValue() const { return *startAtDegreeValue_; }
    KRMenuInputController& fillOption() const { return *fillOption_; }
    KRButtonInputController& includeInLegend() const { return *includeInLegend_; }
    KRColorSelectorController& singleColor() const { return *constantColor_; }
    KRMenuInputController& displayOption() const { return *displayOption_; }
    KRMenuInputController& percentageResolution() const { return *percentageResolution_; }
    KRButtonInputController& clockwise() const { return *clockwise_; }
    KRNumberInputController& defaultFrom() const { return *defaultFrom_; }
    KRNumberInputController& defaultWidth() const { return *defaultWidth_; }
    KRNumberInputController& labelOffset() const { return *labelOffset_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRMaskInputController& mask() const { return *maskController_; }
    KRColorSelectorController& solidColor(int n) const { return *solidColors_.at(static_cast<size_t>(n - 1)); }

private:
    // One slice's radii, angles (radians) and centre after its pull-out.
    struct SliceGeometry {
        double r = 0, R = 0, a = 0, b = 0;
        _Point2D centre{0, 0};
    };
    SliceGeometry sliceGeometry(size_t row, double c, _Point2D centre) const;
    // The anchor point the axes follow: the drag's starting point while dragging.
    std::optional<_Point2D> anchorPointForRanges() const;
    // The scheme's representative colours for fill option 3 with a fill
    // column; none otherwise or for another kind of variable.
    std::vector<VQColor> schemeColors(int64_t count) const;
    // The formatter instances the slices' labels and values are written with.
    struct SliceLabelFormatters {
        std::shared_ptr<KRLabelFormatterInstance> label, value;
    };
    std::string labelText(int64_t row, int32_t display, const std::vector<double>& percentages,
                          const SliceLabelFormatters& formatters);
    double number(KRNumberInputController& input) const;

    std::shared_ptr<KRColumnSelectorController> valueColumn_, labelColumn_, fromColumn_, widthColumn_, offsetColumn_,
        nameColumn_;
    std::shared_ptr<KRMenuInputController> anchorOption_, anchorOffsetFrom_;
    std::shared_ptr<KRPointInputController> anchorOffsetCoordinate_, anchorCoordinate_;
    std::shared_ptr<KRMenuInputController> startAtDegreeOption_;
    std::shared_ptr<KRNumberInputController> startAtDegreeValue_;
    std::shared_ptr<KRMenuInputController> fillOption_;
    std::shared_ptr<KRButtonInputController> includeInLegend_;
    std::shared_ptr<KRColorSelectorController> constantColor_;
    std::shared_ptr<KRColumnSelectorController> fillVariable_;
    std::shared_ptr<KRVariableSelectorController> fillScheme_;
    std::shared_ptr<KRMenuInputController> displayOption_, percentageResolution_;
    std::shared_ptr<KRLabelFormatter> valueFormatter_;
    std::shared_ptr<KRButtonInputController> clockwise_;
    std::shared_ptr<KRNumberInputController> defaultFrom_, defaultWidth_, labelOffset_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRMaskInputController> maskController_;
    std::array<std::shared_ptr<KRColorSelectorController>, kSolidColors> solidColors_;
    std::shared_ptr<KRButtonInputController> overwriteWithRowNumber_, overwriteWithName_, overwriteWithLabel_;
    std::shared_ptr<KRVariableSelectorController> overwriteRowNumberVariable_, overwriteNameVariable_,
        overwriteLabelVariable_;

    std::optional<Cache> cache_;
    int64_t serialValues_ = -1, serialM_ = -1, serialFrom_ = -1, serialWidth_ = -1, serialOffset_ = -1;
    KRDerivedDataGuard lockForDerivedData_;
    bool iconChangedFlag_ = true;
    std::shared_ptr<VQDrawingGroup> icon_;
    // The "Anchor Coordinate" point when the drag began.
    std::optional<_Point2D> ptAtStartOfDrag_;
    std::shared_ptr<platform::View> panelView_, clickOptionsView_;
    std::shared_ptr<KRColorSchemePicker> colorSchemePicker_;
};
