// Blurred drop shadows: the blur is a Gaussian of σ = radius / 2, in page
// units, the same in a bitmap at any pixel density and in a PDF (where it is
// an image mask), judged against the exact blur of the shape.
#include "platform/GraphicsContext/ShadowBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"

namespace {

namespace fs = std::filesystem;
using platform::ShadowBlur::boxWidths;

double phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// The page: a red square at 20..60 × 30..70 points, its shadow 100 points to
// the right in opaque black, blurred by radius 8 (σ = 4).
constexpr double kLeft = 20, kRight = 60, kBottom = 30, kTop = 70, kShift = 100, kRadius = 8;

void drawPage(platform::GraphicsContext& c) {
    c.setShadow({kShift, 0}, kRadius, platform::GraphicsColor{0, 0, 0, 1});
    c.beginTransparencyLayer();
    c.setFillColor({1, 0, 0, 1});
    c.fillRect({kLeft, kBottom, kRight - kLeft, kTop - kBottom});
    c.endTransparencyLayer();
}

// The exact shadow's opacity at a page point: the square blurred by σ.
double expectedShadow(double x, double y) {
    const double s = platform::ShadowBlur::sigmaForRadius(kRadius);
    const double a = kLeft + kShift, b = kRight + kShift;
    return (phi((x - a) / s) - phi((x - b) / s)) * (phi((y - kBottom) / s) - phi((y - kTop) / s));
}

// The largest difference of the image's opacity (of pixels per point) from
// the exact shadow, over the shadow's row through the middle and its column.
double worstDifference(const platform::BitmapImage& image, double pixelsPerPoint) {
    double worst = 0;
    auto check = [&](double x, double y) {
        const int px = int(x * pixelsPerPoint), py = image.pixelsHigh() - 1 - int(y * pixelsPerPoint);
        uint8_t p[4];
        image.rgbaAt(px, py, p);
        const double centreX = (px + 0.5) / pixelsPerPoint, centreY = (image.pixelsHigh() - py - 0.5) / pixelsPerPoint;
        worst = std::max(worst, std::fabs(p[3] / 255.0 - expectedShadow(centreX, centreY)));
    };
    for (double x = 100; x < 200; x += 0.5) check(x, 50);
    for (double y = 5; y < 95; y += 0.5) check(140, y);
    return worst;
}

TEST(ShadowBlur, ThreeBoxesGiveTheDeviation) {
    for (double sigma : {0.8, 1.0, 2.5, 4.0, 7.3, 20.0}) {
        const auto w = boxWidths(sigma);
        double variance = 0;
        for (int width : w) {
            EXPECT_EQ(width % 2, 1) << sigma;
            variance += (double(width) * width - 1) / 12;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.25 * std::max(1.0, sigma / 4)) << sigma;
    }
    EXPECT_EQ(boxWidths(0), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(boxWidths(std::nan("")), (std::array<int, 3>{1, 1, 1}));
}

// A line one sample wide across the plane: every row away from the ends
// becomes the line's Gaussian profile, of the same weight.
TEST(ShadowBlur, ALineSpreadsWithTheDeviationAndKeepsItsWeight) {
    const int n = 81;
    for (double sigma : {2.0, 5.0}) {
        std::vector<uint8_t> plane(size_t(n) * n, 0);
        for (int y = 0; y < n; ++y) plane[size_t(y) * n + n / 2] = 255;
        platform::ShadowBlur::blurChannel(plane.data(), n, n, n, sigma);
        double total = 0, spread = 0;
        const uint8_t* middle = &plane[size_t(n / 2) * n];
        for (int x = 0; x < n; ++x) {
            total += middle[x];
            spread += middle[x] * double(x - n / 2) * (x - n / 2);
        }
        EXPECT_NEAR(total, 255, 255 * 0.03) << sigma;
        EXPECT_NEAR(std::sqrt(spread / total), sigma, 0.3) << sigma;
        // The exact profile, sample by sample.
        for (int x = 0; x < n; ++x) {
            const double d = x - n / 2;
            const double exact = 255 * std::exp(-d * d / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * M_PI));
            // Three boxes come within 8 % of the peak of the exact curve.
            EXPECT_NEAR(middle[x], exact, 4.5) << sigma << " at " << d;
        }
    }
}

TEST(ShadowBlur, ABitmapShadowIsTheBlurredShapeAtAnyPixelDensity) {
    for (int density : {1, 2, 3}) {
        SCOPED_TRACE(density);
        auto c = platform::GraphicsContext::createBitmap(200 * density, 100 * density, 200, 100);
        ASSERT_TRUE(c);
        drawPage(*c);
        auto image = c->bitmapImage();
        ASSERT_TRUE(image);
        EXPECT_LT(worstDifference(*image, density), 0.03);
        // The shape itself is drawn sharp, over no shadow of its own.
        uint8_t p[4];
        image->rgbaAt(40 * density, 50 * density, p);
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[3], 255);
    }
    // Without a radius the shadow keeps its edge.
    auto sharp = platform::GraphicsContext::createBitmap(200, 100, 200, 100);
    sharp->setShadow({kShift, 0}, 0, platform::GraphicsColor{0, 0, 0, 1});
    sharp->beginTransparencyLayer();
    sharp->setFillColor({1, 0, 0, 1});
    sharp->fillRect({kLeft, kBottom, kRight - kLeft, kTop - kBottom});
    sharp->endTransparencyLayer();
    auto edge = sharp->bitmapImage();
    uint8_t in[4], out[4];
    edge->rgbaAt(121, 50, in);
    edge->rgbaAt(118, 50, out);
    EXPECT_EQ(in[3], 255);
    EXPECT_EQ(out[3], 0);
}

TEST(ShadowBlur, APDFShadowIsTheSameBlurredImage) {
    ASSERT_TRUE(fs::exists("/usr/bin/pdftoppm")) << "pdftoppm is missing: run scripts/install-deps";
    auto c = platform::GraphicsContext::createPDF(200, 100);
    ASSERT_TRUE(c);
    drawPage(*c);
    const std::vector<uint8_t> pdf = c->finishDocument();
    const fs::path dir = fs::temp_directory_path() / ("ambrel-shadow-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "s.pdf", std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    // Rendered on white at 144 pixels per inch: opacity is one minus the grey.
    const std::string command = "/usr/bin/pdftoppm -png -r 144 -singlefile " + (dir / "s.pdf").string() + " " +
                                (dir / "s").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto page = platform::ImageIO::decodeFile(dir / "s.png");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->pixelsWide(), 400);
    auto alpha = platform::BitmapImage::createRGBA(400, 200);
    ASSERT_TRUE(alpha);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            uint8_t p[4];
            page->rgbaAt(x, y, p);
            alpha->mutableRow(y)[4 * x + 3] = uint8_t(255 - p[1]);
        }
    // The renderer resamples the embedded mask (a shift of a fraction of a
    // point), hence a wider margin than for the bitmaps.
    EXPECT_LT(worstDifference(*alpha, 2), 0.065);
    fs::remove_all(dir);
}

}  // namespace
