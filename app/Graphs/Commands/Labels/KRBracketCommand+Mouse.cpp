// Dragging a bracket: between two points the nearer end point (within the
// grab distance) or, on a hit of its drawing, the whole bracket; beside the
// plot the nearer end of its range, which stops at the fixed end. The drag
// record holds what the press found; every move sets the points or the
// range from the displacement since the press, undo recorded on the first.
#include <cmath>

#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

using PL = platform::PropertyList;

// A missing key or a value of another type reads as 0, so the drag code needs no checks of its
// own.
double numberIn(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && v->isNumber() ? v->asReal() : 0;
}

// Missing text reads as empty, which matches none of the drag kinds in mouseMovedFirstEvent, so
// such a record moves nothing.
std::string textIn(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && v->isString() ? v->asString() : std::string();
}

double distance(_Point2D a, _Point2D b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Decides what a press takes hold of and fills the drag record that mouseMovedFirstEvent works
// from. It needs dragging to be allowed and the info of an earlier drawing, whose transforms place
// the bracket on screen.
bool KRBracketCommand::respondToMouseDownAt(_Point2D m, PL& drag) {
    const InfoPtr& info = lastInfo();
    if (!allowDragging_->selected() || !info) return false;
    const double scale = numberIn(drag, "Scale") > 0 ? numberIn(drag, "Scale") : 1;
    // Dividing by the scale keeps the grab distance the same on screen: at scale 2 it is 3 drawing
    // units, which is again 6 when shown.
    const double T = 6 / scale;
    const int32_t p = position();
    bool taken = false;
    if (p == kHorizontal || p == kVertical) {
        // The end points are tried before the drawing itself. They lie on the bracket, so testing
        // the drawing first would take nearly every press on an end as a drag of the whole.
        taken = pressOnPoints(m, T, *info, drag);
        if (!taken) {
            const auto pts = activePoints();
            const auto& drawing = cachedFinalDrawing();
            if (!pts || !drawing || !drawing->hitTestForPointScale({scale * m.x, scale * m.y}, scale)) return false;
            drag.set("Drag", PL::string("Start and End Coordinate"));
            // Both ends are stored as drawing positions and not as axis values, so that they shift
            // by the same distance on screen even when an axis isn't linear.
            drag.set("Start X", PL::real(info->transformX(pts->first.x)));
            drag.set("Start Y", PL::real(info->transformY(pts->first.y)));
            drag.set("End X", PL::real(info->transformX(pts->second.x)));
            drag.set("End Y", PL::real(info->transformY(pts->second.y)));
            drag.set("X", PL::real(m.x));
            drag.set("Y", PL::real(m.y));
            taken = true;
        }
    } else {
        taken = pressOnRange(m, T, *info, drag);
    }
    if (!taken) return false;
    // The origin of the displacement. Moves are measured from here and not from the previous move,
    // so rounding in the written coordinates doesn't add up.
    drag.set("MouseX", PL::real(m.x));
    drag.set("MouseY", PL::real(m.y));
    return true;
}

// Foretells, without touching a drag record, whether a press would take hold of a bracket between
// two points. Its distances and hit test must stay in step with respondToMouseDownAt. For the
// placements beside the plot it gives no cursor of its own.
std::optional<platform::Cursor> KRBracketCommand::cursorForPressAt(_Point2D m, double scale) const {
    const InfoPtr& info = lastInfo();
    const int32_t p = position();
    if (!allowDragging_->selected() || !info || (p != kHorizontal && p != kVertical)) return std::nullopt;
    const double s = scale > 0 ? scale : 1, T = 6 / s;
    const auto pts = activePoints();
    if (!pts) return std::nullopt;
    const auto near = [&](_Point2D q) {
        const _Point2D P{info->transformX(q.x), info->transformY(q.y)};
        return std::fabs(P.x - m.x) < T && std::fabs(P.y - m.y) < T;
    };
    const auto& drawing = cachedFinalDrawing();
    if (near(pts->first) || near(pts->second) || (drawing && drawing->hitTestForPointScale({s * m.x, s * m.y}, s)))
        return platform::Cursor::OpenHand;
    return std::nullopt;
}

// Takes the nearer end, if it is close enough, and records its position under keys named after
// that end. When it returns false the record hasn't been changed.
bool KRBracketCommand::pressOnPoints(_Point2D m, double T, const VQ1DAdezDrawingInfo& info, PL& drag) {
    const auto pts = activePoints();
    if (!pts) return false;
    const _Point2D S{info.transformX(pts->first.x), info.transformY(pts->first.y)};
    const _Point2D E{info.transformX(pts->second.x), info.transformY(pts->second.y)};
    // At equal distances the end point wins, so with both points on the same spot it is the end
    // that moves.
    const bool startNearer = distance(S, m) < distance(E, m);
    const _Point2D P = startNearer ? S : E;
    // The distance chooses the end, but a square around it decides the hit: with T at 6, a press 5
    // to the side and 5 up counts although it is about 7.1 away. The negated form also turns away
    // NaN positions.
    if (!(std::fabs(P.x - m.x) < T && std::fabs(P.y - m.y) < T)) return false;
    drag.set("Drag", PL::string(startNearer ? "Start Coordinate" : "End Coordinate"));
    drag.set(startNearer ? "Start X" : "End X", PL::real(P.x));
    drag.set(startNearer ? "Start Y" : "End Y", PL::real(P.y));
    drag.set("X", PL::real(P.x));
    drag.set("Y", PL::real(P.y));
    return true;
}

// Takes hold of one end of the axis range, where the bracket's arms end near the plot. The bar and
// the arms themselves can't be grabbed.
bool KRBracketCommand::pressOnRange(_Point2D m, double T, const VQ1DAdezDrawingInfo& info, PL& drag) {
    const int32_t p = position();
    if (p < kLeft || p > kBelow) return false;
    const bool alongX = p == kAbove || p == kBelow;
    KRRangeInputController& input = alongX ? *axisRangeHoriz_ : *axisRangeVert_;
    const VQBoundingRange range = input.range();
    if (range.isEmpty) return false;
    // The texts of the two ends are kept, so that the end that stays fixed is written back as it
    // was entered and not as a number formatted anew.
    const std::string first = input.firstComponent(), second = input.secondComponent();
    const std::optional<double> offset = axisOffset_->number();
    const double ao = offset ? *offset : 0;
    const VQRect G = info.graphRegion();
    // The line through the arms' ends, which must agree with xe and ye in the drawing: the plot's
    // edge moved outward by the axis offset.
    double line = 0;
    switch (p) {
        case kLeft: line = G.x - ao; break;
        case kRight: line = G.x + G.width + ao; break;
        case kAbove: line = G.y + G.height + ao; break;
        default: line = G.y - ao; break;
    }
    const double lo = alongX ? info.transformX(range.minR) : info.transformY(range.minR);
    const double hi = alongX ? info.transformX(range.maxR) : info.transformY(range.maxR);
    auto at = [&](double v) { return alongX ? _Point2D{v, line} : _Point2D{line, v}; };
    const bool lowerNearer = distance(at(lo), m) < distance(at(hi), m);
    const double end = lowerNearer ? lo : hi;
    const double across = alongX ? m.y : m.x, along = alongX ? m.x : m.y;
    if (!(std::fabs(line - across) < T && std::fabs(end - along) < T)) return false;
    const char* axis = alongX ? "X" : "Y";
    drag.set("Drag", PL::string(std::string(axis) + (lowerNearer ? " Drag Start" : " Drag End")));
    // The position is stored under "Start X" or "Start Y" for the upper end too; dragRange reads
    // that one key for both.
    drag.set(std::string("Start ") + axis, PL::real(end));
    if (lowerNearer) {
        // With the lower end in hand the upper one is fixed: its value serves as the limit and its
        // text is what gets written.
        drag.set(std::string("Max") + axis, PL::real(range.maxR));
        drag.set(std::string("Max") + axis + "String", PL::string(second));
    } else {
        drag.set(std::string("Min") + axis, PL::real(range.minR));
        drag.set(std::string("Min") + axis + "String", PL::string(first));
    }
    drag.set("X", PL::real(0));
    drag.set("Y", PL::real(0));
    return true;
}

// Computes the new place as the recorded start plus the displacement since the press, so a
// repeated move to the same point gives the same result. The firstEvent flag is handed on to the
// setters, which record undo.
void KRBracketCommand::mouseMovedFirstEvent(_Point2D point, bool firstEvent, PL& drag) {
    const InfoPtr& info = lastInfo();
    if (!info) return;
    const _Point2D d{point.x - numberIn(drag, "MouseX"), point.y - numberIn(drag, "MouseY")};
    const std::string what = textIn(drag, "Drag");
    // Chooses between the two pairs of point fields. It is read from the current position setting,
    // not from the drag record.
    const bool horizontal = position() == kHorizontal;
    auto moveStart = [&] {
        const _Point2D at{numberIn(drag, "Start X") + d.x, numberIn(drag, "Start Y") + d.y};
        (horizontal ? startingPointHoriz_ : startingPointVert_)
            ->setPointStringRecordUndo(stringFromPixelPoint(at, *info, drag), firstEvent);
    };
    auto moveEnd = [&] {
        const _Point2D at{numberIn(drag, "End X") + d.x, numberIn(drag, "End Y") + d.y};
        (horizontal ? endingPointHoriz_ : endingPointVert_)
            ->setPointStringRecordUndo(stringFromPixelPoint(at, *info, drag), firstEvent);
    };
    if (what == "Start Coordinate") moveStart();
    else if (what == "End Coordinate") moveEnd();
    else if (what == "Start and End Coordinate") {
        moveEnd();
        moveStart();
    } else if (what == "Y Drag Start" || what == "Y Drag End" || what == "X Drag Start" || what == "X Drag End") {
        // The axis and the end are read back from the text pressOnRange wrote, such as "X Drag
        // Start", so its first letter and its last word must keep their meaning.
        dragRange(d, what[0] == 'X', what.ends_with("Start"), firstEvent, drag, *info);
    }
}

// Writes the range as "lower,upper" text with one end moved and the other kept as entered.
void KRBracketCommand::dragRange(_Point2D d, bool x, bool start, bool firstEvent, const PL& drag,
                                 const VQ1DAdezDrawingInfo& info) {
    const double pixel = numberIn(drag, x ? "Start X" : "Start Y") + (x ? d.x : d.y);
    // The value from the inverse transform is used for the comparison with the fixed end alone;
    // the text of the moved end comes from stringFromPixelX or stringFromPixelY.
    const double v = x ? info.inverseTransformX(pixel) : info.inverseTransformY(pixel);
    const std::string moved = x ? stringFromPixelX(pixel, info, drag) : stringFromPixelY(pixel, info, drag);
    std::string text;
    if (start) {
        // The lower end stops at the fixed upper one.
        const std::string fixed = textIn(drag, x ? "MaxXString" : "MaxYString");
        // With the upper end fixed at 10, a drag to 12 writes "10,10": the range shrinks to a
        // point but never turns around.
        text = (v > numberIn(drag, x ? "MaxX" : "MaxY") ? fixed : moved) + "," + fixed;
    } else {
        // The mirror case: with the lower end fixed at 2, a drag to 1 writes "2,2".
        const std::string fixed = textIn(drag, x ? "MinXString" : "MinYString");
        text = fixed + "," + (v < numberIn(drag, x ? "MinX" : "MinY") ? fixed : moved);
    }
    (x ? axisRangeHoriz_ : axisRangeVert_)->setRangeStringRecordUndo(text, firstEvent);
}
