#pragma once
// The binary property-list form ("bplist00") of a value, written in one
// pass over the tree and in time linear in its size. Equal texts, numbers,
// dates and data are written once and referred to wherever they occur, as
// a table's repeated keys and cells are.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform::BinaryPlistWriter {

// None, with *why, for a value the format cannot hold: a missing value, a
// text with a NUL or bytes that are not UTF-8, a date whose whole seconds
// do not fit in 32 bits, nesting deeper than maxDepth.
std::optional<std::vector<uint8_t>> write(const PropertyList& value, int maxDepth, std::string* why);

// The length of the well-formed UTF-8 character at p (shortest form, no
// surrogate, at most U+10FFFF) with its code point in *codePoint, or 0
// when the bytes there are none.
size_t utf8SequenceAt(const unsigned char* p, size_t n, uint32_t* codePoint);

}  // namespace platform::BinaryPlistWriter
