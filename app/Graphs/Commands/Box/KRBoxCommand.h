#pragma once
// The box plot ("Box"): the values of one column split into groups by a
// number location column (optionally binned), by the categories of a text
// column, or kept in one group at a fixed location, each group drawn as a box
// and whisker, a histogram, points, a violin, a one-sided smooth density or
// an interval. The pure parts live beside it: the group statistics
// (KRBoxStatistics), the grouping (KRBoxGroups) and the histograms, kernel
// densities and intervals of the groups (KRBoxDerived).
//
//   KRBoxCommand.cpp           settings, menus, defaults, small queries
//   +Storage.cpp               stored form (older keys), changes, the percentage check
//   +Cache.cpp                 grouping from the columns, labels, the cache cycle
//   +Ranges.cpp                domain and value ranges, categories
//   +Drawing.cpp               the drawing, the box-and-whisker glyph, number formats
//   +Glyphs.cpp                histograms, points and intervals
//   +Shapes.cpp                violins and one-sided smooth densities
//   +ReadOuts.cpp              hover, percentages, statistics tables, values by name, derived columns
//   +Interaction.cpp           guesses, sliders, copies, the gear menu, settings-view reactions
//   +Panel.cpp                 the settings panel's model: type page, shown inputs, full-table columns
//   +Icon.cpp                  the 32 × 32 icon of the command list row
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Box/KRBoxDerived.h"
#include "app/Graphs/Commands/Box/KRBoxGroups.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

class KRButtonInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLabelFormatterInstance;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRVariableSelectorController;
class KRVariable;
class KRTextRowsView;
class KRColumnRowsView;
class KRGlyphLoops;
class MBGraphicView;
class MBGraphicViewDelegate;
namespace platform {
class View;
}  // namespace platform
class VQContainerPath2D;
class VQDrawingPathFromObj;
class VQDrawingStyleCurve;
class VQ1DAdezDrawingInfo;

class KRBoxCommand : public KRDrawingCommand, public KRVariableSelectorOwner {
public:
    // "Box Type" tags.
    enum BoxType : int32_t { kBoxAndWhisker = 1, kHistogram = 2, kProbabilityHistogram = 3, kPoints = 4,
                             kViolin = 5, kViolinCounts = 6, kSmoothUp = 7, kSmoothUpCounts = 8, kSmoothDown = 9,
                             kSmoothDownCounts = 10, kInterval = 11 };
    static constexpr int32_t kFillColorScheme = 100;

    KRBoxCommand();
    ~KRBoxCommand() override;
    std::string className() const override { return "KRBoxCommand"; }
    std::string type() const override { return "Box"; }
    std::string rowTitle() const override;
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Box"); }
    static std::shared_ptr<KRBoxCommand> createNewFor(DataDocumentDrawing* graph);

    // ---- settings (KRBoxCommand.cpp) ----
    static KRMenuDescription fillMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    void setValueColumn(int64_t index);
    void setPositionColumn(int64_t index);
    int32_t boxType() const { return boxType_->whichTagSelected(); }
    bool locationsAlongX() const { return xOrY_->whichTagSelected() == 1; }
    // The statistics rows of the short table ("Lower" and "Upper" for intervals).
    const std::vector<std::string>& entriesInParameterTable() const;
    // The names text commands may ask for: "Values", "Values Group", then the short table's rows.
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    bool answers(KROwnerQuestion question) const override;
    // "Percentages" strictly between 0 and 1, merged and ascending, with their names ("2.5%").
    std::vector<std::pair<std::string, double>> percentages();
    // "Whisker Locations" inside 0 to 1, sorted, duplicates removed.
    std::vector<double> whiskerLocations();
    // Why a number or list the boxes are drawn with cannot be read (+Cache.cpp); none when all can.
    std::optional<std::string> unreadableSetting() const;

    KRColumnSelectorController& values() const { return *values_; }
    KRColumnSelectorController& locations() const { return *locations_; }
    KRColumnSelectorController& hoverNames() const { return *hoverNames_; }
    KRMenuInputController& binType() const { return *binType_; }
    KRColumnSelectorController& stringValues() const { return *stringValues_; }
    KRColumnSelectorController& displayStringValues() const { return *displayStringValues_; }
    KRNumberInputController& binForLocations() const { return *binForLocations_; }
    KRNumberInputController& offsetForBins() const { return *offsetForBins_; }
    KRFillStyleInputController& fillType() const { return *fillType_; }
    KRVariableSelectorController& colorScheme() const { return *colorScheme_; }
    KRMenuInputController& xOrY() const { return *xOrY_; }
    KRColorSelectorController& lineColor() const { return *lineColor_; }
    KRNumberInputController& lineWidth() const { return *lineWidth_; }
    KRNumberInputController& location() const { return *location_; }
    KRNumberInputController& pointSize() const { return *pointSize_; }
    KRNumberInputController& width() const { return *width_; }
    KRMaskInputController& maskController() const { return *mask_; }
    KRColumnSelectorController& fillVariable() const { return *fillVariable_; }
    KRVariableSelectorController& fillScheme() const { return *fillScheme_; }
    KRMenuInputController& pointType() const { return *pointType_; }
    KRColorSelectorController& pointFillColor() const { return *pointFillColor_; }
    KRMenuInputController& intervalPoint() const { return *intervalPoint_; }
    KRMenuInputController& intervalPointOption() const { return *intervalPointOption_; }
    KRMenuInputController& intervalMethod() const { return *intervalMethod_; }
    KRMenuInputController& intervalEndCap() const { return *intervalEndCap_; }
    KRNumberInputController& intervalPercent() const { return *intervalPercent_; }
    KRLineStyleInputController& intervalLine() const { return *intervalLine_; }
    KRMenuInputController& boxTypeMenu() const { return *boxType_; }
    KRNumberInputController& propMax() const { return *propMax_; }
    KRNumberInputController& binSize() const { return *binSize_; }
    KRNumberInputController& kernelWidth() const { return *kernelWidth_; }
    KRNumberInputController& violinCountMax() const { return *violinCountMax_; }
    KRNumberInputController& violinPDFMax() const { return *violinPDFMax_; }
    KRButtonInputController& drawOutliers() const { return *drawOutliers_; }
    KRMenuInputController& whiskerChoice() const { return *whiskerChoice_; }
    KRNumberListInputController& whiskerLocationsInput() const { return *whiskerLocations_; }
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    KRMenuInputController& numberFormat() const { return *numberFormat_; }
    KRButtonInputController& drawMedian() const { return *drawMedian_; }
    KRNumberListInputController& percentageValues() const { return *percentageValues_; }

    // ---- stored form and changes (+Storage.cpp) ----
    // The current keys of an older stored list.
    static platform::PropertyList convertOlderKeys(const platform::PropertyList& list);
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChanged(KRDependencyBase* supplier) override {}
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void newColumnSelected(KRColumnSelectorController& selector) override;
    void userSelectedANewColumn(KRColumnSelectorController& selector) override;
    // Warns (floating alert) when the typed coverage lies outside 0 to 1.
    void userChangedStringInNumber(KRNumberInputController& input) override;
    bool propertyTableUpToDate() const { return propertyTableUpToDate_; }
    bool fullTableUpToDate() const { return fullTableUpToDate_; }
    bool iconMarkedChanged() const { return iconNeedsRedraw_; }

    // ---- grouping and cache (+Cache.cpp) ----
    // Brings the groups up to date; true after a rebuild or a re-validation.
    bool updateValues();
    // True when the label cache changed.
    bool updateCategoryStrings();
    // The labels of the label column; none without one.
    std::optional<std::vector<std::string>> theCategoryStrings();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    void skippingThisDrawingCommandYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    void updateCommandResultNeeded() override;
    void updateCache() { updateCommandResultNeeded(); }
    const std::vector<KRBoxGroupEntry>& cachedInformationPerBins() const { return groups_.entries; }
    const KRBoxGroups& groups() const { return groups_; }
    bool cacheIsNotEmpty() const { return cacheIsNotEmpty_; }
    bool cacheValid() const { return cacheValid_; }
    // Set while a location column is chosen (the groups of a location column).
    bool hasValueLists() const { return hasValueLists_; }
    const std::optional<std::vector<std::string>>& categoryNames() const { return groups_.categoryNames; }
    int64_t howManyValues() const { return groups_.howManyValues; }
    int64_t cacheNumberForStatistics() const { return cacheNumberForStatistics_; }
    // What the kernel and interval refreshes left for the ranges and the drawing.
    struct OverallCache {
        double pdfMax = 0, window = 0;
        KRBoxIntervalExtents intervals;
    };
    const OverallCache& overallCache() const { return overall_; }
    const KRBoxHistogramRanges& histogramRanges() const { return histogramRanges_; }

    // ---- ranges and categories (+Ranges.cpp) ----
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    bool xIsCategories() const override;
    bool yIsCategories() const override;
    std::optional<platform::PropertyList> xCategoryInfo() const override;
    std::optional<platform::PropertyList> yCategoryInfo() const override { return xCategoryInfo(); }
    // The groups' category texts (none and empty ones left out), for a scheme's suggestions.
    std::vector<std::string> entriesForScheme() const;
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override { return nullptr; }

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> boxAndWhiskerInfo(const KRBoxGroupEntry& entry, double location,
                                                     const VQ1DAdezDrawingInfo& info);
    // The rows (1-based) or hover names of the group's values equal to v.
    std::string addRowInformationFor(double v, const KRBoxGroupStatistics& stats) const;
    // The formatter of the numbers beside the boxes; none for "Number Format" 1.
    std::shared_ptr<KRLabelFormatterInstance> numberFormatter() const;
    // The fill of a glyph outline by the "Fill" type (solid, by scheme, or the fill's graphic cropped to it).
    void addFillPath(const std::shared_ptr<VQDrawingPathFromObj>& path, const KRBoxGroupEntry& entry,
                     VQDrawingGroup& into, const VQRect& region, bool resolutionIndependent);
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }

    // ---- the other display types (+Glyphs.cpp, +Shapes.cpp) ----
    // Box types 2 and 3: the bins as a step outline growing from L towards L + "Width".
    std::shared_ptr<VQDrawingGroup> histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(
        double start, double stride, const std::vector<int64_t>* bins, int64_t maximumBinCount,
        const KRBoxGroupEntry& entry, double L, bool isProbability, const VQ1DAdezDrawingInfo& info);
    // The "Fill Color Method" colouring of the "Fill Color Variable" for these rows, asked by row; none without both.
    std::function<std::optional<VQColor>(int64_t)> rowColouring(const std::vector<int32_t>& rows) const;
    // Box type 4: the values (ascending) as markers, equal-looking ones spread sideways.
    std::shared_ptr<VQDrawingGroup> pointsWithValuesIndicesLocationInfo(const DoubleArray* values,
                                                                       const std::vector<int32_t>* indices, double L,
                                                                       const VQ1DAdezDrawingInfo& info);
    // Box type 11: a line from start to end with the chosen caps and a marker at the middle.
    std::shared_ptr<VQDrawingGroup> intervalStartEndMiddleLocationInfo(double start, double end, double middle,
                                                                      double L, const VQ1DAdezDrawingInfo& info);
    // Box types 5 to 10: the kernel density mirrored (violin) or on one side (smooth).
    std::shared_ptr<VQDrawingGroup> violinWithDataLocationFallbackEntryInfo(const KRBoxKernel& kernel, double L,
                                                                           VQBoundingRange fallback,
                                                                           const KRBoxGroupEntry& entry,
                                                                           const InfoPtr& info);
    std::shared_ptr<VQDrawingGroup> smoothWithDataLocationFallbackEntryInfo(const KRBoxKernel& kernel, double L,
                                                                           VQBoundingRange fallback,
                                                                           const KRBoxGroupEntry& entry,
                                                                           const InfoPtr& info);
    // Outlines of a kernel: direction true spreads the shape along x with the values along y; the values go
    // through the information's transform. None for a kernel of the wrong form.
    static std::shared_ptr<VQContainerPath2D> convertPlotToViolinDirectionCenterScaleYFallbackInfo(
        const KRBoxKernel& kernel, bool direction, double center, double scale, VQBoundingRange fallback,
        const VQ1DAdezDrawingInfo& info);
    static std::shared_ptr<VQContainerPath2D> convertPlotToSmoothDirectionCenterScaleYFallbackInfo(
        const KRBoxKernel& kernel, bool direction, double center, double scale, VQBoundingRange fallback,
        const VQ1DAdezDrawingInfo& info);
    // The same with an explicit value mapping x·a + b (ln(x)·a + b when not linear); empty without a piece.
    static std::shared_ptr<VQContainerPath2D> convertPlotToViolinAlongXDirectionScaleLinearYScaleShiftScale(
        const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale);
    static std::shared_ptr<VQContainerPath2D> convertPlotToSmoothAlongXDirectionScaleLinearYScaleShiftScale(
        const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale);
    static std::shared_ptr<VQContainerPath2D> convertPlotToViolinAlongYDirectionScaleLinearXScaleShiftScale(
        const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale);
    static std::shared_ptr<VQContainerPath2D> convertPlotToSmoothAlongYDirectionScaleLinearXScaleShiftScale(
        const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale);

    // ---- read-outs (+ReadOuts.cpp) ----
    // The box read-out under the pointer (box and whisker only): inside a box
    // between its quartiles at once, else the nearest whisker end or outlier
    // closer than `maximumDistance`.
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    // The "Percentages" labels in ascending order and label → fraction, made on first use.
    const std::vector<std::string>& percentageNames();
    const std::vector<std::pair<std::string, double>>& percentageInformation();
    void updatePercentageCache();
    // Stores the percentile of the label in the group's statistics; false when the label is unknown.
    bool addPercentageToEntry(const std::string& label, KRBoxGroupStatistics& stats);
    // The two statistics tables of the settings view.
    enum class StatisticsTable { Property, Full, Other };
    int64_t numberOfRowsInTable(StatisticsTable table);
    platform::PropertyList objectValueForTableColumnRow(StatisticsTable table, const std::string& identifier,
                                                        int64_t row);
    std::vector<std::string> numericalValueNames() override;
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    KRDerivedColumn::Info derivedColumnInfoForName(const std::string& name) override;
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    std::string legendName() const override;
    platform::PropertyList labelForTokenName(const std::string& label) override;

    // ---- guesses, sliders, copies, menus (+Interaction.cpp) ----
    // "Step", "Step String", "Prob Max", "Prob Max String"; none without values.
    std::optional<platform::PropertyList> computeGuesses();
    std::vector<std::string> propertyNames();
    std::optional<platform::PropertyList> valueForProperty(const std::string& name);
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    double valueForNumberInput(KRNumberInputController& input) override;
    std::optional<std::string> formatValueForInput(double value, KRNumberInputController& input) override;
    // Sets the "Line Width" text with undo (the number as its shortest text).
    void setLineWidthTo(const std::string& text);
    void setLineWidthTo(double width) override;
    // A column of a statistics table: its identifier (a statistic name) and title.
    struct TableColumn {
        std::string identifier, title;
    };
    // The statistics of the groups (those in `rows` when given) as columns on the pasteboard.
    void copyColumnsRows(const std::vector<TableColumn>& columns, const std::optional<std::vector<int64_t>>& rows);
    // The full table's copy: the selected rows' columns, else the selected columns of all rows.
    void copyFromTable(const std::vector<TableColumn>& columns, const std::vector<int64_t>& selectedRows,
                       const std::vector<TableColumn>& selectedColumns);
    // Every column of the full table, all rows; only with a location column.
    void copyTableContent();
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The marker-scheme form of the inputs stays visible beside this one.
    using KRDrawingCommand::columnUsedWithScheme;
    KRColumnLink* columnUsedWithScheme(const KRVariableLink* variable) const;
    // A colour scheme made from the "Fill Scheme" selector takes its entries from the "Fill Color Variable" column.
    void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) override;
    // The warning when the interval's point does not match its method.
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override;

    // ---- panel (+Panel.cpp) ----
    // The settings panel as a model, made with the row (the base's
    // containingView builds it through loadRowTemplate) and let go with it:
    // the page of the type view, which of the point size, pen width and the
    // two colours the display type uses, and the columns of the full
    // statistics table (nine fixed ones, then one per percentage). The panel
    // builder lays out what it says.
    struct ShownInputs {
        bool pointSize = false, penWidth = true, pointFillColor = false, lineColor = true;
        bool operator==(const ShownInputs&) const = default;
    };
    // The type view's pages: the probability histogram's maximum, or nothing more.
    enum TypePage : int { kProbabilityPage = 0, kOtherPage = 1 };
    struct Panel {
        int typePage = kOtherPage;
        ShownInputs shown;
        std::vector<TableColumn> fullTableColumns;
        // The percentage names the extra columns were last made for.
        std::optional<std::vector<std::string>> percentageColumnsAddedToFullTable;
        int64_t fullTableReloads = 0;
    };
    static constexpr size_t kFixedFullTableColumns = 9;
    // The full table's first columns, before those of the percentages.
    static std::vector<TableColumn> fixedFullTableColumns();
    bool panelExists() const { return panel_.has_value(); }
    const std::optional<Panel>& panel() const { return panel_; }
    void disconnectUI() override;
    void clearView() override;
    // The type view's page for the display type as it is now, and its title
    // (the governor "Box Type Page" of the kind's layout).
    int typePage() const;
    static const char* typePageTitle(int page);
    // The inputs the display type uses as it is now (the layout's "... Shown" governors).
    ShownInputs shownInputs() const;
    // The model's page: the probability page for probability histograms, the other one otherwise.
    void updateTypeView();
    // The model's shown inputs.
    void updatePointAndPenView();
    // The model follows the settings, and the full table's percentage
    // columns follow "Percentages" (the document asks its listeners).
    void updateViewIfNeeded() override;
    void updateFullTableColumns();
    // The short statistics table on the panel's Statistics page: a row per
    // statistic of the one group (then per percentage), its value beside it,
    // as tall as its rows; redrawn as the cache changes.
    static constexpr const char* kStatisticsLine = "Statistics";
    std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line) override;
    std::optional<double> wholeLineHeight(const std::string& name) const override;
    // The table's rows as shown: statistic and value.
    std::vector<std::pair<std::string, std::string>> statisticsRows();
    // The full statistics table on the same page, under the short one: a
    // row per group, the full table's columns (the first the groups'
    // categories where the locations are texts), as tall as its rows up to
    // kGroupRowsShown, wider rows and more rows scrolled to; its chosen rows
    // (every row when none is) copied as columns of the data table.
    static constexpr const char* kGroupStatisticsLine = "Group Statistics";
    static constexpr int64_t kGroupRowsShown = 8;
    std::vector<TableColumn> groupTableColumns();
    // A cell of that table as shown.
    std::string groupTableCell(const std::string& identifier, int64_t row);
    // The table's view, as last laid out (none before or while the row is closed).
    KRColumnRowsView* groupStatisticsView() const { return groupStatisticsView_.get(); }
    // Its chosen rows (every row when none is) on the pasteboard.
    void copyGroupStatistics();
    void setDocument(KRDocumentLink* document) override;
    // ---- icon (+Icon.cpp) ----
    // The row's icon view, made on first use (the row asks it to redraw through updateIcon).
    MBGraphicView* iconView() const { return iconView_.get(); }
    void makeIconView();
    // Redraws the 32 × 32 icon when there is an icon view and a change marked it; the icon shown.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }

protected:
    // The base's row, and the panel's model with it.
    void loadRowTemplate(Row& row) override;

private:
    void regroup();
    // After the fixed names: a separator and the percentage labels, then the interval's ends.
    void appendPercentageAndIntervalNames(std::vector<std::string>& names);
    // The glyph outline: the "Line Color" with the "Line Width" clamped to 0..maxWidth; none when invisible.
    std::shared_ptr<VQDrawingStyleCurve> glyphOutlineStyle(double maxWidth = 300) const;
    // The glyph of one group by the "Box Type".
    std::shared_ptr<VQDrawingGroup> glyphFor(const KRBoxGroupEntry& entry, double at, const InfoPtr& info);
    std::shared_ptr<VQDrawingGroup> densityShape(const KRBoxKernel& kernel, double L, VQBoundingRange fallback,
                                                 const KRBoxGroupEntry& entry, const InfoPtr& info, bool violin);
    VQBoundingRange valueExtent(bool linear, bool alongX) const;
    VQBoundingRange locationExtent(bool linear, bool alongX) const;
    // The icon's fills of its closed shapes, its markers and its intervals.
    void addIconFills(const std::vector<KRGlyphLoops>& shapes, bool two, bool vertical, VQDrawingGroup& into);
    void addIconPoints(bool two, double d, const std::shared_ptr<VQDrawingStyleCurve>& outline, VQDrawingGroup& into);
    void addIconInterval(bool two, bool vertical, double d, VQDrawingGroup& into);

    // ---- settings, in the order they are connected ----
    std::shared_ptr<KRColumnSelectorController> values_, locations_, hoverNames_;
    std::shared_ptr<KRMenuInputController> binType_;
    std::shared_ptr<KRColumnSelectorController> stringValues_, displayStringValues_;
    std::shared_ptr<KRNumberInputController> binForLocations_, offsetForBins_;
    std::shared_ptr<KRFillStyleInputController> fillType_;
    std::shared_ptr<KRVariableSelectorController> colorScheme_;
    std::shared_ptr<KRMenuInputController> xOrY_;
    std::shared_ptr<KRColorSelectorController> lineColor_;
    std::shared_ptr<KRNumberInputController> lineWidth_, location_, pointSize_, width_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRColumnSelectorController> fillVariable_;
    std::shared_ptr<KRVariableSelectorController> fillScheme_;
    std::shared_ptr<KRMenuInputController> pointType_;
    std::shared_ptr<KRColorSelectorController> pointFillColor_;
    std::shared_ptr<KRMenuInputController> intervalPoint_, intervalPointOption_, intervalMethod_, intervalEndCap_;
    std::shared_ptr<KRNumberInputController> intervalPercent_;
    std::shared_ptr<KRLineStyleInputController> intervalLine_;
    std::shared_ptr<KRMenuInputController> boxType_;
    std::shared_ptr<KRNumberInputController> propMax_, binSize_, kernelWidth_, violinCountMax_, violinPDFMax_;
    std::shared_ptr<KRButtonInputController> drawOutliers_;
    std::shared_ptr<KRMenuInputController> whiskerChoice_;
    std::shared_ptr<KRNumberListInputController> whiskerLocations_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRMenuInputController> numberFormat_;
    std::shared_ptr<KRButtonInputController> drawMedian_;
    std::shared_ptr<KRNumberListInputController> percentageValues_;

    // ---- the cache ----
    KRBoxGroups groups_;
    bool hasValueLists_ = false;
    bool cacheIsNotEmpty_ = false, cacheValid_ = false;
    int64_t serialValue_ = 0, serialLocations_ = 0, serialM_ = 0;
    int64_t cacheNumberForStatistics_ = 0;
    // The label column's labels and names, with the serials they were read from.
    struct LabelCache {
        KRBoxLabels labels;
        int64_t labelSerial = -1, displaySerial = -1;
    };
    std::optional<LabelCache> labelCache_;
    OverallCache overall_;
    KRBoxHistogramRanges histogramRanges_;
    bool propertyTableUpToDate_ = false, fullTableUpToDate_ = false;
    bool iconNeedsRedraw_ = true;
    KRDerivedDataGuard derivedDataGuard_;
    // Made on first use; dropped when "Percentages" changes.
    std::optional<std::vector<std::pair<std::string, double>>> percentageCache_;
    std::vector<std::string> percentageNames_;
    std::optional<Panel> panel_;
    std::shared_ptr<KRTextRowsView> statisticsView_;
    std::shared_ptr<KRColumnRowsView> groupStatisticsView_;
    // The rows and columns the group table's line was last laid out for.
    int64_t groupRowsLaidOut_ = 0;
    std::shared_ptr<platform::View> groupStatisticsControl(double width);
    // The rows the statistics line was last laid out for.
    int64_t statisticsRowsLaidOut_ = 0;
    void statisticsChanged();
    KRDocumentLink* listeningTo_ = nullptr;
    std::shared_ptr<MBGraphicView> iconView_;
    std::shared_ptr<MBGraphicViewDelegate> iconDelegate_;
};
