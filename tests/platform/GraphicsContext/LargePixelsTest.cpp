// Large bitmaps take their pixels from blocks on huge pages, the block of
// the last one let go kept for the next: every new bitmap starts clear,
// whatever the one before it in the same memory drew, and draws as a bitmap
// of the library's own memory does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsLargePixels.h"
#include "platform/ImageIO/BitmapImage.h"

using platform::GraphicsContext;

namespace {

long inkedPixels(const platform::BitmapImage& image) {
    long inked = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t p[4];
            image.rgbaAt(x, y, p);
            inked += p[0] || p[1] || p[2] || p[3];
        }
    return inked;
}

}  // namespace

TEST(LargePixelBlocks, EveryLargeBitmapStartsClearAfterOneDrawnBefore) {
    // The same size again, a somewhat smaller one (which fits the kept
    // block), a larger one and one too small for a huge page.
    const int sizes[][2] = {{1200, 800}, {1200, 800}, {1100, 700}, {1600, 1200}, {300, 200}, {1200, 800}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        auto c = GraphicsContext::createBitmap(size[0], size[1], size[0], size[1]);
        ASSERT_TRUE(c);
        const auto blank = c->bitmapImage();
        ASSERT_TRUE(blank);
        EXPECT_EQ(inkedPixels(*blank), 0);
        c->setFillColor({0.9, 0.2, 0.1, 1});
        c->fillRect({0, 0, double(size[0]), double(size[1])});
        EXPECT_EQ(inkedPixels(*c->bitmapImage()), long(size[0]) * size[1]);
    }
}

TEST(LargePixelBlocks, OnlyBitmapsOfAHugePageOrMoreTakeThem) {
    EXPECT_EQ(platform::LargePixelBlocks::createSurface(300, 200), nullptr);
    EXPECT_EQ(platform::LargePixelBlocks::createSurface(0, 4000), nullptr);
    if (cairo_surface_t* s = platform::LargePixelBlocks::createSurface(1024, 512)) {  // where the system has huge pages
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(s), 1024);
        EXPECT_EQ(cairo_image_surface_get_stride(s), 4096);
        const unsigned char* data = cairo_image_surface_get_data(s);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % platform::LargePixelBlocks::kHugePage, 0u);
        cairo_surface_destroy(s);
    }
}
