/*
 * Checks how a path is cut at a level and its pieces closed along that line, where the level is a
 * y value in the X form and an x value in the Y form. The second argument selects the pieces: in
 * the X form 0 keeps both sides, 2 the upper and 3 the lower. Loops are compared point by point,
 * so their order and starting points are part of the expected result.
 */
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

#include <gtest/gtest.h>

#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"

using path_test::Loop;
using path_test::loopsOf;
using path_test::makePath;

namespace {
// A loop counts as closed when its last point repeats its first.
VQContainerPath2D::Ptr container(const std::vector<Loop>& loops) {
    return VQContainerPath2D::createPathFromObject(makePath(loops));
}
}  // namespace

TEST(VQContainerPath2DSeparateAndClose, LevelAboveThePathClosesEachLoopAlongIt) {
    // The level lies above the peak at y = 1, so both ends are carried up to y = 5 and joined
    // there.
    auto result = container({{{0, 0}, {1, 1}, {2, 0}}})->separateAndCloseX(5, 0);
    EXPECT_EQ(loopsOf(result->path2D()), (std::vector<Loop>{{{0, 5}, {0, 0}, {1, 1}, {2, 0}, {2, 5}, {0, 5}}}));
    EXPECT_TRUE(result->closed());
}

TEST(VQContainerPath2DSeparateAndClose, CrossingLineGivesPiecesOnBothSides) {
    // From (0, -1) to (1, 1) the line meets y = 0 at x = 0.5, the point both pieces share. The
    // upper piece comes first.
    auto path = container({{{0, -1}, {1, 1}}});
    auto both = path->separateAndCloseX(0, 0);
    EXPECT_EQ(loopsOf(both->path2D()), (std::vector<Loop>{{{0.5, 0}, {1, 1}, {1, 0}, {0.5, 0}},
                                                          {{0, 0}, {0, -1}, {0.5, 0}, {0, 0}}}));
    EXPECT_EQ(loopsOf(path->separateAndCloseX(0, 2)->path2D()),
              (std::vector<Loop>{{{0.5, 0}, {1, 1}, {1, 0}, {0.5, 0}}}));
    EXPECT_EQ(loopsOf(path->separateAndCloseX(0, 3)->path2D()),
              (std::vector<Loop>{{{0, 0}, {0, -1}, {0.5, 0}, {0, 0}}}));
    // The Y form is the same with x and y exchanged: 12 keeps the right side.
    auto turned = container({{{-1, 0}, {1, 1}}});
    EXPECT_EQ(loopsOf(turned->separateAndCloseY(0, 12)->path2D()),
              (std::vector<Loop>{{{0, 0.5}, {1, 1}, {0, 1}, {0, 0.5}}}));
}

TEST(VQContainerPath2DSeparateAndClose, EndsOnTheLineGetNoExtraPoints) {
    // Both ends already lie at y = 0, so only the closing (0, 0) is added.
    auto result = container({{{0, 0}, {1, 1}, {2, 0}}})->separateAndCloseX(0, 0);
    EXPECT_EQ(loopsOf(result->path2D()), (std::vector<Loop>{{{0, 0}, {1, 1}, {2, 0}, {0, 0}}}));
}

TEST(VQContainerPath2DSeparateAndClose, LevelAtTheTopBuildsNoUpperPiece) {
    auto path = container({{{0, 0}, {1, 1}, {2, 0}}});
    // The path only touches y = 1 at its peak. Asking for the upper side gives an empty path, not
    // null, and asking for both gives the lower piece alone.
    auto upper = path->separateAndCloseX(1, 2);
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(upper->isEmpty());
    EXPECT_EQ(path->separateAndCloseX(1, 0)->numberOfLoops(), 1);
}

TEST(VQContainerPath2DSeparateAndClose, ClosedLoopsPassUnchangedInTheFirstForm) {
    auto closedOnly = container({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}});
    // Compares pointers: with nothing to close, the path itself is returned.
    EXPECT_EQ(closedOnly->separateAndCloseX(0.5, 1), closedOnly);
    // With an open loop too: the open one is closed, the closed one appended.
    auto mixed = container({{{0, 1}, {1, 2}}, {{5, 5}, {6, 5}, {6, 6}, {5, 5}}});
    auto result = mixed->separateAndCloseX(0, 1);
    const auto loops = loopsOf(result->path2D());
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0], (Loop{{0, 0}, {0, 1}, {1, 2}, {1, 0}, {0, 0}}));
    EXPECT_EQ(loops[1], (Loop{{5, 5}, {6, 5}, {6, 6}, {5, 5}}));
}
