#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

using namespace markers_test;

namespace {

// The radii of the filled circles of a result, in order (fill leaves only).
// The radii of the circle leaves under a node, stamps expanded into their copies.
void addRadii(const VQDrawingBasic::Ptr& node, std::vector<double>& out) {
    if (auto c = std::dynamic_pointer_cast<VQDrawingPathCircle>(node)) out.push_back(c->radius());
    if (auto stamps = std::dynamic_pointer_cast<VQDrawingRepeated>(node)) addRadii(stamps->expandObject(), out);
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node))
        for (const auto& child : group->children()) addRadii(child, out);
}

std::vector<double> filledRadii(const KRPointsMarkers::Group& g) {
    std::vector<double> out;
    if (!g || g->count() != 1) return out;
    addRadii(g->objectAtIndex(0), out);
    return out;
}

KRPointsMarkers::Group circles(const std::vector<_Point2D>& at, const std::vector<double>& diameters,
                               const KRPointsMarkers::Style& l, const KRPointsMarkers::Style& f, const VQRect& r) {
    return KRPointsMarkers::createCircles(points(at), 2, 1, values(diameters), 1, true, l, f, r);
}

} // namespace

TEST(KRPointsMarkersCircles, OutlinesBecomeOneCollection) {
    std::vector<_Point2D> at;
    for (int i = 0; i < 10; ++i) at.push_back({5.0 + 9 * i, 50});
    // Opaque outlines of one size are stamped; translucent ones are one path.
    auto opaque = KRPointsMarkers::createCircles(points(at), 2, 4, nullptr, 1, true, line(), nullptr,
                                                 VQRect{0, 0, 100, 100});
    ASSERT_EQ(opaque->count(), 1u);
    auto outlines = std::dynamic_pointer_cast<VQDrawingRepeated>(opaque->objectAtIndex(0));
    ASSERT_TRUE(outlines);
    EXPECT_EQ(outlines->count(), 10);
    auto g = KRPointsMarkers::createCircles(points(at), 2, 4, nullptr, 1, true, line(1, VQColor::rgb(0, 0, 0, 0.5)),
                                            nullptr, VQRect{0, 0, 100, 100});
    ASSERT_EQ(g->count(), 1u);
    auto all = std::dynamic_pointer_cast<VQDrawingPathCircleCollection>(g->objectAtIndex(0));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->centersAndRadius()->n(), 10);
    auto thin = line(1);
    thin->setLineWidth(0);
    EXPECT_EQ(KRPointsMarkers::createCircles(points(at), 2, 4, nullptr, 1, true, thin, nullptr, VQRect{0, 0, 100, 100})
                  ->count(),
              0u);
    // Filled, of one size: one stamp of a fill and an outline about its centre, placed at every point.
    auto filled = KRPointsMarkers::createCircles(points(at), 2, 4, nullptr, 1, true, line(), fill(),
                                                 VQRect{0, 0, 100, 100});
    auto stamps = std::dynamic_pointer_cast<VQDrawingRepeated>(filled->objectAtIndex(0));
    ASSERT_TRUE(stamps);
    ASSERT_EQ(stamps->count(), 10);
    const auto& marker = stamps->object()->children();
    ASSERT_EQ(marker.size(), 2u);
    EXPECT_TRUE(std::static_pointer_cast<VQDrawingPath>(marker[0])->curveStyle()->fillCurve());
    EXPECT_FALSE(std::static_pointer_cast<VQDrawingPath>(marker[1])->curveStyle()->fillCurve());
    const VQRect first = stamps->expandObject()->objectAtIndex(0)->boundingRectangle();
    EXPECT_NEAR(first.x + first.width / 2, 5, 1e-9);
    EXPECT_NEAR(first.y + first.height / 2, 50, 1e-9);
}

TEST(KRPointsMarkersCircles, RetentionAndRadiusLimit) {
    const VQRect r{0, 0, 100, 50};
    // Centre outside, edge reaching in: kept; bounding square missing by more than 0.001: left out.
    // (Translucent, so that no circle is removed as hidden.)
    auto g = circles({{-4, 25}, {-5.002, 25}, {50, 25}, {NAN, 1}}, {10, 10, 20000, 4}, nullptr,
                     fill(VQColor::rgb(0, 0, 1, 0.5)), r);
    EXPECT_EQ(filledRadii(g), (std::vector<double>{5, 150}));  // the big one limited to w + h
    // Area values: diameter 2·√(4/π).
    auto area = KRPointsMarkers::createCircles(points({{10, 10}}), 2, 1, values({4}), 1, false, nullptr, fill(), r);
    ASSERT_EQ(filledRadii(area).size(), 1u);
    EXPECT_NEAR(2 * filledRadii(area)[0], 2.2568, 1e-4);
    auto length = KRPointsMarkers::createCircles(points({{10, 10}}), 2, 1, values({4}), 1, true, nullptr, fill(), r);
    EXPECT_EQ(filledRadii(length), (std::vector<double>{2}));
}

TEST(KRPointsMarkersCircles, HiddenCircleRemoval) {
    // 400 × 400: cell side 1. A large circle at the left edge makes the sum of r² exceed 2·w·h.
    const VQRect r{0, 0, 400, 400};
    const _Point2D big{-599.9, 200}, c{200, 200};
    auto g = circles({big, c, c, c}, {1200, 14, 16, 20}, nullptr, fill(), r);
    // Radius 7 under radius 10 is dropped, radius 8 kept (the ring beyond the narrowed circle shows).
    EXPECT_EQ(filledRadii(g), (std::vector<double>{600, 8, 10}));

    auto same = circles({big, c, c, c}, {1200, 20, 20, 20}, nullptr, fill(), r);
    EXPECT_EQ(filledRadii(same).size(), 4u);  // identical circles are all kept

    // Below 2·w·h, or a translucent fill: nothing removed.
    EXPECT_EQ(filledRadii(circles({c, c}, {14, 20}, nullptr, fill(), r)).size(), 2u);
    EXPECT_EQ(filledRadii(circles({big, c, c}, {1200, 14, 20}, nullptr, fill(VQColor::rgb(1, 0, 0, 0.5)), r)).size(),
              3u);
    // A solid circle (filling line style, no fill style) is opaque too.
    auto solid = circles({big, c, c}, {1200, 14, 20}, VQDrawingStyleCurve::color(VQColor::rgb(0, 0, 0), true),
                         nullptr, r);
    auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(solid->objectAtIndex(0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->count(), 2u);

    // Circles of one size covering a small rectangle many times: hidden ones are
    // removed for a document, all stamped for pixels.
    const VQRect small{0, 0, 20, 20};
    std::vector<_Point2D> pile;
    for (int i = 0; i < 400; ++i) pile.push_back({std::fmod(i * 7.31, 20), std::fmod(i * 3.17, 20)});
    long kept[2] = {0, 0};
    for (bool forPixels : {false, true}) {
        auto stamped = KRPointsMarkers::createCircles(points(pile), 2, 10, nullptr, 1, true, nullptr, fill(), small,
                                                      forPixels);
        ASSERT_EQ(stamped->count(), 1u);
        auto stamps = std::dynamic_pointer_cast<VQDrawingRepeated>(stamped->objectAtIndex(0));
        ASSERT_TRUE(stamps) << forPixels;
        kept[forPixels] = stamps->count();
    }
    EXPECT_LT(kept[0], 200);
    EXPECT_EQ(kept[1], 400);
}

TEST(KRPointsMarkersCircles, ThinRectanglesKeepEveryCircleWithoutAHugeGrid) {
    // 1e9 × 1e-4: a cell side of 1 would mean a billion cells.
    const VQRect r{0, 0, 1e9, 1e-4};
    auto g = circles({{10, 0}, {10, 0}}, {40000, 40000}, nullptr, fill(), r);
    EXPECT_EQ(filledRadii(g).size(), 2u);
}

TEST(KRPointsMarkersCircles, ACircleNextToAnUncoveredCellIsKeptWhereverItsBlockLies) {
    // 403 × 403: cell side 1, the last blocks of cells narrower than the rest.
    // Two huge circles drawn last cover all but a strip of columns: the small
    // circles drawn before them are hidden where every cell around them is
    // covered and kept where one reaches the strip, in the middle or at the edge.
    const VQRect r{0, 0, 403, 403};
    for (const double gapAt : {200.0, 401.5}) {
        const double leftReach = gapAt - 3, rightReach = gapAt + 3;
        std::vector<_Point2D> at{{100, 200}, {gapAt, 200}, {gapAt - 20, 390}, {-5000, 200}, {5000 + 403, 200}};
        std::vector<double> diameters{2, 2, 2, 2 * (leftReach + 5000), 2 * (5000 + 403 - rightReach)};
        if (gapAt > 400) at[4] = {9000, 200}, diameters[4] = 2;  // nothing right of an edge strip
        const auto radii = filledRadii(circles(at, diameters, nullptr, fill(), r));
        const long small = std::count(radii.begin(), radii.end(), 1.0);
        EXPECT_EQ(small, 1) << "the circle at " << gapAt << " is kept, the ones well inside hidden";
    }
}

TEST(KRPointsMarkersCircles, HiddenCirclesAreFoundAsByOneSearchWhenColumnsAreSearchedApart) {
    // 120,000 circles of one size over 400 × 200 (cell side 1), bunched so
    // that later ones hide many earlier ones, also across the strips' edges:
    // the strips searched side by side keep exactly the circles one search
    // over the whole grid keeps, in order.
    const VQRect r{0, 0, 400, 200};
    std::vector<_Point2D> cloud;
    for (int i = 0; i < 120000; ++i)
        cloud.push_back({std::fmod(i * 0.37, 410) - 5, 100 + 60 * std::sin(i * 0.011) + std::fmod(i * 7.3, 9)});
    auto centres = [&] {
        auto g = KRPointsMarkers::createCircles(points(cloud), 2, 6, nullptr, 1, true, nullptr, fill(), r, false);
        auto stamps = g && g->count() == 1 ? std::dynamic_pointer_cast<VQDrawingRepeated>(g->objectAtIndex(0)) : nullptr;
        if (!stamps || !stamps->offsets()) return std::vector<float>();
        const float* v = stamps->offsets()->constFloatPointer();
        return std::vector<float>(v, v + 2 * stamps->count());
    };
    std::vector<float> apart = centres(), whole;
    {
        QXProcessorShare one(1);
        whole = centres();
    }
    ASSERT_FALSE(whole.empty());
    EXPECT_LT(whole.size(), 2 * cloud.size() / 2) << "most circles are hidden";
    EXPECT_GT(whole.size(), 2u * 1000) << "the ones on top are kept";
    EXPECT_EQ(apart, whole);
}
