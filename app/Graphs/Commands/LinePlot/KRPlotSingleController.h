#pragma once
// One line row of the multi-column plot ("Plots"): a data column drawn
// against the command's shared "Locations" column, with its own line colour,
// marker, marker fill colour, legend text and mask.
//
// The row owns the geometry of its line: the segmented plot of its valid
// points (steps with their corners), the spline's second derivatives for
// smooth rows, its marker points and the simplified copy used to draw rows
// of more than 20,000 points. The command brings the cache up to date
// before every range or drawing request (KRPlotSingleController+Cache.cpp);
// the cache is keyed by the serial numbers of the two columns and the two
// masks, the axis kinds and the command's connection choices.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRLegendItem.h"
#include "app/Settings/InputControllers/KRInputListLine.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"

namespace platform {
class BitmapImage;
class View;
}  // namespace platform
class KRColorSelectorController;
class KRColumnLink;
class KRColumnSelectorController;
class KRMaskInputController;
class KRMenuInputController;
class KRPlotsCommand;
struct KRPlotRows;
class KRTokenInputController;
class VQ1DAdezDrawingInfo;
class VQCharacterArrayContainer;
class VQContainerPath2D;
class VQContainerPlot1D;
class VQContainerPointCollection2D;
class VQDrawingBasic;
class VQDrawingCubicBezier;

// The best point of a hover search so far: its distance, data row and position.
struct KRPlotsHoverBest {
    double distance = 0;
    int64_t index = -1;
    _Point2D point{0, 0};
};

class KRPlotSingleController : public KRInputListLine, public KRLegendItem {
public:
    using Ptr = std::shared_ptr<KRPlotSingleController>;
    using PlotPtr = std::shared_ptr<VQContainerPlot1D>;
    using MaskPtr = std::shared_ptr<VQCharacterArrayContainer>;
    // Rows of more points than this are drawn from a simplified copy.
    static constexpr int64_t kSimplifyAbove = 20000;
    static constexpr const char* kNoXValues = "Serious error in the Plots command.  No x values specified";

    KRPlotSingleController();
    ~KRPlotSingleController() override;
    std::string className() const override { return "KRPlotSingleController"; }
    static Ptr createNewFor(KRPlotsCommand* command);
    // The same, made a supplier of the command before it is connected.
    static Ptr createNewCommandLineFor(KRPlotsCommand* command);

    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    KRPlotsCommand* parent() const { return parent_; }
    void setParent(KRPlotsCommand* parent) { parent_ = parent; }

    // ---- settings ----
    KRColumnSelectorController& column() const { return *column_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRTokenInputController& legendController() const { return *legend_; }
    KRColorSelectorController& lineColorController() const { return *color_; }
    KRColorSelectorController& pointColorController() const { return *pointColor_; }
    KRMenuInputController& pointType() const { return *pointType_; }
    KRMaskInputController& mask() const { return *mask_; }
    // The effective colours (pass-through takes the command's).
    std::optional<VQColor> lineColor();
    std::optional<VQColor> pointColor();
    bool answers(KROwnerQuestion question) const override;
    std::optional<VQColor> passthroughColorFor(KRColorSelectorController& input) override;
    // The row's marker tag, the command's when the row's is 1.
    int32_t whichPoint() const;
    bool specifiesPoint() const;
    bool pointNeedsFill() const;
    // "Point Color" shows for a marker of the row's own that takes a fill,
    // or, without one, when the command's marker needs a fill colour.
    void updatePointStyleVisibilityWithParent(bool parentNeedsFill);
    bool pointColorWanted(bool parentNeedsFill) const;

    // ---- legend: a row stands in the automatic legend in its command's place ----
    std::string legendName() const override;
    KRDependencyBase* legendDoubleClickController() const override;
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    // The legend image of the row's view: the command's sample for the row in 0, 0, 20, 20 at scale 1.
    static constexpr VQRect kLegendImageRect{0, 0, 20, 20};
    void updateImage();
    // Drawn again when next asked for; the heading's sample shows it then.
    void markImageOutdated();
    void showImageIn(const std::shared_ptr<platform::View>& sample) { sampleView_ = sample; }
    std::shared_ptr<VQDrawingGroup> image();
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& label) override;

    // ---- the row's minus and plus buttons ----
    // "removeLine:" asks the command to take this row away (never the only
    // one), "addLine:" to put a new row after it; a read-only document
    // changes nothing.
    static constexpr const char* kRemoveLineAction = "removeLine:";
    static constexpr const char* kAddLineAction = "addLine:";
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- as a line of the command's list ----
    void setListOwner(KRLineListOwner* owner) override;
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void fillFromPropertyList(const VQEntryDescription& description) override;
    std::vector<std::string> draggingTypes() override;
    std::optional<std::string> nameToDrag() override;
    // The image a drag of the row's card carries: its legend sample.
    std::shared_ptr<platform::BitmapImage> entryImage() override;
    // The row's view in the command's list (its model).
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override { view_.reset(); }
    // Whether the row's lines show under its heading (its triangle); kept
    // while the row has no view, and open for a new row.
    bool isOpen() const { return toggleIsOpen_; }
    void setOpen(bool open);
    // The same for the row list: its Right arrow opens a selected card, its Left arrow shuts it.
    bool entryIsOpen() const override { return isOpen(); }
    void setEntryOpen(bool open) override { setOpen(open); }

    // ---- cache (+Cache.cpp) ----
    // Whether the value changed; the cache is kept (the command drops it).
    bool setYvsX(bool yAgainstX);
    bool yVsX() const { return yFunctionOfX_; }
    // Drops the cache when either offset differs; whether one did.
    bool setXOffsetYOffset(double dx, double dy);
    double xOffset() const { return xOffset_; }
    double yOffset() const { return yOffset_; }
    // Brings the plot up to date against the command's x values (made for
    // the column serial xCacheNumber) and mask (its serial maskNumber);
    // whether anything was rebuilt. The last argument is for callers that
    // hand on what they gathered so far: the row reads none of it.
    bool updateCacheXLinearYLinearDomainValuesXCacheNumberMaskMaskNumberAccumulatedSoFar(
        bool xLinear, bool yLinear, const std::shared_ptr<const std::vector<double>>& domainValues,
        int64_t xCacheNumber, const MaskPtr& mask, int64_t maskNumber,
        const platform::PropertyList* accumulatedSoFar = nullptr);
    void clearCachedPlot();
    const PlotPtr& cachedPlot() const { return cachedPlot_; }
    const PlotPtr& cachedSecondDerivatives() const { return cachedSecondDerivatives_; }
    const PlotPtr& sparsifiedCachedPlot() const { return sparsifiedCachedPlot_; }
    double scaleUsedToSparsifyCachedPlot() const { return scaleUsedToSparsify_; }
    VQBoundingRange domainRange() const;
    VQBoundingRange valueRange() const;
    // A value shifted by the row's offset: a sum on a linear axis, a factor 10^offset on a logarithmic one.
    static double shifted(double v, double offset, bool linear) { return linear ? v + offset : v * pow10(offset); }
    // Whether a mask keeps entry i: no mask, or one too short to say, keeps it.
    static bool maskKeeps(const VQCharacterArrayContainer* mask, int64_t i);

    // ---- drawing pieces (+Cache.cpp) ----
    // The straight or step line in drawing coordinates, cut to the visible band; none without one.
    std::shared_ptr<VQContainerPath2D> computePathForScale(const VQ1DAdezDrawingInfo& info);
    // The same with the command's line width read beforehand, so that rows
    // can be thinned on several threads at once (each row on one).
    std::shared_ptr<VQContainerPath2D> computePathForScale(const VQ1DAdezDrawingInfo& info, double lineWidth);
    // The points of the plot, 0 without one.
    int64_t cachedPointCount() const;
    // The spline as cubic Bézier pieces; none without a plot.
    std::shared_ptr<VQDrawingCubicBezier> pathDrawingObjectForScale(const VQ1DAdezDrawingInfo& info) const;
    // The spline through a plot with its second derivatives, in drawing
    // coordinates and carrying the information's mapping; none when either
    // is missing.
    std::shared_ptr<VQDrawingCubicBezier> splinePathDrawingObjectForScale(const VQ1DAdezDrawingInfo& info,
                                                                          const PlotPtr& derivatives,
                                                                          const PlotPtr& plot) const;
    // The fill of a smooth row ("Fill" tags 2 to 5 of the command) in the
    // two colours; none without a spline, or for a row shifted by a factor
    // on a logarithmic axis.
    std::shared_ptr<VQDrawingBasic> fillDrawingObjectForScale(const VQ1DAdezDrawingInfo& info,
                                                              const std::optional<VQColor>& first,
                                                              const std::optional<VQColor>& second);
    // The marker positions in drawing coordinates.
    std::shared_ptr<VQContainerPointCollection2D> pointsWithMapping(const VQ1DAdezDrawingInfo& info);

    // ---- hover (+Hover.cpp) ----
    // Each answers YES when it found a point closer than the best so far
    // and puts it in `best` (distance, data row, drawing position).
    // The candidate data rows `indices`, at the shared column's values
    // `possibleXlocations` along x, against the row's values along y
    // (`possibleYlocations` along y and the row's values along x for the Y
    // form); entries the row's column lacks or leaves out are skipped.
    bool hoverUpdateForPointX(_Point2D pointer, KRPlotsHoverBest& best, const std::vector<double>& possibleXlocations,
                              const std::vector<int64_t>& indices, const VQ1DAdezDrawingInfo& info);
    bool hoverUpdateForPointY(_Point2D pointer, KRPlotsHoverBest& best, const std::vector<double>& possibleYlocations,
                              const std::vector<int64_t>& indices, const VQ1DAdezDrawingInfo& info);
    // Every data row that both columns include and the mask keeps, shifted
    // by the row's offsets and strictly inside the window box: the shared
    // column along x and the row's values along y (along y and x for the Y form).
    bool hoverUpdateForPointOffsetsX(_Point2D pointer, const Box2D& inside, KRPlotsHoverBest& best,
                                     const KRColumnLink& locations, const MaskPtr& mask,
                                     const VQ1DAdezDrawingInfo& info);
    bool hoverUpdateForPointOffsetsY(_Point2D pointer, const Box2D& inside, KRPlotsHoverBest& best,
                                     const KRColumnLink& locations, const MaskPtr& mask,
                                     const VQ1DAdezDrawingInfo& info);

private:
    // A spline fill outline and its second derivatives, data coordinates.
    struct FillShape {
        PlotPtr path, derivatives;
    };
    // type 1 the whole area to the baseline, 2 the parts above it, 3 below.
    std::optional<FillShape> fillShape(int type, bool xLinear, bool yLinear) const;
    std::shared_ptr<VQDrawingCubicBezier> fillNode(const PlotPtr& path, const PlotPtr& derivatives,
                                                   const std::optional<VQColor>& color,
                                                   const VQ1DAdezDrawingInfo& info) const;
    // The shape of the type in the pair, made when the pair holds none.
    void keepFillShape(PlotPtr& path, PlotPtr& derivatives, int type, bool xLinear, bool yLinear) const;
    bool hoverUpdateAlong(bool alongX, _Point2D pointer, KRPlotsHoverBest& best, const std::vector<double>& locations,
                          const std::vector<int64_t>& indices, const VQ1DAdezDrawingInfo& info);
    bool hoverUpdateShifted(bool alongX, _Point2D pointer, const Box2D& inside, KRPlotsHoverBest& best,
                            const KRColumnLink& locations, const MaskPtr& mask, const VQ1DAdezDrawingInfo& info);
    static double pow10(double e);
    void dropCache();
    void buildPlot(bool xLinear, bool yLinear, const std::shared_ptr<const std::vector<double>>& domainValues,
                   const MaskPtr& mask);
    void buildFromRows(const KRPlotRows& rows);
    void makeSpline(bool xLinear, bool yLinear);

    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRColorSelectorController> color_, pointColor_;
    std::shared_ptr<KRMenuInputController> pointType_;
    std::shared_ptr<KRMaskInputController> mask_;
    KRPlotsCommand* parent_ = nullptr;
    std::shared_ptr<platform::View> view_;
    bool toggleIsOpen_ = true;
    std::shared_ptr<VQDrawingGroup> image_;
    bool imageOutdated_ = true;
    std::weak_ptr<platform::View> sampleView_;

    bool yFunctionOfX_ = true;
    double xOffset_ = 0, yOffset_ = 0;
    bool xLinearCached_ = true, yLinearCached_ = true;
    int32_t cachedConnectionType_ = -1, cachedStepType_ = -1, cachedSplineType_ = -1;
    int64_t cachedForDomainColumn_ = -1, cachedForYColumn_ = -1, cachedForMaskColumn_ = -1,
            cachedForLocalMaskColumn_ = -1;
    PlotPtr cachedPlot_, cachedSecondDerivatives_, sparsifiedCachedPlot_;
    double scaleUsedToSparsify_ = 0;
    VQBoundingRange cachedSplineRange_ = VQBoundingRangeCreateInvalid();
    std::shared_ptr<VQContainerPointCollection2D> cachedPoints_;
    // The spline fill shapes, each an outline with its second derivatives:
    // to the baseline (made again on every drawing), above and below it.
    PlotPtr cachedFilledPath_, cachedFilledSecondDerivative_;
    PlotPtr cachedFilledPathAbove_, cachedFilledSecondDerivativeAbove_;
    PlotPtr cachedFilledPathBelow_, cachedFilledSecondDerivativeBelow_;
};
