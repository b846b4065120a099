/*
 * Builds small groups of markers with KRPointsMarkers::createPoints and checks their leaves:
 * geometry, styles, chunking and the redraw callback. Most tests go through build() with one
 * marker in the middle of a 100 by 100 frame, so an expected coordinate is 50 plus a multiple of
 * the size. No pixels are compared: leaves are fetched by index and measured with loops() or
 * shapeBounds(), which makes the order of a group's children part of what is tested. Two outcomes
 * are kept apart: nullptr when there are no points or no style that can paint, and an empty group
 * when the markers themselves are left out.
 */
#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

using namespace markers_test;

namespace {

const VQRect kRect{0, 0, 100, 100};

// The defaults give one marker at the centre whose size comes from the size argument. Passing
// radius supplies a value per point, and sizeIsRadius then chooses between reading it as a length
// (true) or as an area (false).
KRPointsMarkers::Group build(int64_t type, double size, const KRPointsMarkers::Style& l,
                             const KRPointsMarkers::Style& f, const std::vector<_Point2D>& at = {{50, 50}},
                             const KRPointsMarkers::Values& radius = nullptr, bool sizeIsRadius = true) {
    return KRPointsMarkers::createPoints(points(at), type, size, radius, 1, sizeIsRadius, false, l, f, kRect, 1,
                                         nullptr);
}

// The outline loop of a one-marker group (its last leaf), relative to the centre and divided by the size.
std::vector<_Point2D> unitOutline(int64_t type) {
    // Without a fill style the last leaf is the outline. Size 10 around (50, 50) turns a vertex at
    // y = 55 into 0.5.
    auto g = build(type, 10, line(), nullptr);
    auto l = loops(g->objectAtIndex(g->count() - 1));
    EXPECT_EQ(l.size(), 1u) << type;
    std::vector<_Point2D> out;
    // EXPECT_EQ does not stop the test, so an empty result has to leave here before l[0] is read.
    if (l.empty()) return out;
    for (const auto& p : l[0]) out.push_back({(p.x - 50) / 10, (p.y - 50) / 10});
    return out;
}

} // namespace

TEST(KRPointsMarkersBuilder, OutlineGeometry) {
    // √3/4, the x of a vertex at radius 0.5 and 30° below the horizontal: 0.5 · cos 30° = 0.4330,
    // with y = -0.5 · sin 30° = -0.25.
    const double t = 0.43301270189221935;
    auto tri = unitOutline(4);
    ASSERT_EQ(tri.size(), 4u);  // closed: the first repeated
    EXPECT_NEAR(tri[0].x, -t, 1e-12);
    EXPECT_NEAR(tri[0].y, -0.25, 1e-12);
    EXPECT_NEAR(tri[2].y, 0.5, 1e-12);
    // The base is horizontal, so its length is the x difference alone, 2t = 0.866. Being equal to
    // the next side makes the triangle equilateral.
    EXPECT_NEAR(std::hypot(tri[1].x - tri[0].x, 0), std::hypot(tri[2].x - tri[1].x, tri[2].y - tri[1].y), 1e-12);

    // Vertices on the circle of diameter s (stars alternate with the inner radius).
    const struct {
        int64_t type;
        size_t vertices;
        // Zero means there is no inner ring, and the vertices all lie at radius 0.5.
        double inner;
    } rings[] = {{vqmarkers::kTriangle, 3, 0},      {vqmarkers::kTriangleDown, 3, 0},
                 {vqmarkers::kTriangleLeft, 3, 0},  {vqmarkers::kTriangleRight, 3, 0},
                 {vqmarkers::kDiamond, 4, 0},       {vqmarkers::kPentagon, 5, 0},
                 {vqmarkers::kHexagon, 6, 0},       {vqmarkers::kStar, 10, 0.19098300562505255}};
    for (const auto& c : rings) {
        auto loop = unitOutline(c.type);
        // The loop is closed by repeating its first vertex, hence one point more than the shape
        // has corners.
        ASSERT_EQ(loop.size(), c.vertices + 1) << c.type;
        for (size_t i = 0; i < c.vertices; ++i) {
            const double r = std::hypot(loop[i].x, loop[i].y);
            // Odd vertices of the star take the inner radius. Even ones are the points, which is
            // why star[2] below is an outer vertex.
            EXPECT_NEAR(r, c.inner != 0 && i % 2 ? c.inner : 0.5, 1e-9) << c.type << " vertex " << i;
        }
        // Positive area means counter-clockwise with y pointing up.
        EXPECT_GT(signedArea(loop), 0) << c.type << " runs counter-clockwise";
    }
    auto star = unitOutline(22);
    EXPECT_NEAR(star[2].x, 0, 1e-12);  // one point straight up
    EXPECT_NEAR(star[2].y, 0.5, 1e-12);

    // Cross arms end on the circle: a = √2/4.
    auto cross = loops(build(11, 10, line(), nullptr)->objectAtIndex(0));
    ASSERT_EQ(cross.size(), 2u);
    // The arm ends at equal x and y offsets of 0.35355 sizes, and 0.35355 · √2 = 0.5 puts it on
    // the circle.
    EXPECT_NEAR(cross[0][1].x - 50, 0.35355339059327373 * 10, 1e-12);
    EXPECT_EQ(loops(build(38, 10, line(), nullptr)->objectAtIndex(0)).size(), 5u);
    EXPECT_EQ(loops(build(37, 10, line(), nullptr)->objectAtIndex(0)).size(), 3u);
}

TEST(KRPointsMarkersBuilder, WidenedRectangleAndSizeBounds) {
    // The centre decides, not the marker's extent: a box of size 4 at x = 100.002 would still
    // reach back to 98.002, yet it is dropped. The slack beyond the edge lies between 0.0005 and
    // 0.002.
    auto at = [](double x) { return build(6, 4, line(), nullptr, {{x, 50}})->count(); };
    EXPECT_EQ(at(100), 1u);
    EXPECT_EQ(at(100.0005), 1u);
    EXPECT_EQ(at(100.002), 0u);
    EXPECT_EQ(at(-0.0005), 1u);
    // Sizes out of range give an empty group rather than nullptr. 299 is still accepted below, so
    // the upper bound lies above 299 and 300 is already outside.
    for (double size : {300.0, 0.0, -3.0, double(NAN)}) {
        auto g = build(6, size, line(), nullptr);
        ASSERT_TRUE(g) << size;
        EXPECT_EQ(g->count(), 0u) << size;
    }
    EXPECT_EQ(build(6, 299, line(), nullptr)->count(), 1u);
    EXPECT_EQ(build(6, 4, line(), nullptr, {{NAN, 50}})->count(), 0u);
}

TEST(KRPointsMarkersBuilder, TagsOutsideTheTableGiveEmptyGroupsWithTheirRedraw) {
    // 1 and 39 are the tags just outside the table's two ends.
    for (int64_t type : {1, 0, 39, -2}) {
        auto g = build(type, 4, line(), nullptr);
        ASSERT_TRUE(g) << type;
        EXPECT_EQ(g->count(), 0u) << type;
        EXPECT_TRUE(g->higherQualityCallback()) << type;
    }
}

TEST(KRPointsMarkersBuilder, StylesPerTag) {
    // Solid box with only a fill style: nothing left. Box with only a fill: filled squares.
    EXPECT_EQ(build(7, 4, nullptr, fill()), nullptr);
    auto filled = build(6, 4, nullptr, fill(), {{10, 10}, {20, 20}});
    ASSERT_EQ(filled->count(), 1u);
    // Two points of one size give a single child: a marker repeated twice. count() on it is the
    // number of copies, while object() holds the parts of one marker, here just the fill.
    auto stamps = std::dynamic_pointer_cast<VQDrawingRepeated>(filled->objectAtIndex(0));
    ASSERT_TRUE(stamps);
    EXPECT_EQ(stamps->count(), 2);
    ASSERT_EQ(stamps->object()->count(), 1u);
    EXPECT_TRUE(std::static_pointer_cast<VQDrawingPath>(stamps->object()->objectAtIndex(0))->curveStyle()->fillCurve());
    // Tags that take no fill ignore it; with only a fill nothing is drawn.
    for (int64_t type : {vqmarkers::kPlus, vqmarkers::kHorizontal, vqmarkers::kVertical, vqmarkers::kAsteriskHeavy,
                         vqmarkers::kAsterisk}) {
        EXPECT_EQ(build(type, 4, nullptr, fill()), nullptr) << type;
        auto g = build(type, 4, line(), fill());
        // One leaf proves that the fill style added no part of its own. The unchecked casts in
        // this test rely on a lone marker's children being plain paths.
        ASSERT_EQ(g->count(), 1u) << type;
        EXPECT_FALSE(std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(0))->curveStyle()->fillCurve());
    }
    EXPECT_EQ(build(6, 4, nullptr, nullptr), nullptr);
    EXPECT_EQ(KRPointsMarkers::createPoints(nullptr, 6, 4, nullptr, 1, true, false, line(), nullptr, kRect, 1,
                                            nullptr),
              nullptr);

    // The line join becomes the mitre join; the styles given are not changed.
    auto round = line(2);
    round->setLineJoin(1);
    auto g = build(6, 4, round, nullptr);
    EXPECT_EQ(std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(0))->curveStyle()->lineJoin(), 0);
    EXPECT_EQ(round->lineJoin(), 1);

    // A box with both: fill part, then outline.
    auto both = build(6, 4, line(), fill());
    ASSERT_EQ(both->count(), 2u);
    EXPECT_TRUE(std::static_pointer_cast<VQDrawingPath>(both->objectAtIndex(0))->curveStyle()->fillCurve());
    EXPECT_FALSE(std::static_pointer_cast<VQDrawingPath>(both->objectAtIndex(1))->curveStyle()->fillCurve());
}

TEST(KRPointsMarkersBuilder, SolidStarsKeepTheirSize) {
    // Both styles are given, yet one filled leaf results. The line width of 3 is large enough to
    // show up in the bounds if it were added to the star.
    auto g = build(23, 10, line(3), fill());
    ASSERT_EQ(g->count(), 1u);
    auto leaf = std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(0));
    EXPECT_TRUE(leaf->curveStyle()->fillCurve());
    const VQRect b = shapeBounds(leaf);
    EXPECT_NEAR(b.y + b.height, 55, 1e-9);  // the top vertex at s/2: not widened by the line
}

TEST(KRPointsMarkersBuilder, PartsOfWedgesBoxesAndSymbols) {
    // Red for the line and blue for the fill, so a leaf's colour components tell which style
    // painted it.
    auto style = line(1, VQColor::rgb(1, 0, 0));
    auto wedge = build(28, 10, style, fill(VQColor::rgb(0, 0, 1)));
    ASSERT_EQ(wedge->count(), 3u);
    auto part = [&](const KRPointsMarkers::Group& g, size_t i) {
        return std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(i));
    };
    EXPECT_EQ(part(wedge, 0)->curveStyle()->color()->components()[2], 1);  // the fill colour
    EXPECT_TRUE(part(wedge, 1)->curveStyle()->fillCurve());               // the half disc in the line colour
    EXPECT_EQ(part(wedge, 1)->curveStyle()->color()->components()[0], 1);
    const VQRect half = shapeBounds(part(wedge, 1));
    EXPECT_NEAR(half.x, 50, 1e-9);  // the right half
    EXPECT_NEAR(half.width, 5, 1e-6);
    EXPECT_FALSE(part(wedge, 2)->curveStyle()->fillCurve());  // the outline on top

    auto leftBox = build(12, 10, style, fill());
    ASSERT_EQ(leftBox->count(), 3u);
    const VQRect solid = shapeBounds(part(leftBox, 1));
    // The solid part ends at the centre, so it covers the left half of the box.
    EXPECT_NEAR(solid.x + solid.width, 50, 1e-9);

    auto sixty = build(34, 10, style, fill());
    ASSERT_EQ(sixty->count(), 2u);  // the disc and its outline, no fill
    auto male = build(26, 10, style, fill());
    ASSERT_EQ(male->count(), 2u);
    // 1.06066 is 1.5/√2: a reach of 1.5 sizes along the 45° diagonal, ending at x = 60.607. The
    // female symbol reaches the same 1.5 sizes straight down, to y = 35.
    EXPECT_NEAR(shapeBounds(part(male, 1)).x + shapeBounds(part(male, 1)).width, 50 + 1.0606601717798212 * 10,
                1e-6);
    auto female = build(27, 10, style, nullptr);
    ASSERT_EQ(female->count(), 1u);
    EXPECT_NEAR(shapeBounds(part(female, 0)).y, 50 - 15, 1e-6);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(female->objectAtIndex(0)));
}

TEST(KRPointsMarkersBuilder, SingleSegmentMarkersShareLeavesPerChunk) {
    std::vector<_Point2D> at;
    // 50 rows of 90 distinct points, with x from 1 to 90 and y from 1 to 50. They all lie inside
    // the frame, so none is dropped and the chunk counts add up to 4500.
    for (int i = 0; i < 4500; ++i) at.push_back({1.0 + i % 90, 1.0 + (i / 90) % 90});
    auto h = build(24, 2, line(), nullptr, at);
    ASSERT_EQ(h->count(), 3u);
    const size_t expected[] = {2000, 2000, 500};
    for (size_t i = 0; i < 3; ++i) {
        auto lines = std::dynamic_pointer_cast<VQDrawingPathLineCollection>(h->objectAtIndex(i));
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->lineSegments()->n(), static_cast<long>(expected[i]));
    }
    auto v = build(25, 2, line(), nullptr, at);
    ASSERT_EQ(v->count(), 3u);
    // The last chunk again: 4500 less two full chunks of 2000, with one loop per segment.
    EXPECT_EQ(loops(v->objectAtIndex(2)).size(), 500u);
}

TEST(KRPointsMarkersBuilder, PerPointSizes) {
    // Area values: size 2·√|v|/√π; length values: |v|.
    auto area = build(6, 1, line(), nullptr, {{50, 50}, {60, 60}, {70, 70}}, values({-4, 0, 4}), false);
    ASSERT_EQ(area->count(), 2u);  // value 0 skipped
    EXPECT_NEAR(loops(area->objectAtIndex(0))[0][1].x - loops(area->objectAtIndex(0))[0][0].x, 2.2568, 1e-4);
    auto length = build(6, 1, line(), nullptr, {{50, 50}}, values({-4}), true);
    EXPECT_NEAR(loops(length->objectAtIndex(0))[0][1].x - loops(length->objectAtIndex(0))[0][0].x, 4, 1e-12);
}

TEST(KRPointsMarkersBuilder, LoupeOnlyCallersAndTheRedraw) {
    struct Loupe : KRMarkerCaller {
        bool onlyDrawInLoupeTool() const override { return true; }
    } loupe;
    // A caller that draws in the loupe alone gets an empty group, but the callback is still
    // attached and can produce the markers later.
    auto g = KRPointsMarkers::createPoints(points({{50, 50}}), 6, 4, nullptr, 1, true, false, line(), nullptr,
                                           kRect, 1, &loupe);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->count(), 0u);
    ASSERT_TRUE(g->higherQualityCallback());
    // Magnified twice about (50, 50): the marker is drawn again twice as large.
    auto big = std::dynamic_pointer_cast<VQDrawingGroup>(
        g->higherQualityCallback()->scaleBy(2, {50, 50}, {50, 50}, VQRect{0, 0, 200, 200}));
    ASSERT_TRUE(big);
    ASSERT_EQ(big->count(), 1u);
    // Size 4 times the scale of 2. The bounds are those of the path, without the line's width.
    EXPECT_NEAR(shapeBounds(big->objectAtIndex(0)).width, 8, 1e-9);
    // Nothing left in view: an empty group.
    auto none = std::dynamic_pointer_cast<VQDrawingGroup>(
        g->higherQualityCallback()->scaleBy(2, {50, 50}, {50, 50}, VQRect{500, 500, 10, 10}));
    // The marker stays at (50, 50), the fixed point of the scaling, far from a view that starts at
    // 500. The result is still a group, not null.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count(), 0u);
}
