#include "shared/Variables/2D/Drawing/VQContainerRegion2D+Drawing.h"

#include <cmath>
#include <string>

#include "shared/Drawing/Support/VQ2DDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"
#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_region2_d_drawing_test_file {

using namespace path_test;

namespace {

class RegionDrawingTest : public plane_test::PlaneTest {};

struct Info : VQ2DDrawingInfo {
    Info(double sx, double sy, double dx, double dy) {
        setScaleX(sx);
        setScaleY(sy);
        setShiftXShiftY(dx, dy);
    }
};

VQContainerRegion2D::Ptr region(double xmin, double xmax, double ymin, double ymax) {
    return VQContainerRegion2D::createWithRegion(CreateBox2D(xmin, xmax, ymin, ymax));
}

TEST_F(RegionDrawingTest, TheOutlineAsAPathLeaf) {
    auto node = VQContainerRegion2DDrawingObject(*region(0, 1, 0, 1));
    ASSERT_TRUE(node);
    EXPECT_EQ(tableOf(node->path()->path2D()), (std::vector<int>{5, 0, 1, 2, 3, 0}));
    EXPECT_EQ(loopsOf(node->path()->path2D()), (std::vector<Loop>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}));
    EXPECT_GT(node->path()->path2D().Area(), 0);  // counter-clockwise with y up

    auto rect = VQContainerRegion2DDrawingObjectFromRect({1, 2, 3, 4});
    ASSERT_TRUE(rect);
    EXPECT_EQ(tableOf(rect->path()->path2D()), (std::vector<int>{5, 0, 1, 2, 3, 0}));
    EXPECT_EQ(loopsOf(rect->path()->path2D()), (std::vector<Loop>{{{1, 2}, {4, 2}, {4, 6}, {1, 6}, {1, 2}}}));
    expectNoMessage();
}

TEST_F(RegionDrawingTest, RectangleLeavesFromBoxesAndMappedRegions) {
    auto box = VQContainerRegion2DDrawingObjectFromBox(CreateBox2D(1, 3, 2, 5));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->rectangle(), (VQRect{1, 2, 2, 3}));

    const Info info(10, 20, 100, 200);
    auto r = region(1, 3, 2, 5);
    for (bool clockWise : {false, true}) {
        auto node = VQContainerRegion2DDrawingObjectClosedClockWise(*r, info, clockWise);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->rectangle(), (VQRect{110, 240, 20, 60}));
    }
    EXPECT_EQ(VQContainerRegion2DDrawingObject(*r, info)->rectangle(), (VQRect{110, 240, 20, 60}));

    // What the rectangle leaf refuses: an origin beyond a million, a corner that is not finite.
    EXPECT_TRUE(VQContainerRegion2DDrawingObject(*r, Info(1e6, 1, 0, 0)));  // origin 1e6 exactly
    EXPECT_EQ(VQContainerRegion2DDrawingObject(*r, Info(1e6, 1, 1, 0)), nullptr);
    EXPECT_EQ(VQContainerRegion2DDrawingObject(*r, Info(1, 1, 0, -2e6)), nullptr);
    EXPECT_EQ(VQContainerRegion2DDrawingObject(*r, Info(NAN, 1, 0, 0)), nullptr);
    const VQContainerRegion2D unbounded(VQBoundingBox2D{0, INFINITY, 0, 1, false, true});
    EXPECT_EQ(VQContainerRegion2DDrawingObject(unbounded, Info(1, 1, 0, 0)), nullptr);
    EXPECT_EQ(VQContainerRegion2DDrawingObjectFromBox(CreateBox2D(0, NAN, 0, 1)), nullptr);
    expectNoMessage();
}

TEST_F(RegionDrawingTest, OnAReversedAxisTheRectangleKeepsAPositiveSize) {
    // y drawn downwards from 10: [2, 5] lands on [5, 8]; x reversed as well.
    auto node = VQContainerRegion2DDrawingObject(*region(1, 3, 2, 5), Info(-1, -1, 10, 10));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->rectangle(), (VQRect{7, 5, 2, 3}));
    node->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0)));
    // So it has a bounding rectangle, is kept by a crop around it, and is
    // written as an SVG rect of positive size.
    EXPECT_EQ(node->boundingRectangle(), (VQRect{7, 5, 2, 3}));
    auto group = VQDrawingGroup::createWithDrawingObject(node);
    EXPECT_EQ(group->cropOutside({0, 0, 20, 20})->count(), 1u);
    std::string svg;
    node->addInsideAnglesInSVGStream(svg, "", 20, std::nullopt);
    EXPECT_EQ(svg, "<rect x=\"7\" y=\"12\" width=\"2\" height=\"3\"/>\n");
    auto image = quartz_test::render(*node, 12, 12);
    EXPECT_EQ(quartz_test::inkCount(*image), 6);
    EXPECT_EQ(quartz_test::alphaAt(*image, 7, 5), 255);
    EXPECT_EQ(quartz_test::alphaAt(*image, 8, 7), 255);
    EXPECT_EQ(quartz_test::alphaAt(*image, 9, 7), 0);
}

TEST_F(RegionDrawingTest, AStrokedOutlineIsRenderedOnTheRegionsEdges) {
    // [1, 7] x [1, 5] stroked 1 wide: a ring of pixels half inside, half
    // outside each edge, nothing in the middle.
    auto node = VQContainerRegion2DDrawingObject(*region(1, 7, 1, 5));
    node->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1));
    auto image = quartz_test::render(*node, 10, 8);
    EXPECT_GE(quartz_test::alphaAt(*image, 3, 0), 100);  // below the bottom edge
    EXPECT_GE(quartz_test::alphaAt(*image, 3, 1), 100);  // above it
    EXPECT_GE(quartz_test::alphaAt(*image, 6, 3), 100);  // left of the right edge
    EXPECT_EQ(quartz_test::alphaAt(*image, 3, 3), 0);    // inside
    EXPECT_EQ(quartz_test::alphaAt(*image, 9, 3), 0);    // outside
}

} // namespace

}  // namespace vq_container_region2_d_drawing_test_file
