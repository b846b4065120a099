// Large smooth fills and strokes into bitmaps are drawn in bands of rows on
// several threads, each band drawing the whole path through a clip; every
// pixel must come out as one fill or stroke of the whole path paints it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "platform/GraphicsContext/GraphicsStrokeBands.h"
#include "platform/Threads/ParallelParts.h"

namespace whole_bands_test_file {

using platform::strokebands::fillInBands;
using platform::strokebands::strokeWholeInBands;

constexpr int kWidth = 320, kHeight = 200;

// Adds a path to `cr` and answers the segments it holds.
using PathMaker = std::function<size_t(cairo_t*)>;

// The area between a dense wave and a slow one, as a line plot filled
// against a second column: thousands of steep edges on every row the wave
// crosses, and the two curves crossing each other.
size_t betweenTwoCurves(cairo_t* cr) {
    const int points = 4000;
    const auto wave = [](double t) { return 100 + 60 * std::sin(t * 0.05) + 12 * std::sin(t * 17); };
    const auto slow = [](double t) { return 100 + 30 * std::cos(t * 0.07); };
    cairo_move_to(cr, 0, wave(0));
    for (int i = 1; i < points; ++i) cairo_line_to(cr, kWidth * double(i) / (points - 1), wave(i));
    for (int i = points - 1; i >= 0; --i) cairo_line_to(cr, kWidth * double(i) / (points - 1), slow(i));
    cairo_close_path(cr);
    return 2 * points;
}

// A star of many points crossing itself: its middle is wound several times
// (filled by the nonzero rule, left open by the even-odd one); part of it
// lies beyond the bitmap's edges.
size_t crossingStar(cairo_t* cr) {
    const int points = 5001;  // odd: each step jumps most of the way round
    for (int i = 0; i <= points; ++i) {
        const double a = 2 * M_PI * double(i) * 2500 / points;
        const double x = 160 + 190 * std::cos(a), y = 100 + 110 * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    return points + 1;
}

// A dense line plot drawn with its line: many points to a pixel column,
// steep segments jumping tens of pixels, sharp and gentle joins.
size_t denseLine(cairo_t* cr) {
    const int points = 5000;
    for (int i = 0; i < points; ++i) {
        const double x = 5 + 310.0 * i / (points - 1);
        const double y = 100 + 70 * std::sin(i * 0.004) + 15 * std::sin(i * 1.7);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    return points - 1;
}

struct Case {
    const char* name;
    PathMaker path;
    cairo_fill_rule_t rule;
    double alpha;
    cairo_matrix_t ctm;
    double deviceScale;
    // A stroke of this width with these joins; 0: a fill.
    double lineWidth = 0;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
};

const Case kCases[] = {
    {"between two curves", betweenTwoCurves, CAIRO_FILL_RULE_WINDING, 1, {1, 0, 0, 1, 0, 0}, 1},
    {"between two curves, translucent, flipped, twice the pixels", betweenTwoCurves, CAIRO_FILL_RULE_WINDING, 0.4,
     {1, 0, 0, -1, 0, kHeight}, 2},
    {"crossing star, nonzero", crossingStar, CAIRO_FILL_RULE_WINDING, 0.7, {1, 0, 0, 1, 0, 0}, 1},
    {"crossing star, even-odd, stretched, pixels not a whole multiple of points", crossingStar,
     CAIRO_FILL_RULE_EVEN_ODD, 1, {0.9, 0, 0.2, 0.8, 10, 5}, 1.5625},
    {"dense line, thin", denseLine, CAIRO_FILL_RULE_WINDING, 1, {1, 0, 0, -1, 0, kHeight}, 2, 0.5},
    {"dense line, translucent, wide round joins", denseLine, CAIRO_FILL_RULE_WINDING, 0.6, {1, 0, 0, 1, 0, 0}, 1,
     3, CAIRO_LINE_JOIN_ROUND},
    {"crossing star stroked, stretched, pixels not a whole multiple of points", crossingStar,
     CAIRO_FILL_RULE_WINDING, 0.8, {0.9, 0, 0.2, 0.8, 10, 5}, 1.5625, 1.5},
};

struct Drawn {
    cairo_surface_t* surface;
    bool banded;
};

Drawn draw(const Case& c, bool inBands, bool inGroup, bool onClear) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                          static_cast<int>(std::ceil(kWidth * c.deviceScale)),
                                                          static_cast<int>(std::ceil(kHeight * c.deviceScale)));
    cairo_surface_set_device_scale(surface, c.deviceScale, c.deviceScale);
    cairo_t* cr = cairo_create(surface);
    if (!onClear) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    // The clips as the context notes them: none, or the layer's.
    platform::strokebands::ClipRect layerClip{{1, 0, 0, 1, 0, 0}, 7.5, 3, 280, 190, CAIRO_ANTIALIAS_DEFAULT};
    platform::strokebands::KnownClips clips{nullptr, 0, true};
    if (inGroup) {
        // A layer set off from the bitmap's origin, as a transparency layer
        // over part of a graph is, under a clip off the pixel grid.
        cairo_rectangle(cr, layerClip.x, layerClip.y, layerClip.width, layerClip.height);
        cairo_clip(cr);
        cairo_push_group(cr);
        clips = {&layerClip, 1, true};
    }
    cairo_set_matrix(cr, &c.ctm);
    cairo_set_source_rgba(cr, 0.1, 0.5, 0.3, c.alpha);
    cairo_set_fill_rule(cr, c.rule);
    cairo_set_line_width(cr, c.lineWidth);
    cairo_set_line_join(cr, c.join);
    const size_t segments = c.path(cr);
    const bool stroke = c.lineWidth > 0;
    bool banded = false;
    if (inBands) banded = stroke ? strokeWholeInBands(cr, segments, clips) : fillInBands(cr, segments, clips);
    if (!banded) stroke ? cairo_stroke(cr) : cairo_fill(cr);
    EXPECT_FALSE(cairo_has_current_point(cr)) << "the drawing uses up the path";
    if (inGroup) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return {surface, banded};
}

// The largest difference of a channel, how many pixels differ at all and
// how many the fill touched.
struct Difference {
    int largest = 0;
    long differing = 0, inked = 0;
};

Difference compare(cairo_surface_t* whole, cairo_surface_t* banded) {
    const int w = cairo_image_surface_get_width(whole), h = cairo_image_surface_get_height(whole);
    const int stride = cairo_image_surface_get_stride(whole);
    const uint8_t* p = cairo_image_surface_get_data(whole);
    const uint8_t* q = cairo_image_surface_get_data(banded);
    Difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; x += 4) {
            int here = 0;
            for (int k = 0; k < 4; ++k) here = std::max(here, std::abs(p[y * stride + x + k] - q[y * stride + x + k]));
            d.largest = std::max(d.largest, here);
            d.differing += here > 0;
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(p + y * stride + x);
            d.inked += pixel != 0xffffffffu && pixel != 0;
        }
    return d;
}

TEST(WholeBands, EveryPixelIsThatOfOneFillOrStroke) {
    if (platform::partsFor(1 << 20, 1) < 2) GTEST_SKIP() << "one processor: nothing is banded";
    for (const Case& c : kCases)
        for (bool inGroup : {false, true})
            for (bool onClear : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (inGroup ? ", in a layer" : "") +
                             (onClear ? ", on a clear bitmap" : ""));
                Drawn whole = draw(c, false, inGroup, onClear), banded = draw(c, true, inGroup, onClear);
                EXPECT_TRUE(banded.banded);
                const Difference d = compare(whole.surface, banded.surface);
                // Something of the drawing is there to compare.
                EXPECT_GT(d.inked, kWidth * kHeight / 20);
                if (!inGroup && !onClear && c.deviceScale != 1.5625) {
                    // The path goes back and forth between fixed-point pixels
                    // and doubles exactly: the same edges, the same coverage.
                    EXPECT_EQ(d.largest, 0) << d.differing << " pixels differ";
                } else {
                    // Otherwise coordinates may move by a 256th of a pixel, and
                    // cairo draws over a bitmap it knows to be clear with a
                    // rounding of its own, which a band's view of the pixels
                    // does not know.
                    EXPECT_LE(d.largest, 3) << d.differing << " pixels differ";
                    EXPECT_LE(d.differing, d.inked / 20);
                }
                cairo_surface_destroy(whole.surface);
                cairo_surface_destroy(banded.surface);
            }
}

TEST(WholeBands, SmallCrispOrOtherOperatorDrawingsAreLeftToCairo) {
    cairo_surface_t* bitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(bitmap);
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.4);
    const auto leftAlone = [&](const char* what, const std::function<void()>& set, size_t segments) {
        SCOPED_TRACE(what);
        cairo_save(cr);
        set();
        const size_t added = betweenTwoCurves(cr);
        EXPECT_FALSE(fillInBands(cr, segments ? segments : added));
        EXPECT_FALSE(strokeWholeInBands(cr, segments ? segments : added));
        EXPECT_TRUE(cairo_has_current_point(cr)) << "the path is left for the caller's fill";
        cairo_new_path(cr);
        cairo_restore(cr);
    };
    leftAlone("few segments", [] {}, 1000);
    leftAlone("a gradient", [&] {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kWidth, 0);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0, 0);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0, 0, 1);
        cairo_set_source(cr, gradient);
        cairo_pattern_destroy(gradient);
    }, 0);
    leftAlone("crisp", [&] { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }, 0);
    leftAlone("another operator", [&] { cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); }, 0);
    // Dashes would start afresh in every band; a dashed path is filled in
    // bands all the same.
    cairo_save(cr);
    const double dash[] = {4, 2};
    cairo_set_dash(cr, dash, 2, 0);
    const size_t dashed = betweenTwoCurves(cr);
    EXPECT_FALSE(strokeWholeInBands(cr, dashed));
    EXPECT_TRUE(fillInBands(cr, dashed) || platform::partsFor(1 << 20, 1) < 2);
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(bitmap);

    // A vector surface is no bitmap to band.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* vector = cairo_create(recording);
    const size_t added = betweenTwoCurves(vector);
    EXPECT_FALSE(fillInBands(vector, added));
    EXPECT_FALSE(strokeWholeInBands(vector, added));
    cairo_destroy(vector);
    cairo_surface_destroy(recording);
}

}  // namespace whole_bands_test_file
