// Moving the anchored image with the mouse (its offset changes, its anchor
// stays), placing a dropped image at the drop point, and the ranges and
// steps of the sliders of its number settings.
#include <charconv>
#include <cmath>
#include <string>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

using PL = platform::PropertyList;

namespace {

// Nearest whole number, halves away from zero.
double roundHalfAway(double v) { return std::round(v); }

// All four edges count as inside, so a rectangle of no size still contains its own corner. That is
// why placedFrameUnder tests for zero width or height separately.
bool contains(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// A missing or non-numeric entry gives NaN, which survives the subtraction in
// mouseMovedFirstEvent, so one isfinite test there covers both cases.
double numberIn(const PL& data, const char* key) {
    const PL* v = data.get(key);
    return v && v->isNumber() ? v->asReal() : std::nan("");
}

// The cast drops any fraction, so callers round or truncate first. The value must be finite and
// fit a long long.
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

// Seventeen significant digits bring a double back unchanged from text. mouseMovedFirstEvent reads
// the four parts in this same order.
std::string rectText(const VQRect& r) {
    return VQAsciiFormat::formatG(r.x, 17) + "," + VQAsciiFormat::formatG(r.y, 17) + "," +
           VQAsciiFormat::formatG(r.width, 17) + "," + VQAsciiFormat::formatG(r.height, 17);
}

}  // namespace

// The offset setting a drag changes and the anchor it is measured from; none for positions that stay put.
std::optional<std::pair<std::string, std::string>> KRAnchoredImageCommand::dragSettings() const {
    // The first name of each pair is also compared as text in mouseMovedFirstEvent to choose
    // between a two-axis and a one-axis drag, so a renamed key has to change in both places.
    switch (position()) {
    case kInside:
    case kFigure: return std::pair{std::string("Inside Offset"), std::string("Inside Anchor")};
    case kXTitle:
    case kAbove: return std::pair{std::string("Left/Right X Offset"), std::string("Left/Right Anchor")};
    case kYTitle:
    case kYTitleRotated: return std::pair{std::string("Top/Bottom Y Offset"), std::string("Top/Bottom Anchor")};
    default: return std::nullopt;
    }
}

std::optional<VQRect> KRAnchoredImageCommand::placedFrameUnder(_Point2D point) const {
    const InfoPtr& info = lastInfo();
    if (!info) return std::nullopt;
    // With clipping on, a part of the image outside the graph region can't be pressed, even though
    // the frame reaches there.
    if (button("Clip with Axis Rectangle").selected() && !contains(info->graphRegion(), point)) return std::nullopt;
    if (position() == kCoordinate || !clickedInsideCropScale(point, info.get())) return std::nullopt;
    const VQRect frame = positionOfGraphicFor(*info);
    if (frame.width == 0 || frame.height == 0 || !contains(frame, point)) return std::nullopt;
    return frame;
}

// Both the cursor and the press ask this, so the pointing hand shows exactly where a press is
// handed to the graph.
bool KRAnchoredImageCommand::clickGoesToShownGraph() const {
    return includeClickAction() && clickOptionIsActive() && graphicType() == kGraph && selectedGraph();
}

// The tests come in the same order as in respondToMouseDownAt: the graph's click action wins over
// dragging, and it works with "Allow Dragging" off.
std::optional<platform::Cursor> KRAnchoredImageCommand::cursorForPressAt(_Point2D point, double) const {
    if (!placedFrameUnder(point)) return std::nullopt;
    if (clickGoesToShownGraph()) return platform::Cursor::PointingHand;
    if (!button("Allow Dragging").selected() || !dragSettings()) return std::nullopt;
    return platform::Cursor::OpenHand;
}

bool KRAnchoredImageCommand::respondToMouseDownAt(_Point2D point, PL& data) {
    const std::optional<VQRect> placed = placedFrameUnder(point);
    if (!placed) return false;
    const VQRect frame = *placed;
    // A shown graph with its click action on takes the press itself.
    if (clickGoesToShownGraph()) {
        sendClickToGraph(point, data);
        // This mark makes the moves that follow the press return early in mouseMovedFirstEvent, so
        // the image stays where it is.
        data.set("Handled click", PL::string("YES"));
        return true;
    }
    const auto settings = dragSettings();
    if (!button("Allow Dragging").selected() || !settings) return false;
    // Refused by an embedding delegate, the drag is still offered while the
    // settings view shows both the anchor and the offset it changes.
    if (!allowInteractiveChange() && !(settingShown(settings->first) && settingShown(settings->second))) return false;
    // mouseMovedFirstEvent drags only when it finds exactly this value. The frame and mouse
    // position stored next to it are what it updates with each step.
    data.set("Drag", PL::string("Middle"));
    data.set("Rect", PL::string(rectText(frame)));
    data.set("MouseX", PL::real(point.x));
    data.set("MouseY", PL::real(point.y));
    return true;
}

// Each step is measured from the mouse position stored by the step before, not from the press, so
// the offset, "Rect" and the mouse position must advance together.
void KRAnchoredImageCommand::mouseMovedFirstEvent(_Point2D at, bool firstEvent, PL& data) {
    if (data.contains("Dragging")) return editorDragStep(at, firstEvent, data);
    if (data.contains("Handled click")) return;
    const PL* drag = data.get("Drag");
    if (!drag || !drag->isString() || drag->asString() != "Middle") return;
    const auto settings = dragSettings();
    if (!settings) return;
    // Positions snap to half units: 10.3 becomes round(20.6) / 2 = 10.5.
    const _Point2D p{std::round(2 * at.x) / 2, std::round(2 * at.y) / 2};
    const double dx = p.x - numberIn(data, "MouseX"), dy = p.y - numberIn(data, "MouseY");
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    const int32_t anchor = tag(settings->second);
    double moveX = 0, moveY = 0;
    if (settings->first == "Inside Offset") {
        double ox, oy;
        // The setting holds whole numbers, so the unrounded offset is carried in the drag data.
        // From 10, two moves of 0.5 give 10.5 and then 11, shown as 11 both times; starting again
        // from the rounded setting would reach 12.
        if (const PL* actual = data.get("Actual Offset"); actual && actual->isArray() && actual->size() == 2) {
            ox = actual->asArray()[0].asReal();
            oy = actual->asArray()[1].asReal();
        } else {
            // The first step of a drag has no carried offset yet and starts from the setting. With
            // no point there, nothing moves and the drag data stays as it was.
            const std::shared_ptr<VQContainerPoint2D> current = point("Inside Offset").point();
            if (!current || current->isEmpty()) return;
            ox = current->x(), oy = current->y();
        }
        // Offsets count inward from the anchor's edge, so at a right or upper anchor a move away
        // from the origin makes them smaller. With anchor 1, offset 20,15 and a move of 3,2, the
        // new offset is 17,13.
        const bool rightAnchor = anchor == 1 || anchor == 4 || anchor == 6;
        const bool upperAnchor = anchor == 1 || anchor == 2 || anchor == 7;
        ox += rightAnchor ? -dx : dx;
        oy += upperAnchor ? -dy : dy;
        PL actual = PL::array();
        actual.push(PL::real(ox));
        actual.push(PL::real(oy));
        data.set("Actual Offset", std::move(actual));
        // Only the first event of a drag asks for undo to be recorded; the later steps pass false.
        point("Inside Offset").setPointStringRecordUndo(whole(roundHalfAway(ox)) + "," + whole(roundHalfAway(oy)), firstEvent);
        moveX = dx, moveY = dy;
    } else {
        const bool horizontal = settings->first == "Left/Right X Offset";
        const double v = finiteOrZero(settings->first);
        const double d = roundHalfAway(horizontal ? dx : dy);
        // Anchors 1 and 2 add the movement and the remaining one subtracts it: with an offset of
        // 10 and d = 4 the result is 14, or 6 at the far end.
        const double next = anchor == 1 || anchor == 2 ? roundHalfAway(v + d) : roundHalfAway(v - d);
        number(settings->first).setNumberStringRecordUndo(VQAsciiFormat::formatG(next, 6), firstEvent);
        (horizontal ? moveX : moveY) = d;
    }
    if (const PL* rect = data.get("Rect"); rect && rect->isString()) {
        // Starting from zeros gives a defined value to any part the text doesn't supply.
        VQRect r{};
        double* parts[4] = {&r.x, &r.y, &r.width, &r.height};
        const std::string& text = rect->asString();
        const char* at = text.data();
        const char* end = at + text.size();
        for (double* part : parts) {
            at = std::from_chars(at, end, *part).ptr;
            // from_chars stops at the comma, so it has to be stepped over before the next number
            // can be read.
            if (at < end && *at == ',') ++at;
        }
        // The frame follows the mouse itself, without the sign change that the anchor may give the
        // offset. In a one-axis drag the other movement is still zero.
        r.x += moveX, r.y += moveY;
        data.set("Rect", PL::string(rectText(r)));
    }
    // The snapped position is stored, because it is the one this step's movement was computed
    // from.
    data.set("MouseX", PL::real(p.x));
    data.set("MouseY", PL::real(p.y));
}

// The first cell that takes the point wins. When none does, the result is false and no setting has
// been touched.
bool KRAnchoredImageCommand::positionAtDropPoint(_Point2D at, const std::vector<InfoPtr>& cells) {
    for (const InfoPtr& cell : cells) {
        if (!cell) continue;
        const VQRect R = cell->graphRegion();
        // A drop up to 5 units outside the graph region still counts as in it, so the distances
        // below can be slightly negative.
        const VQRect grown{R.x - 5, R.y - 5, R.width + 10, R.height + 10};
        if (!contains(grown, at)) continue;
        const _Point2D size = graphicSize();
        // The nearest corner becomes the anchor; a point exactly on a middle line counts as right
        // or upper. In a region from x = 100 with width 200, a drop at 150 is 50 from the left and
        // one at 260 is 40 from the right.
        const bool left = at.x < R.x + R.width / 2, bottom = at.y < R.y + R.height / 2;
        const double h = left ? at.x - R.x : R.x + R.width - at.x;
        const double v = bottom ? at.y - R.y : R.y + R.height - at.y;
        // These tags must agree with the right and upper anchor sets in mouseMovedFirstEvent, or a
        // later drag would run the wrong way.
        const int32_t anchor = left ? (bottom ? 3 : 2) : (bottom ? 4 : 1);
        menu("Inside Anchor").setTagRecordUndo(anchor, true);
        // Taking off half the size centres the image on the drop point: a distance of 50.4 with a
        // width of 31 gives 50 - 15.5 = 34.5, cut to 34.
        const double ox = std::trunc(roundHalfAway(h) - size.x / 2), oy = std::trunc(roundHalfAway(v) - size.y / 2);
        point("Inside Offset").setPointStringRecordUndo(whole(ox) + "," + whole(oy), true);
        return true;
    }
    return false;
}

// ---- sliders ----

VQBoundingRange KRAnchoredImageCommand::rangeOfSliderFor(KRNumberInputController& input) {
    const std::optional<std::string> key = nameOfInput(input);
    if (!key) return KRDrawingCommand::rangeOfSliderFor(input);
    const double v = finiteOrZero(*key);
    if (*key == "Scale") {
        // The range grows with the size of the current scale, and zero counts as 1. A scale of 1
        // gives 0.25 to 3, while 0.05 gives 0.015 to 0.2.
        const double f = v != 0 ? std::fabs(v) : 1.0;
        return VQBoundingRangeCreate(std::min(0.3 * f, 0.25), std::max(3 * f, 0.2));
    }
    // The range reaches past twice the value on its own side, keeps at least 20 on the other, and
    // stops at 200 either way: 50 gives -20 to 120, and -60 gives -140 to 20.
    if (*key == "Left/Right Y Offset" || *key == "Top/Bottom X Offset")
        return VQBoundingRangeCreate(std::max(-200.0, std::min(2 * v - 20, -20.0)), std::min(200.0, std::max(2 * v + 20, 20.0)));
    // There is no outer limit here: 30 gives -20 to 60, and twice the value always stays within
    // reach.
    if (*key == "Y Axis X Offset" || *key == "X Axis Y Offset")
        return VQBoundingRangeCreate(std::min(roundHalfAway(2 * v), -20.0), std::max(roundHalfAway(2 * v), 20.0));
    if (*key == "Y Axis Y Offset" || *key == "X Axis X Offset")
        return VQBoundingRangeCreate(std::min(roundHalfAway(2 * v), -200.0), std::max(roundHalfAway(2 * v), 200.0));
    if (*key == "Transparency") return VQBoundingRangeCreate(0, 1);
    if (*key == "QR Size") return VQBoundingRangeCreate(10, 300);
    if (*key == "QR Border Size") return VQBoundingRangeCreate(1, 20);
    return VQBoundingRangeCreate(-20, 20);
}

double KRAnchoredImageCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                   const VQBoundingRange& range, double v) {
    const std::optional<std::string> key = nameOfInput(input);
    if (!key) return KRDrawingCommand::valueForSliderForRangeProposedValue(input, range, v);
    if (*key == "Scale") {
        // Steps get coarser as the scale grows: 0.0437 becomes 9 * 0.005 = 0.045, 0.437 becomes
        // 0.45 and 2.34 becomes 2.3.
        if (v < 0.1) return roundHalfAway(200 * v) * 0.005;
        if (v < 0.4) return roundHalfAway(100 * v) * 0.01;
        if (v < 1) return roundHalfAway(20 * v) * 0.05;
        return roundHalfAway(10 * v) * 0.1;
    }
    if (*key == "Transparency") return roundHalfAway(20 * v) * 0.05;
    if (*key == "QR Size") return roundHalfAway(v);
    if (*key == "QR Border Size") return roundHalfAway(2 * v) * 0.5;
    return v;
}

// Inputs are matched by address, so only a controller held in numbers_ has a name here; for others
// the slider methods fall back to the base class.
std::optional<std::string> KRAnchoredImageCommand::nameOfInput(const KRNumberInputController& input) const {
    for (const auto& [key, candidate] : numbers_)
        if (candidate.get() == &input) return key;
    return std::nullopt;
}
