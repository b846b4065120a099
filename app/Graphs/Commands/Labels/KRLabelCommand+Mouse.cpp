// A label under the mouse: which part a press hits (the tip, the text, the
// line), what a drag of each part changes (the anchor, the end point, an
// offset snapped to the axes and the diagonals, a corner offset that follows
// the label to the nearer corner), the double click that opens the mini
// panel, the context menu, and the button that copies the arrow settings to
// every label of the graph. Every change a press starts is asked of the
// document first; a drag records undo at its first move only, so one drag is
// one undo step.
#include <cmath>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

using PL = platform::PropertyList;

// Tests a square box, not a circle: with the default tolerance of 6, (10, 10) and (15, 15) are
// near although they lie about 7.07 apart. A difference of exactly 6 misses, and a NaN coordinate
// compares false, so such a point is not near anything.
bool near(_Point2D a, _Point2D b, double tolerance = 6) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}
bool finite(_Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::optional<_Point2D> pointOf(KRPointInputController& input) {
    const auto p = input.point();
    if (!p) return std::nullopt;
    return p->point2d();
}

// A missing key and a value of another kind both read as 0, so a caller can't tell them from a
// stored zero. The press code therefore tests "Scale" for being above 0 before using it.
double numberIn(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && v->isNumber() ? v->asReal() : 0;
}

void setPoint(PL& record, const char* x, const char* y, _Point2D p) {
    record.set(x, PL::real(p.x));
    record.set(y, PL::real(p.y));
}

// A whole number as text ("0" for a negative zero).
std::string whole(double v) {
    // Rounding -0.3 gives a negative zero, which "%.0f" would print as "-0"; the comparison with 0
    // catches it. The largest double has 309 digits before the point, so 400 characters hold any
    // result.
    const double r = std::round(v);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", r == 0 ? 0.0 : r);
    return buffer;
}

// The dragged offset in whole points, small values dropped and snapped to
// the axes and the diagonals.
std::string snappedOffset(double x, double y, bool dropX, bool dropY) {
    // The order matters: round, drop small values, snap to an axis, then to a diagonal. With both
    // drops on, (30.4, 1.2) becomes (30, 1) and gives "30,0".
    x = std::round(x);
    y = std::round(y);
    if (dropX && std::fabs(x) < 2) x = 0;
    if (dropY && std::fabs(y) < 2) y = 0;
    // An axis wins when one part is less than a fifteenth of the other, about four degrees.
    // Testing for non-zero first keeps the divisions defined.
    if (x != 0 && std::fabs(y / x) < 1.0 / 15)
        y = 0;
    else if (y != 0 && std::fabs(x / y) < 1.0 / 15)
        x = 0;
    // Requiring |y| above 3 avoids a division by zero and leaves tiny offsets alone. For (20, 21),
    // 20/21 differs from 1 by about 0.048, below 1/15, so x takes y's value and the text is
    // "21,21"; (-20, 21) gives "-21,21" through the second test.
    if (std::fabs(y) > 3) {
        if (std::fabs(x / y - 1) < 1.0 / 15) x = y;
        if (std::fabs(x / y + 1) < 1.0 / 15) x = -y;
    }
    return whole(x) + "," + whole(y);
}

}  // namespace

// ---- hit tests ----

bool KRLabelCommand::clickedOnTextObjectScale(_Point2D point, double scale) const {
    // Both the text object and the drawing info of the last drawing are needed, so a label that
    // has not been drawn yet can't be hit.
    return lastTextDrawn_ && lastInfo() && lastTextDrawn_->hitTestForPointScale(point, scale);
}

// Tested before interactiveChangeAllowed() wherever the two appear together, so when this one
// fails the second is not called.
bool KRLabelCommand::anchorShownOrAllowed() { return anchor_->hasConnectedUI() || allowInteractiveChange(); }

bool KRLabelCommand::pointLiesOnLineFromScaleTo(_Point2D c, _Point2D P, double s, _Point2D Q) {
    // The tolerance is divided by the scale: 3 at scale 1, 1.5 at scale 2. The box around P and Q,
    // widened by it, turns away distant points before the route is looked at.
    const double t = 3 / s;
    if (c.x < std::min(P.x, Q.x) - t || c.x > std::max(P.x, Q.x) + t || c.y < std::min(P.y, Q.y) - t ||
        c.y > std::max(P.y, Q.y) + t)
        return false;
    // Tests one leg of a bent route. The value at is the coordinate that stays constant along the
    // leg; on the other axis the leg spans the range between a and b, widened by t at both ends.
    auto onLeg = [&](bool vertical, double at, _Point2D a, _Point2D b) {
        if (vertical)
            return std::fabs(c.x - at) < t && c.y > std::min(a.y, b.y) - t && c.y < std::max(a.y, b.y) + t;
        return std::fabs(c.y - at) < t && c.x > std::min(a.x, b.x) - t && c.x < std::max(a.x, b.x) + t;
    };
    // The selected tag decides the shape tested: tags 1 and 10 are one straight segment, 2 and 3
    // are two legs with a right angle, and the rest are left to the arrow object's own hit test.
    switch (lineStyle_->whichTagSelected()) {
        case 1:
        case 10: {
            const double dx = Q.x - P.x, dy = Q.y - P.y, L = std::hypot(dx, dy);
            // Written as a negated comparison so that a NaN length is refused together with a zero
            // one, before L is used as a divisor.
            if (!(L > 0)) return false;
            // The cross product over L is the distance from the line, the dot product over L the
            // position along it. With P (0, 0), Q (100, 0) and scale 1, a press at (40, 2) has
            // distance 2 and position 40 and passes; one at (99, 0) fails because the last 2/s
            // before Q are left out.
            const double distance = std::fabs(dy * (c.x - P.x) - dx * (c.y - P.y)) / L;
            const double along = (dx * (c.x - P.x) + dy * (c.y - P.y)) / L;
            if (!(distance < t) || along < 0 || along > L - 2 / s) return false;
            return anchorShownOrAllowed() && interactiveChangeAllowed();
        }
        // Tag 2 leaves P vertically at P.x and reaches Q horizontally at Q.y. Tag 3 does the
        // opposite: horizontal at P.y, then vertical at Q.x.
        case 2: return (onLeg(true, P.x, P, Q) || onLeg(false, Q.y, P, Q)) && interactiveChangeAllowed();
        case 3: return (onLeg(true, Q.x, P, Q) || onLeg(false, P.y, P, Q)) && interactiveChangeAllowed();
        default: {
            const auto arrow = lineStartingAtEndingAt(P, Q);
            return arrow && arrow->hitTestForPointScale(c, s);
        }
    }
}

// ---- presses ----

bool KRLabelCommand::respondToMouseDownAt(_Point2D c, PL& drag) {
    // The dictionary drag carries the whole state of the gesture: the press writes what is dragged
    // and where it started, and mouseMovedFirstEvent reads it back on later moves. False means the
    // press was not taken.
    const InfoPtr& info = lastInfo();
    if (!allowDragging_->selected() || !info) return false;
    if (!drag.isDictionary()) drag = PL::dictionary();
    // A missing, zero or negative scale counts as 1, so the divisions by s in the hit tests stay
    // defined.
    const double s = numberIn(drag, "Scale") > 0 ? numberIn(drag, "Scale") : 1;
    const int32_t location = arrowLocationType_->whichTagSelected();
    if (location == kAtAnchor) return pressAtAnchor(c, s, *info, drag);
    // Locations 3 to 5 place the label by an x position, 6 to 8 by a y position; pressAlongAxis
    // tells the two groups apart.
    if (location >= 3 && location <= 8) return pressAlongAxis(c, s, *info, drag);
    VQMessageCenter::addMessage(std::nullopt);
    return false;
}

// Handles a press on the text when no more specific part was hit. A label tied to a corner starts
// a corner drag, which needs the text's rectangle; one with its end at the tip or at an offset
// moves its anchor, and the text follows because its offset stays the same. Other end types are
// refused.
bool KRLabelCommand::fallbackB(_Point2D c, double s, PL& drag) {
    if (!clickedOnTextObjectScale(c, s) || !anchorShownOrAllowed()) return false;
    const int32_t end = endType_->whichTagSelected();
    if (end >= kTopRight && end <= kBottomRight) {
        drag.set("Drag", PL::string("Corner Offset"));
        drag.set("Rect", PL::string(VQDrawingRectText(lastTextDrawn_ ? lastTextDrawn_->boundingRectangle() : VQRect{})));
    } else if (end == kEndAtTip || end == kEndOffset) {
        drag.set("Drag", PL::string("Arrow"));
    } else {
        return false;
    }
    return interactiveChangeAllowed();
}

// Works in drawing coordinates: P is the anchor put through the axis transforms. A taken press
// leaves P and the mouse position in drag, and the moves are computed from these. If the anchor or
// the offset has no point, or P is not finite, the press is refused.
bool KRLabelCommand::pressAtAnchor(_Point2D c, double s, const VQ1DAdezDrawingInfo& info, PL& drag) {
    const std::optional<_Point2D> o = pointOf(*offset_), a = pointOf(*anchor_);
    if (!o || !a) return false;
    const _Point2D P{info.transformX(a->x), info.transformY(a->y)};
    if (!finite(P)) return false;
    const bool nearP = near(c, P);
    // The tip is tried first and provisionally marks an "Arrow" drag; the coordinate branch below
    // may replace it with "End Coordinate" when the press also hits the end or the text. If
    // anchorShownOrAllowed() fails, a press near the tip can still be taken without a "Drag"
    // entry, and the moves then change no setting.
    if (nearP && anchorShownOrAllowed()) {
        if (!interactiveChangeAllowed()) return false;
        drag.set("Drag", PL::string("Arrow"));
    }
    bool taken = false;
    const int32_t end = endType_->whichTagSelected();
    // Keeps a press near the tip as it was marked above; otherwise the text gets its chance.
    auto fallbackA = [&] { return nearP || fallbackB(c, s, drag); };
    if (end == kEndCoordinate) {
        const std::optional<_Point2D> e = pointOf(*endPoint_);
        const std::optional<_Point2D> Q =
            e ? std::optional(_Point2D{info.transformX(e->x), info.transformY(e->y)}) : std::nullopt;
        // Here the box around the end shrinks with the scale, 6 at scale 1 and 3 at scale 2.
        // Pressing the text counts as pressing the end point.
        if ((Q && near(c, *Q, 6 / s)) || clickedOnTextObjectScale(c, s)) {
            if (!interactiveChangeAllowed()) return false;
            drag.set("Drag", PL::string("End Coordinate"));
            if (Q) setPoint(drag, "End X", "End Y", *Q);
            taken = true;
        } else {
            taken = fallbackA();
        }
    } else if (end >= kTopRight && end <= kBottomRight) {
        const std::optional<_Point2D> corner = pointOf(*endOffset_);
        // The end point is derived from the corner offset and the graph region, so without a
        // corner offset there is no Q and the press goes to the tip or the text.
        const std::optional<_Point2D> Q = corner ? cornerPoint(end, *corner, info.graphRegion()) : std::nullopt;
        if (!Q || nearP) {
            taken = fallbackA();
        } else if (near(c, *Q)) {
            if (!interactiveChangeAllowed()) return false;
            drag.set("Drag", PL::string("Corner Offset"));
            // The corner drag needs a rectangle to compare with the region's edges. With no text
            // drawn, an empty one at Q stands in for it.
            const VQRect R = lastTextDrawn_ ? lastTextDrawn_->boundingRectangle() : VQRect{Q->x, Q->y, 0, 0};
            drag.set("Rect", PL::string(VQDrawingRectText(R)));
            taken = true;
        } else {
            taken = fallbackB(c, s, drag);
        }
    } else if (end == kEndOffset) {
        const _Point2D Q{P.x + o->x, P.y + o->y};
        if (!finite(Q)) return false;
        if (nearP) {
            // With a zero offset the end lies on the tip, so there is no separate end to drag; a
            // press on the text then moves the anchor through fallbackB.
            taken = true;
        } else if (o->x == 0 && o->y == 0) {
            // The end and the text are tried before the line, since the line runs up to the end
            // and would otherwise turn an offset drag into an anchor drag.
            taken = fallbackB(c, s, drag);
        } else if ((near(c, Q) || clickedOnTextObjectScale(c, s)) &&
                   (offset_->hasConnectedUI() || allowInteractiveChange())) {
            if (!interactiveChangeAllowed()) return false;
            drag.set("Drag", PL::string("End"));
            taken = true;
        } else if (pointLiesOnLineFromScaleTo(c, P, s, Q)) {
            drag.set("Drag", PL::string("Arrow"));
            taken = true;
        } else {
            taken = fallbackB(c, s, drag);
        }
        // The offset at the time of the press; an "End" drag adds the mouse travel to it.
        if (taken) setPoint(drag, "ShiftX", "ShiftY", *o);
    } else {
        taken = fallbackA();
    }
    if (!taken) return false;
    setPoint(drag, "X", "Y", P);
    setPoint(drag, "MouseX", "MouseY", c);
    return true;
}

// The tip and the line drag the position along the axis, the end and the text drag the offset. The
// drag names carry the axis so that the moves know which of the two sets of settings to change.
bool KRLabelCommand::pressAlongAxis(_Point2D c, double s, const VQ1DAdezDrawingInfo& info, PL& drag) {
    const bool alongX = arrowLocationType_->whichTagSelected() <= 5;
    const std::optional<Placement> at = placementFor(info, true);
    if (!at) return false;
    const _Point2D P = at->P, Q = at->Q;
    const char* tipDrag = alongX ? "Arrow X Axis" : "Arrow Y Axis";
    const char* textDrag = alongX ? "End X Axis" : "End Y Axis";
    bool taken = false;
    // The tip wins over the text when both are hit. If no interactive change is allowed, the press
    // is taken without a "Drag" entry and its moves change no setting.
    if (near(c, P)) {
        if (allowInteractiveChange()) {
            if (!interactiveChangeAllowed()) return false;
            drag.set("Drag", PL::string(tipDrag));
        }
        taken = true;
    } else if ((near(c, Q) || clickedOnTextObjectScale(c, s)) && allowInteractiveChange()) {
        if (!interactiveChangeAllowed()) return false;
        drag.set("Drag", PL::string(textDrag));
        // With both ends on the same point there is no line left to hit.
        taken = true;
    } else if (P.x == Q.x && P.y == Q.y) {
        return false;
    } else if (pointLiesOnLineFromScaleTo(c, P, s, Q)) {
        drag.set("Drag", PL::string(tipDrag));
        taken = true;
    }
    if (!taken) return false;
    // The offset is taken from the two drawn points instead of from a setting: P (100, 50) and Q
    // (130, 90) store 30 and 40, the start values for the text drag.
    setPoint(drag, "ShiftX", "ShiftY", {Q.x - P.x, Q.y - P.y});
    setPoint(drag, "X", "Y", P);
    setPoint(drag, "MouseX", "MouseY", c);
    return true;
}

// ---- the pointer before a press ----

std::optional<platform::Cursor> KRLabelCommand::cursorForPressAt(_Point2D c, double scale) const {
    // Shows the open hand over the text and, for an anchored label, near the tip. The line and the
    // end point are not tested, and interactiveChangeAllowed() is not called, so hovering does not
    // ask for a change.
    const InfoPtr& info = lastInfo();
    if (!allowDragging_->selected() || !info) return std::nullopt;
    const double s = scale > 0 ? scale : 1;
    bool over = clickedOnTextObjectScale(c, s);
    if (!over && arrowLocationType_->whichTagSelected() == kAtAnchor)
        if (const std::optional<_Point2D> a = pointOf(*anchor_))
            over = near(c, {info->transformX(a->x), info->transformY(a->y)});
    if (!over) return std::nullopt;
    return platform::Cursor::OpenHand;
}

// ---- drags ----

void KRLabelCommand::startingADrag() {
    // The anchor is noted before the base class starts the drag, so code called from there already
    // finds it.
    ptAtStartOfDrag_ = pointOf(*anchor_);
    KRDrawingCommand::startingADrag();
}

void KRLabelCommand::mouseUpWithData(PL& drag) {
    KRDrawingCommand::mouseUpWithData(drag);
    // Cleared after the base class has finished, which can therefore still use the starting
    // anchor.
    ptAtStartOfDrag_.reset();
}

// Turns one mouse move into a new value for the dragged setting. The flag f is passed on as the
// record-undo argument. Except for the corner drag, each value is computed from the state at the
// press, so rounding and snapping don't add up over many moves.
void KRLabelCommand::mouseMovedFirstEvent(_Point2D c, bool f, PL& drag) {
    const InfoPtr& info = lastInfo();
    const PL* what = drag.get("Drag");
    if (!info) return;
    const double dx = c.x - numberIn(drag, "MouseX"), dy = c.y - numberIn(drag, "MouseY");
    const std::string kind = what && what->isString() ? what->asString() : std::string();
    // Adding the travel to the stored tip, instead of using the mouse position, keeps the gap of
    // the grab: a tip at x 100 grabbed at 102 and dragged to 112 lands at 110, not 112.
    const _Point2D tip{numberIn(drag, "X") + dx, numberIn(drag, "Y") + dy};
    const bool snapping = allowSnapping_->selected();
    if (kind == "Arrow") {
        anchor_->setPointStringRecordUndo(stringFromPixelPointInfoAllowSnapping(tip, *info, snapping, drag), f);
    } else if (kind == "End Coordinate") {
        const _Point2D end{numberIn(drag, "End X") + dx, numberIn(drag, "End Y") + dy};
        endPoint_->setPointStringRecordUndo(stringFromPixelPointInfoAllowSnapping(end, *info, snapping, drag), f);
    } else if (kind == "Arrow X Axis") {
        arrowX_Xpos_->setNumberStringRecordUndo(stringFromPixelX(tip.x, *info, drag), f);
    } else if (kind == "Arrow Y Axis") {
        arrowY_Ypos_->setNumberStringRecordUndo(stringFromPixelY(tip.y, *info, drag), f);
    } else if (kind == "End" || kind == "End X Axis" || kind == "End Y Axis") {
        // Small values are dropped on both axes for an anchored label, but for a text placed along
        // an axis just in the direction of that axis: "End X Axis" drops a small x and "End Y
        // Axis" a small y.
        const std::string text = snappedOffset(numberIn(drag, "ShiftX") + dx, numberIn(drag, "ShiftY") + dy,
                                               kind != "End Y Axis", kind != "End X Axis");
        KRPointInputController& target = kind == "End" ? *offset_ : kind == "End X Axis" ? *arrowX_Offset_ : *arrowY_Offset_;
        target.setPointStringRecordUndo(text, f);
    } else if (kind == "Corner Offset") {
        // On the first move no "Actual Offset" is stored yet, and dragCornerOffset then
        // dereferences the setting's point, so an empty one must stop here.
        if (!drag.get("Actual Offset") && !pointOf(*endOffset_)) return;
        dragCornerOffset(c, f, drag, *info);
    }
    if (KRDocumentLink* doc = document()) doc->flushGraphicsChangesAndUpdate();
}

// Works step by step: every move starts from the offset, rectangle and mouse position the previous
// one left in drag. The setting receives whole numbers while "Actual Offset" carries the unrounded
// value; otherwise four moves of 0.4 would each round back to the start instead of adding up to
// 1.6.
void KRLabelCommand::dragCornerOffset(_Point2D c, bool f, PL& drag, const VQ1DAdezDrawingInfo& info) {
    const double dx = c.x - numberIn(drag, "MouseX"), dy = c.y - numberIn(drag, "MouseY");
    const PL* actual = drag.get("Actual Offset");
    const std::optional<_Point2D> held =
        actual && actual->isString() ? VQDrawingPointFromText(actual->asString()) : std::nullopt;
    const _Point2D a = held ? *held : *pointOf(*endOffset_);
    const PL* rect = drag.get("Rect");
    VQRect R = rect && rect->isString() ? VQDrawingRectFromText(rect->asString()).value_or(VQRect{}) : VQRect{};
    R.x += dx;
    R.y += dy;
    const VQRect g = info.graphRegion();
    // Compares the gap between the right edges with that between the left edges; a tie goes to the
    // right, and likewise to the top. In a region from 0 to 400, a label at 250 with width 60 has
    // gaps of 90 and 250 and belongs to the right. The top is the side with the larger y.
    const bool right = std::fabs((R.x + R.width) - (g.x + g.width)) <= std::fabs(R.x - g.x);
    const bool top = std::fabs((R.y + R.height) - (g.y + g.height)) <= std::fabs(R.y - g.y);
    const int32_t corner = top ? (right ? kTopRight : kTopLeft) : (right ? kBottomRight : kBottomLeft);
    // The corner before the drag is kept for undo with the first move, so
    // that the whole drag is one undo step even when it changes corners later.
    if (f) endType_->recordUndoWithMethodArgument("setTagObject:", PL::integer(endType_->whichTagSelected()));
    _Point2D moved;
    if (corner == endType_->whichTagSelected()) {
        // Corner offsets are measured inwards, so at the right or top edge travel is subtracted:
        // 30 from the right edge and 10 further right gives 20.
        moved = {right ? a.x - dx : a.x + dx, top ? a.y - dy : a.y + dy};
    } else {
        // The old offset belongs to another corner and can't be adjusted by the travel, so it is
        // measured again from the facing edges: a region ending at 400 and a label ending at 310
        // give 90. No undo is recorded here because the tag before the drag was recorded above.
        endType_->setTagRecordUndo(corner, false);
        drag.set("SwitchedSides", PL::string("YES"));
        moved.x = right ? g.x + g.width - (R.x + R.width) : R.x - g.x;
        moved.y = top ? g.y + g.height - (R.y + R.height) : R.y - g.y;
    }
    drag.set("Actual Offset", PL::string(VQDrawingPointText(moved)));
    endOffset_->setPointStringRecordUndo(whole(moved.x) + "," + whole(moved.y), f);
    // The moved rectangle and the mouse position become the start of the next move; without this
    // the same travel would be counted twice.
    drag.set("Rect", PL::string(VQDrawingRectText(R)));
    setPoint(drag, "MouseX", "MouseY", c);
}

// ---- double click ----

bool KRLabelCommand::handleDoubleClickAtScale(_Point2D c, double s) {
    // The text is tried first and opens the panel for the label's text input; a hit on the arrow
    // opens it for the whole command and builds the arrow controls.
    if (clickedOnTextObjectScale(c, 1)) {
        if (!interactiveChangeAllowed("Mini Panel")) return false;
        KRMiniPanel::connectToInput(label_.get(), PL());
        return true;
    }
    const InfoPtr& info = lastInfo();
    if (!info) return false;
    const int32_t location = arrowLocationType_->whichTagSelected();
    bool hit = false;
    if (location == kAtAnchor) {
        const VQRect g = info->graphRegion();
        const std::optional<_Point2D> a = pointOf(*anchor_);
        // For an anchored label, clicks outside the graph region are ignored, even when the tip
        // itself is drawn there.
        if (!VQDrawingRectContainsPoint(g, c) || !pointOf(*offset_) || !a) return false;
        const _Point2D P{info->transformX(a->x), info->transformY(a->y)};
        if (!finite(P)) return false;
        // Stays empty for an end at the tip, so that such a label can be hit here at its tip
        // alone.
        std::optional<_Point2D> Q;
        const int32_t end = endType_->whichTagSelected();
        if (end == kEndOffset || end == kEndCoordinate || (end >= kTopRight && end <= kBottomRight))
            if (const std::optional<Placement> at = placementFor(*info, false)) Q = at->Q;
        // The line is tested when both points are known, finite and different; a line of no length
        // has nothing to hit.
        hit = near(c, P) || (Q && near(c, *Q)) ||
              (Q && finite(*Q) && (Q->x != P.x || Q->y != P.y) && pointLiesOnLineFromScaleTo(c, P, s, *Q));
    } else if (location >= 3 && location <= 8) {
        const std::optional<Placement> at = placementFor(*info, false);
        hit = at && pointLiesOnLineFromScaleTo(c, at->P, s, at->Q);
    } else {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    // The permission for the panel is asked after a hit is established, so a double click
    // elsewhere doesn't ask for it.
    if (!hit || !interactiveChangeAllowed("Mini Panel")) return false;
    KRMiniPanel::connectToInput(this, PL());
    connectToMiniView();
    return true;
}

// ---- menus ----

void KRLabelCommand::addToContextMenu(platform::Menu& menu) { arrowType_->addToContextMenuWithTitle(menu, "Arrow Type"); }

bool KRLabelCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    // Emptied before the hit test, so a miss leaves no line from an earlier menu behind.
    scratchLines_ = PL::array();
    if (!clickedOnTextObjectScale(point, 1)) return false;
    const std::string text = VQDrawingText::substituteSymbols(labelText());
    PL entry = PL::dictionary();
    entry.set("Line", PL::string(text));
    entry.set("Description", PL::string(text));
    scratchLines_.push(std::move(entry));
    // The Font entry depends on the font input having a menu, but the point counts as matched
    // either way.
    if (KRMenuInputController* font = fontStyle_->fontStyle()) font->addToContextMenuWithTitle(menu, "Font");
    return true;
}

void KRLabelCommand::setAllLabels() {
    KRDocumentLink* doc = document();
    DataDocumentDrawing* graph = insideDrawing();
    // Without a graph there are no other labels to reach, and a read-only document must not
    // change, so both cases leave before an undo stream is opened.
    if ((doc && doc->isReadOnly()) || !graph) return;
    // Every setter below records its own undo; the stream opened here and closed after the loop
    // brackets them, so a new early return inside the loop would leave it open.
    startingAnUndoStream();
    for (const auto& entry : graph->commandList()) {
        // The list holds commands of several kinds; the cast yields null for those that are not
        // labels, and this label is skipped as the source of the values.
        auto* other = dynamic_cast<KRLabelCommand*>(entry.get());
        if (!other || other == this) continue;
        // A colour is copied as two settings, the specified colour and its type; both are needed
        // for the other label to match. Text, font and position are not copied.
        other->backgroundColor_->setColorRecordUndo(backgroundColor_->specifiedColor(), true);
        other->backgroundColor_->setColorTypeRecordUndo(backgroundColor_->colorType(), true);
        other->arrowType_->setTagRecordUndo(arrowType_->whichTagSelected(), true);
        other->arrowSize_->setNumberStringRecordUndo(arrowSize_->currentString(), true);
        other->arrowHeadSize_->setNumberStringRecordUndo(arrowHeadSize_->currentString(), true);
        other->arrowColor_->setColorRecordUndo(arrowColor_->specifiedColor(), true);
        other->arrowColor_->setColorTypeRecordUndo(arrowColor_->colorType(), true);
        other->lineStyle_->setTagRecordUndo(lineStyle_->whichTagSelected(), true);
        other->arrowStyle_->setTagRecordUndo(arrowStyle_->whichTagSelected(), true);
        other->labelAlignment_->setTagRecordUndo(labelAlignment_->whichTagSelected(), true);
    }
    endingAnUndoStream();
}

void KRLabelCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    // The name must equal the action moveUIFrom gives the button, or the press would go to the
    // base class instead.
    if (action == "setAllLabels:") setAllLabels();
    else KRDrawingCommand::performAction(action, sender);
}
