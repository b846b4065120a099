/*
 * Smooths the source points of a local regression again for a magnified view, at x values inside
 * the visible interval only. scaleBy handles either one point set or a list of segments, and
 * graphicFrom draws one set: it intersects the curve's range with the view, smooths, thins to the
 * pixel scale, then adds the fill ahead of the line. Cropping to the graph happens in unmagnified
 * drawing coordinates, while closing the fill and the last simplifications happen after the
 * magnifying map is applied.
 */
#include "app/Graphs/Commands/Fit/KRFitCommand_HighQualityLOESS.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Calculations/CalculateLOESS.h"
#include "app/Graphs/Commands/Shared/KRHighQualityFill.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {
constexpr int kRedrawSamples = 1000;
constexpr double kAllowedError = 0.1;
}  // namespace

KRFitCommand_HighQualityLOESS::Ptr KRFitCommand_HighQualityLOESS::createWithXYData(ArrayPtr xyValues,
                                                                                   Settings settings) {
    // The nullopt list is what makes scaleBy take the single-set branch; an empty list would still
    // count as the segment form.
    return std::make_shared<KRFitCommand_HighQualityLOESS>(std::move(xyValues), std::nullopt, std::move(settings));
}

KRFitCommand_HighQualityLOESS::Ptr KRFitCommand_HighQualityLOESS::createWithXYList(std::vector<KRLOESSSegment> list,
                                                                                   Settings settings) {
    return std::make_shared<KRFitCommand_HighQualityLOESS>(nullptr, std::move(list), std::move(settings));
}

VQDrawingBasic::Ptr KRFitCommand_HighQualityLOESS::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const {
    if (!xyValuesList_) return graphicFrom(xyValues_, s_.range, s, p, q, K);
    auto group = VQDrawingGroup::createWithCapacity(static_cast<int64_t>(xyValuesList_->size()));
    for (const KRLOESSSegment& segment : *xyValuesList_) {
        // An unknown range becomes 0 to 0, for which lo < hi cannot hold, so the segment yields an
        // empty group and the count test drops it.
        const VQBoundingRange range =
            segment.evaluateRange.couldBeFound ? segment.evaluateRange : VQBoundingRangeCreate(0, 0);
        if (auto piece = graphicFrom(segment.sortedXY, range, s, p, q, K); piece && piece->count() > 0)
            group->addObject(piece);
    }
    return group;
}

VQDrawingGroup::Ptr KRFitCommand_HighQualityLOESS::graphicFrom(const ArrayPtr& points, const VQBoundingRange& range,
                                                               double s, _Point2D p, _Point2D q,
                                                               const VQRect& K) const {
    if (!points || !s_.info || !range.couldBeFound) return VQDrawingGroup::create();
    const VQ1DAdezDrawingInfo& I = *s_.info;
    const Box2D box = spaceCroppingFor(K, s, p, q)->box();
    // On a reversed axis the transformed ends come out in descending order, so both this test and
    // the next interval sort them with min and max.
    const double e0 = I.transformX(range.minR), e1 = I.transformX(range.maxR);
    if (box.xmin >= std::max(e0, e1) || std::min(e0, e1) >= box.xmax) return VQDrawingGroup::create();
    const double d0 = I.inverseTransformX(box.xmin), d1 = I.inverseTransformX(box.xmax);
    // The interval to sample is the overlap in data units: a range of 2 to 10 seen through a view
    // of 4 to 20 gives lo = 4 and hi = 10. The negated test below also turns away NaN bounds.
    const double lo = std::max(std::min(d0, d1), range.minR), hi = std::min(std::max(d0, d1), range.maxR);
    if (!(lo < hi)) return VQDrawingGroup::create();

    // The step divides by 1001, so the last value stays short of hi.
    auto x = VQDoubleArrayContainer::createArrayOfLength(kRedrawSamples);
    double* v = x->mutableDoublePointer();
    // For lo = 0 and hi = 1001 the values are 0, 1, 2 up to 999.
    for (int i = 0; i < kRedrawSamples; ++i) v[i] = lo + i * (hi - lo) / 1001;
    const DoubleArray smoothed = CalculateLOESS(points->doubleArray(), x->doubleArray(), s_.radius, s_.secondOrder);
    // From here a failure returns null, whereas a curve out of view returned an empty group. The
    // segment loop skips both, but the single-set form hands the null to its caller.
    if (smoothed.Length() != kRedrawSamples) return nullptr;
    auto plot = VQContainerPlot1D::createWithDomainAndValues(x, VQDoubleArrayContainer::createArrayWithConstObject(smoothed));
    if (!plot) return nullptr;
    // Thinning depends on the size of the combined scale only, so the sign that a reversed axis
    // brings is dropped below.
    const double scale = I.scaleX() * scaleX() * s;
    plot = I.xLinear() ? plot->simplifyInXDirectionForScale(std::fabs(scale))
                       : plot->simplifyInXDirectionForLogScale(std::fabs(scale));
    if (!plot || plot->isEmpty()) return nullptr;
    const VQContainerPath2D::Ptr path = plot->pathVersion(I);
    const VQContainerShiftScale2D::Ptr M = combineScaleBy(s, p, q);
    if (!path || !M) return nullptr;

    auto group = VQDrawingGroup::createWithCapacity(3);
    if (s_.fillStyle || s_.graphToClip) {
        // The fill level goes through the same map as the path, because the shape is closed
        // against it in magnified coordinates.
        const double level = M->mapPoint({0, s_.fillValue}).y;
        VQContainerPath2D::Ptr shape = path->scaleWith2D(M)->separateAndCloseX(level, 1);
        if (shape && !shape->isEmpty()) {
            auto outline = VQDrawingPathFromObj::createFromPath(shape);
            outline->shouldFillCurve();
            if (s_.fillStyle) {
                outline->setCurveStyle(s_.fillStyle);
                group->addObject(outline);
            } else {
                // Reached only without a fill style, which takes precedence. The graphic is scaled
                // with the same arguments as the curve so that the two line up, and the outline
                // then crops it.
                auto holder = VQDrawingGroup::create();
                if (auto graphic = s_.graphToClip->scaleBy(s, p, q, K)) holder->addObject(graphic);
                holder->setCrop(outline);
                group->addObject(holder);
            }
        }
    }
    // The graph region is in unmagnified coordinates and K in magnified ones, so this crop must
    // precede the scaling and simplifyOutside must follow it.
    VQContainerPath2D::Ptr line = path->cropWith2D(VQContainerRegion2D::createWithRect(I.graphRegion()));
    if (line) line = line->scaleWith2D(M);
    if (line) line = line->simplifyOutside(VQContainerRegion2D::createWithRect(K));
    // Coming after the scaling, the tolerance is in magnified units and does not coarsen as the
    // zoom grows.
    if (line) line = line->simplifyAllowingError(kAllowedError);
    KRAddHighQualityLine(*group, line, s_.style);
    return group;
}
