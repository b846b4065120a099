/*
 * Checks the p values of paired, two-sample and one-sample t-test variables against fixed
 * reference numbers, and how they react to missing or unusable data. The fixture supplies three
 * sample columns; a test picks columns and options through the variable's input controllers
 * without undo and then reads the value. Changed options and edited columns show up at the next
 * read, while the validity flag is read after updateValidity().
 */
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromTTestKinds.h"
#include "tests/app/Graphs/DerivedVariables/DerivedTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace parameter_t_test_test_file {

using namespace derived_test;

// Reference values from scipy.stats 1.10 (/usr/bin/python3) over the samples
// below: ttest_rel(a, b), ttest_ind(a, c, equal_var=True), the same with a + 2
// (a shift of -2), ttest_1samp(a, 5.0) with both alternatives, and for
// unequal variances scipy's t with the degrees of freedom of this program's
// weighting and p = 2 * t.cdf(-|t|, df).
namespace {
// The first two samples have six values each and can be paired; the third has seven, so it also
// covers unequal sample sizes.
const std::vector<double> kA{4.1, 5.3, 6.2, 5.9, 7.4, 6.6};
const std::vector<double> kB{3.9, 5.0, 6.5, 5.1, 6.8, 6.0};
const std::vector<double> kC{8.2, 7.1, 9.4, 6.8, 7.7, 8.9, 9.9};
constexpr double kTolerance = 1e-9;
}  // namespace

struct TTestTest : DerivedFixture {
    NumberColumn& a = column("a", kA);
    NumberColumn& b = column("b", kB);
    NumberColumn& c = column("c", kC);
};

TEST_F(TTestTest, PairedMatchesScipy) {
    auto t = doc.add(KRParameterNumberFromTTestPaired::createValueFor(&doc), "p");
    t->first().setSelectedColumnWithoutUndo(&a);
    t->second().setSelectedColumnWithoutUndo(&b);
    EXPECT_NEAR(t->valueOfVariable(), 0.07120335022305407, kTolerance);
    t->updateValidity();
    EXPECT_TRUE(t->isValid());
}

TEST_F(TTestTest, TwoSamplePooledShiftedAndUnequalMatchScipy) {
    auto t = doc.add(KRParameterNumberFromTTestTwoSample::createValueFor(&doc), "p");
    t->first().setSelectedColumnWithoutUndo(&a);
    t->second().setSelectedColumnWithoutUndo(&c);
    EXPECT_NEAR(t->valueOfVariable(), 0.003538481966028842, kTolerance);
    // The means are about 5.92 and 8.29. Shifting by -2 closes most of that gap, so p rises from
    // about 0.0035 to 0.58.
    t->shiftBy().setNumberStringRecordUndo("-2", false);
    EXPECT_NEAR(t->valueOfVariable(), 0.5765721534754192, kTolerance);
    // A shift that names no known variable counts as no shift, so the first p value returns.
    t->shiftBy().setNumberStringRecordUndo("nosuchname", false);
    EXPECT_NEAR(t->valueOfVariable(), 0.003538481966028842, kTolerance);
    // Tag 1 selects unequal variances. The unresolved shift is still in place and still has no
    // effect.
    t->variance().setTagRecordUndo(1, false);
    EXPECT_NEAR(t->valueOfVariable(), 0.0036183325759421626, kTolerance);
}

TEST_F(TTestTest, OneSampleTailsWithoutRereadingTheColumn) {
    auto t = doc.add(KRParameterNumberFromTTestOneSample::createValueFor(&doc), "p");
    t->first().setSelectedColumnWithoutUndo(&a);
    t->mean().setNumberStringRecordUndo("5", false);
    EXPECT_NEAR(t->valueOfVariable(), 0.10454294767188901, kTolerance);
    const int reads = a.reads;
    // Tag 2 is the one-sided test and halves p here, because the sample mean lies above 5; tag 1
    // is two-sided. The read count must stay the same: changing the tail reuses the statistics
    // already gathered from the column.
    t->tail().setTagRecordUndo(2, false);
    EXPECT_NEAR(t->valueOfVariable(), 0.05227147383594451, kTolerance);
    t->tail().setTagRecordUndo(1, false);
    EXPECT_NEAR(t->valueOfVariable(), 0.10454294767188901, kTolerance);
    EXPECT_EQ(a.reads, reads);
    // An edit of the column is seen without a notice.
    a.set({5, 6, 7});
    // The new mean is 6 with a standard deviation of 1, so t = (6 - 5) / (1 / sqrt(3)), about
    // 1.732. With 2 degrees of freedom the two-sided p is about 0.2254.
    EXPECT_NEAR(t->valueOfVariable(), 0.22540333075851657, kTolerance);
}

TEST_F(TTestTest, PairsBeyondTheShorterColumnAndUnusablePairsAreLeftOut) {
    NumberColumn& x = column("x", {1, 2, 4, 100, kInf, 9});
    NumberColumn& y = column("y", {0, 0, 1, 0, 0});
    // Rows count from zero, so this drops the pair with 100. The infinite value drops the next
    // pair and 9 has no partner, which leaves the differences 1, 2 and 3.
    x.exclude(3);
    const auto pairs = KRParameterNumberFromTTestPaired::pairsOf(&x, &y);
    EXPECT_EQ(pairs.differences.count, 3);
    EXPECT_DOUBLE_EQ(pairs.differences.mean, (1 + 2 + 3) / 3.0);
    // The column means use the same three surviving pairs: (1 + 2 + 4) / 3 and (0 + 0 + 1) / 3.
    EXPECT_DOUBLE_EQ(pairs.firstMean, 7 / 3.0);
    EXPECT_DOUBLE_EQ(pairs.secondMean, 1 / 3.0);
    // The variance divides by n - 1: (1 + 0 + 1) / 2 = 1.
    EXPECT_DOUBLE_EQ(pairs.differences.variance, 1);
}

TEST_F(TTestTest, MissingColumnsAndNonFiniteTAreInvalidWithoutAValue) {
    auto two = doc.add(KRParameterNumberFromTTestTwoSample::createValueFor(&doc), "two");
    EXPECT_TRUE(std::isnan(two->valueOfVariable()));
    EXPECT_FALSE(two->localValidity());
    EXPECT_EQ(two->whyIsThisInvalid(), "No sample data selected.");
    // With one sample chosen, the reason names the sample that is still missing.
    two->second().setSelectedColumnWithoutUndo(&c);
    EXPECT_EQ(two->whyIsThisInvalid(), "Select a column for sample 1");
    auto one = doc.add(KRParameterNumberFromTTestOneSample::createValueFor(&doc), "one");
    EXPECT_EQ(one->whyIsThisInvalid(), "Select a column");

    // No spread, or a single value: t is not finite, so there is no p value.
    NumberColumn& flat = column("flat", {3, 3, 3});
    NumberColumn& single = column("single", {3});
    for (NumberColumn* sample : {&flat, &single}) {
        one->first().setSelectedColumnWithoutUndo(sample);
        // The mean equals the data, so the flat column gives 0 / 0. The single value leaves no
        // degrees of freedom for a variance.
        one->mean().setNumberStringRecordUndo("3", false);
        EXPECT_FALSE(one->number()) << sample->name();
        EXPECT_TRUE(std::isnan(one->valueOfVariable()));
        one->updateValidity();
        EXPECT_FALSE(one->isValid());
        EXPECT_EQ(one->whyIsThisInvalid(), "Too few values or no spread: the t statistic is not finite");
    }
}

TEST_F(TTestTest, SavedFormRestoresTheSettings) {
    auto t = doc.add(KRParameterNumberFromTTestTwoSample::createValueFor(&doc), "p");
    t->first().setSelectedColumnWithoutUndo(&a);
    t->second().setSelectedColumnWithoutUndo(&c);
    t->variance().setTagRecordUndo(1, false);
    platform::PropertyList saved = t->propertyList(platform::PropertyList());
    for (const char* key : {"First", "Second", "Variance", "Tail", "Shift By"}) EXPECT_TRUE(saved.get(key)) << key;
    // The saved type name is replaced by "t-Test", and the registry must still answer a two-sample
    // variable.
    saved.set("Type", platform::PropertyList::string("t-Test"));
    auto back = std::dynamic_pointer_cast<KRParameterNumberFromTTestTwoSample>(
        KRVariableRegistry::controllerForPropertyList(&doc, saved));
    ASSERT_TRUE(back);
    // The connections are set up before the value is read. The expected p is the one for unequal
    // variances, so it shows that both columns and the variance option were restored.
    back->establishDependencyConnections();
    EXPECT_NEAR(back->valueOfVariable(), 0.0036183325759421626, kTolerance);
    EXPECT_EQ(back->stringToolTipForVariable(), "Two sample t-test\nFirst sample : \na\nSecond sample : \nc");
    back->setDocument(nullptr);
}

}  // namespace parameter_t_test_test_file
