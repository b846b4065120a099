// The tick labels of the polar axes: the r values under the axis line along
// theta 0, the angles outside the outer circle, each turned away from the
// centre; and the room the angles need around the circle.
#include <cmath>
#include <numbers>

#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/Commands/VQPolarDrawingInfo.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {
std::string formatted(double v) {
    static const auto f = [] {
        auto g = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(6, true);
        g->setUseUnicodeMinus(true);
        return g;
    }();
    return f->convertNumber(std::fabs(v) < 1e-12 ? 0 : v);
}
}  // namespace

double KRAxisSettingsPolar::labelMargin() const {
    // A label of four characters ("180°") beside the circle, and room for the marks on it.
    return (drawXLabels_->selected() ? 3 * axisFontSize() : 0) + 6;
}

void KRAxisSettingsPolar::addTickLabels(const VQAxis::Ptr& thetaTicks, const VQAxis::Ptr& rTicks,
                                        const VQPolarDrawingInfo& info, VQDrawingGroup& into) const {
    const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    const std::shared_ptr<VQDrawingStyleFont> font = style ? style->axisFontStyle() : nullptr;
    if (!font) return;
    const double f = axisFontSize();
    const VQBoundingRange& range = info.rRange();
    const _Point2D centre{info.xzero(), info.yzero()};
    if (drawYLabels_->selected() && rTicks && rTicks->majorTickMarks())
        for (double t : *rTicks->majorTickMarks()) {
            const _Point2D p = info.transformThetaR(0, t);
            // The centre keeps the angles' lines; its value goes unwritten.
            if (!std::isfinite(p.x) || std::fabs(p.x - centre.x) < f) continue;
            if (auto text = VQDrawingExpressionText::stringAtPoint(formatted(t), {p.x, p.y - f / 3}, font, 2, 0))
                into.addObject(text);
        }
    if (!drawXLabels_->selected() || !thetaTicks || !thetaTicks->majorTickMarks()) return;
    const double period = periodicity(), outer = info.transformThetaR(0, range.maxR).x - centre.x + f / 2;
    const bool degrees = periodicity_->whichTagSelected() == 1;
    for (double t : *thetaTicks->majorTickMarks()) {
        if (std::fabs(t - period) < 1e-9 * period) continue;  // a full turn is where 0 is
        const double a = t * info.scaleTheta();
        const double c = std::cos(a), s = std::sin(a);
        const _Point2D q{centre.x + outer * c, centre.y + outer * s};
        const int64_t across = std::fabs(c) < 0.3 ? 2 : (c < 0 ? 1 : 0);
        const int32_t up = std::fabs(s) < 0.3 ? 1 : (s > 0 ? 2 : 0);
        const std::string label = formatted(t) + (degrees ? "\u00B0" : "");
        if (auto text = VQDrawingExpressionText::stringAtPoint(label, q, font, across, up)) into.addObject(text);
    }
}
