// Moving and resizing a region with the mouse. The press is read against
// the shape last drawn on screen and names the edges the drag moves; every
// move writes new texts of "X Range" and "Y Range", rounded to nice numbers
// for the zoom (whole date units on a date axis) and never narrower than 4
// points. Only the first move of a drag records undo, so a drag is one step.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/Graphs/Commands/Shared/KRDragRecordValues.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using PL = platform::PropertyList;
using kr_drag::number;
using kr_drag::setNumber;

constexpr double kNarrowest = 4;     // points between the edges of a resized region
constexpr double kEdgeReach = 5;     // points on either side of an edge that grab it
constexpr double kInnerBand = 10;    // points inside the box of a tilted ellipse that grab its edge
constexpr double kDiagonalRatio = 1.4;
constexpr const char* kMoveAll = "Top Left Bottom Right";

// Numbers of all regions are written with one formatter (one per thread: formatters are not thread-safe).
const VQNumberFormatter& rangeFormatter() {
    thread_local const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(15);
    return *formatter;
}

// The box ends in points, in the order of the range ends (a reversed axis
// has its minimum on the right or at the top).
struct Ends {
    double x0, x1, y0, y1;
};

std::string tiltedEdges(_Point2D p, const Ends& e) {
    auto near = [](double v, double edge) { return std::fabs(v - edge) < kEdgeReach; };
    std::string edges;
    if (near(p.x, e.x0) || (e.x0 < p.x && p.x < e.x0 + kInnerBand)) edges += "Left ";
    if (near(p.x, e.x1) || (e.x1 - kInnerBand < p.x && p.x < e.x1)) edges += "Right ";
    if (near(p.y, e.y0) || (e.y0 < p.y && p.y < e.y0 + kInnerBand)) edges += "Bottom ";
    if (near(p.y, e.y1) || (e.y1 - kInnerBand < p.y && p.y < e.y1)) edges += "Top ";
    return edges.empty() ? kMoveAll : edges;
}

// By the direction from the centre: steep gives one edge, diagonal a corner.
std::string ellipseEdges(_Point2D p, const Ends& e) {
    const double R = (p.x - (e.x0 + e.x1) / 2) / ((e.x1 - e.x0) / 2);
    const double Q = (p.y - (e.y0 + e.y1) / 2) / ((e.y1 - e.y0) / 2);
    if (Q > 0 && std::fabs(Q / R) > kDiagonalRatio) return "Top";
    if (Q < 0 && std::fabs(Q / R) > kDiagonalRatio) return "Bottom";
    if (R < 0 && std::fabs(R / Q) > kDiagonalRatio) return "Left";
    if (R > 0 && std::fabs(R / Q) > kDiagonalRatio) return "Right";
    if (R > 0) return Q > 0 ? "Top Right" : "Bottom Right";
    return R < 0 && Q > 0 ? "Top Left" : "Bottom Left";
}

// May stay empty: a press on the outline away from every edge then moves nothing.
std::string rectangleEdges(_Point2D p, const Ends& e) {
    std::string edges;
    if (std::fabs(p.x - e.x0) < kEdgeReach) edges += "Left ";
    if (std::fabs(p.x - e.x1) < kEdgeReach) edges += "Right ";
    if (std::fabs(p.y - e.y0) < kEdgeReach) edges += "Bottom ";
    if (std::fabs(p.y - e.y1) < kEdgeReach) edges += "Top ";
    return edges;
}

// The box ends of the ranges in points; none when a range is missing or an end is not finite.
std::optional<Ends> endsOf(const VQ1DAdezDrawingInfo& info, const VQBoundingRange& x, const VQBoundingRange& y) {
    if (!x.couldBeFound || !y.couldBeFound) return std::nullopt;
    const Ends e{info.transformX(x.minR), info.transformX(x.maxR), info.transformY(y.minR), info.transformY(y.maxR)};
    if (!std::isfinite(e.x0) || !std::isfinite(e.x1) || !std::isfinite(e.y0) || !std::isfinite(e.y1)) return std::nullopt;
    return e;
}

// One direction of a drag: its keys in the record and its mapping.
struct Direction {
    bool x;
    const VQ1DAdezDrawingInfo& info;
    bool date, logarithmic;
    const char *lowPt, *highPt, *lowText, *highText, *low, *high, *extent, *ratio, *lowEdge, *highEdge;

    double scale() const { return x ? info.scaleX() : info.scaleY(); }
    double snappedDate(double pt) const {
        const double value = x ? info.inverseTransformX(pt) : info.inverseTransformY(pt);
        return VQNumberFormatter::snapToNiceDateValueScaleShift(value, scale(), x ? info.shiftX() : info.shiftY());
    }
    double niceBelow(double pt, double s) const {
        if (date) return snappedDate(pt);
        return x ? info.inverseTransformXNiceCoordinateBelow(pt, s) : info.inverseTransformYNiceCoordinateBelow(pt, s);
    }
    double niceAbove(double pt, double s) const {
        if (date) return snappedDate(pt);
        return x ? info.inverseTransformXNiceCoordinateAbove(pt, s) : info.inverseTransformYNiceCoordinateAbove(pt, s);
    }
    std::string write(double v) const {
        return date ? VQNumberFormatter::convertFromDate(v) : rangeFormatter().convertNumber(v);
    }
    // The bound text of the press, or the bound itself when the input showed none.
    std::string kept(const PL& data, const char* textKey, const char* valueKey) const {
        const std::optional<std::string> t = kr_drag::text(data, textKey);
        return t && !t->empty() ? *t : write(number(data, valueKey));
    }

    // The new "min,max" text for a move of `delta` points; none when neither edge moves.
    std::optional<std::string> rangeText(const PL& data, const std::string& edges, double delta, double s) const {
        const bool moveLow = edges.find(lowEdge) != std::string::npos;
        const bool moveHigh = edges.find(highEdge) != std::string::npos;
        const double a = number(data, lowPt), b = number(data, highPt);
        if (moveLow && moveHigh) {
            const double from = niceBelow(a + delta, s);
            const double to = logarithmic && !date ? number(data, ratio) * from : number(data, extent) + from;
            return write(from) + "," + write(to);
        }
        // The moved edge stays at least kNarrowest points on its own side of the other.
        const bool forward = scale() > 0, backward = scale() < 0;
        if (moveLow) {
            double at = a + delta;
            if (forward && at > b - kNarrowest) at = b - kNarrowest;
            if (backward && at < b + kNarrowest) at = b + kNarrowest;
            return write(niceBelow(at, s)) + "," + kept(data, highText, high);
        }
        if (moveHigh) {
            double at = b + delta;
            if (forward && at < a + kNarrowest) at = a + kNarrowest;
            if (backward && at > a - kNarrowest) at = a - kNarrowest;
            return kept(data, lowText, low) + "," + write(niceAbove(at, s));
        }
        return std::nullopt;
    }
};

}  // namespace

std::optional<std::string> KRRegionCommand::edgesUnder(_Point2D p, double scale) const {
    const int32_t type = regionTypeTag();
    const InfoPtr& info = lastInfo();
    if (type < kRegionEllipse || type > kRegionTilted || !info) return std::nullopt;
    const std::optional<Ends> e = endsOf(*info, xRange_->range(), yRange_->range());
    const std::shared_ptr<VQDrawingPath> shape = e ? shapeFor(*info) : nullptr;
    if (!shape) return std::nullopt;
    if (shape->hitTestForPointScale(p, scale)) {
        switch (type) {
        case kRegionTilted: return tiltedEdges(p, *e);
        case kRegionEllipse: return ellipseEdges(p, *e);
        default: return rectangleEdges(p, *e);
        }
    }
    if (shape->pointLiesInside(p)) return std::string(kMoveAll);
    return std::nullopt;
}

std::optional<platform::Cursor> KRRegionCommand::cursorForPressAt(_Point2D p, double scale) const {
    const std::optional<std::string> edges = edgesUnder(p, scale);
    if (!edges || edges->empty()) return std::nullopt;
    const bool across = edges->find("Left") != std::string::npos || edges->find("Right") != std::string::npos;
    const bool along = edges->find("Top") != std::string::npos || edges->find("Bottom") != std::string::npos;
    // One edge grabbed shows the arrows of its way; a corner or the whole shape the open hand.
    if (across && !along) return platform::Cursor::ResizeLeftRight;
    if (along && !across) return platform::Cursor::ResizeUpDown;
    return platform::Cursor::OpenHand;
}

bool KRRegionCommand::respondToMouseDownAt(_Point2D p, PL& data) {
    const int32_t type = regionTypeTag();
    if (type < kRegionEllipse || type > kRegionTilted) {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    const std::optional<std::string> grabbed = edgesUnder(p, kr_drag::scale(data));
    if (!grabbed) return false;
    const std::string& edges = *grabbed;
    const InfoPtr& info = lastInfo();
    const VQBoundingRange x = xRange_->range(), y = yRange_->range();
    const Ends e = *endsOf(*info, x, y);
    data.set("Drag", PL::string(edges));
    setNumber(data, "MouseX", p.x);
    setNumber(data, "MouseY", p.y);
    data.set("MinXString", PL::string(xRange_->firstComponent()));
    data.set("MaxXString", PL::string(xRange_->secondComponent()));
    data.set("MinYString", PL::string(yRange_->firstComponent()));
    data.set("MaxYString", PL::string(yRange_->secondComponent()));
    setNumber(data, "Width", x.maxR - x.minR);
    setNumber(data, "Height", y.maxR - y.minR);
    setNumber(data, "WidthRatio", x.maxR / x.minR);
    setNumber(data, "HeightRatio", y.maxR / y.minR);
    setNumber(data, "xmin pt", e.x0);
    setNumber(data, "xmax pt", e.x1);
    setNumber(data, "ymin pt", e.y0);
    setNumber(data, "ymax pt", e.y1);
    setNumber(data, "xmin", x.minR);
    setNumber(data, "xmax", x.maxR);
    setNumber(data, "ymin", y.minR);
    setNumber(data, "ymax", y.maxR);
    // Held only for a press that is taken: the axes stay still until the release.
    setDragRanges(x, y);
    return true;
}

void KRRegionCommand::mouseMovedFirstEvent(_Point2D p, bool first, PL& data) {
    const InfoPtr& info = lastInfo();
    if (!info) return;
    for (const char* key : {"xmin pt", "xmax pt", "ymin pt", "ymax pt"})
        if (!std::isfinite(number(data, key))) return;
    const std::string edges = kr_drag::text(data, "Drag").value_or("");
    const double s = kr_drag::scale(data);
    const Direction horizontal{true, *info, axisIsDateAxis(true), !info->xLinear(),
                               "xmin pt", "xmax pt", "MinXString", "MaxXString", "xmin", "xmax",
                               "Width", "WidthRatio", "Left", "Right"};
    const Direction vertical{false, *info, axisIsDateAxis(false), !info->yLinear(),
                             "ymin pt", "ymax pt", "MinYString", "MaxYString", "ymin", "ymax",
                             "Height", "HeightRatio", "Bottom", "Top"};
    if (auto text = horizontal.rangeText(data, edges, p.x - number(data, "MouseX"), s))
        xRange_->setRangeStringRecordUndo(*text, first);
    if (auto text = vertical.rangeText(data, edges, p.y - number(data, "MouseY"), s))
        yRange_->setRangeStringRecordUndo(*text, first);
    if (KRDocumentLink* doc = document()) doc->flushGraphicsChangesAndUpdate();
}

void KRRegionCommand::mouseUpWithData(PL& data) {
    setDragRanges(std::nullopt, std::nullopt);
    KRDrawingCommand::mouseUpWithData(data);
}
