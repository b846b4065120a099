/*
 * Turns the covered region of a grid into a Path2D in one of two array forms. DomainPath first
 * masks out non-finite points, then picks BorderLoop for a grid without a domain (two rows, a
 * header column, then the points) or EdgeCollector for one with a domain (four rows, one directed
 * edge per column). The collector's four passes append to one shared vector, and their order
 * decides only the order of the edges. Both ways rely on at least 2 x 2 points, which DomainPath
 * checks before calling them.
 */
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOutline.h"

#include <vector>

#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOperations.h"

namespace {

// The border loop in loop form: along j = 0, up i = m-1, back along
// j = n-1, down i = 0, ending where it started.
Path2D BorderLoop(const StructuredGrid2D& g) {
    const long m = g.m(), n = g.n();
    // The four loops put m, n - 1, m - 1 and n - 1 points. A 3 x 2 grid gives 3 + 1 + 2 + 1 = 7:
    // its 6 border points and the first one again.
    const long count = 2 * (m + n) - 3;
    MutableDoubleArray loop(2, count + 1, 1);
    long c = 0;
    loop(0, c) = 0;
    loop(1, c++) = static_cast<double>(count);
    auto put = [&](long i, long j) {
        loop(0, c) = g.x(i, j);
        loop(1, c++) = g.y(i, j);
    };
    for (long i = 0; i < m; ++i) put(i, 0);
    for (long j = 1; j < n; ++j) put(m - 1, j);
    // Starts at m - 2 because the corner (m - 1, n - 1) was put by the loop before; the last loop
    // likewise skips (0, n - 1) and ends on (0, 0).
    for (long i = m - 2; i >= 0; --i) put(i, n - 1);
    for (long j = n - 2; j >= 0; --j) put(0, j);
    return Path2D(loop);
}

// Holds a reference to the grid and a raw pointer to its mask, so the grid must have a domain and
// outlive the collector.
class EdgeCollector {
public:
    explicit EdgeCollector(const StructuredGrid2D& g) : g_(g), m_(g.m()), n_(g.n()), mask_(g.mask().Pointer()) {}

    // The boundary edges of the domain cells, each once, cell on the left.
    void collect() {
        alongSecondIndexLines();
        firstAndLastSecondIndexLines();
        alongFirstIndexLines();
        firstAndLastFirstIndexLines();
    }
    std::vector<double>& segments() { return v_; }

private:
    // The mask is laid out with i running fastest; a value other than 1 counts as out of use.
    bool M(long i, long j) const { return mask_[i + j * m_] == 1; }
    void seg(long i0, long j0, long i1, long j1) {
        v_.insert(v_.end(), {static_cast<double>(g_.x(i0, j0)), static_cast<double>(g_.y(i0, j0)),
                             static_cast<double>(g_.x(i1, j1)), static_cast<double>(g_.y(i1, j1))});
    }

    // Where the mask changes between j and j + 1, the edge lies on the line of the point in use,
    // and the cell on its far side must have all four corners in use.
    void alongSecondIndexLines() {
        for (long j = 0; j + 1 < n_; ++j)
            for (long i = 0; i < m_; ++i) {
                if (M(i, j) == M(i, j + 1)) continue;
                if (M(i, j)) {
                    if (j >= 1 && i + 2 <= m_ && M(i + 1, j) && M(i, j - 1) && M(i + 1, j - 1)) seg(i + 1, j, i, j);
                    // The edge towards i - 1 is added here only if (i - 1, j + 1) is in use. If it
                    // is not, the step at i - 1 has already added the same edge through the test
                    // above.
                    if (i >= 1 && j >= 1 && M(i - 1, j) && M(i - 1, j + 1) && M(i - 1, j - 1) && M(i, j - 1))
                        seg(i, j, i - 1, j);
                } else {
                    if (j + 3 <= n_ && i + 2 <= m_ && M(i + 1, j + 1) && M(i, j + 2) && M(i + 1, j + 2))
                        seg(i, j + 1, i + 1, j + 1);
                    if (j + 3 <= n_ && i >= 1 && M(i - 1, j) && M(i - 1, j + 1) && M(i - 1, j + 2) && M(i, j + 2))
                        seg(i - 1, j + 1, i, j + 1);
                }
            }
    }
    void firstAndLastSecondIndexLines() {
        // An edge on an outer line borders a single cell, so that cell being complete is enough;
        // the opposite lines run in opposite directions to keep it on the left.
        for (long i = 1; i < m_; ++i) {
            if (M(i - 1, 0) && M(i, 0) && M(i - 1, 1) && M(i, 1)) seg(i - 1, 0, i, 0);
            if (M(i - 1, n_ - 1) && M(i, n_ - 1) && M(i - 1, n_ - 2) && M(i, n_ - 2)) seg(i, n_ - 1, i - 1, n_ - 1);
        }
    }
    // The same search with i and j exchanged. Again the second test of each branch takes only
    // edges that the step at j - 1 did not add.
    void alongFirstIndexLines() {
        for (long j = 0; j < n_; ++j)
            for (long i = 0; i + 1 < m_; ++i) {
                if (M(i, j) == M(i + 1, j)) continue;
                if (M(i, j)) {
                    if (j + 2 <= n_ && i >= 1 && M(i, j + 1) && M(i - 1, j) && M(i - 1, j + 1)) seg(i, j, i, j + 1);
                    if (i >= 1 && j >= 1 && M(i, j - 1) && M(i + 1, j - 1) && M(i - 1, j) && M(i - 1, j - 1))
                        seg(i, j - 1, i, j);
                } else {
                    if (j + 2 <= n_ && i + 3 <= m_ && M(i + 1, j + 1) && M(i + 2, j) && M(i + 2, j + 1))
                        seg(i + 1, j + 1, i + 1, j);
                    if (j >= 1 && i + 3 <= m_ && M(i, j - 1) && M(i + 1, j - 1) && M(i + 2, j) && M(i + 2, j - 1))
                        seg(i + 1, j, i + 1, j - 1);
                }
            }
    }
    void firstAndLastFirstIndexLines() {
        for (long j = 1; j < n_; ++j) {
            if (M(0, j - 1) && M(0, j) && M(1, j - 1) && M(1, j)) seg(0, j, 0, j - 1);
            if (M(m_ - 1, j - 1) && M(m_ - 1, j) && M(m_ - 2, j - 1) && M(m_ - 2, j)) seg(m_ - 1, j - 1, m_ - 1, j);
        }
    }

    const StructuredGrid2D& g_;
    long m_, n_;
    const char* mask_;
    std::vector<double> v_;
};

}  // namespace

Path2D DomainPath(const StructuredGrid2D& grid) {
    if (grid.m() == 0 || grid.n() == 0) return Path2D();
    const StructuredGrid2D g = MaskOutNanAndInfPoints(grid);
    if (g.m() < 2 || g.n() < 2) return Path2D();
    // Asked of g, not of the argument, because masking out points may have given the grid a domain
    // it did not have.
    if (!g.HasDomain()) return BorderLoop(g);
    EdgeCollector edges(g);
    edges.collect();
    std::vector<double>& v = edges.segments();
    if (v.empty()) return Path2D();
    // Each edge is four consecutive numbers x0, y0, x1, y1 and fills one column; 12 numbers make a
    // 4 x 3 array.
    MutableDoubleArray form(4, static_cast<long>(v.size() / 4), 1);
    std::copy(v.begin(), v.end(), form.Pointer());
    return Path2D(form);
}
