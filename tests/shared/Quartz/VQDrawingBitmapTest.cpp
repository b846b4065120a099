/*
 * Exercises bitmap nodes and the pixel operations beside them on tiny images whose bytes are
 * known. The two helpers build grey and RGBA images, nodes are made from these with a target
 * rectangle, and the results are read back as rectangles, pixels or SVG text. Refused input gives
 * null, and several cases also look for the reported message, so the shared message list is
 * emptied before those calls.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQBitmapEnlargement.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace {

// The values are copied in one run, top row first, so rows must lie without padding between them
// and there may be no more than w * h values.
std::shared_ptr<platform::BitmapImage> grey(int w, int h, std::initializer_list<uint8_t> values) {
    auto b = platform::BitmapImage::create(w, h, 8, 1, false, platform::BitmapImage::ColorSpace::CalibratedWhite);
    std::copy(values.begin(), values.end(), b->mutableBitmapData());
    return b;
}

std::shared_ptr<platform::BitmapImage> rgba(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto image = platform::BitmapImage::createRGBA(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->mutableRow(y) + 4 * x;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    return image;
}

} // namespace

TEST(VQDrawingBitmap, GreyBitmapsBecomeRGBAndOthersStay) {
    auto node = VQDrawingBitmap::createBitmap(grey(2, 2, {10, 20, 30, 40}), {0, 0, 2, 2});
    ASSERT_TRUE(node->bitmap());
    EXPECT_EQ(node->bitmap()->samplesPerPixel(), 3);
    // The second row 30, 40 becomes 30 30 30 40 40 40, so samples 3 and 5 both belong to its
    // second pixel.
    EXPECT_EQ(node->bitmap()->row(1)[3], 40);
    EXPECT_EQ(node->bitmap()->row(1)[5], 40);
    auto sixteen = platform::BitmapImage::create(2, 2, 16, 2, true, platform::BitmapImage::ColorSpace::CalibratedWhite);
    auto kept = VQDrawingBitmap::createBitmap(sixteen, {0, 0, 2, 2});
    // A 16-bit grey image with alpha is not converted: the node holds the very same image.
    EXPECT_EQ(kept->bitmap(), sixteen);
    EXPECT_TRUE(kept->containsTransparency());
    quartz_test::clearMessages();
    EXPECT_EQ(VQDrawingBitmap::createBitmap(nullptr, {}), nullptr);
    EXPECT_TRUE(quartz_test::received("Handing in a nil bitmap"));
    EXPECT_EQ(kept->memoryUsed(), 2 * 16);  // pixels counted twice for a node made from a pixel bitmap
    EXPECT_EQ(VQDrawingBitmap::createCG(sixteen, {0, 0, 2, 2})->memoryUsed(), 0);
}

TEST(VQDrawingBitmap, MagnifiedAndMagnifierCopies) {
    auto node = VQDrawingBitmap::createBitmap(rgba(10, 10, 0, 0, 0, 255), {1, 2, 10, 20});
    node->setInterpolation(3);
    auto twice = std::dynamic_pointer_cast<VQDrawingBitmap>(node->magnify(2));
    EXPECT_EQ(twice->drawInside(), (VQRect{2, 4, 20, 40}));
    EXPECT_EQ(twice->interpolation(), 3);
    EXPECT_EQ(node->magnify(1), node);
    auto wide = VQDrawingBitmap::createBitmap(rgba(10, 10, 0, 0, 0, 255), {0, 0, 10, 10});
    wide->setInterpolation(3);
    // Ten pixels over ten units, enlarged three times, drop from interpolation 3 to 1, while a
    // factor of 1.5 keeps the 3. The node's own setting is not touched, as the second call shows.
    auto coarse = std::dynamic_pointer_cast<VQDrawingBitmap>(wide->scaleBy(3, {0, 0}, {0, 0}, {0, 0, 100, 100}));
    EXPECT_EQ(coarse->interpolation(), 1);
    auto fine = std::dynamic_pointer_cast<VQDrawingBitmap>(wide->scaleBy(1.5, {0, 0}, {0, 0}, {0, 0, 100, 100}));
    EXPECT_EQ(fine->interpolation(), 3);
    // The last rectangle does not meet the image's 0 to 10 square, so the result is null even at a
    // factor of 1.
    EXPECT_EQ(wide->scaleBy(1, {0, 0}, {0, 0}, {50, 50, 10, 10}), nullptr);
    // The lower edges belong to the image and the upper ones do not: 0 is a hit, x = 10 is not.
    EXPECT_TRUE(wide->hitTestForPointScale({0, 0}, 1));
    EXPECT_FALSE(wide->hitTestForPointScale({10, 5}, 1));
}

TEST(VQDrawingBitmap, DrawsStretchedAndItsOpaqueVersionIsOverWhite) {
    auto half = VQDrawingBitmap::createBitmap(rgba(2, 2, 255, 0, 0, 128), {5, 5, 10, 10});
    auto image = quartz_test::render(*half, 20, 20);
    EXPECT_NEAR(quartz_test::alphaAt(*image, 10, 10), 128, 2);
    EXPECT_EQ(quartz_test::alphaAt(*image, 2, 2), 0);
    auto opaque = std::dynamic_pointer_cast<VQDrawingBitmap>(half->nonTransparentVersion());
    ASSERT_NE(opaque, half);
    EXPECT_FALSE(opaque->containsTransparency());
    EXPECT_EQ(opaque->drawInside(), (VQRect{5, 5, 10, 10}));
    uint8_t p[4];
    opaque->cgBitmap()->rgbaAt(0, 0, p);
    // Half-transparent red over white: red stays 255, green is 0 plus the 127 parts of white that
    // show through.
    EXPECT_EQ(p[0], 255);
    EXPECT_NEAR(p[1], 127, 2);
    EXPECT_EQ(p[3], 255);
}

TEST(VQDrawingBitmap, PixelOperations) {
    auto row = grey(10, 1, {1, 2, 2, 10, 10, 10, 7, 7, 7, 99});
    auto averaged = VQBitmapEnlargement::averageXPixels(row, 3);
    ASSERT_EQ(averaged->pixelsWide(), 3);
    // Groups of three: 1, 2, 2 average 1.67, which rounds to 2. The tenth pixel fills no group and
    // is dropped, so the 99 appears nowhere.
    EXPECT_EQ(averaged->row(0)[0], 2);
    EXPECT_EQ(averaged->row(0)[1], 10);
    EXPECT_EQ(VQBitmapEnlargement::averageXPixels(row, 1), row);
    auto column = grey(1, 4, {0, 1, 10, 20});
    EXPECT_EQ(VQBitmapEnlargement::averageYPixels(column, 2)->row(0)[0], 1);  // 0.5 rounds away from zero
    EXPECT_EQ(VQBitmapEnlargement::averageYPixels(column, 2)->row(1)[0], 15);

    auto small = rgba(4, 5, 1, 2, 3, 4);
    auto big = VQBitmapEnlargement::replicateRowColumn(small, 2, 3);
    EXPECT_EQ(big->pixelsWide(), 8);
    EXPECT_EQ(big->pixelsHigh(), 15);
    EXPECT_EQ(VQBitmapEnlargement::replicateRowColumn(small, 1, 1), small);
    // A factor of 0 is refused with null, whereas factors of 1 return the image itself.
    EXPECT_EQ(VQBitmapEnlargement::replicateRowColumn(small, 0, 1), nullptr);
    quartz_test::clearMessages();
    EXPECT_EQ(VQBitmapEnlargement::replicateRowColumn(rgba(100, 100, 0, 0, 0, 0), 1000, 1000), nullptr);
    EXPECT_TRUE(quartz_test::received("NSBitmapImageRep - enlargeBy: Over the maximum size"));

    auto tall = grey(1, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The row range counts from the bottom, but row(0) is the top row. The two lowest rows are
    // therefore 8 and 9, still in top-down order.
    auto bottom = VQBitmapEnlargement::cropOutColumnsRows(tall, {0, 1}, {0, 2});
    ASSERT_EQ(bottom->pixelsHigh(), 2);
    EXPECT_EQ(bottom->row(0)[0], 8);
    EXPECT_EQ(bottom->row(1)[0], 9);
    EXPECT_EQ(VQBitmapEnlargement::cropOutColumnsRows(tall, {0, 1}, {9, 2}), nullptr);
    EXPECT_TRUE(quartz_test::received("NSBitmapImageRep - cropOutRows:columns: rows out of range."));
}

TEST(VQDrawingBitmap, SVGImageElement) {
    auto node = VQDrawingBitmap::createBitmap(rgba(2, 1, 0, 255, 0, 255), {1, 2, 4, 2});
    std::string s;
    VQSVGInfo info;
    node->addToSVGStream(s, "  ", 10, info);
    // SVG places an image by its top-left corner with y running down: 10 - 2 - 2 = 6. The
    // comparison is exact, down to the two spaces before the link.
    const std::string head = "  <image x=\"1\" y=\"6\" width=\"4\" height=\"2\" preserveAspectRatio=\"none\"  "
                             "xlink:href=\"data:image/png;base64,";
    ASSERT_EQ(s.substr(0, head.size()), head);
    EXPECT_EQ(s.substr(s.size() - 4), "\"/>\n");
    // The only line break is the last character, so the base64 data must not be wrapped.
    EXPECT_EQ(s.find('\n'), s.size() - 1);
}
