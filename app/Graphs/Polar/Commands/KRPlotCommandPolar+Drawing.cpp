// The drawing of the polar plot: the loops mapped through the polar mapping
// into one path (thinned above kThinAbove points), the markers at the mapped
// points (the line cut away under markers that let it show through), and the
// text labels beside the points.
#include <cmath>
#include <vector>

#include "app/Graphs/Commands/Shared/KRPlotLinePoints.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {
// A missing colour is neither opaque nor visible.
bool opaque(const std::optional<VQColor>& c) { return c && c->alpha() >= 1; }
bool visibleColor(const std::optional<VQColor>& c) { return c && c->alpha() > 0; }

bool finitePoint(_Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The plane point of (theta, r); a non-positive r on a logarithmic mapping is the centre.
_Point2D mapForPath(const VQPolarDrawingInfo& info, double theta, double r) {
    // The logarithm has no finite value here, and a point that is not finite would cut the loop in
    // convertPlotWithInfo. With R = 0 the angle no longer matters, so all such points share the
    // same centre. A NaN radius lands there too.
    if (!info.isLinear() && !(r > 0)) {
        const double a = theta * info.scaleTheta() + info.shiftTheta();
        const double R = 0;
        return {info.xzero() + R * std::cos(a), info.yzero() + R * std::sin(a)};
    }
    return info.transformThetaR(theta, r);
}
}  // namespace

bool KRPlotCommandPolar::lineDrawn() { return lineStyle_->lineStyleSpecified() && visibleColor(lineStyle_->color()); }

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                 KRDrawingScratch&) {
    // Nothing below refreshes the cached plot, the mask or rIsLinear_; updateCacheLinear must have
    // run for this axis kind before.
    if (!info) return nullptr;
    std::shared_ptr<VQDrawingGroup> plot = plotForScale(*info);
    if (plot && !info->destinationIsResolutionIndependent()) plot->setUseLayerHint(true);
    std::shared_ptr<VQDrawingGroup> result = plot;
    if (labels_->selectedColumn()) {
        std::shared_ptr<VQDrawingGroup> labels = labelsForScale(*info);
        // Labels do not need a visible plot. Without line and markers the label group becomes the
        // whole result, or an empty group if there are no labels either.
        if (!plot || plot->isEmpty()) {
            result = labels ? labels : VQDrawingGroup::create();
        } else {
            result = VQDrawingGroup::createWithCapacity(2);
            plot->setDescriptionString("Plot");
            result->addObject(plot);
            if (labels) result->addObject(labels);
        }
    }
    // The frame goes on whichever object is returned, and that is the plot itself when no label
    // column is selected.
    if (result) result->setGroupFrame(info->graphRegion());
    return result;
}

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::plotForScale(const VQPolarDrawingInfo& info) {
    if (!cachedPlot_ || cachedPlot_->numberOfPoints() == 0) return nullptr;
    const int64_t markerType = pointStyle_->whichTagSelected();
    PointsPtr markers;
    if (markerType >= 2) {
        // Step plots already have their points from rebuildCache; for others they are taken from
        // the loops here and kept until the cache is dropped.
        if (!cachedPoints_) cachedPoints_ = KRPlotLinePoints(cachedPlot_);
        // Null when no point maps to a finite place, and from then on the plot is treated as one
        // without markers.
        markers = mapPointsWithMapping(cachedPoints_, info);
    }
    const bool drawLine = lineDrawn();
    auto group = VQDrawingGroup::createWithCapacity(4);
    auto lineGroup = VQDrawingGroup::createWithCapacity(2);
    if (drawLine || fillType_->fillSpecified()) {
        // Must run before the line join is chosen, since this call is what may create
        // sparsifiedCachedPlot_.
        PathPtr path = computePathForScale(info);
        if (!path) return nullptr;
        if (drawLine && !path->isEmpty()) {
            auto style = lineStyle_->lineStyle();
            style = style->changeLineJoin(style->lineWidth() > 1 && sparsifiedCachedPlot_ ? 2 : 0);
            const long loops = path->numberOfLoops();
            // 3 loops of 5000 points each become three nodes, while 25 loops stay one path. With
            // markers the line has to stay a single node, because the crop below is put on one
            // node.
            if (loops >= 2 && loops <= 19 && path->numberOfPoints() > 10000 && !markers) {
                // One node per loop keeps very dense multi-part lines drawable.
                for (const PathPtr& loop : path->separateLoops())
                    if (auto node = VQDrawingPathFromObj::createFromPath(loop)) {
                        node->setCurveStyle(style);
                        lineGroup->addObject(node);
                    }
            } else if (auto node = VQDrawingPathFromObj::createFromPath(path)) {
                node->setCurveStyle(style);
                VQDrawingBasic::Ptr drawn = node;
                // One colour that is missing or partly transparent is enough to need the crop;
                // with both fully opaque the work is saved.
                if (markers && (!opaque(pointColor_->color()) || !opaque(lineStyle_->color()))) {
                    // The line must not show through markers that let it through.
                    if (auto crop = KRPointsMarkers::createCropForFillPoints(markers, markerType, pointSizeValue(),
                                                                             nullptr, 1, info.drawRegion(),
                                                                             info.prepareForScale(), this)) {
                        // The crop sits on a group that holds the line alone, so the markers added
                        // later are not cut by it. If no crop could be made, the line is drawn
                        // whole.
                        auto holder = VQDrawingGroup::createWithDrawingObject(node);
                        holder->setCrop(crop);
                        drawn = holder;
                    }
                }
                lineGroup->addObject(drawn);
            }
        }
        if (!lineGroup->isEmpty()) group->addObject(lineGroup);
    }
    // With neither line, fill nor markers, lineGroup is empty here; the caller sees that and falls
    // back to the labels.
    if (!markers) return drawLine || fillType_->fillSpecified() ? group : lineGroup;
    auto outline = VQDrawingStyleCurve::createWithColor(lineStyle_->color(), lineStyle_->lineWidth());
    std::shared_ptr<VQDrawingStyleCurve> fill;
    // An invisible point colour leaves fill null, so the markers get an outline only.
    if (auto c = pointColor_->color(); visibleColor(c)) fill = VQDrawingStyleCurve::color(c, true);
    if (auto drawn = KRPointsMarkers::createPoints(markers, markerType, pointSizeValue(), nullptr, 1, true,
                                                   !info.destinationIsResolutionIndependent(), outline, fill,
                                                   info.drawRegion(), info.prepareForScale(), this))
        group->addObject(drawn);
    return group;
}

KRPlotCommandPolar::PathPtr KRPlotCommandPolar::computePathForScale(const VQPolarDrawingInfo& info) {
    if (!cachedPlot_) return nullptr;
    // Small plots are mapped in full and leave no thinned copy behind.
    if (cachedPlot_->numberOfPoints() <= kThinAbove) return convertPlotWithInfo(cachedPlot_, info);
    const double w = lineStyle_->lineWidth();
    // The scale depends on the line width alone: width 4 gives 1 / 8 = 0.125, widths up to 1 give
    // 1. Thinning is done on the theta and r data before the mapping, so one copy serves every
    // mapping.
    const double s = w > 1 ? 1 / (2 * w) : 1;
    // The copy is reused while the scale stays within a factor of 2 of the one it was made for.
    // Made at 0.125 (width 4), it still serves width 3 with 0.167, but width 2 gives exactly 0.25
    // and makes a new one.
    if (sparsifiedCachedPlot_ && s > scaleUsedToSparsifyCachedPlot_ / 2 && s < scaleUsedToSparsifyCachedPlot_ * 2)
        return convertPlotWithInfo(sparsifiedCachedPlot_, info);
    scaleUsedToSparsifyCachedPlot_ = s;
    sparsifiedCachedPlot_ = cachedPlot_->simplifyInXDirectionForScale(s);
    // If thinning returned nothing, the full plot is drawn and the next call tries again.
    return convertPlotWithInfo(sparsifiedCachedPlot_ ? sparsifiedCachedPlot_ : cachedPlot_, info);
}

KRPlotCommandPolar::PathPtr KRPlotCommandPolar::convertPlotWithInfo(const PlotPtr& plot, const VQPolarDrawingInfo& info) {
    const Plot1D* p = plot ? plot->plotPointer() : nullptr;
    if (!p || p->IsEmpty()) return VQContainerPath2D::createEmpty();
    const DoubleArray& a = p->data();
    const long columns = p->NumberOfColumns();
    // The output in loop form: a header column (0, count) before each loop's points.
    std::vector<double> out;
    out.reserve(static_cast<size_t>(2 * columns + 2));
    // An index and not a pointer, because out may move in memory as it grows.
    size_t header = 0;
    long count = 0;
    auto close = [&] {
        // The count is known only once the loop ends, so it is written into the header afterwards.
        // For a lone point the resize removes the header and the point together.
        if (count >= 2)
            out[header + 1] = static_cast<double>(count);
        else
            out.resize(header);  // a loop of fewer than 2 points draws nothing
        count = 0;
    };
    auto open = [&] {
        header = out.size();
        out.push_back(0);
        out.push_back(0);
    };
    _Point2D last{NAN, NAN};
    for (long c = 0; c < columns;) {
        const long k = static_cast<long>(a(1, c));
        // A negative count is taken as 0 and one that runs past the data is cut at the end, so c
        // moves on by at least one column and the walk ends.
        const long end = std::min(columns, c + 1 + std::max(0L, k));
        if (k >= 2) {
            bool isOpen = false;
            for (long i = c + 1; i < end; ++i) {
                const _Point2D q = mapForPath(info, a(0, i), a(1, i));
                // The loop is split here, never joined across the hole. Of 5 points, a bad third
                // one leaves two loops of 2; a bad second one leaves a single loop of 3, since the
                // lone first point is dropped.
                if (!finitePoint(q)) {
                    if (isOpen) close();
                    isOpen = false;
                    continue;
                }
                if (!isOpen) {
                    open();
                    isOpen = true;
                } else if (q.x == last.x && q.y == last.y) {
                    continue;
                }
                out.push_back(q.x);
                out.push_back(q.y);
                last = q;
                ++count;
            }
            if (isOpen) close();
        }
        c = end;
    }
    if (out.empty()) return VQContainerPath2D::createEmpty();
    auto array = VQDoubleArrayContainer::createArrayOfSizeMN(2, out.size() / 2);
    // The pairs in out fill the two-row array column by column, the same layout that was read
    // above.
    std::copy(out.begin(), out.end(), array->mutableDoublePointer());
    return VQContainerPath2D::createPathFromArray(array);
}

KRPlotCommandPolar::PointsPtr KRPlotCommandPolar::mapPointsWithMapping(const PointsPtr& points,
                                                                       const VQPolarDrawingInfo& info) {
    if (!points) return nullptr;
    if (points->numberOfPoints() == 0) return points;
    // This local collection has to outlive the pointer taken from it on the next line.
    const PointCollection2D collection = points->pointCollection();
    const _Point2D* from = collection.Points().Pointer();
    const IntArray numbers = collection.PointNumbers();
    std::vector<_Point2D> kept;
    std::vector<int> keptNumbers;
    const long n = collection.Length();
    for (long i = 0; i < n; ++i) {
        // Unlike the path, markers are not moved to the centre: a point without a finite place is
        // left out.
        const _Point2D q = info.transformThetaR(from[i].x, from[i].y);
        if (!finitePoint(q)) continue;
        // Neighbours that land on the same spot give one marker, which keeps the number of the
        // first.
        if (!kept.empty() && kept.back().x == q.x && kept.back().y == q.y) continue;
        kept.push_back(q);
        keptNumbers.push_back(numbers(static_cast<int>(i)));
    }
    if (kept.empty()) return nullptr;
    ArrayOf<_Point2D> mapped(static_cast<long>(kept.size()));
    std::copy(kept.begin(), kept.end(), mapped.Pointer());
    // For numbers that rise from 0, a last one equal to size - 1 means that none is missing.
    // Points 0, 1, 2 need no list; points 0, 2, 3 end in 3, not 2, and keep theirs.
    if (keptNumbers.back() == static_cast<int>(kept.size()) - 1)
        return VQContainerPointCollection2D::createWithObject(PointCollection2D(mapped));
    MutableIntArray numbered(static_cast<long>(keptNumbers.size()), 1, 1);
    std::copy(keptNumbers.begin(), keptNumbers.end(), numbered.Pointer());
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(mapped, numbered));
}
