/*
 * Computes MD5 and SHA-256 through OpenSSL's EVP interface and converts digests to hexadecimal and
 * back. The one-shot digests create and free an EVP context per call, while the incremental
 * SHA-256 keeps one context and restarts it after each result; the file digest feeds that one
 * buffer by buffer. In both paths a flag carries success from step to step, so after a failed step
 * no further data is fed and no final step is run.
 */
#include "platform/Digest/Digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// EVP takes size_t lengths, but large inputs still go in bounded pieces.
constexpr size_t kPiece = size_t(1) << 30;

// N must be the digest size of md (16 for MD5, 32 for SHA-256), because the final step writes that
// many bytes into out whatever N is.
template <size_t N>
std::array<uint8_t, N> digestOf(const EVP_MD* md, const void* bytes, size_t length) {
    std::array<uint8_t, N> out{};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return out;
    bool ok = EVP_DigestInit_ex(ctx, md, nullptr) == 1;
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (ok && length > 0) {
        size_t n = std::min(length, kPiece);
        ok = EVP_DigestUpdate(ctx, p, n) == 1;
        p += n;
        length -= n;
    }
    unsigned int written = 0;
    if (ok) EVP_DigestFinal_ex(ctx, out.data(), &written);
    EVP_MD_CTX_free(ctx);
    return out;
}

// The value 0 to 15 of a hexadecimal digit, or -1, which fromHex takes as the sign to give up.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace Digest {

MD5Value md5(const void* bytes, size_t length) { return digestOf<16>(EVP_md5(), bytes, length); }

SHA256Value sha256(const void* bytes, size_t length) {
    return digestOf<32>(EVP_sha256(), bytes, length);
}

std::string toHex(const void* bytes, size_t length) {
    static const char digits[] = "0123456789abcdef";
    const auto* p = static_cast<const uint8_t*>(bytes);
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        // The high four bits come first: 0xaf gives "a", then "f".
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

std::string md5Hex(const void* bytes, size_t length) { return toHex(md5(bytes, length)); }

std::string sha256Hex(const void* bytes, size_t length) { return toHex(sha256(bytes, length)); }

std::optional<std::vector<uint8_t>> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "1f" gives 1 * 16 + 15 = 31. Empty text passes every check and gives an empty vector.
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::optional<SHA256Value> sha256OfFile(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    SHA256Context ctx;
    // 64 KiB at a time, so memory use does not grow with the file.
    std::vector<uint8_t> buffer(1 << 16);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) ctx.update(buffer.data(), n);
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart, and it
    // must be asked before fclose ends the stream's life.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return ctx.finish();
}

// Owns the EVP context and is defined here so that the header needs no OpenSSL types. ok is false
// when the context could not be allocated or initialised.
struct SHA256Context::State {
    EVP_MD_CTX* ctx = nullptr;
    bool ok = false;
    State() : ctx(EVP_MD_CTX_new()) { start(); }
    ~State() { EVP_MD_CTX_free(ctx); }
    // Initialising the same context again discards what it had hashed and saves a new allocation.
    void start() { ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1; }
};

SHA256Context::SHA256Context() : state_(std::make_unique<State>()) {}
// The destructor and the moves are defaulted here because unique_ptr needs the complete State to
// delete it.
SHA256Context::~SHA256Context() = default;
SHA256Context::SHA256Context(SHA256Context&&) noexcept = default;
SHA256Context& SHA256Context::operator=(SHA256Context&&) noexcept = default;

void SHA256Context::update(const void* bytes, size_t length) {
    // A moved-from context has no state; it gets a new one here and starts as an empty message.
    // finish() and reset() do the same.
    if (!state_) state_ = std::make_unique<State>();
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (state_->ok && length > 0) {
        size_t n = std::min(length, kPiece);
        state_->ok = EVP_DigestUpdate(state_->ctx, p, n) == 1;
        p += n;
        length -= n;
    }
}

SHA256Value SHA256Context::finish() {
    if (!state_) state_ = std::make_unique<State>();
    SHA256Value out{};
    unsigned int written = 0;
    if (state_->ok) EVP_DigestFinal_ex(state_->ctx, out.data(), &written);
    // Needed before the next update, as a finalised EVP context takes no more data until it is
    // initialised again.
    state_->start();
    return out;
}

std::string SHA256Context::finishHex() { return toHex(finish()); }

void SHA256Context::reset() {
    if (!state_) state_ = std::make_unique<State>();
    state_->start();
}

} // namespace Digest

}  // namespace platform
