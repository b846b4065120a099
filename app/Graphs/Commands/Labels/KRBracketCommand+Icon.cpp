// The 32 x 32 list icon: for the placements beside the plot an axis line
// in light grey, and always a square bracket of four points in the line
// colour, turned the way the placement and connector face. The axis moves
// so that the bracket's ends and bar stay inside the icon.
#include <algorithm>

#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Shared/KRPolylineCollector.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// Strokes one open polyline for the icon. The result is null when no path node could be made, so
// callers test it before adding it to the group.
std::shared_ptr<VQDrawingPathFromObj> polyline(const std::vector<_Point2D>& points, const VQColor& color,
                                               double width) {
    KRPolylineCollector collector;
    collector.add(points);
    auto node = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(collector.path()));
    if (!node) return nullptr;
    auto style = VQDrawingStyleCurve::color(color, false);
    style->setLineWidth(width);
    node->setStyle(style);
    return node;
}

// Where the axis of a placement beside the plot sits, and the ends (E) and bar (B) of the bracket.
struct AxisSpot {
    double a, E, B;
};

// Starts with the axis in the middle and shifts it just enough for the ends and the bar to fit,
// leaving one unit plus half the line width at the icon's edges. The axis itself isn't tested, so
// it may move as far as the edge. For kRight with width 2, offset 5 and depth 10, the bar would
// stand at 31 but the limit is 30, so the axis moves to 15, the ends to 20 and the bar to 30.
AxisSpot axisSpot(int32_t position, double width, double offset, double depth) {
    const double h = width / 2, lo = 1 + h, hi = 31 - h;
    // The limits keep offset and depth together within 30, so that large settings still give a
    // recognisable icon.
    const double c = std::clamp(offset, -20.0, 20.0), g = std::clamp(depth, -10.0, 10.0);
    double a = 16;
    if (position == KRBracketCommand::kRight || position == KRBracketCommand::kAbove) {
        if (a + c + g < lo) a = lo - c - g;
        if (a + c < lo) a = lo - c;
        if (a + c + g > hi) a = hi - c - g;
        if (a + c > hi) a = hi - c;
        return {a, a + c, a + c + g};
    }
    // Left and below count away from the axis toward smaller coordinates, so the same numbers as
    // above give axis 17, ends 12 and bar 2.
    if (a - c - g < lo) a = lo + c + g;
    if (a - c < lo) a = lo + c;
    if (a - c - g > hi) a = hi + c + g;
    if (a - c > hi) a = hi + c;
    return {a, a - c, a - c - g};
}

}  // namespace

std::shared_ptr<VQDrawingGroup> KRBracketCommand::updateIcon() {
    // The cached icon is returned until iconChangedFlag_ is set; code that changes what the icon
    // shows has to set it first.
    if (icon_ && !iconChangedFlag_) return icon_;
    iconChangedFlag_ = false;
    auto group = VQDrawingGroup::createWithCapacity(3);
    group->setGroupFrame(VQRect{0, 0, 32, 32});
    const int32_t p = position();
    const double width = lineWidthValue();
    std::vector<_Point2D> bracket;
    if (p == kHorizontal) {
        const int32_t c = horizontalConnector_->whichTagSelected();
        // Connectors 2 and 4 put the bar on the low side, the others, 5 included, on the high
        // side, matching the direction betweenPoints gives them.
        bracket = c == 2 || c == 4 ? std::vector<_Point2D>{{2, 10}, {2, 2}, {30, 2}, {30, 30}}
                                   : std::vector<_Point2D>{{2, 2}, {2, 30}, {30, 30}, {30, 25}};
    } else if (p == kVertical) {
        const int32_t c = verticalConnector_->whichTagSelected();
        bracket = c == 2 || c == 4 ? std::vector<_Point2D>{{10, 2}, {2, 2}, {2, 30}, {30, 30}}
                                   : std::vector<_Point2D>{{2, 2}, {30, 2}, {30, 30}, {25, 30}};
    } else if (p >= kLeft && p <= kBelow) {
        const std::optional<double> o = axisOffset_->number(), d = axisHeight_->number();
        const AxisSpot at = axisSpot(p, width, o.value_or(0), d.value_or(0));
        const bool alongY = p == kLeft || p == kRight;
        const std::vector<_Point2D> axis =
            alongY ? std::vector<_Point2D>{{at.a, 0}, {at.a, 32}} : std::vector<_Point2D>{{0, at.a}, {32, at.a}};
        // The axis goes into the group before the bracket, so that the bracket comes after it.
        if (auto line = polyline(axis, VQColor::grey(0.8), 1)) group->addObject(line);
        bracket = alongY ? std::vector<_Point2D>{{at.E, 4}, {at.B, 4}, {at.B, 28}, {at.E, 28}}
                         : std::vector<_Point2D>{{4, at.E}, {4, at.B}, {28, at.B}, {28, at.E}};
    }
    const std::optional<VQColor> color = lineColor_->color();
    // The same conditions as in the real drawing: with a transparent colour or no line width the
    // icon keeps at most its axis.
    if (!bracket.empty() && color && color->alpha() > 0 && width > 0)
        if (auto node = polyline(bracket, *color, width)) group->addObject(node);
    icon_ = group;
    return icon_;
}
