#pragma once
// The multidimensional fit ("ND Fit"): one y column fitted against any number
// of input columns, as a linear combination with a constant term (tag 1),
// through the origin (tag 2), or by an arbitrary expression in the input
// names with fitted constants and document parameters (tag 30), with
// weights, a row mask and (tag 30) logarithmic residuals.
//
//   KRMultidimensionalFitCommand.cpp   settings, input rows, the drawn row, names
//   +Storage.cpp                       stored form, changes, the lists' delegate
//   +Fit.cpp                           the fit, its statistics, the expression's constants
//   +Values.cpp                        published values, the parameter table's names, derived columns
//   +Drawing.cpp                       ranges, the drawing, the icon
//   +Pointer.cpp                       hover read-out, "Select Row(s)", dropped columns
//   +Panel.cpp                         the panel and the parameter table as models, token labels
//
// The fit runs on demand: a change marks it out of date and the next reader
// (updateEverythingXLinearYLinear) fits again, unless the record of what the
// fit depends on (fitBasedOn) is unchanged. Weights go to the nonlinear fit
// as they are (each residual is multiplied by its weight, so Σ w²·r² is
// minimised); R², RMSE and the standard errors are unweighted.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Model/CommandBase/KRCardList.h"
#include "app/Model/CommandBase/KRDerivedColumn.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "app/Foundation/Utilities/Dependency/KRSelectionFollower.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/VQExpression/Expression/VQExpression.h"

class KRColorSelectorController;
class KRColumnLink;
class KRColumnSelectorController;
class KRFitSingleConstant;
class KRLineStyleInputController;
class KRMaskInputController;
class KRMultidimensionalFitCommandSingleLine;
class KRNumberInputController;
class KRTextInputController;
class KRTextRowsView;
struct KRParameterTableSource;
class MBGraphicView;
class MBGraphicViewDelegate;
class VQDoubleArrayContainer;
struct VQDictionary;
class VQDrawingGroup;
namespace platform {
class Button;
class MenuItem;
class TextField;
class View;
}  // namespace platform
class VQIntArrayContainer;

class KRMultidimensionalFitCommand : public KRDrawingCommand,
                                     public VQDraggableViewsControllerDelegate,
                                     public KRMarkerCaller {
public:
    using RowPtr = std::shared_ptr<KRMultidimensionalFitCommandSingleLine>;
    using ConstantPtr = std::shared_ptr<KRFitSingleConstant>;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;

    enum Model : int32_t { kLinear = 1, kThroughOrigin = 2, kArbitrary = 30 };
    static constexpr const char* kNoFunction = "Could not find the closest function";

    // What a successful fit gives; readers treat its absence as no fit.
    struct FitResult {
        std::map<std::string, std::string> conversionNames;  // tags 1 and 2: row name → x0, x1, …
        std::map<std::string, double> parameters;            // published numbers
        std::vector<int64_t> locations;                      // table rows used, increasing
        bool singleBlock = false;
        std::string display, functionString;
        std::vector<double> functionValues, yValues, residual;
        double yMin = HUGE_VAL, yMax = -HUGE_VAL, fMin = HUGE_VAL, fMax = -HUGE_VAL;
        int64_t minimumNumber = 0;
        // Per input name: "X Values", and "xMin", "xMinPositive", "xMax" when the smallest is finite.
        struct XCache {
            std::vector<double> values;
            std::optional<double> xMin, xMinPositive, xMax;
        };
        std::map<std::string, XCache> xCaches;
        // Derived columns made on request.
        std::map<std::string, KRDerivedColumn> derivedColumns;
    };

    KRMultidimensionalFitCommand();
    ~KRMultidimensionalFitCommand() override;
    std::string className() const override { return "KRMultidimensionalFitCommand"; }
    std::string type() const override { return "ND Fit"; }
    std::string imageName() const override { return "Multifit"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/NDFit"); }
    static std::shared_ptr<KRMultidimensionalFitCommand> createNewFor(DataDocumentDrawing* graph);
    // Markers follow the command's magnify option.
    bool onlyDrawInLoupeTool() const override { return KRDrawingCommand::onlyDrawInLoupeTool(); }

    // ---- settings and rows (KRMultidimensionalFitCommand.cpp) ----
    static KRMenuDescription functionTypeMenu();
    static KRMenuDescription valueErrorTypeMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    // "Nothing" without a y column; else Y(A,B) over the included rows' named columns.
    std::string rowTitle() const override;
    int32_t model() const { return functionType_->whichTagSelected(); }
    bool logarithmic() const;

    KRColumnSelectorController& yColumn() const { return *yColumn_; }
    KRColumnSelectorController& weightColumn() const { return *weightColumn_; }
    KRMaskInputController& mask() const { return *maskController_; }
    KRMenuInputController& functionType() const { return *functionType_; }
    KRMenuInputController& valueErrorType() const { return *valueErrorType_; }
    KRTextInputController& arbitraryExpression() const { return *arbitraryExpression_; }
    KRMenuInputController& dataPointStyle() const { return *dataPointStyle_; }
    KRMenuInputController& fitPointStyle() const { return *fitPointStyle_; }
    KRNumberInputController& dataPointSize() const { return *dataPointSize_; }
    KRNumberInputController& fitPointSize() const { return *fitPointSize_; }
    KRColorSelectorController& dataPointFill() const { return *dataPointFill_; }
    KRColorSelectorController& fitPointFill() const { return *fitPointFill_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }

    std::vector<RowPtr> rows() const;
    std::vector<ConstantPtr> constants() const;
    VQDraggableViewsController& rowsController() const { return *dragController_; }
    VQDraggableViewsController& constantsController() const { return *specifiedFunctionController_; }
    int64_t whichIsSelected() const { return whichIsSelected_; }
    // The first of "x1", "x2", … that no row bears.
    std::string suggestName() const;
    void addLineAfter(KRMultidimensionalFitCommandSingleLine* row);
    // Refused (a beep) for the only row and for the drawn row.
    bool removeLine(KRMultidimensionalFitCommandSingleLine* row);
    void selectColumnLine(KRMultidimensionalFitCommandSingleLine* row);
    void selectionUndo(const platform::PropertyList& record);
    void updateWhichIsSelected();
    // Replaces the rows from their stored forms.
    void setLines(const platform::PropertyList& lines);
    // Number columns (not the row numbers) become inputs; an empty only row is reused.
    void addColumnsAsInputs(const std::vector<KRColumnLink*>& columns);
    void establishDependencyConnections() override;
    void columnArgumentNamesChanged();
    void selectedColumnChanged();
    // A column became text, or was replaced by another: the settings, then every input row.
    void columnChangedToString(int64_t position) override;
    void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) override;
    // The settings as the base stores them, without the rows and constants.
    platform::PropertyList propertyListForSelectedStyle();
    // A document parameter's value changed: with the arbitrary expression
    // naming it, the expression reports a change (the constants follow and
    // the fit is redone).
    void parameterValueDidChange(const std::string& parameterName);
    void parameterValueDidChange(KRVariableLink& parameter) override;

    // ---- stored form and changes (+Storage.cpp) ----
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // Older published names: "σ" and "s for residual" are "RMSE".
    std::string changeParameterName(const std::string& name) override;
    void entryChanged(KRDependencyBase* supplier) override {}
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void parameterListChanged(const KRParameterListChange& change) override;
    // The lists' delegate.
    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return className(); }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    // A column dragged onto the rows from the table's column list.
    VQEntryPtr controllerForObjectPropertyList(VQDraggableViewsController& controller, const VQEntryPtr& object,
                                               const VQEntryDescription& description) override;
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                           VQDraggableViewsController& controller,
                                                           bool created) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) override;
    void entriesMoved(VQDraggableViewsController& controller) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    // A selection in the rows or the constants: the document's other lists let theirs go.
    void startingASelect(VQDraggableViewsController&) override { selection_.selectionStarted(); }
    void selectionInside(VQDraggableViewsController&) override { selection_.selectionStarted(); }
    void sendToController(const platform::PropertyList& record);
    void sendToSpecifiedController(const platform::PropertyList& record);
    // "Line-%d" for a row, "Constant-%d" for a constant.
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- the fit (+Fit.cpp) ----
    void markFitOutOfDate();
    void fitData();
    void updateEverythingXLinearYLinear(bool xLinear, bool yLinear);
    // The graph's data step: the fit, then the drawn input's values, which
    // the domain range, the drawing and the hover read.
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override {
        updateEverythingXLinearYLinear(xLinear, yLinear);
        makeSureXColumnHasBeenCached();
    }
    const std::optional<FitResult>& fitResult() const { return fitResult_; }
    const std::optional<platform::PropertyList>& fitBasedOn() const { return fitBasedOn_; }
    // What the panel's function field shows: the fitted function, "Failed" or nothing.
    const std::string& functionDisplay() const { return functionDisplay_; }
    void updateExpressionConstants();
    const std::vector<std::string>& theConstants() const { return theConstants_; }
    const std::optional<platform::PropertyList>& memoryOfPreviousSettings() const { return memoryOfPreviousSettings_; }
    void resetMemory(const platform::PropertyList& memory);
    void connectParameters();
    void makeSureXColumnHasBeenCached();
    bool parameterTableUpToDate() const { return parameterTableUpToDate_; }

    // ---- published values and derived columns (+Values.cpp) ----
    // The parameter table's rows: the coefficients ("Constant", "C name") or
    // the constants (with "SE name" when unweighted), then "R²", "RMSE", "Sample Size".
    std::vector<std::string> parameterInfoForTable();
    // A published name's value: "C name" finds the input's coefficient.
    std::optional<double> valueOfName(const std::string& name) const;
    std::vector<std::string> numericalValueNames() override { return parameterInfoForTable(); }
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }
    // The fit's "Parameters" entry of exactly that name (no conversion of "C name").
    std::optional<double> resultParameter(const std::string& name) const;
    // What the parameters that take a value from a command list: "R²".
    std::vector<std::string> parameterInfo() const { return {"R\u00B2"}; }

    // ---- ranges, drawing and icon (+Drawing.cpp) ----
    static constexpr int64_t kMostSegments = 100'000;
    void updateCache() { updateEverythingXLinearYLinear(true, true); }
    void updateCommandResultNeeded() override { updateCache(); }
    void skippingThisDrawingCommandYLinear(bool xLinear, bool yLinear) override {
        updateEverythingXLinearYLinear(xLinear, yLinear);
    }
    // From the smaller of the smallest fitted and y value to the larger of the largest.
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    // The drawn input's values (its positive ones on a non-linear axis).
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    // For every used row in the visible band: the data point, the fitted
    // point and the segment between them, at the drawn input's value.
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    // What the drawing is built from, in view coordinates: the data and
    // fitted points to mark and the segments (x0, y0, x1, y1 each), before
    // the cap; `found` is false without a result or the drawn input's values.
    struct DrawnRows {
        bool found = false;
        std::vector<_Point2D> dataPoints, fittedPoints;
        std::vector<double> segments;
    };
    DrawnRows drawnRows(const VQ1DAdezDrawingInfo& info) const;
    // A marker size setting's number: 5 when missing, not finite or not
    // positive, at most 400.
    static double markerSizeOf(KRNumberInputController& input);
    // The 32 × 32 icon, drawn again when marked changed and an icon view exists.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    void markIconChanged() { iconMarkedChanged_ = true; }
    bool iconMarkedChanged() const { return iconMarkedChanged_; }
    MBGraphicView* iconView() const { return iconView_.get(); }
    void makeIconView();

    // ---- pointer and drops (+Pointer.cpp) ----
    // The used row whose fitted point is nearest, closer than the distance:
    // {"Info", "Distance", "Serial", "Point"}; none otherwise.
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    // The table rows whose segment passes within 4 units of the point, in
    // ascending order; empty without a drawing or result.
    std::vector<int64_t> rowsUnderPoint(_Point2D point) const;
    // "Select Row" or "Select Rows" for the rows under the point (not on the command line).
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    // The item's rows become the table's selection.
    void selectRowsFromContext(const platform::MenuItem& item);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The columns dragged from the table, and the list's own rows.
    std::vector<std::string> additionalDraggingTypes() const override;
    void bringUpDragExplanation(const KRRowDrop& drop) override;
    // Dragged columns of a column list become inputs; NO for other sources.
    bool handleCommandDrag(const KRRowDrop& drop) override;
    static constexpr const char* kDropExplanation = "Add the columns as additional input variables.";

    // ---- panel, parameter table and token labels (+Panel.cpp) ----
    // The panel's lines are the builder's (its layout in KRFitKinds.cpp): the
    // inputs are a whole line of cards under a line of their controls'
    // titles, the constants of the arbitrary expression a whole line under
    // it, the fitted function and the parameters result lines.
    static constexpr const char* kInputTitlesLine = "Input Titles";
    static constexpr const char* kInputListLine = "Inputs";
    static constexpr const char* kConstantsLine = "Constants of the Expression";
    static constexpr const char* kFunctionLine = "Fitted Function";
    static constexpr const char* kFunctionEditLine = "Fitted Function and Edit";
    static constexpr const char* kParametersLine = "Parameters";
    struct Panel {
        // The titles over the input rows' controls, as wide as a card.
        std::shared_ptr<platform::View> inputTitles;
        std::shared_ptr<VQViewList> rowList, constantsList;
        int64_t tableReloads = 0;
    };
    static constexpr double kRowHeight = 26, kInputTitlesHeight = 18;
    // Made on first use, when the row's lines ask for the lists.
    void containingView();
    bool panelExists() const { return panel_ != nullptr; }
    const Panel* panel() const { return panel_.get(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    // The lists' heights follow their rows: the lines are laid out again around them.
    void adjustView();
    void updateSpecifiedView();
    void changeViewHeightBy(VQDraggableViewsController& list, double change) override;
    // The lines of the panel's whole lines and results.
    std::optional<double> wholeLineHeight(const std::string& name) const override;
    std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line) override;
    std::string panelLineText(const std::string& name) const override;
    std::optional<KRParameterTableSource> panelTableSource(const std::string& name) const override;
    // The results' controls as last laid out (none while not shown): the
    // fitted function's field, Edit beside it, the parameter table.
    std::shared_ptr<platform::TextField> functionField() const;
    std::shared_ptr<platform::Button> editButton() const;
    std::shared_ptr<KRTextRowsView> parameterTable() const;
    // The text of the table's chosen rows, as a copy gives it.
    std::string parameterTableText();
    // The list operations every card list answers: no change in a read-only
    // document, a move by drag one step of the document's undo.
    bool allowChange() override;
    platform::UndoManager* documentUndoManager() override;
    void editArbitraryExpression();
    // Size and fill settings show only for markers that use them.
    void updatePointStyleVisibility();
    int64_t numberOfRowsInTableView();
    // "Key" gives the name, another column the value with 9 significant
    // digits (empty without one); a row past the end is "Out of bounds".
    std::optional<std::string> tableCellValue(const std::string& column, int64_t row);
    void needToReloadTable() {}
    void updateViewIfNeeded() override;
    bool propertyIsAText(const std::string& name) override;
    bool propertyIsANumber(const std::string& name) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& name) override;

private:
    // The titles over the input rows' controls (+Panel.cpp).
    void makeInputTitles();
    VQViewList* preparedList(const std::shared_ptr<VQViewList>& list);
    KRParameterTableSource parameterTableSource() const;
    // The function text and the table follow a fit once the change is done.
    void schedulePanelRefresh();
    bool panelRefreshPending_ = false;
    struct Inputs;
    KRMultidimensionalFitCommandSingleLine* rowAt(int64_t position) const;
    void markTableOutOfDate() { parameterNames_.reset(), parameterTableUpToDate_ = false; }
    // +Fit.cpp
    bool collectInputs(Inputs& in, platform::PropertyList& record);
    bool runFit(Inputs& in);
    // Why the arbitrary expression cannot be fitted as it is written; none when it can be read.
    std::optional<std::string> whyExpressionFails() const;
    // Why the arbitrary fit's result is not drawn (+Problems.cpp): constants or
    // a distance to the rows that are not finite (it did not converge), or a
    // poor local minimum of its start values; none when it stands.
    std::optional<std::string> whyArbitraryFitIsPoor(const VQExpression::Ptr& expression,
                                                     const std::shared_ptr<VQDictionary>& fixed,
                                                     const std::shared_ptr<VQDoubleArrayContainer>& targets,
                                                     const std::shared_ptr<VQDoubleArrayContainer>& weights,
                                                     const std::map<std::string, double>& start,
                                                     const std::map<std::string, double>& values,
                                                     std::optional<double> norm) const;
    void computeStatistics(FitResult& result, size_t freeParameters) const;

    // ---- settings ----
    std::shared_ptr<KRTextInputController> arbitraryExpression_;
    std::shared_ptr<KRMenuInputController> valueErrorType_;
    std::unique_ptr<VQDraggableViewsController> specifiedFunctionController_;
    std::unique_ptr<VQDraggableViewsController> dragController_;
    // Another list of the document took the selection: the rows let theirs go.
    KRSelectionFollower selection_{this, [this] {
        if (dragController_) dragController_->deselectAll();
    }};
    int64_t whichIsSelected_ = 0;
    std::shared_ptr<KRColumnSelectorController> yColumn_, weightColumn_;
    std::shared_ptr<KRMaskInputController> maskController_;
    std::shared_ptr<KRMenuInputController> functionType_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRMenuInputController> dataPointStyle_;
    std::shared_ptr<KRNumberInputController> dataPointSize_;
    std::shared_ptr<KRColorSelectorController> dataPointFill_;
    std::shared_ptr<KRMenuInputController> fitPointStyle_;
    std::shared_ptr<KRNumberInputController> fitPointSize_;
    std::shared_ptr<KRColorSelectorController> fitPointFill_;

    // ---- fit state ----
    bool functionFitUpToDate_ = false;
    std::optional<platform::PropertyList> fitBasedOn_;
    std::optional<FitResult> fitResult_;
    // Why the last fit left no result (the row's error explanation); none when it made one.
    std::optional<std::string> fitProblem_;
    std::optional<std::vector<std::string>> parameterNames_;
    bool parameterTableUpToDate_ = false;
    std::vector<std::string> theConstants_;
    VQExpression::Ptr specifiedExpression_;
    std::optional<platform::PropertyList> memoryOfPreviousSettings_;
    std::string functionDisplay_;
    KRDerivedDataGuard derivedDataGuard_;

    // ---- icon and panel ----
    bool iconMarkedChanged_ = true;
    std::shared_ptr<MBGraphicView> iconView_;
    std::shared_ptr<MBGraphicViewDelegate> iconDelegate_;
    std::unique_ptr<Panel> panel_;
    KRCardList cards_{*this};
    KRNoticeFollowing notices_{this,
                               {KRDocumentNotice::ParameterListChanged, KRDocumentNotice::ParameterValueDidChange,
                                KRDocumentNotice::UpdateViewIfNeeded}};
};
