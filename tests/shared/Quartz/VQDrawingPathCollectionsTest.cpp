/*
 * Exercises two node kinds that draw many shapes from one numeric table: circles, a column of x, y
 * and radius apiece, and line segments, a column of x1, y1, x2, y2 apiece. The tests pass a table
 * to the factory, then look at the node's hits, boxes, SVG text and pixels. Where nothing should
 * change, the derived node must be the very same pointer. Reports land in a shared message log, so
 * a test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace {

// Values run down the columns: with 3 rows, the six values 0, 0, 5, 20, 0, 1 become the columns
// (0, 0, 5) and (20, 0, 1). Their number must be a multiple of rows, because the division rounds
// down while the copy writes every value.
std::shared_ptr<VQDoubleArrayContainer> array(int64_t rows, std::initializer_list<double> values) {
    auto a = VQDoubleArrayContainer::createArrayOfSizeMNO(static_cast<uint64_t>(rows), values.size() / rows, 1);
    std::copy(values.begin(), values.end(), a->mutableDoublePointer());
    return a;
}

} // namespace

TEST(VQDrawingPathCircleCollection, CreationAndRadii) {
    quartz_test::clearMessages();
    // Three rows with no columns is the right shape with nothing in it, so null comes back without
    // a message. Two rows is a wrong shape and is reported.
    EXPECT_EQ(VQDrawingPathCircleCollection::createFromArray(VQDoubleArrayContainer::createArrayOfSizeMNO(3, 0, 1)),
              nullptr);
    EXPECT_TRUE(quartz_test::messages().empty());
    EXPECT_EQ(VQDrawingPathCircleCollection::createFromArray(VQDoubleArrayContainer::createArrayOfSizeMNO(2, 5, 1)),
              nullptr);
    EXPECT_TRUE(quartz_test::received("Internal error: VQDrawingPathCircleCollection passed an invalid array."));

    auto negative = VQDrawingPathCircleCollection::createFromArray(array(3, {10, 10, -3}));
    EXPECT_EQ(negative->boundingRectangle(), VQRect{});
    negative->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 0)));
    auto image = quartz_test::render(*negative, 20, 20);
    EXPECT_EQ(quartz_test::alphaAt(*image, 10, 10), 255);  // drawn with radius 3
    // Drawing cuts the radius of 5000 down to 40. From the centre at y 100, the pixel at 138 is 38
    // away and inked, while the one at 142 is 42 away and blank.
    auto huge = VQDrawingPathCircleCollection::createFromArray(array(3, {100, 100, 5000}));
    huge->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 0)));
    auto big = quartz_test::render(*huge, 200, 200);
    EXPECT_EQ(quartz_test::alphaAt(*big, 100, 138), 255);  // radius 40
    EXPECT_EQ(quartz_test::alphaAt(*big, 100, 142), 0);

    auto floats = VQFloatArrayContainer::createArrayOfSizeMNO(3, 1, 1);
    floats->setValueAtIndex(0.0f, 0);
    floats->setValueAtIndex(0.0f, 1);
    floats->setValueAtIndex(2.5f, 2);
    auto fromFloats = VQDrawingPathCircleCollection::createFromArray(floats);
    ASSERT_TRUE(fromFloats);
    EXPECT_EQ(fromFloats->boundingRectangle(), (VQRect{-2.5, -2.5, 5, 5}));
}

TEST(VQDrawingPathCircleCollection, HitsTransformsAndCropping) {
    auto dots = VQDrawingPathCircleCollection::createFromArray(array(3, {0, 0, 5, 20, 0, 1}));
    EXPECT_FALSE(dots->hitTestForPointScale({6, 0}, 1));
    EXPECT_TRUE(dots->hitTestForPointScale({4.9, 0}, 1));
    EXPECT_EQ(dots->whichCenterWasHit({20.5, 0}), 1u);
    EXPECT_EQ(dots->whichCenterWasHit({50, 0}), VQDrawingPathCircleCollection::kNotFound);
    // Scaling moves the centres but keeps the radii. Entry 2 is the first circle's radius, still
    // 5, and entry 3 is the second circle's x, 20 * 2 = 40.
    auto scaled = std::dynamic_pointer_cast<VQDrawingPathCircleCollection>(dots->scaleBy(2, {0, 0}, {0, 0}, {}));
    EXPECT_EQ(scaled->centersAndRadius()->constDoublePointer()[2], 5);
    EXPECT_EQ(scaled->centersAndRadius()->constDoublePointer()[3], 40);
    EXPECT_EQ(dots->simplifyDrawingOutside({-100, -100, 200, 200}), dots);
    auto one = std::dynamic_pointer_cast<VQDrawingPathCircleCollection>(dots->simplifyDrawingOutside({15, -5, 10, 10}));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->textDescription(), "1 point");
    EXPECT_EQ(dots->simplifyDrawingOutside({100, 100, 1, 1}), nullptr);
    std::string s;
    VQSVGInfo info;
    // SVG measures y downwards, so the height of 10 passed here turns y 0 into cy 10.
    one->addToSVGStream(s, "", 10, info);
    EXPECT_EQ(s, "<g>\n  <circle cx=\"20\" cy=\"10\" r=\"1\"/>\n</g>\n");
}

TEST(VQDrawingPathLineCollection, CreationChecksAndTheSegmentLimit) {
    quartz_test::clearMessages();
    EXPECT_EQ(VQDrawingPathLineCollection::createLines(VQDoubleArrayContainer::createArrayOfSizeMNO(4, 3, 1),
                                                       VQDoubleArrayContainer::createArrayOfSizeMNO(3, 2, 1)),
              nullptr);
    EXPECT_TRUE(quartz_test::received("Invalid line color object"));
    EXPECT_EQ(VQDrawingPathLineCollection::createLines(VQDoubleArrayContainer::createArrayOfSizeMNO(3, 3, 1), nullptr),
              nullptr);
    EXPECT_TRUE(quartz_test::received("Invalid line array object"));
    // One segment over the limit shortens the table instead of refusing it: the node exists with
    // 400000 columns, and the cut is reported.
    auto many = VQDrawingPathLineCollection::createLines(VQDoubleArrayContainer::createArrayOfSizeMNO(4, 400001, 1),
                                                         nullptr);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->lineSegments()->n(), 400000);
    EXPECT_TRUE(quartz_test::received("Too many lines"));
}

TEST(VQDrawingPathLineCollection, HitTests) {
    auto line = VQDrawingPathLineCollection::createLines(array(4, {0, 0, 10, 0}), nullptr);
    // At scale 1 a point 1.5 from the segment still hits and one 2 away does not. The segment is
    // not extended past its ends, so {12, 0} misses although it lies on the same line.
    EXPECT_TRUE(line->hitTestForPointScale({5, 1}, 1));
    EXPECT_FALSE(line->hitTestForPointScale({5, 2}, 1));
    EXPECT_FALSE(line->hitTestForPointScale({12, 0}, 1));
    EXPECT_TRUE(line->hitTestForPointScale({1, 1.5}, 1));
}

TEST(VQDrawingPathLineCollection, ColouredSegmentsInSVGAndOnTheContext) {
    // The colour comes from the second table, where a red of 1 is written as 255. With no curve
    // style set the width is written as 0. The y values are 10 - 2 = 8 and 10 - 4 = 6.
    auto coloured = VQDrawingPathLineCollection::createLines(array(4, {1, 2, 3, 4}), array(3, {1, 0, 0}));
    std::string s;
    VQSVGInfo info;
    coloured->addToSVGStream(s, "", 10, info);
    EXPECT_EQ(s, "<path d=\"M 1 8 L 3 6\n\" stroke=\"rgb(255,0,0)\" fill=\"none\" stroke-width=\"0\"/>\n");
    auto port = platform::GraphicsContext::createBitmap(10, 10, 10, 10);
    auto context = VQDrawingContext::createWithContext(port.get());
    // Green is put on the context first, so the check after drawing shows that the segment's red
    // did not stay behind.
    port->setStrokeColor({0, 1, 0, 1});
    coloured->drawToCurrentContext(*context);
    EXPECT_EQ(port->strokeColor(), (platform::GraphicsColor{0, 1, 0, 1}));
    s.clear();
    auto plain = VQDrawingPathLineCollection::createLines(array(4, {0, 0, 1, 1, 2, 2, 3, 3}), nullptr);
    plain->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1));
    plain->addToSVGStream(s, "", 10, info);
    EXPECT_EQ(s, "<path d=\"\n         M 0 10 L 1 9\n         M 2 8 L 3 7\n\"\n  stroke=\"black\" fill=\"none\" "
                 "stroke-width=\"1\"/>\n");
}

TEST(VQDrawingPathLineCollection, MagnifierAndCropping) {
    auto lines = VQDrawingPathLineCollection::createLines(array(4, {0, 0, 1, 0, 50, 50, 51, 50}), nullptr);
    EXPECT_EQ(lines->scaleBy(2, {0, 0}, {0, 0}, {500, 500, 10, 10}), nullptr);
    auto near = std::dynamic_pointer_cast<VQDrawingPathLineCollection>(lines->scaleBy(2, {0, 0}, {0, 0}, {-1, -1, 5, 5}));
    ASSERT_TRUE(near);
    EXPECT_EQ(near->lineSegments()->n(), 1);
    EXPECT_EQ(near->lineSegments()->constDoublePointer()[2], 2);
    EXPECT_EQ(lines->simplifyDrawingOutside({-1, -1, 100, 100}), lines);
    auto cropped = std::dynamic_pointer_cast<VQDrawingPathLineCollection>(lines->simplifyDrawingOutside({40, 40, 20, 20}));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->textDescription(), "1 line");
    EXPECT_EQ(lines->simplifyDrawingOutside({200, 200, 1, 1}), nullptr);
}
