#pragma once
// HMAC-SHA256 (OpenSSL's EVP_MAC): one call for bytes held whole, and a
// context for a message whose parts are fed one after the other (a signed
// frame of several components). Comparing two digests takes the same time
// whatever bytes differ, so a check does not tell how much of a forged
// signature was right.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/Digest/Digest.h"

namespace platform::Digest {

// None only when the library cannot compute it (a broken installation).
std::optional<SHA256Value> hmacSha256(const void* key, size_t keyLength, const void* bytes, size_t length);

class HMACSHA256Context {
public:
    HMACSHA256Context(const void* key, size_t keyLength);
    ~HMACSHA256Context();
    HMACSHA256Context(const HMACSHA256Context&) = delete;
    HMACSHA256Context& operator=(const HMACSHA256Context&) = delete;

    void update(const void* bytes, size_t length);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
    // The digest of everything given; the context then starts afresh under
    // the same key. None when the library failed: never a digest that could
    // match a real one by chance.
    std::optional<SHA256Value> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// True when the two byte ranges are equal; the time taken depends only on the length.
bool constantTimeEquals(const void* a, const void* b, size_t length);

// Bytes from the system's cryptographic generator; false when it could not give them.
bool randomBytes(void* out, size_t length);

}  // namespace platform::Digest
