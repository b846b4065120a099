// Each draw's sample against its law: a Kolmogorov-Smirnov distance with a
// fixed seed, measured against reference quantiles and cumulative
// probabilities (tests/data/random/distributions.txt, made with scipy by the
// script beside it). The distance is taken at the reference points only, so it
// never exceeds the full statistic and the usual critical value stays valid.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Utilities/QXRandom.h"
#include "tests/support/TestSupport.h"

namespace {

// Large enough for a narrow limit: the square root of 20,000 is about 141.4, so the critical value
// below is about 0.0115.
constexpr long kSample = 20000;
// The critical value at the 1% level for 20,000 draws (1.63 / sqrt(n)).
const double kCritical = 1.63 / std::sqrt(double(kSample));

// One line of the reference file: kind, name, two parameters, a colon, then numbers. What the
// numbers mean depends on the kind: quantiles at evenly spaced probabilities, cumulative
// probabilities for the counts 0, 1, 2 and so on, or pairs of a point and its density.
struct Law {
    std::string kind;
    std::string name;
    double a = 0;
    double b = 0;
    std::vector<double> values;
};

// Reads the same under any locale. A word that is no number leaves NaN, which compares unequal to
// everything, so a law with such a parameter is never found.
double number(const std::string& word) {
    double v = NAN;
    std::from_chars(word.data(), word.data() + word.size(), v);
    return v;
}

// The file is read at the first call and kept until the program ends, so pointers into the list
// stay valid. A file that cannot be opened gives an empty list, which the fixture test below
// reports.
const std::vector<Law>& laws() {
    static const std::vector<Law> all = [] {
        std::vector<Law> out;
        std::ifstream in(ambrel_test::dataDir() / "random" / "distributions.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            Law law;
            std::string a, b, colon, w;
            // The colon is read only to step over it; the words after it are the values.
            words >> law.kind >> law.name >> a >> b >> colon;
            law.a = number(a);
            law.b = number(b);
            while (words >> w) law.values.push_back(number(w));
            out.push_back(std::move(law));
        }
        return out;
    }();
    return all;
}

// Parameters are compared exactly. That works because a decimal such as 0.7 becomes the same
// double in the file and in the test's source. The result points into the shared list, or is null
// when no line matches.
const Law* find(const std::string& kind, const std::string& name, double a, double b) {
    for (const Law& law : laws())
        if (law.kind == kind && law.name == name && law.a == a && law.b == b) return &law;
    return nullptr;
}

// Largest gap between the sample's share at or below each reference quantile
// and that quantile's probability.
double distanceToQuantiles(std::vector<double> sample, const std::vector<double>& quantiles) {
    // The sample was passed by value, so sorting leaves the caller's order alone. The search below
    // needs it sorted.
    std::sort(sample.begin(), sample.end());
    double worst = 0;
    for (size_t i = 0; i < quantiles.size(); ++i) {
        // The quantiles cut the law into equal parts: with 999 of them the first stands for 1/1000
        // and the last for 999/1000.
        const double p = double(i + 1) / double(quantiles.size() + 1);
        // Draws equal to the quantile are counted too, as a cumulative probability includes its
        // own point.
        const auto below = std::upper_bound(sample.begin(), sample.end(), quantiles[i]) - sample.begin();
        worst = std::max(worst, std::abs(double(below) / double(sample.size()) - p));
    }
    return worst;
}

// The same for counts: the share of draws at or below k against F(k).
double distanceToCounts(const std::vector<int64_t>& sample, const std::vector<double>& cdf) {
    // Draws outside the table are not counted here but stay in the sample size used as divisor.
    // The shares at the tabulated counts are therefore still right.
    std::vector<double> atOrBelow(cdf.size(), 0);
    for (int64_t k : sample)
        if (k >= 0 && k < int64_t(cdf.size())) atOrBelow[size_t(k)] += 1;
    double worst = 0, running = 0;
    for (size_t k = 0; k < cdf.size(); ++k) {
        // The sum over counts up to k turns the tally into the number of draws at or below k.
        running += atOrBelow[k];
        worst = std::max(worst, std::abs(running / double(sample.size()) - cdf[k]));
    }
    return worst;
}

// A new generator for each sample: the result depends on the seed and the draw alone, not on which
// test ran before.
std::vector<double> drawn(uint32_t seed, const std::function<double(QXRandom&)>& draw) {
    QXRandom r(seed);
    std::vector<double> out(kSample);
    for (double& v : out) v = draw(r);
    return out;
}

}  // namespace

TEST(QXRandomLaw, FixtureIsThere) {
    ASSERT_GE(laws().size(), 26u) << "tests/data/random/distributions.txt is missing or short";
}

TEST(QXRandomLaw, UniformKinds) {
    std::vector<double> grid;
    // The points 0.001 to 0.999 are the quantiles of the uniform law on 0 to 1 itself, so no
    // reference file is needed here.
    for (int i = 1; i < 1000; ++i) grid.push_back(i / 1000.0);
    const std::pair<const char*, std::function<double(QXRandom&)>> kinds[] = {
        {"closed", [](QXRandom& r) { return r.UniformClosed(); }},
        {"half", [](QXRandom& r) { return r.UniformHalf(); }},
        {"open", [](QXRandom& r) { return r.UniformOpen(); }},
        {"half53", [](QXRandom& r) { return r.UniformHalf53(); }},
    };
    for (const auto& [name, draw] : kinds) EXPECT_LT(distanceToQuantiles(drawn(42, draw), grid), kCritical) << name;

    // The stretched array form: uniform on [-2, 3].
    QXRandom r(43);
    std::vector<double> sample(kSample);
    r.UniformClosed(sample.data(), -2.0, 3.0, kSample);
    std::vector<double> stretched;
    // Quantiles move with the law: 0.1 becomes -1.5 and 0.5 becomes 0.5.
    for (double p : grid) stretched.push_back(-2.0 + 5.0 * p);
    EXPECT_LT(distanceToQuantiles(sample, stretched), kCritical);
    // A law that is not the sample's is told apart: the check has teeth.
    EXPECT_GT(distanceToQuantiles(sample, grid), 10 * kCritical);
}

TEST(QXRandomLaw, ContinuousDraws) {
    struct Case {
        const char* law;
        double a, b;
        // The parameters are handed in by the loop, so the draw and the lookup of its reference
        // cannot use different ones.
        std::function<double(QXRandom&, double, double)> draw;
    };
    const Case cases[] = {
        {"normal", 1.5, 2.0, [](QXRandom& r, double a, double b) { return r.Normal(a, b); }},
        {"gamma", 0.5, 2.0, [](QXRandom& r, double a, double b) { return r.Gamma(a, b); }},
        {"gamma", 1.0, 1.0, [](QXRandom& r, double a, double b) { return r.Gamma(a, b); }},
        {"gamma", 2.5, 1.0, [](QXRandom& r, double a, double b) { return r.Gamma(a, b); }},
        {"gamma", 11.0, 1.0, [](QXRandom& r, double a, double b) { return r.Gamma(a, b); }},
        {"gamma", 12.0, 1.0, [](QXRandom& r, double a, double b) { return r.Gamma(a, b); }},
        {"gamma", 37.3, 0.5, [](QXRandom& r, double a, double b) { return r.Gamma(a, b); }},
        {"beta", 0.7, 2.5, [](QXRandom& r, double a, double b) { return r.Beta(a, b); }},
        {"beta", 3.0, 3.0, [](QXRandom& r, double a, double b) { return r.Beta(a, b); }},
        {"pareto", 2.5, 1.5, [](QXRandom& r, double a, double b) { return r.Pareto(a, b); }},
        {"weibull", 2.0, 1.5, [](QXRandom& r, double a, double b) { return r.Weibull(a, b); }},
    };
    for (const Case& c : cases) {
        const Law* law = find("quantiles", c.law, c.a, c.b);
        // The lookup is checked before use, since the pointer is followed two lines further on.
        ASSERT_NE(law, nullptr) << c.law << " " << c.a << " " << c.b;
        // Every case starts from the same seed, so adding or removing a case does not change the
        // samples of the others.
        const auto sample = drawn(1234, [&](QXRandom& r) { return c.draw(r, c.a, c.b); });
        EXPECT_LT(distanceToQuantiles(sample, law->values), kCritical) << c.law << " " << c.a << " " << c.b;
    }
}

TEST(QXRandomLaw, NormalArraysKeepBothHalves) {
    // Both halves of every pair must follow the law: check each on its own.
    const Law* standard = find("quantiles", "normal", 0.0, 1.0);
    const Law* shifted = find("quantiles", "normal", 1.5, 2.0);
    ASSERT_TRUE(standard && shifted);
    QXRandom r(77);
    // Twice the usual size, so that each half alone has the 20,000 values the critical value is
    // made for.
    std::vector<double> values(2 * kSample);
    r.Normal(values.data(), long(values.size()));
    std::vector<double> cosines, sines;
    // Neighbours come from one pair. Tested together, a fault in one half could be hidden by the
    // other.
    for (size_t i = 0; i < values.size(); i += 2) {
        cosines.push_back(values[i]);
        sines.push_back(values[i + 1]);
    }
    EXPECT_LT(distanceToQuantiles(cosines, standard->values), kCritical);
    EXPECT_LT(distanceToQuantiles(sines, standard->values), kCritical);
    QXRandom s(78);
    std::vector<double> scaled(kSample + 1);  // odd: the last value from one more pair
    s.Normal(1.5, 2.0, scaled.data(), long(scaled.size()));
    EXPECT_LT(distanceToQuantiles(scaled, shifted->values), kCritical);
}

TEST(QXRandomLaw, CountingDraws) {
    struct Case {
        const char* law;
        // The Poisson law has one parameter; its b is 0 to match the file and is not used for the
        // draw.
        double a, b;
    };
    const Case cases[] = {{"binomial", 0.3, 10},  {"binomial", 0.6, 250}, {"binomial", 0.02, 1000},
                          {"poisson", 4.0, 0},    {"poisson", 10.5, 0},   {"poisson", 250.0, 0}};
    for (const Case& c : cases) {
        const Law* law = find("cdf", c.law, c.a, c.b);
        ASSERT_NE(law, nullptr) << c.law << " " << c.a;
        QXRandom r(555);
        std::vector<int64_t> sample(kSample);
        // Drawn one by one from a single generator, with the case's name choosing the law. For the
        // binomial law a is the probability and b the number of trials.
        for (int64_t& k : sample)
            k = std::string(c.law) == "binomial" ? r.Binomial(c.a, int64_t(c.b)) : r.Poisson(c.a);
        EXPECT_LT(distanceToCounts(sample, law->values), kCritical) << c.law << " " << c.a << " " << c.b;
    }
}

TEST(QXRandomLaw, DensitiesMatchTheReference) {
    int checked = 0;
    for (const Law& law : laws()) {
        if (law.kind != "pdf") continue;
        // Values are taken in pairs, and the condition on i + 1 keeps a last value without a
        // partner from being read as one.
        for (size_t i = 0; i + 1 < law.values.size(); i += 2) {
            const double x = law.values[i], expected = law.values[i + 1];
            // A name that none of the lines below knows leaves NaN, which fails the comparison
            // instead of passing unnoticed.
            double got = NAN;
            if (law.name == "gamma") got = QXPDF_Gamma(x, law.a, law.b);
            if (law.name == "beta") got = QXPDF_Beta(x, law.a, law.b);
            if (law.name == "pareto") got = QXPDF_Pareto(x, law.a, law.b);
            if (law.name == "weibull") got = QXPDF_Weibull(x, law.a, law.b);
            // The tolerance is absolute for densities up to 1 and relative above: an expected 5
            // allows 5e-12.
            EXPECT_NEAR(got, expected, 1e-12 * std::max(1.0, expected)) << law.name << " at " << x;
            ++checked;
        }
    }
    // Without this the test would pass on a file that holds no densities.
    EXPECT_GE(checked, 25);
}
