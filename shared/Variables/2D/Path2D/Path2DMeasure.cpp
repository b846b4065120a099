// Measurements of a path: length, loops, closedness, the point at an arc
// length, the closest point and the enclosed area. They walk the raw lists
// and rely on the loop table being valid, as every constructor ensures.
#include <algorithm>
#include <cmath>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace {

// Exact, without a tolerance: a loop counts as closed here when its two ends hold the very same
// coordinates.
bool samePoint(const _Point2D& a, const _Point2D& b) { return a.x == b.x && a.y == b.y; }

double distance(const _Point2D& a, const _Point2D& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool onEdgeLine(const _Point2D& p, const Box2D& box) {
    return p.x == box.xmin || p.x == box.xmax || p.y == box.ymin || p.y == box.ymax;
}

}  // namespace

// Measured once and kept: a negative cachedLength_ means not measured yet. Relaxed order is
// enough, since the sum depends on the lists alone and two threads that both miss the stored value
// store the same number. The gap between two loops adds nothing.
double Path2D::Length() const {
    double cached = cachedLength_.load(std::memory_order_relaxed);
    if (cached >= 0) return cached;
    const _Point2D* p = points_.Pointer();
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    double total = 0;
    // c[h] holds the loop's entry count and leads to the next one. Taking a negative count as 0
    // keeps the step at least 1, so the walk ends.
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        long count = c[h];
        for (long i = h + 1; i < h + count && i + 1 < len; ++i) total += distance(p[c[i]], p[c[i + 1]]);
    }
    cachedLength_.store(total, std::memory_order_relaxed);
    return total;
}

long Path2D::NumberOfLoops() const {
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    long loops = 0;
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) ++loops;
    return loops;
}

// An empty path counts as closed, and so does a loop of one point, whose first and last entries
// are the same one. A loop that runs past the table makes the answer 0.
int Path2D::IsClosed() const {
    const _Point2D* p = points_.Pointer();
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        long count = c[h];
        if (count < 1 || h + count >= len) return 0;
        if (!samePoint(p[c[h + 1]], p[c[h + count]])) return 0;
    }
    return 1;
}

int Path2D::OnlyEndsAtBoundaries() const {
    if (!hasCroppingBox_) return 0;
    const _Point2D* p = points_.Pointer();
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        long count = c[h];
        if (count < 1 || h + count >= len) return 0;
        const _Point2D& first = p[c[h + 1]];
        const _Point2D& last = p[c[h + count]];
        if (samePoint(first, last)) continue;
        if (!onEdgeLine(first, croppingBox_) || !onEdgeLine(last, croppingBox_)) return 0;
    }
    return 1;
}

// Values from 0 to length stay as they are; with length 10, 25 becomes 5 and -3 becomes 7. The
// length must not be 0, for which fmod gives NaN, so the callers return on L == 0 first.
bool Path2D::WrapLength(double& s, double length) {
    if (!std::isfinite(s)) return false;
    // As adding the length while below 0 and then taking it away while
    // above it, without a loop whose count depends on s: a multiple of the
    // length above it stays at the length, one below 0 comes to 0.
    if (s < 0) {
        s = std::fmod(s, length);
        if (s < 0) s += length;
        if (s < 0) s = 0;
    } else if (s > length) {
        double r = std::fmod(s, length);
        s = r == 0 ? length : r;
    }
    return true;
}

bool Path2D::FindSegmentAt(double s, _Point2D& start, _Point2D& end, double& t) const {
    const _Point2D* p = points_.Pointer();
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    double accumulated = 0;
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        long count = c[h];
        for (long i = h + 1; i < h + count && i + 1 < len; ++i) {
            const _Point2D& a = p[c[i]];
            const _Point2D& b = p[c[i + 1]];
            double segment = distance(a, b);
            // Strictly greater, so a segment of no length is passed over and the division below
            // has a positive divisor. For segments of 3 and 4, s = 5 gives the second with t = 2 /
            // 4 = 0.5, s = 3 gives its start with t = 0, and s = 7 finds nothing.
            if (accumulated + segment > s) {
                start = a;
                end = b;
                t = (s - accumulated) / segment;
                return true;
            }
            accumulated += segment;
        }
    }
    return false;
}

// Falls back on the point of the table's last entry when no segment is found: s at the full
// length, an s that is not finite, or a path of length 0. A path without entries gives the origin.
// With snap, a tie at t = 0.5 goes to the segment's end.
_Point2D Path2D::PointAtLength(double s, int snap) const {
    const long len = connections_.Length();
    const _Point2D last = len > 0 ? points_(connections_(len - 1)) : _Point2D{0, 0};
    double L = Length();
    if (L == 0 || !WrapLength(s, L)) return last;
    _Point2D a, b;
    double t;
    if (!FindSegmentAt(s, a, b, t)) return last;
    if (snap) return t < 0.5 ? a : b;
    return _Point2D{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

void Path2D::PointAndNormal(double s, _Point2D& point, _Vector2D& normal) const {
    point = _Point2D{0, 0};
    normal = _Vector2D{0, 0};
    double L = Length();
    if (L == 0 || !WrapLength(s, L)) return;
    _Point2D a, b;
    double t;
    if (!FindSegmentAt(s, a, b, t)) return;
    _Vector2D d{b.x - a.x, b.y - a.y};
    point = _Point2D{a.x + t * d.x, a.y + t * d.y};
    double n = std::hypot(d.x, d.y);
    // The direction turned clockwise by a quarter, with y upwards: along +x the normal is (0, -1).
    if (n > 0) normal = _Vector2D{d.y / n, -d.x / n};
}

_Point2D Path2D::ClosestPoint(_Point2D q, int vertexOnly) const {
    const _Point2D* p = points_.Pointer();
    if (!p) return _Point2D{0, 0};
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    auto squared = [&](const _Point2D& a) { return (a.x - q.x) * (a.x - q.x) + (a.y - q.y) * (a.y - q.y); };
    _Point2D best = len > 1 ? p[c[1]] : p[0];
    double bestDistance = squared(best);
    auto consider = [&](const _Point2D& candidate) {
        double d = squared(candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    };
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        long count = c[h];
        if (count < 1 || h + count >= len) break;
        _Point2D previous = p[c[h + 1]];
        for (long i = h + 2; i <= h + count; ++i) {
            consider(previous);
            const _Point2D& next = p[c[i]];
            if (!vertexOnly) {
                _Vector2D d{next.x - previous.x, next.y - previous.y};
                double dd = d.x * d.x + d.y * d.y;
                if (dd > 1e-6 * previous.x * previous.x) {
                    // The foot of the perpendicular from q. From (0, 0) to (10, 0) with q = (3,
                    // 4), t = 30 / 100 = 0.3 and the squared distance falls from 25 to 16. The
                    // ends are left out because they are considered as vertices.
                    double t = ((q.x - previous.x) * d.x + (q.y - previous.y) * d.y) / dd;
                    if (t > 0 && t < 1) consider(_Point2D{previous.x + t * d.x, previous.y + t * d.y});
                }
            }
            previous = next;
        }
        consider(previous);
    }
    return best;
}

// Sums cross products over closed loops; open ones add nothing. The absolute value is taken of the
// whole sum, so a hole running the other way round is subtracted. The unit square gives 1 + 1 = 2,
// halved to 1.
double Path2D::Area() const {
    const _Point2D* p = points_.Pointer();
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    double total = 0;
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        long count = c[h];
        if (h + count >= len) {
            VQPutErrorMessage("Path2D::Area: Path format is invalid.");
            break;
        }
        if (count <= 1 || !samePoint(p[c[h + 1]], p[c[h + count]])) continue;
        for (long i = h + 1; i < h + count; ++i) {
            const _Point2D& u = p[c[i]];
            const _Point2D& v = p[c[i + 1]];
            total += u.x * v.y - v.x * u.y;
        }
    }
    return std::fabs(total) / 2;
}
