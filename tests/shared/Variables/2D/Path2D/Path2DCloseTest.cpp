#include "shared/Variables/2D/Path2D/Path2DClose.h"

#include <cmath>

#include "shared/Variables/2D/Path2D/Path2DCrop.h"
#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace path_test;

namespace {

class Path2DCloseTest : public plane_test::PlaneTest {};

const Box2D kUnit = CreateBox2D(0, 1, 0, 1);

Path2D onUnitBox(const std::vector<Loop>& loops) {
    Path2D path = makePath(loops);
    path.SetCroppingBox(kUnit);
    return path;
}

Loop reversed(Loop l) { return Loop(l.rbegin(), l.rend()); }

TEST_F(Path2DCloseTest, OnePieceWalksToItsStartInEitherDirection) {
    Path2D cut = onUnitBox({{{0.5, 0}, {0.5, 1}}});
    Path2D ccw = Close(cut, 0);
    // From 2.5 to 0.5 counter-clockwise: corners 3 and 0; the loop is then reversed.
    EXPECT_EQ(loopsOf(ccw), (std::vector<Loop>{reversed({{0.5, 0}, {0.5, 1}, {0, 1}, {0, 0}, {0.5, 0}})}));
    EXPECT_EQ(tableOf(ccw), (std::vector<int>{5, 0, 3, 2, 1, 0}));
    EXPECT_TRUE(ccw.IsClosed());
    EXPECT_TRUE(ccw.HasCroppingBox());
    Path2D cw = Close(cut, 1);
    EXPECT_EQ(loopsOf(cw), (std::vector<Loop>{reversed({{0.5, 0}, {0.5, 1}, {1, 1}, {1, 0}, {0.5, 0}})}));
    EXPECT_EQ(ccw.Area() + cw.Area(), 1);
    expectNoMessage();
}

TEST_F(Path2DCloseTest, APieceEndingOnACornerDoesNotGetItTwice) {
    Path2D closed = Close(onUnitBox({{{0.5, 0}, {0.5, 0.5}, {0, 1}}}), 0);
    EXPECT_EQ(loopsOf(closed), (std::vector<Loop>{reversed({{0.5, 0}, {0.5, 0.5}, {0, 1}, {0, 0}, {0.5, 0}})}));
}

TEST_F(Path2DCloseTest, TwoPiecesJoinIntoOneLoopAndClosedLoopsFollow) {
    Loop first{{0, 0.2}, {1, 0.2}}, second{{1, 0.8}, {0, 0.8}};
    Loop island{{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.4}};
    Path2D closed = Close(onUnitBox({island, first, second}), 0);
    ASSERT_EQ(closed.NumberOfLoops(), 2);
    EXPECT_EQ(loopsOf(closed)[0], reversed({{1, 0.8}, {0, 0.8}, {0, 0.2}, {1, 0.2}, {1, 0.8}}));
    EXPECT_EQ(loopsOf(closed)[1], reversed(island));
    EXPECT_EQ(closed.NumberOfPoints(), 7);  // no corner added
}

TEST_F(Path2DCloseTest, PathsThatCannotBeClosedComeBackUnchanged) {
    Path2D closedAlready = onUnitBox({{{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}});
    EXPECT_TRUE(Close(closedAlready, 0).Connections().SharesBufferWith(closedAlready.Connections()));
    Path2D notOnBox = onUnitBox({{{0.5, 0}, {0.5, 0.5}}});
    EXPECT_TRUE(Close(notOnBox, 0).Connections().SharesBufferWith(notOnBox.Connections()));
    // A box without a finite outline (here unbounded in y) has nothing to walk along.
    Path2D unbounded = Crop(makePath({{{0, 0.5}, {0.5, 0.5}, {1, 0.7}}}), CreateBox2D(0, 1, -INFINITY, INFINITY));
    ASSERT_EQ(unbounded.OnlyEndsAtBoundaries(), 1);
    EXPECT_TRUE(Close(unbounded, 0).Connections().SharesBufferWith(unbounded.Connections()));
    EXPECT_TRUE(Close(unbounded, 1).Connections().SharesBufferWith(unbounded.Connections()));
    Path2D noBox = makePath({{{0.5, 0}, {0.5, 1}}});
    EXPECT_TRUE(Close(noBox, 0).Connections().SharesBufferWith(noBox.Connections()));
    expectNoMessage();
    // Two pieces both running upwards: ends and starts do not alternate.
    Path2D both = onUnitBox({{{0.2, 0}, {0.2, 1}}, {{0.8, 0}, {0.8, 1}}});
    EXPECT_TRUE(Close(both, 0).Connections().SharesBufferWith(both.Connections()));
    expectMessages({"The path could not be closed."});
}

TEST_F(Path2DCloseTest, ClosingTheCutOfAClosedCurve) {
    // A circle through the box: the cut leaves one arc, closed along the box.
    Loop circle;
    for (int i = 0; i <= 64; ++i) {
        double a = 2 * 3.141592653589793 * i / 64;
        circle.push_back({0.5 + 0.7 * std::cos(a), 0.5 + 0.7 * std::sin(a)});
    }
    circle.back() = circle.front();
    Path2D cut = Crop(makePath({circle}), kUnit);
    ASSERT_EQ(cut.OnlyEndsAtBoundaries(), 1);
    Path2D closed = Close(cut, 0);
    EXPECT_TRUE(closed.IsClosed());
    for (long i = 0; i < closed.NumberOfPoints(); ++i) {
        EXPECT_GE(closed.Points()(i).x, 0);
        EXPECT_LE(closed.Points()(i).x, 1);
    }
    expectNoMessage();
}

// Pieces that touch end to start on the box make the walk go once round
// the whole outline for one join: eight corners in all, more than the four
// that a partition of the box can use. Every one must fit.
TEST_F(Path2DCloseTest, TouchingPiecesAddEveryCornerTheyPass) {
    Loop q{{0.3, 0}, {0.2, 0.5}, {0.1, 0}};
    Loop p{{0.5, 0}, {0.4, 0.5}, {0.3, 0}};
    Path2D cut = onUnitBox({q, p});
    Path2D closed = Close(cut, 1);
    EXPECT_EQ(closed.NumberOfPoints(), cut.NumberOfPoints() + 8);
    EXPECT_EQ(Path2D::ValidFormat(closed.Points(), closed.Connections()), 1);
    EXPECT_TRUE(closed.IsClosed());
    expectNoMessage();
}

}  // namespace
