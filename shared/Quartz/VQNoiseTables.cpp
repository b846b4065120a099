/*
 * Turns a private pseudo-random sequence into lattice tables, and those into cached textures. The
 * first request for a texture samples the noise function three times per entry, and the first
 * sample builds the shared permutation and gradient tables from a fresh generator. The results sit
 * in function-local statics, so no set-up call is needed and a second thread waits for the first
 * to finish building. The number and order of the random draws decide the table contents, so one
 * extra draw changes the textures.
 */
#include "shared/Quartz/VQNoiseTables.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The TYPE_3 additive feedback generator: 31 words seeded by 16807·x mod
// 2³¹ − 1, 310 outputs discarded, then r[i] = r[i − 31] + r[i − 3], each
// output shifted right by one. A ring of 34 words holds r[i − 34 .. i − 1].
VQAdditiveRandom::VQAdditiveRandom() {
    int64_t word[31];
    word[0] = 1;
    for (int i = 1; i < 31; ++i) {
        word[i] = (16807 * word[i - 1]) % 2147483647;
        if (word[i] < 0) word[i] += 2147483647;
    }
    std::vector<uint32_t> r(344);
    for (int i = 0; i < 31; ++i) r[i] = static_cast<uint32_t>(word[i]);
    for (int i = 31; i < 34; ++i) r[i] = r[i - 31];
    for (int i = 34; i < 344; ++i) r[i] = r[i - 31] + r[i - 3];
    // The last 34 words, r[310] to r[343], start the ring; with i_ at 0, slot i_ holds the oldest.
    for (int k = 0; k < 34; ++k) r_[k] = r[310 + k];
}

int32_t VQAdditiveRandom::next() {
    // r_[(i_ + k) % 34] is r[n − 34 + k] for the next index n.
    const uint32_t v = r_[(i_ + 3) % 34] + r_[(i_ + 31) % 34];
    // Replaces r[n − 34], which no later sum needs; stepping i_ then makes the next oldest slot
    // current.
    r_[i_] = v;
    i_ = (i_ + 1) % 34;
    return static_cast<int32_t>(v >> 1);
}

namespace {

struct Tables {
    int p[514];
    double gx[514], gy[514];
    Tables() {
        VQAdditiveRandom random;
        for (int i = 0; i < 256; ++i) {
            p[i] = i;
            const double a = random.next() % 512 - 256;
            const double b = random.next() % 512 - 256;
            // The small term keeps the division finite when a and b are both 0; that gradient
            // stays (0, 0).
            const double n = 1 / std::sqrt(a * a + b * b + 1e-10);
            gx[i] = a * n;
            gy[i] = b * n;
        }
        // Swapping keeps p a permutation of 0 .. 255. It continues the same random sequence, so it
        // must stay after the gradient draws.
        for (int i = 0; i < 256; ++i) std::swap(p[i], p[random.next() % 256]);
        // Repeated entries let p[i + by0] go without a mask, as the index is at most 255 + 255 =
        // 510. k must ascend: 256 and 257 read what 0 and 1 wrote.
        for (int k = 0; k < 258; ++k) p[256 + k] = p[k], gx[256 + k] = gx[k], gy[256 + k] = gy[k];
    }
};

// Built once, before any reader, whichever thread asks first.
const Tables& tables() {
    static const Tables shared;
    return shared;
}

}  // namespace

double VQPerlinNoise(double x, double y) {
    const Tables& T = tables();
    const double fx = std::floor(x), fy = std::floor(y);
    // The lattice repeats every 256 units: x = 255.5 lies between columns 255 and 0.
    const int bx0 = static_cast<int>(static_cast<int64_t>(fx) & 255), bx1 = (bx0 + 1) & 255;
    const int by0 = static_cast<int>(static_cast<int64_t>(fy) & 255), by1 = (by0 + 1) & 255;
    const double rx0 = x - fx, rx1 = rx0 - 1, ry0 = y - fy, ry1 = ry0 - 1;
    // The fade weight has slope 0 at both cell edges, so neighbouring cells join smoothly; rx0 =
    // 0.2 gives about 0.058.
    const double sx = rx0 * rx0 * rx0 * (rx0 * (6 * rx0 - 15) + 10);
    const double sy = ry0 * ry0 * ry0 * (ry0 * (6 * ry0 - 15) + 10);
    const int i = T.p[bx0], j = T.p[bx1];
    // Hashing the column first and then adding the row gives each corner a gradient index in 0 ..
    // 255.
    const int b00 = T.p[i + by0], b10 = T.p[j + by0], b01 = T.p[i + by1], b11 = T.p[j + by1];
    auto dot = [&](int g, double rx, double ry) { return rx * T.gx[g] + ry * T.gy[g]; };
    const double d00 = dot(b00, rx0, ry0), d10 = dot(b10, rx1, ry0), d01 = dot(b01, rx0, ry1), d11 = dot(b11, rx1, ry1);
    const double a = d00 + sx * (d10 - d00), b = d01 + sx * (d11 - d01);
    return a + sy * (b - a);
}

namespace {

std::unique_ptr<float[]> makeTable(double K) {
    auto t = std::make_unique<float[]>(static_cast<size_t>(kNoiseTableSide) * kNoiseTableSide);
    for (int j = 0; j < kNoiseTableSide; ++j)
        for (int i = 0; i < kNoiseTableSide; ++i) {
            const double x = i * K, y = j * K;
            t[static_cast<size_t>(j) * kNoiseTableSide + i] = static_cast<float>(
                0.5 + 0.5 * (VQPerlinNoise(x, y) + 0.5 * VQPerlinNoise(2 * x, 2 * y) + 0.25 * VQPerlinNoise(4 * x, 4 * y)));
        }
    return t;
}

}  // namespace

const float* VQNoiseTableForGrain(int grain) {
    if (grain == 5) {
        // Each grain has its own static, so only the table asked for is built. The static keeps
        // ownership: callers must not free the pointer.
        static const std::unique_ptr<float[]> five = makeTable(0.2);
        return five.get();
    }
    if (grain == 2) {
        static const std::unique_ptr<float[]> two = makeTable(0.5);
        return two.get();
    }
    return nullptr;
}
