#pragma once
// The base library's pseudo-random generator: the MT19937 Mersenne Twister
// (32-bit outputs, seeded as the 1998 reference code seeds it), with uniform
// draws of several kinds, Box-Muller normal draws, and gamma, beta, binomial,
// Poisson, Pareto and Weibull draws built on them.
//
// A generator is a plain value: a copy carries the whole state, and two copies
// then produce the same sequence. A generator is not shared between threads;
// each thread draws from a copy or from a generator seeded on its own.
//
// Every draw goes through UInteger(), so code that needs the raw stream (the
// expression language's random functions) and code that needs a distribution
// advance one and the same engine.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

class QXDataStorage;

class QXRandom {
public:
    static constexpr int32_t kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 5489;

    // Seeded from the low 32 bits of the seed (the reference init_genrand).
    explicit QXRandom(uint64_t seed = kDefaultSeed);
    // A copy of 624 state words and the position of the next word to hand out
    // (clamped to 0..624; 624 regenerates the state before the next draw).
    QXRandom(const uint32_t* words, int32_t position);
    // Seeded from a list of 32-bit keys (the reference init_by_array). An empty
    // list seeds as the one key 0 does.
    static QXRandom FromKeys(const uint32_t* keys, size_t count);
    static QXRandom FromKeys(std::initializer_list<uint32_t> keys) { return FromKeys(keys.begin(), keys.size()); }
    // Seeded as the 1998 reference code seeds it (sgenrand: a linear
    // congruential generator, multiplier 69069, fills the state), so the
    // sequence matches that code's output for the same seed.
    static QXRandom FromSeed1998(uint32_t seed);

    bool operator==(const QXRandom& other) const;
    bool operator!=(const QXRandom& other) const { return !(*this == other); }

    const uint32_t* StateWords() const { return state_; }
    int32_t Position() const { return position_; }

    // ---- uniform draws (U is one UInteger() result) ----
    // The next 32-bit output of the engine, below 2^32.
    unsigned long UInteger();
    double UniformClosed();  // U / (2^32 - 1), in [0, 1]
    double UniformHalf();    // U / 2^32, in [0, 1)
    double UniformOpen();    // (U + 0.5) / 2^32, in (0, 1)
    double UniformHalf53();  // two draws, 53 bits of resolution, in [0, 1)
    void UniformHalf53(double* values, long count);
    void UniformClosed(double* values, long count);
    void UniformClosed(double* values, double from, double to, long count);

    // ---- other draws ----
    // The cosine half of one Box-Muller pair; the sine half is dropped.
    double Normal(double mean, double deviation);
    // Standard normal values, two per Box-Muller pair (cosine, then sine); an
    // odd count ends with the cosine half of one more pair.
    void Normal(double* values, long count);
    void Normal(double mean, double deviation, double* values, long count);
    // NaN for a negative, infinite or NaN shape.
    double Gamma(double shape, double scale);
    double Beta(double a, double b);
    int64_t Binomial(double p, int64_t n);
    // A mean that is not finite or too large for a 64-bit count is reported
    // and gives 0.
    int64_t Poisson(double mean);
    double Pareto(double shape, double scale);
    double Weibull(double scale, double shape);

private:
    void regenerate();
    void seed(uint32_t value);
    double integerShapeGamma(double n);  // G(n)
    double largeShapeGamma(double a);    // L(a), a >= 12
    double fractionalShapeGamma(double a);  // F(a), 0 < a < 1

    uint32_t state_[kStateSize];
    int32_t position_ = kStateSize;
};

// Densities (doubles in and out).
double QXPDF_Beta(double x, double a, double b);
double QXPDF_Gamma(double x, double shape, double scale);
double QXPDF_Pareto(double x, double shape, double scale);
double QXPDF_Weibull(double x, double scale, double shape);

// Save form: the position under name + "_loc", then the 624 state words as a
// 624-element integer array under the name. Reading an array of another
// length is reported and gives the generator seeded with 5489.
void Write(QXDataStorage& storage, const std::string& name, const QXRandom& generator);
void Read(const QXDataStorage& storage, const std::string& name, QXRandom& generator);
