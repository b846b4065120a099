/*
 * Samples the colour ramps and colour maps directly, with no document or view, and compares what
 * comes back as colour components, float lists or raw bitmap bytes. Each test builds its own
 * ramps, so the tests can run in any order. The helpers turn plain number lists into the array
 * containers the ramps take and check colours within a tolerance. Besides ordinary values, the
 * tests pin down the edges: NaN, infinities, and reversed, zero-width, overlapping and unbounded
 * ranges. The single-colour path and the bitmap path are checked apart, because they differ in
 * places, as with the grey ramp.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "app/Model/Schemes/KRColorRamp.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct RGBA {
    double r, g, b, a;
};
// A colour in the white space also comes back here as three equal components, so the grey tests
// can share the same check.
RGBA rgba(const VQColor& c) {
    RGBA x{};
    c.getColorComponents(x.r, x.g, x.b, x.a);
    return x;
}
// The checks do not stop at the first failure, so one run reports every component that is off.
// Alpha is compared even when the caller names only three components, and then has to be 1. A NaN
// component fails, since it is near nothing.
void expectColor(const VQColor& c, double r, double g, double b, double a = 1, double tol = 1e-9) {
    RGBA x = rgba(c);
    EXPECT_NEAR(x.r, r, tol);
    EXPECT_NEAR(x.g, g, tol);
    EXPECT_NEAR(x.b, b, tol);
    EXPECT_NEAR(x.a, a, tol);
}

// Without m the list becomes one column, n = 1. With it, n is the length divided by m: six values
// and m = 3 give a 3 x 2 array whose first index runs fastest. The length must be a multiple of m,
// or the copy would run past the array, and an empty list must name its m, because 0 would be the
// divisor.
std::shared_ptr<VQDoubleArrayContainer> values(std::vector<double> v, int64_t m = -1) {
    if (m < 0) m = int64_t(v.size());
    auto c = VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t(m), uint64_t(int64_t(v.size()) / m));
    std::copy(v.begin(), v.end(), c->mutableDoublePointer());
    return c;
}

// Columns of start, start RGBA, end, end RGBA.
std::shared_ptr<KRColorRampRGBIntervals> intervals(const std::vector<std::array<double, 10>>& columns,
                                                   std::optional<VQColor> fallback) {
    // Each interval is appended whole, so two intervals give 20 values and a 10 x 2 array, one
    // column per interval.
    std::vector<double> v;
    for (const auto& c : columns) v.insert(v.end(), c.begin(), c.end());
    return KRColorRampRGBIntervals::initWithValues(values(v, 10), fallback, false);
}

} // namespace

// The stops lie an eighth of the range apart, where the components reach 0, 0.5 or 1. The last
// three cases lie outside the range and must take the colour of the nearer end.
TEST(KRColorRamp, RainbowStopsAndReversal) {
    auto hot = KRColorRampHot::createMinMax(0, 1);
    struct Case {
        double v, r, g, b;
    } cases[] = {{0, 0, 0, 0.5},      {0.125, 0, 0, 1}, {0.25, 0, 0.5, 1}, {0.375, 0, 1, 1}, {0.5, 0.5, 1, 0.5},
                 {0.625, 1, 1, 0},    {0.75, 1, 0.5, 0}, {0.875, 1, 0, 0}, {1, 0.5, 0, 0},  {-3, 0, 0, 0.5},
                 {kInf, 0.5, 0, 0},   {-kInf, 0, 0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        expectColor(hot->colorForValue(c.v), c.r, c.g, c.b);
    }
    // With the ends swapped, 0 is the far end: (0 - 1) / (0 - 1) = 1, hence the dark red that ends
    // the ramp.
    expectColor(KRColorRampHot::createMinMax(1, 0)->colorForValue(0), 0.5, 0, 0);
    EXPECT_EQ(hot->colorForValue(0.3).space(), VQColor::Space::CalibratedRGB);
}

TEST(KRColorRamp, NotANumberAndZeroWidthRangesStayInside) {
    // NaN takes the "no value" colour (transparent black) in every formula ramp and map.
    std::vector<KRColorRamp::Ptr> ramps = {KRColorRampHot::createMinMax(0, 1), KRColorRampGray::createMinMax(0, 1),
                                           KRColorMapViridis::createMinMax(0, 1),
                                           KRColorMapTurbo::createMinMax(2, 2)};
    // Only alpha is compared, which is enough to tell "no value" from the opaque colours of the
    // ramp.
    for (const auto& ramp : ramps) {
        SCOPED_TRACE(ramp->className());
        EXPECT_EQ(rgba(ramp->colorForValue(kNaN)).a, 0);
    }
    // A single-value range: its colour at or below the value, the end colour above.
    auto hot = KRColorRampHot::createMinMax(3, 3);
    expectColor(hot->colorForValue(3), 0, 0, 0.5);
    expectColor(hot->colorForValue(4), 0.5, 0, 0);
    auto grey = KRColorRampGray::createMinMax(3, 3);
    // This ramp starts at white, so the value below the range gives white and the one above gives
    // black.
    expectColor(grey->colorForValue(2), 1, 1, 1);
    expectColor(grey->colorForValue(5), 0, 0, 0);
    // A map over a single value reads table entry 0 at it and entry 255 above.
    auto viridis = KRColorMapViridis::createMinMax(3, 3);
    // The expected components are written to six decimals, so the tolerance is widened from 1e-9
    // to 1e-6.
    expectColor(viridis->colorForValue(3), 0.267004, 0.004874, 0.329415, 1, 1e-6);
    expectColor(viridis->colorForValue(10), 0.993248, 0.906157, 0.143936, 1, 1e-6);
    // NaN pixels of a map bitmap are black.
    auto bitmap = KRColorMapMagma::createMinMax(0, 1)->colorBitmapFromArray(values({kNaN}).get(), 1);
    ASSERT_TRUE(bitmap);
    // Bytes cannot be negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(bitmap->row(0)[0] + bitmap->row(0)[1] + bitmap->row(0)[2], 0);
}

TEST(KRColorRamp, GreyRunsWhiteToBlackButItsBitmapBlackToWhite) {
    auto grey = KRColorRampGray::createMinMax(0, 10);
    expectColor(grey->colorForValue(0), 1, 1, 1);
    expectColor(grey->colorForValue(10), 0, 0, 0);
    EXPECT_EQ(grey->colorForValue(5).space(), VQColor::Space::CalibratedWhite);
    auto bitmap = grey->colorBitmapFromArray(values({0, 10, 5}).get(), 1);
    ASSERT_TRUE(bitmap);
    // An opaque grey bitmap has one byte per pixel, so the index into the row is also the index of
    // the value.
    EXPECT_EQ(bitmap->samplesPerPixel(), 1);
    EXPECT_EQ(bitmap->colorSpace(), platform::BitmapImage::ColorSpace::DeviceWhite);
    EXPECT_EQ(bitmap->row(0)[0], 0);
    EXPECT_EQ(bitmap->row(0)[1], 255);
    // Half way is 255 * 0.5 = 127.5, and the fraction is cut off, not rounded up.
    EXPECT_EQ(bitmap->row(0)[2], 127);
    auto translucent = grey->colorBitmapFromArray(values({10}).get(), 0.5);
    ASSERT_TRUE(translucent);
    EXPECT_EQ(translucent->samplesPerPixel(), 2);
    // The second sample is the alpha, which is rounded, unlike the grey level above.
    EXPECT_EQ(translucent->row(0)[1], 128);  // floor(255 * 0.5 + 0.5)
}

TEST(KRColorRamp, PublishedMapsReadTheirTableEnds) {
    struct Case {
        KRColorRamp::Ptr ramp;
        double first[3], last[3];
    } cases[] = {
        {KRColorMapViridis::createMinMax(0, 1), {0.267004, 0.004874, 0.329415}, {0.993248, 0.906157, 0.143936}},
        {KRColorMapInferno::createMinMax(0, 1), {0.001462, 0.000466, 0.013866}, {0.988362, 0.998364, 0.644924}},
        {KRColorMapMagma::createMinMax(0, 1), {0.001462, 0.000466, 0.013866}, {0.987053, 0.991438, 0.749504}},
        {KRColorMapPlasma::createMinMax(0, 1), {0.050383, 0.029803, 0.527975}, {0.940015, 0.975158, 0.131326}},
        {KRColorMapTurbo::createMinMax(0, 1), {0.18995, 0.07176, 0.23217}, {0.4796, 0.01583, 0.01055}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ramp->className());
        expectColor(c.ramp->colorForValue(0), c.first[0], c.first[1], c.first[2], 1, 1e-6);
        expectColor(c.ramp->colorForValue(1), c.last[0], c.last[1], c.last[2], 1, 1e-6);
        // The maps answer in the device space, whereas the rainbow ramp answers in the calibrated
        // one.
        EXPECT_EQ(c.ramp->colorForValue(0.5).space(), VQColor::Space::DeviceRGB);
        auto bitmap = c.ramp->colorBitmapFromArray(values({1}).get(), 1);
        ASSERT_TRUE(bitmap);
        // Map bytes are rounded, not cut. Magma's red shows the difference: 0.987053 * 255 is
        // about 251.7 and must give 252.
        EXPECT_EQ(bitmap->row(0)[0], uint8_t(std::round(float(c.last[0]) * 255.0f)));
    }
}

TEST(KRColorRamp, IntervalRampColours) {
    // 0..1 black to white, 2..3 red to blue, default green.
    auto ramp = intervals({{0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, {2, 1, 0, 0, 1, 3, 0, 0, 1, 1}},
                          VQColor::rgb(0, 1, 0));
    ASSERT_TRUE(ramp);
    EXPECT_EQ(ramp->minV(), 0);
    EXPECT_EQ(ramp->maxV(), 3);
    // 1.5 falls in the gap between the two intervals, so it takes the default colour. Values
    // beyond the outermost ends do not: they keep the first start colour or the last end colour.
    expectColor(ramp->colorForValue(1.5), 0, 1, 0);
    expectColor(ramp->colorForValue(-1), 0, 0, 0);
    expectColor(ramp->colorForValue(4), 0, 0, 1);
    expectColor(ramp->colorForValue(0.5), 0.5, 0.5, 0.5);
    expectColor(ramp->colorForValue(kNaN), 0, 1, 0);  // no value: the default colour
    // A third interval listed last wins where it overlaps.
    auto three = intervals({{0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
                            {2, 1, 0, 0, 1, 3, 0, 0, 1, 1},
                            {0.5, 1, 1, 0, 1, 2.5, 1, 1, 0, 1}},
                           VQColor::rgb(0, 1, 0));
    // The value 1 ends the first interval, which would give white, and also lies in 0.5..2.5,
    // which is yellow throughout.
    expectColor(three->colorForValue(1), 1, 1, 0);
    // An array of three rows does not describe intervals, and neither does a null one; both give a
    // null ramp.
    EXPECT_FALSE(KRColorRampRGBIntervals::initWithValues(values({1, 2, 3}, 3), std::nullopt, false));
    EXPECT_FALSE(KRColorRampRGBIntervals::initWithValues(nullptr, std::nullopt, false));
}

TEST(KRColorRamp, ZeroWidthIntervalIsOneColour) {
    auto ramp = intervals({{2, 1, 0, 0, 1, 2, 0, 0, 1, 1}}, VQColor::rgb(0, 1, 0));
    // With no width to blend over, the start colour (red) is taken and the end colour (blue) is
    // not.
    expectColor(ramp->colorForValue(2), 1, 0, 0);
    auto list = ramp->colorsForList(values({2, kNaN}).get());
    ASSERT_TRUE(list);
    const float* f = list->constFloatPointer();
    EXPECT_FLOAT_EQ(f[0], 1);
    EXPECT_FLOAT_EQ(f[2], 0);
    // The ten-row form carries alpha, so the list holds four floats per value and the second
    // value's green is at 4 + 1.
    EXPECT_FLOAT_EQ(f[4 + 1], 1);  // NaN: the default green
    auto bitmap = ramp->colorBitmapFromArray(values({2}).get(), 1);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->row(0)[0], 255);
    EXPECT_EQ(bitmap->row(0)[2], 0);
}

TEST(KRColorRamp, ColorsForListAppliesReversedIntervals) {
    // One 8-row interval from 2 (red) down to 0 (blue): colorForValue never uses it.
    auto ramp = KRColorRampRGBIntervals::initWithValues(values({2, 1, 0, 0, 0, 0, 0, 1}, 8), VQColor::rgb(0, 1, 0),
                                                        false);
    ASSERT_TRUE(ramp);
    expectColor(ramp->colorForValue(1), 0, 1, 0);
    // The list path does blend the reversed interval: (1 - 2) / (0 - 2) = 0.5, half red and half
    // blue. Eight rows carry no alpha, hence three components per value.
    auto list = ramp->colorsForList(values({1}).get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m(), 3);
    EXPECT_FLOAT_EQ(list->constFloatPointer()[0], 0.5f);
    EXPECT_FLOAT_EQ(list->constFloatPointer()[2], 0.5f);
}

TEST(KRColorRamp, FromToAndEquality) {
    auto ramp = KRColorRamp::fromTo(VQColor::rgb(1, 0, 0), VQColor::rgb(0, 0, 1));
    expectColor(ramp->colorForValue(0.5), 0.5, 0, 0.5);
    expectColor(ramp->colorForValue(2), 0, 0, 1);
    expectColor(ramp->colorForValue(-1), 1, 0, 0);
    expectColor(ramp->colorForValue(kNaN), 0, 0, 0, 0);
    auto again = KRColorRamp::fromTo(VQColor::rgb(1, 0, 0), VQColor::rgb(0, 0, 1));
    EXPECT_TRUE(ramp->isEqualToRamp(ramp.get()));
    // A ramp made from two colours equals only itself, even when another has the same colours. The
    // formula ramps below compare by kind and range instead.
    EXPECT_FALSE(ramp->isEqualToRamp(again.get()));
    EXPECT_TRUE(KRColorRampHot::createMinMax(0, 1)->isEqualToRamp(KRColorRampHot::createMinMax(0, 1).get()));
    EXPECT_FALSE(KRColorRampHot::createMinMax(0, 1)->isEqualToRamp(KRColorRampGray::createMinMax(0, 1).get()));
    // NaN is not equal to NaN, so two ramps with that bound never match.
    EXPECT_FALSE(
        KRColorRampHot::createMinMax(kNaN, 1)->isEqualToRamp(KRColorRampHot::createMinMax(kNaN, 1).get()));
    EXPECT_EQ(KRColorMapPlasma::createMinMax(0, 0.5)->signature(), "KRColorMapPlasma [0,0.5]");
}

TEST(KRColorRamp, DiscreteColours) {
    // Three colours need two borders, each separating one colour from the next.
    auto d = KRColorMapDiscreteColors::createWithColors(
        {VQColor::rgb(1, 0, 0), VQColor::rgb(0, 1, 0), VQColor::rgb(0, 0, 1)}, values({1, 2}));
    ASSERT_TRUE(d);
    struct Case {
        double v;
        int64_t index;
    } cases[] = {{1, 0}, {1.5, 1}, {2, 1}, {3, 2}, {-kInf, 0}, {kNaN, 0}};
    // A border value belongs to the band below it: 1 gives index 0 and 2 gives index 1. NaN falls
    // into the first band here and has no colour of its own.
    for (const Case& c : cases) EXPECT_EQ(d->colorIndexForValue(c.v), c.index) << c.v;
    auto bitmap = d->colorBitmapFromArray(values({1, 1.5, 3}).get(), 1);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->samplesPerPixel(), 3);
    // With three bytes per pixel, offsets 0, 4 and 8 are the red of the first pixel, the green of
    // the second and the blue of the third.
    const uint8_t* p = bitmap->row(0);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[4], 255);
    EXPECT_EQ(p[8], 255);
    // The discrete bitmap takes opacity 0 (fully transparent) rather than refusing it.
    auto clear = d->colorBitmapFromArray(values({1}).get(), 0);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->row(0)[3], 0);
    // One border would need two colours, so this pairing gives null.
    EXPECT_FALSE(KRColorMapDiscreteColors::createWithColors({VQColor::rgb(1, 0, 0)}, values({1})));
    auto same = KRColorMapDiscreteColors::createWithColors(
        {VQColor::rgb(1, 0, 0), VQColor::rgb(0, 1, 0), VQColor::rgb(0, 0, 1)}, values({1, 2}));
    // Unlike ramps made from two colours, separate discrete maps with the same colours and borders
    // are equal.
    EXPECT_TRUE(d->isEqualToRamp(same.get()));
}

TEST(KRColorRamp, BitmapLayoutAndOpacity) {
    // A 3 x 2 array: the first pixel row shows the values with second index 1.
    auto hot = KRColorRampHot::createMinMax(0, 1);
    auto bitmap = hot->colorBitmapFromArray(values({0, 0, 0, 1, 1, 1}, 3).get(), 1);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelsWide(), 3);
    EXPECT_EQ(bitmap->pixelsHigh(), 2);
    EXPECT_EQ(bitmap->samplesPerPixel(), 3);
    // 0.5 * 255 = 127.5 is cut to 127.
    EXPECT_EQ(bitmap->row(0)[0], 127);  // t = 1: (0.5, 0, 0)
    EXPECT_EQ(bitmap->row(1)[2], 127);  // t = 0: (0, 0, 0.5)
    // Opacity has to be finite and above 0 for this ramp; otherwise no bitmap is made.
    for (double bad : {0.0, -1.0, kInf, kNaN}) EXPECT_FALSE(hot->colorBitmapFromArray(values({0}).get(), bad));
    // An opacity above 1 counts as 1: no alpha sample is added and the colour bytes stay the same.
    auto two = hot->colorBitmapFromArray(values({0.3}).get(), 2);
    auto one = hot->colorBitmapFromArray(values({0.3}).get(), 1);
    ASSERT_TRUE(two && one);
    EXPECT_EQ(two->samplesPerPixel(), 3);
    EXPECT_EQ(std::vector<uint8_t>(two->row(0), two->row(0) + 3), std::vector<uint8_t>(one->row(0), one->row(0) + 3));
    auto half = hot->colorBitmapFromArray(values({0.3}).get(), 0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->samplesPerPixel(), 4);
    EXPECT_EQ(half->row(0)[3], 128);
    // A 1 x 0 array has no pixels, so the result is null.
    EXPECT_FALSE(hot->colorBitmapFromArray(values({}, 1).get(), 1));
}

TEST(KRColorRamp, UnboundedIntervalKeepsTheColourOfItsFiniteEnd) {
    // Below 0 red to green, above 1 blue to white: the finite end's colour
    // throughout, never the not-a-number of an infinite width.
    auto ramp = intervals({{-kInf, 1, 0, 0, 1, 0, 0, 1, 0, 1},
                           {0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
                           {1, 0, 0, 1, 1, kInf, 1, 1, 1, 1}},
                          VQColor::rgb(0, 0, 0));
    // The finite end of the lowest interval is 0, whose colour is green; the red set at minus
    // infinity does not show.
    expectColor(ramp->colorForValue(-5), 0, 1, 0);
    expectColor(ramp->colorForValue(-kInf), 0, 1, 0);
    expectColor(ramp->colorForValue(10), 0, 0, 1);
    // The bounded interval between the two still blends as usual.
    expectColor(ramp->colorForValue(0.5), 0.5, 0.5, 0.5);
    auto bitmap = ramp->colorBitmapFromArray(values({-5, 10}).get(), 1);
    ASSERT_TRUE(bitmap);
    const uint8_t* row = bitmap->row(0);
    EXPECT_EQ(row[1], 255);  // green
    // The second pixel starts after samplesPerPixel bytes, so the check holds with or without an
    // alpha sample.
    EXPECT_EQ(row[bitmap->samplesPerPixel() + 2], 255);  // blue
}
