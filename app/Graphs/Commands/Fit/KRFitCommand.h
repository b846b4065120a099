#pragma once
// The fit command ("Fit"): fits a model y = f(x) to an x and a y column,
// optionally weighted, masked and restricted to an x interval, and draws the
// fitted curve with an optional fill, guess curve and confidence or
// prediction band. The models are chosen by tag: a line through the origin
// (6), a line (1), polynomials (2, 3, 5), a sum of given functions (4), an
// exponential (10), a power law (11), local regression (20), an expression
// with named constants (30), a Gaussian (40) and peaks (41); 99 fits
// nothing.
//
// What it computes forms a chain, each link made only when missing: the
// point cache (rebuilt when a column, the weight column or the mask changed
// its change number) → the fit result (with the refit without outliers) →
// the curve sampled over the display range → the curve of a zoomed window
// and the drawing. A change drops its link and those after it.
//
// The fits of the models that read no settings, and the evaluations, are
// class operations that keep no state.
//
//   KRFitCommand.cpp        settings, menus, document, token labels
//   +Storage.cpp            stored form (older keys), the old description
//   +Constants.cpp          the constant rows of the expression and the document's parameters
//   +Cache.cpp              the point cache, the fit cycle, sampling, change rules
//   +Linear.cpp             line, polynomial, sum and scale fits; evaluation
//   +Exponential.cpp        exponential and power fits
//   +LOESS.cpp              local regression and its evaluation
//   +Arbitrary.cpp          the expression with named constants
//   +Peaks.cpp              the Gaussian and the peaks
//   +Residuals.cpp          residuals, statistics and the residual graphic
//   +Bands.cpp              confidence and prediction bands; values for computed columns
//   +Drawing.cpp            ranges, the drawing and the crop path
//   +Values.cpp             published values and the parameter table
//   +Columns.cpp            derived columns, their clipboard text, the export actions
//   +Legend.cpp             legend entries and samples
//   +Pointer.cpp            hit test, snapping, context menu, sliders, stored functions
//   +Panel.cpp              the settings panel and the icon
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Fit/KRFitResult.h"
#include "app/Graphs/Commands/Shared/KRFitCommandLink.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/VQExpression/Expression/VQExpression.h"

class KRButtonInputController;
class KRGearButton;
class KRGearButtonDelegate;
class KRMiniPanel;
class KRTextRowsView;
struct KRParameterTableSource;
class MBGraphicViewDelegate;
class VQViewList;
namespace platform {
class Menu;
class MenuItem;
class Button;
class PopUpButton;
class Slider;
class TabView;
class TextField;
class View;
}  // namespace platform
class KRColumnLink;
class KRColumnSelectorController;
class KRFillStyleInputController;
class KRFitSingleConstant;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRNumberSliderInputController;
class KRRangeInputController;
class KRTextInputController;
class KRTokenInputController;
class MBGraphicView;
class VQContainerPlot1D;
class VQDoubleArrayContainer;
class VQIntArrayContainer;

class KRFitCommand : public KRDrawingCommand, public VQDraggableViewsControllerDelegate, public KRFitCommandLink {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;
    using IntArrayPtr = std::shared_ptr<VQIntArrayContainer>;
    using ResultPtr = KRFitResult::Ptr;
    using ConstantPtr = std::shared_ptr<KRFitSingleConstant>;

    // Model tags of "Function Type".
    enum Model : int32_t {
        kLinear = 1, kQuadratic = 2, kCubic = 3, kSum = 4, kPolynomial = 5, kScale = 6,
        kExponential = 10, kPower = 11, kLOESS = 20, kArbitrary = 30, kGaussian = 40, kPeaks = 41, kNoFit = 99
    };
    // Samples of the curve over the display range (500 per local-regression
    // segment), of a zoomed window (200 for local regression) and of the loupe.
    static constexpr int kSamples = 1001;
    static constexpr int kLOESSSamples = 500;
    static constexpr int kLOESSWindowSamples = 200;
    static constexpr int kLoupeSamples = 3000;

    KRFitCommand();
    ~KRFitCommand() override;
    std::string className() const override { return "KRFitCommand"; }
    std::string type() const override { return "Fit"; }
    std::string rowTitle() const override;
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Fit"); }

    // ---- settings (KRFitCommand.cpp) ----
    static KRMenuDescription functionTypeMenu();
    static KRMenuDescription lineStyleMenu();
    static KRMenuDescription fillMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    // Listens to the document's parameter list and view updates; the
    // constant rows get the document too.
    void setDocument(KRDocumentLink* document) override;
    void parameterListChanged(const KRParameterListChange& change) override;
    // A document parameter the arbitrary expression names took a new value: the fit is redone.
    void parameterValueDidChange(KRVariableLink& parameter) override;
    void updateViewIfNeeded() override;
    void setXColumnYColumn(int64_t x, int64_t y);
    int64_t xColumnNumber() const;
    int64_t yColumnNumber() const;
    int32_t model() const { return functionType_->whichTagSelected(); }

    KRColumnSelectorController& xColumn() const { return *xColumn_; }
    KRColumnSelectorController& yColumn() const { return *yColumn_; }
    KRColumnSelectorController& weightColumn() const { return *weightColumn_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRMenuInputController& functionType() const { return *functionType_; }
    KRRangeInputController& fitRangeInterval() const { return *fitRangeInterval_; }
    KRMenuInputController& fitRangeType() const { return *fitRangeType_; }
    KRRangeInputController& displayRangeInterval() const { return *displayRangeInterval_; }
    KRNumberListInputController& displayRangeInclude() const { return *displayRangeInclude_; }
    KRMenuInputController& displayRangeType() const { return *displayRangeType_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRButtonInputController& removeOutliers() const { return *removeOutliers_; }
    KRNumberInputController& outlierDistance() const { return *outlierDistance_; }
    KRButtonInputController& gaussianOffset() const { return *gaussianOffset_; }
    KRNumberInputController& numberOfPeaks() const { return *numberOfPeaks_; }
    KRMenuInputController& peakType() const { return *peakType_; }
    KRMenuInputController& valueErrorType() const { return *valueErrorType_; }
    KRTextInputController& sumOfEntries() const { return *sumOfEntries_; }
    KRNumberInputController& polynomialOrder() const { return *polynomialOrder_; }
    KRNumberInputController& digitsInExpression() const { return *digitsInExpression_; }
    KRMenuInputController& smoothingOptionLOESS() const { return *smoothingOptionLOESS_; }
    KRNumberInputController& smoothLOESSRadius() const { return *smoothLOESSRadius_; }
    KRNumberSliderInputController& smoothLOESSRadiusSlider() const { return *smoothLOESSRadiusSlider_; }
    KRTextInputController& arbitraryExpression() const { return *arbitraryExpression_; }
    KRLineStyleInputController& guessStyle() const { return *guessStyle_; }
    KRMenuInputController& drawGuess() const { return *drawGuess_; }
    KRFillStyleInputController& fillType() const { return *fillType_; }
    KRNumberInputController& confidencePercentage() const { return *confidencePercentage_; }
    KRLineStyleInputController& confidenceLineStyle() const { return *confidenceLineStyle_; }
    KRMenuInputController& confidenceOption() const { return *confidenceOption_; }
    KRMaskInputController& maskController() const { return *maskController_; }

    // ---- token labels and texts ----
    // Brings the fit up to date, then answers labelInForce.
    platform::PropertyList labelForTokenName(const std::string& label) override;
    // The value of a label from the columns and the result in force, as
    // they are: nothing is computed.
    platform::PropertyList labelInForce(const std::string& label) const;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    bool propertyIsANumber(const std::string& label) override;
    // "X Label", "Y Label", the values of the result in force and "Function",
    // after the fit is brought up to date.
    std::map<std::string, std::string> parameterDictionary();
    // The same texts of the result in force as it is: nothing is computed.
    std::map<std::string, std::string> parameterTextsInForce() const;
    // The names the labels offer after the column names: "Function",
    // "Display" and the published names of the model.
    std::vector<std::string> parameterInfo() const override;
    // Older published names: "σ_Intercept" → "SE Intercept", "σ_Slope" → "SE Slope".
    std::string changeParameterName(const std::string& name) override;
    // The formula of an expression with `digits` significant digits and the
    // base name "f": typeset with superscript exponents and true minus signs,
    // x written as `xName` when given.
    static std::string formulaText(const VQExpression::Ptr& expression, int digits, bool typeset,
                                   const std::optional<std::string>& xName = std::nullopt);
    int howManyDigitsInExpression() const { return howManyDigitsInExpression_; }
    bool needToUpdateFunctionOutput() const { return needToUpdateFunctionOutput_; }
    bool needToReloadParameterOutput() const { return needToReloadParameterOutput_; }

    // ---- stored form (+Storage.cpp) ----
    // The base's list, "Constants", "Constant Memory" (when not empty),
    // "Residual Visible", and an old "Description" still waiting to become a
    // "Multiple Lines" command.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // Turns an old "Description" into a "Multiple Lines" command after this one.
    void updateIfNeeded() override;
    const platform::PropertyList& storedForUpdate() const { return storedForUpdate_; }
    bool residualVisible() const { return residualVisible_; }
    void setResidualVisible(bool flag);

    // ---- the constants of the expression (+Constants.cpp) ----
    // Rebuilds the rows when the unknowns of "Expression" changed (settings
    // of names that leave it are remembered), then links the parameters.
    void updateExpressionConstants();
    // The numeric document parameters among the constants become suppliers.
    void connectParameters();
    // usingSpecified and the constants follow the model.
    void updateSpecifiedView();
    bool usingSpecified() const { return usingSpecified_; }
    const std::vector<std::string>& theConstants() const { return theConstants_; }
    const std::set<std::string>& globalConstants() const { return globalConstants_; }
    const std::optional<platform::PropertyList>& memoryOfPreviousSettings() const { return memoryOfPreviousSettings_; }
    // The undo step of a rebuild: the memory as it was.
    void resetMemory(const platform::PropertyList& memory);
    std::vector<ConstantPtr> constants() const;
    // The parameters of the arbitrary expression (theConstants), and the
    // starting value text and optimise switch of one by name; nothing for a
    // name that is none of them.
    std::vector<std::string> arbitraryFitParameterNames() const override { return theConstants_; }
    void setInitialGuessForParameterRecordUndo(const std::string& text, const std::string& name, bool recordUndo) override;
    void setOptimizeForParameterRecordUndo(bool flag, const std::string& name, bool recordUndo) override;
    VQDraggableViewsController& constantsController() const { return *specifiedFunctionController_; }
    // The list's delegate.
    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return className(); }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                           VQDraggableViewsController& controller,
                                                           bool created) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void sendToController(const platform::PropertyList& record);
    // "Line-%d" for a constant row.
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- the fit cycle (+Cache.cpp) ----
    // The point cache, the fit and the sampled curve, in that order; each
    // step only when its result is missing.
    void updateEverythingXLinearYLinear(bool xLinear, bool yLinear);
    // For the kinds of the command's own axes.
    void updateCache();
    void updateCommandResultNeeded() override { updateCache(); }
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateEverythingXLinearYLinear(xLinear, yLinear); }
    void skippingThisDrawingCommandYLinear(bool xLinear, bool yLinear) override {
        updateEverythingXLinearYLinear(xLinear, yLinear);
    }
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateFunction();
    void updateFunctionValuesXLinearYLinear(bool xLinear, bool yLinear);
    // ---- what it could not draw (+Problems.cpp) ----
    std::optional<std::string> drawingProblem();
    std::optional<std::string> whyFitFailed(int64_t points);
    // Why the points cannot determine the model (too few different x), or
    // give the curve no width to be drawn over; checked before fitting.
    std::optional<std::string> whyPointsCannotBeFitted();
    std::optional<std::string> whyArbitraryFitFailed();
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // A change the command announces itself (constant rows added or removed): a refit.
    void announceChange();
    bool requiresXFloatAxis() const override { return fitResult_ != nullptr; }
    bool requiresYFloatAxis() const override { return fitResult_ != nullptr; }
    int64_t memoryUsed() const override;
    bool iconMarkedChanged() const { return iconChangedFlag_; }

    const ArrayPtr& xyPoints() const { return xyPoints_; }
    const IntArrayPtr& xyBreaks() const { return xyBreaks_; }
    // The table row of each point; none when every row up to the count is a point (point i is row i).
    const IntArrayPtr& rowNumberForPoints() const { return rowNumberForPoints_; }
    const ResultPtr& fitResult() const { return fitResult_; }
    // The refit without outliers when there is one, else the fit; none without a fit.
    const KRFitResult* resultInForce() const { return fitResult_ ? &fitResult_->inForce() : nullptr; }
    const VQBoundingRange& inputDomainRange() const { return inputDomainRange_; }
    const VQBoundingRange& inputDomainRangeLog() const { return inputDomainRangeLog_; }
    const VQBoundingRange& sampledValueRange() const { return sampledValueRange_; }
    const VQBoundingRange& sampledValueRangeLog() const { return sampledValueRangeLog_; }
    const VQBoundingRange& sampledDomainRange() const { return sampledDomainRange_; }
    const VQBoundingRange& sampledDomainRangeLog() const { return sampledDomainRangeLog_; }
    const VQBoundingRange& functionRange() const { return functionRange_; }
    const VQBoundingRange& guessRange() const { return guessRange_; }
    const PlotPtr& functionSampled() const { return functionSampled_; }
    const ArrayPtr& functionSampledEvaluatedAt() const { return functionSampledEvaluatedAt_; }
    const PlotPtr& guessSampled() const { return guessSampled_; }
    const PlotPtr& functionSubSampled() const { return functionSubSampled_; }
    const PlotPtr& guessSubSampled() const { return guessSubSampled_; }
    // "Polynomial Order" rounded, at least 0 and at most 1000; 5 without a number.
    int polynomialOrderForFit();

    // ---- fits of the models that read no settings (+Linear.cpp, +Exponential.cpp) ----
    // Each takes the fit points (2 rows x, y or 3 rows x, y, w) and answers a
    // new result, or none when the data cannot be fitted.
    static ResultPtr fitScale(const ArrayPtr& points);
    static ResultPtr fitLinear(const ArrayPtr& points);
    static ResultPtr fitPolynomialOrder(const ArrayPtr& points, int order);
    static ResultPtr fitSumOfFunctions(const ArrayPtr& points, const std::string& functions);
    // The functions of "Sum of Entries": its text split at each comma, spaces kept.
    static std::vector<std::string> sumEntries(const std::string& text);
    static ResultPtr fitExponential(const ArrayPtr& points);
    static ResultPtr fitPower(const ArrayPtr& points);
    static void setParameterWithNameForFit(double value, const std::string& name, KRFitResult& fit) {
        fit.setParameter(name, value);
    }
    // The fitted values at the x values (through "Coefficients" when the
    // result has them, else its expression); none without either.
    static ArrayPtr evaluateExpressionFromAtLocations(const KRFitResult& fit, const ArrayPtr& x);
    // The same at the x of n points stored with a stride (x of point j at
    // x[j·stride]), handed out block by block to use(first, end, values),
    // the blocks of a polynomial or a line on several threads at once;
    // false when the result cannot be evaluated there.
    using ValuesUse = std::function<void(int64_t first, int64_t end, const double* values)>;
    // The blocks start at multiples of this count.
    static constexpr int64_t kEvaluationBlock = 4096;
    // work(first, end) for the blocks of n points, on the processors.
    static void forEachEvaluationBlock(int64_t n, const std::function<void(int64_t first, int64_t end)>& work);
    static bool evaluateExpressionFromAtPoints(const KRFitResult& fit, const double* x, int64_t stride, int64_t n,
                                               const ValuesUse& use);
    static std::optional<double> evaluateExpressionFromAtPoint(const KRFitResult& fit, double x);
    // n x values from a to b, evenly spaced (in ln x on a logarithmic axis), both ends exact.
    static ArrayPtr samplePositions(double a, double b, int n, bool xLinear);
    // The curve at n x values from a to b (evenly spaced in ln x on a logarithmic axis).
    static PlotPtr evaluateExpressionFromMinXMaxXHowManyXLinear(const KRFitResult& fit, double a, double b, int n,
                                                                bool xLinear);

    // ---- the models that read settings ----
    ResultPtr fitLOESSBreaks(const ArrayPtr& points, const IntArrayPtr& breaks);
    // Smoothed values at the x values (NaN where there is none); none when
    // the fit result cannot be evaluated.
    ArrayPtr evaluateLOESSAtXValues(const ArrayPtr& x);
    // The same for a given result (a later segment wins where segments overlap).
    ArrayPtr evaluateLOESSFromAtXValues(const KRFitResult& fit, const ArrayPtr& x) const;
    bool loessSecondOrder() const;
    double loessRadiusForWidth(double width);
    // (+Arbitrary.cpp) The expression of "Expression" fitted over its
    // constant rows; none when the points make no plot, the expression is
    // not one entry or a row has no value. "Value Error Type" 2 fits ln y.
    ResultPtr fitArbitrary(const ArrayPtr& points);
    // (+Peaks.cpp) One bell curve ("Gaussian Offset" adds a constant); no
    // result only when the points make no plot. A failed fit answers the
    // display "Could not find the closest function".
    ResultPtr fitGaussian(const ArrayPtr& points);
    // "Number of Peaks" Gaussian or Lorentzian ("Type of Peak") peaks with a
    // common offset; always a result, holding the peaks fitted before a stop.
    ResultPtr fitPeaks(const ArrayPtr& points);
    // "Number of Peaks" truncated into 1 … 100; 1 without a number.
    int numberOfPeaksForFit() const;

    // ---- residuals (+Residuals.cpp) ----
    void addResidualToInformation(KRFitResult& fit);
    void updateResidualGraphic();
    MBGraphicView& residualGraph() const { return *residualGraph_; }

    // ---- bands and values (+Bands.cpp) ----
    // The edges of the band at 1001 x values from lo to hi (evenly spaced in
    // ln x on a logarithmic axis): none without a band option, a percentage
    // strictly between 0 and 1, the sums of a line, exponential or power fit,
    // a usable quantile or fitted values.
    struct Band {
        ArrayPtr x, lower, upper;
    };
    std::optional<Band> confidenceBandFromToXLinear(const KRFitResult& fit, double lo, double hi, bool xLinear);
    std::shared_ptr<VQDrawingGroup> addConfidenceIntervalsInfo(const KRFitResult& fit, const VQ1DAdezDrawingInfo& info);
    // The fitted values at the x values for a computed column; none at once
    // when another caller is computing (no waiting), for a cycle or for a fit
    // that cannot be evaluated.
    ArrayPtr computeValuesAt(const ArrayPtr& x) override;
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }

    // ---- ranges and drawing (+Drawing.cpp) ----
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override;
    // Whether the guess curve is drawn beside (or instead of) the fitted one.
    bool guessIsDrawn() const;

    // ---- published values (+Values.cpp) ----
    // The names other objects read by name, per model.
    std::vector<std::string> numericalValueNames() override;
    std::vector<std::string> publishedNames() const;
    // {"Number": value} (left out without an entry), or {"Circular": "YES"}
    // while the command computes or the fit's expression depends on itself.
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    // The named value of the result in force (brought up to date); none
    // without a result or entry. Not the owner's `valueForParameter`, which
    // answers the document's parameters to the inputs.
    std::optional<KRFitValue> publishedValue(const std::string& name) override;
    // The rows of the panel's parameter table.
    std::vector<std::string> parameterInfoForTable() const;
    int64_t numberOfRowsInTableView() const;
    // "Key" shows the name; any other column the value with "Digits in
    // Expression" significant digits, empty without one. A row past the end
    // is a serious error and shows nothing.
    std::string tableCellValue(const std::string& column, int64_t row);

    // ---- derived columns and export (+Columns.cpp) ----
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    // Cached in the result in force until the next refit; the circular
    // answer while the command computes.
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    // One line per row up to the last set one (empty for unset rows), 8
    // significant digits, onto the general pasteboard.
    static void putValuesOntoClipboard(const std::optional<KRDerivedColumn>& column);
    // The derived column as a new From Command column at the end of the table.
    void appendDerivedColumn(const std::string& name);
    // The context menu's part of the command: function type, line style,
    // the residual graphic and the copy and append actions.
    void addToContextMenu(platform::Menu& menu);
    // The enabling of the command's own actions; others as the base decides.
    bool validateFitMenuItem(const std::string& action) const;
    // Selects the table rows the refit left out; a floating alert beside the
    // sender without any.
    void selectOutliers(const platform::View* sender, bool extendSelection);
    // "Copy Residual Graphic", a separator and the copy and append actions.
    void addExportItems(platform::Menu& menu);
    // The copy, append and residual-graphic actions; whether the action was one of them.
    bool performExportAction(const std::string& action);

    // ---- legend (+Legend.cpp) ----
    bool partOfLegend() override;
    KRTokenInputController& legendController() const { return *legend_; }
    // The "Legend" text with the parameter dictionary as its constants.
    std::string legendName() const override;
    std::optional<std::string> legendNameWithStructure() override;
    int64_t howManyLegendEntriesFor(const std::string& option) const override { return 1; }
    std::string nameForLegendType(const std::string& type) { return legendName(); }
    const std::vector<std::string>& customLegendOptions() const override;
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    // A short stroke in the line style across the middle of the rectangle;
    // "Double Click" of the information receives the rectangle.
    std::shared_ptr<VQDrawingGroup> drawLegendSample(const VQRect& rect, platform::PropertyList* information);
    std::shared_ptr<VQDrawingGroup> imageForLegendType(const std::string& type, const VQRect& rect, double scale,
                                                       platform::PropertyList* information);
    // A custom legend's entry shows the legend text and the sample.
    std::string nameForLegendTypeLocation(const std::string& option, int64_t i, KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;
    bool propertyIsAText(const std::string& label) override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;

    // ---- pointer and helpers (+Pointer.cpp) ----
    // Within 4 screen units of the drawn curve (its points only for a style without line).
    bool hitsALine(_Point2D point) const;
    // The point onto the curve when it lies within 6 units of it in y (x
    // pulled onto an end of the displayed range from within 6 units).
    void pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                      const platform::PropertyList& extraData) const override;
    // Adds the command's entry (its legend sample, name and "Fit with")
    // when the point hits the curve; whether it did.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    // What the command offers the scratch pad: an empty entry, {"Line",
    // "Description"} for each table row with a value, an empty entry; none
    // without values.
    std::vector<platform::PropertyList> scratchPadEntries();
    // A double click on the curve opens the mini panel.
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    // The mini panel's tab for the model.
    int miniTab() const;
    // The compact view in the mini panel ("Function fit"): the line style,
    // the function type, the expression, the local regression's radius
    // field and slider and "Sum of Entries" on five tabs (0 most models,
    // 1 "Sum", 2 "Arbitrary", 3 and 4 the two kinds of radius).
    struct MiniViews {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::TabView> tabs;
        std::shared_ptr<platform::PopUpButton> lineStyle, functionType;
        std::shared_ptr<platform::TextField> expression, loessRadius, sumOfEntries;
        std::shared_ptr<platform::Slider> loessSlider;
    };
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    // Shows the tab of miniTab(); nothing without the mini view.
    void updateMiniTab();
    // Opens the command's row, scrolls the expression area to its origin
    // and selects the expression's text.
    void editArbitraryExpression();
    // The page about the function presets, in the default browser.
    static std::string presetsHelpAddress();
    void showPresetsHelp();
    // The command shows no menu of its own for an event: an internal
    // message and none.
    std::shared_ptr<platform::Menu> menuForEvent();
    // A press in the command's row is the row's, never the list's to intercept.
    bool wantsToInterceptMouseDownInController(VQDraggableViewsController&) override { return false; }
    // The menu of a gear button: none for none; the presets gear's is the
    // expression's library, any other the base's.
    std::shared_ptr<platform::Menu> gearMenuForButton(const KRGearButton* button);
    // Release builds (DataDrawingCommand::releaseBuild) hide the "Gaussian"
    // and "Peaks" entries (and the separator after them) in the panel's
    // function type menu; documents using them still fit.
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    std::optional<std::string> formatValueForInput(double value, KRNumberInputController& input) override;
    // The command's own gear is the base's (the common end of its context
    // menu); the gear beside the expression: the function library with the
    // expression as contribution.
    std::shared_ptr<platform::Menu> expressionGearMenu();
    // A preset chosen: its expression (the item's represented object, or its title) becomes "Expression".
    void setExpressionFromMenuItem(const platform::MenuItem& item, bool useTitle);
    // The "Stored Functions" preference, read on first use and written back after each change.
    static std::vector<std::string> storedFunctions();
    static void changeStoredFunctions(const std::function<void(std::vector<std::string>&)>& change);
    void addFunctionToLibrary();
    void removeFunctionFromLibrary();
    static void resetStoredFunctionsForTesting();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the settings panel and the icon (+Panel.cpp) ----
    // The panel as a model: the areas shown for the settings, the two
    // read-only texts of the fitted function and the residual toggle.
    // The row shows its blocks stacked from the top: the readouts, the
    // expression, confidence and residual areas while they show, the
    // parameter table with the export line, and the settings' lines (main).
    struct Panel {
        std::shared_ptr<platform::View> row, main, expressionArea, confidenceArea, residualArea;
        std::shared_ptr<platform::View> readouts, parameters;
        // The parameters' names and values (the errors are rows of their own).
        std::shared_ptr<KRTextRowsView> parameterTable;
        // Shows the residual graphic in the residual area.
        std::shared_ptr<platform::View> residualHost;
        std::shared_ptr<platform::Button> residualToggle, selectOutliersButton, editButton;
        std::shared_ptr<platform::TextField> functionOutput, arbitraryFunctionOutput;
        // The expression's field in the expression area.
        std::shared_ptr<platform::TextField> expressionField;
        // The function type, and the export and outlier actions (items with a target act on the command).
        std::shared_ptr<platform::PopUpButton> functionTypePopUp, exportPopUp;
        // Both set "Digits in Expression" (no number field of their own).
        std::shared_ptr<platform::Slider> precisionSlider, precisionSlider2;
        // The presets gear beside the expression, and what answers it.
        std::shared_ptr<KRGearButton> presetsGear;
        std::shared_ptr<KRGearButtonDelegate> presetsMenus;
        // The constant rows' list, without space around or between its rows.
        std::shared_ptr<VQViewList> constantsList;
        double detailHeight = 0;  // the row's detail area
        int64_t tableReloads = 0; // how often the parameter table was reloaded
    };
    static constexpr double kDigitsSliderMin = 1, kDigitsSliderMax = 15;
    static constexpr double kExpressionAreaHeight = 150, kConfidenceAreaHeight = 70, kResidualAreaHeight = 160;
    // Made on first use from a fresh twin whose controls the command takes over.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // Its panel stacks its areas and the settings' lines by their heights,
    // relaid as a whole: the tabs keep the tallest page's height.
    bool settingTabsFitTheirPage() const override { return false; }
    bool panelExists() const { return panel_ != nullptr; }
    const Panel* panel() const { return panel_.get(); }
    // The height of each readout of the fitted function above the settings' lines.
    static constexpr double kReadoutHeight = 24;
    // "Wrong type - %@" for a twin of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    // Shows and hides the areas for the model, the residual toggle and "Remove Outliers".
    void updateViews();
    void toggleResidual(bool on);
    void updateFunctionOutput() { needToUpdateFunctionOutput_ = true; }
    // Set only when the text differs from the one shown.
    void setFunctionOutputString(const std::string& text);
    void setArbitraryFunctionOutputString(const std::string& text);
    void needToReloadTable();
    // The text the function outputs show for the result in force.
    std::string functionOutputText();
    // The 32 × 32 icon of the command list, redrawn when marked changed.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    // The text of a twin's arbitrary output takes no value from outside.
    void setArbitraryFunctionOutputStringValue(const std::string&) {}
    // Keep the areas stacked when the constants list or the row's detail area changes height.
    void changeViewHeightBy(VQDraggableViewsController& controller, double change) override;
    void changeToggleViewSizeBy(double change);
    // The settings' lines laid out again for another model: the blocks are stacked again.
    void settingLinesChangedHeight(platform::View& area, double grown) override;
    // A precision slider moved: "Digits in Expression" takes its rounded value.
    void takeDigitsFromSlider(const platform::Slider& slider);
    // Stacks the shown blocks from the top and gives the row's box the
    // panel's new height at once.
    void relayPanel();
    // The parameter table's rows as lines "name<TAB>value": the selected
    // rows, or every row when none is selected.
    std::string parameterTableText();
    // parameterTableText onto the general pasteboard.
    void copyParameterTable();
    // The table's rows as this command gives them.
    KRParameterTableSource parameterTableSource();
    // Heights of the panel's lines and of the parameter table's rows.
    static constexpr double kPanelLineHeight = 24, kParameterRowHeight = 20;

private:
    // The blocks' controls (+PanelLayout.cpp).
    void placePanelBlocks();
    void placeExpressionArea();
    void placeParameterBlock();
    // The readouts and the table follow the fit once the change is done.
    void schedulePanelRefresh();
    bool panelRefreshPending_ = false;
    // +Columns.cpp
    std::optional<KRDerivedColumn> computeDerivedColumn(const KRFitResult& fit, const std::string& name);
    // The curve of the named peak (plus the offset) at fit point i; none for a name the fit has not.
    std::function<double(int64_t)> peakCurve(const KRFitResult::PeakValues& peaks, const std::string& name,
                                             const double* points, int64_t stride) const;

    // +Constants.cpp
    ConstantPtr makeConstant(const std::string& name);

    // +Cache.cpp
    struct Columns;
    void dropFitAndCurves();
    void dropCurves();
    void invalidateRanges();
    void refit();
    ResultPtr fitModel(const ArrayPtr& points, const IntArrayPtr& breaks, int order);
    void removeOutliersAndRefit(KRFitResult& first, int order);
    void buildPoints(const Columns& columns, int64_t n);
    void sampleLOESS(const KRFitResult& fit, const VQBoundingRange& L, bool xLinear);

    // +Drawing.cpp
    struct Visible;
    void addGuess(VQDrawingGroup& drawing, const KRFitResult& fit, const VQ1DAdezDrawingInfo& info, const Visible& v);
    PlotPtr curveToDraw(const KRFitResult& fit, const VQ1DAdezDrawingInfo& info, const Visible& v, bool& failed);
    PlotPtr loessWindow(const KRFitResult& fit, double lo, double hi, bool xLinear, int samples);
    double fillBaseline(const VQ1DAdezDrawingInfo& info) const;

    // ---- settings ----
    std::shared_ptr<KRColumnSelectorController> xColumn_, yColumn_, weightColumn_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRMenuInputController> functionType_;
    std::shared_ptr<KRRangeInputController> fitRangeInterval_;
    std::shared_ptr<KRMenuInputController> fitRangeType_;
    std::shared_ptr<KRRangeInputController> displayRangeInterval_;
    std::shared_ptr<KRNumberListInputController> displayRangeInclude_;
    std::shared_ptr<KRMenuInputController> displayRangeType_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRButtonInputController> removeOutliers_, gaussianOffset_;
    std::shared_ptr<KRNumberInputController> numberOfPeaks_;
    std::shared_ptr<KRMenuInputController> valueErrorType_, peakType_;
    std::shared_ptr<KRNumberInputController> outlierDistance_;
    std::shared_ptr<KRTextInputController> sumOfEntries_;
    std::shared_ptr<KRNumberInputController> polynomialOrder_, digitsInExpression_;
    std::shared_ptr<KRMenuInputController> smoothingOptionLOESS_;
    std::shared_ptr<KRNumberInputController> smoothLOESSRadius_;
    std::shared_ptr<KRNumberSliderInputController> smoothLOESSRadiusSlider_;
    std::shared_ptr<KRTextInputController> arbitraryExpression_;
    std::shared_ptr<KRLineStyleInputController> guessStyle_;
    std::shared_ptr<KRMenuInputController> drawGuess_;
    std::shared_ptr<KRFillStyleInputController> fillType_;
    std::shared_ptr<KRNumberInputController> confidencePercentage_;
    std::shared_ptr<KRLineStyleInputController> confidenceLineStyle_;
    std::shared_ptr<KRMenuInputController> confidenceOption_;
    std::shared_ptr<KRMaskInputController> maskController_;

    // ---- the expression's constants ----
    std::vector<std::string> theConstants_;
    std::set<std::string> globalConstants_;
    bool constantsKnown_ = false;
    VQExpression::Ptr specifiedExpression_;
    std::unique_ptr<VQDraggableViewsController> specifiedFunctionController_;
    std::optional<platform::PropertyList> memoryOfPreviousSettings_;
    bool usingSpecified_ = false;
    bool residualVisible_ = false;
    int howManyDigitsInExpression_ = 6;
    bool needToUpdateFunctionOutput_ = false, needToReloadParameterOutput_ = false;
    KRNoticeFollowing notices_{this,
                               {KRDocumentNotice::ParameterListChanged, KRDocumentNotice::ParameterValueDidChange,
                                KRDocumentNotice::UpdateViewIfNeeded}};

    // ---- the chain of results ----
    ArrayPtr xyPoints_;
    int64_t rowsForPoints_ = 0;  // the rows the points were taken from
    IntArrayPtr xyBreaks_, rowNumberForPoints_;
    int64_t serialX_ = -1, serialY_ = -1, serialWeight_ = -1, serialM_ = -1;
    ResultPtr fitResult_;
    VQBoundingRange inputDomainRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange inputDomainRangeLog_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange sampledValueRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange sampledValueRangeLog_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange sampledDomainRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange sampledDomainRangeLog_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange functionRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange guessRange_ = VQBoundingRangeCreateInvalid();
    PlotPtr functionSampled_, guessSampled_, functionSubSampled_, guessSubSampled_;
    ArrayPtr functionSampledEvaluatedAt_;
    double minX_ = 0, maxX_ = 0, minXGuess_ = 0, maxXGuess_ = 0;
    bool sampledForLinearX_ = true;
    KRDerivedDataGuard derivedDataGuard_;

    std::unique_ptr<MBGraphicView> residualGraph_;
    // Recomputes the residual graphic when its view asks.
    std::shared_ptr<MBGraphicViewDelegate> residualDelegate_;
    std::unique_ptr<Panel> panel_;
    std::optional<MiniViews> miniViews_;
    std::shared_ptr<VQDrawingGroup> icon_;
    platform::PropertyList storedForUpdate_;
    bool convertingDescription_ = false;
    bool iconChangedFlag_ = true;
};
