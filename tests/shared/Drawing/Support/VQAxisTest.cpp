/*
 * Checks where an axis puts its major and minor ticks and how it labels them, for linear, integer,
 * logarithmic, angle and money axes and for steps or lists given by the caller. The factories
 * mostly take the two ends, the length on the drawing, and the least distances wanted between
 * major and minor ticks. Results differ between no axis, an axis without a list and an axis with
 * an empty list, and the tests keep these apart. Reported messages are checked as they come up;
 * expectMessages uses up those it has seen, so a later expectNoMessage covers only what follows.
 */
#include "shared/Drawing/Support/VQAxis.h"

#include <cmath>
#include <numbers>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatterBase.h"
#include "shared/Variables/0D/NumberList/VQContainerNumberList.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

using List = VQAxis::List;

class VQAxisTest : public plane_test::PlaneTest {};

// Values compared to 1e-12 relative (steps are powers of ten computed by exp).
void expectValues(const std::optional<List>& got, const List& expected, const char* what) {
    // A failed ASSERT leaves this helper only, not the calling test. The size check keeps the loop
    // below within both lists.
    ASSERT_TRUE(got) << what;
    ASSERT_EQ(got->size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR((*got)[i], expected[i], 1e-12 * std::max(1.0, std::fabs(expected[i]))) << what << " " << i;
}

List range(double from, double to, double by) {
    List v;
    // The slack of a thousandth of a step keeps the last value when repeated addition lands
    // slightly above the end.
    for (double x = from; x <= to + by / 1000; x += by) v.push_back(x);
    return v;
}

TEST_F(VQAxisTest, LinearTicksFromTheStepRule) {
    // One data unit is 30 drawing units here, so a step of 1 is closer than the 50 asked for, and
    // 2, at 60 units, is the first that fits.
    auto a = VQAxis::linearAxis(0, 10, 300, 50, 5);
    expectValues(a->majorTickMarks(), {0, 2, 4, 6, 8, 10}, "majors");
    expectValues(a->minorTickMarks(), {1, 3, 5, 7, 9}, "minors");
    EXPECT_FALSE(a->powersOfTen());

    auto b = VQAxis::linearAxis(-3.7, 12.2, 500, 60, 6);
    // Ticks lie on multiples of the step and not at the ends of the range: the first multiple of 2
    // above -3.7 is -2.
    expectValues(b->majorTickMarks(), range(-2, 12, 2), "majors");
    expectValues(b->minorTickMarks(), range(-3, 11, 2), "minors");

    // The target step 2 would give 50 intervals: 5, then 10, with a minor tick at every integer.
    auto c = VQAxis::linearAxis(0, 100, 1000, 20, 3);
    expectValues(c->majorTickMarks(), range(0, 100, 10), "majors");
    ASSERT_TRUE(c->minorTickMarks());
    // There are 101 integers from 0 to 100, and the 11 that carry a major tick are left out of the
    // minors.
    EXPECT_EQ(c->minorTickMarks()->size(), 90u);

    // The first tick lies a few ulps below 0.3 rather than at 0.35.
    auto d = VQAxis::linearAxis(0.3, 0.6, 300, 50, 0);
    ASSERT_TRUE(d->majorTickMarks());
    EXPECT_NEAR(d->majorTickMarks()->front(), 0.3, 1e-15);
    EXPECT_EQ(d->majorTickMarks()->size(), 7u);
    expectNoMessage();
}

TEST_F(VQAxisTest, LinearTicksEdgeRanges) {
    // A range without width gives lists that are present but empty, and nothing is reported;
    // reversed ends also give an empty list but do report.
    auto equal = VQAxis::linearAxis(5, 5, 300, 50, 5);
    EXPECT_TRUE(equal->majorTickMarks()->empty());
    EXPECT_TRUE(equal->minorTickMarks()->empty());
    expectNoMessage();
    auto backwards = VQAxis::linearAxis(5, 1, 300, 50, 5);
    EXPECT_TRUE(backwards->majorTickMarks()->empty());
    expectMessages({"max < min"});
    // Doubles near 1e6 lie about 1.2e-10 apart, so this range holds fewer than ten of them.
    // Instead of steps it gets a single tick in the middle.
    auto narrow = VQAxis::linearAxis(1e6, 1e6 + 1e-9, 300, 50, 5);
    expectValues(narrow->majorTickMarks(), {1e6 + 0.5e-9}, "middle");
    EXPECT_TRUE(narrow->minorTickMarks()->empty());
    // A major distance of 0 gives no list at all, whereas a negative length or a NaN end gives an
    // empty one. Code that reads the ticks has to allow for both.
    EXPECT_FALSE(VQAxis::linearAxis(0, 1, 300, 0, 5)->majorTickMarks());
    EXPECT_TRUE(VQAxis::linearAxis(0, 1, -300, 50, 5)->majorTickMarks()->empty());
    EXPECT_TRUE(VQAxis::linearAxis(0, std::nan(""), 300, 50, 5)->majorTickMarks()->empty());
    expectNoMessage();
}

TEST_F(VQAxisTest, IntegerTicks) {
    // With a step of 1 there is no integer left between the majors, so the minor list is absent,
    // not empty.
    auto a = VQAxis::linearIntegerAxis(0, 3, 300, 50);
    expectValues(a->majorTickMarks(), {0, 1, 2, 3}, "majors");
    EXPECT_FALSE(a->minorTickMarks());
    // At 3 drawing units per integer a step of 10 is only 30 units wide, under the 50 asked for;
    // 20 gives 60, and 10 becomes the minor step.
    auto b = VQAxis::linearIntegerAxis(0, 100, 300, 50);
    expectValues(b->majorTickMarks(), range(0, 100, 20), "majors");
    expectValues(b->minorTickMarks(), range(10, 90, 20), "minors");
}

TEST_F(VQAxisTest, LogarithmicTicks) {
    // Each decade is 100 units long, so 1 to 2 and 5 to 10 take about 30 units and 2 to 5 about
    // 40. All are above 25, so the digits 1, 2 and 5 are labelled.
    auto a = VQAxis::logarithmicAxis(1, 1000, 300, 25, 5);
    expectValues(a->majorTickMarks(), {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}, "majors");
    expectValues(a->minorTickMarks(), {3, 4, 6, 7, 8, 9, 30, 40, 60, 70, 80, 90, 300, 400, 600, 700, 800, 900},
                 "minors");
    EXPECT_FALSE(a->powersOfTen());
    ASSERT_TRUE(a->formatter());
    EXPECT_TRUE(a->formatter()->useFancyExponent());

    // The labelled digits keep the major distance between their closest
    // neighbours: 1 and 2 lie 30 units apart here, 9 and 10 under 5, so a
    // major distance of 40 leaves the decades labelled and the digits minor.
    auto decades = VQAxis::logarithmicAxis(1, 1000, 300, 40, 5);
    expectValues(decades->majorTickMarks(), {1, 10, 100, 1000}, "majors");
    List digits;
    for (double decade : {1, 10, 100})
        for (int j = 2; j <= 9; ++j) digits.push_back(j * decade);
    expectValues(decades->minorTickMarks(), digits, "minors");
    EXPECT_TRUE(decades->powersOfTen());
    // Every digit is labelled only where 9 and 10 are that far apart.
    auto everyDigit = VQAxis::logarithmicAxis(1, 10, 1000, 40, 5);
    expectValues(everyDigit->majorTickMarks(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "majors");
    auto fewerDigits = VQAxis::logarithmicAxis(1, 10, 800, 40, 5);
    expectValues(fewerDigits->majorTickMarks(), {1, 2, 5, 10}, "majors");

    // Twelve decades on 300 units are 25 units each, under the 40 asked for. Every second decade
    // is labelled, 50 units apart, and those between become minor ticks.
    auto b = VQAxis::logarithmicAxis(1, 1e12, 300, 40, 5);
    List even, odd;
    for (int k = 0; k <= 12; ++k) (k % 2 ? odd : even).push_back(std::pow(10.0, k));
    expectValues(b->majorTickMarks(), even, "majors");
    expectValues(b->minorTickMarks(), odd, "minors");
    EXPECT_TRUE(b->powersOfTen());
    EXPECT_TRUE(b->formatter());

    auto c = VQAxis::logarithmicAxis(1, 5, 300, 40, 5);
    EXPECT_FALSE(c->powersOfTen());
    EXPECT_TRUE(c->majorTickMarks());

    // A logarithm needs positive, finite ends. Otherwise there is no axis at all, and no message
    // either.
    EXPECT_FALSE(VQAxis::logarithmicAxis(0, 5, 300, 40, 5));
    EXPECT_FALSE(VQAxis::logarithmicAxis(1, INFINITY, 300, 40, 5));
    expectNoMessage();
}

TEST_F(VQAxisTest, RadianTicksWithPiLabels) {
    const double pi = std::numbers::pi;
    // Half of π takes 75 units and a quarter 37.5, just under the 40 asked for, so quarters are
    // only minor ticks.
    auto a = VQAxis::angleAxisRadians(0, 2 * pi, 300, 40, 5);
    expectValues(a->majorTickMarks(), {0, pi / 2, pi, 3 * pi / 2, 2 * pi}, "majors");
    EXPECT_EQ(*a->majorTickMarkLabels(), (VQAxis::Labels{"0", "\\pi/2", "\\pi", "3\\pi/2", "2\\pi"}));
    expectValues(a->minorTickMarks(), {pi / 4, 3 * pi / 4, 5 * pi / 4, 7 * pi / 4}, "minors");

    auto b = VQAxis::angleAxisRadians(-pi, pi, 300, 20, 5);  // n = 15, w = 2: quarters
    // The sign is written as a command when π or its fraction has no factor in front, and as a
    // plain hyphen before a digit.
    EXPECT_EQ(b->majorTickMarkLabels()->front(), "\\minus\\pi");
    EXPECT_EQ((*b->majorTickMarkLabels())[1], "-3\\pi/4");
    EXPECT_EQ((*b->majorTickMarkLabels())[2], "\\minus\\pi/2");

    auto wide = VQAxis::angleAxisRadians(0, 200 * pi, 300, 40, 5);  // falls back to linear ticks in π
    ASSERT_TRUE(wide->majorTickMarkLabels());
    EXPECT_EQ(wide->majorTickMarkLabels()->front(), "0");
    EXPECT_EQ(wide->majorTickMarkLabels()->back(), "200\\pi");
}

TEST_F(VQAxisTest, DegreeTicks) {
    auto a = VQAxis::angleAxisDegrees(0, 360, 300, 40, 8);
    expectValues(a->majorTickMarks(), {0, 90, 180, 270, 360}, "majors");
    List minors;
    // Multiples of 90 already carry major ticks and must not appear among the minors.
    for (int v = 15; v < 360; v += 15)
        if (v % 90) minors.push_back(v);
    expectValues(a->minorTickMarks(), minors, "minors");
    EXPECT_EQ(a->majorTickMarkLabels()->at(1), "90\\degree");
}

TEST_F(VQAxisTest, MoneyTicksAreLabelledByTheCurrencyFormatter) {
    auto dollars = VQCurrencyFormatter::createForCurrencyType(1);
    auto a = VQAxis::currencyAxis(0, 1000, 300, 50, 5, dollars);
    ASSERT_TRUE(a->majorTickMarks());
    ASSERT_TRUE(a->majorTickMarkLabels());
    ASSERT_EQ(a->majorTickMarkLabels()->size(), a->majorTickMarks()->size());
    // The label is compared with the formatter's own output, so the test does not depend on how
    // money is written.
    EXPECT_EQ(a->majorTickMarkLabels()->at(1), dollars->convertNumber(a->majorTickMarks()->at(1)));
    auto none = VQAxis::currencyAxis(5, 5, 300, 50, 5, dollars);
    // Unlike the linear axis, a money axis without width has no major list at all.
    EXPECT_FALSE(none->majorTickMarks());
}

TEST_F(VQAxisTest, TicksFromAGivenStep) {
    auto a = VQAxis::linearAxisFrom(VQNumber::real(3), 0, 10, 1000, 20, 5);
    expectValues(a->majorTickMarks(), {0, 3, 6, 9}, "majors");
    // The minors fill in the remaining integers and run on past the last major tick at 9 up to the
    // end of the axis.
    expectValues(a->minorTickMarks(), {1, 2, 4, 5, 7, 8, 10}, "minors");
    EXPECT_FALSE(VQAxis::linearAxisFrom(VQNumber::real(0), 0, 10, 1000, 20, 5));
    EXPECT_FALSE(VQAxis::linearAxisFrom(VQNumber::real(INFINITY), 0, 10, 1000, 20, 5));
    // A step that would crowd the axis grows tenfold.
    auto grown = VQAxis::linearAxisFrom(VQNumber::real(0.1), 0, 10, 100, 20, 5);
    expectValues(grown->majorTickMarks(), {0, 10}, "majors");
    expectValues(grown->minorTickMarks(), {5}, "minors");
    expectNoMessage();
    // Text is not read as a number, even when it looks like one: there is no axis, and unlike a
    // step of 0 this is reported.
    EXPECT_FALSE(VQAxis::linearAxisFrom(std::string("3"), 0, 10, 1000, 20, 5));
    expectMessages({"Internal: Unexpected type for creating an Axis structure."});
}

TEST_F(VQAxisTest, TicksFromAGivenList) {
    auto numbers = VQDoubleArrayContainer::createArrayOfLength(150);
    // The array runs downwards, from 149 at index 0 to 0 at the end. That the axis keeps 0 to 99
    // shows the values are sorted before the list is cut to 100; cut first, it would keep 149 to
    // 50.
    for (int i = 0; i < 150; ++i) numbers->setValueAtIndex(149 - i, static_cast<uint64_t>(i));
    auto a = VQAxis::linearAxisFrom(VQValue(std::shared_ptr<VQArrayContainer>(numbers)), 0, 1000, 300, 20, 5);
    ASSERT_EQ(a->majorTickMarks()->size(), 100u);
    EXPECT_EQ(a->majorTickMarks()->front(), 0);
    EXPECT_EQ(a->majorTickMarks()->back(), 99);
    EXPECT_TRUE(a->minorTickMarks()->empty());
    expectMessages({"Can't draw more than 100 numbers in an axis."});

    auto list = VQContainerNumberList::createWithNumber(2);
    // A list with a single number acts as a step and not as one tick at 2, while an empty list
    // gives no axis.
    auto one = VQAxis::linearAxisFrom(VQValue(std::shared_ptr<VQContainer>(list)), 0, 10, 1000, 20, 5);
    expectValues(one->majorTickMarks(), {0, 2, 4, 6, 8, 10}, "a one-number list is a step");
    auto empty = VQAxis::linearAxisFrom(VQValue(std::shared_ptr<VQContainer>(VQContainerNumberList::createEmpty())),
                                        0, 10, 1000, 20, 5);
    EXPECT_FALSE(empty);
}

TEST_F(VQAxisTest, LogarithmicTicksFromABase) {
    auto a = VQAxis::logarithmicAxisFrom(VQNumber::real(1), 1, 1e6, 300, 40);
    expectValues(a->majorTickMarks(), {1, 10, 100, 1000, 1e4, 1e5, 1e6}, "decades");
    EXPECT_TRUE(a->powersOfTen());
    auto b = VQAxis::logarithmicAxisFrom(VQNumber::real(2), 1, 100, 3000, 40);
    // The step is 0.2 below 2, 2 from there to 20, and 20 above. The narrowest gap, from 18 to 20,
    // is still about 69 units at 1500 units a decade, so no digit is dropped.
    List digits{1, 1.2, 1.4, 1.6, 1.8};
    for (double v : range(2, 18, 2)) digits.push_back(v);
    for (double v : range(20, 100, 20)) digits.push_back(v);
    expectValues(b->majorTickMarks(), digits, "every digit of 2·10^k");
    EXPECT_FALSE(VQAxis::logarithmicAxisFrom(VQNumber::real(1), 0, 100, 300, 40));
}

TEST_F(VQAxisTest, MaskingAndRemovingValues) {
    auto a = VQAxis::createWithMajorMinor(List{0, 2, 4}, std::nullopt);
    // Masking keeps the value 2 in the list and only marks it false in a mask of the same length.
    // If the set matches nothing, the same axis object is returned.
    auto masked = a->maskValuesFromSet({2});
    EXPECT_EQ(*masked->majorTickMarksMask(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(a->maskValuesFromSet({5}), a);

    auto labelled = VQAxis::initWithMajorLabelsMinor(List{0, 2, 4}, VQAxis::Labels{"a", "b", "c"}, List{1, 3});
    // Removing shortens the lists themselves. The label of a removed major tick goes with it, so
    // values and labels stay matched by index, and the set applies to the minors as well.
    auto removed = labelled->removeValuesFromSet({0, 3});
    EXPECT_EQ(*removed->majorTickMarks(), (List{2, 4}));
    EXPECT_EQ(*removed->majorTickMarkLabels(), (VQAxis::Labels{"b", "c"}));
    EXPECT_EQ(*removed->minorTickMarks(), (List{1}));
    EXPECT_EQ(labelled->removeValuesFromSet({}), labelled);
}

TEST_F(VQAxisTest, ConstructionChecks) {
    // Labels of the wrong length are dropped here and the axis is kept, whereas initCategories
    // returns no axis. Both report the same message, so it is expected twice.
    auto mismatch = VQAxis::initWithMajorLabelsMinor(List{1, 2}, VQAxis::Labels{"a"}, std::nullopt);
    EXPECT_FALSE(mismatch->majorTickMarkLabels());
    EXPECT_FALSE(VQAxis::initCategories(List{1, 2}, List{1, 2}, VQAxis::Labels{"a"}));
    expectMessages({"Length mismatch for labels", "Length mismatch for labels"});

    auto list = std::make_shared<VQList>();
    list->items = {VQNumber::real(1), VQNumber::integer(2)};
    // Reals and integers may be mixed in a list, and a value without content in place of the
    // minors gives an empty list, not an absent one.
    auto ok = VQAxis::createWithMajorMinor(VQValue(list), VQValue());
    EXPECT_EQ(*ok->majorTickMarks(), (List{1, 2}));
    EXPECT_TRUE(ok->minorTickMarks()->empty());
    EXPECT_FALSE(VQAxis::createWithMajorMinor(VQValue(std::string("x")), VQValue()));
    expectMessages({"Invalid type for createWithMajor:minor:"});
    EXPECT_EQ(plane_test::longText("Invalid type for createWithMajor:minor:"), "");
    EXPECT_TRUE(VQAxis::createEmpty()->isEmpty());
    // Very major ticks count as major ones: 2 and 1 make 3.
    EXPECT_EQ(VQAxis::initWithMajorVeryMajorMinor(List{1, 2}, List{0}, std::nullopt)->howManyMajorTickMarks(), 3);
}

TEST_F(VQAxisTest, LabelDigits) {
    // Ends that lie close together need more digits for their labels to differ, as 12 for a width
    // of 1 at 1e7. With a width of 0, or one that is not finite, the answer is 5; 1e308 - (-1e308)
    // already overflows a double.
    struct Case {
        double min, max;
        int digits;
    } cases[] = {{0, 1000, 4}, {0.1, 0.2, 3}, {5, 5, 5}, {1e7, 1e7, 5}, {-50, 0, 2}, {1e7, 1e7 + 1, 12},
                   // A width that overflows, an infinite end and a NaN end.
                   {-1e308, 1e308, 5}, {0, INFINITY, 5}, {-INFINITY, 1e9, 5}, {NAN, 1, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(VQAxis::howManyDigitsForTickMarksInRange(c.min, c.max), c.digits) << c.min << " " << c.max;
}

}  // namespace
