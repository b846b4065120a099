#pragma once
// MD5 and SHA-256 digests (OpenSSL libcrypto), their hexadecimal text, and an
// incremental SHA-256 for data that arrives in pieces (a file as it is
// written). Lengths are size_t: data of any size is fed in bounded pieces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Digest {

using MD5Value = std::array<uint8_t, 16>;
using SHA256Value = std::array<uint8_t, 32>;

MD5Value md5(const void* bytes, size_t length);
SHA256Value sha256(const void* bytes, size_t length);

// Lowercase hexadecimal, high nibble first.
std::string toHex(const void* bytes, size_t length);
template <size_t N>
std::string toHex(const std::array<uint8_t, N>& value) {
    return toHex(value.data(), N);
}
std::string md5Hex(const void* bytes, size_t length);
std::string sha256Hex(const void* bytes, size_t length);
// Either letter case; nullopt for an odd length or a non-hex character.
std::optional<std::vector<uint8_t>> fromHex(std::string_view text);

// SHA-256 of a whole file; nullopt when it cannot be read.
std::optional<SHA256Value> sha256OfFile(const std::filesystem::path& path);

class SHA256Context {
public:
    SHA256Context();
    ~SHA256Context();
    SHA256Context(SHA256Context&&) noexcept;
    SHA256Context& operator=(SHA256Context&&) noexcept;
    SHA256Context(const SHA256Context&) = delete;
    SHA256Context& operator=(const SHA256Context&) = delete;

    void update(const void* bytes, size_t length);
    // The digest of everything given since construction or the last reset;
    // the context then starts afresh.
    SHA256Value finish();
    std::string finishHex();
    void reset();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::Digest
