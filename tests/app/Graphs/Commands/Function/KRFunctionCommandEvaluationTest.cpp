// The function command's numerical core against independent references: the
// sample offsets against numpy's Mersenne Twister, refined extrema against
// scipy's bounded minimiser, roots against scipy's root finder; the sample
// positions, poles, regions between curves and the values computed columns
// ask for.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/Graphs/Commands/Shared/KRFunctionSampling.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "tests/app/Graphs/Commands/Function/KRFunctionCommandTestSupport.h"

namespace {

using namespace function_test;

// A text that does not parse is recorded as a failure, yet null is still returned: a fatal
// assertion cannot be used in a function that returns a value.
VQExpression::Ptr parse(const std::string& text) {
    auto e = VQExpression::createFromString(text);
    EXPECT_TRUE(e) << text;
    return e;
}

double valueOf(const std::string& text, double x) {
    return parse(text)->evaluateNumberAt(VQExprValue(x)).doubleValue();
}

TEST(KRFunctionCommandEvaluation, TheSampleOffsetsAreAnIndependentMersenneTwisterStream) {
    // Adding 0.5 to the 32-bit draw n before dividing keeps the quotient strictly between 0 and 1,
    // so the offset lies strictly between -0.35 and 0.35. repr prints enough digits to read the
    // same double back, which the comparison for equality below relies on.
    const std::vector<double> reference = pythonNumbers(R"(
import numpy as np
generator = np.random.MT19937(0)
generator._legacy_seeding(5489)
for n in generator.random_raw(10000):
    print(repr(((int(n) + 0.5) / 2**32 - 0.5) * 0.7))
)");
    const std::vector<double>& table = KRFunctionSampling::sampleOffsets();
    ASSERT_EQ(table.size(), 10000u);
    ASSERT_EQ(reference.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(table[i], reference[i]) << "offset " << i;
    EXPECT_EQ(&table, &KRFunctionSampling::sampleOffsets()) << "built once";
    const auto [low, high] = std::minmax_element(table.begin(), table.end());
    // With offsets under 0.35 of a step, two neighbours moved towards each other still keep more
    // than 0.3 of a step between them, so the samples stay in increasing order.
    EXPECT_GT(*low, -0.35);
    EXPECT_LT(*high, 0.35);
}

TEST(KRFunctionCommandEvaluation, SamplesStartAndEndAtTheEndsAndStayWithinAStepOfTheGrid) {
    struct Case {
        double a, b;
        int n;
        bool linear;
    };
    const std::vector<double>& offsets = KRFunctionSampling::sampleOffsets();
    // The counts straddle the table's length: 3000 and 9999 samples are shifted, while 10000 and
    // 12000 are expected on the even grid. The logarithmic cases start at 1 because the lower end
    // must have a logarithm.
    for (const Case c : {Case{0, 10, 3000, true}, Case{-2, 1, 9999, true}, Case{0, 1, 10000, true},
                         Case{1, 1000, 3000, false}, Case{1, 1000, 12000, false}}) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " n=" << c.n << (c.linear ? " linear" : " log"));
        auto curve = KRFunctionSampling::computeFunction(parse("x"), c.a, c.b, c.n, c.linear);
        ASSERT_TRUE(curve);
        const Points p = pointsOf(*curve);
        ASSERT_EQ(p.x.size(), size_t(c.n));
        EXPECT_EQ(p.x.front(), c.a);
        EXPECT_EQ(p.x.back(), c.b);
        const double from = c.linear ? c.a : std::log(c.a);
        // n samples leave n - 1 steps, measured in x or in log x. For 0..10 with 3000 samples d is
        // 10 / 2999, about 0.00333.
        const double d = ((c.linear ? c.b : std::log(c.b)) - from) / (c.n - 1);
        const bool shifted = c.n < 10000;
        // The two ends are left out because they carry no offset and are checked exactly above.
        // Sample i uses offsets[i], so offsets[0] is skipped and not handed to sample 1.
        for (int i = 1; i + 1 < c.n; ++i) {
            const double u = c.linear ? p.x[i] : std::log(p.x[i]);
            const double expected = from + (i + (shifted ? offsets[i] : 0)) * d;
            ASSERT_NEAR(u, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << "sample " << i;
            ASSERT_LT(std::fabs(u - (from + i * d)), 0.35 * d);
            ASSERT_GT(p.x[i], p.x[i - 1]);
        }
        auto again = KRFunctionSampling::computeFunction(parse("x"), c.a, c.b, c.n, c.linear);
        EXPECT_EQ(pointsOf(*again).x, p.x) << "the same offsets in every call";
    }
}

TEST(KRFunctionCommandEvaluation, AConstantGivesEqualValuesAndAnUnusableFunctionNoCurve) {
    auto constant = KRFunctionSampling::computeFunction(parse("2"), 0, 1, 3000, true);
    ASSERT_TRUE(constant);
    const Points p = pointsOf(*constant);
    EXPECT_EQ(p.f.size(), 3000u);
    EXPECT_TRUE(std::all_of(p.f.begin(), p.f.end(), [](double v) { return v == 2; }));
    EXPECT_FALSE(KRFunctionSampling::computeFunction(parse("x,x"), 0, 1, 3000, true)) << "a list is no curve";
    EXPECT_FALSE(KRFunctionSampling::computeFunction(nullptr, 0, 1, 3000, true));
}

TEST(KRFunctionCommandEvaluation, ExtremaAreRefinedToWhereScipysMinimiserFindsThem) {
    struct Case {
        const char* function;
        double a, b;
        bool maximum;
    };
    const std::vector<Case> cases{{"sin(x)", 0, 3, true},
                                  {"x^2-2*x", -1, 3, false},
                                  {"x*exp(-x)", 0, 5, true},
                                  {"cos(3*x)", 0.5, 1.5, false}};
    std::string script = "import numpy as np\nfrom scipy.optimize import minimize_scalar\n";
    for (const Case& c : cases) {
        std::string python = c.function;
        // Python reads ^ as exclusive or, so x^2-2*x has to become x**2-2*x. The loop needs no
        // step because each replacement removes one ^, and it ends when none is left.
        for (size_t at; (at = python.find('^')) != std::string::npos;) python.replace(at, 1, "**");
        // The minimiser has no maximum mode, so a maximum is found as the minimum of the negated
        // function. Each case prints one number, which keeps reference[k] in line with cases[k].
        script += std::string("r = minimize_scalar(lambda x: ") + (c.maximum ? "-" : "") + "(" + python +
                  "), bounds=(" + exact(c.a) + ", " + exact(c.b) + "), method='bounded', options={'xatol': 1e-12})\n"
                  "print(repr(float(r.x)))\n";
    }
    for (const char* name : {"sin", "cos", "exp"})
        script.insert(script.find("r = "), std::string(name) + " = np." + name + "\n");
    const std::vector<double> reference = pythonNumbers(script);
    ASSERT_EQ(reference.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].function);
        auto curve = KRFunctionSampling::computeFunction(parse(cases[k].function), cases[k].a, cases[k].b, 3000, true);
        ASSERT_TRUE(curve);
        const Points p = pointsOf(*curve);
        // The test does not assume which sample was refined; it takes the one nearest to the
        // reference. A function is flat at its extremum, which limits how precisely a minimiser
        // that compares values can place it, hence the 1e-7 below.
        const auto closest = std::min_element(p.x.begin(), p.x.end(), [&](double u, double v) {
            return std::fabs(u - reference[k]) < std::fabs(v - reference[k]);
        });
        // A plain sample lies up to half a step (5e-4) away; the refined one far closer.
        EXPECT_NEAR(*closest, reference[k], 1e-7);
        // A sample moved in x without a new value would lie off the curve; this catches that.
        EXPECT_DOUBLE_EQ(p.f[size_t(closest - p.x.begin())], valueOf(cases[k].function, *closest));
    }
}

TEST(KRFunctionCommandEvaluation, AFunctionWithoutDerivativeKeepsItsPlainSamplesWithoutAMessage) {
    auto curve = KRFunctionSampling::computeFunction(parse("max(x,1-x)"), 0, 1, 101, true);
    ASSERT_TRUE(curve);
    const Points p = pointsOf(*curve);
    const std::vector<double>& offsets = KRFunctionSampling::sampleOffsets();
    // The step is 0.01 and the kink sits at 0.5, the grid position of sample 50. That sample keeps
    // its ordinary offset, so a missing derivative means no refinement and not an error.
    EXPECT_NEAR(p.x[50], (50 + offsets[50]) / 100, 1e-15) << "the minimum's sample is not moved";
    EXPECT_TRUE(app_test::messages().empty());
}

TEST(KRFunctionCommandEvaluation, OnlyCurvesThatRunOffPastTwentyOnBothSidesAreSplitAtPoles) {
    struct Case {
        const char* function;
        double a, b;
        bool split;
    };
    // 1/x and tan(x), with its pole near 1.571, run past 20 in both directions. 30*x passes 20
    // upwards but does not go below 0 here, and 15*x changes sign but stays within 15, so neither
    // steepness nor a change of sign alone may split a curve.
    for (const Case c : {Case{"1/x", -1, 1, true}, Case{"tan(x)", 0, 3, true}, Case{"x^2", 0, 1, false},
                         Case{"30*x", 0, 1, false}, Case{"15*x", -1, 1, false}}) {
        SCOPED_TRACE(c.function);
        auto curve = KRFunctionSampling::computeFunction(parse(c.function), c.a, c.b, 3000, true);
        ASSERT_TRUE(curve);
        if (!c.split) {
            EXPECT_EQ(curve->numberOfSegments(), 1);
            EXPECT_EQ(curve->numberOfPoints(), 3000);
            continue;
        }
        EXPECT_GE(curve->numberOfSegments(), 2);
        // No segment crosses the pole from one infinity to the other.
        ForEachPlot1DSegment(curve->plotPointer()->data(), [&](const Plot1DSegment& s) {
            // The data alternate x and value, so v[2 * k + 1] is the value of point k and v[2 * k
            // + 3] that of the next. The loop stops before s.last() because it looks one point
            // ahead.
            const double* v = curve->plotPointer()->data().Pointer();
            for (long k = s.first(); k < s.last(); ++k)
                EXPECT_FALSE((v[2 * k + 1] > 20 && v[2 * k + 3] < -20) || (v[2 * k + 1] < -20 && v[2 * k + 3] > 20));
        });
    }
}

TEST(KRFunctionCommandEvaluation, RootsAreWhereScipysRootFinderFindsThemOrNone) {
    struct Case {
        const char* function;
        const char* python;
        double a, b;
    };
    // Scipy's brentq needs opposite signs at the two ends, so new cases must have them: x^2-2 goes
    // from -2 at 0 to 2 at 2.
    const std::vector<Case> cases{{"x^2-2", "x**2-2", 0, 2},
                                  {"cos(x)", "np.cos(x)", 1, 2},
                                  {"x^3-x-1", "x**3-x-1", 1, 2},
                                  {"exp(x)-3", "np.exp(x)-3", 0, 2}};
    std::string script = "import numpy as np\nfrom scipy.optimize import brentq\n";
    for (const Case& c : cases)
        script += std::string("print(repr(brentq(lambda x: ") + c.python + ", " + exact(c.a) + ", " + exact(c.b) +
                  ", xtol=1e-15)))\n";
    const std::vector<double> reference = pythonNumbers(script);
    ASSERT_EQ(reference.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const auto root = KRFunctionSampling::findRootOf(parse(cases[k].function), cases[k].a, cases[k].b);
        ASSERT_TRUE(root) << cases[k].function;
        EXPECT_NEAR(*root, reference[k], 1e-12) << cases[k].function;
    }
    EXPECT_NEAR(*KRFunctionSampling::findRootOf(parse("x^2-2"), 0, 2), 1.41421356, 1e-8);
    EXPECT_FALSE(KRFunctionSampling::findRootOf(parse("x^2+1"), -1, 1)) << "a step leaves the interval";
    EXPECT_FALSE(KRFunctionSampling::findRootOf(parse("x-5"), 0, 1)) << "the root lies outside";
    EXPECT_FALSE(KRFunctionSampling::findRootOf(parse("max(x,1)"), 0, 2)) << "no derivative";
}

TEST(KRFunctionCommandEvaluation, RegionsBetweenACurveAndALowerFunctionAreClosedOutlines) {
    auto curve = KRFunctionSampling::computeFunction(parse("x^2"), 0, 1, 50, true);
    VQBoundingRange range = VQBoundingRangeCreateInvalid();
    auto region = KRFunctionSampling::connectWithFunction(curve, parse("0"), &range);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->numberOfSegments(), 1);
    const Points p = pointsOf(*region), c = pointsOf(*curve);
    // Fifty samples give a hundred points: the lower function from left to right, then the curve
    // from right to left. Index 99 - k undoes the reversal, so point 99 is the curve's first
    // sample.
    ASSERT_EQ(p.x.size(), 100u);
    for (size_t k = 0; k < 50; ++k) {
        EXPECT_EQ(p.x[k], c.x[k]);
        EXPECT_EQ(p.f[k], 0);
        EXPECT_EQ(p.x[99 - k], c.x[k]) << "back along the curve";
        EXPECT_EQ(p.f[99 - k], c.f[k]);
    }
    EXPECT_TRUE(range.couldBeFound);
    // The range covers the lower function's values, which are 0 throughout, and not the curve's,
    // which reach 1.
    EXPECT_EQ(range.minR, 0);
    EXPECT_EQ(range.maxR, 0);

    // Places points exactly where they are wanted, since sampled positions are offset and could
    // miss the pole at 0.5. The values are a constant 5.
    auto plotOf = [](std::vector<double> x) {
        std::vector<double> f(x.size(), 5);
        auto X = VQDoubleArrayContainer::createArrayOfLength(x.size());
        auto F = VQDoubleArrayContainer::createArrayOfLength(x.size());
        std::copy(x.begin(), x.end(), X->mutableDoublePointer());
        std::copy(f.begin(), f.end(), F->mutableDoublePointer());
        return VQContainerPlot1D::createWithDomainAndValues(X, F);
    };
    // The lower function is infinite at 0.5: one region on either side.
    auto split = KRFunctionSampling::connectWithFunction(plotOf({0, 0.25, 0.5, 0.75, 1}), parse("1/(x-0.5)"), nullptr);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->numberOfSegments(), 2);
    // Dropping the point at 0.5 leaves two runs of two, and each run contributes two lower and two
    // upper points: 2 * (2 + 2) = 8.
    EXPECT_EQ(split->numberOfPoints(), 8);
    EXPECT_FALSE(KRFunctionSampling::connectWithFunction(plotOf({0, 0.5, 1}), parse("1/(x-0.5)"), nullptr))
        << "runs of one point make no region";
}

struct ValuesFixture : FunctionFixture {};

TEST_F(ValuesFixture, ComputedColumnsGetTheFunctionsValuesAndNeverWait) {
    auto command = add("2*x+a");
    // Collects the constants of the expression so that at(0) finds a. With a = 3 the inputs 0, 1,
    // 2 give 3, 5, 7.
    command->updateDynamicConstants();
    command->constants().at(0)->numberField().setNumberStringRecordUndo("3", false);
    auto x = VQDoubleArrayContainer::createArrayOfLength(3);
    for (int i = 0; i < 3; ++i) x->setValueAtIndex(i, i);
    auto values = command->computeValuesAt(x);
    ASSERT_TRUE(values);
    EXPECT_EQ(std::vector<double>(values->constDoublePointer(), values->constDoublePointer() + 3),
              (std::vector<double>{3, 5, 7}));

    auto constant = add("4");
    auto fours = constant->computeValuesAt(x);
    ASSERT_TRUE(fours);
    EXPECT_EQ(fours->length(), 3);
    EXPECT_EQ(fours->valueAtIndex(2), 4);

    // Asked again from inside its own computation, or while another thread computes: none, at once.
    auto inside = command->lockForDerivedData().run([&] { return command->computeValuesAt(x); });
    // There are two levels here: inside itself tells that run executed the callback, and *inside
    // is the callback's own result, null because the lock was already taken.
    ASSERT_TRUE(inside);
    EXPECT_FALSE(*inside);
    std::mutex m;
    std::condition_variable cv;
    bool holding = false, release = false;
    std::thread other([&] {
        command->lockForDerivedData().run([&] {
            std::unique_lock<std::mutex> lock(m);
            holding = true;
            cv.notify_all();
            // Waiting gives up m but not the lock for derived data, which stays held until the
            // callback returns.
            cv.wait(lock, [&] { return release; });
            return 0;
        });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        // The flag counts, not the notification: if the other thread signalled before this wait
        // began, the predicate is already true.
        cv.wait(lock, [&] { return holding; });
    }
    // Keep this check non-fatal: an ASSERT would leave the test while the thread is still
    // joinable, and destroying it then ends the whole program.
    EXPECT_FALSE(command->computeValuesAt(x));
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    other.join();
    EXPECT_TRUE(command->computeValuesAt(x));

    auto list = add("x,x");
    EXPECT_FALSE(list->computeValuesAt(x));
    EXPECT_TRUE(app_test::received("Invalid function (x,x)"));
}

}  // namespace
