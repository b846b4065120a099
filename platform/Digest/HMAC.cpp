/*
 * Computes HMAC-SHA256 through OpenSSL's EVP_MAC, with a constant-time comparison and a random
 * byte source beside it. A context keeps its own copy of the key, because finish() starts the next
 * message with it. A failure is held in one flag, which skips the remaining updates and makes
 * finish() answer none.
 */
#include "platform/Digest/HMAC.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace platform::Digest {

namespace {
constexpr size_t kPiece = size_t(1) << 30;
}

struct HMACSHA256Context::State {
    EVP_MAC* mac = nullptr;
    EVP_MAC_CTX* ctx = nullptr;
    std::vector<uint8_t> key;
    bool ok = false;

    void start() {
        char digest[] = "SHA256";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
        // An empty key is a valid HMAC key; OpenSSL wants a non-null pointer for it.
        static const uint8_t none = 0;
        // A null ctx, from a failed fetch or allocation, leaves ok false, so update() and finish()
        // do not hand it to OpenSSL.
        ok = ctx && EVP_MAC_init(ctx, key.empty() ? &none : key.data(), key.size(), params) == 1;
    }
    ~State() {
        EVP_MAC_CTX_free(ctx);
        EVP_MAC_free(mac);
        // Wiped here, before the vector gives its memory back.
        OPENSSL_cleanse(key.data(), key.size());
    }
};

HMACSHA256Context::HMACSHA256Context(const void* key, size_t keyLength) : state_(std::make_unique<State>()) {
    const auto* k = static_cast<const uint8_t*>(key);
    state_->key.assign(k, k + keyLength);
    state_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (state_->mac) state_->ctx = EVP_MAC_CTX_new(state_->mac);
    state_->start();
}

HMACSHA256Context::~HMACSHA256Context() = default;

void HMACSHA256Context::update(const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (state_->ok && length > 0) {
        // At most 1 GiB a call: 2.5 GiB goes in as 1, 1 and 0.5.
        const size_t n = std::min(length, kPiece);
        state_->ok = EVP_MAC_update(state_->ctx, p, n) == 1;
        p += n;
        length -= n;
    }
}

std::optional<SHA256Value> HMACSHA256Context::finish() {
    SHA256Value out{};
    size_t written = 0;
    const bool ok = state_->ok && EVP_MAC_final(state_->ctx, out.data(), &written, out.size()) == 1 &&
                    written == out.size();
    // The outcome is taken into the local ok first, since this sets the state's flag anew. It runs
    // after a failure too, so the next message gets a fresh try.
    state_->start();
    if (!ok) return std::nullopt;
    return out;
}

std::optional<SHA256Value> hmacSha256(const void* key, size_t keyLength, const void* bytes, size_t length) {
    HMACSHA256Context context(key, keyLength);
    context.update(bytes, length);
    return context.finish();
}

bool constantTimeEquals(const void* a, const void* b, size_t length) {
    return CRYPTO_memcmp(a, b, length) == 0;
}

bool randomBytes(void* out, size_t length) {
    auto* p = static_cast<unsigned char*>(out);
    while (length > 0) {
        // RAND_bytes takes its count as an int, so longer requests are split. On false, out may be
        // partly filled.
        const size_t n = std::min<size_t>(length, INT_MAX);
        if (RAND_bytes(p, int(n)) != 1) return false;
        p += n;
        length -= n;
    }
    return true;
}

}  // namespace platform::Digest
