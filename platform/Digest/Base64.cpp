#include "platform/Digest/Base64.h"

#include <cstdint>

namespace platform {

namespace {

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The six bits a character of the alphabet stands for.
uint32_t sextet(char c) {
    if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A');
    if (c >= 'a' && c <= 'z') return uint32_t(c - 'a' + 26);
    if (c >= '0' && c <= '9') return uint32_t(c - '0' + 52);
    return c == '+' ? 62 : 63;
}

} // namespace

namespace Base64 {

std::string encodeWithLineBreaks(const void* bytes, size_t length, size_t lineLength) {
    const std::string plain = encode(bytes, length);
    if (lineLength == 0) return plain;
    std::string out;
    out.reserve(plain.size() + (plain.size() / lineLength + 1) * 2);
    for (size_t at = 0; at < plain.size(); at += lineLength) out.append(plain, at, lineLength).append("\r\n");
    return out;
}

std::string encode(const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    std::string out;
    out.resize((length + 2) / 3 * 4);
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= length; i += 3, o += 4) {
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    if (i < length) {
        const bool two = i + 1 < length;
        const uint32_t v = uint32_t(p[i]) << 16 | (two ? uint32_t(p[i + 1]) << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = two ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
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
    if (clean.size() % 4 == 1 || padding > 2) return std::nullopt;
    // A last group of two or three characters holds one or two bytes.
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3 + 2);
    size_t i = 0;
    for (; i + 4 <= clean.size(); i += 4) {
        const uint32_t v = sextet(clean[i]) << 18 | sextet(clean[i + 1]) << 12 | sextet(clean[i + 2]) << 6 |
                           sextet(clean[i + 3]);
        out.push_back(uint8_t(v >> 16));
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
    if (const size_t tail = clean.size() - i; tail >= 2) {
        const uint32_t v = sextet(clean[i]) << 18 | sextet(clean[i + 1]) << 12 | (tail == 3 ? sextet(clean[i + 2]) << 6 : 0);
        out.push_back(uint8_t(v >> 16));
        if (tail == 3) out.push_back(uint8_t(v >> 8));
    }
    return out;
}

} // namespace Base64

}  // namespace platform
