// The freehand curve in the graph: straight and cubic pieces between the
// readable points, segments wholly outside the graph region left out without
// breaking their piece, a piece closed when it returns to its first point;
// and the split of a segment that keeps the curve's shape.
#include <cmath>

#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {
using PL = platform::PropertyList;

// Fails for NaN as well as for infinities. Either can come from a table entry or from mapping it
// through the axes.
bool finitePoint(_Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool near(_Point2D a, _Point2D b) { return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6; }

// Whether every point lies on the far side of one edge of the rectangle.
bool allOutside(std::initializer_list<_Point2D> points, const VQRect& r) {
    // Each flag survives only while all points so far lie beyond that edge. A cubic stays within
    // the hull of its four control points, so one surviving flag proves that the curve misses the
    // rectangle. The reverse does not hold: with a 100 by 100 rectangle at the origin, the line
    // from (−50, 90) to (10, 200) passes outside the corner but returns false. Such a segment is
    // merely drawn and then cropped.
    bool left = true, below = true, right = true, above = true;
    for (_Point2D p : points) {
        left = left && p.x < r.x;
        below = below && p.y < r.y;
        right = right && p.x > r.x + r.width;
        above = above && p.y > r.y + r.height;
    }
    return left || below || right || above;
}

// "%g,%g" whatever the process's locale.
std::string pairText(double x, double y) { return VQAsciiFormat::formatG(x, 6) + "," + VQAsciiFormat::formatG(y, 6); }
}  // namespace

// Gives the curve in the graph's coordinates, or null if no segment was drawn, as with a single
// point. The grow argument widens the region used for leaving out segments, because a thick line
// just outside the region can still reach into it.
std::shared_ptr<VQDrawingPath> KRFreehandCommand::curvePath(const VQ1DAdezDrawingInfo& info, double grow) const {
    const VQRect G = info.graphRegion();
    const VQRect area{G.x - grow, G.y - grow, G.width + 2 * grow, G.height + 2 * grow};
    auto map = [&](double x, double y) { return _Point2D{info.transformX(x), info.transformY(y)}; };
    platform::GraphicsPath path;
    bool open = false, drawn = false;
    _Point2D first{}, last{};
    // Called at each unreadable point and once after the loop. Without the open flag, two
    // unreadable points in a row would close the same piece twice.
    auto endPiece = [&] {
        if (open && near(first, last)) path.closeSubpath();
        open = false;
    };
    for (size_t i = 0; i < tableEntries_.size(); ++i) {
        const KRFreehandEntry& e = tableEntries_[i];
        const _Point2D P = map(e.x, e.y);
        if (!finitePoint(P)) {
            endPiece();
            continue;
        }
        // A segment is drawn when its end point is reached, so the first entry has nothing to
        // draw.
        if (i == 0) continue;
        const KRFreehandEntry& p = tableEntries_[i - 1];
        const _Point2D Q = map(p.x, p.y);
        // The piece before the gap was already ended when the loop stood on that unreadable point.
        if (!finitePoint(Q)) continue;
        // Handles are stored as offsets from their points in data units. The sum is mapped, not
        // the offset alone, because an axis need not be linear.
        const _Point2D C1 = map(p.x + p.ax, p.y + p.ay), C2 = map(e.x + e.bx, e.y + e.by);
        // One handle that is missing or cannot be mapped is enough to make the segment a straight
        // line.
        const bool curve = finitePoint(C1) && finitePoint(C2);
        if (curve ? allOutside({Q, C1, C2, P}, area) : allOutside({Q, P}, area)) continue;
        if (!open) {
            path.moveTo(Q.x, Q.y);
            first = Q;
            open = true;
        }
        curve ? path.curveTo(C1.x, C1.y, C2.x, C2.y, P.x, P.y) : path.lineTo(P.x, P.y);
        last = P;
        drawn = true;
    }
    endPiece();
    if (!drawn) return nullptr;
    VQBezierPath bezier;
    bezier.path = path;
    return VQDrawingPathBezier::withPath(bezier);
}

// The fill goes into the group before the outline, so the line lies on top of it. Null stands for
// nothing to draw.
std::shared_ptr<VQDrawingGroup> KRFreehandCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                               KRDrawingScratch&) {
    if (!info || info->isEmpty() || tableEntries_.empty()) return nullptr;
    const VQDrawingStyleCurve::Ptr outline = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
    // Also the margin for curvePath() and for the fill rectangle; zero without an outline.
    const double w = outline ? outline->lineWidth() : 0;
    const std::shared_ptr<VQDrawingPath> path = curvePath(*info, w);
    if (!path) return nullptr;
    const VQRect G = info->graphRegion();
    auto group = VQDrawingGroup::create();
    if (fillStyle_->fillSpecified()) {
        if (fillStyle_->solidColor()) {
            // The fill works on a copy because the path itself is given the outline's style
            // further down, and one path cannot carry both.
            auto area = std::dynamic_pointer_cast<VQDrawingPath>(path->copy());
            area->setCurveStyle(VQDrawingStyleCurve::fillWithColor(fillStyle_->fillColor().color()));
            group->addObject(area);
        } else {
            // A fill that is not a plain colour is made for the whole widened region and then cut
            // to the curve's shape by the crop.
            const VQRect grown{G.x - w, G.y - w, G.width + 2 * w, G.height + 2 * w};
            if (auto graphic = fillStyle_->graphicForRectangle(grown, grown, true, true, false)) {
                auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
                holder->setCrop(std::dynamic_pointer_cast<VQDrawingPath>(path->copy()));
                group->addObject(holder);
            }
        }
    }
    if (outline) {
        path->setCurveStyle(outline->changeLineJoin(0));
        group->addObject(path);
    }
    if (group->isEmpty()) return nullptr;
    // Segments that are only partly visible run past the region, and so does the widened fill;
    // this cuts both off at the graph's edge.
    group->setCrop(VQDrawingPathRectangle::createWithRect(G));
    return group;
}

// ---- splitting a segment ----

KRBezierSplit KRFreehandCommand::splitBezier(_Point2D S, _Point2D C1, _Point2D C2, _Point2D E, double t) {
    // Splits a cubic at t into two that trace the same curve. The results are offsets from their
    // points, as in the table. For x values 0, 3, 6, 9 and t = 1/3, the new point is at 3 with
    // handles −1 and 2, the start's handle becomes 1 and the end's −2. The two halves are then 0,
    // 1, 2, 3 and 3, 5, 7, 9.
    const double u = 1 - t;
    auto at = [&](double a, double b, double c, double d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    // The derivative at t. A cubic's end handle is a third of its derivative there, and each half
    // covers only the share t or u of the parameter, which gives the factors t/3 and u/3 below.
    auto slope = [&](double a, double b, double c, double d) {
        return 3 * u * u * (b - a) + 6 * u * t * (c - b) + 3 * t * t * (d - c);
    };
    const _Point2D Q{at(S.x, C1.x, C2.x, E.x), at(S.y, C1.y, C2.y, E.y)};
    const _Point2D D{slope(S.x, C1.x, C2.x, E.x), slope(S.y, C1.y, C2.y, E.y)};
    return KRBezierSplit{Q,
                         {-t * D.x / 3, -t * D.y / 3},
                         {u * D.x / 3, u * D.y / 3},
                         {t * (C1.x - S.x), t * (C1.y - S.y)},
                         {u * (C2.x - E.x), u * (C2.y - E.y)}};
}

// Splits the segment that ends at entry number end. Entry 0 ends no segment, so end must be at
// least 1. False means that the table was left as it was.
bool KRFreehandCommand::insertPointInSegment(int64_t end, double t) {
    if (end < 1 || end >= static_cast<int64_t>(tableEntries_.size())) return false;
    const KRFreehandEntry& s = tableEntries_[static_cast<size_t>(end - 1)];
    const KRFreehandEntry& e = tableEntries_[static_cast<size_t>(end)];
    const _Point2D S{s.x, s.y}, E{e.x, e.y};
    if (!finitePoint(S) || !finitePoint(E)) return false;
    const _Point2D A{s.ax, s.ay}, B{e.bx, e.by};
    // Entries are counted separately from table rows, so the new row's number comes from the start
    // point's row and not from its index.
    const int64_t row = s.row + 1;
    PL fresh = PL::dictionary();
    if (!finitePoint(A) || !finitePoint(B)) {
        // On a straight segment the new row gets no handles, so both halves stay straight. From
        // (0, 0) to (10, 20), t = 0.25 gives "2.5,5".
        fresh.set("XY", PL::string(pairText(S.x + t * (E.x - S.x), S.y + t * (E.y - S.y))));
        PL add = PL::dictionary();
        add.set("Object", fresh);
        add.set("Number", PL::integer(row));
        addAMapLine(add);
        return true;
    }
    // A cut this close to an end would put the new point almost on top of the existing one.
    if (t < 0.01 || t > 0.99) return false;
    const KRBezierSplit split = splitBezier(S, {S.x + A.x, S.y + A.y}, {E.x + B.x, E.y + B.y}, E, t);
    // The ends' rows change before the insertion moves the end row down.
    PL startRow = tableContent_[static_cast<size_t>(s.row)], endRow = tableContent_[static_cast<size_t>(e.row)];
    startRow.set("After", PL::string(pairText(split.startAfter.x, split.startAfter.y)));
    // "Which" tells resetPointInfo() the row that the dictionary replaces.
    startRow.set("Which", PL::integer(s.row));
    endRow.set("Before", PL::string(pairText(split.endBefore.x, split.endBefore.y)));
    endRow.set("Which", PL::integer(e.row));
    // Recording a row rebuilds the entries, so s and e must not be read from here on. Their rows,
    // the split and the new row number are all taken before.
    resetPointInfo(startRow);
    resetPointInfo(endRow);
    // The text holds six significant digits, so the curve keeps its shape up to that rounding.
    fresh.set("XY", PL::string(pairText(split.point.x, split.point.y)));
    fresh.set("Before", PL::string(pairText(split.before.x, split.before.y)));
    fresh.set("After", PL::string(pairText(split.after.x, split.after.y)));
    PL add = PL::dictionary();
    add.set("Object", fresh);
    add.set("Number", PL::integer(row));
    addAMapLine(add);
    return true;
}
