/*
 * Checks cutting a path to a box, from the whole operation down to its helpers: the classification
 * of one segment against the box, the intersection of a segment with the box, and the validity
 * check of the connection table. Crop turns each stretch inside the box into a loop that ends on
 * the box edge, and records the box on the result. Expected coordinates are compared exactly,
 * because a piece must end on the edge itself and not merely near it. Tests that provoke no report
 * say so through expectNoMessage.
 */
#include "shared/Variables/2D/Path2D/Path2DCrop.h"

#include <cmath>
#include <limits>

#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace path2_d_crop_test_file {

using namespace path_test;

namespace {

class Path2DCropTest : public plane_test::PlaneTest {};

const Box2D kUnit = CreateBox2D(0, 1, 0, 1);

std::vector<double> bounds(const Box2D& b) { return {b.xmin, b.xmax, b.ymin, b.ymax}; }

TEST_F(Path2DCropTest, BoxesWithoutAreaOrMissingThePathEmptyIt) {
    Path2D path = makePath({{{0.2, 0.2}, {0.8, 0.8}}});
    // The arguments are xmin, xmax, ymin, ymax. The first two boxes have no width or no height,
    // the third lies to the right of the path.
    for (Box2D box : {CreateBox2D(0, 0, 0, 1), CreateBox2D(0, 1, 1, 1), CreateBox2D(2, 3, 0, 1)}) {
        Path2D cut = Crop(path, box);
        EXPECT_TRUE(cut.IsEmpty());
        EXPECT_EQ(cut.Length(), 0);
        EXPECT_FALSE(cut.HasCroppingBox());
    }
    expectNoMessage();
}

TEST_F(Path2DCropTest, APathInsideKeepsItsPointsAndTheBoxSnapsToIt) {
    Path2D path = makePath({{{0, 0}, {10, 0}, {10, 10}}});
    // 1e-7 of (width + height) = 2e-6: the left and top edges are closer than that.
    Path2D cut = Crop(path, CreateBox2D(1e-6, 11, -1, 10 - 1e-6));
    // The path reaches 1e-6 past the box on two sides, yet nothing is cut: the box gives way, so
    // the points can stay shared.
    EXPECT_TRUE(cut.Points().SharesBufferWith(path.Points()));
    EXPECT_EQ(bounds(cut.GetCroppingBox()), (std::vector<double>{0, 11, -1, 10}));
    // Cropping again to a larger box never enlarges the recorded box.
    Path2D again = Crop(cut, CreateBox2D(-5, 20, -5, 20));
    EXPECT_EQ(bounds(again.GetCroppingBox()), (std::vector<double>{0, 11, -1, 10}));
    expectNoMessage();
}

TEST_F(Path2DCropTest, PiecesEndExactlyOnTheBox) {
    Path2D path = makePath({{{-1, 0.5}, {0.5, 0.5}, {0.5, 2}}, {{-1, 0.25}, {3, 0.25}}});
    Path2D cut = Crop(path, kUnit);
    // The first loop enters through x = 0 and leaves through y = 1. The second has no point inside
    // at all, but its one segment is cut at both sides.
    EXPECT_EQ(loopsOf(cut), (std::vector<Loop>{{{0, 0.5}, {0.5, 0.5}, {0.5, 1}}, {{0, 0.25}, {1, 0.25}}}));
    EXPECT_EQ(bounds(cut.GetCroppingBox()), bounds(kUnit));
    EXPECT_EQ(cut.OnlyEndsAtBoundaries(), 1);
}

TEST_F(Path2DCropTest, AClosedLoopThatLeavesAndComesBackIsOnePiece) {
    Loop loop{{0.5, 0.5}, {2, 0.5}, {2, 0.8}, {0.5, 0.8}, {0.5, 0.5}};
    Path2D cut = Crop(makePath({loop}), kUnit);
    // The loop starts inside, so walking it yields a piece at the beginning and another at the
    // end. They meet in (0.5, 0.5) and are joined there, which makes the result start where the
    // loop comes back in.
    EXPECT_EQ(loopsOf(cut), (std::vector<Loop>{{{1, 0.8}, {0.5, 0.8}, {0.5, 0.5}, {1, 0.5}}}));
    EXPECT_EQ(cut.NumberOfPoints(), 4);  // the joining point is stored once
}

TEST_F(Path2DCropTest, AClosedLoopInsideStaysClosedWhenTheRestIsCut) {
    Loop inside{{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}};
    Path2D cut = Crop(makePath({inside, {{-1, 0.5}, {0.5, 0.5}}}), kUnit);
    ASSERT_EQ(cut.NumberOfLoops(), 2);
    EXPECT_EQ(tableOf(cut)[0], 4);
    EXPECT_EQ(tableOf(cut)[1], tableOf(cut)[4]);  // the last index repeats the first
    EXPECT_EQ(cut.NumberOfPoints(), 3 + 2);
    // One open loop is enough to make the whole path count as not closed.
    EXPECT_EQ(cut.IsClosed(), 0);
}

TEST_F(Path2DCropTest, SegmentsThroughCornersAndAlongEdges) {
    // Only the corner (0, 0), and the corners (0, 0) and (1, 1).
    EXPECT_EQ(loopsOf(Crop(makePath({{{-1, 1}, {1, -1}}}), kUnit)), (std::vector<Loop>{{{0, 0}, {0, 0}}}));
    EXPECT_EQ(loopsOf(Crop(makePath({{{-1, -1}, {2, 2}}}), kUnit)), (std::vector<Loop>{{{0, 0}, {1, 1}}}));
    // Along an edge from inside to outside: dropped, the piece ends on the edge.
    EXPECT_EQ(loopsOf(Crop(makePath({{{0.5, 0.5}, {1, 0.5}, {1, 0.7}, {1, 3}}}), kUnit)),
              (std::vector<Loop>{{{0.5, 0.5}, {1, 0.5}, {1, 0.7}}}));
    // The last segment starts on the edge and runs outwards, so it adds nothing, not even a second
    // point at (1, 0.5).
    EXPECT_EQ(loopsOf(Crop(makePath({{{0.5, 0.5}, {1, 0.5}, {2, 0.5}}}), kUnit)),
              (std::vector<Loop>{{{0.5, 0.5}, {1, 0.5}}}));
}

// The types are 1 for a segment inside, 2 for one that contributes nothing, 3 for leaving, 4 for
// entering and 5 for passing through. In this table the two forms differ only for segments that
// meet the box at its corners, where the checking form answers 2 and the plain one 5. A point with
// a NaN coordinate counts as outside.
TEST_F(Path2DCropTest, SegmentTypesOfBothForms) {
    const double nan = std::nan("");
    struct Case {
        _Point2D p, q;
        int checking, plain;
    } cases[] = {
        {{0.2, 0.2}, {0.8, 0.8}, 1, 1},  {{0.5, 0.5}, {2, 0.5}, 3, 3},  {{2, 0.5}, {0.5, 0.5}, 4, 4},
        {{-1, 0.5}, {2, 0.5}, 5, 5},     {{-1, 1}, {1, -1}, 2, 5},      {{-1, -1}, {2, 2}, 2, 5},
        {{1, 0.5}, {2, 0.5}, 2, 2},      {{-1, -1}, {-2, 5}, 2, 2},     {{nan, 0.5}, {0.5, 0.5}, 4, 4},
        {{-1, 0.5}, {nan, 0.5}, 2, 2},   {{0.5, 0.5}, {0.5, nan}, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalculateTypeOfSegment(c.p, c.q, 0, 1, 0, 1), c.checking) << c.p << c.q;
        EXPECT_EQ(CalculateTypeOfSegmentNoInfCheck(c.p, c.q, 0, 1, 0, 1), c.plain) << c.p << c.q;
    }
}

TEST_F(Path2DCropTest, IntersectionIsExactOnTheCrossedEdge) {
    double t = 0;
    _Point2D hit = SegmentBoxIntersection({0.1, 0.3}, {7.3, 0.9}, kUnit, t);
    // The crossed coordinate must equal the edge exactly. The other one is computed, so it is only
    // required to stay within the box.
    EXPECT_EQ(hit.x, 1);
    EXPECT_GE(hit.y, 0);
    EXPECT_LE(hit.y, 1);
    // t is the fraction of the way from the first point to the second: x goes from 0.1 to 1 out of
    // 7.2 in total, which is 0.125.
    EXPECT_DOUBLE_EQ(t, 0.9 / 7.2);
    hit = SegmentBoxIntersection({0.5, std::numeric_limits<double>::infinity()}, {0.5, 0.5}, kUnit, t);
    // An infinite end point has no computable crossing. Infinity in all three results signals
    // that, without a message.
    EXPECT_TRUE(std::isinf(hit.x) && std::isinf(hit.y) && std::isinf(t));
    expectNoMessage();
    hit = SegmentBoxIntersection({0.2, 0.2}, {0.3, 0.3}, kUnit, t);
    EXPECT_EQ(hit, (_Point2D{0.2, 0.2}));
    // Both points are inside, so no edge is crossed. The first point comes back, and t = 2 lies
    // outside the range 0 to 1 of a real hit.
    EXPECT_EQ(t, 2);
    expectMessages({"Internal error: Could not find the intersection."});
}

// Points with a NaN or infinite coordinate are dropped before the cut: no
// piece may end in a point that the intersection cannot place.
TEST_F(Path2DCropTest, NonFinitePointsAreDroppedBeforeCutting) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // A dropped point splits the loop and its neighbours are not connected: no segment may appear
    // from (0.5, 0.5) to (0.6, 0.6), since the path never had one.
    Path2D path = makePath({{{0.5, 0.5}, {nan, 0.2}, {0.6, 0.6}, {0.7, 0.1}, {5, inf}, {2, 0.5}, {0.3, 0.5}}});
    ASSERT_TRUE(path.HasNonFinite());
    Path2D cut = Crop(path, kUnit);
    for (long i = 0; i < cut.NumberOfPoints(); ++i) {
        EXPECT_TRUE(std::isfinite(cut.Points()(i).x) && std::isfinite(cut.Points()(i).y)) << cut.Points()(i);
    }
    EXPECT_FALSE(cut.HasNonFinite());
    // The lone (0.5, 0.5) goes; (0.6, 0.6)-(0.7, 0.1) stays; (2, 0.5)-(0.3, 0.5) enters at x = 1.
    EXPECT_EQ(loopsOf(cut), (std::vector<Loop>{{{0.6, 0.6}, {0.7, 0.1}}, {{1, 0.5}, {0.3, 0.5}}}));
    EXPECT_TRUE(cut.HasCroppingBox());
    // A path with NaN points that lies inside the box loses them too.
    Path2D inside = Crop(makePath({{{0.1, 0.1}, {0.2, 0.2}, {nan, nan}, {0.3, 0.3}, {0.4, 0.3}}}), kUnit);
    EXPECT_EQ(loopsOf(inside), (std::vector<Loop>{{{0.1, 0.1}, {0.2, 0.2}}, {{0.3, 0.3}, {0.4, 0.3}}}));
    expectNoMessage();
}

TEST_F(Path2DCropTest, CroppingBoxMustContainThePath) {
    Path2D path = makePath({{{0, 0}, {2, 2}}});
    path.SetCroppingBox(kUnit);
    // The path reaches (2, 2), so the unit box is refused and the path is left without one. An
    // empty path fits in it.
    EXPECT_FALSE(path.HasCroppingBox());
    expectMessages({"Path::SetCroppingBox: The cropping box is too small.  Crop the path."});
    Path2D empty;
    empty.SetCroppingBox(kUnit);
    EXPECT_TRUE(empty.HasCroppingBox());
}

TEST_F(Path2DCropTest, LoopTableCheck) {
    // With two points, 0 and 1 are the only valid indices.
    ArrayOf<_Point2D> points(2);
    auto check = [&](std::vector<int> v) {
        ArrayOf<int> t(static_cast<long>(v.size()));
        std::copy(v.begin(), v.end(), t.Pointer());
        return ConnectionsAndPointsAreValid(t, points);
    };
    EXPECT_EQ(check({}), 1);
    EXPECT_EQ(check({2, 0, 1}), 1);
    EXPECT_EQ(check({1, 0}), 0);
    // The count promises three indices but two follow.
    EXPECT_EQ(check({3, 0, 1}), 0);
    // Two loops, each with one index out of range (5 and 9), so this single call reports the same
    // message twice.
    EXPECT_EQ(check({2, 0, 5, 2, 9, 1}), 0);
    expectMessages({"Path2D : one of the loops is too short (<2).", "Path2D : One of the loops is too long.",
                    "Path2D :The connections array points outside the point array.",
                    "Path2D :The connections array points outside the point array."});
}

}  // namespace

}  // namespace path2_d_crop_test_file
