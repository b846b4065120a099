#include "app/Graphs/Graph/KRAxisFloaterAreas.h"

#include <gtest/gtest.h>

namespace {

// x axis 0 along the bottom, split x axis 1 on top; y axis 0 on the left at x = 20.
KRAxesSituation layout() {
    KRAxesSituation s;
    s.xAxes.resize(2);
    s.yAxes.resize(1);
    s.xStart = {50, 50};
    s.xWidth = {400, 400};
    s.yLocationsForGrid = {40, 380};
    s.ySideOnTop = {false, true};
    s.yStart = {40};
    s.yHeight = {340};
    s.xLocationsForGrid = {20};
    s.xSideOnRight = {false};
    return s;
}

TEST(KRAxisFloaterAreas, BandsLieOnTheNumbersSideAndAreClippedButRecordTheWholeBand) {
    auto areas = KRAxisFloaterAreas::areas(layout(), {true, true}, {true}, {0, 0, 500, 400});
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].area, (VQRect{50, 10, 400, 30}));
    EXPECT_EQ(areas[0].record.get("Align")->asString(), "Top");
    EXPECT_EQ(areas[0].record.get("Type")->asInteger(), 1);
    EXPECT_EQ(areas[0].record.get("Number")->asInteger(), 0);

    // The top axis's band sticks out of the drawing: clipped, its record keeps it whole.
    EXPECT_EQ(areas[1].area, (VQRect{50, 380, 400, 20}));
    EXPECT_EQ(areas[1].record.get("Rect")->asString(), "{{50, 380}, {400, 30}}");
    EXPECT_EQ(areas[1].record.get("Align")->asString(), "Bottom");

    EXPECT_EQ(areas[2].area, (VQRect{0, 40, 20, 340})) << "left band clipped at the drawing's edge";
    EXPECT_EQ(areas[2].record.get("Rect")->asString(), "{{-10, 40}, {30, 340}}");
    EXPECT_EQ(areas[2].record.get("Align")->asString(), "Right");
    EXPECT_EQ(areas[2].record.get("Type")->asInteger(), 2);
}

TEST(KRAxisFloaterAreas, OnlyWantedAxesWithARangeGetABand) {
    auto s = layout();
    s.xAxes[1].rangeIsEmpty = true;
    auto areas = KRAxisFloaterAreas::areas(s, {false, true}, {}, {0, 0, 500, 400});
    EXPECT_TRUE(areas.empty());
}

}  // namespace
