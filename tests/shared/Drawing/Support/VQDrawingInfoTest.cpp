/*
 * Checks the objects that map data coordinates to drawing coordinates and back: an identity base,
 * a 2D mapping with a scale and shift per direction, and an axis mapping that may be linear,
 * logarithmic or reciprocal. Further tests cover what a reset or a copy keeps and which fields
 * decide whether two mappings count as the same. The shift has a different meaning in the 2D and
 * the linear axis mapping, so values can't be carried from one to the other.
 */
#include "shared/Drawing/Support/VQDrawingInfo.h"

#include <cmath>
#include <limits>

#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQ2DDrawingInfo.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

class VQDrawingInfoTest : public plane_test::PlaneTest {};

const double kInf = std::numeric_limits<double>::infinity();

TEST_F(VQDrawingInfoTest, TheBaseMapsByTheIdentity) {
    VQDrawingInfo info;
    EXPECT_EQ(info.prepareForScale(), 0);
    EXPECT_EQ(info.resolutionScale(), 0);
    EXPECT_EQ(info.transformX(3.5), 3.5);
    _Point2D p = info.fromScreenToCoordinates({1, 2});
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    // The base never claims sameness here, not even with itself.
    EXPECT_FALSE(info.sameScalingInformation(&info));
}

TEST_F(VQDrawingInfoTest, AddedRegionsAndReset) {
    VQDrawingInfo info;
    info.setDrawRegion({10, 10, 100, 50});
    EXPECT_EQ(info.totalDrawRegion(), (VQRect{10, 10, 100, 50}));
    // A rectangle without width is ignored; joined in, it would pull the left and top edges to 0.
    info.addToDrawRegion({0, 0, 0, 5});
    EXPECT_EQ(info.totalDrawRegion(), (VQRect{10, 10, 100, 50}));
    info.addToDrawRegion({200, 20, 10, 10});
    // The added rectangle ends at x = 210, so the width from 10 becomes 200; its y range 20 to 30
    // already lies inside.
    EXPECT_EQ(info.totalDrawRegion(), (VQRect{10, 10, 200, 50}));

    info.setAxisRegion({1, 2, 3, 4});
    info.setTime(5);
    info.setIsEmpty(true);
    // A reset clears the time and the draw region but keeps the axis region, the added region and
    // the empty mark.
    info.reset();
    EXPECT_EQ(info.time(), 0);
    EXPECT_EQ(info.drawRegion(), VQRect{});
    EXPECT_EQ(info.axisRegion(), (VQRect{1, 2, 3, 4}));
    EXPECT_TRUE(info.addedToDrawRegion());
    EXPECT_TRUE(info.isEmpty());

    VQDrawingInfo copy;
    copy.copyFromDrawingInfo(info);
    EXPECT_EQ(copy.axisRegion(), (VQRect{1, 2, 3, 4}));
    EXPECT_EQ(copy.additionalDrawingRegion(), info.additionalDrawingRegion());
}

TEST_F(VQDrawingInfoTest, FittingABoxIntoARectangle) {
    VQ2DDrawingInfo flat;
    // A box without height gives no y scale of its own, so the x scale 100 / 10 serves both
    // directions.
    flat.setScaleToGoFromInto(VQBoundingBox2DCreate(0, 10, 0, 0), {5, 5, 100, 50});
    EXPECT_EQ(flat.scaleX(), 10);
    EXPECT_EQ(flat.scaleY(), 10);
    EXPECT_EQ(flat.shiftX(), 5);
    EXPECT_EQ(flat.shiftY(), 5);

    VQ2DDrawingInfo nearly;
    // The scales would be 10 and 200.01 / 20 = 10.0005. They are close enough to be made equal,
    // and the second is used for both.
    nearly.setScaleToGoFromInto(VQBoundingBox2DCreate(0, 10, 0, 20), {0, 0, 100, 200.01});
    EXPECT_EQ(nearly.scaleX(), nearly.scaleY());
    EXPECT_DOUBLE_EQ(nearly.scaleX(), 10.0005);
    expectNoMessage();

    VQ2DDrawingInfo different;
    different.setScaleX(2);
    different.setScaleY(3);
    EXPECT_EQ(different.scaleXY(), 2);
    expectMessages({"Debug: scaleX and scaleY are not the same."});
}

TEST_F(VQDrawingInfoTest, TwoDimensionalMappingAndSameness) {
    VQ2DDrawingInfo a, b;
    for (VQ2DDrawingInfo* i : {&a, &b}) {
        i->setScaleX(2);
        i->setScaleY(-1);
        i->setShiftXShiftY(10, 100);
        i->setDrawRegion({0, 0, 50, 50});
    }
    EXPECT_TRUE(a.sameScalingInformation(&b));
    // The drawing position is value * scale + shift. The y values 10 and 20 become 90 and 80, so
    // the rectangle starts at the mapped minimum and has a negative height, which the way back
    // accepts.
    EXPECT_EQ(a.transformBox(CreateBox2D(0, 5, 10, 20)), (VQRect{10, 90, 10, -10}));
    Box2D back = a.regionInCoordinates({10, 90, 10, -10});
    EXPECT_EQ(back.xmin, 0);
    EXPECT_EQ(back.xmax, 5);
    EXPECT_EQ(back.ymin, 10);
    EXPECT_EQ(back.ymax, 20);
    EXPECT_TRUE(a.intersectionWith(VQBoundingBox2DCreate(0, 5, 60, 90)));
    // This box maps to y from 100 to 50 and only touches the edge of the draw region at 50, which
    // is no intersection.
    EXPECT_FALSE(a.intersectionWith(VQBoundingBox2DCreate(0, 5, 0, 50)));
    b.setDrawRegion({0, 0, 50, 51});
    EXPECT_FALSE(a.sameScalingInformation(&b));
    EXPECT_FALSE(a.sameScalingInformation(nullptr));
    VQ2DDrawingInfo zero;
    zero.setScaleXY(0);
    zero.setShiftXShiftY(0, 0);
    // A null argument compares like a mapping whose scales and shifts are 0.
    EXPECT_TRUE(zero.sameScalingInformation(nullptr));
}

TEST_F(VQDrawingInfoTest, AxisMappingsAndTheirInverses) {
    VQ1DAdezDrawingInfo info;
    info.setDrawRegion({40, 0, 200, 100});
    info.setXLinearShiftScale(5, 20);
    // Here the shift is in data units and is added before scaling: (0 + 5) * 20 = 100 and (10 + 5)
    // * 20 = 300.
    EXPECT_EQ(info.transformX(0), 100);
    EXPECT_EQ(info.transformX(10), 300);
    EXPECT_EQ(info.inverseTransformX(200), 5);

    info.setXLogarithmicShiftScale(0, 100 / std::log(1000.0));
    info.setYLogarithmicShiftScale(0, 1);
    EXPECT_EQ(info.transformX(1), 0);
    EXPECT_NEAR(info.transformX(1000), 100, 1e-12);
    // Values without a logarithm go to the left edge of the draw region, 40, in x, while y gives
    // minus infinity for 0.
    EXPECT_EQ(info.transformX(0), 40);
    EXPECT_EQ(info.transformX(-3), 40);
    EXPECT_EQ(info.transformY(0), -kInf);

    info.setXReciprocalShiftScale(1, 10);
    // The reciprocal mapping is shift + scale / x, here 1 + 10 / 2 = 6, and its inverse is 10 / (6
    // - 1) = 2.
    EXPECT_EQ(info.transformX(2), 6);
    EXPECT_EQ(info.inverseTransformX(6), 2);
}

TEST_F(VQDrawingInfoTest, NiceInverses) {
    VQ1DAdezDrawingInfo info;
    EXPECT_DOUBLE_EQ(info.inverseTransformXNiceCoordinate(12.34), 12.3);
    EXPECT_DOUBLE_EQ(info.inverseTransformXNiceCoordinateBelow(12.34), 12.3);
    EXPECT_DOUBLE_EQ(info.inverseTransformXNiceCoordinateAbove(12.34), 12.4);
    // An output scale of 0 or below counts as 1.
    EXPECT_EQ(info.inverseTransformXNiceCoordinate(12.34, 0), info.inverseTransformXNiceCoordinate(12.34, 1));
    EXPECT_EQ(info.inverseTransformXNiceCoordinate(12.34, -2), info.inverseTransformXNiceCoordinate(12.34, 1));
    // One data unit per 100 drawing units at output scale 4: steps of 0.0001.
    info.setXLinearShiftScale(0, 100);
    // The exact inverse is 123.45678, rounded here to four decimals.
    EXPECT_DOUBLE_EQ(info.inverseTransformXNiceCoordinate(12345.678, 4), 123.4568);
    info.setYLinearShiftScale(0, -1);
    // Infinities skip the rounding, but the negative scale still turns the sign.
    EXPECT_EQ(info.inverseTransformYNiceCoordinate(kInf), -kInf);
    EXPECT_EQ(info.inverseTransformXNiceCoordinate(kInf), kInf);
}

TEST_F(VQDrawingInfoTest, CopyingKeepsTheAxisKind) {
    VQ1DAdezDrawingInfo info;
    info.setXReciprocalShiftScale(2, 3);
    info.setXLinear(false);
    info.setYIsEmpty(true);
    info.setFinalScale(2);
    info.setBoundingBox(CreateBox2D(1, 2, 3, 4));
    auto copy = info.copy();
    EXPECT_FALSE(copy->xLinear());
    EXPECT_TRUE(copy->xReciprocal());
    EXPECT_EQ(copy->transformX(1), info.transformX(1));
    EXPECT_EQ(copy->boundingBox().xmax, 2);
    // The empty mark and the final scale are not copied, yet the copy still counts as the same
    // mapping.
    EXPECT_FALSE(copy->yIsEmpty());
    EXPECT_EQ(copy->finalScale(), 0);
    EXPECT_TRUE(copy->sameScalingInformation(&info));
}

TEST_F(VQDrawingInfoTest, EmptyFlagsScaleChangesAndSameness) {
    VQ1DAdezDrawingInfo info;
    info.setIsEmpty(true);
    // Setting the mark also sets it for both axes, but clearing it leaves the axis marks alone.
    info.setIsEmpty(false);
    EXPECT_TRUE(info.xIsEmpty());
    EXPECT_TRUE(info.yIsEmpty());
    EXPECT_FALSE(info.isEmpty());

    info.setXLogarithmicShiftScale(3, 50);
    info.changeXScaleBy(10);
    // As ln(10x) = ln 10 + ln x, a factor on a logarithmic axis only moves the shift, by scale *
    // ln 10.
    EXPECT_DOUBLE_EQ(info.shiftX(), 3 + 50 * std::log(10.0));
    EXPECT_EQ(info.scaleX(), 50);
    VQ1DAdezDrawingInfo linear;
    linear.setXLinearShiftScale(2, 3);
    // After scaling by 4 the value 7 must land where 28 did: (2 + 28) * 3 = 90.
    double before = linear.transformX(7 * 4);
    linear.changeXScaleBy(4);
    EXPECT_DOUBLE_EQ(linear.transformX(7), before);

    VQ1DAdezDrawingInfo a, b;
    // The bounding box has no part in the comparison, but drawing to the screen does.
    b.setBoundingBox(CreateBox2D(0, 9, 0, 9));
    EXPECT_TRUE(a.sameScalingInformation(&b));
    b.setDrawingToScreen(true);
    EXPECT_FALSE(a.sameScalingInformation(&b));
    EXPECT_EQ(a.description().substr(a.description().find(' ') + 1), "Size = 0 x 0");
}

}  // namespace
