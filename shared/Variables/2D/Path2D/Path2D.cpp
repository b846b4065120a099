// Building paths: the loop and segment forms, the format check, the bounding
// box, the standard form and the conversions back to arrays.
#include "shared/Variables/2D/Path2D/Path2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Arrays/Storage/VQNumberOrder.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// Exact comparison, without a tolerance: it decides which loops count as closed and which segment
// ends are joined. A point with a NaN coordinate equals no point, not even itself.
bool samePoint(const _Point2D& a, const _Point2D& b) { return a.x == b.x && a.y == b.y; }

ArrayOf<int> toArray(const std::vector<int>& v) {
    ArrayOf<int> a(static_cast<long>(v.size()));
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

// One end of a segment of the segment form, ordered by y and then x; the
// index (the end's number) takes no part in the order.
struct Path2DPointAndIndex {
    double x, y;
    int index;
    // std::sort needs a strict weak ordering, which plain < does not give once a NaN coordinate
    // takes part; hence the comparisons through QXNaNLastLess.
    bool operator<(const Path2DPointAndIndex& o) const {
        if (QXNaNLastLess(y, o.y)) return true;
        if (QXNaNLastLess(o.y, y)) return false;
        return QXNaNLastLess(x, o.x);
    }
};

// A segment as (start point, end point) or (end point, segment), ordered by the first alone.
struct PairSortedByFirst {
    int first, second;
    bool operator<(const PairSortedByFirst& o) const { return first < o.first; }
};

}  // namespace

Path2D::Path2D() : croppingBox_(CreateEmptyBox2D()), boundingBox_(CreateEmptyBox2D()) {}

// The number of rows selects the reader: four rows are segments, two rows are loops, and another
// count leaves the path empty without a report.
Path2D::Path2D(const DoubleArray& array) : Path2D() {
    if (array.m() == 4)
        InitializeFromSegmentForm(array);
    else if (array.m() == 2)
        InitializeFromMatlabForm(array);
    computeBoundingBox();
}

// With check 0 the lists are taken as they are. Their offsets must then be valid already, because
// Segments and MatlabFormat index the points without a test. Lists that fail the check leave the
// path empty.
Path2D::Path2D(const ArrayOf<_Point2D>& points, const ArrayOf<int>& connections, int check) : Path2D() {
    if (check == 0 || ValidFormat(points, connections)) {
        points_ = points;
        connections_ = connections;
    }
    computeBoundingBox();
}

// Written out because the atomic cachedLength_ cannot be copied by a default constructor. A new
// member has to be added here and in operator= alike.
Path2D::Path2D(const Path2D& other)
    : points_(other.points_),
      connections_(other.connections_),
      hasCroppingBox_(other.hasCroppingBox_),
      cachedLength_(other.cachedLength_.load(std::memory_order_relaxed)),
      croppingBox_(other.croppingBox_),
      boundingBox_(other.boundingBox_),
      hasNonFinite_(other.hasNonFinite_) {}

Path2D& Path2D::operator=(const Path2D& other) {
    if (this == &other) return *this;
    points_ = other.points_;
    connections_ = other.connections_;
    hasCroppingBox_ = other.hasCroppingBox_;
    cachedLength_.store(other.cachedLength_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    croppingBox_ = other.croppingBox_;
    boundingBox_ = other.boundingBox_;
    hasNonFinite_ = other.hasNonFinite_;
    return *this;
}

void Path2D::TakeLists(const ArrayOf<_Point2D>& points, const ArrayOf<int>& connections) {
    points_ = points;
    connections_ = connections;
    // The old length belongs to the old lists; -1 replaces it because no real length can be
    // negative.
    cachedLength_.store(-1.0, std::memory_order_relaxed);
    computeBoundingBox();
}

void Path2D::MakeEmpty() {
    points_ = ArrayOf<_Point2D>();
    connections_ = ArrayOf<int>();
    // An empty path has length 0, so the cache can hold the true value at once.
    cachedLength_.store(0.0, std::memory_order_relaxed);
    boundingBox_ = CreateEmptyBox2D();
    hasCroppingBox_ = 0;
}

// The table holds one loop after another, each as a count followed by that many point offsets; a
// closed loop repeats its first offset at the end. {4, 0, 1, 2, 0} is a closed triangle over three
// points. An empty table is valid.
int Path2D::ValidFormat(const ArrayOf<_Point2D>& points, const ArrayOf<int>& connections) {
    const long len = connections.Length();
    const int* c = connections.Pointer();
    const long n = points.Length();
    long h = 0;
    while (h < len) {
        long count = c[h];
        if (count < 2) {
            VQPutErrorMessage("Path2D(Points,Connections): One of the loops had length less than or equal to 1.");
            return 0;
        }
        // Has to precede the loop below, which reads the count entries after h.
        if (h + count + 1 > len) {
            VQPutErrorMessage("Path2D(Points,Connections): One of the loops was too long.");
            return 0;
        }
        for (long i = h + 1; i <= h + count; ++i)
            if (c[i] < 0 || c[i] >= n) {
                VQPutErrorMessage("Path2D(Points,Connections): One of the point offsets was out of range.");
                return 0;
            }
        h += count + 1;
    }
    return 1;
}

// Reads columns of two numbers: a header whose second number is the count, then that many points.
// The first pass checks and counts, the second fills. The columns (0,4) (0,0) (1,0) (0,1) (0,0)
// give T = 10, three points and the table {4, 0, 1, 2, 0}. The first number of a header is
// ignored.
void Path2D::InitializeFromMatlabForm(const DoubleArray& array) {
    const long M = array.m();
    if (M == 0) return;
    if (M != 2) {
        VQPutErrorMessage("Path2D : Error in the matlab form, needs two rows.");
        return;
    }
    const double* v = array.Pointer();
    const long T = array.Length();
    long h = 0, P = 0;
    bool tooShort = false, tooLong = false;
    while (h < T) {
        double c = v[h + 1];
        // Written as a negated equality so that a NaN count stops the walk as well as a fractional
        // one.
        if (!(c == std::floor(c))) {
            tooShort = h == 0;
            break;
        }
        if (c < 2) {
            tooShort = true;
            break;
        }
        // Computed in double so that a huge or infinite count is refused before the cast to long,
        // which would be undefined for it.
        if (static_cast<double>(h) + 2 * c + 2 > static_cast<double>(T)) {
            tooLong = true;
            break;
        }
        long count = static_cast<long>(c);
        long e = h + 2 * count + 2;
        P += count;
        // Offsets h + 2 and h + 2 * count are the x of the loop's first and last point. When the
        // two points agree the last is not stored again but refers to the first, so one point
        // fewer is needed.
        if (v[h + 2] == v[h + 2 * count] && v[h + 3] == v[h + 2 * count + 1]) --P;
        h = e;
    }
    if (h != T) {
        if (tooShort)
            VQPutErrorMessage("Path2D : Error in matlab form (one of the loops had length <2.");
        else if (tooLong)
            VQPutErrorMessage("Path2D : Error in matlab form (one of the loops is too long.");
        VQPutErrorMessage("Path2D : Error in the matlab form");
        return;
    }

    // Each column becomes one table entry: a header its count, a point its offset.
    const long entries = T / 2;
    ArrayOf<_Point2D> points(P);
    ArrayOf<int> table(entries);
    _Point2D* p = points.Pointer();
    int* t = table.Pointer();
    long written = 0, used = 0;
    for (h = 0; h < T;) {
        long count = static_cast<long>(v[h + 1]);
        const double* first = v + h + 2;
        const double* last = v + h + 2 * count;
        bool closed = first[0] == last[0] && first[1] == last[1];
        t[written++] = static_cast<int>(count);
        long copy = closed ? count - 1 : count;
        long start = used;
        for (long i = 0; i < copy; ++i) {
            p[used] = _Point2D{first[2 * i], first[2 * i + 1]};
            t[written++] = static_cast<int>(used++);
        }
        if (closed) t[written++] = static_cast<int>(start);
        h += 2 * count + 2;
    }
    // The second pass must arrive at the counts of the first, so the test for a closed loop has to
    // stay the same in both.
    if (written != entries || used != P) {
        VQPutErrorMessage("Path2D::InitializeFromMatlabForm: Severe error.");
        return;
    }
    // Assigned only after everything succeeded, so a refused array leaves the path as it was.
    points_ = points;
    connections_ = table;
}

// Joins loose segments, one column (x1, y1, x2, y2) each, into chains. Equal end points are merged
// by sorting, then each unused segment is extended backward and forward. The segments (0,0)-(1,0),
// (1,0)-(1,1), (1,1)-(0,0) give points 0, 1, 2 and, starting from the first segment, the single
// closed chain {4, 1, 2, 0, 1}.
void Path2D::InitializeFromSegmentForm(const DoubleArray& array) {
    const long M = array.m();
    if (M == 0) return;
    if (M != 4) {
        VQPutErrorMessage("Path2D::InitializeFromSegmentForm: Need a 4 by something array.");
        return;
    }
    const double* v = array.Pointer();
    const long N = array.Length() / 4;
    std::vector<Path2DPointAndIndex> ends;
    ends.reserve(static_cast<size_t>(2 * N));
    for (long k = 0; k < N; ++k) {
        const double* s = v + 4 * k;
        // A segment without length is left out before numbering, so the remaining ends stay
        // numbered without gaps.
        if (s[0] == s[2] && s[1] == s[3]) continue;
        // The start of segment s gets number 2 s and its end 2 s + 1; byStart is built on this.
        int number = static_cast<int>(ends.size());
        ends.push_back({s[0], s[1], number});
        ends.push_back({s[2], s[3], number + 1});
    }
    if (ends.empty()) return;
    const long S = static_cast<long>(ends.size() / 2);

    // Distinct points in sorted order; pointOfEnd[e] is the point of end e.
    std::sort(ends.begin(), ends.end());
    std::vector<int> pointOfEnd(ends.size());
    std::vector<_Point2D> distinct;
    distinct.reserve(ends.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        _Point2D q{ends[i].x, ends[i].y};
        // Comparing with the latest point is enough because the sort has put equal points next to
        // each other.
        if (distinct.empty() || !samePoint(distinct.back(), q)) distinct.push_back(q);
        pointOfEnd[static_cast<size_t>(ends[i].index)] = static_cast<int>(distinct.size() - 1);
    }

    // Segments by start point, and (end point, segment) by end point.
    std::vector<PairSortedByFirst> byStart(static_cast<size_t>(S)), byEnd(static_cast<size_t>(S));
    for (long s = 0; s < S; ++s) byStart[s] = {pointOfEnd[2 * s], pointOfEnd[2 * s + 1]};
    // Stable, so segments that leave the same point keep their input order and a branching path is
    // always split in the same way.
    std::stable_sort(byStart.begin(), byStart.end());
    // Must follow the sort of byStart: from here on a segment is known by its position there, in
    // both lists and in used.
    for (long s = 0; s < S; ++s) byEnd[s] = {byStart[s].second, static_cast<int>(s)};
    std::stable_sort(byEnd.begin(), byEnd.end());

    // For each point the next candidate in either list: segments only ever
    // become used, so each cursor only moves forward and the walk is linear
    // after the sorts.
    const size_t nPoints = distinct.size();
    std::vector<long> startCursor(nPoints, -1), endCursor(nPoints, -1);
    // Running downward leaves each cursor at the first entry of its point's run; a point where no
    // segment starts or ends keeps -1.
    for (long s = S - 1; s >= 0; --s) {
        startCursor[static_cast<size_t>(byStart[s].first)] = s;
        endCursor[static_cast<size_t>(byEnd[s].first)] = s;
    }
    std::vector<char> used(static_cast<size_t>(S), 0);
    auto nextStartingAt = [&](int point) -> long {
        long& c = startCursor[static_cast<size_t>(point)];
        while (c >= 0 && c < S && byStart[c].first == point && used[c]) ++c;
        return (c >= 0 && c < S && byStart[c].first == point) ? c : -1;
    };
    // The cursor is a position in byEnd, but the answer is the segment number stored there, as
    // used and byStart need it.
    auto nextEndingAt = [&](int point) -> long {
        long& c = endCursor[static_cast<size_t>(point)];
        while (c >= 0 && c < S && byEnd[c].first == point && used[byEnd[c].second]) ++c;
        return (c >= 0 && c < S && byEnd[c].first == point) ? byEnd[c].second : -1;
    };

    std::vector<int> table;
    // A chain of k segments takes k + 2 entries, one count and k + 1 points, so 3 S covers even
    // the case where no two segments join.
    table.reserve(static_cast<size_t>(3 * S));
    std::vector<int> front, back;
    for (long first = 0; first < S; ++first) {
        if (used[first]) continue;
        used[first] = 1;
        front.clear();
        back.clear();
        back.push_back(byStart[first].first);
        back.push_back(byStart[first].second);
        // Segments are never turned round: one joins here only by its end point and below only by
        // its start point. On a simple ring this walk already takes every segment and the forward
        // walk finds none left.
        for (;;) {  // backward: segments that end where the chain begins
            int head = front.empty() ? back.front() : front.back();
            long s = nextEndingAt(head);
            if (s < 0) break;
            used[s] = 1;
            // front grows away from the starting segment and is therefore in reverse order, which
            // is why it is copied to the table through reverse iterators.
            front.push_back(byStart[s].first);
        }
        for (;;) {  // forward: segments that start where the chain ends
            long s = nextStartingAt(back.back());
            if (s < 0) break;
            used[s] = 1;
            back.push_back(byStart[s].second);
        }
        table.push_back(static_cast<int>(front.size() + back.size()));
        table.insert(table.end(), front.rbegin(), front.rend());
        table.insert(table.end(), back.begin(), back.end());
    }

    ArrayOf<_Point2D> points(static_cast<long>(nPoints));
    std::copy(distinct.begin(), distinct.end(), points.Pointer());
    ArrayOf<int> connections = toArray(table);
    if (ValidFormat(points, connections)) {
        points_ = points;
        connections_ = connections;
    }
}

// Covers all stored points, whether or not a loop uses them. Points with a NaN or infinite
// coordinate are left out, and without a finite point the box is the empty one.
void Path2D::computeBoundingBox() {
    const _Point2D* p = points_.Pointer();
    const long n = points_.Length();
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false, nonFinite = false;
    for (long i = 0; i < n; ++i) {
        double x = p[i].x, y = p[i].y;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            nonFinite = true;
            continue;
        }
        // The first finite point sets all four bounds; otherwise the initial zeros would pull the
        // origin into the box.
        if (!any) {
            xmin = xmax = x;
            ymin = ymax = y;
            any = true;
            continue;
        }
        xmin = x < xmin ? x : xmin;
        xmax = x > xmax ? x : xmax;
        ymin = y < ymin ? y : ymin;
        ymax = y > ymax ? y : ymax;
    }
    if (nonFinite) hasNonFinite_ = true;
    boundingBox_ = any ? CreateBox2D(xmin, xmax, ymin, ymax) : CreateEmptyBox2D();
}

// The report does not stop the call: the stored box is answered in either case.
Box2D Path2D::GetCroppingBox() const {
    if (!hasCroppingBox_) VQPutErrorMessage("Path2D::GetCroppingBox: cropping box not set.");
    return croppingBox_;
}

// Gives a path whose offsets simply count up through the table, with no point shared between loops
// and a closed loop ending on its own first offset. For distinct points a, b, c the table {2, 0,
// 1, 2, 1, 2} becomes {2, 0, 1, 2, 2, 3} over a, b, b, c. A path already in this form is answered
// as a copy.
Path2D Path2D::Standardize() const {
    const _Point2D* p = points_.Pointer();
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    const long nPoints = points_.Length();
    // A table taken without a check may hold offsets outside the list; these read as the origin
    // instead of reading past the points.
    auto point = [&](int i) { return (i >= 0 && i < nPoints) ? p[i] : _Point2D{0, 0}; };

    // First pass: is the table already standard, and how many points would it use?
    long counter = 0;
    bool standard = true;
    for (long h = 0; h < len;) {
        long count = c[h];
        if (count <= 0) {
            ++h;
            continue;
        }
        // Held inside the table in case the last loop claims more entries than are left.
        long last = std::min(h + count, len - 1);
        if (count == 1) {
            if (h + 1 >= len || c[h + 1] != counter) standard = false;
            counter += 1;
        } else {
            // Closure is judged by coordinates, not offsets. With four points of which the last
            // equals the first, {4, 0, 1, 2, 3} counts as closed, is not standard because 3
            // differs from 0, and becomes {4, 0, 1, 2, 0} over three points.
            bool closed = samePoint(point(c[h + 1]), point(c[last]));
            long consecutive = closed ? count - 1 : count;
            for (long i = 0; i < consecutive && h + 1 + i < len; ++i)
                if (c[h + 1 + i] != counter + i) standard = false;
            if (closed && c[last] != c[h + 1]) standard = false;
            counter += consecutive;
        }
        h += count + 1;
    }
    if (standard) return *this;

    // Rebuild: every entry that needs a counter value gets a copy of its point.
    ArrayOf<_Point2D> newPoints(counter);
    ArrayOf<int> table(len);
    _Point2D* q = newPoints.Pointer();
    int* t = table.Pointer();
    std::fill(t, t + len, 0);
    long next = 0;
    for (long h = 0; h < len;) {
        long count = c[h];
        t[h] = c[h];
        if (count <= 0) {
            ++h;
            continue;
        }
        long last = std::min(h + count, len - 1);
        bool closed = count >= 2 && samePoint(point(c[h + 1]), point(c[last]));
        long consecutive = count == 1 ? 1 : (closed ? count - 1 : count);
        long firstNew = next;
        for (long i = 0; i < consecutive && h + 1 + i < len; ++i) {
            q[next] = point(c[h + 1 + i]);
            t[h + 1 + i] = static_cast<int>(next++);
        }
        if (closed && h + count < len) t[h + count] = static_cast<int>(firstNew);
        h += count + 1;
    }
    return Path2D(newPoints, table, 1);
}

// Gives the four-row form that InitializeFromSegmentForm reads. A loop of c points yields c - 1
// segments, so {4, 0, 1, 2, 0} yields three, the last one closing the triangle. The offsets must
// be valid.
DoubleArray Path2D::Segments() const {
    const _Point2D* p = points_.Pointer();
    const int* c = connections_.Pointer();
    const long len = connections_.Length();
    long S = 0;
    // A count of 0 or less is stepped over as a single entry, so the walk always moves on.
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1)
        if (c[h] > 1) S += c[h] - 1;
    MutableDoubleArray out(4, S, 1);
    double* o = out.Pointer();
    long filled = 0;
    for (long h = 0; h < len; h += std::max(c[h], 0) + 1) {
        for (long i = h + 1; i < h + c[h] && i + 1 < len; ++i) {
            const _Point2D& a = p[c[i]];
            const _Point2D& b = p[c[i + 1]];
            o[4 * filled] = a.x;
            o[4 * filled + 1] = a.y;
            o[4 * filled + 2] = b.x;
            o[4 * filled + 3] = b.y;
            ++filled;
        }
    }
    // S was counted from the loop lengths alone; a last loop that runs past the table fills fewer
    // columns and ends here with an empty array.
    if (filled != S) {
        VQPutErrorMessage("Path2D::Segments - Internal error.");
        return DoubleArray();
    }
    return out;
}

// Table entry i becomes column i, a count as a header and an offset as its point, so {4, 0, 1, 2,
// 0} gives five columns. The repeated first point lets InitializeFromMatlabForm recognise the loop
// as closed again.
DoubleArray MatlabFormat(const Path2D& path) {
    const _Point2D* p = path.Points().Pointer();
    const int* c = path.Connections().Pointer();
    const long len = path.ConnectionsLength();
    MutableDoubleArray out(2, len, 1);
    double* o = out.Pointer();
    for (long h = 0; h < len;) {
        long count = c[h];
        o[2 * h] = 0;
        o[2 * h + 1] = static_cast<double>(count);
        for (long i = h + 1; i <= h + count && i < len; ++i) {
            o[2 * i] = p[c[i]].x;
            o[2 * i + 1] = p[c[i]].y;
        }
        h += (count > 0 ? count : 0) + 1;
    }
    return out;
}

Path2D CreatePath2DFromLoopArray(DoubleArray& array) {
    // The row test has to be made here because the constructor would read a four-row array as
    // segments.
    if (array.Length() == 0 || array.m() != 2) return Path2D();
    return Path2D(array);
}
