// Crisp fills of many small polygons are worked out past cairo; every pixel
// must come out as cairo_fill paints it, and whatever that cannot promise
// is left to cairo with the path untouched.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsCrispFill.h"

using platform::crispfill::fillCrispPolygons;
using platform::strokebands::ClipRect;
using platform::strokebands::KnownClips;

namespace {

constexpr int kWidth = 400, kHeight = 300;  // pixels, two a point

// Adds a path to `cr` (in points, y up) and answers the segments it holds.
using PathMaker = std::function<size_t(cairo_t*)>;

// Arrow heads: a tip, two barbs and a notch between them, turned any way,
// many overlapping and many a pixel or two apart.
size_t arrowHeads(cairo_t* cr) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(20, 180), y(20, 130), turn(0, 2 * M_PI), size(1.5, 9);
    for (int i = 0; i < 900; ++i) {
        const double tx = x(random), ty = y(random), theta = turn(random), s = size(random);
        const double c = std::cos(theta), sn = std::sin(theta);
        const double local[4][2] = {{0, 0}, {-1.3 * s, 0.75 * s}, {-0.75 * s, 0}, {-1.3 * s, -0.75 * s}};
        for (int k = 0; k < 5; ++k) {
            const double* p = local[k % 4];
            const double px = tx + p[0] * c - p[1] * sn, py = ty + p[0] * sn + p[1] * c;
            if (k == 0) cairo_move_to(cr, px, py);
            else cairo_line_to(cr, px, py);
        }
    }
    return 900 * 4;
}

// Triangles and crossed quadrilaterals of either turn, some closed, some
// left open: windings of every count.
size_t crossedShapes(cairo_t* cr) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> at(20, 180), off(-12, 12);
    for (int i = 0; i < 500; ++i) {
        const double x = at(random), y = at(random) * 0.7;
        const int corners = 3 + i % 2;
        cairo_move_to(cr, x, y);
        for (int k = 1; k < corners; ++k) cairo_line_to(cr, x + off(random), y + off(random));
        if (i % 3 == 0) cairo_close_path(cr);
    }
    return 500 * 4;
}

// Slivers: edges a 256th of a pixel high, edges nearly flat and upright
// edges side by side, where cairo's rounding of rows and crossings shows.
size_t slivers(cairo_t* cr) {
    std::mt19937 random(23);
    std::uniform_real_distribution<double> at(20, 170), width(0.5, 30);
    for (int i = 0; i < 400; ++i) {
        const double x = std::round(at(random) * 256) / 256, y = std::round(at(random) * 0.8 * 512) / 512;
        const double w = width(random), h = (i % 4 + 1) / 512.0;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y + h);
        cairo_line_to(cr, x + w, y + h + 2);
        cairo_line_to(cr, x + (i % 5) / 256.0, y + 3);
    }
    return 400 * 4;
}

cairo_surface_t* bitmap() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_surface_set_device_scale(s, 2, 2);
    cairo_t* cr = cairo_create(s);
    // Something to draw over: a white page with a few grey lines.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    for (int i = 0; i < 40; ++i) cairo_move_to(cr, 5 * i, 0), cairo_line_to(cr, 200 - 3 * i, 150);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return s;
}

// A context as the graphics context sets one up: points with y up, crisp
// edges, a plain colour and, when asked, an off-grid clip rectangle.
cairo_t* contextOn(cairo_surface_t* s, const ClipRect* clip, double alpha = 1) {
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 0, kHeight / 2.0);
    cairo_scale(cr, 1, -1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.7, alpha);
    if (clip) {
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    return cr;
}

ClipRect offGridClip(double x, double y, double width, double height) {
    ClipRect r{};
    cairo_matrix_init(&r.ctm, 1, 0, 0, -1, 0, kHeight / 2.0);
    r.x = x, r.y = y, r.width = width, r.height = height;
    r.antialias = CAIRO_ANTIALIAS_NONE;
    return r;
}

size_t differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    size_t differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < kWidth; ++x) differing += ra[x] != rb[x];
    }
    return differing;
}

// Fills the path once with cairo and once through fillCrispPolygons;
// answers whether the latter took it and how many pixels came out unlike.
struct Outcome {
    bool taken;
    size_t differing;
};
Outcome fillBothWays(const PathMaker& make, cairo_fill_rule_t rule, const ClipRect* clip = nullptr, double alpha = 1,
                     cairo_antialias_t antialias = CAIRO_ANTIALIAS_NONE) {
    cairo_surface_t* expected = bitmap();
    cairo_surface_t* actual = bitmap();
    cairo_t* e = contextOn(expected, clip, alpha);
    cairo_set_antialias(e, antialias);
    cairo_set_fill_rule(e, rule);
    make(e);
    cairo_fill(e);
    cairo_t* a = contextOn(actual, clip, alpha);
    cairo_set_antialias(a, antialias);
    cairo_set_fill_rule(a, rule);
    const size_t segments = make(a);
    const KnownClips known{clip, clip ? size_t{1} : size_t{0}, true};
    const bool taken = fillCrispPolygons(a, segments, known);
    // Declined, the path must still be there for cairo to fill.
    if (!taken) cairo_fill(a);
    EXPECT_EQ(cairo_status(a), CAIRO_STATUS_SUCCESS);
    EXPECT_FALSE(cairo_has_current_point(a));
    const Outcome outcome{taken, differingPixels(expected, actual)};
    cairo_destroy(e);
    cairo_destroy(a);
    cairo_surface_destroy(expected);
    cairo_surface_destroy(actual);
    return outcome;
}

TEST(CrispFill, ManySmallPolygonsComeOutAsCairoFillsThem) {
    struct Case {
        std::string name;
        PathMaker make;
        cairo_fill_rule_t rule;
    };
    const Case cases[] = {
        {"arrow heads", arrowHeads, CAIRO_FILL_RULE_WINDING},
        {"arrow heads, even-odd", arrowHeads, CAIRO_FILL_RULE_EVEN_ODD},
        {"crossed shapes", crossedShapes, CAIRO_FILL_RULE_WINDING},
        {"crossed shapes, even-odd", crossedShapes, CAIRO_FILL_RULE_EVEN_ODD},
        {"slivers", slivers, CAIRO_FILL_RULE_WINDING},
    };
    for (const Case& c : cases) {
        const Outcome o = fillBothWays(c.make, c.rule);
        EXPECT_TRUE(o.taken) << c.name;
        EXPECT_EQ(o.differing, 0u) << c.name;
    }
}

TEST(CrispFill, AClipAwayFromTheShapesChangesNothing) {
    // The graph's crop: a rectangle off the pixel grid around all shapes.
    const ClipRect around = offGridClip(3.3, 2.7, 193.1, 144.45);
    const Outcome o = fillBothWays(arrowHeads, CAIRO_FILL_RULE_WINDING, &around);
    EXPECT_TRUE(o.taken);
    EXPECT_EQ(o.differing, 0u);
}

TEST(CrispFill, WhatOnlyCairoDrawsRightIsLeftToIt) {
    const ClipRect cutting = offGridClip(40.3, 30.7, 100.1, 60.45);
    const PathMaker curved = [](cairo_t* cr) {
        const size_t n = arrowHeads(cr);
        cairo_move_to(cr, 50, 50);
        cairo_curve_to(cr, 60, 70, 80, 30, 90, 50);
        return n + 1;
    };
    const PathMaker boxes = [](cairo_t* cr) {
        for (int i = 0; i < 300; ++i) cairo_rectangle(cr, 10 + i * 0.5, 10 + i * 0.3, 7.3, 4.1);
        return size_t{1200};
    };
    const PathMaker reachingTheEdge = [](cairo_t* cr) {
        const size_t n = arrowHeads(cr);
        cairo_move_to(cr, -5, 10), cairo_line_to(cr, 10, 20), cairo_line_to(cr, 5, 0);
        return n + 2;
    };
    const PathMaker few = [](cairo_t* cr) {
        cairo_move_to(cr, 10, 10), cairo_line_to(cr, 30, 15), cairo_line_to(cr, 20, 40);
        return size_t{2};
    };
    struct Case {
        std::string name;
        PathMaker make;
        const ClipRect* clip;
        double alpha;
        cairo_antialias_t antialias;
    };
    const Case cases[] = {
        {"smooth edges", arrowHeads, nullptr, 1, CAIRO_ANTIALIAS_DEFAULT},
        {"a translucent colour", arrowHeads, nullptr, 0.5, CAIRO_ANTIALIAS_NONE},
        {"a clip through the shapes", arrowHeads, &cutting, 1, CAIRO_ANTIALIAS_NONE},
        {"a curve", curved, nullptr, 1, CAIRO_ANTIALIAS_NONE},
        {"upright boxes", boxes, nullptr, 1, CAIRO_ANTIALIAS_NONE},
        {"a shape beyond the bitmap", reachingTheEdge, nullptr, 1, CAIRO_ANTIALIAS_NONE},
        {"a small path", few, nullptr, 1, CAIRO_ANTIALIAS_NONE},
    };
    for (const Case& c : cases) {
        const Outcome o = fillBothWays(c.make, CAIRO_FILL_RULE_WINDING, c.clip, c.alpha, c.antialias);
        EXPECT_FALSE(o.taken) << c.name;
        EXPECT_EQ(o.differing, 0u) << c.name;
    }
}

}  // namespace
