// Building the freehand curve in its editor with the mouse and the keys:
// dragging handles and points, inserting a point into a segment without
// changing the curve, new ends drawn out smoothly, a dragged end snapping
// onto the other end of its piece, the arrow keys and the delete keys.
// Every change goes through the row operations, one undo step per gesture.
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using PL = platform::PropertyList;

bool finitePoint(_Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }
// Squared distance, which spares a root. The limits compared with it are squares as well: 36
// stands for 6 view units, 16 for 4 and 4900 for 70.
double squared(_Point2D a, _Point2D b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
std::string pairText(double x, double y) { return VQAsciiFormat::formatG(x, 6) + "," + VQAsciiFormat::formatG(y, 6); }
std::string pairText(_Point2D p) { return pairText(p.x, p.y); }
// The fallback of −1 fails the range checks of the callers, so a gesture without the key does
// nothing.
int64_t integer(const PL& data, const char* key, int64_t fallback = -1) {
    const PL* v = data.get(key);
    return v && v->isNumber() ? v->asInteger() : fallback;
}
std::string textOf(const PL& data, const char* key) {
    const PL* v = data.get(key);
    return v && v->isString() ? v->asString() : std::string();
}
// A handle that is not finite counts as none.
_Point2D orZero(double x, double y) { return std::isfinite(x) && std::isfinite(y) ? _Point2D{x, y} : _Point2D{0, 0}; }
}  // namespace

// ---- press ----

bool KRFreehandCommand::mouseDownAtExtraData(_Point2D press, PL& data) {
    // The scaling is set here because makeBackground() returns early for a finished or an empty
    // curve, and the first point of an empty curve needs the mapping. The tests then run from the
    // smallest target to the widest: handles, points, segments, free space near an end. What was
    // hit goes into data, which mouseMovedExtraData() and mouseUpWithData() read.
    setScaling();
    makeBackground();
    const int64_t n = static_cast<int64_t>(tableEntries_.size());
    const auto view = [&](const KRFreehandEntry& e) { return toView(e.x, e.y); };
    // Handles of the selected point.
    if (selectedPoint_ >= 0 && selectedPoint_ < n) {
        const KRFreehandEntry& e = tableEntries_[static_cast<size_t>(selectedPoint_)];
        // A missing handle counts as lying on its point, so a press there pulls it out. If both
        // handles are within reach, the one after the point wins.
        const _Point2D P = view(e), a = orZero(e.ax, e.ay), b = orZero(e.bx, e.by);
        const _Point2D A{P.x + a.x * mapping_.xscale, P.y + a.y * mapping_.yscale};
        const _Point2D B{P.x + b.x * mapping_.xscale, P.y + b.y * mapping_.yscale};
        const char* what = squared(press, A) < 36 ? "Drag After" : squared(press, B) < 36 ? "Drag Before" : nullptr;
        if (what) {
            data.set("What", PL::string(what));
            // Two numbers are passed on: the row in the table and the index among the entries.
            // Table edits need the first, lookups in tableEntries_ the second.
            data.set("Clicked on point", PL::integer(e.row));
            data.set("Location in data", PL::integer(selectedPoint_));
            return true;
        }
    }
    // The nearest point.
    int64_t nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int64_t i = 0; i < n; ++i) {
        const _Point2D P = view(tableEntries_[static_cast<size_t>(i)]);
        // Only a strictly smaller distance replaces the best one, so where the two ends of a
        // closed piece coincide, the earlier point is taken.
        if (finitePoint(P) && squared(P, press) < best) best = squared(P, press), nearest = i;
    }
    // The limit is a squared distance, so a press must be within about 3.2 units of the point.
    if (nearest >= 0 && best < 10) {
        data.set("What", PL::string("Drag"));
        data.set("Clicked on point", PL::integer(tableEntries_[static_cast<size_t>(nearest)].row));
        data.set("Location in data", PL::integer(nearest));
        return true;
    }
    // A segment: a new point in it.
    for (const Segment& s : segments_) {
        const KRFreehandEntry &a = tableEntries_[static_cast<size_t>(s.from)], &b = tableEntries_[static_cast<size_t>(s.to)];
        const _Point2D S = view(a), E = view(b);
        double t = 0;
        bool hit = false;
        if (s.bezier) {
            const _Point2D C1{S.x + a.ax * mapping_.xscale, S.y + a.ay * mapping_.yscale};
            const _Point2D C2{E.x + b.bx * mapping_.xscale, E.y + b.by * mapping_.yscale};
            hit = VQCubicHit(S, C1, C2, E, press, 2, &t);
        } else if (VQSegmentHit(S, E, press, 2)) {
            const double L = squared(S, E);
            // Projects the press onto the line. From (0, 0) to (100, 0), a press at (25, 1) gives
            // 2500 / 10000 = 0.25. If both ends coincide, t is 0, which avoids a division by zero.
            t = L > 0 ? ((press.x - S.x) * (E.x - S.x) + (press.y - S.y) * (E.y - S.y)) / L : 0;
            hit = true;
        }
        if (!hit) continue;
        // The insertion changes the table, so a, b and the list being looped over are out of date
        // and the method has to return. Nothing is put into data, so moving the mouse before the
        // release does not drag the new point.
        if (insertPointInSegment(s.to, t)) {
            markEditorOutOfDate();
            return true;
        }
        VQMessageCenter::addMessage(std::string());
        // After a refused insertion the press can still start a new end below.
        break;
    }
    // A new start or end beyond the nearest end of a piece.
    const End* end = nullptr;
    double endDistance = std::numeric_limits<double>::infinity();
    for (const End& e : ends_) {
        const double d = squared(view(tableEntries_[static_cast<size_t>(e.index)]), press);
        // On equal distances the later entry wins. A lone point is listed as start and then as
        // end, so the curve grows forwards from it.
        if (d <= endDistance) endDistance = d, end = &e;
    }
    // Takes a press more than 4 and less than 70 units away. Nearer ones would put the new point
    // on top of the end.
    if (end && endDistance > 16 && endDistance < 4900) return startNewEnd(*end, press, data);
    // The first point of an empty curve.
    if (tableContent_.empty()) {
        PL fresh = PL::dictionary();
        fresh.set("XY", PL::string(pairText(toData(press))));
        PL add = PL::dictionary();
        add.set("Object", fresh);
        add.set("Number", PL::integer(0));
        addAMapLine(add);
        data.set("Clicked on point", PL::integer(0));
        data.set("Location in data", PL::integer(0));
        data.set("What", PL::string("Drag"));
        // Adding the row is this gesture's undo step. With the flag set, the drag that follows
        // does not record the row again, and the release is not taken for a click.
        data.set("RecordedUndo", PL::boolean(true));
        markEditorOutOfDate();
        return true;
    }
    return false;
}

// Adds a point before the start or after the end of a piece and sets data up so that the same
// gesture goes on dragging it.
bool KRFreehandCommand::startNewEnd(const End& end, _Point2D press, PL& data) {
    // A copy: recording the neighbour's row below rebuilds the entries.
    const KRFreehandEntry N = tableEntries_[static_cast<size_t>(end.index)];
    // A third of the way to the neighbour. Handles of that length on the chord make a straight
    // cubic: with the neighbour at (9, 0) and the press at (0, 0), d is (3, 0).
    const _Point2D at = toData(press), d{(N.x - at.x) / 3, (N.y - at.y) / 3};
    const bool start = end.kind == 1;
    PL fresh = PL::dictionary();
    fresh.set("XY", PL::string(pairText(at)));
    // Handles along the chord, the one towards the neighbour first.
    fresh.set(start ? "After" : "Before", PL::string(pairText(d)));
    fresh.set(start ? "Before" : "After", PL::string(pairText(-d.x, -d.y)));
    PL old = tableContent_[static_cast<size_t>(N.row)];
    old.set("Which", PL::integer(N.row));
    resetPointInfo(old);  // records the neighbour's row before the drag reshapes it
    // A new start takes over the neighbour's row and pushes it down by one; a new end goes into
    // the row after it.
    const int64_t row = start ? N.row : N.row + 1;
    PL add = PL::dictionary();
    add.set("Object", fresh);
    add.set("Number", PL::integer(row));
    addAMapLine(add);
    data.set("What", PL::string(start ? "Drag a new start" : "Drag a new end"));
    // The index follows the same rule as the row. dragNewEnd() finds the neighbour from it, at
    // index + 1 for a start and index − 1 for an end.
    data.set("Location in data", PL::integer(start ? end.index : end.index + 1));
    data.set("Clicked on point", PL::integer(row));
    data.set("Clicked on", PL::string(pairText(press)));
    data.set("RecordedUndo", PL::boolean(true));
    setSelectedPoint(row);
    markEditorOutOfDate();
    return true;
}

// ---- drag ----

void KRFreehandCommand::mouseMovedExtraData(_Point2D mouse, bool first, PL& data) {
    // Marks belong to one mouse position only; snapPointForIndex() makes new ones if the point
    // still snaps.
    snapMarks_.reset();
    const int64_t row = integer(data, "Clicked on point");
    if (tableEntries_.empty() || row < 0 || row >= static_cast<int64_t>(tableContent_.size())) return;
    const std::string what = textOf(data, "What");
    const _Point2D m = toData(mouse);
    if (what == "Drag") {
        const int64_t index = integer(data, "Location in data");
        if (index < 0 || index >= static_cast<int64_t>(tableEntries_.size())) return;
        // Must run before the row is written, or undo would bring back the moved point.
        recordRowOnce(row, data);
        // Rounds to the power of ten nearest to half a view unit, which keeps the numbers in the
        // table short without a visible jump. At 50 view units per data unit, 0.5 / 50 = 0.01, so
        // g = 100 and 3.14159 becomes 3.14. If no usable step comes out, the value stays as it is.
        const auto round = [](double v, double scale) {
            const double g = std::pow(10.0, -std::round(std::log10(std::fabs(0.5 / scale))));
            return std::isfinite(g) && g > 0 ? std::round(v * g) / g : v;
        };
        std::string text;
        const _Point2D snapped = snapPointForIndex({round(m.x, mapping_.xscale), round(m.y, mapping_.yscale)},
                                                   index, text, true);
        // The row and its entry are written together, which keeps them in step without computing
        // all entries again.
        setRowKey(row, "XY", text);
        tableEntries_[static_cast<size_t>(index)].x = snapped.x;
        tableEntries_[static_cast<size_t>(index)].y = snapped.y;
    } else if (what == "Drag a new end" || what == "Drag a new start") {
        // Nothing is recorded here, because startNewEnd() has already done so for the new row and
        // its neighbour.
        dragNewEnd(mouse, row, what == "Drag a new start", integer(data, "Location in data"));
    } else if (what == "Drag After" || what == "Drag Before") {
        dragHandle(m, row, what == "Drag After", first, data);
    } else {
        VQMessageCenter::addMessage(std::string());
        return;
    }
    markEditorOutOfDate();
    reportChanged();
}

// Makes a whole drag one undo step. The presence of the flag is tested, not its value, and data
// lives as long as the gesture.
void KRFreehandCommand::recordRowOnce(int64_t row, PL& data) {
    if (data.get("RecordedUndo")) return;
    PL old = tableContent_[static_cast<size_t>(row)];
    old.set("Which", PL::integer(row));
    // The old row carries its own number under "Which", so undoing can put it back in the right
    // place.
    recordUndoFor(*this, "resetPointInfo:", old);  // the marks are dropped when it is undone
    data.set("RecordedUndo", PL::boolean(true));
}

// Writes to the table without recording anything, so the caller must have recorded the row. The
// key's invalid mark goes too, since the new text is readable; keyDown() goes by that mark for
// "XY".
void KRFreehandCommand::setRowKey(int64_t row, const char* key, const std::string& text) {
    tableContent_[static_cast<size_t>(row)].set(key, PL::string(text));
    tableContent_[static_cast<size_t>(row)].remove(std::string(key) + "_Invalid");
}

// Runs on each move of a new end. It places the point under the mouse and bends the segment to its
// neighbour, working in view units so that angles are those the user sees.
void KRFreehandCommand::dragNewEnd(_Point2D mouse, int64_t row, bool start, int64_t index) {
    // The neighbour is the point the new one grows from.
    const int64_t neighbour = start ? index + 1 : index - 1;
    if (index < 0 || neighbour < 0 || neighbour >= static_cast<int64_t>(tableEntries_.size()) ||
        index >= static_cast<int64_t>(tableEntries_.size()))
        return;
    // A reference into the entries. It stays good because setRowKey() touches only the table, so
    // recomputeTableEntries() has to remain the last step.
    KRFreehandEntry& N = tableEntries_[static_cast<size_t>(neighbour)];
    const _Point2D Nv = toView(N.x, N.y);
    const _Point2D d = start ? _Point2D{Nv.x - mouse.x, Nv.y - mouse.y} : _Point2D{mouse.x - Nv.x, mouse.y - Nv.y};
    const double L = std::hypot(d.x, d.y);
    // Refuses zero and NaN, for which the chord has no direction.
    if (!(L > 0)) return;
    const _Point2D c{d.x / L, d.y / L};
    const double hx = start ? N.bx : N.ax, hy = start ? N.by : N.ay;
    _Point2D u = c;
    if (std::isfinite(hx) && std::isfinite(hy)) {
        const _Point2D hv{hx * mapping_.xscale, hy * mapping_.yscale};
        const double len = std::hypot(hv.x, hv.y);
        if (len > 0) u = {hv.x / len, hv.y / len};
    } else {
        tableContent_[static_cast<size_t>(N.row)].remove(start ? "Before_Invalid" : "After_Invalid");
    }
    // The neighbour's handle keeps its direction; the new point's handle mirrors
    // it across the perpendicular of the chord.
    const double dot = u.x * c.x + u.y * c.y;
    // Subtracting twice the part along the chord flips that part and keeps the rest, which gives a
    // symmetric arch. For a new end with L = 30, c = (1, 0) and u = (0.6, 0.8), the neighbour's
    // handle is (6, 8) and the new point's (−6, 8).
    const _Point2D mirrored{(L / 3) * (u.x - 2 * dot * c.x), (L / 3) * (u.y - 2 * dot * c.y)};
    const auto toDataOffset = [&](_Point2D v) { return _Point2D{v.x / mapping_.xscale, v.y / mapping_.yscale}; };
    const _Point2D neighbourHandle = toDataOffset({(L / 3) * u.x, (L / 3) * u.y}), own = toDataOffset(mirrored);
    setRowKey(N.row, start ? "Before" : "After", pairText(neighbourHandle));
    const _Point2D at = toData(mouse);
    setRowKey(row, "XY", pairText(at));
    setRowKey(row, start ? "After" : "Before", pairText(own));
    // The outer handle is the exact opposite of the inner one. When the next point is drawn out
    // from here, its drag reads this handle and keeps the direction, so the curve goes on without
    // a corner.
    setRowKey(row, start ? "Before" : "After", pairText(-own.x, -own.y));
    recomputeTableEntries();
}

// Moves one handle of a point. If the two handles formed a straight line when the drag began, the
// other one turns along with it.
void KRFreehandCommand::dragHandle(_Point2D m, int64_t row, bool after, bool first, PL& data) {
    const int64_t index = integer(data, "Location in data");
    if (index < 0 || index >= static_cast<int64_t>(tableEntries_.size())) return;
    // A copy, so the values stay those from before this move while the row is recorded and
    // rewritten.
    const KRFreehandEntry e = tableEntries_[static_cast<size_t>(index)];
    if (!data.get("RecordedUndo")) {
        recordRowOnce(row, data);
        const double a1 = std::atan2(e.ay * mapping_.yscale, e.ax * mapping_.xscale);
        const double a2 = std::atan2(e.by * mapping_.yscale, e.bx * mapping_.xscale);
        // Zero when the handles point in opposite directions; up to 0.1 radians still counts as a
        // smooth point. A missing handle makes this NaN and the answer false. It is decided once
        // per drag, because later moves see handles that the drag has already turned.
        const double apart = std::fabs(std::fabs(a1 - a2) - M_PI);
        data.set("Same Slope", PL::boolean(std::isfinite(apart) && apart < 0.1));
    }
    const _Point2D dragged{m.x - e.x, m.y - e.y};
    setRowKey(row, after ? "After" : "Before", pairText(dragged));
    const PL* same = data.get("Same Slope");
    if (same && same->asBool()) {
        // The other handle is turned but keeps its length in view units. With the dragged handle
        // at (3, 4) and a length of 10, it becomes (−6, −8).
        const double ox = after ? e.bx : e.ax, oy = after ? e.by : e.ay;
        const double length = std::hypot(ox * mapping_.xscale, oy * mapping_.yscale);
        const _Point2D dv{dragged.x * mapping_.xscale, dragged.y * mapping_.yscale};
        const double dl = std::hypot(dv.x, dv.y);
        // A handle dragged exactly onto its point has no direction, so the other one is left
        // alone.
        if (dl > 0 && std::isfinite(length))
            setRowKey(row, after ? "Before" : "After",
                      pairText(-dv.x / dl * length / mapping_.xscale, -dv.y / dl * length / mapping_.yscale));
    }
    recomputeTableEntries();
}

// ---- release ----

void KRFreehandCommand::mouseUpWithData(PL& data) {
    // A press on a point without any move has recorded nothing, which makes it a click: it selects
    // the point, or deselects it if it was selected already.
    if (textOf(data, "What") == "Drag" && !data.get("RecordedUndo")) {
        const int64_t index = integer(data, "Location in data");
        setSelectedPoint(index == selectedPoint_ ? -1 : index);
    }
    snapMarks_.reset();
    // Only the composed drawing is marked, to get rid of the snap marks; the curve is still
    // current.
    graphUpToDate_ = false;
    KRDrawingCommand::mouseUpWithData(data);
}

// ---- snapping ----

_Point2D KRFreehandCommand::snapPointForIndex(_Point2D p, int64_t index, std::string& text, bool marks) {
    // Filled in first, so that the returns without snapping also hand back a text that matches the
    // point.
    text = pairText(p);
    if (tableEntries_.empty()) {
        VQMessageCenter::addMessage(std::string());
        return p;
    }
    // The other end of the same piece, found next to this one because makeBackground() stores
    // start and end as pairs. Inner points are not in ends_, so they get no partner and do not
    // snap.
    std::optional<int64_t> partner;
    for (size_t k = 0; k < ends_.size(); ++k) {
        if (ends_[k].index != index) continue;
        if (ends_[k].kind == 2 && k > 0) partner = ends_[k - 1].index;
        if (ends_[k].kind == 1 && k + 1 < ends_.size()) partner = ends_[k + 1].index;
    }
    // A lone point is its own partner and has nothing to snap to.
    if (!partner || *partner == index) return p;
    const KRFreehandEntry& q = tableEntries_[static_cast<size_t>(*partner)];
    // Measured in view units, so the snapping distance of 5 feels the same whatever the ranges
    // are.
    const double ax = std::fabs((q.x - p.x) * mapping_.xscale), ay = std::fabs((q.y - p.y) * mapping_.yscale);
    if (ax >= 5 && ay >= 5) return p;
    const _Point2D Q = toView(q.x, q.y);
    auto group = VQDrawingGroup::create();
    const VQColor blue = VQColor::rgb(0, 0, 1);
    auto label = [&](const char* words, _Point2D at) {
        if (auto t = VQDrawingExpressionText::stringAtPoint(
                words, at, VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(9), blue)))
            group->addObject(t);
    };
    auto line = [&](_Point2D a, _Point2D b) {
        if (auto l = VQDrawingPath::singleLineFrom(a, b)) {
            l->setCurveStyle(VQDrawingStyleCurve::createWithColor(blue, 1));
            group->addObject(l);
        }
    };
    _Point2D result = p;
    if (ax < 5 && ay < 5) {
        result = {q.x, q.y};
        text = objectValueForColumnRow("XY", q.row);  // the same text closes the piece
        label("same point", {Q.x + 3, Q.y});
    } else if (ax < 5) {
        // Only x is close enough: the point takes the partner's x, keeps its own y, and a guide
        // line joins the two.
        result.x = q.x;
        line(Q, toView(q.x, p.y));
        label("same x", {Q.x + 3, Q.y});
        text = pairText(result);
    } else {
        result.y = q.y;
        line(Q, toView(p.x, q.y));
        label("same y", {Q.x, Q.y + 3});
        text = pairText(result);
    }
    // Without marks the snapped point and its text are still returned, but snapMarks_ is left as
    // it was.
    if (marks) snapMarks_ = group;
    return result;
}

// ---- keys ----

bool KRFreehandCommand::keyDown(int keyCode) {
    const int64_t n = static_cast<int64_t>(tableEntries_.size());
    // Reads the table at the moment of the call, so after a removal it sees the rows as they have
    // moved up.
    auto valid = [&](int64_t i) {
        return i >= 0 && i < static_cast<int64_t>(tableContent_.size()) &&
               !tableContent_[static_cast<size_t>(i)].get("XY_Invalid");
    };
    if ((keyCode == 51 || keyCode == 117) && selectedPoint_ >= 0 && selectedPoint_ < n) {
        const int64_t i = selectedPoint_;
        removeAPointLine(PL::integer(tableEntries_[static_cast<size_t>(i)].row));
        // The selection goes to the point before the removed one if it is readable, otherwise to
        // what has moved into the gap. With point 3 removed, 2 is tried and then 3. After removing
        // the first point, the first readable row is taken; −1 means no selection.
        int64_t next = -1;
        if (i > 0 && valid(i - 1))
            next = i - 1;
        else if (i > 0 && valid(i))
            next = i;
        else if (i == 0)
            for (int64_t k = 0; k < static_cast<int64_t>(tableContent_.size()) && next < 0; ++k)
                if (valid(k)) next = k;
        setSelectedPoint(next);
    } else if ((keyCode == 124 || keyCode == 123) && selectedPoint_ >= 0) {
        const int64_t step = keyCode == 124 ? 1 : -1;
        // Steps over unreadable points. If none is left in that direction, the selection stays
        // where it is.
        for (int64_t k = selectedPoint_ + step; k >= 0 && k < n; k += step) {
            const KRFreehandEntry& e = tableEntries_[static_cast<size_t>(k)];
            if (std::isfinite(e.x) && std::isfinite(e.y)) {
                setSelectedPoint(k);
                break;
            }
        }
    }
    markEditorOutOfDate();
    return true;
}
