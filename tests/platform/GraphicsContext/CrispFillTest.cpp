// Crisp fills of many small polygons are worked out past cairo; every pixel
// must come out as cairo_fill paints the same loops added as one path, and
// whatever that cannot promise is left to cairo, nothing drawn.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsCrispFill.h"
#include "tests/platform/GraphicsContext/CairoPixelCompare.h"

namespace crisp_fill_test_file {

using platform::GraphicsPoint;
using platform::crispfill::fillCrispLoopSets;
using platform::crispfill::LoopSet;
using platform::strokebands::ClipRect;
using platform::strokebands::KnownClips;

namespace {

constexpr int kWidth = 400, kHeight = 300;  // pixels, two a point

// Closed polylines in points, y up.
using Loops = std::vector<std::vector<GraphicsPoint>>;
using PathMaker = std::function<Loops()>;

// Arrow heads: a tip, two barbs and a notch between them, turned any way,
// many overlapping and many a pixel or two apart.
Loops arrowHeads() {
    Loops loops;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(20, 180), y(20, 130), turn(0, 2 * M_PI), size(1.5, 9);
    for (int i = 0; i < 900; ++i) {
        const double tx = x(random), ty = y(random), theta = turn(random), s = size(random);
        const double c = std::cos(theta), sn = std::sin(theta);
        const double local[4][2] = {{0, 0}, {-1.3 * s, 0.75 * s}, {-0.75 * s, 0}, {-1.3 * s, -0.75 * s}};
        auto& loop = loops.emplace_back();
        for (int k = 0; k < 5; ++k) {
            const double* p = local[k % 4];
            loop.push_back({tx + p[0] * c - p[1] * sn, ty + p[0] * sn + p[1] * c});
        }
    }
    return loops;
}

// Triangles and crossed quadrilaterals of either turn, some closed, some
// left open: windings of every count.
Loops crossedShapes() {
    Loops loops;
    std::mt19937 random(17);
    std::uniform_real_distribution<double> at(20, 180), off(-12, 12);
    for (int i = 0; i < 500; ++i) {
        const double x = at(random), y = at(random) * 0.7;
        const int corners = 2 + i % 3;
        auto& loop = loops.emplace_back();
        loop.push_back({x, y});
        for (int k = 1; k < corners; ++k) loop.push_back({x + off(random), y + off(random)});
        if (i % 4 == 0) loop.push_back({x, y});
    }
    return loops;
}

// Slivers: edges a 256th of a pixel high, edges nearly flat and upright
// edges side by side, where cairo's rounding of rows and crossings shows.
Loops slivers() {
    Loops loops;
    std::mt19937 random(23);
    std::uniform_real_distribution<double> at(20, 170), width(0.5, 30);
    for (int i = 0; i < 400; ++i) {
        const double x = std::round(at(random) * 256) / 256, y = std::round(at(random) * 0.8 * 512) / 512;
        const double w = width(random), h = (i % 4 + 1) / 512.0;
        loops.push_back({{x, y}, {x + w, y + h}, {x + w, y + h + 2}, {x + (i % 5) / 256.0, y + 3}});
    }
    return loops;
}

// The loops as the drawing tree adds them to a path: a polyline each,
// closed where it ends at its start.
void addLoops(cairo_t* cr, const Loops& loops) {
    for (const auto& loop : loops) {
        cairo_move_to(cr, loop.front().x, loop.front().y);
        for (size_t k = 1; k < loop.size(); ++k) cairo_line_to(cr, loop[k].x, loop[k].y);
        if (loop.size() > 2 && loop.front() == loop.back()) cairo_close_path(cr);
    }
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

// Fills the sets once with cairo, each as a path of its own, and once
// through fillCrispLoopSets (what it declines then filled by cairo); answers
// how many sets it took and how many pixels came out unlike.
struct Outcome {
    size_t taken;
    size_t differing;
};
Outcome fillBothWays(const std::vector<Loops>& sets, cairo_fill_rule_t rule, const ClipRect* clip = nullptr,
                     double alpha = 1, cairo_antialias_t antialias = CAIRO_ANTIALIAS_NONE, bool clipsKnown = true) {
    cairo_surface_t* expected = bitmap();
    cairo_surface_t* actual = bitmap();
    cairo_t* e = contextOn(expected, clip, alpha);
    cairo_set_antialias(e, antialias);
    cairo_set_fill_rule(e, rule);
    for (const Loops& loops : sets) {
        addLoops(e, loops);
        cairo_fill(e);
    }
    cairo_t* a = contextOn(actual, clip, alpha);
    cairo_set_antialias(a, antialias);
    cairo_set_fill_rule(a, rule);
    std::vector<std::vector<GraphicsPoint>> flat(sets.size());
    std::vector<std::vector<uint32_t>> ends(sets.size());
    std::vector<LoopSet> given;
    for (size_t k = 0; k < sets.size(); ++k) {
        for (const auto& loop : sets[k]) {
            flat[k].insert(flat[k].end(), loop.begin(), loop.end());
            ends[k].push_back(static_cast<uint32_t>(flat[k].size()));
        }
        given.push_back({flat[k].data(), ends[k].data(), ends[k].size()});
    }
    const KnownClips known{clip, clip ? size_t{1} : size_t{0}, clipsKnown};
    std::vector<bool> declined;
    const bool allowed = fillCrispLoopSets(a, given.data(), given.size(), known, declined);
    size_t taken = 0;
    for (size_t k = 0; k < sets.size(); ++k) {
        // Declined, nothing of the set may have been drawn: cairo fills it.
        if (allowed && !declined[k]) {
            ++taken;
            continue;
        }
        addLoops(a, sets[k]);
        cairo_fill(a);
    }
    EXPECT_EQ(cairo_status(a), CAIRO_STATUS_SUCCESS);
    const Outcome outcome{taken, cairo_pixel_compare::differingPixels(expected, actual)};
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
        const Outcome o = fillBothWays({c.make()}, c.rule);
        EXPECT_EQ(o.taken, 1u) << c.name;
        EXPECT_EQ(o.differing, 0u) << c.name;
    }
}

TEST(CrispFill, AClipAwayFromTheShapesChangesNothing) {
    // The graph's crop: a rectangle off the pixel grid around all shapes.
    const ClipRect around = offGridClip(3.3, 2.7, 193.1, 144.45);
    const Outcome o = fillBothWays({arrowHeads()}, CAIRO_FILL_RULE_WINDING, &around);
    EXPECT_EQ(o.taken, 1u);
    EXPECT_EQ(o.differing, 0u);
}

TEST(CrispFill, SetsFilledAtOnceComeOutAsFilledOneAfterTheOther) {
    // The heads in sets of a hundred, as a drawing gives them (each set a
    // fill of its own, so gaps of a pixel are filled within a set only),
    // and a set beyond the bitmap that cairo fills.
    const Loops heads = arrowHeads();
    std::vector<Loops> sets;
    for (size_t k = 0; k < heads.size(); k += 100)
        sets.emplace_back(heads.begin() + static_cast<long>(k), heads.begin() + static_cast<long>(std::min(k + 100, heads.size())));
    sets.insert(sets.begin() + 3, Loops{{{-5, 10}, {10, 20}, {5, 0}}});
    const Outcome o = fillBothWays(sets, CAIRO_FILL_RULE_WINDING);
    EXPECT_EQ(o.taken, sets.size() - 1);
    EXPECT_EQ(o.differing, 0u);
}

TEST(CrispFill, WhatOnlyCairoDrawsRightIsLeftToIt) {
    const ClipRect cutting = offGridClip(40.3, 30.7, 100.1, 60.45);
    const PathMaker boxes = [] {
        Loops loops;
        for (int i = 0; i < 300; ++i) {
            const double x = 10 + i * 0.5, y = 10 + i * 0.3;
            loops.push_back({{x, y}, {x + 7.3, y}, {x + 7.3, y + 4.1}, {x, y + 4.1}});
        }
        return loops;
    };
    const PathMaker reachingTheEdge = [] {
        Loops loops = arrowHeads();
        loops.push_back({{-5, 10}, {10, 20}, {5, 0}});
        return loops;
    };
    struct Case {
        std::string name;
        PathMaker make;
        const ClipRect* clip;
        double alpha;
        cairo_antialias_t antialias;
        bool clipsKnown = true;
    };
    const Case cases[] = {
        {"smooth edges", arrowHeads, nullptr, 1, CAIRO_ANTIALIAS_DEFAULT},
        {"a translucent colour", arrowHeads, nullptr, 0.5, CAIRO_ANTIALIAS_NONE},
        {"a clip through the shapes", arrowHeads, &cutting, 1, CAIRO_ANTIALIAS_NONE},
        {"clips that were not rectangles", arrowHeads, nullptr, 1, CAIRO_ANTIALIAS_NONE, false},
        {"upright boxes", boxes, nullptr, 1, CAIRO_ANTIALIAS_NONE},
        {"a shape beyond the bitmap", reachingTheEdge, nullptr, 1, CAIRO_ANTIALIAS_NONE},
    };
    for (const Case& c : cases) {
        const Outcome o = fillBothWays({c.make()}, CAIRO_FILL_RULE_WINDING, c.clip, c.alpha, c.antialias, c.clipsKnown);
        EXPECT_EQ(o.taken, 0u) << c.name;
        EXPECT_EQ(o.differing, 0u) << c.name;
    }
}

}  // namespace

}  // namespace crisp_fill_test_file
