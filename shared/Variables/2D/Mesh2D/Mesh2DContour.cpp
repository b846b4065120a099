// The linear contour of a whole mesh and its boundary pieces.
#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContourCells.h"

// Turns a scalar field sampled on a uniform grid into directed contour segments and, for the path
// results, places and joins them. The entry points settle precision, mask and sign of the edge
// type; LinearSegments then walks the cells, in parallel chunks when there are enough of them, and
// takes the boundary from EdgePieces. Up to that point all coordinates are node indices, and only
// FinishContour applies origin and steps. The table must agree with AddCellSegments: flags 5 and
// 10 give two segments, 0 and 15 none.
const int SegmentCountForFlag[16] = {0, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1, 0};

namespace mesh2d_contour {

// Length counts numbers, four to a segment, so it can be added to the pointer directly. An array
// without storage adds nothing, which lets callers append an empty boundary result unchecked.
void SegmentList::append(const DoubleArray& segmentForm) {
    const double* p = segmentForm.Pointer();
    if (p) v_.insert(v_.end(), p, p + segmentForm.Length());
}

// Copies the leading 4 x count numbers, so the result does not depend on the list afterwards. The
// count must not exceed size().
DoubleArray SegmentList::form(size_t count) const {
    if (count == 0) return DoubleArray();
    MutableDoubleArray a(4, static_cast<long>(count), 1);
    std::copy(v_.begin(), v_.begin() + static_cast<long>(4 * count), a.Pointer());
    return a;
}

// Compacts the list in place: kept never passes k, so a write cannot hit a segment still to be
// read. With three segments of which the second is dropped, the third moves from numbers 8..11 to
// 4..7. The numbers past kept are stale afterwards, so the list is used up by this call.
Path2D FinishContour(SegmentList& segments, long m, long n, double xzero, double yzero, double dx, double dy,
                     bool dropNonFinite) {
    std::vector<double>& v = segments.data();
    size_t kept = 0;
    for (size_t k = 0; k < v.size(); k += 4) {
        const double x1 = v[k] * dx + xzero, y1 = v[k + 1] * dy + yzero;
        const double x2 = v[k + 2] * dx + xzero, y2 = v[k + 3] * dy + yzero;
        if (dropNonFinite && !(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)))
            continue;
        // Points that differ in index coordinates can coincide once placed: with xzero 1e16 and dx
        // 1, both x = 0 and x = 0.5 round to 1e16. NaN compares unequal to itself, so a NaN
        // segment passes this test and is dropped only through dropNonFinite.
        if (x1 == x2 && y1 == y2) continue;
        v[kept] = x1;
        v[kept + 1] = y1;
        v[kept + 2] = x2;
        v[kept + 3] = y2;
        kept += 4;
    }
    if (kept == 0) return Path2D();
    Path2D path(segments.form(kept / 4));
    const Box2D bb = path.BoundingBox();
    // m nodes span m - 1 steps: m = 5, dx = 0.5, xzero = 1 ends at 3. The box is the union of this
    // extent and the path's own box, so it contains every segment even where rounding put one
    // slightly outside the grid.
    const double gxmax = static_cast<double>(m - 1) * dx + xzero, gymax = static_cast<double>(n - 1) * dy + yzero;
    Box2D box = CreateBox2D(bb.xmin < xzero ? bb.xmin : xzero, bb.xmax > gxmax ? bb.xmax : gxmax,
                            bb.ymin < yzero ? bb.ymin : yzero, bb.ymax > gymax ? bb.ymax : gymax);
    path.Crop(box);
    return path;
}

}  // namespace mesh2d_contour

using namespace mesh2d_contour;

namespace {

// The crossing offset on an edge from its lower-index end a, in T.
template <class T>
inline T Offset(T va, T vb, T level) {
    // For va = 1, vb = 5, level = 2: da = -1, db = 3, and -1 / -4 gives 0.25. Callers ask only for
    // edges with one end above the level and the other not, so finite ends do not give 0 / 0. A
    // NaN or infinite end can give NaN here.
    const T da = va - level, db = vb - level;
    return da / (da - db);
}

// The index coordinate a + t, summed in T and widened.
template <class T>
inline double Along(long a, T va, T vb, T level) {
    // Adding in T matters for float: 1000 + t is rounded to a multiple of 2^-14. Every user of an
    // edge has to go through this same sum, or the end points would differ in their last bits and
    // no longer match.
    return static_cast<double>(static_cast<T>(a) + Offset(va, vb, level));
}

// A cell is named by its lower-left node, so i must stay below m - 1 and j below n - 1; otherwise
// k + 1 or k + m leaves the row or the array.
bool CellInside(const char* mask, long m, long i, long j) {
    const long k = i + j * m;
    return mask[k] != 0 && mask[k + 1] != 0 && mask[k + m] != 0 && mask[k + m + 1] != 0;
}

// One boundary edge from its lower-index end A to B along x (alongX) or y:
// the covered piece, directed toward +axis when forward, else toward -axis.
template <class T>
void AddBoundaryPiece(SegmentList& out, const T* v, long m, long i, long j, bool alongX, T level, bool positive,
                      bool forward) {
    const long ka = i + j * m, kb = alongX ? ka + 1 : ka + m;
    const T va = v[ka], vb = v[kb];
    const bool aAbove = va > level, bAbove = vb > level;
    const long a = alongX ? i : j;
    double from, to;  // along the edge's axis
    // Ends on the same side mean the edge is covered whole or not at all.
    if (aAbove == bAbove) {
        if (aAbove != positive) return;
        from = static_cast<double>(a);
        to = static_cast<double>(a + 1);
    } else {
        // With a = 7, va = 1, vb = 5, level = 2 the crossing is 7.25. The positive piece is then
        // 7.25 to 8, the negative one 7 to 7.25.
        const double c = Along<T>(a, va, vb, level);
        const bool coverA = (aAbove == positive);
        from = coverA ? static_cast<double>(a) : c;
        to = coverA ? c : static_cast<double>(a + 1);
    }
    // Direction is applied last, by swapping. The crossing itself is still computed from A to B,
    // so it equals the one the cell segment ends on.
    if (!forward) std::swap(from, to);
    const double fixed = static_cast<double>(alongX ? j : i);
    if (alongX)
        out.add({from, fixed}, {to, fixed});
    else
        out.add({fixed, from}, {fixed, to});
}

template <class T>
DoubleArray EdgePieces(const VQArrayHandle<T>& values, const CharacterArray& mask, T level, bool positive) {
    const long m = values.m(), n = values.n();
    SegmentList out;
    const T* v = values.Pointer();
    const bool masked = mask.NotEmpty();
    // A masked grid needs at least one cell, since CellInside reads four nodes; a mask that is too
    // short is refused for the same reason. Without a mask a single row or column is accepted.
    if (!v || m * n == 0 || (masked && (m < 2 || n < 2 || mask.Length() < m * n))) return DoubleArray();
    const char* mk = masked ? mask.Pointer() : nullptr;
    auto inside = [&](long i, long j) { return !masked || CellInside(mk, m, i, j); };
    // Enough for the outer boundary, at most 2(m - 1) + 2(n - 1) pieces; interior mask edges may
    // make the list grow.
    out.reserve(static_cast<size_t>(2 * (m + n)));
    // Negative pieces keep the inside cell on their left, positive ones on their right.
    const bool neg = !positive;
    // (Without a mask every cell is inside, whatever the grid's size.)
    for (long j = 1; j < n; ++j) {
        // Left side: the inside cell lies at larger x, so a negative piece runs downward to have
        // it on its left, and the right side runs upward.
        if (inside(0, j - 1)) AddBoundaryPiece<T>(out, v, m, 0, j - 1, false, level, positive, !neg);
        if (inside(m - 2, j - 1)) AddBoundaryPiece<T>(out, v, m, m - 1, j - 1, false, level, positive, neg);
    }
    for (long k = 1; k < m; ++k) {
        // Bottom side: negative pieces run toward +x and those of the top toward -x, which
        // completes the counterclockwise loop.
        if (inside(k - 1, 0)) AddBoundaryPiece<T>(out, v, m, k - 1, 0, true, level, positive, neg);
        if (inside(k - 1, n - 2)) AddBoundaryPiece<T>(out, v, m, k - 1, n - 1, true, level, positive, !neg);
    }
    if (masked) {
        // Vertical edges between cells i - 1 and i of row r. Columns 0 and m - 1 are left out
        // because the loops above handled them; including them would double their pieces.
        for (long r = 0; r + 1 < n; ++r)
            for (long i = 1; i + 1 < m; ++i) {
                const bool left = inside(i - 1, r), right = inside(i, r);
                // An edge between two inside or two outside cells is no boundary. If the left cell
                // is the inside one, the negative piece runs upward.
                if (left != right) AddBoundaryPiece<T>(out, v, m, i, r, false, level, positive, left ? neg : !neg);
            }
        // The same for horizontal edges between cell rows r - 1 and r, again without the outer
        // rows 0 and n - 1.
        for (long r = 1; r + 1 < n; ++r)
            for (long k = 0; k + 1 < m; ++k) {
                const bool below = inside(k, r - 1), above = inside(k, r);
                if (below != above) AddBoundaryPiece<T>(out, v, m, k, r, true, level, positive, above ? neg : !neg);
            }
    }
    return out.form();
}

// The cell segments of rows j0 .. j1-1 of cells, in row and cell order.
template <class T>
void CellRows(const T* v, long m, const char* mask, T level, long j0, long j1, SegmentList& out) {
    // Row j of cells reads node rows j and j + 1, so j1 may be at most n - 1.
    for (long j = j0; j < j1; ++j) {
        const T* row = v + j * m;
        const T* up = row + m;
        for (long i = 0; i + 1 < m; ++i) {
            const T ll = row[i], lr = row[i + 1], ur = up[i + 1], ul = up[i];
            const int flag = CellFlag<T>(ll, lr, ur, ul, level);
            // Testing the flag first keeps the four mask reads to cells the level actually passes
            // through.
            if (flag == 0 || flag == 15) continue;
            if (mask && !CellInside(mask, m, i, j)) continue;
            const double x = static_cast<double>(i), y = static_cast<double>(j);
            // Each edge is given its lower-index end first. The right edge of cell i and the left
            // edge of cell i + 1 thus use the same two values in the same order and yield the same
            // point.
            auto cross = [&](Edge e) -> CrossingPoint {
                switch (e) {
                    case kBottom: return {Along<T>(i, ll, lr, level), y};
                    case kRight: return {x + 1, Along<T>(j, lr, ur, level)};
                    case kTop: return {Along<T>(i, ul, ur, level), y + 1};
                    default: return {x, Along<T>(j, ll, ul, level)};
                }
            };
            AddCellSegments(flag, cross, out);
        }
    }
}

// The cells most worth one chunk of the cell pass: below this a thread costs
// more than it saves.
constexpr int64_t kCellsPerChunk = int64_t(1) << 18;

// The cell segments row by row, then the boundary pieces; false when the
// values or the mask cannot be contoured.
template <class T>
bool LinearSegments(const VQArrayHandle<T>& values, const CharacterArray& mask, T level, int edgeType,
                    SegmentList& out) {
    const long m = values.m(), n = values.n();
    const T* v = values.Pointer();
    // False means unusable input; a usable field that the level never crosses returns true with an
    // empty list.
    if (!v || m <= 0 || n <= 0) return false;
    const bool masked = mask.NotEmpty();
    if (masked && mask.Length() < m * n) return false;
    const char* mk = masked ? mask.Pointer() : nullptr;
    out.reserve(static_cast<size_t>(2 * (m + n)));
    // Rows of cells split over the processors; the pieces are joined in
    // row order, so the segments come out as one pass would give them.
    const long rows = n - 1;
    // A single node row has no cells; it takes the one-chunk branch, where CellRows loops zero
    // times.
    const int chunks = rows > 0 ? QXChunkCountFor(rows * (m - 1), kCellsPerChunk) : 1;
    if (chunks <= 1) {
        CellRows<T>(v, m, mk, level, 0, rows, out);
    } else {
        // One list per chunk, so the chunks write without locking; they share only the values and
        // the mask, which they read.
        std::vector<SegmentList> parts(static_cast<size_t>(chunks));
        QXRunChunks(rows, chunks, [&](int64_t j0, int64_t j1, int c) {
            CellRows<T>(v, m, mk, level, static_cast<long>(j0), static_cast<long>(j1), parts[static_cast<size_t>(c)]);
        });
        size_t total = 0;
        for (const SegmentList& part : parts) total += part.size();
        out.reserve(total + static_cast<size_t>(2 * (m + n)));
        for (const SegmentList& part : parts) out.append(part);
    }
    // Boundary pieces come after all cell segments, and the sign of the edge type picks the side.
    if (edgeType != 0) out.append(EdgePieces<T>(values, mask, level, edgeType > 0));
    return true;
}

template <class T>
Path2D LinearContour(const VQArrayHandle<T>& values, const VQMesh2DGrid& grid, const CharacterArray& mask, T level,
                     int edgeType) {
    try {
        SegmentList out;
        if (!LinearSegments<T>(values, mask, level, edgeType, out)) return Path2D();
        // Crossings next to NaN or infinite nodes can be non-finite, so they are filtered here.
        return FinishContour(out, values.m(), values.n(), grid.xzero(), grid.yzero(), grid.dx(), grid.dy(), true);
    } catch (const std::bad_alloc&) {
        return Path2D();  // a segment list without storage: no contour
    }
}

template <class T>
DoubleArray SegmentFormOf(const VQArrayHandle<T>& values, const CharacterArray& mask, T level, int edgeType) {
    // Stays in index coordinates and skips FinishContour, so non-finite segments remain; a failed
    // allocation reaches the caller as an exception.
    SegmentList out;
    if (!LinearSegments<T>(values, mask, level, edgeType, out)) return DoubleArray();
    return out.form();
}

}  // namespace

namespace mesh2d_contour {

DoubleArray LinearSegmentForm(const DoubleArray& values, const CharacterArray& mask, double level, int edgeType) {
    return SegmentFormOf<double>(values, mask, level, edgeType);
}
DoubleArray LinearSegmentForm(const FloatArray& values, const CharacterArray& mask, float level, int edgeType) {
    return SegmentFormOf<float>(values, mask, level, edgeType);
}

}  // namespace mesh2d_contour

// Zero counts as negative here, whereas in LinearSegments it adds no boundary at all.
DoubleArray ComputeEdgePointsDouble(const DoubleArray& values, const CharacterArray& mask, double level, int edgeType) {
    return EdgePieces<double>(values, mask, level, edgeType > 0);
}
DoubleArray ComputeEdgePointsFloat(const FloatArray& values, const CharacterArray& mask, float level, int edgeType) {
    return EdgePieces<float>(values, mask, level, edgeType > 0);
}
DoubleArray ComputationNoMaskNegativeEdgeDouble(const DoubleArray& values, double level) {
    return EdgePieces<double>(values, CharacterArray(), level, false);
}
DoubleArray ComputationNoMaskPositiveEdgeDouble(const DoubleArray& values, double level) {
    return EdgePieces<double>(values, CharacterArray(), level, true);
}
DoubleArray ComputationMaskNegativeEdgeDouble(const DoubleArray& values, const CharacterArray& mask, double level) {
    // EdgePieces would read an empty mask as "everything inside" and return the outer boundary, so
    // that case is answered with an empty array first.
    return mask.NotEmpty() ? EdgePieces<double>(values, mask, level, false) : DoubleArray();
}
DoubleArray ComputationMaskPositiveEdgeDouble(const DoubleArray& values, const CharacterArray& mask, double level) {
    return mask.NotEmpty() ? EdgePieces<double>(values, mask, level, true) : DoubleArray();
}
DoubleArray ComputationNoMaskNegativeEdgeFloat(const FloatArray& values, float level) {
    return EdgePieces<float>(values, CharacterArray(), level, false);
}
DoubleArray ComputationNoMaskPositiveEdgeFloat(const FloatArray& values, float level) {
    return EdgePieces<float>(values, CharacterArray(), level, true);
}
DoubleArray ComputationMaskNegativeEdgeFloat(const FloatArray& values, const CharacterArray& mask, float level) {
    return mask.NotEmpty() ? EdgePieces<float>(values, mask, level, false) : DoubleArray();
}
DoubleArray ComputationMaskPositiveEdgeFloat(const FloatArray& values, const CharacterArray& mask, float level) {
    return mask.NotEmpty() ? EdgePieces<float>(values, mask, level, true) : DoubleArray();
}

Path2D ContourDouble(const DoubleArray& values, const VQMesh2DGrid& grid, const CharacterArray& mask, double level,
                     int edgeType) {
    return LinearContour<double>(values, grid, mask, level, edgeType);
}
Path2D ContourFloat(const FloatArray& values, const VQMesh2DGrid& grid, const CharacterArray& mask, float level,
                    int edgeType) {
    return LinearContour<float>(values, grid, mask, level, edgeType);
}

Path2D Contour(const Mesh2D& mesh, double level, int edgeType) {
    const VQMesh2DGrid& grid = mesh.grid();
    // An undefined domain becomes the empty mask, which the cell pass takes as every node inside.
    const CharacterArray mask = grid.domainIsDefined() ? grid.mask() : CharacterArray();
    if (mesh.DoublePrecision()) return ContourDouble(mesh.GetDoubleArray(), grid, mask, level, edgeType);
    // Rounding the level keeps comparisons consistent: a float node holding 0.1 equals the level
    // 0.1f and is not above it, while against the double 0.1 it would be.
    return ContourFloat(mesh.GetFloatArray(), grid, mask, static_cast<float>(level), edgeType);
}

Path2D Contour(const Mesh2D& mesh, double level, int edgeType, VQProgressCPP&) {
    return Contour(mesh, level, edgeType);
}
