#pragma once
// Two-dimensional Perlin gradient noise with the quintic fade curve
// 6t⁵ − 15t⁴ + 10t³, over permutation and gradient tables built once per
// process from a private copy of the C library's additive random()
// generator in its initial state (as after seeding with 1), so that every
// texture comes out the same whatever else the process draws from random().
#include <cstdint>

// The n-th outputs of random() in its initial state, from a generator of
// our own (the process's random() is never called).
class VQAdditiveRandom {
public:
    VQAdditiveRandom();
    // The next output, 0 .. 2³¹ − 1.
    int32_t next();

private:
    uint32_t r_[34];
    int i_ = 0;
};

// The noise at (x, y), x and y not negative; within about ±1.
double VQPerlinNoise(double x, double y);
// The cached 1500 × 1500 table of three octaves for grain 5 (K = 0.2) or 2
// (K = 0.5), made on first use: entry (i, j) at [j·1500 + i] is
// 0.5 + 0.5·(n(iK, jK) + 0.5·n(2iK, 2jK) + 0.25·n(4iK, 4jK)).
constexpr int kNoiseTableSide = 1500;
const float* VQNoiseTableForGrain(int grain);
