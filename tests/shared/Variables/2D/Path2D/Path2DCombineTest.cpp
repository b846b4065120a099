/*
 * Checks the functions that build new paths from existing ones, by mapping, reversing, joining or
 * splitting them, and the queries that relate a point to a path. A path is a point array plus a
 * connection table, in which each loop is a count followed by that many point indices. Many tests
 * therefore compare buffers as well as values: an operation that leaves points or table untouched
 * is expected to share them with its input. The cropping box is checked separately, since some
 * operations map it and others drop it.
 */
#include "shared/Variables/2D/Path2D/Path2DCombine.h"

#include <cmath>

#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace path_test;

namespace {

class Path2DCombineTest : public plane_test::PlaneTest {};

// Repeating the first point at the end makes the loop closed. Without it the left edge does not
// exist, as the even-odd test shows.
const Loop kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

std::vector<double> bounds(const Box2D& b) { return {b.xmin, b.xmax, b.ymin, b.ymax}; }

TEST_F(Path2DCombineTest, ScaleAndShiftMapsPointsAndTheCroppingBox) {
    Path2D path = makePath({{{1, 1}, {2, 3}}});
    path.SetCroppingBox(CreateBox2D(0, 4, 0, 4));
    Path2D mirrored = ScaleAndShift(path, {10, 0}, -1, 2);
    EXPECT_EQ(loopsOf(mirrored), (std::vector<Loop>{{{9, 2}, {8, 6}}}));
    // The negative x scale swaps the sides of the box: 10 - 4 = 6 becomes xmin and 10 - 0 = 10
    // becomes xmax.
    EXPECT_EQ(bounds(mirrored.GetCroppingBox()), (std::vector<double>{6, 10, 0, 8}));
    EXPECT_TRUE(mirrored.Connections().SharesBufferWith(path.Connections()));
    EXPECT_TRUE(ScaleAndShift(path, {0, 0}, 1, 1).Points().SharesBufferWith(path.Points()));
    EXPECT_TRUE(ScaleAndShift(path, {1, 1}, 0, 2).IsEmpty());
    EXPECT_TRUE(ScaleAndShift(path, {1, 1}, 2, 0).IsEmpty());
}

TEST_F(Path2DCombineTest, TransformAffineAndPerspective) {
    Path2D path = makePath({{{1, 0}, {0, 1}}});
    path.SetCroppingBox(CreateBox2D(0, 1, 0, 1));
    EXPECT_TRUE(Transform(path, CreateIdentityTransform2D()).Points().SharesBufferWith(path.Points()));
    // The first three numbers give x and the last three y: (1, 0) goes to (2 * 1 + 1, 0) = (3, 0),
    // and (0, 1) to (1, 3).
    Path2D affine = Transform(path, CreateTransform2D(2, 0, 1, 0, 3, 0));
    EXPECT_EQ(loopsOf(affine), (std::vector<Loop>{{{3, 0}, {1, 3}}}));
    EXPECT_FALSE(affine.HasCroppingBox());
    // The last two numbers weigh x and y in a divisor that has 1 added: (1, 0) is divided by 2,
    // (0, 1) by 1.
    Path2D perspective = Transform(path, CreatePerspectiveTransform2D(1, 0, 0, 0, 1, 0, 1, 0));
    EXPECT_EQ(loopsOf(perspective), (std::vector<Loop>{{{0.5, 0}, {0, 1}}}));
}

TEST_F(Path2DCombineTest, TransposeAndFlip) {
    Path2D path = makePath({{{1, 2}, {3, 4}, {5, 6}}});
    path.SetCroppingBox(CreateBox2D(0, 10, 1, 20));
    Path2D t = Transpose(path);
    EXPECT_EQ(loopsOf(t), (std::vector<Loop>{{{2, 1}, {4, 3}, {6, 5}}}));
    EXPECT_EQ(bounds(t.GetCroppingBox()), (std::vector<double>{1, 20, 0, 10}));
    Path2D f = Flip(path);
    EXPECT_EQ(loopsOf(f), (std::vector<Loop>{{{5, 6}, {3, 4}, {1, 2}}}));
    // Only the index order is reversed, so the point array can stay shared.
    EXPECT_TRUE(f.Points().SharesBufferWith(path.Points()));
    EXPECT_FALSE(f.HasCroppingBox());
    Path2D none;
    EXPECT_TRUE(Flip(none).IsEmpty());
}

TEST_F(Path2DCombineTest, CombiningJoinsLoopsInOrder) {
    Path2D a = makePath({{{0, 0}, {1, 0}, {2, 0}}});
    Path2D b = makePath({{{5, 5}, {6, 5}, {6, 6}, {7, 7}}});
    b.SetCroppingBox(CreateBox2D(0, 10, 0, 10));
    Path2D both = Combine(a, b);
    // The indices of b move up by 3, the number of points in a, while the loop counts 3 and 4 stay
    // as they are.
    EXPECT_EQ(tableOf(both), (std::vector<int>{3, 0, 1, 2, 4, 3, 4, 5, 6}));
    EXPECT_FALSE(both.HasCroppingBox());
    // With one operand empty the other comes back whole, cropping box included.
    Path2D justB = Combine(Path2D(), b);
    EXPECT_TRUE(justB.Points().SharesBufferWith(b.Points()));
    EXPECT_TRUE(justB.HasCroppingBox());

    ArrayOf<Path2D> list(3);
    list.Pointer()[0] = a;
    list.Pointer()[1] = b;
    list.Pointer()[2] = a;
    Path2D three = CombinePaths(list);
    EXPECT_EQ(three.NumberOfLoops(), 3);
    EXPECT_EQ(loopsOf(three)[2], loopsOf(a)[0]);
    EXPECT_TRUE(CombinePaths(ArrayOf<Path2D>()).IsEmpty());
}

TEST_F(Path2DCombineTest, SplittingOpenFromClosedAndExtractingOneLoop) {
    Path2D path = makePath({{{7, 7}, {8, 8}}, kSquare});
    Path2D open, closed;
    SplitIntoOpenAndClosed(path, open, closed);
    EXPECT_EQ(loopsOf(open), (std::vector<Loop>{{{7, 7}, {8, 8}}}));
    // The points of the closed part are renumbered from 0. The closing point is not stored twice;
    // the last index returns to 0, which leaves 4 points for 5 entries.
    EXPECT_EQ(tableOf(closed), (std::vector<int>{5, 0, 1, 2, 3, 0}));
    EXPECT_EQ(closed.NumberOfPoints(), 4);
    Path2D onlyClosed = makePath({kSquare});
    SplitIntoOpenAndClosed(onlyClosed, open, closed);
    EXPECT_TRUE(open.IsEmpty());
    EXPECT_TRUE(closed.Points().SharesBufferWith(onlyClosed.Points()));

    EXPECT_EQ(loopsOf(ExtractSingleLoop(path, 1)), (std::vector<Loop>{kSquare}));
    // Unlike the split above, extraction gives each table entry its own point, so the closing
    // point has index 4.
    EXPECT_EQ(tableOf(ExtractSingleLoop(path, 1)), (std::vector<int>{5, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(ExtractSingleLoop(path, 2).IsEmpty());
}

TEST_F(Path2DCombineTest, InsideByTheEvenOddRule) {
    Path2D square = makePath({kSquare});
    struct Case {
        // Points on the left edge count as inside and those on the right edge as outside, so
        // squares side by side would not both claim a shared edge.
        _Point2D p;
        int inside;
    } cases[] = {{{0.5, 0.5}, 1}, {{-1, 0.5}, 0}, {{0, 0.5}, 1}, {{1, 0.5}, 0}, {{0.5, 1}, 0}, {{0.5, 0}, 0}};
    for (const Case& c : cases) EXPECT_EQ(PointLiesInsidePath(square, c.p), c.inside) << c.p;
    // Listed without its closing point the left edge is missing.
    Path2D open = makePath({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    // From (-1, 0.5) towards larger x only the right edge is crossed. One crossing is odd, hence
    // inside.
    EXPECT_EQ(PointLiesInsidePath(open, {-1, 0.5}), 1);
}

TEST_F(Path2DCombineTest, CloserThanAndClosestOffset) {
    Path2D segment = makePath({{{0, 0}, {10, 0}}});
    EXPECT_TRUE(PointLiesCloserThan(segment, {5, 0.5}, 1));
    // Past the end of the segment the distance is taken to the end point: (0.5, 0.5) away is about
    // 0.71, below 1.
    EXPECT_TRUE(PointLiesCloserThan(segment, {10.5, 0.5}, 1));
    EXPECT_FALSE(PointLiesCloserThan(segment, {12, 0}, 1));
    EXPECT_FALSE(PointLiesCloserThan(segment, {5, 2}, 1));

    EXPECT_EQ(ClosestOffset(segment, {3, 1}, 0), 3);
    // With the last argument 1 only the path's own points compete: (0, 0) is nearer to (3, 1) than
    // (10, 0) is.
    EXPECT_EQ(ClosestOffset(segment, {3, 1}, 1), 0);
    EXPECT_EQ(ClosestOffset(segment, {9, 5}, 1), 10);
    // The nearest place is (1, 0.5): the whole bottom edge, 1, plus half of the right edge.
    EXPECT_EQ(ClosestOffset(makePath({kSquare}), {1.2, 0.5}, 0), 1.5);
    EXPECT_EQ(ClosestOffset(Path2D(), {0, 0}, 0), -1);
}

TEST_F(Path2DCombineTest, Ellipses) {
    // The point count is kept between 3 and 100000, so a request for 2 gives a triangle. The loop
    // closes through its table, by repeating index 0.
    Path2D triangle = CreatePath2DEllipse(1, 1, 0, 0, 2, 0);
    EXPECT_EQ(triangle.NumberOfPoints(), 3);
    EXPECT_EQ(tableOf(triangle), (std::vector<int>{4, 0, 1, 2, 0}));
    Path2D a = CreatePath2DEllipse(2, 1, 5, 5, 40, 0.3);
    Path2D b = CreatePath2DEllipse(-2, -1, 5, 5, 40, 0.3);
    EXPECT_EQ(loopsOf(a), loopsOf(b));
    // The inscribed polygon is slightly smaller than the ellipse: with 40 points about 6.257
    // against 6.283, hence the wide tolerance.
    EXPECT_NEAR(a.Area(), 3.141592653589793 * 2, 0.05);
    EXPECT_EQ(CreatePath2DEllipse(1, 1, 0, 0, 1000000, 0).NumberOfPoints(), 100000);
}

}  // namespace
