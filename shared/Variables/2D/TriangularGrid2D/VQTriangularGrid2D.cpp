/*
 * Checks and stores a triangle list over a point list, and derives from it the neighbours, the
 * outline, the wire frame and the triangle under a point. Corner indices are checked before they
 * are stored, and the later passes use them to index the points without a test of their own.
 * Neighbours, outline and wire frame are built on first request, under the lock of the record that
 * copies share. A caller can pass the neighbour table to the point search, which then looks around
 * a start triangle before it scans the grid.
 */
#include "shared/Variables/2D/TriangularGrid2D/VQTriangularGrid2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"

namespace {

// Holds a record's lock for one scope.
class Hold {
public:
    explicit Hold(const VQLock& lock) : lock_(lock) { lock_.Lock(); }
    // Runs on early returns and on exceptions too, such as a failed allocation while a table is
    // built.
    ~Hold() { lock_.Unlock(); }
    // A copy would unlock the same lock a second time.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    const VQLock& lock_;
};

bool Finite(const _Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// The other constructors delegate here first, so one that refuses its input still leaves a
// complete empty grid with its own serial number and record.
VQTriangularGrid2D::VQTriangularGrid2D()
    : serial_(VariableCachingSerialNumber()), extra_(new VQTriangularGrid2DExtra) {}

VQTriangularGrid2D::VQTriangularGrid2D(const ArrayOf<_Point2D>& points, const IntArray& connections)
    : VQTriangularGrid2D() {
    if (CheckAndTake(points, connections)) computeBoundingBox();
}

// Box and flag are stored without a look at the points. RemoveNaNAndInfPoints goes by the flag
// alone, so it has to match the data.
VQTriangularGrid2D::VQTriangularGrid2D(const ArrayOf<_Point2D>& points, const IntArray& connections, Box2D box,
                                       bool hasNonFinite)
    : VQTriangularGrid2D() {
    if (!CheckAndTake(points, connections)) return;
    box_ = box;
    hasNonFinite_ = hasNonFinite;
}

bool VQTriangularGrid2D::CheckAndTake(const ArrayOf<_Point2D>& points, const IntArray& connections) {
    const long m = connections.m(), n = connections.n(), o = connections.o();
    if (m != 0 && m != 3) {
        VQPutErrorMessage("VQTriangularGrid2D : Connections array has to have 3 rows.");
        return false;
    }
    if (m != 0 && n != 0 && o != 0) {
        const int* c = connections.Pointer();
        // Testing the smallest and largest index covers them all: with 4 points, 0 to 3 pass and a
        // 4 is refused. Members are assigned only after this, so a refusal leaves them empty.
        const auto [lo, hi] = std::minmax_element(c, c + connections.Length());
        if (*lo < 0 || *hi >= points.Length()) {
            VQPutErrorMessage("VQTriangularGrid2D : Connections array points to points outside the point list.");
            return false;
        }
    }
    points_ = points;
    connections_ = connections;
    return true;
}

// A point with one bad coordinate is skipped entirely: (1,5), (NaN,0), (3,2) give x 1 to 3 and y 2
// to 5, and set the flag. Points that no triangle uses count as well.
void VQTriangularGrid2D::computeBoundingBox() {
    box_ = CreateEmptyBox2D();
    hasNonFinite_ = false;
    const _Point2D* p = points_.Pointer();
    bool any = false;
    for (long k = 0; k < points_.Length(); ++k) {
        if (!Finite(p[k])) {
            hasNonFinite_ = true;
            continue;
        }
        // The first finite point seeds the box, so the result does not depend on the numbers an
        // empty box holds.
        if (!any) {
            box_ = CreateBox2D(p[k].x, p[k].x, p[k].y, p[k].y);
            any = true;
        } else {
            box_.xmin = std::min(box_.xmin, p[k].x);
            box_.xmax = std::max(box_.xmax, p[k].x);
            box_.ymin = std::min(box_.ymin, p[k].y);
            box_.ymax = std::max(box_.ymax, p[k].y);
        }
    }
}

void VQTriangularGrid2D::SetPointNumbers(const IntArray& numbers) {
    if (numbers.n() > 1 || numbers.o() > 1 || numbers.Length() != points_.Length()) {
        VQErrorMessage("VQTriangularGrid2D::SetPointNumbers", "Invalid length");
        return;
    }
    pointNumbers_ = numbers;
}

IntArray VQTriangularGrid2D::PointNumbers() const {
    if (HasPointNumbers()) return pointNumbers_;
    MutableIntArray numbers(points_.Length(), 1, 1);
    for (long k = 0; k < points_.Length(); ++k) numbers(k) = static_cast<int>(k);
    return numbers;
}

IntArray VQTriangularGrid2D::NextTriangles() const {
    Hold hold(extra_->lock);
    if (extra_->nextTriangles.NotEmpty() || NumberOfTriangles() == 0) return extra_->nextTriangles;
    const long M = NumberOfTriangles();
    struct SideKey {
        int64_t key;
        int32_t side;
    };
    std::vector<SideKey> sides(static_cast<size_t>(3 * M));
    for (long t = 0; t < M; ++t)
        for (int k = 0; k < 3; ++k) {
            // Ordering the two corners gives a side the same key whichever way its triangle runs
            // along it.
            const int64_t a = Corner(t, k), b = Corner(t, (k + 1) % 3);
            sides[static_cast<size_t>(3 * t + k)] = {std::min(a, b) * M + std::max(a, b),
                                                     static_cast<int32_t>(3 * t + k)};
        }
    std::sort(sides.begin(), sides.end(), [](const SideKey& a, const SideKey& b) { return a.key < b.key; });
    MutableIntArray next(3, M, 1);
    next = -1;
    int* out = next.Pointer();
    // Partners get each other's side index. For triangles (0,1,2) and (2,1,3), sides 1 and 3 both
    // join points 1 and 2, so entry 1 becomes 3, entry 3 becomes 1 and the rest stay -1. Stepping
    // by two keeps a side from getting a second partner.
    for (size_t r = 0; r + 1 < sides.size();) {
        if (sides[r].key == sides[r + 1].key) {
            out[sides[r].side] = sides[r + 1].side;
            out[sides[r + 1].side] = sides[r].side;
            r += 2;
        } else {
            ++r;
        }
    }
    extra_->nextTriangles = next;
    return next;
}

// Stored unchecked and seen by every copy that shares the record. An empty array makes
// NextTriangles compute the table again.
void VQTriangularGrid2D::SetNextTriangles(const IntArray& next) {
    Hold hold(extra_->lock);
    extra_->nextTriangles = next;
}

bool VQTriangularGrid2D::NextTrianglesDefined() const {
    Hold hold(extra_->lock);
    return extra_->nextTriangles.NotEmpty();
}

Path2D VQTriangularGrid2D::DomainPath() const {
    Hold hold(extra_->lock);
    // The flag is needed because an empty outline is a valid result, for example for a closed
    // surface, and would otherwise be computed on each call. The computation takes no lock itself,
    // so it can run while this one is held.
    if (!extra_->domainPathComputed) {
        extra_->domainPath = ComputeDomainPathFromGrid();
        extra_->domainPathComputed = true;
    }
    return extra_->domainPath;
}

void VQTriangularGrid2D::SetDomainPath(const Path2D& path) {
    Hold hold(extra_->lock);
    extra_->domainPath = path;
    extra_->domainPathComputed = true;
}

// Also false for an outline that was computed and came out empty.
bool VQTriangularGrid2D::DomainPathDefinied() const {
    Hold hold(extra_->lock);
    return !extra_->domainPath.IsEmpty();
}

Path2D VQTriangularGrid2D::ComputeDomainPathFromGrid() const {
    if (hasNonFinite_) {
        MutableIntArray numbers;
        // The cut-down grid has other point indices, which does no harm because the outline is
        // built from coordinates.
        return RemoveNaNAndInfPoints(*this, numbers).ComputeDomainPathFromGrid();
    }
    const long M = NumberOfTriangles();
    if (M == 0) return Path2D();
    struct Side {
        int32_t lo, hi, orient;
    };
    try {
        std::vector<Side> sides;
        sides.reserve(static_cast<size_t>(3 * M));
        for (long t = 0; t < M; ++t)
            for (int k = 0; k < 3; ++k) {
                const int a = Corner(t, k), b = Corner(t, (k + 1) % 3);
                sides.push_back({std::min(a, b), std::max(a, b), a >= b ? 1 : 0});
            }
        auto less = [](const Side& a, const Side& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; };
        std::sort(sides.begin(), sides.end(), less);
        auto same = [](const Side& a, const Side& b) { return a.lo == b.lo && a.hi == b.hi; };
        const _Point2D* p = points_.Pointer();
        std::vector<double> segments;
        for (size_t r = 0; r < sides.size(); ++r) {
            // After sorting, equal sides are adjacent, so a look at both neighbours drops every
            // side that occurs twice or more and leaves the border.
            if ((r > 0 && same(sides[r], sides[r - 1])) || (r + 1 < sides.size() && same(sides[r], sides[r + 1])))
                continue;
            // For a lone triangle (0,1,2), side 0-1 has orient 0 and runs from point 1 to 0, while
            // side 2-0 has orient 1 and runs from 0 to 2.
            const _Point2D P = p[sides[r].lo], Q = p[sides[r].hi];
            if (P.x == Q.x && P.y == Q.y) continue;
            // From the side's second corner to its first, against the triangle's order.
            const _Point2D from = sides[r].orient ? P : Q, to = sides[r].orient ? Q : P;
            segments.insert(segments.end(), {from.x, from.y, to.x, to.y});
        }
        if (segments.empty()) return Path2D();
        MutableDoubleArray form(4, static_cast<long>(segments.size() / 4), 1);
        std::copy(segments.begin(), segments.end(), form.Pointer());
        return Path2D(form);
    } catch (const std::bad_alloc&) {
        return Path2D();
    }
}

Path2D VQTriangularGrid2D::WireFrame() const {
    Hold hold(extra_->lock);
    if (!extra_->wireFrame.IsEmpty() || NumberOfTriangles() == 0) return extra_->wireFrame;
    const long M = NumberOfTriangles();
    std::vector<std::pair<int32_t, int32_t>> edges;
    edges.reserve(static_cast<size_t>(3 * M));
    for (long t = 0; t < M; ++t) {
        const int a = Corner(t, 0), b = Corner(t, 1), c = Corner(t, 2);
        // With the lower index first, an edge shared by two triangles gives equal pairs, which
        // unique then removes: (0,1,2) and (2,1,3) have six sides but five edges.
        edges.push_back({std::min(a, b), std::max(a, b)});
        edges.push_back({std::min(a, c), std::max(a, c)});
        edges.push_back({std::min(b, c), std::max(b, c)});
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const _Point2D* p = points_.Pointer();
    std::vector<int> loops;
    for (const auto& [lo, hi] : edges) {
        // A NaN coordinate makes the ends differ.
        if (p[lo].x == p[hi].x && p[lo].y == p[hi].y) continue;
        // Each piece is a count followed by that many indices into the grid's point list, so no
        // coordinates are copied.
        loops.insert(loops.end(), {2, lo, hi});
    }
    ArrayOf<int> table(static_cast<long>(loops.size()));
    std::copy(loops.begin(), loops.end(), table.Pointer());
    extra_->wireFrame = Path2D(points_, table, 1);
    return extra_->wireFrame;
}

// Solves p = A + s(B - A) + u(C - A). For A (0,0), B (4,0), C (0,2) and p (1,1), det is 8, s is
// 0.25 and u is 0.5, so p is inside. Dividing by the signed det makes the corner order irrelevant.
// The index t is not checked.
bool VQTriangularGrid2D::Contains(long t, _Point2D p) const {
    const _Point2D* q = points_.Pointer();
    const _Point2D A = q[Corner(t, 0)], B = q[Corner(t, 1)], C = q[Corner(t, 2)];
    const double det = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
    // Written as a negation so that a NaN from a non-finite corner is refused along with flat
    // triangles.
    if (!(std::fabs(det) > 1e-9)) return false;
    const double s = ((p.x - A.x) * (C.y - A.y) - (p.y - A.y) * (C.x - A.x)) / det;
    const double u = ((p.y - A.y) * (B.x - A.x) - (p.x - A.x) * (B.y - A.y)) / det;
    return s >= -1e-5 && u >= -1e-5 && s + u <= 1.00001;
}

namespace {

// The full scan with the bounding-range rejection.
int Scan(const VQTriangularGrid2D& g, _Point2D p) {
    const _Point2D* q = g.points().Pointer();
    for (long t = 0; t < g.NumberOfTriangles(); ++t) {
        const _Point2D A = q[g.Corner(t, 0)], B = q[g.Corner(t, 1)], C = q[g.Corner(t, 2)];
        // These comparisons have no tolerance, so the one in Contains counts only for points
        // within the triangle's x and y range.
        if ((p.x > A.x && p.x > B.x && p.x > C.x) || (p.x < A.x && p.x < B.x && p.x < C.x) ||
            (p.y > A.y && p.y > B.y && p.y > C.y) || (p.y < A.y && p.y < B.y && p.y < C.y))
            continue;
        // The lowest index wins when p lies on a shared side.
        if (g.Contains(t, p)) return static_cast<int>(t);
    }
    return -1;
}

}  // namespace

int VQTriangularGrid2D::FindTriangleContainingPoint(_Point2D p, int start) const {
    // A start outside the grid, such as -1, just leads to the full scan.
    if (start >= 0 && start < NumberOfTriangles() && Contains(start, p)) return start;
    return Scan(*this, p);
}

int VQTriangularGrid2D::FindTriangleContainingPoint(_Point2D p, int start, const IntArray& next) const {
    const long M = NumberOfTriangles();
    if (start >= 0 && start < M) {
        if (Contains(start, p)) return start;
        // A table of another shape, such as an empty one, is ignored.
        if (next.m() == 3 && next.n() == M)
            for (int k = 0; k < 3; ++k) {
                const int side = next.Pointer()[3 * start + k];
                // Entries are side indices, so 7 / 3 gives triangle 2. Border sides hold -1, and
                // the upper bound guards against tables that were set from outside.
                if (side < 0 || side >= 3 * M) continue;
                if (Contains(side / 3, p)) return side / 3;
            }
    }
    return Scan(*this, p);
}
