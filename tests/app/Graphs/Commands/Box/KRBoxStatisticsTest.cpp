// Group statistics of the box plot: hand cases for the hinges, the whisker
// scan and the outlier classes, and R's fivenum, boxplot.stats and moments
// on committed fixtures.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/Graphs/Commands/Box/KRBoxTestSupport.h"

using box_test::statisticsOf;

TEST(KRBoxStatistics, EmptyGroupHoldsOnlyTheCount) {
    const KRBoxGroupStatistics st = statisticsOf({});
    EXPECT_EQ(st.numberFor("#"), 0.0);
    for (const char* key : {"Median", "Minimum", "Mean", "IQR", "Largest Non Outlier"})
        EXPECT_FALSE(st.numberFor(key)) << key;
}

TEST(KRBoxStatistics, SingleAndPairUseTheEnds) {
    const KRBoxGroupStatistics one = statisticsOf({5});
    EXPECT_EQ(one.numberFor("Minimum"), 5.0);
    EXPECT_EQ(one.numberFor("Maximum"), 5.0);
    EXPECT_EQ(one.numberFor("Median"), 5.0);
    EXPECT_EQ(one.numberFor("Range"), 0.0);
    EXPECT_EQ(one.numberFor("σ"), 0.0);
    EXPECT_TRUE(std::isnan(*one.numberFor("s")));
    EXPECT_TRUE(std::isnan(*one.numberFor("Skewness")));
    EXPECT_TRUE(std::isnan(*one.numberFor("Kurtosis")));
    EXPECT_EQ(one.numberFor("1st Quartile"), 5.0);
    EXPECT_EQ(one.numberFor("IQR"), 0.0);
    EXPECT_TRUE(one.normalOutliers.empty() && one.extremeOutliers.empty());

    const KRBoxGroupStatistics two = statisticsOf({2, 8});
    EXPECT_EQ(two.numberFor("First Quartile"), 2.0);
    EXPECT_EQ(two.numberFor("Third Quartile"), 8.0);
    EXPECT_EQ(two.numberFor("Median"), 5.0);
    EXPECT_EQ(two.numberFor("Smallest Non Outlier"), 2.0);
    EXPECT_EQ(two.numberFor("Largest Non Outlier"), 8.0);
}

// Hinges, whisker ends and outlier lists for the cases the scan rules single out.
TEST(KRBoxStatistics, HingesWhiskersAndOutliers) {
    struct Case {
        std::vector<double> values;
        double q1, median, q3, lowWhisker, highWhisker;
        std::vector<double> normal, extreme;
        std::vector<int32_t> extremeRows;
    };
    const Case cases[] = {
        // n = 3: no lower scan, no outliers whatever the values.
        {{1, 2, 3}, 1.5, 2, 2.5, 1, 3, {}, {}, {}},
        {{-1000, 2, 3000}, -499, 2, 1501, -1000, 3000, {}, {}, {}},
        // The upper fence 9.5, the outer one 14: 100 is extreme.
        {{1, 2, 3, 4, 5, 100}, 2, 3.5, 5, 1, 5, {}, {100}, {5}},
        // n mod 4 = 1: the scan starts above the Q3 element and takes 100 untested.
        {{1, 2, 3, 4, 100}, 2, 3, 4, 1, 100, {}, {}, {}},
        // Zero spread: 5 is extreme, the zeros below the scan start are in no list.
        {{0, 0, 0, 0, 0, 0, 0, 5}, 0, 0, 0, 0, 0, {}, {5}, {7}},
        // On the inner fence (Q3 + 1.5·IQR = 13 for Q1 = 4.5, Q3 = 7.5) a normal
        // outlier, on the outer fence (16.5) an extreme one.
        {{1, 4, 5, 6, 6, 7, 8, 13}, 4.5, 6, 7.5, 1, 8, {13}, {}, {}},
        {{1, 4, 5, 6, 6, 7, 8, 16.5}, 4.5, 6, 7.5, 1, 8, {}, {16.5}, {7}},
        // Both sides: upper outliers ascending first, then the lower ones descending.
        {{-40, -20, -9, 10, 11, 12, 13, 14, 15, 16, 17, 35, 60, 80}, 10, 13.5, 17, 10, 17, {35, -9}, {60, 80, -20, -40},
         {12, 13, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        const KRBoxGroupStatistics st = statisticsOf(c.values);
        EXPECT_DOUBLE_EQ(*st.numberFor("1st Quartile"), c.q1);
        EXPECT_DOUBLE_EQ(*st.numberFor("Median"), c.median);
        EXPECT_DOUBLE_EQ(*st.numberFor("3rd Quartile"), c.q3);
        EXPECT_DOUBLE_EQ(*st.numberFor("IQR"), c.q3 - c.q1);
        EXPECT_EQ(st.smallestNonOutlier, c.lowWhisker);
        EXPECT_EQ(st.largestNonOutlier, c.highWhisker);
        EXPECT_EQ(st.normalOutliers, c.normal);
        EXPECT_EQ(st.extremeOutliers, c.extreme);
        EXPECT_EQ(st.extremeOutlierRows, c.extremeRows);
        EXPECT_EQ(st.normalOutlierRows.size(), st.normalOutliers.size());
    }
}

TEST(KRBoxStatistics, MomentsOfSmallAndConstantGroups) {
    const KRBoxGroupStatistics three = statisticsOf({1, 2, 3});
    EXPECT_DOUBLE_EQ(*three.numberFor("Skewness"), 0);
    EXPECT_TRUE(std::isnan(*three.numberFor("Kurtosis")));
    EXPECT_DOUBLE_EQ(*three.numberFor("s"), 1);
    const KRBoxGroupStatistics flat = statisticsOf({4, 4, 4, 4});
    EXPECT_EQ(flat.numberFor("σ"), 0.0);
    EXPECT_EQ(flat.numberFor("s"), 0.0);
    EXPECT_TRUE(std::isnan(*flat.numberFor("Skewness")));
    EXPECT_TRUE(std::isnan(*flat.numberFor("Kurtosis")));
}

// R's fivenum gives the hinges; boxplot.stats the whisker ends and the
// outliers (samples with n mod 4 ≠ 1 and no value on a fence, where the two
// conventions agree); the moments by the textbook formulas in R.
TEST(KRBoxStatistics, AgreesWithR) {
    for (const char* name : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(name);
        const std::string n = name;
        const KRBoxGroupStatistics st = statisticsOf(box_test::rEntry(n + ".values"));
        const std::vector<double>& five = box_test::rEntry(n + ".fivenum");
        ASSERT_EQ(five.size(), 5u);
        EXPECT_EQ(st.minimum, five[0]);
        EXPECT_NEAR(st.firstQuartile, five[1], 1e-12);
        EXPECT_NEAR(st.median, five[2], 1e-12);
        EXPECT_NEAR(st.thirdQuartile, five[3], 1e-12);
        EXPECT_EQ(st.maximum, five[4]);
        const std::vector<double>& whiskers = box_test::rEntry(n + ".whiskers");
        EXPECT_EQ(st.smallestNonOutlier, whiskers[0]);
        EXPECT_EQ(st.largestNonOutlier, whiskers[1]);
        std::vector<double> outliers = st.normalOutliers;
        outliers.insert(outliers.end(), st.extremeOutliers.begin(), st.extremeOutliers.end());
        std::sort(outliers.begin(), outliers.end());
        EXPECT_EQ(outliers, box_test::rEntry(n + ".outliers"));
        const std::vector<double>& m = box_test::rEntry(n + ".moments");
        EXPECT_NEAR(st.mean, m[0], 1e-12 * std::fabs(m[0]));
        EXPECT_NEAR(st.sigma, m[1], 1e-12 * m[1]);
        EXPECT_NEAR(st.s, m[2], 1e-12 * m[2]);
        EXPECT_NEAR(st.skewness, m[3], 1e-10 * std::fabs(m[3]));
        EXPECT_NEAR(st.kurtosis, m[4], 1e-10 * std::fabs(m[4]));
    }
}
