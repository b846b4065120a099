// The tiles a window's image is handed to the display in: a drawn
// rectangle makes again only the tiles it touches, each showing the
// image's pixels at its place, at the display's scale, as a texture or as
// a cairo drawing alike; a tile not made again is the same node.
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

// Render nodes need GTK's node types, which GTK registers even without a display.
void registerNodeTypes() {
    static const bool once = (gtk_init_check(), true);
    (void)once;
}

// What a node shows, drawn alone at a scale into an image of pixels.
std::vector<uint32_t> shown(GskRenderNode* node, int width, int height, int scale) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_set_device_scale(image, scale, scale);
    cairo_t* cr = cairo_create(image);
    gsk_render_node_draw(node, cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y)
        std::memcpy(words.data() + size_t(y) * size_t(width), cairo_image_surface_get_data(image) + size_t(y) * size_t(stride),
                    size_t(width) * 4);
    cairo_surface_destroy(image);
    return words;
}

const platform::ScreenImageTiles::Kind kKinds[] = {platform::ScreenImageTiles::Kind::Textures,
                                                   platform::ScreenImageTiles::Kind::Drawings};

TEST(ScreenImageTiles, ADrawnRectangleMakesAgainOnlyTheTilesItTouches) {
    registerNodeTypes();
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
    for (const auto kind : kKinds) {
        platform::ScreenImageTiles tiles;
        tiles.reset(pixels.drawn, 1, kind);
        tiles.update(pixels.drawn, {});
        EXPECT_EQ(tiles.lastMade(), 6) << "a reset makes every tile";
        for (const Case& c : cases) {
            tiles.update(pixels.drawn, {c.part});
            EXPECT_EQ(tiles.lastMade(), c.made) << c.part.x << " " << c.part.y;
        }
        GskRenderNode* kept = tiles.tile(2, 1);
        tiles.update(pixels.drawn, {{10, 10, 5, 5}});
        EXPECT_EQ(tiles.tile(2, 1), kept) << "an untouched tile is the node shown before";
    }
}

TEST(ScreenImageTiles, TilesShowThePixelsAtTheirPlaceAtTheDisplaysScale) {
    registerNodeTypes();
    for (const auto kind : kKinds) {
        SCOPED_TRACE(kind == platform::ScreenImageTiles::Kind::Drawings ? "drawings" : "textures");
        // 150 x 100 points at 2 pixels a point: tiles of 256 pixels.
        Pixels pixels(300, 200);
        platform::ScreenImageTiles tiles;
        tiles.reset(pixels.drawn, 2, kind);
        tiles.update(pixels.drawn, {});
        EXPECT_EQ(tiles.lastMade(), 2);
        pixels.words[size_t(150) * 300 + 260] = 0xFF123456u;  // a pixel of the right-hand tile
        tiles.update(pixels.drawn, {{130, 75, 1, 1}});
        EXPECT_EQ(tiles.lastMade(), 1);
        const platform::GraphicsRect place = tiles.placeOf(1, 0);
        EXPECT_EQ(place, (platform::GraphicsRect{128, 0, 22, 100})) << "44 by 200 pixels";
        ASSERT_TRUE(tiles.tile(1, 0));
        EXPECT_FALSE(tiles.tile(2, 0));
        // The tiles drawn together at the scale are the image, pixel for pixel.
        std::vector<GskRenderNode*> both = {tiles.tile(0, 0), tiles.tile(1, 0)};
        GskRenderNode* whole = gsk_container_node_new(both.data(), both.size());
        const std::vector<uint32_t> got = shown(whole, 300, 200, 2);
        gsk_render_node_unref(whole);
        EXPECT_EQ(got[size_t(150) * 300 + 260], 0xFF123456u);
        EXPECT_EQ(got, pixels.words);
    }
}

}  // namespace ScreenImageTilesTest
