/*
 * Checks the bitmap that replaces single markers when there are very many points. The tests call
 * the two rasterizers directly, one for a single line colour and one for a colour per point, and
 * read samples back through bitmapOf and pixel. They pin down the grid size, the pixel a point
 * lands in, how translucent hits add up, and the point count at which createPoints changes over.
 * That count is a setting shared by the whole process, so tests that change it or depend on it
 * reset it.
 */
#include <cmath>
#include <random>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

using namespace markers_test;

namespace {

// A colour source answering the given colours (rows of 3 or 4 values).
KRPointColorsSource colorsOf(const std::vector<std::vector<float>>& rows, std::shared_ptr<VQIntArrayContainer>* seen = nullptr) {
    // The rows are copied into the closure, but seen is a bare pointer and must outlive it. The
    // requested count is ignored on purpose: a test can answer with the wrong number of colours.
    // The first row sets the component count, so rows must not be empty and the others must be at
    // least as long.
    return [rows, seen](const std::shared_ptr<VQIntArrayContainer>& indices, int64_t) {
        if (seen) *seen = indices;
        const long m = static_cast<long>(rows.front().size());
        MutableFloatArray f(m, static_cast<long>(rows.size()), 1);
        for (size_t j = 0; j < rows.size(); ++j)
            for (long i = 0; i < m; ++i) f(i, static_cast<long>(j)) = rows[j][i];
        return VQFloatArrayContainer::createArrayWithMutableObject(f);
    };
}

} // namespace

TEST(KRPointsMarkersRaster, MaximumPointNumberIsClamped) {
    // Values below 40,000 are raised to it and values above 10,000,000 are lowered to it; 40,001
    // shows that nothing is rounded in between.
    const struct {
        int64_t set, read;
    } cases[] = {{0, 40'000}, {-5, 40'000}, {40'000, 40'000}, {40'001, 40'001}, {10'000'000, 10'000'000},
                 {20'000'000, 10'000'000}};
    for (const auto& c : cases) {
        KRPointsMarkers::setMaximumPointNumber(c.set);
        EXPECT_EQ(KRPointsMarkers::maximumPointNumber(), c.read) << c.set;
    }
    // The last case leaves the maximum at 10,000,000. Without the reset, later tests in this
    // process would build single markers where they expect a bitmap.
    KRPointsMarkers::resetMaximumPointNumber();
    EXPECT_EQ(KRPointsMarkers::maximumPointNumber(), 200'000);
}

TEST(KRPointsMarkersRaster, GridAndOpaqueGrey) {
    auto g = KRPointsMarkers::rasterizedPoints(points({{3.2, 4.9}, {100, 100}, {NAN, 2}}), line(),
                                               VQRect{0.5, 0.5, 10.2, 10}, nullptr);
    auto image = bitmapOf(g);
    ASSERT_TRUE(image);
    // The expected sizes fit the rectangle's extent rounded up plus two: 10.2 gives 11 + 2 = 13,
    // and 10 gives 10 + 2 = 12.
    EXPECT_EQ(image->pixelsWide(), 13);
    EXPECT_EQ(image->pixelsHigh(), 12);
    EXPECT_EQ(image->samplesPerPixel(), 2);  // black is a grey
    auto leaf = std::dynamic_pointer_cast<VQDrawingBitmap>(g->objectAtIndex(0));
    EXPECT_EQ(leaf->drawInside(), (VQRect{0, 0, 13, 12}));
    EXPECT_EQ(leaf->interpolation(), 1);
    int covered = 0;
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 13; ++i) {
            auto p = pixel(*image, i, j);
            // (3.2, 4.9) floors to pixel (3, 4). The point at (100, 100) is off the grid and the
            // one with a NaN has no place, so neither may leave a mark.
            if (i == 3 && j == 4) EXPECT_EQ(p, (std::vector<int>{0, 255}));
            else EXPECT_EQ(p, (std::vector<int>{0, 0})) << i << "," << j;
            covered += p[1] != 0;
        }
    EXPECT_EQ(covered, 1);
}

TEST(KRPointsMarkersRaster, TranslucentSingleColourBuildsUpCoverage) {
    auto red = line(1, VQColor::rgb(1, 0, 0, 0.5));
    auto g = KRPointsMarkers::rasterizedPoints(points({{1.5, 1.5}, {4.2, 1.1}, {4.7, 1.9}}), red,
                                               VQRect{0, 0, 8, 8}, nullptr);
    auto image = bitmapOf(g);
    ASSERT_TRUE(image);
    // One hit at alpha 0.5 gives 127.5, rounded to 128. Red equals alpha because the samples are
    // premultiplied.
    EXPECT_EQ(pixel(*image, 1, 1), (std::vector<int>{128, 0, 0, 128}));
    // Both points floor to (4, 1). The second covers half of what the first left open: 1 - 0.5 *
    // 0.5 = 0.75, and 0.75 * 255 is 191.
    EXPECT_EQ(pixel(*image, 4, 1), (std::vector<int>{191, 0, 0, 191}));  // coverage 0.75
    EXPECT_EQ(pixel(*image, 0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(KRPointsMarkersRaster, PerPointColours) {
    // Places are rounded here, so the first two points share pixel (2, 2) and the fourth and fifth
    // share (7, 7). The last point is off the grid but still needs its colour row, as the counts
    // must agree.
    auto pts = points({{2.2, 2.2}, {2.4, 1.8}, {5, 5}, {7, 7}, {7.1, 6.9}, {-50, 3}});
    auto g = KRPointsMarkers::rasterizedPointsColoring(
        pts,
        colorsOf({{1, 0, 0, 0.5}, {1, 0, 0, 0.5}, {0, 1, 0, 0}, {0, 0, 1, 1}, {-1, -1, -1, -1}, {1, 1, 1, 1}}),
        nullptr, 6, VQRect{0, 0, 10, 10}, nullptr);
    auto image = bitmapOf(g);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixel(*image, 2, 2), (std::vector<int>{191, 0, 0, 191}));  // R 0.75, T 0.25
    EXPECT_EQ(pixel(*image, 5, 5), (std::vector<int>{0, 0, 0, 0}));      // alpha 0 changes nothing
    EXPECT_EQ(pixel(*image, 7, 7), (std::vector<int>{0, 0, 255, 255}));  // negative red skipped

    // Three rows: opaque, the last point in a pixel wins.
    auto three = bitmapOf(KRPointsMarkers::rasterizedPointsColoring(
        points({{1, 1}, {1.2, 0.9}}), colorsOf({{1, 0, 0}, {0, 1, 0}}), nullptr, 2, VQRect{0, 0, 4, 4}, nullptr));
    ASSERT_TRUE(three);
    EXPECT_EQ(pixel(*three, 1, 1), (std::vector<int>{0, 255, 0, 255}));

    // A colour count that differs from the point count, or no colours: none.
    EXPECT_EQ(KRPointsMarkers::rasterizedPointsColoring(points({{1, 1}}), colorsOf({{1, 0, 0}, {0, 1, 0}}), nullptr,
                                                        2, VQRect{0, 0, 4, 4}, nullptr),
              nullptr);
    // A source may also answer null, which gives no drawing.
    EXPECT_EQ(KRPointsMarkers::rasterizedPointsColoring(
                  points({{1, 1}}), [](const auto&, int64_t) { return std::shared_ptr<VQFloatArrayContainer>(); },
                  nullptr, 1, VQRect{0, 0, 4, 4}, nullptr),
              nullptr);
}

TEST(KRPointsMarkersRaster, FloorAgainstRoundAndPointsOutside) {
    // The two rasterizers place a point differently: x = 2.6 floors to column 2 in a single colour
    // but rounds to column 3 with colours per point.
    auto pts = points({{2.6, 0.2}});
    auto single = bitmapOf(KRPointsMarkers::rasterizedPoints(pts, line(), VQRect{0, 0, 6, 3}, nullptr));
    auto coloured = bitmapOf(KRPointsMarkers::rasterizedPointsColoring(pts, colorsOf({{0, 0, 0}}), nullptr, 1,
                                                                       VQRect{0, 0, 6, 3}, nullptr));
    ASSERT_TRUE(single && coloured);
    EXPECT_EQ(pixel(*single, 2, 0)[1], 255);
    // Index 3 is alpha: the coloured bitmap has four samples even when its one colour is black,
    // while the single black one has two.
    EXPECT_EQ(pixel(*coloured, 3, 0)[3], 255);
    EXPECT_EQ(pixel(*coloured, 2, 0)[3], 0);

    // Row indices go to the colour source when given.
    std::shared_ptr<VQIntArrayContainer> seen;
    auto rows = VQIntArrayContainer::createArrayOfLength(1);
    KRPointsMarkers::rasterizedPointsColoring(pts, colorsOf({{0, 0, 0}}, &seen), rows, 1, VQRect{0, 0, 6, 3},
                                              nullptr);
    // Compares the pointers: the source must be handed the very container that was passed in.
    EXPECT_EQ(seen, rows);

    // Every point outside: a transparent bitmap all the same.
    auto empty = bitmapOf(KRPointsMarkers::rasterizedPoints(points({{-10, -10}, {50, 2}}), line(1, VQColor::rgb(1, 0, 0)),
                                                            VQRect{0, 0, 4, 4}, nullptr));
    ASSERT_TRUE(empty);
    // The line is red so that the bitmap has four samples. With a grey there would be two, and
    // index 3 would lie past the end.
    for (int j = 0; j < empty->pixelsHigh(); ++j)
        for (int i = 0; i < empty->pixelsWide(); ++i) EXPECT_EQ(pixel(*empty, i, j)[3], 0);
    // Null points count as no points and still give a bitmap.
    EXPECT_TRUE(bitmapOf(KRPointsMarkers::rasterizedPoints(nullptr, line(), VQRect{0, 0, 4, 4}, nullptr)));
}

TEST(KRPointsMarkersRaster, BuilderSwitchesAtTheMaximum) {
    KRPointsMarkers::resetMaximumPointNumber();
    const VQRect r{0, 0, 1000, 1000};
    auto below = KRPointsMarkers::createPoints(manyPoints(199'999), 24, 4, nullptr, 1, true, false, line(), nullptr,
                                               r, 1, nullptr);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->count(), 100u);  // line collections of 2,000 segments
    EXPECT_FALSE(bitmapOf(below));
    // Exactly the maximum is already enough for the bitmap; one point fewer, as above, still gives
    // single markers.
    auto at = KRPointsMarkers::createPoints(manyPoints(200'000), 24, 4, nullptr, 1, true, false, line(), nullptr, r,
                                            1, nullptr);
    ASSERT_TRUE(bitmapOf(at));
    EXPECT_TRUE(at->higherQualityCallback());
    // Every tag gives the raster from that count on, "No Point" included.
    EXPECT_TRUE(bitmapOf(KRPointsMarkers::createPoints(manyPoints(200'000), 1, 4, nullptr, 1, true, false, line(),
                                                       nullptr, r, 1, nullptr)));
}

// At an output's resolution the grid is finer but covers the same drawing
// rectangle, and a point lands in the pixel of its place at that resolution.
TEST(KRPointsMarkersRaster, GridAtTheOutputResolution) {
    struct Case {
        double s;
        // The scales 0.5 and NaN are expected to give the same grid as 1: the grid never gets
        // coarser than one pixel a unit through this argument. At 4 the width is 40.8 rounded up
        // plus 2, which is 43.
        int wide, high;
    } cases[] = {{1, 13, 12}, {4, 43, 42}, {300.0 / 72, 45, 44}, {0.5, 13, 12}, {NAN, 13, 12}};
    for (const auto& c : cases) {
        auto g = KRPointsMarkers::rasterizedPoints(points({{3.2, 4.9}}), line(), VQRect{0.5, 0.5, 10.2, 10}, nullptr,
                                                   c.s);
        auto image = bitmapOf(g);
        ASSERT_TRUE(image) << c.s;
        EXPECT_EQ(image->pixelsWide(), c.wide) << c.s;
        EXPECT_EQ(image->pixelsHigh(), c.high) << c.s;
        auto leaf = std::dynamic_pointer_cast<VQDrawingBitmap>(g->objectAtIndex(0));
        // The scale really used, read from the width: 13 columns occur only at one pixel a unit.
        const double s = c.wide == 13 ? 1 : c.s;
        EXPECT_NEAR(leaf->drawInside().width, c.wide / s, 1e-12) << c.s;
        // At scale 4 the point (3.2, 4.9) goes to (12.8, 19.6), so pixel (12, 19) must be marked.
        EXPECT_EQ(pixel(*image, int(3.2 * s), int(4.9 * s))[1], 255) << c.s;
    }
    // A grid too large for one bitmap is made coarser, not dropped.
    auto huge = bitmapOf(KRPointsMarkers::rasterizedPoints(points({{1, 1}}), line(), VQRect{0, 0, 1000, 1000},
                                                           nullptr, 20));
    ASSERT_TRUE(huge);
    EXPECT_LE(int64_t(huge->pixelsWide()) * huge->pixelsHigh(), platform::BitmapImage::kMaxPixels);
    // 20 pixels a unit would need 20,002 columns and as many rows. 5,002 is 1,000 * 5 + 2, so the
    // grid came down to 5 pixels a unit.
    EXPECT_EQ(huge->pixelsWide(), 5002);
}

// A point marks the pixel of the floor of its place on the grid, on every
// side of every edge: the grid's first and last columns and rows, the
// points just outside them, non-finite points and points whose place
// overflows. Half a million points over a larger grid (marked in parallel
// chunks, some into pixels marked before) cover exactly the pixels their
// floors name. In a colour and in a grey, at one pixel a unit and finer.
TEST(KRPointsMarkersRaster, EveryPointMarksThePixelOfItsFloor) {
    // The largest double below zero. Its floor is -1, while a plain cast to int would give 0 and
    // wrongly mark the first column or row.
    const double below = std::nextafter(0.0, -1.0);
    const double inf = INFINITY;
    // Chosen for the 13 x 12 grid at scale 1: (12.999, 11.999) is in the last pixel, while x = 13
    // and y = 12 are just outside. At 300 / 72 the product of 1e308 and the scale overflows to
    // infinity.
    const std::vector<_Point2D> edges = {{0, 0},          {-0.0, -0.0}, {below, 3},   {3, below},    {12.999, 11.999},
                                         {13, 5},         {5, 12},      {12.5, 0.5},  {inf, 1},      {1, -inf},
                                         {NAN, NAN},      {1e308, 2},   {2, -1e308},  {-1e300, 1e300}, {6.5, 7.25},
                                         {10.8, 11.5},    {3.117, 0.239}};
    std::vector<_Point2D> cloud = edges;
    // A fixed seed, so a failure can be repeated with the same points.
    std::mt19937 random(11);
    // Wider than the grid of 703 x 602 pixels at scale 1, so that points fall outside on all four
    // sides.
    std::uniform_real_distribution<double> spread(-20, 720);
    while (cloud.size() < 500'000) cloud.push_back({spread(random), spread(random) * 0.9});
    const struct Case {
        const std::vector<_Point2D>* list;
        VQRect r;  // grid origin (0, 0)
        double s;
    } cases[] = {{&edges, {0.5, 0.5, 10.2, 10}, 1},     {&edges, {0.5, 0.5, 10.2, 10}, 300.0 / 72},
                 {&cloud, {0.5, 0.5, 700.2, 600}, 1},   {&cloud, {0.5, 0.5, 700.2, 600}, 1.5}};
    for (const Case& c : cases) {
        for (const VQColor& colour : {VQColor::rgb(0, 0, 0), VQColor::rgb(0.2, 0.4, 0.6)}) {
            auto image = bitmapOf(KRPointsMarkers::rasterizedPoints(points(*c.list), line(1, colour), c.r, nullptr, c.s));
            ASSERT_TRUE(image) << c.s;
            const int w = image->pixelsWide(), h = image->pixelsHigh();
            std::vector<char> expected(static_cast<size_t>(w) * h, 0);
            for (const _Point2D& p : *c.list) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                // The floors stay doubles until the range check has passed, as casting a value
                // such as 1e308 to an integer is undefined.
                const double i = std::floor(p.x * c.s), j = std::floor(p.y * c.s);
                if (i >= 0 && i < w && j >= 0 && j < h) expected[static_cast<size_t>(j) * w + static_cast<size_t>(i)] = 1;
            }
            // Black gives two samples and the other colour four, so step - 1 is the alpha in both.
            // The red of 0.2 is stored as 0.2 * 255 = 51.
            const int step = image->samplesPerPixel(), red = colour.components().front() == 0 ? 0 : 51;
            int differ = 0;
            for (int j = 0; j < h; ++j) {
                // Bitmap rows run from the top while j counts upward.
                const uint8_t* row = image->row(h - 1 - j);
                for (int i = 0; i < w; ++i) {
                    const uint8_t* p = row + i * step;
                    const bool expect = expected[static_cast<size_t>(j) * w + i];
                    const bool right = expect ? p[0] == red && p[step - 1] == 255 : p[0] == 0 && p[step - 1] == 0;
                    // Each wrong pixel is counted, but only the first five are reported, so that a
                    // broken grid does not flood the log.
                    if (!right && ++differ <= 5)
                        ADD_FAILURE() << "pixel " << i << "," << j << " at " << c.s << ": " << int(p[0]) << ", "
                                      << int(p[step - 1]) << (expect ? " (marked)" : " (clear)");
                }
            }
            EXPECT_EQ(differ, 0) << c.list->size() << " points at " << c.s;
        }
    }
}
