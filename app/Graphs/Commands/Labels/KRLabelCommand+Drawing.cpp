// Where a label goes and how it is drawn: the annotated point (the tip P)
// and the text point Q from the placement settings, the side of Q the text
// takes (by the direction in which the arrow leaves it), the text with its
// box or letter outline and the arrow on top, and the room the label asks of
// the axes (only for its annotated point).
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand_HighQuality.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

bool finite(_Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A positive grow widens the rectangle on all four sides. A NaN coordinate fails the comparisons
// and counts as outside.
bool inside(_Point2D p, const VQRect& r, double grow) {
    return p.x >= r.x - grow && p.x <= r.x + r.width + grow && p.y >= r.y - grow && p.y <= r.y + r.height + grow;
}

std::optional<_Point2D> pointOf(KRPointInputController& input) {
    const auto p = input.point();
    if (!p) return std::nullopt;
    return p->point2d();
}

// Text made of blanks alone gives an empty string, which textIsADate then refuses.
std::string trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

}  // namespace

// c is measured inwards from the chosen corner, so positive values move into the plot. With g at
// (50, 40), 300 wide and 200 high, and c = (10, 5), the top right corner gives (340, 235). End
// types that are not corners give nothing.
std::optional<_Point2D> KRLabelCommand::cornerPoint(int32_t endType, _Point2D c, const VQRect& g) {
    switch (endType) {
        case kTopRight: return _Point2D{g.x + g.width - c.x, g.y + g.height - c.y};
        case kTopLeft: return _Point2D{g.x + c.x, g.y + g.height - c.y};
        case kBottomLeft: return _Point2D{g.x + c.x, g.y + c.y};
        case kBottomRight: return _Point2D{g.x + g.width - c.x, g.y + c.y};
        default: return std::nullopt;
    }
}

// Turns the settings into view coordinates for the tip P and the text point Q. Nothing is
// answered, and so nothing drawn, when an input in use has no value, the label falls outside the
// plot or a coordinate is not finite.
std::optional<KRLabelCommand::Placement> KRLabelCommand::placementFor(const VQ1DAdezDrawingInfo& info,
                                                                      bool forPress) const {
    const VQRect g = info.graphRegion();
    const int32_t location = arrowLocationType_->whichTagSelected();
    // Applies to labels tied to an axis position: with the plot's right edge at 400, a tip at
    // 400.05 is refused when drawing but accepted for a press.
    const double slack = forPress ? 0.1 : 0;
    Placement at{};
    if (location == kAtAnchor && isCornerNote()) {
        // A text at a corner without a line annotates no point: it needs no anchor.
        const std::optional<_Point2D> c = pointOf(*endOffset_);
        const std::optional<_Point2D> corner = c ? cornerPoint(endType_->whichTagSelected(), *c, g) : std::nullopt;
        if (info.isEmpty() || !corner) return std::nullopt;
        // P and Q coincide, so the text is placed by the corner alone, and the visibility test for
        // anchored labels further down is not applied.
        at.P = at.Q = *corner;
    } else if (location == kAtAnchor) {
        const std::optional<_Point2D> a = pointOf(*anchor_);
        if (info.isEmpty() || !a) return std::nullopt;
        at.P = {info.transformX(a->x), info.transformY(a->y)};
        const int32_t end = endType_->whichTagSelected();
        if (end == kEndAtTip) {
            at.Q = at.P;
        } else if (end == kEndOffset) {
            // The offset is added after the transform, so it is a distance in the view and does
            // not change with the axis scale, unlike the end coordinate below, which is
            // transformed like the anchor.
            const std::optional<_Point2D> o = pointOf(*offset_);
            if (!o) return std::nullopt;
            at.Q = {at.P.x + o->x, at.P.y + o->y};
        } else if (end == kEndCoordinate) {
            const std::optional<_Point2D> e = pointOf(*endPoint_);
            if (!e) return std::nullopt;
            at.Q = {info.transformX(e->x), info.transformY(e->y)};
        } else {
            const std::optional<_Point2D> c = pointOf(*endOffset_);
            const std::optional<_Point2D> corner = c ? cornerPoint(end, *c, g) : std::nullopt;
            if (!corner) return std::nullopt;
            at.Q = *corner;
        }
        const double fs = fontStyle_->fontSize();
        // The label is dropped when both ends are out of reach; one is enough to keep it. With a
        // font size of 12, text 10 to the left of the plot still shows although its tip is far
        // outside.
        if (!inside(at.Q, g, fs) && !inside(at.P, g, 1)) return std::nullopt;
    } else if (location >= 3 && location <= 5) {
        const std::optional<double> x = arrowX_Xpos_->number(), y = arrowX_Ypos_->number();
        if (!x || !y) return std::nullopt;
        // x is an axis value, while y is a distance in the view from an edge or the axis.
        at.P.x = info.transformX(*x);
        // Written as a negated range test so that a NaN from the transform is refused too.
        if (!(at.P.x >= g.x - slack && at.P.x <= g.x + g.width + slack)) return std::nullopt;
        // Positive y leads upwards from the top edge for 5, but downwards from the bottom edge for
        // 4 and from the x axis otherwise. With g.y = 40, a height of 200 and y = 10, location 5
        // gives 250 and location 4 gives 30.
        at.P.y = location == 5 ? g.y + g.height + *y : location == 4 ? g.y - *y : info.yCoordinateForXAxis() - *y;
        const std::optional<_Point2D> o = pointOf(*arrowX_Offset_);
        if (!o) return std::nullopt;
        at.Q = {at.P.x + o->x, at.P.y + o->y};
    } else if (location >= 6 && location <= 8) {
        const std::optional<double> x = arrowY_Xpos_->number(), y = arrowY_Ypos_->number();
        if (!x || !y) return std::nullopt;
        at.P.y = info.transformY(*y);
        if (!(at.P.y >= g.y - slack && at.P.y <= g.y + g.height + slack)) return std::nullopt;
        // Unlike the y distances above, x has one sign for all three locations: positive is to the
        // right, so a tip left of the edge or the axis needs a negative number.
        at.P.x = location == 8 ? g.x + g.width + *x : location == 7 ? g.x + *x : info.xCoordinateForYAxis() + *x;
        const std::optional<_Point2D> o = pointOf(*arrowY_Offset_);
        if (!o) return std::nullopt;
        at.Q = {at.P.x + o->x, at.P.y + o->y};
    } else {
        VQMessageCenter::addMessage(std::nullopt);
        return std::nullopt;
    }
    // The transforms may yield NaN or infinity; this last test keeps such points out of the text
    // and path code.
    if (!finite(at.P) || !finite(at.Q)) return std::nullopt;
    return at;
}

// Chooses the side of Q the text takes and answers the point T it is set from, with the alignments
// that go with that side. r is the rotation of the text, fs its font size and cap its capital
// height.
KRLabelCommand::TextSide KRLabelCommand::textSideFor(_Point2D P, _Point2D Q, double r, double fs, double cap) const {
    enum Side { Right, Left, Below, Above };
    const double cr = std::cos(r), sr = std::sin(r);
    const double dx = Q.x - P.x, dy = Q.y - P.y;
    // The step from the tip to the text in the text's own turned frame, u along its baseline and v
    // across it. For r = π/2 and a text 10 straight above the tip, u = 10 and v = 0: the arrow
    // meets the start of the turned text.
    const double u = cr * dx + sr * dy, v = cr * dy - sr * dx;
    // The sides of a line that leaves the text horizontally (or vertically), in unturned coordinates.
    auto leavesHorizontally = [&] {
        // The text goes to the side away from the tip. With equal x the line has no horizontal
        // part, so y decides: a tip above the text puts the text below Q.
        if (Q.x == P.x) return P.y > Q.y ? Below : Above;
        return P.x > Q.x ? Left : Right;
    };
    auto leavesVertically = [&] {
        if (Q.y == P.y) return P.x > Q.x ? Left : Right;
        return P.y > Q.y ? Below : Above;
    };
    Side side = Right;
    switch (labelAlignment_->whichTagSelected()) {
        case 3: side = v < 0 ? Below : Above; break;
        case 2: side = u < 0 ? Left : Right; break;
        case 1:
            switch (lineStyle_->whichTagSelected()) {
                case 1:
                case 10:
                    // The directions are split into four quarters around the text's axes: u = 5, v
                    // = 8 gives Above and u = 8, v = 5 gives Right. Ties between u and v go
                    // sideways. Coinciding points have no direction and take Right.
                    if (Q.x == P.x && Q.y == P.y)
                        side = Right;
                    else if (v > std::fabs(u))
                        side = Above;
                    else if (v < -std::fabs(u))
                        side = Below;
                    else if (u > 0)
                        side = Right;
                    else if (u < 0)
                        side = Left;
                    else
                        side = v < 0 ? Below : Above;
                    break;
                case 2:
                case 4:
                case 6: side = leavesHorizontally(); break;
                case 3:
                case 5:
                case 7: side = leavesVertically(); break;
                case 8:
                    // The same strict comparison as route 8 in routeLine: the curve leaves
                    // vertically when the height is the larger, and horizontally on a tie.
                    side = std::fabs(P.y - Q.y) > std::fabs(P.x - Q.x) ? (P.y > Q.y ? Below : Above)
                                                                        : leavesHorizontally();
                    break;
                default: side = Right; break;
            }
            break;
        default: side = Right; break;
    }
    double a = 0, b = 0;
    TextSide result{};
    switch (side) {
        // The shift leaves a gap between the line and the text: 0.3 of the font size sideways, 6
        // for a size of 20, or 0.2 of the capital height up or down, 3 for a height of 15. Its
        // sign and the alignments must agree, or the text would grow back over the line.
        case Right: a = 0.3 * fs; result.alignment = 0; result.vAlignment = 1; break;
        case Left: a = -0.3 * fs; result.alignment = 1; result.vAlignment = 1; break;
        case Below: b = -0.2 * cap; result.alignment = 2; result.vAlignment = 0; break;
        case Above: b = 0.2 * cap; result.alignment = 2; result.vAlignment = 2; break;
    }
    // The shift is turned with the text, so the gap stays along its baseline: for Right with r =
    // π/2 and fs = 20, T lies 6 above Q.
    result.T = {Q.x + a * cr - b * sr, Q.y + a * sr + b * cr};
    return result;
}

std::shared_ptr<VQDrawingGroup> KRLabelCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                            KRDrawingScratch&) {
    // Only the drawing for the view is hit-tested (its information is the one kept).
    const bool forView = info && info == lastInfo();
    // Cleared before the early returns, so a label that is no longer placed does not leave an old
    // text to be hit.
    if (forView) lastTextDrawn_.reset();
    if (!info) return nullptr;
    const std::optional<Placement> at = placementFor(*info, false);
    if (!at) return nullptr;
    const VQDrawingStyleFont::Ptr style = VQDrawingStyleFont::styleWithFont(fontStyle_->font(), fontStyle_->color());
    const double r = rotateBy();
    const TextSide side = textSideFor(at->P, at->Q, r, style->fontSize(), style->capHeight());

    auto group = VQDrawingGroup::createWithCapacity(2);
    const std::string text = label_->stringValueWithConstants(nullptr);
    if (!text.empty()) {
        VQMultiLineTextOptions options;
        options.alignment = side.alignment;
        options.blockAlignment = 0;
        options.vAlignment = side.vAlignment;
        options.rotation = r;
        options.cropBy = info->drawRegion();
        const int32_t background = backgroundOptions_->whichTagSelected();
        const std::optional<double> w = outlineWidth_->number();
        const std::optional<VQColor> outline = outlineColor_->color();
        if (background == 3 && w && *w > 0 && std::isfinite(*w) && outline && outline->alpha() > 0) {
            VQMultiLineTextOptions stroke = options;
            // A stroke is centred on the letter's edge and the plain text added next covers its
            // inner half, so the width is doubled: 1.5 gives a stroke of 3, of which 1.5 shows.
            // The setting is capped at 200.
            stroke.outlineWidth = 2 * std::min(200.0, *w);
            stroke.outlineColor = outline;
            if (auto copy = VQDrawingExpressionText::multiLineString(text, side.T, style, stroke)) group->addObject(copy);
        }
        const std::optional<VQColor> fill = backgroundColor_->color();
        // Set after the outline copy was taken from the options, and on the text node itself, so
        // the box follows the text's rotation and alignment options.
        if (background == 2 && fill && fill->alpha() > 0) options.background = VQDrawingStyleCurve::color(fill, true);
        if (auto node = VQDrawingExpressionText::multiLineString(text, side.T, style, options)) {
            group->addObject(node);
            // The plain text is the one remembered, not the outline copy beneath it.
            if (forView) lastTextDrawn_ = node;
        }
    }
    if (endType_->whichTagSelected() != kEndAtTip) group->addObject(lineStartingAtEndingAt(at->P, at->Q));

    KRLabelCommand_HighQuality::Settings redraw;
    redraw.text = text;
    redraw.tip = at->P;
    // The points are passed on as a chain of steps: tip + offset = Q and Q + textOffset = T. P =
    // (100, 100), Q = (130, 120) and T = (136, 120) give (30, 20) and (6, 0).
    redraw.offset = {at->Q.x - at->P.x, at->Q.y - at->P.y};
    redraw.textOffset = {side.T.x - at->Q.x, side.T.y - at->Q.y};
    redraw.style = style;
    redraw.alignment = side.alignment;
    redraw.vAlignment = side.vAlignment;
    redraw.arrowColor = arrowColor_->color().value_or(VQColor::grey(0));
    redraw.arrowWidth = arrowSize_->number().value_or(2);
    redraw.arrowType = arrowType_->whichTagSelected();
    redraw.arrowSize = arrowHeadSizeValue();
    redraw.lineStyle = lineStyle_->whichTagSelected();
    redraw.arrowStyle = arrowStyle_->whichTagSelected();
    redraw.rotation = r;
    group->setHigherQualityCallback(KRLabelCommand_HighQuality::create(std::move(redraw)));
    // Comes after the last addObject, since the frame is taken from what the group holds by then.
    group->setGroupFrame(group->boundingRectangle());
    return group;
}

// ---- ranges ----

std::optional<_Point2D> KRLabelCommand::anchorPoint() const {
    // During a drag this is the point where the drag began, so the range asked of the axes stays
    // put while the label moves; placementFor reads the anchor input itself.
    if (currentlyDragging() && ptAtStartOfDrag_) return ptAtStartOfDrag_;
    return pointOf(*anchor_);
}

bool KRLabelCommand::isCornerNote() const {
    const int32_t end = endType_->whichTagSelected();
    // The range test relies on the four corner constants being consecutive, from kTopRight to
    // kBottomRight.
    return end >= kTopRight && end <= kBottomRight && lineStyle_->whichTagSelected() == kNoLine;
}

// Gathers the inputs the current settings make use of and lets KRSettingProblem look for a problem
// among them. The branches follow those of placementFor, so an input newly read there needs an
// entry here.
std::optional<std::string> KRLabelCommand::whyNotPlaced() const {
    const int32_t location = arrowLocationType_->whichTagSelected();
    KRSettingsInUse used;
    if (location == kAtAnchor) {
        const int32_t end = endType_->whichTagSelected();
        if (!isCornerNote()) used.push_back({anchor_.get(), "anchor"});
        if (end == kEndOffset) used.push_back({offset_.get(), "offset"});
        else if (end == kEndCoordinate) used.push_back({endPoint_.get(), "end point"});
        else if (end != kEndAtTip) used.push_back({endOffset_.get(), "corner offset"});
    } else if (location >= 3 && location <= 5) {
        used = {{arrowX_Xpos_.get(), "x position"}, {arrowX_Ypos_.get(), "y position"}, {arrowX_Offset_.get(), "offset"}};
    } else if (location >= 6 && location <= 8) {
        used = {{arrowY_Xpos_.get(), "x position"}, {arrowY_Ypos_.get(), "y position"}, {arrowY_Offset_.get(), "offset"}};
    }
    // The numbers it is drawn with: they stand at their defaults.
    if (endType_->whichTagSelected() != kEndAtTip && lineStyle_->whichTagSelected() != kNoLine) {
        used.push_back({arrowSize_.get(), "width of the arrow"});
        // Type 10 is the one for which headLength reads the size, so for other types this input
        // does not matter.
        if (arrowType_->whichTagSelected() == 10) used.push_back({arrowHeadSize_.get(), "size of the arrowhead"});
    }
    if (rotation_->whichTagSelected() == 10) used.push_back({rotationSpecified_.get(), "rotation"});
    if (backgroundOptions_->whichTagSelected() == 3 && !label_->stringValue().empty())
        used.push_back({outlineWidth_.get(), "outline width"});
    return KRSettingProblem(used);
}

// Stores the points and numbers that the two range methods answer from, so it has to run before
// them whenever a setting has changed. The flags are not needed here; the range methods apply
// their own.
void KRLabelCommand::updateDataXLinearYLinear(bool, bool) {
    setErrorExplanation(whyNotPlaced());
    // A corner note keeps its place in the plot whatever the axes: it asks them for nothing.
    rangeAnchor_ = isCornerNote() ? std::nullopt : anchorPoint();
    rangeEnd_ = endType_->whichTagSelected() == kEndCoordinate ? pointOf(*endPoint_) : std::nullopt;
    rangeX_ = arrowX_Xpos_->number();
    rangeY_ = arrowY_Ypos_->number();
}

// The range one axis needs for the anchor coordinate a and, with an end coordinate, for b too. An
// axis that is not linear can show positive values only. If b is needed but missing or not
// showable, the whole range is invalid: a = 3 and b = -1 ask for nothing there, while 3 and 8 ask
// for both.
VQBoundingRange KRLabelCommand::rangeOfCoordinates(double a, std::optional<double> b, bool linear) const {
    auto showable = [&](double v) { return std::isfinite(v) && (linear || v > 0); };
    if (!showable(a)) return VQBoundingRangeCreateInvalid();
    if (endType_->whichTagSelected() == kEndCoordinate) {
        if (!b || !showable(*b)) return VQBoundingRangeCreateInvalid();
        return VQBoundingRangeCreate(a, *b);
    }
    return VQBoundingRangeCreate(a, a);
}

VQBoundingRange KRLabelCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    const int32_t location = arrowLocationType_->whichTagSelected();
    if (location == kAtAnchor && rangeAnchor_)
        return rangeOfCoordinates(rangeAnchor_->x, rangeEnd_ ? std::optional(rangeEnd_->x) : std::nullopt, xLinear);
    // For these locations x is the one axis value; their y is a view distance, so
    // valueRangeXLinearYLinear asks nothing for them.
    if (location >= 3 && location <= 5 && rangeX_ && std::isfinite(*rangeX_) && (xLinear || *rangeX_ > 0))
        return VQBoundingRangeCreate(*rangeX_, *rangeX_);
    return VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRLabelCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    const int32_t location = arrowLocationType_->whichTagSelected();
    if (location == kAtAnchor && rangeAnchor_)
        return rangeOfCoordinates(rangeAnchor_->y, rangeEnd_ ? std::optional(rangeEnd_->y) : std::nullopt, yLinear);
    // The counterpart for labels tied to a y position, whose x is a view distance and asks nothing
    // of the x axis.
    if (location >= 6 && location <= 8 && rangeY_ && std::isfinite(*rangeY_) && (yLinear || *rangeY_ > 0))
        return VQBoundingRangeCreate(*rangeY_, *rangeY_);
    return VQBoundingRangeCreateInvalid();
}

// ---- date axis ----

bool KRLabelCommand::textIsADate(const std::string& text) const {
    // A text counts as a date when it reads as one or names a parameter of the document that is a
    // date. Without a document, only the first can hold.
    if (text.empty()) return false;
    if (VQExpressionValue::isADate(text)) return true;
    KRDocumentLink* doc = document();
    KRVariableLink* parameter = doc ? doc->parameterWithNameRelativeTo(text, nullptr) : nullptr;
    return parameter && parameter->isDate();
}

bool KRLabelCommand::xUsesDateAxis() const {
    const int32_t location = arrowLocationType_->whichTagSelected();
    if (location == kAtAnchor) {
        const std::string& text = anchor_->currentString();
        const size_t comma = text.find(',');
        // Exactly one comma is required, so that the part before it is surely x: "start, 5" tests
        // "start", while "f(a,b), 3" is not taken apart and answers false.
        if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
        return textIsADate(trimmed(text.substr(0, comma)));
    }
    if (location >= 3 && location <= 5) return textIsADate(trimmed(arrowX_Xpos_->currentString()));
    return false;
}
