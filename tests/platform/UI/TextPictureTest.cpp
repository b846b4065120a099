// Pictures in a styled text: made only from image data that decodes, kept as
// PNG or JPEG, shown at the size asked or their own, and refused with a
// reason when too large or unreadable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/UI/TextPicture.h"

namespace {

using platform::TextPicture;

std::vector<uint8_t> encoded(int w, int h, const char* format) {
    std::shared_ptr<platform::BitmapImage> image = platform::BitmapImage::createRGBA(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->mutableRow(y) + 4 * x;
            p[0] = uint8_t(x * 20), p[1] = 100, p[2] = uint8_t(y * 30), p[3] = 255;
        }
    const std::string f = format;
    auto bytes = f == "png" ? platform::ImageIO::encodePNG(*image)
                 : f == "jpeg" ? platform::ImageIO::encodeJPEG(*image, 0.9)
                               : platform::ImageIO::encodeTIFF(*image);
    return bytes.value_or(std::vector<uint8_t>{});
}

TEST(TextPicture, ImagesAreKeptAsPNGOrJPEGAtTheirSizeOrTheOneAsked) {
    const std::vector<uint8_t> png = encoded(6, 4, "png"), jpeg = encoded(6, 4, "jpeg"), tiff = encoded(6, 4, "tiff");
    auto p = TextPicture::fromImage(png.data(), png.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->format, TextPicture::Format::PNG);
    EXPECT_EQ(p->bytes, png) << "the bytes as they came";
    EXPECT_EQ(p->pixelsWide, 6);
    EXPECT_EQ(p->pixelsHigh, 4);
    EXPECT_EQ(p->width, 6);
    EXPECT_EQ(p->height, 4);

    auto j = TextPicture::fromImage(jpeg.data(), jpeg.size(), 30, 20);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->format, TextPicture::Format::JPEG);
    EXPECT_STREQ(j->mimeType(), "image/jpeg");
    EXPECT_EQ(j->width, 30);
    EXPECT_EQ(j->height, 20);

    // Another kind of image is kept as PNG; a size that is no size is the image's own.
    auto t = TextPicture::fromImage(tiff.data(), tiff.size(), -1, 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->format, TextPicture::Format::PNG);
    EXPECT_TRUE(platform::ImageIO::looksLikePNG(t->bytes.data(), t->bytes.size()));
    EXPECT_EQ(t->width, 6);

    EXPECT_TRUE(TextPicture::same(p, TextPicture::fromImage(png.data(), png.size()))) << "same bytes, same size";
    EXPECT_FALSE(TextPicture::same(p, p->resized(12, 8)));
    EXPECT_FALSE(TextPicture::same(p, nullptr));
}

TEST(TextPicture, WhatIsNoPictureOrTooLargeIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> huge = encoded(2, 2, "png");
    // The header of a PNG of 10000 x 10000 pixels: refused before anything is decoded.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x27, huge[19] = 0x10;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x27, huge[23] = 0x10;
    std::vector<uint8_t> cut = encoded(8, 8, "png");
    cut.resize(cut.size() / 2);
    const std::vector<Case> cases = {
        {"nothing", {}, "no image data"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG, JPEG, TIFF or JPEG 2000 image"},
        {"a PNG cut in half", cut, "not a PNG, JPEG, TIFF or JPEG 2000 image"},
        {"too many pixels", huge, "more than 25 million pixels"},
        {"too many bytes", std::vector<uint8_t>(TextPicture::kLargestBytes + 1, 0), "more than the 16 MB"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(TextPicture::fromImage(c.bytes.data(), c.bytes.size(), 0, 0, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

}  // namespace
