#pragma once
// The drawing command of a polar graph (type "Plot"): a theta and an r
// column of the table, optionally restricted by a row mask, drawn as a line
// of straight segments or steps with markers and text labels. Its fill and
// error-bar settings are stored and widen the graph's r range; the drawing
// holds the line, the markers and the labels.
//
// The data cache (the plotted loops in (theta, r), the marker points, the
// mask) is keyed by the change serials of the columns and the mask and the
// r-linear flag, and is brought up to date only by valueRangeLinear(), which
// the graph asks before every drawing pass (KRPlotCommandPolar+Data.cpp).
// The drawing maps the loops through the graph's polar mapping
// (KRPlotCommandPolar+Drawing.cpp); the legend tokens are in +Legend.cpp,
// the settings panel, the mini panel, the icon and the menus in +Panel.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Shared/KRLineAndPointMiniViews.h"
#include "app/Graphs/Commands/Shared/KRPlotPanelShown.h"
#include "app/Graphs/Polar/Commands/KRDrawingCommandPolar.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"

class KRButtonInputController;
class KRColorSelectorView;
class KRMiniPanel;
class MBGraphicView;
class MBGraphicViewDelegate;
class KRColorSelectorController;
class KRColumnLink;
class KRColumnSelectorController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLabelFormatter;
class KRLineStyleInputController;
class KRMaskInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRTokenInputController;
class VQCharacterArrayContainer;
class VQContainerPath2D;
class VQContainerPlot1D;
class VQContainerPointCollection2D;
class VQDrawingGroup;
namespace platform {
class PopUpButton;
class TextField;
class View;
}  // namespace platform

class KRPlotCommandPolar : public KRDrawingCommandPolar, public KRMarkerCaller {
public:
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using PointsPtr = std::shared_ptr<VQContainerPointCollection2D>;
    using PathPtr = std::shared_ptr<VQContainerPath2D>;
    // Plots of more points than this are drawn from a thinned copy.
    static constexpr int kThinAbove = 20000;

    KRPlotCommandPolar();
    ~KRPlotCommandPolar() override;
    std::string className() const override { return "KRPlotCommandPolar"; }
    std::string type() const override { return "Plot"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Plot"); }

    // ---- settings and stored form ----
    void createForCommandLine() override;
    void finishConnections() override;
    // The base restores every setting by its key; the command adds none.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // The starting selection of the theta and r selectors (-2: none).
    void setThetaColumnRColumn(int64_t theta, int64_t r);
    // 5 without a number, 4 for one that is not positive and finite, else at most 300.
    double pointSizeValue();
    bool usesMask() const;
    // Sliders: [0.25, 10] for "Error Bar Size", [2, 40] for "Point Size", [-20, 20] otherwise.
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    // "Error Bar Size" snaps to 0.25 and 0.5 below 0.75 and to whole numbers above; "Point Size" to whole numbers.
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // No line, no marker, no fill and no labels.
    bool drawsNothing() const;
    // After the line style, the marker type or the fill changed: a floating
    // alert while nothing would be drawn, none otherwise.
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override;

    KRColumnSelectorController& thetaColumn() const { return *thetaColumn_; }
    KRColumnSelectorController& rColumn() const { return *rColumn_; }
    KRColumnSelectorController& betweenR() const { return *betweenR_; }
    KRColumnSelectorController& labels() const { return *labels_; }
    KRColumnSelectorController& errorPosR() const { return *errorPosR_; }
    KRColumnSelectorController& errorNegR() const { return *errorNegR_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRMenuInputController& pointStyle() const { return *pointStyle_; }
    KRNumberInputController& pointSize() const { return *pointSize_; }
    KRFillStyleInputController& fillType() const { return *fillType_; }
    KRMenuInputController& fillMethod() const { return *fillMethod_; }
    KRMenuInputController& errorStyle() const { return *errorStyle_; }
    KRMenuInputController& errorRType() const { return *errorRType_; }
    KRMenuInputController& stepType() const { return *stepType_; }
    KRMenuInputController& connections() const { return *lineType_; }
    KRButtonInputController& bridgeGaps() const { return *bridgeGaps_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRNumberListInputController& labelsOffset() const { return *labelsOffset_; }

    // ---- data (+Data.cpp) ----
    // The r range of the plotted loops, widened by the fill and error ranges;
    // brings the caches up to date first.
    VQBoundingRange valueRangeLinear(bool linear) override;
    void updateCacheLinear(bool linear);
    void updateFillBetweenRColumnsLinear(bool linear);
    void updateErrorBars();
    const PlotPtr& cachedPlot() const { return cachedPlot_; }
    const PointsPtr& cachedPoints() const { return cachedPoints_; }
    const VQBoundingRange& fillBetweenRange() const { return fillBetweenRange_; }
    const VQBoundingRange& rBarRange() const { return rBarRange_; }

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> plotForScale(const VQPolarDrawingInfo& info);
    PathPtr computePathForScale(const VQPolarDrawingInfo& info);
    // The loops mapped to the plane: non-finite points split a loop, repeated
    // points are dropped, loops of fewer than 2 points left out.
    static PathPtr convertPlotWithInfo(const PlotPtr& plot, const VQPolarDrawingInfo& info);
    // The finite mapped points with their point numbers; none when none is left.
    static PointsPtr mapPointsWithMapping(const PointsPtr& points, const VQPolarDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> labelsForScale(const VQPolarDrawingInfo& info);

    // ---- legend (+Legend.cpp) ----
    bool partOfLegend();
    std::string legendName();
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    // "Theta Label", "R Label", "Labels", "Fill From", "Theta Group", "R Group",
    // "Mask", and "X Label" / "Y Label" of the default legend text.
    platform::PropertyList labelForTokenName(const std::string& label) override;
    // The legend entry in `rect`: the fill's lower half, the line through the
    // middle and one marker; with a dictionary, a double-click region of the command.
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   platform::PropertyList* information);
    // One marker of the chosen type and size, centred in a square frame of
    // side 2c with c = ceil(line width + size / 2 + 1).
    std::shared_ptr<VQDrawingGroup> markerForCopy();
    // The marker picture onto the pasteboard, its hot spot at the centre.
    bool copyMarker();

    // ---- the settings panel, the mini panel, the icon and menus (+Panel.cpp) ----
    // The row's panel as a model, made with the row (the base's
    // containingView builds it through loadRowTemplate) and let go with it:
    // which of the marker, line and error settings show. The panel builder
    // lays out the settings' lines as the plot's layout says, by the same rules.
    using Panel = KRPlotPanelShown;
    bool panelExists() const { return panel_.has_value(); }
    const std::optional<Panel>& panel() const { return panel_; }
    // What the settings say the panel shows now.
    Panel shownPanel() const;
    void disconnectUI() override;
    // "Mini Plot Input": the line style, the marker type, size and colour.
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    using MiniViews = KRLineAndPointMiniViews;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    // No marker hides the mini panel's marker controls; filled and
    // line-shaped markers hide its marker colour; the line style is told
    // whether it needs a colour and a width; the model follows.
    void updatePointStyleVisibility();
    // The model's error settings follow the error style.
    void updateErrorView();
    // The 32 × 32 icon, drawn again only when marked as changed and shown.
    MBGraphicView* iconView() const { return iconView_.get(); }
    bool plotIconChanged() const { return plotIconChanged_; }
    std::shared_ptr<VQDrawingGroup> updateIcon();
    // The icon the row shows; none without a row.
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    std::shared_ptr<VQDrawingGroup> drawIcon();
    // "copyMarker:" and "selectedClickedPoint:" are offered.
    bool validateMenuItem(const std::string& action) const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // What the line plot offers for a clicked point has no polar form: each
    // reports a bare message.
    void selectedClickedPoint();
    double plotValueAtXLocation(double x);
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;

protected:
    // The base's row, and the panel's model and the icon view with it.
    void loadRowTemplate(Row& row) override;

private:
    struct Rows;
    void makeIconView();
    // What changed decides which panel parts follow and whether the icon is redrawn.
    void panelPartsFollow(KRDependencyBase* supplier);
    // The number of rows of the theta and r columns (row-number columns
    // prepared for it); none without both columns.
    std::optional<int64_t> rowCount(const KRColumnLink* theta, const KRColumnLink* r) const;
    void rebuildCache(bool linear);
    bool errorsInUse() const;
    bool lineDrawn();
    static std::string columnDisplayName(KRColumnSelectorController& selector);

    std::shared_ptr<KRColumnSelectorController> thetaColumn_, rColumn_, betweenR_, errorNegTheta_, errorPosTheta_,
        errorNegR_, errorPosR_, labels_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRMenuInputController> pointStyle_, fillMethod_, legendPosition_, errorStyle_, errorThetaType_,
        errorRType_, stepType_, lineType_, splineType_;
    std::shared_ptr<KRNumberInputController> pointSize_, errorBarSize_;
    std::shared_ptr<KRColorSelectorController> pointColor_, errorColor_;
    std::shared_ptr<KRFillStyleInputController> fillType_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    std::shared_ptr<KRNumberListInputController> labelsOffset_;
    std::shared_ptr<KRFontInputController> labelFont_;
    std::shared_ptr<KRButtonInputController> bridgeGaps_;
    std::shared_ptr<KRMaskInputController> mask_;

    int64_t serialTheta_ = -1, serialR_ = -1, serialLabel_ = -1, serialM_ = -1;
    bool rIsLinear_ = true;
    PlotPtr cachedPlot_;
    PointsPtr cachedPoints_;
    std::shared_ptr<VQCharacterArrayContainer> cachedMask_;
    PlotPtr sparsifiedCachedPlot_;
    double scaleUsedToSparsifyCachedPlot_ = 0;
    int64_t serialFillTo_ = -1;
    VQBoundingRange fillBetweenRange_ = VQBoundingRangeCreateInvalid();
    int64_t barMinR_ = -1, barMaxR_ = -1;
    VQBoundingRange rBarRange_ = VQBoundingRangeCreateInvalid();

    std::optional<Panel> panel_;
    std::optional<MiniViews> miniViews_;
    std::shared_ptr<MBGraphicView> iconView_;
    std::shared_ptr<MBGraphicViewDelegate> iconDelegate_;
    bool plotIconChanged_ = true;
};
