// The tiles a window's image is handed to the display in: a drawn
// rectangle makes again only the tiles it touches, each holding the
// image's pixels at its place, at the display's scale.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstring>
#include <vector>

#include "platform/Screen/ScreenImageTiles.h"

namespace ScreenImageTilesTest {

// Pixels whose every word tells its place.
struct Pixels {
    Pixels(int w, int h) : words(size_t(w) * size_t(h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) words[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | uint32_t(y << 12 | x);
        drawn = {reinterpret_cast<const unsigned char*>(words.data()), w, h, w * 4};
    }
    std::vector<uint32_t> words;
    platform::GraphicsContext::DrawnPixels drawn;
};

TEST(ScreenImageTiles, ADrawnRectangleMakesAgainOnlyTheTilesItTouches) {
    struct Case {
        platform::GraphicsRect part;  // points, y down
        int made;
    };
    // 300 x 200 points at one pixel a point: tiles of 128 points, 3 by 2.
    const Case cases[] = {
        {{10, 10, 5, 5}, 1},      // inside the first tile
        {{120, 120, 20, 20}, 4},  // over the corner of four tiles
        {{0, 0, 300, 200}, 6},
        {{290, 190, 50, 50}, 1},  // reaching past the image
        {{400, 10, 5, 5}, 0},     // beside it
        {{128, 0, 0, 10}, 0},     // empty
    };
    Pixels pixels(300, 200);
    platform::ScreenImageTiles tiles;
    tiles.reset(pixels.drawn, 1);
    tiles.update(pixels.drawn, {});
    EXPECT_EQ(tiles.lastMade(), 6) << "a reset makes every tile";
    for (const Case& c : cases) {
        tiles.update(pixels.drawn, {c.part});
        EXPECT_EQ(tiles.lastMade(), c.made) << c.part.x << " " << c.part.y;
    }
}

TEST(ScreenImageTiles, TilesHoldThePixelsAtTheirPlaceAtTheDisplaysScale) {
    // 150 x 100 points at 2 pixels a point: tiles of 256 pixels.
    Pixels pixels(300, 200);
    platform::ScreenImageTiles tiles;
    tiles.reset(pixels.drawn, 2);
    tiles.update(pixels.drawn, {});
    EXPECT_EQ(tiles.lastMade(), 2);
    pixels.words[size_t(150) * 300 + 260] = 0xFF123456u;  // a pixel of the right-hand tile
    tiles.update(pixels.drawn, {{130, 75, 1, 1}});
    EXPECT_EQ(tiles.lastMade(), 1);
    const platform::GraphicsRect place = tiles.placeOf(1, 0);
    EXPECT_EQ(place, (platform::GraphicsRect{128, 0, 22, 100})) << "44 by 200 pixels";
    GdkTexture* texture = tiles.tile(1, 0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(gdk_texture_get_width(texture), 44);
    EXPECT_FALSE(tiles.tile(2, 0));
    std::vector<uint32_t> got(size_t(44) * 200);
    gdk_texture_download(texture, reinterpret_cast<guchar*>(got.data()), 44 * 4);
    EXPECT_EQ(got[size_t(150) * 44 + 4], 0xFF123456u);
    EXPECT_EQ(got[0], pixels.words[256]);
}

}  // namespace ScreenImageTilesTest
