#pragma once
// Helpers of the text tests: styles in the pinned fonts, renders on white,
// and the comparison of a render with a reference image made once and
// looked at by eye (AMBREL_WRITE_TEXT_REFERENCES=1 writes them anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"
#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"
#include "tests/support/TestSupport.h"

namespace text_test {

inline VQDrawingStyleFont::Ptr style(double size = 12, const VQColor& color = VQColor::rgb(0, 0, 0),
                                     const std::string& name = "Helvetica") {
    return VQDrawingStyleFont::styleWithFont(name, size, color);
}

// The node drawn on white into w x h points at `scale` pixels per point.
inline std::shared_ptr<platform::BitmapImage> renderOnWhite(const VQDrawingBasic& node, double w, double h, double scale = 2) {
    auto context = platform::GraphicsContext::createBitmap(static_cast<int>(w * scale), static_cast<int>(h * scale), w, h);
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({0, 0, w, h});
    auto drawing = VQDrawingContext::createWithContext(context.get());
    node.drawToCurrentContext(*drawing);
    return context->bitmapImage();
}

struct ImageDifference {
    double meanDifference = 0;   // per channel, 0..255
    double differingShare = 0;   // pixels with a channel off by more than 64
};

inline ImageDifference difference(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    ImageDifference d;
    if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh()) return {255, 1};
    double sum = 0;
    long differing = 0;
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) {
            uint8_t p[4], q[4];
            a.rgbaAt(x, y, p);
            b.rgbaAt(x, y, q);
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int delta = std::abs(p[c] - q[c]);
                sum += delta;
                worst = std::max(worst, delta);
            }
            differing += worst > 64;
        }
    const double pixels = static_cast<double>(a.pixelsWide()) * a.pixelsHigh();
    d.meanDifference = sum / (4 * pixels);
    d.differingShare = differing / pixels;
    return d;
}

// Compares with tests/data/shared/quartztext/<name>.png (a small share of
// pixels may differ by antialiasing); writes the render beside the build
// for a look when it does not match.
inline void expectMatchesReference(const platform::BitmapImage& image, const std::string& name) {
    const auto reference = ambrel_test::dataDir() / "shared" / "quartztext" / (name + ".png");
    auto png = platform::ImageIO::encodePNG(image);
    ASSERT_TRUE(png);
    if (std::getenv("AMBREL_WRITE_TEXT_REFERENCES")) {
        std::filesystem::create_directories(reference.parent_path());
        quartz_test::writeFile(reference, *png);
        return;
    }
    auto expected = platform::ImageIO::decodeFile(reference);
    ASSERT_TRUE(expected) << reference << " is missing";
    const ImageDifference d = difference(image, *expected);
    const bool matches = d.meanDifference < 1.5 && d.differingShare < 0.004;
    if (!matches) quartz_test::writeFile(std::filesystem::temp_directory_path() / (name + "-rendered.png"), *png);
    EXPECT_TRUE(matches) << name << ": mean difference " << d.meanDifference << ", share of differing pixels "
                         << d.differingShare << " (render written to the temporary folder)";
}

} // namespace text_test

namespace text_test {

// The box of the pixels darker than mid-grey on white (x, y from the top-left; width 0 when none).
struct InkBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// Pixels whose red, green or blue (composited on white) is below mid-grey.
inline int darkCount(const platform::BitmapImage& image, int channel = -1) {
    int n = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t p[4];
            image.rgbaAt(x, y, p);
            const int v = channel < 0 ? std::min({p[0], p[1], p[2]}) : p[channel];
            n += 255 - (255 - v) * p[3] / 255 <= 128;
        }
    return n;
}

inline InkBox inkBox(const platform::BitmapImage& image) {
    InkBox b{image.pixelsWide(), image.pixelsHigh(), -1, -1};
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t p[4];
            image.rgbaAt(x, y, p);
            // Composited on white: dark where a colour channel is low and the pixel is opaque.
            const int darkest = std::min({p[0], p[1], p[2]});
            const int onWhite = 255 - (255 - darkest) * p[3] / 255;
            if (onWhite > 128) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    if (b.x1 < 0) return InkBox{};
    return b;
}

// An SVG document rendered by rsvg-convert (which must be installed) at w x h pixels.
inline std::shared_ptr<platform::BitmapImage> rsvgRender(const std::string& svg, int w, int h) {
    quartz_test::requireTool("/usr/bin/rsvg-convert");
    auto dir = ambrel_test::freshDir("text-svg");
    quartz_test::writeFile(dir / "in.svg", svg);
    auto result = quartz_test::run("/usr/bin/rsvg-convert -w " + std::to_string(w) + " -h " + std::to_string(h) +
                                   " -o " + (dir / "out.png").string() + " " + (dir / "in.svg").string());
    EXPECT_EQ(result.status, 0) << result.output;
    return platform::ImageIO::decodeFile(dir / "out.png");
}

// Whether xmllint (which must be installed) reads the document as well-formed XML.
inline bool wellFormed(const std::string& xml) {
    quartz_test::requireTool("/usr/bin/xmllint");
    auto dir = ambrel_test::freshDir("text-xml");
    quartz_test::writeFile(dir / "doc.svg", xml);
    auto lint = quartz_test::run("/usr/bin/xmllint --noout --nonet " + (dir / "doc.svg").string());
    return lint.status == 0;
}

} // namespace text_test
