#pragma once
// Helpers of the text tests: styles in the pinned fonts, renders on white,
// and the comparison of a render with a reference image made once and
// looked at by eye (AMBREL_WRITE_TEXT_REFERENCES=1 writes them anew).
#include <gtest/gtest.h>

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
inline std::shared_ptr<BitmapImage> renderOnWhite(const VQDrawingBasic& node, double w, double h, double scale = 2) {
    auto context = GraphicsContext::createBitmap(static_cast<int>(w * scale), static_cast<int>(h * scale), w, h);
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

inline ImageDifference difference(const BitmapImage& a, const BitmapImage& b) {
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
inline void expectMatchesReference(const BitmapImage& image, const std::string& name) {
    const auto reference = ambrel_test::dataDir() / "shared" / "quartztext" / (name + ".png");
    auto png = ImageIO::encodePNG(image);
    ASSERT_TRUE(png);
    if (std::getenv("AMBREL_WRITE_TEXT_REFERENCES")) {
        std::filesystem::create_directories(reference.parent_path());
        quartz_test::writeFile(reference, *png);
        return;
    }
    auto expected = ImageIO::decodeFile(reference);
    ASSERT_TRUE(expected) << reference << " is missing";
    const ImageDifference d = difference(image, *expected);
    const bool matches = d.meanDifference < 1.5 && d.differingShare < 0.004;
    if (!matches) quartz_test::writeFile(std::filesystem::temp_directory_path() / (name + "-rendered.png"), *png);
    EXPECT_TRUE(matches) << name << ": mean difference " << d.meanDifference << ", share of differing pixels "
                         << d.differingShare << " (render written to the temporary folder)";
}

} // namespace text_test
