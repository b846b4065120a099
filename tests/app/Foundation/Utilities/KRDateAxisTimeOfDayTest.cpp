// Date axes labelled with times of day.
#include <gtest/gtest.h>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "tests/app/Foundation/Utilities/KRDateAxisTestSupport.h"

using namespace date_axis_test;

namespace {

// The components of min serve as both the full start and the full end, so min and max must lie on
// one day.
KRDateAxis::Ptr sameDay(double min, double max, double length, double space) {
    KRCalendarComponents c = KRCalendarComponents::ofTime(min);
    return KRDateAxis::sameDayMinValueMaxValueIntervalLengthMinTickSpaceFullStartFullEndLanguage(min, max, length,
                                                                                                space, c, c, 1);
}

// Unlike sameDay, each end gets its own components, and raw is passed apart from min and max
// because the second line of labels depends on it. The result can be null, so tests check it
// before use.
KRDateAxis::Ptr acrossDays(double min, double max, double length, double space, VQBoundingRange raw,
                           bool multipleLines = true) {
    KRCalendarComponents s = KRCalendarComponents::ofTime(min), e = KRCalendarComponents::ofTime(max);
    return KRDateAxis::fillInDayAndTimeMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
        min, max, length, space, raw, s, e, multipleLines, 1);
}

TEST(KRDateAxisSameDay, SubSecondTicksWithTheTimeOnTheSecondLine) {
    double second = utc(2021, 3, 5, 10);
    auto a = sameDay(second + 0.25, second + 0.85, 600, 40);
    // The range is 0.6 s on 600 points, so the 0.1 s step takes 100 points. The first multiple of
    // it past .25 is .3 and the last before .85 is .8, which makes six ticks.
    EXPECT_EQ(texts(a->firstLineOfLabels()), (std::vector<std::string>{".300", ".400", ".500", ".600", ".700", ".800"}));
    ASSERT_EQ(a->majorTickMarks()->size(), 6u);
    // Tenths of a second have no exact binary form, and doubles near 1.6e9 lie about 2.4e-7 apart,
    // so the instants are compared with a tolerance.
    for (size_t k = 0; k < 6; ++k) EXPECT_NEAR((*a->majorTickMarks())[k], second + 0.3 + 0.1 * k, 1e-6);
    EXPECT_EQ(secondTexts(*a), std::vector<std::string>{"10:00:01 : Mar 5 - 2021"});
    // The label stands at the middle of the range: (0.25 + 0.85) / 2 = 0.55.
    EXPECT_EQ(a->secondLineOfLabels()->at(0).time, second + 0.55);
    EXPECT_TRUE(a->minorTickMarks()->empty());
    // The same second again (the kept text) with another middle.
    auto b = sameDay(second + 0.3, second + 0.9, 600, 40);
    EXPECT_EQ(secondTexts(*b), std::vector<std::string>{"10:00:01 : Mar 5 - 2021"});
    EXPECT_EQ(b->secondLineOfLabels()->at(0).time, second + 0.6);
}

TEST(KRDateAxisSameDay, MillisecondLabelsAndWholeSeconds) {
    double second = utc(2021, 3, 5, 10);
    // 0.005 s steps: 12,000 points per second.
    auto fine = sameDay(second + 0.99, second + 1.012, 264, 40);
    auto labels = texts(fine->firstLineOfLabels());
    // Each step takes 60 points. Ticks inside a second show the milliseconds alone, while the tick
    // on the whole second shows the full time. With the time already on the first line, the second
    // line names just the date.
    EXPECT_EQ(labels, (std::vector<std::string>{".990", ".995", "10:00:01", ".005", ".010"}));
    EXPECT_EQ(secondTexts(*fine), std::vector<std::string>{"Mar 5 - 2021"});
    // Whole seconds every 2 s and minor ticks on the others.
    auto coarse = sameDay(second, second + 10, 600, 40);
    EXPECT_EQ(texts(coarse->firstLineOfLabels()),
              (std::vector<std::string>{"10:00:00", "10:00:02", "10:00:04", "10:00:06", "10:00:08", "10:00:10"}));
    // A second takes 60 points and the labelled step of 2 s takes 120, so the odd seconds are left
    // for minor ticks. Whole seconds compare exactly.
    EXPECT_EQ((*coarse->minorTickMarks()), (std::vector<double>{second + 1, second + 3, second + 5, second + 7, second + 9}));
}

TEST(KRDateAxisSameDay, MinutesAndHours) {
    double midnight = utc(2021, 3, 5);
    // 86340 s is 23:59, the last whole minute of the day. Adding a full 86400 would put max on the
    // next day and break the rule that both ends share one day.
    auto day = sameDay(midnight, midnight + 86340, 1000, 40);
    EXPECT_EQ(texts(day->firstLineOfLabels()),
              (std::vector<std::string>{"0:00", "2:00", "4:00", "6:00", "8:00", "10:00", "12:00", "14:00", "16:00",
                                        "18:00", "20:00", "22:00"}));
    // The minor ticks are the odd hours: they start at 1:00 and go on by two hours to 23:00.
    EXPECT_EQ((*day->minorTickMarks()), steps(midnight + 3600, midnight + 86340, 7200));
    EXPECT_EQ(secondTexts(*day), std::vector<std::string>{"Mar 5 - 2021"});
    // Six-hour ticks stop at max.
    auto six = sameDay(midnight, midnight + 14 * 3600, 200, 40);
    // Fourteen hours on 200 points give 14.3 points an hour, so six hours take about 86. The next
    // tick would be 18:00, past max at 14:00.
    EXPECT_EQ(texts(six->firstLineOfLabels()), (std::vector<std::string>{"0:00", "6:00", "12:00"}));
    // Hourly minor ticks run from 1:00 to 14:00 without the labelled 6:00 and 12:00. Max itself
    // gets one, as steps includes its end.
    EXPECT_EQ((*six->minorTickMarks()), steps(midnight + 3600, midnight + 14 * 3600, 3600,
                                           {midnight + 6 * 3600, midnight + 12 * 3600}));
    // Quarter hours over two hours.
    auto minutes = sameDay(midnight + 9.5 * 3600, midnight + 11.5 * 3600, 600, 40);
    // Two hours on 600 points are 5 points a minute, so a quarter hour takes 75. Min is itself a
    // quarter hour and gets the first label.
    EXPECT_EQ(texts(minutes->firstLineOfLabels()),
              (std::vector<std::string>{"9:30", "9:45", "10:00", "10:15", "10:30", "10:45", "11:00", "11:15", "11:30"}));
}

TEST(KRDateAxisAcrossDays, SecondsAcrossMidnight) {
    double min = utc(2021, 3, 5, 23, 59, 30), max = utc(2021, 3, 6, 0, 0, 30);
    auto a = acrossDays(min, max, 1200, 40, rawRange(min, max));
    ASSERT_TRUE(a);
    // At 20 points a second the 5 s step takes 100 points. The steps run on through midnight,
    // where the hour starts again at 0.
    EXPECT_EQ(texts(a->firstLineOfLabels()),
              (std::vector<std::string>{"23:59:30", "23:59:35", "23:59:40", "23:59:45", "23:59:50", "23:59:55",
                                        "0:00:00", "0:00:05", "0:00:10", "0:00:15", "0:00:20", "0:00:25", "0:00:30"}));
    EXPECT_EQ(secondTexts(*a), std::vector<std::string>{});  // one midnight and a raw range of a minute
}

TEST(KRDateAxisAcrossDays, HalfAndQuarterHourTexts) {
    double min = utc(2021, 3, 5, 22), max = utc(2021, 3, 6, 2);
    auto half = acrossDays(min, max, 800, 40, rawRange(min - 86400, max + 86400));
    ASSERT_TRUE(half);
    // An hour takes 200 points, so the half-hour step takes 100. The half hour after midnight is
    // the one text with AM; 1:30 goes without.
    EXPECT_EQ(texts(half->firstLineOfLabels()), (std::vector<std::string>{"22:00", "22:30", "23:00", "23:30", "0:00",
                                                                         "0:30 AM", "1:00", "1:30", "2:00"}));
    // Minor ticks come every 5 minutes, about 17 points apart, with the labelled half hours left
    // out.
    EXPECT_EQ((*half->minorTickMarks()), steps(min + 300, max, 300, (*half->majorTickMarks())));
    // The midnight label alone becomes one label naming both days.
    ASSERT_TRUE(half->secondLineOfLabels());
    EXPECT_EQ(*half->secondLineOfLabels(), (KRDateAxis::Labels{{"Mar 5 & Mar 6", utc(2021, 3, 6)}}));
    // Just the raw range differs from the first axis: 20 hours instead of 52. The midnight label
    // then goes away, though the visible range still crosses midnight.
    auto narrowRaw = acrossDays(min, max, 800, 40, rawRange(min, min + 20 * 3600));
    EXPECT_EQ(secondTexts(*narrowRaw), std::vector<std::string>{});
    // Without multiple lines the second line is present but empty; an absent one would give
    // "<absent>" here.
    auto oneLine = acrossDays(min, max, 800, 40, rawRange(min - 86400, max + 86400), false);
    EXPECT_EQ(secondTexts(*oneLine), std::vector<std::string>{});

    double noon = utc(2021, 3, 5, 12);
    // Two days on 8640 points are 180 points an hour, so half hours take 90. Counting from noon,
    // index 24 is midnight (24 half hours later) and index 25 is 0:30.
    auto halfHours = acrossDays(noon, noon + 2 * 86400, 8640, 40, rawRange(noon, noon + 2 * 86400));
    ASSERT_TRUE(halfHours);
    auto h = texts(halfHours->firstLineOfLabels());
    // Guards the reads up to h[26] below.
    ASSERT_GT(h.size(), 26u);
    EXPECT_EQ((std::vector<std::string>{h[0], h[1], h[24], h[25], h[26]}),
              (std::vector<std::string>{"12:00", "12:30", "0:00", "0:30 AM", "1:00"}));
    // Twice the length gives 360 points an hour, so quarter hours now take 90 points. The fifth
    // and sixth ticks, 13:00 and 13:15, are expected as 1:00 and 1:15.
    auto quarter = acrossDays(noon, noon + 2 * 86400, 17280, 40, rawRange(noon, noon + 2 * 86400));
    ASSERT_TRUE(quarter);
    auto q = texts(quarter->firstLineOfLabels());
    EXPECT_EQ(std::vector<std::string>(q.begin(), q.begin() + 6),
              (std::vector<std::string>{"12:00", "12:15", "12:30", "12:45", "1:00", "1:15"}));
}

TEST(KRDateAxisAcrossDays, MidnightLabelsAndTheirReplacement) {
    double min = utc(2021, 3, 5, 12), max = utc(2021, 3, 8, 12);
    auto a = acrossDays(min, max, 3000, 40, rawRange(min, max));
    ASSERT_TRUE(a);
    // Noon to noon over three days holds three midnights. Each label stands on its midnight and
    // names the day that begins there.
    EXPECT_EQ(*a->secondLineOfLabels(), (KRDateAxis::Labels{{"Mar 6", utc(2021, 3, 6)},
                                                            {"Mar 7", utc(2021, 3, 7)},
                                                            {"Mar 8", utc(2021, 3, 8)}}));
    // A range ending at midnight names min's day at the middle.
    double end = utc(2021, 3, 6);
    auto b = acrossDays(min, end, 800, 40, rawRange(min - 86400, end));
    // The one midnight is max itself, and no time of 6 March is visible. The label therefore names
    // 5 March and stands at 18:00, halfway between noon and midnight.
    EXPECT_EQ(*b->secondLineOfLabels(), (KRDateAxis::Labels{{"Mar 5", (min + end) / 2}}));
}

// The result is a null pointer, not an empty axis. A whole day would take 50 points and fit, yet
// the first call gives nothing: steps longer than 12 hours are not used here.
TEST(KRDateAxisAcrossDays, NothingWhenTwelveHoursAreTooNarrow) {
    double min = utc(2021, 3, 5), max = utc(2021, 3, 7);
    EXPECT_FALSE(acrossDays(min, max, 100, 40, rawRange(min, max)));  // 12 hours take 25 points
    EXPECT_TRUE(acrossDays(min, max, 250, 40, rawRange(min, max)));   // 62.5 points
}

}  // namespace
