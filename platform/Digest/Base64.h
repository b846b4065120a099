#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Base64 {

std::string encode(const void* bytes, size_t length);
std::string encode(const std::vector<uint8_t>& bytes);
inline std::string encode(std::string_view text) { return encode(text.data(), text.size()); }

// The same broken into lines of lineLength characters, each ended by a
// carriage return and a line feed (the last line too).
std::string encodeWithLineBreaks(const void* bytes, size_t length, size_t lineLength = 76);

// Characters outside the alphabet (line breaks, spaces) are ignored. Missing
// padding is accepted; nullopt when what remains is not Base64 (a single
// leftover character, or "=" followed by more data).
std::optional<std::vector<uint8_t>> decode(std::string_view text);

}  // namespace platform::Base64
