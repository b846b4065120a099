/*
 * Draws the bars' fill, outline and labels magnified by s, with point p landing on q, limited to
 * what shows inside the rectangle K. scaleBy cuts and simplifies the stored paths in unscaled
 * coordinates before it scales them, then hands the same widened cut box to labelsFor. Both read
 * the state s_ and change nothing in it.
 */
#include "app/Graphs/Commands/Bars/KRBarsCommand_HighQuality.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRHighQualityFill.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {

// kLeft and kTop share 0 because they belong to separate fields, horizontal and vertical.
constexpr int kLeft = 0, kTop = 0, kMiddle = 1, kBaseline = 2;

// Rectangles that don't overlap give a negative width or height, so callers must test for that.
VQRect intersection(const VQRect& a, const VQRect& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

// With s = 2, p = (10, 10) and q = (0, 0), the point (15, 10) goes to (10, 0).
_Point2D mapped(_Point2D z, double s, _Point2D p, _Point2D q) { return {(z.x - p.x) * s + q.x, (z.y - p.y) * s + q.y}; }

}  // namespace

VQDrawingBasic::Ptr KRBarsCommand_HighQuality::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const {
    if (!s_.info) return VQDrawingGroup::create();
    const VQRect g = s_.info->graphRegion();
    const _Point2D a = mapped({g.x, g.y}, s, p, q), b = mapped({g.x + g.width, g.y + g.height}, s, p, q);
    // Minimum and absolute value keep the rectangle well formed even if the mapping swaps the
    // corners.
    const VQRect region{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    const VQRect visible = intersection(region, K);
    // Written as negated tests so that NaN sizes also end here.
    if (!(visible.width > 0) || !(visible.height > 0)) return VQDrawingGroup::create();

    Box2D space = spaceCroppingFor(K, s, p, q)->box();
    const double w = space.xmax - space.xmin, h = space.ymax - space.ymin;
    // Adds one full width and height on each side: 10 to 30 becomes -10 to 50, which is the 3 * w
    // used below. Cut edges thus fall well outside the view.
    space = CreateBox2D(space.xmin - w, space.xmax + w, space.ymin - h, space.ymax + h);
    const auto cut = VQContainerRegion2D::createWithRect(VQRect{space.xmin, space.ymin, 3 * w, 3 * h});
    const VQContainerShiftScale2D::Ptr M = combineScaleBy(s, p, q);
    auto prepare = [&](const VQContainerPath2D::Ptr& path) -> VQContainerPath2D::Ptr {
        if (!path || !M) return nullptr;
        auto inside = path->simplifyOutside(cut);
        if (inside) inside = inside->simplifyAllowingError(0.1, s, s);
        return inside ? inside->scaleWith2D(M) : nullptr;
    };
    const auto fill = prepare(s_.fillPath), line = prepare(s_.linePath);

    auto group = VQDrawingGroup::createWithCapacity(3);
    KRAddHighQualityFill(*group, fill, s_.graphicForFill, s_.fillStyle, s, p, q, K);
    KRAddHighQualityLine(*group, line, s_.lineStyle);
    if (s_.labelFont) group->addObject(labelsFor(s, p, q, space));
    // The crop is in scaled coordinates and trims the surplus left by the widened cut.
    group->setCrop(VQDrawingPathRectangle::createWithRect(visible));
    return group;
}

VQDrawingGroup::Ptr KRBarsCommand_HighQuality::labelsFor(double s, _Point2D p, _Point2D q, const Box2D& space) const {
    auto group = VQDrawingGroup::create();
    const double o = s_.labelOffset;
    _Point2D shift{0, 0};
    if (s_.vertical == kTop) shift = {0, -o};
    else if (s_.vertical == kBaseline) shift = {0, o};
    else if (s_.vertical == kMiddle) shift = {s_.horizontal == kLeft ? o : -o, 0};
    // Relies on scaleBy having returned early when info is null.
    const VQ1DAdezDrawingInfo& I = *s_.info;
    const size_t n = std::min({s_.labelX.size(), s_.labelY.size(), s_.labelTexts.size()});
    for (size_t i = 0; i < n; ++i) {
        // The anchor is tested unscaled, as space is; a NaN position fails the test and is
        // skipped.
        const _Point2D anchor{I.transformX(s_.labelX[i]), I.transformY(s_.labelY[i])};
        if (!(anchor.x >= space.xmin && anchor.x <= space.xmax && anchor.y >= space.ymin && anchor.y <= space.ymax))
            continue;
        const std::string& text = s_.labelTexts[i];
        if (text.empty()) continue;
        const _Point2D at = mapped(anchor, s, p, q);
        VQMultiLineTextOptions options;
        options.useFormat = s_.useFormat;
        options.alignment = s_.horizontal;
        options.blockAlignment = s_.horizontal;
        options.vAlignment = s_.vertical;
        // The shift is added after mapping, so the gap between label and anchor doesn't grow with
        // s.
        if (auto label = VQDrawingExpressionText::multiLineString(text, {at.x + shift.x, at.y + shift.y}, s_.labelFont,
                                                                  options))
            group->addObject(label);
    }
    return group;
}
