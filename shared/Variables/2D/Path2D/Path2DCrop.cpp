// Cutting a path to a box, segment by segment, and recording the box a path
// has been cut to.
#include "shared/Variables/2D/Path2D/Path2DCrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Path2D/Path2DLists.h"
#include "shared/Variables/2D/Path2D/Path2DSimplify.h"

namespace {

bool finite(const _Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Strict on both ends: an end lying on the edge does not cross it, so the divisions by q - p made
// after a true answer never divide by zero. A NaN makes it false.
bool strictlyAcross(double a, double b, double edge) { return (a < edge && b > edge) || (a > edge && b < edge); }

bool inClosed(double v, double lo, double hi) { return lo <= v && v <= hi; }

bool inOpen(double v, double lo, double hi) { return lo < v && v < hi; }

// A segment from an inside point that lies on an edge line and leaves through it gives nothing.
bool runsOutFromEdge(const _Point2D& in, const _Point2D& out, double xmin, double xmax, double ymin, double ymax) {
    // With a box of 0 to 10 each way, (0, 5) to (-3, 5) touches the box in its start alone, and
    // keeping it would give a piece of no length. Equality counts as well: (0, 5) to (0, 20) runs
    // along the edge line and is also dropped.
    return (in.x == xmin && out.x <= in.x) || (in.x == xmax && out.x >= in.x) || (in.y == ymin && out.y <= in.y) ||
           (in.y == ymax && out.y >= in.y);
}

// The ends decide first; the edges themselves are tested only when neither end is inside.
// kChecking is a template argument, so the form for finite paths carries no tests for NaN or
// infinity.
template <bool kChecking>
int typeOfSegment(const _Point2D& p, const _Point2D& q, double xmin, double xmax, double ymin, double ymax) {
    bool pIn = inClosed(p.x, xmin, xmax) && inClosed(p.y, ymin, ymax);
    bool qIn = inClosed(q.x, xmin, xmax) && inClosed(q.y, ymin, ymax);
    if constexpr (kChecking) {
        pIn = pIn && finite(p);
        qIn = qIn && std::isfinite(q.x);
    }
    if (pIn && qIn) return kSegmentInside;
    if (pIn) return runsOutFromEdge(p, q, xmin, xmax, ymin, ymax) ? kSegmentOutside : kSegmentLeaving;
    if (qIn) return runsOutFromEdge(q, p, xmin, xmax, ymin, ymax) ? kSegmentOutside : kSegmentEntering;
    if constexpr (kChecking) {
        if (!finite(p) || !std::isfinite(q.x)) return kSegmentOutside;
    }
    if ((p.x < xmin && q.x < xmin) || (p.x > xmax && q.x > xmax) || (p.y < ymin && q.y < ymin) ||
        (p.y > ymax && q.y > ymax))
        return kSegmentOutside;
    // The two forms differ at a corner. With a box of 0 to 10, (-5, 5) to (5, -5) meets x = 0 at y
    // = 5 + 0.5 * -10 = 0: the closed test calls that a crossing, whose piece is the corner twice,
    // while the open test finds nothing to keep.
    auto within = [](double v, double lo, double hi) { return kChecking ? inOpen(v, lo, hi) : inClosed(v, lo, hi); };
    for (double edge : {xmin, xmax})
        if (strictlyAcross(p.x, q.x, edge)) {
            double y = p.y + (edge - p.x) / (q.x - p.x) * (q.y - p.y);
            if (within(y, ymin, ymax)) return kSegmentCrossing;
        }
    for (double edge : {ymin, ymax})
        if (strictlyAcross(p.y, q.y, edge)) {
            double x = p.x + (edge - p.y) / (q.y - p.y) * (q.x - p.x);
            if (within(x, xmin, xmax)) return kSegmentCrossing;
        }
    return kSegmentOutside;
}

// What one segment adds to the cut: points and loop-table entries.
struct CutCount {
    long points = 0, entries = 0;
};

// The cut of one path's loops into a pair of lists sized in advance. The
// first pass classifies every segment, keeps the types and counts; the
// second writes.
class PathCutter {
public:
    PathCutter(const Path2D& path, const Box2D& box) : path_(path), box_(box) {}

    // Classify has to come first: it fills types_, which Write reads, and gives the sizes of the
    // lists Write fills without checking bounds. JoinAround can lower the numbers used, hence the
    // shortening at the end.
    void Run(ArrayOf<_Point2D>& points, ArrayOf<int>& connections) {
        CutCount need = Classify();
        ArrayOf<_Point2D> newPoints(need.points);
        ArrayOf<int> table(need.entries);
        p_ = newPoints.Pointer();
        t_ = table.Pointer();
        Write();
        points = Path2DShortenedList(newPoints, nPoints_);
        connections = Path2DShortenedList(table, nEntries_);
    }

private:
    // Follows the same open and closed states as Write, and the two must stay in step. A new piece
    // costs two points and three entries (its count and two indices), going on with an open one
    // costs one of each. Inside, leaving, outside, entering in turn need 2 + 1 + 0 + 2 = 5 points
    // and 3 + 1 + 0 + 3 = 7 entries.
    CutCount Classify() {
        const _Point2D* p = path_.Points().Pointer();
        const int* c = path_.Connections().Pointer();
        const long len = path_.ConnectionsLength();
        const bool checking = path_.HasNonFinite();
        types_.reset(new unsigned char[static_cast<size_t>(std::max(len, 1L))]);
        CutCount need;
        for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
            long count = c[h];
            bool open = false;
            for (long i = h + 1; i < h + count && i + 1 < len; ++i) {
                const _Point2D& a = p[c[i]];
                const _Point2D& b = p[c[i + 1]];
                int type = checking ? CalculateTypeOfSegment(a, b, box_.xmin, box_.xmax, box_.ymin, box_.ymax)
                                    : CalculateTypeOfSegmentNoInfCheck(a, b, box_.xmin, box_.xmax, box_.ymin, box_.ymax);
                types_[i] = static_cast<unsigned char>(type);
                switch (type) {
                    case kSegmentInside:
                    case kSegmentLeaving:
                        need.points += open ? 1 : 2;
                        need.entries += open ? 1 : 3;
                        open = type == kSegmentInside;
                        break;
                    case kSegmentEntering:
                        need.points += 2;
                        need.entries += 3;
                        open = true;
                        break;
                    case kSegmentCrossing:
                        need.points += 2;
                        need.entries += 3;
                        open = false;
                        break;
                    default:
                        open = false;
                }
            }
        }
        return need;
    }

    // The count starts at 1 for this first point and Append raises it, so pieceStart_ must stay at
    // the count of the piece being written. The loop's first piece is remembered for JoinAround.
    void OpenPiece(const _Point2D& first) {
        pieceStart_ = nEntries_;
        t_[nEntries_++] = 1;
        AddPoint(first);
        if (firstPieceOfLoop_ < 0) firstPieceOfLoop_ = pieceStart_;
    }
    void AddPoint(const _Point2D& q) {
        p_[nPoints_] = q;
        t_[nEntries_++] = static_cast<int>(nPoints_++);
    }
    void Append(const _Point2D& q) {
        AddPoint(q);
        ++t_[pieceStart_];
    }

    void Write() {
        const _Point2D* p = path_.Points().Pointer();
        const int* c = path_.Connections().Pointer();
        const long len = path_.ConnectionsLength();
        for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
            long count = c[h];
            bool open = false;
            firstPieceOfLoop_ = -1;
            for (long i = h + 1; i < h + count && i + 1 < len; ++i) {
                const _Point2D& a = p[c[i]];
                const _Point2D& b = p[c[i + 1]];
                switch (types_[i]) {
                    case kSegmentInside:
                        if (!open) OpenPiece(a);
                        Append(b);
                        open = true;
                        break;
                    case kSegmentLeaving:
                        if (!open) OpenPiece(a);
                        Append(SegmentBoxIntersection(a, b, box_));
                        open = false;
                        break;
                    case kSegmentEntering:
                        OpenPiece(SegmentBoxIntersection(a, b, box_));
                        Append(b);
                        open = true;
                        break;
                    // The entry point is the first hit from a and the exit point the first hit
                    // from b, so swapping the ends gives both.
                    case kSegmentCrossing:
                        OpenPiece(SegmentBoxIntersection(a, b, box_));
                        Append(SegmentBoxIntersection(b, a, box_));
                        open = false;
                        break;
                    default:
                        open = false;
                }
            }
            if (open) JoinAround();
        }
    }

    // A piece still open at the end of its loop whose last point is the
    // first point of the loop's first piece is joined to it: the loop ran
    // out of the box and back, or lies inside it as a whole.
    void JoinAround() {
        // Both pieces exist here: the last one is still open, so OpenPiece has run for this loop.
        // The comparison below can be exact, because both points are copies of the path's own when
        // a closed loop starts inside the box.
        const long first = firstPieceOfLoop_;
        const long last = pieceStart_;
        const _Point2D& end = p_[t_[nEntries_ - 1]];
        const _Point2D& start = p_[t_[first + 1]];
        if (end.x != start.x || end.y != start.y) return;
        // One piece that ends where it starts: its last entry is pointed at its first point, and
        // the second copy of that point, the last one written, is dropped.
        if (first == last) {
            t_[nEntries_ - 1] = t_[first + 1];
            --nPoints_;
            return;
        }
        // The first piece is taken out, the table closed up, and its indices appended to the last
        // piece, which ends the table. With 2 0 1 and 2 2 3, where point 3 equals point 0, the
        // table 2 0 1 2 2 3 becomes 3 2 0 1: the count is 2 + 1, index 3 gives way to 0, and point
        // 3 is dropped from the end of the list.
        const long firstCount = t_[first];
        std::vector<int> firstIndices(t_ + first + 1, t_ + first + 1 + firstCount);
        std::memmove(t_ + first, t_ + first + firstCount + 1, sizeof(int) * (nEntries_ - first - firstCount - 1));
        nEntries_ -= firstCount + 1;
        const long moved = last - (firstCount + 1);
        t_[nEntries_ - 1] = firstIndices[0];
        for (long k = 1; k < firstCount; ++k) t_[nEntries_++] = firstIndices[k];
        t_[moved] += static_cast<int>(firstCount - 1);
        --nPoints_;
    }

    const Path2D& path_;
    Box2D box_;
    std::unique_ptr<unsigned char[]> types_;  // one per segment, at its start's table position
    _Point2D* p_ = nullptr;
    int* t_ = nullptr;
    long nPoints_ = 0, nEntries_ = 0;
    long pieceStart_ = 0, firstPieceOfLoop_ = -1;
};

Box2D intersected(const Box2D& a, const Box2D& b) {
    return CreateBox2D(std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                       std::min(a.ymax, b.ymax));
}

}  // namespace

_Point2D SegmentBoxIntersection(const _Point2D& p, const _Point2D& q, const Box2D& box) {
    double t;
    return SegmentBoxIntersection(p, q, box, t);
}

// All four edges are tried and the smallest parameter wins. For a box of 0 to 10, (-5, 5) to (15,
// 5) meets x = 0 at 0.25 and x = 10 at 0.75, giving (0, 5) with t = 0.25; with the ends swapped it
// gives (10, 5). On a tie, as at a corner, the x edge tried first stays.
_Point2D SegmentBoxIntersection(const _Point2D& p, const _Point2D& q, const Box2D& box, double& t) {
    const double inf = std::numeric_limits<double>::infinity();
    if (!finite(p) || !finite(q)) {
        t = inf;
        return _Point2D{inf, inf};
    }
    // Rounding can put a hit near a corner slightly beyond the other side. The allowance, relative
    // to the box's size, accepts it and the clamp brings it back onto the box; without it both
    // edges of a corner could be refused.
    const double tolY = 1e-9 * (box.ymax - box.ymin);
    const double tolX = 1e-9 * (box.xmax - box.xmin);
    double best = 2;
    _Point2D result = p;
    for (double edge : {box.xmin, box.xmax}) {
        if (!strictlyAcross(p.x, q.x, edge)) continue;
        double s = (edge - p.x) / (q.x - p.x);
        if (s < 0 || s > 1 || !(s < best)) continue;
        double y = p.y + s * (q.y - p.y);
        if (y < box.ymin - tolY || y > box.ymax + tolY) continue;
        best = s;
        result = _Point2D{edge, std::clamp(y, box.ymin, box.ymax)};
    }
    for (double edge : {box.ymin, box.ymax}) {
        if (!strictlyAcross(p.y, q.y, edge)) continue;
        double s = (edge - p.y) / (q.y - p.y);
        if (s < 0 || s > 1 || !(s < best)) continue;
        double x = p.x + s * (q.x - p.x);
        if (x < box.xmin - tolX || x > box.xmax + tolX) continue;
        best = s;
        result = _Point2D{std::clamp(x, box.xmin, box.xmax), edge};
    }
    t = best;
    if (best > 1) {
        VQPutErrorMessage("Internal error: Could not find the intersection.");
        return p;
    }
    return result;
}

int CalculateTypeOfSegment(const _Point2D& p, const _Point2D& q, double xmin, double xmax, double ymin, double ymax) {
    return typeOfSegment<true>(p, q, xmin, xmax, ymin, ymax);
}

int CalculateTypeOfSegmentNoInfCheck(const _Point2D& p, const _Point2D& q, double xmin, double xmax, double ymin,
                                     double ymax) {
    return typeOfSegment<false>(p, q, xmin, xmax, ymin, ymax);
}

// A wrong count ends the check, because the next loop's count can no longer be found. A wrong
// index does not: the check goes on with the next loop, so there may be a message for each such
// loop. An empty table is valid.
int ConnectionsAndPointsAreValid(const ArrayOf<int>& connections, const ArrayOf<_Point2D>& points) {
    const int* c = connections.Pointer();
    const long len = connections.Length();
    const long n = points.Length();
    int valid = 1;
    for (long h = 0; h < len;) {
        long count = c[h];
        if (count < 2) {
            VQPutErrorMessage("Path2D : one of the loops is too short (<2).");
            return 0;
        }
        if (h + count >= len) {
            VQPutErrorMessage("Path2D : One of the loops is too long.");
            return 0;
        }
        for (long i = h + 1; i <= h + count; ++i)
            if (c[i] < 0 || c[i] >= n) {
                VQPutErrorMessage("Path2D :The connections array points outside the point array.");
                valid = 0;
                break;
            }
        h += count + 1;
    }
    return valid;
}

void Path2D::SetCroppingBox(Box2D box) {
    const Box2D& bb = boundingBox_;
    // Nothing is cut here: a box that leaves part of the path outside is refused and the one
    // recorded before stays. The comparison has no tolerance, so Crop has to adjust its box before
    // it calls this.
    if (points_.Length() > 0 && !bb.isEmpty &&
        (box.xmin > bb.xmin || bb.xmax > box.xmax || box.ymin > bb.ymin || bb.ymax > box.ymax)) {
        VQPutErrorMessage("Path::SetCroppingBox: The cropping box is too small.  Crop the path.");
        return;
    }
    hasCroppingBox_ = 1;
    croppingBox_ = box;
}

void Path2D::Crop(Box2D box) {
    // Points with a NaN or infinite coordinate belong to no box: they are
    // dropped first (splitting their loops), so that no cut piece ends in a
    // point the intersection cannot place.
    if (hasNonFinite_) {
        Path2D finitePart = RemoveNaNAndInfPoints(*this);
        points_ = finitePart.points_;
        connections_ = finitePart.connections_;
        hasNonFinite_ = false;
        // The stored length belonged to the lists just replaced; a negative value makes Length()
        // measure again. The bounding box is renewed too, as the tests below depend on it.
        cachedLength_.store(-1.0, std::memory_order_relaxed);
        computeBoundingBox();
    }
    const Box2D bb = boundingBox_;
    if (box.xmax <= box.xmin || box.ymax <= box.ymin ||
        (!bb.isEmpty && (box.xmax < bb.xmin || bb.xmax < box.xmin || box.ymax < bb.ymin || bb.ymax < box.ymin))) {
        MakeEmpty();
        croppingBox_ = box;
        return;
    }
    // A path that sticks out by no more than rounding is not cut; the box is widened to it
    // instead, since SetCroppingBox would refuse it otherwise. For a path from 0 to 10 each way,
    // tol is 2e-6: a box starting at x = 1e-6 is moved to 0.
    const double tol = 1e-7 * ((bb.xmax - bb.xmin) + (bb.ymax - bb.ymin));
    if (bb.xmin + tol >= box.xmin && bb.xmax - tol <= box.xmax && bb.ymin + tol >= box.ymin &&
        bb.ymax - tol <= box.ymax) {
        if (std::fabs(box.xmin - bb.xmin) < tol) box.xmin = bb.xmin;
        if (std::fabs(box.xmax - bb.xmax) < tol) box.xmax = bb.xmax;
        if (std::fabs(box.ymin - bb.ymin) < tol) box.ymin = bb.ymin;
        if (std::fabs(box.ymax - bb.ymax) < tol) box.ymax = bb.ymax;
        if (hasCroppingBox_) box = intersected(box, croppingBox_);
        SetCroppingBox(box);
        return;
    }
    ArrayOf<_Point2D> newPoints;
    ArrayOf<int> newTable;
    PathCutter(*this, box).Run(newPoints, newTable);
    // The path's lists are replaced only after this check, so a failed cut leaves them in place.
    if (!ConnectionsAndPointsAreValid(newTable, newPoints)) {
        VQPutErrorMessage("Bug happened in the code that crops the path.");
        return;
    }
    // The new lists come first: SetCroppingBox compares the box with the path's bounding box,
    // which before the cut still reaches beyond it.
    TakeLists(newPoints, newTable);
    if (hasCroppingBox_) box = intersected(box, croppingBox_);
    SetCroppingBox(box);
}

Path2D Crop(const Path2D& path, const Box2D& box) {
    Path2D copy(path);
    copy.Crop(box);
    return copy;
}
