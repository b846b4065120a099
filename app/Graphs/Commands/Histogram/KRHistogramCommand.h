#pragma once
// The histogram ("Histogram"): the distribution of one column of numbers or
// dates, optionally weighted by a second column, filtered by a row mask and
// cropped to a range. It reports the (weighted) statistics of the values,
// counts them into automatic, given, logarithmic or calendar bins (or
// smooths them with a Gaussian kernel) and draws the result as a line,
// steps, bars or a smooth curve, plain, cumulative or complementary, in
// counts, density, probability or percent, with probability lines at given
// quantiles.
//
// The pure parts live beside it: the binning (KRHistogramBins), the shapes
// made from the bins (KRHistogramShapes) and the kernel sums with their
// workers (KRSmoothStructure). The command keeps what it computed, each
// piece dropped by the changes that affect it:
//
//   KRHistogramCommand.cpp       settings, menus, defaults, small queries
//   +Storage.cpp                 stored form (older forms), changes, editing hints
//   +Values.cpp                  value collection, statistics, kernel width
//   +Plot.cpp                    bins, the plot and the ranges, kernel densities
//   +Drawing.cpp                 the drawing, the fill outline, the crop path
//   +Legend.cpp                  legend entries, the glyph and the icon
//   +ReadOuts.cpp                values by name, tokens, statistics table, axis hints
//   +Panel.cpp                   the settings panel and the compact row (models)
//   +Interaction.cpp             hover, double click, context and gear menus, copies, bins as columns, sliders
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramBins.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class Menu;
class PopUpButton;
class Slider;
class TabView;
class TextField;
class View;
}  // namespace platform
class KRButtonInputController;
class KRColorWell;
class KRColumnLink;
class KRColumnSelectorController;
class KRFillStyleInputController;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRNumberSliderInputController;
class KRRangeInputController;
class KRTokenInputController;
class VQContainerPlot1D;
class VQDoubleArrayContainer;
class VQDrawingStyleCurve;

class KRHistogramCommand : public KRDrawingCommand {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;

    // The tags of the menus the command acts on.
    enum BarType : int32_t { kLine = 1, kSteps = 2, kSeparate = 3, kSpaced = 4, kLeftHalf = 5, kRightHalf = 6,
                             kSmooth = 10, kNoBars = 20 };
    static constexpr const char* kSmoothUnitsHint =
        "For the smooth option, Units=Counts is treated as Density (integral = # of entries) and Units=% is treated "
        "as Probability (integral = 1).";
    static constexpr const char* kLogarithmicStepHint = "For logarithmic bins the step size is the scale, and needs to be > 1.0";
    // Columns of this many rows or more keep no map from values to rows.
    static constexpr int64_t kRowMapLimit = 250'000;

    KRHistogramCommand();
    ~KRHistogramCommand() override;
    std::string className() const override { return "KRHistogramCommand"; }
    std::string type() const override { return "Histogram"; }
    std::string rowTitle() const override;
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Histogram"); }
    // createNewFor: a command for the graph with its defaults, connected.
    static std::shared_ptr<KRHistogramCommand> createNewFor(DataDocumentDrawing* graph);

    // ---- settings (KRHistogramCommand.cpp) ----
    static KRMenuDescription barTypeMenu();
    static KRMenuDescription orientationMenu();
    static KRMenuDescription spacingMenu();
    static KRMenuDescription unitsMenu();
    static KRMenuDescription cdfMenu();
    static KRMenuDescription widthOptionMenu();
    // Any tag but those of the other periods stands for seconds.
    static KRMenuDescription dateStepMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    void setValueColumn(int64_t index);
    void changeFillColor(KRColorWell& control);
    // The "Units" menu under "Y units", when the document allows changing the command.
    void addToContextMenu(platform::Menu& menu);
    bool answers(KROwnerQuestion question) const override;

    KRColumnSelectorController& data() const { return *data_; }
    KRColumnSelectorController& weight() const { return *weight_; }
    KRColumnSelectorController& hoverNames() const { return *hoverNames_; }
    KRFillStyleInputController& fill() const { return *fill_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRMenuInputController& barType() const { return *barType_; }
    KRNumberInputController& spacedBarWidth() const { return *spacedBarWidth_; }
    KRMenuInputController& orientation() const { return *orientation_; }
    KRMenuInputController& spacing() const { return *spacing_; }
    KRNumberInputController& stepSize() const { return *stepSize_; }
    KRRangeInputController& cropValues() const { return *cropValues_; }
    KRMenuInputController& units() const { return *units_; }
    KRMenuInputController& cdf() const { return *cdf_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRMenuInputController& widthOption() const { return *widthOption_; }
    KRMenuInputController& dateStep() const { return *dateStep_; }
    KRNumberSliderInputController& widthSlider() const { return *widthSlider_; }
    KRNumberInputController& widthField() const { return *widthField_; }
    KRLineStyleInputController& probabilityLineStyle() const { return *probabilityLineStyle_; }
    KRNumberListInputController& probabilityLines() const { return *probabilityLines_; }
    KRButtonInputController& clipProbabilityLines() const { return *clipProbabilityLines_; }
    KRMaskInputController& mask() const { return *mask_; }

    // ---- stored form and changes (+Storage.cpp) ----
    // The base's list, and an older form's graphic fill while it waits to be taken over.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // The current keys of an older list.
    static platform::PropertyList convertOlderKeys(const platform::PropertyList& list);
    // An older list that described a text block or an image fill, held until updateIfNeeded.
    const platform::PropertyList& storedForUpdate() const { return storedForUpdate_; }
    void updateIfNeeded() override;
    void entryChanged(KRDependencyBase* supplier) override {}
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override;
    void emptyEverything();
    void needToReloadTable() { ++tableReloads_; }
    int64_t tableReloads() const { return tableReloads_; }

    // ---- values and statistics (+Values.cpp) ----
    // What the value collection and the statistics keep ("cache").
    struct Cache {
        std::optional<int64_t> serialValues, serialWeight;
        std::optional<DoubleArray> values, weights;
        std::optional<double> combinedWeight;
        std::optional<DoubleArray> sorted, sortedWeightsValues, sortedWeights, cumulativeWeight;
        std::optional<std::map<std::string, double>> parameters;
        std::optional<double> binWidth;
        bool empty() const { return !serialValues && !values && !parameters && !binWidth; }
    };
    void updateContentXLinearYLinear(bool xLinear, bool yLinear);
    void computeStatistics();
    double computeGaussianWidth();
    const Cache& cache() const { return cache_; }
    const std::vector<int64_t>& cachedLocationOfValues() const { return cachedLocationOfValues_; }
    const std::vector<std::string>& parameterList() const { return parameterList_; }
    double xminRange() const { return xminRange_; }
    double xmaxRange() const { return xmaxRange_; }
    double xminAfterCrop() const { return xminAfterCrop_; }
    double xmaxAfterCrop() const { return xmaxAfterCrop_; }
    // Whether the data column holds dates.
    bool dataIsDates() const;

    // ---- bins, plot and ranges (+Plot.cpp) ----
    void updateBins();
    // Why a setting the counting uses cannot be read: the crop range (every
    // value is then counted) or a smoothing width (a tenth of the span is taken).
    std::optional<std::string> settingProblem() const;
    // The binning the command's settings ask for over its values.
    KRHistogramBinRequest binRequest() const;
    void updatePlot();
    void updateCommandResultNeeded() override;
    void updateCache() { updateCommandResultNeeded(); }
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    void skippingThisDrawingCommandYLinear(bool xLinear, bool yLinear) override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    const std::optional<KRHistogramBins>& bins() const { return bins_; }
    bool binningFailed() const { return binningFailed_; }
    const std::string& reasonForBinFailure() const { return reasonForBinFailure_; }
    double totalCount() const { return totalCount_; }
    const PlotPtr& cachedPlot() const { return cachedPlot_; }
    const PlotPtr& cachedFillPlot() const { return cachedFillPlot_; }
    const std::optional<std::vector<std::array<double, 4>>>& binRectangles() const { return binRectangles_; }
    const std::optional<std::vector<int64_t>>& binRectangleNumber() const { return binRectangleNumber_; }

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    PlotPtr fillPlotFor(const VQ1DAdezDrawingInfo* info);
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override;

    // ---- legend and icon (+Legend.cpp) ----
    bool partOfLegend() override;
    KRTokenInputController& legendController() const { return *legend_; }
    std::string legendName() const override;
    std::string nameForLegendType(const std::string&) { return legendName(); }
    const std::vector<std::string>& customLegendOptions() const override;
    int64_t howManyLegendEntriesFor(const std::string&) const override { return 1; }
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    // The same, recording the glyph's rectangle in "Double Click" of the information when given.
    std::shared_ptr<VQDrawingGroup> drawLegendSample(const VQRect& rect, const VQDrawingInfo* info,
                                                     platform::PropertyList* information);
    // The glyph of a bar type in a rectangle (transposed: bins along y).
    static std::shared_ptr<VQDrawingGroup> drawLegendIntoBarType(const VQRect& rect, int32_t barType, bool transposeBars,
                                                                 const std::shared_ptr<VQDrawingStyleCurve>& lineStyle,
                                                                 const std::optional<VQColor>& fillColor,
                                                                 KRFillStyleInputController* fillType,
                                                                 const VQDrawingInfo* info);
    std::shared_ptr<VQDrawingGroup> imageForLegendType(const std::string& type, const VQRect& rect, double scale,
                                                       platform::PropertyList* information);
    // A custom legend's entry shows the legend text and the sample.
    std::string nameForLegendTypeLocation(const std::string& option, int64_t i, KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;
    // The 32 x 32 icon, redrawn when marked changed.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    bool iconMarkedChanged() const { return iconChangedFlag_; }

    // ---- read-outs (+ReadOuts.cpp) ----
    std::vector<std::string> numericalValueNames() override;
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    std::optional<double> parameterByName(const std::string& name);
    platform::PropertyList labelForTokenName(const std::string& label) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    bool propertyIsAText(const std::string& label) override { return label == "Column Name"; }
    bool propertyIsANumber(const std::string& label) override { return label != "Column Name"; }
    bool propertyIsADate(const std::string& label) override;
    std::string valueOfTokenField() const { return legendName(); }
    std::optional<std::string> stringForSpotLight() const override;
    int64_t numberOfRowsInTableView() const { return static_cast<int64_t>(parameterList_.size()); }
    std::string objectValueForTableColumnRow(const std::string& identifier, int64_t row);
    bool requiresXFloatAxis() const override;
    bool requiresYFloatAxis() const override;
    bool xWantsIntegerAxis() const override;
    bool yWantsIntegerAxis() const override;
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }

    // ---- interaction (+Interaction.cpp) ----
    // The centre of each bin (dates as seconds for calendar bins) and its
    // height in the "Units" and "CDF" chosen; none without bins or for the
    // smooth and unbinned bar types.
    std::optional<std::vector<double>> binLocations();
    std::optional<std::vector<double>> binValues();
    // The read-out of bar rectangle k: its range, its count and up to 100 row names, anchored inside
    // the bar and, as far as the bar allows, inside the crop rectangle (also written to `anchor`).
    platform::PropertyList hoverInfoForRectangle(int64_t k, const VQRect& crop, double scale,
                                                 const VQ1DAdezDrawingInfo& info, _Point2D* anchor = nullptr);
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    // A list of the read-outs of every bar overlapping the rectangle.
    platform::PropertyList hoverInfoInside(const VQRect& rect, double scale, const VQ1DAdezDrawingInfo& info) override;
    // Whether the drawn line passes within 4 units of the point (its points only without a line style).
    bool lineIsHitNear(_Point2D point, const VQ1DAdezDrawingInfo& info) const;
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    // Selects the table rows of the values in the bin.
    void selectRowsBehindBin(int64_t bin, bool extend);
    // The command's entries when the point lies on a bar (or on the line); true on a match.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    // Two named columns as tab-separated text and as column data.
    static void addToClipboardColumnNameColumnName(const std::vector<double>* first, const std::string* firstName,
                                                   const std::vector<double>* second, const std::string* secondName);
    static std::string statisticsHeader();
    std::string statisticsString();
    void copyStatisticsHeader();
    // The header or the current statistics as a line of the scratch pad.
    void appendStatisticsHeader();
    void appendStatistics();
    void copyStatistics();
    void copyHistogram();
    // "Location" and "Value" appended to the table as columns reading this command, in one undo step.
    void appendDataColumns();
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    KRDerivedColumn::Info derivedColumnInfoForName(const std::string& name) override;
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The bar-type menu shows pictures: every item with a tag above 0 gets the image named by
    // barTypeImageName (drawn once per tag for all histograms) and an empty title.
    static void substituteItemsInTypeMenu(platform::Menu& menu);
    static std::string barTypeImageName(int32_t barType);
    // The 20 x 14 picture of a bar type; none when it cannot be drawn.
    static std::shared_ptr<VQDrawingGroup> barTypePicture(int32_t barType);
    // The compact settings in the mini panel: line style, bar type (as pictures), step, width field
    // and slider connected to mini controls; "Histogram" as the panel's title.
    struct MiniViews {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::PopUpButton> lineStyle, barType;
        std::shared_ptr<platform::TextField> stepSize, widthField;
        std::shared_ptr<platform::Slider> widthSlider;
    };
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }

    // ---- panels (+Panel.cpp) ----
    // What the settings panel holds once made.
    struct Panel {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::View> stepSizeView;
        std::shared_ptr<platform::TabView> typeTabView;
        std::shared_ptr<platform::TextField> actualStepField;
        // The statistics table's data source is the command.
        std::shared_ptr<platform::View> statisticsTable;
    };
    // The compact row: the tab by bar type and width option, the step field
    // hidden for automatic spacing, the line view shown while a line is chosen.
    struct CompactRow {
        int tab = 0;
        bool stepSizeHidden = true;
        bool lineViewShown = true;
    };
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    bool panelExists() const { return panel_.has_value(); }
    const std::optional<Panel>& panel() const { return panel_; }
    // "Wrong type - %@" for a template of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    void updateLineView();
    void updateMiniTab();
    const CompactRow& compactRow() const { return compactRow_; }

private:
    // +Values.cpp
    bool valueAxisIsLinear(bool xLinear, bool yLinear) const;
    bool collectValues(KRColumnLink& column);

    // +Plot.cpp
    void updateSmoothPlot();
    // The width of the bins the command's settings would make, for a smooth
    // shape drawn in counts per bin ("Smooth Per Bin"); none for bins of
    // unequal widths or when there are none.
    std::optional<double> binWidthForSmooth() const;
    void dropPlots();
    void dropBins();
    VQBoundingRange convertedCountRange(const VQBoundingRange& raw, bool linear) const;

    // +Drawing.cpp
    std::shared_ptr<VQDrawingGroup> probabilityLines(const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingStyleCurve> drawnLineStyle();

    // +Storage.cpp
    void readAsDefaultsWhatIsUnknown();
    void convertDescriptionIntoCommand(const platform::PropertyList& old);

    // ---- settings ----
    std::shared_ptr<KRColumnSelectorController> data_, weight_, hoverNames_;
    std::shared_ptr<KRFillStyleInputController> fill_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRMenuInputController> barType_;
    std::shared_ptr<KRNumberInputController> spacedBarWidth_;
    std::shared_ptr<KRMenuInputController> orientation_, spacing_;
    std::shared_ptr<KRNumberInputController> stepSize_;
    std::shared_ptr<KRRangeInputController> cropValues_;
    std::shared_ptr<KRMenuInputController> units_, cdf_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRMenuInputController> widthOption_, dateStep_;
    std::shared_ptr<KRNumberSliderInputController> widthSlider_;
    std::shared_ptr<KRNumberInputController> widthField_;
    std::shared_ptr<KRLineStyleInputController> probabilityLineStyle_;
    std::shared_ptr<KRNumberListInputController> probabilityLines_;
    std::shared_ptr<KRButtonInputController> clipProbabilityLines_;
    // A smooth shape in counts per bin of the bins the settings give, the
    // height of bars of those bins in counts, instead of counts per unit.
    std::shared_ptr<KRButtonInputController> smoothPerBin_;
    std::shared_ptr<KRMaskInputController> mask_;

    // ---- what the values give ----
    Cache cache_;
    std::vector<int64_t> cachedLocationOfValues_;
    std::vector<std::string> parameterList_;
    double xminRange_ = HUGE_VAL, xmaxRange_ = -HUGE_VAL;
    double xminAfterCrop_ = HUGE_VAL, xmaxAfterCrop_ = -HUGE_VAL;
    int64_t serialColumn_ = 0, serialM_ = 0;
    bool xIsLinear_ = true, yIsLinear_ = true, valueWasLinear_ = true;

    // ---- what the bins and the plot give ----
    std::optional<KRHistogramBins> bins_;
    double totalCount_ = 0;
    bool binningFailed_ = false;
    std::string reasonForBinFailure_;
    PlotPtr cachedPlot_, cachedFillPlot_;
    std::optional<std::vector<std::array<double, 4>>> binRectangles_;
    std::optional<std::vector<int64_t>> binRectangleNumber_;
    VQBoundingRange xRange_ = VQBoundingRangeCreateInvalid(), yRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange xRangeSmooth_ = VQBoundingRangeCreateInvalid(), yRangeSmooth_ = VQBoundingRangeCreateInvalid();

    KRDerivedDataGuard derivedDataGuard_;
    platform::PropertyList storedForUpdate_;
    int64_t tableReloads_ = 0;
    bool iconChangedFlag_ = true;
    std::shared_ptr<VQDrawingGroup> icon_;
    std::optional<Panel> panel_;
    CompactRow compactRow_;
    std::optional<MiniViews> miniViews_;
};
