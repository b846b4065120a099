#pragma once
// The pasteboard form of token lists, "KRTokenInputPboard": a binary
// property list of an array of text pieces and token dictionaries. Whatever
// put it on the pasteboard may have been any program, so it is read
// strictly: the payload must be small, the array short, every element a
// text or a dictionary, every key of a dictionary a token key holding a
// value of that key's kind, and every text of bounded length. Anything else
// is refused as a whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace KRTokenPasteboard {

inline constexpr const char* kType = "KRTokenInputPboard";
inline constexpr size_t kMaxBytes = size_t(1) << 20;
inline constexpr size_t kMaxElements = 10000;
// Per text piece and per text value, in bytes.
inline constexpr size_t kMaxTextBytes = 64 * 1024;

// The list; none when the payload is refused (`why` then says why).
std::optional<platform::PropertyList::Array> read(const uint8_t* bytes, size_t length, std::string* why = nullptr);
inline std::optional<platform::PropertyList::Array> read(const std::vector<uint8_t>& bytes, std::string* why = nullptr) {
    return read(bytes.data(), bytes.size(), why);
}
// Whether one element is a text piece or a token of the format.
bool isValidElement(const platform::PropertyList& element, std::string* why = nullptr);

// The payload of a list: a binary property list; empty when it cannot be written.
std::vector<uint8_t> write(const platform::PropertyList::Array& list);

}  // namespace KRTokenPasteboard
