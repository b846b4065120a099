// Where a text block goes and how it is drawn: the box's lower left corner
// by the position (inside a region, on a horizontal or vertical line, at a
// data coordinate), put on the device-pixel grid when the box has a border,
// then the box's fill or the letter outline, the border, and the lines,
// turned a quarter turn for the turned positions. Also the ranges (only for
// the position "Coordinate") and the room the block takes beside the plot.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A NaN or an infinity in either coordinate fails the test, so a point that a data transform could
// not place is stopped before anything is drawn there.
bool finite(_Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Grouped by the settings that place the box: Region reads the inside anchor and offset,
// Coordinate the data point and its alignment, Horizontal the left/right anchor with its offsets,
// Vertical the top/bottom ones.
enum class Family { Region, Coordinate, Horizontal, Vertical, None };

// A tag not listed here becomes None, for which boxOriginFor gives no origin and nothing is drawn.
// A new position must be added here, and to turnedCCW or turnedCW if its text is turned.
Family familyOf(int32_t position) {
    switch (position) {
        case 1: case 21: case 22: case 23: case 24: case 25: return Family::Region;
        case 30: return Family::Coordinate;
        case 3: case 10: case 11: case 12: return Family::Horizontal;
        case 4: case 5: case 6: case 13: case 14: case 15: case 16: case 17: case 18: return Family::Vertical;
        default: return Family::None;
    }
}

// The sides of an "Inside Anchor": -1 left or lower, 0 centre, 1 right or upper.
struct Sides {
    int horizontal, vertical;
};
// Tag 4, for example, gives {1, -1}, the lower right corner. An unknown tag gives no sides, which
// regionOrigin handles as a case of its own.
std::optional<Sides> sidesOf(int32_t anchor) {
    switch (anchor) {
        case 1: return Sides{1, 1};
        case 2: return Sides{-1, 1};
        case 3: return Sides{-1, -1};
        case 4: return Sides{1, -1};
        case 5: return Sides{-1, 0};
        case 6: return Sides{1, 0};
        case 7: return Sides{0, 1};
        case 8: return Sides{0, -1};
        case 9: return Sides{0, 0};
        default: return std::nullopt;
    }
}

}  // namespace

// The two lists must not share a tag, and no tag of the Horizontal family is in either. The origin
// methods, buildDrawing and hitRectOfLine all ask these two, so that placing, drawing and hit
// testing agree about the turn.
bool KRMultipleLinesCommand::turnedCCW(int32_t p) { return p == 5 || p == 14 || p == 17 || p == 22 || p == 24; }
bool KRMultipleLinesCommand::turnedCW(int32_t p) { return p == 6 || p == 15 || p == 18 || p == 23 || p == 25; }

// An unreadable, NaN or infinite offset counts as zero, so the block is still placed and the sums
// made with it stay finite.
double KRMultipleLinesCommand::offsetValue(KRNumberInputController& input) const {
    const std::optional<double> v = input.number();
    return v && std::isfinite(*v) ? *v : 0;
}

// The result is the point P from which the lines are laid out and around which buildDrawing turns
// the block. It is the box's lower left corner as long as the block is upright. The inside offset
// is dereferenced without a test here: boxOriginFor has to check it first.
std::optional<_Point2D> KRMultipleLinesCommand::regionOrigin(const VQ1DAdezDrawingInfo& info, int32_t position,
                                                             double xa, double W, double H) const {
    const auto o = insideOffset_->point();
    // Positions 1, 22 and 23 measure from the graph region, and 21, 24 and 25 from the whole draw
    // region.
    const VQRect R = position == 1 || position == 22 || position == 23 ? info.graphRegion() : info.drawRegion();
    const bool ccw = turnedCCW(position), cw = turnedCW(position);
    const std::optional<Sides> sides = sidesOf(insideAnchor_->whichTagSelected());
    // Without a known anchor the region and the offset are ignored and the alignment point of the
    // text falls on the origin of the drawing. For a counterclockwise block, P at (0, -xa) does
    // this because the turn moves the point xa along the line to xa above P.
    if (!sides) {
        if (ccw) return _Point2D{0, -xa};
        if (cw) return _Point2D{0, xa};
        return _Point2D{-xa, 0};
    }
    const double Ox = o->x(), Oy = o->y();
    // An offset counts inward from a side, but to the right or upward from a centre. With R.x 100,
    // a width of 400 and Ox 10, rx is 110 for the left, 490 for the right and 310 for the centre.
    const double rx = sides->horizontal < 0 ? R.x + Ox : sides->horizontal > 0 ? R.x + R.width - Ox : R.x + R.width / 2 + Ox;
    const double ry = sides->vertical > 0 ? R.y + R.height - Oy : sides->vertical < 0 ? R.y + Oy : R.y + R.height / 2 + Oy;
    if (!ccw && !cw) {
        // Upward the box's edge or middle goes on ry, but across it is the alignment point xa that
        // goes on rx, whatever the anchor: a left-aligned block (xa 0) starts at rx, a
        // right-aligned one ends there.
        const double y = sides->vertical > 0 ? ry - H : sides->vertical < 0 ? ry : ry - H / 2;
        return _Point2D{rx - xa, y};
    }
    // A turned box is H wide: its left edge, right edge or middle on rx.
    const double left = sides->horizontal < 0 ? rx : sides->horizontal > 0 ? rx - H : rx - H / 2;
    // A counterclockwise turn about P sends the box point (x, y) to (P.x - y, P.y + x). The box
    // then lies to the left of P, so P is its lower right corner, and the alignment point ends at
    // ry.
    if (ccw) return _Point2D{left + H, ry - xa};
    // A clockwise turn sends (x, y) to (P.x + y, P.y - x). P becomes the upper left corner, and
    // the alignment point again ends at ry.
    return _Point2D{left, ry + xa};
}

std::optional<_Point2D> KRMultipleLinesCommand::horizontalLineOrigin(const VQ1DAdezDrawingInfo& info, int32_t position,
                                                                     double xa, double H) const {
    const VQRect G = info.graphRegion(), X = info.axisRegion();
    // The height of the line the box is attached to: the x titles for 3, the overall title for 10,
    // the plot's upper edge for 11 and its lower edge for 12.
    const double b = position == 3 ? info.startOfXTitles() : position == 10 ? info.yValueForOverallTitle()
                                                          : position == 11 ? G.y + G.height
                                                                           : G.y;
    const double Ox = offsetValue(*leftRightXOffset_), Oy = offsetValue(*leftRightYOffset_);
    double anchor = 0;
    // Anchors 1, 5 and the default count the x offset to the right, and anchor 3 counts it inward
    // from the right edge. Anchor 4 puts the alignment point on a data value and does not use the
    // x offset.
    switch (leftRightAnchor_->whichTagSelected()) {
        case 1: anchor = G.x + Ox; break;
        case 3: anchor = G.x + G.width - Ox; break;
        case 4: {
            const std::optional<double> v = xValue_->number();
            // Without x data or a readable value there is no place for the block, and it is left
            // out rather than put at a substitute.
            if (info.xIsEmpty() || !v) return std::nullopt;
            anchor = info.transformX(*v);
            break;
        }
        case 5: anchor = X.x + X.width / 2 + Ox; break;
        default: anchor = G.x + G.width / 2 + Ox; break;
    }
    // Below the plot's bottom the box hangs from the line; elsewhere it stands on it.
    const double y = G.y + 5 >= b ? b - Oy - H : b + Oy;
    return _Point2D{anchor - xa, y};
}

std::optional<_Point2D> KRMultipleLinesCommand::verticalLineOrigin(const VQ1DAdezDrawingInfo& info, int32_t position,
                                                                   double xa, double W, double H,
                                                                   const KRLineSpacing& spacing) const {
    const VQRect G = info.graphRegion(), X = info.axisRegion();
    // The comparisons hold only for tags of the Vertical family: 4 to 6 use the y titles, 13 to 15
    // the plot's left edge, 16 to 18 its right edge.
    const double b = position <= 6 ? info.startOfYTitles() : position <= 15 ? G.x : G.x + G.width;
    const double Ox = offsetValue(*topBottomXOffset_), Oy = offsetValue(*topBottomYOffset_);
    const int32_t anchor = topBottomAnchor_->whichTagSelected();
    std::optional<double> value;
    // Checked once, before the upright and turned cases part, because both dereference the value
    // for anchor 4 without a further test.
    if (anchor == 4) {
        value = yValue_->number();
        if (info.yIsEmpty() || !value) return std::nullopt;
    }
    // The slack of 2 makes a line on the plot's left edge count as left of it, so the blocks at 13
    // to 15 extend away from the plot.
    const bool leftOfPlot = b < G.x + 2;
    const size_t n = layout_ ? layout_->lines.size() : 0;
    if (!turnedCCW(position) && !turnedCW(position)) {
        double y = 0;
        switch (anchor) {
            case 1: y = G.y + Oy; break;
            case 3: y = G.y + G.height - Oy - H; break;
            case 4:
                // Puts the middle of the stack of lines on the value, measured from the lowest
                // line to the cap height of the top one. Three lines with a line space of 20, a
                // cap height of 10 and 4 below give (2 * 20 + 10) / 2 + 4 = 29 below the value.
                // The count is cast before 1 is taken off, as an unsigned zero would wrap around.
                y = info.transformY(*value) - ((static_cast<double>(n) - 1) * spacing.lineSpace + spacing.capHeight) / 2 -
                    spacing.spaceBelow;
                break;
            case 5: y = X.y + X.height / 2 - H / 2 + Oy; break;
            default: y = G.y + G.height / 2 - H / 2 + Oy; break;
        }
        // The offset separates the line from the alignment point, not from the box's edge, hence
        // the xa in both cases.
        return _Point2D{leftOfPlot ? b - Ox - xa : b + Ox - xa, y};
    }
    // For a turned block ry is the height from which xa is taken off to get the box's lower end.
    // The value of anchor 4 is used without the y offset, as in the upright case.
    double ry = 0;
    switch (anchor) {
        case 1: ry = G.y + Oy; break;
        case 3: ry = G.y + G.height - Oy; break;
        case 4: ry = info.transformY(*value); break;
        case 5: ry = X.y + std::round(X.height / 2) + Oy; break;
        default: ry = G.y + std::round(G.height / 2) + Oy; break;
    }
    // The turned box (H wide, W tall) ends at b - Ox left of the plot, else begins at b + Ox.
    const double left = leftOfPlot ? b - Ox - H : b + Ox;
    if (turnedCCW(position)) return _Point2D{left + H, ry - xa};
    // The clockwise turn puts P at the upper end of the box, so W is added. The box covers ry - xa
    // to ry - xa + W, the same stretch as a counterclockwise one.
    return _Point2D{left, ry - xa + W};
}

// The inside offset must be readable for every position, also for those that do not use it;
// whyNotPlaced accordingly lists it for every position. No origin means that the block is not
// drawn.
std::optional<_Point2D> KRMultipleLinesCommand::boxOriginFor(const VQ1DAdezDrawingInfo& info) {
    // Returns at once if a layout is kept, else builds it. It must come first, since everything
    // below takes the box's size and alignment point from the layout.
    updateDrawingInformation();
    if (!layout_) return std::nullopt;
    const auto o = insideOffset_->point();
    if (!o || !std::isfinite(o->x()) || !std::isfinite(o->y())) return std::nullopt;
    const int32_t position = position_->whichTagSelected();
    const double xa = layout_->xAlignment, W = layout_->boxWidth, H = layout_->boxHeight;
    switch (familyOf(position)) {
        case Family::Region: return regionOrigin(info, position, xa, W, H);
        case Family::Horizontal: return horizontalLineOrigin(info, position, xa, H);
        case Family::Vertical: return verticalLineOrigin(info, position, xa, W, H, currentSpacing());
        case Family::Coordinate: {
            const auto c = insideCoordinate_->point();
            if (!c || !std::isfinite(c->x()) || !std::isfinite(c->y())) return std::nullopt;
            // A coordinate that is a finite number can still have no finite place on the page, for
            // instance a zero on a logarithmic axis, so the result is tested again.
            const _Point2D at{info.transformX(c->x()), info.transformY(c->y())};
            if (!finite(at)) return std::nullopt;
            const int32_t alignment = insideCoordinateAlignment_->whichTagSelected();
            // Alignment 2 centres the box on the coordinate, 3 ends it there, and other tags begin
            // it there.
            const double x = alignment == 2 ? at.x - W / 2 : alignment == 3 ? at.x - W : at.x;
            const double y1 = layout_->lines.empty() ? 0 : layout_->lines.front().position.y;
            const _Point2D P{x, at.y - (layout_->capHeight / 2 + y1)};
            // A box partly outside the plot is kept; one that misses it altogether is dropped, for
            // example after the axis range has moved away from the coordinate.
            if (!VQDrawingRectIntersects(VQRect{P.x, P.y, W, H}, info.graphRegion())) return std::nullopt;
            return P;
        }
        case Family::None: return std::nullopt;
    }
    return std::nullopt;
}

// Without a border P keeps its exact place, as there is no line to keep sharp.
std::optional<_Point2D> KRMultipleLinesCommand::snappedToPixels(_Point2D P, const VQDrawingInfo& info) {
    if (borderStyle_->lineStyleSpecified()) {
        // A scale that is zero or negative is replaced by 1, so the division in snap is defined.
        const double s = info.prepareForScale() > 0 ? info.prepareForScale() : 1;
        const double r = info.resolutionScale() > 0 ? info.resolutionScale() : 1;
        const double k = std::max(1.0, std::round(borderStyle_->lineWidth() * r));
        // An odd line width is sharp on pixel centres, an even one on pixel corners.
        auto snap = [&](double c) {
            // With s 2 and c 10.3 there are 20.6 pixels: an odd width goes to 20.5 pixels, that is
            // 10.25, an even one to 21 pixels, that is 10.5.
            return std::fmod(k, 2) == 1 ? (std::round(c * s - 0.5) + 0.5) / s : std::round(c * s) / s;
        };
        P = {snap(P.x), snap(P.y)};
    }
    // Tested after the snapping and also without a border, because the region and line origins may
    // come from transforms whose results were not tested before.
    if (!finite(P)) return std::nullopt;
    return P;
}

std::shared_ptr<VQDrawingGroup> KRMultipleLinesCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                    KRDrawingScratch&) {
    if (!info) return nullptr;
    const std::optional<_Point2D> origin = boxOriginFor(*info);
    const std::optional<_Point2D> P = origin ? snappedToPixels(*origin, *info) : std::nullopt;
    if (!P) return nullptr;
    // Reached only with an origin, which boxOriginFor gives only when layout_ is filled;
    // buildDrawing relies on that when it dereferences the layout.
    return buildDrawing(*info, *P, currentSpacing());
}

// Everything is built upright from P, and the finished group is turned as a whole at the end, so
// the code for fill, border and lines need not know about the turn.
std::shared_ptr<VQDrawingGroup> KRMultipleLinesCommand::buildDrawing(const VQ1DAdezDrawingInfo& info, _Point2D P,
                                                                     const KRLineSpacing& spacing) {
    Layout& layout = *layout_;
    const double W = layout.boxWidth, H = layout.boxHeight, f = layout.fontSize;
    const double s = info.prepareForScale() > 0 ? info.prepareForScale() : 1;
    const auto n = static_cast<double>(layout.lines.size());
    // The box of the text alone, without the margin of the fill and border. The mouse handling
    // hit-tests against it, and for a turned block it is replaced below.
    layout.drawingBox = VQRect{P.x, P.y, W, H};

    // The box reaches 0.35 of the font size beyond the text on each side.
    double left = P.x - std::round(0.35 * f * s) / s;
    // Margin and width are rounded in device pixels, so that the box's right edge stays on the
    // grid P was snapped to. With f 12, W 50 and s 2 the margin is 4 and the width round(116.8) /
    // 2 = 58.5.
    double bw = std::round((0.7 * f + W) * s) / s;
    // The same sum as the layout's box height, so the box fits the stack of lines exactly.
    const double bh = spacing.spaceAbove + (n - 1) * spacing.lineSpace + spacing.capHeight + spacing.spaceBelow;
    const std::optional<double> exactly = boxWidthExactly_->number();
    // An exact width that is missing, infinite or not positive leaves the natural width in force.
    if (boxWidth_->whichTagSelected() == 2 && exactly && *exactly > 0 && std::isfinite(*exactly)) {
        const double natural = bw;
        bw = *exactly;
        // The text stays where it is and the box changes around it: right-aligned text keeps the
        // right edge, centred text the middle, and other text the left edge. From 58.5 to 80, left
        // moves by -21.5 for the right and, with s 2, by -11 for the centre.
        if (alignment_->whichTagSelected() == 3) left += natural - bw;
        else if (alignment_->whichTagSelected() == 2) left += std::round((natural - bw) / 2 * s) / s;
    }
    const VQRect box{left, P.y, bw, bh};

    auto group = VQDrawingGroup::createWithCapacity(layout.lines.size() + 2);
    const int32_t fill = background_->fillStyle().whichTagSelected();
    std::optional<VQColor> outlineColor;
    double outlineWidth = 0;
    // Tag 100 outlines the letters instead of filling the box, so the two never occur together. A
    // width that is unreadable or not positive becomes 0, which means no outline, and 300 is the
    // upper limit.
    if (fill == 100) {
        outlineColor = offsetColor_->color();
        const std::optional<double> w = offsetWidth_->number();
        outlineWidth = w && std::isfinite(*w) && *w > 0 ? std::min(*w, 300.0) : 0;
    } else if (background_->fillSpecified()) {
        if (auto graphic =
                background_->graphicForRectangle(box, box, true, true, info.destinationIsResolutionIndependent()))
            group->addObject(graphic);
    }

    if (borderStyle_->lineStyleSpecified())
        if (VQDrawingStyleCurve::Ptr style = borderStyle_->lineStyle()) {
            style = style->changeLineJoin(0);
            // A line without a pattern can run around the corners as one rectangle. A dashed one
            // is split into sides, because width and height need the dashes fitted separately.
            if (!style->patternIsSet()) {
                if (auto frame = VQDrawingPathRectangle::createWithRect(box)) {
                    frame->setCurveStyle(style);
                    group->addObject(frame);
                }
            } else {
                // Each side a whole number of dash repeats.
                const VQDrawingStyleCurve::Ptr vertical = style->adjustPatternToMatchStart(0, 0, bh);
                // The pattern already fitted to the height is the one fitted to the width, so the
                // order matters. If either step gives nothing, the border is left out.
                const VQDrawingStyleCurve::Ptr horizontal = vertical ? vertical->adjustPatternToMatchStart(0, 0, bw) : nullptr;
                if (vertical && horizontal) {
                    platform::GraphicsPath across, up;
                    across.moveTo(box.x, box.y);
                    across.lineTo(box.x + bw, box.y);
                    across.moveTo(box.x, box.y + bh);
                    across.lineTo(box.x + bw, box.y + bh);
                    up.moveTo(box.x, box.y);
                    up.lineTo(box.x, box.y + bh);
                    up.moveTo(box.x + bw, box.y);
                    up.lineTo(box.x + bw, box.y + bh);
                    auto bottomTop = VQDrawingPathBezier::withPath(VQBezierPath{across});
                    auto sides = VQDrawingPathBezier::withPath(VQBezierPath{up});
                    bottomTop->setCurveStyle(horizontal);
                    sides->setCurveStyle(vertical);
                    group->addObject(bottomTop);
                    group->addObject(sides);
                }
            }
        }

    const VQDrawingStyleFont::Ptr style = fontStyle_->drawingStyle();
    for (const Line& line : layout.lines) {
        // An empty line has taken up its height in the layout but has nothing to draw.
        if (line.string.empty()) continue;
        auto text = VQDrawingExpressionText::stringAtPoint(line.string, {P.x + line.position.x, P.y + line.position.y},
                                                           style, 0, 2);
        if (!text) continue;
        // The stroked copy goes into the group before the text, so the text covers its inner half.
        // A stroke runs half inside and half outside the letter's edge, hence the doubling: a
        // width of 3 is stroked with 6, and 3 remain visible outside.
        if (outlineColor && outlineWidth != 0)
            if (auto copy = text->withStrokeColor(outlineColor, 2 * outlineWidth)) group->addObject(copy);
        group->addObject(text);
    }

    VQDrawingGroup::Ptr result = VQDrawHighQuality2D::graphicThatMagnifies(group);
    const int32_t position = position_->whichTagSelected();
    if (turnedCCW(position) || turnedCW(position)) {
        auto turned = VQDrawingGroup::createWithCapacity(1);
        turned->addObject(result);
        turned->rotateAroundWithAngle(P, turnedCCW(position) ? kPi / 2 : -kPi / 2);
        // The extent after the turn. With P (200, 50), W 80 and H 30, the counterclockwise box is
        // x 170, y 50 and the clockwise one x 200, y -30, both 30 wide and 80 high.
        layout.drawingBox = turnedCCW(position) ? VQRect{P.x - H, P.y, H, W} : VQRect{P.x, P.y - W, H, W};
        result = turned;
    }
    return result;
}

// ---- ranges and room ----

std::optional<std::string> KRMultipleLinesCommand::whyNotPlaced() const {
    // Collects the settings that the chosen position really reads, so that a bad entry in an
    // unused field is not reported. The order counts: the first setting with a problem supplies
    // the message.
    std::vector<std::pair<const KRExpressionInputController*, const char*>> used = {{insideOffset_.get(), "offset"}};
    switch (familyOf(position_->whichTagSelected())) {
        case Family::Horizontal:
            used.insert(used.end(), {{leftRightXOffset_.get(), "x offset"}, {leftRightYOffset_.get(), "y offset"}});
            if (leftRightAnchor_->whichTagSelected() == 4) used.push_back({xValue_.get(), "x value"});
            break;
        case Family::Vertical:
            used.insert(used.end(), {{topBottomXOffset_.get(), "x offset"}, {topBottomYOffset_.get(), "y offset"}});
            if (topBottomAnchor_->whichTagSelected() == 4) used.push_back({yValue_.get(), "y value"});
            break;
        case Family::Coordinate: used.push_back({insideCoordinate_.get(), "coordinate"}); break;
        default: break;
    }
    // A width or a spacing asked for exactly, that cannot be read, leaves the natural one.
    if (boxWidth_->whichTagSelected() == 2) used.push_back({boxWidthExactly_.get(), "width of the box"});
    if (lineSpacing_->whichTagSelected() == 4) used.push_back({lineSpacingPixels_.get(), "line spacing"});
    // The text's offset outline, when the background asks for one, is left out.
    if (background_->fillStyle().whichTagSelected() == 100) used.push_back({offsetWidth_.get(), "width of the outline"});
    for (const auto& [setting, what] : used)
        if (std::optional<std::string> why = KRSettingProblem(*setting, what)) return why;
    return std::nullopt;
}

// Must run before the two range methods, which read the coordinate stored here. It is cleared
// first, so a block moved away from position 30 no longer stretches the axes.
void KRMultipleLinesCommand::updateDataXLinearYLinear(bool, bool) {
    updateDrawingInformation();
    setErrorExplanation(whyNotPlaced());
    rangeCoordinate_.reset();
    if (position_->whichTagSelected() != 30) return;
    if (const auto c = insideCoordinate_->point()) rangeCoordinate_ = c->point2d();
}

VQBoundingRange KRMultipleLinesCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    if (position_->whichTagSelected() != 30 || !rangeCoordinate_ || !finite(*rangeCoordinate_))
        return VQBoundingRangeCreateInvalid();
    const double x = rangeCoordinate_->x;
    // A single point is a range of zero length, so 5 gives 5 to 5. On an axis that is not linear a
    // value of zero or less gives an invalid range.
    return xLinear || x > 0 ? VQBoundingRangeCreate(x, x) : VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRMultipleLinesCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    if (position_->whichTagSelected() != 30 || !rangeCoordinate_ || !finite(*rangeCoordinate_))
        return VQBoundingRangeCreateInvalid();
    const double y = rangeCoordinate_->y;
    // Judged apart from x: the coordinate (-2, 5) with a logarithmic x axis gives no domain but
    // still the value range 5 to 5.
    return yLinear || y > 0 ? VQBoundingRangeCreate(y, y) : VQBoundingRangeCreateInvalid();
}

double KRMultipleLinesCommand::spaceForXAxis() const {
    // Tested on the width, because the height of a block with only empty text is not zero. The
    // layout is taken as it is and not built here, so the room is 0 until there is one.
    if (!layout_ || layout_->boxWidth == 0 || position_->whichTagSelected() != 3) return 0;
    return layout_->boxHeight + offsetValue(*leftRightYOffset_);
}

double KRMultipleLinesCommand::spaceForYAxis() const {
    if (!layout_ || layout_->boxWidth == 0) return 0;
    const int32_t position = position_->whichTagSelected();
    // An upright block extends xAlignment to the left of its offset point, a turned one its
    // height, which is why the two cases use different sizes.
    if (position == 4) return layout_->xAlignment + offsetValue(*topBottomXOffset_) + 3;
    if (position == 5 || position == 6) return layout_->boxHeight + offsetValue(*topBottomXOffset_);
    return 0;
}

double KRMultipleLinesCommand::spaceForPlotTitle() const {
    if (!layout_ || layout_->boxWidth == 0) return 0;
    const int32_t position = position_->whichTagSelected();
    bool counts = position == 10;
    if (position == 11) {
        const KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
        const int64_t splitY = graph ? graph->numberOfYAxisControllers() : 0;
        const KRCanvasSettingsGraph* canvas = graph ? graph->canvasSettingsCommandForGraph() : nullptr;
        // Without further y axes or without canvas settings the graph counts as stacked.
        const bool stacked = splitY == 0 || !canvas || canvas->stackY();
        // In a stacked graph only a block on the last y axis takes room above the plot: with
        // splitY 2, that is axis 2. In an unstacked one the axis does not matter.
        counts = !stacked || whichYAxis() == splitY;
    }
    return counts ? layout_->boxHeight + offsetValue(*leftRightYOffset_) : 0;
}
