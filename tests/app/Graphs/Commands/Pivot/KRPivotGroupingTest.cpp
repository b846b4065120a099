// The grouping of one side of a pivot table: texts, numbers and the frame
// (no column, masks). Dates are in KRPivotGroupingDatesTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotTestSupport.h"

using namespace pivot_test;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;
using Doubles = std::vector<double>;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The same binWidth field serves as the bin width for tags 2 and 3 and as the base of the powers
// for tag 4. Leaving it out gives 1.0; to test a missing width, pass an empty optional explicitly.
KRPivotGroupingOptions numberOption(int32_t tag, std::optional<double> width = 1.0) {
    KRPivotGroupingOptions o;
    o.numberOption = tag;
    o.binWidth = width;
    return o;
}

// The typed list is filled in for each tag, though the tests here vary it only with tag 3.
KRPivotGroupingOptions stringOption(int32_t tag, const std::string& field = "A,B,C") {
    KRPivotGroupingOptions o;
    o.stringOption = tag;
    o.stringSpecified = field;
    return o;
}

// Both ends are included, so range(0, 39) has 40 values. The slack of 1e-9 keeps the last value
// when repeated adding of a fractional step lands slightly past the end.
Doubles range(double from, double to, double step = 1) {
    Doubles v;
    for (double x = from; x <= to + 1e-9; x += step) v.push_back(x);
    return v;
}

}  // namespace

TEST(MBUniformStepSize, StepsOfNeighbouringValues) {
    struct Case {
        Doubles x;
        double step;
    };
    // Steps of 0 between repeats are passed over and the others must be multiples of one step: 0,
    // 2, 2, 6 has steps 2 and 4 and gives 2, while 0, 2, 5 has 2 and 3 and gives infinity. Falling
    // values keep their sign. Infinity also stands for "no step" when fewer than two different
    // values exist.
    const Case cases[] = {
        {{0, 2, 2, 6}, 2}, {{0, 2, 3}, 1}, {{0, 2, 5}, kInf}, {{5, 3, 1}, -2}, {{7}, kInf}, {{}, kInf}, {{4, 4, 4}, kInf},
        // Within 0.001 of a whole multiple still counts.
        {{0, 1, 3.0005}, 1},
    };
    for (const Case& c : cases) {
        MutableDoubleArray a(static_cast<long>(c.x.size()), 1, 1);
        for (size_t i = 0; i < c.x.size(); ++i) a(static_cast<long>(i)) = c.x[i];
        // The comparison is exact because several expected steps are infinite, and the difference
        // of two infinities is NaN, which no tolerance accepts.
        EXPECT_EQ(MBUniformStepSize(a, a.Length()), c.step) << ::testing::PrintToString(c.x);
    }
}

TEST(KRPivotGrouping, NoColumnIsOneGroupUnderTheNothingLabel) {
    KRPivotGroupingOptions o;
    o.nothingLabel = "Everything";
    auto mask = maskOf({1, 0, 1});
    // Without a column the row count comes from the third argument alone. Used rows share group 0,
    // and masked rows get -1 as they do with a column.
    std::optional<KRPivotGrouping> g = KRPivotQuantize(nullptr, mask.get(), 3, o);
    ASSERT_TRUE(g);
    EXPECT_EQ(titles(*g), Strings{"Everything"});
    EXPECT_TRUE(g->labelStrings);
    EXPECT_FALSE(g->display);
    EXPECT_FALSE(g->labelValues);
    EXPECT_EQ(groups(*g), (Ints{0, -1, 0}));
}

TEST(KRPivotGrouping, AShortMaskGivesNoResult) {
    // Messages are cleared first so that one left by an earlier test cannot satisfy the check
    // below.
    app_test::clearMessages();
    auto column = textColumn({"a", "b", "c"});
    auto mask = maskOf({1, 1});
    // Two mask entries for three rows give an empty optional, not a grouping with its error set.
    // Callers have to tell these two kinds of failure apart.
    EXPECT_FALSE(KRPivotQuantize(&column, mask.get(), 3, {}));
    EXPECT_TRUE(app_test::received("Mask is not long enough"));
}

TEST(KRPivotGrouping, CategoryFlagAndCacheDoNotEnterTheResult) {
    // The grouping takes neither: two calls on the same arguments agree.
    auto column = numberColumn({3, 1, 2, 1});
    KRPivotGrouping a = group(column), b = group(column);
    EXPECT_EQ(groups(a), groups(b));
    EXPECT_EQ(titles(a), titles(b));
}

TEST(KRPivotGroupingTexts, NaturalOrderOfTheDistinctTexts) {
    auto column = textColumn({"b", "A", "a10", "a9", "", "b"});
    KRPivotGrouping g = group(column);
    // Digits inside a text compare as a number, so a9 comes before a10. The empty text gets no
    // title and its row is -1, while both rows with "b" share group 3.
    EXPECT_EQ(titles(g), (Strings{"A", "a9", "a10", "b"}));
    EXPECT_EQ(groups(g), (Ints{3, 0, 2, 1, -1, 3}));
    EXPECT_FALSE(g.display);
    EXPECT_FALSE(g.labelValues);
    EXPECT_FALSE(g.width);
}

TEST(KRPivotGroupingTexts, MaskedTextsAreNoTitles) {
    auto column = textColumn({"x", "y", "x", "z"});
    auto mask = maskOf({1, 0, 1, 1});
    KRPivotGrouping g = group(column, {}, mask.get());
    // Titles come from the used rows only, so "y" leaves no gap and "z" is group 1.
    EXPECT_EQ(titles(g), (Strings{"x", "z"}));
    EXPECT_EQ(groups(g), (Ints{0, -1, 0, 1}));

    auto none = maskOf({0, 0, 0, 0});
    KRPivotGrouping empty = group(column, {}, none.get());
    // A fully masked column has no groups at all, unlike a column of blank texts, which gets the
    // single title "Nothing".
    EXPECT_EQ(empty.groupCount(), 0);
    EXPECT_EQ(groups(empty), (Ints{-1, -1, -1, -1}));
}

TEST(KRPivotGroupingTexts, SpecifiedListMatchesExactly) {
    auto column = textColumn({"A", "a", "B", "C", ""});
    // Spaces and tabs around an entry are dropped, and the second A adds no group. Case counts:
    // the row "a" matches nothing and gets -1.
    KRPivotGrouping g = group(column, stringOption(3, " A ,\tB, A"));
    EXPECT_EQ(titles(g), (Strings{"A", "B"}));
    EXPECT_EQ(groups(g), (Ints{0, -1, 1, -1, -1}));

    // The empty entry between the commas keeps its place as group 1, which pushes B to 2. The row
    // with an empty text still does not fall into it.
    KRPivotGrouping gap = group(column, stringOption(3, "A,,B"));
    EXPECT_EQ(titles(gap), (Strings{"A", "", "B"}));
    EXPECT_EQ(groups(gap), (Ints{0, -1, 2, -1, -1}));
}

TEST(KRPivotGroupingTexts, NothingToGroup) {
    // No non-empty text (tags 1 and 3), no key column (tag 2), an unknown tag.
    auto blank = textColumn({"", ""});
    auto column = textColumn({"a", "b"});
    const std::pair<const KRPivotColumnData*, KRPivotGroupingOptions> cases[] = {
        {&blank, stringOption(1)}, {&blank, stringOption(3)}, {&column, stringOption(2)}, {&column, stringOption(9)}};
    for (const auto& [data, options] : cases) {
        KRPivotGrouping g = group(*data, options);
        // The one title is a placeholder: groupCount would be 1 here, yet no row belongs to it.
        EXPECT_EQ(titles(g), Strings{"Nothing"}) << options.stringOption;
        EXPECT_EQ(groups(g), (Ints{-1, -1})) << options.stringOption;
    }
}

TEST(KRPivotGroupingTexts, AShortIndexListGroupsWhatItHas) {
    app_test::clearMessages();
    auto column = textColumn({"a", "b"});
    // Two texts for three rows still give a result, unlike a mask that is too short: the row
    // without a text is -1 and a message is sent.
    std::optional<KRPivotGrouping> g = KRPivotQuantize(&column, nullptr, 3, {});
    ASSERT_TRUE(g);
    EXPECT_EQ(groups(*g), (Ints{0, 1, -1}));
    EXPECT_TRUE(app_test::received("Invalid length"));
}

TEST(KRPivotGroupingNumbers, AutomaticDistinctValuesUpToForty) {
    // Forty different values each keep a group; with 41 the automatic choice turns to bins. An
    // empty minValue marks the first case, since it is set only when bins were made.
    Doubles forty = range(0, 39), fortyOne = range(0, 40);
    KRPivotGrouping g40 = group(numberColumn(forty));
    EXPECT_EQ(g40.groupCount(), 40);
    EXPECT_EQ(g40.width, 1.0);
    EXPECT_FALSE(g40.minValue);
    KRPivotGrouping g41 = group(numberColumn(fortyOne));
    // The value 40 lies on an edge and opens the bin 40 - 50, hence five groups.
    EXPECT_EQ(g41.groupCount(), 5);  // N = 41: target 4, s0 = 10, w = 10
    EXPECT_EQ(g41.minValue, 0.0);

    // The automatic choice leaves infinity out as well as NaN, whereas tag 5 gives infinity a
    // group of its own.
    KRPivotGrouping two = group(numberColumn({1, 0, 1, NAN, kInf}));
    EXPECT_EQ(titles(two), (Strings{"0", "1"}));
    EXPECT_EQ(groups(two), (Ints{1, 0, 1, -1, -1}));
    EXPECT_EQ(two.width, 1.0);
    EXPECT_TRUE(two.display);
    EXPECT_FALSE(two.labelStrings);

    // One distinct value has no neighbour to measure a step to, so the width stays empty.
    KRPivotGrouping same = group(numberColumn({2.5, 2.5}));
    EXPECT_EQ(titles(same), Strings{"2.5"});
    EXPECT_FALSE(same.width);
}

TEST(KRPivotGroupingNumbers, AutomaticBins) {
    KRPivotGrouping fifty = group(numberColumn(range(0, 49)));
    EXPECT_EQ(titles(fifty), (Strings{"0 - 10", "10 - 20", "20 - 30", "30 - 40", "40 - 50"}));
    // The label values are the bin middles, not the lower edges.
    EXPECT_EQ(values(fifty.labelValues), (Doubles{5, 15, 25, 35, 45}));
    EXPECT_EQ(fifty.width, 10.0);
    EXPECT_EQ(fifty.minValue, 0.0);
    EXPECT_EQ(fifty.maxValue, 49.0);

    // 1,000 values over 0 … 1: w = 0.1 and the value 1 opens an eleventh bin.
    Doubles spread;
    for (int i = 0; i < 1000; ++i) spread.push_back(i / 999.0);
    KRPivotGrouping thousand = group(numberColumn(spread));
    EXPECT_EQ(thousand.width, 0.1);
    ASSERT_EQ(thousand.groupCount(), 11);
    EXPECT_EQ(titles(thousand).back(), "1 - 1.1");
    EXPECT_EQ(groups(thousand).back(), 10);
}

TEST(KRPivotGroupingNumbers, FixedBins) {
    // Tag 2 puts the edges on whole multiples of the width, not on the smallest value: 0.5 starts
    // the bins at 0. The bin 2 - 3 is kept although no row falls into it, so group numbers follow
    // the position on the axis.
    KRPivotGrouping edges = group(numberColumn({0.5, 3.2, 1.5}), numberOption(2));
    EXPECT_EQ(titles(edges), (Strings{"0 - 1", "1 - 2", "2 - 3", "3 - 4"}));
    EXPECT_EQ(values(edges.labelValues), (Doubles{0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(groups(edges), (Ints{0, 3, 1}));

    // Tag 3 puts the bin middles on the multiples instead, so 0.2 with width 1 lies in the bin
    // around 0.
    KRPivotGrouping centred = group(numberColumn({0.2, 1.1}), numberOption(3));
    EXPECT_EQ(titles(centred).front(), "-0.5 - 0.5");
    EXPECT_EQ(values(centred.labelValues).front(), 0.0);

    // Edges that are almost 0 are written 0: the fourth edge from −0.3 in steps of 0.1.
    KRPivotGrouping tenths = group(numberColumn({-0.3, 0.05}), numberOption(2, 0.1));
    EXPECT_EQ(titles(tenths)[2], "-0.1 - 0");
    EXPECT_EQ(titles(tenths)[3], "0 - 0.1");

    // An empty or zero width is 1; a negative one counts by its size.
    for (std::optional<double> width : {std::optional<double>{}, std::optional<double>{0.0}, std::optional<double>{-1.0}})
        EXPECT_EQ(group(numberColumn({0.5, 1.5}), numberOption(2, width)).width, 1.0);

    // With no usable number the limits keep the start values of a search for minimum and maximum,
    // +∞ and -∞. Code that reads them must expect minValue above maxValue.
    KRPivotGrouping nothing = group(numberColumn({NAN}), numberOption(2));
    EXPECT_EQ(titles(nothing), Strings{"Nothing"});
    EXPECT_EQ(nothing.minValue, kInf);
    EXPECT_EQ(nothing.maxValue, -kInf);
}

TEST(KRPivotGroupingNumbers, BinCapAtAndPastOneMillionAndOne) {
    // Bins start at 0: a largest value of 1,000,000.5 needs 1,000,001 bins.
    KRPivotGrouping at = group(numberColumn({0, 1000000.5}), numberOption(2));
    EXPECT_FALSE(at.error);
    EXPECT_EQ(at.groupCount(), 1000001);
    KRPivotGrouping past = group(numberColumn({0, 1000001.5}), numberOption(2));
    ASSERT_TRUE(past.error);
    // The count is written by the same formatter as in the message, so the test does not depend on
    // the digit grouping of the locale.
    EXPECT_EQ(*past.error, "Too many bins v (" + VQNumberFormatter::convertToLocalizedCount(1000002) + ").  Maximum is 1 million");
    EXPECT_FALSE(past.mapEntries);
    EXPECT_FALSE(past.display);
    // The limits are still reported with an error, while the map and the display are absent.
    EXPECT_EQ(past.minValue, 0.0);
}

TEST(KRPivotGroupingNumbers, LogarithmicBins) {
    KRPivotGrouping g = group(numberColumn({10, 999, 0, -5, 100}), numberOption(4, 10.0));
    EXPECT_EQ(titles(g), (Strings{"10 - 100", "100 - 1000"}));
    // Lower edges belong to their bin: 100 goes into 100 - 1000. Zero and negative values have no
    // logarithm and are in no group.
    EXPECT_EQ(groups(g), (Ints{0, 1, -1, -1, 1}));
    Doubles middles = values(g.labelValues);
    ASSERT_EQ(middles.size(), 2u);
    // The middle is taken between the exponents: 10 - 100 gives 10 to the power 1.5, about 31.6,
    // and not 55.
    EXPECT_NEAR(middles[0], std::pow(10, 1.5), 1e-9);
    EXPECT_NEAR(middles[1], std::pow(10, 2.5), 1e-9);
    EXPECT_FALSE(g.width);
    // The minimum is that of the positive values; the -5 in the column does not count.
    EXPECT_EQ(g.minValue, 10.0);

    // A base of 1 or less, or none, is 2.
    for (std::optional<double> base : {std::optional<double>{1.0}, std::optional<double>{0.5}, std::optional<double>{}})
        EXPECT_EQ(titles(group(numberColumn({1, 3}), numberOption(4, base))), (Strings{"1 - 2", "2 - 4"}));
}

TEST(KRPivotGroupingNumbers, LogarithmicBinsWithoutPositiveValuesAreAnError) {
    // Once the first power came from +∞ and overflowed a 32-bit integer.
    KRPivotGrouping g = group(numberColumn({0, -1, NAN}), numberOption(4, 10.0));
    // Fixed bins answer a column without usable values with "Nothing"; logarithmic bins report an
    // error instead.
    ASSERT_TRUE(g.error);
    EXPECT_EQ(*g.error, "No positive values in v for logarithmic bins");
    EXPECT_FALSE(g.mapEntries);
}

TEST(KRPivotGroupingNumbers, LogarithmicBinsHaveTheBinCap) {
    // 1.00001 to the powers from 1 to 10: about 230,000 bins; up to 1e10 about 2.3 million.
    KRPivotGrouping fits = group(numberColumn({1, 10}), numberOption(4, 1.00001));
    EXPECT_FALSE(fits.error);
    EXPECT_GT(fits.groupCount(), 200000);
    KRPivotGrouping past = group(numberColumn({1, 1e10}), numberOption(4, 1.00001));
    ASSERT_TRUE(past.error);
    // Only the text around the count is compared, not the count itself.
    EXPECT_NE(past.error->find("Too many bins v ("), std::string::npos);
    EXPECT_NE(past.error->find(").  Maximum is 1 million"), std::string::npos);
}

TEST(KRPivotGroupingNumbers, DistinctValuesAndTheirCap) {
    KRPivotGrouping g = group(numberColumn({3, kInf, 1, 3, NAN}), numberOption(5));
    // Infinity is a distinct value here and sorts last; only NaN is left out.
    EXPECT_EQ(titles(g), (Strings{"1", "3", "inf"}));
    EXPECT_EQ(groups(g), (Ints{1, 2, 0, 1, -1}));

    // The cap applies to the number of distinct values: 1,000,001 still pass and one more is an
    // error.
    KRPivotGrouping at = group(numberColumn(range(1, 1000001)), numberOption(5));
    EXPECT_FALSE(at.error);
    EXPECT_EQ(at.groupCount(), 1000001);
    KRPivotGrouping past = group(numberColumn(range(1, 1000002)), numberOption(5));
    ASSERT_TRUE(past.error);
    EXPECT_EQ(*past.error, "Too many unique values in v (" + VQNumberFormatter::convertToLocalizedCount(1000002) +
                           ").  Maximum is 1 million");
}

TEST(KRPivotGroupingNumbers, SpecifiedListKeepsTheTypedOrder) {
    KRPivotGroupingOptions o = numberOption(7);
    o.numbersSpecified = Doubles{3, 1, 2};
    KRPivotGrouping g = group(numberColumn({1, 2, 3, 4}), o);
    EXPECT_EQ(titles(g), (Strings{"3", "1", "2"}));
    // Group numbers follow the typed list 3, 1, 2: the value 1 is group 1, 2 is group 2 and 3 is
    // group 0. The value 4 is not listed and gets -1.
    EXPECT_EQ(groups(g), (Ints{1, 2, 0, -1}));
    EXPECT_EQ(values(g.labelValues), (Doubles{3, 1, 2}));
    EXPECT_EQ(g.width, 1.0);

    o.numbersSpecified = Doubles{1, 1, 2};
    KRPivotGrouping repeats = group(numberColumn({2}), o);
    EXPECT_EQ(titles(repeats), (Strings{"1", "2"}));
    // The second 1 takes no number, so the value 2 is group 1 and not 2.
    EXPECT_EQ(groups(repeats), Ints{1});

    o.numbersSpecified.reset();
    KRPivotGrouping invalid = group(numberColumn({2}), o);
    EXPECT_EQ(titles(invalid), Strings{"Nothing"});
    EXPECT_EQ(groups(invalid), Ints{-1});
}

TEST(KRPivotGroupingNumbers, MaskedAndExcludedRowsAreInNoGroup) {
    auto column = numberColumn({1, NAN, 2, 3});
    auto mask = maskOf({1, 1, 0, 1});
    // Tag 4 takes the default width 1.0 as its base, which counts as 2, so the value 1 = 2^0 still
    // has a bin.
    for (int32_t tag : {1, 2, 3, 4, 5, 7}) {
        KRPivotGroupingOptions o = numberOption(tag);
        // Tag 7 needs this list; without it row 0 would be in no group and the last check would
        // fail.
        o.numbersSpecified = Doubles{1, 2, 3};
        const Ints map = groups(group(column, o, mask.get()));
        ASSERT_EQ(map.size(), 4u) << tag;
        EXPECT_EQ(map[1], -1) << tag;
        EXPECT_EQ(map[2], -1) << tag;
        // Row 0 must be in a group, otherwise a map of nothing but -1 would pass.
        EXPECT_GE(map[0], 0) << tag;
    }
}
