// EPS documents drawn through the PostScript interpreter: the picture's size
// and placement at a scale, and what the PostScript is not allowed to do.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsEPSDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace graphics_eps_raster_test_file {

namespace {

std::shared_ptr<const platform::GraphicsEPSDocument> eps(const std::string& box, const std::string& program) {
    const std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + box + "\n%%EndComments\n" + program + "\n";
    return platform::GraphicsEPSDocument::fromData({text.begin(), text.end()});
}

struct Pixel {
    int r, g, b, a;
};
Pixel at(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, y, p);
    return {p[0], p[1], p[2], p[3]};
}

// The box 10 20 110 70: its left half red, its top right quarter blue. The
// program also ends its page and leaves things on the stacks, as EPS files
// written by careless programs do.
constexpr const char* kBox = "10 20 110 70";
constexpr const char* kProgram =
    "1 0 0 setrgbcolor 10 20 50 50 rectfill 0 0 1 setrgbcolor 60 45 50 25 rectfill\n"
    "1 2 3 userdict begin showpage";

TEST(GraphicsEPSRaster, TheBoxDrawnAtAScale) {
    auto document = eps(kBox, kProgram);
    ASSERT_NE(document, nullptr);
    for (const double scale : {1.0, 2.0, 0.5}) {
        std::string error;
        auto picture = document->bitmap(scale, &error);
        ASSERT_NE(picture, nullptr) << scale << ": " << error;
        EXPECT_EQ(picture->pixelsWide(), int(100 * scale));
        EXPECT_EQ(picture->pixelsHigh(), int(50 * scale));
        EXPECT_DOUBLE_EQ(picture->pointWidth(), 100);
        EXPECT_DOUBLE_EQ(picture->pointHeight(), 50);
        EXPECT_TRUE(picture->hasAlpha());
        // Rows run top first: the picture's top is the box's top (y 70).
        auto point = [&](double x, double y) { return at(*picture, int((x - 10) * scale), int((70 - y) * scale)); };
        const Pixel red = point(20, 30), blue = point(100, 65), empty = point(100, 25);
        EXPECT_EQ(red.r, 255) << scale;
        EXPECT_EQ(red.b, 0);
        EXPECT_EQ(red.a, 255);
        EXPECT_EQ(blue.b, 255) << scale;
        EXPECT_EQ(blue.r, 0);
        EXPECT_EQ(empty.a, 0) << scale;  // the background stays transparent
    }

    // A box of fractional size gets whole pixels, the fraction at the top and right.
    auto fine = platform::GraphicsEPSDocument::fromData([] {
        const std::string t = "%!PS-Adobe-3.0 EPSF-3.0\n%%HiResBoundingBox: 0 0 10.5 5.25\n%%EndComments\n"
                              "0 setgray 0 0 10.5 5.25 rectfill\n";
        return std::vector<uint8_t>(t.begin(), t.end());
    }());
    ASSERT_NE(fine, nullptr);
    auto picture = fine->bitmap(2);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelsWide(), 21);
    EXPECT_EQ(picture->pixelsHigh(), 11);
    EXPECT_EQ(at(*picture, 0, 10).a, 255);   // bottom left: inside
    EXPECT_LT(at(*picture, 10, 0).a, 255);   // the half pixel row above the box
}

TEST(GraphicsEPSRaster, DrawnIntoABitmapOfTwiceThePoints) {
    auto document = eps(kBox, kProgram);
    auto context = platform::GraphicsContext::createBitmap(400, 200, 200, 100);
    ASSERT_NE(context, nullptr);
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({0, 0, 200, 100});
    // Into the lower left quarter of the page, at its own size.
    document->draw(*context, {0, 0, 100, 50}, 2);
    auto image = context->bitmapImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(at(*image, 20, 180).r, 255);  // red, page point (10, 10)
    EXPECT_EQ(at(*image, 20, 180).g, 0);
    EXPECT_EQ(at(*image, 180, 110).b, 255);  // blue, page point (90, 45)
    EXPECT_EQ(at(*image, 180, 110).r, 0);
    EXPECT_EQ(at(*image, 180, 170).g, 255);  // white page behind the empty quarter
    EXPECT_EQ(at(*image, 300, 50).g, 255);   // nothing outside the rectangle
    // Stretched to twice its size, red then reaches page point (90, 20).
    document->draw(*context, {0, 0, 200, 100}, 2);
    EXPECT_EQ(at(*context->bitmapImage(), 180, 160).g, 0);
}

TEST(GraphicsEPSRaster, ThePostScriptCanNeitherWriteNorReadFiles) {
    // The folder lies in the temporary folder, which the interpreter's own
    // rules leave writable.
    const auto folder = ambrel_test::freshDir("eps-files");
    const std::string secret = (folder / "secret.txt").string(), written = (folder / "written.txt").string();
    std::ofstream(secret) << "secret";
    const std::string programs[] = {
        "(" + written + ") (w) file dup (x) writestring closefile 0 0 10 10 rectfill",
        "(" + secret + ") (r) file 6 string readstring pop pop 0 0 10 10 rectfill",
        "(" + secret + ") deletefile 0 0 10 10 rectfill",
        "(" + secret + ") (" + written + ") renamefile 0 0 10 10 rectfill",
    };
    for (const auto& program : programs) {
        std::string error;
        EXPECT_EQ(eps("0 0 10 10", program)->bitmap(1, &error), nullptr) << program;
        EXPECT_EQ(error, "The EPS picture could not be drawn: the PostScript has an error") << program;
    }
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_TRUE(std::filesystem::exists(secret));
}

TEST(GraphicsEPSRaster, FailuresGiveNoPicture) {
    const auto limits = platform::GraphicsEPSDocument::renderLimits();
    platform::GraphicsEPSDocument::setRenderLimits({limits.addressBytes, 1});
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(eps("0 0 10 10", "{} loop")->bitmap(1, &error), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(error, "The EPS picture could not be drawn: it took longer than 1 seconds");
    platform::GraphicsEPSDocument::setRenderLimits(limits);

    EXPECT_EQ(eps("0 0 10 10", "nosuchoperator")->bitmap(1, &error), nullptr);
    EXPECT_EQ(error, "The EPS picture could not be drawn: the PostScript has an error");
    // Memory the child may not take ends it, not this process.
    platform::GraphicsEPSDocument::setRenderLimits({uint64_t(64) << 20, limits.seconds});
    EXPECT_EQ(eps("0 0 10 10", "[ 1 1 100000000 { } for ]")->bitmap(1, &error), nullptr);
    EXPECT_NE(error.find("The EPS picture could not be drawn"), std::string::npos);
    platform::GraphicsEPSDocument::setRenderLimits(limits);

    auto document = eps("0 0 10 10", "0 0 10 10 rectfill");
    for (const double scale : {0.0, -1.0, std::nan(""), 1e9}) {
        EXPECT_EQ(document->bitmap(scale, &error), nullptr) << scale;
        EXPECT_NE(error.find("The EPS picture could not be drawn: "), std::string::npos);
    }
    EXPECT_NE(document->bitmap(1), nullptr);  // the limits restored
}

}  // namespace

}  // namespace graphics_eps_raster_test_file
