#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

using namespace markers_test;

namespace {

// Data (0..10)² drawn onto (0, 0, 100, 100): ten drawing units per data unit.
struct Setup {
    VQ1DAdezDrawingInfo info;
    Setup() {
        info.setXLinearShiftScale(0, 10);
        info.setYLinearShiftScale(0, 10);
        info.setBoundingBox(Box2D{0, 10, 0, 10, 0});
        info.setGraphRegion(VQRect{0, 0, 100, 100});
    }
};

struct Bar {
    double x, y, xm, xp, ym, yp;
    int bits;
};

KRPointsMarkers::Group bars(const std::vector<Bar>& list, int64_t tag, double width,
                            VQBoundingRange range = VQBoundingRangeCreate(-1e9, 1e9),
                            std::optional<VQColor> fillColor = std::nullopt) {
    static Setup s;
    auto e = VQDoubleArrayContainer::createArrayOfSizeMN(6, list.size());
    auto t = VQCharacterArrayContainer::createArrayOfLength(list.size());
    double* d = e->mutableDoublePointer();
    for (size_t i = 0; i < list.size(); ++i) {
        const Bar& b = list[i];
        const double v[6] = {b.x, b.y, b.xm, b.xp, b.ym, b.yp};
        for (int r = 0; r < 6; ++r) d[6 * i + r] = v[r];
        t->mutableCharPointer()[i] = static_cast<char>(b.bits);
    }
    return KRPointsMarkers::computeErrorBars(e, t, 0, 0, range, &s.info, tag, VQColor::rgb(0, 0, 0), fillColor,
                                             width);
}

// The segments of the one shared path leaf.
std::vector<std::vector<_Point2D>> segments(const KRPointsMarkers::Group& g) {
    if (!g || g->count() != 1) return {};
    return loops(g->objectAtIndex(0));
}

double lineWidthOf(const KRPointsMarkers::Group& g) {
    return std::static_pointer_cast<VQDrawingPath>(g->objectAtIndex(0))->curveStyle()->lineWidth();
}

} // namespace

TEST(KRPointsMarkersErrorBars, CapsFollowTheTagAndTheWidth) {
    const Bar y{5, 5, 5, 5, 4, 6, 12};
    EXPECT_EQ(bars({y}, 1, 1), nullptr);
    const struct {
        int64_t tag;
        double width, cap;  // full cap length
    } cases[] = {{2, 1, 6}, {2, 4, 12}, {3, 1, 12}, {4, 1, 18}, {7, 1, 4}, {12, 1, 8}, {0, 6, 24}};
    for (const auto& c : cases) {
        auto s = segments(bars({y}, c.tag, c.width));
        ASSERT_EQ(s.size(), 3u) << c.tag;  // minus cap, plus cap, bar
        EXPECT_DOUBLE_EQ(s[0][1].x - s[0][0].x, c.cap) << c.tag << " width " << c.width;
        EXPECT_DOUBLE_EQ(s[0][0].y, 40);
        EXPECT_DOUBLE_EQ(s[2][0].y, 40);
        EXPECT_DOUBLE_EQ(s[2][1].y, 60);
    }
    for (double w : {1.0, 8.0}) EXPECT_EQ(segments(bars({y}, 5, w)).size(), 1u);  // no caps
    // Widths: negative or NaN become 0.5, 500 becomes 300, 0 draws nothing.
    EXPECT_EQ(lineWidthOf(bars({y}, 5, -2)), 0.5);
    EXPECT_EQ(lineWidthOf(bars({y}, 5, NAN)), 0.5);
    EXPECT_EQ(lineWidthOf(bars({y}, 5, 500)), 300);
    EXPECT_EQ(bars({y}, 5, 0)->count(), 0u);
}

TEST(KRPointsMarkersErrorBars, EndsOutsideTheRegionAndTheWindow) {
    // The minus end maps below the region: the bar runs to the bottom edge without its cap.
    auto s = segments(bars({{5, 5, 5, 5, -3, 6, 12}}, 2, 1));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[0][0].y, 60);  // the plus cap
    EXPECT_DOUBLE_EQ(s[1][0].y, 0);
    EXPECT_DOUBLE_EQ(s[1][1].y, 60);
    // x outside the crop range but its bar reaching in: drawn.
    auto reach = segments(bars({{6, 5, 4, 8, 5, 5, 3}}, 2, 1, VQBoundingRangeCreate(0, 5)));
    EXPECT_EQ(reach.size(), 3u);
    EXPECT_TRUE(segments(bars({{6, 5, 5.5, 8, 5, 5, 3}}, 2, 1, VQBoundingRangeCreate(0, 5))).empty());
    // Many points share the one leaf.
    std::vector<Bar> many(1000, Bar{5, 5, 4, 6, 4, 6, 15});
    auto g = bars(many, 2, 1);
    ASSERT_EQ(g->count(), 1u);
    EXPECT_EQ(loops(g->objectAtIndex(0)).size(), 6000u);
}

TEST(KRPointsMarkersErrorBars, LinesDiamondsAndEllipses) {
    auto up = segments(bars({{5, 5, 5, 5, 5, 7, 8}}, 6, 1));
    ASSERT_EQ(up.size(), 1u);
    ASSERT_EQ(up[0].size(), 2u);
    EXPECT_DOUBLE_EQ(up[0][0].y, 50);
    EXPECT_DOUBLE_EQ(up[0][1].y, 70);

    // Only an x plus bar: (X, Y), (Xp, Y), (X, Y) and the closing (X, Y).
    auto d = bars({{5, 5, 5, 7, 5, 5, 2}}, 8, 1, VQBoundingRangeCreate(-1e9, 1e9), VQColor::rgb(1, 0, 0));
    ASSERT_EQ(d->count(), 2u);  // fill, then outline
    auto diamond = loops(d->objectAtIndex(0));
    ASSERT_EQ(diamond.size(), 1u);
    ASSERT_EQ(diamond[0].size(), 4u);  // the repeated (X, Y) is left out, the closing one kept
    EXPECT_DOUBLE_EQ(diamond[0][1].x, 70);
    EXPECT_TRUE(std::static_pointer_cast<VQDrawingPath>(d->objectAtIndex(0))->curveStyle()->fillCurve());

    // An ellipse with only y bars: a vertical line there and back.
    auto e = bars({{5, 5, 5, 5, 4, 6, 12}}, 9, 1);
    ASSERT_EQ(e->count(), 1u);  // no fill colour: the outline only
    auto cg = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(e->objectAtIndex(0));
    ASSERT_TRUE(cg);
    EXPECT_EQ(cg->path().bounds().width, 0);
    EXPECT_EQ(cg->path().bounds().height, 20);

    // Reaching outside the region: the group is clipped to it.
    auto wide = bars({{5, 5, -4, 7, 5, 5, 3}}, 9, 1);
    ASSERT_EQ(wide->count(), 1u);
    EXPECT_TRUE(wide->croppingPath());
    EXPECT_FALSE(bars({{5, 5, 4, 6, 5, 5, 3}}, 9, 1)->croppingPath());
}
