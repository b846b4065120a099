#include "core/Utilities/QXRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "tests/core/Arrays/QXErrorsFixture.h"
#include "tests/core/DataFile/QXMemoryStorage.h"

using QXRandomTest = QXErrorsTest;
using Strings = std::vector<std::string>;

namespace {

// A generator that counts the 32-bit words its draws consume.
long wordsUsed(QXRandom r, const std::function<void(QXRandom&)>& draw) {
    QXRandom probe = r;
    draw(probe);
    for (long used = 0; used < 100000; ++used) {
        if (r == probe) return used;
        r.UInteger();
    }
    return -1;
}

}  // namespace

TEST_F(QXRandomTest, OneSeedGivesTheReferenceSequence) {
    // The reference init_genrand; the standard library's engine is the same one.
    QXRandom r(5489);
    std::mt19937 reference(5489);
    EXPECT_EQ(r.UInteger(), 3499211612UL);
    EXPECT_EQ(r.UInteger(), 581869302UL);
    EXPECT_EQ(r.UInteger(), 3890346734UL);
    reference.discard(3);
    for (int i = 3; i < 2000; ++i) ASSERT_EQ(r.UInteger(), reference()) << i;

    // Only the low 32 bits of the seed count.
    QXRandom high((uint64_t(7) << 32) | 12345), low(12345);
    EXPECT_EQ(high, low);
    std::mt19937 other(12345);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(high.UInteger(), other());
}

TEST_F(QXRandomTest, KeyListGivesTheReferenceSequence) {
    // The reference init_by_array({0x123, 0x234, 0x345, 0x456}): its first
    // outputs, outputs 996 to 1000, and then the [0, 1) values that follow.
    QXRandom r = QXRandom::FromKeys({0x123, 0x234, 0x345, 0x456});
    const unsigned long first[] = {1067595299UL, 955945823UL, 477289528UL, 4107218783UL, 4228976476UL};
    for (unsigned long v : first) EXPECT_EQ(r.UInteger(), v);
    for (int i = 5; i < 995; ++i) r.UInteger();
    const unsigned long last[] = {2643151863UL, 3896204135UL, 2416995901UL, 1397735321UL, 3460025646UL};
    for (unsigned long v : last) EXPECT_EQ(r.UInteger(), v);
    EXPECT_NEAR(r.UniformHalf(), 0.76275443, 5e-9);
    EXPECT_NEAR(r.UniformHalf(), 0.99000644, 5e-9);
    EXPECT_NEAR(r.UniformHalf(), 0.98670464, 5e-9);

    // The standard library's seed sequence is a different mixing; an empty
    // key list seeds like the one key 0.
    EXPECT_EQ(QXRandom::FromKeys(nullptr, 0), QXRandom::FromKeys({0}));
    EXPECT_NE(QXRandom::FromKeys({0}), QXRandom(0));
}

TEST_F(QXRandomTest, UniformKindsFromOneWord) {
    QXRandom r(5489);
    EXPECT_NEAR(r.UniformOpen(), 0.814723692, 1e-9);
    // One word per draw: the same word in each kind's scaling.
    const double u = 581869302.0;
    QXRandom a = r, b = r, c = r;
    EXPECT_EQ(a.UniformClosed(), u / 4294967295.0);
    EXPECT_EQ(b.UniformHalf(), u / 4294967296.0);
    EXPECT_EQ(c.UniformOpen(), (u + 0.5) / 4294967296.0);

    // 53 bits from two words; the first value of the 5489 stream is the
    // well-known 0.8147236863931789.
    QXRandom d(5489);
    EXPECT_DOUBLE_EQ(d.UniformHalf53(), 0.8147236863931789);

    // The array forms give what the single draws give.
    QXRandom e(99), f(99);
    double values[5];
    e.UniformClosed(values, -2.0, 3.0, 5);
    for (double v : values) EXPECT_EQ(v, -2.0 + 5.0 * (f.UInteger() / 4294967295.0));
    QXRandom g(7), h(7);
    g.UniformHalf53(values, 5);
    for (double v : values) EXPECT_EQ(v, h.UniformHalf53());
}

TEST_F(QXRandomTest, UniformEnds) {
    // Words 0 and 2^32 - 1 come out of the engine as: state words chosen so
    // the tempered output is exactly those values.
    auto fromOutput = [](uint32_t out) {
        // Untempering one word: the inverse of the four tempering steps.
        uint32_t y = out;
        y ^= y >> 18;
        y ^= (y << 15) & 0xefc60000U;
        uint32_t t = y;
        for (int i = 0; i < 5; ++i) t = y ^ ((t << 7) & 0x9d2c5680U);
        y = t;
        t = y;
        for (int i = 0; i < 3; ++i) t = y ^ (t >> 11);
        uint32_t words[QXRandom::kStateSize] = {};
        words[0] = t;
        return QXRandom(words, 0);
    };
    for (uint32_t word : {0U, 0xffffffffU}) {
        QXRandom r = fromOutput(word);
        EXPECT_EQ(QXRandom(r).UInteger(), word);
        EXPECT_EQ(QXRandom(r).UniformClosed(), word ? 1.0 : 0.0);
        const double open = QXRandom(r).UniformOpen();
        EXPECT_GT(open, 0.0);
        EXPECT_LT(open, 1.0);
        EXPECT_LT(QXRandom(r).UniformHalf(), 1.0);
    }
}

TEST_F(QXRandomTest, DrawsUseTheWordsTheirMethodNeeds) {
    QXRandom r(2024);
    // Box-Muller: two words per pair; an odd count takes one more pair.
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { double v[3]; g.Normal(v, 3); }), 4);
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { double v[4]; g.Normal(v, 4); }), 4);
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { double v[1]; g.Normal(v, 0); }), 0);
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { g.Normal(0.0, 1.0); }), 2);
    // Integer shapes up to 11 multiply that many uniforms.
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { g.Gamma(11, 1); }), 11);
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { g.Gamma(3, 1); }), 3);
    // Binomial with ten trials draws exactly ten uniforms.
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { g.Binomial(0.3, 10); }), 10);
    // Pareto and Weibull: one uniform each.
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { g.Pareto(2, 1); }), 1);
    EXPECT_EQ(wordsUsed(r, [](QXRandom& g) { g.Weibull(2, 1.5); }), 1);

    // The pair's two halves in order, scaled after the fact.
    QXRandom a(5), b(5);
    double pair[2];
    a.Normal(pair, 2);
    EXPECT_EQ(b.Normal(3.0, 2.0), 3.0 + 2.0 * pair[0]);
    QXRandom c(5);
    double scaled[2];
    c.Normal(3.0, 2.0, scaled, 2);
    EXPECT_EQ(scaled[1], pair[1] * 2.0 + 3.0);
}

TEST_F(QXRandomTest, GammaSplitsItsShape) {
    // 2.5 = G(2) then F(0.5); a fractional shape uses F alone, scaled.
    QXRandom a(11), b(11);
    const double whole = -std::log(b.UniformOpen() * b.UniformOpen());
    QXRandom f = b;
    const double direct = a.Gamma(2.5, 1.0);
    const double fraction = f.Gamma(0.5, 1.0);
    EXPECT_DOUBLE_EQ(direct, whole + fraction);
    QXRandom c(11), d(11);
    EXPECT_DOUBLE_EQ(c.Gamma(0.5, 2.0), 2.0 * d.Gamma(0.5, 1.0));
    // Shapes without a law give NaN.
    for (double bad : {-1.0, double(NAN), double(INFINITY)}) EXPECT_TRUE(std::isnan(QXRandom(1).Gamma(bad, 1.0))) << bad;
}

TEST_F(QXRandomTest, PoissonSmallMeanUsesOnlyTheProductLoop) {
    // Mean 10: k counts uniforms until their product drops to exp(-10).
    QXRandom a(3), b(3);
    const int64_t k = a.Poisson(10);
    double product = 1;
    int64_t n = 0;
    do {
        product *= b.UniformClosed();
        ++n;
    } while (product > std::exp(-10.0));
    EXPECT_EQ(k, n - 1);
    EXPECT_EQ(a, b);
    // 10.5 starts with one gamma split of shape 9, which the loop above does not.
    EXPECT_GT(wordsUsed(QXRandom(3), [](QXRandom& g) { g.Poisson(10.5); }), 9);

    EXPECT_EQ(QXRandom(1).Poisson(INFINITY), 0);
    EXPECT_EQ(QXRandom(1).Poisson(NAN), 0);
    EXPECT_EQ(TakeErrors(), (Strings{"QXRandom::Poisson: Invalid mean inf", "QXRandom::Poisson: Invalid mean nan"}));
    EXPECT_EQ(QXRandom(1).Poisson(0), 0);
    EXPECT_EQ(QXRandom(1).Binomial(0.5, 0), 0);
    EXPECT_EQ(QXRandom(1).Binomial(1.0, 1000), 1000);
}

TEST_F(QXRandomTest, DensitiesAtTheirEdges) {
    const double below = std::nextafter(2.0, 0.0);
    EXPECT_EQ(QXPDF_Pareto(below, 3, 2), 0);
    EXPECT_EQ(QXPDF_Pareto(2, 3, 2), 1.5);
    EXPECT_EQ(QXPDF_Beta(-0.1, 2, 2), 0);
    EXPECT_EQ(QXPDF_Beta(1.1, 2, 2), 0);
    EXPECT_EQ(QXPDF_Gamma(0, 2, 1), 0);
    EXPECT_EQ(QXPDF_Weibull(0, 2, 3), 0);
    // Shape 1 is the exponential law: 1 / scale at 0, nothing left of it.
    EXPECT_EQ(QXPDF_Gamma(0, 1, 4), 0.25);
    EXPECT_EQ(QXPDF_Weibull(0, 4, 1), 0.25);
    EXPECT_EQ(QXPDF_Gamma(-1, 1, 4), 0);
    EXPECT_EQ(QXPDF_Weibull(-1, 4, 1), 0);
}

TEST_F(QXRandomTest, SaveFormRoundTrips) {
    QXRandom r(777);
    for (int i = 0; i < 100; ++i) r.UInteger();
    QXMemoryStorage s;
    Write(s, "gen", r);
    EXPECT_EQ(s.order, (Strings{"gen_loc", "gen"}));
    EXPECT_EQ(s.ReadIntArray("gen").Length(), 624);
    EXPECT_EQ(s.ReadNumber("gen_loc"), 100);
    QXRandom back(1);
    Read(s, "gen", back);
    EXPECT_EQ(back, r);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(back.UInteger(), r.UInteger());

    // A position outside 0..624 is clamped.
    s.Store(9999.0, "gen_loc");
    Read(s, "gen", back);
    EXPECT_EQ(back.Position(), 624);
    EXPECT_EQ(TakeErrors(), None());

    s.Store(QXIntArray(623), "short");
    Read(s, "short", back);
    EXPECT_EQ(TakeErrors(), (Strings{"Read(QXRandom): Invalid length, need to have 624 numbers."}));
    EXPECT_EQ(back, QXRandom(5489));
}
