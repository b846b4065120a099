/*
 * Turns bytes into Base64 text and back with OpenSSL's block functions, cutting large input into
 * pieces whose lengths fit an int. Encoding cuts at multiples of three bytes and decoding at
 * multiples of four characters, so the pieces join without a seam. Decoding first filters the text
 * and rebuilds its padding, because the block function is given whole groups only.
 */
#include "platform/Digest/Base64.h"

#include <openssl/evp.h>

#include <climits>

namespace platform {

namespace {

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Pieces of whole 3-byte groups so EVP's int lengths never overflow.
constexpr size_t kEncodePiece = 3 * (size_t(1) << 26);
// 268435456 characters, which decode to at most 201326592 bytes; both counts fit an int.
constexpr size_t kDecodePiece = 4 * (size_t(1) << 26);

} // namespace

namespace Base64 {

std::string encodeWithLineBreaks(const void* bytes, size_t length, size_t lineLength) {
    const std::string plain = encode(bytes, length);
    if (lineLength == 0) return plain;
    std::string out;
    // Room for a CR LF per line, counting a started line as one: 80 characters at 76 per line
    // reserve 80 + 2 * 2 = 84, just what the lines of 76 and 4 need.
    out.reserve(plain.size() + (plain.size() / lineLength + 1) * 2);
    for (size_t at = 0; at < plain.size(); at += lineLength) out.append(plain, at, lineLength).append("\r\n");
    return out;
}

std::string encode(const void* bytes, size_t length) {
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::string block;
    while (length > 0) {
        size_t n = std::min(length, kEncodePiece);
        // Four characters for each started group of three bytes, plus one for the terminating zero
        // that EVP_EncodeBlock writes but does not count in its result.
        block.resize((n + 2) / 3 * 4 + 1);
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()), p,
                                      static_cast<int>(n));
        if (written < 0) return {};
        out.append(block.data(), static_cast<size_t>(written));
        // All pieces but the last are multiples of three bytes, so "=" can appear only at the very
        // end.
        p += n;
        length -= n;
    }
    return out;
}

std::string encode(const std::vector<uint8_t>& bytes) { return encode(bytes.data(), bytes.size()); }

std::optional<std::vector<uint8_t>> decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
        } else if (inAlphabet(c)) {
            if (padding > 0) return std::nullopt; // data after the padding
            clean.push_back(c);
        }
    }
    // A single leftover character carries six bits, too few for a byte. The padding is only
    // limited to two, not matched to the tail, so "QQ", "QQ=" and "QQ==" all decode to the one
    // byte 0x41.
    if (clean.size() % 4 == 1 || padding > 2) return std::nullopt;
    size_t tail = clean.size() % 4; // 0, 2 or 3 characters of a last group
    // Completes the last group: two characters get "==", three get "=".
    if (tail) clean.append(4 - tail, '=');

    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    std::vector<unsigned char> block;
    for (size_t start = 0; start < clean.size(); start += kDecodePiece) {
        size_t n = std::min(clean.size() - start, kDecodePiece);
        // n is a multiple of four here, since both the padded text and the piece size are.
        block.resize(n / 4 * 3);
        int written = EVP_DecodeBlock(block.data(),
                                      reinterpret_cast<const unsigned char*>(clean.data() + start),
                                      static_cast<int>(n));
        if (written < 0) return std::nullopt;
        out.insert(out.end(), block.begin(), block.begin() + written);
    }
    // EVP_DecodeBlock keeps the zero bytes that the padding stands for.
    if (tail) out.resize(out.size() - (4 - tail));
    return out;
}

} // namespace Base64

}  // namespace platform
