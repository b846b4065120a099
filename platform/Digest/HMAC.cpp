#include "platform/Digest/HMAC.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/Digest/DigestRounds.h"

namespace platform::Digest {

namespace {

constexpr size_t kBlock = 64;

// Overwritten in a way the compiler keeps, although the bytes are not read again.
void wipe(uint8_t* bytes, size_t length) {
    volatile uint8_t* p = bytes;
    for (size_t i = 0; i < length; ++i) p[i] = 0;
}

}  // namespace

// RFC 2104: H((K ^ opad) | H((K ^ ipad) | message)), the key padded to a
// block (or first hashed, when longer than one).
struct HMACSHA256Context::State {
    uint8_t key[kBlock] = {};
    SHA256Rounds inner;

    void start() {
        uint8_t pad[kBlock];
        for (size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
        inner.start();
        inner.update(pad, kBlock);
        wipe(pad, kBlock);
    }
    ~State() { wipe(key, kBlock); }
};

HMACSHA256Context::HMACSHA256Context(const void* key, size_t keyLength) : state_(std::make_unique<State>()) {
    if (keyLength > kBlock) {
        SHA256Rounds hashed;
        hashed.update(key, keyLength);
        const SHA256Value digest = hashed.finish();
        std::memcpy(state_->key, digest.data(), digest.size());
    } else if (keyLength > 0) {
        std::memcpy(state_->key, key, keyLength);
    }
    state_->start();
}

HMACSHA256Context::~HMACSHA256Context() = default;

void HMACSHA256Context::update(const void* bytes, size_t length) { state_->inner.update(bytes, length); }

std::optional<SHA256Value> HMACSHA256Context::finish() {
    const SHA256Value innerDigest = state_->inner.finish();
    uint8_t pad[kBlock];
    for (size_t i = 0; i < kBlock; ++i) pad[i] = state_->key[i] ^ 0x5c;
    SHA256Rounds outer;
    outer.update(pad, kBlock);
    outer.update(innerDigest.data(), innerDigest.size());
    wipe(pad, kBlock);
    state_->start();
    return outer.finish();
}

std::optional<SHA256Value> hmacSha256(const void* key, size_t keyLength, const void* bytes, size_t length) {
    HMACSHA256Context context(key, keyLength);
    context.update(bytes, length);
    return context.finish();
}

bool constantTimeEquals(const void* a, const void* b, size_t length) {
    const auto* x = static_cast<const volatile uint8_t*>(a);
    const auto* y = static_cast<const volatile uint8_t*>(b);
    uint8_t differ = 0;
    for (size_t i = 0; i < length; ++i) differ = uint8_t(differ | (x[i] ^ y[i]));
    return differ == 0;
}

// The kernel's generator, as the identifiers take theirs (UUID.cpp).
bool randomBytes(void* out, size_t length) {
    auto* p = static_cast<uint8_t*>(out);
    while (length > 0) {
        const ssize_t n = ::getrandom(p, length, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        length -= size_t(n);
    }
    return true;
}

}  // namespace platform::Digest
