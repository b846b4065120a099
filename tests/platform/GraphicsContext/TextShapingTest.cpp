// Plain labels are shaped without a full layout; what they measure and draw
// must be what the layout gives.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsTextShaping.h"
#include "platform/ImageIO/BitmapImage.h"

// Its own scope: the test program compiles this file together with others.
namespace text_shaping_test_file {

using namespace platform;

namespace {

// Both rectangles and the baseline stay in Pango units, whole numbers PANGO_SCALE to the point.
// They are measured from the layout's top left corner with y growing downwards, so callers must
// scale and flip them.
struct LayoutExtent {
    PangoRectangle ink, logical;
    int baseline;
};

// The reference the tests hold the short road to: a fresh unhinted context and the font's own
// description put through an ordinary Pango layout. Everything created here is released before
// returning, as the result holds only plain numbers.
LayoutExtent throughLayout(const std::string& text, const GraphicsFont& font) {
    PangoContext* context = textshaping::newUnhintedContext();
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* d = textshaping::descriptionFor(font);
    pango_layout_set_font_description(layout, d);
    // The layout has taken its own copy, so the description can go at once.
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    LayoutExtent e;
    pango_layout_get_extents(layout, &e.ink, &e.logical);
    e.baseline = pango_layout_get_baseline(layout);
    g_object_unref(layout);
    g_object_unref(context);
    return e;
}

struct Case {
    const char* text;
    const char* font;
    double size;
};

// The row of spaces has a logical width well beyond its ink, which tells the two rectangles apart.
const Case kCases[] = {
    {"0.12345678901234568", "Liberation Sans", 9},
    {"1111.11 -11 211", "Helvetica", 9},  // "11" kerns both of its glyphs
    {"-1.5e+300", "Helvetica", 12},
    {"AVATAR Toy 7", "Liberation Serif", 10.5},
    {"WAVE, yes; (x) = [1]", "Liberation Sans Bold", 14},
    {"  spaced  out  ", "Courier", 8},
    {"~!@#$%^&*_+{}|:\"<>?`", "Liberation Sans Italic", 11},
};

}  // namespace

TEST(TextShaping, PlainTextMeasuresAsTheLayoutDoes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        auto font = GraphicsFont::named(c.font, c.size);
        ASSERT_TRUE(font);
        // Without this check, text that fell back to the full layout would be compared with itself
        // and prove nothing.
        ASSERT_NE(textshaping::plainLine(c.text, *font), nullptr) << "plain text takes the short road";
        const GraphicsTextExtent e = GraphicsContext::measureText(c.text, *font);
        const LayoutExtent l = throughLayout(c.text, *font);
        const double s = PANGO_SCALE;
        EXPECT_DOUBLE_EQ(e.width, l.logical.width / s);
        // The ascent is counted from the logical top down to the baseline. With logical.y 0, a
        // height of 12288 and a baseline of 9216, the ascent is 9 points and the descent 3.
        EXPECT_DOUBLE_EQ(e.ascent, (l.baseline - l.logical.y) / s);
        EXPECT_DOUBLE_EQ(e.descent, (l.logical.y + l.logical.height - l.baseline) / s);
        EXPECT_DOUBLE_EQ(e.ink.x, l.ink.x / s);
        // The ink's y is its lower edge, counted upwards from the baseline. A baseline of 10240
        // with ink from 3072 and 9216 high gives -2048 / 1024, two points below the baseline.
        EXPECT_DOUBLE_EQ(e.ink.y, (l.baseline - l.ink.y - l.ink.height) / s);
        EXPECT_DOUBLE_EQ(e.ink.width, l.ink.width / s);
        EXPECT_DOUBLE_EQ(e.ink.height, l.ink.height / s);
    }
}

TEST(TextShaping, ARunsGlyphsAndAdvancesAreThoseOfEachLabelShapedAlone) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        auto font = GraphicsFont::named(c.font, c.size);
        ASSERT_TRUE(font);
        std::vector<textshaping::PlainGlyph> alone;
        PangoFont* face = nullptr;
        ASSERT_TRUE(textshaping::plainGlyphs(c.text, *font, alone, &face));
        // After another label's glyphs, as a run holds them.
        PlacedGlyphList run{{7, 3, 100, 0}};
        PangoFont* runFace = nullptr;
        ASSERT_TRUE(textshaping::placedGlyphs(c.text, *font, 4, run, &runFace));
        EXPECT_EQ(runFace, face);
        ASSERT_EQ(run.size(), alone.size() + 1);
        // The pen starts at zero although the run already holds a glyph, so advances count from
        // the label's own start. Widths of 500 and 600 without offsets give advances 0 and 500,
        // and a total of 1100.
        long x = 0;
        for (size_t k = 0; k < alone.size(); ++k) {
            const PlacedGlyph& g = run[k + 1];
            EXPECT_EQ(g.glyph, alone[k].glyph) << k;
            EXPECT_EQ(g.label, 4u) << k;
            EXPECT_EQ(g.advance, x + alone[k].xOffset) << k;
            EXPECT_EQ(g.rise, alone[k].yOffset) << k;
            x += alone[k].width;
        }
        // composedAdvance answers in Pango units and plainTextAdvance in points, hence the
        // division in the next check only.
        EXPECT_EQ(textshaping::composedAdvance(c.text, *font), std::optional<long>(x));
        EXPECT_DOUBLE_EQ(*GraphicsContext::plainTextAdvance(c.text, *font), x / double(PANGO_SCALE));
    }
    // What must be shaped as a whole is not put together, and leaves the run as it was.
    auto font = GraphicsFont::named("Liberation Sans", 10);
    ASSERT_TRUE(font);
    // The last literal is split because a hex escape takes in every hex digit that follows it, so
    // the 1 would become part of the escape.
    for (const char* text : {"", "µm", "\xe2\x88\x92" "1"}) {
        PlacedGlyphList run{{7, 0, 0, 0}};
        EXPECT_FALSE(textshaping::placedGlyphs(text, *font, 1, run, nullptr)) << text;
        EXPECT_EQ(run.size(), 1u) << text;
        EXPECT_EQ(textshaping::composedAdvance(text, *font), std::nullopt) << text;
    }
}

TEST(TextShaping, OtherTextTakesTheFullLayout) {
    auto font = GraphicsFont::named("Liberation Sans", 10);
    ASSERT_TRUE(font);
    for (const char* text : {"", "µm", "a\nb", "tab\there", "\xe2\x88\x92" "1"})
        EXPECT_EQ(textshaping::plainLine(text, *font), nullptr) << text;
    // Measured through the layout, they still measure.
    EXPECT_GT(GraphicsContext::measureText("µm", *font).width, 0);
    // The baseline is that of the first line, so a second line adds all its height to the descent.
    EXPECT_GT(GraphicsContext::measureText("a\nb", *font).descent, GraphicsContext::measureText("a", *font).descent);
}

// Drawn at twice the point resolution, flipped as the context draws, a
// plain label covers the pixels the layout covers.
TEST(TextShaping, PlainTextDrawsAsTheLayoutDoes) {
    auto font = GraphicsFont::named("Liberation Sans", 13);
    ASSERT_TRUE(font);
    const std::string text = "Wave 0.125 (x) 1111";
    const int w = 240, h = 60;
    // The bitmap's 240 by 60 pixels stand for 120 by 30 points, two pixels to a point each way.
    auto context = GraphicsContext::createBitmap(w, h, w / 2.0, h / 2.0);
    context->setFillColor(GraphicsColor{0, 0, 0, 1});
    context->showText(text, *font, GraphicsPoint{5, 10});
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    PangoContext* pc = textshaping::newUnhintedContext();
    // This copies the current transformation into the Pango context, so it must follow the scaling
    // and come before the layout is made.
    pango_cairo_update_context(cr, pc);
    PangoLayout* layout = pango_layout_new(pc);
    PangoFontDescription* d = textshaping::descriptionFor(*font);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    // The context's y axis goes up from the bottom: a baseline 10 points up.
    cairo_move_to(cr, 5, h / 2.0 - 10 - pango_layout_get_baseline(layout) / double(PANGO_SCALE));
    // Opaque black on a transparent surface leaves the coverage in the alpha channel, which is all
    // that is compared below.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);

    const unsigned char* reference = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    long inked = 0, differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t rgba[4];
            image->rgbaAt(x, y, rgba);
            const int ours = rgba[3];
            // Alpha is the top byte of a native 32-bit pixel, so the fourth in memory on a
            // little-endian machine. For x 10 and y 2 with a stride of 960 it lies at 1920 + 40 +
            // 3 = 1963.
            const int theirs = reference[y * stride + 4 * x + 3];
            inked += theirs > 0;
            // Up to 8 steps of 255 are let through as rounding.
            differing += std::abs(ours - theirs) > 8;
        }
    // Two blank pictures would also agree, so some ink is demanded first.
    EXPECT_GT(inked, 500);
    EXPECT_EQ(differing, 0);
    g_object_unref(layout);
    g_object_unref(pc);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace text_shaping_test_file
