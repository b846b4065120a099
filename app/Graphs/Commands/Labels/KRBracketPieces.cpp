// The pieces of a curly brace. An arc is never cut: when it passes the
// skip test it is added whole (a line joins it to the current point when
// the pen is down). Lines are cut at the clip's edges, and a cut end lifts
// the pen so that no line runs along the edge to the next piece.
#include "app/Graphs/Commands/Labels/KRBracketPieces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

bool skipped(_Point2D p, _Point2D q, const VQRect& c) {
    const double minX = c.x, maxX = c.x + c.width, minY = c.y, maxY = c.y + c.height;
    return (p.x < minX && q.x < minX) || (p.y < minY && q.y < minY) || (p.x > maxX && q.x > maxX) ||
           (p.y > maxY && q.y > maxY);
}

void startAt(_Point2D p, KRBracketPath& path) {
    if (!path) path.emplace();
    path->moveTo(p.x, p.y);
}

struct ArcAngles {
    double start, end;
    bool clockwise;
};

// The arc joins the current point with a line only where the two differ:
// the path's own arc always draws one, so its curves are copied over.
void addArc(_Point2D centre, double radius, ArcAngles a, _Point2D p, KRBracketPath& path, signed char& pen) {
    if (pen == 0) {
        startAt(p, path);
        pen = 1;
    }
    platform::GraphicsPath arc;
    arc.addArc(centre.x, centre.y, radius, a.start, a.end, a.clockwise);
    const platform::GraphicsPoint first = arc.elements().front().points[0];
    const platform::GraphicsPoint current = path->currentPoint();
    const double slack = 1e-9 * std::max({1.0, std::fabs(first.x), std::fabs(first.y)});
    if (std::fabs(first.x - current.x) > slack || std::fabs(first.y - current.y) > slack) path->lineTo(first.x, first.y);
    for (const auto& e : arc.elements())
        if (e.type == platform::GraphicsPath::ElementType::CurveTo)
            path->curveTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
}

// One straight piece along an axis: `along` picks the coordinate that runs,
// `at` makes a point of a running value and the fixed one of an end.
template <class Along, class At>
void addLine(_Point2D p, _Point2D q, double lo, double hi, Along along, At at, KRBracketPath& path, signed char& pen) {
    const double a = along(p), b = along(q);
    if (b > a) {
        if (a < lo) startAt(at(lo, p), path);
        else if (pen == 0) startAt(p, path);
        const _Point2D to = b > hi ? at(hi, q) : q;
        path->lineTo(to.x, to.y);
        pen = b > hi ? 0 : 1;
    } else if (b < a) {
        if (a > hi) startAt(at(hi, p), path);
        else if (pen == 0) startAt(p, path);
        const _Point2D to = b < lo ? at(lo, q) : q;
        path->lineTo(to.x, to.y);
        pen = b < lo ? 0 : 1;
    }
}

}  // namespace

void KRBracketHorizontalArc(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen) {
    if (skipped(p, q, clip)) {
        pen = 0;
        return;
    }
    const bool right = q.x > p.x, up = q.y > p.y;
    const ArcAngles a = right ? (up ? ArcAngles{-kPi / 2, 0, false} : ArcAngles{kPi / 2, 0, true})
                              : (up ? ArcAngles{-kPi / 2, -kPi, true} : ArcAngles{kPi / 2, kPi, false});
    addArc({p.x, q.y}, std::fabs(q.x - p.x), a, p, path, pen);
}

void KRBracketVerticalArc(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen) {
    if (skipped(p, q, clip)) {
        pen = 0;
        return;
    }
    const bool right = q.x > p.x, up = q.y > p.y;
    const ArcAngles a = right ? (up ? ArcAngles{kPi, kPi / 2, true} : ArcAngles{-kPi, -kPi / 2, false})
                              : (up ? ArcAngles{0, kPi / 2, false} : ArcAngles{0, -kPi / 2, true});
    addArc({q.x, p.y}, std::fabs(q.x - p.x), a, p, path, pen);
}

void KRBracketHorizontalLine(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen) {
    if (skipped(p, q, clip)) {
        pen = 0;
        return;
    }
    addLine(
        p, q, clip.x, clip.x + clip.width, [](_Point2D v) { return v.x; },
        [](double x, _Point2D v) { return _Point2D{x, v.y}; }, path, pen);
}

void KRBracketVerticalLine(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen) {
    if (skipped(p, q, clip)) {
        pen = 0;
        return;
    }
    addLine(
        p, q, clip.y, clip.y + clip.height, [](_Point2D v) { return v.y; },
        [](double y, _Point2D v) { return _Point2D{v.x, y}; }, path, pen);
}

namespace {

// The braces whose bar runs horizontally (tip up for sign +1, down for -1).
void horizontalBar(_Point2D s, _Point2D t, _Point2D e, double r, double sign, const VQRect& clip, KRBracketPath& path,
                   signed char& pen) {
    const double bar = t.y - sign * r, corner = t.y - sign * 2 * r;
    const bool sBeyond = sign > 0 ? s.y < t.y : s.y > t.y;
    const bool eBeyond = sign > 0 ? e.y < t.y : e.y > t.y;
    const double ys = sBeyond ? corner : t.y, ye = eBeyond ? corner : t.y;
    KRBracketVerticalLine(s, {s.x, ys}, clip, path, pen);
    const double a = t.x > s.x ? s.x + r : s.x - r, b = t.x > s.x ? t.x - r : t.x + r;
    KRBracketVerticalArc({s.x, ys}, {a, bar}, clip, path, pen);
    KRBracketHorizontalLine({a, bar}, {b, bar}, clip, path, pen);
    KRBracketHorizontalArc({b, bar}, t, clip, path, pen);
    const double c = t.x > e.x ? t.x - r : t.x + r, d = t.x > e.x ? e.x + r : e.x - r;
    KRBracketVerticalArc(t, {c, bar}, clip, path, pen);
    KRBracketHorizontalLine({c, bar}, {d, bar}, clip, path, pen);
    KRBracketHorizontalArc({d, bar}, {e.x, ye}, clip, path, pen);
    KRBracketVerticalLine({e.x, ye}, e, clip, path, pen);
}

// The braces whose bar runs vertically (tip right for sign +1, left for -1).
void verticalBar(_Point2D s, _Point2D t, _Point2D e, double r, double sign, const VQRect& clip, KRBracketPath& path,
                 signed char& pen) {
    const double bar = t.x - sign * r, corner = t.x - sign * 2 * r;
    const bool sBeyond = sign > 0 ? s.x < t.x : s.x > t.x;
    const bool eBeyond = sign > 0 ? e.x < t.x : e.x > t.x;
    const double xs = sBeyond ? corner : t.x, xe = eBeyond ? corner : t.x;
    KRBracketHorizontalLine(s, {xs, s.y}, clip, path, pen);
    const double a = t.y > s.y ? s.y + r : s.y - r, b = t.y > s.y ? t.y - r : t.y + r;
    KRBracketHorizontalArc({xs, s.y}, {bar, a}, clip, path, pen);
    KRBracketVerticalLine({bar, a}, {bar, b}, clip, path, pen);
    KRBracketVerticalArc({bar, b}, t, clip, path, pen);
    const double c = t.y > e.y ? t.y - r : t.y + r, d = t.y > e.y ? e.y + r : e.y - r;
    KRBracketHorizontalArc(t, {bar, c}, clip, path, pen);
    KRBracketVerticalLine({bar, c}, {bar, d}, clip, path, pen);
    KRBracketVerticalArc({bar, d}, {xe, e.y}, clip, path, pen);
    KRBracketHorizontalLine({xe, e.y}, e, clip, path, pen);
}

}  // namespace

void KRBracketHorizontalTipAbove(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                 signed char& pen) {
    horizontalBar(s, t, e, r, 1, clip, path, pen);
}

void KRBracketHorizontalTipBelow(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                 signed char& pen) {
    horizontalBar(s, t, e, r, -1, clip, path, pen);
}

void KRBracketHorizontalTipRight(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                 signed char& pen) {
    verticalBar(s, t, e, r, 1, clip, path, pen);
}

void KRBracketHorizontalTipLeft(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                signed char& pen) {
    verticalBar(s, t, e, r, -1, clip, path, pen);
}
