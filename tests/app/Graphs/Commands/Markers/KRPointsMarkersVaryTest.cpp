#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

using namespace markers_test;

namespace {

std::shared_ptr<VQIntArrayContainer> ints(const std::vector<int>& v) {
    MutableIntArray a(static_cast<long>(v.size()), 1, 1);
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<long>(i)) = v[i];
    return VQIntArrayContainer::createArrayWithConstObject(a);
}

std::vector<_Point2D> row(int n) {
    std::vector<_Point2D> out;
    for (int i = 0; i < n; ++i) out.push_back({10.0 * i, 5});
    return out;
}

KRPointsMarkers::Group vary(const KRPointsMarkers::Points& p, const KRColorForIndex& lines,
                            const KRColorForIndex& fills, int64_t type, const std::vector<int>& list,
                            const std::shared_ptr<VQIntArrayContainer>& which) {
    return KRPointsMarkers::createPointsVarying(p, line(), lines, fill(), fills, 4, nullptr, 1, true, type, list,
                                                which);
}

} // namespace

TEST(KRPointsMarkersVary, MarkerListsAndTypes) {
    VQMessageCenter::resetForTesting();
    EXPECT_EQ(vary(points(row(11)), nullptr, nullptr, 6, {6}, ints(std::vector<int>(10, 0))), nullptr);
    auto m = messages();
    EXPECT_NE(std::find(m.begin(), m.end(), "invalid marker list."), m.end());

    // −1: no marker there; tag 1 and tag 40 draw circles.
    auto g = vary(points(row(3)), nullptr, nullptr, 6, {1, 40, 6}, ints({0, -1, 2}));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->count(), 4u);  // circle fill + outline, box fill + outline
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathCircle>(g->objectAtIndex(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathFromObj>(g->objectAtIndex(3)));
    auto forty = vary(points(row(1)), nullptr, nullptr, 6, {40}, ints({0}));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathCircle>(forty->objectAtIndex(0)));
    EXPECT_TRUE(g->higherQualityCallback());

    // More than 3,000,000 points: none.
    EXPECT_EQ(vary(manyPoints(3'000'001), nullptr, nullptr, 6, {}, nullptr), nullptr);
    EXPECT_EQ(vary(nullptr, nullptr, nullptr, 6, {}, nullptr), nullptr);
}

TEST(KRPointsMarkersVary, ColoursByRowNumber) {
    std::vector<int64_t> asked;
    KRColorForIndex lines = [&](int64_t i) -> std::optional<VQColor> {
        asked.push_back(i);
        return VQColor::rgb(i / 100.0, 0, 0);
    };
    KRColorForIndex fills = [](int64_t i) -> std::optional<VQColor> {
        if (i == 7) return VQColor::rgb(0, 1, 0, 0);
        if (i == 8) return std::nullopt;
        return VQColor::rgb(0, 1, 0);
    };
    auto numbered = vary(points(row(3), {10, 20, 30}), lines, nullptr, 6, {}, nullptr);
    EXPECT_EQ(asked, (std::vector<int64_t>{10, 20, 30}));
    auto last = std::static_pointer_cast<VQDrawingPath>(numbered->objectAtIndex(numbered->count() - 1));
    EXPECT_DOUBLE_EQ(last->curveStyle()->color()->components()[0], 0.3);

    // Row 7 has a transparent fill, row 8 none: only their outlines are drawn.
    auto g = vary(points(row(3), {6, 7, 8}), nullptr, fills, 6, {}, nullptr);
    ASSERT_EQ(g->count(), 4u);
    EXPECT_TRUE(std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(0))->curveStyle()->fillCurve());
    EXPECT_FALSE(std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(2))->curveStyle()->fillCurve());
    EXPECT_FALSE(std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(3))->curveStyle()->fillCurve());
}

TEST(KRPointsMarkersVary, SizesAndShapes) {
    // Per-point sizes too short are ignored; a non-positive one skips its point.
    auto shortSizes = KRPointsMarkers::createPointsVarying(points(row(2)), line(), nullptr, nullptr, nullptr, 4,
                                                           values({9}), 1, true, 6, {}, nullptr);
    EXPECT_DOUBLE_EQ(shapeBounds(shortSizes->objectAtIndex(0)).width, 4);
    auto sized = KRPointsMarkers::createPointsVarying(points(row(3)), line(), nullptr, nullptr, nullptr, 4,
                                                      values({0, 500, -6}), 1, true, 6, {}, nullptr);
    ASSERT_EQ(sized->count(), 2u);  // no upper bound, no draw rectangle
    EXPECT_DOUBLE_EQ(shapeBounds(sized->objectAtIndex(0)).width, 500);
    // Solid tags fill with the line colour; symbols are a path with a circle fill.
    auto solid = vary(points(row(1)), nullptr, nullptr, 5, {}, nullptr);
    ASSERT_EQ(solid->count(), 1u);
    EXPECT_TRUE(std::static_pointer_cast<VQDrawingPath>(solid->objectAtIndex(0))->curveStyle()->fillCurve());
    auto male = vary(points(row(1)), nullptr, nullptr, 26, {}, nullptr);
    ASSERT_EQ(male->count(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathCircle>(male->objectAtIndex(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathBezier>(male->objectAtIndex(1)));
    auto horizontal = vary(points(row(2)), nullptr, nullptr, 24, {}, nullptr);
    EXPECT_EQ(horizontal->count(), 2u);  // one leaf per point, the fill ignored
}

TEST(KRPointsMarkersVary, MappingPoints) {
    VQ1DAdezDrawingInfo info;
    info.setXLinearShiftScale(1, 2);
    info.setYLinearShiftScale(0, 1);
    info.setBoundingBox(Box2D{0, 10, 0, 10, 0});
    const VQBoundingRange all = VQBoundingRangeCreate(-1e9, 1e9);
    auto mapped = KRPointsMarkers::mapPoints(points({{3, 4}}), all, &info);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->pointCollection().Points()(0).x, 8);

    // Inside the window: every finite point kept with its number; reaching outside: tested.
    auto inside = KRPointsMarkers::mapPoints(points({{1, 1}, {2, 2}, {9, 9}}, {5, 6, 7}), all, &info);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->numberOfPoints(), 3);
    EXPECT_EQ(inside->pointCollection().PointNumbers()(2), 7);
    auto cropped = KRPointsMarkers::mapPoints(points({{1, 1}, {6, 2}, {9, 9}}), VQBoundingRangeCreate(0, 5), &info);
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->numberOfPoints(), 1);
    auto outside = KRPointsMarkers::mapPoints(points({{1, 1}, {20, 2}}), all, &info);
    EXPECT_EQ(outside->numberOfPoints(), 1);
    EXPECT_EQ(outside->pointCollection().PointNumbers()(0), 0);

    // Logarithmic x: e maps to scale + shift; x = 0 maps to −20.
    VQ1DAdezDrawingInfo logx;
    logx.setXLogarithmicShiftScale(3, 5);
    logx.setYLinearShiftScale(0, 1);
    logx.setBoundingBox(Box2D{0, 10, 0, 10, 0});
    auto logged = KRPointsMarkers::mapPoints(points({{std::numbers::e, 1}, {0, 1}}), all, &logx);
    ASSERT_TRUE(logged);
    EXPECT_NEAR(logged->pointCollection().Points()(0).x, 8, 1e-12);
    EXPECT_EQ(logged->pointCollection().Points()(1).x, -20);

    // No drawing information, nothing admitted, or nothing given.
    EXPECT_EQ(KRPointsMarkers::mapPoints(points({{1, 1}}), all, nullptr), nullptr);
    EXPECT_EQ(KRPointsMarkers::mapPoints(nullptr, all, &info), nullptr);
    auto empty = VQContainerPointCollection2D::createEmpty();
    EXPECT_EQ(KRPointsMarkers::mapPoints(empty, all, &info), empty);
}

TEST(KRPointsMarkersVary, MappingMillionsOfPointsKeepsOrderAndNumbers) {
    // Long enough to be mapped in several pieces at once; the pieces must
    // come together in order, with each kept point's number.
    VQ1DAdezDrawingInfo info;
    info.setXLinearShiftScale(0, 2);
    info.setYLinearShiftScale(1, 1);
    info.setBoundingBox(Box2D{0, 1e9, -10, 10, 0});
    const long n = 1'200'000;
    for (const bool numbered : {false, true}) {
        ArrayOf<_Point2D> pts(n);
        MutableIntArray numbers(n, 1, 1);
        for (long i = 0; i < n; ++i) {
            // Every seventh point lies above the window, every eleventh is not finite.
            pts.Pointer()[i] = {double(i), i % 7 == 3 ? 50.0 : (i % 11 == 5 ? std::nan("") : double(i % 5))};
            numbers(i) = static_cast<int32_t>(3 * i + 1);
        }
        auto source = VQContainerPointCollection2D::createWithObject(numbered ? PointCollection2D(pts, numbers)
                                                                               : PointCollection2D(pts));
        auto mapped = KRPointsMarkers::mapPoints(source, VQBoundingRangeCreate(-1, 2e9), &info);
        ASSERT_TRUE(mapped);
        const PointCollection2D& pc = mapped->pointCollection();
        const IntArray kept = pc.PointNumbers();
        long k = 0;
        bool same = true;
        for (long i = 0; i < n && same; ++i) {
            if (i % 7 == 3 || i % 11 == 5) continue;
            const int32_t number = numbered ? static_cast<int32_t>(3 * i + 1) : static_cast<int32_t>(i);
            same = k < pc.Length() && kept(k) == number && pc.Points()(k).x == 2.0 * i &&
                   pc.Points()(k).y == double(i % 5) + 1;
            ++k;
        }
        EXPECT_TRUE(same) << "first difference at kept point " << k - 1;
        EXPECT_EQ(pc.Length(), k);
    }
    // Nothing left out: the numbers stay the ones the points came with.
    ArrayOf<_Point2D> inside(n);
    for (long i = 0; i < n; ++i) inside.Pointer()[i] = {double(i), 1};
    auto all = KRPointsMarkers::mapPoints(VQContainerPointCollection2D::createWithObject(PointCollection2D(inside)),
                                          VQBoundingRangeCreate(-1, 2e9), &info);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->numberOfPoints(), n);
    EXPECT_EQ(all->pointCollection().PointNumbers()(n - 1), n - 1);
    EXPECT_EQ(all->pointCollection().Points()(n - 1).x, 2.0 * (n - 1));
}

// Magnified, the varying markers are those a direct build gives for the
// points still in view, mapped: each keeps its own row colour, per-point
// size and marker kind, and the sizes grow with the magnification.
TEST(KRPointsMarkersVary, TheRedrawKeepsEachVisiblePointsOwnColourSizeAndKind) {
    const KRColorForIndex byRow = [](int64_t i) -> std::optional<VQColor> { return VQColor::rgb(i / 100.0, 0, 0); };
    const std::vector<int> kinds{1, 6};
    auto g = KRPointsMarkers::createPointsVarying(points(row(3), {6, 7, 8}), line(), byRow, fill(), nullptr, 4,
                                                  values({1, 2, 3}), 1, true, 6, kinds, ints({0, 1, 0}));
    ASSERT_TRUE(g && g->higherQualityCallback());
    // Twice about (10, 5), moved to (20, 5): the points go to 0, 20 and 40; the
    // first lies outside the rectangle by more than the largest marker.
    auto redrawn = std::dynamic_pointer_cast<VQDrawingGroup>(
        g->higherQualityCallback()->scaleBy(2, {10, 5}, {20, 5}, VQRect{14, 0, 40, 10}));
    auto direct = KRPointsMarkers::createPointsVarying(points({{20, 5}, {40, 5}}, {7, 8}), line(), byRow, fill(),
                                                       nullptr, 8, values({2, 3}), 2, true, 6, kinds, ints({1, 0}));
    ASSERT_TRUE(redrawn && direct);
    ASSERT_EQ(redrawn->count(), direct->count());
    ASSERT_EQ(redrawn->count(), 4u);  // box fill + outline, circle fill + outline
    for (size_t i = 0; i < redrawn->count(); ++i) {
        auto a = std::static_pointer_cast<VQDrawingPath>(redrawn->objectAtIndex(i));
        auto b = std::static_pointer_cast<VQDrawingPath>(direct->objectAtIndex(i));
        EXPECT_EQ(a->className(), b->className()) << i;
        const VQRect ra = a->boundingRectangle(), rb = b->boundingRectangle();
        EXPECT_TRUE(ra.x == rb.x && ra.y == rb.y && ra.width == rb.width && ra.height == rb.height) << i;
        EXPECT_EQ(a->curveStyle()->color(), b->curveStyle()->color()) << i;
    }
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<VQDrawingPath>(redrawn->objectAtIndex(1))->curveStyle()->color()
                         ->components()[0], 0.07);
}

TEST(KRPointsMarkersVary, MarkersWithoutAFillIgnoreTheFillColours) {
    // Lines only, and the disc drawn in the line's colour: the fill colour never shows.
    const VQColor green = VQColor::rgb(0, 1, 0);
    const KRColorForIndex fills = [&](int64_t) -> std::optional<VQColor> { return green; };
    for (int type : {10, 11, 24, 25, 34, 37, 38}) {
        for (const auto& g : {vary(points(row(2)), nullptr, fills, type, {}, nullptr),
                              vary(points(row(2)), nullptr, fills, 6, {type}, ints({0, 0}))}) {
            ASSERT_TRUE(g) << type;
            ASSERT_GT(g->count(), 0u) << type;
            for (size_t i = 0; i < g->count(); ++i) {
                auto path = std::dynamic_pointer_cast<VQDrawingPath>(g->objectAtIndex(i));
                ASSERT_TRUE(path && path->curveStyle()) << type;
                const auto style = path->curveStyle();
                EXPECT_FALSE(style->fillCurve() && style->color() == green) << "type " << type;
            }
        }
    }
}
