// A segmented control's segments across its width: each as wide as its
// title needs, the rest shared out; titles that need more than the width
// share it by their needs and are cut; a press finds the segment under it
// by the same widths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/SegmentedControl.h"

namespace {

std::shared_ptr<platform::SegmentedControl> segments(const std::vector<std::string>& titles, double width) {
    auto control = std::make_shared<platform::SegmentedControl>();
    for (const std::string& title : titles) control->addSegment(title, 0);
    control->setFrame({0, 0, width, 20});
    return control;
}

double textWidth(const std::string& text) {
    return platform::GraphicsContext::measureText(text, *platform::Appearance::interfaceFont(11)).width;
}

double sum(const std::vector<double>& widths) { return std::accumulate(widths.begin(), widths.end(), 0.0); }

}  // namespace

TEST(SegmentedControlWidths, EachSegmentIsAsWideAsItsTitleWhereTheyFit) {
    const std::vector<std::string> titles{"A", "Everywhere", "Not in Magnify"};
    auto control = segments(titles, 400);
    const double needed = control->widthForTitles();
    ASSERT_GT(needed, textWidth("A") + textWidth("Everywhere") + textWidth("Not in Magnify"));
    ASSERT_LT(needed, 400);

    // Room to spare: the titles' widths, each given the same share of the rest.
    const std::vector<double> roomy = control->segmentWidths(400);
    ASSERT_EQ(roomy.size(), 3u);
    EXPECT_NEAR(sum(roomy), 400, 1e-9);
    EXPECT_LT(roomy[0], roomy[1]);
    EXPECT_LT(roomy[1], roomy[2]);
    EXPECT_NEAR(roomy[2] - roomy[1], textWidth("Not in Magnify") - textWidth("Everywhere"), 1.5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(control->displayedLabel(i), titles[size_t(i)]);
    // Just the room they need: every title still whole.
    control->setFrameSize(std::ceil(needed), 20);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(control->displayedLabel(i), titles[size_t(i)]);

    // Too little room: shared by the titles' needs, the long titles cut.
    control->setFrameSize(needed / 2, 20);
    const std::vector<double> tight = control->segmentWidths(needed / 2);
    EXPECT_NEAR(sum(tight), needed / 2, 1e-9);
    EXPECT_LT(tight[0], tight[2]);
    EXPECT_NE(control->displayedLabel(2), "Not in Magnify");
    EXPECT_EQ(control->displayedLabel(2).substr(0, 3), "Not");

    // Not laid out yet: whole titles.
    control->setFrameSize(0, 20);
    EXPECT_EQ(control->displayedLabel(2), "Not in Magnify");
}

TEST(SegmentedControlWidths, APointFindsTheSegmentOfTheseWidths) {
    auto control = segments({"A", "Everywhere", "Not in Magnify"}, 300);
    const std::vector<double> widths = control->segmentWidths(300);
    EXPECT_EQ(control->segmentAt(1), 0);
    EXPECT_EQ(control->segmentAt(widths[0] - 0.5), 0);
    EXPECT_EQ(control->segmentAt(widths[0] + 0.5), 1);
    EXPECT_EQ(control->segmentAt(widths[0] + widths[1] + 0.5), 2);
    // Past either end: the nearest segment.
    EXPECT_EQ(control->segmentAt(-5), 0);
    EXPECT_EQ(control->segmentAt(400), 2);
    EXPECT_EQ(segments({}, 100)->segmentAt(10), -1);
}
