// Crisp strokes of many separate straight segments are filled as their
// polygons past cairo; every pixel must come out as cairo strokes the same
// path (through a clip: as the stroke in bands, which it stands in for), and
// whatever that cannot promise is left to cairo, nothing drawn.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsCrispStroke.h"
#include "platform/GraphicsContext/GraphicsStrokeBands.h"
#include "tests/platform/GraphicsContext/CairoPixelCompare.h"

namespace crisp_stroke_test_file {

using platform::crispstroke::strokeCrispSegments;
using platform::strokebands::ClipRect;
using platform::strokebands::KnownClips;

namespace {

// Every bitmap here has this size: mappings() derives its user-space extents from it, and
// paintedPixels walks just these rows and columns.
constexpr int kWidth = 400, kHeight = 300;  // pixels

struct Segment {
    double x0, y0, x1, y1;
};

// How a context maps user space to the pixels: the app's (points with y
// up, two pixels a point), none at all, and scales unlike along x and y.
struct Mapping {
    std::string name;
    // Set on the surface rather than the context, so it multiplies whatever the matrix gives:
    // under the first mapping one user unit becomes two pixels.
    double deviceScale;
    cairo_matrix_t ctm;
    // The bitmap's size in user units, from which segments() takes the range of its starting
    // points.
    double userWidth, userHeight;
};

// Several tests take the first entry by its index, so the mapping with y up must stay in front.
std::vector<Mapping> mappings() {
    std::vector<Mapping> s(3);
    s[0] = {"points, y up", 2, {}, kWidth / 2.0, kHeight / 2.0};
    cairo_matrix_init(&s[0].ctm, 1, 0, 0, -1, 0, kHeight / 2.0);
    s[1] = {"pixels", 1, {}, kWidth, kHeight};
    cairo_matrix_init_identity(&s[1].ctm);
    s[2] = {"x by 4, y by -1/2", 1, {}, kWidth / 4.0, kHeight * 2.0};
    // User y 0 lands on 300, the bottom edge, and user y 600 on 0, the top; user x 100 lands on
    // 400, the right edge.
    cairo_matrix_init(&s[2].ctm, 4, 0, 0, -0.5, 0, kHeight);
    return s;
}

// Segments of every direction (level and upright ones among them), from a
// 256th of a pixel to a few dozen pixels long, on and off the fixed-point
// grid, some of no length, some reaching past the bitmap.
std::vector<Segment> segments(const Mapping& s, unsigned seed, size_t count = 10000, double inset = -2) {
    // The engine is seeded by the caller, so one seed gives the same segments again and a failure
    // can be repeated.
    std::mt19937 random(seed);
    // The inset is in user units and bounds the starting points only. The default of -2 lets
    // starts lie up to two units outside the bitmap; a positive one draws them inwards.
    std::uniform_real_distribution<double> x(inset, s.userWidth - inset), y(inset, s.userHeight - inset),
        turn(0, 2 * M_PI), length(0, 30);
    std::vector<Segment> out;
    for (size_t i = 0; i < count; ++i) {
        double x0 = x(random), y0 = y(random);
        if (i % 3 == 0) x0 = std::round(x0 * 256) / 256, y0 = std::round(y0 * 256) / 256;
        // This comes after the rounding to 256ths and overrides it where both apply, as for i =
        // 21.
        if (i % 7 == 0) x0 = std::floor(x0) + 0.5, y0 = std::floor(y0);
        // Every eleventh segment takes a quarter turn picked by i: i = 11 gives three quarters, i
        // = 22 a half turn.
        const double theta = i % 11 == 0 ? (i % 4) * M_PI / 2 : turn(random);
        // The order decides where the cases meet: i = 221 is a multiple of both 13 and 17 and gets
        // no length.
        const double l = i % 13 == 0 ? 0 : i % 17 == 0 ? 1.0 / 256 : length(random) / s.deviceScale;
        // Dividing by each axis's scale keeps the random lengths alike in pixels under every
        // mapping. The longest, 30 pixels, is 15 units under the first one, and 7.5 along x or 60
        // along y under the last.
        const double lx = l / std::fabs(s.ctm.xx), ly = l / std::fabs(s.ctm.yy);
        out.push_back({x0, y0, x0 + lx * std::cos(theta), y0 + ly * std::sin(theta)});
    }
    return out;
}

// The page must be opaque white, since paintedPixels takes every other value for something drawn.
cairo_surface_t* bitmap(const Mapping& s) {
    cairo_surface_t* b = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_surface_set_device_scale(b, s.deviceScale, s.deviceScale);
    cairo_t* cr = cairo_create(b);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return b;
}

// The defaults describe a stroke that can be taken, so a declined case need only change the one
// property it is about.
struct Pen {
    double width = 1;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    double alpha = 1;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_NONE;
};

// Clips go in first, each under its own matrix and antialiasing, because cairo fixes both when
// cairo_clip is called. The stroke's matrix and antialiasing replace them afterwards without
// moving the clips.
cairo_t* contextOn(cairo_surface_t* b, const Mapping& s, const Pen& pen, const std::vector<ClipRect>& clips) {
    cairo_t* cr = cairo_create(b);
    for (const ClipRect& c : clips) {
        cairo_set_matrix(cr, &c.ctm);
        cairo_set_antialias(cr, c.antialias);
        cairo_rectangle(cr, c.x, c.y, c.width, c.height);
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &s.ctm);
    cairo_set_antialias(cr, pen.antialias);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.7, pen.alpha);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, pen.cap);
    return cr;
}

// Each segment is a subpath of its own with two points, which is why callers pass twice the
// segment count along with the path.
void addSegments(cairo_t* cr, const std::vector<Segment>& segments) {
    for (const Segment& g : segments) {
        cairo_move_to(cr, g.x0, g.y0);
        cairo_line_to(cr, g.x1, g.y1);
    }
}

size_t paintedPixels(cairo_surface_t* b) {
    // Pixels may be read directly only after a flush, which completes any drawing still pending on
    // the surface.
    cairo_surface_flush(b);
    size_t painted = 0;
    for (int y = 0; y < kHeight; ++y) {
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // whole pixels.
        const auto* r = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < kWidth; ++x) painted += r[x] != 0xffffffffu;
    }
    return painted;
}

// The reference: cairo's own stroke, or (through clips) the stroke in bands.
using Reference = std::function<void(cairo_t*, const KnownClips&, size_t)>;
const Reference cairoStroke = [](cairo_t* cr, const KnownClips&, size_t) { cairo_stroke(cr); };
const Reference bandedStroke = [](cairo_t* cr, const KnownClips& clips, size_t segments) {
    // A fatal assertion needs a function returning void, and it leaves only this lambda: the
    // caller still goes on to compare the bitmaps.
    ASSERT_TRUE(platform::strokebands::strokeInBands(cr, segments, clips, 2 * segments));
};

struct Outcome {
    bool taken;
    // The painted count guards against two blank bitmaps passing as equal.
    size_t differing, painted;
};

// Strokes the segments once by the reference and once through
// strokeCrispSegments (cairo stroking what it declines).
Outcome strokeBothWays(const Mapping& s, const std::vector<Segment>& segments, const Pen& pen,
                       const std::vector<ClipRect>& clips = {}, const Reference& reference = cairoStroke,
                       const std::function<void(cairo_t*)>& alter = {}) {
    // This only points into the caller's clips, the same ones contextOn applies, so the record and
    // both contexts agree.
    const KnownClips known{clips.data(), clips.size(), true};
    cairo_surface_t* expected = bitmap(s);
    cairo_surface_t* actual = bitmap(s);
    cairo_t* e = contextOn(expected, s, pen, clips);
    cairo_t* a = contextOn(actual, s, pen, clips);
    // Changes go in before the path, since cairo transforms points as they are added: a matrix set
    // later would no longer move the segments.
    if (alter) alter(e), alter(a);
    addSegments(e, segments);
    reference(e, known, segments.size());
    addSegments(a, segments);
    const bool taken = strokeCrispSegments(a, segments.size(), known, 2 * segments.size());
    if (!taken) {
        // Declined, the path must still be there and nothing drawn.
        EXPECT_EQ(paintedPixels(actual), 0u);
        // This also proves that the path was kept: had it been lost, nothing would be stroked here
        // and the bitmaps would differ.
        cairo_stroke(a);
    }
    EXPECT_EQ(cairo_status(a), CAIRO_STATUS_SUCCESS);
    const Outcome o{taken, cairo_pixel_compare::differingPixels(expected, actual), paintedPixels(actual)};
    cairo_destroy(e);
    cairo_destroy(a);
    cairo_surface_destroy(expected);
    cairo_surface_destroy(actual);
    return o;
}

// The rectangle is in the mapping's user space, because its matrix is copied along with it.
ClipRect clipOf(const Mapping& s, double x, double y, double width, double height, cairo_antialias_t antialias) {
    ClipRect r{};
    r.ctm = s.ctm;
    r.x = x, r.y = y, r.width = width, r.height = height;
    r.antialias = antialias;
    return r;
}

TEST(CrispStroke, SegmentsComeOutAsCairoStrokesThem) {
    const Pen pens[] = {{0.5, CAIRO_LINE_CAP_BUTT}, {1, CAIRO_LINE_CAP_BUTT},     {1.3, CAIRO_LINE_CAP_SQUARE},
                        {2.75, CAIRO_LINE_CAP_BUTT}, {2.75, CAIRO_LINE_CAP_SQUARE}, {0.1, CAIRO_LINE_CAP_SQUARE}};
    // Three mappings with six pens each use the seeds 1 to 18, so no two combinations share their
    // segments.
    unsigned seed = 1;
    for (const Mapping& s : mappings())
        for (const Pen& pen : pens) {
            const std::string name = s.name + ", width " + std::to_string(pen.width) +
                                     (pen.cap == CAIRO_LINE_CAP_SQUARE ? ", square caps" : ", butt caps");
            // Away from the bitmap's edges, where the stroke in bands (as
            // the strokes come out so far) crops the polygon otherwise.
            const Outcome o = strokeBothWays(s, segments(s, seed++, 10000, 35), pen);
            // Without this check a declined stroke would pass unnoticed, as cairo would then be
            // compared with itself.
            EXPECT_TRUE(o.taken) << name;
            EXPECT_EQ(o.differing, 0u) << name;
            EXPECT_GT(o.painted, 1000u) << name;
        }
}

TEST(CrispStroke, ThroughClipsAndAtTheEdgesItComesOutAsTheStrokeInBands) {
    const Mapping s = mappings()[0];
    struct Case {
        std::string name;
        std::vector<ClipRect> clips;
    };
    // In pixels, at two a point: x 20.3 is 40.6 and x 20.25 is 40.5, while the smooth clip's edges
    // fall on whole pixels: 41 and 341 across, 39 and 280 down from the top.
    const Case cases[] = {
        {"no clip, segments past the bitmap's edges", {}},
        {"a crisp clip off the pixel grid", {clipOf(s, 20.3, 10.7, 150.1, 120.45, CAIRO_ANTIALIAS_NONE)}},
        {"a crisp clip at halves of pixels", {clipOf(s, 20.25, 10.75, 150.5, 120.25, CAIRO_ANTIALIAS_NONE)}},
        {"a smooth clip on whole pixels", {clipOf(s, 20.5, 10, 150, 120.5, CAIRO_ANTIALIAS_DEFAULT)}},
        {"two clips",
         {clipOf(s, 20.3, 10.7, 150.1, 120.45, CAIRO_ANTIALIAS_NONE),
          clipOf(s, 60.5, 0, 150, 100, CAIRO_ANTIALIAS_DEFAULT)}},
    };
    const Pen pens[] = {{1, CAIRO_LINE_CAP_BUTT}, {2.75, CAIRO_LINE_CAP_SQUARE}};
    for (const Case& c : cases)
        for (const Pen& pen : pens) {
            // One seed serves all cases, so they differ only in clip and pen. The default inset
            // lets segments cross the bitmap's edges.
            const Outcome o = strokeBothWays(s, segments(s, 99), pen, c.clips, bandedStroke);
            EXPECT_TRUE(o.taken) << c.name;
            EXPECT_EQ(o.differing, 0u) << c.name;
            EXPECT_GT(o.painted, 1000u) << c.name;
        }
}

TEST(CrispStroke, WhatOnlyCairoDrawsRightIsLeftToIt) {
    const Mapping s = mappings()[0];
    const std::vector<Segment> many = segments(s, 7);
    std::vector<Segment> upright;
    // Both ends share x0, so slanted segments become upright and level ones shrink to a point.
    for (const Segment& g : many) upright.push_back({g.x0, g.y0, g.x0, g.y1});
    // 10000 segments are enough to be taken and these 8000 are not, so the least count lies
    // between the two.
    const std::vector<Segment> few(many.begin(), many.begin() + 8000);
    cairo_matrix_t rotated = s.ctm, scaled = s.ctm;
    cairo_matrix_rotate(&rotated, 0.3);
    // Together with the surface's scale of two this makes three pixels a unit.
    cairo_matrix_scale(&scaled, 1.5, 1.5);
    const double dash = 2;
    struct Case {
        std::string name;
        // Only a reference, so the vectors above must outlive the cases.
        const std::vector<Segment>& segments;
        Pen pen;
        std::vector<ClipRect> clips;
        // Left empty, it is skipped by strokeBothWays.
        std::function<void(cairo_t*)> alter;
    };
    const Case cases[] = {
        {"round caps", many, {1, CAIRO_LINE_CAP_ROUND}, {}, {}},
        {"a line wider than the fixed point holds", many, {1e6, CAIRO_LINE_CAP_BUTT}, {}, {}},
        {"a translucent colour", many, {1, CAIRO_LINE_CAP_BUTT, 0.5}, {}, {}},
        {"smooth edges", many, {1, CAIRO_LINE_CAP_BUTT, 1, CAIRO_ANTIALIAS_DEFAULT}, {}, {}},
        {"dashes", many, {}, {}, [&](cairo_t* cr) { cairo_set_dash(cr, &dash, 1, 0); }},
        {"a turned transformation", many, {}, {}, [&](cairo_t* cr) { cairo_set_matrix(cr, &rotated); }},
        {"a scale by 1.5", many, {}, {}, [&](cairo_t* cr) { cairo_set_matrix(cr, &scaled); }},
        {"too few segments for bands", few, {}, {}, {}},
        {"only upright segments", upright, {}, {}, {}},
        {"a smooth clip through pixels", many, {}, {clipOf(s, 20.3, 10, 150, 120, CAIRO_ANTIALIAS_DEFAULT)}, {}},
    };
    for (const Case& c : cases) {
        const Outcome o = strokeBothWays(s, c.segments, c.pen, c.clips, cairoStroke, c.alter);
        EXPECT_FALSE(o.taken) << c.name;
        EXPECT_EQ(o.differing, 0u) << c.name;
    }
}

TEST(CrispStroke, PathsOfOtherThanSingleLinesAreLeftToCairo) {
    const Mapping s = mappings()[0];
    const std::vector<Segment> many = segments(s, 5);
    // Each addition continues the last segment's subpath, so just one among thousands of subpaths
    // is more than a single line.
    const std::function<void(cairo_t*)> additions[] = {
        [](cairo_t* cr) { cairo_line_to(cr, 30, 40); },  // a polyline at the end
        [](cairo_t* cr) { cairo_close_path(cr); },
        [](cairo_t* cr) { cairo_curve_to(cr, 10, 10, 20, 30, 40, 10); },
    };
    for (const auto& add : additions) {
        cairo_surface_t* b = bitmap(s);
        cairo_t* cr = contextOn(b, s, {}, {});
        addSegments(cr, many);
        add(cr);
        cairo_path_t* before = cairo_copy_path(cr);
        // Counted as single lines would be, so that the path itself is looked at.
        EXPECT_FALSE(strokeCrispSegments(cr, many.size() + 1, {nullptr, 0, true}, 2 * many.size() + 2));
        cairo_path_t* after = cairo_copy_path(cr);
        // cairo_stroke would have emptied the path, so an equal length shows that the declined
        // call did not consume it.
        EXPECT_EQ(before->num_data, after->num_data);
        EXPECT_EQ(paintedPixels(b), 0u);
        cairo_path_destroy(before);
        cairo_path_destroy(after);
        cairo_destroy(cr);
        cairo_surface_destroy(b);
    }
}

}  // namespace

}  // namespace crisp_stroke_test_file
