// An image handed to the drawing library must come out as the RGBA reading
// of every pixel premultiplied, whichever of the image formats it has: the
// rows of 8-bit samples read straight from the bytes give the same words as
// the pixel-by-pixel reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/GraphicsContext/GraphicsImagePixels.h"
#include "platform/ImageIO/BitmapImage.h"

using namespace platform;

namespace {

struct Format {
    int bits, samples;
    bool alpha;
    BitmapImage::ColorSpace space;
};

std::shared_ptr<BitmapImage> randomImage(const Format& f, int w, int h, std::mt19937& random) {
    auto image = BitmapImage::create(w, h, f.bits, f.samples, f.alpha, f.space);
    if (!image) return nullptr;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = image->mutableRow(y);
        for (int64_t i = 0; i < static_cast<int64_t>(w) * f.samples * (f.bits / 8); ++i) {
            // Alpha 0 and 255 and the colours at both ends come up often.
            const unsigned r = random();
            row[i] = static_cast<uint8_t>(r % 5 == 0 ? 0 : r % 5 == 1 ? 255 : r >> 8);
        }
    }
    return image;
}

}  // namespace

TEST(ImagePixels, EveryFormatGivesTheRGBAReadingPremultiplied) {
    using CS = BitmapImage::ColorSpace;
    const Format formats[] = {
        {8, 1, false, CS::DeviceWhite},     {8, 2, true, CS::DeviceWhite},    {8, 2, true, CS::CalibratedWhite},
        {8, 3, false, CS::CalibratedRGB},   {8, 4, true, CS::CalibratedRGB},  {8, 4, true, CS::DeviceRGB},
        {16, 2, true, CS::DeviceWhite},     {16, 4, true, CS::CalibratedRGB}, {16, 3, false, CS::DeviceRGB},
    };
    std::mt19937 random(7);
    for (const Format& f : formats) {
        const int w = 37, h = 5;
        auto image = randomImage(f, w, h, random);
        ASSERT_TRUE(image) << f.bits << " bits, " << f.samples << " samples";
        for (int y = 0; y < h; ++y) {
            std::vector<uint32_t> fast(w, 0xdeadbeef), expected(w);
            imagepixels::premultipliedRow(*image, y, fast.data());
            for (int x = 0; x < w; ++x) {
                uint8_t p[4];
                image->rgbaAt(x, y, p);
                const uint32_t a = p[3];
                auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
                expected[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
            }
            EXPECT_EQ(fast, expected) << f.bits << " bits, " << f.samples << " samples, row " << y;
        }
    }
}

// A grey pixel keeps its grey in all three colours; an opaque image has
// alpha 255 everywhere; a pixel without cover is all zero.
TEST(ImagePixels, GreyOpaqueAndClearPixels) {
    auto grey = BitmapImage::create(3, 1, 8, 2, true, BitmapImage::ColorSpace::DeviceWhite);
    uint8_t* g = grey->mutableRow(0);
    const uint8_t bytes[] = {200, 255, 200, 128, 17, 0};
    std::copy(std::begin(bytes), std::end(bytes), g);
    uint32_t out[3];
    imagepixels::premultipliedRow(*grey, 0, out);
    EXPECT_EQ(out[0], 0xffc8c8c8u);
    EXPECT_EQ(out[1], 0x80646464u);  // 200·128 / 255 rounded: 100
    EXPECT_EQ(out[2], 0u);

    auto rgb = BitmapImage::create(1, 1, 8, 3, false, BitmapImage::ColorSpace::CalibratedRGB);
    uint8_t* c = rgb->mutableRow(0);
    c[0] = 1, c[1] = 2, c[2] = 3;
    imagepixels::premultipliedRow(*rgb, 0, out);
    EXPECT_EQ(out[0], 0xff010203u);
}
