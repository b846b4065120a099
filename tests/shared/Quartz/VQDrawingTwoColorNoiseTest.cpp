#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Quartz/VQNoiseTables.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace {

const VQColor kBlack = VQColor::rgb(0, 0, 0), kWhite = VQColor::rgb(1, 1, 1);

VQDrawingTwoColorNoise::Ptr noise(const VQRect& r, double weight = 1, double grain = 5, _Point2D offset = {0, 0},
                                  const VQColor& fg = kBlack, const VQColor& bg = kWhite, double pixel = 1) {
    return VQDrawingTwoColorNoise::createInsideRectangle(r, fg, bg, weight, grain, pixel, offset);
}

// The red byte of column c in the row with height index y (0 at the bottom).
int red(const platform::BitmapImage& image, int c, int y) {
    return image.row(image.pixelsHigh() - 1 - y)[c * image.samplesPerPixel()];
}

}  // namespace

TEST(VQNoiseTables, TheGeneratorIsTheCLibrarysInItsInitialState) {
    // A fresh process's random(), through ctypes, against our private copy.
    quartz_test::requireTool("/usr/bin/python3");
    auto r = quartz_test::run(
        "/usr/bin/python3 -c \"import ctypes; c = ctypes.CDLL(None); c.random.restype = ctypes.c_long; "
        "print(' '.join(str(c.random()) for _ in range(1000)))\"");
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.output);
    VQAdditiveRandom ours;
    long expected, count = 0;
    while (in >> expected) {
        ASSERT_EQ(ours.next(), expected) << count;
        ++count;
    }
    EXPECT_EQ(count, 1000);
    // Noise is 0 on the lattice and varies between.
    EXPECT_EQ(VQPerlinNoise(3, 7), 0);
    EXPECT_NE(VQPerlinNoise(3.5, 7.25), 0);
}

TEST(VQDrawingTwoColorNoise, WeightsColoursAndBitmapSizes) {
    // Weight 0: the plain foreground.
    auto plain = noise({0, 0, 40, 30}, 0, 5, {0, 0}, VQColor::rgb(1, 0, 0));
    auto p = plain->createBitmap(false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixelsWide(), 40);
    EXPECT_EQ(p->samplesPerPixel(), 3);
    for (int y = 0; y < 30; y += 7)
        for (int c = 0; c < 40; c += 9) EXPECT_EQ(red(*p, c, y), 255);
    // Weight 1 from black to white: grey levels centred on mid-grey.
    auto grey = noise({0, 0, 200, 200}, 1, 5)->createBitmap(false);
    double sum = 0;
    int lo = 255, hi = 0;
    for (int y = 0; y < 200; ++y)
        for (int c = 0; c < 200; ++c) {
            const int v = red(*grey, c, y);
            sum += v, lo = std::min(lo, v), hi = std::max(hi, v);
        }
    EXPECT_NEAR(sum / 40000, 127, 20);
    EXPECT_LT(lo, 80);
    EXPECT_GT(hi, 170);
    // A transparent colour gives an alpha channel.
    auto clear = noise({0, 0, 10, 10}, 1, 5, {0, 0}, kBlack, VQColor::rgb(1, 1, 1, 0.5));
    EXPECT_EQ(clear->createBitmap(false)->samplesPerPixel(), 4);
    EXPECT_TRUE(clear->containsTransparency());
    // Large rectangles are capped at about four million pixels.
    auto big = noise({0, 0, 3000, 3000}, 1, 7)->createBitmap(false);
    EXPECT_EQ(big->pixelsWide(), 2000);
    EXPECT_EQ(big->pixelsHigh(), 2000);
    // Nothing for a size that rounds to no pixels.
    EXPECT_FALSE(noise({0, 0, 10, 10}, 1, 5, {0, 0}, kBlack, kWhite, 0)->createBitmap(false));
}

TEST(VQDrawingTwoColorNoise, RetinaRenderingIsCachedPerFlag) {
    auto n = noise({0, 0, 20, 10});
    auto context = platform::GraphicsContext::createBitmap(20, 10, 20, 10);
    auto drawing = VQDrawingContext::createWithContext(context.get());
    drawing->setMinimumLineWidth(0.5);
    n->drawToCurrentContext(*drawing);
    auto first = n->createBitmap(true);
    EXPECT_EQ(first->pixelsWide(), 40);
    n->drawToCurrentContext(*drawing);
    EXPECT_EQ(n->createBitmap(true), first);
    EXPECT_EQ(n->createBitmap(false)->pixelsWide(), 20);
}

TEST(VQDrawingTwoColorNoise, SettersStoreTheirRulesAndTheNextTextureShowsThem) {
    auto n = noise({0, 0, 20, 10}, 1, 5, {0, 0}, VQColor::rgb(1, 0, 0), VQColor::rgb(1, 0, 0));
    auto first = n->createBitmap(false);
    ASSERT_TRUE(first);
    EXPECT_EQ(red(*first, 3, 3), 255);

    struct Case {
        double weight, expected;
    } weights[] = {{-1, 0}, {0.25, 0.25}, {7, 1}, {NAN, 0.5}, {INFINITY, 0.5}};
    for (const Case& c : weights) {
        n->setWeight(c.weight);
        EXPECT_EQ(n->weight(), c.expected) << c.weight;
    }
    n->setGrainSize(0.2);
    EXPECT_EQ(n->grainSize(), 1);
    n->setGrainSize(9);
    EXPECT_EQ(n->grainSize(), 9);
    n->setPixelSize(0.5);
    EXPECT_EQ(n->pixelSize(), 0.5);
    n->setPixelSize(1);

    // No colour is ignored; a new one reaches the next texture, not an old copy.
    n->setForeground(std::nullopt);
    EXPECT_EQ(n->foreground(), VQColor::rgb(1, 0, 0));
    n->setWeight(0);
    n->setForeground(VQColor::rgb(0, 0, 1));
    auto blue = n->createBitmap(false);
    ASSERT_TRUE(blue);
    EXPECT_NE(blue, first);
    EXPECT_EQ(red(*blue, 3, 3), 0);
    EXPECT_EQ(blue->row(3)[3 * blue->samplesPerPixel() + 2], 255);
}

TEST(VQDrawingTwoColorNoise, PatternsFollowTheOffsetAndTheTable) {
    // A negative offset moves by whole noise periods (256 cells of the grain).
    auto a = noise({0, 0, 30, 20}, 1, 3, {-10, 0})->createBitmap(false);
    auto b = noise({0, 0, 30, 20}, 1, 3, {256 * 3 - 10, 0})->createBitmap(false);
    for (int y = 0; y < 20; ++y)
        for (int c = 0; c < 30; ++c) ASSERT_EQ(red(*a, c, y), red(*b, c, y)) << c << "," << y;
    // Grain 5, whole offsets, 200 wide: the cached table gives what three octaves give.
    auto t = noise({0, 0, 200, 50}, 1, 5, {3, 4})->createBitmap(false);
    for (int y = 0; y < 50; y += 3)
        for (int c = 0; c < 200; c += 11) {
            const double X = (c + 3) * 0.2, Y = (y + 4) * 0.2;
            const double S = VQPerlinNoise(X, Y) + 0.5 * VQPerlinNoise(2 * X, 2 * Y) + 0.25 * VQPerlinNoise(4 * X, 4 * Y);
            const float m = static_cast<float>(0.5 * S + 0.5);
            EXPECT_NEAR(red(*t, c, y), int(std::clamp(double(m), 0.0, 1.0) * 255), 1) << c << "," << y;
        }
}

TEST(VQDrawingTwoColorNoise, BytesOutsideTheRangeAreClampedNotWrapped) {
    // Colours read from a description may hold components beyond 0..1; the
    // mixed value then leaves 0..255 and must stay at the end of the range
    // rather than keep its low 8 bits (1.5·255 = 382 would wrap to 126).
    auto n = noise({0, 0, 8, 8}, 0, 5, {0, 0}, VQColor::rgb(1.5, -0.5, 0.5), kWhite);
    auto image = n->createBitmap(false);
    ASSERT_TRUE(image);
    const uint8_t* px = image->row(3) + 3 * 3;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 127);
    // Real mix values stay inside 0..1: 3 and 6 octaves of these tables keep the sum within ±1.
    double lo = 0, hi = 0;
    for (int y = 0; y < 600; ++y)
        for (int c = 0; c < 600; ++c) {
            double S = 0, f = 1;
            for (int o = 0; o < 6; ++o, f *= 2) S += VQPerlinNoise(f * c * 0.43, f * y * 0.43) / f;
            lo = std::min(lo, S), hi = std::max(hi, S);
        }
    EXPECT_GT(lo, -1);
    EXPECT_LT(hi, 1);
    EXPECT_LT(lo, -0.8);
    EXPECT_GT(hi, 0.8);
}

TEST(VQDrawingTwoColorNoise, DerivedFormsAndDescriptions) {
    auto n = noise({0, 0, 100, 50}, 0.5, 5, {0, 0}, VQColor::rgb(1, 0, 0), VQColor::rgb(0, 0, 1));
    // Finer than a pixel: the mean colour, halfway times the weight.
    auto mean = std::dynamic_pointer_cast<VQDrawingPathRectangle>(n->simplifyForBitmapAfterScale(1, 10));
    ASSERT_NE(mean, nullptr);
    double r, g, b, a;
    mean->curveStyle()->color()->getColorComponents(r, g, b, a);
    EXPECT_DOUBLE_EQ(r, 0.75);
    EXPECT_DOUBLE_EQ(b, 0.25);
    EXPECT_EQ(n->simplifyForBitmapAfterScale(1, 2), n);
    // Crops: most of the node keeps it; the left half keeps the pattern in place.
    EXPECT_EQ(n->simplifyDrawingOutside({0, 0, 80, 50}), n);
    EXPECT_EQ(n->simplifyDrawingOutside({200, 0, 10, 10}), nullptr);
    auto right = std::dynamic_pointer_cast<VQDrawingTwoColorNoise>(n->simplifyDrawingOutside({50, 0, 100, 100}));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->drawInside().width, 50);
    auto whole = n->createBitmap(false), part = right->createBitmap(false);
    for (int y = 0; y < 50; y += 5)
        for (int c = 0; c < 50; c += 5) EXPECT_EQ(red(*part, c, y), red(*whole, c + 50, y));
    EXPECT_EQ(n->magnify(1), n);
    auto twice = std::dynamic_pointer_cast<VQDrawingTwoColorNoise>(n->magnify(2));
    EXPECT_EQ(twice->grainSize(), 10);
    EXPECT_EQ(twice->drawInside().width, 200);

    auto entry = n->qxgDescription();
    ASSERT_TRUE(entry);
    auto back = std::dynamic_pointer_cast<VQDrawingTwoColorNoise>(VQDrawingQXGReadNode(*entry, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->weight(), 0.5);
    EXPECT_EQ(back->drawInside().height, 50);
    EXPECT_EQ(back->textDescription(), "Perlin Noise");
    const std::vector<std::pair<const char*, platform::PropertyList>> bad = {
        {"Weight", platform::PropertyList::real(1.5)},
        {"Grain", platform::PropertyList::real(0)},
        {"Pixel", platform::PropertyList::string("1")},
        {"Inside", platform::PropertyList::string("{{0, 0}, {nan, 4}}")},
        {"Inside", platform::PropertyList::string("{{0, 0}, {0, 4}}")},
        {"Offset", platform::PropertyList::string("{inf, 0}")},
    };
    for (const auto& [key, value] : bad) {
        platform::PropertyList e = *entry;
        e.set(key, value);
        EXPECT_EQ(VQDrawingTwoColorNoise::createFromQXG(e, nullptr), nullptr) << key;
    }
    // SVG carries the texture as an embedded PNG.
    VQSVGInfo info;
    std::string svg;
    n->addToSVGStream(svg, "", 50, info);
    EXPECT_EQ(svg.rfind("<image x=\"0\" y=\"0\" width=\"100\" height=\"50\"  xlink:href=\"data:image/png;base64,iVBOR", 0), 0u);
}
