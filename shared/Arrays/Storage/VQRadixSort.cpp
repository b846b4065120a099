/*
 * Sorts floating values by turning each into an unsigned key whose integer order matches the
 * numeric order, then distributing the keys by 11-bit digits, lowest digit first. The keys move
 * back and forth between a work buffer and the values' own storage, and a final loop turns them
 * back into numbers. NaNs must be removed beforehand, because their bit patterns would sort beyond
 * the infinities at either end.
 */
#include "shared/Arrays/Storage/VQRadixSort.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "shared/Arrays/Storage/VQArrayMemory.h"

namespace {

// Bit patterns ordered like the numbers: flip every bit of a negative value,
// only the sign bit of a positive one.
template <class U>
inline U toKey(U bits) {
    constexpr U sign = U(1) << (sizeof(U) * 8 - 1);
    // As floats, -1.0 is 0xBF800000 and becomes 0x407FFFFF, while 1.0 is 0x3F800000 and becomes
    // 0xBF800000, so the negative key is smaller.
    return bits & sign ? ~bits : bits | sign;
}

template <class U>
inline U fromKey(U key) {
    constexpr U sign = U(1) << (sizeof(U) * 8 - 1);
    // The test is the reverse of toKey's: a set top bit now marks a value whose sign bit was
    // clear.
    return key & sign ? key & ~sign : ~key;
}

template <class F, class U>
bool radixSort(F* values, long count) {
    constexpr int kBits = 11;
    constexpr int kBuckets = 1 << kBits;
    // Rounded up: 3 passes for 32-bit keys and 6 for 64-bit ones.
    constexpr int kPasses = (sizeof(U) * 8 + kBits - 1) / kBits;
    std::unique_ptr<U[]> buffer(VQAllocateBlock<U>(static_cast<size_t>(count)));
    if (!buffer) return false;
    U* keys = buffer.get();

    // Keys in the buffer and the digit counts of every pass, in one read.
    auto counts = std::make_unique<uint32_t[]>(kPasses * kBuckets);
    // Counting once is enough, since later passes reorder the keys but never change how many share
    // a digit.
    for (long i = 0; i < count; ++i) {
        U bits;
        std::memcpy(&bits, values + i, sizeof bits);
        U key = toKey(bits);
        keys[i] = key;
        for (int p = 0; p < kPasses; ++p) ++counts[p * kBuckets + ((key >> (p * kBits)) & (kBuckets - 1))];
    }

    // The values' own storage holds keys between passes (as raw bytes).
    auto* other = reinterpret_cast<unsigned char*>(values);
    U* from = keys;
    // Says where the current keys are. Skipped passes do not flip it, so the sort can end in
    // either place.
    bool inBuffer = true;
    for (int p = 0; p < kPasses; ++p) {
        uint32_t* c = counts.get() + p * kBuckets;
        bool trivial = false;
        for (int b = 0; b < kBuckets; ++b)
            if (c[b] == static_cast<uint32_t>(count)) trivial = true;
        if (trivial) continue;  // every key has the same digit here
        uint32_t offsets[kBuckets];
        uint32_t sum = 0;
        for (int b = 0; b < kBuckets; ++b) {
            offsets[b] = sum;
            sum += c[b];
        }
        int shift = p * kBits;
        if (inBuffer) {
            for (long i = 0; i < count; ++i) {
                U key = from[i];
                // Reading in order and advancing the offset keeps keys with equal digits in their
                // earlier order, which the next pass relies on.
                std::memcpy(other + sizeof(U) * offsets[(key >> shift) & (kBuckets - 1)]++, &key, sizeof key);
            }
        } else {
            for (long i = 0; i < count; ++i) {
                U key;
                std::memcpy(&key, other + sizeof(U) * i, sizeof key);
                keys[offsets[(key >> shift) & (kBuckets - 1)]++] = key;
            }
        }
        inBuffer = !inBuffer;
    }

    // Each step reads and writes index i alone, so converting in place overwrites no unread key.
    for (long i = 0; i < count; ++i) {
        U key;
        if (inBuffer)
            key = keys[i];
        else
            std::memcpy(&key, other + sizeof(U) * i, sizeof key);
        U bits = fromKey(key);
        std::memcpy(values + i, &bits, sizeof bits);
    }
    return true;
}

}  // namespace

bool VQRadixSort(double* values, long count) {
    // Digit counts and offsets are 32-bit, so a longer array is refused before it is touched.
    if (count > UINT32_MAX) return false;
    return radixSort<double, uint64_t>(values, count);
}

bool VQRadixSort(float* values, long count) {
    if (count > UINT32_MAX) return false;
    return radixSort<float, uint32_t>(values, count);
}
