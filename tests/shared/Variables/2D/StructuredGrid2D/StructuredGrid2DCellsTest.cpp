// Cell location on structured grids, checked against the forward bilinear
// map; degenerate cells answer (-1, -1) instead of dividing by zero.
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DCells.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

class StructuredGrid2DCellsTest : public plane_test::PlaneTest {};

MutableFloatArray column(const std::vector<float>& v) { return floats(static_cast<long>(v.size()), 1, v); }
MutableFloatArray row(const std::vector<float>& v) { return floats(1, static_cast<long>(v.size()), v); }

// A single cell with these corners (P00, P10, P01, P11).
StructuredGrid2D cell(_Point2D p00, _Point2D p10, _Point2D p01, _Point2D p11) {
    return StructuredGrid2D(floats(2, 2, {float(p00.x), float(p10.x), float(p01.x), float(p11.x)}),
                            floats(2, 2, {float(p00.y), float(p10.y), float(p01.y), float(p11.y)}));
}

// P(s, t) of cell (0, 0).
_Point2D forward(const StructuredGrid2D& g, double s, double t) {
    const _Point2D p00 = g(0, 0), p10 = g(1, 0), p01 = g(0, 1), p11 = g(1, 1);
    return {p00.x + s * (p10.x - p00.x) + t * (p01.x - p00.x) + s * t * (p11.x - p10.x - p01.x + p00.x),
            p00.y + s * (p10.y - p00.y) + t * (p01.y - p00.y) + s * t * (p11.y - p10.y - p01.y + p00.y)};
}

}  // namespace

TEST_F(StructuredGrid2DCellsTest, CellOfAPointOnUniformAxes) {
    const StructuredGrid2D g({0, 0}, 1, 1, 3, 3);
    const struct {
        _Point2D p, cell;
    } cases[] = {{{0.5, 1.5}, {0, 1}}, {{1, 1}, {0, 0}}, {{2, 2}, {1, 1}}, {{2.5, 0}, {-1, -1}}};
    for (const auto& c : cases) {
        const _Point2D found = g.FindIndexOfCell(c.p);
        EXPECT_EQ(found.x, c.cell.x) << c.p.x << "," << c.p.y;
        EXPECT_EQ(found.y, c.cell.y) << c.p.x << "," << c.p.y;
    }
    const StructuredGrid2D falling(column({3, 2, 1, 0}), row({0, 1}));
    EXPECT_EQ(falling.FindIndexOfCell({2.5, 0.5}).x, 0.0);
    EXPECT_EQ(falling.FindIndexOfCell({0.2, 0.5}).x, 2.0);
}

TEST_F(StructuredGrid2DCellsTest, CellOfAPointOnCurvedGrids) {
    // x = i + 0.3 j, y = j + 0.2 i: a sheared grid stored in full.
    MutableFloatArray xs(4, 4, 1), ys(4, 4, 1);
    for (long j = 0; j < 4; ++j)
        for (long i = 0; i < 4; ++i) {
            xs(i, j) = float(i + 0.3 * j);
            ys(i, j) = float(j + 0.2 * i);
        }
    const StructuredGrid2D sheared(xs, ys);
    for (int ci = 0; ci < 3; ++ci)
        for (int cj = 0; cj < 3; ++cj) {
            const double s = 0.3, t = 0.6;  // well inside, so exactly one cell holds it
            const double x = (ci + s) + 0.3 * (cj + t), y = (cj + t) + 0.2 * (ci + s);
            const _Point2D found = sheared.FindIndexOfCell({x, y});
            EXPECT_EQ(found.x, ci);
            EXPECT_EQ(found.y, cj);
            const _Point2D st = FindGridOffset(sheared, float(x), float(y), ci, cj);
            EXPECT_NEAR(st.x, s, 1e-5);
            EXPECT_NEAR(st.y, t, 1e-5);
        }
    EXPECT_EQ(sheared.FindIndexOfCell({-3, -3}).x, -1);
}

TEST_F(StructuredGrid2DCellsTest, InCellTestAcceptsCornersAndEdges) {
    const StructuredGrid2D g = cell({0, 0}, {2, 0}, {0.5, 1}, {1.5, 1.2});
    for (const _Point2D p : {g(0, 0), g(1, 0), g(0, 1), g(1, 1), _Point2D{1, 0}, _Point2D{0.25, 0.5}})
        EXPECT_TRUE(FindIfInThisCell(g.X(), g.Y(), 0, 0, float(p.x), float(p.y))) << p.x << "," << p.y;
    EXPECT_FALSE(FindIfInThisCell(g.X(), g.Y(), 0, 0, 1, -0.01f));
    EXPECT_FALSE(FindIfInThisCell(g.X(), g.Y(), 0, 0, NAN, 0.5f));
}

TEST_F(StructuredGrid2DCellsTest, OffsetsInvertTheBilinearMap) {
    const StructuredGrid2D square = cell({0, 0}, {1, 0}, {0, 1}, {1, 1});
    const struct {
        float x, y;
        double s, t;
    } corners[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5, 0.5}};
    for (const auto& c : corners) {
        const _Point2D st = FindGridOffset(square, c.x, c.y, 0, 0);
        EXPECT_NEAR(st.x, c.s, 1e-12);
        EXPECT_NEAR(st.y, c.t, 1e-12);
    }
    // A table of cells: parallelogram (Newton), tapered quadrilaterals
    // (quadratic), a trapezoid with parallel top and bottom (the quadratic's
    // leading coefficient vanishes).
    const StructuredGrid2D cells[] = {
        cell({0, 0}, {2, 0.5}, {0.5, 1}, {2.5, 1.5}),
        cell({0, 0}, {4, 0}, {1.8, 1}, {2.2, 1.3}),
        cell({0, 0}, {1, 0.2}, {-0.5, 2}, {3, 3}),
        cell({0, 0}, {4, 0}, {1, 1}, {3, 1}),
    };
    for (const StructuredGrid2D& g : cells)
        for (double s : {0.0, 0.2, 0.5, 0.9, 1.0})
            for (double t : {0.0, 0.35, 0.75, 1.0}) {
                const _Point2D p = forward(g, s, t);
                const _Point2D st = FindGridOffset(g, float(p.x), float(p.y), 0, 0);
                EXPECT_NEAR(st.x, s, 2e-4) << s << "," << t;
                EXPECT_NEAR(st.y, t, 2e-4) << s << "," << t;
            }
}

TEST_F(StructuredGrid2DCellsTest, DegenerateCellsAnswerMinusOne) {
    // Parallel edges at P00 (the determinant is 0): no division by it.
    const _Point2D flat = SolveSTOffsetEquation({0.5, 0}, {1, 0}, {2, 0}, {0, 0});
    EXPECT_EQ(flat.x, -1);
    EXPECT_EQ(flat.y, -1);
    // A collapsed edge with a non-negligible c.
    const _Point2D collapsed = SolveSTOffsetEquation({0.2, 0.2}, {0, 0}, {1, 0}, {0, 1});
    EXPECT_EQ(collapsed.x, -1);
    EXPECT_EQ(collapsed.y, -1);
    // A point on a fully degenerate cell: every coordinate equal.
    const StructuredGrid2D point = cell({1, 1}, {1, 1}, {1, 1}, {1, 1});
    const _Point2D st = FindGridOffset(point, 1, 1, 0, 0);
    EXPECT_EQ(st.x, -1);
    EXPECT_EQ(st.y, -1);
    // Out of range: the message and (-1, -1).
    const StructuredGrid2D g({0, 0}, 1, 1, 3, 3);
    EXPECT_EQ(FindGridOffset(g, 0.5f, 0.5f, 2, 0).x, -1);
    expectMessages({"FindGridOffset(StructuredGrid2D,x,y,i,j): Index out of bounds"});
}

TEST_F(StructuredGrid2DCellsTest, NeighbourhoodSearchStaysInsideTheGrid) {
    const StructuredGrid2D g({0, 0}, 1, 1, 4, 4);
    int i = -7, j = -7;
    EXPECT_TRUE(FindCellInNbhd(g, 1, 1, 0.5f, 2.5f, i, j));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 2);
    // From a corner cell the search never steps outside (no index is reported out of range).
    EXPECT_FALSE(FindCellInNbhd(g, 0, 0, -0.5f, -0.5f, i, j));
    EXPECT_FALSE(FindCellInNbhd(g, 2, 2, 3.5f, 3.5f + 1, i, j));
    EXPECT_EQ(i, 0);  // untouched on failure
    expectNoMessage();
}

TEST_F(StructuredGrid2DCellsTest, ExitPointOnTheOuterEdges) {
    const StructuredGrid2D g({0, 0}, 1, 1, 4, 4);
    float x1 = 1.5f, y1 = 1.5f;
    EXPECT_FALSE(FindExitPoint(g, 1, 1, 1.2f, 1.2f, x1, y1));
    EXPECT_EQ(x1, 1.5f);
    x1 = -1;
    y1 = 1.5f;
    EXPECT_TRUE(FindExitPoint(g, 0, 1, 0.5f, 1.5f, x1, y1));
    EXPECT_EQ(x1, 0.0f);
    EXPECT_EQ(y1, 1.5f);
    // From the corner cell the left edge cuts first, then the bottom edge.
    x1 = -1;
    y1 = -3;
    EXPECT_TRUE(FindExitPoint(g, 0, 0, 0.5f, 0.5f, x1, y1));
    EXPECT_NEAR(x1, 2.0f / 7, 1e-6);  // cut to (0, -2/3), then along that to y = 0
    EXPECT_NEAR(y1, 0.0f, 1e-6);
}
