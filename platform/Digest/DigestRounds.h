#pragma once
// The block functions of SHA-256 (FIPS 180-4) and MD5 (RFC 1321) and the
// padding of their last block, computed here rather than by a crypto
// library: every document read or written takes a digest, and loading and
// configuring a library of ciphers for that was a measurable part of a
// batch job's start. The digests' text forms and their streaming contexts
// are in Digest.h; this is what they are built on.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::Digest {

// A running SHA-256: bytes in any pieces, then the digest (which leaves
// the state to be started afresh).
class SHA256Rounds {
public:
    SHA256Rounds() { start(); }
    void start();
    void update(const void* bytes, size_t length);
    std::array<uint8_t, 32> finish();

private:
    void block(const uint8_t* p);
    uint32_t h_[8];
    uint8_t pending_[64];
    size_t used_ = 0;
    uint64_t total_ = 0;
};

// A running MD5, as SHA256Rounds.
class MD5Rounds {
public:
    MD5Rounds() { start(); }
    void start();
    void update(const void* bytes, size_t length);
    std::array<uint8_t, 16> finish();

private:
    void block(const uint8_t* p);
    uint32_t h_[4];
    uint8_t pending_[64];
    size_t used_ = 0;
    uint64_t total_ = 0;
};

}  // namespace platform::Digest
