// Cropping a path by a box: each segment is classified against the box, kept
// runs become loops, and a closed loop cut open once is joined again across
// its former start.
#include "shared/Variables/3D/Path3D/Path3DCrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/3D/Path3D/Path3D.h"

namespace {

struct Bounds {
    float lo[3], hi[3];
};

// Rounds the box to the precision of the points once, so that classifying and cutting compare
// against the same face values and a coordinate can equal a face exactly.
Bounds roundedBounds(const Box3D& b) {
    return Bounds{{static_cast<float>(b.xmin), static_cast<float>(b.ymin), static_cast<float>(b.zmin)},
                  {static_cast<float>(b.xmax), static_cast<float>(b.ymax), static_cast<float>(b.zmax)}};
}

float coord(const _Point3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

// The faces belong to the box. The test is negated so that a NaN coordinate counts as outside.
bool inside(const _Point3D& p, const Bounds& b) {
    for (int k = 0; k < 3; ++k)
        if (!(coord(p, k) >= b.lo[k] && coord(p, k) <= b.hi[k])) return false;
    return true;
}

// a on a face plane and b on the outer side of it or in it.
bool leavesThroughFaceAt(const _Point3D& a, const _Point3D& b, const Bounds& bd) {
    for (int k = 0; k < 3; ++k) {
        if (coord(a, k) == bd.lo[k] && coord(b, k) <= coord(a, k)) return true;
        if (coord(a, k) == bd.hi[k] && coord(b, k) >= coord(a, k)) return true;
    }
    return false;
}

bool finitePoint(const _Point3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Decides by where the two ends lie. A non-finite end gives 2, so the caller drops the segment and
// ends the piece before it.
int typeOf(const _Point3D& a, const _Point3D& b, const Bounds& bd) {
    if (!finitePoint(a) || !finitePoint(b)) return 2;
    const bool ain = inside(a, bd), bin = inside(b, bd);
    if (ain && bin) return 1;
    // An inner end that sits on a face while the other end lies on its outer side leaves only a
    // touching point. With x from 0 to 1 and the other coordinates at 0.5, a.x = 1 and b.x = 2
    // give 2, while a.x = 0.5 gives 3.
    if (ain) return leavesThroughFaceAt(a, b, bd) ? 2 : 3;
    if (bin) return leavesThroughFaceAt(b, a, bd) ? 2 : 4;
    for (int k = 0; k < 3; ++k) {
        if (coord(a, k) < bd.lo[k] && coord(b, k) < bd.lo[k]) return 2;
        if (coord(a, k) > bd.hi[k] && coord(b, k) > bd.hi[k]) return 2;
    }
    // Both ends are outside without sharing an outer side, so the planes between them are tried.
    // In the box from 0 to 1, (-1, 0.5, 0.5) to (3, 0.5, 0.5) meets x = 0 at s = 0.25 with y and z
    // strictly inside, which gives 5.
    for (int k = 0; k < 3; ++k)
        for (int side = 0; side < 2; ++side) {
            const float plane = side == 0 ? bd.lo[k] : bd.hi[k];
            const float ca = coord(a, k), cb = coord(b, k);
            if (!((ca < plane && cb > plane) || (ca > plane && cb < plane))) continue;
            const float s = (plane - ca) / (cb - ca);
            bool strictlyInside = true;
            for (int o = 0; o < 3; ++o) {
                if (o == k) continue;
                const float v = coord(a, o) + s * (coord(b, o) - coord(a, o));
                if (!(v > bd.lo[o] && v < bd.hi[o])) strictlyInside = false;
            }
            if (strictlyInside) return 5;
        }
    return 2;
}

// Tries the six face planes and keeps the smallest s whose point lies on the box, hence the
// crossing nearest to a. Swapping a and b finds the one nearest to b, which is how a segment
// passing through gets both cuts.
_Point3D crossing(const _Point3D& a, const _Point3D& b, const Bounds& bd, double& t) {
    t = 2;
    double best = 2;
    _Point3D result = a;
    for (int k = 0; k < 3; ++k)
        for (int side = 0; side < 2; ++side) {
            const float plane = side == 0 ? bd.lo[k] : bd.hi[k];
            const float ca = coord(a, k), cb = coord(b, k);
            // A start lying on a plane does not count as crossing it. From (0, 0.5, 0.5) to (2,
            // 0.5, 0.5) in the box from 0 to 1, x = 0 is skipped and x = 1 gives t = 0.5.
            if (!((ca < plane && cb > plane) || (ca > plane && cb < plane))) continue;
            const float difference = cb - ca;
            const double s = (static_cast<double>(plane) - ca) / difference;
            if (!(s >= 0 && s <= 1 && s < best)) continue;
            double v[3];
            bool within = true;
            for (int o = 0; o < 3; ++o) {
                if (o == k) {
                    // Taken over instead of computed, so the cut point lies on the face without
                    // rounding error.
                    v[o] = plane;
                    continue;
                }
                v[o] = coord(a, o) + s * (static_cast<double>(coord(b, o)) - coord(a, o));
                if (!(v[o] >= bd.lo[o] && v[o] <= bd.hi[o])) within = false;
            }
            if (!within) continue;
            best = t = s;
            result = _Point3D{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        }
    if (t == 2) VQPutErrorMessage("Internal error: Could not find the intersection.");
    return result;
}

// Mixes linearly and rescales to unit length, since a mix of two differing unit vectors is shorter
// than 1. Opposite vectors at t = 0.5 cancel, and the zero vector is returned undivided.
_Vector3D blend(const _Vector3D& a, const _Vector3D& b, double t) {
    double v[3] = {a.x + t * (static_cast<double>(b.x) - a.x), a.y + t * (static_cast<double>(b.y) - a.y),
                   a.z + t * (static_cast<double>(b.z) - a.z)};
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length != 0)
        for (double& c : v) c /= length;
    return _Vector3D{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

}  // namespace

int CalculateTypeOfSegment(_Point3D a, _Point3D b, float xmin, float xmax, float ymin, float ymax, float zmin,
                           float zmax) {
    // The arguments come as pairs per axis, while Bounds takes the three lower faces and then the
    // three upper ones.
    return typeOf(a, b, Bounds{{xmin, ymin, zmin}, {xmax, ymax, zmax}});
}

_Point3D SegmentBoxIntersection(_Point3D a, _Point3D b, const Box3D& box, double& t) {
    return crossing(a, b, roundedBounds(box), t);
}

// The state of one crop: the new lists, filled piece by piece.
class Path3DCropper {
public:
    Path3DCropper(const Path3D& path, const Bounds& bounds) : path_(path), bd_(bounds), vectors_(path.HasTangentsAndNormals()) {}

    // Steps from header to header, each c[at] + 1 entries after the last. The new lists are
    // checked before anything is written back, so a failed crop leaves the path's arrays as they
    // were.
    bool run() {
        const long length = path_.connections_.Length();
        const int* c = path_.connections_.Pointer();
        for (long at = 0; at < length; at += c[at] + 1) cropLoop(c + at + 1, c[at]);
        return ConnectionsAndPointsAreValid(toArray(connections_), toArray(points_));
    }

    // Call only after run has succeeded. Crop passes the same path that path_ refers to, so the
    // source points are gone afterwards. The cached length and the bounding box are left to the
    // caller.
    void commit(Path3D& path) {
        path.points_ = toArray(points_);
        path.connections_ = toArray(connections_);
        path.tangents_ = vectors_ ? toArray(tangents_) : ArrayOf<_Vector3D>();
        path.normals_ = vectors_ ? toArray(normals_) : ArrayOf<_Vector3D>();
    }

private:
    template <class T>
    static ArrayOf<T> toArray(const std::vector<T>& v) {
        ArrayOf<T> a(static_cast<long>(v.size()));
        std::copy(v.begin(), v.end(), a.Pointer());
        return a;
    }

    // Appends a fresh copy and returns its new index, so a point named by two entries is copied
    // twice. The vectors are appended in the same step to keep the lists parallel.
    int copyOf(int source) {
        points_.push_back(path_.points_.Pointer()[source]);
        if (vectors_) {
            tangents_.push_back(path_.tangents_.Pointer()[source]);
            normals_.push_back(path_.normals_.Pointer()[source]);
        }
        return static_cast<int>(points_.size() - 1);
    }

    // The crossing from a towards b; its vectors blend those of a and b.
    int crossingOf(int a, int b) {
        double t;
        const _Point3D* p = path_.points_.Pointer();
        points_.push_back(crossing(p[a], p[b], bd_, t));
        if (vectors_) {
            tangents_.push_back(blend(path_.tangents_.Pointer()[a], path_.tangents_.Pointer()[b], t));
            normals_.push_back(blend(path_.normals_.Pointer()[a], path_.normals_.Pointer()[b], t));
        }
        return static_cast<int>(points_.size() - 1);
    }

    void openPiece(int first) {
        pieceStart_ = static_cast<long>(connections_.size());
        connections_.push_back(0);
        connections_.push_back(first);
        open_ = true;
    }

    // Does nothing when no piece is open, so callers need not check. The count replaces the
    // placeholder 0 from openPiece: a header at 5 in a list of 9 numbers gives 9 - 5 - 1 = 3
    // entries.
    void closePiece() {
        if (!open_) return;
        connections_[static_cast<size_t>(pieceStart_)] = static_cast<int>(connections_.size() - pieceStart_ - 1);
        pieceStarts_.push_back(pieceStart_);
        open_ = false;
    }

    // While a piece is open, its last entry is the copy of the current segment's start. That is
    // why only a segment that opens a piece has to write its own start.
    void cropLoop(const int* e, int n) {
        if (n < 2) return;
        open_ = false;
        pieceStarts_.clear();
        const long loopStart = static_cast<long>(connections_.size());
        const _Point3D* p = path_.points_.Pointer();
        for (int k = 0; k + 1 < n; ++k) {
            const int a = e[k], b = e[k + 1];
            switch (typeOf(p[a], p[b], bd_)) {
                case 1:
                    if (!open_) openPiece(copyOf(a));
                    connections_.push_back(copyOf(b));
                    break;
                case 2:
                    // A piece can still be open here, when its last point lies on a face and the
                    // path goes outward, or when the next point is not finite.
                    closePiece();
                    break;
                case 3:
                    if (!open_) openPiece(copyOf(a));
                    connections_.push_back(crossingOf(a, b));
                    closePiece();
                    break;
                case 4:
                    closePiece();
                    openPiece(crossingOf(a, b));
                    connections_.push_back(copyOf(b));
                    break;
                default:
                    // Type 5: the piece consists of the two cuts alone, and the second is searched
                    // from b to get the exit.
                    closePiece();
                    openPiece(crossingOf(a, b));
                    connections_.push_back(crossingOf(b, a));
                    closePiece();
                    break;
            }
        }
        // Saved first because closePiece clears the flag. It tells whether the loop's last point
        // was kept.
        const bool lastOpen = open_;
        closePiece();
        if (e[0] == e[n - 1] && lastOpen) rejoin(loopStart);
    }

    // The loop was closed by index and its last piece ran to its end.
    void rejoin(long loopStart) {
        const long last = pieceStarts_.back();
        if (last == loopStart) {
            // One piece: close it by index again and drop the copy of the repeated point.
            const size_t end = connections_.size() - 1;
            const int dropped = connections_[end];
            // A first loop 0 1 2 0 that lies wholly inside arrives as 4, 0, 1, 2, 3 and becomes 4,
            // 0, 1, 2, 0, after which point 3 is dropped.
            connections_[end] = connections_[static_cast<size_t>(last) + 1];
            dropPoint(dropped);
            return;
        }
        const long first = pieceStarts_.front();
        const int firstPoint = connections_[static_cast<size_t>(first) + 1];
        const int lastPoint = connections_.back();
        const _Point3D& A = points_[static_cast<size_t>(firstPoint)];
        const _Point3D& B = points_[static_cast<size_t>(lastPoint)];
        // The first piece may begin later than the loop does, if the opening segment was cut or
        // dropped, so the join needs equal coordinates and not just a closed source loop.
        if (!(A.x == B.x && A.y == B.y && A.z == B.z)) return;
        const long firstCount = connections_[static_cast<size_t>(first)];
        // The last piece goes in front, as the path runs from it through the old start into the
        // first piece. Pieces 2, 0, 1 and 2, 2, 3 with points 0 and 3 equal become 3, 2, 0, 1.
        std::vector<int> joined(connections_.begin() + last + 1, connections_.end());
        joined.back() = firstPoint;
        joined.insert(joined.end(), connections_.begin() + first + 2, connections_.begin() + first + 1 + firstCount);
        std::vector<int> rebuilt(connections_.begin(), connections_.begin() + first);
        rebuilt.insert(rebuilt.end(), connections_.begin() + first + 1 + firstCount, connections_.begin() + last);
        rebuilt.push_back(static_cast<int>(joined.size()));
        rebuilt.insert(rebuilt.end(), joined.begin(), joined.end());
        connections_ = std::move(rebuilt);
        dropPoint(lastPoint);
    }

    // Removes a point that no entry names any longer (always the newest one written).
    void dropPoint(int point) {
        // Taking away the newest point shifts no other index. Any other point stays in the list.
        if (point != static_cast<int>(points_.size()) - 1) return;
        points_.pop_back();
        if (vectors_) {
            tangents_.pop_back();
            normals_.pop_back();
        }
    }

    const Path3D& path_;
    Bounds bd_;
    bool vectors_;
    std::vector<_Point3D> points_;
    std::vector<_Vector3D> tangents_, normals_;
    std::vector<int> connections_;
    // Header positions of the closed pieces of the current loop, in order; cleared for each loop
    // so that rejoin never reaches into an earlier one.
    std::vector<long> pieceStarts_;
    long pieceStart_ = 0;
    bool open_ = false;
};

void Path3D::Crop(Box3D box) {
    const Box3D& bb = boundingBox_;
    // A path that already fits returns without the box being recorded; SetCroppingBox does that
    // itself beforehand.
    if (bb.xmin >= box.xmin && bb.xmax <= box.xmax && bb.ymin >= box.ymin && bb.ymax <= box.ymax &&
        bb.zmin >= box.zmin && bb.zmax <= box.zmax)
        return;
    const Bounds bd = roundedBounds(box);
    // A box without extent on some axis after rounding empties the path and clears the cropping
    // box flag. Limits 1.00000001 and 1.00000002 both become 1 as floats and end here, and the
    // negated test catches NaN limits too.
    for (int k = 0; k < 3; ++k)
        if (!(bd.lo[k] < bd.hi[k])) {
            points_ = ArrayOf<_Point3D>();
            connections_ = ArrayOf<int>();
            tangents_ = normals_ = ArrayOf<_Vector3D>();
            croppingBoxSet_ = 0;
            cachedLength_ = 0;
            croppingBox_ = boundingBox_ = box;
            return;
        }
    Path3DCropper cropper(*this, bd);
    if (!cropper.run()) {
        VQPutErrorMessage("Bug happened in the code that crops the path.");
        return;
    }
    cropper.commit(*this);
    cachedLength_ = -1;
    if (!croppingBoxSet_) {
        croppingBox_ = box;
    } else {
        // A further crop narrows the recorded box to the common part: 0 to 5 cropped by 2 to 8
        // leaves 2 to 5.
        croppingBox_.xmin = std::max(croppingBox_.xmin, static_cast<double>(bd.lo[0]));
        croppingBox_.ymin = std::max(croppingBox_.ymin, static_cast<double>(bd.lo[1]));
        croppingBox_.zmin = std::max(croppingBox_.zmin, static_cast<double>(bd.lo[2]));
        croppingBox_.xmax = std::min(croppingBox_.xmax, static_cast<double>(bd.hi[0]));
        croppingBox_.ymax = std::min(croppingBox_.ymax, static_cast<double>(bd.hi[1]));
        croppingBox_.zmax = std::min(croppingBox_.zmax, static_cast<double>(bd.hi[2]));
    }
    croppingBoxSet_ = 1;
    // Has to follow commit, since it must measure the new points.
    computeBoundingBox();
}

// Replaces an earlier box instead of narrowing it. The flag and the box are set before the call,
// so Crop intersects this box with its own rounded limits.
void Path3D::SetCroppingBox(Box3D box) {
    croppingBoxSet_ = 1;
    croppingBox_ = box;
    const Box3D& bb = boundingBox_;
    if (box.xmin > bb.xmin || bb.xmax > box.xmax || box.ymin > bb.ymin || bb.ymax > box.ymax || box.zmin > bb.zmin ||
        bb.zmax > box.zmax)
        Crop(box);
}

FloatArray CropLineSegments(const FloatArray& segments, const Box3D& box) {
    // Without six rows there are no segments to read, and the result is 6 x 0. Further pages count
    // as further columns.
    const long count = segments.m() == 6 ? segments.n() * segments.o() : 0;
    const Bounds bd = roundedBounds(box);
    std::vector<float> out;
    out.reserve(static_cast<size_t>(6 * count));
    const float* s = segments.Pointer();
    for (long j = 0; j < count; ++j) {
        const _Point3D a{s[6 * j], s[6 * j + 1], s[6 * j + 2]}, b{s[6 * j + 3], s[6 * j + 4], s[6 * j + 5]};
        _Point3D from = a, to = b;
        double t;
        switch (typeOf(a, b, bd)) {
            case 1:
                break;
            case 3:
                to = crossing(a, b, bd, t);
                break;
            case 4:
                from = crossing(a, b, bd, t);
                break;
            case 5:
                from = crossing(a, b, bd, t);
                to = crossing(b, a, bd, t);
                break;
            default:
                // Goes on with the next segment of the for loop and so skips the insert below.
                continue;
        }
        out.insert(out.end(), {from.x, from.y, from.z, to.x, to.y, to.z});
    }
    MutableFloatArray result(6, static_cast<long>(out.size() / 6), 1);
    std::copy(out.begin(), out.end(), result.Pointer());
    return result;
}
