// The text's colour put through its coverage mask straight onto an image
// must give every pixel the library's own OVER through that mask gives it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/GraphicsContext/GraphicsMaskComposite.h"

using namespace platform;

namespace {

struct Colour {
    double red, green, blue;
};

// Premultiplied pixels: no channel above the alpha.
std::vector<uint32_t> ground(std::mt19937& random, size_t n) {
    std::vector<uint32_t> out(n);
    for (uint32_t& p : out) {
        const unsigned alpha = random() % 4 == 0 ? 255 : random() % 256;
        p = alpha << 24;
        for (int shift = 0; shift < 24; shift += 8) p |= (random() % (alpha + 1)) << shift;
    }
    return out;
}

// Rows of one premultiplied colour each, as a grid's stripes, some with a
// few pixels of another colour in them.
std::vector<uint32_t> stripes(std::mt19937& random, size_t n, size_t width) {
    std::vector<uint32_t> out = ground(random, n);
    for (size_t y = 0; y * width < n; ++y) {
        const uint32_t colour = out[y * width];
        for (size_t x = 0; x < width; ++x) out[y * width + x] = colour;
        if (y % 3 == 0)
            for (int k = 0; k < 4; ++k) out[y * width + random() % width] = ground(random, 1)[0];
    }
    return out;
}

// Every coverage value, with runs of empty and full ones as text leaves them.
std::vector<uint8_t> coverage(std::mt19937& random, size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n;) {
        const size_t run = 1 + random() % 40;
        const int kind = int(random() % 4);
        for (size_t k = 0; k < run && i < n; ++k, ++i)
            out[i] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(kind == 2 ? i % 256 : random() % 256);
    }
    return out;
}

std::vector<uint32_t> throughTheLibrary(std::vector<uint32_t> pixels, std::vector<uint8_t> mask, int width,
                                        const Colour& c) {
    const int height = int(pixels.size()) / width;
    const int maskStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    std::vector<uint8_t> strided(size_t(maskStride) * size_t(height));
    for (int y = 0; y < height; ++y) std::memcpy(&strided[size_t(y * maskStride)], &mask[size_t(y * width)], size_t(width));
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_surface_t* m = cairo_image_surface_create_for_data(strided.data(), CAIRO_FORMAT_A8, width, height, maskStride);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, 1);
    cairo_mask_surface(cr, m, 0, 0);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(m);
    cairo_surface_destroy(target);
    return pixels;
}

}  // namespace

TEST(MaskComposite, EveryPixelIsTheLibrarysOverThroughTheMask) {
    std::mt19937 random(86);
    const Colour colours[] = {{0, 0, 0}, {1, 1, 1}, {0.6, 0.1, 0.2}, {1, 0.231, 0.188}, {0.957, 0.961, 0.961},
                              {0.1, 0.2, 0.6}, {0.5, 0.5, 0.5}, {0.003, 0.998, 0.4999}};
    // A width that is not a multiple of sixteen leaves a tail of single pixels in every row.
    const int width = 1021, height = 24;
    for (const Colour& c : colours) {
        SCOPED_TRACE(testing::Message() << c.red << " " << c.green << " " << c.blue);
        const uint32_t colour = maskcomposite::pixelOfColour(c.red, c.green, c.blue);
        // The form this processor uses, and those of processors without the widest or the wider registers.
        const auto forms = {&maskcomposite::compositeRow, &maskcomposite::compositeRowEight,
                            &maskcomposite::compositeRowNarrow};
        // Over pixels of every kind, and over rows of one colour (which may be looked up instead).
        for (const bool striped : {false, true})
            for (auto composite : forms) {
                SCOPED_TRACE(striped ? "striped" : "every kind");
                const auto pixels =
                    striped ? stripes(random, size_t(width * height), width) : ground(random, size_t(width * height));
                const auto mask = coverage(random, size_t(width * height));
                const auto expected = throughTheLibrary(pixels, mask, width, c);
                auto ours = pixels;
                for (int y = 0; y < height; ++y)
                    composite(&ours[size_t(y * width)], &mask[size_t(y * width)], width, colour);
                long differing = 0;
                for (size_t i = 0; i < ours.size(); ++i) differing += ours[i] != expected[i];
                EXPECT_EQ(differing, 0);
                long changed = 0;
                for (size_t i = 0; i < ours.size(); ++i) changed += ours[i] != pixels[i];
                EXPECT_GT(changed, width * height / 3);
            }
    }
}

// The clip as whole pixels of the image, or nothing where the colour cannot
// go straight onto it.
TEST(MaskComposite, TheClipIsWholePixelsOfAnImageOrNothing) {
    struct Case {
        const char* name;
        double scale;
        void (*prepare)(cairo_t*);
        bool direct;
        long area;  // pixels within the boxes
    };
    const Case cases[] = {
        {"no clip: the whole image", 1, [](cairo_t*) {}, true, 10000},
        {"a rectangle", 1,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 10, 20, 30, 40);
             cairo_clip(cr);
         },
         true, 1200},
        {"a rectangle at two pixels a point", 2,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 10, 20, 30, 40);
             cairo_clip(cr);
         },
         true, 4800},
        {"two rectangles, one over the edge", 1,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 0, 0, 10, 10);
             cairo_rectangle(cr, 90, 90, 50, 50);
             cairo_clip(cr);
         },
         true, 100 + 10 * 10},
        {"nothing left", 1,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 0, 0, 10, 10);
             cairo_clip(cr);
             cairo_rectangle(cr, 50, 50, 10, 10);
             cairo_clip(cr);
         },
         true, 0},
        {"half pixels", 1,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 10.5, 20, 30, 40);
             cairo_clip(cr);
         },
         false, 0},
        {"a triangle", 1,
         [](cairo_t* cr) {
             cairo_move_to(cr, 0, 0);
             cairo_line_to(cr, 50, 0);
             cairo_line_to(cr, 0, 50);
             cairo_close_path(cr);
             cairo_clip(cr);
         },
         false, 0},
        {"another operator", 1,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 10, 20, 30, 40);
             cairo_clip(cr);
             cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
         },
         false, 0},
        {"in a group", 1,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 10, 20, 30, 40);
             cairo_clip(cr);
             cairo_push_group(cr);
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = int(100 * c.scale);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_surface_set_device_scale(s, c.scale, c.scale);
        cairo_t* cr = cairo_create(s);
        c.prepare(cr);
        // The text is drawn under its own turned space: the boxes do not depend on it.
        cairo_scale(cr, 1, -1);
        const auto boxes = maskcomposite::directBoxes(cr);
        EXPECT_EQ(bool(boxes), c.direct);
        if (boxes) {
            long area = 0;
            for (const auto& b : *boxes) {
                EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= side && b.y1 <= side && b.x0 < b.x1 && b.y0 < b.y1);
                area += (b.x1 - b.x0) * (b.y1 - b.y0);
            }
            EXPECT_EQ(area, c.area);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    cairo_surface_t* alphaOnly = cairo_image_surface_create(CAIRO_FORMAT_A8, 10, 10);
    cairo_t* cr = cairo_create(alphaOnly);
    cairo_rectangle(cr, 0, 0, 5, 5);
    cairo_clip(cr);
    EXPECT_FALSE(maskcomposite::directBoxes(cr)) << "a mask image";
    cairo_destroy(cr);
    cairo_surface_destroy(alphaOnly);
}
