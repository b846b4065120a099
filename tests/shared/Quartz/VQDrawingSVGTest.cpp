/*
 * Builds small drawing trees, writes them as SVG and checks the outcome in two ways: the text
 * against expected strings, or the pixels rsvg-convert makes of it against known alphas, our own
 * rendering or an exact formula. Drawings have y pointing up and SVG has y pointing down, so the
 * page height given to the writer enters the expected y numbers. The pixel checks address the
 * image with the drawing's upward y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace vq_drawing_svg_test_file {

namespace {

constexpr double kPi = 3.14159265358979323846;

VQDrawingPathRectangle::Ptr filled(VQRect r, VQColor c = VQColor::rgb(0, 0, 0)) {
    auto node = VQDrawingPathRectangle::createWithRect(r);
    node->setCurveStyle(VQDrawingStyleCurve::fillWithColor(c));
    return node;
}

// Gives the bare elements, without the XML header that svgForm puts in front. h is the page height
// used to flip y: with h = 10 a rectangle at y = 0 of height 1 is written at 10 − 0 − 1 = 9.
std::string svgOf(const VQDrawingGroup& g, double h, bool compact = false) {
    std::string s;
    VQSVGInfo info;
    info.compact = compact;
    g.addToSVGStream(s, "", h, info);
    return s;
}

// Renders an SVG document with rsvg-convert at w x h pixels.
std::shared_ptr<platform::BitmapImage> rsvgRender(const std::string& svg, int w, int h) {
    auto dir = ambrel_test::freshDir("svg-render");
    quartz_test::writeFile(dir / "in.svg", svg);
    auto result = quartz_test::run("/usr/bin/rsvg-convert -w " + std::to_string(w) + " -h " + std::to_string(h) +
                                   " -o " + (dir / "out.png").string() + " " + (dir / "in.svg").string());
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed
    // conversion therefore still reaches the decoder, and callers assert on the returned pointer
    // before reading pixels.
    EXPECT_EQ(result.status, 0) << result.output;
    return platform::ImageIO::decodeFile(dir / "out.png");
}

} // namespace

TEST(VQDrawingSVG, GroupElementsLabelsAndIds) {
    auto plain = VQDrawingGroup::createWithDrawingObject(VQDrawingPathRectangle::createWithRect({0, 0, 1, 1}));
    // An unlabelled group around one shape adds no <g> of its own; the label set next is what
    // brings in the element, its id and the comment.
    EXPECT_EQ(svgOf(*plain, 10), "<rect x=\"0\" y=\"9\" width=\"1\" height=\"1\"/>\n");
    plain->setDescriptionString("Axis Labels");
    EXPECT_EQ(svgOf(*plain, 10), "<!-- Axis Labels -->\n<g id=\"Axis_Labels\">\n"
                                 "  <rect x=\"0\" y=\"9\" width=\"1\" height=\"1\"/>\n</g>\n");
    // Compact output drops the label comment and the indentation but keeps the id and the line
    // breaks.
    EXPECT_EQ(svgOf(*plain, 10, true), "<g id=\"Axis_Labels\">\n<rect x=\"0\" y=\"9\" width=\"1\" height=\"1\"/>\n</g>\n");

    auto root = VQDrawingGroup::create();
    // The labels cover a repeat, which must get its own id, one that leaves no usable id
    // characters, and one whose "--" is not allowed in an XML comment.
    for (const char* label : {"Axis Labels", "Axis Labels", "--!!", "a -- b"}) {
        auto g = VQDrawingGroup::createWithDrawingObject(VQDrawingPathRectangle::createWithRect({0, 0, 1, 1}));
        g->setDescriptionString(label);
        root->addObject(g);
    }
    const std::string s = svgOf(*root, 10);
    EXPECT_NE(s.find("<g id=\"Axis_Labels\">"), std::string::npos);
    EXPECT_NE(s.find("<g id=\"Axis_Labels_2\">"), std::string::npos);
    // The line break and two spaces in the pattern demand a nested group without an id, so a bare
    // root element at the start of the text would not match.
    EXPECT_NE(s.find("\n  <g>\n"), std::string::npos);
    EXPECT_EQ(s.find("a -- b"), std::string::npos);  // no "--" inside a comment
    // A run of other characters becomes a single underscore, and underscores at both ends are
    // dropped.
    EXPECT_EQ(VQDrawingGroup::groupIDString("__x  y!!z__"), "x_y_z");
}

TEST(VQDrawingSVG, ClipPathsAndTransforms) {
    auto root = VQDrawingGroup::create();
    // Both crops are equal, yet each group gets its own clip path: ids must be unique in a
    // document, and the second group must refer to the second id.
    for (int i = 0; i < 2; ++i) {
        auto g = VQDrawingGroup::createWithDrawingObject(filled({0, 0, 5, 5}));
        g->setCrop(VQDrawingPathRectangle::createWithRect({0, 0, 2, 2}));
        root->addObject(g);
    }
    std::string s = svgOf(*root, 10);
    EXPECT_NE(s.find("<clipPath id=\"clipPath\">"), std::string::npos);
    EXPECT_NE(s.find("<clipPath id=\"clipPath2\">"), std::string::npos);
    EXPECT_NE(s.find("clip-path=\"url(#clipPath2)\""), std::string::npos);

    auto shifted = VQDrawingGroup::createWithDrawingObject(VQDrawingPathRectangle::createWithRect({0, 0, 1, 2}));
    shifted->setShiftBy({10, 5});
    // The translation carries the flip, 200 − 5 = 195, so inside the group y is counted from 0 and
    // the rectangle's top is −2. On the page that is 193 = 200 − (5 + 2).
    EXPECT_EQ(svgOf(*shifted, 200), "<g transform=\"translate(10,195)\">\n"
                                    "  <rect x=\"0\" y=\"-2\" width=\"1\" height=\"2\"/>\n</g>\n");
    auto turned = VQDrawingGroup::createWithDrawingObject(VQDrawingPathRectangle::createWithRect({0, 0, 1, 2}));
    turned->rotateAroundWithAngle({0, 0}, kPi / 2);
    // A counterclockwise quarter turn with y up is −90 degrees with y down, and the pivot (0, 0)
    // lands at (0, 200).
    EXPECT_NE(svgOf(*turned, 200).find("transform=\"rotate(-90,0,200)\""), std::string::npos);
}

TEST(VQDrawingSVG, ScaleRotationAndOpacityAreWrittenAndRendered) {
    // A group that scales, shifts, rotates and is half transparent; SVG and
    // our own drawing must put the same ink in the same places.
    auto inner = VQDrawingGroup::create();
    inner->addObject(filled({0, 0, 10, 4}, VQColor::rgb(0, 0, 1)));
    inner->addObject(filled({0, 0, 2, 8}, VQColor::rgb(1, 0, 0)));
    inner->shiftByAndScaleXY({20, 10}, 2, 1.5);
    inner->rotateAroundWithAngle({20, 10}, kPi / 6);
    inner->setAlpha(0.5);
    auto root = VQDrawingGroup::createWithDrawingObject(inner);
    root->addObject(filled({50, 50, 5, 5}));

    const std::string svg = root->svgForm(60, 60);
    EXPECT_NE(svg.find("transform=\"matrix("), std::string::npos);
    EXPECT_NE(svg.find("opacity=\"0.5\""), std::string::npos);
    auto theirs = rsvgRender(svg, 60, 60);
    ASSERT_TRUE(theirs);
    auto ours = quartz_test::render(*root, 60, 60);
    int compared = 0, differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const int a = quartz_test::alphaAt(*ours, x, y), b = quartz_test::alphaAt(*theirs, x, y);
            // Leaves out antialiased edges, where two renderers may differ, and also the half
            // transparent interior near 128, which gets its own check below.
            if (a > 200 || a < 20) {
                ++compared;
                if (std::abs(a - b) > 60) ++differing;
            }
        }
    // Guards against a loop that compared almost nothing: of 3600 pixels the translucent shapes
    // cover about 144.
    EXPECT_GT(compared, 3000);
    EXPECT_LT(differing, 40) << svg;
    // Both rectangles overlap here. Opacity applied to the group as a whole gives 0.5 · 255 ≈ 128;
    // applied to each child it would give 0.75 · 255 ≈ 191.
    EXPECT_NEAR(quartz_test::alphaAt(*theirs, 21, 11), 128, 10);  // the translucent group
    EXPECT_EQ(quartz_test::alphaAt(*theirs, 52, 52), 255);
}

TEST(VQDrawingSVG, DocumentsAreWellFormedAndRender) {
    quartz_test::requireTool("/usr/bin/xmllint");
    quartz_test::requireTool("/usr/bin/rsvg-convert");
    auto root = VQDrawingGroup::create();
    // These characters have a meaning in XML; a raw < or & in an attribute value would make
    // xmllint fail.
    root->setDescriptionString("Graph <1> & \"friends\"");
    auto circle = VQDrawingPathCircle::createWithCenter({20, 20}, 8);
    circle->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(1, 0, 0, 0.5), 2));
    root->addObject(circle);
    auto ellipse = VQDrawingPathEllipse::createWithCenter({40, 20}, 6, 3, 0.3);
    ellipse->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(0.3)));
    root->addObject(ellipse);
    auto bitmap = platform::BitmapImage::createRGBA(2, 2);
    // 2 × 2 pixels of four bytes are 16 bytes. Alpha becomes 200, hence the bound of 150 below.
    std::fill(bitmap->mutableBitmapData(), bitmap->mutableBitmapData() + 16, 200);
    root->addObject(VQDrawingBitmap::createBitmap(bitmap, {5, 30, 10, 10}));
    auto cropped = VQDrawingGroup::createWithDrawingObject(filled({30, 30, 20, 20}));
    cropped->setCrop(VQDrawingPathCircle::createWithCenter({40, 40}, 5));
    // The shift moves the crop along with the content, so the clip circle ends up around (41, 41).
    // Pixel (32, 32) is inside the shifted square but about 12 points from that centre, beyond the
    // radius of 5.
    cropped->setShiftBy({1, 1});
    root->addObject(cropped);
    auto dir = ambrel_test::freshDir("svg-wellformed");
    for (bool compact : {false, true}) {
        const std::string svg = compact ? root->svgFormCompact(60, 60) : root->svgForm(60, 60);
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n", 0), 0u);
        quartz_test::writeFile(dir / "doc.svg", svg);
        auto lint = quartz_test::run("/usr/bin/xmllint --noout --nonet " + (dir / "doc.svg").string());
        EXPECT_EQ(lint.status, 0) << lint.output << svg;
        auto image = rsvgRender(svg, 60, 60);
        ASSERT_TRUE(image);
        EXPECT_GT(quartz_test::alphaAt(*image, 41, 41), 200);  // inside the clip circle (shifted by 1)
        EXPECT_EQ(quartz_test::alphaAt(*image, 32, 32), 0);    // clipped away
        EXPECT_GT(quartz_test::alphaAt(*image, 10, 35), 150);  // the bitmap
    }
}

namespace {

// The cumulative normal distribution; phi(0) = 0.5.
double phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// The largest difference of an image's opacity from the square (20..60 ×
// 30..70 points) blurred with σ and moved 100 points right, along the
// shadow's middle row and column.
double shadowDeviation(const platform::BitmapImage& image, double sigma) {
    // A Gaussian blur separates into x and y, so a blurred box is a product of two differences of
    // phi. With σ = 4 the middle gives nearly 1 and the middle of an edge, such as x = 120, gives
    // 0.5.
    auto expected = [&](double x, double y) {
        return (phi((x - 120) / sigma) - phi((x - 160) / sigma)) * (phi((y - 30) / sigma) - phi((y - 70) / sigma));
    };
    double worst = 0;
    // Starts at 100, five σ before the shadow's edge at 120 and well clear of the square itself,
    // which ends at 60. The added 0.5 samples at pixel centres.
    for (int x = 100; x < 200; ++x) worst = std::max(worst, std::fabs(quartz_test::alphaAt(image, x, 50) / 255.0 - expected(x + 0.5, 50.5)));
    for (int y = 5; y < 95; ++y) worst = std::max(worst, std::fabs(quartz_test::alphaAt(image, 140, y) / 255.0 - expected(140.5, y + 0.5)));
    return worst;
}

}  // namespace

// A shadow with a blur radius is written as a filter that blurs the group's
// alpha by σ = radius / 2 in page units, moved by the offset: rendered, it is
// the same picture as the drawing itself gives, and the exact blur of the
// shape, also inside a scaled group.
TEST(VQDrawingSVG, BlurredShadowsAreFiltersThatDrawAsTheBitmapDoes) {
    quartz_test::requireTool("/usr/bin/rsvg-convert");
    for (double parentScale : {1.0, 2.0}) {
        SCOPED_TRACE(parentScale);
        auto shadowed = VQDrawingGroup::createWithDrawingObject(
            filled({20 / parentScale, 30 / parentScale, 40 / parentScale, 40 / parentScale}, VQColor::rgb(1, 0, 0)));
        // Offset and radius are not divided by parentScale as the rectangle is, since a shadow is
        // measured in page units and must look the same for both scales.
        shadowed->setShadowWithOffset({100, 0}, 8, VQColor::rgb(0, 0, 0));
        auto root = VQDrawingGroup::createWithDrawingObject(shadowed);
        root->shiftByAndScale({0, 0}, parentScale);
        // What the SVG export writes: the tree without magnifier callbacks
        // and empty groups, the shadow kept.
        const std::string svg = root->stripHighQuality()->removeEmptyGroups()->svgForm(200, 100);
        // The filter's deviation is in the group's own units: σ = 8 / 2 = 4 on the page is written
        // as 2 when the parent doubles it.
        EXPECT_NE(svg.find("<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"" + std::string(parentScale == 1 ? "4" : "2")),
                  std::string::npos)
            << svg;
        auto drawn = quartz_test::render(*root, 200, 100);
        auto written = rsvgRender(svg, 200, 100);
        ASSERT_TRUE(drawn && written);
        EXPECT_LT(shadowDeviation(*drawn, 4), 0.03);
        EXPECT_LT(shadowDeviation(*written, 4), 0.03);
        // The group itself is drawn over its shadow, unblurred.
        EXPECT_EQ(quartz_test::alphaAt(*written, 40, 50), 255);
        // Pixels 21 and 18 lie on either side of the left edge at 20. Had the group been blurred
        // too, they would be near 165 and 90 instead of 255 and 0.
        EXPECT_EQ(quartz_test::alphaAt(*written, 21, 50), 255);
        EXPECT_EQ(quartz_test::alphaAt(*written, 18, 50), 0);
    }
}

TEST(VQDrawingSVG, AShadowWithoutRadiusIsMovedOnly) {
    auto shadowed = VQDrawingGroup::createWithDrawingObject(filled({20, 30, 40, 40}));
    shadowed->setShadowWithOffset({100, -10}, 0, VQColor::rgb(0, 0, 1, 0.5));
    const std::string svg = svgOf(*shadowed, 100);
    EXPECT_EQ(svg.find("feGaussianBlur"), std::string::npos);
    // An offset of −10 is downwards in the drawing, which is +10 in SVG.
    EXPECT_NE(svg.find("<feOffset in=\"SourceAlpha\" dx=\"100\" dy=\"10\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("flood-color=\"rgb(0,0,255)\" flood-opacity=\"0.5\""), std::string::npos) << svg;
    auto written = rsvgRender(shadowed->svgForm(200, 100), 200, 100);
    ASSERT_TRUE(written);
    EXPECT_NEAR(quartz_test::alphaAt(*written, 140, 40), 128, 2);  // moved right and down, half opaque
    // The shadow covers y from 20 to 60. Moved up by mistake it would cover 40 to 80 and ink this
    // pixel, while the check at y = 40 would still pass.
    EXPECT_EQ(quartz_test::alphaAt(*written, 140, 75), 0);
}

}  // namespace vq_drawing_svg_test_file
