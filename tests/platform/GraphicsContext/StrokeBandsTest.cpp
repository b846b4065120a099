// Large strokes into bitmaps are drawn in bands of pixels; every pixel must
// come out as one stroke of the whole path paints it.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsStrokeBands.h"
#include "platform/ImageIO/BitmapImage.h"

using platform::strokebands::strokeInBands;

namespace {

constexpr int kWidth = 320, kHeight = 200;

// Adds a path to `cr` and answers the segments it holds.
using PathMaker = std::function<size_t(cairo_t*)>;

// Thin bars side by side as their simplified outline draws them: up and
// back down, a few hundredths of a pixel apart.
size_t barSpikes(cairo_t* cr) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> height(5, 190);
    const int bars = 8000;
    for (int i = 0; i < bars; ++i) {
        const double x = 10 + 300.0 * i / bars, top = height(random);
        cairo_move_to(cr, x, 195);
        cairo_line_to(cr, x, 195 - top);
        cairo_line_to(cr, x + 0.01, 195);
    }
    return 2 * bars;
}

// One long open line wandering over the whole width: sharp and gentle
// joins, crossings of itself.
size_t wanderingLine(cairo_t* cr) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> step(-1, 1);
    double x = 5, y = 100;
    cairo_move_to(cr, x, y);
    const int points = 20000;
    for (int i = 0; i < points; ++i) {
        x = std::clamp(x + 0.016 + 2 * step(random), -10.0, 330.0);
        y = std::clamp(y + 6 * step(random), -5.0, 205.0);
        cairo_line_to(cr, x, y);
    }
    return points;
}

// Closed squares and curved loops, small subpaths drawn whole in every band
// they reach, some beyond the bitmap's edges.
size_t closedAndCurved(cairo_t* cr) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> at(-20, 340), size(0.5, 12);
    size_t segments = 0;
    for (int i = 0; i < 6000; ++i) {
        const double x = at(random), y = at(random) * 0.6, s = size(random);
        if (i % 3 == 0) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + s, y - s, x + 2 * s, y + s, x + 3 * s, y);
            segments += 1;
        } else {
            cairo_rectangle(cr, x, y, s, s * 0.7);
            segments += 4;
        }
    }
    return segments;
}

struct Case {
    const char* name;
    PathMaker path;
    cairo_antialias_t antialias;
    double alpha, lineWidth;
    cairo_line_join_t join;
    cairo_line_cap_t cap;
    // The user space: a similarity or one that stretches x.
    cairo_matrix_t ctm;
    double deviceScale;
};

const Case kCases[] = {
    {"bar spikes, smooth edges", barSpikes, CAIRO_ANTIALIAS_DEFAULT, 1, 1, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_CAP_BUTT,
     {1, 0, 0, 1, 0, 0}, 1},
    {"bar spikes, translucent, square caps", barSpikes, CAIRO_ANTIALIAS_DEFAULT, 0.4, 1, CAIRO_LINE_JOIN_MITER,
     CAIRO_LINE_CAP_SQUARE, {1, 0, 0, 1, 0, 0}, 1},
    {"bar spikes, crisp, translucent", barSpikes, CAIRO_ANTIALIAS_NONE, 0.4, 1, CAIRO_LINE_JOIN_MITER,
     CAIRO_LINE_CAP_SQUARE, {1, 0, 0, -1, 0, kHeight}, 1},
    {"bar spikes, crisp, twice the pixels", barSpikes, CAIRO_ANTIALIAS_NONE, 1, 1.5, CAIRO_LINE_JOIN_MITER,
     CAIRO_LINE_CAP_BUTT, {1, 0, 0, -1, 0, kHeight}, 2},
    {"wandering line, translucent miters", wanderingLine, CAIRO_ANTIALIAS_DEFAULT, 0.5, 2.5, CAIRO_LINE_JOIN_MITER,
     CAIRO_LINE_CAP_ROUND, {1, 0, 0, -1, 0, kHeight}, 1},
    {"wandering line, stretched, twice the pixels", wanderingLine, CAIRO_ANTIALIAS_DEFAULT, 0.7, 1.5,
     CAIRO_LINE_JOIN_MITER, CAIRO_LINE_CAP_BUTT, {0.5, 0, 0.1, 0.5, 0, 0}, 2},
    {"closed and curved, round joins", closedAndCurved, CAIRO_ANTIALIAS_DEFAULT, 0.6, 3, CAIRO_LINE_JOIN_ROUND,
     CAIRO_LINE_CAP_ROUND, {1, 0, 0, 1, 0, 0}, 1},
    {"closed and curved, miters, pixels not a whole multiple of points", closedAndCurved, CAIRO_ANTIALIAS_DEFAULT,
     1, 1.5, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_CAP_BUTT, {1, 0, 0, 1, 0, 0}, 1.5625},
};

struct Drawn {
    cairo_surface_t* surface;
    bool banded;
};

Drawn draw(const Case& c, bool inBands, bool inGroup) {
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(kWidth * c.deviceScale)),
        static_cast<int>(std::ceil(kHeight * c.deviceScale)));
    cairo_surface_set_device_scale(surface, c.deviceScale, c.deviceScale);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (inGroup) {
        // A layer set off from the bitmap's origin, as a transparency layer
        // over part of a graph is.
        cairo_rectangle(cr, 7.5, 3, 280, 190);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    cairo_set_matrix(cr, &c.ctm);
    cairo_set_antialias(cr, c.antialias);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.6, c.alpha);
    cairo_set_line_width(cr, c.lineWidth);
    cairo_set_line_join(cr, c.join);
    cairo_set_line_cap(cr, c.cap);
    const size_t segments = c.path(cr);
    bool banded = false;
    if (inBands) banded = strokeInBands(cr, segments);
    if (!banded) cairo_stroke(cr);
    EXPECT_FALSE(cairo_has_current_point(cr)) << "the stroke uses up the path";
    if (inGroup) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return {surface, banded};
}

// The largest difference of a channel, and how many pixels differ at all.
std::pair<int, long> compare(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const uint8_t* p = cairo_image_surface_get_data(a);
    const uint8_t* q = cairo_image_surface_get_data(b);
    int largest = 0;
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; x += 4) {
            int here = 0;
            for (int k = 0; k < 4; ++k) here = std::max(here, std::abs(p[y * stride + x + k] - q[y * stride + x + k]));
            largest = std::max(largest, here);
            differing += here > 0;
        }
    return {largest, differing};
}

long inkedPixels(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto* data = cairo_image_surface_get_data(s);
    long inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) inked += reinterpret_cast<const uint32_t*>(data + y * stride)[x] != 0xffffffffu;
    return inked;
}

}  // namespace

TEST(StrokeBands, EveryPixelIsThatOfOneStroke) {
    for (const Case& c : kCases)
        for (bool inGroup : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inGroup ? ", in a layer" : ""));
            Drawn whole = draw(c, false, inGroup), banded = draw(c, true, inGroup);
            // Crisp bands are copied into place, which in a layer would
            // composite with a rounding of its own.
            EXPECT_EQ(banded.banded, !(inGroup && c.antialias == CAIRO_ANTIALIAS_NONE));
            // Something of the stroke is there to compare.
            EXPECT_GT(inkedPixels(whole.surface), kWidth * kHeight / 20);
            const auto [largest, differing] = compare(whole.surface, banded.surface);
            // The clipped bands are composited with a rounding of their own
            // here and there (a translucent layer, pixels that are not whole
            // points): never more than two steps of 255, in few pixels.
            EXPECT_LE(largest, 2) << differing << " pixels differ";
            EXPECT_LE(differing, inkedPixels(whole.surface) / 50);
            if (!inGroup && c.deviceScale == 1) {
                EXPECT_EQ(largest, 0) << "straight into whole pixels, all alike";
            }
            cairo_surface_destroy(whole.surface);
            cairo_surface_destroy(banded.surface);
        }
}

TEST(StrokeBands, SmallDashedOrVectorStrokesAreLeftToOneStroke) {
    cairo_surface_t* bitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(bitmap);
    cairo_move_to(cr, 0, 0);
    for (int i = 0; i < 100; ++i) cairo_line_to(cr, i * 3, (i % 2) * 100);
    EXPECT_FALSE(strokeInBands(cr, 100));
    EXPECT_TRUE(cairo_has_current_point(cr)) << "a refused path is kept";
    cairo_new_path(cr);
    const size_t segments = wanderingLine(cr);
    const double dash[] = {3, 2};
    cairo_set_dash(cr, dash, 2, 0);
    // Bands would restart the pattern at every piece.
    EXPECT_FALSE(strokeInBands(cr, segments));
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Crisp bands of closed or curved subpaths, or of a long line cut into
    // pieces, did not come out as the whole stroke pixel for pixel.
    EXPECT_FALSE(strokeInBands(cr, segments));
    cairo_new_path(cr);
    const size_t closed = closedAndCurved(cr);
    EXPECT_FALSE(strokeInBands(cr, closed));
    cairo_new_path(cr);
    // Crisp bands are copied into place, which only a plain colour drawn
    // over the bitmap allows.
    const size_t spikes = barSpikes(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    EXPECT_FALSE(strokeInBands(cr, spikes));
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kWidth, 0);
    cairo_set_source(cr, gradient);
    EXPECT_FALSE(strokeInBands(cr, spikes));
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgb(cr, 0, 0, 0);
    EXPECT_TRUE(strokeInBands(cr, spikes));
    // Known to hold fewer points than two bands' segments, a path would be
    // one band and is not looked at; the bars' own count of points bands.
    cairo_new_path(cr);
    const size_t again = barSpikes(cr);
    EXPECT_FALSE(strokeInBands(cr, again, {}, 11999));
    EXPECT_TRUE(cairo_has_current_point(cr));
    EXPECT_TRUE(strokeInBands(cr, again, {}, 3 * 8000));
    // Nor do crisp bands where the path read back from cairo is not exactly
    // its own: pixels that are not whole points.
    cairo_surface_set_device_scale(bitmap, 1.5625, 1.5625);
    cairo_t* scaled = cairo_create(bitmap);
    cairo_set_antialias(scaled, CAIRO_ANTIALIAS_NONE);
    const size_t scaledSpikes = barSpikes(scaled);
    EXPECT_FALSE(strokeInBands(scaled, scaledSpikes));
    cairo_set_antialias(scaled, CAIRO_ANTIALIAS_DEFAULT);
    EXPECT_TRUE(strokeInBands(scaled, scaledSpikes));
    cairo_destroy(scaled);
    cairo_destroy(cr);
    cairo_surface_destroy(bitmap);

    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
        [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }, nullptr, kWidth, kHeight);
    cr = cairo_create(pdf);
    const size_t more = wanderingLine(cr);
    // A document keeps the path as it is.
    EXPECT_FALSE(strokeInBands(cr, more));
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
}

// Clips of rectangles off the pixel grid are no rectangle list for cairo;
// given as set, each band (on a thread of its own) sets them again, and the
// smoothed clip edges come out as under one stroke.
TEST(StrokeBands, RectangleClipsOffThePixelGridAreSetAgainInEachBand) {
    const cairo_matrix_t flipped{1, 0, 0, -1, 0, kHeight}, identity{1, 0, 0, 1, 0, 0};
    const platform::strokebands::ClipRect rects[2] = {
        {identity, 7.3, 4.6, 250.2, 170.9, CAIRO_ANTIALIAS_DEFAULT},
        {flipped, 20.25, 30.5, 290, 150.75, CAIRO_ANTIALIAS_DEFAULT},
    };
    for (const PathMaker& maker : {PathMaker(barSpikes), PathMaker(wanderingLine)}) {
        cairo_surface_t* out[2];
        bool banded = false;
        for (int k = 0; k < 2; ++k) {
            out[k] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
            cairo_t* cr = cairo_create(out[k]);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            for (const auto& r : rects) {
                cairo_set_matrix(cr, &r.ctm);
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
                cairo_clip(cr);
            }
            cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
            EXPECT_EQ(list->status, CAIRO_STATUS_CLIP_NOT_REPRESENTABLE);
            cairo_rectangle_list_destroy(list);
            cairo_set_matrix(cr, &flipped);
            cairo_set_source_rgba(cr, 0.1, 0.2, 0.6, 0.7);
            cairo_set_line_width(cr, 1.5);
            const size_t segments = maker(cr);
            if (k == 1) banded = strokeInBands(cr, segments, {rects, 2, true});
            if (!banded) cairo_stroke(cr);
            cairo_destroy(cr);
            cairo_surface_flush(out[k]);
        }
        EXPECT_TRUE(banded);
        EXPECT_GT(inkedPixels(out[0]), kWidth * kHeight / 20);
        const auto [largest, differing] = compare(out[0], out[1]);
        EXPECT_EQ(largest, 0) << differing << " pixels differ";
        cairo_surface_destroy(out[0]);
        cairo_surface_destroy(out[1]);
    }
}

namespace {

// Many short lines stroked by a context under a clip of a rectangle off the
// pixel grid, the clip given as a rectangle or, the same, as lines.
std::shared_ptr<platform::BitmapImage> linesUnderClip(bool asRectangle, bool smooth) {
    auto context = platform::GraphicsContext::createBitmap(640, 480, 320, 240);
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({0, 0, 320, 240});
    context->setShouldAntialias(smooth);
    context->saveGState();
    context->beginPath();
    const platform::GraphicsRect r{12.3, 9.7, 290.45, 211.15};
    if (asRectangle) {
        context->addRect(r);
    } else {
        const platform::GraphicsPoint corners[5] = {
            {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, {r.x, r.y}};
        context->addLines(corners, 5);
        context->closePath();
    }
    context->clip();
    std::mt19937 random(17);
    std::uniform_real_distribution<double> at(0, 1), angle(0, 6.283);
    std::vector<platform::GraphicsPoint> ends;
    for (int i = 0; i < 30000; ++i) {
        const double x = -10 + 340 * at(random), y = -10 + 260 * at(random), a = angle(random);
        ends.push_back({x, y});
        ends.push_back({x + 6 * std::cos(a), y + 6 * std::sin(a)});
    }
    context->setStrokeColor({0.2, 0.1, 0.5, 0.8});
    context->setLineWidth(0.5);
    context->strokeLineSegments(ends.data(), ends.size());
    context->restoreGState();
    return context->bitmapImage();
}

}  // namespace

// A context knows the rectangles it clipped with, so that large strokes are
// drawn on several threads under them; the pixels are those of the bands
// drawn in turn under cairo's own clip.
TEST(StrokeBands, ContextsClippedByRectanglesDrawAsUnderAnyClip) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "crisp");
        const auto known = linesUnderClip(true, smooth), other = linesUnderClip(false, smooth);
        ASSERT_TRUE(known && other);
        long differing = 0, inked = 0;
        for (int y = 0; y < known->pixelsHigh(); ++y)
            for (int x = 0; x < 4 * known->pixelsWide(); ++x) {
                differing += known->row(y)[x] != other->row(y)[x];
                inked += known->row(y)[x] != 255;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 640 * 480);
    }
}
