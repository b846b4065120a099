// The program's own sine and cosine: their error against the long-double
// functions over the ranges that stress the reduction, the values IEEE
// fixes, and the same bits whichever form computes an entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExprSineCosine.h"
#include "ExpressionTestSupport.h"

namespace {

// |got - exact| in units of the last place of the double nearest the exact value.
double ulpsOff(double got, long double exact) {
    const double nearest = static_cast<double>(exact);
    if (std::isnan(nearest)) return std::isnan(got) ? 0 : 1e9;
    int e = 0;
    std::frexp(nearest == 0 ? 0x1p-1074 : nearest, &e);
    const double ulp = std::max(std::ldexp(1.0, e - 53), 0x1p-1074);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

struct Range {
    const char* name;
    std::vector<double> values;
};

// Uniform in [a, b]; log-uniform in [a, b] with both signs; the doubles
// nearest k pi/2 and their neighbours, k below `multiples`.
std::vector<double> uniform(double a, double b, std::mt19937_64& g) {
    std::vector<double> v(20000);
    std::uniform_real_distribution<double> d(a, b);
    for (double& x : v) x = d(g);
    return v;
}
std::vector<double> logUniform(double a, double b, std::mt19937_64& g) {
    std::vector<double> v(20000);
    std::uniform_real_distribution<double> d(std::log(a), std::log(b));
    for (double& x : v) x = std::exp(d(g)) * ((g() & 1) ? 1 : -1);
    return v;
}
std::vector<double> nearMultiplesOfHalfPi(int64_t multiples, std::mt19937_64& g) {
    std::vector<double> v;
    for (int i = 0; i < 4000; ++i) {
        const int64_t k = static_cast<int64_t>(g() % static_cast<uint64_t>(multiples));
        double x = static_cast<double>(static_cast<long double>(k) * 1.5707963267948966192313216916397514L);
        for (int step = 0; step < 2; ++step) x = std::nextafter(x, -1e300);
        for (int step = 0; step < 5; ++step, x = std::nextafter(x, 1e300)) v.push_back(x);
    }
    return v;
}
std::vector<double> subnormals(std::mt19937_64& g) {
    std::vector<double> v(20000);
    for (double& x : v) {
        const uint64_t bits = (g() & 0x000fffffffffffffull) | ((g() & 1) << 63);
        std::memcpy(&x, &bits, sizeof x);
    }
    return v;
}

// At most 1 ulp everywhere (the system library's vector forms, which the
// evaluator took before, were up to 3.5 ulp off in the middle ranges).
TEST(VQExprSineCosine, WithinOneUlpOverEveryRange) {
    std::mt19937_64 g(7);
    const Range ranges[] = {
        {"tiny", logUniform(1e-300, 1e-8, g)},
        {"subnormal", subnormals(g)},
        {"[-1, 1]", uniform(-1, 1, g)},
        {"[-pi, pi]", uniform(-3.2, 3.2, g)},
        {"[0, 100]", uniform(0, 100, g)},
        {"near k pi/2, k < 1e5", nearMultiplesOfHalfPi(100000, g)},
        {"near k pi/2, k < 6.6e5", nearMultiplesOfHalfPi(667000, g)},
        {"[1e3, 1e5]", uniform(1e3, 1e5, g)},
        {"[1e5, 2^20]", uniform(1e5, 0x1p20, g)},
        {"[2^20, 1e10]", logUniform(0x1p20, 1e10, g)},
        {"huge", logUniform(1e10, 1e308, g)},
    };
    for (const Range& r : ranges) {
        std::vector<double> s(r.values.size()), c(r.values.size());
        const auto n = static_cast<int64_t>(r.values.size());
        VQSineCosineD(false, s.data(), r.values.data(), n);
        VQSineCosineD(true, c.data(), r.values.data(), n);
        double worstSine = 0, worstCosine = 0;
        for (size_t i = 0; i < r.values.size(); ++i) {
            const long double x = r.values[i];
            worstSine = std::max(worstSine, ulpsOff(s[i], sinl(x)));
            worstCosine = std::max(worstCosine, ulpsOff(c[i], cosl(x)));
        }
        EXPECT_LE(worstSine, 1.0) << "sin over " << r.name;
        EXPECT_LE(worstCosine, 1.0) << "cos over " << r.name;
    }
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(VQExprSineCosine, ZerosInfinitiesAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(sameBits(VQSine(0.0), 0.0));
    EXPECT_TRUE(sameBits(VQSine(-0.0), -0.0));
    EXPECT_EQ(VQCosine(0.0), 1.0);
    EXPECT_EQ(VQCosine(-0.0), 1.0);
    for (double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(VQSine(x))) << x;
        EXPECT_TRUE(std::isnan(VQCosine(x))) << x;
    }
    // sin of a subnormal or tiny value is the value itself, cos is 1
    for (double x : {0x1p-1074, -0x1p-1074, 1e-310, 0x1p-1022, -3e-9}) {
        EXPECT_TRUE(sameBits(VQSine(x), x)) << x;
        EXPECT_EQ(VQCosine(x), 1.0) << x;
    }
}

// The eight-lane, four-lane and plain forms, a value alone and in a block
// of any length give each entry the same bits, on both sides of 2^20 (where
// the math library's scalar forms take over).
TEST(VQExprSineCosine, EveryFormGivesTheSameBits) {
    std::mt19937_64 g(11);
    std::vector<double> x;
    for (double v : {0x1p20, -0x1p20, std::nextafter(0x1p20, 1e300), 0.7853981633974483, 2.356194490192345,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -0.0})
        x.push_back(v);
    for (int i = 0; i < 3000; ++i) {
        const uint64_t bits = g();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        x.push_back(i % 3 == 0 ? v : std::ldexp(static_cast<double>(bits >> 11) * 0x1p-53 - 0.5, i % 48 - 20));
    }
    const auto n = static_cast<int64_t>(x.size());
    for (bool cosine : {false, true}) {
        std::vector<double> block(x.size()), plain(x.size()), four(x.size()), eight(x.size());
        VQSineCosineD(cosine, block.data(), x.data(), n);
        VQSineCosinePlain(cosine, plain.data(), x.data(), n);
        const bool haveFour = VQSineCosineAVX2(cosine, four.data(), x.data(), n);
        const bool haveEight = VQSineCosineAVX512(cosine, eight.data(), x.data(), n);
        std::vector<double> inPlace = x;
        VQSineCosineD(cosine, inPlace.data(), inPlace.data(), n);
        for (size_t i = 0; i < x.size(); ++i) {
            const double alone = cosine ? VQCosine(x[i]) : VQSine(x[i]);
            if (std::isnan(block[i])) {
                EXPECT_TRUE(std::isnan(plain[i]) && std::isnan(alone)) << x[i];
                continue;
            }
            EXPECT_TRUE(sameBits(block[i], plain[i])) << cosine << " " << x[i];
            EXPECT_TRUE(sameBits(block[i], alone)) << cosine << " " << x[i];
            EXPECT_TRUE(sameBits(block[i], inPlace[i])) << cosine << " " << x[i];
            if (haveFour) EXPECT_TRUE(sameBits(block[i], four[i])) << cosine << " " << x[i];
            if (haveEight) EXPECT_TRUE(sameBits(block[i], eight[i])) << cosine << " " << x[i];
        }
    }
}

// The evaluator gives a number the bits an array's entry gets, whether the
// array is short (evaluated whole) or long (in blocks on several threads).
TEST(VQExprSineCosine, ANumberAloneHasTheBitsOfItsEntryInAColumn) {
    const int64_t n = (1 << 18) + 77;
    std::vector<double> x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) x[static_cast<size_t>(i)] = std::ldexp(std::sin(0.37 * i) * 7, static_cast<int>(i % 40) - 8);
    x[5] = -0.0;
    x[6] = 3e5;
    const VQArgumentMap column = {{"x", VQExprValue(constDoubles(x))}};
    const std::vector<double> shortX(x.begin(), x.begin() + 1000);
    const VQArgumentMap shortColumn = {{"x", VQExprValue(constDoubles(shortX))}};
    for (const char* f : {"sin", "cos", "exp", "log"}) {
        auto e = VQExpression::createFromString(std::string(f) + "(x)");
        const std::vector<double> longResult = entries(e->evaluateWithArguments(column));
        const std::vector<double> shortResult = entries(e->evaluateWithArguments(shortColumn));
        ASSERT_EQ(longResult.size(), x.size()) << f;
        ASSERT_EQ(shortResult.size(), shortX.size()) << f;
        for (size_t i = 0; i < shortX.size(); i += 7) {
            const VQExprValue one = e->evaluateWithArguments({{"x", VQExprValue(x[i])}});
            ASSERT_TRUE(one.isNumber()) << f;
            const double alone = one.doubleValue();
            if (std::isnan(alone)) {
                EXPECT_TRUE(std::isnan(longResult[i]) && std::isnan(shortResult[i])) << f << " " << x[i];
                continue;
            }
            EXPECT_TRUE(sameBits(alone, longResult[i])) << f << "(" << x[i] << ")";
            EXPECT_TRUE(sameBits(alone, shortResult[i])) << f << "(" << x[i] << ")";
        }
    }
}

}  // namespace
