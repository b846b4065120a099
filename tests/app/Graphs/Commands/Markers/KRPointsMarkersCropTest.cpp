/*
 * Checks the crop path that KRPointsMarkers builds around point markers, mostly by flattening it
 * into loops of points. Each drawn marker gives one loop and the rectangle comes last, so a loop
 * count is the number of markers kept plus one. Null, meaning no crop at all, is tested apart from
 * a crop holding the rectangle alone.
 */
#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_points_markers_crop_test_file {

using namespace markers_test;

namespace {

const VQRect kRect{0, 0, 100, 100};

std::vector<std::vector<_Point2D>> crop(const KRPointsMarkers::Points& p, int64_t type, double size,
                                        const KRPointsMarkers::Values& radius = nullptr) {
    return loops(KRPointsMarkers::createCropForFillPoints(p, type, size, radius, 1, kRect, 1, nullptr));
}

} // namespace

TEST(KRPointsMarkersCrop, LineOnlyTypesAndEmptyInputGiveNone) {
    for (int64_t type : {vqmarkers::kPlus, vqmarkers::kCross, vqmarkers::kHorizontal, vqmarkers::kVertical,
                         vqmarkers::kDisc60, vqmarkers::kAsteriskHeavy, vqmarkers::kAsterisk})
        EXPECT_EQ(KRPointsMarkers::createCropForFillPoints(points({{5, 5}}), type, 4, nullptr, 1, kRect, 1, nullptr),
                  nullptr)
            << type;
    EXPECT_EQ(KRPointsMarkers::createCropForFillPoints(nullptr, 6, 4, nullptr, 1, kRect, 1, nullptr), nullptr);
    EXPECT_EQ(KRPointsMarkers::createCropForFillPoints(points({}), 6, 4, nullptr, 1, kRect, 1, nullptr), nullptr);
    // The maximum is shared by the whole test program, hence the reset at the end. A count equal
    // to it, 40,000 of 40,000, already gives no crop.
    KRPointsMarkers::setMaximumPointNumber(40'000);
    EXPECT_EQ(KRPointsMarkers::createCropForFillPoints(manyPoints(40'000), 6, 4, nullptr, 1, kRect, 1, nullptr),
              nullptr);
    KRPointsMarkers::resetMaximumPointNumber();
}

TEST(KRPointsMarkersCrop, CirclePolygonsAndWindings) {
    const struct {
        double size;
        size_t points;
    } sizes[] = {{2, 6}, {10, 16}};
    for (const auto& c : sizes) {
        auto l = crop(points({{50, 50}}), 2, c.size);
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].size(), c.points) << c.size;
        // Opposite signs make the windings cancel: +1 and −1 sum to 0 inside the marker, while −1
        // remains in the rest of the rectangle.
        EXPECT_GT(signedArea(l[0]), 0);  // marker counter-clockwise
        EXPECT_LT(signedArea(l[1]), 0);  // rectangle clockwise
        const _Point2D corners[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
        ASSERT_EQ(l[1].size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(l[1][i].x, corners[i].x);
            EXPECT_EQ(l[1][i].y, corners[i].y);
        }
    }
    // Per-point sizes: fifty points round every circle.
    EXPECT_EQ(crop(points({{50, 50}}), 2, 1, values({7}))[0].size(), 50u);
    auto tri = crop(points({{50, 50}}), 5, 10);
    EXPECT_EQ(tri[0].size(), 4u);
    EXPECT_GT(signedArea(tri[0]), 0);
}

TEST(KRPointsMarkersCrop, WhichPointsGetALoop) {
    // The centre decides, within 0.001 of the edge: 100 and 100.0005 are kept, while 100.002 is
    // dropped although its box would start at 98.002. Two boxes and the rectangle make 3.
    EXPECT_EQ(crop(points({{100, 50}, {100.0005, 50}, {100.002, 50}, {NAN, 5}}), 6, 4).size(), 3u);
    // Per-point −4: a box of size 4, no diamond.
    auto box = crop(points({{50, 50}}), 6, 1, values({-4}));
    ASSERT_EQ(box.size(), 2u);
    EXPECT_DOUBLE_EQ(box[0][1].x - box[0][0].x, 4);
    EXPECT_EQ(crop(points({{50, 50}}), 8, 1, values({-4})).size(), 1u);
    // Sizes that give no marker still leave the rectangle's loop, not null.
    for (double s : {300.0, 0.0, double(INFINITY)}) EXPECT_EQ(crop(points({{50, 50}}), 6, s).size(), 1u) << s;
    // 2,500 boxes, then the rectangle.
    std::vector<_Point2D> grid;
    // Integer division picks the row, so centres run from (1, 1) to (99, 99), all inside the
    // rectangle.
    for (int i = 0; i < 2500; ++i) grid.push_back({1.0 + i % 50 * 2, 1.0 + i / 50 * 2});
    auto many = crop(points(grid), 6, 2);
    ASSERT_EQ(many.size(), 2501u);
    EXPECT_EQ(many.back().size(), 5u);
}

TEST(KRPointsMarkersCrop, SymbolsAreCroppedByTheirCircle) {
    auto node = KRPointsMarkers::createCropForFillPoints(points({{50, 50}}), 26, 10, nullptr, 1, kRect, 1, nullptr);
    auto cg = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(node);
    ASSERT_TRUE(cg);
    // (20, 20) lies about 42 from the centre, well outside a marker of size 10, so it stays in the
    // crop.
    EXPECT_TRUE(cg->path().containsPoint({20, 20}));
    EXPECT_EQ(cg->path().bounds().width, 100);
}

}  // namespace kr_points_markers_crop_test_file
