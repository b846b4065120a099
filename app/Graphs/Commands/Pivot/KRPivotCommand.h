#pragma once
// The pivot analysis command ("Analysis"; documents may also say "Pivot"):
// the rows of the data table are grouped by a row column and a column
// column, and one statistic of a value column (or the count of rows) is
// computed for every cell of the row-by-column matrix, then shown as a table
// and drawn as bars.
//
// The computation runs as three cached steps, each rebuilt only when what it
// depends on changed: the matrix structure (the grouping of both sides and
// the rows of each cell, keyed by the serial numbers of the two columns and
// of the mask), the values (the statistic per cell with its margins and the
// order of the groups, keyed by the value column's serial number and the
// statistic's tag) and the data to draw (series, names, extremes). A change
// of a setting drops exactly the caches it feeds.
//
//   KRPivotCommand.cpp            settings, defaults and colours
//   +Cache.cpp                    the invalidation table, the clear chain, the update steps
//   +Axes.cpp                     the axis and range answers
//   KRPivotGrouping*.cpp          the grouping of one side (texts, numbers, dates)
//   KRPivotMatrix.cpp             the rows of each cell
//   KRPivotStatistics.cpp         the statistic per cell and the margins
//   KRPivotOrder.cpp              the order of the groups by value
//   KRPivotDataToDraw.cpp         the series and extremes the bars are drawn from
//   +Panel.cpp                    the result table's layout, the summary line, the grouping pages
//   KRPivotGeometry.cpp           the bars, outlines, error bars and hit rectangles in data space
//   +Bars.cpp                     the geometry cache and the drawing of fills, outlines and error bars
//   +Labels.cpp                   value labels on the bars
//   +Fills.cpp                    colour, pattern, gradient and label format per value number
//   +Table.cpp                    the result table's cell texts and copying
//   +Legend.cpp                   legend name, entries, swatches and custom-legend tiles
//   +Extraction.cpp               derived columns, single values and the extraction actions
//   +Hover.cpp                    hover texts, the context-menu item, clicks into variables
//   +Clicks.cpp                   the click-option view: check boxes and their variable pop-ups
//   +Sliders.cpp                  palettes and the sliders of the number settings
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Pivot/KRPivotDataToDraw.h"
#include "app/Graphs/Commands/Pivot/KRPivotGeometry.h"
#include "app/Graphs/Commands/Pivot/KRPivotGrouping.h"
#include "app/Graphs/Commands/Pivot/KRPivotMatrix.h"
#include "app/Graphs/Commands/Pivot/KRPivotPanel.h"
#include "app/Graphs/Commands/Pivot/KRPivotStatistics.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRColorGradient.h"
#include "app/Settings/InputControllers/KRPattern.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"

namespace platform {
class PopUpButton;
class TabView;
class TableView;
class TextField;
class View;
}  // namespace platform
class KRPivotTableLink;
class KRDataTableView;
class KRScrollForTableView;
class KRButtonInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRDynamicMenuInputController;
class KRFontInputController;
class KRInputController;
class KRLabelFormatterInstance;
class KRVariableLink;
class KRLineStyleInputController;
class KRMaskInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRTextInputController;
class KRVariableSelectorController;
class VQColor;
class VQDoubleArrayContainer;
class VQIntArrayContainer;

class KRPivotCommand : public KRDrawingCommand, public KRColorSchemePickerDelegate {
public:
    using Group = std::shared_ptr<VQDrawingGroup>;
    static constexpr int32_t kSolid = 1, kGradient = 10, kPattern = 20, kNoise = 30, kScheme = 40;
    static constexpr int kSolidColors = 24, kGradientColors = 12, kPatterns = 6;
    // The most labels of one side offered as derived columns and extracted as columns.
    static constexpr int64_t kMostExtractedLabels = 200;
    // The grouping settings of one side; their keys begin with "Row" or "Column".
    struct Side {
        std::string prefix;  // "Row" or "Column"
        std::shared_ptr<KRTextInputController> nothingLabel;
        std::shared_ptr<KRMenuInputController> stringOption;
        std::shared_ptr<KRColumnSelectorController> stringColumnLabel, stringColumnDisplay;
        std::shared_ptr<KRTextInputController> stringSpecifiedField;
        std::shared_ptr<KRMenuInputController> numberOption;
        std::shared_ptr<KRNumberInputController> numberBinWidth;
        std::shared_ptr<KRColumnSelectorController> numberColumnLabel, numberColumnDisplay;
        std::shared_ptr<KRNumberListInputController> numberSpecifiedList;
        std::shared_ptr<KRMenuInputController> dateOption;
        std::shared_ptr<KRTextInputController> whichMonths;
        std::shared_ptr<KRMenuInputController> monthDisplay;
        std::shared_ptr<KRButtonInputController> areCategories;
        std::shared_ptr<KRDynamicMenuInputController> categoryOrder;
    };
    // The labels and values of one side's groups, as the last grouping left them.
    struct GroupLists {
        std::optional<std::vector<std::string>> labels, display;
        std::shared_ptr<VQDoubleArrayContainer> values;
        // The groups in display order (none: their own order) and the labels in that order.
        std::optional<std::vector<int32_t>> map;
        std::optional<std::vector<std::string>> remapped, remappedDisplay;
        // K: the labels, or the display texts without labels.
        int64_t count() const;
    };

    static constexpr const char* kTooManyCells = "Too many entries in table %@ x %@. The cap is 10,000,000 total cells.";
    // The default colours of series 1 to 12 (13 to 24 repeat them).
    static VQColor defaultSeriesColor(int n);

    KRPivotCommand();
    ~KRPivotCommand() override;
    std::string className() const override { return "KRPivotCommand"; }
    std::string type() const override { return "Analysis"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Pivot"); }
    std::string imageName() const override { return "Pivot"; }

    // ---- settings (KRPivotCommand.cpp) ----
    void createForCommandLine() override;
    void finishConnections() override;
    KRColumnSelectorController& rowsColumn() const { return *rows_; }
    KRColumnSelectorController& columnsColumn() const { return *columns_; }
    KRColumnSelectorController& valuesColumn() const { return *values_; }
    KRMenuInputController& valueType() const { return *valueType_; }
    KRMenuInputController& countValueType() const { return *countValueType_; }
    KRMenuInputController& textValueType() const { return *textValueType_; }
    KRNumberInputController& pForPercentile() const { return *pForPercentile_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRMenuInputController& columnsOrRows() const { return *columnsOrRows_; }
    const Side& rowSide() const { return rowSide_; }
    const Side& columnSide() const { return columnSide_; }
    KRMenuInputController& barType() const { return *barType_; }
    KRNumberInputController& combinedWidth() const { return *combinedWidth_; }
    KRNumberInputController& betweenBars() const { return *betweenBars_; }
    KRMenuInputController& errorStyle() const { return *errorStyle_; }
    // Any setting by its key (the drawing settings have no accessor of their own); none for other keys.
    KRInputController* setting(const std::string& key) const;
    const std::vector<std::string>& settingKeys() const { return keys_; }
    // Each number that is 0 or more becomes the starting selection of "Rows", "Columns" and "Values".
    void setRowColumnColumnColumnValueColumn(int64_t row, int64_t column, int64_t value);
    // Added from the menus: the rows, columns and values the selection gave.
    void takeStartingColumns(int64_t row, int64_t column, int64_t value) override {
        setRowColumnColumnColumnValueColumn(row, column, value);
    }
    // The category-order menus: "Automatic", then for a text variable the
    // orders by margins and by each group of the other side.
    bool answers(KROwnerQuestion question) const override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;
    // The click-action indicator follows whether a click action is included.
    void updateClickOptionVisibility() { clickIndicatorShown_ = includeClickAction(); }
    bool clickIndicatorShown() const { return clickIndicatorShown_; }

    // ---- changes, caches and update steps (+Cache.cpp) ----
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void clearMatrixCache();
    void clearValueCache();
    void clearRemapping();
    void clearDataCache();
    void clearOutlineCache();
    // For the kinds of the command's own axes.
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    void updateCommandResultNeeded() override {
        updateCache();
        if (!dataTableUpToDate_) updateDataTable();
    }
    void updateMatrixStructure();
    void updateValueCache();
    void updateDataToDraw();
    // Why a statistic of the value column's numbers has nothing to work on:
    // the matrix holds rows, but none with a finite value. None otherwise.
    std::optional<std::string> noNumbersExplanation() const;
    // The reason of the command's row (+Problems.cpp): no number, then a
    // setting that cannot be read, then a series without a value; none when whole.
    std::optional<std::string> drawingProblem() const;
    std::optional<std::string> unreadableSetting() const;
    std::optional<std::string> unreadableLook() const;
    std::optional<std::string> sideProblem(const Side& side, KRColumnSelectorController& column,
                                           const std::string& name) const;
    std::optional<std::string> seriesWithoutValues() const;
    // The grouping of one side for its column (none: the nothing label), over n rows.
    std::optional<KRPivotGrouping> quantizeEntries(const KRColumnLink* column, const VQCharacterArrayContainer* mask,
                                                   int64_t n, const Side& side) const;
    // The statistic's tag of the path in use (0 while "Values" names no column).
    int32_t statisticTag();
    bool statisticHasMargins();

    // ---- computed state ----
    int64_t rowSerial() const { return rowSerial_; }
    int64_t colSerial() const { return colSerial_; }
    int64_t mSerial() const { return mSerial_; }
    const std::optional<KRPivotGrouping>& rowsQuantized() const { return rowsQuantized_; }
    const std::optional<KRPivotGrouping>& columnsQuantized() const { return columnsQuantized_; }
    const GroupLists& rowLists() const { return rowLists_; }
    const GroupLists& columnLists() const { return columnLists_; }
    const std::shared_ptr<VQIntArrayContainer>& matrixOfStarts() const { return matrixOfStarts_; }
    const std::shared_ptr<VQIntArrayContainer>& indicesForMatrix() const { return indicesForMatrix_; }
    int64_t howManyRowsWereUsedInMatrix() const { return howManyRowsWereUsedInMatrix_; }
    int64_t valueSerial() const { return valueSerial_; }
    int64_t valueCountType() const { return valueCountType_; }
    const std::shared_ptr<VQDoubleArrayContainer>& valueCache() const { return valueCache_; }
    const std::shared_ptr<VQDoubleArrayContainer>& secondValueCache() const { return secondValueCache_; }
    const std::shared_ptr<VQDoubleArrayContainer>& valueRowsCache() const { return valueRowsCache_; }
    const std::shared_ptr<VQDoubleArrayContainer>& valueColumnsCache() const { return valueColumnsCache_; }
    double valueRowsAndColumns() const { return valueRowsAndColumns_; }
    const std::optional<KRPivotDataToDraw>& dataToDraw() const { return dataToDraw_; }
    const std::optional<std::string>& errorWhenQuantizing() const { return errorWhenQuantizing_; }
    const std::optional<std::string>& errorWhenComputingTable() const { return errorWhenComputingTable_; }
    const std::optional<std::string>& errorWhenCreatingGraphic() const { return errorWhenCreatingGraphic_; }
    bool dataTableUpToDate() const { return dataTableUpToDate_; }
    void setDataTableUpToDate(bool flag) { dataTableUpToDate_ = flag; }
    // The outline cache the bar drawing fills; its generation grows when it is dropped.
    int64_t outlineGeneration() const { return outlineGeneration_; }
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }

    // ---- axis answers (+Axes.cpp) ----
    // "Categories Display" of the data to draw, else "Categories"; likewise the value names.
    std::optional<std::vector<std::string>> categories() const;
    std::optional<std::vector<std::string>> valueNames() const;
    bool categoriesAlongX() const;
    bool xIsCategories() const override;
    bool yIsCategories() const override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    std::optional<platform::PropertyList> xCategoryInfo() const override;
    std::optional<platform::PropertyList> yCategoryInfo() const override;
    bool xWantsIntegerAxis() const override;
    bool yWantsIntegerAxis() const override;
    bool requiresXFloatAxis() const override { return !xWantsIntegerAxis(); }
    bool requiresYFloatAxis() const override { return !yWantsIntegerAxis(); }
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    double positionOffsetValue() const { return 0.0; }
    double combineWidthValue() const;
    double betweenBarsValue() const;

    // ---- settings panel (+Panel.cpp) ----
    // The panel's model, made when the panel is first shown; none without one.
    const std::optional<KRPivotPanel>& panel() const { return panel_; }
    void showPanel();
    void disconnectPanel();
    // Columns, titles and separator lines of the result table (at most 500 data columns).
    void updateDataTable();
    // "%@ rows and %@ columns, total of %@ rows from table", empty without a matrix.
    void updateMatrixInfo();
    // The grouping page of each side for the kind of its column.
    void adjustViews();
    // The grouping page for a side's column: "Nothing" without one, else
    // "String", "Date" or "Number" by its kind; a side's "Are Categories"
    // check box only serves the dates' and numbers' pages.
    static std::string groupingPageFor(KRColumnLink* column);
    // The page of the side ("Row" or "Column") as its column selector has it now.
    std::string groupingPageOf(const std::string& side) const;
    // The panel "Pivot Command": the settings' controls, the result table
    // (its data source is the command), the summary line and the two colour
    // scheme pickers, made once from a fresh twin whose controls this
    // command takes over (the click options have a panel of their own). On
    // a display the settings' lines lead the panel, the summary line and the
    // result table, in its scroll view, follow at its foot.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    struct PanelViews {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<KRDataTableView> table;
        std::shared_ptr<KRScrollForTableView> tableScroll;
        std::shared_ptr<platform::TextField> information;
        // The grouping inputs of each side, one page per kind of column
        // ("Nothing", "String", "Date", "Number"), and the bar spacing's view.
        std::shared_ptr<platform::TabView> rowSettings, columnSettings;
        std::shared_ptr<platform::View> betweenBars;
        std::shared_ptr<KRColorSchemePicker> colorSchemePicker, gradientColorSchemePicker;
    };
    const PanelViews& panelViews() const { return panelViews_; }
    bool panelExists() const { return panelViews_.view != nullptr; }
    const std::shared_ptr<platform::View>& panelView() const { return panelViews_.view; }
    void setPanelView(std::shared_ptr<platform::View> view);
    // Only from another pivot command ("Wrong type - KRPivotCommand" otherwise).
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    static constexpr double kPanelHeight = 560;
    // The result table's scroll view: this high, the row's width less its margins.
    static constexpr double kResultTableHeight = 200;
    // While set, the table's data source does not report the table out of date.
    bool currentlyUpdatingTable() const { return currentlyUpdatingTable_; }

    // ---- terms of the result (+Table.cpp) ----
    // The labels in display order (the remapped lists first) and in natural order.
    std::vector<std::string> rowLabelsDisplayed() const;
    std::vector<std::string> columnLabelsDisplayed() const;
    std::vector<std::string> rowLabelsNatural() const;
    std::vector<std::string> columnLabelsNatural() const;
    // The natural index of a display position (the position itself without a category order).
    int64_t naturalRow(int64_t display) const;
    int64_t naturalColumn(int64_t display) const;
    int64_t displayRow(int64_t natural) const;
    int64_t displayColumn(int64_t natural) const;
    // The tag of "Text Value Type", "Value Type" or "Count Value Type", by the value column's kind.
    int32_t valueTypeInForce() const;
    bool valueTypeFromValueMenu() const;
    bool valueTypeHasSecond() const;
    // The statistics are dates: a date value column and a date-keeping "Value Type".
    bool statisticsAreDates() const;

    // ---- the result table's data source (+Table.cpp) ----
    int64_t numberOfRowsInTableView();
    // The cell's text; none while the table's columns are rebuilt. `editing`: the cell is being edited.
    std::optional<std::string> objectValueForTableColumnRow(const std::string& identifier, int64_t row,
                                                            bool editing = false);
    // Rows selected: every table column; else the selected table columns.
    bool copyFromTable(const std::vector<std::string>& selectedColumns, const std::vector<int64_t>& selectedRows);
    // Whole columns as text and column data on the pasteboard; NO (a beep) without totals.
    bool copyColumnsRows(const std::vector<std::string>& identifiers, const std::vector<int64_t>& rows);
    // The column descriptions copyColumnsRows hands to the data table.
    std::vector<platform::PropertyList> columnDescriptions(const std::vector<std::string>& identifiers);

    // ---- fills by value number (+Fills.cpp) ----
    std::optional<VQColor> fillColorForNumber(int64_t n);
    std::optional<VQColor> patternFillColorForNumber(int64_t n);
    KRPattern::Ptr patternForNumber(int64_t n, const std::optional<VQColor>& lineColor);
    std::optional<VQColor> colorForGradient(int64_t k);
    KRColorGradient::Ptr gradientForNumber(int64_t n);
    std::optional<VQColor> passthroughColorFor(KRColorSelectorController& input) override;
    // None: the bars carry no value labels.
    std::shared_ptr<KRLabelFormatterInstance> numberFormatter() const;
    // The names a colour scheme chosen in "Row Color Scheme" or "Column Color Scheme" can offer colours for.
    std::optional<std::vector<std::string>> entriesForScheme(const KRVariableLink* scheme);
    // The colour-scheme fill ("Style" 40) of value number n; none without a colour.
    std::optional<VQColor> schemeColorForNumber(int64_t n);
    int32_t styleTag() const;

    // ---- the bars (+Bars.cpp, +Labels.cpp) ----
    Group computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    // Brings the geometry cache up to date for the information and draws it.
    Group computeBarGraphObjectForScale(const InfoPtr& info);
    KRPivotLayout layoutFor(bool categoryAxisLogarithmic) const;
    const std::optional<KRPivotShapes>& geometry() const { return geometry_; }
    bool geometryDomainLog() const { return cachedOutlineDomainLog_; }
    int64_t cacheNumberForRectangles() const { return cacheNumberForRectangles_; }
    double outlineWidth() const;
    double errorLineWidth() const;
    Group labelGroup(const VQ1DAdezDrawingInfo& info, double outlineWidth);

    // ---- legend (+Legend.cpp) ----
    bool partOfLegend() override;
    std::optional<std::vector<std::shared_ptr<KRLegendItem>>> legendControllers() override;
    std::string legendName() const override;
    std::string rowTitle() const override;
    Group drawLegendIntoForLineNumber(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                      const platform::PropertyList& information, int64_t n);
    const std::vector<std::string>& customLegendOptions() const override;
    int64_t howManyLegendEntriesFor(const std::string& option) const override;
    std::string nameForLegendTypeLocation(const std::string& option, int64_t i, KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;

    // ---- derived columns, values and extraction (+Extraction.cpp) ----
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    KRDerivedColumn::Info derivedColumnInfoForName(const std::string& name) override;
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    KRDerivedColumn returnEmpty(const std::string& name) const;
    std::vector<std::string> numericalValueNames() override;
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void extractFlattened();
    void extractAllColumns();
    void extractAllRows();
    // Shows a column of the table: its view opened for editing (or the view of
    // the nearest enclosing group that has one) scrolled into sight, with a
    // floating arrow at its icon for kArrowSeconds.
    static void selectColumn(AmbrelColumn* column);
    static constexpr double kArrowSeconds = 3;

    // ---- hover, context menu and clicks (+Hover.cpp) ----
    // The cell (display row, display column) whose bar holds the point in graph coordinates.
    std::optional<std::pair<int64_t, int64_t>> cellAt(double x, double y) const;
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance, const VQ1DAdezDrawingInfo& info) override;
    // Adds "Select underlying rows" when the point (view coordinates) is on a cell; YES when added.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    // The data-table rows of the cell at r + R × k (natural indexes).
    std::vector<int64_t> underlyingRows(int64_t tag) const;
    void selectUnderlyingRows(int64_t tag, bool extend);
    bool hitTestWithEvent(_Point2D point, const platform::Event& event, platform::PropertyList& extra,
                          platform::PropertyList& hitInfo) override;
    bool clickOptionIsActive() const;

    // ---- the click-option view (+Clicks.cpp) ----
    // The name of the view, as the command's click options are shown.
    static constexpr const char* kClickOptionsViewName = "Pivot Command - Clicks";
    bool allowClickAction() const override { return true; }
    // Makes the view and connects the four options to its check boxes (tags
    // 100, 102, 200, 202) and their variables to the pop-ups with the tag after.
    void loadViewForClickOptions() override;
    void disconnectViewForClickOptions() override;
    std::shared_ptr<platform::View> viewForPopOver() const override { return clickOptionsView_; }
    const std::shared_ptr<platform::View>& viewForClickOptions() const { return clickOptionsView_; }
    // The tag of the check box of option 0 … 3 (row label, row number, column label, column number).
    static int clickBoxTag(size_t option);

    // ---- palettes and sliders (+Sliders.cpp) ----
    int64_t howManyColorsToPick(KRColorSchemePicker& picker) override;
    void pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) override;
    bool answersColorPickerColorRange() const override { return true; }
    std::optional<std::pair<VQColor, VQColor>> colorPickerColorRange(KRColorSchemePicker& picker) override;
    bool answersCurrentColorList() const override { return true; }
    std::optional<std::vector<VQColor>> currentColorList(KRColorSchemePicker& picker) override;
    KRDocumentLink* pickerDocument() override { return document(); }
    void setGradientColorSchemePicker(KRColorSchemePicker* picker) { gradientColorSchemePicker_ = picker; }
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    std::optional<std::string> formatValueForInput(double value, KRNumberInputController& input) override;

private:
    // The settings' lines, each side's grouping pages, the summary line and
    // the result table placed in the panel, from its top down.
    void layOutPanel();
    // A side's grouping pages under their title, from `top` down: each page
    // holds the lines of the grouping settings of its kind of column, the
    // page of the side's column shown (adjustViews). Answers the bottom edge.
    double layOutGroupingPages(platform::View& view, const std::shared_ptr<platform::TabView>& side,
                               const std::string& prefix, double top);
    static double groupingPagesHeight();
    static constexpr double kGroupingTitle = 22;
    // The setting lines that are on no grouping page.
    std::vector<std::string> linesOffTheGroupingPages();
    // The result table as wide as its columns and as tall as its rows (at
    // least its scroll view), redrawn.
    void fitTableToRows();
    void createSide(Side& side, const std::string& prefix);
    void connectSide(Side& side);
    void add(const std::shared_ptr<KRInputController>& input, const std::string& key);
    KRPivotGroupingOptions optionsFor(const Side& side) const;
    bool regroupFor(const Side& side, KRColumnSelectorController& chosen, KRDependencyBase* changed) const;
    void checkOrderFor(const Side& side, KRColumnSelectorController& chosen, KRDependencyBase* changed, bool dropped);
    void connectViewForClickOptions();
    // The option's pop-up lists "Nothing" and the variables its chooser accepts, the chosen one selected.
    void updateClickChooser(size_t option);
    void clickVariableChosen(platform::ActionSender& sender);
    // Steps of the matrix structure.
    bool groupSides(const KRColumnLink* rowColumn, const KRColumnLink* columnColumn, int64_t n,
                    const VQCharacterArrayContainer* mask);
    void buildMatrix(int64_t n);
    void orderGroups();
    VQBoundingRange categoryRange(bool linear) const;
    VQBoundingRange valueRange(bool linear) const;
    bool categorySideHasWidth() const;
    bool categorySideAreCategories() const;
    bool countsRowsOrValues() const;

    // Data and statistic.
    std::shared_ptr<KRColumnSelectorController> rows_, columns_, values_;
    std::shared_ptr<KRMenuInputController> valueType_, countValueType_, textValueType_;
    std::shared_ptr<KRNumberInputController> pForPercentile_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRMenuInputController> columnsOrRows_;
    Side rowSide_, columnSide_;
    // The drawing settings the axis answers read.
    std::shared_ptr<KRMenuInputController> barType_, errorStyle_;
    std::shared_ptr<KRNumberInputController> combinedWidth_, betweenBars_;
    // Click options: the four check boxes and their variable selectors.
    std::vector<std::shared_ptr<KRButtonInputController>> clickBoxes_;
    std::vector<std::shared_ptr<KRVariableSelectorController>> clickVariables_;
    std::shared_ptr<platform::View> clickOptionsView_;
    std::vector<std::shared_ptr<platform::PopUpButton>> clickChoosers_;
    // Every setting by key, in the order they are connected.
    std::map<std::string, std::shared_ptr<KRInputController>> settings_;
    std::vector<std::string> keys_;
    bool clickIndicatorShown_ = false;

    // Grouping state.
    int64_t rowSerial_ = -1, colSerial_ = -1, mSerial_ = -1;
    std::optional<KRPivotGrouping> rowsQuantized_, columnsQuantized_;
    GroupLists rowLists_, columnLists_;
    std::shared_ptr<VQIntArrayContainer> matrixOfStarts_, indicesForMatrix_;
    std::shared_ptr<const KRPivotMatrix::Placement> matrixPlacement_;
    // The value column laid out by cell, kept with the matrix for the column
    // of that serial number: changing the statistic reuses it.
    std::optional<KRPivotStatistics::Layout> valueLayout_;
    int64_t valueLayoutSerial_ = -1;
    int64_t howManyRowsWereUsedInMatrix_ = 0;
    // Value state.
    int64_t valueSerial_ = -1, valueCountType_ = 0;
    std::shared_ptr<VQDoubleArrayContainer> valueCache_, secondValueCache_, valueRowsCache_, valueColumnsCache_;
    double valueRowsAndColumns_ = 0;
    // Drawing state.
    std::optional<KRPivotDataToDraw> dataToDraw_;
    int64_t outlineGeneration_ = 0;
    std::optional<std::string> errorWhenQuantizing_, errorWhenComputingTable_, errorWhenCreatingGraphic_;
    bool dataTableUpToDate_ = false;
    bool currentlyUpdatingTable_ = false;
    std::optional<KRPivotPanel> panel_;
    PanelViews panelViews_;
    std::shared_ptr<KRPivotTableLink> tableLink_;
    KRDerivedDataGuard derivedDataGuard_;
    // The geometry cache (dropped by clearOutlineCache).
    std::optional<KRPivotShapes> geometry_;
    bool cachedOutlineDomainLog_ = false;
    int64_t cacheNumberForRectangles_ = 0;
    KRColorSchemePicker* gradientColorSchemePicker_ = nullptr;
};
