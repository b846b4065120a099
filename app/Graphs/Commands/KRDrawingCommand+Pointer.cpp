// The pointer position in the units of the command's axes, for commands
// placed or dragged with the mouse and for the graph's add actions: numbers
// with twelve significant digits, dates snapped to a readable date value,
// and, while snapping is on, pulled onto the nearest data point that another
// drawn command on the same axes offers. Also the common part of the hit
// information handed to an embedding delegate, and whether a click hits a
// drawn plot.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// One switch shared by all commands, atomic so that reading and setting it from different threads
// is no data race.
std::atomic<bool> gSnapToGridOn{false};

std::string twelveDigits(double value) { return VQNumberFormatter::createWithSignificantDigits(12)->convertNumber(value); }

// The shortest text that reads back as the value, whatever the locale.
std::string plainNumber(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer is ample.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// The extra data's "Scale" when it holds a number.
std::optional<double> extraScale(const platform::PropertyList& extraData) {
    // A missing or non-numeric entry gives no value, and the caller then falls back to the
    // layout's final scale.
    if (!extraData.isDictionary()) return std::nullopt;
    const platform::PropertyList* scale = extraData.get("Scale");
    if (!scale || !scale->isNumber()) return std::nullopt;
    return scale->asReal();
}
}  // namespace

bool KRDrawingCommand::snapToGridOn() { return gSnapToGridOn.load(); }
void KRDrawingCommand::setSnapToGridOn(bool flag) { gSnapToGridOn.store(flag); }

// ---- the axis commands ----

bool KRDrawingCommand::axisIsDateAxis(bool xDirection) const {
    // Without a graph the answer is no, so the read-outs below format the coordinate as a number.
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!graph) return false;
    DataDrawingCommand* axis =
        xDirection ? graph->xAxisController(whichXAxis()) : graph->yAxisController(whichYAxis());
    // A split axis answers for its one direction; the main axis for each.
    if (const auto* split = dynamic_cast<const KRLayoutAxis*>(axis)) return split->isDateAxis();
    // An axis that was not found is null here, and the cast passes that on, so the result is
    // false.
    const auto* command = dynamic_cast<const KRDrawingCommand*>(axis);
    return command && (xDirection ? command->xIsDateAxis() : command->yIsDateAxis());
}

bool KRDrawingCommand::axisIsLinear(bool xDirection) const {
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    // The main axis is checked before the numbered lookup, because a short command list has none.
    // Linear is the answer whenever no axis can be asked.
    if (!graph || !graph->mainAxisCommand()) return true;
    DataDrawingCommand* axis = xDirection ? graph->xAxisController(whichXAxis()) : graph->yAxisController(whichYAxis());
    if (const auto* split = dynamic_cast<const KRLayoutAxis*>(axis)) return split->axisLinear();
    const auto* command = dynamic_cast<const KRDrawingCommand*>(axis);
    if (!command) return true;
    return xDirection ? command->xLinear() : command->yLinear();
}

// Follows the same path as axisIsLinear, but an axis that cannot be asked counts as not reversed.
bool KRDrawingCommand::axisIsReversed(bool xDirection) const {
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!graph || !graph->mainAxisCommand()) return false;
    DataDrawingCommand* axis = xDirection ? graph->xAxisController(whichXAxis()) : graph->yAxisController(whichYAxis());
    if (const auto* split = dynamic_cast<const KRLayoutAxis*>(axis)) return split->axisReversed();
    const auto* command = dynamic_cast<const KRDrawingCommand*>(axis);
    return command && (xDirection ? command->xReversed() : command->yReversed());
}

// ---- read-outs ----

std::string KRDrawingCommand::stringFromPixelX(double x, const VQ1DAdezDrawingInfo& info, const platform::PropertyList&) const {
    if (axisIsDateAxis(true)) {
        // The date is kept exact until the snap, which also receives the axis's scale and shift;
        // numbers take the rounding inverse transform instead.
        const double exact = info.inverseTransformX(x);
        return VQNumberFormatter::convertFromDate(
            VQNumberFormatter::snapToNiceDateValueScaleShift(exact, info.scaleX(), info.shiftX()));
    }
    return twelveDigits(info.inverseTransformXNiceCoordinate(x));
}

std::string KRDrawingCommand::stringFromPixelY(double y, const VQ1DAdezDrawingInfo& info, const platform::PropertyList&) const {
    if (axisIsDateAxis(false)) {
        const double exact = info.inverseTransformY(y);
        return VQNumberFormatter::convertFromDate(
            VQNumberFormatter::snapToNiceDateValueScaleShift(exact, info.scaleY(), info.shiftY()));
    }
    return twelveDigits(info.inverseTransformYNiceCoordinate(y));
}

// Converts each direction by its own axis kind, then optionally snaps the pair, and only then
// makes text, so a date axis and a number axis can be mixed. The result is the x text, a comma and
// the y text.
std::string KRDrawingCommand::stringFromPixelPointInfoAllowSnapping(_Point2D pixel, const VQ1DAdezDrawingInfo& info,
                                                                    bool allowSnapping,
                                                                    const platform::PropertyList& extraData) const {
    // A scale in the extra data takes precedence over the layout's own. It affects number
    // coordinates only, as the date branches do not use it.
    const double scale = extraScale(extraData).value_or(info.finalScale());
    const bool xDate = axisIsDateAxis(true);
    const bool yDate = axisIsDateAxis(false);
    _Point2D p;
    p.x = xDate ? VQNumberFormatter::snapToNiceDateValueScaleShift(info.inverseTransformX(pixel.x), info.scaleX(),
                                                                   info.shiftX())
                : info.inverseTransformXNiceCoordinate(pixel.x, scale);
    p.y = yDate ? VQNumberFormatter::snapToNiceDateValueScaleShift(info.inverseTransformY(pixel.y), info.scaleY(),
                                                                   info.shiftY())
                : info.inverseTransformYNiceCoordinate(pixel.y, scale);
    // Snapping comes after the rounding, so a data point that is picked up is not rounded to a
    // nice coordinate or date again; only the text conversion follows.
    if (allowSnapping) p = snapToPoint(p, info, extraData);
    const std::string x = xDate ? VQNumberFormatter::convertFromDate(p.x) : twelveDigits(p.x);
    const std::string y = yDate ? VQNumberFormatter::convertFromDate(p.y) : twelveDigits(p.y);
    return x + "," + y;
}

// ---- snapping ----

_Point2D KRDrawingCommand::snapToPoint(_Point2D point, const VQ1DAdezDrawingInfo& info,
                                       const platform::PropertyList& extraData) const {
    // Works on axis units but compares distances in view units, so that axes with very different
    // scales weigh equally. Returns the point unchanged when snapping is off, when there is no
    // graph or when no command offers a point.
    DataDocumentDrawing* graph = insideDrawing();
    if (!snapToGridOn() || !graph) return point;
    const double px = info.transformX(point.x);
    const double py = info.transformY(point.y);
    std::optional<_Point2D> best;
    double bestDistance = 0;
    for (const auto& entry : graph->commandsThatAreNotHiddenOrExcluded()) {
        const auto* other = dynamic_cast<const KRDrawingCommand*>(entry.get());
        // The command itself is skipped so that a dragged object does not stick to its own
        // position.
        if (!other || other == this || other->exclude()) continue;
        // Only commands on the same pair of axes are comparable, since info transforms with the
        // scaling of this pair.
        if (other->whichXAxis() != whichXAxis() || other->whichYAxis() != whichYAxis()) continue;
        // The candidate starts as the point itself, so one that comes back unchanged means that
        // the command offers nothing.
        _Point2D candidate = point;
        other->pointCloseBy(point, info, candidate, extraData);
        if (candidate.x == point.x && candidate.y == point.y) continue;
        // At 10 pixels per unit on both axes, a candidate 0.3 to the side and 0.4 up is hypot(3,
        // 4) = 5 pixels away.
        const double distance = std::hypot(info.transformX(candidate.x) - px, info.transformY(candidate.y) - py);
        // An earlier command keeps its place against an equally close later one.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best.value_or(point);
}

// ---- hit information ----

void KRDrawingCommand::addCommonHitTestForPoint(_Point2D pixel, const platform::PropertyList& event,
                                                platform::PropertyList& hitInfo) const {
    // Before a layout has been kept there is no way to turn the pixel into coordinates, so the hit
    // information stays untouched.
    if (!lastInfo_) return;
    // An existing dictionary keeps its other entries; anything else is replaced by a new one.
    if (!hitInfo.isDictionary()) hitInfo = platform::PropertyList::dictionary();
    // "Point" holds the view position as text, such as "{12.5, 40}", while "X" and "Y" below hold
    // the same place in axis coordinates.
    hitInfo.set("Point", platform::PropertyList::string("{" + plainNumber(pixel.x) + ", " + plainNumber(pixel.y) + "}"));
    hitInfo.set("X Axis", platform::PropertyList::integer(whichXAxis()));
    hitInfo.set("Y Axis", platform::PropertyList::integer(whichYAxis()));
    if (!event.isNone()) hitInfo.set("Event", event);
    const _Point2D p = lastInfo_->fromScreenToCoordinates(pixel);
    hitInfo.set("X", platform::PropertyList::real(p.x));
    hitInfo.set("Y", platform::PropertyList::real(p.y));
}

// A command without a document may always be changed; otherwise the document decides, and "Change"
// is left out of its information when the name is empty.
bool KRDrawingCommand::interactiveChangeAllowed(const std::string& change) {
    KRDocumentLink* doc = document();
    if (!doc) return true;
    platform::PropertyList info = platform::PropertyList::dictionary();
    if (!change.empty()) info.set("Change", platform::PropertyList::string(change));
    return doc->allowInteractiveChangeFor(this, info);
}

// ---- hits on a plot ----

namespace {

// Measures to the infinite line through a and b, not to the piece between them, so the caller must
// check the extent itself. For a = (0, 0), b = (10, 0) and p = (4, 3) it gives |0·4 − 10·3| / 10 =
// 3. If a and b coincide, it is the distance to that point.
double distanceToLineThrough(_Point2D p, _Point2D a, _Point2D b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / length;
}

}  // namespace

// Tests in two stages: a data point hits when it lies inside a square around p, and with lines
// set, a connecting line hits when it passes closer than distance. The square is compared in axis
// units, the line in view units.
bool KRDrawingCommand::plotIsHitNear(const VQContainerPlot1D& plot, _Point2D p, const VQ1DAdezDrawingInfo& I,
                                     double distance, bool lines) {
    if (!plot.plotPointer()) return false;
    const _Point2D a = I.fromScreenToCoordinates({p.x - distance, p.y - distance});
    const _Point2D b = I.fromScreenToCoordinates({p.x + distance, p.y + distance});
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The corners may come back in either order, for example on a reversed axis, hence the minimum
    // and maximum. A bound that comes out non-finite opens that side of the box completely.
    auto low = [&](double u, double v) { const double m = std::min(u, v); return std::isfinite(m) ? m : -inf; };
    auto high = [&](double u, double v) { const double m = std::max(u, v); return std::isfinite(m) ? m : inf; };
    const double x0 = low(a.x, b.x), x1 = high(a.x, b.x), y0 = low(a.y, b.y), y1 = high(a.y, b.y);
    const DoubleArray& data = plot.plotPointer()->data();
    const double* v = data.Pointer();
    bool hit = false;
    ForEachPlot1DSegment(data, [&](const Plot1DSegment& s) {
        // Once something is hit, this loop ends, and for any later segment its body no longer
        // runs.
        for (long k = s.first(); k <= s.last() && !hit; ++k) {
            // The last point of a segment is paired with itself, so no line is tested across the
            // gap to the next segment.
            const long n = k < s.last() ? k + 1 : k;
            const double ax = v[2 * k], ay = v[2 * k + 1], cx = v[2 * n], cy = v[2 * n + 1];
            if (ax > x0 && ax < x1 && ay > y0 && ay < y1) hit = true;
            if (hit || !lines) continue;
            // The two alternatives cover lines running in either direction. With a box from 4 to
            // 6, a line from 0 to 10 overlaps (4 < 10 and 0 < 6) although neither end lies inside.
            const bool xOverlap = (x0 < cx && ax < x1) || (x0 < ax && cx < x1);
            const bool yOverlap = (y0 < cy && ay < y1) || (y0 < ay && cy < y1);
            // Overlap alone is not enough, since a long diagonal's bounding box can cover the
            // pointer far from the line. The distance is therefore taken between transformed
            // points, in the units of p.
            if (xOverlap && yOverlap &&
                distanceToLineThrough(p, {I.transformX(ax), I.transformY(ay)}, {I.transformX(cx), I.transformY(cy)}) <
                    distance)
                hit = true;
        }
    });
    return hit;
}
