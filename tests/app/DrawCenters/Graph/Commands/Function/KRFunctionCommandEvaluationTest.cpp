/*
 * Checks the sampling, refining, root finding and region building behind the function command, and
 * then the command's own computeValuesAt. Expressions are parsed from text and handed to
 * KRFunctionSampling. Its curves are read back as x and f lists and compared with closed formulas,
 * fixed numbers or numbers that a generated Python script prints. The offset table is shared by
 * two later tests, which use it to predict where a sample must lie. The last test needs a command
 * on a graph, so it uses a fixture, and it takes the command's lock for derived data from the same
 * thread and from a second one.
 */
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// The function command's numerical core against independent references: the
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// sample offsets against numpy's Mersenne Twister, refined extrema against
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// scipy's bounded minimiser, roots against scipy's root finder; the sample
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// positions, poles, regions between curves and the values computed columns
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// ask for.
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include <gtest/gtest.h>
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include <atomic>
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include <condition_variable>
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include <mutex>
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include <thread>
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
#include "tests/app/DrawCenters/Graph/Commands/Function/KRFunctionCommandTestSupport.h"
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
namespace {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
using namespace function_test;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Turns text into an expression for the calls below. A failed parse is recorded with the text, but
// the test goes on and the caller receives whatever createFromString gave.
VQExpression::Ptr parse(const std::string& text) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto e = VQExpression::createFromString(text);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_TRUE(e) << text;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    return e;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Evaluates the expression directly at one x, without going through the sampler, so it can serve
// as the expected value of a curve point at that x.
double valueOf(const std::string& text, double x) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    return parse(text)->evaluateNumberAt(VQExprValue(x)).doubleValue();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Pins the table bit for bit. An integer n from the generator becomes ((n + 0.5) / 2^32 - 0.5) *
// 0.7, so n = 0 gives about -0.35 + 8e-11 and the largest n the mirror image of it. Neither end of
// the range is reached.
TEST(KRFunctionCommandEvaluation, TheSampleOffsetsAreAnIndependentMersenneTwisterStream) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The script prints with repr, which writes enough digits for a double to be read back
    // unchanged. The exact comparison below depends on that.
    const std::vector<double> reference = pythonNumbers(R"(
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
import numpy as np
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
generator = np.random.MT19937(0)
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
generator._legacy_seeding(5489)
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
for n in generator.random_raw(10000):
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    print(repr(((int(n) + 0.5) / 2**32 - 0.5) * 0.7))
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
)");
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const std::vector<double>& table = KRFunctionSampling::sampleOffsets();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The sizes are asserted before the loop because it indexes both lists by the table's length;
    // a script that printed too little would otherwise be read past its end.
    ASSERT_EQ(table.size(), 10000u);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    ASSERT_EQ(reference.size(), table.size());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Equality without tolerance: even a reordering of the arithmetic that changes the last bit of
    // an offset fails here.
    for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(table[i], reference[i]) << "offset " << i;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Compares addresses, not contents: both calls must return the same vector object.
    EXPECT_EQ(&table, &KRFunctionSampling::sampleOffsets()) << "built once";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The strict bounds keep samples in order. Two neighbours that move towards each other by less
    // than 0.35 of a step each still stand more than 0.3 of a step apart.
    const auto [low, high] = std::minmax_element(table.begin(), table.end());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_GT(*low, -0.35);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_LT(*high, 0.35);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Recomputes where each inner sample must lie, from the grid and the offset table, for linear and
// logarithmic spacing and for sample counts on both sides of the limit where shifting stops.
TEST(KRFunctionCommandEvaluation, SamplesStartAndEndAtTheEndsAndStayWithinAStepOfTheGrid) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // One range to sample: its ends, the number of samples with both ends included, and whether
    // the steps are equal in x or in log x.
    struct Case {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        double a, b;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        int n;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        bool linear;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    };
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const std::vector<double>& offsets = KRFunctionSampling::sampleOffsets();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The counts 9999 and 10000 stand on either side of the switch from shifted to plain samples,
    // and 12000 asks for more samples than the table has offsets. The logarithmic ranges start at
    // 1 because log needs a positive start.
    for (const Case c : {Case{0, 10, 3000, true}, Case{-2, 1, 9999, true}, Case{0, 1, 10000, true},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                         Case{1, 1000, 3000, false}, Case{1, 1000, 12000, false}}) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " n=" << c.n << (c.linear ? " linear" : " log"));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // The function x has no pole and no inner extremum, so nothing but the spacing rule
        // decides where the samples lie.
        auto curve = KRFunctionSampling::computeFunction(parse("x"), c.a, c.b, c.n, c.linear);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        ASSERT_TRUE(curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        const Points p = pointsOf(*curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        ASSERT_EQ(p.x.size(), size_t(c.n));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // The ends must be exactly the given numbers, in the logarithmic case too. A value that
        // went through exp(log(1000)) could differ from 1000 in its last bits and would fail.
        EXPECT_EQ(p.x.front(), c.a);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        EXPECT_EQ(p.x.back(), c.b);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // From here on positions are measured in the coordinate with equal steps: x itself for
        // linear spacing, log x otherwise.
        const double from = c.linear ? c.a : std::log(c.a);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // There are n - 1 steps between n samples. For 0..10 with 3000 samples d is 10/2999, about
        // 0.003334; for 1..1000 in log x it is 6.9078/2999, about 0.002303.
        const double d = ((c.linear ? c.b : std::log(c.b)) - from) / (c.n - 1);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // From 10000 samples on, the plain grid is expected. This also keeps offsets[i] below
        // inside the table, since it is read just for counts up to 9999.
        const bool shifted = c.n < 10000;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // Runs over the inner samples; the two ends carry no offset and were compared above.
        for (int i = 1; i + 1 < c.n; ++i) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            const double u = c.linear ? p.x[i] : std::log(p.x[i]);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            // Sample i lies at grid place i plus its offset, counted in steps. With an offset of
            // 0.2, for instance, sample 7 would lie 7.2 steps from the start.
            const double expected = from + (i + (shifted ? offsets[i] : 0)) * d;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            // The tolerance is absolute for positions up to 1 and relative above that, to leave
            // room for rounding, including the way through exp and log in the logarithmic cases.
            ASSERT_NEAR(u, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << "sample " << i;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            // States the bound independently of the table's entries: a sample stays nearer to its
            // own grid place than to a neighbour's.
            ASSERT_LT(std::fabs(u - (from + i * d)), 0.35 * d);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            ASSERT_GT(p.x[i], p.x[i - 1]);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // A second call with a freshly parsed expression must place the samples at identical
        // positions, so the offsets cannot come from a generator that runs on between calls.
        auto again = KRFunctionSampling::computeFunction(parse("x"), c.a, c.b, c.n, c.linear);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        EXPECT_EQ(pointsOf(*again).x, p.x) << "the same offsets in every call";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Covers the two extremes of input: an expression without x still fills the whole curve, while a
// list or a null expression yields an empty result that the caller has to test for.
TEST(KRFunctionCommandEvaluation, AConstantGivesEqualValuesAndAnUnusableFunctionNoCurve) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto constant = KRFunctionSampling::computeFunction(parse("2"), 0, 1, 3000, true);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    ASSERT_TRUE(constant);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const Points p = pointsOf(*constant);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_EQ(p.f.size(), 3000u);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Exact comparison is fair here, because 2 has an exact double and no arithmetic is involved.
    EXPECT_TRUE(std::all_of(p.f.begin(), p.f.end(), [](double v) { return v == 2; }));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_FALSE(KRFunctionSampling::computeFunction(parse("x,x"), 0, 1, 3000, true)) << "a list is no curve";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // A null expression is accepted as input and answered with no curve.
    EXPECT_FALSE(KRFunctionSampling::computeFunction(nullptr, 0, 1, 3000, true));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Builds one Python script for all cases, reads back one position per case, and then looks for a
// curve sample practically on top of it.
TEST(KRFunctionCommandEvaluation, ExtremaAreRefinedToWhereScipysMinimiserFindsThem) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The function is in the application's own syntax and is rewritten for Python below. The flag
    // tells whether the extremum is a maximum, which has to be negated for a minimiser.
    struct Case {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        const char* function;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        double a, b;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        bool maximum;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    };
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Each range holds a single inner extremum of the stated kind, since a bounded minimiser
    // settles for a local one. They lie at pi/2, 1, 1 and pi/3, about 1.0472.
    const std::vector<Case> cases{{"sin(x)", 0, 3, true},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                                  {"x^2-2*x", -1, 3, false},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                                  {"x*exp(-x)", 0, 5, true},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                                  {"cos(3*x)", 0.5, 1.5, false}};
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    std::string script = "import numpy as np\nfrom scipy.optimize import minimize_scalar\n";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    for (const Case& c : cases) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        std::string python = c.function;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // In Python ^ is exclusive or, so powers are rewritten: x^2-2*x becomes x**2-2*x. The loop
        // ends because the replacement contains no ^.
        for (size_t at; (at = python.find('^')) != std::string::npos;) python.replace(at, 1, "**");
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // The first case becomes minimize_scalar(lambda x: -(sin(x)), ...). The brackets make the
        // minus apply to the whole function and not to its first term alone.
        script += std::string("r = minimize_scalar(lambda x: ") + (c.maximum ? "-" : "") + "(" + python +
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                  "), bounds=(" + exact(c.a) + ", " + exact(c.b) + "), method='bounded', options={'xatol': 1e-12})\n"
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                  "print(repr(float(r.x)))\n";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Puts lines such as sin = np.sin before the first "r = ", that is after the imports and ahead
    // of the first use. The cases can then keep their bare function names. None of the inserted
    // lines contains "r = ", so the next search finds the same place again.
    for (const char* name : {"sin", "cos", "exp"})
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        script.insert(script.find("r = "), std::string(name) + " = np." + name + "\n");
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const std::vector<double> reference = pythonNumbers(script);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // One printed number per case is needed, because reference[k] is paired with cases[k] by
    // position.
    ASSERT_EQ(reference.size(), cases.size());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    for (size_t k = 0; k < cases.size(); ++k) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        SCOPED_TRACE(cases[k].function);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        auto curve = KRFunctionSampling::computeFunction(parse(cases[k].function), cases[k].a, cases[k].b, 3000, true);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        ASSERT_TRUE(curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        const Points p = pointsOf(*curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // Picks the sample nearest to the reference. The refined point has no known index, so it
        // is looked for by distance.
        const auto closest = std::min_element(p.x.begin(), p.x.end(), [&](double u, double v) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            return std::fabs(u - reference[k]) < std::fabs(v - reference[k]);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        });
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // A plain sample lies up to half a step (5e-4) away; the refined one far closer.
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // The limit is not tighter because a minimiser that compares function values cannot place
        // x much better than the square root of the double precision, about 1.5e-8: the function
        // is flat there.
        EXPECT_NEAR(*closest, reference[k], 1e-7);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // When a sample is moved its value must move with it. The index of the nearest x picks the
        // f stored beside it, which has to match a direct evaluation at the moved x to within a
        // few last bits.
        EXPECT_DOUBLE_EQ(p.f[size_t(closest - p.x.begin())], valueOf(cases[k].function, *closest));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// max(x,1-x) has its minimum at the kink x = 0.5, where there is no slope to set to zero, so the
// sample there must stay where the grid and its offset put it.
TEST(KRFunctionCommandEvaluation, AFunctionWithoutDerivativeKeepsItsPlainSamplesWithoutAMessage) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // With 101 samples on 0..1 the step is 1/100, which puts grid place 50 right on the kink.
    auto curve = KRFunctionSampling::computeFunction(parse("max(x,1-x)"), 0, 1, 101, true);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    ASSERT_TRUE(curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const Points p = pointsOf(*curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const std::vector<double>& offsets = KRFunctionSampling::sampleOffsets();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The expected place is that of a plain shifted sample: an offset of 0.1, for example, would
    // give 50.1/100 = 0.501. The tolerance covers rounding alone.
    EXPECT_NEAR(p.x[50], (50 + offsets[50]) / 100, 1e-15) << "the minimum's sample is not moved";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_TRUE(app_test::messages().empty());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// A curve is expected to be cut where it leaps between large values of opposite sign; being large
// on one side, or changing sign at moderate values, must not cut it.
TEST(KRFunctionCommandEvaluation, OnlyCurvesThatRunOffPastTwentyOnBothSidesAreSplitAtPoles) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    struct Case {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        const char* function;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        double a, b;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        bool split;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    };
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // 1/x and tan(x) pass 20 in both directions, around 0 and pi/2. x^2 stays within 0..1, 30*x
    // passes 20 upwards but has no negative values, and 15*x changes sign but reaches just -15 and
    // 15.
    for (const Case c : {Case{"1/x", -1, 1, true}, Case{"tan(x)", 0, 3, true}, Case{"x^2", 0, 1, false},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                         Case{"30*x", 0, 1, false}, Case{"15*x", -1, 1, false}}) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        SCOPED_TRACE(c.function);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        auto curve = KRFunctionSampling::computeFunction(parse(c.function), c.a, c.b, 3000, true);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        ASSERT_TRUE(curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // An uncut curve keeps its 3000 points in one segment, so no point is dropped or added
        // either.
        if (!c.split) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            EXPECT_EQ(curve->numberOfSegments(), 1);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            EXPECT_EQ(curve->numberOfPoints(), 3000);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            continue;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // A lower bound and not an exact number, as the loop below checks what matters about the
        // cuts.
        EXPECT_GE(curve->numberOfSegments(), 2);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // No segment crosses the pole from one infinity to the other.
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        ForEachPlot1DSegment(curve->plotPointer()->data(), [&](const Plot1DSegment& s) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            // The points are stored as x, f pairs in one array: point k has its x at 2k and its f
            // at 2k + 1.
            const double* v = curve->plotPointer()->data().Pointer();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            // Compares the value of point k with that of point k + 1, at 2k + 3. Stopping before
            // s.last() keeps both points in the same segment, so a leap between two segments is
            // allowed.
            for (long k = s.first(); k < s.last(); ++k)
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                EXPECT_FALSE((v[2 * k + 1] > 20 && v[2 * k + 3] < -20) || (v[2 * k + 1] < -20 && v[2 * k + 3] > 20));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        });
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Compares found roots with scipy's to 1e-12, and then checks the inputs for which an empty result
// is the right answer.
TEST(KRFunctionCommandEvaluation, RootsAreWhereScipysRootFinderFindsThemOrNone) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Holds the function twice, in the application's syntax and in Python's, so the script needs
    // no rewriting or aliases.
    struct Case {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        const char* function;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        const char* python;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        double a, b;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    };
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Python's brentq demands values of opposite sign at the two ends, and each range provides
    // that: x^2-2, for instance, is -2 at 0 and 2 at 2. A new case has to keep to this.
    const std::vector<Case> cases{{"x^2-2", "x**2-2", 0, 2},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                                  {"cos(x)", "np.cos(x)", 1, 2},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                                  {"x^3-x-1", "x**3-x-1", 1, 2},
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                                  {"exp(x)-3", "np.exp(x)-3", 0, 2}};
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    std::string script = "import numpy as np\nfrom scipy.optimize import brentq\n";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    for (const Case& c : cases)
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        script += std::string("print(repr(brentq(lambda x: ") + c.python + ", " + exact(c.a) + ", " + exact(c.b) +
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
                  ", xtol=1e-15)))\n";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const std::vector<double> reference = pythonNumbers(script);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Guards the indexing below: a script that stopped early would leave fewer numbers than cases.
    ASSERT_EQ(reference.size(), cases.size());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    for (size_t k = 0; k < cases.size(); ++k) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        const auto root = KRFunctionSampling::findRootOf(parse(cases[k].function), cases[k].a, cases[k].b);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // The result may be empty, so it is asserted before it is dereferenced in the next check.
        ASSERT_TRUE(root) << cases[k].function;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        EXPECT_NEAR(*root, reference[k], 1e-12) << cases[k].function;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // A check that needs no Python: the root of 2 is 1.414213562..., which differs from the
    // rounded number by about 2.4e-9 and so fits the tolerance of 1e-8.
    EXPECT_NEAR(*KRFunctionSampling::findRootOf(parse("x^2-2"), 0, 2), 1.41421356, 1e-8);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // x^2+1 is at least 1 everywhere, so no search can succeed; it has to end with an empty result
    // and not with a last guess.
    EXPECT_FALSE(KRFunctionSampling::findRootOf(parse("x^2+1"), -1, 1)) << "a step leaves the interval";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The function does have a root, at 5, but a root outside the range asked for must not be
    // returned.
    EXPECT_FALSE(KRFunctionSampling::findRootOf(parse("x-5"), 0, 1)) << "the root lies outside";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_FALSE(KRFunctionSampling::findRootOf(parse("max(x,1)"), 0, 2)) << "no derivative";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// The outline runs along the lower function from left to right and then back along the curve from
// right to left. Where the lower function is not finite the region is broken into separate
// outlines.
TEST(KRFunctionCommandEvaluation, RegionsBetweenACurveAndALowerFunctionAreClosedOutlines) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto curve = KRFunctionSampling::computeFunction(parse("x^2"), 0, 1, 50, true);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Starts as an invalid range, so that what is found in it afterwards comes from the call.
    VQBoundingRange range = VQBoundingRangeCreateInvalid();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto region = KRFunctionSampling::connectWithFunction(curve, parse("0"), &range);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    ASSERT_TRUE(region);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_EQ(region->numberOfSegments(), 1);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    const Points p = pointsOf(*region), c = pointsOf(*curve);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // 50 points along the lower function and 50 back along the curve.
    ASSERT_EQ(p.x.size(), 100u);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Points k and 99 - k share the same x. At k = 0 they are the first and last points of the
    // outline, both at x = 0; at k = 49 they are points 49 and 50, where the outline turns round
    // at x = 1.
    for (size_t k = 0; k < 50; ++k) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        EXPECT_EQ(p.x[k], c.x[k]);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        EXPECT_EQ(p.f[k], 0);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        EXPECT_EQ(p.x[99 - k], c.x[k]) << "back along the curve";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        EXPECT_EQ(p.f[99 - k], c.f[k]);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The range reports the values of the lower function alone: it is 0..0 here although the curve
    // itself reaches 1.
    EXPECT_TRUE(range.couldBeFound);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_EQ(range.minR, 0);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_EQ(range.maxR, 0);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Builds a curve through hand-picked x positions with the constant value 5, so that a sample
    // can fall exactly on the pole, which shifted samples would not do reliably.
    auto plotOf = [](std::vector<double> x) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        std::vector<double> f(x.size(), 5);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        auto X = VQDoubleArrayContainer::createArrayOfLength(x.size());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        auto F = VQDoubleArrayContainer::createArrayOfLength(x.size());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        std::copy(x.begin(), x.end(), X->mutableDoublePointer());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        std::copy(f.begin(), f.end(), F->mutableDoublePointer());
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        return VQContainerPlot1D::createWithDomainAndValues(X, F);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    };
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The lower function is infinite at 0.5: one region on either side.
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The lower function is -2, -4, infinite, 4 and 2 at the five positions. Dropping the middle
    // one leaves two runs of two points. Passing no range is allowed.
    auto split = KRFunctionSampling::connectWithFunction(plotOf({0, 0.25, 0.5, 0.75, 1}), parse("1/(x-0.5)"), nullptr);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    ASSERT_TRUE(split);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_EQ(split->numberOfSegments(), 2);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Each run of two points gives an outline of four, two along the lower function and two back,
    // so 2 * 4 = 8.
    EXPECT_EQ(split->numberOfPoints(), 8);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Dropping 0.5 leaves single points at 0 and 1. Neither run can enclose an area, so the result
    // is empty and not a plot without points.
    EXPECT_FALSE(KRFunctionSampling::connectWithFunction(plotOf({0, 0.5, 1}), parse("1/(x-0.5)"), nullptr))
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        << "runs of one point make no region";
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Adds nothing to the base fixture; it gives the test below a suite name of its own.
struct ValuesFixture : FunctionFixture {};
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
// Follows computeValuesAt through its outcomes: values for a function with a constant, values for
// a plain number, none while the derived data are locked, and none with a message for a list.
TEST_F(ValuesFixture, ComputedColumnsGetTheFunctionsValuesAndNeverWait) {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto command = add("2*x+a");
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Has to come before constants() is read, as the entry for a is expected to be there
    // afterwards.
    command->updateDynamicConstants();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    command->constants().at(0)->numberField().setNumberStringRecordUndo("3", false);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto x = VQDoubleArrayContainer::createArrayOfLength(3);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The positions are 0, 1 and 2, so with a = 3 the function 2*x+a gives 3, 5 and 7.
    for (int i = 0; i < 3; ++i) x->setValueAtIndex(i, i);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto values = command->computeValuesAt(x);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    ASSERT_TRUE(values);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Copies the three values into a vector to compare them in one go. The expected vector stands
    // in extra brackets because the macro would otherwise split it at its commas.
    EXPECT_EQ(std::vector<double>(values->constDoublePointer(), values->constDoublePointer() + 3),
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
              (std::vector<double>{3, 5, 7}));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // An expression without x must still return one value per position, not a single number.
    auto constant = add("4");
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto fours = constant->computeValuesAt(x);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    ASSERT_TRUE(fours);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_EQ(fours->length(), 3);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_EQ(fours->valueAtIndex(2), 4);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // Asked again from inside its own computation, or while another thread computes: none, at once.
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The lock is already held by this very thread when computeValuesAt asks for it. Waiting would
    // then be a deadlock, so the call has to give up.
    auto inside = command->lockForDerivedData().run([&] { return command->computeValuesAt(x); });
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // There are two levels of result: the outer one tells that the function under the lock ran,
    // the inner one is what computeValuesAt returned there.
    ASSERT_TRUE(inside);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_FALSE(*inside);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The mutex guards the two flags. The second thread sets holding once it is inside the
    // command's lock, and this thread sets release to let it go.
    std::mutex m;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    std::condition_variable cv;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    bool holding = false, release = false;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The thread uses the locals by reference, so it must be joined before they go out of scope.
    std::thread other([&] {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // The command's lock stays taken for as long as this inner function has not returned.
        command->lockForDerivedData().run([&] {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            std::unique_lock<std::mutex> lock(m);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            holding = true;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            cv.notify_all();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            // Waiting gives up m, so the main thread can read holding and later set release, while
            // the command's lock stays held. The condition is tested again after each wake-up, so
            // a spurious one does no harm.
            cv.wait(lock, [&] { return release; });
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
            return 0;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        });
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    });
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        std::unique_lock<std::mutex> lock(m);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // Without this wait the call below could come before the second thread has the lock, and
        // would then return values.
        cv.wait(lock, [&] { return holding; });
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // The second thread lets go just after this line, so a call that waited for the lock would
    // hang the test. The check does not leave the test on failure, which matters because
    // destroying a thread that was not joined ends the program.
    EXPECT_FALSE(command->computeValuesAt(x));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    {
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        // The flag is set under the mutex, so the change cannot slip in between the other thread's
        // test of it and its going to sleep, which would lose the notification.
        std::lock_guard<std::mutex> lock(m);
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
        release = true;
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    }
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    cv.notify_all();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // After the join the command's lock is free again, so the next call has to succeed; the
    // earlier refusals must leave nothing behind.
    other.join();
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_TRUE(command->computeValuesAt(x));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    auto list = add("x,x");
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    // A list has no single value per position. Unlike the refusals under the lock, this one is
    // expected to come with a message that quotes the function's text.
    EXPECT_FALSE(list->computeValuesAt(x));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
    EXPECT_TRUE(app_test::received("Invalid function (x,x)"));
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}
#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"

#include "app/DrawCenters/Graph/Commands/Shared/KRFunctionSampling.h"
}  // namespace
