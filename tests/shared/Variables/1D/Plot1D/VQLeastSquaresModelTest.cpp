// A model fitted as code with its closed-form derivatives must find what the
// fit of the same expression (forward differences) finds, on one block of
// rows and on many, weighted or not; a shared workspace changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Plot1D/VQLeastSquaresModel.h"
#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_least_squares_model_test_file {

namespace {

using Dictionary = std::shared_ptr<VQDictionary>;

// The values become an n by 1 by 1 array. An empty vector gives an array of length zero, which the
// "no points" case below relies on.
VQDoubleArrayContainer::Ptr container(const std::vector<double>& values) {
    MutableDoubleArray a(static_cast<long>(values.size()), 1, 1);
    for (size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i)) = values[i];
    return VQDoubleArrayContainer::createArrayWithConstObject(a);
}

Dictionary guess(std::initializer_list<std::pair<const char*, double>> values) {
    auto d = VQDictionary::create();
    for (const auto& [name, value] : values) d->set(name, VQNumber::real(value));
    return d;
}

// A null dictionary, a missing key and a value that is not a number all come back as NAN. NAN
// equals nothing, itself included, so an EXPECT_EQ of two missing results fails instead of passing
// unnoticed.
double number(const Dictionary& d, const std::string& key) {
    const VQValue* v = d ? d->find(key) : nullptr;
    return v && VQAsNumber(*v) ? VQAsNumber(*v)->doubleValue() : NAN;
}

// Offset + A·exp(−(x − Center)²/B) as code, parameters A, B, Center, Offset.
VQLeastSquaresModel bell() {
    VQLeastSquaresModel model;
    // This order sets the index of each parameter in p and in d below: p[0] is A, p[1] is B, p[2]
    // is Center, p[3] is Offset. Reordering the names means reordering both functions.
    model.names = {"A", "B", "Center", "Offset"};
    model.values = [](const double* p, const double* x, int64_t n, double* f) {
        for (int64_t i = 0; i < n; ++i) f[i] = p[3] + p[0] * std::exp(-(x[i] - p[2]) * (x[i] - p[2]) / p[1]);
    };
    // One column per parameter, each the partial derivative of the model value itself, not of a
    // residual. With A = 2, B = 1, Center = 0 and x = 1, u is 1 and e is 0.368, so the row reads
    // 0.368, 0.736, 1.472, 1.
    model.derivatives = [](const double* p, const double* x, int64_t n, double* const* d) {
        for (int64_t i = 0; i < n; ++i) {
            const double u = x[i] - p[2], e = std::exp(-u * u / p[1]);
            d[0][i] = e;
            d[1][i] = p[0] * e * u * u / (p[1] * p[1]);
            d[2][i] = 2 * p[0] * e * u / p[1];
            d[3][i] = 1;
        }
    };
    return model;
}

struct Points {
    std::vector<double> x, y, w;
};

// A noisy bell curve over [-5, 5] (a fixed pseudo-random sequence), weights 0.5 … 2.
Points noisyBell(int n) {
    Points p;
    uint64_t state = 12345;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps modulo 2^64, so the sequence is the same on each run and
        // platform.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 53 bits, as many as a double holds exactly; dividing by 2^53 gives a
        // value in [0, 1), and the noise lies in [-0.1, 0.1).
        const double noise = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * 0.2;
        // Dividing by n - 1 puts the last point at exactly 5; n must be at least 2, since n = 1
        // would give 0/0.
        const double x = -5 + 10.0 * i / (n - 1);
        p.x.push_back(x);
        p.y.push_back(0.3 + 2.5 * std::exp(-(x - 0.7) * (x - 0.7) / 1.8) + noise);
        // 7 and 11 have no common factor, so any 11 rows in a row take all 11 weights; row 1 gets
        // 0.5 + 1.5 * 7 / 10 = 1.55.
        p.w.push_back(0.5 + 1.5 * ((i * 7) % 11) / 10.0);
    }
    return p;
}

}  // namespace

TEST(VQLeastSquaresModel, FindsWhatTheFitOfTheSameExpressionFinds) {
    // The names match those in bell(), so one start dictionary and one list of result names serve
    // both fits.
    const VQContainerPlot1D::Expression expression = VQExpression::createFromString("Offset + A*exp(-(x-Center)^2/B)");
    ASSERT_TRUE(expression);
    const Dictionary start = guess({{"A", 2}, {"B", 1}, {"Center", 0}, {"Offset", 0}});
    // One block of the minimiser's rows, and many blocks on the team.
    for (const int n : {500, 60001}) {
        for (const bool weighted : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (weighted ? " weighted" : ""));
            const Points p = noisyBell(n);
            // A null pointer stands for an unweighted fit in both calls below.
            const auto weights = weighted ? container(p.w) : nullptr;
            const Dictionary byCode =
                VQFitLeastSquaresModel(bell(), container(p.x), container(p.y), start, weights, nullptr, nullptr);
            const auto plot = VQContainerPlot1D::createWithDomainAndValues(container(p.x), container(p.y));
            const Dictionary byExpression = plot->nonlinearFitInitialGuessWeightsWarnings(expression, start, weights, nullptr);
            for (const char* name : {"A", "B", "Center", "Offset"}) {
                const double a = number(byCode, name), b = number(byExpression, name);
                ASSERT_TRUE(std::isfinite(a)) << name;
                // The tolerance is relative above 1 and absolute below it: about 1.8e-7 for B near
                // 1.8, but 1e-7 for Center near 0.7. The two kinds of derivative take slightly
                // different steps, so exact equality is not asked for.
                EXPECT_NEAR(a, b, 1e-7 * std::max(1.0, std::fabs(b))) << name;
            }
            // Agreement alone would also pass if both fits stopped at the same wrong point, so one
            // parameter is held against the value that made the data.
            EXPECT_NEAR(number(byCode, "Center"), 0.7, 0.05);
        }
    }
}

TEST(VQLeastSquaresModel, OneWorkspaceAcrossFitsGivesTheSameAnswers) {
    const Points p = noisyBell(20000);
    const Dictionary start = guess({{"A", 2}, {"B", 1}, {"Center", 0}, {"Offset", 0}});
    const Dictionary alone = VQFitLeastSquaresModel(bell(), container(p.x), container(p.y), start, nullptr, nullptr, nullptr);
    LMWorkspace room;
    // A smaller fit first leaves the room too small; the larger one grows it, the next reuses it.
    const Points small = noisyBell(3000);
    VQFitLeastSquaresModel(bell(), container(small.x), container(small.y), start, nullptr, &room, nullptr);
    for (int again = 0; again < 2; ++again) {
        const Dictionary shared = VQFitLeastSquaresModel(bell(), container(p.x), container(p.y), start, nullptr, &room, nullptr);
        // Exact equality, because values left in the workspace by an earlier fit must not reach
        // the arithmetic of the next.
        for (const char* name : {"A", "B", "Center", "Offset"}) EXPECT_EQ(number(shared, name), number(alone, name)) << name;
    }
}

TEST(VQLeastSquaresModel, InputsThatCannotBeFittedGiveAnEmptyAnswer) {
    const Points p = noisyBell(10);
    // No parameter gets a starting value here. The comparison at the end therefore also needs a
    // fit without guesses to return a Center.
    const Dictionary start = guess({});
    struct Case {
        const char* what;
        std::vector<double> x, y;
    } cases[] = {
        {"x and y of different lengths", p.x, std::vector<double>(p.y.begin(), p.y.end() - 1)},
        {"fewer points than parameters", {1, 2, 3}, {1, 2, 3}},
        {"no points", {}, {}},
    };
    for (const Case& c : cases) {
        const Dictionary fit = VQFitLeastSquaresModel(bell(), container(c.x), container(c.y), start, nullptr, nullptr, nullptr);
        // A refused fit is an empty dictionary, not a null pointer, so callers can look up keys
        // without a null check.
        ASSERT_TRUE(fit) << c.what;
        EXPECT_TRUE(fit->empty()) << c.what;
    }
    // This model names a parameter but has neither function set; it must be turned down before
    // either is called.
    VQLeastSquaresModel none;
    none.names = {"A"};
    EXPECT_TRUE(VQFitLeastSquaresModel(none, container(p.x), container(p.y), start, nullptr, nullptr, nullptr)->empty());
    // Weights of another length are dropped, as for an expression.
    const Dictionary plain = VQFitLeastSquaresModel(bell(), container(p.x), container(p.y), start, nullptr, nullptr, nullptr);
    const Dictionary dropped =
        VQFitLeastSquaresModel(bell(), container(p.x), container(p.y), start, container({1, 2}), nullptr, nullptr);
    EXPECT_EQ(number(plain, "Center"), number(dropped, "Center"));
}

}  // namespace vq_least_squares_model_test_file
