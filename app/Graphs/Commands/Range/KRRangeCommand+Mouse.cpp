// Dragging the edges of a "Xmin Xmax" or "Ymin Ymax" interval on the graph.
// A press within 6 points of an edge, inside the bands of the other
// direction, grabs it; the moves rewrite the range text with the edge
// rounded to a nice value of the axis (a whole date unit on a date axis),
// never past the edge that stays. The document may refuse each edge.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/Graphs/Commands/Shared/KRDragRecordValues.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

using PL = platform::PropertyList;
using kr_drag::number;
using kr_drag::setNumber;

constexpr double kGrabReach = 6;     // points from an edge that grab it
constexpr double kBandTolerance = 4; // points around the press tested against the other direction's bands

const PL kYes = PL::string("YES");

bool flagged(const PL& data, const char* key) {
    const PL* v = data.get(key);
    return v && ((v->isBoolean() && v->asBool()) || (v->isString() && v->asString() == "YES"));
}

// Whether any of the values lies in one of the intervals (row 0 start, row 1 end), ends included.
bool insideAnInterval(const DoubleArray& intervals, std::initializer_list<double> values) {
    for (long j = 0; j < intervals.n(); ++j)
        for (double v : values)
            if (intervals(0, j) <= v && v <= intervals(1, j)) return true;
    return false;
}

// The keys and names of one direction of the press.
struct Side {
    bool x;
    const char *startChange, *endChange, *edge, *startFlag, *endFlag;
    const char *fixedMax, *fixedMaxText, *fixedMin, *fixedMinText;
};
constexpr Side kHorizontal{true, "Drag X Start", "Drag X End", "X", "Drag Left", "Drag Right",
                           "MaxX", "MaxXString", "MinX", "MinXString"};
constexpr Side kVertical{false, "Drag Y Start", "Drag Y End", "Y", "Drag Bottom", "Drag Top",
                         "MaxY", "MaxYString", "MinY", "MinYString"};

enum class Press { kNoEdge, kGrabbed, kRefused };

// One dragged edge in a move: its flag, the fixed edge and how it snaps.
struct Grab {
    const char* flag;
    bool x, start;  // start: the minimum moves and the maximum stays
    const char *fixed, *fixedText;
};
constexpr Grab kGrabs[] = {{"Drag Left", true, true, "MaxX", "MaxXString"},
                           {"Drag Right", true, false, "MinX", "MinXString"},
                           {"Drag Bottom", false, true, "MaxY", "MaxYString"},
                           {"Drag Top", false, false, "MinY", "MinYString"}};

}  // namespace

// Whether the press grabs an edge of the interval in one direction; a
// refusal ends the whole press.
static Press pressOnSide(KRRangeCommand& range, const Side& side, _Point2D p, const VQ1DAdezDrawingInfo& info,
                         PL& data) {
    const int32_t otherKind = side.x ? range.yKind() : range.xKind();
    const bool acrossAll = otherKind == KRRangeCommand::kEverything;
    if (!VQDrawingRectContainsPoint(acrossAll ? info.axisRegion() : info.graphRegion(), p)) return Press::kRefused;
    const std::optional<KRRangeCommand::Lists>& last = range.lastRangesForDrawing();
    if (!acrossAll && last) {
        // The press counts only over a band of the other direction.
        const double at = side.x ? p.y : p.x;
        auto toData = [&](double d) { return side.x ? info.inverseTransformY(d) : info.inverseTransformX(d); };
        const double v = toData(at);
        double above = toData(at + kBandTolerance), below = toData(at - kBandTolerance);
        if (!std::isfinite(above)) above = v;
        if (!std::isfinite(below)) below = v;
        if (!insideAnInterval(side.x ? last->y : last->x, {v, above, below})) return Press::kRefused;
    }
    KRRangeInputController& input = side.x ? range.xminmax() : range.yminmax();
    const VQBoundingRange r = input.range();
    const double a = side.x ? info.transformX(r.minR) : info.transformY(r.minR);
    const double b = side.x ? info.transformX(r.maxR) : info.transformY(r.maxR);
    const double at = side.x ? p.x : p.y;
    const bool nearA = std::fabs(a - at) < kGrabReach, nearB = std::fabs(b - at) < kGrabReach;
    if (!nearA && !nearB) return Press::kNoEdge;
    const bool end = nearA && nearB ? at >= (a + b) / 2 : nearB;

    KRDocumentLink* doc = range.document();
    PL request = PL::dictionary();
    request.set("Change Interval", PL::string(end ? side.endChange : side.startChange));
    if (doc && !doc->allowInteractiveChangeFor(&range, request)) return Press::kRefused;
    if (end) {
        setNumber(data, side.edge, b);
        setNumber(data, side.fixedMin, r.minR);
        if (const std::string t = input.firstComponent(); !t.empty()) data.set(side.fixedMinText, PL::string(t));
        data.set(side.endFlag, kYes);
    } else {
        setNumber(data, side.edge, a);
        setNumber(data, side.fixedMax, r.maxR);
        if (const std::string t = input.secondComponent(); !t.empty()) data.set(side.fixedMaxText, PL::string(t));
        data.set(side.startFlag, kYes);
    }
    return Press::kGrabbed;
}

bool KRRangeCommand::respondToMouseDownAt(_Point2D p, PL& data) {
    const InfoPtr& info = lastInfo();
    if (!info) return false;
    const bool xInterval = xKind() == kMinMax, yInterval = yKind() == kMinMax;
    if (!xInterval && !yInterval) return false;
    if (!clickedInsideCropScale(p, info.get())) return false;
    bool grabbedX = false, grabbedY = false;
    for (const Side* side : {&kHorizontal, &kVertical}) {
        const bool interval = side->x ? xInterval : yInterval;
        if (!interval || !(side->x ? xminmax_ : yminmax_)->range().couldBeFound) continue;
        const Press press = pressOnSide(*this, *side, p, *info, data);
        if (press == Press::kRefused) return false;
        (side->x ? grabbedX : grabbedY) = press == Press::kGrabbed;
    }
    if (!grabbedX && !grabbedY) return false;
    if (KRDocumentLink* doc = document(); doc && !doc->allowInteractiveChangeFor(this, PL())) return false;
    data.set("Drag", kYes);
    setNumber(data, "MouseX", p.x);
    setNumber(data, "MouseY", p.y);
    data.set("X is a date", PL::boolean(grabbedX && axisIsDateAxis(true)));
    data.set("Y is a date", PL::boolean(grabbedY && axisIsDateAxis(false)));
    return true;
}

void KRRangeCommand::startingADrag() {
    setDragRanges(xKind() == kMinMax ? std::optional<VQBoundingRange>(xminmax_->range()) : std::nullopt,
                  yKind() == kMinMax ? std::optional<VQBoundingRange>(yminmax_->range()) : std::nullopt);
    KRDrawingCommand::startingADrag();
}

void KRRangeCommand::mouseMovedFirstEvent(_Point2D p, bool first, PL& data) {
    const InfoPtr& info = lastInfo();
    if (!info || !flagged(data, "Drag")) return;
    const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(12);
    for (const Grab& g : kGrabs) {
        if (!flagged(data, g.flag)) continue;
        const bool date = flagged(data, g.x ? "X is a date" : "Y is a date");
        auto write = [&](double v) { return date ? VQNumberFormatter::convertFromDate(v) : formatter->convertNumber(v); };
        const double fixed = number(data, g.fixed);
        const std::string fixedText = kr_drag::text(data, g.fixedText).value_or(write(fixed));
        const double at = g.x ? p.x - number(data, "MouseX") + number(data, "X")
                              : p.y - number(data, "MouseY") + number(data, "Y");
        // Past the edge that stays, the interval collapses onto it.
        auto past = [&](double v) { return g.start ? v > fixed : v < fixed; };
        std::string moved = fixedText;
        const double v = g.x ? info->inverseTransformX(at) : info->inverseTransformY(at);
        if (!past(v)) {
            double snapped;
            if (date)
                snapped = VQNumberFormatter::snapToNiceDateValueScaleShift(v, g.x ? info->scaleX() : info->scaleY(),
                                                                           g.x ? info->shiftX() : info->shiftY());
            else if (g.x)
                snapped = info->inverseTransformXNiceCoordinate(at);
            else
                snapped = g.start ? info->inverseTransformYNiceCoordinateBelow(at)
                                  : info->inverseTransformYNiceCoordinateAbove(at);
            if (!past(snapped)) moved = write(snapped);
        }
        (g.x ? xminmax_ : yminmax_)->setRangeStringRecordUndo(g.start ? moved + "," + fixedText : fixedText + "," + moved,
                                                              first);
    }
    if (KRDocumentLink* doc = document()) doc->flushGraphicsChangesAndUpdate();
}

void KRRangeCommand::mouseUpWithData(PL& data) {
    setDragRanges(std::nullopt, std::nullopt);
    KRDrawingCommand::mouseUpWithData(data);
}
