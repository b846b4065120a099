/*
 * Turns a cell mask into directed boundary edges and strings such edges into loops. The builder
 * emits, in index space, one edge wherever a set cell meets an unset one or the grid border;
 * DomainOutlineSegments then scales and shifts them into a 4 x N array. DomainOutlineLoops follows
 * each end point to the equal start point. That comparison is exact, so two edges meeting at a
 * point must compute it with the same arithmetic.
 */
#include "shared/Classes/MeshDomainOutline.h"

#include <map>
#include <utility>

namespace {

constexpr double kApart = 1e-10;

struct Edge {
    double sx, sy, ex, ey;
};

// Keeps a bare pointer into the mask, which must outlive the builder. Edges() moves edges_ out, so
// a builder serves one call.
class OutlineBuilder {
public:
    explicit OutlineBuilder(const CharacterArray& mask) : cells_(mask.Pointer()), m_(mask.m()), n_(mask.n()) {}

    std::vector<Edge> Edges() {
        for (long i = 0; i < m_; ++i)
            if (set(i, 0)) add(i - 0.5, -0.5, i + 0.5, -0.5);
        for (long j = 0; j < n_; ++j) {
            if (set(0, j)) add(-0.5, j + 0.5, -0.5, j - 0.5);
            for (long i = 0; i + 1 < m_; ++i) between(i, j);
            if (set(m_ - 1, j)) add(m_ - 0.5, j - 0.5, m_ - 0.5, j + 0.5);
        }
        for (long j = 0; j + 1 < n_; ++j)
            for (long i = 0; i < m_; ++i) above(i, j);
        for (long i = 0; i < m_; ++i)
            if (set(i, n_ - 1)) add(i + 0.5, n_ - 0.5, i - 0.5, n_ - 0.5);
        return std::move(edges_);
    }

private:
    // The index runs fastest along i, and anything outside the grid counts as unset.
    bool set(long i, long j) const { return i >= 0 && i < m_ && j >= 0 && j < n_ && cells_[i + m_ * j] != 0; }
    void add(double sx, double sy, double ex, double ey) { edges_.push_back({sx, sy, ex, ey}); }

    // The edge between (i, j) and (i + 1, j), if exactly one is set.
    void between(long i, long j) {
        const bool left = set(i, j), right = set(i + 1, j);
        if (left == right) return;
        const double x = i + 0.5;
        Edge e = left ? Edge{x, j - 0.5, x, j + 0.5} : Edge{x, j + 0.5, x, j - 0.5};
        // With only (0, 0) and (1, 1) set in a 2 x 2 mask, both cells meet at (0.5, 0.5). The edge
        // right of (0, 0) then ends at 0.5 - 1e-10 on both axes, exactly where above() starts that
        // cell's upper edge. Each shift here needs its twin there, or the loop breaks.
        if (left) {
            if (j > 0 && !set(i, j - 1) && set(i + 1, j - 1)) e.sx -= kApart, e.sy += kApart;
            if (j < n_ - 1 && !set(i, j + 1) && set(i + 1, j + 1)) e.ex -= kApart, e.ey -= kApart;
        } else {
            if (j > 0 && set(i, j - 1) && !set(i + 1, j - 1)) e.ex += kApart, e.ey += kApart;
            if (j < n_ - 1 && set(i, j + 1) && !set(i + 1, j + 1)) e.sx += kApart, e.sy -= kApart;
        }
        edges_.push_back(e);
    }

    // The edge between (i, j) and (i, j + 1), if exactly one is set.
    void above(long i, long j) {
        const bool below = set(i, j), upper = set(i, j + 1);
        if (below == upper) return;
        const double y = j + 0.5;
        Edge e = below ? Edge{i + 0.5, y, i - 0.5, y} : Edge{i - 0.5, y, i + 0.5, y};
        if (below) {
            if (i > 0 && !set(i - 1, j) && set(i - 1, j + 1)) e.ex += kApart, e.ey -= kApart;
            if (i < m_ - 1 && !set(i + 1, j) && set(i + 1, j + 1)) e.sx -= kApart, e.sy -= kApart;
        } else {
            if (i > 0 && set(i - 1, j) && !set(i - 1, j + 1)) e.sx += kApart, e.sy += kApart;
            if (i < m_ - 1 && set(i + 1, j) && !set(i + 1, j + 1)) e.ex -= kApart, e.ey += kApart;
        }
        edges_.push_back(e);
    }

    const char* cells_;
    long m_, n_;
    std::vector<Edge> edges_;
};

}  // namespace

DoubleArray DomainOutlineSegments(const CharacterArray& mask, double x0, double y0, double dx, double dy) {
    if (mask.IsEmpty()) return DoubleArray();
    const std::vector<Edge> edges = OutlineBuilder(mask).Edges();
    if (edges.empty()) return DoubleArray();
    MutableDoubleArray out(4, static_cast<long>(edges.size()), 1);
    double* to = out.Pointer();
    // Equal index-space points stay bit-equal through this formula. If exactly one of dx and dy is
    // negative, the outline is mirrored and set cells lie on its right.
    for (const Edge& e : edges) {
        *to++ = x0 + dx * e.sx;
        *to++ = y0 + dy * e.sy;
        *to++ = x0 + dx * e.ex;
        *to++ = y0 + dy * e.ey;
    }
    return out;
}

DoubleArray DomainOutlineSegments(const MeshDomain& d, double x0, double y0, double dx, double dy) {
    if (!d.HasIntervals()) return DoubleArray();
    return DomainOutlineSegments(Mask(d), x0, y0, dx, dy);
}

std::vector<std::vector<_Point2D>> DomainOutlineLoops(const DoubleArray& segments) {
    std::vector<std::vector<_Point2D>> loops;
    if (segments.m() != 4) return loops;
    const long count = segments.n() * segments.o();
    const double* s = segments.Pointer();
    // Chained by exact equality of an end point with a start point.
    std::map<std::pair<double, double>, long> startingAt;
    // If two edges share a start point, emplace keeps the first.
    for (long e = 0; e < count; ++e) startingAt.emplace(std::pair{s[4 * e], s[4 * e + 1]}, e);
    std::vector<bool> used(static_cast<size_t>(count), false);
    for (long first = 0; first < count; ++first) {
        if (used[size_t(first)]) continue;
        std::vector<_Point2D> loop;
        // A single cell gives edges bottom 0, left 1, right 2, top 3, walked as 0, 2, 3, 1 until
        // edge 0 is found used. An end point without a successor gives -1 and also ends the walk.
        for (long e = first; e >= 0 && !used[size_t(e)];) {
            used[size_t(e)] = true;
            loop.push_back({s[4 * e], s[4 * e + 1]});
            const auto next = startingAt.find({s[4 * e + 2], s[4 * e + 3]});
            e = next == startingAt.end() ? -1 : next->second;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}
