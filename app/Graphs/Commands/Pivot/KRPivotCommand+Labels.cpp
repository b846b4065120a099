// Value labels of the pivot bars: each finite value in the chosen number
// format, at the base, the middle, inside the end or beyond the end of its
// bar, upright or turned a quarter turn, moved off the bar by a pad and
// pulled back into the graph region when it would stick out. Labels follow
// the bar layout, not the geometry cache, so they also stand on bars past
// the bin limits.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

// One label: its text, where it stands across the value axis, and the bar's base and end.
struct Label {
    std::string text;
    double across, base, end;
};
}  // namespace

KRPivotCommand::Group KRPivotCommand::labelGroup(const VQ1DAdezDrawingInfo& info, double w) {
    auto group = VQDrawingGroup::createWithCapacity(2);
    const std::shared_ptr<KRLabelFormatterInstance> formatter = numberFormatter();
    if (!formatter || !dataToDraw_) return group;
    const int32_t type = barType_->whichTagSelected();
    const bool vertical = type <= 9;
    const KRPivotLayout l = layoutFor(!(vertical ? info.xLinear() : info.yLinear()));

    // The labels in the layout of the bars.
    std::vector<Label> labels;
    std::vector<double> totals;
    for (size_t i = 0; i < dataToDraw_->entries.size(); ++i) {
        const KRPivotSeries& s = dataToDraw_->entries[i];
        if (!s.numbers) continue;
        const int64_t e = static_cast<int64_t>(i);
        if (static_cast<int64_t>(totals.size()) < s.maxIndex) totals.resize(static_cast<size_t>(s.maxIndex), 0.0);
        for (int64_t c = std::max<int64_t>(s.minIndex, 0); c < s.maxIndex && c < s.numbers->length(); ++c) {
            const double v = s.numbers->valueAtIndex(static_cast<uint64_t>(c));
            if (!std::isfinite(v)) continue;
            if (l.kind == KRPivotBarKind::Grouped) {
                labels.push_back({formatter->stringForNumber(v), l.map(l.left(e, c) + l.B / 2), 0, v});
                continue;
            }
            double& t = totals[static_cast<size_t>(c)];
            t += v;
            if (v == 0) continue;
            const double at = l.kind == KRPivotBarKind::Stacked ? l.left(e, c) + l.B / 2 : l.position(c);
            labels.push_back({formatter->stringForNumber(v), l.map(at), t - v, t});
        }
    }

    auto* font = dynamic_cast<KRFontInputController*>(setting("Label Font"));
    auto* placementMenu = dynamic_cast<KRMenuInputController*>(setting("Label Placement"));
    auto* rotationMenu = dynamic_cast<KRMenuInputController*>(setting("Label Rotation"));
    auto* backgroundColor = dynamic_cast<KRColorSelectorController*>(setting("Label Background"));
    if (!font) return group;
    const double pad = 0.2 * font->fontSize() + 0.5 * w;
    const int32_t placement = placementMenu ? placementMenu->whichTagSelected() : 3;
    const int32_t rotationTag = rotationMenu ? rotationMenu->whichTagSelected() : 1;
    const double angle = rotationTag == 2 ? std::numbers::pi / 2 : rotationTag == 3 ? -std::numbers::pi / 2 : 0;
    const std::optional<VQColor> bg = backgroundColor ? backgroundColor->color() : std::nullopt;
    VQMultiLineTextOptions options;
    if (bg && bg->alpha() > 0) options.background = VQDrawingStyleCurve::color(bg, true);
    options.blockAlignment = 0;
    options.rotation = angle;
    options.useFormat = formatter->useFormat();
    auto style = font->drawingStyle();

    const VQRect g = info.graphRegion();
    const double vMin = vertical ? g.y : g.x, vMax = vertical ? g.y + g.height : g.x + g.width;
    const double scaleSign = (vertical ? info.scaleY() : info.scaleX()) >= 0 ? 1 : -1;
    auto T = [&](double v) { return vertical ? info.transformY(v) : info.transformX(v); };
    auto A = [&](double a) { return vertical ? info.transformX(a) : info.transformY(a); };
    for (const Label& label : labels) {
        if (label.text.empty()) continue;
        // Outward in drawing coordinates: from the base towards the end, turned by a reversed axis.
        int e = static_cast<int>((label.end >= label.base ? 1 : -1) * scaleSign);
        double anchor;
        switch (placement) {
            case 1: anchor = T(label.base) + e * pad; break;
            case 2: {
                const double a = T(label.base), c = T(label.end);
                anchor = (std::min(vMax, std::max(a, c)) + std::max(vMin, std::min(a, c))) / 2;
                e = 0;
                break;
            }
            case 4: e = -e; anchor = T(label.end) + e * pad; break;
            default: anchor = T(label.end) + e * pad; break;
        }
        const double at = A(label.across);
        const _Point2D point = vertical ? _Point2D{at, anchor} : _Point2D{anchor, at};
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < g.x - 1 || point.x > g.x + g.width + 1 ||
            point.y < g.y - 1 || point.y > g.y + g.height + 1)
            continue;
        std::tie(options.alignment, options.vAlignment) =
            KRBarLabelAlignment(vertical, rotationTag, e);
        VQDrawingBasic::Ptr node = VQDrawingExpressionText::multiLineString(label.text, point, style, options);
        if (!node) continue;
        group->addObject(
            KRBarLabelKeptInside(node, label.text, point, style, options, vertical, rotationTag, vMin, vMax, pad));
    }
    return group;
}
