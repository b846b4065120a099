/*
 * Redraws a function curve for a magnified rectangle K by sampling it afresh over the x interval
 * that K shows. scaleBy asks visiblePart for that interval and the matching box of the unmagnified
 * drawing, then sampleCurve for the points; pathFor thins and crops them before the magnifying map
 * M is applied. The settings are only read, and the paths are built anew for each redraw. An empty
 * group means that nothing is in view, null that a step gave no usable result.
 */
#include "app/Graphs/Commands/Shared/KRFunctionCommand_HighQuality.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRFunctionSampling.h"
#include "app/Graphs/Commands/Shared/KRHighQualityFill.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// The allowed error of the simplified paths, in magnified drawing units.
constexpr double kAllowedError = 0.1;

// Taking minima and absolute differences of two mapped opposite corners keeps the width and height
// from going negative when the map flips an axis.
VQRect mapped(const VQRect& r, const VQContainerShiftScale2D& m) {
    const _Point2D a = m.mapPoint({r.x, r.y}), b = m.mapPoint({r.x + r.width, r.y + r.height});
    return VQRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool hasPoints(const VQContainerPath2D::Ptr& path) { return path && !path->isEmpty(); }

VQContainerPath2D::Ptr simplifiedInside(const VQContainerPath2D::Ptr& path, const VQRect& K) {
    if (!path) return nullptr;
    VQContainerPath2D::Ptr inside = path->simplifyOutside(VQContainerRegion2D::createWithRect(K));
    return inside ? inside->simplifyAllowingError(kAllowedError) : nullptr;
}

}  // namespace

std::optional<KRFunctionCommand_HighQuality::Visible> KRFunctionCommand_HighQuality::visiblePart(double s, _Point2D p,
                                                                                                _Point2D q,
                                                                                                const VQRect& K) const {
    if (!canSample() || !s_.info || !s_.range.couldBeFound) return std::nullopt;
    const VQ1DAdezDrawingInfo& I = *s_.info;
    const Box2D box = spaceCroppingFor(K, s, p, q)->box();
    const double e0 = I.transformX(s_.range.minR), e1 = I.transformX(s_.range.maxR);
    // The range ends are compared in drawing units and sorted first, because a reversed axis makes
    // e0 larger than e1. Merely touching the edge of the box counts as not visible.
    if (box.xmin >= std::max(e0, e1) || std::min(e0, e1) >= box.xmax) return std::nullopt;
    const double d0 = I.inverseTransformX(box.xmin), d1 = I.inverseTransformX(box.xmax);
    // Intersects the box, taken back to data x, with the range: box values 2 to 8 and a range of 5
    // to 20 give 5 to 8.
    const double lo = std::max(std::min(d0, d1), s_.range.minR), hi = std::min(std::max(d0, d1), s_.range.maxR);
    // The negated test also rejects NaN bounds, which a test for lo >= hi would let through.
    if (!(lo < hi)) return std::nullopt;
    return Visible{lo, hi, box};
}

// The plot thinned and simplified for the magnified pixel scale, as a path
// in the unmagnified drawing, cut to the part that lands in the target.
VQContainerPath2D::Ptr KRFunctionCommand_HighQuality::pathFor(const std::shared_ptr<VQContainerPlot1D>& plot, double s,
                                                              const Box2D& box) const {
    const VQ1DAdezDrawingInfo& I = *s_.info;
    // These factors chain the info's scale, this object's own scale and s, so thinning and the
    // error limit are judged at magnified size. The path returned below uses only the info's shift
    // and scale and stays unmagnified.
    const double mx = I.scaleX() * scaleX() * s, my = I.scaleY() * scaleY() * s;
    auto thinned = I.xLinear() ? plot->simplifyInXDirectionForScale(std::fabs(mx))
                               : plot->simplifyInXDirectionForLogScale(std::fabs(mx));
    if (!thinned || thinned->isEmpty()) return nullptr;
    auto simplified = thinned->simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(I.xLinear(), 0, mx, I.yLinear(),
                                                                                      0, my, kAllowedError);
    if (!simplified) return nullptr;
    return simplified->pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(I.xLinear(), I.shiftX(), I.scaleX(),
                                                                            I.yLinear(), I.shiftY(), I.scaleY(), box);
}

std::shared_ptr<VQContainerPlot1D> KRFunctionCommand_HighQuality::sampleCurve(double lo, double hi,
                                                                             bool xLinear) const {
    return KRFunctionSampling::computeFunction(s_.function, lo, hi, KRFunctionSampling::kCurveSamples, xLinear);
}

VQDrawingBasic::Ptr KRFunctionCommand_HighQuality::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const {
    const std::optional<Visible> visible = visiblePart(s, p, q, K);
    if (!visible) return VQDrawingGroup::create();
    const VQ1DAdezDrawingInfo& I = *s_.info;
    const auto curve = sampleCurve(visible->lo, visible->hi, I.xLinear());
    if (!curve) return nullptr;

    VQContainerPath2D::Ptr fill;
    if (s_.lFunction) {
        const auto region = KRFunctionSampling::connectWithFunction(curve, s_.lFunction, nullptr);
        fill = region && !region->isEmpty() ? pathFor(region, s, visible->box) : nullptr;
        // With a lower function set, an empty fill ends the whole redraw, line included.
        if (!hasPoints(fill)) return nullptr;
    }
    VQContainerPath2D::Ptr line = pathFor(curve, s, visible->box);
    if (!line) return nullptr;
    line = line->cropWith2D(VQContainerRegion2D::createWithRect(I.graphRegion()));

    const VQContainerShiftScale2D::Ptr M = combineScaleBy(s, p, q);
    if (!M) return nullptr;
    const VQRect region = mapped(I.graphRegion(), *M);
    if (line) line = simplifiedInside(line->scaleWith2D(M), K);
    if (fill) {
        fill = simplifiedInside(fill->scaleWith2D(M), K);
        if (!hasPoints(fill)) return nullptr;
    }

    // The band cuts only the line. NaN limits and the default 0 and 0 fail this test and leave the
    // line uncut, while one infinite side is allowed.
    if (!std::isnan(s_.ymin) && s_.ymin < s_.ymax && (std::isfinite(s_.ymin) || std::isfinite(s_.ymax))) {
        // The mapped limits are sorted because the mapping may swap them. With K spanning 0 to 100
        // and limits landing at 30 and 140, the strip kept runs from 30 to 100.
        const double a = M->mapPoint({0, I.transformY(s_.ymin)}).y, b = M->mapPoint({0, I.transformY(s_.ymax)}).y;
        const double lo = std::min(a, b), hi = std::max(a, b);
        double start = K.y, end = K.y + K.height;
        if (std::isfinite(lo) && lo > start) start = lo;
        if (std::isfinite(hi) && hi < end) end = hi;
        if (end - start <= 0) return VQDrawingGroup::create();
        if (line) line = line->cropWith2D(VQContainerRegion2D::createWithRect(VQRect{K.x, start, K.width, end - start}));
    }

    auto group = VQDrawingGroup::createWithCapacity(2);
    KRAddHighQualityFill(*group, fill, s_.graphicForFill, s_.fillStyle, s, p, q, K);
    KRAddHighQualityLine(*group, line, s_.lineStyle);
    group->setCrop(VQDrawingPathRectangle::createWithRect(region));
    return group;
}
