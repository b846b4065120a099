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

#include "app/DrawCenters/Graph/Commands/KRDrawingCommand.h"
#include "app/DrawCenters/Shared/KRDerivedColumn.h"
#include "app/DrawCenters/Shared/KRDerivedDataGuard.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/Utilities/Dependency/KRSelectionFollower.h"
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
class VQDoubleArrayContainer;
class VQIntArrayContainer;

class KRMultidimensionalFitCommand : public KRDrawingCommand, public VQDraggableViewsControllerDelegate {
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

    // ---- settings and rows (KRMultidimensionalFitCommand.cpp) ----
    static KRMenuDescription functionTypeMenu();
    static KRMenuDescription valueErrorTypeMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    // "Nothing" without a y column; else Y(A,B) over the included rows' named columns.
    std::string commandName() const override;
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
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                 VQDraggableViewsController& controller, bool created) override;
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
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateEverythingXLinearYLinear(xLinear, yLinear); }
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

private:
    struct Inputs;
    KRMultidimensionalFitCommandSingleLine* rowAt(int64_t position) const;
    void markTableOutOfDate() { parameterNames_.reset(), parameterTableUpToDate_ = false; }
    // +Fit.cpp
    bool collectInputs(Inputs& in, platform::PropertyList& record);
    bool runFit(Inputs& in);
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
    std::optional<std::vector<std::string>> parameterNames_;
    bool parameterTableUpToDate_ = false;
    std::vector<std::string> theConstants_;
    VQExpression::Ptr specifiedExpression_;
    std::optional<platform::PropertyList> memoryOfPreviousSettings_;
    std::string functionDisplay_;
    KRDerivedDataGuard derivedDataGuard_;
};
