// JPEG and JPEG 2000 encoding, and the resolution every encoder records,
// judged by outside tools (djpeg, opj_dump, opj_decompress, pngcheck,
// tiffinfo; scripts/install-deps installs them).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/ImageIO/ImageIO.h"
#include "tests/support/TestSupport.h"

namespace {

using Run = ambrel_test::CommandResult;
using ambrel_test::run;

void requireTool(const std::string& path) {
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps";
}

void save(const std::filesystem::path& path, const platform::ImageIO::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A binary PGM (P5) or PPM (P6) as written by djpeg and opj_decompress.
struct PNM {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * channels; }
};

PNM readPNM(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    PNM pnm;
    // Header tokens, skipping comment lines.
    auto token = [&in] {
        std::string t;
        while (in >> t && t[0] == '#') std::getline(in, t);
        return t;
    };
    const std::string magic = token();
    pnm.width = std::atoi(token().c_str());
    pnm.height = std::atoi(token().c_str());
    const int maxValue = std::atoi(token().c_str());
    in.get();
    pnm.channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    if (pnm.channels == 0 || maxValue != 255) return {};
    pnm.pixels.resize(static_cast<size_t>(pnm.width) * pnm.height * pnm.channels);
    in.read(reinterpret_cast<char*>(pnm.pixels.data()), static_cast<std::streamsize>(pnm.pixels.size()));
    return in ? pnm : PNM{};
}

// Left half opaque red, right half fully transparent (its colour samples blue).
std::shared_ptr<platform::BitmapImage> halfRed(int w, int h) {
    auto image = platform::BitmapImage::createRGBA(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->mutableRow(y) + 4 * x;
            const bool left = x < w / 2;
            p[0] = left ? 255 : 0;
            p[1] = 0;
            p[2] = left ? 0 : 255;
            p[3] = left ? 255 : 0;
        }
    return image;
}

// A smooth, busy picture (so that compression has something to throw away).
std::shared_ptr<platform::BitmapImage> gradient(int w, int h) {
    auto image = platform::BitmapImage::create(w, h, 8, 3, false, platform::BitmapImage::ColorSpace::CalibratedRGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->mutableRow(y) + 3 * x;
            p[0] = static_cast<uint8_t>(x * 3 + y);
            p[1] = static_cast<uint8_t>((x * y) % 251);
            p[2] = static_cast<uint8_t>(y * 5);
        }
    return image;
}

} // namespace

TEST(ImageIOEncoders, JPEGIsJFIFWithTheResolutionAndPutsAlphaOnWhite) {
    requireTool("/usr/bin/djpeg");
    auto image = halfRed(40, 20);
    image->setSize(20, 10);  // two pixels per point: 144 pixels per inch
    auto jpeg = platform::ImageIO::encodeJPEG(*image, 0.9);
    ASSERT_TRUE(jpeg);
    ASSERT_TRUE(platform::ImageIO::looksLikeJPEG(jpeg->data(), jpeg->size()));
    // JFIF APP0: "JFIF\0", version, unit 1 (inch), X and Y density.
    ASSERT_GT(jpeg->size(), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(jpeg->data()) + 6, 4), "JFIF");
    EXPECT_EQ((*jpeg)[13], 1);
    EXPECT_EQ((*jpeg)[14] * 256 + (*jpeg)[15], 144);
    EXPECT_EQ((*jpeg)[16] * 256 + (*jpeg)[17], 144);

    auto dir = ambrel_test::freshDir("jpeg-encoder");
    save(dir / "a.jpg", *jpeg);
    auto decoded = run("/usr/bin/djpeg -pnm -outfile " + (dir / "a.ppm").string() + " " + (dir / "a.jpg").string());
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    PNM pnm = readPNM(dir / "a.ppm");
    ASSERT_EQ(pnm.channels, 3);
    ASSERT_EQ(pnm.width, 40);
    EXPECT_GT(pnm.at(5, 10)[0], 230);  // red
    EXPECT_LT(pnm.at(5, 10)[1], 30);
    for (int i = 0; i < 3; ++i) EXPECT_GT(pnm.at(35, 10)[i], 230);  // transparent became white, not blue

    // A grey image stays grey (one component), and quality buys size.
    auto grey = platform::BitmapImage::create(16, 16, 8, 1, false, platform::BitmapImage::ColorSpace::CalibratedWhite);
    std::fill(grey->mutableBitmapData(), grey->mutableBitmapData() + 256, uint8_t{76});
    save(dir / "g.jpg", *platform::ImageIO::encodeJPEG(*grey, 1));
    ASSERT_EQ(run("/usr/bin/djpeg -pnm -outfile " + (dir / "g.pgm").string() + " " + (dir / "g.jpg").string()).status, 0);
    PNM g = readPNM(dir / "g.pgm");
    ASSERT_EQ(g.channels, 1);
    EXPECT_NEAR(g.at(8, 8)[0], 76, 1);
    auto busy = gradient(64, 64);
    EXPECT_LT(platform::ImageIO::encodeJPEG(*busy, 0.1)->size(), platform::ImageIO::encodeJPEG(*busy, 1)->size());
    // Out-of-range and NaN qualities still encode.
    EXPECT_TRUE(platform::ImageIO::encodeJPEG(*busy, -3));
    EXPECT_TRUE(platform::ImageIO::encodeJPEG(*busy, std::nan("")));
}

TEST(ImageIOEncoders, JPEG2000IsLosslessAtQualityOneAndKeepsAlpha) {
    requireTool("/usr/bin/opj_dump");
    requireTool("/usr/bin/opj_decompress");
    auto dir = ambrel_test::freshDir("jp2-encoder");
    auto image = halfRed(40, 20);
    auto jp2 = platform::ImageIO::encodeJPEG2000(*image, 1);
    ASSERT_TRUE(jp2);
    EXPECT_TRUE(platform::ImageIO::looksLikeJPEG2000(jp2->data(), jp2->size()));
    save(dir / "a.jp2", *jp2);
    auto dump = run("/usr/bin/opj_dump -i " + (dir / "a.jp2").string());
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_NE(dump.output.find("x1=40, y1=20"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("numcomps=4"), std::string::npos) << dump.output;

    // Lossless: the colour components come back exactly.
    auto busy = gradient(50, 40);
    auto exact = platform::ImageIO::encodeJPEG2000(*busy, 1);
    save(dir / "b.jp2", *exact);
    auto out = run("/usr/bin/opj_decompress -i " + (dir / "b.jp2").string() + " -o " + (dir / "b.ppm").string());
    ASSERT_EQ(out.status, 0) << out.output;
    PNM pnm = readPNM(dir / "b.ppm");
    ASSERT_EQ(pnm.width, 50);
    ASSERT_EQ(pnm.height, 40);
    int differences = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            for (int i = 0; i < 3; ++i) differences += pnm.at(x, y)[i] != busy->row(y)[3 * x + i];
    EXPECT_EQ(differences, 0);

    // Lower quality compresses more; tiny and grey images encode too.
    EXPECT_LT(platform::ImageIO::encodeJPEG2000(*busy, 0.3)->size(), exact->size());
    auto tiny = platform::BitmapImage::create(3, 2, 8, 2, true, platform::BitmapImage::ColorSpace::CalibratedWhite);
    auto small = platform::ImageIO::encodeJPEG2000(*tiny, 0.5);
    ASSERT_TRUE(small);
    save(dir / "c.jp2", *small);
    auto tinyDump = run("/usr/bin/opj_dump -i " + (dir / "c.jp2").string());
    EXPECT_NE(tinyDump.output.find("numcomps=2"), std::string::npos) << tinyDump.output;
}

TEST(ImageIOEncoders, PNGAndTIFFRecordTheResolution) {
    requireTool("/usr/bin/pngcheck");
    requireTool("/usr/bin/tiffinfo");
    auto dir = ambrel_test::freshDir("resolution");
    struct Case {
        double pointWidth;
        std::string pngText, tiffText;
    } cases[] = {{40, "2835x2835 pixels/meter (72 dpi)", "Resolution: 72, 72 pixels/inch"},
                 {20, "5669x5669 pixels/meter (144 dpi)", "Resolution: 144, 144 pixels/inch"}};
    for (const auto& c : cases) {
        auto image = halfRed(40, 20);
        image->setSize(c.pointWidth, c.pointWidth / 2);
        save(dir / "a.png", *platform::ImageIO::encodePNG(*image));
        auto check = run("/usr/bin/pngcheck -v " + (dir / "a.png").string());
        EXPECT_EQ(check.status, 0) << check.output;
        std::string compact;
        for (char ch : check.output) compact += ch == ' ' ? "" : std::string(1, ch);
        std::string wanted;
        for (char ch : c.pngText) wanted += ch == ' ' ? "" : std::string(1, ch);
        EXPECT_NE(compact.find(wanted), std::string::npos) << check.output;
        EXPECT_NE(check.output.find("non-interlaced"), std::string::npos) << check.output;

        save(dir / "a.tif", *platform::ImageIO::encodeTIFF(*image));
        auto info = run("/usr/bin/tiffinfo " + (dir / "a.tif").string());
        EXPECT_EQ(info.status, 0) << info.output;
        EXPECT_NE(info.output.find(c.tiffText), std::string::npos) << info.output;
        // The image still decodes as before.
        auto back = platform::ImageIO::decode(*platform::ImageIO::encodePNG(*image));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pixelsWide(), 40);
    }
    EXPECT_EQ(platform::ImageIO::pixelsPerInch(40, 0), 72);
    EXPECT_EQ(platform::ImageIO::pixelsPerInch(40, std::nan("")), 72);
}

// An image wider than an encoder takes is refused in the library's own words.
TEST(ImageIOEncoders, ImagesTooWideForTheFormatAreRefusedInTheLibrarysWords) {
    struct Case {
        int width;
        bool png;
        std::string said;
    } cases[] = {
        {1'000'001, true, "the PNG encoder failed: Invalid IHDR data (Image width exceeds user limit in IHDR)"},
        {65'501, false, "the JPEG encoder failed: Maximum supported image dimension is 65500 pixels"},
    };
    for (const auto& c : cases) {
        auto image = platform::BitmapImage::create(c.width, 1, 8, 1, false, platform::BitmapImage::ColorSpace::CalibratedWhite);
        ASSERT_TRUE(image);
        std::string why = "left from before";
        const auto bytes = c.png ? platform::ImageIO::encodePNG(*image, &why) : platform::ImageIO::encodeJPEG(*image, 1, &why);
        EXPECT_FALSE(bytes) << c.width;
        EXPECT_EQ(why, c.said);
        // One pixel narrower is written.
        auto fits = platform::BitmapImage::create(c.width - 1, 1, 8, 1, false, platform::BitmapImage::ColorSpace::CalibratedWhite);
        const auto written = c.png ? platform::ImageIO::encodePNG(*fits, &why) : platform::ImageIO::encodeJPEG(*fits, 1, &why);
        ASSERT_TRUE(written) << why;
        auto back = platform::ImageIO::decode(*written);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pixelsWide(), c.width - 1);
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENCODER_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ENCODER_TEST_SANITIZED 1
#endif
#endif

// The sanitizers reserve far more address space than they use: no limit
// can be tested under them.
#ifndef ENCODER_TEST_SANITIZED
// Under an address-space limit the JPEG encoder's own allocation fails while
// its output grows: the library's message is handed over, in a child
// process (the limit stays with it).
TEST(ImageIOEncoders, AnEncoderOutOfMemorySaysSo) {
    // 4000 × 4000 grey noise: its JPEG at quality 1 is several megabytes.
    auto image = platform::BitmapImage::create(4000, 4000, 8, 1, false, platform::BitmapImage::ColorSpace::CalibratedWhite);
    ASSERT_TRUE(image);
    uint32_t state = 12345;
    for (int y = 0; y < 4000; ++y)
        for (int x = 0; x < 4000; ++x) {
            state = state * 1664525u + 1013904223u;
            image->mutableRow(y)[x] = uint8_t(state >> 24);
        }
    auto dir = ambrel_test::freshDir("encoder-memory");
    const auto said = dir / "said.txt";
    std::cout.flush();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for the encoder's flat copy of the pixels (16 MB) and a little
        // more, not for the output buffer's growth past a few megabytes.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(24) << 20);
        struct rlimit r {limit, limit};
        setrlimit(RLIMIT_AS, &r);
        std::string why;
        const bool made = platform::ImageIO::encodeJPEG(*image, 1, &why).has_value();
        std::ofstream(said) << why;
        _exit(made ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the JPEG was made within the limit";
    std::string why;
    std::getline(std::ifstream(said), why);
    EXPECT_EQ(why, "the JPEG encoder failed: Insufficient memory (case 10)");
}
#endif
