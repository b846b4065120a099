#pragma once
// The simple bars command ("Simple Bars"): one bar series per bar row, row j
// of every bar row's column drawn in category j; the bars of a category side
// by side, stacked, stacked to 100 %, or joined into filled areas, along x
// (bar types below 10) or y, filled with solid colours, hatch patterns,
// two-colour noise or gradients, with outlines, error bars and labels.
//
// The value cache (one KRSimpleBarsValues per bar row) is brought up to
// date by the range queries, which the graph asks before it draws; the
// geometry is built from it on the first drawing after it was dropped.
//
//   KRSimpleBarsCommand.cpp     settings, defaults, menus, small queries
//   +Storage.cpp                older stored forms, the bar-row list, drops, changes
//   +Cache.cpp                  the value cache, percentages, ranges
//   +Fills.cpp                  the colour, pattern and gradient of each bar row
//   +Drawing.cpp                fills, outlines and error bars cropped to the axes
//   +Labels.cpp                 value labels
//   +Icon.cpp                   the command's icon
//   +Clicks.cpp                 click actions, their option view, the context menu
//   +Panel.cpp                  the settings panel (its model)
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsGeometry.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsValues.h"
#include "app/Graphs/Commands/Shared/KRSimpleBarsLink.h"
#include "app/Model/CommandBase/KRInsideEntriesCommand.h"
#include "app/Settings/InputControllers/KRColorGradient.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPattern.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"

class KRButtonInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRFontInputController;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRSimpleBarsSingleController;
class KRVariableSelectorController;
class VQViewList;
class VQDrawingPath;
class VQDrawingPathFromObj;

class KRSimpleBarsCommand : public KRDrawingCommand,
                            public KRLineListOwner,
                            public KRInsideEntriesCommand,
                            public KRColorSchemePickerDelegate,
                            public KRSimpleBarsLink {
public:
    using RowPtr = std::shared_ptr<KRSimpleBarsSingleController>;
    using Group = std::shared_ptr<VQDrawingGroup>;
    static constexpr const char* kRemoveAllRefusal = "Can't delete all of the bars.  Need to leave at least one.";
    static constexpr const char* kDropExplanation = "Add the columns as additional bars.";
    static constexpr int32_t kSolid = 1, kPattern = 20, kNoise = 30, kGradient = 10;
    static constexpr int kSolidColors = 24, kGradientColors = 12, kPatterns = 6;

    KRSimpleBarsCommand();
    ~KRSimpleBarsCommand() override;
    std::string className() const override { return "KRSimpleBarsCommand"; }
    std::string type() const override { return "Simple Bars"; }
    std::string rowTitle() const override;

    // ---- settings (KRSimpleBarsCommand.cpp) ----
    static KRMenuDescription barTypeMenu();
    static KRMenuDescription styleMenu();
    // The specified colour of solid colour n and gradient colour n (1-based).
    static VQColor defaultColor(int n);
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    int32_t barType() const;
    int32_t styleTag() const;
    bool barsAlongX() const { return barType() < 10; }
    static bool stackedFamily(int32_t type) { return (type % 10 >= 2 && type % 10 <= 5); }
    static bool percentageType(int32_t type) { return type % 10 == 4 || type % 10 == 5; }
    static bool areaType(int32_t type) { return type % 10 == 3 || type % 10 == 5; }
    bool xIsCategories() const override;
    bool yIsCategories() const override;
    std::optional<platform::PropertyList> xCategoryInfo() const override;
    std::optional<platform::PropertyList> yCategoryInfo() const override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    double positionOffsetValue() const;
    double combineWidthValue() const;
    double betweenBarsValue() const;
    std::vector<RowPtr> rows() const;
    // The click action is on when any of its four boxes is.
    bool clickActionOn() const;

    KRMenuInputController& barTypeSetting() const { return *barType_; }
    KRColumnSelectorController& categories() const { return *categoryColumn_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRMenuInputController& style() const { return *styleType_; }
    KRNumberInputController& lineWidth() const { return *lineWidth_; }
    KRNumberInputController& combinedWidth() const { return *combinedWidth_; }
    KRColorSelectorController& lineColor() const { return *lineColor_; }
    KRMenuInputController& errorStyle() const { return *errorStyle_; }
    KRColorSelectorController& errorColor() const { return *errorColor_; }
    KRNumberInputController& errorWidth() const { return *errorWidth_; }
    KRFontInputController& labelFont() const { return *labelFont_; }
    KRMenuInputController& labelPlacement() const { return *labelPlacement_; }
    KRMenuInputController& labelRotation() const { return *labelRotation_; }
    KRColorSelectorController& labelBackground() const { return *labelBackground_; }
    KRMaskInputController& mask() const { return *maskController_; }
    KRNumberInputController& patternWidth() const { return *patternWidth_; }
    KRMenuInputController& patternSize() const { return *patternSize_; }
    KRNumberInputController& patternSizeExactly() const { return *patternSizeExactly_; }
    KRMenuInputController& noiseSize() const { return *noiseSize_; }
    KRNumberInputController& positionOffset() const { return *positionOffset_; }
    KRNumberInputController& betweenBars() const { return *betweenBars_; }
    KRColorSelectorController& solidColor(int n) const { return *solidColors_.at(static_cast<size_t>(n - 1)); }
    KRColorSelectorController& gradientColor(int n) const { return *gradColors_.at(static_cast<size_t>(n - 1)); }
    KRColorSelectorController& startGradientColor() const { return *startGradColor_; }
    KRColorSelectorController& patternLineColor() const { return *patternLineColor_; }
    KRColorSelectorController& patternBackground(int n) const { return *pattColors_.at(static_cast<size_t>(n - 1)); }
    KRMenuInputController& patternType(int n) const { return *pattTypes_.at(static_cast<size_t>(n - 1)); }
    KRButtonInputController& overwriteWithValue() const { return *overwriteWithValue_; }
    KRVariableSelectorController& overwriteValueVariable() const { return *overwriteValueVariable_; }

    // ---- stored form, the bar-row list, drops and changes (+Storage.cpp) ----
    // The list as the current version reads it: older "Style" numbers and a
    // single "Pattern Background" converted (the given list is not changed).
    static platform::PropertyList convertOlderKeys(const platform::PropertyList& stored);
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void entryChanged(KRDependencyBase* sender) override {}
    std::vector<std::string> additionalDraggingTypes() const override;
    void bringUpDragExplanation(const KRRowDrop& drop) override;
    bool handleCommandDrag(const KRRowDrop& drop) override;
    // The number columns of the list become bars (text columns and the
    // row-number column are skipped); the first fills a lone empty bar row.
    bool addDroppedColumns(const std::vector<KRColumnLink*>& columns);
    // The panel model: remove buttons, and whether "Between Bars" and the
    // line views show.
    void adjustView() override;
    bool betweenBarsShown() const { return betweenBarsShown_; }
    bool lineViewShown() const { return lineViewShown_; }
    bool iconMarkedChanged() const { return iconChangedFlag_; }
    // The 32 x 32 icon (+Icon.cpp), redrawn when marked changed.
    Group updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    void updateAllLineImages();
    int64_t clickIndicatorRefreshes() const { return clickIndicatorRefreshes_; }
    // The bar-row list's delegate.
    bool answersListOperation(VQListDelegateOperation operation) const override;
    bool canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                             VQDraggableViewsController& controller, std::string& message) override;

    // ---- the bar rows for callers outside the command (+Rows.cpp) ----
    std::vector<RowPtr> singleBarControllers() const { return rows(); }
    // A new row at the end (at position n, clamped), with undo.
    RowPtr addNewBar();
    RowPtr addBarAtLocation(int64_t n);
    // The bars and a bar added as the embedding interface sees them.
    std::vector<std::shared_ptr<KRSimpleBarLink>> barLinks() const override;
    void appendBar() override { addNewBar(); }
    void moveBarFrom(int64_t from, int64_t to) override;
    // Removes row n with undo. The command keeps at least one row (its
    // filling, cache and the column selection all start from the first
    // one): removing the only row, or a row outside the list, is refused
    // with a message and answers NO.
    bool removeBarNumber(int64_t n) override;
    // The value column selector of row n; none outside the list.
    KRColumnSelectorController* columnNumber(int64_t n) const override;
    std::vector<KRColumnSelectorController*> rowColumnSelectors() const override;
    // The first text column becomes "Categories"; the row-number column is
    // skipped; the other columns fill the first row, then new rows after it.
    void setColumnSelection(const std::vector<KRColumnLink*>& columns) override;
    // The rows as the streamed command language addresses them ("line n", "add line n").
    std::vector<KRInputController*> insideEntries() override;
    void addInsideEntryAtLocation(int64_t index) override { addBarAtLocation(index); }
    // Undo keys of the rows: "Line-%d" (a row, from 0), "Column-%d" and
    // "Legend-%d" (a row's value column and legend text, from 1).
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;

    // ---- setting aids (+Sliders.cpp) ----
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    // "width/%d", "-width/%d", "-width", "width/2" or "-width/2" for a value
    // that is that fraction of "Combined Width"; none otherwise.
    std::optional<std::string> formatValueForInput(double value, KRNumberInputController& input) override;
    // The palettes: picked colours go to the solid colours, or to the
    // gradient end colours from the gradient's picker; each keeps its alpha.
    int64_t howManyColorsToPick(KRColorSchemePicker& picker) override;
    void pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) override;
    bool answersColorPickerColorRange() const override { return true; }
    std::optional<std::pair<VQColor, VQColor>> colorPickerColorRange(KRColorSchemePicker& picker) override;
    bool answersCurrentColorList() const override { return true; }
    std::optional<std::vector<VQColor>> currentColorList(KRColorSchemePicker& picker) override;
    KRDocumentLink* pickerDocument() override { return document(); }
    void setGradientColorSchemePicker(KRColorSchemePicker* picker) { gradientColorSchemePicker_ = picker; }

    // ---- legend, samples and hit test (+Legend.cpp) ----
    bool partOfLegend() override { return true; }
    // The rows with a legend text, in the order the series appear across or up the graph.
    std::optional<std::vector<std::shared_ptr<KRLegendItem>>> legendControllers() override;
    const std::vector<std::string>& customLegendOptions() const override;
    int64_t howManyLegendEntriesFor(const std::string& option) const override;
    std::string nameForLegendTypeLocation(const std::string& option, int64_t k,
                                          KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocation(const std::string& option, int64_t k, const VQRect& rect);
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;
    // {"Simple Bars Row": the category row, "Simple Bars Column": the bar row}
    // of the bar under a point of the last drawing; none off the bars.
    std::optional<platform::PropertyList> performHitTest(_Point2D point);
    // The sample of one row inside the rectangle; none for a row not in the list.
    Group drawLegendIntoForLine(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                const platform::PropertyList& information, const KRSimpleBarsSingleController& row);

    // ---- clicks and the context menu (+Clicks.cpp) ----
    bool hitTest(_Point2D point) override;
    // A click on a bar; with the click action on it writes the chosen
    // variables (each change one undo step, marking the click handled); the
    // hit entries and the common hit information go into hitInfo.
    bool hitTestWithEvent(_Point2D point, const platform::Event& event, platform::PropertyList& extra,
                          platform::PropertyList& hitInfo) override;
    bool allowClickAction() const override { return true; }
    bool clickOptionIsActive() const { return clickActionOn(); }
    // The click-option view: check boxes 100, 200, 300, 400 with their
    // variable pop-ups 101, 201, 301, 401.
    void loadViewForClickOptions() override;
    void disconnectViewForClickOptions() override;
    std::shared_ptr<platform::View> viewForPopOver() const override { return clickOptionsView_; }
    // Over a bar: "Bars Command" (not in a command-line document), the
    // "Bar Type" and "Style" submenus, and "Label Font" when a row has labels.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the settings panel (+Panel.cpp) ----
    // Each bar row's lines: "Values", its error type and columns (the
    // negative one while the type reads the sides apart), its label column
    // and legend; the second row's "Values 2" and so on.
    std::vector<std::pair<std::string, KRInputController*>> rowSettingLines() const override;
    // The lines' buttons: "addBarRow:" adds a bar row at the end,
    // "removeLastBarRow:" removes the last (never the only one).
    static constexpr const char* kAddBarRowAction = "addBarRow:";
    static constexpr const char* kRemoveLastBarRowAction = "removeLastBarRow:";
    // Made on first use from a fresh twin whose views the command takes over.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    KRColorSchemePicker* colorSchemePicker() const { return colorSchemePicker_.get(); }
    KRColorSchemePicker* gradientColorSchemePicker() const { return gradientColorSchemePicker_; }
    const std::shared_ptr<VQViewList>& viewListForEntries() const { return viewListForEntries_; }
    const std::shared_ptr<platform::View>& betweenBarsView() const { return betweenBarsView_; }
    const std::shared_ptr<platform::View>& widthAndColorForLine() const { return widthAndColorForLine_; }
    double currentSizeOfView() const { return currentSizeOfView_; }
    // A double click on a row's sample: with solid or gradient fills the
    // settings open with the well of that row's colour active.
    void doubleClickForTile(const KRSimpleBarsSingleController& row);

    // ---- the value cache (+Cache.cpp) ----
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    bool requiresXFloatAxis() const override { return false; }
    bool requiresYFloatAxis() const override { return false; }
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr&) override { return nullptr; }
    const std::optional<std::vector<KRSimpleBarsValues>>& cachedValues() const { return cachedValues_; }
    const VQBoundingRange& sideBySideRange() const { return sideBySideRange_; }
    const VQBoundingRange& stackedRange() const { return stackedRange_; }
    const VQBoundingRange& stackedRangeForLog() const { return stackedRangeForLog_; }
    const VQBoundingRange& valueRange() const { return valueRange_; }
    const VQBoundingRange& valueRangeLogarithmic() const { return valueRangeLogarithmic_; }
    const VQBoundingRange& domainRange() const { return domainRange_; }
    int64_t rebuilds() const { return rebuilds_; }
    // The geometry cache fields dropped.
    void dropGeometry();

    // ---- fills per bar row (+Fills.cpp) ----
    std::optional<VQColor> fillColorForNumber(int64_t n);
    std::optional<VQColor> patternFillColorForNumber(int64_t n);
    KRPattern::Ptr patternForNumber(int64_t n, const std::optional<VQColor>& lineColor);
    std::optional<VQColor> colorForGradient(int64_t n);
    KRColorGradient::Ptr gradientForNumber(int64_t n);
    std::optional<VQColor> passthroughColorFor(KRColorSelectorController& input) override;
    bool answers(KROwnerQuestion question) const override;

    // ---- drawing (+Drawing.cpp, +Labels.cpp) ----
    Group computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    const std::optional<KRSimpleBarsShapes>& geometry() const { return geometry_; }
    int64_t geometryBuilds() const { return geometryBuilds_; }
    double outlineWidth();
    double errorLineWidth();

protected:
    // KRLineListOwner
    KRDependencyBase& listNode() override { return *this; }
    const KRDependencyBase& listNode() const override { return *this; }
    KRInputOwner& listInputOwner() override { return *this; }
    void announceChange() override;
    LinePtr newLine() override;
    void nameUndoAction(const std::string& name) override;
    // The bar rows' lines follow the rows.
    void linesRearranged() override { rowLinesChanged(); }

private:
    // +Cache.cpp
    bool cacheChanged(int64_t maskNumber) const;
    void rebuildValues(const VQCharacterArrayContainer* mask, int64_t maskNumber);
    std::optional<std::string> noBarsExplanation(const std::vector<RowPtr>& all, bool masked) const;
    void cookPlain();
    void cookPercentages();
    void computeSideBySide();
    void computeStacked();
    // +Drawing.cpp
    struct Frame;
    void addFill(VQDrawingGroup& into, const Frame& frame, size_t row);
    void addNoise(VQDrawingGroup& into, const Frame& frame, size_t row,
                  const std::shared_ptr<VQDrawingPathFromObj>& crop);
    void addErrors(VQDrawingGroup& into, const Frame& frame);
    // +Legend.cpp: the noise (in each rectangle), gradient (over the frame, up
    // for bars along x, across otherwise) or pattern (over the frame) of bar
    // row n clipped to a shape; none for another style or nothing to show.
    Group clippedFill(int32_t style, int64_t n, const std::shared_ptr<VQDrawingPath>& clip, const VQRect& frame,
                      const std::vector<VQRect>& noiseRectangles, bool highQuality);
    // +Labels.cpp
    Group labelGroup(const VQ1DAdezDrawingInfo& info, double outlineWidth);

    // Settings, in the order they are attached.
    std::shared_ptr<KRMenuInputController> barType_;
    std::shared_ptr<KRColumnSelectorController> categoryColumn_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRMenuInputController> styleType_;
    std::shared_ptr<KRNumberInputController> lineWidth_, combinedWidth_;
    std::shared_ptr<KRColorSelectorController> lineColor_;
    std::shared_ptr<KRMenuInputController> errorStyle_;
    std::shared_ptr<KRColorSelectorController> errorColor_;
    std::shared_ptr<KRNumberInputController> errorWidth_;
    std::shared_ptr<KRFontInputController> labelFont_;
    std::shared_ptr<KRMenuInputController> labelPlacement_, labelRotation_;
    std::shared_ptr<KRColorSelectorController> labelBackground_;
    std::shared_ptr<KRMaskInputController> maskController_;
    std::shared_ptr<KRNumberInputController> patternWidth_;
    std::shared_ptr<KRMenuInputController> patternSize_;
    std::shared_ptr<KRNumberInputController> patternSizeExactly_;
    std::shared_ptr<KRMenuInputController> noiseSize_;
    std::shared_ptr<KRNumberInputController> positionOffset_, betweenBars_;
    std::array<std::shared_ptr<KRColorSelectorController>, kSolidColors> solidColors_;
    std::array<std::shared_ptr<KRColorSelectorController>, kGradientColors> gradColors_;
    std::shared_ptr<KRColorSelectorController> startGradColor_, patternLineColor_;
    std::array<std::shared_ptr<KRColorSelectorController>, kPatterns> pattColors_;
    std::array<std::shared_ptr<KRMenuInputController>, kPatterns> pattTypes_;
    std::shared_ptr<KRButtonInputController> overwriteWithBarLabel_, overwriteWithRowNumber_, overwriteWithValue_,
        overwriteSetWithBarLabel_;
    std::shared_ptr<KRVariableSelectorController> overwriteBarLabelVariable_, overwriteRowNumberVariable_,
        overwriteValueVariable_, overwriteSetVariable_;

    // The value cache.
    std::optional<std::vector<KRSimpleBarsValues>> cachedValues_;
    bool sideBySideCachedUpToDate_ = false, stackedCachedUpToDate_ = false;
    VQBoundingRange sideBySideRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange sideBySideRangeForLog_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange stackedRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange stackedRangeForLog_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange domainRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange valueRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange valueRangeLogarithmic_ = VQBoundingRangeCreateInvalid();
    int32_t minValueOverall_ = 2000000000, maxValueOverall_ = 0;
    bool xIsLinear_ = true, yIsLinear_ = true, valuesArePercentages_ = false;
    int64_t rebuilds_ = 0;
    std::shared_ptr<VQCharacterArrayContainer> overallMask_;

    // The geometry cache, and the data-space plots made from it.
    std::optional<KRSimpleBarsShapes> geometry_;
    int64_t geometryBuilds_ = 0;

    // The palette menu of the gradient end colours (the settings view's).
    KRColorSchemePicker* gradientColorSchemePicker_ = nullptr;

    // The settings panel and the click-option view.
    std::shared_ptr<platform::View> panelView_, widthAndColorForLine_, betweenBarsView_, clickOptionsView_;
    std::shared_ptr<VQViewList> viewListForEntries_;
    std::shared_ptr<KRColorSchemePicker> colorSchemePicker_, gradientPicker_;
    double currentSizeOfView_ = 26;

    // The panel model.
    bool betweenBarsShown_ = true, lineViewShown_ = true;
    bool iconChangedFlag_ = true;
    Group icon_;
    int64_t clickIndicatorRefreshes_ = 0;
};
