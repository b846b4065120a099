#pragma once
// The function command ("Function"): y = f(x) for an expression the user
// types, over an x interval ("Range"), optionally filled between the curve
// and a lower function ("Fill From Function"), with read-outs of roots,
// extrema, inflection points and intersections under the pointer.
//
// Every free name of the two functions that is neither x nor a numeric
// variable of the document gets a constant row (KRFunctionSingleConstant);
// the rows are rebuilt lazily when the set of names changes, and a name that
// leaves the expression keeps its last setting for when it comes back.
//
// The numerical core is made of class operations that keep no state, so
// that other commands (the fits) can sample and fill their curves with them
// too; the command
// keeps a 3000-sample curve of its interval and a 5000-sample curve of the
// visible window when the graph shows only part of it.
//
//   KRFunctionCommand.cpp        settings, menus, document, token labels
//   +Constants.cpp               the constant rows and what the function inputs ask
//   +Storage.cpp                 stored form (older keys), reaction to changes
//   +Evaluation.cpp              sampling, roots, regions between curves, values
//   +Cache.cpp                   the curve cache and the ranges
//   +Drawing.cpp                 the drawing and the crop path
//   +Pointer.cpp                 hover, snapping, hit test, double click, menus
//   +Legend.cpp                  legend entries and the icon
//   +Panel.cpp                   the settings panel and the mini panel (their models)
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRFunctionSampling.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Control.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace platform {
class Menu;
class MenuItem;
class PopUpButton;
class TextField;
class View;
class Window;
}  // namespace platform
class KRFillStyleInputController;
class KRFunctionInputController;
class KRFunctionSingleConstant;
class KRLineStyleInputController;
class KRNumberListInputController;
class KRRangeInputController;
class KRTokenInputController;
class VQContainerPlot1D;
class VQDoubleArrayContainer;

class KRFunctionCommand : public KRDrawingCommand, public VQDraggableViewsControllerDelegate {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using Expression = VQExpression::Ptr;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;
    using ConstantPtr = std::shared_ptr<KRFunctionSingleConstant>;

    // Samples of the command's curve and of the visible window's curve.
    static constexpr int kCurveSamples = KRFunctionSampling::kCurveSamples;
    static constexpr int kWindowSamples = 5000;
    static constexpr const char* kLogXExplanation = "The x interval needs to start at x>0.";
    static constexpr const char* kLogFillExplanation =
        "The lower function can not be negative.  Can set it to 0 to fill below.";

    KRFunctionCommand();
    ~KRFunctionCommand() override;
    std::string className() const override { return "KRFunctionCommand"; }
    std::string type() const override { return "Function"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Function"); }

    // ---- settings (KRFunctionCommand.cpp) ----
    static KRMenuDescription lineStyleMenu();
    static KRMenuDescription fillMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    // Listens to the document's parameter list and view updates; the
    // constant rows get the document too.
    void setDocument(KRDocumentLink* document) override;
    void parameterListChanged(const KRParameterListChange& change) override;
    void updateViewIfNeeded() override;

    KRFunctionInputController& functionInput() const { return *function_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRRangeInputController& range() const { return *range_; }
    KRRangeInputController& cropY() const { return *cropY_; }
    KRNumberListInputController& includeInY() const { return *includeInY_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRFunctionInputController& fillFromFunction() const { return *fillFromFunction_; }
    KRFillStyleInputController& fill() const { return *fill_; }
    // The function as last taken from "Function" (none while not valid).
    const Expression& function() const { return cachedFunction_; }
    void selectText();

    // ---- token labels ----
    platform::PropertyList labelForTokenName(const std::string& label) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    bool propertyIsANumber(const std::string& label) override { return label != "Function"; }
    std::vector<std::string> parameterInfo() const { return {"Function"}; }
    std::string valueOfTokenField() const { return legendName(); }

    // ---- constants (+Constants.cpp) ----
    // Rebuilds the rows when the free names of the two functions changed.
    void updateDynamicConstants();
    bool dynamicConstantsUpToDate() const { return dynamicConstantsUpToDate_; }
    VQDraggableViewsController& constantsController() const { return *specifiedFunctionController_; }
    std::vector<ConstantPtr> constants() const;
    const std::optional<std::set<std::string>>& theConstants() const { return theConstants_; }
    const std::optional<std::set<std::string>>& globalConstants() const { return globalConstants_; }
    const std::optional<platform::PropertyList>& memoryOfPreviousSettings() const { return memoryOfPreviousSettings_; }
    bool answers(KROwnerQuestion question) const override;
    bool functionInputAllowVariable(KRFunctionInputController& input, const std::string& name) override;
    std::optional<double> functionInputValueFor(KRFunctionInputController& input, const std::string& name) override;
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
    // {"Selector", "Argument"}: the list's recorded action performed on it.
    void sendToController(const platform::PropertyList& record);
    // "Line-%d" for a constant row.
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- stored form and changes (+Storage.cpp) ----
    // The base's list, "Constants", "Constant Memory" (when not empty) and an
    // old graphic fill that is still waiting to be taken over.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // The old list with a "Graphic" fill, kept for the anchored image command.
    const platform::PropertyList& storedForUpdate() const { return storedForUpdate_; }
    void updateIfNeeded() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    bool iconMarkedChanged() const { return iconChangedFlag_; }

    // ---- evaluation (+Evaluation.cpp; the sampling is KRFunctionSampling's) ----
    // The command's function at the x values; none at once when another
    // caller is computing (no waiting) or there is no valid function. It may
    // take the function from its setting, so it is not called while the
    // main thread draws the command.
    ArrayPtr computeValuesAt(const ArrayPtr& x) override;
    // Held while a caller computes what the command offers to others.
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }

    // ---- the curve cache and ranges (+Cache.cpp) ----
    void updateFunction();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    // For the kinds of the command's own axes.
    void updateCache();
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    // The sampled interval while there is a curve.
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    bool requiresXFloatAxis() const override { return values_ != nullptr; }
    bool requiresYFloatAxis() const override { return values_ != nullptr; }
    VQBoundingRange xRange() const { return VQBoundingRangeCreateInvalid(); }
    const PlotPtr& curve() const { return values_; }
    const PlotPtr& fillRegion() const { return valuesForFill_; }
    const PlotPtr& windowCurve() const { return functionSubSampled_; }
    const PlotPtr& windowFill() const { return cachedFillSubSampled_; }
    const VQBoundingRange& cachedRange() const { return cachedRange_; }
    const VQBoundingRange& functionRange() const { return functionRange_; }
    const VQBoundingRange& fillFunctionRange() const { return fillFunctionRange_; }

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override;

    // ---- pointer (+Pointer.cpp) ----
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    void pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                      const platform::PropertyList& extraData) const override;
    // Within 4 units of the curve, measured with the last drawing's information.
    bool hitsALine(_Point2D point) const;
    // The other function commands drawn against the same axes, in list order.
    std::vector<KRFunctionCommand*> otherFunctions() const;
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    // Adds the command's entry when the point hits the curve; whether it did.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    // "Function Library", a separator, then the common end of every command's menu.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    // A library entry chosen: its expression becomes the function, with undo.
    void addFunctionCallback(platform::MenuItem& item);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- legend and icon (+Legend.cpp) ----
    bool partOfLegend() override;
    KRTokenInputController& legendController() const { return *legend_; }
    std::string legendName() const override;
    std::string nameForLegendType(const std::string& type) const { return legendName(); }
    int64_t howManyLegendEntriesFor(const std::string& option) const override { return 1; }
    const std::vector<std::string>& customLegendOptions() const override;
    // "Double Click" of the information receives the sample's rectangle.
    std::shared_ptr<VQDrawingGroup> imageForLegendType(const std::string& type, const VQRect& rect, double scale,
                                                       platform::PropertyList* information);
    // A custom legend's entry shows the legend text and the sample.
    std::string nameForLegendTypeLocation(const std::string& option, int64_t i, KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    std::shared_ptr<VQDrawingGroup> drawLegendSample(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                     platform::PropertyList* information);
    // The 32 x 32 icon, redrawn when marked changed.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }

    // ---- panels (+Panel.cpp) ----
    // What the mini panel shows while it shows this command.
    struct MiniViews {
        std::shared_ptr<platform::Window> window;
        std::shared_ptr<platform::PopUpButton> lineStyle;
        std::shared_ptr<platform::TextField> range;
        std::shared_ptr<platform::TextField> function;
        std::string title;
    };
    void connectToMiniView();
    void disconnectFromMiniView() override;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    // The settings panel: made on first use from a fresh twin.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    // "Wrong type - %@" for a twin of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    void updateViews() {}
    // The constants' view list changed height by h: shown, hidden, and the
    // panel's toggle area resized.
    using VQDraggableViewsControllerDelegate::changeViewHeightBy;
    void changeViewHeightBy(platform::View& view, double height);
    const std::shared_ptr<platform::View>& specifiedFunctionView() const { return specifiedFunctionView_; }
    double toggleViewHeight() const { return toggleViewHeight_; }

private:
    // +Constants.cpp
    ConstantPtr makeConstant(const std::string& name);
    std::set<std::string> unknownNamesOf(const std::string& text) const;

    // +Cache.cpp
    // Only the points that logarithmic axes can show.
    static PlotPtr showable(PlotPtr plot, bool xLinear, bool yLinear);
    void dropCurves();
    void dropWindow();
    void buildFill(bool yLinear);

    // +Drawing.cpp
    struct Chosen;
    std::optional<Chosen> chooseCurves(const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> assemble(const VQ1DAdezDrawingInfo& info, const Chosen& chosen);

    // +Pointer.cpp
    struct Special;
    std::optional<Special> findSpecialPoint(double w0, double w1, const VQBoundingRange& r, _Point2D pointer,
                                            double d, const VQ1DAdezDrawingInfo& info) const;

    // ---- settings ----
    std::shared_ptr<KRFunctionInputController> function_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRRangeInputController> range_;
    std::shared_ptr<KRRangeInputController> cropY_;
    std::shared_ptr<KRNumberListInputController> includeInY_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRFunctionInputController> fillFromFunction_;
    std::shared_ptr<KRFillStyleInputController> fill_;

    // ---- constants ----
    std::unique_ptr<VQDraggableViewsController> specifiedFunctionController_;
    std::optional<std::set<std::string>> theConstants_;
    std::optional<std::set<std::string>> globalConstants_;
    std::optional<platform::PropertyList> memoryOfPreviousSettings_;
    bool dynamicConstantsUpToDate_ = false;
    KRNoticeFollowing notices_{this, {KRDocumentNotice::ParameterListChanged, KRDocumentNotice::UpdateViewIfNeeded}};

    // ---- cache ----
    Expression cachedFunction_;
    PlotPtr values_, valuesForFill_;
    VQBoundingRange cachedRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange functionRange_ = VQBoundingRangeCreateInvalid();
    VQBoundingRange fillFunctionRange_ = VQBoundingRangeCreateInvalid();
    bool xWasLinear_ = true, yWasLinear_ = true;
    PlotPtr functionSubSampled_, cachedFillSubSampled_;
    double minDomain_ = 0, maxDomain_ = 0;
    KRDerivedDataGuard derivedDataGuard_;

    platform::PropertyList storedForUpdate_;
    bool iconChangedFlag_ = true;
    std::shared_ptr<VQDrawingGroup> icon_;

    // ---- panels ----
    std::optional<MiniViews> miniViews_;
    std::shared_ptr<platform::View> panelView_;
    std::shared_ptr<platform::View> specifiedFunctionView_;
    double toggleViewHeight_ = 0;
};
