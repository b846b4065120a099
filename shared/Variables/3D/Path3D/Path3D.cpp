// Building paths from the loop and segment forms, the loop checks, the
// bounding box and the queries.
#include "shared/Variables/3D/Path3D/Path3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// Exact comparison: a NaN coordinate equals nothing, itself included, so a loop whose end has one
// counts as open.
bool sameCoordinates(const _Point3D& a, const _Point3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool finite(const _Point3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// One end of a segment of the segment form, ordered by z, then y, then x.
struct Path3DPointAndIndex {
    double x, y, z;
    // Twice the segment number for its start, plus 1 for its end, so the origin survives the sort.
    int index;
    // This is a valid order for sorting only without NaN, which is why the segment form rejects
    // NaN before it sorts.
    bool operator<(const Path3DPointAndIndex& o) const {
        if (z != o.z) return z < o.z;
        if (y != o.y) return y < o.y;
        return x < o.x;
    }
    bool samePlace(const Path3DPointAndIndex& o) const { return x == o.x && y == o.y && z == o.z; }
};

// The loops accepted by the constructors that take a connection array.
bool loopsAccepted(const ArrayOf<int>& c, long pointCount) {
    // Each loop is a count n followed by n point indices: {3,0,1,0,2,1,2} holds a loop of three
    // entries and one of two. An empty array is accepted.
    const long length = c.Length();
    const int* e = c.Pointer();
    for (long at = 0; at < length;) {
        const long n = e[at];
        // The last index of the loop sits at at + n, so that position must exist; a count below 2
        // has no segment.
        if (n <= 1 || at + n >= length) return false;
        // The queries use these indices without checking them again, so an index outside the point
        // array must be stopped here.
        for (long k = at + 1; k <= at + n; ++k)
            if (e[k] < 0 || e[k] >= pointCount) return false;
        at += n + 1;
    }
    return true;
}

}  // namespace

Path3D::Path3D() : croppingBox_(CreateEmptyBox3D()), boundingBox_(CreateEmptyBox3D()) {}

// Delegating to the default constructor first means that rejected input leaves an empty path. The
// box is computed in either case and is then the empty one.
Path3D::Path3D(const DoubleArray& array) : Path3D() {
    InitializeFromFloatArray(ConvertToFloatArray(array));
    computeBoundingBox();
}

Path3D::Path3D(const FloatArray& array) : Path3D() {
    InitializeFromFloatArray(array);
    computeBoundingBox();
}

Path3D::Path3D(const ArrayOf<_Point3D>& points, const ArrayOf<int>& connections) : Path3D() {
    if (!TakeIfLoopsValid(points, connections)) VQPutErrorMessage("Path3D(P,C): Incorrect format");
    computeBoundingBox();
}

Path3D::Path3D(const ArrayOf<_Point3D>& points, const ArrayOf<_Vector3D>& tangents, const ArrayOf<_Vector3D>& normals,
               const ArrayOf<int>& connections)
    : Path3D() {
    if (tangents.Length() != points.Length() || normals.Length() != points.Length()) {
        VQPutErrorMessage("Path3D(P,T,N,C): Incompatible array lengths.");
    } else if (!TakeIfLoopsValid(points, connections)) {
        VQPutErrorMessage("Path3D(P,T,N,C): Incorrect format");
    } else if (points.Length() > 0) {
        // Stored only once the loops are accepted, so that tangent i and normal i belong to point
        // i.
        tangents_ = tangents;
        normals_ = normals;
    }
    computeBoundingBox();
}

// Takes both arrays or neither. Points with an empty connection array are accepted, so a path can
// have points but no loops.
bool Path3D::TakeIfLoopsValid(const ArrayOf<_Point3D>& points, const ArrayOf<int>& connections) {
    if (!loopsAccepted(connections, points.Length())) return false;
    points_ = points;
    connections_ = connections;
    return true;
}

// The row count selects the form. An empty array with another row count gives an empty path
// without a message.
void Path3D::InitializeFromFloatArray(const FloatArray& array) {
    if (array.m() == 6) {
        InitializeFromSegmentForm(array);
    } else if (array.m() == 3) {
        InitializeFromMatlabForm(array);
    } else if (array.Length() > 0) {
        VQPutErrorMessage("Path3D(Array): Array needs to have 3 or 6 rows.");
    }
}

// Each loop is a header column, whose third value is the count n, followed by n point columns; the
// other two header values are not read. The first pass checks the headers and counts the points,
// the second fills the arrays, so a bad header leaves the path unchanged.
void Path3D::InitializeFromMatlabForm(const FloatArray& array) {
    if (array.m() != 3) {
        if (array.m() != 0) VQPutErrorMessage("Path3D : Error in the matlab form, needs three rows.");
        return;
    }
    const long columns = array.n() * array.o();
    const float* a = array.Pointer();
    long at = 0, pointCount = 0;
    while (at < columns) {
        // The count must be whole, at least 2 and fit in the columns left: with 5 columns and at =
        // 0 it can be up to 4.
        const double n = a[3 * at + 2];
        // The header is checked in double precision so a NaN or a huge count stops the walk.
        if (!(n == std::floor(n)) || n < 2 || n > static_cast<double>(columns - at - 1)) {
            VQPutErrorMessage("Path3D : Error in the matlab form");
            return;
        }
        pointCount += static_cast<long>(n);
        at += static_cast<long>(n) + 1;
    }
    ArrayOf<_Point3D> points(pointCount);
    // One entry per column: a header's count and a point's index take the position of their
    // column. Points are numbered in order and equal ones are not merged.
    ArrayOf<int> connections(columns);
    _Point3D* p = points.Pointer();
    int* c = connections.Pointer();
    long next = 0;
    for (at = 0; at < columns;) {
        const long n = static_cast<long>(a[3 * at + 2]);
        c[at] = static_cast<int>(n);
        for (long k = 1; k <= n; ++k) {
            const float* column = a + 3 * (at + k);
            p[next] = _Point3D{column[0], column[1], column[2]};
            c[at + k] = static_cast<int>(next++);
        }
        at += n + 1;
    }
    points_ = points;
    connections_ = connections;
}

// Each column is a segment, start then end. Ends at the same place become one point, and segments
// are then chained end to start into loops. Segments (0,0,0) to (1,0,0) and (1,0,0) to (2,0,0)
// give three points and the connections {3,0,1,2}.
void Path3D::InitializeFromSegmentForm(const FloatArray& array) {
    const long count = array.n() * array.o();
    if (count == 0) return;
    const float* a = array.Pointer();
    std::vector<Path3DPointAndIndex> ends(static_cast<size_t>(2 * count));
    for (long j = 0; j < count; ++j) {
        const float* s = a + 6 * j;
        for (int k = 0; k < 6; ++k)
            if (std::isnan(s[k])) {
                // One NaN rejects the whole input and leaves the path empty.
                VQErrorMessage("Path3D::Initialize", "NaN values in input");
                return;
            }
        ends[2 * j] = {s[0], s[1], s[2], static_cast<int>(2 * j)};
        ends[2 * j + 1] = {s[3], s[4], s[5], static_cast<int>(2 * j + 1)};
    }
    // Sorting puts equal places next to each other, so comparing with the previous end is enough
    // to find duplicates.
    std::sort(ends.begin(), ends.end());
    // Distinct places in sorted order become the points; each end learns its point.
    std::vector<int> pointOfEnd(ends.size());
    std::vector<_Point3D> places;
    for (size_t i = 0; i < ends.size(); ++i) {
        if (i == 0 || !ends[i].samePlace(ends[i - 1]))
            places.push_back(_Point3D{static_cast<float>(ends[i].x), static_cast<float>(ends[i].y),
                                      static_cast<float>(ends[i].z)});
        pointOfEnd[static_cast<size_t>(ends[i].index)] = static_cast<int>(places.size() - 1);
    }
    auto start = [&](long s) { return pointOfEnd[static_cast<size_t>(2 * s)]; };
    auto end = [&](long s) { return pointOfEnd[static_cast<size_t>(2 * s + 1)]; };
    // Segments ordered by start point and by end point; equal keys keep segment order.
    std::vector<int> byStart(static_cast<size_t>(count)), byEnd(static_cast<size_t>(count));
    for (long s = 0; s < count; ++s) byStart[static_cast<size_t>(s)] = byEnd[static_cast<size_t>(s)] = static_cast<int>(s);
    // Sorted by key so that the bisection below works; the stable sort makes the choice among
    // equal keys repeatable.
    std::stable_sort(byStart.begin(), byStart.end(), [&](int x, int y) { return start(x) < start(y); });
    std::stable_sort(byEnd.begin(), byEnd.end(), [&](int x, int y) { return end(x) < end(y); });
    std::vector<char> used(static_cast<size_t>(count), 0);
    // The first unused segment of a point in an index, by bisection and a skip over used ones.
    auto unusedAt = [&](const std::vector<int>& index, auto key, int point) {
        // Finds the first segment with this key, then passes over the used ones; -1 tells the
        // caller that the chain ends here.
        auto it = std::lower_bound(index.begin(), index.end(), point, [&](int s, int p) { return key(s) < p; });
        for (; it != index.end() && key(*it) == point; ++it)
            if (!used[static_cast<size_t>(*it)]) return *it;
        return -1;
    };
    std::vector<int> connections;
    // The most that can be needed: a segment that stays alone takes a count and two indices, and
    // joined segments take less.
    connections.reserve(static_cast<size_t>(3 * count));
    std::vector<int> loop;
    // Each unused segment starts a chain that grows backwards first, then forwards. For the
    // triangle 0-1, 1-2, 2-0 the seed gives {1,0}, the backward walk makes it {1,0,2,1}, and
    // reversing gives {1,2,0,1}, whose first and last entries agree, so the loop is closed.
    for (int seed : byStart) {
        if (used[static_cast<size_t>(seed)]) continue;
        used[static_cast<size_t>(seed)] = 1;
        // Held end first so that the backward walk can append at the back; the reversal below
        // restores the direction before the forward walk.
        loop.assign({end(seed), start(seed)});
        for (int s; (s = unusedAt(byEnd, end, loop.back())) >= 0;) {
            // Marking a segment before the next search makes the walk finish, as no segment can be
            // taken twice.
            used[static_cast<size_t>(s)] = 1;
            loop.push_back(start(s));
        }
        std::reverse(loop.begin(), loop.end());
        for (int s; (s = unusedAt(byStart, start, loop.back())) >= 0;) {
            used[static_cast<size_t>(s)] = 1;
            loop.push_back(end(s));
        }
        connections.push_back(static_cast<int>(loop.size()));
        connections.insert(connections.end(), loop.begin(), loop.end());
    }
    ArrayOf<_Point3D> points(static_cast<long>(places.size()));
    std::copy(places.begin(), places.end(), points.Pointer());
    ArrayOf<int> c(static_cast<long>(connections.size()));
    std::copy(connections.begin(), connections.end(), c.Pointer());
    points_ = points;
    connections_ = c;
}

// Applies the same rules as the constructors' check but reports what is wrong. A bad count ends
// the check, since the next header can't be found from it.
bool ConnectionsAndPointsAreValid(const ArrayOf<int>& connections, const ArrayOf<_Point3D>& points) {
    const long length = connections.Length();
    const int* c = connections.Pointer();
    bool valid = true;
    for (long i = 0; i < length;) {
        const long n = c[i];
        if (n <= 1) {
            VQPutErrorMessage("Path3D : one of the loops is too short (<2).");
            return false;
        }
        if (i + n + 1 > length) {
            VQPutErrorMessage("Path3D : One of the loops is too long.");
            return false;
        }
        for (long k = i + 1; k <= i + n; ++k)
            if (c[k] < 0 || c[k] >= points.Length()) {
                VQPutErrorMessage("Path3D :The connections array points outside the point array.");
                valid = false;
                // Leaves only this loop's indices, so later loops are still checked and each bad
                // one gives its own message.
                break;
            }
        i += n + 1;
    }
    return valid;
}

// Covers all stored points, including those that no loop uses. A point with any NaN or infinite
// coordinate is left out as a whole and sets the flag; if no finite point remains, the box is the
// empty one.
void Path3D::computeBoundingBox() {
    hasNonFinitePoints_ = false;
    const long n = points_.Length();
    if (n == 0) {
        boundingBox_ = CreateEmptyBox3D();
        return;
    }
    const _Point3D* p = points_.Pointer();
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (long i = 0; i < n; ++i) {
        if (!finite(p[i])) {
            hasNonFinitePoints_ = true;
            continue;
        }
        const double v[3] = {p[i].x, p[i].y, p[i].z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
        any = true;
    }
    boundingBox_ = any ? CreateBox3D(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]) : CreateEmptyBox3D();
}

// Hops from count to count. This ends only because accepted counts are at least 2, so each step
// moves forward.
int Path3D::NumberOfLoops() const {
    int loops = 0;
    const long length = connections_.Length();
    const int* c = connections_.Pointer();
    for (long at = 0; at < length; at += c[at] + 1) ++loops;
    return loops;
}

// Compares the first and last point of each loop by coordinates, so two different indices at the
// same place also close it. A path without loops counts as closed.
bool Path3D::IsClosed() const {
    const long length = connections_.Length();
    const int* c = connections_.Pointer();
    const _Point3D* p = points_.Pointer();
    for (long at = 0; at < length; at += c[at] + 1)
        if (!sameCoordinates(p[c[at + 1]], p[c[at + c[at]]])) return false;
    return true;
}

// Closed loops have no ends and pass. For an open loop both ends must match a bound of the
// cropping box exactly in at least one coordinate; without a cropping box the answer is false.
bool Path3D::OnlyEndsAtBoundaries() const {
    if (!croppingBoxSet_) return false;
    const Box3D& b = croppingBox_;
    auto onFace = [&](const _Point3D& q) {
        return q.x == b.xmin || q.x == b.xmax || q.y == b.ymin || q.y == b.ymax || q.z == b.zmin || q.z == b.zmax;
    };
    const long length = connections_.Length();
    const int* c = connections_.Pointer();
    const _Point3D* p = points_.Pointer();
    for (long at = 0; at < length; at += c[at] + 1) {
        const _Point3D& first = p[c[at + 1]];
        const _Point3D& last = p[c[at + c[at]]];
        if (sameCoordinates(first, last)) continue;
        if (!onFace(first) || !onFace(last)) return false;
    }
    return true;
}

// Computed in single precision. Length and PointAtLength both add up these values in the same
// order, so their running sums agree.
double Path3D::SegmentLength(int a, int b) const {
    const _Point3D& p = points_.Pointer()[a];
    const _Point3D& q = points_.Pointer()[b];
    const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A negative cached value means not yet computed. A loop of n entries adds n - 1 segments, and the
// gap between two loops adds nothing.
double Path3D::Length() const {
    if (cachedLength_ >= 0) return cachedLength_;
    double sum = 0;
    const long length = connections_.Length();
    const int* c = connections_.Pointer();
    for (long at = 0; at < length; at += c[at] + 1)
        for (long k = at + 1; k < at + c[at]; ++k) sum += SegmentLength(c[k], c[k + 1]);
    cachedLength_ = sum;
    return sum;
}

// Walks the loops in order as one line of length L and wraps distances outside it. With L = 10, -3
// becomes 7 and 23 becomes 3.
_Point3D Path3D::PointAtLength(double d, int snap) const {
    const double L = Length();
    const long length = connections_.Length();
    // Without a positive finite length the wrap below has no period to wrap by.
    if (!(L > 0) || !std::isfinite(L) || !std::isfinite(d) || length == 0)
        return points_.Length() > 0 ? points_.Pointer()[0] : _Point3D{0, 0, 0};
    if (d < 0) {
        d = std::fmod(d, L);
        if (d < 0) d += L;
    } else if (d > L) {
        d = std::fmod(d, L);
        // A positive multiple of L means the end of the path, not its start: 20 with L = 10
        // becomes 10.
        if (d == 0) d = L;
    }
    const int* c = connections_.Pointer();
    const _Point3D* p = points_.Pointer();
    double sum = 0;
    for (long at = 0; at < length; at += c[at] + 1)
        for (long k = at + 1; k < at + c[at]; ++k) {
            const double s = SegmentLength(c[k], c[k + 1]);
            sum += s;
            // The strict test passes over segments of zero length, as they don't raise the sum, so
            // the division by s below never meets 0.
            if (sum > d) {
                const _Point3D& A = p[c[k]];
                const _Point3D& B = p[c[k + 1]];
                // The fraction along this segment: with lengths 4 and 6 and d = 7, it is (7 - 4) /
                // 6 = 0.5, which snaps to B.
                const double f = (d - (sum - s)) / s;
                if (snap) return f < 0.5 ? A : B;
                return _Point3D{static_cast<float>(A.x + f * (static_cast<double>(B.x) - A.x)),
                                static_cast<float>(A.y + f * (static_cast<double>(B.y) - A.y)),
                                static_cast<float>(A.z + f * (static_cast<double>(B.z) - A.z))};
            }
        }
    // Reached when d equals L, as the sum then never exceeds it; the final connection entry is the
    // last point of the last loop.
    return p[c[length - 1]];
}

FloatArray Path3D::GetPointArray() const {
    const long n = points_.Length();
    MutableFloatArray a(3, n, 1);
    // Copies the points as one run of floats, which needs _Point3D to be exactly x, y and z
    // without padding. The guard keeps an empty path from touching element 0.
    if (n > 0) std::copy_n(&points_.Pointer()[0].x, 3 * n, a.Pointer());
    return a;
}

IntArray Path3D::GetConnectionsArray() const {
    const long n = connections_.Length();
    MutableIntArray a(n, 1, 1);
    if (n > 0) std::copy_n(connections_.Pointer(), n, a.Pointer());
    return a;
}

FloatArray Path3D::Segments() const {
    if (points_.Length() == 0) return FloatArray();
    const long length = connections_.Length();
    const int* c = connections_.Pointer();
    long count = 0;
    // Loops of 3 and 2 entries give 2 + 1 = 3 columns; the count must match the loop below, which
    // writes without a bounds check.
    for (long at = 0; at < length; at += c[at] + 1) count += c[at] - 1;
    MutableFloatArray a(6, count, 1);
    float* out = a.Pointer();
    const _Point3D* p = points_.Pointer();
    long written = 0;
    for (long at = 0; at < length; at += c[at] + 1)
        for (long k = at + 1; k < at + c[at]; ++k, ++written) {
            const _Point3D& A = p[c[k]];
            const _Point3D& B = p[c[k + 1]];
            float* col = out + 6 * written;
            col[0] = A.x, col[1] = A.y, col[2] = A.z, col[3] = B.x, col[4] = B.y, col[5] = B.z;
        }
    if (written != count) {
        VQPutErrorMessage("Path3D::Segments - Internal error.");
        return FloatArray();
    }
    return a;
}

// An unset box is reported, but the stored box is still returned.
Box3D Path3D::GetCroppingBox() const {
    if (!croppingBoxSet_) VQPutErrorMessage("Path3D::GetCroppingBox: cropping box not set.");
    return croppingBox_;
}

// Writes the form that the three-row constructor reads, with one column per connection entry. A
// point used twice is written twice, so {3,0,1,0} gives a header and three points, and reading it
// back yields three points instead of two.
DoubleArray MatlabFormat(const Path3D& path) {
    const long length = path.ConnectionsLength();
    MutableDoubleArray a(3, length, 1);
    double* out = a.Pointer();
    const int* c = path.Connections().Pointer();
    const _Point3D* p = path.Points().Pointer();
    for (long at = 0; at < length; at += c[at] + 1) {
        out[3 * at] = 0, out[3 * at + 1] = 0, out[3 * at + 2] = c[at];
        for (long k = at + 1; k <= at + c[at]; ++k) {
            const _Point3D& q = p[c[k]];
            out[3 * k] = q.x, out[3 * k + 1] = q.y, out[3 * k + 2] = q.z;
        }
    }
    return a;
}
