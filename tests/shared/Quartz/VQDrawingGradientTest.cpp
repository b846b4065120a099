/*
 * Builds small linear gradients and checks what they evaluate to, paint, turn into without
 * transparency, write as SVG and read back from their description. Colour lists are matrices made
 * by a helper, and many tests share one red to blue list. The colour tests compare exact doubles,
 * while the painting tests read pixels and allow a margin. Where a call has nothing to change, the
 * tests expect the very same node back, so those checks compare pointers, not contents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace {

// One column per stop.
DoubleArray stops(const std::vector<std::vector<double>>& columns) {
    // The first column sets the number of rows, so the list must not be empty and no column may be
    // longer than the first.
    MutableDoubleArray a(long(columns[0].size()), long(columns.size()), 1);
    for (size_t k = 0; k < columns.size(); ++k)
        for (size_t r = 0; r < columns[k].size(); ++r) a(long(r), long(k)) = columns[k][r];
    return a;
}

// Rows are the stop's position, then the colour components of the space, then alpha. Here that
// makes five rows: position, red, green, blue, alpha.
const DoubleArray kRedToBlue = stops({{0, 1, 0, 0, 1}, {1, 0, 0, 1, 1}});

// The gradient runs from the frame's origin to its opposite corner, so it is diagonal: from (0, 0)
// to (10, 20) by default. The percentages in the SVG test depend on this.
VQDrawingGradient::Ptr redToBlue(const VQRect& frame = {0, 0, 10, 20}) {
    return VQDrawingGradient::createWithColors(kRedToBlue, "NSDeviceRGBColorSpace", {frame.x, frame.y},
                                               {frame.x + frame.width, frame.y + frame.height}, frame);
}

}  // namespace

TEST(VQDrawingGradient, EvaluatesItsStops) {
    auto g = redToBlue();
    ASSERT_NE(g, nullptr);
    // Halfway, red is 1 + 0.5 · (0 − 1) = 0.5 and blue is 0.5. These values are exact in binary,
    // so plain equality holds.
    EXPECT_EQ(g->evaluate(0.5), (std::vector<double>{0.5, 0, 0.5, 1}));
    // A position outside 0 to 1 takes the colour of the nearer end and is not extrapolated.
    EXPECT_EQ(g->evaluate(-1), (std::vector<double>{1, 0, 0, 1}));
    EXPECT_EQ(g->evaluate(2), (std::vector<double>{0, 0, 1, 1}));
    auto three = VQDrawingGradient::createWithColors(stops({{0, 1, 0, 0, 1}, {0.5, 0, 1, 0, 1}, {1, 0, 0, 1, 1}}),
                                                     "NSCalibratedRGBColorSpace", {0, 0}, {1, 0}, {0, 0, 1, 1});
    // On the middle stop the result is that stop's pure green. A mix of the outer two would give
    // 0.5, 0, 0.5.
    EXPECT_EQ(three->evaluate(0.5), (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(three->textDescription(), "Between 3 colors");
    // Grey and CMYK read in RGB.
    auto grey = VQDrawingGradient::createWithColors(stops({{0, 0, 1}, {1, 1, 1}}), "NSDeviceWhiteColorSpace", {0, 0},
                                                    {1, 0}, {0, 0, 1, 1});
    ASSERT_NE(grey, nullptr);
    // The grey list has one component, which is repeated for red, green and blue: 0.25 becomes
    // 0.25, 0.25, 0.25, with alpha kept apart.
    EXPECT_EQ(grey->rgbaAt(0.25), (std::vector<double>{0.25, 0.25, 0.25, 1}));
    auto cmyk = VQDrawingGradient::createWithColors(stops({{0, 1, 0, 0, 0, 1}, {1, 0, 1, 0, 0, 1}}),
                                                    "NSDeviceCMYKColorSpace", {0, 0}, {1, 0}, {0, 0, 1, 1});
    ASSERT_NE(cmyk, nullptr);
    // Full cyan with no black takes away all red and leaves green and blue at 1.
    EXPECT_EQ(cmyk->stopRGBA(0), (std::vector<double>{0, 1, 1, 1}));
    // Lists that do not fit the space or are not usable are refused.
    EXPECT_EQ(VQDrawingGradient::createWithColors(kRedToBlue, "NSDeviceWhiteColorSpace", {0, 0}, {1, 0}, {0, 0, 1, 1}),
              nullptr);
    // The component count is right here, but the last stop lies at 0.9 and not at 1, which is
    // enough for a refusal.
    EXPECT_EQ(VQDrawingGradient::createWithColors(stops({{0, 1, 0, 0, 1}, {0.9, 0, 0, 1, 1}}), "NSDeviceRGBColorSpace",
                                                  {0, 0}, {1, 0}, {0, 0, 1, 1}),
              nullptr);
    EXPECT_EQ(VQDrawingGradient::createWithColors(kRedToBlue, "NSPatternColorSpace", {0, 0}, {1, 0}, {0, 0, 1, 1}),
              nullptr);
}

TEST(VQDrawingGradient, PaintsOnlyItsFrameBetweenTheEnds) {
    // Left to right over (10, 0)–(30, 10), inside a 40 × 10 picture.
    auto g = VQDrawingGradient::createWithColors(kRedToBlue, "NSDeviceRGBColorSpace", {10, 0}, {30, 0},
                                                 VQRect{5, 0, 30, 10});
    auto image = quartz_test::render(*g, 40, 10);
    // Colour is taken near the pixel centre: pixel 10 lies at (10.5 − 10) / 20 = 0.025, so red is
    // about 249. Pixel 20 lies at 0.525, giving about 121 red and 134 blue, hence the margin of 12
    // around 128.
    const auto left = quartz_test::rgbaAt(*image, 10, 5), middle = quartz_test::rgbaAt(*image, 20, 5), right = quartz_test::rgbaAt(*image, 29, 5);
    EXPECT_GT(left[0], 230);
    EXPECT_LT(left[2], 25);
    EXPECT_NEAR(middle[0], 128, 12);
    EXPECT_NEAR(middle[2], 128, 12);
    EXPECT_GT(right[2], 230);
    EXPECT_EQ(quartz_test::rgbaAt(*image, 7, 5)[3], 0);   // in the frame, before the start
    EXPECT_EQ(quartz_test::rgbaAt(*image, 37, 5)[3], 0);  // beyond the frame
    // The hit area is the frame, not the painted part: x = 6 lies before the start at 10, where
    // nothing is drawn, and still hits. One unit beyond the right edge at 35 misses at this scale.
    EXPECT_TRUE(g->hitTestForPointScale({6, 1}, 5));
    EXPECT_FALSE(g->hitTestForPointScale({36, 1}, 5));
}

TEST(VQDrawingGradient, TransparencyGoesIntoABitmap) {
    auto opaque = redToBlue();
    EXPECT_FALSE(opaque->containsTransparency());
    EXPECT_EQ(opaque->nonTransparentVersion(), opaque);
    // One stop with alpha below 1 is enough to make the whole gradient count as transparent.
    auto clear = VQDrawingGradient::createWithColors(stops({{0, 1, 0, 0, 0.5}, {1, 0, 0, 1, 1}}),
                                                     "NSDeviceRGBColorSpace", {0, 0}, {10, 0}, {0, 0, 10, 10});
    EXPECT_TRUE(clear->containsTransparency());
    auto flat = std::dynamic_pointer_cast<VQDrawingBitmap>(clear->nonTransparentVersion());
    ASSERT_NE(flat, nullptr);
    auto image = quartz_test::render(*flat, 10, 10);
    EXPECT_EQ(quartz_test::rgbaAt(*image, 0, 5)[3], 255);
    // Near the left edge alpha is about 0.53, so white shows through with about 0.47 · 255 = 121
    // in green. Over black, green would stay 0.
    EXPECT_GT(quartz_test::rgbaAt(*image, 0, 5)[1], 100);  // red at half alpha over white
    // The walk of PDF output: only the transparent one becomes a bitmap.
    auto both = VQDrawingGroup::createWithDrawingObject(opaque);
    both->addObject(clear);
    auto pdf = both->removeGradients(true);
    EXPECT_EQ(pdf->objectAtIndex(0), opaque);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingBitmap>(pdf->objectAtIndex(1)));
    // With false even the opaque gradient becomes a bitmap. The group itself is not altered by the
    // first call, so both calls can start from it.
    auto eps = both->removeGradients(false);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingBitmap>(eps->objectAtIndex(0)));
}

TEST(VQDrawingGradient, SVGGroupsWithNumberedIds) {
    // The info object carries the count of gradients from call to call. It must be shared within
    // one SVG document, or two gradients would get the same id and their fills would refer to the
    // same one.
    VQSVGInfo info;
    std::string first, second, third;
    redToBlue()->addToSVGStream(first, "", 20, info);
    redToBlue()->addToSVGStream(second, "", 20, info);
    redToBlue()->addToSVGStream(third, "", 20, info);
    // SVG measures y downwards, so the start at the bottom of the frame is written as y1 100% and
    // the end as y2 0%. The rectangle's y is 20 − (0 + 20) = 0. Opaque stops carry no opacity
    // attribute.
    EXPECT_EQ(first,
              "<g>\n  <defs>\n    <linearGradient id=\"Gradient\" x1=\"0%\" y1=\"100%\" x2=\"100%\" y2=\"0%\">\n"
              "      <stop offset=\"0\" stop-color=\"rgb(255,0,0)\"/>\n"
              "      <stop offset=\"1\" stop-color=\"rgb(0,0,255)\"/>\n"
              "    </linearGradient>\n  </defs>\n"
              "  <rect fill=\"url(#Gradient)\" stroke=\"none\" x=\"0\" y=\"0\" width=\"10\" height=\"20\"/>\n</g>\n");
    EXPECT_NE(second.find("id=\"Gradient2\""), std::string::npos);
    EXPECT_NE(third.find("url(#Gradient3)"), std::string::npos);
    // Grey and CMYK stops are written in RGB, with their opacity.
    auto cmyk = VQDrawingGradient::createWithColors(stops({{0, 1, 0, 0, 0, 0.5}, {1, 0, 0, 0, 1, 1}}),
                                                    "NSDeviceCMYKColorSpace", {0, 0}, {1, 0}, {0, 0, 1, 1});
    std::string s;
    cmyk->addToSVGStream(s, "", 1, info);
    EXPECT_NE(s.find("stop-color=\"rgb(0,255,255)\" stop-opacity=\"0.5\""), std::string::npos) << s;
    // The closing mark straight after the colour shows that a stop with alpha 1 writes no opacity.
    // Full black gives 0 in all three channels.
    EXPECT_NE(s.find("stop-color=\"rgb(0,0,0)\"/>"), std::string::npos) << s;
}

TEST(VQDrawingGradient, AnEmptyOrHugeFrameStillWritesWholePercentages) {
    // An empty frame divides by zero; ends far outside a small frame overflow a long.
    for (const VQRect& frame : {VQRect{0, 0, 0, 0}, VQRect{0, 0, 1e-300, 1e-300}}) {
        auto g = VQDrawingGradient::createWithColors(kRedToBlue, "NSDeviceRGBColorSpace", {0, 0}, {1e300, -1e300},
                                                     frame);
        ASSERT_TRUE(g);
        // A new info for each frame restarts the numbering, so the id looked for below has no
        // number in either pass.
        VQSVGInfo info;
        std::string s;
        g->addToSVGStream(s, "", 1, info);
        EXPECT_NE(s.find("<linearGradient id=\"Gradient\""), std::string::npos) << s;
        // With the empty frame the start works out as 0 / 0, which is not a number, and must not
        // reach the text.
        EXPECT_EQ(s.find("nan"), std::string::npos) << s;
    }
}

TEST(VQDrawingGradient, DescriptionsOfEverySpaceReadBack) {
    // One list for each row count: three rows for grey, five for RGB and six for CMYK.
    const std::vector<std::pair<DoubleArray, std::string>> lists = {
        {stops({{0, 0, 1}, {1, 1, 0.5}}), "NSDeviceWhiteColorSpace"},
        {kRedToBlue, "NSCalibratedRGBColorSpace"},
        {stops({{0, 1, 0, 0, 0, 1}, {1, 0, 1, 0, 0.5, 1}}), "NSDeviceCMYKColorSpace"},
    };
    for (const auto& [list, space] : lists) {
        auto g = VQDrawingGradient::createWithColors(list, space, {1, 2}, {3, 4}, {0, 0, 5, 6});
        ASSERT_NE(g, nullptr) << space;
        auto entry = g->qxgDescription();
        ASSERT_TRUE(entry);
        auto back = std::dynamic_pointer_cast<VQDrawingGradient>(VQDrawingQXGReadNode(*entry, nullptr));
        ASSERT_NE(back, nullptr) << space;
        EXPECT_EQ(back->colorSpaceName(), space);
        // A position between the stops draws on both of them, so a component lost from either
        // would show up here. Exact equality also asks that the stored doubles lose no digits.
        EXPECT_EQ(back->evaluate(0.3), g->evaluate(0.3));
        EXPECT_EQ(back->endPoint().y, 4);
        EXPECT_EQ(back->frame().height, 6);
    }
    // Each bad entry below is a copy of this good one with a single key replaced, so the refusal
    // can only come from that key.
    auto entry = *redToBlue()->qxgDescription();
    platform::PropertyList badFrame = entry;
    badFrame.set("Frame", platform::PropertyList::string("{{0, 0}, {inf, 2}}"));
    EXPECT_EQ(VQDrawingGradient::createFromQXG(badFrame, nullptr), nullptr);
    // Reading applies the same rule as creating: a list whose last stop is at 0.9 is refused.
    platform::PropertyList short9 = entry;
    short9.set("Colors", VQDoubleArrayContainer::createArrayWithConstObject(stops({{0, 1, 0, 0, 1}, {0.9, 0, 0, 1, 1}}))
                             ->convertToRawFormat());
    EXPECT_EQ(VQDrawingGradient::createFromQXG(short9, nullptr), nullptr);
    auto g = redToBlue();
    EXPECT_EQ(g->magnify(1), g);
    // The frame and both ends scale together: height 20 becomes 40 and the end's x goes from 10 to
    // 20.
    auto twice = std::dynamic_pointer_cast<VQDrawingGradient>(g->magnify(2));
    EXPECT_EQ(twice->frame().height, 40);
    EXPECT_EQ(twice->endPoint().x, 20);
}
