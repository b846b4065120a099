/*
 * Checks the numbers and texts that variables draw from a table column, first through the static
 * calculation and then through variables held by a document. The statistic() helper drives
 * P::recomputeValueWithLock directly, so the early tests can compare results, count column reads
 * and inspect the shared cache without a variable in between. The later tests select a column on a
 * variable, change its statistic or row, and look at the value, the shown text and the saved form.
 * Results are kept under the column's change number, so a test that alters a column goes through
 * set() or changed() before it asks again.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterTextFromColumn.h"
#include "app/Graphs/DerivedVariables/KRReentryGuard.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/DerivedVariables/DerivedTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace parameter_number_from_column_test_file {

using namespace derived_test;
using P = KRParameterNumberFromColumn;

namespace {
// One row of the statistics table. For Maximum and Minimum, valueOrIndex 1 asks for the extreme
// value and 2 for the row where it stands, counted from 1; the other statistics are listed with 1.
struct StatCase {
    std::vector<double> values;
    int32_t property;
    int32_t valueOrIndex;
    double expected;
};

// Runs one calculation with no variable involved. An absent result becomes -999, a number no case
// expects, so it cannot pass for a NaN that was really computed.
double statistic(KRColumnLink* column, int32_t property, int32_t valueOrIndex = 1,
                 std::optional<double> index = std::nullopt) {
    bool circular = false;
    std::optional<std::string> error;
    // Only the address matters: it identifies the caller to the reentry check. Calls made through
    // this helper follow one another and do not nest, so sharing one owner does not make them
    // circular.
    static int owner;
    return P::recomputeValueWithLock(&owner, column, circular, property, valueOrIndex, index, error).value_or(-999);
}
}  // namespace

struct ColumnStatisticTest : DerivedFixture {};

// A column without rows and one whose rows are all missing give different answers: Maximum is NaN
// for the first but minus infinity for the second, where asking for the row gives NaN. Range is
// minus infinity for both.
TEST_F(ColumnStatisticTest, EveryStatisticOfPresentEmptyAndSingleColumns) {
    // The third row is missing, yet it keeps its place: Length is 3 while NumberOfRows is 4, and
    // the maximum 4 is reported at row 4.
    const std::vector<double> withNaN{1, 2, kNaN, 4};
    const double mean = 7.0 / 3;
    // Squared distances from the mean over the three present values. Dividing by 3 gives the
    // population variance, by 2 the sample variance, and by 6, which is 2 times 3, the square of
    // the standard error.
    const double squares = (1 - mean) * (1 - mean) + (2 - mean) * (2 - mean) + (4 - mean) * (4 - mean);
    // Ties report the first row: {5, 5} has its maximum at row 1 and {3, 1, 1} its minimum at row
    // 2. The median leaves infinity out, so {1, inf, 2} gives 1.5, while Maximum keeps it. A tag
    // that is no known statistic, here 99, gives 0.
    const std::vector<StatCase> cases{
        {withNaN, P::Sum, 1, 7},
        {withNaN, P::Length, 1, 3},
        {withNaN, P::NumberOfRows, 1, 4},
        {withNaN, P::Mean, 1, mean},
        {withNaN, P::Maximum, 1, 4},
        {withNaN, P::Maximum, 2, 4},
        {withNaN, P::Minimum, 1, 1},
        {withNaN, P::Minimum, 2, 1},
        {withNaN, P::Range, 1, 3},
        {withNaN, P::Median, 1, 2},
        {withNaN, P::PopulationDeviation, 1, std::sqrt(squares / 3)},
        {withNaN, P::SampleDeviation, 1, std::sqrt(squares / 2)},
        {withNaN, P::StandardError, 1, std::sqrt(squares / 6)},
        {withNaN, P::SumOfSquares, 1, 21},
        {withNaN, 99, 1, 0},
        {{5, 5}, P::Maximum, 2, 1},
        {{3, 1, 1}, P::Minimum, 2, 2},
        {{4, 1, 3, 2}, P::Median, 1, 2.5},
        {{1, kInf, 2}, P::Median, 1, 1.5},
        {{1, kInf}, P::Maximum, 1, kInf},
        // No rows at all.
        {{}, P::Sum, 1, 0},
        {{}, P::Length, 1, 0},
        {{}, P::Mean, 1, kNaN},
        {{}, P::Range, 1, -kInf},
        {{}, P::Maximum, 1, kNaN},
        {{}, P::Median, 1, kNaN},
        {{}, P::SampleDeviation, 1, -0.0},
        {{}, P::StandardError, 1, kNaN},
        // Rows, none present.
        {{kNaN, kNaN}, P::Maximum, 1, -kInf},
        {{kNaN, kNaN}, P::Maximum, 2, kNaN},
        {{kNaN, kNaN}, P::Minimum, 1, kInf},
        {{kNaN, kNaN}, P::Range, 1, -kInf},
        {{kNaN}, P::PopulationDeviation, 1, kNaN},
        {{kNaN}, P::SampleDeviation, 1, -0.0},
        // One present value.
        {{3}, P::PopulationDeviation, 1, 0},
        {{3}, P::SampleDeviation, 1, kNaN},
        {{3}, P::StandardError, 1, kNaN},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        NumberColumn c("c", cases[i].values);
        const double got = statistic(&c, cases[i].property, cases[i].valueOrIndex);
        // These expectations need same(): a NaN never compares as near, and a relative tolerance
        // is useless around zero or infinity. The -0.0 cases come here too, because -0.0 == 0 is
        // true.
        if (std::isnan(cases[i].expected) || cases[i].expected == 0 || std::isinf(cases[i].expected))
            EXPECT_TRUE(same(got, cases[i].expected)) << "case " << i << ": " << got;
        else
            EXPECT_NEAR(got, cases[i].expected, 1e-12 * std::fabs(cases[i].expected)) << "case " << i;
    }
}

// The median counts the values by the top bits of their order and orders
// only the middle bins: it must agree with a full sort whatever the signs,
// scales and ties, with the middle on a bin's edge or across two bins.
TEST_F(ColumnStatisticTest, TheMedianAgreesWithAFullSortAcrossSignsScalesAndTies) {
    // The fixed seed makes a failing case come back with the same values on the next run.
    std::mt19937_64 random(49);
    std::normal_distribution<double> normal(0, 1);
    // Kind 0 clusters around 50, kind 1 spreads over scales from 2^-100 to 2^99 with both signs,
    // kind 2 is almost all ties, and kind 3 mixes zeros with 1e-310, which is below the smallest
    // normal double.
    const auto draw = [&](int kind) {
        switch (kind) {
            case 0: return 50 + 10 * normal(random);
            case 1: return std::ldexp(normal(random), int(random() % 200) - 100);
            case 2: return double(random() % 3) - 1;  // ties, with -1, 0 and 1
            default: return (random() % 2 ? -0.0 : 0.0) + (random() % 5 == 0 ? 1e-310 : 0.0);
        }
    };
    for (int kind = 0; kind < 4; ++kind)
        for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(10), size_t(1000), size_t(1001), size_t(20000)}) {
            // From the fourth row on, one row in seven is missing. That leaves 857 values of 1000
            // rows and 858 of 1001, so large columns are tried with both an odd and an even count.
            std::vector<double> values;
            for (size_t i = 0; i < n; ++i) values.push_back(i % 7 == 3 ? kNaN : draw(kind));
            std::vector<double> sorted;
            // NaN has to go before the sort, since it breaks the ordering std::sort relies on.
            for (double v : values)
                if (!std::isnan(v)) sorted.push_back(v);
            std::sort(sorted.begin(), sorted.end());
            const size_t m = sorted.size();
            const double expected = m == 0 ? kNaN : m % 2 ? sorted[m / 2] : (sorted[m / 2 - 1] + sorted[m / 2]) / 2;
            NumberColumn c("c", values);
            const double got = statistic(&c, P::Median);
            // Equality is exact because both sides should pick the same middle values and at most
            // average two of them. NaN never equals itself, so it is tested apart.
            EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
                << "kind " << kind << ", " << n << " rows: " << got << " against " << expected;
        }
}

TEST_F(ColumnStatisticTest, ExcludedRowsCountForNothingButTheRowCount) {
    NumberColumn c("c", {10, 1, 2});
    // exclude() counts rows from 0, so this drops the 10. The sum is then 1 + 2, and the maximum 2
    // is still reported at row 3: excluded rows do not shift the numbering.
    c.exclude(0);
    EXPECT_EQ(statistic(&c, P::Sum), 3);
    EXPECT_EQ(statistic(&c, P::Maximum, 2), 3);
    EXPECT_EQ(statistic(&c, P::NumberOfRows), 3);
}

TEST_F(ColumnStatisticTest, ValueAtRowRoundsAndRefusesRowsOutside) {
    NumberColumn c("c", {10, 20, 30});
    c.exclude(1);
    // Halves round up, so 2.5 reads row 3 and 0.5 reads row 1. 2.4 rounds to row 2, which is
    // excluded and gives NaN. Row 4 is outside and gives NaN, yet an infinite index reads the last
    // row.
    const std::vector<std::pair<std::optional<double>, double>> cases{
        {1, 10}, {2.5, 30}, {2.4, kNaN}, {0, kNaN}, {-1, kNaN}, {kNaN, kNaN}, {4, kNaN}, {kInf, 30},
        {std::nullopt, kNaN}, {0.5, 10}};
    for (const auto& [index, expected] : cases)
        EXPECT_TRUE(same(statistic(&c, P::Row, 1, index), expected)) << index.value_or(-1);
}

TEST_F(ColumnStatisticTest, ResultsAreSharedByChangeNumberButRowsAreNot) {
    NumberColumn c("c", {1, 2, 3});
    EXPECT_EQ(statistic(&c, P::Sum), 6);
    EXPECT_EQ(statistic(&c, P::Sum), 6);
    EXPECT_EQ(c.reads, 1);
    // The value and the row of a maximum are separate results, so each costs a read of its own
    // even though both are 3 here.
    EXPECT_EQ(statistic(&c, P::Maximum, 1), 3);
    EXPECT_EQ(statistic(&c, P::Maximum, 2), 3);
    EXPECT_EQ(c.reads, 3);
    statistic(&c, P::Row, 1, 1.0);
    statistic(&c, P::Row, 1, 1.0);
    EXPECT_EQ(c.reads, 5);
    // New contents bring a new change number. The cache counts column states and not statistics:
    // the three results of the old state make one entry and the new sum a second. The count holds
    // only if the cache was empty at the start.
    c.set({5, 5});
    EXPECT_EQ(statistic(&c, P::Sum), 10);
    EXPECT_EQ(P::howManyEntriesInCache(), 2);
}

TEST_F(ColumnStatisticTest, CacheIsEmptiedAfterItsLimitOfColumns) {
    NumberColumn c("c", {1});
    // Each changed() turns the same column into a new state, so one column is enough to fill the
    // cache to its limit.
    for (int64_t i = 0; i < P::kCacheColumns; ++i) {
        c.changed();
        statistic(&c, P::Sum);
    }
    EXPECT_EQ(P::howManyEntriesInCache(), P::kCacheColumns);
    // One state more than the limit clears the whole cache instead of dropping the oldest entry,
    // which leaves just the newcomer.
    c.changed();
    statistic(&c, P::Sum);
    EXPECT_EQ(P::howManyEntriesInCache(), 1);
}

TEST_F(ColumnStatisticTest, ReentryOnTheSameThreadIsCircularOtherOwnersAreNot) {
    NumberColumn c("c", {1, 2});
    int owner = 0, other = 0;
    bool circular = false;
    std::optional<std::string> error;
    std::optional<double> inner, innerOther;
    {
        // Marks the owner as already calculating until the block ends, as if its own value were
        // asked for in the middle of its calculation.
        KRReentryGuard busy(&owner);
        inner = P::recomputeValueWithLock(&owner, &c, circular, P::Sum, 1, std::nullopt, error);
        EXPECT_TRUE(circular);
        EXPECT_EQ(error, "Recursive definition");
        // Starts as true to show that the call itself resets the flag when the owner is not busy.
        bool otherCircular = true;
        std::optional<std::string> otherError;
        innerOther = P::recomputeValueWithLock(&other, &c, otherCircular, P::Sum, 1, std::nullopt, otherError);
        EXPECT_FALSE(otherCircular);
    }
    EXPECT_FALSE(inner);
    EXPECT_EQ(innerOther, 3);
    // With the guard gone the same owner calculates again, and the circular flag left true by the
    // refused call is cleared.
    EXPECT_EQ(P::recomputeValueWithLock(&owner, &c, circular, P::Sum, 1, std::nullopt, error), 3);
    EXPECT_FALSE(circular);
    EXPECT_FALSE(P::recomputeValueWithLock(&owner, nullptr, circular, P::Sum, 1, std::nullopt, error));
    EXPECT_EQ(error, "No column selected");
}

struct NumberFromColumnTest : DerivedFixture {};

TEST_F(NumberFromColumnTest, ValueValidityAndSavedForm) {
    NumberColumn& c = column("x", {1, 2, 3});
    auto p = doc.add(P::createValueFor(&doc), "m");
    EXPECT_TRUE(std::isnan(p->valueOfVariable()));
    EXPECT_FALSE(p->localValidity());
    EXPECT_EQ(p->whyIsThisInvalid(), "Need to select a column");
    p->selectColumn(&c, P::Mean);
    EXPECT_EQ(p->valueOfVariable(), 2);
    EXPECT_TRUE(p->localValidity());

    auto back = std::dynamic_pointer_cast<P>(roundTrip(*p));
    ASSERT_TRUE(back);
    back->establishDependencyConnections();
    EXPECT_EQ(back->type(), "Value from Column");
    EXPECT_EQ(back->property().whichTagSelected(), P::Mean);
    EXPECT_EQ(back->valueOfVariable(), 2);
    // The test detaches the restored variable from the document itself before its pointer goes
    // away.
    back->setDocument(nullptr);
}

// A new variable reads row 1, hence 10. Sum takes no notice of the index, which stays at 3, and
// gives 10 + 20 + 30.
TEST_F(NumberFromColumnTest, ChangesDropTheValueAndIndexReadsVariables) {
    NumberColumn& c = column("x", {10, 20, 30});
    auto p = doc.add(P::createValueFor(&doc), "m");
    p->selectColumn(&c, P::Row);
    EXPECT_EQ(p->valueOfVariable(), 10);
    p->whichIndex().setNumberStringRecordUndo("3", false);
    EXPECT_EQ(p->valueOfVariable(), 30);
    p->property().setTagRecordUndo(P::Sum, false);
    EXPECT_EQ(p->valueOfVariable(), 60);
}

// The value field of a row: made with the row, written again on the redraw
// after a change, gone with the row.
TEST_F(NumberFromColumnTest, TheRowsValueFieldFollowsTheValue) {
    NumberColumn& c = column("x", {1, 1, 2});
    auto p = doc.add(P::createValueFor(&doc), "m");
    p->selectColumn(&c, P::Mean);
    EXPECT_FALSE(p->valueField());
    // Called for its side effect: the value field exists only once the row's view has been built.
    // The mean 4/3 then shows with nine significant digits.
    p->containingView();
    ASSERT_TRUE(p->valueField());
    EXPECT_EQ(p->valueField()->stringValue(), "1.33333333");
    p->property().setTagRecordUndo(P::Sum, false);
    p->forceViewReset();
    EXPECT_EQ(p->valueField()->stringValue(), "4");
    p->disconnectUI();
    EXPECT_FALSE(p->valueField());

    // For a text column the numbers only set how many rows there are; the contents come from
    // texts.
    NumberColumn& names = column("names", {0, 0}, NumberColumn::Kind::Text);
    names.texts = {"first", "second"};
    auto t = doc.add(KRParameterTextFromColumn::createValueFor(&doc), "t");
    t->selectColumn(&names);
    t->containingView();
    ASSERT_TRUE(t->valueField());
    EXPECT_EQ(t->valueField()->stringValue(), "first");
    t->whichIndex().setNumberStringRecordUndo("2", false);
    t->forceViewReset();
    EXPECT_EQ(t->valueField()->stringValue(), "second");
}

TEST_F(NumberFromColumnTest, DateColumnsGiveDatesOnlyForDateLikeStatistics) {
    NumberColumn& c = column("d", {86400, 2 * 86400}, NumberColumn::Kind::Date);
    auto p = doc.add(P::createValueFor(&doc), "m");
    // A date results only where the statistic is itself a point in time. The row of the maximum,
    // the range and the sum are plain numbers even when the column holds dates.
    const std::vector<std::tuple<int32_t, int32_t, bool>> cases{
        {P::Maximum, 1, true}, {P::Maximum, 2, false}, {P::Mean, 1, true}, {P::Range, 1, false},
        {P::Median, 1, true},  {P::Row, 1, true},      {P::Sum, 1, false}};
    for (const auto& [tag, valueOrIndex, isDate] : cases) {
        p->valueOrIndex().setTagRecordUndo(valueOrIndex, false);
        p->selectColumn(&c, tag);
        EXPECT_EQ(p->isDate(), isDate) << tag << " " << valueOrIndex;
    }
}

TEST_F(NumberFromColumnTest, TextFromColumnGivesARowsTextOrTheColumnName) {
    NumberColumn& c = column("names", {0, 0}, NumberColumn::Kind::Text);
    c.texts = {"first", "second"};
    auto t = doc.add(KRParameterTextFromColumn::createValueFor(&doc), "t");
    EXPECT_EQ(t->valueOfString(), "");
    EXPECT_EQ(t->whyIsThisInvalid(), "Need to select a column");
    t->selectColumn(&c);
    EXPECT_EQ(t->valueOfString(), "first");
    // The index rounds as it does for numbers, so 1.6 reads row 2.
    t->whichIndex().setNumberStringRecordUndo("1.6", false);
    EXPECT_EQ(t->valueOfString(), "second");
    t->whichIndex().setNumberStringRecordUndo("nan", false);
    EXPECT_EQ(t->valueOfString(), "");
    // Tag 2 takes the column's name, which needs no row: the index is still "nan" and the text is
    // no longer empty.
    t->property().setTagRecordUndo(2, false);
    EXPECT_EQ(t->valueOfString(), "names");
    auto back = std::dynamic_pointer_cast<KRParameterTextFromColumn>(roundTrip(*t));
    ASSERT_TRUE(back);
    back->establishDependencyConnections();
    EXPECT_EQ(back->valueOfString(), "names");
    back->setDocument(nullptr);
}

}  // namespace parameter_number_from_column_test_file
