/*
 * Builds the shared parts of bar drawings: outlines mapped to drawing coordinates, noise fills,
 * cropped groups of bars and labels, and label placement. Outlines and noise take data coordinates
 * and map them through the drawing info, whereas the label functions work on positions that are
 * already mapped. A label crossing an end of the value range is laid out a second time, with the
 * alignment rule for bars turning it inwards. Nothing is kept between calls.
 */
#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"

#include <algorithm>
#include <cmath>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

std::shared_ptr<VQContainerPath2D> mapped(const DoubleArray& outline, const VQ1DAdezDrawingInfo& info) {
    if (outline.IsEmpty()) return nullptr;
    auto plot = VQContainerPlot1D::createFromObject(Plot1D(outline));
    return plot ? plot->pathVersion(info) : nullptr;
}

}  // namespace

// Gives null for an empty outline or when a step yields no path, so callers must test the result.
// Both reductions run after mapping, which makes the tolerance a distance in the drawing, not in
// data units.
std::shared_ptr<VQContainerPath2D> KRReducedBarOutline(const DoubleArray& outline, const VQ1DAdezDrawingInfo& info,
                                                       double tolerance, bool simplify) {
    std::shared_ptr<VQContainerPath2D> path = mapped(outline, info);
    if (path && simplify) {
        path = path->simplifyOutside(VQContainerRegion2D::createWithRect(info.graphRegion()));
        if (path) path = path->simplifyAllowingError(tolerance);
    }
    return path;
}

// Tags other than 2 and 3 share the default pair, so an unknown tag still gives a usable noise.
KRBarNoise KRBarNoise::forSizeTag(int32_t tag) {
    switch (tag) {
        case 2: return {0.6, 5};
        case 3: return {1.0, 20};
        default: return {0.3, 2};
    }
}

std::shared_ptr<VQDrawingGroup> KRBarsWithLabels(const std::shared_ptr<VQDrawingGroup>& bars,
                                                 const std::shared_ptr<VQDrawingGroup>& labels,
                                                 const VQ1DAdezDrawingInfo& info) {
    std::shared_ptr<VQDrawingGroup> result = bars->cropWith(VQDrawingPathRectangle::createWithRect(info.axisRect()));
    // A crop that yields nothing falls back to the uncropped bars, so the result here is never
    // null. The bars themselves must exist; the labels may be null or empty.
    if (!result) result = bars;
    // Set before the labels are joined in, so the hint stays on the bars' group and does not reach
    // the labels.
    if (!info.destinationIsResolutionIndependent()) result->setUseLayerHint(true);
    if (labels && !labels->children().empty()) {
        auto both = VQDrawingGroup::createWithCapacity(2);
        both->addObject(result);
        std::shared_ptr<VQDrawingGroup> cropped = labels->cropWith(VQDrawingPathRectangle::createWithRect(info.axisRect()));
        both->addObject(cropped ? cropped : labels);
        result = both;
    }
    // Done last so that the frame lands on the group handed back, whether that is the bars alone
    // or the pair with labels.
    result->setGroupFrame(info.graphRegion());
    return result;
}

// The noise is laid down in rectangles and the holder's crop gives it the shape. With `area` one
// rectangle spans the crop path's bounds, so the crop must not be null and `shape` is not read;
// otherwise each bar of `shape` gets its own rectangle.
std::shared_ptr<VQDrawingGroup> KRBarNoise::fillFor(const DoubleArray& shape, bool area,
                                                    const std::shared_ptr<VQDrawingPathFromObj>& crop,
                                                    const VQ1DAdezDrawingInfo& info,
                                                    const std::optional<VQColor>& foreground) const {
    const VQRect g = info.graphRegion();
    auto holder = VQDrawingGroup::createWithCapacity(1);
    holder->setCrop(crop);
    auto add = [&](const VQRect& r) {
        const VQRect inside = VQRectIntersection(r, g);
        if (VQRectIsEmpty(inside)) return;
        // The extra 1 makes up for moving the origin down to a whole number. With x = 10.7 and
        // width 5.6 the right edge is 16.3: from 10, a width of 6 would end at 16, while 7 reaches
        // 17.
        const double x = std::floor(inside.x), y = std::floor(inside.y);
        const VQRect rounded{x, y, std::ceil(inside.width) + 1, std::ceil(inside.height) + 1};
        if (auto leaf = VQDrawingTwoColorNoise::createInsideRectangle(rounded, foreground.value_or(VQColor::grey(0)),
                                                                       VQColor::grey(0), weight, grain, 1.0,
                                                                       _Point2D{x, y}))
            holder->addObject(leaf);
    };
    if (area) {
        add(crop->path()->boundingRectangle());
        return holder;
    }
    const double* p = shape.Pointer();
    ForEachPlot1DSegment(shape, [&, stop = false](const Plot1DSegment& s) mutable {
        // A bar is a closed rectangle of five points, so points 0 and 2 are opposite corners. The
        // first segment of another length ends the filling, but rectangles added before it remain.
        if (stop || s.count != 5) {
            stop = true;
            return;
        }
        const long a = s.first(), c = s.first() + 2;
        const double x0 = info.transformX(p[2 * a]), y0 = info.transformY(p[2 * a + 1]);
        const double x1 = info.transformX(p[2 * c]), y1 = info.transformY(p[2 * c + 1]);
        // A corner that cannot be mapped, such as a missing value, skips this bar only.
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
        add(VQRect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)});
    });
    return holder;
}

double KRBarErrorCapFactor(int32_t errorStyle) {
    switch (errorStyle) {
        case 2: return 0.15;
        case 3: return 0.25;
        case 4: return 0.35;
        case 7: return 0.05;
        default: return 0;
    }
}

// The value direction is y when `alongX` is set, otherwise x. With a range of 0 to 100 and an
// inset of 2, a label covering 95 to 104 passes 98, so it is laid out again at 98 with shift -1. A
// label that fits comes back untouched, and so does one whose new layout fails.
std::shared_ptr<VQDrawingBasic> KRBarLabelKeptInside(const std::shared_ptr<VQDrawingBasic>& node,
                                                     const std::string& text, _Point2D point,
                                                     const std::shared_ptr<VQDrawingStyleFont>& font,
                                                     const VQMultiLineTextOptions& options, bool alongX, int32_t rotationTag,
                                                     double vMin, double vMax, double inset) {
    if (!node) return node;
    const VQRect r = node->boundingRectangle();
    const double lo = alongX ? r.y : r.x, hi = alongX ? r.y + r.height : r.x + r.width;
    std::optional<bool> lowSide;
    // The low end is tested first, so a label too long for the range is anchored there.
    if (lo < vMin + inset) lowSide = true;
    else if (hi > vMax - inset) lowSide = false;
    if (!lowSide) return node;
    _Point2D moved = point;
    (alongX ? moved.y : moved.x) = *lowSide ? vMin + inset : vMax - inset;
    VQMultiLineTextOptions turned = options;
    std::tie(turned.alignment, turned.vAlignment) = KRBarLabelAlignment(alongX, rotationTag, *lowSide ? 1 : -1);
    auto again = VQDrawingExpressionText::multiLineString(text, moved, font, turned);
    return again ? again : node;
}

// Returns the horizontal, then the vertical alignment; only the sign of `shift` counts. Rotated
// text runs along the other axis, so the alignment that moves it off the point changes too: with
// `alongX` and shift 1, tag 1 gives centred and baseline, tag 2 left and middle, tag 3 right and
// middle.
std::pair<int, int> KRBarLabelAlignment(bool alongX, int32_t rotationTag, int shift) {
    constexpr int left = 0, right = 1, centred = 2, top = 0, middle = 1, baseline = 2;
    if (shift == 0) return {centred, middle};
    const bool plus = shift > 0;
    const int rotation = rotationTag == 2 ? 1 : rotationTag == 3 ? -1 : 0;
    if (alongX) {
        if (rotation == 0) return {centred, plus ? baseline : top};
        if (rotation > 0) return {plus ? left : right, middle};
        return {plus ? right : left, middle};
    }
    if (rotation == 0) return {plus ? left : right, middle};
    if (rotation > 0) return {centred, plus ? top : baseline};
    return {centred, plus ? baseline : top};
}
