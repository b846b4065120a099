/*
 * Puts gradients, stamps, a spline and noise into one group, writes it as SVG and lets outside
 * tools judge the result. xmllint checks that the text is well formed, then rsvg-convert renders
 * it at 100 × 60, the size given to svgForm, so one unit is one pixel. The colours are then read
 * at the places where the shapes were put.
 */
#include <gtest/gtest.h>

#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

TEST(VQDrawingLeavesSVG, GradientsStampsSplinesAndNoiseRenderInRsvg) {
    quartz_test::requireTool("/usr/bin/xmllint");
    quartz_test::requireTool("/usr/bin/rsvg-convert");
    auto root = VQDrawingGroup::create();
    // A grey gradient left to right over (0, 0)–(40, 20) and a CMYK one over (0, 20)–(40, 40).
    MutableDoubleArray grey(3, 2, 1);
    // A column is one colour stop: row 0 is its position from 0 to 1, the rows after it are the
    // colour components, and the last row is the opacity. The CMYK array below has the same layout
    // with four components.
    grey(0, 0) = 0, grey(1, 0) = 0, grey(2, 0) = 1, grey(0, 1) = 1, grey(1, 1) = 1, grey(2, 1) = 1;
    root->addObject(VQDrawingGradient::createWithColors(grey, "NSDeviceWhiteColorSpace", {0, 0}, {40, 0}, {0, 0, 40, 20}));
    MutableDoubleArray cmyk(6, 2, 1);
    for (int r = 0; r < 6; ++r) cmyk(r, 0) = cmyk(r, 1) = 0;
    cmyk(1, 0) = 1, cmyk(5, 0) = 1, cmyk(0, 1) = 1, cmyk(2, 1) = 1, cmyk(5, 1) = 1;  // cyan to magenta
    root->addObject(VQDrawingGradient::createWithColors(cmyk, "NSDeviceCMYKColorSpace", {0, 20}, {40, 20}, {0, 20, 40, 20}));
    // Two red stamps, a filled spline lobe and a noise patch.
    auto square = VQDrawingPathRectangle::createWithRect({0, 0, 6, 6});
    square->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0)));
    MutableFloatArray at(2, 2, 1);
    // A column is one position, here (50, 10) and (70, 10). The stamps are centred on them by the
    // offset (3, 3), so they cover x from 47 to 53 and 67 to 73, and x = 60 stays clear.
    at(0, 0) = 50, at(1, 0) = 10, at(0, 1) = 70, at(1, 1) = 10;
    root->addObject(VQDrawingRepeated::drawing(VQDrawingGroup::createWithDrawingObject(square), {6, 6}, {3, 3},
                                               VQFloatArrayContainer::createArrayWithMutableObject(at)));
    MutableDoubleArray lobe(2, 5, 1);
    // The last four columns are the start, two control points and the end of one curve that
    // returns to (50, 30). Halfway along it reaches (57.5, 45), so the pixel (56, 43) tested below
    // is just inside.
    const double pts[5][2] = {{0, 4}, {50, 30}, {50, 50}, {70, 50}, {50, 30}};
    for (int i = 0; i < 5; ++i) lobe(0, i) = pts[i][0], lobe(1, i) = pts[i][1];
    auto spline = VQDrawingCubicBezier::createWithArray(lobe);
    spline->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0.5, 0)));
    root->addObject(spline);
    root->addObject(VQDrawingTwoColorNoise::createInsideRectangle({80, 0, 20, 20}, VQColor::rgb(0, 0, 0),
                                                                 VQColor::rgb(1, 1, 1), 1, 5, 1, {0, 0}));
    const std::string svg = root->svgForm(100, 60);
    auto dir = ambrel_test::freshDir("leaves-svg");
    quartz_test::writeFile(dir / "doc.svg", svg);
    auto lint = quartz_test::run("/usr/bin/xmllint --noout --nonet " + (dir / "doc.svg").string());
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_NE(svg.find("id=\"Gradient2\""), std::string::npos);
    auto render = quartz_test::run("/usr/bin/rsvg-convert -w 100 -h 60 -o " + (dir / "out.png").string() + " " +
                                   (dir / "doc.svg").string());
    ASSERT_EQ(render.status, 0) << render.output;
    auto image = platform::ImageIO::decodeFile(dir / "out.png");
    ASSERT_TRUE(image);
    const auto left = quartz_test::rgbaAt(*image, 2, 10), middle = quartz_test::rgbaAt(*image, 20, 10), right = quartz_test::rgbaAt(*image, 38, 10);
    EXPECT_LT(left[0], 20);
    EXPECT_NEAR(middle[0], 128, 15);
    EXPECT_GT(right[0], 235);
    EXPECT_EQ(middle[0], middle[2]);  // grey stays grey
    const auto cyan = quartz_test::rgbaAt(*image, 1, 30), magenta = quartz_test::rgbaAt(*image, 39, 30);
    EXPECT_LT(cyan[0], 20);
    EXPECT_GT(cyan[2], 235);
    EXPECT_GT(magenta[0], 235);
    EXPECT_LT(magenta[1], 20);
    EXPECT_EQ(quartz_test::rgbaAt(*image, 50, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(quartz_test::rgbaAt(*image, 70, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(quartz_test::rgbaAt(*image, 60, 10)[3], 0);
    EXPECT_GT(quartz_test::rgbaAt(*image, 56, 43)[1], 100);  // inside the lobe
    int dark = 0, light = 0;
    for (int x = 80; x < 100; ++x)
        for (int y = 0; y < 20; ++y) (quartz_test::rgbaAt(*image, x, y)[0] < 100 ? dark : light) += quartz_test::rgbaAt(*image, x, y)[3] == 255;
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
}
