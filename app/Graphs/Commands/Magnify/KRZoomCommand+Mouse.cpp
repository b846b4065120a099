// Dragging the Magnify boxes with the mouse: the destination box's edges,
// corners and inside, the source box's edges, corners and inside (its range
// ends), and in overview the axes' cropping rectangle. Every change goes
// through the settings' inputs; only the first move of a drag records undo.
// Boxes are read against the last on-screen drawing of the graph.
#include <charconv>
#include <cmath>
#include <string>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {
using PL = platform::PropertyList;

double top(const VQRect& r) { return r.y + r.height; }
double right(const VQRect& r) { return r.x + r.width; }
// Points on the edges count as inside.
bool inside(const VQRect& r, _Point2D p) { return p.x >= r.x && p.x <= right(r) && p.y >= r.y && p.y <= top(r); }
bool covers(const VQRect& outer, const VQRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && right(inner) <= right(outer) && top(inner) <= top(outer);
}

// Marks a key as present. The drag code tests such keys for presence and does not read the value.
void flag(PL& data, const char* key) { data.set(key, PL::string("")); }
// A missing or non-numeric entry gives NaN, which fails every ordered comparison and the isfinite
// tests in moveCrop.
double number(const PL& data, const char* key) {
    const PL* v = data.get(key);
    return v && v->isNumber() ? v->asReal() : std::nan("");
}
void setNumber(PL& data, const char* key, double v) { data.set(key, PL::real(v)); }

std::string rectText(const VQRect& r) {
    // Seventeen significant digits are enough to restore a double exactly, so a rectangle that is
    // written and read back on every move does not drift.
    return VQAsciiFormat::formatG(r.x, 17) + "," + VQAsciiFormat::formatG(r.y, 17) + "," +
           VQAsciiFormat::formatG(r.width, 17) + "," + VQAsciiFormat::formatG(r.height, 17);
}
// Read back whatever the process's locale.
VQRect rectFrom(const PL& data) {
    const PL* v = data.get("Result Rect");
    // Parts that are missing or do not parse stay at zero, because from_chars leaves its target
    // unchanged on failure.
    double parts[4] = {0, 0, 0, 0};
    if (v && v->isString()) {
        const std::string& text = v->asString();
        const char* at = text.data();
        const char* end = at + text.size();
        for (double& part : parts) {
            // The returned pointer stands just past the number, or at the same place when none was
            // read, so the loop stays within the text in both cases.
            at = std::from_chars(at, end, part).ptr;
            if (at < end && *at == ',') ++at;
        }
    }
    return VQRect{parts[0], parts[1], parts[2], parts[3]};
}

// The four edges of a box a press grabs: 4 points along an edge, 7 at a corner.
struct Grab {
    // Two adjacent edges mean a corner. For the source box and the cropping rectangle, two
    // opposite edges mean a shift along that direction, and all four a shift of the whole box.
    bool left = false, right = false, bottom = false, top = false;
    bool any() const { return left || right || bottom || top; }
};

// With exclusive set, left wins over right and bottom over top, so a resize of the destination box
// does not pull opposite edges at once. Without it both may be set on a narrow box, and narrowBox
// sorts that out.
Grab edgesOf(const VQRect& R, _Point2D m, bool exclusive) {
    Grab g;
    // An edge can be grabbed up to 4 points beyond its ends, but not along its endless extension.
    const bool band = R.y - 4 < m.y && m.y < top(R) + 4, across = R.x - 4 < m.x && m.x < right(R) + 4;
    g.left = std::fabs(R.x - m.x) < 4 && band;
    g.right = (!exclusive || !g.left) && std::fabs(right(R) - m.x) < 4 && band;
    g.bottom = std::fabs(R.y - m.y) < 4 && across;
    g.top = (!exclusive || !g.bottom) && std::fabs(top(R) - m.y) < 4 && across;
    // Corners reach further than edges and replace whatever was found before. For a box at
    // 100,100, a press at 106,104 misses both edges, being 6 and 4 points away, yet grabs the
    // bottom left corner. In a tiny box where several corners match, the last one tested wins.
    auto corner = [&](double x, double y) { return std::fabs(x - m.x) < 7 && std::fabs(y - m.y) < 7; };
    if (corner(R.x, R.y)) g = Grab{true, false, true, false};
    if (corner(right(R), R.y)) g = Grab{false, true, true, false};
    if (corner(right(R), top(R))) g = Grab{false, true, false, true};
    if (corner(R.x, top(R))) g = Grab{true, false, false, true};
    return g;
}

// A box too narrow to tell its edges apart moves as a whole.
void narrowBox(Grab& g, const VQRect& r, _Point2D m) {
    const bool in = inside(r, m);
    // Under 10 points wide, a press inside takes both side edges and so shifts the range, and a
    // press just outside takes neither. A box 6 points wide and 100 high, pressed halfway up,
    // moves in x and keeps its y range.
    if (r.width < 10 && (g.left || g.right)) g.left = g.right = in;
    if (r.height < 10 && (g.bottom || g.top)) g.bottom = g.top = in;
    // Under 4 points the box is hardly more than a line, so a press on it moves it in the other
    // direction as well.
    if (r.width < 4 && (g.left || g.right) && r.y < m.y && m.y < top(r)) g.bottom = g.top = true;
    if (r.height < 4 && (g.bottom || g.top) && r.x < m.x && m.x < right(r)) g.left = g.right = true;
}

DataDrawingCommand* axisOf(const KRZoomCommand& zoom, bool x) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(zoom.insideDrawing());
    // Null without a graph. croppingRange then reports a range that was not found, and
    // setCroppingRange does nothing.
    if (!graph) return nullptr;
    return x ? graph->xAxisController(zoom.whichXAxis()) : graph->yAxisController(zoom.whichYAxis());
}

VQBoundingRange croppingRange(DataDrawingCommand* axis, bool x) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis)) return x ? main->currentXCroppingRange() : main->currentYCroppingRange();
    // A single axis has one cropping range, read through the X accessor whichever direction the
    // axis runs in. setCroppingRange follows the same rule.
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis)) return split->currentXCroppingRange();
    return VQBoundingRange{0, 0, false, false};
}

void setCroppingRange(DataDrawingCommand* axis, bool x, const VQBoundingRange& r, bool undo) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(axis))
        x ? main->setXCroppingRangeRecordUndo(r, undo) : main->setYCroppingRangeRecordUndo(r, undo);
    else if (auto* split = dynamic_cast<KRSingleAxisCommand*>(axis))
        split->setXCroppingRangeRecordUndo(r, undo);
}

// Settings get whole numbers, halves rounded away from zero: 2.5 becomes 3 and -2.5 becomes -3.
std::string intText(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }
}  // namespace

// ---- press ----

bool KRZoomCommand::respondToMouseDownAt(_Point2D m, PL& data) {
    const InfoPtr& B = lastInfo();
    // Without an on-screen drawing or readable ranges there are no boxes to compare the press
    // with, so the press is declined.
    if (!B || !currentXRange().couldBeFound || !currentYRange().couldBeFound) return false;
    const VQRect S = positionOfStartFor(B.get()), R = positionOfResultFor(B.get()), G = B->graphRegion();
    const bool overview = covers(S, G);
    draggingSource_ = draggingDestination_ = false;
    // The reference point for the moves. Destination drags advance it on every move; source and
    // cropping drags leave it at the press.
    setNumber(data, "MouseX", m.x);
    setNumber(data, "MouseY", m.y);

    // The order of the tests decides what an overlapping press gets: first the edges of the
    // destination box, then the cropping rectangle, then the inside of the destination box, and
    // last the source box.
    const Grab edges = edgesOf(R, m, true);
    if (edges.any()) {
        if (edges.left) flag(data, "Drag Left");
        if (edges.right) flag(data, "Drag Right");
        if (edges.bottom) flag(data, "Drag Bottom");
        if (edges.top) flag(data, "Drag Top");
        // The box is kept unrounded in the drag data, since the width and height settings receive
        // rounded numbers.
        data.set("Result Rect", PL::string(rectText(R)));
        draggingDestination_ = true;
        return true;
    }
    // Has to precede the test for the inside of the box, which would otherwise take every press on
    // the cropping rectangle.
    if (overview && lastDrawInfo_ && inside(R, m) && cropPress(m, R, data)) return true;
    if (inside(R, m)) {
        data.set("Drag", PL::string("Middle"));
        data.set("Result Rect", PL::string(rectText(R)));
        draggingDestination_ = true;
        return true;
    }
    // In overview the source box has no frame and covers the whole graph region, so a press
    // outside the destination box is left to others.
    if (overview) return false;
    return sourcePress(m, S, data);
}

bool KRZoomCommand::cropPress(_Point2D m, const VQRect& R, PL& data) {
    const Box2D& b = lastInfo()->boundingBox();
    const VQ1DAdezDrawingInfo& L = *lastDrawInfo_;
    const double cx0 = L.transformX(b.xmin), cx1 = L.transformX(b.xmax);
    const double cy0 = L.transformY(b.ymin), cy1 = L.transformY(b.ymax);
    // The kept mapping works in box coordinates, whose origin lies within one output pixel of the
    // corner of R, so that corner is taken off the mouse point before comparing.
    const _Point2D p{m.x - R.x, m.y - R.y};
    const VQRect C{cx0, cy0, cx1 - cx0, cy1 - cy0};
    if (!(cx0 - 4 <= p.x && p.x <= cx1 + 4 && cy0 - 4 <= p.y && p.y <= cy1 + 4)) return false;
    Grab g = edgesOf(C, p, false);
    narrowBox(g, C, p);
    // A press away from the edges takes all four, which moves the cropping rectangle without a
    // chosen edge.
    if (!g.any()) g = Grab{true, true, true, true};
    flag(data, "Drag Crop");
    const VQBoundingRange xc = croppingRange(axisOf(*this, true), true), yc = croppingRange(axisOf(*this, false), false);
    // The ends at the time of the press. moveCrop works from these on each move, not from the
    // setting it has just changed.
    setNumber(data, "X Crop min", xc.minR);
    setNumber(data, "X Crop max", xc.maxR);
    setNumber(data, "Y Crop min", yc.minR);
    setNumber(data, "Y Crop max", yc.maxR);
    if (g.left) flag(data, "X Min");
    if (g.right) flag(data, "X Max");
    if (g.bottom) flag(data, "Y Min");
    if (g.top) flag(data, "Y Max");
    draggingSource_ = true;
    return true;
}

bool KRZoomCommand::sourcePress(_Point2D m, const VQRect& S, PL& data) {
    const InfoPtr& B = lastInfo();
    // Both edges of a direction may be set here, as the source box can be only a few points wide.
    Grab g = edgesOf(S, m, false);
    narrowBox(g, S, m);
    // On a reversed axis the visually left edge is the range's maximum.
    if (B->scaleX() < 0) std::swap(g.left, g.right);
    // The same for y. The swap comes after the edges were found by position and before they become
    // range ends; from here on left and bottom mean minimum, right and top maximum.
    if (B->scaleY() < 0) std::swap(g.bottom, g.top);
    if (!g.any()) {
        if (!inside(S, m)) return false;
        g = Grab{true, true, true, true};
    }
    const VQBoundingRange x = currentXRange(), y = currentYRange();
    // Records one direction: a flag and the on-screen coordinate for each grabbed end, then the
    // values of both ends. moveSourceEnds needs the value of the end that stays put as its limit.
    auto side = [&](bool lo, bool hi, const char* minKey, const char* maxKey, const char* cMin, const char* cMax,
                    const char* minV, const char* maxV, const char* minS, const char* maxS, const VQBoundingRange& r,
                    KRRangeInputController& input, bool xAxis) {
        if (!lo && !hi) return;
        if (lo) flag(data, minKey), setNumber(data, cMin, xAxis ? B->transformX(r.minR) : B->transformY(r.minR));
        if (hi) flag(data, maxKey), setNumber(data, cMax, xAxis ? B->transformX(r.maxR) : B->transformY(r.maxR));
        setNumber(data, minV, r.minR);
        setNumber(data, maxV, r.maxR);
        // The text as typed is kept too, so dragging one end does not rewrite the other as a plain
        // number. An empty part is not stored, and the number is formatted in its place.
        const std::string first = input.firstComponent(), second = input.secondComponent();
        if (!first.empty()) data.set(minS, PL::string(first));
        if (!second.empty()) data.set(maxS, PL::string(second));
    };
    side(g.left, g.right, "X Min", "X Max", "XCMin", "XCMax", "MinX", "MaxX", "MinXString", "MaxXString", x, *xRange_, true);
    side(g.bottom, g.top, "Y Min", "Y Max", "YCMin", "YCMax", "MinY", "MaxY", "MinYString", "MaxYString", y, *yRange_, false);
    // Set just for date axes, because moveSourceEnds looks at whether the key is there.
    if (axisIsDateAxis(true)) data.set("X is a date", PL::boolean(true));
    if (axisIsDateAxis(false)) data.set("Y is a date", PL::boolean(true));
    draggingSource_ = true;
    return true;
}

// ---- moves ----

void KRZoomCommand::mouseMovedFirstEvent(_Point2D p, bool first, PL& data) {
    // The keys set at the press choose the kind of drag. A destination move or resize that cannot
    // read the offset stops here, with nothing written and nothing to redraw.
    if (data.get("Drag")) {
        if (!moveDestination(p, data, first)) return;
    } else if (data.get("Drag Crop")) {
        moveCrop(p, data, first);
    } else if (data.get("Drag Left") || data.get("Drag Right") || data.get("Drag Bottom") || data.get("Drag Top")) {
        if (!resizeDestination(p, data, first)) return;
    } else {
        // A corner or a whole box changes both directions, each through its own range setting.
        if (data.get("X Min") || data.get("X Max")) moveSourceEnds(p, data, first, true);
        if (data.get("Y Min") || data.get("Y Max")) moveSourceEnds(p, data, first, false);
    }
    if (KRDocumentLink* doc = document()) doc->flushGraphicsChangesAndUpdate();
}

// The offset the drag started from: the unrounded one of the last move, else the setting's.
static bool startOffset(KRPointInputController& input, const PL& data, double& ox, double& oy) {
    // An offset that cannot be read as a point gives false, and the drag then leaves the settings
    // alone.
    const auto point = input.point();
    if (!point || point->isEmpty()) return false;
    ox = point->x(), oy = point->y();
    // The setting holds whole numbers, so small moves would be lost if each began from it. Two
    // moves of 0.4 from 0 are kept as 0.4 and 0.8 and write 0, then 1; starting again from the
    // written 0 would stay at 0.
    if (const PL* actual = data.get("Actual Offset"); actual && actual->isArray() && actual->asArray().size() == 2)
        ox = actual->asArray()[0].asReal(), oy = actual->asArray()[1].asReal();
    return true;
}

static void storeOffset(KRPointInputController& input, PL& data, double ox, double oy, bool first) {
    PL actual = PL::array();
    actual.push(PL::real(ox));
    actual.push(PL::real(oy));
    data.set("Actual Offset", std::move(actual));
    // The setting gets the rounded text and the drag data the exact pair. Undo is recorded on the
    // first move of the drag.
    input.setPointStringRecordUndo(intText(ox) + "," + intText(oy), first);
}

bool KRZoomCommand::moveDestination(_Point2D p, PL& data, bool first) {
    double ox, oy;
    if (!startOffset(*offset_, data, ox, oy)) return false;
    const double dx = p.x - number(data, "MouseX"), dy = p.y - number(data, "MouseY");
    const int32_t anchor = anchorType_->whichTagSelected();
    // With anchors 1 and 4 the x offset counts leftwards from the right, and with 1 and 2 the y
    // offset counts downwards from the top. For anchor 1 and an offset of 20,20, a move by 5,3
    // gives 15,17.
    ox += (anchor == 1 || anchor == 4) ? -dx : dx;
    oy += (anchor == 1 || anchor == 2) ? -dy : dy;
    VQRect R = rectFrom(data);
    R.x += dx, R.y += dy;
    storeOffset(*offset_, data, ox, oy, first);
    data.set("Result Rect", PL::string(rectText(R)));
    // The next move is measured from here, which goes with the offset and the rectangle having
    // been stored as already moved.
    setNumber(data, "MouseX", p.x);
    setNumber(data, "MouseY", p.y);
    return true;
}

bool KRZoomCommand::resizeDestination(_Point2D p, PL& data, bool first) {
    double ox, oy;
    if (!startOffset(*offset_, data, ox, oy)) return false;
    const double dx = p.x - number(data, "MouseX"), dy = p.y - number(data, "MouseY");
    VQRect R = rectFrom(data);
    double w = R.width, h = R.height;
    const int32_t anchor = anchorType_->whichTagSelected();
    // The offset changes only when the dragged edge is the one it is measured to, so the opposite
    // edge stays in place. With a right anchor, offset 20 and width 100, dragging the right edge
    // by 5 gives width 105 and offset 15; dragging the left edge by -5 gives width 105 and leaves
    // the offset at 20.
    if (anchor >= 1 && anchor <= 4) {
        const bool fromRight = anchor == 1 || anchor == 4, fromTop = anchor == 1 || anchor == 2;
        if (data.get("Drag Right")) w += dx, ox -= fromRight ? dx : 0;
        if (data.get("Drag Left")) w -= dx, ox += fromRight ? 0 : dx;
        if (data.get("Drag Top")) h += dy, oy -= fromTop ? dy : 0;
        if (data.get("Drag Bottom")) h -= dy, oy += fromTop ? 0 : dy;
    }
    // Only the size that is being dragged is written, so the other setting keeps its text. The
    // rectangle keeps the unrounded width for the next move.
    if (data.get("Drag Left") || data.get("Drag Right")) {
        zoomWidth_->setNumberStringRecordUndo(intText(w), first);
        R.width = w;
    }
    if (data.get("Drag Top") || data.get("Drag Bottom")) {
        zoomHeight_->setNumberStringRecordUndo(intText(h), first);
        R.height = h;
    }
    storeOffset(*offset_, data, ox, oy, first);
    data.set("Result Rect", PL::string(rectText(R)));
    setNumber(data, "MouseX", p.x);
    setNumber(data, "MouseY", p.y);
    return true;
}

void KRZoomCommand::moveCrop(_Point2D p, PL& data, bool first) {
    draggingSource_ = true;
    if (!lastDrawInfo_) return;
    const VQ1DAdezDrawingInfo& L = *lastDrawInfo_;
    const VQRect R = positionOfResultFor(lastInfo().get());
    const double dx = p.x - number(data, "MouseX"), dy = p.y - number(data, "MouseY");
    // The mouse in box coordinates, used for an end that has no finite position of its own.
    const double lx = p.x - R.x, ly = p.y - R.y;
    // Gives the new range for one direction. Ends that were not grabbed come back exactly as
    // recorded, which the comparison below relies on.
    auto ends = [&](bool x) {
        const double lo = number(data, x ? "X Crop min" : "Y Crop min"), hi = number(data, x ? "X Crop max" : "Y Crop max");
        const bool moveLo = data.get(x ? "X Min" : "Y Min"), moveHi = data.get(x ? "X Max" : "Y Max");
        const double d = x ? dx : dy, local = x ? lx : ly;
        auto forward = [&](double v) { return x ? L.transformX(v) : L.transformY(v); };
        auto below = [&](double v) { return x ? L.inverseTransformXNiceCoordinateBelow(v) : L.inverseTransformYNiceCoordinateBelow(v); };
        auto above = [&](double v) { return x ? L.inverseTransformXNiceCoordinateAbove(v) : L.inverseTransformYNiceCoordinateAbove(v); };
        VQBoundingRange r{lo, hi, true, false};
        // With neither end finite there is nothing to shift, and both come back unchanged.
        if (!std::isfinite(lo) && !std::isfinite(hi)) return r;
        // A finite end moves by the mouse's distance from the press, so it keeps its distance to
        // the pointer. An unbounded end has no position in the box and jumps to the pointer
        // instead.
        if (moveLo) r.minR = std::isfinite(lo) ? below(forward(lo) + d) : below(local);
        if (moveHi) r.maxR = above(std::isfinite(hi) ? forward(hi) + d : local);
        return r;
    };
    for (bool x : {true, false}) {
        const VQBoundingRange r = ends(x);
        const double lo = number(data, x ? "X Crop min" : "Y Crop min"), hi = number(data, x ? "X Crop max" : "Y Crop max");
        // Skips a direction whose ends did not change, so a drag in x alone does not write the y
        // cropping range or record undo for it.
        if (r.minR != lo || r.maxR != hi) setCroppingRange(axisOf(*this, x), x, r, first);
    }
}

void KRZoomCommand::moveSourceEnds(_Point2D p, PL& data, bool first, bool x) {
    const InfoPtr& B = lastInfo();
    if (!B) return;
    const bool date = data.get(x ? "X is a date" : "Y is a date") != nullptr;
    // Twelve significant digits hide the rounding noise of the inverse transform in the text of
    // the setting.
    const auto formatter = VQNumberFormatter::createWithSignificantDigits(12);
    auto write = [&](double v) { return date ? VQNumberFormatter::convertFromDate(v) : formatter->convertNumber(v); };
    auto inverse = [&](double v) { return x ? B->inverseTransformX(v) : B->inverseTransformY(v); };
    auto snap = [&](double k, double v, bool up) {
        // Dates snap by value and by the axis scale; the coordinate and the direction of rounding
        // play no part.
        if (date) return VQNumberFormatter::snapToNiceDateValueScaleShift(v, x ? B->scaleX() : B->scaleY(), x ? B->shiftX() : B->shiftY());
        if (x) return up ? B->inverseTransformXNiceCoordinateAbove(k) : B->inverseTransformXNiceCoordinateBelow(k);
        return up ? B->inverseTransformYNiceCoordinateAbove(k) : B->inverseTransformYNiceCoordinateBelow(k);
    };
    auto text = [&](const char* key) -> std::optional<std::string> {
        const PL* v = data.get(key);
        return v && v->isString() ? std::optional<std::string>(v->asString()) : std::nullopt;
    };
    // Measured from the press, which this function does not move, so snapping one step does not
    // carry over into the next.
    const double d = x ? p.x - number(data, "MouseX") : p.y - number(data, "MouseY");
    const bool hasMin = data.get(x ? "X Min" : "Y Min"), hasMax = data.get(x ? "X Max" : "Y Max");
    const double minV = number(data, x ? "MinX" : "MinY"), maxV = number(data, x ? "MaxX" : "MaxY");
    // At least one end must be flagged, as the caller makes sure. Either branch below then fills
    // both texts, which are dereferenced at the end.
    std::optional<std::string> minText, maxText;
    if (hasMin) {
        const double K = number(data, x ? "XCMin" : "YCMin") + d;
        double v = inverse(K);
        maxText = text(x ? "MaxXString" : "MaxYString").value_or(write(maxV));
        // Starting from the other end's text makes a minimum dragged past the maximum stop there.
        // With the range 2 to 6 and the minimum pulled to 7, the setting becomes 6,6.
        minText = maxText;
        if (hasMax || v <= maxV) {
            // Snapping can carry the value over the limit, so it is tested a second time. When
            // both ends move together there is no limit to test against.
            v = snap(K, v, true);
            if (hasMax || v <= maxV) minText = write(v);
        }
    }
    if (hasMax) {
        const double K = number(data, x ? "XCMax" : "YCMax") + d;
        double v = inverse(K);
        // When the minimum moved too, its new text is kept; otherwise the typed text of the
        // minimum is used again.
        if (!minText) minText = text(x ? "MinXString" : "MinYString").value_or(write(minV));
        // The mirror of the case above: a maximum dragged below the minimum takes the minimum's
        // text.
        maxText = minText;
        if (hasMin || minV <= v) {
            v = snap(K, v, false);
            if (hasMin || minV <= v) maxText = write(v);
        }
    }
    (x ? xRange_ : yRange_)->setRangeStringRecordUndo(*minText + "," + *maxText, first);
}

void KRZoomCommand::mouseUpWithData(PL& data) {
    KRDrawingCommand::mouseUpWithData(data);
    // Both flags are cleared whichever kind of drag ended; a press also clears them before it
    // decides what was grabbed.
    draggingSource_ = draggingDestination_ = false;
}
