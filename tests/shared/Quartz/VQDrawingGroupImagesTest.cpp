/*
 * Renders small groups of blue squares to bitmaps, images, SVG and PDF and checks sizes and single
 * pixels against values worked out by hand. The frame set on a group picks the region that is
 * drawn and so the size of the result. Bitmaps are read back in memory, while the PDF goes through
 * a file and the poppler tools. The last test draws one finished tree from four threads and
 * expects the bytes of an earlier drawing.
 */
#include <gtest/gtest.h>

#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

VQDrawingPathRectangle::Ptr filled(VQRect r) {
    auto node = VQDrawingPathRectangle::createWithRect(r);
    node->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 1)));
    return node;
}

} // namespace

TEST(VQDrawingGroupImages, BitmapVersions) {
    auto g = VQDrawingGroup::createWithDrawingObject(filled({0, 0, 50, 25}));
    g->setGroupFrame({0, 0, 100, 50});
    // The argument is the size of a pixel in points, so 0.5 turns the 100 × 50 frame into 200 ×
    // 100 pixels. The square then covers pixels 0 to 100 by 0 to 50: (10, 10) is inside, (150, 80)
    // outside.
    auto half = g->bitmapVersionPixelSize(0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->pixelWidth(), 200);
    EXPECT_EQ(half->pixelHeight(), 100);
    EXPECT_EQ(half->drawInside(), (VQRect{0, 0, 100, 50}));
    EXPECT_EQ(quartz_test::alphaAt(*half->bitmap(), 10, 10), 255);
    EXPECT_EQ(quartz_test::alphaAt(*half->bitmap(), 150, 80), 0);

    auto moved = VQDrawingGroup::createWithDrawingObject(filled({10, 10, 5, 5}));
    moved->setGroupFrame({10, 10, 100, 50});
    auto leaf = moved->bitmapVersion();
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->drawInside(), (VQRect{10, 10, 100, 50}));
    EXPECT_EQ(quartz_test::alphaAt(*leaf->bitmap(), 2, 2), 255);  // content shifted by the frame's origin

    auto fractional = VQDrawingGroup::createWithDrawingObject(filled({0, 0, 1, 1}));
    fractional->setGroupFrame({0, 0, 100.7, 50});
    // A fraction of a pixel is cut off, not rounded: 100.7 gives 100.
    EXPECT_EQ(fractional->bitmapVersion()->pixelWidth(), 100);

    auto rotated = VQDrawingGroup::createWithDrawingObject(filled({0, 0, 10, 10}));
    rotated->setGroupFrame({0, 0, 20, 20});
    rotated->rotateAroundWithAngle({10, 10}, 0.5);
    quartz_test::clearMessages();
    // A rotated group is refused here with a message, yet bitmapImageVersion below still draws it,
    // at two pixels per point: 20 points give 40 pixels.
    EXPECT_EQ(rotated->bitmapVersion(), nullptr);
    EXPECT_TRUE(quartz_test::received("Can not cache a bitmap version for a shifted group."));
    auto image = rotated->bitmapImageVersion();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 40);
    EXPECT_EQ(image->pointWidth(), 20);
    EXPECT_GT(quartz_test::inkCount(*image), 100);
}

TEST(VQDrawingGroupImages, ImagesOnABackgroundAndOfARectangle) {
    auto g = VQDrawingGroup::createWithDrawingObject(filled({5, 5, 2, 2}));
    g->setGroupFrame({5, 5, 10, 10});
    auto images = g->imageVersionWithBackground(VQColor::grey(1));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->pixelsWide(), 10);
    EXPECT_EQ(images[1]->pixelsWide(), 20);
    uint8_t p[4];
    images[0]->rgbaAt(9, 0, p);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 255);  // white backed
    // rgbaAt counts rows from the top, so row 9 of 10 is the lower edge of the frame, where the
    // square at the frame's origin lies.
    images[0]->rgbaAt(0, 9, p);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[0], 0);  // the blue square at the frame's corner
    EXPECT_TRUE(g->imageVersion().size() == 2);

    // Sizes are rounded to the nearest pixel here, unlike in bitmapVersion: 4.4 gives 4 and 4.6
    // gives 5. A width of 0.2 leaves no pixel, and the result is null.
    auto rough = g->bitmapImageVersionForRect({4, 4, 4.4, 4.6}, false);
    ASSERT_TRUE(rough);
    EXPECT_EQ(rough->pixelsWide(), 4);
    EXPECT_EQ(rough->pixelsHigh(), 5);
    EXPECT_EQ(g->bitmapImageVersionForRect({0, 0, 0.2, 10}, true), nullptr);
    auto none = VQDrawingGroup::create();
    EXPECT_EQ(none->bitmapImageVersion(), nullptr);
    EXPECT_TRUE(none->imageVersion().empty());
}

TEST(VQDrawingGroupImages, PDFPagesMeasuredAndRenderedByPoppler) {
    quartz_test::requireTool("/usr/bin/pdfinfo");
    quartz_test::requireTool("/usr/bin/pdftoppm");
    auto g = VQDrawingGroup::create();
    g->addObject(filled({10, 10, 20, 20}));
    // The page takes its size from the frame, but the content is not moved by the frame's origin:
    // the square stays at 10 to 30 on the page although the frame starts at (50, 50).
    g->setGroupFrame({50, 50, 100, 80});
    EXPECT_FALSE(VQDrawingGroup::create()->pdfData());
    auto pdf = g->pdfData();
    ASSERT_TRUE(pdf);
    auto dir = ambrel_test::freshDir("group-pdf");
    quartz_test::writeFile(dir / "page.pdf", *pdf);
    auto info = quartz_test::run("/usr/bin/pdfinfo " + (dir / "page.pdf").string());
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Pages:           1"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Page size:       100 x 80 pts"), std::string::npos) << info.output;
    auto rendered = quartz_test::run("/usr/bin/pdftoppm -png -r 72 " + (dir / "page.pdf").string() + " " +
                                     (dir / "page").string());
    EXPECT_EQ(rendered.status, 0) << rendered.output;
    auto image = platform::ImageIO::decodeFile(dir / "page-1.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelsWide(), 100);
    uint8_t p[4];
    image->rgbaAt(20, 80 - 1 - 20, p);  // the group's (20, 20): inside the square, lower left of the page
    EXPECT_LT(p[0], 30);
    EXPECT_GT(p[2], 200);
    image->rgbaAt(60, 20, p);
    EXPECT_GT(p[0], 200);  // white paper
}

TEST(VQDrawingGroupImages, AFinishedTreeIsDrawnFromSeveralThreadsAtOnce) {
    auto root = VQDrawingGroup::create();
    for (int i = 0; i < 20; ++i) {
        // Neighbours lie 2 by 1 apart and are 3 wide, so they overlap, and at an opacity of 0.8 a
        // wrong drawing order or opacity would change the bytes.
        auto inner = VQDrawingGroup::createWithDrawingObject(filled({i * 2.0, i * 1.0, 3, 3}));
        inner->setAlpha(0.8);
        inner->setDescriptionString("g" + std::to_string(i));
        root->addObject(inner);
    }
    root->setGroupFrame({0, 0, 50, 30});
    auto reference = root->bitmapVersion()->bitmap();
    const std::string svg = root->svgForm(50, 30);
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 5; ++k) {
                auto image = root->bitmapVersion()->bitmap();
                if (std::memcmp(image->bitmapData(), reference->bitmapData(),
                                static_cast<size_t>(reference->bytesPerPlane())) != 0)
                    ++mismatches;
                if (root->svgForm(50, 30) != svg) ++mismatches;
                root->boundingRectangle();
                root->qxgDescription();
            }
        });
    // The threads hold references to locals of this test, so they must end before the count is
    // read and the locals go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches, 0);
}
