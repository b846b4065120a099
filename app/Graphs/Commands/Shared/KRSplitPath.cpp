// Cutting label gaps into the pieces of a path.
#include "app/Graphs/Commands/Shared/KRSplitPath.h"

#include "app/Graphs/Commands/Shared/KRPolylineCollector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Both vectors grow together, one entry per point, so an index into one is valid in the other. The
// distances start at 0 and never fall, and the last one is the length of the piece.
struct Piece {
    std::vector<_Point2D> points;
    std::vector<double> along;  // distance from the first point
};

double distance(_Point2D a, _Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Interpolates on the first segment whose far end is at or beyond s; the last segment serves
// whatever s remains, and the clamp then holds the result at an end of the piece. With distances
// 0, 3 and 7, s = 5 skips the first segment and lands halfway along the second. The piece must
// hold at least one point.
_Point2D pointAt(const Piece& piece, double s) {
    const size_t k = piece.points.size();
    for (size_t i = 1; i < k; ++i) {
        if (s > piece.along[i] && i + 1 < k) continue;
        const double length = piece.along[i] - piece.along[i - 1];
        // Repeated points make a segment of length 0; t = 0 avoids dividing by it.
        const double t = length > 0 ? std::clamp((s - piece.along[i - 1]) / length, 0.0, 1.0) : 0.0;
        const _Point2D a = piece.points[i - 1], b = piece.points[i];
        return _Point2D{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }
    return piece.points.front();
}

// The stretch of the piece from s0 to s1: both ends and the points between.
void addStretch(KRPolylineCollector& out, const Piece& p, double s0, double s1) {
    std::vector<_Point2D> points{pointAt(p, s0)};
    // Both comparisons are strict, so a corner lying exactly at s0 or s1 is not added a second
    // time beside the interpolated end.
    for (size_t i = 0; i < p.points.size(); ++i)
        if (p.along[i] > s0 && p.along[i] < s1) points.push_back(p.points[i]);
    points.push_back(pointAt(p, s1));
    out.add(points);
}

// Each piece is a header column, with its point count in row 1, followed by that many columns of x
// and y. A count of 3 at column 0 reads columns 1 to 3 and finds the next header at column 4.
std::vector<Piece> piecesOf(const Path2D& path) {
    const DoubleArray loops = MatlabFormat(path);
    std::vector<Piece> pieces;
    for (long c = 0; c < loops.n();) {
        const long count = long(loops(1, c));
        Piece piece;
        for (long k = 0; k < count && c + 1 + k < loops.n(); ++k) {
            const _Point2D p{loops(0, c + 1 + k), loops(1, c + 1 + k)};
            piece.along.push_back(piece.points.empty() ? 0 : piece.along.back() + distance(piece.points.back(), p));
            piece.points.push_back(p);
        }
        pieces.push_back(std::move(piece));
        // Steps over at least the header even when the count is zero or negative, so the loop
        // always ends.
        c += 1 + std::max(count, 0L);
    }
    return pieces;
}
}  // namespace

SplitReturnStructure SplitPathMB(const Path2D& path, double minLength, double spacing, double gap) {
    if (gap > spacing) return {path, VectorCollection2D()};
    KRPolylineCollector out;
    std::vector<_Point2D> centres;
    std::vector<_Vector2D> normals;
    for (const Piece& piece : piecesOf(path)) {
        const double L = piece.along.empty() ? 0 : piece.along.back();
        // A piece shorter than its gap would lose all of itself to the gap
        // and its label could not face anywhere: it stays whole, unlabelled.
        if (!std::isfinite(L) || L < minLength || L < spacing / 2 || L < gap || piece.points.size() < 2) {
            out.add(piece.points);
            continue;
        }
        // Stretches the spacing so that a whole number of steps fills the piece. A length of 250
        // with spacing 100 gives n = 2, step 125 and centres at 62.5 and 187.5; a length of 60
        // gives n = 0 and one centre at 30. The step is never below the gap, so neighbouring gaps
        // do not overlap.
        const double n = std::floor(L / spacing);
        const double step = n >= 1 ? L / n : L;
        double drawnFrom = 0;
        for (double c = step / 2; c < L; c += step) {
            const double g0 = c - gap / 2, g1 = c + gap / 2;
            addStretch(out, piece, drawnFrom, g0);
            const _Point2D a = pointAt(piece, g0), b = pointAt(piece, g1);
            // The chord turned by a right angle: a chord along (1, 0) gives (0, -1). If both ends
            // of the gap coincide there is no direction, and the normal keeps its zero length.
            _Vector2D normal{b.y - a.y, -(b.x - a.x)};
            const double length = std::hypot(normal.x, normal.y);
            if (length > 0) normal = _Vector2D{normal.x / length, normal.y / length};
            centres.push_back(pointAt(piece, c));
            normals.push_back(normal);
            drawnFrom = g1;
        }
        // What remains after the last gap, up to the end of the piece.
        addStretch(out, piece, drawnFrom, L);
    }
    ArrayOf<_Point2D> points(long(centres.size()));
    ArrayOf<_Vector2D> directions(long(normals.size()));
    for (size_t k = 0; k < centres.size(); ++k) {
        points.Pointer()[k] = centres[k];
        directions.Pointer()[k] = normals[k];
    }
    return {out.path(), VectorCollection2D(points, directions)};
}
