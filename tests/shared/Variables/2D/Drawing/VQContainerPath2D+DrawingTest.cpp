#include "shared/Variables/2D/Drawing/VQContainerPath2D+Drawing.h"

#include <cmath>

#include "shared/Drawing/Support/VQ2DDrawingInfo.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"
#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace path_test;

namespace {

class PathDrawingTest : public plane_test::PlaneTest {};

// Drawing x = 10·x + 100, y = 20·y + 200.
struct Info : VQ2DDrawingInfo {
    Info(double sx = 10, double sy = 20, double dx = 100, double dy = 200) {
        setScaleX(sx);
        setScaleY(sy);
        setShiftXShiftY(dx, dy);
    }
};

VQContainerPath2D::Ptr container(const std::vector<Loop>& loops) {
    return VQContainerPath2D::createPathFromObject(makePath(loops));
}

// A path over two points whose loop table has `entries` entries (3 per
// two-point loop; a last loop of three entries makes up a remainder of 1).
VQContainerPath2D::Ptr tableOfLength(long entries) {
    ArrayOf<_Point2D> points(2);
    points.Pointer()[0] = {0, 0};
    points.Pointer()[1] = {1, 1};
    ArrayOf<int> table(entries);
    int* t = table.Pointer();
    long h = 0;
    for (; entries - h != 4 && h + 3 <= entries; h += 3) {
        t[h] = 2;
        t[h + 1] = 0;
        t[h + 2] = 1;
    }
    if (entries - h == 4) {
        t[h] = 3;
        t[h + 1] = 0;
        t[h + 2] = 1;
        t[h + 3] = 0;
    }
    return VQContainerPath2D::createPathFromObject(Path2D(points, table, 0));
}

TEST_F(PathDrawingTest, TheNodeOfThePathAsItStands) {
    auto line = container({{{0, 0}, {1, 2}}});
    auto node = drawingObject(line);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->path(), line);  // shared, not copied
    EXPECT_EQ(drawingObject(nullptr), nullptr);
    expectNoMessage();
}

TEST_F(PathDrawingTest, ThePathIsMappedIntoDrawingUnits) {
    auto node = drawingObject(container({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}), Info());
    ASSERT_TRUE(node);
    EXPECT_EQ(loopsOf(node->path()->path2D()), (std::vector<Loop>{{{100, 200}, {110, 200}, {110, 220}, {100, 200}}}));
    EXPECT_TRUE(node->path()->closed());
    // A reversed axis maps as well: the leaf takes the loop as it comes.
    auto flipped = drawingObject(container({{{0, 1}, {2, 3}}}), Info(1, -1, 0, 10));
    EXPECT_EQ(loopsOf(flipped->path()->path2D()), (std::vector<Loop>{{{0, 9}, {2, 7}}}));
    // Nothing to draw: no node and no message.
    EXPECT_EQ(drawingObject(VQContainerPath2D::createEmpty(), Info()), nullptr);
    EXPECT_EQ(VQContainerPath2DDrawingObjectClosedClockWise(VQContainerPath2D::createEmpty(), Info(), false), nullptr);
    EXPECT_EQ(drawingObject(nullptr, Info()), nullptr);
    expectNoMessage();
}

TEST_F(PathDrawingTest, LoopTablesFromTheLimitOnAreRefused) {
    auto below = tableOfLength(kVQContainerPath2DDrawingLimit - 1);
    ASSERT_EQ(below->connectionsLength(), 999'999);
    auto node = drawingObject(below, Info());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->path()->numberOfLoops(), 333'333);
    expectNoMessage();

    auto at = tableOfLength(kVQContainerPath2DDrawingLimit);
    ASSERT_EQ(at->connectionsLength(), 1'000'000);
    ASSERT_EQ(Path2D::ValidFormat(at->path2D().Points(), at->path2D().Connections()), 1);
    EXPECT_EQ(drawingObject(at, Info()), nullptr);
    expectMessages({"Too many line segments.  the maximum is 1000000, but this path has 1000000 line segments"});
    // The plain form draws what it is given (the leaf has limits of its own).
    EXPECT_TRUE(drawingObject(at));
}

TEST_F(PathDrawingTest, CutLoopsAreClosedAlongTheBoxInEitherDirection) {
    Path2D cut = makePath({{{0.5, 0}, {0.5, 1}}});
    cut.SetCroppingBox(CreateBox2D(0, 1, 0, 1));
    auto path = VQContainerPath2D::createPathFromObject(cut);
    const Info info(10, 10, 100, 200);
    // Round the left half (counter-clockwise) or the right half (clockwise),
    // the loop then running back from the cut's start.
    auto left = VQContainerPath2DDrawingObjectClosedClockWise(path, info, false);
    ASSERT_TRUE(left);
    EXPECT_EQ(loopsOf(left->path()->path2D()),
              (std::vector<Loop>{{{105, 200}, {100, 200}, {100, 210}, {105, 210}, {105, 200}}}));
    auto right = VQContainerPath2DDrawingObjectClosedClockWise(path, info, true);
    ASSERT_TRUE(right);
    EXPECT_EQ(loopsOf(right->path()->path2D()),
              (std::vector<Loop>{{{105, 200}, {110, 200}, {110, 210}, {105, 210}, {105, 200}}}));
    EXPECT_EQ(left->path()->area(), 50);
    // Unclosable (no cropping box): drawn as it is, mapped.
    auto open = VQContainerPath2DDrawingObjectClosedClockWise(container({{{0.5, 0}, {0.5, 1}}}), info, false);
    EXPECT_EQ(loopsOf(open->path()->path2D()), (std::vector<Loop>{{{105, 200}, {105, 210}}}));
    expectNoMessage();
}

TEST_F(PathDrawingTest, AClosedPathIsRenderedWhereTheInformationPutsIt) {
    // The unit square at (4, 2)..(12, 6) in a 16 x 8 bitmap, filled.
    auto node = drawingObject(container({{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}), Info(8, 4, 4, 2));
    ASSERT_TRUE(node);
    node->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 1)));
    auto image = quartz_test::render(*node, 16, 8);
    EXPECT_EQ(quartz_test::inkCount(*image), 8 * 4);
    EXPECT_EQ(quartz_test::alphaAt(*image, 4, 2), 255);
    EXPECT_EQ(quartz_test::alphaAt(*image, 11, 5), 255);
    EXPECT_EQ(quartz_test::alphaAt(*image, 3, 2), 0);
    EXPECT_EQ(quartz_test::alphaAt(*image, 12, 5), 0);
    EXPECT_EQ(quartz_test::alphaAt(*image, 8, 6), 0);
}

} // namespace
