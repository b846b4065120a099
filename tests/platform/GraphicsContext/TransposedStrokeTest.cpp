// Steep strokes into bitmaps are drawn with the axes swapped and copied
// back; they must put down the ink of the direct stroke, blend as it does,
// and leave every pixel beyond its reach alone.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/GraphicsContext/GraphicsTransposedStroke.h"

using platform::strokebands::ClipRect;
using platform::strokebands::KnownClips;
using platform::strokebands::strokeTransposed;

namespace transposedstroke {

// In points. The bitmaps are larger where a setting has more pixels to a point.
constexpr int kWidth = 400, kHeight = 300;

// A dense line plot: many points to a pixel column, or, laid flat, many
// to a row. Answers the segments added.
size_t densePlot(cairo_t* cr, bool flat, int points = 6000) {
    for (int i = 0; i < points; ++i) {
        const double t = 10 * M_PI * i / points;
        // Runs evenly from 20 to 380. With 6000 points a step is about 0.06, so some 17 points
        // fall in each unit of width.
        const double along = 20 + 360.0 * i / (points - 1);
        // The slow product swings at most 110 about 150 and the quick term adds 8 of jitter, which
        // keeps the curve between 32 and 268, inside the height of 300.
        const double across = 150 + 110 * std::sin(t) * std::cos(3.1 * t) + 8 * std::sin(97.0 * i);
        // Laid flat, the two directions trade places and are stretched to fit: across 32 to 268
        // becomes x of about 7 to 393, and along 20 to 380 becomes y 20 to 280.
        const double x = flat ? 20 + (across - 40) * 360 / 220 : along, y = flat ? 20 + (along - 20) * 260 / 360 : across;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    return static_cast<size_t>(points - 1);
}

// A second subpath of a few sharp turns whose miters reach eight half line
// widths beyond their points (within the limit of 10, so they are drawn).
size_t sharpZigzag(cairo_t* cr) {
    // A miter's length over the line width is one over the sine of half the angle between the
    // segments. That half angle is asin(1/8) here, so the ratio is 8 and each step across about
    // 12.6.
    const double run = 100 * std::tan(std::asin(1 / 8.0));  // across, for each 100 up or down
    for (int i = 0; i <= 12; ++i) {
        const double x = 60 + run * i, y = i % 2 ? 200 : 100;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    // Thirteen points make twelve segments. The count must follow the loop, since draw adds it to
    // the plot's.
    return 12;
}

struct Rgba {
    double r, g, b, a;
};

// What to draw and whether the transposed route is expected to take it. sharpMiters comes last
// with a default, so only the row that needs it names it.
struct Case {
    const char* name;
    bool flat;
    Rgba colour, background;
    double lineWidth;
    cairo_line_cap_t cap;
    cairo_line_join_t join;
    bool dashed;
    std::vector<ClipRect> clips;
    bool taken;
    bool sharpMiters = false;
};

// The clips are set before the plot's flip, so their rectangles are in untransformed points with y
// downwards.
const cairo_matrix_t kIdentity{1, 0, 0, 1, 0, 0};
const Rgba kBlue{0.12, 0.47, 0.71, 1}, kWhite{1, 1, 1, 1};

// LeavesNothingOfAnEarlierStrokeBehind picks rows 0 and 5 by position, and both must be rows the
// route takes. New rows belong at the end.
const Case kCases[] = {
    {"steep curve", false, kBlue, kWhite, 1.5, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, false, {}, true},
    {"flat curve", true, kBlue, kWhite, 1.5, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, false, {}, false},
    {"dashed", false, kBlue, kWhite, 1.5, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, true, {}, true},
    {"wide, round caps and joins", false, kBlue, kWhite, 7, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND, true, {},
     true},
    {"wide, square caps, miters", false, kBlue, kWhite, 5, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER, true, {},
     true},
    {"translucent colour", false, {0.8, 0.1, 0.3, 0.45}, kWhite, 2, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER,
     false, {}, true},
    {"over a coloured background", false, kBlue, {0.9, 0.75, 0.2, 1}, 1.5, CAIRO_LINE_CAP_BUTT,
     CAIRO_LINE_JOIN_MITER, false, {}, true},
    {"translucent over a translucent background", false, {0.2, 0.7, 0.1, 0.6}, {0.3, 0.2, 0.9, 0.5}, 2.5,
     CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_BEVEL, false, {}, true},
    {"clipped to two rectangles", false, kBlue, {0.95, 0.9, 0.85, 1}, 1.5, CAIRO_LINE_CAP_BUTT,
     CAIRO_LINE_JOIN_MITER, false,
     {{kIdentity, 30, 20, 300, 240, CAIRO_ANTIALIAS_DEFAULT}, {kIdentity, 100.5, 40.25, 280, 250.5,
                                                              CAIRO_ANTIALIAS_DEFAULT}},
     true},
    {"far-reaching miters", false, kBlue, kWhite, 5, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, false, {}, true,
     true},
};

// The surface belongs to whoever called draw and must be destroyed there.
struct Drawn {
    cairo_surface_t* surface;
    bool taken;
};

// How a case is drawn: its smoothing (cairo's finest, or the faster one of
// a movie's frames), straight into the bitmap or into a layer set off from
// its origin, and the pixels to a point.
struct Setting {
    const char* name;
    cairo_antialias_t antialias;
    bool inLayer;
    double deviceScale;
};

// drawnOnAThread uses entry 1 by its index, so the order matters here too.
const Setting kSettings[] = {
    {"", CAIRO_ANTIALIAS_DEFAULT, false, 1},
    {", faster smoothing", CAIRO_ANTIALIAS_FAST, false, 1},
    {", in a layer", CAIRO_ANTIALIAS_DEFAULT, true, 1},
    {", faster smoothing, pixels not whole points", CAIRO_ANTIALIAS_FAST, false, 1.5625},
};

cairo_surface_t* background(const Rgba& bg, double scale) {
    // Rounded up so that a partly covered last row or column still has pixels: at 1.5625 a height
    // of 300 comes to 468.75, hence 469.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(kWidth * scale)),
                                                    static_cast<int>(std::ceil(kHeight * scale)));
    // With the scale on the surface, the drawing code can work in points whatever the resolution.
    cairo_surface_set_device_scale(s, scale, scale);
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, bg.r, bg.g, bg.b, bg.a);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// Draws one case on its own new surface, directly or by way of strokeTransposed. If that refuses,
// cairo_stroke draws the path after all, so both pictures are complete and taken tells which way
// was used.
Drawn draw(const Case& c, const Setting& setting, bool route) {
    cairo_surface_t* surface = background(c.background, setting.deviceScale);
    cairo_t* cr = cairo_create(surface);
    for (const ClipRect& r : c.clips) {
        // A clip is made with the smoothing in force at that moment, so it is set before each one.
        // Successive clips intersect: the two rectangles of the clipped case leave x 100.5 to 330
        // and y 40.25 to 260.
        cairo_set_antialias(cr, r.antialias);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
    }
    if (setting.inLayer) {
        // A group's surface covers only the extents of the clip, so clipping before the push is
        // what sets the layer's origin off from the bitmap's.
        cairo_rectangle(cr, 7.5, 3, 380, 290);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    // The plot's y upwards, as a graph's.
    cairo_translate(cr, 0, kHeight);
    // After the move and the flip, a user y of 0 lies on the bottom edge and 300 on the top one.
    cairo_scale(cr, 1, -1);
    cairo_set_antialias(cr, setting.antialias);
    cairo_set_source_rgba(cr, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    cairo_set_line_width(cr, c.lineWidth);
    cairo_set_line_cap(cr, c.cap);
    cairo_set_line_join(cr, c.join);
    cairo_set_miter_limit(cr, 10);
    const double dashes[] = {9, 4, 1.5, 4};
    // The pattern repeats every 18.5 units. Starting 2.5 into it leaves 6.5 of the first dash of
    // 9.
    if (c.dashed) cairo_set_dash(cr, dashes, 4, 2.5);
    const size_t segments = densePlot(cr, c.flat) + (c.sharpMiters ? sharpZigzag(cr) : 0);
    std::vector<ClipRect> rects = c.clips;
    // The layer's clip is in force as well, so it has to be listed with the case's own. The list
    // must be complete before KnownClips takes its pointer, as a later push_back could move the
    // elements.
    if (setting.inLayer) rects.push_back({kIdentity, 7.5, 3, 380, 290, CAIRO_ANTIALIAS_DEFAULT});
    const KnownClips clips{rects.data(), rects.size(), true};
    // The last argument bounds the points: each subpath has one more point than segments. Plot and
    // zigzag have 5999 + 12 = 6011 segments and 6013 points. The plot alone has 6000, one under
    // the bound.
    const bool taken = route && strokeTransposed(cr, segments, clips, segments + 2);
    if (!taken) cairo_stroke(cr);
    EXPECT_FALSE(cairo_has_current_point(cr)) << "the stroke uses up the path";
    if (setting.inLayer) {
        // Popping also brings back the state from before the push, flip included, so the layer is
        // painted where it was clipped.
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    // An error sticks to a cairo context, so one look at the end covers all the calls above.
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before pixelAt reads it directly.
    cairo_surface_flush(surface);
    return {surface, taken};
}

// The stride counts bytes, so the row is found before the cast. The pixel must lie inside the
// surface, as nothing is checked here.
uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             y * cairo_image_surface_get_stride(s))[x];
}

// The largest gap between matching bytes, where signed arithmetic keeps a smaller minus a larger
// from wrapping. For ff102030 and ff142010 the gaps are 0, 4, 0 and 32, so the answer is 32.
int channelDifference(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return largest;
}

// Adds the gaps up instead, 36 for the same pair, so that totals over a picture measure how much
// ink was put down.
int channelDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 32; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return sum;
}

// Whether the direct stroke changed some pixel next to (x, y).
bool nearInk(cairo_surface_t* direct, uint32_t bg, int x, int y) {
    // The neighbourhood of three by three pixels, the pixel itself included, is cut off at the
    // picture's edges.
    const int w = cairo_image_surface_get_width(direct), h = cairo_image_surface_get_height(direct);
    for (int v = std::max(y - 1, 0); v <= std::min(y + 1, h - 1); ++v)
        for (int u = std::max(x - 1, 0); u <= std::min(x + 1, w - 1); ++u)
            if (pixelAt(direct, u, v) != bg) return true;
    return false;
}

bool insideClips(const Case& c, double scale, int x, int y) {
    // A pixel fails only if it lies wholly outside some rectangle, so partly covered edges count
    // as inside. With a left edge of 100.5 at scale 1, pixel 100 passes and pixel 99 does not.
    for (const ClipRect& r : c.clips)
        if (x + 1 <= r.x * scale || x >= (r.x + r.width) * scale || y + 1 <= r.y * scale ||
            y >= (r.y + r.height) * scale)
            return false;
    return true;
}

// The route's picture against the direct stroke's.
struct Comparison {
    double ink = 0, swappedInk = 0;  // how far all channels lie from the background's
    int largest = 0;                 // the largest difference of a channel
    long differing = 0, strayed = 0, outsideClip = 0;
};

Comparison compare(const Case& c, double scale, cairo_surface_t* direct, cairo_surface_t* swapped) {
    Comparison k;
    // The plots keep clear of the corner, so it still holds the bare background. Reading it back
    // gives the colour premultiplied and rounded exactly as stored.
    const uint32_t bg = pixelAt(direct, 0, 0);
    for (int y = 0; y < cairo_image_surface_get_height(direct); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(direct); ++x) {
            const uint32_t a = pixelAt(direct, x, y), b = pixelAt(swapped, x, y);
            k.ink += channelDistance(a, bg), k.swappedInk += channelDistance(b, bg);
            k.largest = std::max(k.largest, channelDifference(a, b));
            k.differing += a != b;
            // One pixel of leeway, since smoothing may tint a neighbour that the direct stroke
            // left alone.
            k.strayed += b != bg && !nearInk(direct, bg, x, y);
            k.outsideClip += !insideClips(c, scale, x, y) && b != bg;
        }
    return k;
}


// Runs all 40 pairs of setting and case. Total ink must match closely, while a single channel may
// be off by up to 6 * 255 / 16 = 95, because edge pixels get their coverage from differently
// placed samples.
TEST(TransposedStroke, PutsDownTheDirectStrokesInkAndBlendsAsItDoes) {
    for (const Setting& setting : kSettings)
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + setting.name);
            Drawn direct = draw(c, setting, false), swapped = draw(c, setting, true);
            EXPECT_EQ(swapped.taken, c.taken);
            const Comparison k = compare(c, setting.deviceScale, direct.surface, swapped.surface);
            // At least 306000 in all, so that two nearly empty pictures cannot pass as equal.
            ASSERT_GT(k.ink, 255.0 * kWidth * kHeight / 100) << "something of the stroke is there to compare";
            // The faster smoothing's 17 coverage steps sample rows and
            // columns more coarsely: its ink comes out up to a quarter of a
            // percent heavier.
            EXPECT_NEAR(k.swappedInk, k.ink, k.ink * (setting.antialias == CAIRO_ANTIALIAS_FAST ? 0.003 : 0.001));
            // At most 6 of the scan converter's 16 coverage steps.
            EXPECT_LE(k.largest, 6 * 255 / 16) << k.differing << " pixels differ";
            EXPECT_EQ(k.strayed, 0) << "pixels changed beyond the direct stroke's reach";
            EXPECT_EQ(k.outsideClip, 0) << "pixels changed outside the clip";
            // Both pictures then come from cairo_stroke, so not one pixel may differ.
            if (!c.taken) {
                EXPECT_EQ(k.differing, 0) << "refused: the direct stroke";
            }
            cairo_surface_destroy(direct.surface);
            cairo_surface_destroy(swapped.surface);
        }
}

// A case through the route, on a thread of its own, after another stroke
// there when given: the swapped bitmap each thread keeps is then as that
// stroke left it.
cairo_surface_t* drawnOnAThread(const Case& c, const Case* before) {
    cairo_surface_t* drawn = nullptr;
    // A new thread starts without a kept bitmap. Joining at once keeps the captured references
    // valid and makes drawn ready to return.
    std::thread([&] {
        if (before) {
            const Drawn first = draw(*before, kSettings[1], true);
            EXPECT_TRUE(first.taken);
            cairo_surface_destroy(first.surface);
        }
        const Drawn d = draw(c, kSettings[1], true);
        EXPECT_TRUE(d.taken);
        drawn = d.surface;
    }).join();
    return drawn;
}

TEST(TransposedStroke, LeavesNothingOfAnEarlierStrokeBehind) {
    // The same curve in red and 24 wide reaches well past the thinner strokes drawn after it, so
    // anything left over would show beside them.
    Case heavy = kCases[0];
    heavy.lineWidth = 24, heavy.colour = {0.9, 0.1, 0.1, 1};
    // One opaque and one translucent stroke.
    for (const Case& c : {kCases[0], kCases[5]}) {
        SCOPED_TRACE(c.name);
        cairo_surface_t* alone = drawnOnAThread(c, nullptr);
        cairo_surface_t* after = drawnOnAThread(c, &heavy);
        // Only the pixels are compared, 1600 bytes a row here, because any padding up to the
        // stride may hold anything.
        const int rowBytes = 4 * cairo_image_surface_get_width(alone);
        long rowsDiffering = 0;
        for (int y = 0; y < cairo_image_surface_get_height(alone); ++y)
            rowsDiffering += std::memcmp(cairo_image_surface_get_data(alone) + y * cairo_image_surface_get_stride(alone),
                                         cairo_image_surface_get_data(after) + y * cairo_image_surface_get_stride(after),
                                         static_cast<size_t>(rowBytes)) != 0;
        EXPECT_EQ(rowsDiffering, 0) << "the same stroke, byte for byte";
        cairo_surface_destroy(alone);
        cairo_surface_destroy(after);
    }
}

// The conditions of one attempt. Each row but the last changes a single thing from the last, which
// is accepted, so a refusal can be put down to that one change.
struct Refusal {
    const char* name;
    int points;
    cairo_antialias_t antialias;
    cairo_operator_t op;
    bool gradient, curve, clipsKnown, pdf;
};

TEST(TransposedStroke, IsRefusedWhereItWouldNotComeOutAsTheStroke) {
    const Refusal refusals[] = {
        {"crisp edges", 6000, CAIRO_ANTIALIAS_NONE, CAIRO_OPERATOR_OVER, false, false, true, false},
        {"another operator", 6000, CAIRO_ANTIALIAS_DEFAULT, CAIRO_OPERATOR_ADD, false, false, true, false},
        {"a gradient", 6000, CAIRO_ANTIALIAS_DEFAULT, CAIRO_OPERATOR_OVER, true, false, true, false},
        {"a curve in the path", 6000, CAIRO_ANTIALIAS_DEFAULT, CAIRO_OPERATOR_OVER, false, true, true, false},
        {"too few segments", 1500, CAIRO_ANTIALIAS_DEFAULT, CAIRO_OPERATOR_OVER, false, false, true, false},
        {"a clip not known as rectangles", 6000, CAIRO_ANTIALIAS_DEFAULT, CAIRO_OPERATOR_OVER, false, false, false,
         false},
        {"a vector page", 6000, CAIRO_ANTIALIAS_DEFAULT, CAIRO_OPERATOR_OVER, false, false, true, true},
        {"taken: the same stroke otherwise", 6000, CAIRO_ANTIALIAS_DEFAULT, CAIRO_OPERATOR_OVER, false, false, true,
         false},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Without a file name the PDF surface writes its output nowhere.
        cairo_surface_t* surface = r.pdf ? cairo_pdf_surface_create(nullptr, kWidth, kHeight)
                                         : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, r.antialias);
        cairo_set_operator(cr, r.op);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kWidth, 0);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0, 0);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0, 0, 1);
        if (r.gradient) cairo_set_source(cr, gradient);
        size_t segments = densePlot(cr, false, r.points);
        size_t points = segments + 1;
        if (r.curve) {
            cairo_curve_to(cr, 10, 10, 20, 30, 40, 5);
            // The path's points are no longer one more than its segments, so the largest count is
            // passed as a bound.
            points = SIZE_MAX, ++segments;
        }
        // Copied beforehand, because a stroke that is taken uses the path up.
        cairo_path_t* before = cairo_copy_path(cr);
        // No rectangles together with a true flag say that there is no clip. With false, the clip
        // is simply not known.
        const bool taken = strokeTransposed(cr, segments, {nullptr, 0, r.clipsKnown}, points);
        // The expected answer is read from the row's name, which must begin with "taken" where the
        // route is to accept.
        EXPECT_EQ(taken, std::string(r.name).rfind("taken", 0) == 0);
        cairo_path_t* after = cairo_copy_path(cr);
        if (!taken) {
            // Compares the length of the path data, which would be 0 had the path been used up.
            EXPECT_EQ(after->num_data, before->num_data) << "refused: the path left as it was";
        }
        cairo_path_destroy(before);
        cairo_path_destroy(after);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}

}  // namespace transposedstroke
