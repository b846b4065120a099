#pragma once
// The bars command ("Bars"): one bar, or one step of a staircase, per table
// row, at a location from the "Position" column, from a start ("From
// Values" or "From Value") to the row's value ("Values"), along x (bar types
// below 10) or y, filled with one colour, by colour scheme, by colour ramp
// or by sign, with error bars and labels.
//
// The geometry (KRBarsGeometry) is rebuilt only when the change serial of a
// column or the mask, a setting that shapes the bars or an axis kind
// differs from the one it was built with; the graph's drawing pass brings it
// up to date before it asks for ranges, and the const questions read it.
//
//   KRBarsCommand.cpp            settings, defaults, menus, small queries, sliders
//   +Storage.cpp                 older stored forms, what a changed setting drops
//   +Cache.cpp                   columns read into rows, the reuse test, ranges, crop path
//   +Drawing.cpp                 fills, outline, error bars, labels
//   +Legend.cpp                  legend sample, tokens, custom legends, icon
//   +Pointer.cpp                 hover read-out, double click
//   +Panel.cpp                   the settings panel and the mini panel (their models)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Bars/KRBarsGeometry.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace platform {
class GraphicsFont;
class PopUpButton;
class View;
class Window;
}  // namespace platform
class KRButtonInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLabelFormatter;
class KRLineStyleInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRTokenInputController;
class KRVariable;
class KRVariableSelectorController;
class VQContainerPlot1D;
class VQDrawingStyleCurve;

class KRBarsCommand : public KRDrawingCommand, public KRVariableSelectorOwner {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using Group = std::shared_ptr<VQDrawingGroup>;
    static constexpr const char* kLeftStairsMessage =
        "Left stairs has been removed from the Bar command. The setting was changed to stairs instead.  For left "
        "stairs, use the Plot command instead.  If that is not sufficient, send feedback.  The decision to ax this "
        "option was based on the fact that graphical representation is a little odd, and it was not obvious what "
        "the mask should do here.";
    static constexpr int32_t kFillColorScheme = 100;
    static constexpr int32_t kFillNegPos = 101;

    KRBarsCommand();
    ~KRBarsCommand() override;
    std::string className() const override { return "KRBarsCommand"; }
    std::string type() const override { return "Bars"; }
    std::string rowTitle() const override;
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Bar"); }

    // ---- settings (KRBarsCommand.cpp) ----
    static KRMenuDescription fillMenu();
    void createForCommandLine() override;
    void finishConnections() override;
    void setXColumnYColumn(int64_t position, int64_t values);
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    // No text: the slider shows the field's own.
    std::optional<std::string> formatValueForInput(double value, KRNumberInputController& input) override {
        return std::nullopt;
    }
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override;
    // A variable the Color Scheme selector made: a colour scheme is filled
    // from the Color From column; another kind is reported.
    void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) override;
    void userSelectedANewColumn(KRColumnSelectorController& selector) override;
    bool usesMask() const;
    bool barsAlongX() const;
    int32_t barType() const;
    int32_t fillTag() const;
    bool xIsCategories() const override;
    bool yIsCategories() const override;
    std::optional<platform::PropertyList> xCategoryInfo() const override;
    std::optional<platform::PropertyList> yCategoryInfo() const override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    int64_t memoryUsed() const override;
    void changeLineColor(const VQColor& color);
    // A font chosen in the font panel, and a new family for every font, go to the label font.
    using DataDrawingCommand::changeFont;
    void changeFont(const std::shared_ptr<const platform::GraphicsFont>& font);
    void changeAllFontNames(const std::string& family) override;

    // ---- settings by name, for tests and neighbours ----
    KRColumnSelectorController& position() const { return *location_; }
    KRColumnSelectorController& values() const { return *value_; }
    KRColumnSelectorController& fromValues() const { return *valueFrom_; }
    KRColumnSelectorController& widthColumn() const { return *widthColumn_; }
    KRColumnSelectorController& labels() const { return *labels_; }
    KRColumnSelectorController& colorFrom() const { return *colorBasedOn_; }
    KRColumnSelectorController& negativeError() const { return *errorNeg_; }
    KRColumnSelectorController& positiveError() const { return *errorPos_; }
    KRVariableSelectorController& colorScheme() const { return *colorScheme_; }
    KRNumberInputController& widthValue() const { return *widthValue_; }
    KRNumberInputController& spacedBarWidth() const { return *spacedBarWidth_; }
    KRNumberInputController& barOffset() const { return *barOffset_; }
    KRNumberInputController& fromValue() const { return *fromValue_; }
    KRNumberInputController& errorBarSize() const { return *errorBarSize_; }
    KRMenuInputController& barTypeMenu() const { return *barType_; }
    KRMenuInputController& labelPlacement() const { return *labelPlacement_; }
    KRMenuInputController& labelRotation() const { return *labelRotation_; }
    KRMenuInputController& errorStyle() const { return *errorStyle_; }
    KRMenuInputController& errorType() const { return *errorType_; }
    KRColorSelectorController& negativeColor() const { return *negColor_; }
    KRColorSelectorController& positiveColor() const { return *posColor_; }
    KRColorSelectorController& errorColor() const { return *errorColor_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRFillStyleInputController& fill() const { return *fill_; }
    KRButtonInputController& includeBottom() const { return *includeBottom_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    KRTokenInputController& legendController() const { return *legend_; }
    KRLabelFormatter& labelFormatter() const { return *labelFormatter_; }

    // ---- stored form and changes (+Storage.cpp) ----
    // The list as the current version reads it (the given list is not
    // changed); a list with an old graphic fill, as converted up to it, goes
    // to keptForUpdate.
    static platform::PropertyList convertOlderKeys(const platform::PropertyList& stored,
                                                   platform::PropertyList* keptForUpdate = nullptr);
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    const platform::PropertyList& storedForUpdate() const { return storedForUpdate_; }
    void updateIfNeeded() override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void entryChanged(KRDependencyBase* sender) override {}
    bool iconMarkedChanged() const { return iconChangedFlag_; }
    // Every cache serial to -1 and the ranges invalid: the next update rebuilds.
    void resetCache();

    // ---- the value cache (+Cache.cpp) ----
    void updateCache();
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    bool requiresXFloatAxis() const override { return cachedPlot_ != nullptr; }
    bool requiresYFloatAxis() const override { return cachedPlot_ != nullptr; }
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override;
    const KRBarsGeometry& geometry() const { return geometry_; }
    const PlotPtr& cachedPlot() const { return cachedPlot_; }
    const PlotPtr& cachedClosedPlot() const { return cachedClosedPlot_; }
    const std::vector<PlotPtr>& closedPlotByColorNumber() const { return closedPlotByColorNumber_; }
    const std::vector<std::pair<double, PlotPtr>>& closedPlotsForEachLocation() const { return closedPlotsForEachLocation_; }
    int64_t rebuilds() const { return rebuilds_; }

    // ---- drawing (+Drawing.cpp) ----
    Group computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    // The fill of the last drawing (fills of tag 2 and up other than 100 and 101), for the double click.
    const Group& filledGraphic() const { return filledGraphic_; }
    // The error-bar line width: 0.5 without a number or when negative or not finite, at most 300.
    double errorLineWidth();
    // The cap half-length for an error style and line width.
    static double capHalfLength(int32_t errorStyle, double width);
    // The magnifier's alignment pair.
    static std::pair<int, int> magnifiedAlignment(bool alongX, int32_t placement, int32_t rotationTag);

    // ---- legend and icon (+Legend.cpp) ----
    bool partOfLegend() override;
    std::string legendName() const override;
    std::string valueOfTokenField() const { return legendName(); }
    std::optional<std::string> stringForSpotLight() const override { return legendName(); }
    std::string nameForLegendTypeLocation(const std::string& option, int64_t i, KRInputController** responsible) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& label) override;
    Group drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                         const platform::PropertyList& information) override;
    const std::vector<std::string>& customLegendOptions() const override;
    int64_t howManyLegendEntriesFor(const std::string& option) const override { return 1; }
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocation(const std::string& option, int64_t i, const VQRect& r,
                                                               double scale, const VQDrawingInfo* info,
                                                               platform::PropertyList* information);
    std::shared_ptr<VQDrawingBasic> imageForLegendTypeLocationRectScaleInformationEntry(
        const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
        KRCustomLegendCommandEntry* entry) override;
    // The 32 x 32 icon, redrawn when marked changed.
    Group updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }

    // ---- pointer (+Pointer.cpp) ----
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    bool hitsABar(_Point2D point, double scale) const;
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    // Only asks the document for permission; adds nothing.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    void addToContextMenu(platform::Menu& menu);

    // ---- panels (+Panel.cpp) ----
    struct MiniViews {
        std::shared_ptr<platform::Window> window;
        std::shared_ptr<platform::PopUpButton> lineStyle, barType, fill;
        std::string title;
    };
    void connectToMiniView();
    void disconnectFromMiniView() override;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    // The error views hidden exactly for Error Style 1; the panel's toggle
    // area grows (shrinks) by 24 points when they appear (disappear).
    void updateErrorView();
    const std::shared_ptr<platform::View>& errorView() const { return errorView_; }
    const std::shared_ptr<platform::View>& errorView2() const { return errorView2_; }
    double toggleViewHeight() const { return toggleViewHeight_; }

private:
    // +Cache.cpp
    KRBarsArray arrayOf(KRColumnLink* column, int64_t rows) const;
    KRColumnLink* rowNumberColumn() const;
    // Without a values column the row's dot says to choose one (as the
    // kinds' table of needed inputs words it), and a batch job fails.
    void explainMissingValues();
    bool rebuildNeeded(bool xLinear, bool yLinear);
    void readRows();
    // Why a number setting the bars use cannot be read (its value then stands
    // at its default); the error bars' width counts where they are drawn.
    std::optional<std::string> unreadableSetting(bool stairs, bool errorBars) const;
    void storeGeometry(KRBarsGeometry geometry, bool built);
    KRVariable* colorVariable() const;
    KRBarsFill fillKind() const;
    // +Drawing.cpp
    struct Prepared;
    std::shared_ptr<VQContainerPath2D> prepare(const PlotPtr& plot, const VQ1DAdezDrawingInfo& info, double tolerance) const;
    void addFills(VQDrawingGroup& into, const VQ1DAdezDrawingInfo& info, double tolerance, Prepared& prepared);
    void addOutline(VQDrawingGroup& into, const VQ1DAdezDrawingInfo& info, double tolerance, Prepared& prepared);
    void addErrorBars(VQDrawingGroup& into, const VQ1DAdezDrawingInfo& info);
    // The label texts of the cached label rows (empty where a row has none).
    std::vector<std::string> labelTexts();
    bool labelsUseFormat();
    Group labelGroup(const VQ1DAdezDrawingInfo& info, double lineWidth, const std::vector<std::string>& texts);
    bool groupedFillsDrawn() const;
    double outlineWidth();
    // +Legend.cpp
    std::shared_ptr<VQDrawingStyleCurve> outlineStyle();

    // Settings, in declaration order.
    std::shared_ptr<KRColumnSelectorController> widthColumn_;
    std::shared_ptr<KRNumberInputController> widthValue_;
    std::shared_ptr<KRMenuInputController> barType_;
    std::shared_ptr<KRNumberInputController> spacedBarWidth_;
    std::shared_ptr<KRNumberInputController> barOffset_;
    std::shared_ptr<KRColumnSelectorController> location_;
    std::shared_ptr<KRColumnSelectorController> value_;
    std::shared_ptr<KRColumnSelectorController> valueFrom_;
    std::shared_ptr<KRNumberInputController> fromValue_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    std::shared_ptr<KRColumnSelectorController> labels_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRMenuInputController> labelPlacement_;
    std::shared_ptr<KRMenuInputController> labelRotation_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRColumnSelectorController> colorBasedOn_;
    std::shared_ptr<KRVariableSelectorController> colorScheme_;
    std::shared_ptr<platform::View> viewForColorPicker_, viewForNegativePositive_;
    std::shared_ptr<KRColorSelectorController> negColor_, posColor_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRButtonInputController> includeBottom_;
    std::shared_ptr<KRFillStyleInputController> fill_;
    std::shared_ptr<platform::View> errorView_, errorView2_;
    std::shared_ptr<KRMenuInputController> errorStyle_;
    std::shared_ptr<KRColumnSelectorController> errorNeg_, errorPos_;
    std::shared_ptr<KRColorSelectorController> errorColor_;
    std::shared_ptr<KRNumberInputController> errorBarSize_;
    std::shared_ptr<KRMenuInputController> errorType_;

    // The value cache.
    int64_t serialLocation_ = -1, serialValue_ = -1, serialFromValue_ = -1, serialWidthValue_ = -1;
    int64_t serialMask_ = -1, serialColorBasedOn_ = -1, serialLabel_ = -1, serialBarMin_ = -1, serialBarMax_ = -1;
    bool xIsLinear_ = true, yIsLinear_ = true;
    KRBarsGeometry geometry_;
    PlotPtr cachedPlot_, cachedClosedPlot_;
    std::vector<PlotPtr> closedPlotByColorNumber_;
    std::vector<std::pair<double, PlotPtr>> closedPlotsForEachLocation_;
    int64_t rebuilds_ = 0;

    // The last drawing.
    Group filledGraphic_;

    platform::PropertyList storedForUpdate_;
    bool iconChangedFlag_ = true;
    Group icon_;

    // Panels.
    std::optional<MiniViews> miniViews_;
    std::shared_ptr<platform::View> panelView_;
    bool errorViewsHidden_ = true;
    double toggleViewHeight_ = 0;
};
