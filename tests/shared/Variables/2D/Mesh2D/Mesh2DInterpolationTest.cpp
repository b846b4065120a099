/*
 * Checks resampling onto a new grid and interpolation at point lists against answers known by
 * other means: polynomials that the scheme must reproduce, values worked out by hand, the grid
 * sampler's own rule and scipy. The last argument of the point functions, and the fourth of
 * ResampleMesh, picks the scheme: 0 is bilinear here, 1 and 2 are cubic on meshes that are large
 * enough. Requests that can't be met give a null result or an empty array, and the tests fix
 * which.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2DInterpolation.h"

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "shared/Variables/VQContainerTextForm.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace mesh_test;

namespace {

class Mesh2DInterpolationTest : public plane_test::PlaneTest {};

// No power of x or y exceeds 3, so four-point interpolation along both axes must return this
// function exactly, apart from rounding.
double cubic(double x, double y) { return 0.5 * x * x * x - x * x * y + 2 * y * y * y - x * y + 3 * x - 1; }

// Node (i, j) lies at (x0 + i * dx, y0 + j * dy), so callers must build v from the same origin and
// steps.
Mesh2D onGrid(const DoubleArray& v, double x0, double y0, double dx, double dy) {
    Mesh2D mesh(v);
    mesh.SetGrid(x0, y0, dx, dy);
    return mesh;
}

ArrayOf<_Point2D> pointsOf(const std::vector<_Point2D>& list) {
    ArrayOf<_Point2D> points(static_cast<long>(list.size()));
    for (size_t k = 0; k < list.size(); ++k) points.Pointer()[k] = list[k];
    return points;
}

TEST_F(Mesh2DInterpolationTest, FourPointCubicPassesThroughItsSamples) {
    // The samples sit at -1, 0, 1 and 2, and the inner interval 0 to 1 is the one between the two
    // middle values.
    for (double s : {-1.0, 0.0, 1.0, 2.0})
        EXPECT_DOUBLE_EQ(FourPointCubic(3, -1, 4, 10, s), s == -1 ? 3 : s == 0 ? -1 : s == 1 ? 4 : 10);
}

TEST_F(Mesh2DInterpolationTest, BicubicReproducesCubicsUpToTheEdges) {
    const Mesh2D mesh =
        onGrid(field(7, 6, [](double i, double j) { return cubic(0.5 + i * 0.5, -1 + j * 0.25); }), 0.5, -1, 0.5, 0.25);
    // The target has a quarter of the source steps and covers the same rectangle, 24 * 0.125 = 3
    // by 20 * 0.0625 = 1.25. The border cells, which lack a neighbour on one side, are therefore
    // tested too.
    const auto out = ResampleMesh(mesh, 25, 21, 1, 0.5, -1, 0.125, 0.0625);
    ASSERT_TRUE(out);
    double worst = 0;
    for (long j = 0; j < 21; ++j)
        for (long i = 0; i < 25; ++i)
            worst = std::max(worst, std::fabs(out->GetDoubleArray()(i, j) - cubic(0.5 + i * 0.125, -1 + j * 0.0625)));
    EXPECT_LT(worst, 1e-12);
    // In grid units the first point is (0.2, 0.12), in the first cell, and the second is (5.8,
    // 4.8), in the last one. The third lies on the grid line x = 2.0.
    const DoubleArray at = ValuesAtPoints(mesh, pointsOf({{0.6, -0.97}, {3.4, 0.2}, {2.0, 0.1}}), 1);
    for (long k = 0; k < 3; ++k) {
        const _Point2D p = k == 0 ? _Point2D{0.6, -0.97} : k == 1 ? _Point2D{3.4, 0.2} : _Point2D{2.0, 0.1};
        EXPECT_NEAR(at(k), cubic(p.x, p.y), 1e-12);
    }
}

TEST_F(Mesh2DInterpolationTest, ResamplingCopiesAlignedBlocksAndMarksOutsideNodes) {
    const MutableDoubleArray v = field(10, 10, [](double i, double j) { return i + 100 * j; });
    const Mesh2D mesh(v);
    // The start is off node 2 by 1e-7, yet the result must equal the node values exactly: (0, 0)
    // reads node (2, 1), 2 + 100, and (3, 2) reads node (5, 3), 5 + 300.
    const auto block = ResampleMesh(mesh, 4, 3, 0, 2 + 1e-7, 1, 1, 1);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->m(), 4);
    EXPECT_EQ(block->GetDoubleArray()(0, 0), 102.0);
    EXPECT_EQ(block->GetDoubleArray()(3, 2), 305.0);

    // The targets lie at x = -0.5, 0.5 and so on up to 10.5, while the source ends at 9. Index 1
    // is the first one inside, and index 10, at 9.5, is already beyond the end.
    const auto beyond = ResampleMesh(mesh, 12, 1, 0, -0.5, 4, 1, 1);
    ASSERT_TRUE(beyond);
    EXPECT_TRUE(std::isnan(beyond->GetDoubleArray()(0)));
    EXPECT_DOUBLE_EQ(beyond->GetDoubleArray()(1), 400.5);
    EXPECT_TRUE(std::isnan(beyond->GetDoubleArray()(10)));

    // Three columns are too few for four-point interpolation, so type 1 falls back to bilinear. At
    // (0.5, 0.5) that gives 1.0, where a cubic rule would give 0.25 + 0.5 = 0.75.
    const auto narrow =
        ResampleMesh(Mesh2D(field(3, 10, [](double i, double j) { return i * i + j; })), 1, 1, 1, 0.5, 0.5, 1, 1);
    ASSERT_TRUE(narrow);
    EXPECT_DOUBLE_EQ(narrow->GetDoubleArray()(0), 0.5 * (0 + 1) + 0.5);  // bilinear
    // A source with one column has no cell to interpolate in, so no mesh is returned.
    EXPECT_FALSE(ResampleMesh(Mesh2D(field(1, 5, [](double, double) { return 1.0; })), 2, 2, 0, 0, 0, 0.5, 0.5));
}

// A target size from outside is bounded before anything is allocated.
TEST_F(Mesh2DInterpolationTest, ResamplingRefusesTargetsBeyondThirtyTwoBitIndices) {
    const Mesh2D mesh(field(4, 4, [](double i, double j) { return i + j; }));
    // Either size fits in 32 bits by itself, but the product, 2 to the power of 40 nodes, does
    // not.
    EXPECT_FALSE(ResampleMesh(mesh, int64_t(1) << 20, int64_t(1) << 20, 0, 0.5, 0.5, 1e-6, 1e-6));
    EXPECT_FALSE(ResampleMesh(mesh, -3, 4, 0, 0.5, 0.5, 1, 1));
}

TEST_F(Mesh2DInterpolationTest, TypesOneAndTwoAgreeOnLargeSources) {
    const Mesh2D mesh(field(6, 5, [](double i, double j) { return std::sin(i) * std::cos(j); }));
    // The targets end at x = 4.9 and y = 3.8, inside the source. A NaN from an outside node would
    // make the comparison of the lists fail, as NaN is unequal to itself.
    const auto a = ResampleMesh(mesh, 9, 7, 1, 0.1, 0.2, 0.6, 0.6);
    const auto b = ResampleMesh(mesh, 9, 7, 2, 0.1, 0.2, 0.6, 0.6);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(valuesOf(a->GetDoubleArray()), valuesOf(b->GetDoubleArray()));
}

TEST_F(Mesh2DInterpolationTest, PointListsAndTheirLimits) {
    const Mesh2D small(field(4, 10, [](double i, double j) { return i + j; }));
    // Unlike ResampleMesh above, the point list does not fall back to bilinear when four columns
    // are too few for type 1; it comes back empty.
    EXPECT_TRUE(ValuesAtPoints(small, pointsOf({{1, 1}}), 1).IsEmpty());
    const Mesh2D three(field(3, 3, [](double i, double j) { return i * 10 + j; }));
    const DoubleArray v = ValuesAtPoints(three, pointsOf({{2, 2}, {0.5, 1}, {3, 1}}), 0);
    EXPECT_EQ(v(0), 22.0);  // the last node itself
    EXPECT_DOUBLE_EQ(v(1), 6.0);
    EXPECT_DOUBLE_EQ(v(2), 31.0);  // extrapolated with the last cell
}

// The bilinear list is placed ahead of its values and computes cells inside
// the grid itself; every point must give, to the bit, what the line and node
// rule gives on its own: on lines, near them, on the far edges, outside, NaN.
TEST_F(Mesh2DInterpolationTest, BilinearPointListMatchesTheRuleBitForBit) {
    const long m = 9, n = 6;
    const Mesh2D mesh = onGrid(field(m, n, [](double i, double j) { return std::sin(1.3 * i) * std::exp(0.2 * j); }),
                               -1.5, 2, 0.3, 0.7);
    const double x1 = -1.5 + 0.3 * (m - 1), y1 = 2 + 0.7 * (n - 1), nan = std::nan("");
    // Here x1 is 0.9 and y1 is 5.5. Offsets such as 1e-6 or 2e-5 are less than 1e-4 of a step away
    // from a grid line and so must snap to it; 0.2 beyond x1 must not.
    std::vector<_Point2D> list = {{-1.5, 2},       {x1, y1},         {x1, 2.35},        {-0.9, 3.1},
                                  {-0.9 + 1e-6, 3.1}, {-1.2, 2 + 2e-5}, {x1 - 1e-9, 4.0},  {x1 + 0.2, 3.0},
                                  {-2.0, 2.5},     {0.0, y1 + 1},    {nan, 3.0},        {0.0, nan},
                                  {-1.5 + 1e-5, 2 + 1e-5}};
    std::mt19937 random(11);
    // The ranges reach past the grid on all four sides, so the random points also fall outside it.
    // The fixed seed keeps the list the same on each run.
    std::uniform_real_distribution<double> ux(-1.8, x1 + 0.3), uy(1.6, y1 + 0.4);
    for (int k = 0; k < 3000; ++k) list.push_back({ux(random), uy(random)});
    const DoubleArray values = mesh.GetDoubleArray();
    // The sampler gets a raw pointer, so the array is kept in a named variable that outlives it.
    const VQGridSampler sampler(values.Pointer(), m, n);
    const DoubleArray ours = ValuesAtPoints(mesh, pointsOf(list), 0);
    ASSERT_EQ(ours.Length(), static_cast<long>(list.size()));
    for (size_t k = 0; k < list.size(); ++k) {
        // The expected value is built from the rule itself: go to grid units, snap to a line
        // within 1e-4, then apply the node rule.
        const double u = SnapToGridLine((list[k].x + 1.5) / 0.3, 1e-4), v = SnapToGridLine((list[k].y - 2) / 0.7, 1e-4);
        const double expected = sampler.WithNodeRule(u, v, 0), got = ours(static_cast<long>(k));
        // Comparing bytes lets equal NaN results match and tells 0.0 from -0.0, neither of which
        // == would do.
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "point " << k << ": " << got << " vs " << expected;
    }
}

TEST_F(Mesh2DInterpolationTest, InterpolateAtPointsRepeatsTheField) {
    const Mesh2D mesh(field(5, 5, [](double i, double j) { return i * i + 3 * j; }));
    // Five nodes give a period of 4, as the last column counts as a repeat of the first. So 4.5
    // wraps to 0.5, and -0.5 to 3.5, where the bilinear value is (9 + 16) / 2 + 3 = 15.5.
    const FloatArray out = InterpolateAtPoints(mesh, floats(3, 1, {4.5f, -0.5f, 0.5f}), floats(3, 1, {1, 1, 1}), 0);
    ASSERT_EQ(out.Length(), 3);
    EXPECT_FLOAT_EQ(out(0), out(2));                          // (4.5, 1) reads (0.5, 1)
    EXPECT_FLOAT_EQ(out(1), static_cast<float>(12.5 + 3.0));  // (-0.5, 1) reads (3.5, 1)
    // Coordinate lists of unequal length are refused with an empty result.
    EXPECT_TRUE(InterpolateAtPoints(mesh, floats(3, 1, {0, 0, 0}), floats(4, 1, {0, 0, 0, 0}), 0).IsEmpty());
}

// A one-row mesh has the period n - 1 = 0: it took a modulo by zero.
TEST_F(Mesh2DInterpolationTest, InterpolateAtPointsRefusesMeshesBelowTwoByTwo) {
    for (const Mesh2D& mesh : {Mesh2D(floats(5, 1, {1, 2, 3, 4, 5})), Mesh2D(floats(1, 5, {1, 2, 3, 4, 5}))})
        EXPECT_TRUE(InterpolateAtPoints(mesh, floats(1, 1, {7}), floats(1, 1, {3}), 0).IsEmpty());
}

// Bilinear values beside scipy's regular-grid interpolator on the same grid and points.
TEST_F(Mesh2DInterpolationTest, BilinearAgreesWithScipy) {
    const long m = 7, n = 5;
    const MutableDoubleArray v =
        field(m, n, [](double i, double j) { return std::sin(0.7 * i) + j * j * 0.3 - i * j; });
    const Mesh2D mesh = onGrid(v, 1, -2, 0.5, 0.75);
    std::mt19937 random(7);
    // The points are drawn inside the grid because scipy's interpolator raises an error for points
    // outside it by default.
    std::uniform_real_distribution<double> ux(1, 1 + 0.5 * (m - 1)), uy(-2, -2 + 0.75 * (n - 1));
    std::vector<_Point2D> list(40);
    for (auto& p : list) p = {ux(random), uy(random)};
    const DoubleArray ours = ValuesAtPoints(mesh, pointsOf(list), 0);
    std::string values, xs, ys;
    // Seventeen significant digits carry a double through text without loss.
    for (long k = 0; k < v.Length(); ++k) values += (k ? "," : "") + VQTextG(v(k), 17);
    for (size_t k = 0; k < list.size(); ++k) {
        xs += (k ? "," : "") + VQTextG(list[k].x, 17);
        ys += (k ? "," : "") + VQTextG(list[k].y, 17);
    }
    // The values are listed with x running fastest, so the script reshapes them to n rows of m and
    // transposes to index by (x, y). The script is passed to the shell in double quotes and must
    // therefore use single quotes alone.
    const std::string script =
        "import numpy as np; from scipy.interpolate import RegularGridInterpolator as R\n"
        "v = np.array([" +
        values + "]).reshape(" + std::to_string(n) + "," + std::to_string(m) +
        ").T\n"
        "f = R((1 + 0.5 * np.arange(" +
        std::to_string(m) + "), -2 + 0.75 * np.arange(" + std::to_string(n) +
        ")), v)\n"
        "print(' '.join(repr(float(z)) for z in f(np.column_stack(([" +
        xs + "], [" + ys + "])))))\n";
    const auto result = ambrel_test::run("/usr/bin/python3 -c \"" + script + "\"");
    ASSERT_EQ(result.status, 0) << result.output;
    std::istringstream in(result.output);
    for (size_t k = 0; k < list.size(); ++k) {
        double z = 0;
        ASSERT_TRUE(in >> z);
        EXPECT_NEAR(ours(static_cast<long>(k)), z, 1e-12) << k;
    }
}

}  // namespace
