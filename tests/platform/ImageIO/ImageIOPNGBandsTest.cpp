// Large PNG images are deflated in bands on several processors: the file
// must be one valid PNG (judged by pngcheck) that decodes to the pixels,
// whatever the image's samples and row padding.
#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ImageIO/ImageIO.h"
#include "platform/Threads/ParallelParts.h"
#include "tests/support/TestSupport.h"
#include "tests/support/OneProcessor.h"

namespace {

// A picture with flat areas, ramps and noise, so that the bands' deflate
// streams hold matches, literals and long runs.
std::shared_ptr<platform::BitmapImage> picture(int w, int h, int samples, bool alpha, int64_t bytesPerRow = 0) {
    const auto space = samples >= 3 ? platform::BitmapImage::ColorSpace::CalibratedRGB
                                    : platform::BitmapImage::ColorSpace::CalibratedWhite;
    auto image = platform::BitmapImage::create(w, h, 8, samples, alpha, space, bytesPerRow);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = image->mutableRow(y);
        for (int x = 0; x < w; ++x)
            for (int s = 0; s < samples; ++s) {
                noise = noise * 1103515245u + 12345u;
                const bool flat = (x / 97 + y / 61) % 3 == 0, ramp = (x / 97 + y / 61) % 3 == 1;
                row[x * samples + s] = flat ? uint8_t(40 * s) : ramp ? uint8_t(x + 3 * y + 50 * s) : uint8_t(noise >> 24);
            }
        // Padding bytes after the pixels are not part of the image.
        for (int64_t p = int64_t(w) * samples; p < image->bytesPerRow(); ++p) row[p] = 0xAB;
    }
    image->setSize(w / 2.0, h / 2.0);
    return image;
}

struct Chunks {
    int idat = 0;
    bool ok = false;
};

// The chunk list: the PNG signature, then length, type, data and CRC each.
Chunks chunksOf(const platform::ImageIO::Bytes& png) {
    Chunks c;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
        const std::string type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        c.idat += type == "IDAT";
        at += 12 + length;
        if (type == "IEND") c.ok = at == png.size();
    }
    return c;
}

}  // namespace

TEST(PNGBands, LargeImagesAreOneValidPNGOfTheirPixels) {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/pngcheck")) << "pngcheck is missing: run scripts/install-deps";
    ASSERT_GE(platform::processorsAvailable(), 2) << "the bands need two processors";
    struct Case {
        const char* name;
        int w, h, samples;
        bool alpha;
        int64_t bytesPerRow;
        const char* kind;
    } cases[] = {
        {"RGBA", 1280, 960, 4, true, 0, "32-bit RGB+alpha"},
        {"RGB, padded rows", 1001, 700, 3, false, 1001 * 3 + 13, "24-bit RGB"},
        {"grey", 3000, 400, 1, false, 0, "8-bit grayscale"},
        {"grey and alpha, narrow", 300, 2500, 2, true, 0, "16-bit grayscale+alpha"},
    };
    auto dir = ambrel_test::freshDir("png-bands");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = picture(c.w, c.h, c.samples, c.alpha, c.bytesPerRow);
        ASSERT_TRUE(image);
        auto png = platform::ImageIO::encodePNG(*image);
        ASSERT_TRUE(png);
        const Chunks chunks = chunksOf(*png);
        EXPECT_TRUE(chunks.ok);
        EXPECT_GE(chunks.idat, 4);  // the zlib header, two bands or more, the checksum
        const auto path = dir / "a.png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        const auto check = ambrel_test::run("/usr/bin/pngcheck -v " + path.string());
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_NE(check.output.find(c.kind), std::string::npos) << check.output;
        EXPECT_NE(check.output.find("144 dpi"), std::string::npos) << check.output;
        EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;
        auto back = platform::ImageIO::decode(*png);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->pixelsWide(), c.w);
        ASSERT_EQ(back->pixelsHigh(), c.h);
        ASSERT_EQ(back->samplesPerPixel(), c.samples);
        int differing = 0;
        for (int y = 0; y < c.h; ++y)
            differing += std::memcmp(back->row(y), image->row(y), size_t(c.w) * size_t(c.samples)) != 0;
        EXPECT_EQ(differing, 0);
    }
}

TEST(PNGBands, OnOneProcessorLibpngWritesTheSamePicture) {
    auto image = picture(1280, 960, 4, true);
    auto banded = platform::ImageIO::encodePNG(*image);
    decltype(banded) whole;
    ambrel_test::onOneProcessor([&] { whole = platform::ImageIO::encodePNG(*image); });
    ASSERT_TRUE(banded && whole);
    EXPECT_NE(*banded, *whole);  // two writers, two streams
    auto a = platform::ImageIO::decode(*banded), b = platform::ImageIO::decode(*whole);
    ASSERT_TRUE(a && b);
    for (int y = 0; y < 960; ++y) ASSERT_EQ(std::memcmp(a->row(y), b->row(y), 1280 * 4), 0) << "row " << y;
}
