/*
 * Pins the table of plot markers: its tags and titles, the menus built from it and the yes or no
 * questions asked about each tag. The expected values are written out by hand, independent of the
 * table, so adding or changing a marker means editing these lists too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "shared/Quartz/VQMarkerTypes.h"

namespace vq_marker_types_test_file {

using namespace vqmarkers;

// A menu as tags in order, 0 for a separator.
std::vector<int32_t> tagsOf(Menu menu) {
    std::vector<int32_t> tags;
    for (const MenuItem& item : menuItems(menu)) {
        // A separator has neither title nor tag, and a real item has both.
        EXPECT_EQ(item.title == nullptr, item.tag == 0);
        tags.push_back(item.tag);
    }
    return tags;
}

// Asks for exactly one occurrence, so a tag entered twice in an expected list would count as
// absent.
bool in(const std::vector<int64_t>& set, int64_t t) { return std::count(set.begin(), set.end(), t) == 1; }

TEST(VQMarkerTypes, EveryTagOnceWithItsTitle) {
    std::set<int32_t> tags;
    std::set<std::string> titles;
    for (const MarkerType& type : markerTypes()) {
        EXPECT_TRUE(tags.insert(type.tag).second) << type.tag;
        EXPECT_TRUE(titles.insert(type.title).second) << type.title;
        // Compares addresses: the lookup has to return the table's own row, not a copy.
        EXPECT_EQ(markerType(type.tag), &type);
    }
    EXPECT_EQ(tags.size(), size_t(kLastTag));
    EXPECT_EQ(*tags.begin(), 1);
    // 39 is one past the last tag, and 1LL << 40 does not fit the 32-bit tag type.
    for (int64_t t : {0LL, -5LL, 39LL, 1LL << 40}) EXPECT_EQ(markerType(t), nullptr) << t;
    // The titles the menus show, by tag.
    const char* expected[] = {"No Point", "Circle", "Solid Circle", "Triangle", "Solid Triangle", "Box", "Solid Box",
                              "Diamond", "Solid Diamond", "Plus", "Cross", "Left Box", "Right Box", "Up Box",
                              "Down Box", "Triangle Down", "Solid Triangle Down", "Triangle Left",
                              "Solid Triangle Left", "Triangle Right", "Solid Triangle Right", "Star", "Filled Star",
                              "Horizontal", "Vertical", "Male", "Female", "Right", "Bottom", "Left", "Top", "15",
                              "45", "60", "Pentagon", "Hexagon", "Asterisk heavy", "Asterisk"};
    // Tags start at 1 and the array at 0, so tag 1 is expected[0]. The array needs one title for
    // each tag up to kLastTag.
    for (int32_t t = 1; t <= kLastTag; ++t) EXPECT_STREQ(markerType(t)->title, expected[t - 1]) << t;
}

TEST(VQMarkerTypes, EveryMenuListsItsFilter) {
    // The points command's menu, by family; the legend's the same without "No Point".
    const std::vector<int32_t> families = {2, 3, 28, 29, 30, 31, 32, 33, 34, 0, 4, 5, 16, 17, 18, 19, 20, 21, 0,
                                           6, 7, 12, 13, 14, 15, 0, 8, 9, 35, 36, 22, 23, 10, 11, 38, 37, 24, 25,
                                           26, 27};
    std::vector<int32_t> points = {1, 0};
    points.insert(points.end(), families.begin(), families.end());
    EXPECT_EQ(tagsOf(kPointsMenu), points);
    EXPECT_EQ(tagsOf(kLegendMenu), families);
    // The line plots': no wedges, disc, polygons or asterisks, and one separator.
    EXPECT_EQ(tagsOf(kPlotMenu), (std::vector<int32_t>{1, 0, 2, 3, 4, 5, 16, 17, 18, 19, 20, 21, 6, 7, 12, 13,
                                                       14, 15, 8, 9, 22, 23, 10, 11, 24, 25, 26, 27}));
    // Each menu lists exactly the rows that name it.
    for (Menu menu : {kPointsMenu, kPlotMenu, kLegendMenu}) {
        // The sets ignore order and separators, which the comparisons above already cover; this
        // catches a row whose menu bits disagree with the menu.
        std::set<int32_t> listed, named;
        for (int32_t t : tagsOf(menu))
            if (t) listed.insert(t);
        for (const MarkerType& type : markerTypes())
            if (type.menus & menu) named.insert(type.tag);
        EXPECT_EQ(listed, named) << int(menu);
    }
}

// The fill, solid and bare lists share no tag and together cover 2 to 38; tag 1 is in none of
// them. The line list is the fill list plus 10, 11, 24, 25 and 37.
TEST(VQMarkerTypes, FlagsOfEveryTag) {
    const std::vector<int64_t> fill{2, 4, 6, 8, 12, 13, 14, 15, 16, 18, 20, 22, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36};
    const std::vector<int64_t> line{2,  4,  6,  8,  10, 11, 12, 13, 14, 15, 16, 18, 20, 22,
                                    24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37};
    const std::vector<int64_t> solid{3, 5, 7, 9, 17, 19, 21, 23};
    const std::vector<int64_t> bare{10, 11, 24, 25, 34, 37, 38};
    // Solid does not imply borderless: 17, 19 and 21 are solid only.
    const std::vector<int64_t> borderless{3, 5, 7, 9, 23};
    // Runs past both ends of the table, where each question has to answer false.
    for (int64_t t = -5; t <= 45; ++t) {
        EXPECT_EQ(hasFillType(t), in(fill, t)) << t;
        EXPECT_EQ(hasLineType(t), in(line, t)) << t;
        EXPECT_EQ(isSolidType(t), in(solid, t)) << t;
        EXPECT_EQ(dropsFillType(t), in(bare, t)) << t;
        EXPECT_EQ(borderlessType(t), in(borderless, t)) << t;
        EXPECT_EQ(takesNoFillColor(t), in(solid, t) || in(bare, t)) << t;
    }
}

} // namespace vq_marker_types_test_file
