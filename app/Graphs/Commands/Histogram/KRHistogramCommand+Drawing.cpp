// Drawing the histogram from the plot the data step left: the fill of its
// outline, the probability lines (clipped to the outline when asked), and
// the line on top, all cut to the graph region and clipped by the axis
// rectangle; the magnifier redraws the tree at its scale. The outline is
// also the path that crops other commands.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramShapes.h"
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

// The plot as a path of the drawing, without what lies far outside the region.
VQContainerPath2D::Ptr pathInside(const VQContainerPlot1D& plot, const VQ1DAdezDrawingInfo& info, const VQRect& region) {
    // A plot without a path gives null; what lies wholly outside may leave an empty path, so
    // computeDrawingObjectForScale tests for both before it fills or crops.
    VQContainerPath2D::Ptr path = plot.pathVersion(info);
    return path ? path->simplifyOutside(VQContainerRegion2D::createWithRect(region)) : nullptr;
}

// Null passes through when mappedPathNode gives no node. The node comes back without a style: the
// solid fill sets one, the crops use it bare.
std::shared_ptr<VQDrawingPathFromObj> filledNode(const VQContainerPath2D::Ptr& path, const VQ1DAdezDrawingInfo& info) {
    auto node = KRDrawingCommand::mappedPathNode(path, info);
    if (node) node->shouldFillCurve();
    return node;
}

// A colour with alpha 0 counts like no colour at all, so nothing is added to the drawing for it.
bool visible(const std::optional<VQColor>& color) { return color && color->alpha() > 0; }

}  // namespace

// Null means that no line is to be drawn; the caller then leaves out the line node and keeps fill
// and probability lines.
std::shared_ptr<VQDrawingStyleCurve> KRHistogramCommand::drawnLineStyle() {
    if (!lineStyle_->lineStyleSpecified() || !visible(lineStyle_->color())) return nullptr;
    VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyle();
    // Bevel joins along the line through the centres, mitre joins on steps and bars.
    return style ? style->changeLineJoin(barType_->whichTagSelected() == kLine ? 2 : 0) : nullptr;
}

// Turns the listed levels into quantiles of the data and draws a line across the graph region at
// each one that falls inside it. Null stands for nothing to draw, so the caller needs a single
// test.
std::shared_ptr<VQDrawingGroup> KRHistogramCommand::probabilityLines(const VQ1DAdezDrawingInfo& info) {
    const std::optional<std::vector<double>> listed = probabilityLines_->numbers();
    if (!listed || listed->empty() || !probabilityLineStyle_->lineStyleSpecified()) return nullptr;
    // The cache entries tested and read below are looked at after this call, not before it.
    computeStatistics();
    // The set drops repeats and the test drops levels outside 0 to 1: a list of 0.5, 0.5 and 2
    // leaves the single level 0.5.
    std::set<double> levels;
    for (double p : *listed)
        if (std::isfinite(p) && p >= 0 && p <= 1) levels.insert(p);
    const bool weighted = cache_.weights.has_value();
    // Weighted quantiles need both the sorted values and their running weight; unweighted ones
    // need just the sorted values.
    if (weighted ? !(cache_.sortedWeightsValues && cache_.cumulativeWeight) : !cache_.sorted) return nullptr;

    const VQRect R = info.graphRegion();
    const bool upright = orientation_->whichTagSelected() == 1;
    std::vector<std::array<double, 4>> lines;
    for (double p : levels) {
        // With weights the level becomes an amount of weight: 0.25 of a combined weight of 40
        // looks for 10. Without weights the level itself is handed over.
        const double q = weighted ? MBComputePercentile(*cache_.sortedWeightsValues, *cache_.cumulativeWeight,
                                                        p * cache_.combinedWeight.value_or(0))
                                  : MBComputePercentile(*cache_.sorted, p, 7);
        if (!std::isfinite(q)) continue;
        // With upright bars the values run along x, so a quantile becomes a vertical line over the
        // full height of the region; otherwise it is a horizontal one. A quantile beyond the
        // region is dropped, not moved to its edge.
        if (upright) {
            const double X = info.transformX(q);
            if (X >= R.x && X <= R.x + R.width) lines.push_back({X, R.y, X, R.y + R.height});
        } else {
            const double Y = info.transformY(q);
            if (Y >= R.y && Y <= R.y + R.height) lines.push_back({R.x, Y, R.x + R.width, Y});
        }
    }
    if (lines.empty()) return nullptr;
    // One column per line, with the rows holding x and y of the start, then x and y of the end.
    MutableDoubleArray segments(4, static_cast<long>(lines.size()), 1);
    for (size_t k = 0; k < lines.size(); ++k)
        for (long c = 0; c < 4; ++c) segments(c, static_cast<long>(k)) = lines[k][static_cast<size_t>(c)];
    auto collection =
        VQDrawingPathLineCollection::createLines(VQDoubleArrayContainer::createArrayWithMutableObject(segments), nullptr);
    if (!collection) return nullptr;
    collection->setStyle(probabilityLineStyle_->lineStyle());
    return VQDrawingGroup::createWithDrawingObject(collection);
}

std::shared_ptr<VQDrawingGroup> KRHistogramCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                 KRDrawingScratch&) {
    const int32_t bar = barType_->whichTagSelected();
    // A histogram without bars has no plot but may still show its probability lines, so a missing
    // plot ends the drawing for the other types alone.
    if (!info || info->isEmpty() || binningFailed_ || (!cachedPlot_ && bar != kNoBars)) return nullptr;
    const VQ1DAdezDrawingInfo& I = *info;
    auto G = VQDrawingGroup::createWithCapacity(2);
    const VQRect R = I.graphRegion();
    // Without bars there is no outline to clip to, so the setting is ignored and the lines run
    // through the whole region.
    const bool clip = clipProbabilityLines_->selected() && bar != kNoBars;

    std::shared_ptr<VQDrawingGroup> P = probabilityLines(I);
    const int32_t fillTag = fill_->fillStyle().whichTagSelected();
    VQContainerPath2D::Ptr F;
    // The outline is built just for a fill or for clipped lines; an unfilled histogram with
    // unclipped lines skips the work.
    if (fillTag >= 2 || (P && clip))
        if (PlotPtr outline = fillPlotFor(&I)) F = pathInside(*outline, I, R);
    const bool haveOutline = F && !F->isEmpty();

    if (fillTag >= 2 && haveOutline) {
        if (fillTag == KRFillStyleInputController::kSolid) {
            const std::optional<VQColor> color = fill_->fillColor().color();
            auto node = filledNode(F, I);
            if (node && visible(color)) {
                node->setCurveStyle(VQDrawingStyleCurve::color(color, true));
                G->addObject(node);
            }
        } else if (auto graphic = fill_->graphicForRectangle(R, F->boundingRectangle(), orientation_->whichTagSelected() == 1,
                                                             false, I.destinationIsResolutionIndependent())) {
            // The graphic is made for rectangles, so the crop with the outline gives it the shape
            // of the histogram.
            G->addObject(graphic->cropWith(filledNode(F, I)));
        }
    }
    if (P) {
        if (!clip) {
            G->addObject(P);
        } else if (haveOutline) {
            // If clipping is asked for but no outline exists, the lines are left out rather than
            // drawn unclipped.
            P->setCrop(filledNode(F, I));
            G->addObject(P);
        }
    }
    // No outline exists for this type, so the group holds at most the probability lines, which
    // already end at the region.
    if (bar == kNoBars) return G;

    if (auto style = drawnLineStyle()) {
        VQContainerPath2D::Ptr line = pathInside(*cachedPlot_, I, R);
        // The whole test before the question mark is the condition, so an empty path gives a null
        // node and adds nothing.
        if (auto node = line && !line->isEmpty() ? mappedPathNode(line, I) : nullptr) {
            node->setCurveStyle(style);
            G->addObject(node);
        }
    }
    if (G->isEmpty()) return nullptr;
    // Called twice, so the drawn group and the magnifier's copy get separate crop paths.
    auto axisCrop = [&I] { return VQDrawingPathRectangle::createWithRect(I.axisRect()); };
    std::shared_ptr<VQDrawingGroup> cropped = G->cropWith(axisCrop());
    // The magnifier redraws the same content at its scale (the lines and
    // edges stay sharp); it holds its own cropped copy.
    cropped->setHigherQualityCallback(VQDrawHighQuality2DZoomedGraphic::createWith(G->cropWith(axisCrop())));
    cropped->setGroupFrame(R);
    return cropped;
}

// The outline is in data coordinates and does not depend on the drawing info, so one cached plot
// serves all scales until it is cleared.
KRHistogramCommand::PlotPtr KRHistogramCommand::fillPlotFor(const VQ1DAdezDrawingInfo*) {
    if (cachedFillPlot_) return cachedFillPlot_;
    const int32_t bar = barType_->whichTagSelected();
    if (bar == kNoBars || !cachedPlot_) return nullptr;
    const bool upright = orientation_->whichTagSelected() == 1;
    if (bar == kSmooth) {
        const Plot1D& curve = *cachedPlot_->plotPointer();
        const DoubleArray X = curve.X(), Y = curve.F();
        const long n = X.Length();
        if (n == 0) return nullptr;
        // The curve closed along the baseline (one segment of n + 3 points).
        MutableDoubleArray closed(2, n + 4, 1);
        // Column 0 is the segment's header, its second row the number of points. With n = 3 there
        // are 7 columns: the header for 6 points, the 3 of the curve, 2 on the baseline and the
        // first point again.
        closed(0, 0) = 0;
        closed(1, 0) = static_cast<double>(n + 3);
        for (long i = 0; i < n; ++i) {
            closed(0, i + 1) = X(i);
            closed(1, i + 1) = Y(i);
        }
        // From its last point the curve drops to the baseline, y = 0 when upright and x = 0
        // otherwise, and runs back under its first point.
        closed(0, n + 1) = upright ? X(n - 1) : 0;
        closed(1, n + 1) = upright ? 0 : Y(n - 1);
        closed(0, n + 2) = upright ? X(0) : 0;
        closed(1, n + 2) = upright ? 0 : Y(0);
        closed(0, n + 3) = X(0);
        closed(1, n + 3) = Y(0);
        cachedFillPlot_ = VQContainerPlot1D::createFromObject(Plot1D(closed));
    } else if (bar == kLine) {
        KRHistogramShapeRequest request;
        // The request borrows the bins by pointer, so they must stay unchanged until the outline
        // is computed.
        request.bins = bins_ ? &*bins_ : nullptr;
        request.units = units_->whichTagSelected();
        request.cdf = cdf_->whichTagSelected();
        request.orientation = orientation_->whichTagSelected();
        request.logarithmicSpacing = spacing_->whichTagSelected() == 4;
        const DoubleArray outline = KRHistogramGeometry::lineFillOutline(request);
        // An empty outline is not cached, so the next call tries again.
        if (outline.IsEmpty()) return nullptr;
        cachedFillPlot_ = VQContainerPlot1D::createFromObject(Plot1D(outline));
    } else {
        // The plot of steps or bars already is the outline, so both members share one object.
        cachedFillPlot_ = cachedPlot_;
    }
    return cachedFillPlot_;
}

// With an info but no outline the crop is made from an empty path, so a missing histogram does not
// look like a missing crop.
std::shared_ptr<VQDrawingPath> KRHistogramCommand::computeCroppingPathForScale(const InfoPtr& info) {
    if (!info) return nullptr;
    PlotPtr outline = fillPlotFor(info.get());
    VQContainerPath2D::Ptr path = outline ? pathInside(*outline, *info, info->graphRegion()) : nullptr;
    if (!path) path = VQContainerPath2D::createEmpty();
    return filledNode(path, *info);
}
