/*
 * Keeps 624 state words and hands them out one at a time as scrambled 32-bit outputs. Each way of
 * seeding leaves position_ at 624, so the first UInteger call runs regenerate before it returns
 * anything. The uniform and normal draws take their randomness from UInteger alone, some using one
 * output and some two. Changing how many outputs a draw uses, or their order, therefore changes
 * every result after it for the same seed.
 */
#include "core/Utilities/QXRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t N = QXRandom::kStateSize;
constexpr int32_t M = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfU;
constexpr uint32_t kUpperMask = 0x80000000U;
constexpr uint32_t kLowerMask = 0x7fffffffU;
constexpr double kTwo32 = 4294967296.0;

// Joins the top bit of one word to the low 31 bits of the next, and mixes in kMatrixA when the
// joined value is odd. With upper 0x80000000, lower 1 and far 0, y is 0x80000001 and the result
// 0x40000000 ^ 0x9908b0df = 0xd908b0df.
uint32_t twist(uint32_t upper, uint32_t lower, uint32_t far) {
    const uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1U) ? kMatrixA : 0U);
}

}  // namespace

QXRandom::QXRandom(uint64_t seedValue) {
    seed(static_cast<uint32_t>(seedValue & 0xffffffffU));
}

QXRandom::QXRandom(const uint32_t* words, int32_t position) {
    std::copy(words, words + N, state_);
    position_ = std::clamp<int32_t>(position, 0, N);
}

void QXRandom::seed(uint32_t value) {
    state_[0] = value;
    // Unsigned arithmetic wraps modulo 2^32 as the recurrence needs. Adding i keeps seed 0 from
    // filling the state with zeros: word 1 is then 1.
    for (int32_t i = 1; i < N; ++i)
        state_[i] = 1812433253U * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    position_ = N;
}

QXRandom QXRandom::FromSeed1998(uint32_t s) {
    uint32_t words[N];
    // Each word uses two generator steps, the high half from s and the low half from t. Seed 0
    // gives t = 1 and word 0, and then s = 69070 for the next word.
    for (int32_t i = 0; i < N; ++i) {
        const uint32_t t = 69069U * s + 1U;
        words[i] = (s & 0xffff0000U) | (t >> 16);
        s = 69069U * t + 1U;
    }
    return QXRandom(words, N);
}

QXRandom QXRandom::FromKeys(const uint32_t* keys, size_t count) {
    const uint32_t zero = 0;
    if (count == 0) {
        keys = &zero;
        count = 1;
    }
    QXRandom r(19650218U);
    uint32_t* mt = r.state_;
    int32_t i = 1;
    size_t j = 0;
    // Running max(624, count) steps uses every key and changes every word at least once. When i
    // passes 623, the last word is copied to mt[0], because step i = 1 reads mt[i - 1]. The second
    // loop continues from the i reached here.
    for (size_t k = std::max<size_t>(N, count); k > 0; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525U)) + keys[j] + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
        if (j >= count) j = 0;
    }
    for (int32_t k = N - 1; k > 0; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941U)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    // A set top bit guarantees a state that is not all zero; from an all-zero state twist would
    // produce only zeros.
    mt[0] = 0x80000000U;
    r.position_ = N;
    return r;
}

bool QXRandom::operator==(const QXRandom& other) const {
    return position_ == other.position_ && std::equal(state_, state_ + N, other.state_);
}

void QXRandom::regenerate() {
    int32_t k = 0;
    // Words are renewed in place, so ascending order matters. From k = 227 on, the far word is one
    // already renewed in this pass (227 + 397 - 624 = 0), and the last word pairs with the new
    // state_[0].
    for (; k < N - M; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + M]);
    for (; k < N - 1; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + M - N]);
    state_[N - 1] = twist(state_[N - 1], state_[0], state_[M - 1]);
    position_ = 0;
}

unsigned long QXRandom::UInteger() {
    if (position_ >= N) regenerate();
    uint32_t y = state_[position_++];
    // The scrambling works on a copy; the stored word must stay as it is for the next regenerate.
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= (y >> 18);
    return y;
}

double QXRandom::UniformClosed() {
    return static_cast<double>(UInteger()) * (1.0 / 4294967295.0);
}

double QXRandom::UniformHalf() {
    return static_cast<double>(UInteger()) * (1.0 / kTwo32);
}

double QXRandom::UniformOpen() {
    return (static_cast<double>(UInteger()) + 0.5) * (1.0 / kTwo32);
}

double QXRandom::UniformHalf53() {
    // Keeps 27 and 26 high bits; a * 2^26 + b is at most 2^53 - 1, which a double holds exactly.
    // Separate statements fix which output becomes a.
    const unsigned long a = UInteger() >> 5;
    const unsigned long b = UInteger() >> 6;
    return (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) * (1.0 / 9007199254740992.0);
}

void QXRandom::UniformHalf53(double* values, long count) {
    for (long i = 0; i < count; ++i) values[i] = UniformHalf53();
}

void QXRandom::UniformClosed(double* values, long count) {
    for (long i = 0; i < count; ++i) values[i] = UniformClosed();
}

void QXRandom::UniformClosed(double* values, double from, double to, long count) {
    const double width = to - from;
    for (long i = 0; i < count; ++i)
        values[i] = from + width * (static_cast<double>(UInteger()) * (1.0 / 4294967295.0));
}

// ---- normal draws ----

namespace {

struct BoxMullerPair {
    double cosine;
    double sine;
};

BoxMullerPair boxMuller(QXRandom& r) {
    // u1 must be drawn before u2 to keep sequences reproducible. The largest u1 leaves 1 / 2^32
    // under the logarithm, so the radius never exceeds about 6.66.
    const double u1 = static_cast<double>(r.UInteger());
    const double u2 = static_cast<double>(r.UInteger());
    // (2^32 - U1) / 2^32 lies in (0, 1]: the logarithm never sees 0.
    const double radius = std::sqrt(-2.0 * std::log((kTwo32 - u1) / kTwo32));
    const double theta = u2 * (2.0 * std::numbers::pi / 4294967295.0);
    return {radius * std::cos(theta), radius * std::sin(theta)};
}

}  // namespace

double QXRandom::Normal(double mean, double deviation) {
    return mean + deviation * boxMuller(*this).cosine;
}

void QXRandom::Normal(double* values, long count) {
    Normal(0.0, 1.0, values, count);
}

void QXRandom::Normal(double mean, double deviation, double* values, long count) {
    if (count < 1) return;
    long i = 0;
    // Both halves of a pair are used here, so three values take four outputs, while three single
    // Normal calls take six and give other values.
    for (; i + 1 < count; i += 2) {
        const BoxMullerPair pair = boxMuller(*this);
        values[i] = pair.cosine * deviation + mean;
        values[i + 1] = pair.sine * deviation + mean;
    }
    if (i < count) values[i] = boxMuller(*this).cosine * deviation + mean;
}
