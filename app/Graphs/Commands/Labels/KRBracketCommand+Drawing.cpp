// The drawing of a bracket: between two points (its bar placed by the
// connector, a square bracket cropped to the plot, a brace clipped to the
// draw region narrowed to the plot's extent along the bar), or beside one
// of the plot's edges spanning an axis range (its ends kept within 10
// points of the plot). A label stands beyond the bar, or on it with a gap
// in a square bracket's bar.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Shared/KRPolylineCollector.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

constexpr double kPi = 3.141592653589793;

// An empty or unreadable number field counts as 0. The value is not tested for being finite here;
// labelAt does that for the label's place.
double numberOr0(KRNumberInputController& input) {
    const std::optional<double> v = input.number();
    return v ? *v : 0;
}

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

// One snapshot of the controls for one drawing, so that the three layout methods and assemble work
// from the same values.
struct KRBracketCommand::Settings {
    std::optional<VQColor> color;
    double width = 1;
    int32_t position = 0;
    bool brace = false;
    bool onBar = false;  // label position 2
    std::string text;
    VQDrawingStyleFont::Ptr font;
    // Font size, 0 without a font. It sets the gap left for a label on a square bar: 0.2 of it on
    // either side of the text.
    double fs = 0;
    // Distance from the bar to the label, kept finite by readSettings. It is 0 for a label on the
    // bar of a square bracket.
    double L = 0;
};

// What the drawing produced before it is assembled.
namespace {
// The layout methods fill either brace or square, following Settings::brace. The crop matters to
// square alone, since a brace is already clipped when it is made.
struct Parts {
    std::shared_ptr<VQDrawingBasic> brace;
    KRPolylineCollector square;
    // The initialisers give it as smallest x, largest x, smallest y, largest y.
    Box2D crop{};
    std::shared_ptr<VQDrawingBasic> label;
};

// Returns null for a place that is NaN or infinite, and the callers then carry on as if there were
// no label, with an unbroken bar. As the callers use them, alignment 0 puts the text to the right
// of the point, 1 to the left and 2 centres it; vAlignment 0 puts it below, 1 centres it and 2
// puts it above.
std::shared_ptr<VQDrawingBasic> labelAt(const std::string& text, double x, double y,
                                        const VQDrawingStyleFont::Ptr& font, int64_t alignment, int32_t vAlignment,
                                        double rotation) {
    if (!finite(x, y)) return nullptr;
    return VQDrawingExpressionText::multiLineString(text, {x, y}, font, alignment, alignment, vAlignment, rotation);
}

// The group of the bracket (when its colour shows and its width is
// positive) and the label after it, whatever the colour.
std::shared_ptr<VQDrawingGroup> assemble(const std::optional<VQColor>& color, double width, bool brace, Parts& parts) {
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (color && color->alpha() > 0 && width > 0) {
        // A brace that was clipped away is null here, and the cast keeps it null, so the group can
        // still come back with just the label.
        std::shared_ptr<VQDrawingPath> node = std::dynamic_pointer_cast<VQDrawingPath>(parts.brace);
        if (!brace && !parts.square.empty()) {
            Path2D path = parts.square.path();
            path.Crop(parts.crop);
            // Cropping can leave nothing of the path, for instance when both ends lie outside the
            // plot on the same side, so emptiness is tested again after it.
            if (!path.IsEmpty()) node = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(path));
        }
        if (node) {
            auto style = VQDrawingStyleCurve::color(color, false);
            style->setLineWidth(width);
            node->setStyle(style);
            group->addObject(node);
        }
    }
    if (parts.label) group->addObject(parts.label);
    return group;
}

}  // namespace

// Turns the controls into plain values. A missing or non-finite label offset becomes 0, so that it
// can't spoil the label's position.
KRBracketCommand::Settings KRBracketCommand::readSettings() {
    Settings s;
    s.color = lineColor_->color();
    s.width = lineWidthValue();
    s.position = position();
    s.brace = bracketType_->whichTagSelected() == 2;
    s.onBar = labelPosition_->whichTagSelected() == 2;
    s.text = label_->stringValueWithConstants(nullptr);
    s.font = fontStyle_->drawingStyle();
    s.fs = s.font ? s.font->fontSize() : 0;
    const std::optional<double> L = labelOffset_->number();
    s.L = L && std::isfinite(*L) ? *L : 0;
    // The gap in a square bar is cut where the label stands, so the label must sit exactly on the
    // bar. A brace has no gap and keeps the offset.
    if (s.onBar && !s.brace) s.L = 0;
    return s;
}

std::shared_ptr<VQDrawingGroup> KRBracketCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                              KRDrawingScratch&) {
    if (!info) return nullptr;
    return drawingFor(*info);
}

// Picks the layout from the position: bar between two points, beside a y range, or beside an x
// range. An unknown position gives no drawing.
std::shared_ptr<VQDrawingGroup> KRBracketCommand::drawingFor(const VQ1DAdezDrawingInfo& info) {
    const Settings s = readSettings();
    switch (s.position) {
        case kHorizontal:
        case kVertical: return betweenPoints(s, info);
        case kLeft:
        case kRight: return besideYRange(s, info);
        case kAbove:
        case kBelow: return besideXRange(s, info);
        default: return nullptr;
    }
}

// Handles the horizontal and the vertical bar with one set of formulas, by naming coordinates
// after their direction relative to the bar. The points are transformed to drawing coordinates
// first, so offsets and comparisons below are in those units and not in axis values.
std::shared_ptr<VQDrawingGroup> KRBracketCommand::betweenPoints(const Settings& s, const VQ1DAdezDrawingInfo& info) {
    const auto pts = activePoints();
    if (!pts) return nullptr;
    const _Point2D S{info.transformX(pts->first.x), info.transformY(pts->first.y)};
    const _Point2D E{info.transformX(pts->second.x), info.transformY(pts->second.y)};
    const VQRect G = info.graphRegion(), D = info.drawRegion();
    Parts parts;
    // The small margin keeps a bar or arm that lies exactly on the plot's edge from being lost to
    // rounding.
    parts.crop = Box2D{G.x - 1e-6, G.x + G.width + 1e-6, G.y - 1e-6, G.y + G.height + 1e-6, 0};
    const bool horizontal = s.position == kHorizontal;
    const int32_t connector = (horizontal ? horizontalConnector_ : verticalConnector_)->whichTagSelected();
    // The odd connectors face the larger coordinate (up, or right for a vertical bar). This
    // decides the side of the label and which of the two brace shapes is used, so it must agree
    // with the switch below.
    const bool faceUp = connector == 1 || connector == 3 || connector == 5;
    // Work in (along, across) coordinates: along the bar, and across it.
    auto along = [&](_Point2D p) { return horizontal ? p.x : p.y; };
    auto across = [&](_Point2D p) { return horizontal ? p.y : p.x; };
    auto point = [&](double a, double c) { return horizontal ? _Point2D{a, c} : _Point2D{c, a}; };
    const double off = numberOr0(horizontal ? *horizontalPixelOffset_ : *verticalPixelOffset_);
    const double typed = numberOr0(horizontal ? *horizontalCoordinate_ : *verticalCoordinate_);
    // The typed coordinate belongs to the axis across the bar: a horizontal bar stands at a y
    // value, a vertical one at an x value.
    const double coordinate = horizontal ? info.transformY(typed) : info.transformX(typed);
    const double gLo = horizontal ? G.x : G.y, gHi = gLo + (horizontal ? G.width : G.height);
    const double cLo = horizontal ? G.y : G.x, cHi = cLo + (horizontal ? G.height : G.width);
    const double dLo = horizontal ? D.y : D.x, dHi = dLo + (horizontal ? D.height : D.width);
    // Connectors 1 and 2 place the bar beyond the outermost end, 3 and 4 inside the plot's edges,
    // 5 at the typed coordinate. With ends at 40 and 70 across the bar, a plot from 0 to 200 and
    // an offset of 10, connectors 1 to 4 give 80, 30, 190 and 10.
    double bar = 0;
    switch (connector) {
        case 1: bar = std::max(across(S), across(E)) + off; break;
        case 2: bar = std::min(across(S), across(E)) - off; break;
        case 3: bar = cHi - off; break;
        case 4: bar = cLo + off; break;
        case 5: bar = coordinate; break;
        default: break;
    }
    // The stretch of the bar that lies within the plot. Ends at 20 and 300 in a plot from 50 to
    // 250 give 50 and 250, so the label and the tip of a brace stand at 150, the middle of what
    // can be seen.
    const double lo = std::max(std::min(along(S), along(E)), gLo), hi = std::min(std::max(along(S), along(E)), gHi);
    const double mid = (lo + hi) / 2;
    // The label is left out when the bar is outside the draw region or no stretch of it is within
    // the plot. A NaN bar fails these comparisons too.
    if (!s.text.empty() && dLo - 1e-6 < bar && bar < dHi + 1e-6 && lo < hi) {
        const double at = faceUp ? bar + s.L : bar - s.L;
        if (horizontal) {
            // On the bar the text is centred vertically; otherwise it grows away from the bar,
            // upward or downward.
            const int32_t v = s.onBar ? 1 : (faceUp ? 2 : 0);
            parts.label = labelAt(s.text, mid, at, s.font, 2, v, 0);
        } else {
            // Beside a vertical bar the horizontal alignment does that work: the text starts at
            // the point on the right side and ends at it on the left.
            const int64_t a = s.onBar ? 2 : (faceUp ? 0 : 1);
            parts.label = labelAt(s.text, at, mid, s.font, a, 1, 0);
        }
    }
    if (s.brace) {
        // Along the bar the brace is held to the plot, but across it the whole draw region stays
        // open, because the tip may stand outside the plot.
        const VQRect clip = horizontal ? VQRectIntersection(D, VQRect{G.x, D.y, G.width, D.height})
                                       : VQRectIntersection(D, VQRect{D.x, G.y, D.width, G.height});
        const _Point2D tip = point(mid, bar);
        parts.brace = horizontal ? (faceUp ? horizontalBraceAboveStartTipEndClip(S, tip, E, clip)
                                           : horizontalBraceBelowStartTipEndClip(S, tip, E, clip))
                                 : (faceUp ? horizontalBraceRightStartTipEndClip(S, tip, E, clip)
                                           : horizontalBraceLeftStartTipEndClip(S, tip, E, clip));
    } else if (parts.label && s.onBar) {
        // This label isn't turned, so its rectangle before transformation already gives the extent
        // along the bar. Text from 90 to 110 in a 10 point font opens the gap from 88 to 112.
        const VQRect r = parts.label->boundingRectangleBeforeTransformation();
        const double first = (horizontal ? r.x : r.y) - 0.2 * s.fs;
        const double last = (horizontal ? r.x + r.width : r.y + r.height) + 0.2 * s.fs;
        // The first stroke must stop at the side of the gap nearer the start, the second begin at
        // the side nearer the end. With the start at 200, the end at 50 and a gap from 88 to 112,
        // a is 112 and b is 88; without the swap the strokes would run across the text.
        const double a = along(S) > along(E) ? last : first, b = along(E) < along(S) ? first : last;
        // Two separate polylines, so that nothing joins them across the gap.
        parts.square.add({S, point(along(S), bar), point(a, bar)});
        parts.square.add({point(b, bar), point(along(E), bar), E});
    } else {
        parts.square.add({S, point(along(S), bar), point(along(E), bar), E});
    }
    return assemble(s.color, s.width, s.brace, parts);
}

// Places the bracket left or right of the plot, its bar parallel to the y axis. besideXRange does
// the same with the axes exchanged, so a change to one usually belongs in the other as well.
std::shared_ptr<VQDrawingGroup> KRBracketCommand::besideYRange(const Settings& s, const VQ1DAdezDrawingInfo& info) {
    const VQBoundingRange range = axisRangeVert_->range();
    if (range.isEmpty) return nullptr;
    const double ao = numberOr0(*axisOffset_), aw = numberOr0(*axisHeight_);
    double y1 = info.transformY(range.minR), y2 = info.transformY(range.maxR);
    // NaN has to be turned away before the clamps, which would pass it on. An infinite position is
    // let through and clamped to 10 points beyond the plot.
    if (std::isnan(y1) || std::isnan(y2)) return nullptr;
    const VQRect G = info.graphRegion();
    // An end outside the plot is kept a little beyond the edge instead of on it. The crop then
    // removes its arm, and the bar runs open to the edge, showing that the range goes on.
    y1 = std::clamp(y1, G.y - 10, G.y + G.height + 10);
    y2 = std::clamp(y2, G.y - 10, G.y + G.height + 10);
    const double lo = std::max(std::min(y1, y2), G.y), hi = std::min(std::max(y1, y2), G.y + G.height);
    const double mid = (lo + hi) / 2;
    const bool right = s.position == kRight;
    // xe is where the arms end near the plot, xb where the bar stands; positive values lead away
    // from the plot. With the right edge at 300, an offset of 5 and a depth of 10 they are 305 and
    // 315.
    const double xe = right ? G.x + G.width + ao : G.x - ao, xb = right ? xe + aw : xe - aw;
    Parts parts;
    // Cropped along the bar alone: the bracket lies beside the plot, so a limit in x would cut it
    // off.
    parts.crop = Box2D{-1e30, 1e30, G.y, G.y + G.height, 0};
    if (!s.text.empty()) {
        // With a label, a range that has no visible stretch gives no drawing, bracket included.
        if (lo >= hi) return nullptr;
        // Outward from the plot the label lies beyond the bar; a depth toward the plot turns it around.
        const bool outward = aw >= 0;
        // True when the bar is to the right of the arms' ends, either right of the plot with depth
        // outward or left of it with depth inward. The label then goes to the right of the bar.
        const bool plus = right == outward;
        const double lx = plus ? xb + s.L : xb - s.L;
        // The text is turned a quarter, so its vertical alignment acts across the bar and its own
        // up points to smaller x. That is why 0 belongs to the right side and 2 to the left.
        const int32_t v = s.onBar && !s.brace ? 1 : (plus ? 0 : 2);
        parts.label = labelAt(s.text, lx, mid, s.font, 2, v, kPi / 2);
    }
    // The tip points the same way as the label's side, but it is worked out again because a brace
    // without text needs it too.
    const bool tipRight = right == (aw >= 0);
    const _Point2D start{xe, y1}, tip{xb, mid}, end{xe, y2};
    if (s.brace) {
        const VQRect D = info.drawRegion();
        parts.brace = tipRight ? horizontalBraceRightStartTipEndClip(start, tip, end, D)
                               : horizontalBraceLeftStartTipEndClip(start, tip, end, D);
    } else if (parts.label && s.onBar) {
        // The label is turned here, so the gap along y comes from boundingRectangle and not from
        // the rectangle before transformation that the unturned labels use.
        const VQRect r = parts.label->boundingRectangle();
        const double bottom = r.y - 0.2 * s.fs, top = r.y + r.height + 0.2 * s.fs;
        // y1 lies above y2 when the axis runs downward; the sides of the gap are then exchanged as
        // in betweenPoints.
        const double a = y1 > y2 ? top : bottom, b = y2 < y1 ? bottom : top;
        parts.square.add({start, {xb, y1}, {xb, a}});
        parts.square.add({{xb, b}, {xb, y2}, end});
    } else {
        parts.square.add({start, {xb, y1}, {xb, y2}, end});
    }
    return assemble(s.color, s.width, s.brace, parts);
}

// The counterpart of besideYRange for a bar parallel to the x axis. Here a range without a visible
// stretch loses its label, while the bracket still goes through the crop or the clip.
std::shared_ptr<VQDrawingGroup> KRBracketCommand::besideXRange(const Settings& s, const VQ1DAdezDrawingInfo& info) {
    const VQBoundingRange range = axisRangeHoriz_->range();
    if (range.isEmpty) return nullptr;
    const double ao = numberOr0(*axisOffset_), aw = numberOr0(*axisHeight_);
    double x1 = info.transformX(range.minR), x2 = info.transformX(range.maxR);
    if (std::isnan(x1) || std::isnan(x2)) return nullptr;
    const VQRect G = info.graphRegion();
    x1 = std::clamp(x1, G.x - 10, G.x + G.width + 10);
    x2 = std::clamp(x2, G.x - 10, G.x + G.width + 10);
    const double lo = std::max(std::min(x1, x2), G.x), hi = std::min(std::max(x1, x2), G.x + G.width);
    const double mid = (lo + hi) / 2;
    const bool above = s.position == kAbove;
    const double ye = above ? G.y + G.height + ao : G.y - ao, yb = above ? ye + aw : ye - aw;
    // A negative depth turns the bracket around: above the plot with a depth of -8 the bar lies 8
    // below the arms' ends, so the label and the tip of a brace go downward.
    const bool up = above == (aw >= 0);
    Parts parts;
    parts.crop = Box2D{G.x, G.x + G.width, -1e30, 1e30, 0};
    if (!s.text.empty() && lo < hi) {
        const double ly = up ? yb + s.L : yb - s.L;
        // The text isn't turned here, so 2 places it above the bar and 0 below, the reverse of the
        // pairing in besideYRange.
        const int32_t v = s.onBar && !s.brace ? 1 : (up ? 2 : 0);
        parts.label = labelAt(s.text, mid, ly, s.font, 2, v, 0);
    }
    const _Point2D start{x1, ye}, tip{mid, yb}, end{x2, ye};
    if (s.brace) {
        const VQRect D = info.drawRegion();
        parts.brace = up ? horizontalBraceAboveStartTipEndClip(start, tip, end, D)
                         : horizontalBraceBelowStartTipEndClip(start, tip, end, D);
    } else if (parts.label && s.onBar) {
        const VQRect r = parts.label->boundingRectangleBeforeTransformation();
        const double left = r.x - 0.2 * s.fs, right = r.x + r.width + 0.2 * s.fs;
        const double a = x1 > x2 ? right : left, b = x2 < x1 ? left : right;
        parts.square.add({start, {x1, yb}, {a, yb}});
        parts.square.add({{b, yb}, {x2, yb}, end});
    } else {
        parts.square.add({start, {x1, yb}, {x2, yb}, end});
    }
    return assemble(s.color, s.width, s.brace, parts);
}
