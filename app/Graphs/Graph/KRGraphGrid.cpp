/*
 * Decides which grid lines a Cartesian graph asks for and gathers the drawings into one group. The
 * stacking switches choose one of four planners; each looks at the pairs of axes through a small
 * read-only view and appends requests that say whether the two lines on the plot area's edges are
 * included. The builder then hands the requests, in plan order, to the caller's maker, which alone
 * knows where lines lie and how they look. Nothing is kept between calls.
 */
#include "app/Graphs/Graph/KRGraphGrid.h"

#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {

// Holds only a reference, so it must not outlive the situation it reads. Axis lookups are
// unchecked; plan() makes sure that both main axes exist before any planner uses them.
struct View {
    const KRGridSituation& s;
    long nX() const { return static_cast<long>(s.xAxes.size()) - 1; }
    long nY() const { return static_cast<long>(s.yAxes.size()) - 1; }
    const KRAxisSwitches& x(long i) const { return s.xAxes[static_cast<size_t>(i)]; }
    const KRAxisSwitches& y(long j) const { return s.yAxes[static_cast<size_t>(j)]; }
    KRGridCell cell(long i, long j) const {
        // Cells lie row by row: with nX() = 2, the pair (1, 1) is at 1 * 3 + 1 = 4. An index past
        // the list yields a cell that does not exist, which the planners skip.
        size_t k = static_cast<size_t>(j * (nX() + 1) + i);
        return k < s.cells.size() ? s.cells[k] : KRGridCell{};
    }
    // A list shorter than the number of axes reads as false, so an axis without an entry gets no
    // lines.
    static bool flag(const std::vector<bool>& list, long k) {
        return k >= 0 && static_cast<size_t>(k) < list.size() && list[static_cast<size_t>(k)];
    }
    bool xTicks(long i) const { return flag(s.xTicksExist, i); }
    bool yTicks(long j) const { return flag(s.yTicksExist, j); }
    // A y axis covers the edge on the side where it draws its numbers.
    bool coversLeft(long j) const { return y(j).drawsLabels && !y(j).onRight; }
    bool coversRight(long j) const { return y(j).drawsLabels && y(j).onRight; }
    bool anyLabels(const std::vector<KRAxisSwitches>& axes) const {
        // Starts at 1 because the callers test the main axis separately.
        for (size_t k = 1; k < axes.size(); ++k)
            if (axes[k].drawsLabels) return true;
        return false;
    }
    // The far edge of joined axes: kept with a pad; dropped by a box or when
    // there are no split axes; otherwise kept unless a split axis of normal
    // length draws its numbers there.
    bool farEdge(double pad, long count, const std::vector<KRAxisSwitches>& axes) const {
        // The pad is tested first, so it keeps the edge line even when there is a box.
        if (pad > 0) return true;
        if (s.box || count == 0) return false;
        // Joined axes share their start and the longest fills the room. With a relative length of
        // 1.5 the main axis ends at two thirds of it, away from the far side where the numbers
        // stand.
        for (size_t k = 1; k < axes.size(); ++k)
            if (axes[k].relativeToMain > 1) return true;
        return !anyLabels(axes);
    }
    void vertical(std::vector<KRGridRequest>& out, long i, long j, bool low, bool high) const {
        if (s.xLines && xTicks(i)) out.push_back({i, j, true, low, high});
    }
    void horizontal(std::vector<KRGridRequest>& out, long i, long j, bool low, bool high) const {
        if (s.yLines && yTicks(j)) out.push_back({i, j, false, low, high});
    }
};

}  // namespace

std::vector<KRGridRequest> KRGraphGrid::plan(const KRGridSituation& situation) {
    std::vector<KRGridRequest> out;
    if (!situation.drawGrid || situation.xAxes.empty() || situation.yAxes.empty()) return out;
    if (!situation.stackX && !situation.stackY)
        planJoined(situation, out);
    else if (!situation.stackX)
        planJoinedX(situation, out);
    else if (!situation.stackY)
        planJoinedY(situation, out);
    else
        planStacked(situation, out);
    return out;
}

// Only the pair of main axes asks for lines here; split axes merely influence the far edges.
// Vertical lines have their far edge on the right, where joined y axes stand, hence the right pad
// and the y axes in that call, and the reverse for horizontal lines.
void KRGraphGrid::planJoined(const KRGridSituation& s, std::vector<KRGridRequest>& out) {
    View v{s};
    KRGridCell c = v.cell(0, 0);
    if (!c.exists || c.isEmpty) return;
    v.vertical(out, 0, 0, !s.box && !v.y(0).drawsLabels, v.farEdge(s.padRight, v.nY(), s.yAxes));
    v.horizontal(out, 0, 0, !s.box && !v.x(0).drawsLabels, v.farEdge(s.padAbove, v.nX(), s.xAxes));
}

void KRGraphGrid::planJoinedX(const KRGridSituation& s, std::vector<KRGridRequest>& out) {
    View v{s};
    for (long j = 0; j <= v.nY(); ++j) {
        if (!v.cell(0, j).exists || !v.y(j).usedByCommand) continue;
        v.vertical(out, 0, j, !s.box && !v.coversLeft(j), !s.box && !v.coversRight(j));
        // Between two stacked y axes the lower one keeps its top line, and the upper one keeps its
        // bottom line unless each axis has its own box.
        bool below = (j > 0 && !s.boxPerAxis) || (!s.box && !v.x(0).drawsLabels);
        bool above = j < v.nY() || (!s.box && v.nX() >= 1 && !v.anyLabels(s.xAxes));
        v.horizontal(out, 0, j, below, above);
    }
}

void KRGraphGrid::planJoinedY(const KRGridSituation& s, std::vector<KRGridRequest>& out) {
    View v{s};
    for (long i = 0; i <= v.nX(); ++i) {
        if (!v.cell(i, 0).exists || !v.x(i).usedByCommand) continue;
        bool left = !s.box || (i > 0 && !s.boxPerAxis);
        bool right = i < v.nX() || s.padRight != 0 || (!s.box && v.nY() >= 1 && !v.anyLabels(s.yAxes));
        v.vertical(out, i, 0, left, right);
        v.horizontal(out, i, 0, !s.box && !v.x(i).drawsLabels, !s.box);
    }
}

void KRGraphGrid::planStacked(const KRGridSituation& s, std::vector<KRGridRequest>& out) {
    View v{s};
    const long nX = v.nX(), nY = v.nY();
    for (long j = 0; j <= nY; ++j) {
        for (long i = 0; i <= nX; ++i) {
            KRGridCell c = v.cell(i, j);
            if (!c.exists) continue;
            // A zero scale means that this direction has no mapping in the cell. The two
            // directions are tested apart, so a cell can still get lines in the other one.
            if (c.scaleX != 0) {
                bool left = (i > 0 && !s.boxPerAxis) || (i == 0 && s.padLeft != 0) || (!s.box && !v.coversLeft(j));
                bool right =
                    (i < nX && !s.boxPerAxis) || (i == nX && s.padRight != 0) || (!s.box && !v.coversRight(j));
                // Mirrored tick marks lie on the outer edges: only a pad keeps a line there.
                if (s.mirrorYTicks && i == 0) left = left && s.padLeft != 0;
                if (s.mirrorYTicks && i == nX) right = right && s.padRight != 0;
                v.vertical(out, i, j, left, right);
            }
            if (c.scaleY != 0) {
                bool below = (j > 0 && !s.boxPerAxis) || (j == 0 && s.padBelow != 0) ||
                             (!s.box && !v.x(i).drawsLabels);
                bool above = !s.box || (j < nY && !s.boxPerAxis) || (j == nY && s.padAbove != 0);
                if (s.mirrorXTicks && j == nY) above = above && s.padAbove != 0;
                v.horizontal(out, i, j, below, above);
            }
        }
    }
}

// Returns null rather than an empty group, so callers must test the result. A missing maker, or
// one that answers null for a request, simply adds nothing.
VQDrawingGroup::Ptr KRGraphGrid::build(const KRGridSituation& situation, const LineMaker& maker) {
    auto grid = VQDrawingGroup::createWithCapacity(10);
    grid->setDescriptionString("Grid");
    if (situation.box) grid->setCrop(VQDrawingPathRectangle::createWithRect(situation.graphRegion));
    for (const auto& request : plan(situation))
        if (auto lines = maker ? maker(request) : nullptr) grid->addObject(lines);
    return grid->isEmpty() ? nullptr : grid;
}
