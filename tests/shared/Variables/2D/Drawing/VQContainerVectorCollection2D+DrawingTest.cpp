#include "shared/Variables/2D/Drawing/VQContainerVectorCollection2D+Drawing.h"

#include <cmath>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"
#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace path_test;

namespace {

class VectorDrawingTest : public plane_test::PlaneTest {};

const auto kShaft = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1);
const auto kHead = VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0));

// Arrows as columns (base x, base y, direction x, direction y).
VQContainerVectorCollection2D::Ptr arrows(const std::vector<std::vector<double>>& columns) {
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(4, columns.size());
    for (size_t j = 0; j < columns.size(); ++j)
        for (long i = 0; i < 4; ++i) a->setValueAtIJ(columns[j][static_cast<size_t>(i)], i, static_cast<long>(j));
    return VQContainerVectorCollection2D::createCollectionFromArray(a);
}

struct Drawing {
    VQDrawingGroup::Ptr shafts, heads;  // heads none when none are drawn
};

// The result split into its shaft and head groups, checking the shape of the tree.
Drawing split(const VQDrawingGroup::Ptr& result, bool withHeads) {
    Drawing d;
    if (!withHeads) {
        d.shafts = result;
    } else {
        EXPECT_EQ(result->count(), 2u);
        if (result->count() != 2) return d;
        d.shafts = std::dynamic_pointer_cast<VQDrawingGroup>(result->objectAtIndex(0));
        d.heads = std::dynamic_pointer_cast<VQDrawingGroup>(result->objectAtIndex(1));
    }
    return d;
}

// Every loop of every path leaf of the group, in order.
std::vector<Loop> loopsIn(const VQDrawingGroup::Ptr& group) {
    std::vector<Loop> out;
    for (const auto& child : group->children()) {
        auto leaf = std::dynamic_pointer_cast<VQDrawingPathFromObj>(child);
        EXPECT_TRUE(leaf);
        if (!leaf) continue;
        for (const Loop& l : loopsOf(leaf->path()->path2D())) out.push_back(l);
    }
    return out;
}

VQDrawingGroup::Ptr draw(const VQContainerVectorCollection2D::Ptr& c, double sx, double sy, double dx, double dy,
                         double w, const VQDrawingStyleCurve::Ptr& line, const VQDrawingStyleCurve::Ptr& head,
                         double size) {
    return VQContainerVectorCollection2DDrawingObjectForScale(*c, sx, sy, dx, dy, w, line, head, size);
}

TEST_F(VectorDrawingTest, AnEmptyFieldIsAnEmptyGroupOrPairOfGroups) {
    auto none = VQContainerVectorCollection2D::createEmpty();
    auto plain = draw(none, 1, 1, 0, 0, 1, kShaft, nullptr, 4);
    EXPECT_TRUE(plain->isEmpty());
    EXPECT_EQ(plain->style(), kShaft);
    Drawing pair = split(draw(none, 1, 1, 0, 0, 1, kShaft, kHead, 4), true);
    ASSERT_TRUE(pair.shafts && pair.heads);
    EXPECT_TRUE(pair.shafts->isEmpty());
    EXPECT_TRUE(pair.heads->isEmpty());
    EXPECT_EQ(pair.shafts->style(), kShaft);
    EXPECT_EQ(pair.heads->style(), kHead);
    // A container without a collection draws like an empty one.
    EXPECT_TRUE(VQContainerVectorCollection2DDrawingObjectForScale(VQContainerVectorCollection2D(), 1, 1, 0, 0, 1,
                                                                   kShaft, nullptr, 4)
                    ->isEmpty());
}

TEST_F(VectorDrawingTest, AnArrowWithItsHead) {
    // Base (0, 0), direction (3, 0), x doubled and shifted by 10: from (10, 0)
    // to the tip (16, 0); a = 4, so the shaft stops at 12 inside the head.
    Drawing d = split(draw(arrows({{0, 0, 3, 0}}), 2, 1, 10, 0, 1, kShaft, kHead, 4), true);
    ASSERT_TRUE(d.heads);
    EXPECT_EQ(loopsIn(d.shafts), (std::vector<Loop>{{{10, 0}, {12, 0}}}));
    const Loop head{{11.2, 0}, {8, -3.2}, {16, 0}, {8, 3.2}, {11.2, 0}};
    ASSERT_EQ(loopsIn(d.heads).size(), 1u);
    const Loop got = loopsIn(d.heads)[0];
    ASSERT_EQ(got.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i) {
        EXPECT_NEAR(got[i].x, head[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, head[i].y, 1e-12) << i;
    }
    EXPECT_EQ(got.front(), got.back());  // a closed loop
    auto headLeaf = std::dynamic_pointer_cast<VQDrawingPathFromObj>(d.heads->objectAtIndex(0));
    EXPECT_TRUE(headLeaf->fillsCurve());
    auto shaftLeaf = std::dynamic_pointer_cast<VQDrawingPathFromObj>(d.shafts->objectAtIndex(0));
    EXPECT_FALSE(shaftLeaf->fillsCurve());
    EXPECT_EQ(shaftLeaf->curveStyle(), nullptr);  // painted with the group's style
}

TEST_F(VectorDrawingTest, HeadSizeAndWhenHeadsAreDrawn) {
    auto one = arrows({{0, 0, 10, 0}});
    struct Case {
        double arrowSize, lineWidth;
        bool heads;
        double headLength;  // from the tip back to the head's wings
    } cases[] = {{0.4, 1, false, 0}, {0.5, 1, true, 1}, {4, 1.5, true, 8}, {4, 3, true, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrowSize);
        SCOPED_TRACE(c.lineWidth);
        auto line = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), c.lineWidth);
        Drawing d = split(draw(one, 10, 10, 0, 0, 1, line, kHead, c.arrowSize), c.heads);
        if (!c.heads) {
            EXPECT_EQ(loopsIn(d.shafts), (std::vector<Loop>{{{0, 0}, {100, 0}}}));
            continue;
        }
        ASSERT_TRUE(d.heads);
        ASSERT_EQ(loopsIn(d.heads).size(), 1u);
        EXPECT_DOUBLE_EQ(loopsIn(d.heads)[0][1].x, 100 - c.headLength);
        EXPECT_DOUBLE_EQ(loopsIn(d.shafts)[0][1].x, 100 - c.headLength / 2);
    }
    // No head style: no heads whatever the size.
    EXPECT_EQ(loopsIn(draw(one, 1, 1, 0, 0, 1, kShaft, nullptr, 4)), (std::vector<Loop>{{{0, 0}, {10, 0}}}));
}

TEST_F(VectorDrawingTest, ScalingBackwardsAndZeroDirections) {
    // withScaling -2: the arrow runs from (1, 1) back to (-3, 1) (drawing
    // units x10), its head at the backward tip, pointing away from the base.
    Drawing d = split(draw(arrows({{1, 1, 2, 0}, {5, 5, 0, 0}}), 10, 10, 0, 0, -2, kShaft, kHead, 1), true);
    ASSERT_TRUE(d.heads);
    const auto shafts = loopsIn(d.shafts);
    ASSERT_EQ(shafts.size(), 2u);
    EXPECT_EQ(shafts[0], (Loop{{10, 10}, {-29, 10}}));
    // The zero direction: a shaft of no length and no head.
    EXPECT_EQ(shafts[1], (Loop{{50, 50}, {50, 50}}));
    const auto heads = loopsIn(d.heads);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0][2], (_Point2D{-30, 10}));  // the tip
    EXPECT_GT(heads[0][1].x, -30);                // wings behind it, towards the base
}

TEST_F(VectorDrawingTest, ArrowsAreBatchedFiftyToAPath) {
    std::vector<std::vector<double>> columns;
    for (int i = 0; i < 120; ++i) columns.push_back({double(i), 0, 0, 1});
    Drawing d = split(draw(arrows(columns), 1, 1, 0, 0, 1, kShaft, kHead, 0.5), true);
    ASSERT_TRUE(d.heads);
    ASSERT_EQ(d.shafts->count(), 3u);
    ASSERT_EQ(d.heads->count(), 3u);
    const long expected[] = {50, 50, 20};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathFromObj>(d.shafts->objectAtIndex(k))->path()->numberOfLoops(),
                  expected[k]);
        EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathFromObj>(d.heads->objectAtIndex(k))->path()->numberOfLoops(),
                  expected[k]);
    }
    // Arrows that are not finite are left out and not counted: 51 arrows
    // with one bad base and one bad direction make one batch of 49.
    columns.resize(51);
    columns[3][0] = NAN;
    columns[7][3] = INFINITY;
    Drawing e = split(draw(arrows(columns), 1, 1, 0, 0, 1, kShaft, nullptr, 0), false);
    ASSERT_EQ(e.shafts->count(), 1u);
    EXPECT_EQ(loopsIn(e.shafts).size(), 49u);
    expectNoMessage();
}

TEST_F(VectorDrawingTest, TheTotalDrawnLengthIsCapped) {
    // Two arrows drawn 200000 long: the limit starts at 220000 and is halved
    // once; both are cut to 110000 and lose their heads.
    auto two = arrows({{0, 0, 200000, 0}, {0, 1, 0, 200000}});
    for (double w : {1.0, -1.0}) {
        SCOPED_TRACE(w);
        Drawing d = split(draw(two, 1, 1, 0, 0, w, kShaft, kHead, 4), true);
        ASSERT_TRUE(d.heads);
        const auto shafts = loopsIn(d.shafts);
        ASSERT_EQ(shafts.size(), 2u);
        EXPECT_EQ(shafts[0][0], (_Point2D{0, 0}));
        EXPECT_NEAR(shafts[0][1].x, w * 110000, 1e-6);
        EXPECT_EQ(shafts[1][0], (_Point2D{0, 1}));
        EXPECT_NEAR(shafts[1][1].y, 1 + w * 110000, 1e-6);
        EXPECT_TRUE(d.heads->isEmpty());
    }
    // Below the cap nothing is cut: 1.1 times the longest is above every arrow.
    auto fine = arrows({{0, 0, 100000, 0}, {0, 1, 50000, 0}});
    Drawing d = split(draw(fine, 1, 1, 0, 0, 1, kShaft, nullptr, 0), false);
    EXPECT_EQ(loopsIn(d.shafts), (std::vector<Loop>{{{0, 0}, {100000, 0}}, {{0, 1}, {50000, 1}}}));
    // A length that overflows is left out instead of holding the cap up.
    auto huge = arrows({{0, 0, 1e300, 0}, {0, 1, 2, 0}});
    Drawing h = split(draw(huge, 1, 1, 0, 0, 1, kShaft, nullptr, 0), false);
    EXPECT_EQ(loopsIn(h.shafts), (std::vector<Loop>{{{0, 1}, {2, 1}}}));
}

TEST_F(VectorDrawingTest, RenderedArrowShowsShaftAndFilledHead) {
    // From (2, 8) to (30, 8) in a 32 x 16 bitmap. The 2-wide shaft makes
    // a = 6·2/1.5 = 8: the head is 16 long and 12.8 wide.
    auto result = draw(arrows({{2, 8, 28, 0}}), 1, 1, 0, 0, 1,
                       VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 2), kHead, 6);
    auto image = quartz_test::render(*result, 32, 16);
    EXPECT_EQ(quartz_test::alphaAt(*image, 6, 7), 255);    // shaft, 2 wide about y = 8
    EXPECT_EQ(quartz_test::alphaAt(*image, 6, 10), 0);     // beside the shaft
    EXPECT_EQ(quartz_test::alphaAt(*image, 21, 10), 255);  // inside a wing of the head
    EXPECT_EQ(quartz_test::alphaAt(*image, 21, 13), 0);    // beyond the wing
    EXPECT_EQ(quartz_test::alphaAt(*image, 31, 8), 0);     // past the tip
    uint8_t p[4];
    image->rgbaAt(21, image->pixelsHigh() - 1 - 10, p);
    EXPECT_EQ(p[0], 255);  // the head's own colour
    EXPECT_EQ(p[1], 0);
}

} // namespace
