// The contour of a band, walked over its domain's intervals so that time and
// memory follow the domain, never the whole grid.
#include <new>
#include <vector>

#include "shared/Variables/2D/Mesh2D/Mesh2DBand.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContourCells.h"

using namespace mesh2d_contour;

namespace {

// One interval of a row: first and last column and the domain position of
// its first node.
struct RowPiece {
    long first, last, offset;
};

struct BandRow {
    long j;
    std::vector<RowPiece> pieces;
};

std::vector<BandRow> RowsOf(const MeshDomain& domain) {
    std::vector<BandRow> rows;
    const long m = domain.m();
    long offset = 0;
    for (long c = 0; c < domain.IntervalCount(); ++c) {
        const long a = domain.First(c), b = domain.Last(c), j = a / m;
        if (rows.empty() || rows.back().j != j) rows.push_back({j, {}});
        rows.back().pieces.push_back({a - j * m, b - j * m, offset});
        offset += b - a + 1;
    }
    return rows;
}

// Calls cell(i, lowerPosition, upperPosition) for each cell whose four nodes
// are in both rows, left to right: the positions are those of node i in the
// domain order of the lower and the upper row.
template <class Cell>
void ForCommonCells(const BandRow& lower, const BandRow& upper, const Cell& cell) {
    size_t a = 0, b = 0;
    while (a < lower.pieces.size() && b < upper.pieces.size()) {
        const RowPiece& p = lower.pieces[a];
        const RowPiece& q = upper.pieces[b];
        const long from = p.first > q.first ? p.first : q.first;
        const long to = p.last < q.last ? p.last : q.last;
        for (long i = from; i < to; ++i) cell(i, p.offset + (i - p.first), q.offset + (i - q.first));
        if (p.last < q.last)
            ++a;
        else
            ++b;
    }
}

Path2D BandContourOf(const Mesh2DBand& band, double level) {
    const MeshDomain& domain = band.domain();
    if (domain.IntervalCount() <= 1 || domain.m() <= 0) return Path2D();
    const FloatArray values = band.GetFloatArray();
    auto value = [&](long p) { return static_cast<double>(values(p)); };
    const std::vector<BandRow> rows = RowsOf(domain);
    auto walk = [&](const auto& visit) {
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            if (rows[r + 1].j != rows[r].j + 1) continue;
            ForCommonCells(rows[r], rows[r + 1], [&](long i, long lo, long up) {
                const double ll = value(lo), lr = value(lo + 1), ul = value(up), ur = value(up + 1);
                visit(i, rows[r].j, ll, lr, ur, ul, CellFlag<double>(ll, lr, ur, ul, level));
            });
        }
    };
    size_t total = 0;
    walk([&](long, long, double, double, double, double, int flag) {
        total += static_cast<size_t>(SegmentCountForFlag[flag]);
    });
    if (total == 0) return Path2D();
    SegmentList out;
    out.reserve(total);
    auto t = [level](double va, double vb) {
        const double da = va - level, db = vb - level;
        return da / (da - db);
    };
    walk([&](long i, long j, double ll, double lr, double ur, double ul, int flag) {
        const double x = static_cast<double>(i), y = static_cast<double>(j);
        auto cross = [&](Edge e) -> CrossingPoint {
            switch (e) {
                case kBottom: return {x + t(ll, lr), y};
                case kRight: return {x + 1, y + t(lr, ur)};
                case kTop: return {x + t(ul, ur), y + 1};
                default: return {x, y + t(ll, ul)};
            }
        };
        AddCellSegments(flag, cross, out);
    });
    return FinishContour(out, static_cast<long>(domain.m()), static_cast<long>(domain.n()), band.xzero(),
                         band.yzero(), band.dx(), band.dy(), false);
}

}  // namespace

Path2D Contour(const Mesh2DBand& band, double level, int) {
    try {
        return BandContourOf(band, level);
    } catch (const std::bad_alloc&) {
        return Path2D();  // a segment list without storage: no contour
    }
}
