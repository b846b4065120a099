// Violins and one-sided smooth densities of the box plot. Grid points whose
// scaled density is too small to see, and that lie away from every value,
// are left out, so separated clusters of values give separate closed shapes.
#include <cmath>
#include <functional>
#include <map>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Box/KRBoxCommand_HighQuality.h"
#include "app/Graphs/Commands/Box/KRBoxGlyphLoops.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// Turns a group's kernel density into closed outlines and wraps them in a drawing group with fill
// and line. The kernel's array is checked and copied, then cut into visible runs, and each run
// becomes one loop. Two conversion routes share that work and differ in how a value becomes a
// coordinate: through the drawing info, or by an explicit linear or logarithmic mapping.
// densityShape works out centre and scale, takes the first route and attaches a callback for
// higher quality. The scale's sign picks the side of a one-sided shape, so size tests use absolute
// values.
constexpr double kViolinThreshold = 0.2, kSmoothThreshold = 0.4;

// The grid and densities of a kernel whose plot is one segment over all its
// columns, with a mask flag per grid point; false (after a message) otherwise.
bool kernelGrid(const KRBoxKernel& kernel, DoubleArray& form) {
    if (!kernel.plot) {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    const auto values = kernel.plot->underlyingValues();
    const DoubleArray* a = values ? values->doubleArrayPointer() : nullptr;
    // Column 0 is a header whose second row holds the number of points that follow, so a grid of
    // 200 points has 201 columns and 200 at (1, 0).
    if (!a || a->m() != 2 || a->n() < 1 || (*a)(1, 0) != double(a->n() - 1)) {
        VQMessageCenter::addMessage(std::string("Unexpected format"));
        return false;
    }
    // densityLoops indexes the mask by grid point without a bounds check, so a mask of another
    // length has to be turned away here.
    if (kernel.mask.size() != size_t(a->n() - 1)) {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    form = *a;
    return true;
}

// One loop per density piece; `map` takes a grid value to the value coordinate.
// Answers false when there is no piece.
bool densityLoops(const KRBoxKernel& kernel, const DoubleArray& form, bool violin, double c, double scale,
                  const std::function<double(double)>& map, KRGlyphLoops& loops) {
    // The header column is not a point, hence the minus 1 here and the k + 1 in both accessors:
    // grid point 0 sits in column 1.
    const long g = form.n() - 1;
    // The threshold is measured on one side of the centre. A violin has two mirrored sides, so 0.2
    // on each makes the same full width, 0.4, as the one-sided limit.
    const double threshold = violin ? kViolinThreshold : kSmoothThreshold;
    auto x = [&](long k) { return form(0, k + 1); };
    auto f = [&](long k) { return form(1, k + 1); };
    // A set mask flag keeps a grid point however thin the density is there. The absolute value
    // lets the negative scale of a reversed shape pass the same test.
    auto significant = [&](long k) { return std::fabs(f(k) * scale) >= threshold || kernel.mask[size_t(k)]; };
    bool any = false;
    for (long k = 0; k <= g - 2;) {
        long a = k;
        while (a <= g - 2 && !significant(a)) ++a;
        if (a > g - 2) break;
        long b = a;
        while (b + 1 <= g - 2 && significant(b + 1)) ++b;
        // The run is widened by one thin point at each end where there is one, so the outline
        // tapers off. With 10 points of which 3 to 5 are significant, a = 3 and b = 5 give p = 2
        // and q = 6. Two runs parted by a single thin point both use that point.
        const long p = a > 0 ? a - 1 : a, q = b + 1 <= g - 2 ? b + 1 : b;
        loops.begin();
        if (violin) {
            // The plus side is followed from p to q and the minus side back from q to p; taking
            // both in the same order would make the outline cross itself.
            for (long i = p; i <= q; ++i) loops.append(c + f(i) * scale, map(x(i)));
            for (long i = q; i >= p; --i) loops.append(c - f(i) * scale, map(x(i)));
        } else {
            // Starting and ending on the centre line makes the closing edge a straight base under
            // the curve.
            loops.append(c, map(x(p)));
            for (long i = p; i <= q; ++i) loops.append(c + f(i) * scale, map(x(i)));
            loops.append(c, map(x(q)));
        }
        loops.closeLoop();
        any = true;
        k = b + 1;
    }
    return any;
}

// Answers null only for a malformed kernel, as far as this function's own checks go; a density
// with no visible piece still gives the fallback line.
std::shared_ptr<VQContainerPath2D> convertThroughInfo(const KRBoxKernel& kernel, bool violin, bool direction,
                                                      double c, double scale, VQBoundingRange fallback,
                                                      const VQ1DAdezDrawingInfo& info) {
    DoubleArray form;
    if (!kernelGrid(kernel, form)) return nullptr;
    // With `direction` true the groups lie along x, so values are mapped with the y transform.
    // Points are passed as (across, value) either way, and the flag given to KRGlyphLoops tells it
    // the orientation.
    auto map = [&](double v) { return direction ? info.transformY(v) : info.transformX(v); };
    KRGlyphLoops loops(direction);
    if (!densityLoops(kernel, form, violin, c, scale, map, loops)) {
        // Nothing to see of the density: the interquartile range as a line at the centre.
        KRGlyphLoops line(direction);
        line.add({{c, map(fallback.minR)}, {c, map(fallback.maxR)}});
        return line.path();
    }
    return loops.path();
}

// Here the caller supplies the value mapping, and a density with no visible piece gives an empty
// path instead of a fallback line, while null still means a malformed kernel.
std::shared_ptr<VQContainerPath2D> convertExplicitly(const KRBoxKernel& kernel, bool violin, bool alongX, double c,
                                                     double scale, bool linear, double shift, double valueScale) {
    DoubleArray form;
    if (!kernelGrid(kernel, form)) return nullptr;
    // The logarithm is the natural one, so valueScale must be per unit of ln. For v = 100,
    // valueScale 10 and shift 5 the result is about 4.605 * 10 + 5 = 51.05.
    auto map = [&](double v) { return (linear ? v : std::log(v)) * valueScale + shift; };
    KRGlyphLoops loops(alongX);
    if (!densityLoops(kernel, form, violin, c, scale, map, loops)) return VQContainerPath2D::createEmpty();
    return loops.path();
}

}  // namespace

std::shared_ptr<VQContainerPath2D> KRBoxCommand::convertPlotToViolinDirectionCenterScaleYFallbackInfo(
    const KRBoxKernel& kernel, bool direction, double center, double scale, VQBoundingRange fallback,
    const VQ1DAdezDrawingInfo& info) {
    return convertThroughInfo(kernel, true, direction, center, scale, fallback, info);
}

std::shared_ptr<VQContainerPath2D> KRBoxCommand::convertPlotToSmoothDirectionCenterScaleYFallbackInfo(
    const KRBoxKernel& kernel, bool direction, double center, double scale, VQBoundingRange fallback,
    const VQ1DAdezDrawingInfo& info) {
    return convertThroughInfo(kernel, false, direction, center, scale, fallback, info);
}

std::shared_ptr<VQContainerPath2D> KRBoxCommand::convertPlotToViolinAlongXDirectionScaleLinearYScaleShiftScale(
    const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale) {
    return convertExplicitly(kernel, true, true, center, scale, linear, shift, valueScale);
}

std::shared_ptr<VQContainerPath2D> KRBoxCommand::convertPlotToSmoothAlongXDirectionScaleLinearYScaleShiftScale(
    const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale) {
    return convertExplicitly(kernel, false, true, center, scale, linear, shift, valueScale);
}

std::shared_ptr<VQContainerPath2D> KRBoxCommand::convertPlotToViolinAlongYDirectionScaleLinearXScaleShiftScale(
    const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale) {
    return convertExplicitly(kernel, true, false, center, scale, linear, shift, valueScale);
}

std::shared_ptr<VQContainerPath2D> KRBoxCommand::convertPlotToSmoothAlongYDirectionScaleLinearXScaleShiftScale(
    const KRBoxKernel& kernel, double center, double scale, bool linear, double shift, double valueScale) {
    return convertExplicitly(kernel, false, false, center, scale, linear, shift, valueScale);
}

std::shared_ptr<VQDrawingGroup> KRBoxCommand::violinWithDataLocationFallbackEntryInfo(const KRBoxKernel& kernel,
                                                                                     double L, VQBoundingRange fallback,
                                                                                     const KRBoxGroupEntry& entry,
                                                                                     const InfoPtr& info) {
    return densityShape(kernel, L, fallback, entry, info, true);
}

std::shared_ptr<VQDrawingGroup> KRBoxCommand::smoothWithDataLocationFallbackEntryInfo(const KRBoxKernel& kernel,
                                                                                     double L, VQBoundingRange fallback,
                                                                                     const KRBoxGroupEntry& entry,
                                                                                     const InfoPtr& info) {
    return densityShape(kernel, L, fallback, entry, info, false);
}

std::shared_ptr<VQDrawingGroup> KRBoxCommand::densityShape(const KRBoxKernel& kernel, double L,
                                                          VQBoundingRange fallback, const KRBoxGroupEntry& entry,
                                                          const InfoPtr& infoPtr, bool violin) {
    const VQ1DAdezDrawingInfo& info = *infoPtr;
    if (!kernel.plot || kernel.plot->isEmpty()) return nullptr;
    auto style = glyphOutlineStyle();
    // An outline of width zero counts as no outline, so with no fill either the method stops
    // before doing any geometry.
    if (style && style->lineWidth() == 0) style = nullptr;
    // Tag 1 is "Nothing" in fillMenu; the tags of the real fills are higher.
    const bool filled = fillType_->fillStyle().whichTagSelected() > 1;
    if (!filled && !style) return nullptr;
    const int32_t T = boxType();
    const bool counts = T == kViolinCounts || T == kSmoothUpCounts || T == kSmoothDownCounts;
    KRNumberInputController& maximum = counts ? *violinCountMax_ : *violinPDFMax_;
    // The parameter stands for the largest density of all groups, so the default fills the width with the widest.
    const std::map<std::string, double> parameter{{counts ? "countMax" : "pdfMax", overall_.pdfMax}};
    const double typed = maximum.numberOverwriteParameters(&parameter).value_or(NAN);
    // An entry that can't be evaluated, or is zero or negative, falls back to 1, which keeps the
    // divisions below finite and their sign positive.
    const double J = std::isfinite(typed) && typed > 0 ? typed : 1;

    const bool vertical = locationsAlongX();
    const double c = vertical ? info.transformX(L) : info.transformY(L);
    const double w = width_->number().value_or(NAN);
    if (!std::isfinite(w)) return nullptr;
    DoubleArray form;
    // The array itself is not used further in this method; the call ends the work early for a
    // malformed kernel, and the conversion below reads the grid again.
    if (!kernelGrid(kernel, form)) return nullptr;
    const double W = std::fabs(w * (vertical ? info.scaleX() : info.scaleY()));
    // J is the density that fills the whole width, and a violin spends half of it on each side.
    // With W = 50 and J = 0.25 a violin's scale is 100, so the peak reaches 25 each way; a
    // one-sided shape's scale is 200 and its peak reaches 50.
    double scale = violin ? W / (2 * J) : W / J;
    // A negative scale puts the curve on the other side of the centre.
    if (T == kSmoothDown || T == kSmoothDownCounts) scale = -scale;

    const VQRect region = info.graphRegion();
    const double X = kernel.maxPlotValue * std::fabs(scale);
    const double lo = vertical ? region.x : region.y, hi = vertical ? region.x + region.width : region.y + region.height;
    // Skips shapes wholly outside the graph region. Both sides are tested even for a one-sided
    // shape, so it may be kept needlessly but not dropped wrongly. Written as a negation, the test
    // also rejects a NaN centre or reach.
    if (!(lo <= c + X && c - X <= hi)) return nullptr;

    auto outline = violin ? convertPlotToViolinDirectionCenterScaleYFallbackInfo(kernel, vertical, c, scale, fallback, info)
                          : convertPlotToSmoothDirectionCenterScaleYFallbackInfo(kernel, vertical, c, scale, fallback, info);
    if (!outline || outline->isEmpty()) return nullptr;
    outline = outline->simplifyAllowingError(0.1);
    auto group = VQDrawingGroup::createWithCapacity(10);
    // Simplifying may leave nothing to draw, hence the second check; the group is then still
    // returned with its callback.
    if (outline && !outline->isEmpty()) {
        // The fill goes into the group before the outline, so that the line lies over it.
        if (filled)
            addFillPath(VQDrawingPathFromObj::createFromPath(outline), entry, *group, region,
                        info.destinationIsResolutionIndependent());
        if (style) {
            auto node = VQDrawingPathFromObj::createFromPath(outline);
            node->setCurveStyle(style);
            group->addObject(node);
        }
    }
    // shared_from_this needs the command to be owned by a shared_ptr already.
    const auto self = std::dynamic_pointer_cast<KRBoxCommand>(shared_from_this());
    // The callback gets the kernel and the signed scale, not the simplified outline, so it can
    // build the shape anew.
    if (violin)
        group->setHigherQualityCallback(KRBoxCommand_HighQuality_Violin::createWithKernelDirectionCenterScaleYEntryInfoLineStyleCommandInfo(
            kernel, vertical, c, scale, entry, style, self, infoPtr));
    else
        group->setHigherQualityCallback(
            KRBoxCommand_HighQuality_Smooth::createWithKernelInfoDirectionCenterScaleYEntryInfoLineStyleCommandInfo(
                kernel, vertical, c, scale, entry, style, self, infoPtr));
    return group;
}
