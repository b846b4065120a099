/*
 * Implements the SHA-256 and MD5 computations directly, without a library. Both classes share one
 * path: update() passes bytes through a 64-byte pending buffer, each full block is mixed into the
 * state words h_, and finish() pads the remainder, writes h_ out as bytes and calls start() for
 * the next message. The two digests differ in their block function and in byte order, big-endian
 * for SHA-256 and little-endian for MD5.
 */
#include "platform/Digest/DigestRounds.h"

#include <algorithm>
#include <cstring>

namespace platform::Digest {

namespace {

// n must lie between 1 and 31: with 0 the other shift would be by 32, which is undefined for a
// 32-bit value. The callers pass only constants in that range.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Assembles the word byte by byte, so the result does not depend on the machine's byte order and p
// needs no alignment. Bytes 01 02 03 04 give 0x01020304 here and 0x04030201 in littleEndian32.
inline uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One constant per round, taken by the round number in SHA256Rounds::block, so values and order
// are both part of the digest.
constexpr uint32_t kSHA256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// MD5's additive constants (the integer part of 2^32 |sin(i + 1)|) and its shifts.
constexpr uint32_t kMD5[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Four shifts for each sixteen rounds, used in turn. Round 21 takes entry (21 / 16) * 4 + 21 % 4 =
// 5, a shift of 9.
constexpr int kMD5Shift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// Feeds bytes to a 64-byte block function through the pending block.
template <class Block>
void feed(uint8_t (&pending)[64], size_t& used, uint64_t& total, const void* bytes, size_t length, Block&& block) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    // Counts bytes over all calls, including those still pending, because the padding needs the
    // length of the whole message.
    total += length;
    if (used > 0) {
        // Tops up the pending block first, to keep the bytes in order. With 10 bytes pending and
        // 100 arriving, 54 complete the block and 46 remain to be kept.
        const size_t n = std::min(length, size_t(64) - used);
        std::memcpy(pending + used, p, n);
        used += n;
        p += n;
        length -= n;
        // Still not full: all the input is in pending, and going on would copy over its start and
        // reset used.
        if (used < 64) return;
        block(pending);
        used = 0;
    }
    // Whole blocks are hashed straight from the input, without a copy through pending.
    for (; length >= 64; p += 64, length -= 64) block(p);
    std::memcpy(pending, p, length);
    // Fewer than 64 bytes are left, so used stays below 64 between calls; pad() relies on that for
    // its first byte.
    used = length;
}

// The padding: a one bit, zeros, and the message's length in bits in the
// last eight bytes (big- or little-endian as the digest has it).
template <class Block>
void pad(uint8_t (&pending)[64], size_t used, uint64_t total, bool bigEndian, Block&& block) {
    // Always fits, as used is at most 63 here. For a 3-byte message the mark goes to index 3,
    // zeros fill 4 to 55, and the bit length 24 lands in byte 63 big-endian or byte 56
    // little-endian.
    pending[used++] = 0x80;
    // The length needs bytes 56 to 63. With 55 bytes pending the mark makes 56 and everything fits
    // in one block; with 56 it makes 57, so this block is filled with zeros and hashed, and the
    // length goes into another.
    if (used > 56) {
        std::memset(pending + used, 0, 64 - used);
        block(pending);
        used = 0;
    }
    std::memset(pending + used, 0, 56 - used);
    // The length counts modulo 2^64 bits; unsigned arithmetic wraps by itself.
    const uint64_t bits = total * 8;
    for (int i = 0; i < 8; ++i) pending[56 + i] = uint8_t(bits >> (bigEndian ? 56 - 8 * i : 8 * i));
    block(pending);
}

}  // namespace

// Sets the state words to SHA-256's initial values and forgets pending bytes and the count; old
// bytes in pending_ do no harm, since used_ says how many are valid.
void SHA256Rounds::start() {
    static constexpr uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(h_, initial, sizeof h_);
    used_ = 0;
    total_ = 0;
}

// Mixes one 64-byte block into h_. p may point into the caller's input or at pending_, and exactly
// 64 bytes are read.
void SHA256Rounds::block(const uint8_t* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = bigEndian32(p + 4 * i);
    // Stretches the 16 message words to 64, one for each round. Each new word depends on those 2,
    // 7, 15 and 16 places back, so they must be filled in ascending order.
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
        // Both sums use the working words from before this round, so they are computed ahead of
        // the shifting below. Additions wrap modulo 2^32, as the algorithm requires.
        const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kSHA256[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The words move down from h to a, each read before it is overwritten; another order would
        // copy one value into several words.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adds the result to the state from before the block rather than replacing it, which chains
    // each block to all the earlier ones.
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    h_[5] += f;
    h_[6] += g;
    h_[7] += h;
}

void SHA256Rounds::update(const void* bytes, size_t length) {
    feed(pending_, used_, total_, bytes, length, [this](const uint8_t* p) { block(p); });
}

std::array<uint8_t, 32> SHA256Rounds::finish() {
    pad(pending_, used_, total_, true, [this](const uint8_t* p) { block(p); });
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) out[size_t(4 * i + j)] = uint8_t(h_[i] >> (24 - 8 * j));
    // The result is already in out, so the state can be reset; the next update() begins a new
    // message.
    start();
    return out;
}

void MD5Rounds::start() {
    h_[0] = 0x67452301;
    h_[1] = 0xefcdab89;
    h_[2] = 0x98badcfe;
    h_[3] = 0x10325476;
    used_ = 0;
    total_ = 0;
}

// Mixes one block into h_ in 64 rounds, four groups of sixteen that differ in the mixing function
// f and in the order g in which the message words are read.
void MD5Rounds::block(const uint8_t* p) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = littleEndian32(p + 4 * i);
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each group visits all 16 words once in its own order: this one begins 1, 6, 11, the
            // next 5, 8, 11 and the last 0, 7, 14.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Computed before the words move, since it needs the old a and, through f, the old b, c
        // and d.
        const uint32_t rotated = rotl(a + f + kMD5[i] + m[g], kMD5Shift[(i / 16) * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        // b still holds its old value here, already copied to c, so the rotated sum is added to
        // it.
        b += rotated;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
}

void MD5Rounds::update(const void* bytes, size_t length) {
    feed(pending_, used_, total_, bytes, length, [this](const uint8_t* p) { block(p); });
}

std::array<uint8_t, 16> MD5Rounds::finish() {
    pad(pending_, used_, total_, false, [this](const uint8_t* p) { block(p); });
    std::array<uint8_t, 16> out{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[size_t(4 * i + j)] = uint8_t(h_[i] >> (8 * j));
    start();
    return out;
}

}  // namespace platform::Digest
