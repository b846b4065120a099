// Scattered (x, y, value) rows: the triangulation, the values interpolated
// onto a grid, the "Scattered Points" layout, and the column-list layout
// saying so when its rows form no grid.
#include <cmath>
#include <random>

#include "app/Graphs/Commands/ScalarField/KRScatteredTriangulation.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

// Whole numbers as the cells of a column (no decimal separator, whatever the locale).
std::vector<std::string> asTexts(const std::vector<double>& values) {
    std::vector<std::string> out;
    for (double v : values) out.push_back(std::to_string(std::lround(v)));
    return out;
}

// Random points in the unit square and a plane through them (whole numbers
// of ten-thousandths in the command tests).
struct Scatter {
    std::vector<double> x, y, v;
    explicit Scatter(int n, unsigned seed = 3) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> u(0, 1);
        for (int k = 0; k < n; ++k) {
            x.push_back(u(random)), y.push_back(u(random));
            v.push_back(2 * x.back() - 3 * y.back() + 1);
        }
    }
};

TEST(ScatteredTriangulation, IsDelaunayAndCoversTheHull) {
    const Scatter s(400);
    const KRScatteredTriangulation t = KRScatteredTriangulation::of(s.x.data(), s.y.data(), 400);
    ASSERT_EQ(t.x.size(), 400u);
    // A triangulation of n points with h on the hull has 2n - 2 - h triangles.
    EXPECT_GT(t.triangles.size(), 2 * 400 - 2 - 60u);
    EXPECT_LE(t.triangles.size(), 2 * 400 - 5u);
    double area = 0;
    for (const auto& [a, b, c] : t.triangles) {
        const double ux = t.x[b] - t.x[a], uy = t.y[b] - t.y[a], wx = t.x[c] - t.x[a], wy = t.y[c] - t.y[a];
        area += std::fabs(ux * wy - uy * wx) / 2;
        // No point lies inside a triangle's circumcircle.
        const double d = 2 * (ux * wy - uy * wx);
        const double cx = (wy * (ux * ux + uy * uy) - uy * (wx * wx + wy * wy)) / d;
        const double cy = (ux * (wx * wx + wy * wy) - wx * (ux * ux + uy * uy)) / d;
        const double r2 = cx * cx + cy * cy;
        for (size_t p = 0; p < t.x.size(); ++p) {
            const double dx = t.x[p] - t.x[a] - cx, dy = t.y[p] - t.y[a] - cy;
            EXPECT_GE(dx * dx + dy * dy, r2 * (1 - 1e-9)) << "point " << p << " in the circle of " << a << b << c;
        }
    }
    EXPECT_GT(area, 0.95);  // the hull of 400 points fills nearly all of the unit square
}

TEST(ScatteredTriangulation, DegenerateInputs) {
    const std::vector<double> line = {0, 1, 2, 3}, nan = {0, NAN, 1, 0};
    // Points on one line span no triangle, and the grid over them has no nodes.
    const KRScatteredTriangulation onALine = KRScatteredTriangulation::of(line.data(), line.data(), 4);
    EXPECT_TRUE(onALine.triangles.empty());
    EXPECT_EQ(KRScatteredGrid::over(onALine).nx, 0);
    // A point given twice is one point, the later row's; a point without a coordinate is left out.
    const std::vector<double> x = {0, 1, 0, 0, 5}, y = {0, 0, 1, 0, NAN};
    const KRScatteredTriangulation twice = KRScatteredTriangulation::of(x.data(), y.data(), 5);
    EXPECT_EQ(twice.x.size(), 3u);
    EXPECT_EQ(twice.triangles.size(), 1u);
    EXPECT_NE(std::find(twice.rows.begin(), twice.rows.end(), 3), twice.rows.end());
    EXPECT_EQ(std::find(twice.rows.begin(), twice.rows.end(), 0), twice.rows.end());
}

TEST(ScatteredTriangulation, ThePointsOfARegularGridAreTriangulatedWhole) {
    // Four points on every circle: the case where insertion is most fragile.
    std::vector<double> x, y;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) x.push_back(i), y.push_back(j);
    const KRScatteredTriangulation t = KRScatteredTriangulation::of(x.data(), y.data(), int64_t(x.size()));
    double area = 0;
    for (const auto& [a, b, c] : t.triangles)
        area += std::fabs((t.x[b] - t.x[a]) * (t.y[c] - t.y[a]) - (t.y[b] - t.y[a]) * (t.x[c] - t.x[a])) / 2;
    EXPECT_NEAR(area, 19.0 * 19.0, 1e-6);
    EXPECT_EQ(t.triangles.size(), 2u * 19 * 19);
}

TEST(ScatteredTriangulation, APlaneIsSampledExactlyInsideTheHullAndNotBeyondIt) {
    const Scatter s(200);
    const KRScatteredTriangulation t = KRScatteredTriangulation::of(s.x.data(), s.y.data(), 200);
    std::vector<double> values;
    for (int64_t row : t.rows) values.push_back(s.v[size_t(row)]);
    const KRScatteredGrid g = KRScatteredGrid::over(t);
    ASSERT_GE(g.nx, 28);
    const std::vector<double> field = g.sample(t, values);
    int64_t inside = 0;
    for (int64_t j = 0; j < g.ny; ++j)
        for (int64_t i = 0; i < g.nx; ++i) {
            const double v = field[size_t(i + g.nx * j)];
            if (std::isnan(v)) continue;
            ++inside;
            EXPECT_NEAR(v, 2 * (g.x0 + i * g.dx) - 3 * (g.y0 + j * g.dy) + 1, 1e-9);
        }
    EXPECT_GT(inside, g.nx * g.ny * 8 / 10);
    EXPECT_LT(inside, g.nx * g.ny);  // the corners of the box lie beyond the hull
}

TEST_F(FieldFixture, ScatteredPointsMakeAFieldTheColumnListsCannot) {
    Scatter s(300);
    for (size_t k = 0; k < s.x.size(); ++k) {
        s.x[k] = std::round(s.x[k] * 10000), s.y[k] = std::round(s.y[k] * 10000);
        s.v[k] = 2 * s.x[k] - 3 * s.y[k] + 1;
    }
    columnLists(asTexts(s.x), asTexts(s.y), asTexts(s.v));
    // Every row its own x and y: the column lists build a grid with one value per row and column,
    // and the drawing says so.
    draw(command_test::squareInfo(0, 10000, 0, 10000));
    ASSERT_TRUE(command->errorExplanation());
    EXPECT_NE(command->errorExplanation()->find("Scattered Points"), std::string::npos);

    command->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutScattered, false);
    const std::shared_ptr<VQContainerMesh2D> mesh = uniformMesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(draw(command_test::squareInfo(0, 10000, 0, 10000)));
    EXPECT_FALSE(command->errorExplanation());
    const VQBoundingBox2D box = mesh->boundingBox2D();
    EXPECT_NEAR(box.xmin, *std::min_element(s.x.begin(), s.x.end()), 2 * mesh->dx());  // the nodes within the hull
    EXPECT_NEAR(box.ymax, *std::max_element(s.y.begin(), s.y.end()), 2 * mesh->dy());
    const double middle = nodeValue(*mesh, long(mesh->m() / 2), long(mesh->n() / 2));
    EXPECT_TRUE(std::isfinite(middle));

    // New values on the same points: the mesh follows them.
    std::vector<double> doubled = s.v;
    for (double& v : doubled) v *= 2;
    command->value().setSelectionRecordUndo(numbers("w", asTexts(doubled)), false);
    const std::shared_ptr<VQContainerMesh2D> again = uniformMesh();
    ASSERT_TRUE(again);
    EXPECT_NEAR(nodeValue(*again, long(again->m() / 2), long(again->n() / 2)), 2 * middle, 1e-6);
}

TEST_F(FieldFixture, ScatteredPointsOnALineSaySo) {
    command->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutScattered, false);
    columnLists({"0", "1", "2"}, {"0", "1", "2"}, {"5", "6", "7"});
    EXPECT_FALSE(uniformMesh());
    ASSERT_TRUE(command->errorExplanation());
    EXPECT_NE(command->errorExplanation()->find("no area"), std::string::npos);
}

TEST_F(FieldFixture, AGridWithSomeNodesMissingIsNoError) {
    // Three of four nodes of a 2 x 2 grid and a full second cell beside them.
    columnLists({"0", "1", "0", "1", "2", "2"}, {"0", "0", "1", "1", "0", "1"}, {"1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(uniformMesh());
    EXPECT_TRUE(draw(command_test::squareInfo(0, 2, 0, 1)));
    EXPECT_FALSE(command->errorExplanation());
}

}  // namespace
