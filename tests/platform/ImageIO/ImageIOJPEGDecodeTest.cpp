// JPEG decoding, judged against pictures that Pillow writes (RGB, grey,
// CMYK as Adobe writes it, progressive, with a resolution), and the bad
// input it refuses: truncated streams, foreign data, huge stated sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ImageIO/ImageIO.h"
#include "tests/support/TestSupport.h"

namespace {

const char* const kPython = "/usr/bin/python3";

// A 40 x 20 picture, left half red and right half blue, saved by Pillow in
// the given mode with the given options.
platform::ImageIO::Bytes pillowJPEG(const std::string& mode, const std::string& options) {
    auto dir = ambrel_test::freshDir("jpeg-decode");
    auto path = dir / "p.jpg";
    std::string script =
        "from PIL import Image\n"
        "im = Image.new('RGB', (40, 20), (0, 0, 255))\n"
        "im.paste((255, 0, 0), (0, 0, 20, 20))\n"
        "im.convert('" + mode + "').save('" + path.string() + "', 'JPEG', quality=95" + options + ")\n";
    std::ofstream(dir / "make.py") << script;
    auto made = ambrel_test::run(std::string(kPython) + " " + (dir / "make.py").string());
    EXPECT_EQ(made.status, 0) << made.output;
    std::ifstream in(path, std::ios::binary);
    return platform::ImageIO::Bytes(std::istreambuf_iterator<char>(in), {});
}

void expectNear(const uint8_t* rgba, int r, int g, int b) {
    EXPECT_NEAR(rgba[0], r, 12);
    EXPECT_NEAR(rgba[1], g, 12);
    EXPECT_NEAR(rgba[2], b, 12);
}

}  // namespace

TEST(ImageIOJPEGDecode, PicturesOfEveryColourForm) {
    ASSERT_TRUE(std::filesystem::exists(kPython));
    struct Case {
        const char* mode;
        const char* options;
        int samples;
    } cases[] = {{"RGB", "", 3}, {"RGB", ", progressive=True", 3}, {"CMYK", "", 3}, {"L", "", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + c.options);
        auto bytes = pillowJPEG(c.mode, c.options);
        ASSERT_FALSE(bytes.empty());
        auto image = platform::ImageIO::decode(bytes);  // chosen by the signature
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelsWide(), 40);
        EXPECT_EQ(image->pixelsHigh(), 20);
        EXPECT_EQ(image->samplesPerPixel(), c.samples);
        EXPECT_FALSE(image->hasAlpha());
        uint8_t left[4], right[4];
        image->rgbaAt(5, 10, left);
        image->rgbaAt(35, 10, right);
        if (c.samples == 1) {
            EXPECT_NEAR(left[0], 76, 6);  // grey of pure red
            EXPECT_NEAR(right[0], 29, 6);
        } else {
            expectNear(left, 255, 0, 0);
            expectNear(right, 0, 0, 255);
        }
    }
}

TEST(ImageIOJPEGDecode, SizeInPointsFollowsTheResolution) {
    auto dense = pillowJPEG("RGB", ", dpi=(144, 144)");
    auto at144 = platform::ImageIO::decodeJPEG(dense.data(), dense.size());
    ASSERT_TRUE(at144);
    EXPECT_DOUBLE_EQ(at144->pointWidth(), 20);
    EXPECT_DOUBLE_EQ(at144->pointHeight(), 10);
    auto bytes = pillowJPEG("RGB", "");
    auto plain = platform::ImageIO::decode(bytes);
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->pointWidth(), 40);  // no density: one point per pixel
}

TEST(ImageIOJPEGDecode, DamagedOrHugePicturesGiveNone) {
    auto bytes = pillowJPEG("RGB", "");
    ASSERT_GT(bytes.size(), 200u);
    // Truncated anywhere past the signature: never a grey-filled picture.
    for (size_t keep : {size_t{3}, size_t{40}, bytes.size() / 2, bytes.size() - 2}) {
        platform::ImageIO::Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
        EXPECT_FALSE(platform::ImageIO::decodeJPEG(cut.data(), cut.size())) << keep;
    }
    const char text[] = "not a picture at all";
    EXPECT_FALSE(platform::ImageIO::decodeJPEG(text, sizeof text));
    EXPECT_FALSE(platform::ImageIO::decodeJPEG(nullptr, 0));
    // A frame header stating 65000 x 65000 pixels is refused before allocation.
    auto huge = bytes;
    for (size_t i = 2; i + 9 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0xFD, huge[i + 6] = 0xE8, huge[i + 7] = 0xFD, huge[i + 8] = 0xE8;
            break;
        }
    EXPECT_FALSE(platform::ImageIO::decodeJPEG(huge.data(), huge.size()));
}
