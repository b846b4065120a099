#pragma once
// What the linear, cubic and band contours share: the segment table of the
// cell flags, the growing segment list and the final placement, filtering
// and cropping of the segments.
#include <cstdint>
#include <vector>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace mesh2d_contour {

// The edges of a cell on which crossings lie.
enum Edge : uint8_t { kBottom, kRight, kTop, kLeft };

struct CrossingPoint {
    double x, y;
};

// Directed segments (start first) in index coordinates, four numbers each.
class SegmentList {
public:
    void reserve(size_t segments) { v_.reserve(4 * segments); }
    size_t size() const { return v_.size() / 4; }
    // A segment whose start equals its end exactly is not kept.
    void add(CrossingPoint a, CrossingPoint b) {
        if (a.x == b.x && a.y == b.y) return;
        v_.insert(v_.end(), {a.x, a.y, b.x, b.y});
    }
    void append(const DoubleArray& segmentForm);
    void append(const SegmentList& other) { v_.insert(v_.end(), other.v_.begin(), other.v_.end()); }
    std::vector<double>& data() { return v_; }
    // The first count segments as a 4 x count segment form (empty for 0).
    DoubleArray form(size_t count) const;
    DoubleArray form() const { return form(size()); }

private:
    std::vector<double> v_;
};

// The cell flag: bit 0 LL, 1 LR, 2 UR, 3 UL above the level (NaN is not).
template <class T>
inline int CellFlag(T ll, T lr, T ur, T ul, T level) {
    return (ll > level ? 1 : 0) | (lr > level ? 2 : 0) | (ur > level ? 4 : 0) | (ul > level ? 8 : 0);
}

// The segments of one cell in table order; cross(edge) places a crossing.
template <class Cross>
inline void AddCellSegments(int flag, const Cross& cross, SegmentList& out) {
    static constexpr Edge kTable[16][4] = {
        {},
        {kLeft, kBottom},
        {kBottom, kRight},
        {kLeft, kRight},
        {kRight, kTop},
        {kLeft, kBottom, kRight, kTop},
        {kBottom, kTop},
        {kLeft, kTop},
        {kTop, kLeft},
        {kTop, kBottom},
        {kBottom, kLeft, kTop, kRight},
        {kTop, kRight},
        {kRight, kLeft},
        {kRight, kBottom},
        {kBottom, kLeft},
        {},
    };
    if (flag == 0 || flag == 15) return;
    const Edge* e = kTable[flag];
    out.add(cross(e[0]), cross(e[1]));
    if (flag == 5 || flag == 10) out.add(cross(e[2]), cross(e[3]));
}

// Moves the segments into grid coordinates (x dx + xzero, y dy + yzero),
// drops those that became a point (and, when asked, those with a non-finite
// coordinate), and builds the path cropped to the grid's extent widened to
// the path's box. An empty list gives the empty path without a box.
Path2D FinishContour(SegmentList& segments, long m, long n, double xzero, double yzero, double dx, double dy,
                     bool dropNonFinite);

// The segments of the linear contour in index coordinates and in their
// order (cells row by row, then the boundary pieces), before they are placed
// and joined; what the paths are built from.
DoubleArray LinearSegmentForm(const DoubleArray& values, const CharacterArray& mask, double level, int edgeType);
DoubleArray LinearSegmentForm(const FloatArray& values, const CharacterArray& mask, float level, int edgeType);

}  // namespace mesh2d_contour
