#include "shared/Variables/2D/Path2D/Path2DSimplify.h"

#include <cmath>
#include <limits>

#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace path2_d_simplify_test_file {

using namespace path_test;

namespace {

class Path2DSimplifyTest : public plane_test::PlaneTest {};

const Box2D kUnit = CreateBox2D(0, 1, 0, 1);
const double kNaN = std::nan("");

TEST_F(Path2DSimplifyTest, RemovingNonFinitePointsSplitsLoops) {
    Path2D finite = makePath({{{0, 0}, {1, 1}}});
    finite.SetCroppingBox(kUnit);
    Path2D same = RemoveNaNAndInfPoints(finite);
    EXPECT_TRUE(same.Points().SharesBufferWith(finite.Points()));
    EXPECT_TRUE(same.HasCroppingBox());

    Path2D broken = makePath({{{0, 0}, {1, 0}, {kNaN, 0}, {2, 2}},
                              {{5, 5}, {6, std::numeric_limits<double>::infinity()}, {7, 7}, {8, 8}, {5, 5}}});
    Path2D cleaned = RemoveNaNAndInfPoints(broken);
    EXPECT_EQ(loopsOf(cleaned), (std::vector<Loop>{{{0, 0}, {1, 0}}, {{7, 7}, {8, 8}, {5, 5}}}));
    EXPECT_FALSE(cleaned.HasNonFinite());
}

TEST_F(Path2DSimplifyTest, OutsideRunsKeepWhatACrossingNeeds) {
    // Inside, then 1,000 points in the left band, then inside again.
    Loop loop{{0.5, 0.5}};
    for (int i = 0; i < 1000; ++i) loop.push_back({-1.0 - i * 0.01, 0.2 + i * 0.0005});
    loop.push_back({0.5, 0.6});
    Path2D thin = SimplifyOutside(makePath({loop}), kUnit);
    EXPECT_EQ(loopsOf(thin), (std::vector<Loop>{{{0.5, 0.5}, loop[1], loop[1000], {0.5, 0.6}}}));

    // A run in the left band that ends in the upper left corner keeps its first point only.
    Loop corner{{0.5, 0.5}, {-1, 0.5}, {-2, 0.6}, {-3, 0.7}, {-2, 3}, {0.5, 0.7}};
    EXPECT_EQ(loopsOf(SimplifyOutside(makePath({corner}), kUnit)),
              (std::vector<Loop>{{{0.5, 0.5}, {-1, 0.5}, {-2, 3}, {0.5, 0.7}}}));

    Path2D inside = makePath({{{0.2, 0.2}, {0.8, 0.3}}});
    EXPECT_TRUE(SimplifyOutside(inside, kUnit).Points().SharesBufferWith(inside.Points()));
}

TEST_F(Path2DSimplifyTest, LoopsBeyondOneSideAreRemovedOrReduced) {
    Path2D above = makePath({{{-1, 2}, {0.5, 2}, {0.6, 3}, {2, 2}}});
    EXPECT_TRUE(SimplifyOutside(above, kUnit, true, false).IsEmpty());
    EXPECT_EQ(loopsOf(SimplifyOutside(above, kUnit, false, false)), (std::vector<Loop>{{{-1, 2}, {2, 2}}}));
    EXPECT_EQ(loopsOf(SimplifyOutside(above, kUnit, false, true)), (std::vector<Loop>{{{-1, 1}, {2, 1}}}));
    // Wholly inside the top band the walk itself leaves two points, which stay put.
    Path2D band = makePath({{{0.1, 2}, {0.5, 3}, {0.9, 2}}});
    EXPECT_EQ(loopsOf(SimplifyOutside(band, kUnit, false, true)), (std::vector<Loop>{{{0.1, 2}, {0.9, 2}}}));
    // A closed loop wholly beyond one side disappears without allowRemoval too.
    Path2D ring = makePath({{{2, 2}, {3, 2}, {3, 3}, {2, 2}}});
    EXPECT_TRUE(SimplifyOutside(ring, kUnit, false, false).IsEmpty());
}

TEST_F(Path2DSimplifyTest, MovementWithinTheToleranceDropsPoints) {
    Loop line;
    for (int i = 0; i <= 10; ++i) line.push_back({double(i), 0});
    Path2D path = makePath({line});
    EXPECT_EQ(loopsOf(SimplifyPathAllowingMovement(path, 0)), loopsOf(path));
    EXPECT_EQ(loopsOf(SimplifyPathAllowingMovement(path, 0.5)), (std::vector<Loop>{{{0, 0}, {10, 0}}}));
    EXPECT_EQ(loopsOf(SimplifyPathAllowingMovement(path, 0.5, 2, 2)), (std::vector<Loop>{{{0, 0}, {10, 0}}}));

    // A corner is kept; a point that turns back starts a new line.
    Path2D corner = makePath({{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}});
    EXPECT_EQ(loopsOf(SimplifyPathAllowingMovement(corner, 0.1)), (std::vector<Loop>{{{0, 0}, {2, 0}, {2, 2}}}));
    Path2D back = makePath({{{0, 0}, {1, 0}, {2, 0}, {1.5, 0}}});
    EXPECT_EQ(loopsOf(SimplifyPathAllowingMovement(back, 0.1)), (std::vector<Loop>{{{0, 0}, {2, 0}, {1.5, 0}}}));

    // A loop within the tolerance of its first point: two points, or gone in the scaled form.
    Path2D small = makePath({{{0, 0}, {0.1, 0}, {0.05, 0.02}}});
    EXPECT_EQ(loopsOf(SimplifyPathAllowingMovement(small, 1)), (std::vector<Loop>{{{0, 0}, {0.1, 0}}}));
    EXPECT_TRUE(SimplifyPathAllowingMovement(small, 1, 1, 1).IsEmpty());

    // The scales weigh the directions: 0.3 in y counts as 3 with yScale 10.
    Path2D bump = makePath({{{0, 0}, {1, 0.3}, {2, 0}}});
    EXPECT_EQ(SimplifyPathAllowingMovement(bump, 1, 1, 1).NumberOfPoints(), 2);
    EXPECT_EQ(SimplifyPathAllowingMovement(bump, 1, 1, 10).NumberOfPoints(), 3);
}

TEST_F(Path2DSimplifyTest, RefiningSplitsLongSegments) {
    Path2D path = makePath({{{0, 0}, {2.5, 0}, {3.5, 0}}});
    path.SetCroppingBox(CreateBox2D(0, 4, -1, 1));
    Path2D fine = WithMaximumLength(path, 1);
    ASSERT_EQ(fine.NumberOfPoints(), 5);
    EXPECT_DOUBLE_EQ(fine.Points()(1).x, 2.5 / 3);
    EXPECT_DOUBLE_EQ(fine.Points()(2).x, 5.0 / 3);
    EXPECT_EQ(fine.Points()(3).x, 2.5);
    EXPECT_TRUE(fine.HasCroppingBox());
    EXPECT_TRUE(WithMaximumLength(path, 0).IsEmpty());
    EXPECT_TRUE(WithMaximumLength(path, -1).IsEmpty());
    expectNoMessage();
    Path2D same = WithMaximumLength(path, 1e-5);
    EXPECT_TRUE(same.Points().SharesBufferWith(path.Points()));
    expectMessages({"Refining a path, the new length will be > 50000"});
}

}  // namespace

}  // namespace path2_d_simplify_test_file
