// The segment lists of the four frame styles and the break marks between
// stacked axes. Each list is sized once for the most segments it can hold.
#include <algorithm>

#include "app/Graphs/Graph/KRGraphFrame.h"

// Builds one closed rectangle per cell, each running bottom, right, top, left so that its segments
// join end to end. A stacked direction takes its ranges from the axes and ignores the limits
// passed in; otherwise the limits form a single range. Two stacked x axes and three stacked y axes
// give 6 cells and 24 segments.
std::vector<KRGraphFrame::Segment> KRGraphFrame::rectangles(double h0, double h1, double v0, double v1) const {
    std::vector<std::pair<double, double>> across, along;
    if (xStacked())
        for (long i = 0; i <= nX(); ++i) across.emplace_back(xs(i), xe(i));
    else
        across.emplace_back(h0, h1);
    if (yStacked())
        for (long j = 0; j <= nY(); ++j) along.emplace_back(ys(j), ye(j));
    else
        along.emplace_back(v0, v1);

    std::vector<Segment> list;
    list.reserve(4 * across.size() * along.size());
    for (const auto& [b, t] : along) {
        for (const auto& [l, r] : across) {
            list.push_back({l, b, r, b});
            list.push_back({r, b, r, t});
            list.push_back({r, t, l, t});
            list.push_back({l, t, l, b});
        }
    }
    return list;
}

std::vector<KRGraphFrame::Segment> KRGraphFrame::noneSegments() const {
    // Axes that are not stacked may end at different places, so the farthest end is taken for the
    // single range. The start comes from axis 0 alone.
    double xEnd = xe(0), yEnd = ye(0);
    for (long i = 1; i <= nX(); ++i) xEnd = std::max(xEnd, xe(i));
    for (long j = 1; j <= nY(); ++j) yEnd = std::max(yEnd, ye(j));
    return rectangles(xs(0), xEnd, ys(0), yEnd);
}

// Along the right side a run of stacked y axes ends at an axis break and
// wherever an axis draws its own line there.
void KRGraphFrame::addRightRuns(std::vector<Segment>& list, double x) const {
    long start = 0;
    for (long j = 1; j <= nY() + 1; ++j) {
        // The index one past the last axis forces a split, which closes the final run. With three
        // axes, no lines of their own on the right and a break before axis 2, the runs are ys(0)
        // to ye(1) and ys(2) to ye(2).
        bool split = j > nY() || yAxis(j).breakBefore || hasRightLine(j - 1) || hasRightLine(j);
        if (!split) continue;
        list.push_back({x, ys(start), x, ye(j - 1)});
        start = j;
    }
}

// The left side ignores breaks: only axes with a line of their own there split it.
void KRGraphFrame::addLeftRuns(std::vector<Segment>& list, double x) const {
    long start = 0;
    for (long j = 1; j <= nY() + 1; ++j) {
        // Testing both neighbours isolates an axis with its own line: the run below ends before it
        // and a new one starts after it.
        bool split = j > nY() || hasLeftLine(j - 1) || hasLeftLine(j);
        if (!split) continue;
        list.push_back({x, ys(start), x, ye(j - 1)});
        start = j;
    }
}

std::vector<KRGraphFrame::Segment> KRGraphFrame::oneBoxSegments() const {
    const VQRect& g = geometry_.graphRegion;
    const double left = g.x, right = g.x + g.width, bottom = g.y, top = g.y + g.height;
    const bool mX = geometry_.mirrorXTicks;
    std::vector<Segment> list;
    // Each further axis adds at most 18 segments: one on either side, plus two edges with two
    // break halves of four segments each. Keep the factor in step when a mark gains segments.
    list.reserve(static_cast<size_t>(18 * (nX() + nY()) + 6));

    if (xStacked()) {
        // The first piece starts at the region's edge, not at xs(0), so it also covers any room
        // before the first axis.
        list.push_back({left, bottom, xe(0), bottom});
        for (long i = 1; i <= nX(); ++i) list.push_back({xs(i), bottom, xe(i), bottom});
    } else {
        list.push_back({left, bottom, right, bottom});
    }
    if (yStacked())
        addRightRuns(list, right);
    else
        list.push_back({right, bottom, right, top});
    // Only mirrored x ticks split the top edge by axis; otherwise it is one line across, which is
    // why the break marks below leave out the top.
    if (xStacked() && mX) {
        list.push_back({xe(0), top, left, top});
        for (long i = 1; i <= nX(); ++i) list.push_back({xs(i), top, xe(i), top});
    } else {
        list.push_back({left, top, right, top});
    }
    if (yStacked())
        addLeftRuns(list, left);
    else
        list.push_back({left, bottom, left, top});

    if (xStacked()) {
        for (long i = 1; i <= nX(); ++i) {
            if (!xAxis(i).breakBefore) continue;
            for (double y : {bottom, top}) {
                // The exact comparison works because y is a copy of top, not a computed value.
                if (y == top && !mX) continue;
                addXClosingHalf(list, i, y);
                addXOpeningHalf(list, i, y);
            }
        }
    }
    if (yStacked()) {
        for (long j = 1; j <= nY(); ++j) {
            if (!yAxis(j).breakBefore) continue;
            for (double x : {left, right}) {
                addYClosingHalf(list, j, x);
                addYOpeningHalf(list, j, x);
            }
        }
    }
    return list;
}

std::vector<KRGraphFrame::Segment> KRGraphFrame::onlyAxisSegments() const {
    const VQRect& g = geometry_.graphRegion;
    const double left = g.x, right = g.x + g.width, bottom = g.y, top = g.y + g.height;
    const double pL = geometry_.padLeft, pR = geometry_.padRight, pB = geometry_.padBelow;
    const bool mX = geometry_.mirrorXTicks, mY = geometry_.mirrorYTicks;
    std::vector<Segment> list;
    list.reserve(static_cast<size_t>(18 * (nX() + nY()) + 10));

    if (xAxis(0).drawsLabels) {
        // The line covers only the axis's own length, inset by the padding, whereas the box style
        // runs along the whole region edge.
        list.push_back({left + pL, bottom, left + pL + xw(0), bottom});
        if (!xJoined() && mX) {
            // A single axis ends its mirrored line at the right padding; with several stacked axes
            // it must stop at the first axis's width, as the loop below adds the others.
            double r = nX() == 0 ? right - pR : left + pL + xw(0);
            list.push_back({r, top, left + pL, top});
        }
    }
    if (yAxis(0).drawsLabels) {
        list.push_back({left, bottom + pB, left, bottom + pB + yh(0)});
        if (mY) list.push_back({right, bottom + pB, right, bottom + pB + yh(0)});
    }
    if (yJoined()) {
        // When joined, axis 1 shares the main axis's starting offset but has its own length, and
        // its line lies on the opposite edge.
        if (yAxis(1).drawsLabels) list.push_back({right, bottom + pB, right, bottom + pB + yh(1)});
    } else {
        for (long j = 1; j <= nY(); ++j) {
            if (!yAxis(j).drawsLabels) continue;
            // An axis can pass both tests when y ticks are mirrored, and then gets a line on
            // either side.
            if (hasLeftLine(j)) list.push_back({left, ys(j), left, ye(j)});
            if (hasRightLine(j)) list.push_back({right, ys(j), right, ye(j)});
        }
    }
    if (!xJoined()) {
        for (long i = 1; i <= nX(); ++i) {
            if (!xAxis(i).drawsLabels) continue;
            list.push_back({xs(i), bottom, xe(i), bottom});
            if (mX) list.push_back({xs(i), top, xe(i), top});
        }
    } else if (xAxis(1).drawsLabels) {
        list.push_back({left + pL, top, left + pL + xw(1), top});
    }

    if (xStacked()) {
        for (long i = 1; i <= nX(); ++i) {
            if (!xAxis(i).breakBefore) continue;
            for (double y : {bottom, top}) {
                if (y == top && !mX) continue;
                // Each half of a break belongs to the axis it touches. If axis i - 1 draws no
                // labels, only the opening half towards axis i appears.
                if (xAxis(i - 1).drawsLabels) addXClosingHalf(list, i, y);
                if (xAxis(i).drawsLabels) addXOpeningHalf(list, i, y);
            }
        }
    }
    if (yStacked()) {
        for (long j = 1; j <= nY(); ++j) {
            if (!yAxis(j).breakBefore) continue;
            if (yAxis(j - 1).drawsLabels) {
                // For y axes a half also needs its axis to have a line on that side, or the mark
                // would hang on an edge without a line.
                if (hasLeftLine(j - 1)) addYClosingHalf(list, j, left);
                if (hasRightLine(j - 1)) addYClosingHalf(list, j, right);
            }
            if (yAxis(j).drawsLabels) {
                if (hasLeftLine(j)) addYOpeningHalf(list, j, left);
                if (hasRightLine(j)) addYOpeningHalf(list, j, right);
            }
        }
    }
    return list;
}

// ---- break marks ----

void KRGraphFrame::addMark(std::vector<Segment>& list, double p, double q, bool vertical) const {
    // The stroke leaves the point, crosses to the opposite side and returns, so a line can
    // continue from the same point. With w = 3 and h = 5 at (100, 0) it visits (103, 5), (97, -5)
    // and (100, 0). On a vertical line w and h change places.
    const double dx = vertical ? breaks_.h : breaks_.w, dy = vertical ? breaks_.w : breaks_.h;
    list.push_back({p, q, p + dx, q + dy});
    list.push_back({p + dx, q + dy, p - dx, q - dy});
    list.push_back({p - dx, q - dy, p, q});
}

void KRGraphFrame::addXClosingHalf(std::vector<Segment>& list, long i, double y) const {
    // The mark sits half the break size before the middle of the gap. For a gap from 100 to 120
    // and s = 4, a is 108: the line runs from 100 to 108 and the mark follows.
    const double e = xe(i - 1), n = xs(i), a = e + (n - e) * 0.5 - breaks_.s / 2;
    list.push_back({e, y, a, y});
    addMark(list, a, y, false);
}

void KRGraphFrame::addXOpeningHalf(std::vector<Segment>& list, long i, double y) const {
    // Mirrors the closing half about the middle of the gap: with the same numbers b is 112. The
    // mark comes first so that the line to the next axis continues from its end.
    const double e = xe(i - 1), n = xs(i), b = e + (n - e) * 0.5 + breaks_.s / 2;
    addMark(list, b, y, false);
    list.push_back({b, y, n, y});
}

void KRGraphFrame::addYClosingHalf(std::vector<Segment>& list, long j, double x) const {
    // Same split as for x, measured along y: the line climbs from the end of axis j - 1 at a fixed
    // x, and the mark is turned for a vertical line.
    const double e = ye(j - 1), n = ys(j), a = e + (n - e) * 0.5 - breaks_.s / 2;
    list.push_back({x, e, x, a});
    addMark(list, x, a, true);
}

void KRGraphFrame::addYOpeningHalf(std::vector<Segment>& list, long j, double x) const {
    // Starts at the upper mark and runs on to the start of axis j, leaving s open between the
    // centres of the two marks.
    const double e = ye(j - 1), n = ys(j), b = e + (n - e) * 0.5 + breaks_.s / 2;
    addMark(list, x, b, true);
    list.push_back({x, b, x, n});
}
