// The date axis object, its month names and the choice of its scale.
#include "app/Foundation/Utilities/KRDateAxis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/Formatters/PlatformDateFormatter.h"
#include "platform/Formatters/PlatformNumberFormatter.h"
#include "tests/app/Foundation/Utilities/KRDateAxisTestSupport.h"

using namespace date_axis_test;

namespace {

KRCalendarComponents components(double t) { return KRCalendarComponents::ofTime(t); }

TEST(KRDateAxis, ShortMonthLabelsByLanguage) {
    auto english = KRDateAxis::shortMonthLabels(1);
    EXPECT_EQ(english, (std::vector<std::string>{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                                                 "Nov", "Dec"}));
    auto german = KRDateAxis::shortMonthLabels(2);
    ASSERT_EQ(german.size(), 12u);
    EXPECT_EQ(german[2], "März");
    EXPECT_EQ(german[4], "Mai");
    EXPECT_EQ(KRDateAxis::shortMonthLabels(2), german);
    auto system = platform::shortMonthNames(platform::userLocale());
    ASSERT_EQ(system.size(), 12u);
    EXPECT_EQ(KRDateAxis::shortMonthLabels(0), system);
    EXPECT_EQ(KRDateAxis::shortMonthLabels(55), system);
    EXPECT_EQ(KRDateAxis::shortMonthLabels(100), system);
}

TEST(KRDateAxis, LabelLinesAndRemovingTheSecond) {
    KRDateAxis plain;
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_TRUE(plain.firstLineOfLabels().empty());
    EXPECT_FALSE(plain.secondLineOfLabels());
    plain.removeSecondLine();
    EXPECT_FALSE(plain.secondLineOfLabels());
    KRDateAxis axis({{"1", 1}}, KRDateAxis::Labels{{"Mar", 2}}, {1}, std::nullopt, {0.5});
    EXPECT_FALSE(axis.isEmpty());
    EXPECT_FALSE(axis.veryMajorTickMarks());
    ASSERT_TRUE(axis.secondLineOfLabels());
    axis.removeSecondLine();
    EXPECT_FALSE(axis.secondLineOfLabels());
    EXPECT_EQ(axis.firstLineOfLabels().size(), 1u);
}

// One record: the date axis is the axis the graph draws. Its ticks are the
// base's, very-major ones included, and the label lines are its labels as
// they are drawn (the second line starting a new line of text), following
// removeSecondLine.
TEST(KRDateAxis, IsTheAxisTheGraphDraws) {
    auto axis = std::make_shared<KRDateAxis>(KRDateAxis::Labels{{"Jan", 10}, {"Feb", 20}}, KRDateAxis::Labels{{"2021", 15}},
                                             KRDateAxis::Ticks{10, 20}, KRDateAxis::Ticks{10}, KRDateAxis::Ticks{12, 14});
    const VQAxis& plain = *axis;
    EXPECT_EQ(*plain.majorTickMarks(), (VQAxis::List{10, 20}));
    EXPECT_EQ(*plain.veryMajorTickMarks(), (VQAxis::List{10}));
    EXPECT_EQ(*plain.minorTickMarks(), (VQAxis::List{12, 14}));
    EXPECT_EQ(*plain.labelPositions(), (VQAxis::List{10, 20, 15}));
    EXPECT_EQ(*plain.labelValues(), (VQAxis::Labels{"Jan", "Feb", "\\n 2021"}));
    axis->removeSecondLine();
    EXPECT_EQ(*plain.labelPositions(), (VQAxis::List{10, 20}));
    EXPECT_EQ(*plain.labelValues(), (VQAxis::Labels{"Jan", "Feb"}));
    // Masking makes a plain axis of the same ticks.
    auto masked = plain.maskValuesFromSet({20});
    ASSERT_TRUE(masked);
    EXPECT_EQ(*masked->majorTickMarks(), (VQAxis::List{10, 20}));
}

TEST(KRDateAxis, OneCalendarDayTakesTheSameDayScale) {
    double min = utc(2021, 3, 5, 0, 0, 1), max = utc(2021, 3, 5, 23, 59, 59);
    auto axis = axisFor(min, max, 1000, 40);
    auto direct = KRDateAxis::sameDayMinValueMaxValueIntervalLengthMinTickSpaceFullStartFullEndLanguage(
        min, max, 1000, 40, components(min), components(max), 1);
    expectSameAxis(*axis, *direct);
    EXPECT_FALSE(axis->isEmpty());
}

TEST(KRDateAxis, DaysOfOneYearTakeTheSeveralDaysScale) {
    double min = utc(2021, 3, 5, 23), max = utc(2021, 3, 6, 1);
    auto axis = axisFor(min, max, 800, 40);
    auto direct =
        KRDateAxis::sameYearDifferentDaysMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
            min, max, 800, 40, rawRange(min, max), components(min), components(max), true, 1);
    expectSameAxis(*axis, *direct);
}

TEST(KRDateAxis, YearEndShiftSteersTheChoiceOnly) {
    // From 31 December 12:00 the range counts as starting with the next year.
    double min = utc(2020, 12, 31, 12), max = utc(2021, 6, 30);
    auto axis = axisFor(min, max, 600, 40);
    auto sameYear =
        KRDateAxis::sameYearDifferentDaysMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
            min, max, 600, 40, rawRange(min, max), components(min), components(max), true, 1);
    expectSameAxis(*axis, *sameYear);
    // From 09:00 it does not.
    double early = utc(2020, 12, 31, 9);
    auto two = axisFor(early, max, 600, 40);
    auto twoYears = KRDateAxis::twoYearsMinValueMaxValueIntervalLengthMinTickSpaceRawRangeAllowMultipleLinesLanguage(
        early, max, 600, 40, rawRange(early, max), true, 1);
    expectSameAxis(*two, *twoYears);
}

TEST(KRDateAxis, ManyYearsChooseByTheWidthOfAYear) {
    double min = utc(2019, 1, 1), max = utc(2024, 1, 1);
    // A length on which a year's width is three times a representable space.
    double length = 600, yearWidth = 0;
    for (; length < 700; ++length) {
        yearWidth = length / (max - min) * 31536000;
        if (3 * (yearWidth / 3) == yearWidth) break;
    }
    ASSERT_LT(length, 700);
    // Years 2.5 times minTickSpace wide: years only.
    auto dense = axisFor(min, max, length, yearWidth / 2.5);
    expectSameAxis(*dense, *KRDateAxis::yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(
                               min, max, length, yearWidth / 2.5, 1));
    // Exactly three times: years and main months (the test is strict).
    double space = yearWidth / 3;
    auto wide = axisFor(min, max, length, space);
    expectSameAxis(*wide, *KRDateAxis::yearsAndMainMonthsMaxValueIntervalLengthMinTickSpaceLanguage(min, max, length,
                                                                                                    space, 1));
    EXPECT_TRUE(wide->secondLineOfLabels() && !wide->secondLineOfLabels()->empty());
}

TEST(KRDateAxis, RangesOutsideTheContractGiveAnEmptyAxis) {
    double t = utc(2021, 3, 5);
    for (auto [a, b, length, space] : std::vector<std::array<double, 4>>{
             {t, t, 600, 40}, {t + 10, t, 600, 40}, {NAN, t, 600, 40}, {t, INFINITY, 600, 40},
             {t, t + 100, 0, 40}, {t, t + 100, 600, 0}, {t, t + 100, 600, NAN}, {1e300, 2e300, 600, 40},
             {-1e20, t, 600, 40}}) {
        auto axis = axisFor(a, b, length, space);
        ASSERT_TRUE(axis);
        EXPECT_TRUE(axis->isEmpty());
        EXPECT_TRUE(axis->minorTickMarks()->empty());
    }
}

// The scales themselves stop where a step no longer moves an instant.
TEST(KRDateAxis, ScalesEndOnHugeTimes) {
    KRCalendarComponents c;
    auto day = KRDateAxis::sameDayMinValueMaxValueIntervalLengthMinTickSpaceFullStartFullEndLanguage(
        1e300, std::nextafter(1e300, 2e300), 600, 40, c, c, 1);
    ASSERT_TRUE(day);
    EXPECT_LE(day->majorTickMarks()->size(), 1u);
    auto years = KRDateAxis::yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(-1e18, 1e18, 600, 40, 1);
    ASSERT_TRUE(years);
    EXPECT_LT(years->majorTickMarks()->size(), 100u);
}

TEST(KRDateAxis, EmptyFullIntervalNeverDiffersInYears) {
    // The magnified grid passes an empty range: both ends are 1 January 1970.
    VQBoundingRange empty{0, 0, true, true};
    double min = utc(2021, 3, 3), max = utc(2021, 3, 20);
    auto axis = axisFor(min, max, 800, 40, empty);
    ASSERT_TRUE(axis->secondLineOfLabels());
    EXPECT_TRUE(axis->secondLineOfLabels()->empty());  // the range spans 0 s
    EXPECT_FALSE(axis->isEmpty());
}

}  // namespace
