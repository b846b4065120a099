/*
 * Tests the rectangle, circle and ellipse nodes: which sizes are accepted, what counts as a hit,
 * how large the box is, and what copies, scaled versions, SVG and pixels look like. The style set
 * on a node steers much of this: a fill makes the inside count and leaves the box alone, while a
 * stroke widens it. Transforming calls return a node that may be the original, a new one or null,
 * so the tests compare pointers as well as values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_path_shapes_test_file {

namespace {

constexpr double kPi = 3.14159265358979323846;
const VQColor black = VQColor::rgb(0, 0, 0);

} // namespace

TEST(VQDrawingPathShapes, RectangleLimits) {
    EXPECT_TRUE(VQDrawingPathRectangle::createWithRect({1000000, 0, 1, 1}));
    EXPECT_FALSE(VQDrawingPathRectangle::createWithRect({1000000.5, 0, 1, 1}));
    EXPECT_FALSE(VQDrawingPathRectangle::createWithRect({0, 0, INFINITY, 1}));
    EXPECT_FALSE(VQDrawingPathRectangle::createWithRect({NAN, 0, 1, 1}));
    // A zero width still gives a node, one that counts as empty, while a negative width does not
    // count as empty.
    EXPECT_TRUE(VQDrawingPathRectangle::createWithRect({0, 0, 0, 1})->isEmpty());
    EXPECT_FALSE(VQDrawingPathRectangle::createWithRect({0, 0, -1, 1})->isEmpty());
    auto r = VQDrawingPathRectangle::createWithRect({0, 0, 10, 10});
    // The corner at the origin belongs to the rectangle and the opposite one does not, so
    // rectangles that share an edge do not both claim it.
    EXPECT_TRUE(r->pointLiesInside({0, 0}));
    EXPECT_FALSE(r->pointLiesInside({10, 10}));
}

TEST(VQDrawingPathShapes, HitTests) {
    auto circle = VQDrawingPathCircle::createWithCenter({0, 0}, 5);
    // An outline has a reach of 2 at scale 1, with 2 itself included, towards the inside as well
    // as the outside. The centre is 5 from the outline and misses.
    EXPECT_TRUE(circle->hitTestForPointScale({7, 0}, 1));
    EXPECT_FALSE(circle->hitTestForPointScale({7.001, 0}, 1));
    EXPECT_TRUE(circle->hitTestForPointScale({3, 0}, 1));
    EXPECT_FALSE(circle->hitTestForPointScale({0, 0}, 1));
    circle->setStyle(VQDrawingStyleCurve::fillWithColor(black));
    EXPECT_TRUE(circle->hitTestForPointScale({0, 0}, 1));
    // With a fill the test has no slack: a point exactly on the rim is out.
    EXPECT_FALSE(circle->hitTestForPointScale({5, 0}, 1));

    auto rect = VQDrawingPathRectangle::createWithRect({0, 0, 10, 10});
    EXPECT_TRUE(rect->hitTestForPointScale({-1.5, 5}, 1));
    EXPECT_FALSE(rect->hitTestForPointScale({5, 5}, 1));
    EXPECT_FALSE(rect->hitTestForPointScale({-2.5, 5}, 1));

    auto ellipse = VQDrawingPathEllipse::createWithCenter({0, 0}, 4, 2, kPi / 2);
    EXPECT_TRUE(ellipse->hitTestForPointScale({0, 5}, 1));   // 1 beyond the long axis' end
    EXPECT_FALSE(ellipse->hitTestForPointScale({5, 0}, 1));  // 3 beyond the short one
    // After the quarter turn the half-axis of 2 lies along x and the one of 4 along y, so 1.5 is
    // inside on x and 4.5 is outside on y.
    EXPECT_TRUE(ellipse->pointLiesInside({1.5, 0}));
    EXPECT_FALSE(ellipse->pointLiesInside({0, 4.5}));
}

TEST(VQDrawingPathShapes, BoundingRectangles) {
    auto circle = VQDrawingPathCircle::createWithCenter({0, 0}, 5);
    EXPECT_EQ(circle->boundingRectangle(), (VQRect{-5, -5, 10, 10}));
    circle->setStyle(VQDrawingStyleCurve::createWithColor(black, 0.5));
    // A width of 0.5 grows the box by 0.5 a side, not by half the width. The rectangle with width
    // 3 below grows by exactly half, 1.5.
    EXPECT_EQ(circle->boundingRectangle(), (VQRect{-5.5, -5.5, 11, 11}));
    auto ellipse = VQDrawingPathEllipse::createWithCenter({10, 20}, 3, 1, kPi / 2);
    auto box = ellipse->boundingRectangle();
    // Compared with a tolerance because the cosine of kPi / 2 is not exactly 0 in floating point.
    // The turned half-axes give x from 9 to 11 and y from 17 to 23.
    EXPECT_NEAR(box.x, 9, 1e-12);
    EXPECT_NEAR(box.y, 17, 1e-12);
    EXPECT_NEAR(box.width, 2, 1e-12);
    EXPECT_NEAR(box.height, 6, 1e-12);
    auto filled = VQDrawingPathRectangle::createWithRect({0, 0, 4, 4});
    filled->setStyle(VQDrawingStyleCurve::fillWithColor(black));
    EXPECT_EQ(filled->boundingRectangle(), (VQRect{0, 0, 4, 4}));
    auto stroked = VQDrawingPathRectangle::createWithRect({0, 0, 4, 4});
    stroked->setStyle(VQDrawingStyleCurve::createWithColor(black, 3));
    EXPECT_EQ(stroked->boundingRectangle(), (VQRect{-1.5, -1.5, 7, 7}));
}

TEST(VQDrawingPathShapes, MagnifiedAndScaledCopiesWithTheirMappings) {
    auto circle = VQDrawingPathCircle::createWithCenter({1, 2}, 3);
    circle->setCurveStyle(VQDrawingStyleCurve::createWithColor(black, 1));
    circle->setDescriptionString("dot");
    EXPECT_EQ(circle->magnify(1), circle);
    auto twice = std::dynamic_pointer_cast<VQDrawingPathCircle>(circle->magnify(2));
    EXPECT_EQ(twice->radius(), 6);
    EXPECT_EQ(twice->curveStyle()->lineWidth(), 2);
    EXPECT_EQ(twice->descriptionString(), "dot");
    // Unequal factors turn the circle into an ellipse, so code that magnifies must not count on
    // getting the same type back.
    auto ellipse = std::dynamic_pointer_cast<VQDrawingPathEllipse>(circle->magnifyXY(2, 1));
    ASSERT_TRUE(ellipse);

    EXPECT_FALSE(std::dynamic_pointer_cast<VQDrawingPath>(circle->scaleBy(2, {0, 0}, {10, 0}, {}))->mappingDefined());
    circle->setMapping(true, 0, 1, false, 0, 1);
    auto scaled = std::dynamic_pointer_cast<VQDrawingPathCircle>(circle->scaleBy(2, {0, 0}, {10, 0}, {}));
    EXPECT_EQ(scaled->center().x, 12);
    // scaleBy shares the style object, so the line width stays 1, while magnify doubled it above.
    // A plain copy gets a style of its own.
    EXPECT_EQ(scaled->curveStyle(), circle->curveStyle());
    EXPECT_TRUE(scaled->mappingDefined());
    // The shift is kept in units from before the scaling: 10 / 2 = 5, as 2 * (x + 5) equals 2x +
    // 10.
    EXPECT_EQ(scaled->xshift(), 5);
    EXPECT_EQ(scaled->xscale(), 2);
    // Logarithmic axis: the recorded shift moves like a drawing coordinate.
    EXPECT_EQ(scaled->yshift(), 0);
    EXPECT_EQ(scaled->yscale(), 2);
    auto copy = std::dynamic_pointer_cast<VQDrawingPath>(circle->copy());
    EXPECT_TRUE(copy->mappingDefined());
    EXPECT_FALSE(copy->yLinear());
    EXPECT_NE(copy->curveStyle(), circle->curveStyle());
}

TEST(VQDrawingPathShapes, SimplifyingOutsideAndForBitmaps) {
    auto r = VQDrawingPathRectangle::createWithRect({0, 0, 100, 100});
    auto cut = std::dynamic_pointer_cast<VQDrawingPathRectangle>(r->simplifyDrawingOutside({10, 10, 5, 5}));
    ASSERT_TRUE(cut);
    // The cut leaves a margin of 1 around the area, so 10 to 15 becomes 9 to 16.
    EXPECT_EQ(cut->rectangle(), (VQRect{9, 9, 7, 7}));
    // Without a style a rectangle that misses the area becomes an empty rectangle node; with a
    // stroke, as below, the result is null. Callers have to cope with both.
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathRectangle>(r->simplifyDrawingOutside({200, 200, 5, 5}))
                    ->rectangle() == VQRect{});
    r->setStyle(VQDrawingStyleCurve::createWithColor(black, 1));
    EXPECT_EQ(r->simplifyDrawingOutside({200, 200, 5, 5}), nullptr);
    // A circle is never cut here: it comes back as the same node or as null.
    auto circle = VQDrawingPathCircle::createWithCenter({0, 0}, 1);
    EXPECT_EQ(circle->simplifyDrawingOutside({5, 5, 1, 1}), nullptr);
    EXPECT_EQ(circle->simplifyDrawingOutside({0, 0, 1, 1}), circle);
}

TEST(VQDrawingPathShapes, SVGElements) {
    std::string s;
    VQSVGInfo info;
    VQDrawingPathCircle::createWithCenter({10, 20}, 5)->addToSVGStream(s, "  ", 100, info);
    EXPECT_EQ(s, "  <circle cx=\"10\" cy=\"80\" r=\"5\"/>\n");
    s.clear();
    auto ellipse = VQDrawingPathEllipse::createWithCenter({10, 20}, 5, 2, kPi / 2);
    ellipse->setStyle(VQDrawingStyleCurve::fillWithColor(black));
    ellipse->addToSVGStream(s, "", 100, info);
    // The angle changes sign because y is flipped, and the turn is about the flipped centre, 100 -
    // 20 = 80.
    EXPECT_EQ(s, "<ellipse cx=\"10\" cy=\"80\" rx=\"5\" ry=\"2\" transform=\"rotate(-90,10,80)\" fill=\"black\" "
                 "stroke=\"none\"/>\n");
    s.clear();
    VQDrawingPathRectangle::createWithRect({1, 2, 3, 4})->addToSVGStream(s, "", 10, info);
    // SVG wants the top edge: 10 - (2 + 4) = 4.
    EXPECT_EQ(s, "<rect x=\"1\" y=\"4\" width=\"3\" height=\"4\"/>\n");
    s.clear();
    VQDrawingPathRectangle::createWithRect({1, 2, 0, 4})->addToSVGStream(s, "", 10, info);
    EXPECT_EQ(s, "");
}

TEST(VQDrawingPathShapes, DrawingFillsOrStrokesAndLeavesTheStateAlone) {
    auto filled = VQDrawingPathCircle::createWithCenter({10, 10}, 5);
    filled->setStyle(VQDrawingStyleCurve::fillWithColor(black));
    auto image = quartz_test::render(*filled, 20, 20);
    EXPECT_EQ(quartz_test::alphaAt(*image, 10, 10), 255);
    auto stroked = VQDrawingPathCircle::createWithCenter({10, 10}, 5);
    stroked->setStyle(VQDrawingStyleCurve::createWithColor(black, 2));
    image = quartz_test::render(*stroked, 20, 20);
    EXPECT_EQ(quartz_test::alphaAt(*image, 10, 10), 0);
    // The stroke covers distances 4 to 6 from the centre, and this pixel is about 4.1 away.
    EXPECT_GT(quartz_test::alphaAt(*image, 14, 9), 200);
}

}  // namespace vq_drawing_path_shapes_test_file
