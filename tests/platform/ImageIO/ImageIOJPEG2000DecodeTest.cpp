// JPEG 2000 decoding, judged against files that opj_compress writes (JP2
// files and bare codestreams, 8- and 16-bit samples) and our own encoder's
// files with alpha, and the bad input it refuses: truncated files, foreign
// data, stated sizes beyond what a picture may have.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ImageIO/ImageIO.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::ImageIO::Bytes;

Bytes readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The sample of a w × h test pattern: different in every channel and pixel.
uint8_t patternAt(int x, int y, int channel) { return static_cast<uint8_t>((x * 7 + y * 13 + channel * 71) % 256); }

// A binary PPM (P6, 8 bits) or PGM (P5, 16 bits) of the pattern, written for opj_compress.
void writePNM(const std::filesystem::path& path, int w, int h, bool sixteenBitGrey) {
    std::ofstream out(path, std::ios::binary);
    out << (sixteenBitGrey ? "P5\n" : "P6\n") << w << " " << h << "\n" << (sixteenBitGrey ? 65535 : 255) << "\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (sixteenBitGrey) {
                const unsigned p = patternAt(x, y, 0);
                const unsigned v = p * 257u - (p > 0 ? 3 : 0);  // low byte not a copy of the high one
                out.put(static_cast<char>(v >> 8)).put(static_cast<char>(v & 0xFF));
            } else {
                for (int c = 0; c < 3; ++c) out.put(static_cast<char>(patternAt(x, y, c)));
            }
        }
}

Bytes opjCompress(const std::string& name, int w, int h, bool sixteenBitGrey) {
    EXPECT_TRUE(std::filesystem::exists("/usr/bin/opj_compress")) << "opj_compress is missing: run scripts/install-deps";
    auto dir = ambrel_test::freshDir("jp2-decode");
    const auto source = dir / (sixteenBitGrey ? "p.pgm" : "p.ppm");
    writePNM(source, w, h, sixteenBitGrey);
    auto made = ambrel_test::run("/usr/bin/opj_compress -n 3 -i " + source.string() + " -o " + (dir / name).string());
    EXPECT_EQ(made.status, 0) << made.output;
    return readAll(dir / name);
}

int differencesFromPattern(const platform::BitmapImage& image, int channels) {
    int differences = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x)
            for (int c = 0; c < channels; ++c) differences += image.row(y)[x * channels + c] != patternAt(x, y, c);
    return differences;
}

}  // namespace

TEST(ImageIOJPEG2000Decode, FilesAndCodestreamsOfTheReferenceEncoderComeBackExactly) {
    struct Case {
        const char* name;
        bool sixteenBitGrey;
    } cases[] = {{"p.jp2", false}, {"p.j2k", false}, {"g.jp2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = opjCompress(c.name, 37, 23, c.sixteenBitGrey);
        ASSERT_FALSE(bytes.empty());
        // Through the decoder itself and through the signature dispatch.
        for (auto image : {platform::ImageIO::decodeJPEG2000(bytes.data(), bytes.size()),
                           platform::ImageIO::decode(bytes)}) {
            ASSERT_TRUE(image);
            EXPECT_EQ(image->pixelsWide(), 37);
            EXPECT_EQ(image->pixelsHigh(), 23);
            EXPECT_EQ(image->bitsPerSample(), 8);
            EXPECT_FALSE(image->hasAlpha());
            EXPECT_EQ(image->isColor(), !c.sixteenBitGrey);
            EXPECT_EQ(image->samplesPerPixel(), c.sixteenBitGrey ? 1 : 3);
            // opj_compress is lossless by default; 16-bit samples are scaled to 8 bits.
            EXPECT_EQ(differencesFromPattern(*image, image->samplesPerPixel()), 0);
            EXPECT_EQ(image->pointWidth(), 37);
        }
    }
}

TEST(ImageIOJPEG2000Decode, OurOwnFilesKeepAlphaAndGrey) {
    struct Case {
        int samples;
        bool alpha;
        platform::BitmapImage::ColorSpace space;
    } cases[] = {{4, true, platform::BitmapImage::ColorSpace::CalibratedRGB},
                 {2, true, platform::BitmapImage::ColorSpace::CalibratedWhite},
                 {1, false, platform::BitmapImage::ColorSpace::CalibratedWhite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        auto image = platform::BitmapImage::create(19, 11, 8, c.samples, c.alpha, c.space);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 19; ++x)
                for (int s = 0; s < c.samples; ++s) image->mutableRow(y)[x * c.samples + s] = patternAt(x, y, s);
        auto jp2 = platform::ImageIO::encodeJPEG2000(*image, 1);
        ASSERT_TRUE(jp2);
        auto back = platform::ImageIO::decode(*jp2);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->samplesPerPixel(), c.samples);
        EXPECT_EQ(back->hasAlpha(), c.alpha);
        EXPECT_EQ(back->isColor(), c.samples >= 3);
        EXPECT_EQ(differencesFromPattern(*back, c.samples), 0);
    }
    // A lossy file still decodes to its size, close to the picture.
    auto flat = platform::BitmapImage::create(64, 64, 8, 3, false, platform::BitmapImage::ColorSpace::CalibratedRGB);
    for (int i = 0; i < 64 * 64; ++i) {
        flat->mutableBitmapData()[3 * i] = 200;
        flat->mutableBitmapData()[3 * i + 1] = 40;
        flat->mutableBitmapData()[3 * i + 2] = 90;
    }
    auto lossy = platform::ImageIO::decode(*platform::ImageIO::encodeJPEG2000(*flat, 0.2));
    ASSERT_TRUE(lossy);
    EXPECT_EQ(lossy->pixelsWide(), 64);
    EXPECT_NEAR(lossy->row(30)[90], 200, 6);
    EXPECT_NEAR(lossy->row(30)[91], 40, 6);
    EXPECT_NEAR(lossy->row(30)[92], 90, 6);
}

TEST(ImageIOJPEG2000Decode, DamagedForeignOrHugeFilesGiveNone) {
    Bytes file = opjCompress("p.jp2", 40, 20, false);
    Bytes stream = opjCompress("p.j2k", 40, 20, false);
    ASSERT_GT(file.size(), 100u);
    ASSERT_GT(stream.size(), 100u);
    EXPECT_TRUE(platform::ImageIO::decode(file));

    // Cut short: the header alone, then half of the data.
    for (size_t keep : {size_t(12), size_t(60), file.size() / 2}) {
        Bytes cut(file.begin(), file.begin() + static_cast<long>(keep));
        EXPECT_FALSE(platform::ImageIO::decode(cut)) << keep;
    }
    Bytes cutStream(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2));
    EXPECT_FALSE(platform::ImageIO::decode(cutStream));
    // A signature followed by noise, and data of another kind.
    Bytes noise(file.begin(), file.begin() + 12);
    for (int i = 0; i < 400; ++i) noise.push_back(static_cast<uint8_t>(i * 37));
    EXPECT_FALSE(platform::ImageIO::decode(noise));
    Bytes text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
    EXPECT_FALSE(platform::ImageIO::decodeJPEG2000(text.data(), text.size()));
    EXPECT_FALSE(platform::ImageIO::decodeJPEG2000(nullptr, 0));

    // A codestream whose size marker states 60,000 × 60,000 pixels in one
    // tile (after the marker FF51, its length and capabilities: the width
    // and height at 8 and 12, the tile's at 24 and 28) is refused from the
    // header, before any sample is allocated.
    Bytes huge = stream;
    ASSERT_EQ(huge[2], 0xFF);
    ASSERT_EQ(huge[3], 0x51);
    for (size_t at : {size_t(8), size_t(12), size_t(24), size_t(28)}) {
        huge[at] = 0x00;
        huge[at + 1] = 0x00;
        huge[at + 2] = 0xEA;
        huge[at + 3] = 0x60;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::ImageIO::decode(huge));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
