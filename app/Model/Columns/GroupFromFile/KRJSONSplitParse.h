#pragma once
// Parsing a large JSON array of records on several processors: the text is
// cut between two records ("}," followed by "{", spaces allowed) near equal
// shares, each piece is parsed as an array of its own, and the pieces'
// elements are joined in order. A cut that falls inside a string or a
// nested value leaves a piece that does not parse, and then the whole text
// is parsed in one piece, so the result (and any error) is always that of
// the plain reader.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace json_split {
// Texts smaller than this are parsed in one piece.
constexpr size_t kSmallestSplitText = size_t(8) << 20;
// The places where the text is cut (offsets of the "{" that starts a piece),
// for at most `pieces` pieces; none for a text that is not one array, whose
// records cannot be found, or that holds a NUL byte.
std::vector<size_t> cutPoints(std::string_view text, size_t pieces);
// The parsed text, split over `pieces` threads (the processors the process
// may run on when 0) when it has at least `smallest` bytes; none when it is
// not JSON.
std::optional<platform::PropertyList> parse(std::string_view text, size_t pieces = 0,
                                            size_t smallest = kSmallestSplitText);
}  // namespace json_split
