#include <gtest/gtest.h>

#include "app/Graphs/HighQuality/KRAxisLabelText.h"

namespace {

TEST(KRAxisLabelText, CommonExponent) {
    struct Case {
        std::vector<double> positions;
        double maximum;
        int exponent;
    } cases[] = {
        {{0, 200000, 400000, 600000}, 600000, 5},
        {{20000, 40000, 60000}, 60000, 0},  // below 100000: nothing factored
        {{0.0002, 0.0004}, 0.0005, -4},
        {{0, 50, 100000, 150000}, 150000, 0},  // smallest non-zero 50: e = 1
        {{0, 0}, 200000, 0},                   // no non-zero position
        {{0.0004}, 0.002, 0},                  // maximum not below 0.001
        {{999.9999, 2000}, 200000, 3},         // floor(log10 + 0.001) rounds up near a power
        // Labels whose numbers span powers of ten keep them: no "5×10⁴, 10×10⁴, 15×10⁴".
        {{0, 50000, 100000, 150000}, 150000, 0},
        {{0.0005, 0.001, 0.0015}, 0.0015, 0},
        {{2e9, 4e9, 8e9}, 8e9, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KRAxisLabelText::commonExponent(c.positions, c.maximum), c.exponent) << c.maximum;
}

TEST(KRAxisLabelText, TextsWithAndWithoutFactor) {
    auto axis = VQAxis::initWithMajorMinor(std::vector<double>{0, 200000, 400000}, std::nullopt);
    KRAxisLabelText linear(*axis, true, VQBoundingRangeCreate(0, 400000), ".", ",");
    EXPECT_EQ(linear.fullText(0, "", ""), "0");
    EXPECT_EQ(linear.fullText(1, "$", "!"), "$2\\times 10^{5}!");
    EXPECT_EQ(linear.bareText(2), "4");
    // A logarithmic axis keeps its numbers whole.
    KRAxisLabelText logarithmic(*axis, false, VQBoundingRangeCreate(0, 400000), ".", ",");
    EXPECT_EQ(logarithmic.exponent(), 0);
    // Label texts of the tick set win, and are never factored.
    auto labelled = VQAxis::initWithMajorLabelsMinor(std::vector<double>{100000, 200000}, VQAxis::Labels{"low", "high"},
                                                     std::nullopt);
    KRAxisLabelText texts(*labelled, true, VQBoundingRangeCreate(0, 400000), ".", ",");
    EXPECT_EQ(texts.fullText(1, "", ""), "high");
}

TEST(KRAxisLabelText, DateLinesSplitTheSecondLine) {
    auto axis =
        VQAxis::initWithMajorLabelPositionsLabelsMinor(std::vector<double>{0, 3600}, std::vector<double>{0, 3600, 1800},
                                                       VQAxis::Labels{"0:00", "1:00", "\\n Jan 1"}, std::nullopt);
    EXPECT_FALSE(KRAxisLabelText::dateLines(*axis));
    auto information = VQDictionary::create();
    information->set("Is Date", VQNumber::integer(1));
    axis->setInformation(information);
    auto lines = KRAxisLabelText::dateLines(*axis);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->first.size(), 2u);
    ASSERT_EQ(lines->second.size(), 1u);
    EXPECT_EQ(lines->second[0], std::make_pair(1800.0, std::string("Jan 1")));
}

}  // namespace
