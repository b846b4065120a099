/*
 * Checks where the style sheet of a graph puts axis tick marks and which hit regions it reports
 * for them. A test stores settings in a fixture by key, then asks the style sheet for the marks of
 * an axis, so a setting has to be in place before the call that depends on it. The marks come back
 * as a drawing group, which is flattened to segments for comparison, while regions arrive through
 * an optional callback. A null group means that nothing is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "tests/app/Graphs/Commands/Base/Axes/StyleSheetTestSupport.h"
#include "tests/app/Foundation/Utilities/SegmentTestSupport.h"

namespace {
using segment_test::Segment;
using style_test::GraphFixture;
using style_test::linearInfo;

// A null group and an empty one both give an empty list, so a missing drawing shows up as a failed
// size check. Only the first object is read, so marks of different kinds are counted together only
// when they share that object.
std::vector<Segment> segmentsOf(const VQDrawingGroup::Ptr& group) {
    if (!group || group->isEmpty()) return {};
    return segment_test::segmentsOf(group->objectAtIndex(0));
}

struct Region {
    VQRect rect;
    std::string type;
    DataDrawingCommand* delegate;
};

TEST(KRStyleSettingsGraphTicks, ExtentByPlacementSideAndMember) {
    GraphFixture f;
    f.setAxisFont(12);
    // Data and drawing units coincide here. The tick at 50 lies within x 0 to 200, but for the y
    // axis it is outside the region's 100 to 200 and is still expected as a mark.
    auto info = linearInfo({0, 100, 200, 100});
    auto axis = VQAxis::initWithMajorMinor(std::vector<double>{50}, std::nullopt);
    const double L = f.style().majorTickLength();
    ASSERT_GT(L, 0);
    const double p = 100;
    // a and b are the offsets of a mark's two ends from the axis position p, with a below b.
    // Without mirror the flag swaps the results of placements 2 and 3. With mirror it changes
    // placement 3 alone, from 0..L to -L..0.
    struct Case {
        int64_t placement;
        bool mirror, flag;
        double a, b;
    } cases[] = {
        {2, false, true, 0, L},   {3, false, true, -L, 0}, {4, false, true, -L / 2, L / 2},
        {2, false, false, -L, 0}, {3, false, false, 0, L}, {4, false, false, -L / 2, L / 2},
        {2, true, true, -L, 0},   {3, true, true, -L, 0},  {4, true, true, -L / 2, L / 2},
        {2, true, false, -L, 0},  {3, true, false, 0, L},  {4, true, false, -L / 2, L / 2},
    };
    for (const auto& c : cases) {
        f.set("Tick Placement", c.placement);
        SCOPED_TRACE("placement " + std::to_string(c.placement) + (c.mirror ? " mirror" : " labels") +
                     (c.flag ? " on" : " off"));
        std::vector<Region> regions;
        KRHitRectSink sink = [&](const VQRect& r, const std::string& t, DataDrawingCommand* d) {
            regions.push_back({r, t, d});
        };
        auto x = c.mirror ? f.style().calculateXTickMarksTicksAbove(axis, info, nullptr, c.flag, {}, p, sink)
                          : f.style().calculateXTickMarksLabelsAbove(axis, info, nullptr, c.flag, {}, p, sink);
        auto xs = segmentsOf(x);
        ASSERT_EQ(xs.size(), 1u);
        // A segment holds x and y of its start, then of its end, so an x axis tick varies in
        // elements 1 and 3 and a y axis tick in 0 and 2.
        EXPECT_DOUBLE_EQ(xs[0][1], p + c.a);
        EXPECT_DOUBLE_EQ(xs[0][3], p + c.b);
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_EQ(regions[0].type, "Change Ticks");
        EXPECT_EQ(regions[0].delegate, &f.style());
        // One region spans the full 200 units of the axis, not just the tick at 50. Its height is
        // the tick length L for each placement.
        EXPECT_EQ(regions[0].rect, (VQRect{0, p + c.a, 200, c.b - c.a}));
        EXPECT_TRUE(x->higherQualityCallback());

        auto y = c.mirror ? f.style().calculateYTickMarksTicksRight(axis, info, nullptr, c.flag, {}, p, nullptr)
                          : f.style().calculateYTickMarksLabelsOnRight(axis, info, nullptr, c.flag, {}, p, nullptr);
        auto ys = segmentsOf(y);
        ASSERT_EQ(ys.size(), 1u);
        EXPECT_DOUBLE_EQ(ys[0][0], p + c.a);
        EXPECT_DOUBLE_EQ(ys[0][2], p + c.b);
        EXPECT_DOUBLE_EQ(ys[0][1], 50);
    }
}

TEST(KRStyleSettingsGraphTicks, VeryMajorAndMinorTicks) {
    GraphFixture f;
    f.setAxisFont(12);
    f.set("Tick Placement", 4);
    auto info = linearInfo({0, 0, 200, 100});
    auto axis =
        VQAxis::initWithMajorVeryMajorMinor(std::vector<double>{10}, std::vector<double>{20}, std::vector<double>{15});
    const double L = f.style().majorTickLength(), m = f.style().minorTickLength();
    ASSERT_GT(m, 0);
    auto marks = segmentsOf(f.style().calculateXTickMarksLabelsAbove(axis, info, nullptr, false, {}, 0, nullptr));
    ASSERT_EQ(marks.size(), 3u);
    // Sorting orders the marks by their x of 10, 15 and 20, so the checks don't depend on the
    // order of drawing.
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks[0], (Segment{10, -L / 2, 10, L / 2}));
    EXPECT_EQ(marks[1], (Segment{15, -m / 2, 15, m / 2}));
    // A very major tick is 1.5 times as long as a major one, hence 0.75 L on either side when
    // centred.
    EXPECT_EQ(marks[2], (Segment{20, -0.75 * L, 20, 0.75 * L}));

    dynamic_cast<KRButtonInputController*>(f.style().objectWithName("Draw Minor Tick Marks"))
        ->setFromPropertyList(platform::PropertyList::boolean(false));
    EXPECT_EQ(segmentsOf(f.style().calculateXTickMarksLabelsAbove(axis, info, nullptr, false, {}, 0, nullptr)).size(),
              2u);
}

TEST(KRStyleSettingsGraphTicks, NothingToDraw) {
    GraphFixture f;
    auto info = linearInfo({0, 0, 200, 100});
    auto axis = VQAxis::initWithMajorMinor(std::vector<double>{10}, std::nullopt);
    EXPECT_EQ(f.style().calculateXTickMarksLabelsAbove(axis, nullptr, nullptr, false, {}, 0, nullptr), nullptr);
    // An invisible axis colour (of its own, alpha 0) leaves no line style.
    platform::PropertyList noColor = platform::PropertyList::dictionary();
    noColor.set("Color", VQColor::rgb(0, 0, 0, 0).propertyList());
    noColor.set("Which", platform::PropertyList::integer(0));
    f.style().objectWithName("Axis Color")->setFromPropertyList(noColor);
    EXPECT_EQ(f.style().calculateYTickMarksLabelsOnRight(axis, info, nullptr, false, {}, 0, nullptr), nullptr);
    // Placement "None" records no region either.
    f.set("Tick Placement", 1);
    int regions = 0;
    KRHitRectSink sink = [&](const VQRect&, const std::string&, DataDrawingCommand*) { ++regions; };
    // The axis colour is still invisible from the step above, so a line style is passed in.
    // Otherwise the null result could come from the missing style instead of the placement.
    EXPECT_EQ(f.style().calculateXTickMarksLabelsAbove(axis, info, VQDrawingStyleCurve::createWithColor(VQColor(), 1),
                                                       false, {}, 0, sink),
              nullptr);
    EXPECT_EQ(regions, 0);
}

}  // namespace
