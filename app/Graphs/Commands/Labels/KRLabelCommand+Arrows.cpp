// The arrow of a label: a line routed from the tail (the text) to the tip
// (the annotated point), straight, with elbows or as a curve, and a head at
// the tip. The line stops short of the tip by the inset its head needs;
// routes that arrive along an axis turn the head along their last segment.
// The menu previews of the route and the head are arrows too.
#include <cmath>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Equality counts as -1, so coinciding coordinates still give a definite side: with x1 == x0, x0 +
// sx * d lies left of the tip.
double sigma(bool condition) { return condition ? 1 : -1; }

// The direction of a last segment that arrives vertically (θ by y) or horizontally (θ by x).
double thetaByY(_Point2D tip, _Point2D tail) {
    // The angle points from the tip back to the tail, because the head is laid out behind its tip.
    // A tail at y = 50 over a tip at y = 20 gives π/2. At equal heights the last segment is
    // horizontal, so x decides.
    if (tail.y > tip.y) return kPi / 2;
    if (tail.y < tip.y) return -kPi / 2;
    return tail.x < tip.x ? kPi : 0;
}
double thetaByX(_Point2D tip, _Point2D tail) {
    if (tail.x > tip.x) return 0;
    if (tail.x < tip.x) return kPi;
    return tail.y > tip.y ? kPi / 2 : -kPi / 2;
}

// The line from the tail by the route; answers the head's direction.
double routeLine(platform::GraphicsPath& path, _Point2D tip, _Point2D tail, double d, int64_t route) {
    const double x0 = tip.x, y0 = tip.y, x1 = tail.x, y1 = tail.y;
    const double sx = sigma(x1 > x0), sy = sigma(y1 > y0);
    const double straight = std::atan2(y1 - y0, x1 - x0);
    auto to = [&](double x, double y) { path.lineTo(x, y); };
    // Route 10 returns before any moveTo and leaves the path empty, but still answers a direction,
    // so a head can be drawn without a line.
    if (route == 10) return straight;
    path.moveTo(x1, y1);
    switch (route) {
        case 2:
            to(x0, y1);
            // The clamp keeps the last leg from running back past the tail: with y0 = 0, y1 = 3
            // and d = 10 it ends at 3, not at 10.
            if (y1 > y0) to(x0, std::min(y1, y0 + d));
            if (y1 < y0) to(x0, std::max(y1, y0 - d));
            return thetaByY(tip, tail);
        case 3:
            to(x1, y0);
            if (x1 > x0) to(std::min(x1, x0 + d), y0);
            if (x1 < x0) to(std::max(x1, x0 - d), y0);
            return thetaByX(tip, tail);
        case 4:
            // The curve ends above or below the tip, which would miss a level line, so equal
            // heights get a straight line that stops d short along x.
            if (y1 == y0)
                to(x0 + sx * d, y0);
            else
                path.curveTo(x0, y1, x0, y1, x0, y0 + sy * d);
            return thetaByY(tip, tail);
        case 5:
            if (y1 == y0)
                to(x0 + sx * d, y0);
            else if (x1 == x0)
                to(x0, y0 + sy * d);
            else
                path.curveTo(x1, y0, x1, y0, x0 + sx * d, y0);
            return thetaByX(tip, tail);
        case 6:
        case 7: {
            if (y1 == y0) {
                to(x0 + sx * d, y0);
            } else if (x1 == x0) {
                to(x0, y0 + sy * d);
            } else if (route == 6) {
                // D is the run left once the inset is taken off, and the middle leg halves it: x0
                // = 0, x1 = 100 and d = 10 give D = 90 and xm = 55, midway between 10 and 100. A
                // run no longer than d is halved whole.
                double D = x1 - x0;
                if (std::fabs(D) > d) D -= sx * d;
                const double xm = x1 - D / 2;
                to(xm, y1);
                to(xm, y0);
                to(x0 + sx * d, y0);
            } else {
                double E = y1 - y0;
                if (std::fabs(E) > d) E -= sy * d;
                const double ym = y1 - E / 2;
                to(x1, ym);
                to(x0, ym);
                to(x0, y0 + sy * d);
            }
            return route == 6 ? thetaByX(tip, tail) : thetaByY(tip, tail);
        }
        case 8:
            // The longer axis decides how the curve leaves and arrives; a tie goes horizontally.
            // textSideFor makes the same comparison for line style 8, so the two must change
            // together or the text takes a side that does not suit the curve.
            if (std::fabs(y1 - y0) > std::fabs(x1 - x0)) {
                double E = y1 - y0;
                if (std::fabs(E) > d) E -= sy * d;
                // Each control point keeps the x of its own end, so the curve starts and arrives
                // vertically. With y0 = 0, y1 = 100 and d = 10, E is 90, the controls lie at y =
                // 40 and 70, and the curve ends at 10.
                path.curveTo(x1, y1 - 2 * E / 3, x0, y1 - E / 3, x0, y0 + sy * d);
                return thetaByY(tip, tail);
            } else {
                double D = x1 - x0;
                if (std::fabs(D) > d) D -= sx * d;
                path.curveTo(x1 - 2 * D / 3, y1, x1 - D / 3, y0, x0 + sx * d, y0);
                return thetaByX(tip, tail);
            }
        default:
            to(x0 + d * std::cos(straight), y0 + d * std::sin(straight));
            return straight;
    }
}

}  // namespace

// The unit a head is scaled by, not its full extent: the filled heads reach back 1.3 times as far.
// The minimum widths stop heads from shrinking with thin lines: type 1 gives 2.8 at width 1 and 4
// at width 2.
double KRLabelCommand::headLength(int64_t arrowHead, double width, double arrowSize) {
    switch (arrowHead) {
        case 1: return 2 * std::max(1.4, width);
        case 2: return 4 * std::max(1.5, width) / 1.5;
        case 3: return 3 * std::max(2.0, width);
        case 4: return 4 * std::max(2.0, width);
        case 5: return 0;
        case 10: return arrowSize;
        default: return 3 * width;
    }
}

std::shared_ptr<VQDrawingGroup> KRLabelCommand::arrowFrom(_Point2D from, _Point2D to, const VQColor& color,
                                                          double width, int64_t arrowHead, double arrowSize,
                                                          int64_t arrowStyle, int64_t lineStyle) {
    auto group = VQDrawingGroup::createWithCapacity(2);
    // An empty group rather than null, so that the previews can set its frame without a test.
    if (color.alpha() == 0) return group;
    double h = headLength(arrowHead, width, arrowSize);
    double d = 0;
    // d is where the line stops. For circles it is also the radius: h = 12 gives 9. For filled
    // heads it lies inside the fill, at h of 1.3 h in style 1 and at 0.5 h, before the notch at
    // 0.75 h, in style 2, so no gap shows. Other styles keep 0 and the line runs to the tip.
    if (arrowStyle == 4 || arrowStyle == 5) {
        h *= 0.75;
        d = h;
    } else if (arrowStyle == 2) {
        d = 0.5 * h;
    } else if (arrowStyle == 1) {
        d = h;
    }

    platform::GraphicsPath line;
    const double theta = routeLine(line, from, to, d, lineStyle);
    const double c = std::cos(theta), s = std::sin(theta);
    const double x0 = from.x, y0 = from.y;
    // A point of the head's own frame: a along θ, b across it.
    auto at = [&](double a, double b) { return _Point2D{x0 + a * c - b * s, y0 + a * s + b * c}; };

    platform::GraphicsPath head;
    switch (arrowStyle) {
        case 1:
        case 2: {
            const _Point2D p1 = at(1.3 * h, -0.75 * h), p3 = at(1.3 * h, 0.75 * h);
            head.moveTo(x0, y0);
            head.lineTo(p1.x, p1.y);
            if (arrowStyle == 2) {
                const _Point2D notch = at(0.75 * h, 0);
                head.lineTo(notch.x, notch.y);
            }
            head.lineTo(p3.x, p3.y);
            head.closeSubpath();
            break;
        }
        case 3: {
            const _Point2D p1 = at(1.3 * h, -0.75 * h), p3 = at(1.3 * h, 0.75 * h);
            // The open head joins the line's path, so one stroke gives both the same colour and
            // width; the moveTo keeps it a sub-path of its own.
            line.moveTo(p1.x, p1.y);
            line.lineTo(x0, y0);
            line.lineTo(p3.x, p3.y);
            break;
        }
        case 4:
        case 5:
            // Begun where the line ends, so that the circle joins it.
            line.addArc(x0, y0, d, theta, theta + 2 * kPi, false);
            if (arrowStyle == 5) {
                // The ticks stay parallel to the axes whatever the direction.
                constexpr double kTicks[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& u : kTicks) {
                    // Each tick runs inwards from the circle to 0.3 of its radius, from 10 to 3
                    // for d = 10, which leaves the centre open.
                    line.moveTo(x0 + u[0] * d, y0 + u[1] * d);
                    line.lineTo(x0 + u[0] * 0.3 * d, y0 + u[1] * 0.3 * d);
                }
            }
            break;
        default: break;
    }

    if (auto stroked = VQDrawingPathBezier::withPath(VQBezierPath{line})) {
        auto style = VQDrawingStyleCurve::color(color, false);
        style->setLineWidth(width);
        stroked->setCurveStyle(style);
        group->addObject(stroked);
    }
    if (auto filled = VQDrawingPathBezier::withPath(VQBezierPath{head})) {
        filled->setCurveStyle(VQDrawingStyleCurve::color(color, true));
        group->addObject(filled);
    }
    return group;
}

std::shared_ptr<VQDrawingGroup> KRLabelCommand::lineStartingAtEndingAt(_Point2D P, _Point2D Q) const {
    // The high-quality redraw set up in computeDrawingObjectForScale uses the same fallback
    // colour; the two must stay equal.
    const VQColor color = arrowColor_->color().value_or(VQColor::grey(0));
    return arrowFrom(P, Q, color, lineWidth(), arrowType_->whichTagSelected(), arrowHeadSizeValue(),
                     arrowStyle_->whichTagSelected(), lineStyle_->whichTagSelected());
}

// ---- the menu previews ----

std::shared_ptr<VQDrawingGroup> KRLabelCommand::lineStylePreview(int32_t tag) {
    // The ends differ in x and y so that elbows and curves show. Head type 1 at width 2 makes d =
    // 4, so tag 2 runs from (50, 13) to (20, 13) and down to (20, 7).
    auto group = arrowFrom({20, 3}, {50, 13}, VQColor::grey(0), 2, 1, 0, 1, tag);
    group->setGroupFrame(VQRect{0, 0, 60, 14});
    return group;
}

std::shared_ptr<VQDrawingGroup> KRLabelCommand::arrowStylePreview(int32_t tag) {
    auto group = arrowFrom({20, 7}, {50, 7}, VQColor::grey(0), 2, 3, 0, tag, 1);
    group->setGroupFrame(VQRect{0, 0, 60, 14});
    return group;
}

namespace {
// Item tags go straight on as the route or the head style, so a menu's tags must match the cases
// in routeLine or arrowFrom.
void showPreviews(platform::PopUpButton* popUp, std::shared_ptr<VQDrawingGroup> (*preview)(int32_t)) {
    if (!popUp) return;
    for (int i = 0; i < popUp->numberOfItems(); ++i) {
        const auto item = popUp->itemAtIndex(i);
        if (!item || item->isSeparator()) continue;
        item->setRepresentedObject(preview(item->tag()));
        item->setTitle("");
    }
}
}  // namespace

void KRLabelCommand::updateLineStyleMenu(platform::PopUpButton* popUp) { showPreviews(popUp, &lineStylePreview); }
void KRLabelCommand::updateArrowStyleMenu(platform::PopUpButton* popUp) { showPreviews(popUp, &arrowStylePreview); }
