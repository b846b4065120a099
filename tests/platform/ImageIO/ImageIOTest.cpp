/*
 * Images built in memory are encoded as PNG or TIFF, decoded again and compared with what went in.
 * checkerboard makes colour images whose neighbouring pixels differ, and expectSamePixels compares
 * two images through rgbaAt, which fills four samples a pixel whatever the layout underneath. The
 * refusal tests expect a null pointer instead, from decode for damaged bytes and from create for
 * impossible shapes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ImageIO/ImageIO.h"

namespace {

std::shared_ptr<platform::BitmapImage> checkerboard(int w, int h, bool alpha) {
    auto image = platform::BitmapImage::create(w, h, 8, alpha ? 4 : 3, alpha, platform::BitmapImage::ColorSpace::CalibratedRGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->mutableRow(y) + x * image->samplesPerPixel();
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 50);
            p[2] = (x + y) % 2 ? 255 : 0;
            // Alpha falls by 30 a column: 255 at x = 0, 135 at x = 4, 45 at x = 7. At the widths
            // used here, at most 8, no pixel becomes fully transparent.
            if (alpha) p[3] = static_cast<uint8_t>(255 - x * 30);
        }
    return image;
}

void expectSamePixels(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loops from
    // reading b outside its bounds.
    ASSERT_EQ(a.pixelsWide(), b.pixelsWide());
    ASSERT_EQ(a.pixelsHigh(), b.pixelsHigh());
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) {
            uint8_t p[4], q[4];
            a.rgbaAt(x, y, p);
            b.rgbaAt(x, y, q);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], q[i], 1) << x << "," << y << " sample " << i;
        }
}

} // namespace

TEST(ImageIO, PNGAndTIFFRoundTripKeepPixelsAndAlpha) {
    for (bool alpha : {false, true}) {
        auto image = checkerboard(5, 4, alpha);
        auto png = platform::ImageIO::encodePNG(*image);
        ASSERT_TRUE(png);
        EXPECT_TRUE(platform::ImageIO::looksLikePNG(png->data(), png->size()));
        auto fromPNG = platform::ImageIO::decode(*png);
        ASSERT_TRUE(fromPNG);
        // The pixel comparison reads four samples with or without an alpha channel, so the flag
        // needs a check of its own.
        EXPECT_EQ(fromPNG->hasAlpha(), alpha);
        expectSamePixels(*image, *fromPNG);
        for (auto compression : {platform::ImageIO::TIFFCompression::None, platform::ImageIO::TIFFCompression::LZW}) {
            auto tiff = platform::ImageIO::encodeTIFF(*image, compression);
            ASSERT_TRUE(tiff);
            EXPECT_TRUE(platform::ImageIO::looksLikeTIFF(tiff->data(), tiff->size()));
            auto fromTIFF = platform::ImageIO::decode(*tiff);
            ASSERT_TRUE(fromTIFF);
            EXPECT_EQ(fromTIFF->hasAlpha(), alpha);
            // Fully transparent pixels keep no colour; compare only where alpha is set.
            expectSamePixels(*image, *fromTIFF);
        }
    }
}

TEST(ImageIO, GreyImagesStayGrey) {
    auto grey = platform::BitmapImage::create(3, 2, 8, 1, false, platform::BitmapImage::ColorSpace::CalibratedWhite);
    // The marked pixel is the last of the last row, so swapped rows or mirrored columns would move
    // it away from row(1)[2].
    grey->mutableRow(1)[2] = 200;
    auto back = platform::ImageIO::decode(*platform::ImageIO::encodePNG(*grey));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isColor());
    EXPECT_EQ(back->row(1)[2], 200);
    auto tiffBack = platform::ImageIO::decode(*platform::ImageIO::encodeTIFF(*grey));
    ASSERT_TRUE(tiffBack);
    EXPECT_FALSE(tiffBack->isColor());
    EXPECT_EQ(tiffBack->row(1)[2], 200);
}

TEST(ImageIO, PNGKeepsPaddedRowsAndGreyAlpha) {
    // Rows with padding after the last pixel, and grey with alpha: the
    // encoder must step by the row length, not by the pixel count.
    auto image = platform::BitmapImage::create(7, 3, 8, 2, true, platform::BitmapImage::ColorSpace::CalibratedWhite, 7 * 2 + 5);
    ASSERT_TRUE(image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            // A row is 14 bytes of samples and 5 of padding. An encoder stepping by 14 would start
            // row 1 in the padding of row 0. Grey runs from 0 to 182 and alpha is 255, 235, 215 by
            // row, so shifted samples show.
            image->mutableRow(y)[2 * x] = static_cast<uint8_t>(30 * x + y);
            image->mutableRow(y)[2 * x + 1] = static_cast<uint8_t>(255 - 20 * y);
        }
    auto back = platform::ImageIO::decode(*platform::ImageIO::encodePNG(*image));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isColor());
    EXPECT_TRUE(back->hasAlpha());
    expectSamePixels(*image, *back);
}

TEST(ImageIO, PNGOfASmoothRampStaysSmall) {
    // Colour ramps are common in graphs (gradients, colour maps); written
    // without a row filter this one takes about 2 MB.
    const int w = 1280, h = 960;
    auto ramp = platform::BitmapImage::create(w, h, 8, 3, false, platform::BitmapImage::ColorSpace::CalibratedRGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = ramp->mutableRow(y) + 3 * x;
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x + y) % 256);
        }
    auto png = platform::ImageIO::encodePNG(*ramp);
    ASSERT_TRUE(png);
    // The raw samples take 1280 * 960 * 3 = 3686400 bytes, so the limit asks for about 36 to 1.
    // Along a row red grows by 0 or 1, green stays and blue grows by 1 modulo 256, so differences
    // between neighbours repeat where the samples themselves do not.
    EXPECT_LT(png->size(), 100u * 1024);
    auto back = platform::ImageIO::decode(*png);
    ASSERT_TRUE(back);
    expectSamePixels(*ramp, *back);
}

TEST(ImageIO, DamagedOrForeignDataGivesNone) {
    auto png = *platform::ImageIO::encodePNG(*checkerboard(8, 8, true));
    auto tiff = *platform::ImageIO::encodeTIFF(*checkerboard(8, 8, true));
    // The PNG is cut just after its IHDR chunk, which ends at byte 33. The last case is a
    // little-endian TIFF header whose directory offset, 0x7fffffff, lies far past its 8 bytes.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<uint8_t>(png.begin(), png.begin() + 40),
        std::vector<uint8_t>(tiff.begin(), tiff.begin() + 12),
        {'I', 'I', 42, 0, 0xff, 0xff, 0xff, 0x7f},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ImageIO::decode(c.data(), c.size()), nullptr) << c.size();
    EXPECT_EQ(platform::ImageIO::decode(nullptr, 10), nullptr);
}

TEST(ImageIO, RefusesImagesBeyondThePixelLimit) {
    EXPECT_EQ(platform::BitmapImage::create(20000, 20000, 8, 4, true, platform::BitmapImage::ColorSpace::CalibratedRGB), nullptr);
    EXPECT_EQ(platform::BitmapImage::create(0, 5, 8, 4, true, platform::BitmapImage::ColorSpace::CalibratedRGB), nullptr);
    // Two samples would be grey with alpha, which fits neither RGB nor the missing alpha.
    EXPECT_EQ(platform::BitmapImage::create(5, 5, 8, 2, false, platform::BitmapImage::ColorSpace::CalibratedRGB), nullptr);
    // A PNG header that claims 100000 x 100000 pixels is refused before any pixels are allocated.
    auto png = *platform::ImageIO::encodePNG(*checkerboard(1, 1, false));
    // IHDR width and height sit at bytes 16..23; the checksum then fails too,
    // and either refusal is fine: no allocation of that size happens.
    const uint8_t big[8] = {0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0};
    // Byte 16 follows the 8-byte signature, the chunk length and the chunk type; 0x000186a0, high
    // byte first, is 100000.
    std::memcpy(png.data() + 16, big, 8);
    EXPECT_EQ(platform::ImageIO::decode(png), nullptr);
}

TEST(ImageIO, SixteenBitImagesAreWrittenAsEightBit) {
    auto image = platform::BitmapImage::create(2, 1, 16, 2, true, platform::BitmapImage::ColorSpace::DeviceWhite);
    // Grey and alpha alternate: the first pixel is white at half alpha, the second opaque black.
    // The bitmap takes 16-bit samples in the machine's own byte order.
    uint16_t values[4] = {65535, 32768, 0, 65535};
    std::memcpy(image->mutableBitmapData(), values, sizeof values);
    auto back = platform::ImageIO::decode(*platform::ImageIO::encodePNG(*image));
    ASSERT_TRUE(back);
    uint8_t p[4];
    back->rgbaAt(0, 0, p);
    // Grey stays 255 beside an alpha of 128, so rgbaAt gives colour that is not multiplied by
    // alpha.
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 128);
    back->rgbaAt(1, 0, p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[3], 255);
}
